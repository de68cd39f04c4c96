// scriptParser.cpp -- recursive-descent parser of the script language building the syntax tree.
//
// The grammar and precedences are those of the language's LALR(1) grammar;
// this parser accepts exactly the same texts and builds the same trees.  Its
// nesting is bounded like the table-driven parser's stack: past
// ScriptParserMaxDepth entries, or past the C++ stack it may use, it reports
// "parser stack overflow" instead of recursing further.
#include "console/language/ast.h"

#include "console/language/compiler.h"
#include "console/language/scriptScanner.h"
#include "platform/platformString.h"

namespace
{
   // C++ stack the parser may use below its entry, whatever the depth count.
   constexpr std::uintptr_t kParserStackBudget = 1024 * 1024;

   // Values run upward from 2, and a larger one binds tighter: PrecOrOr is 2, PrecConcat 9,
   // PrecAdditive 11, PrecMultiplicative 12. parseBinary does arithmetic on them (prec + 1), so
   // the order of the names is the grammar, and a new level must be inserted at its place in the
   // list.
   enum Precedence
   {
      PrecOrOr = 2, PrecAndAnd, PrecBitOr, PrecXor, PrecBitAnd, PrecEquality, PrecRelational,
      PrecConcat, PrecShift, PrecAdditive, PrecMultiplicative,
   };

   // Each parse method starts with its first token in mCur and leaves mCur on the first token it
   // did not use. Errors are sticky: after the first one no more tokens are read, so a method may
   // run several expect() calls in a row and test mFailed once before it builds a node. A null
   // result can also mean "empty", so callers test mFailed and not the pointer.
   class Parser
   {
   public:
      S32 run();

   private:
      ScriptTokenValue mCur;
      // Holds a token only while mHaveNext is true; otherwise its content is stale.
      ScriptTokenValue mNext;
      S32 mPrevLine = 0;     // line and end offset of the token before mCur
      U32 mPrevEnd = 0;
      bool mHaveNext = false;
      // Set by failAt and not cleared again, so a Parser serves for a single run.
      bool mFailed = false;
      // Number of Nest objects alive now, which is not the number of brackets in the source: one
      // level of parentheses passes through parsePrimary, parseExpression, parseBinary and
      // parseUnary and so costs four.
      U32 mDepth = 0;
      std::uintptr_t mStackBase = 0;

      // ---- tokens ----
      void advance()
      {
         // After an error mCur must stay the TokEnd that failAt put there, so the scanner is not
         // called again.
         if (mFailed)
            return;
         // Saved before mCur is overwritten, because expect() may have to report an error at the
         // end of this token.
         mPrevLine = mCur.line;
         mPrevEnd = mCur.end;
         // A token already scanned by peek() has to be used first, or it would be dropped from the
         // stream.
         if (mHaveNext)
         {
            mCur = mNext;
            mHaveNext = false;
         }
         else
            scriptLex(mCur);
      }
      // Looks one token past mCur without consuming anything. Repeated calls return the same token
      // until advance() takes it.
      const ScriptTokenValue& peek()
      {
         if (!mHaveNext)
         {
            scriptLex(mNext);
            mHaveNext = true;
         }
         return mNext;
      }
      // False for every kind once parsing has failed, TokEnd included. That is why loops that wait
      // for a closing token test mFailed as well.
      bool is(S32 kind) const { return !mFailed && mCur.kind == kind; }
      bool accept(S32 kind)
      {
         if (!is(kind))
            return false;
         advance();
         return true;
      }
      bool expect(S32 kind)
      {
         if (accept(kind))
            return true;
         // A ';' left out at the end of a line belongs to that line, not to
         // the next token's.
         if (kind == ';' && !mFailed && mPrevLine > 0 && mCur.line > mPrevLine)
            failAt(mPrevLine, mPrevEnd, "parse error");
         else
            fail("parse error");
         return false;
      }
      void fail(const char* message) { failAt(mCur.line, mCur.start, message); }
      void failAt(S32 line, U32 offset, const char* message)
      {
         // Only the first error is reported; the ones that follow from it while the calls unwind
         // are dropped.
         if (mFailed)
            return;
         scriptSyntaxErrorAt(line, offset, "%s", message);
         mFailed = true;
         // Some code reads mCur.kind directly and not through is(). Seeing the end of input there
         // makes it stop instead of acting on the token that failed.
         mCur.kind = TokEnd;
      }

