// astNodes.cpp -- the code every syntax tree node writes (the code shapes of the compiler), in one pass.
#include "console/language/ast.h"

#include "console/language/compiler.h"
#include "console/consoleOutput.h"
#include "console/language/scriptScanner.h"
#include "platform/platformString.h"

#include <cmath>
#include <new>

namespace
{
   // Value-initialises a node in the arena, so members start at their declared defaults, and
   // stamps it with the scanner's current file and line. An alloc that is handed a line of its own
   // overwrites the stamp afterwards.
   template <typename T> T* newNode()
   {
      T* node = new (Compiler::arenaAlloc(sizeof(T))) T();
      node->setPosition();
      return node;
   }

   using Compiler::CodeStream;

   // Writes at most one opcode, and none when the table answers OP_NoConversion. A KindNone target
   // is how a statement drops the value it leaves behind, as in the FloatToNothing that ends a
   // StoreLocalFloatPop run.
   inline void emitConv(CodeStream& out, ValueKind from, ValueKind to)
   {
      ScriptOp op = scriptConversionOp(from, to);
      if (op != OP_NoConversion)
         out.emit(op);
   }

   // Text constants used as numbers: the decimal value; 0 reads "true" as 1
   // and warns for anything but "false" (only text that came from a file).
   F64 textToNumber(const char* text, StringTableEntry file, S32 line)
   {
      // Any non-zero parse returns at once, so "12" gives 12 with no further look at the words.
      // Both word comparisons ignore case. A null file silences the warning but the result is
      // still 0.
      F64 v = Platform::atod(text);
      if (v != 0)
         return v;
      if (!Platform::stricmp(text, "true"))
         return 1;
      if (!Platform::stricmp(text, "false"))
         return 0;
      if (file)
         Con::warnf("%s (%d): string always evaluates to 0.", file, line);
      return 0;
   }

   // Float constants asked for as integers: truncated toward zero, NaN as 0,
   // out-of-range values saturated (the word holds the low 32 bits).
   U32 floatConstToWord(F64 v)
   {
      if (std::isnan(v))
         return 0;
      // The bound is 2^63, where a cast to S64 would no longer be defined, so both ends are caught
      // before it. Only the low 32 bits survive: saturating upward gives 0xFFFFFFFF, saturating
      // downward gives 0, and an in-range 4294967297.0 gives 1.
      if (v >= 9.2233720368547758e18)
         return U32(U64(INT64_MAX));
      if (v <= -9.2233720368547758e18)
         return U32(U64(INT64_MIN));
      return U32(U64(S64(v)));
   }

   /// A text constant pushed as a number (KindInt or KindFloat).
   void emitTextAsNumber(CodeStream& out, const char* text, ValueKind kind, StringTableEntry file, S32 line)
   {
      // The text is parsed once, while compiling; the running code only sees a number. "3.7"
      // becomes the word 3 for KindInt, held in the code itself, while for KindFloat 3.7 goes into
      // the current float pool and the operand is what add returned.
      F64 number = textToNumber(text, file, line);
      if (kind == KindInt)
      {
         out.emit(OP_PushInt);
         out.emit(floatConstToWord(number));
      }
      else
      {
         out.emit(OP_PushFloat);
         out.emit(Compiler::currentFloatPool().add(number));
      }
   }

   // A null list writes nothing, which is how empty blocks and functions without a body pass
   // through.
   inline void emitList(StmtNode* list, CodeStream& out, LoopJumps* loop)
   {
      for (StmtNode* s = list; s; s = s->next)
         s->emitStatement(out, loop);
   }

   // Only an expression that prefers integers is tested as one; variables, fields and texts are
   // tested as floats. So `if (%x)` loads %x as a float, and 0.5 counts as true instead of being
   // cut to 0. The test's code and the jump after it must both follow this answer.
   inline ValueKind testKind(ExprNode* test)
   {
      return test->preferredKind() == KindInt ? KindInt : KindFloat;
   }

   U32 floatOpcode(S32 op)
   {
      switch (op)
      {
         case '+': return OP_FloatAdd;
         case '-': return OP_FloatSubtract;
         case '*': return OP_FloatMultiply;
         case '/': return OP_FloatDivide;
      }
      return OP_FloatAdd;
   }

   // Assignment operators: the opcode and whether it works on floats.
   U32 assignOpcode(S32 op, ValueKind& kind)
   {
      // The kind is set before the switch, so callers may pass an uninitialised variable, and
      // preferredKind can call this for the kind alone. The four arithmetic operators work on
      // floats, the rest on integers: `%x %= 3` loads and stores %x as an integer.
      kind = KindInt;
      switch (op)
      {
         case '+': case '-': case '*': case '/': kind = KindFloat; return floatOpcode(op);
         case '%': return OP_IntRemainder;
         case '&': return OP_IntBitAnd;
         case '^': return OP_IntXor;
         case '|': return OP_IntBitOr;
         case TokShl: return OP_IntShiftLeft;
         case TokShr: return OP_IntShiftRight;
      }
      return OP_IntBitOr;
   }
}

// ---- StmtNode / ExprNode ------------------------------------------------------

void StmtNode::setPosition()
{
   fileName = scriptGetCurrentFile();
   line = scriptGetCurrentLine();
}

// Walks to the tail on each call, so the cost grows with the list. The appended part may itself be
// a list, or null. It must not already belong to this chain, or the tail would point back into it
// and every later walk over next would never end.
StmtNode* StmtNode::append(StmtNode* last)
{
   StmtNode* walk = this;
   while (walk->next)
      walk = walk->next;
   walk->next = last;
   return this;
}

// KindNone asks the expression to leave no value, so each statement ends with the stacks as it
// found them.
void ExprNode::emitStatement(CodeStream& out, LoopJumps*)
{
   out.recordLine(line);
   emitExpression(out, KindNone);
}

namespace
{
   /// A chain node on the way down, waiting for its emitAfter.
   struct ChainLevel
   {
      // Each level keeps the kind it was asked for, since the kind changes on the way down: in `(a
      // @ b) + c` the sum asks the joined text for a float, and the join asks a for a text.
      ChainExprNode* node;
      ValueKind kind;
   };
   /// The levels of every chain being written, the innermost last (a right
   /// operand written inside a level starts its own chain above it).  One
   /// compile at a time, on the main thread.
   std::vector<ChainLevel> gChainLevels;
}

// Walks down the nested operands, then unwinds. For `a @ b @ c` the outer join is pushed, then the
// inner one; a is written as the leaf; the inner emitAfter adds b and the outer one adds c. The
// stack is shared with chains already under way, so base marks where this walk's own levels begin
// and the unwinding stops there.
void ChainExprNode::emitExpression(CodeStream& out, ValueKind kind)
{
   const std::size_t base = gChainLevels.size();
   ExprNode* node = this;
   for (;;)
   {
      ChainExprNode* chain = node->asChain();
      if (!chain)
      {
         // The innermost operand is no chain node, so its own emitExpression runs, and the walk
         // down ends here.
         node->emitExpression(out, kind);
         break;
      }
      // (emitBefore may write chains of its own above this one's levels.)
      chain->emitBefore(out, kind);
      ValueKind operandKind = kind;
      node = chain->nestedOperand(kind, operandKind);
      // Pushed even when there is no nested operand, because emitAfter must still run: a call
      // without arguments still writes its call, and a field assignment in an object's body still
      // writes its store.
      gChainLevels.push_back({ chain, kind });
      if (!node)
         break;
      kind = operandKind;
   }
   while (gChainLevels.size() > base)
   {
      // The level is copied and popped before emitAfter runs. A right operand written there may
      // push levels onto the same vector, which could move its storage under a reference, and its
      // walk must take a base that no longer counts this level.
      ChainLevel level = gChainLevels.back();
      gChainLevels.pop_back();
      level.node->emitAfter(out, level.kind);
   }
}

// ---- Statements ---------------------------------------------------------------

BreakStmtNode* BreakStmtNode::alloc() { return newNode<BreakStmtNode>(); }

// Writes a jump whose target is not known yet: the reserved word's position goes to the innermost
// loop, which fills it in when its end is reached. Outside a loop only a warning is given and no
// code is written.
void BreakStmtNode::emitStatement(CodeStream& out, LoopJumps* loop)
{
   if (!loop)
   {
      Con::warnf("%s (%d): break outside of loop... ignoring.", fileName ? fileName : "", line);
      return;
   }
   out.recordLine(line);
   out.emit(OP_Jump);
   loop->breaks.push_back(out.hole());
}

ContinueStmtNode* ContinueStmtNode::alloc() { return newNode<ContinueStmtNode>(); }

// Same scheme as a break, but kept in a separate list because the target differs: the loop's step,
// or its closing test when it has no step.
void ContinueStmtNode::emitStatement(CodeStream& out, LoopJumps* loop)
{
   if (!loop)
   {
      Con::warnf("%s (%d): continue outside of loop... ignoring.", fileName ? fileName : "", line);
      return;
   }
   out.recordLine(line);
   out.emit(OP_Jump);
   loop->continues.push_back(out.hole());
}

ReturnStmtNode* ReturnStmtNode::alloc(ExprNode* value)
{
   ReturnStmtNode* n = newNode<ReturnStmtNode>();
   n->value = value;
   return n;
}

void ReturnStmtNode::emitStatement(CodeStream& out, LoopJumps*)
{
   out.recordLine(line);
   // Results leave a function as text, whatever kind the expression prefers; a bare return pushes
   // nothing.
   if (value)
      value->emitExpression(out, KindText);
   out.emit(OP_Return);
}

IfStmtNode* IfStmtNode::alloc(S32 line, ExprNode* test, StmtNode* ifBlock, StmtNode* elseBlock, bool chainedCase)
{
   IfStmtNode* n = newNode<IfStmtNode>();
   // Replaces the scanner's line taken by newNode, which may already be past the statement's
   // beginning when the node is made.
   n->line = line;
   n->test = test;
   n->ifBlock = ifBlock;
   n->elseBlock = elseBlock;
   n->chainedCase = chainedCase;
   return n;
}

// Expects the node's test to hold at least one case value: with none the rebuilt test would be
// null, and emitStatement reads it unconditionally. The elseBlock is cast to the next case only
// while chainedCase is set; a default block leaves the flag clear and ends the walk.
void IfStmtNode::lowerSwitch(ExprNode* switchExpr, bool textCompare)
{
   for (IfStmtNode* node = this; node; node = node->chainedCase ? static_cast<IfStmtNode*>(node->elseBlock) : nullptr)
   {
      // The case values are chained through next; build right-nested "||".
      ExprNode* values = node->test;
      ExprNode* test = nullptr;
      ExprNode* last = nullptr;
      std::size_t count = 0;
      for (ExprNode* v = values; v; v = static_cast<ExprNode*>(v->next))
         count++;
      ExprNode** cmps = static_cast<ExprNode**>(Compiler::arenaAlloc(sizeof(ExprNode*) * count));
      std::size_t i = 0;
      for (ExprNode* v = values; v; )
      {
         // The successor is read first because the value is about to be unlinked: it stops being a
         // list item and becomes the operand of a comparison.
         ExprNode* following = static_cast<ExprNode*>(v->next);
         v->next = nullptr;
         // All comparisons share the one switchExpr node, so its code is written again for each
         // value and runs again for each comparison reached. Number cases compare as floats,
         // through TokEq.
         if (textCompare)
            cmps[i++] = StreqExprNode::alloc(switchExpr, v, true);
         else
            cmps[i++] = IntBinaryExprNode::alloc(TokEq, switchExpr, v);
         v = following;
      }
      // Folding from the last value makes the first one the outermost left operand. Values 1, 2, 3
      // become `s == 1 || (s == 2 || s == 3)`, so they are tried in source order and the first
      // match skips the others.
      for (std::size_t j = count; j-- > 0;)
      {
         if (!last)
            last = cmps[j];
         else
            last = IntBinaryExprNode::alloc(TokOrOr, cmps[j], last);
      }
      test = last;
      node->test = test;
   }
}