      // Nesting guard: one entry per nested construct.
      struct Nest
      {
         Parser& p;
         explicit Nest(Parser& parser) : p(parser)
         {
            char marker;
            // The address of a local stands in for the current stack position. This measure
            // assumes a stack that grows towards lower addresses.
            std::uintptr_t here = reinterpret_cast<std::uintptr_t>(&marker);
            // A depth equal to ScriptParserMaxDepth still passes and the next entry fails. The
            // test p.mStackBase > here comes first because the difference is unsigned and would
            // wrap to a huge value otherwise. The constructor cannot stop its caller, so the
            // method goes on with mFailed set and must not recurse without end in that state.
            if (++p.mDepth > ScriptParserMaxDepth || (p.mStackBase > here && p.mStackBase - here > kParserStackBudget))
               p.fail("parser stack overflow");
         }
         // Runs for a Nest that failed too, matching the increment made before the test.
         ~Nest() { p.mDepth--; }
      };

      // ---- grammar ----
      StmtNode* parseFunction();
      StmtNode* parsePackage();
      StmtNode* parseStatement();
      StmtNode* parseStatementList();   // up to '}', "case", "default" or the end
      StmtNode* parseBlock();
      StmtNode* parseIf();
      StmtNode* parseWhile();
      StmtNode* parseDo();
      StmtNode* parseFor();
      StmtNode* parseSwitch();
      IfStmtNode* parseCaseChain();
      StmtNode* parseDatablock();

      ExprNode* parseExpression();
      ExprNode* parseBinary(S32 minPrec);
      ExprNode* parseUnary();
      ExprNode* parsePostfix(ExprNode* expr);
      ExprNode* parsePrimary();
      ExprNode* parseVariable();
      ExprNode* parseIndexList();
      ExprNode* parseExpressionList();
      ExprNode* parseCallArguments();
      ExprNode* parseClassNameExpr();
      ObjectDeclNode* parseObjectDecl(bool message);
      SlotAssignNode* parseFieldAssignment();

      S32 binaryPrecedence(S32 kind) const;
      ExprNode* makeBinary(const ScriptTokenValue& op, ExprNode* left, ExprNode* right);
      static bool isAssignOp(S32 kind);
      static S32 assignOperator(S32 kind);
   };

   // Parses top-level items until the end of input and returns 0, or 1 after an error. Items
   // finished before the error have already been pushed to the results and are not taken out here.
   S32 Parser::run()
   {
      char marker;
      // Has to be set before the first Nest is built, since stack use is measured from here.
      mStackBase = reinterpret_cast<std::uintptr_t>(&marker);
      advance();
      while (!mFailed && mCur.kind != TokEnd)
      {
         // Remembered now because mCur has moved past the keyword by the time the result is
         // unpacked.
         bool package = is(TokPackage);
         StmtNode* item = is(TokFunction) ? parseFunction() : package ? parsePackage() : parseStatement();
         if (mFailed)
            break;
         // A package block yields its functions, each a top-level item.
         while (item)
         {
            // The link is read before it is cut, so the rest of the package's functions stay
            // reachable. An item that is not a package is pushed once, whatever its next pointer
            // held.
            StmtNode* following = package ? item->next : nullptr;
            item->next = nullptr;
            Compiler::parseResults().push_back(item);
            item = following;
         }
      }
      return mFailed ? 1 : 0;
   }

   // Accepts "name(...)" and "space::name(...)". Parameters are linked through next in source
   // order; the list is null when there are none, and the body is null when the braces are empty.
   StmtNode* Parser::parseFunction()
   {
      Nest nest(*this);
      expect(TokFunction);
      if (!is(TokIdentifier))
      {
         fail("parse error");
         return nullptr;
      }
      // Which part this is shows only after the next token: in "A::b" the first word A becomes the
      // namespace and b the name, while in "b" alone it is the name.
      StringTableEntry first = mCur.text;
      StringTableEntry nameSpace = nullptr;
      StringTableEntry name = first;
      advance();
      if (accept(TokColonColon))
      {
         if (!is(TokIdentifier))
         {
            fail("parse error");
            return nullptr;
         }
         nameSpace = first;
         name = mCur.text;
         advance();
      }
      expect('(');
      VarNode* params = nullptr;
      VarNode* lastParam = nullptr;
      if (!is(')'))
      {
         for (;;)
         {
            // Also reached after each ',', so a trailing comma as in "(%a, )" is an error.
            if (!is(TokVariable))
            {
               fail("parse error");
               return nullptr;
            }
            VarNode* v = VarNode::alloc(mCur.text, nullptr);
            advance();
            if (lastParam)
               lastParam->next = v;
            else
               params = v;
            lastParam = v;
            if (!accept(','))
               break;
         }
      }
      expect(')');
      expect('{');
      StmtNode* body = parseStatementList();
      // This one test covers the expect() calls above as well, since expect() fails whenever an
      // earlier step did. A stray "case" or "default" ends the statement list and is rejected here
      // too.
      if (!expect('}'))
         return nullptr;
      return FunctionDeclStmtNode::alloc(name, nameSpace, params, body);
   }