void IfStmtNode::emitStatement(CodeStream& out, LoopJumps* loop)
{
   out.recordLine(line);
   // With a two-word test at 0, the jump sits at 2 and its target word at 3. A five-word block
   // takes 4 to 8, the Jump over the else part takes 9 and 10, and the else part starts at 11,
   // which is what the word at 3 receives.
   const bool integerTest = testKind(test) == KindInt;
   test->emitExpression(out, integerTest ? KindInt : KindFloat);
   out.emit(integerTest ? OP_JumpIfIntZero : OP_JumpIfFloatZero);
   U32 jumpAt = out.hole();
   emitList(ifBlock, out, loop);
   if (elseBlock)
   {
      out.emit(OP_Jump);
      U32 endAt = out.hole();
      // Filled only after the Jump and its target word are written, so a false test lands on the
      // first word of the else part and not on the jump that skips it.
      out.fill(jumpAt, out.tell());
      emitList(elseBlock, out, loop);
      out.fill(endAt, out.tell());
   }
   else
      out.fill(jumpAt, out.tell());
}

LoopStmtNode* LoopStmtNode::alloc(S32 line, ExprNode* init, ExprNode* test, ExprNode* step, StmtNode* body, bool isDoLoop)
{
   LoopStmtNode* n = newNode<LoopStmtNode>();
   n->line = line;
   n->init = init;
   n->test = test;
   n->step = step;
   n->body = body;
   n->isDoLoop = isDoLoop;
   return n;
}

// init; [test; jump to the end when false;] body; step; test; jump back to
// the body when true.  A continue jumps to the step, a break to the end.
void LoopStmtNode::emitStatement(CodeStream& out, LoopJumps*)
{
   // The enclosing loop's jump lists are ignored: breaks and continues in the body collect in a
   // fresh LoopJumps, so they leave or repeat this loop and no outer one.
   out.recordLine(line);
   const bool integerTest = testKind(test) == KindInt;
   const ValueKind t = integerTest ? KindInt : KindFloat;
   if (init)
      init->emitExpression(out, KindNone);
   U32 exitJumpAt = 0;
   if (!isDoLoop)
   {
      test->emitExpression(out, t);
      out.emit(integerTest ? OP_JumpIfIntZero : OP_JumpIfFloatZero);
      exitJumpAt = out.hole();
   }
   // Taken after the entry test, so the closing jump goes straight back to the body and each round
   // runs the test once.
   const U32 loopStart = out.tell();
   LoopJumps jumps;
   emitList(body, out, &jumps);
   const U32 continueTarget = out.tell();
   if (step)
      step->emitExpression(out, KindNone);
   // The test is written a second time here unless this is a do loop, and once only then. Writing
   // a node must therefore leave the tree unchanged, so that the same subtree can produce its code
   // again.
   test->emitExpression(out, t);
   out.emit(integerTest ? OP_JumpIfIntNonZero : OP_JumpIfFloatNonZero);
   out.emit(loopStart);
   const U32 end = out.tell();
   if (!isDoLoop)
      out.fill(exitJumpAt, end);
   // Both targets are known only now. Without a step, continueTarget is the closing test itself,
   // so a continue still checks the condition, in a do loop as well.
   for (U32 at : jumps.continues)
      out.fill(at, continueTarget);
   for (U32 at : jumps.breaks)
      out.fill(at, end);
}

FunctionDeclStmtNode* FunctionDeclStmtNode::alloc(StringTableEntry name, StringTableEntry nameSpace, VarNode* params, StmtNode* body)
{
   FunctionDeclStmtNode* n = newNode<FunctionDeclStmtNode>();
   n->name = name;
   n->nameSpace = nameSpace;
   n->params = params;
   n->body = body;
   return n;
}

// The declaration, its parameter names, the body (with the function pools
// current) and a final return; word 5 holds the position after it.
void FunctionDeclStmtNode::emitStatement(CodeStream& out, LoopJumps*)
{
   // Counted ahead because the count stands before the names. For a function with parameters %a
   // and %b the count is in word 6, the names are in words 7 and 8, and the body begins at word 9.
   U32 paramCount = 0;
   for (StmtNode* p = params; p; p = p->next)
      paramCount++;
   out.emit(OP_DeclareFunction);
   out.emitIdent(name);
   out.emitIdent(nameSpace);
   out.emitIdent(package);
   out.emit(body ? 1 : 0);
   U32 endAt = out.hole();
   out.emit(paramCount);
   for (StmtNode* p = params; p; p = p->next)
      out.emitIdent(static_cast<VarNode*>(p)->varName);
   // Constants of the body go into the function pools, so the switch must enclose exactly the
   // body. It is set back to false, not to its earlier value, which relies on function
   // declarations never nesting.
   Compiler::setFunctionPoolsCurrent(true);
   // The null loop keeps a break or continue in the body from attaching to a loop outside the
   // function.
   emitList(body, out, nullptr);
   Compiler::setFunctionPoolsCurrent(false);
   // The closing return is written even when the body already ends in one, so running off the end
   // still leaves the function. It is recorded under the declaration's line, not the last
   // statement's.
   out.recordLine(line);
   out.emit(OP_Return);
   out.fill(endAt, out.tell());
}

// ---- Constants and variables ------------------------------------------------------

IntNode* IntNode::alloc(S32 value)
{
   IntNode* n = newNode<IntNode>();
   n->value = value;
   return n;
}