   // Returns the package's functions as one linked list, which run() splits into separate items.
   // The package leaves no node of its own; its name lives on only in the functions.
   StmtNode* Parser::parsePackage()
   {
      Nest nest(*this);
      expect(TokPackage);
      if (!is(TokIdentifier))
      {
         fail("parse error");
         return nullptr;
      }
      StringTableEntry packageName = mCur.text;
      advance();
      expect('{');
      StmtNode* list = nullptr;
      // The test comes after the body because a package must hold at least one function.
      do
      {
         if (!is(TokFunction))
         {
            fail("parse error");
            return nullptr;
         }
         StmtNode* f = parseFunction();
         if (mFailed)
            return nullptr;
         f->assignPackage(packageName);
         list = list ? list->append(f) : f;
      } while (is(TokFunction));
      expect('}');
      expect(';');
      return mFailed ? nullptr : list;
   }

   // Returns null both for an empty list and after an error. It does not consume the token that
   // ended it, so the caller decides whether that token is allowed there.
   StmtNode* Parser::parseStatementList()
   {
      StmtNode* list = nullptr;
      StmtNode* last = nullptr;
      while (!mFailed && !is('}') && !is(TokCase) && !is(TokDefault) && !is(TokEnd))
      {
         StmtNode* s = parseStatement();
         if (mFailed || !s)
            return nullptr;
         if (last)
            last->next = s;
         else
            list = s;
         last = s;
         // Goes to the end of whatever is already linked behind s, so that the next statement is
         // attached after it and cuts nothing off.
         while (last->next)
            last = last->next;
      }
      return list;
   }

   // "{}" gives null, meaning an empty body. Without braces exactly one statement is read, and a
   // lone ';' is not a statement, so "while (%x);" is a parse error.
   StmtNode* Parser::parseBlock()
   {
      if (accept('{'))
      {
         StmtNode* list = parseStatementList();
         expect('}');
         return list;
      }
      return parseStatement();
   }

   StmtNode* Parser::parseStatement()
   {
      Nest nest(*this);
      // The Nest above may just have failed, and nothing below should start then.
      if (mFailed)
         return nullptr;
      switch (mCur.kind)
      {
         case TokIf: return parseIf();
         case TokWhile: return parseWhile();
         case TokDo: return parseDo();
         case TokFor: return parseFor();
         case TokSwitch:
         case TokSwitchStr: return parseSwitch();
         case TokDatablock: return parseDatablock();
         case TokBreak:
            // The second token decides: "break;" leaves a loop, anything else goes on to the
            // expression parser, where parsePrimary turns the word into a constant. This is the
            // one place that needs two tokens of lookahead.
            if (peek().kind == ';')
            {
               // This step brings the peeked ';' into mCur; the advance() after the node is made
               // consumes it.
               advance();
               StmtNode* s = BreakStmtNode::alloc();
               advance();
               return s;
            }
            break;   // "break" is also a bare word in expressions
         case TokContinue:
         {
            advance();
            StmtNode* s = ContinueStmtNode::alloc();
            expect(';');
            return s;
         }
         case TokReturn:
         {
            advance();
            ExprNode* value = nullptr;
            // "return;" is allowed and leaves value null.
            if (!is(';'))
               value = parseExpression();
            if (mFailed)
               return nullptr;
            StmtNode* s = ReturnStmtNode::alloc(value);
            expect(';');
            return s;
         }
         case TokDocComment:
         {
            // A doc comment becomes a string node in the statement list and takes no ';'. Because
            // it counts as a statement, it can also be the whole body of an unbraced "if" or loop.
            StmtNode* s = StrConstNode::alloc(mCur.text, false, true);
            advance();
            return s;
         }
         default:
            break;
      }
      ExprNode* expr = parseExpression();
      if (mFailed)
         return nullptr;
      // Only expressions whose node accepts the role may stand alone. One wrapped whole in
      // parentheses is refused even if the same text without them would pass, which is what the
      // parenthesized flag is kept for.
      if (!expr->isStatementExpression() || expr->parenthesized)
      {
         fail("parse error");
         return nullptr;
      }
      expect(';');
      return expr;
   }