void IntNode::emitExpression(CodeStream& out, ValueKind kind)
{
   char buf[32];
   switch (kind)
   {
      case KindNone: break;
      case KindInt: out.emit(OP_PushInt); out.emit(U32(value)); break;
      case KindFloat: out.emit(OP_PushFloat); out.emit(Compiler::currentFloatPool().add(value)); break;
      case KindText:
         // This exact "%d" form is what lets a number passed as an argument be recognised later
         // and fused into NumberTextArgument.
         Platform::sprintf(buf, sizeof(buf), "%d", value);
         out.emit(OP_PushText);
         out.emit(Compiler::currentTextPool().add(buf));
         break;
   }
}

FloatNode* FloatNode::alloc(F64 value)
{
   FloatNode* n = newNode<FloatNode>();
   n->value = value;
   return n;
}

void FloatNode::emitExpression(CodeStream& out, ValueKind kind)
{
   char buf[64];
   switch (kind)
   {
      case KindNone: break;
      // Truncates while compiling: 2.9 is pushed as 2 and -2.9 as -2.
      case KindInt: out.emit(OP_PushInt); out.emit(floatConstToWord(value)); break;
      case KindFloat: out.emit(OP_PushFloat); out.emit(Compiler::currentFloatPool().add(value)); break;
      case KindText:
         scriptFormatFloat(buf, sizeof(buf), value);
         out.emit(OP_PushText);
         out.emit(Compiler::currentTextPool().add(buf));
         break;
   }
}

StrConstNode* StrConstNode::alloc(const char* text, bool tagged, bool doc)
{
   StrConstNode* n = newNode<StrConstNode>();
   n->text = Compiler::arenaCopy(text);
   n->tagged = tagged;
   n->doc = doc;
   return n;
}

void StrConstNode::emitExpression(CodeStream& out, ValueKind kind)
{
   // Documentation text ignores the requested kind: it is pushed even for KindNone, where the
   // other constants write nothing, and no conversion follows.
   if (doc)
   {
      out.emit(OP_PushDocText);
      out.emit(Compiler::currentTextPool().add(text, true, false));
      return;
   }
   switch (kind)
   {
      case KindNone: break;
      case KindText:
         out.emit(tagged ? OP_PushTaggedText : OP_PushText);
         out.emit(Compiler::currentTextPool().add(text, true, tagged));
         break;
      // As a number, a tagged text is treated like a plain one; the tag matters only in the text
      // form.
      case KindInt:
      case KindFloat: emitTextAsNumber(out, text, kind, fileName, line); break;
   }
}

ConstantNode* ConstantNode::alloc(StringTableEntry value)
{
   ConstantNode* n = newNode<ConstantNode>();
   n->value = value;
   return n;
}

// A bare word used as a number goes through textToNumber, so `while (true)` is tested as a float
// constant 1. With KindNone the name does not even enter the identifier pool.
void ConstantNode::emitExpression(CodeStream& out, ValueKind kind)
{
   switch (kind)
   {
      case KindNone: break;
      case KindText: out.emit(OP_PushIdentifier); out.emitIdent(value); break;
      case KindInt:
      case KindFloat: emitTextAsNumber(out, value, kind, fileName, line); break;
   }
}

VarNode* VarNode::alloc(StringTableEntry varName, ExprNode* index)
{
   VarNode* n = newNode<VarNode>();
   n->varName = varName;
   n->index = index;
   return n;
}

void VarNode::emitExpression(CodeStream& out, ValueKind kind)
{
   // Returns before the index is written, so an unused array read does not run a call inside its
   // index.
   if (kind == KindNone)
      return;
   if (index)
   {
      // Joins name and index into one variable name on the text stack: "$a" is pushed and stepped
      // past, the index text "1" follows, and the rewind leaves "$a1" as the current text for the
      // selection.
      out.emit(OP_PushIdentifier);
      out.emitIdent(varName);
      out.emit(OP_TextAdvance);
      index->emitExpression(out, KindText);
      out.emit(OP_TextRewind);
      out.emit(OP_SelectVariableByText);
   }
   else
   {
      out.emit(OP_SelectVariable);
      out.emitIdent(varName);
   }
   out.emit(kind == KindInt ? OP_LoadVariableInt : kind == KindFloat ? OP_LoadVariableFloat : OP_LoadVariableText);
}

// ---- Operators ----------------------------------------------------------------------

IntUnaryExprNode* IntUnaryExprNode::alloc(S32 op, ExprNode* expr)
{
   IntUnaryExprNode* n = newNode<IntUnaryExprNode>();
   n->op = op;
   n->expr = expr;
   return n;
}

void IntUnaryExprNode::emitExpression(CodeStream& out, ValueKind kind)
{
   // A "!" on a float or text tests it as a float, because an integer push would cut 0.5 to 0 and
   // turn `!0.5` true. Operands without a preference, such as variables, are loaded as integers.
   // Both forms yield an integer, so one conversion serves them.
   ValueKind pref = expr->preferredKind();
   const bool integer = !(op == '!' && (pref == KindFloat || pref == KindText));
   expr->emitExpression(out, integer ? KindInt : KindFloat);
   if (op == '!')
      out.emit(integer ? OP_IntLogicalNot : OP_FloatLogicalNot);
   else
      out.emit(OP_IntComplement);
   emitConv(out, KindInt, kind);
}

FloatUnaryExprNode* FloatUnaryExprNode::alloc(S32 op, ExprNode* expr)
{
   FloatUnaryExprNode* n = newNode<FloatUnaryExprNode>();
   n->op = op;
   n->expr = expr;
   return n;
}

void FloatUnaryExprNode::emitExpression(CodeStream& out, ValueKind kind)
{
   expr->emitExpression(out, KindFloat);
   out.emit(OP_FloatNegate);
   emitConv(out, KindFloat, kind);
}

FloatBinaryExprNode* FloatBinaryExprNode::alloc(S32 op, ExprNode* left, ExprNode* right)
{
   FloatBinaryExprNode* n = newNode<FloatBinaryExprNode>();
   n->op = op;
   n->left = left;
   n->right = right;
   return n;
}

void FloatBinaryExprNode::emitBefore(CodeStream& out, ValueKind)
{
   // The right operand goes first so that the left one ends on top: the opcodes compute top op
   // below, and `%x - 1` is written as push 1, load %x, subtract. Calls in the right operand
   // therefore run before those in the left, and the nested left chain needs no recursion.
   right->emitExpression(out, KindFloat);
}

ExprNode* FloatBinaryExprNode::nestedOperand(ValueKind, ValueKind& operandKind)
{
   operandKind = KindFloat;
   return left;
}

void FloatBinaryExprNode::emitAfter(CodeStream& out, ValueKind kind)
{
   out.emit(floatOpcode(op));
   emitConv(out, KindFloat, kind);
}

IntBinaryExprNode* IntBinaryExprNode::alloc(S32 op, ExprNode* left, ExprNode* right)
{
   IntBinaryExprNode* n = newNode<IntBinaryExprNode>();
   n->op = op;
   n->left = left;
   n->right = right;
   return n;
}

namespace
{
   /// An integer operator's opcode and the kind its operands are pushed as
   /// (comparisons compare floats).
   U32 intOperatorOpcode(S32 op, ValueKind& operandKind)
   {
      // The operand kind is independent of the result: `1.5 == 1` pushes two floats, so nothing is
      // truncated, yet leaves an integer.
      operandKind = KindInt;
      switch (op)
      {
         case TokEq: operandKind = KindFloat; return OP_FloatEqual;
         case '>': operandKind = KindFloat; return OP_FloatGreater;
         case TokGe: operandKind = KindFloat; return OP_FloatGreaterEqual;
         case '<': operandKind = KindFloat; return OP_FloatLess;
         case TokLe: operandKind = KindFloat; return OP_FloatLessEqual;
         case TokNe: operandKind = KindFloat; return OP_FloatNotEqual;
         case '^': return OP_IntXor;
         case '%': return OP_IntRemainder;
         case '&': return OP_IntBitAnd;
         case '|': return OP_IntBitOr;
         case TokShr: return OP_IntShiftRight;
         case TokShl: return OP_IntShiftLeft;
         case TokAndAnd: return OP_JumpIfIntZeroKeep;
         case TokOrOr: return OP_JumpIfIntNonZeroKeep;
      }
      return 0;
   }
}

// "&&" and "||": left, the jump that decides, right.  The others: right,
// left, the opcode.
void IntBinaryExprNode::emitBefore(CodeStream& out, ValueKind)
{
   ValueKind operandKind;
   intOperatorOpcode(op, operandKind);
   // The right side of "&&" and "||" must not be written here: it has to follow the jump, or it
   // would run even when the left side already decides.
   if (op != TokAndAnd && op != TokOrOr)
      right->emitExpression(out, operandKind);
}

ExprNode* IntBinaryExprNode::nestedOperand(ValueKind, ValueKind& operandKind)
{
   intOperatorOpcode(op, operandKind);
   return left;
}

void IntBinaryExprNode::emitAfter(CodeStream& out, ValueKind kind)
{
   ValueKind operandKind;
   const U32 operand = intOperatorOpcode(op, operandKind);
   out.emit(operand);
   if (op == TokAndAnd || op == TokOrOr)
   {
      // The jump leads past the right operand, so the left value itself must serve as the result
      // when it is taken, and the right value when it is not. Neither is reduced to 0 or 1: `0 ||
      // 7` gives 7.
      U32 jumpAt = out.hole();
      right->emitExpression(out, KindInt);
      out.fill(jumpAt, out.tell());
   }
   emitConv(out, KindInt, kind);
}

StreqExprNode* StreqExprNode::alloc(ExprNode* left, ExprNode* right, bool equal)
{
   StreqExprNode* n = newNode<StreqExprNode>();
   n->left = left;
   n->right = right;
   n->equal = equal;
   n->op = equal ? TokStrEq : TokStrNe;
   return n;
}

ExprNode* StreqExprNode::nestedOperand(ValueKind, ValueKind& operandKind)
{
   operandKind = KindText;
   return left;
}

void StreqExprNode::emitAfter(CodeStream& out, ValueKind kind)
{
   // The left text is closed and stepped past before the right one is written, or the right would
   // overwrite it. The comparison yields non-zero for equal texts, so only the "not equal" form
   // needs the extra negation.
   out.emit(OP_TextAdvanceWithNul);
   right->emitExpression(out, KindText);
   out.emit(OP_TextCompare);
   if (!equal)
      out.emit(OP_IntLogicalNot);
   emitConv(out, KindInt, kind);
}

StrcatExprNode* StrcatExprNode::alloc(ExprNode* left, ExprNode* right, S32 appendChar)
{
   StrcatExprNode* n = newNode<StrcatExprNode>();
   n->left = left;
   n->right = right;
   n->appendChar = appendChar;
   n->op = TokConcat;
   return n;
}

ExprNode* StrcatExprNode::nestedOperand(ValueKind, ValueKind& operandKind)
{
   operandKind = KindText;
   return left;
}

void StrcatExprNode::emitAfter(CodeStream& out, ValueKind kind)
{
   // Zero means a plain join. Otherwise the character goes between the two texts: with a space,
   // "ab" and "cd" become "ab cd". The rewind afterwards makes the whole joined text current
   // again.
   if (appendChar)
   {
      out.emit(OP_TextAdvanceWithChar);
      out.emit(U32(appendChar));
   }
   else
      out.emit(OP_TextAdvance);
   right->emitExpression(out, KindText);
   out.emit(OP_TextRewind);
   if (kind == KindInt)
      out.emit(OP_TextToInt);
   else if (kind == KindFloat)
      out.emit(OP_TextToFloat);
}

CommaCatExprNode* CommaCatExprNode::alloc(ExprNode* left, ExprNode* right)
{
   CommaCatExprNode* n = newNode<CommaCatExprNode>();
   n->left = left;
   n->right = right;
   n->op = ',';
   return n;
}