   StmtNode* Parser::parseIf()
   {
      // The line comes from the keyword token's intValue, so it must be read before advance()
      // replaces that token.
      S32 line = mCur.intValue;
      advance();
      expect('(');
      ExprNode* test = parseExpression();
      expect(')');
      StmtNode* thenBlock = parseBlock();
      StmtNode* elseBlock = nullptr;
      // The innermost parseIf still running sees the "else" first, so in "if (%a) if (%b) f();
      // else g();" the else belongs to the test of %b.
      if (accept(TokElse))
         elseBlock = parseBlock();
      if (mFailed)
         return nullptr;
      return IfStmtNode::alloc(line, test, thenBlock, elseBlock, false);
   }

   StmtNode* Parser::parseWhile()
   {
      S32 line = mCur.intValue;
      advance();
      expect('(');
      ExprNode* test = parseExpression();
      expect(')');
      StmtNode* body = parseBlock();
      if (mFailed)
         return nullptr;
      // No init and no step; the final false marks a loop tested before its body, where parseDo
      // passes true.
      return LoopStmtNode::alloc(line, nullptr, test, nullptr, body, false);
   }

   StmtNode* Parser::parseDo()
   {
      S32 line = mCur.intValue;
      advance();
      StmtNode* body = parseBlock();
      expect(TokWhile);
      expect('(');
      ExprNode* test = parseExpression();
      // The statement ends with this ')'. No ';' is consumed, so the next token already starts the
      // following statement.
      expect(')');
      if (mFailed)
         return nullptr;
      return LoopStmtNode::alloc(line, nullptr, test, nullptr, body, true);
   }

   StmtNode* Parser::parseFor()
   {
      S32 line = mCur.intValue;
      advance();
      expect('(');
      // Each of the three parts may be left out, and each holds a single expression, not a comma
      // list.
      ExprNode* init = is(';') ? nullptr : parseExpression();
      expect(';');
      ExprNode* test = is(';') ? nullptr : parseExpression();
      expect(';');
      ExprNode* step = is(')') ? nullptr : parseExpression();
      expect(')');
      StmtNode* body = parseBlock();
      if (mFailed)
         return nullptr;
      // A missing test becomes the constant 1, which is always true, so "for (;;)" runs until
      // something in the body leaves it.
      if (!test)
         test = IntNode::alloc(1);
      return LoopStmtNode::alloc(line, init, test, step, body, false);
   }

   // A switch has no node of its own: the cases are built as a chain of if nodes, and lowerSwitch
   // then gives that chain the switched expression and the kind of comparison.
   StmtNode* Parser::parseSwitch()
   {
      // Read before advance(), while mCur is still the keyword.
      bool textCompare = is(TokSwitchStr);
      advance();
      expect('(');
      ExprNode* expr = parseExpression();
      expect(')');
      expect('{');
      IfStmtNode* chain = parseCaseChain();
      expect('}');
      if (mFailed || !chain)
         return nullptr;
      // Called once, on the head, after the whole chain exists.
      chain->lowerSwitch(expr, textCompare);
      return chain;
   }

   // Each later case becomes the else branch of the one before. "case 1: a(); case 2: b();
   // default: c();" gives if(1, a, if(2, b, c)). Since it calls itself for the next case, every
   // case of a switch adds a nesting level and counts towards the depth limit.
   IfStmtNode* Parser::parseCaseChain()
   {
      Nest nest(*this);
      // Also makes a switch with no case, or one that begins with "default", a parse error.
      if (!is(TokCase))
      {
         fail("parse error");
         return nullptr;
      }
      S32 line = mCur.intValue;
      advance();
      ExprNode* values = parseExpression();
      ExprNode* lastValue = values;
      // Alternative values of one case are linked through next, so three values separated by TokOr
      // hang on this one if node as a list of three.
      while (!mFailed && accept(TokOr))
      {
         ExprNode* v = parseExpression();
         if (mFailed)
            return nullptr;
         lastValue->next = v;
         lastValue = v;
      }
      expect(':');
      StmtNode* list = parseStatementList();
      if (mFailed)
         return nullptr;
      // The chain ends here, and parseSwitch then wants '}', so no case can follow the default.
      if (accept(TokDefault))
      {
         expect(':');
         StmtNode* defaultList = parseStatementList();
         if (mFailed)
            return nullptr;
         return IfStmtNode::alloc(line, values, list, defaultList, false);
      }
      if (is(TokCase))
      {
         IfStmtNode* rest = parseCaseChain();
         if (mFailed)
            return nullptr;
         // The final true tells that the else branch is a further case; a default body is passed
         // with false, as plain statements.
         return IfStmtNode::alloc(line, values, list, rest, true);
      }
      return IfStmtNode::alloc(line, values, list, nullptr, false);
   }

   // Stricter than parseObjectDecl: class and object name must be plain identifiers, the braces
   // are required, and so is at least one field.
   StmtNode* Parser::parseDatablock()
   {
      advance();
      if (!is(TokIdentifier))
      {
         fail("parse error");
         return nullptr;
      }
      ConstantNode* className = ConstantNode::alloc(mCur.text);
      advance();
      expect('(');
      if (!is(TokIdentifier))
      {
         fail("parse error");
         return nullptr;
      }
      ConstantNode* objectName = ConstantNode::alloc(mCur.text);
      advance();
      StringTableEntry parent = nullptr;
      if (accept(':'))
      {
         if (!is(TokIdentifier))
         {
            fail("parse error");
            return nullptr;
         }
         parent = mCur.text;
         advance();
      }
      expect(')');
      expect('{');
      SlotAssignNode* slots = nullptr;
      do
      {
         SlotAssignNode* s = parseFieldAssignment();
         if (mFailed)
            return nullptr;
         // The cast back is needed because append() returns a more general node type.
         slots = slots ? static_cast<SlotAssignNode*>(slots->append(s)) : s;
      } while (is(TokIdentifier) || is(TokDatablock));
      expect('}');
      expect(';');
      if (mFailed)
         return nullptr;
      return ObjectDeclNode::alloc(className, objectName, nullptr, parent, slots, nullptr, true, false, false);
   }

   // Reads one "name = value;" or "name[index] = value;" for a datablock or object body. The node
   // gets a null object, since the declaration around it is the target.
   SlotAssignNode* Parser::parseFieldAssignment()
   {
      if (!is(TokIdentifier) && !is(TokDatablock))
      {
         fail("parse error");
         return nullptr;
      }
      // "datablock" is a keyword to the scanner but also a legal field name here, so its text is
      // supplied by hand. That field takes no index.
      StringTableEntry name = is(TokDatablock) ? Compiler::intern("datablock") : mCur.text;
      bool isDatablockField = is(TokDatablock);
      advance();
      ExprNode* index = nullptr;
      if (!isDatablockField && accept('['))
      {
         index = parseIndexList();
         expect(']');
      }
      expect('=');
      ExprNode* value = parseExpression();
      expect(';');
      if (mFailed)
         return nullptr;
      return SlotAssignNode::alloc(nullptr, index, name, value);
   }

   // ---- expressions ----

   ExprNode* Parser::parseExpression()
   {
      Nest nest(*this);
      ExprNode* left = parseBinary(PrecOrOr);
      // The false arm is read with parseBinary, not parseExpression, so a second '?' is left for
      // this loop and the operator groups to the left: "a ? b : c ? d : e" becomes "(a ? b : c) ?
      // d : e". The true arm may hold a whole conditional, as the ':' ends it.
      while (!mFailed && is('?'))
      {
         advance();
         ExprNode* trueExpr = parseExpression();
         expect(':');
         ExprNode* falseExpr = parseBinary(PrecOrOr);
         if (mFailed)
            return nullptr;
         left = ConditionalExprNode::alloc(left, trueExpr, falseExpr);
      }
      return mFailed ? nullptr : left;
   }

   // Gives -1 for anything that is not a binary operator. That is below every level, so
   // parseBinary stops there.
   S32 Parser::binaryPrecedence(S32 kind) const
   {
      switch (kind)
      {
         case TokOrOr: return PrecOrOr;
         case TokAndAnd: return PrecAndAnd;
         case '|': return PrecBitOr;
         case '^': return PrecXor;
         case '&': return PrecBitAnd;
         case TokEq: case TokNe: return PrecEquality;
         case '<': case '>': case TokGe: case TokLe: return PrecRelational;
         case TokConcat: case TokStrEq: case TokStrNe: return PrecConcat;
         case TokShl: case TokShr: return PrecShift;
         case '+': case '-': return PrecAdditive;
         case '*': case '/': case '%': return PrecMultiplicative;
      }
      return -1;
   }

   // The operator picks the node type: + - * / work on floats, while '%', the bit, shift, logical
   // and numeric comparison operators share the integer node.
   ExprNode* Parser::makeBinary(const ScriptTokenValue& op, ExprNode* left, ExprNode* right)
   {
      switch (op.kind)
      {
         case '+': case '-': case '*': case '/':
            return FloatBinaryExprNode::alloc(op.kind, left, right);
         case TokStrEq: return StreqExprNode::alloc(left, right, true);
         case TokStrNe: return StreqExprNode::alloc(left, right, false);
         // The concatenation token carries extra data in intValue, which must reach the node.
         case TokConcat: return StrcatExprNode::alloc(left, right, op.intValue);
         default: return IntBinaryExprNode::alloc(op.kind, left, right);
      }
   }