ExprNode* CommaCatExprNode::nestedOperand(ValueKind, ValueKind& operandKind)
{
   operandKind = KindText;
   return left;
}

void CommaCatExprNode::emitAfter(CodeStream& out, ValueKind kind)
{
   // Indices are joined with an underscore, so `$a[1, 2]` names the variable "$a1_2".
   out.emit(OP_TextAdvanceWithUnderscore);
   right->emitExpression(out, KindText);
   out.emit(OP_TextRewind);
   // The warning appears while compiling; the conversion is written all the same.
   if (kind == KindInt || kind == KindFloat)
   {
      Con::warnf("%s (%d): converting comma string to a number... probably wrong.", fileName ? fileName : "", line);
      out.emit(kind == KindInt ? OP_TextToInt : OP_TextToFloat);
   }
}

ConditionalExprNode* ConditionalExprNode::alloc(ExprNode* test, ExprNode* trueExpr, ExprNode* falseExpr)
{
   ConditionalExprNode* n = newNode<ConditionalExprNode>();
   n->test = test;
   n->trueExpr = trueExpr;
   n->falseExpr = falseExpr;
   return n;
}

ExprNode* ConditionalExprNode::nestedOperand(ValueKind, ValueKind& operandKind)
{
   // The test is written for its own kind, whatever kind the whole expression is asked for; only
   // the two arms receive that one.
   operandKind = testKind(test);
   return test;
}

void ConditionalExprNode::emitAfter(CodeStream& out, ValueKind kind)
{
   // Both arms are written for the same kind, so the stacks look alike wherever the paths meet.
   // testKind is asked again here and must agree with the kind nestedOperand gave for the test.
   out.emit(testKind(test) == KindInt ? OP_JumpIfIntZero : OP_JumpIfFloatZero);
   U32 falseJumpAt = out.hole();
   trueExpr->emitExpression(out, kind);
   out.emit(OP_Jump);
   U32 endJumpAt = out.hole();
   out.fill(falseJumpAt, out.tell());
   falseExpr->emitExpression(out, kind);
   out.fill(endJumpAt, out.tell());
}

// ---- Assignments ------------------------------------------------------------------------

AssignExprNode* AssignExprNode::alloc(StringTableEntry varName, ExprNode* index, ExprNode* value)
{
   AssignExprNode* n = newNode<AssignExprNode>();
   n->varName = varName;
   n->index = index;
   n->value = value;
   return n;
}

void AssignExprNode::emitExpression(CodeStream& out, ValueKind kind)
{
   // The value's own preference decides how it is stored, then the kind the caller wants, and text
   // as the last resort. `%x = 5` stores an integer, while the statement `%a = %b` copies through
   // text, because a variable states no preference and a statement asks for nothing.
   ValueKind subKind = value->preferredKind();
   if (subKind == KindNone)
      subKind = kind;
   if (subKind == KindNone)
      subKind = KindText;
   // The variable's name enters the pool ahead of the value's constants:
   // compiled files keep that pool order.
   Compiler::addIdentifier(varName);
   value->emitExpression(out, subKind);
   if (index)
   {
      // A text value must be stepped past, since the variable's name is about to be built on the
      // same text stack; TextTerminateRewind brings it back for the store. Numbers are held
      // elsewhere and need neither.
      if (subKind == KindText)
         out.emit(OP_TextAdvance);
      out.emit(OP_PushIdentifier);
      out.emitIdent(varName);
      out.emit(OP_TextAdvance);
      index->emitExpression(out, KindText);
      out.emit(OP_TextRewind);
      out.emit(OP_SelectVariableByTextForWrite);
      if (subKind == KindText)
         out.emit(OP_TextTerminateRewind);
   }
   else
   {
      out.emit(OP_SelectVariableForWrite);
      out.emitIdent(varName);
   }
   out.emit(subKind == KindInt ? OP_StoreVariableInt : subKind == KindFloat ? OP_StoreVariableFloat : OP_StoreVariableText);
   // The stored value is still available after the store, which lets `%a = %b = 3` pass it on; a
   // statement drops it here.
   emitConv(out, subKind, kind);
}

AssignOpExprNode* AssignOpExprNode::alloc(StringTableEntry varName, ExprNode* index, ExprNode* value, S32 op)
{
   AssignOpExprNode* n = newNode<AssignOpExprNode>();
   n->varName = varName;
   n->index = index;
   n->value = value;
   n->op = op;
   return n;
}

ValueKind AssignOpExprNode::preferredKind()
{
   ValueKind k;
   assignOpcode(op, k);
   return k;
}

void AssignOpExprNode::emitExpression(CodeStream& out, ValueKind kind)
{
   ValueKind subKind;
   const U32 operand = assignOpcode(op, subKind);
   Compiler::addIdentifier(varName);   // ahead of the value's constants, as above
   // Value first, variable on top, so `%x -= 2` computes %x - 2. As a statement, `%x += 1` yields
   // exactly the eight-word run that AddToLocalFloat stands for; another order here would no
   // longer match it.
   value->emitExpression(out, subKind);
   if (index)
   {
      out.emit(OP_PushIdentifier);
      out.emitIdent(varName);
      out.emit(OP_TextAdvance);
      index->emitExpression(out, KindText);
      out.emit(OP_TextRewind);
      out.emit(OP_SelectVariableByTextForWrite);
   }
   else
   {
      out.emit(OP_SelectVariableForWrite);
      out.emitIdent(varName);
   }
   out.emit(subKind == KindFloat ? OP_LoadVariableFloat : OP_LoadVariableInt);
   out.emit(operand);
   out.emit(subKind == KindFloat ? OP_StoreVariableFloat : OP_StoreVariableInt);
   emitConv(out, subKind, kind);
}

TTagDerefNode* TTagDerefNode::alloc(ExprNode* expr)
{
   TTagDerefNode* n = newNode<TTagDerefNode>();
   n->expr = expr;
   return n;
}

// A prefix "*" yields its operand unchanged.
void TTagDerefNode::emitExpression(CodeStream& out, ValueKind kind) { expr->emitExpression(out, kind); }

// ---- Calls, fields, objects -----------------------------------------------------------

FuncCallExprNode* FuncCallExprNode::alloc(StringTableEntry funcName, StringTableEntry nameSpace, ExprNode* args, bool dot)
{
   FuncCallExprNode* n = newNode<FuncCallExprNode>();
   n->funcName = funcName;
   n->nameSpace = nameSpace;
   n->args = args;
   // The dot form wins over any namespace. "Parent" is matched without regard to case, and a null
   // namespace makes a plain function call.
   if (dot)
      n->callKind = CallMethod;
   else if (nameSpace && !Platform::stricmp(nameSpace, "Parent"))
      n->callKind = CallParent;
   else
      n->callKind = CallFunction;
   return n;
}

// The first argument is the nested one: a method call's object.
void FuncCallExprNode::emitBefore(CodeStream& out, ValueKind)
{
   // Opened before any argument is written, so calls nested in the arguments collect theirs in
   // frames of their own.
   out.emit(OP_ArgumentFramePush);
}

ExprNode* FuncCallExprNode::nestedOperand(ValueKind, ValueKind& operandKind)
{
   operandKind = KindText;
   return args;
}

void FuncCallExprNode::emitAfter(CodeStream& out, ValueKind kind)
{
   for (StmtNode* a = args; a; a = a->next)
   {
      // The chain walk has already written the first argument, so here it only gets its
      // ArgumentPush. For `f(1, 2)` the order is frame, "1", push, "2", push, call; with no
      // arguments the loop writes nothing.
      if (a != args)
         static_cast<ExprNode*>(a)->emitExpression(out, KindText);
      out.emit(OP_ArgumentPush);
   }
   out.emit(callKind == CallFunction ? OP_CallResolve : OP_Call);
   out.emitIdent(funcName);
   out.emitIdent(nameSpace);
   out.emit(callKind);
   emitConv(out, KindText, kind);
}

// A field's index text: worked out before the object and kept on the text
// stack (advanced past) until the field is selected, then taken back for
// SelectFieldIndex.  A constant (isConstantText) reads nothing, so the
// order shows nowhere: its push is written just before SelectFieldIndex,
// with no room kept for it.
static void emitIndexBeforeObject(CodeStream& out, ExprNode* index)
{
   if (index && !index->isConstantText())
   {
      index->emitExpression(out, KindText);
      out.emit(OP_TextAdvance);
   }
}

static void emitIndexSelection(CodeStream& out, ExprNode* index)
{
   if (!index)
      return;
   // This condition must match the one in emitIndexBeforeObject. If they disagreed, the rewind
   // would take back a text that was never saved, such as the value waiting to be assigned, or
   // leave the saved index on the text stack.
   if (index->isConstantText())
      index->emitExpression(out, KindText);
   else
      out.emit(OP_TextTerminateRewind);
   out.emit(OP_SelectFieldIndex);
}

SlotAccessNode* SlotAccessNode::alloc(ExprNode* objectExpr, ExprNode* index, StringTableEntry slotName)
{
   SlotAccessNode* n = newNode<SlotAccessNode>();
   n->objectExpr = objectExpr;
   n->index = index;
   n->slotName = slotName;
   return n;
}

// Nothing at all for KindNone.
void SlotAccessNode::emitBefore(CodeStream& out, ValueKind kind)
{
   if (kind != KindNone)
      emitIndexBeforeObject(out, index);
}

ExprNode* SlotAccessNode::nestedOperand(ValueKind kind, ValueKind& operandKind)
{
   // With KindNone the object expression is not written either, so calls inside it do not run;
   // emitAfter is still called and has to return early for the same kind.
   operandKind = KindText;
   return kind == KindNone ? nullptr : objectExpr;
}

void SlotAccessNode::emitAfter(CodeStream& out, ValueKind kind)
{
   if (kind == KindNone)
      return;
   out.emit(OP_SelectObjectByText);
   out.emit(OP_SelectField);
   out.emitIdent(slotName);
   emitIndexSelection(out, index);
   out.emit(kind == KindInt ? OP_LoadFieldInt : kind == KindFloat ? OP_LoadFieldFloat : OP_LoadFieldText);
}

InternalSlotAccessNode* InternalSlotAccessNode::alloc(ExprNode* objectExpr, ExprNode* slotExpr, bool recursive)
{
   InternalSlotAccessNode* n = newNode<InternalSlotAccessNode>();
   n->objectExpr = objectExpr;
   n->slotExpr = slotExpr;
   n->recursive = recursive;
   return n;
}

// Nothing at all for KindNone.
ExprNode* InternalSlotAccessNode::nestedOperand(ValueKind kind, ValueKind& operandKind)
{
   operandKind = KindText;
   return kind == KindNone ? nullptr : objectExpr;
}

void InternalSlotAccessNode::emitAfter(CodeStream& out, ValueKind kind)
{
   if (kind == KindNone)
      return;
   out.emit(OP_SelectObjectByText);
   // The parent object is selected first, because writing the child's name replaces the text that
   // named it.
   slotExpr->emitExpression(out, KindText);
   out.emit(OP_FindChildByInternalName);
   out.emit(recursive ? 1 : 0);
   emitConv(out, KindInt, kind);
}

SlotAssignNode* SlotAssignNode::alloc(ExprNode* objectExpr, ExprNode* index, StringTableEntry slotName, ExprNode* value)
{
   SlotAssignNode* n = newNode<SlotAssignNode>();
   n->objectExpr = objectExpr;
   n->index = index;
   n->slotName = slotName;
   n->value = value;
   return n;
}