   // Precedence climbing: takes operators of level minPrec or higher. In "1 - 2 - 3", '-' has
   // level 11, so its right side is parsed with 12 and stops at the second '-', giving "(1 - 2) -
   // 3". In "1 + 2 * 3" the '*' has level 12, so the right side takes in "2 * 3".
   ExprNode* Parser::parseBinary(S32 minPrec)
   {
      Nest nest(*this);
      ExprNode* left = parseUnary();
      for (;;)
      {
         if (mFailed)
            return nullptr;
         S32 prec = binaryPrecedence(mCur.kind);
         if (prec < minPrec)
            return left;
         // A copy, because advance() overwrites mCur and makeBinary still needs the operator.
         ScriptTokenValue op = mCur;
         advance();
         ExprNode* right = parseBinary(prec + 1);
         if (mFailed)
            return nullptr;
         left = makeBinary(op, left, right);
      }
   }

   // Prefix operators apply to the result of the whole postfix chain, so "-%x.y" negates the
   // slot's value, and they bind tighter than any binary operator. The recursion lets them stack,
   // as in "!!%x".
   ExprNode* Parser::parseUnary()
   {
      Nest nest(*this);
      S32 kind = mCur.kind;
      if (kind == '-' || kind == '!' || kind == '~' || kind == '*')
      {
         advance();
         ExprNode* operand = parseUnary();
         if (mFailed)
            return nullptr;
         if (kind == '-')
            return FloatUnaryExprNode::alloc('-', operand);
         // In prefix position '*' is a tag dereference; multiplication is handled in parseBinary.
         if (kind == '*')
            return TTagDerefNode::alloc(operand);
         return IntUnaryExprNode::alloc(kind, operand);
      }
      ExprNode* primary = parsePrimary();
      if (mFailed)
         return nullptr;
      return parsePostfix(primary);
   }

   // Plain '=' is left out on purpose of the callers' order: they test for it before coming here.
   bool Parser::isAssignOp(S32 kind)
   {
      switch (kind)
      {
         case TokPlusAssign: case TokMinusAssign: case TokMulAssign: case TokDivAssign: case TokModAssign:
         case TokAndAssign: case TokXorAssign: case TokOrAssign: case TokShlAssign: case TokShrAssign:
         case TokPlusPlus: case TokMinusMinus:
            return true;
      }
      return false;
   }

   // Maps a compound assignment to the operator it applies. "++" and "--" map to '+' and '-', and
   // the callers supply 1.0 as the value. Kinds listed in isAssignOp all have a case above the
   // fallback.
   S32 Parser::assignOperator(S32 kind)
   {
      switch (kind)
      {
         case TokPlusAssign: case TokPlusPlus: return '+';
         case TokMinusAssign: case TokMinusMinus: return '-';
         case TokMulAssign: return '*';
         case TokDivAssign: return '/';
         case TokModAssign: return '%';
         case TokAndAssign: return '&';
         case TokXorAssign: return '^';
         case TokOrAssign: return '|';
         case TokShlAssign: return TokShl;
         case TokShrAssign: return TokShr;
      }
      return '+';
   }

   // Wraps expr in one more node per turn, so "%a.b.c" is a slot c read on the result of slot b.
   // expr must not be null.
   ExprNode* Parser::parsePostfix(ExprNode* expr)
   {
      for (;;)
      {
         if (mFailed)
            return nullptr;
         if (is('.'))
         {
            advance();
            if (!is(TokIdentifier))
            {
               fail("parse error");
               return nullptr;
            }
            StringTableEntry name = mCur.text;
            advance();
            if (is('('))
            {
               ExprNode* args = parseCallArguments();
               if (mFailed)
                  return nullptr;
               // The object becomes the first argument: "%obj.f(1, 2)" passes the list %obj, 1, 2.
               // The final true in the call node marks this form.
               expr->next = args;
               expr = FuncCallExprNode::alloc(name, nullptr, expr, true);
               continue;
            }
            ExprNode* index = nullptr;
            if (accept('['))
            {
               index = parseIndexList();
               expect(']');
               if (mFailed)
                  return nullptr;
            }
            if (is('='))
            {
               advance();
               ExprNode* value;
               if (accept('{'))
               {
                  ExprNode* list = parseExpressionList();
                  expect('}');
                  value = list;
                  // Cuts the list after its head, so "%a.b = {1, 2, 3}" assigns 1. The other
                  // expressions are still parsed and must be valid.
                  if (value)
                     value->next = nullptr;   // only the first value is used
               }
               else
                  value = parseExpression();
               if (mFailed)
                  return nullptr;
               expr = SlotAssignNode::alloc(expr, index, name, value);
               continue;
            }
            if (isAssignOp(mCur.kind))
            {
               S32 kind = mCur.kind;
               advance();
               // "++" and "--" have nothing to their right to parse, so the step is made up here:
               // "%a.b++" becomes slot b, '+', 1.0.
               ExprNode* value = (kind == TokPlusPlus || kind == TokMinusMinus) ? FloatNode::alloc(1.0) : parseExpression();
               if (mFailed)
                  return nullptr;
               expr = SlotAssignOpNode::alloc(expr, index, name, assignOperator(kind), value);
               continue;
            }
            expr = SlotAccessNode::alloc(expr, index, name);
            continue;
         }
         if (is(TokArrow) || is(TokArrowRecursive))
         {
            bool recursive = is(TokArrowRecursive);
            advance();
            ExprNode* child = parseClassNameExpr();
            if (mFailed)
               return nullptr;
            expr = InternalSlotAccessNode::alloc(expr, child, recursive);
            continue;
         }
         return expr;
      }
   }

   // A bare word or an expression in parentheses; used for the class after "new" and for the child
   // after an arrow.
   ExprNode* Parser::parseClassNameExpr()
   {
      if (is(TokIdentifier))
      {
         ExprNode* n = ConstantNode::alloc(mCur.text);
         advance();
         return n;
      }
      if (accept('('))
      {
         ExprNode* e = parseExpression();
         expect(')');
         return mFailed ? nullptr : e;
      }
      fail("parse error");
      return nullptr;
   }

   // Returns null for "()" as well as after an error, so callers have to look at mFailed.
   ExprNode* Parser::parseCallArguments()
   {
      expect('(');
      ExprNode* args = nullptr;
      if (!is(')'))
         args = parseExpressionList();
      expect(')');
      return mFailed ? nullptr : args;
   }

   // Needs at least one expression and links them through next in source order. Callers that allow
   // an empty list check for the closing token first.
   ExprNode* Parser::parseExpressionList()
   {
      ExprNode* first = parseExpression();
      ExprNode* last = first;
      while (!mFailed && accept(','))
      {
         ExprNode* e = parseExpression();
         if (mFailed)
            return nullptr;
         last->next = e;
         last = e;
      }
      return mFailed ? nullptr : first;
   }

   // Folds the indices into one expression, to the left: "[a, b, c]" becomes cat(cat(a, b), c).
   // Here the commas build nodes, unlike in parseExpressionList, where they only separate list
   // entries.
   ExprNode* Parser::parseIndexList()
   {
      ExprNode* e = parseExpression();
      while (!mFailed && accept(','))
      {
         ExprNode* right = parseExpression();
         if (mFailed)
            return nullptr;
         e = CommaCatExprNode::alloc(e, right);
      }
      return mFailed ? nullptr : e;
   }

   // Assignment is recognised here and not in the precedence table. The right side is a full
   // expression, so "%a = %b = 2" groups to the right, and "%a + %b = 3" is read as "%a + (%b =
   // 3)".
   ExprNode* Parser::parseVariable()
   {
      StringTableEntry name = mCur.text;
      advance();
      ExprNode* index = nullptr;
      if (accept('['))
      {
         index = parseIndexList();
         expect(']');
         if (mFailed)
            return nullptr;
      }
      if (is('='))
      {
         advance();
         ExprNode* value = parseExpression();
         if (mFailed)
            return nullptr;
         return AssignExprNode::alloc(name, index, value);
      }
      if (isAssignOp(mCur.kind))
      {
         S32 kind = mCur.kind;
         advance();
         ExprNode* value = (kind == TokPlusPlus || kind == TokMinusMinus) ? FloatNode::alloc(1.0) : parseExpression();
         if (mFailed)
            return nullptr;
         return AssignOpExprNode::alloc(name, index, value, assignOperator(kind));
      }
      return VarNode::alloc(name, index);
   }