void SlotAssignNode::emitBefore(CodeStream& out, ValueKind)
{
   // Value, index and object are worked out in that order, and the text stack is taken back in
   // reverse: the object's text is used first, then a saved index, then the value just before
   // StoreFieldText. Dropping the TextAdvance would let the next text overwrite the value.
   value->emitExpression(out, KindText);
   out.emit(OP_TextAdvance);
   emitIndexBeforeObject(out, index);
}

// The object, or none inside an object's body.
ExprNode* SlotAssignNode::nestedOperand(ValueKind, ValueKind& operandKind)
{
   operandKind = KindText;
   return objectExpr;
}

void SlotAssignNode::emitAfter(CodeStream& out, ValueKind kind)
{
   // Without an object expression the field belongs to the object under construction, as for the
   // slots written by ObjectDeclNode::emitBody.
   if (objectExpr)
      out.emit(OP_SelectObjectByText);
   else
      out.emit(OP_SelectNewObject);
   out.emit(OP_SelectField);
   out.emitIdent(slotName);
   emitIndexSelection(out, index);
   out.emit(OP_TextTerminateRewind);
   out.emit(OP_StoreFieldText);
   emitConv(out, KindText, kind);
}

SlotAssignOpNode* SlotAssignOpNode::alloc(ExprNode* objectExpr, ExprNode* index, StringTableEntry slotName, S32 op, ExprNode* value)
{
   SlotAssignOpNode* n = newNode<SlotAssignOpNode>();
   n->objectExpr = objectExpr;
   n->index = index;
   n->slotName = slotName;
   n->op = op;
   n->value = value;
   return n;
}

ValueKind SlotAssignOpNode::preferredKind()
{
   ValueKind k;
   assignOpcode(op, k);
   return k;
}

void SlotAssignOpNode::emitBefore(CodeStream& out, ValueKind)
{
   ValueKind subKind;
   assignOpcode(op, subKind);
   // The operand is always a number here, so unlike a plain field assignment it needs no room on
   // the text stack and no rewind before the store.
   value->emitExpression(out, subKind);
   emitIndexBeforeObject(out, index);
}

ExprNode* SlotAssignOpNode::nestedOperand(ValueKind, ValueKind& operandKind)
{
   operandKind = KindText;
   return objectExpr;
}

void SlotAssignOpNode::emitAfter(CodeStream& out, ValueKind kind)
{
   ValueKind subKind;
   const U32 operand = assignOpcode(op, subKind);
   out.emit(OP_SelectObjectByText);
   out.emit(OP_SelectField);
   out.emitIdent(slotName);
   emitIndexSelection(out, index);
   // The field's old value is loaded on top of the operand, so `%o.x -= 2` computes the field
   // minus 2.
   out.emit(subKind == KindFloat ? OP_LoadFieldFloat : OP_LoadFieldInt);
   out.emit(operand);
   out.emit(subKind == KindFloat ? OP_StoreFieldFloat : OP_StoreFieldInt);
   emitConv(out, subKind, kind);
}

ObjectDeclNode* ObjectDeclNode::alloc(ExprNode* classNameExpr, ExprNode* objectNameExpr, ExprNode* args,
                                      StringTableEntry parentObject, SlotAssignNode* slots, ObjectDeclNode* subObjects,
                                      bool isDatablock, bool isInternalName, bool isMessage)
{
   ObjectDeclNode* n = newNode<ObjectDeclNode>();
   n->classNameExpr = classNameExpr;
   // A missing name becomes a constant node and a missing parent an interned name, so emitBody can
   // write both without checking for null.
   n->objectNameExpr = objectNameExpr ? objectNameExpr : StrConstNode::alloc("", false);
   n->args = args;
   n->parentObject = parentObject ? parentObject : Compiler::intern("");
   n->slots = slots;
   n->subObjects = subObjects;
   n->isDatablock = isDatablock;
   n->isInternalName = isInternalName;
   n->isMessage = isMessage;
   return n;
}

// The creation call, the fields, the sub-objects, the end; a failed creation
// jumps past all of it.
void ObjectDeclNode::emitBody(CodeStream& out, bool root)
{
   // Class name and object name are always the first two arguments of the frame; the declared
   // arguments follow from the third on.
   out.emit(OP_ArgumentFramePush);
   classNameExpr->emitExpression(out, KindText);
   out.emit(OP_ArgumentPush);
   objectNameExpr->emitExpression(out, KindText);
   out.emit(OP_ArgumentPush);
   for (StmtNode* a = args; a; a = a->next)
   {
      static_cast<ExprNode*>(a)->emitExpression(out, KindText);
      out.emit(OP_ArgumentPush);
   }
   out.emit(OP_CreateObject);
   out.emitIdent(parentObject);
   out.emit(isDatablock ? 1 : 0);
   out.emit(isInternalName ? 1 : 0);
   out.emit(isMessage ? 1 : 0);
   U32 failAt = out.hole();
   // Fields are set between creation and AddObject, so the object already carries its values when
   // it is added.
   for (StmtNode* s = slots; s; s = s->next)
      static_cast<ExprNode*>(s)->emitExpression(out, KindNone);
   out.emit(OP_AddObject);
   out.emit(root ? 1 : 0);
   // Sub-objects are written after their parent has been added and before it is ended. Each has
   // its own failure jump, landing behind its own EndObject, so a child that cannot be created
   // does not skip its siblings.
   for (StmtNode* o = subObjects; o; o = o->next)
      static_cast<ObjectDeclNode*>(o)->emitBody(out, false);
   out.emit(OP_EndObject);
   out.emit((root || isDatablock) ? 1 : 0);
   out.fill(failAt, out.tell());
}

void ObjectDeclNode::emitExpression(CodeStream& out, ValueKind kind)
{
   // Puts an integer in place before the creation starts, because a failed one jumps straight to
   // the conversion below, which expects a value. It is pushed once for the whole tree; emitBody
   // adds none for sub-objects.
   out.emit(OP_PushInt);
   out.emit(0);
   emitBody(out, true);
   emitConv(out, KindInt, kind);
}