   // Handles both object forms. With message set, the bracketed name, the constructor arguments
   // and the nested objects are not accepted. No ';' is taken, because the declaration is an
   // expression and the surrounding construct ends it.
   ObjectDeclNode* Parser::parseObjectDecl(bool message)
   {
      Nest nest(*this);
      advance();   // "new" or "newmsg"
      ExprNode* className = parseClassNameExpr();
      expect('(');
      if (mFailed)
         return nullptr;
      ExprNode* objectName = nullptr;
      bool internalName = false;
      // "[name]" marks the name as internal. "[]" is allowed too and leaves internalName true with
      // a null objectName.
      if (!message && accept('['))
      {
         internalName = true;
         if (!is(']'))
            objectName = parseExpression();
         expect(']');
      }
      else if (!is(':') && !is(',') && !is(')'))
         objectName = parseExpression();
      if (mFailed)
         return nullptr;
      StringTableEntry parent = nullptr;
      if (accept(':'))
      {
         if (!is(TokIdentifier))
         {
            fail("parse error");
            return nullptr;
         }
         parent = mCur.text;
         advance();
      }
      ExprNode* args = nullptr;
      if (!message && accept(','))
         args = parseExpressionList();
      expect(')');
      SlotAssignNode* slots = nullptr;
      ObjectDeclNode* subObjects = nullptr;
      // The body is optional here and may be empty.
      if (!mFailed && accept('{'))
      {
         while (!mFailed && (is(TokIdentifier) || is(TokDatablock)))
         {
            SlotAssignNode* s = parseFieldAssignment();
            if (mFailed)
               return nullptr;
            slots = slots ? static_cast<SlotAssignNode*>(slots->append(s)) : s;
         }
         // Runs after the field loop, so all fields must come before the first nested object; a
         // field after one meets the expect('}') below and fails.
         while (!message && !mFailed && is(TokNew))
         {
            ObjectDeclNode* o = parseObjectDecl(false);
            expect(';');
            if (mFailed)
               return nullptr;
            subObjects = subObjects ? static_cast<ObjectDeclNode*>(subObjects->append(o)) : o;
         }
         expect('}');
      }
      if (mFailed)
         return nullptr;
      return ObjectDeclNode::alloc(className, objectName, args, parent, slots, subObjects, false, internalName, message);
   }

   ExprNode* Parser::parsePrimary()
   {
      Nest nest(*this);
      if (mFailed)
         return nullptr;
      switch (mCur.kind)
      {
         case '(':
         {
            advance();
            ExprNode* e = parseExpression();
            expect(')');
            if (mFailed)
               return nullptr;
            // Marks the node itself, with no wrapper around it. parseStatement reads this flag.
            e->parenthesized = true;
            return e;
         }
         case TokIntLiteral:
         {
            // The node is built before advance(), which would replace the literal's value in mCur;
            // the other literals keep the same order.
            ExprNode* n = IntNode::alloc(mCur.intValue);
            advance();
            return n;
         }
         case TokFloatLiteral:
         {
            ExprNode* n = FloatNode::alloc(mCur.floatValue);
            advance();
            return n;
         }
         case TokStringLiteral:
         case TokTaggedLiteral:
         {
            ExprNode* n = StrConstNode::alloc(mCur.text, mCur.kind == TokTaggedLiteral);
            advance();
            return n;
         }
         case TokBreak:
         {
            advance();
            return ConstantNode::alloc(Compiler::intern("break"));
         }
         case TokVariable:
            return parseVariable();
         case TokNew:
            return parseObjectDecl(false);
         case TokNewMsg:
            return parseObjectDecl(true);
         case TokIdentifier:
         {
            StringTableEntry name = mCur.text;
            // Kept for the error below, which points back at the start of the name after the
            // parser has moved two words on.
            const S32 nameLine = mCur.line;
            const U32 nameStart = mCur.start;
            advance();
            if (is('('))
            {
               ExprNode* args = parseCallArguments();
               if (mFailed)
                  return nullptr;
               return FuncCallExprNode::alloc(name, nullptr, args, false);
            }
            if (accept(TokColonColon))
            {
               if (!is(TokIdentifier))
               {
                  fail("parse error");
                  return nullptr;
               }
               StringTableEntry func = mCur.text;
               advance();
               if (!is('('))
               {
                  // "Name::func" is only ever a call: written bare (as a
                  // callback name, say) the whole name is what is wrong.
                  failAt(nameLine, nameStart, "parse error");
                  return nullptr;
               }
               ExprNode* args = parseCallArguments();
               if (mFailed)
                  return nullptr;
               return FuncCallExprNode::alloc(func, name, args, false);
            }
            // A word followed by neither '(' nor "::" stands for itself as a constant.
            return ConstantNode::alloc(name);
         }
         default:
            fail("parse error");
            return nullptr;
      }
   }
}

// Takes no text and returns only the status, 0 or 1: the tokens come from scriptLex and the trees
// go to Compiler::parseResults(). Each call uses a new Parser, so no failure or lookahead carries
// over from an earlier one.
S32 scriptParse()
{
   Parser parser;
   return parser.run();
}
