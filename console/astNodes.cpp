// astNodes.cpp -- sizing and emission of every syntax tree node (the code shapes of the compiler).
#include "console/ast.h"

#include "console/compiler.h"
#include "console/consoleOutput.h"
#include "console/scriptScanner.h"
#include "platform/platformString.h"

#include <cmath>
#include <new>

namespace
{
   // Places a node in the arena and stamps it with the scanner's current position. The scanner may
   // have read past the start of a construct by then, so the if and loop nodes replace the line
   // with one passed in. Nodes are not destroyed one by one, so a node type must not own memory
   // that needs its destructor.
   template <typename T> T* newNode()
   {
      T* node = new (Compiler::arenaAlloc(sizeof(T))) T();
      node->setPosition();
      return node;
   }

   // One word if changing from one kind to the other needs a conversion, else none. Sizing must
   // use it with the same pair that emission gives to emitConv, or the two passes drift apart.
   inline U32 convSize(ValueKind from, ValueKind to)
   {
      return scriptConversionOp(from, to) == OP_NoConversion ? 0 : 1;
   }

   inline U32 emitConv(CodeWord* code, U32 ip, ValueKind from, ValueKind to)
   {
      ScriptOp op = scriptConversionOp(from, to);
      if (op != OP_NoConversion)
         code[ip++] = op;
      return ip;
   }

   // The position must be the index of the word that receives the result. Callers therefore write
   // code[ip] and increment afterwards instead of folding both into one expression.
   inline CodeWord ident(StringTableEntry name, U32 position)
   {
      return Compiler::identToCodeWord(name, position);
   }

   // Text constants used as numbers: the decimal value; 0 reads "true" as 1
   // and warns for anything but "false" (only text that came from a file).
   F64 textToNumber(const char* text, StringTableEntry file, S32 line)
   {
      // A value other than 0 settles the matter. A 0 can stand for a real zero or for text that is
      // no number, so the words are compared next.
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
      // Converting a NaN or an out-of-range double to an integer is undefined in C++, so these
      // cases are handled before the cast. Examples: 2.9 gives 2, -2.9 gives 0xFFFFFFFE, and 5e9
      // gives 705032704, its low 32 bits. Past the range the low halves of the 64-bit limits
      // remain: 0xFFFFFFFF above and 0 below.
      if (std::isnan(v))
         return 0;
      if (v >= 9.2233720368547758e18)
         return U32(U64(INT64_MAX));
      if (v <= -9.2233720368547758e18)
         return U32(U64(INT64_MIN));
      return U32(U64(S64(v)));
   }

   inline U32 sizeList(StmtNode* list, U32 loopDepth)
   {
      U32 n = 0;
      for (StmtNode* s = list; s; s = s->next)
         n += s->sizeStatement(loopDepth);
      return n;
   }

   // Threads the write position through the chain and hands the same two jump targets to its
   // members, so that nested blocks still reach the enclosing loop.
   inline U32 emitList(StmtNode* list, CodeWord* code, U32 ip, U32 continueTarget, U32 breakTarget)
   {
      for (StmtNode* s = list; s; s = s->next)
         ip = s->emitStatement(code, ip, continueTarget, breakTarget);
      return ip;
   }

   // Integer tests stay integers; everything else, including text and nodes without a preference
   // such as variables, is tested as a float. That way a variable holding 0.5 counts as true.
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
      // Integer holds for the operators below unless they share floatOpcode, which makes them
      // float: $x += 1 is float arithmetic even when both values are whole.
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

// Walks to the end of this list first. The argument may itself be a list, or null. It must not
// already be part of this one, or the chain would become a ring and the passes over it would not
// end.
StmtNode* StmtNode::append(StmtNode* last)
{
   StmtNode* walk = this;
   while (walk->next)
      walk = walk->next;
   walk->next = last;
   return this;
}

// An expression statement accounts for one line entry and is compiled for its effect alone. With
// KindNone a number or a variable read shrinks to no words, while the line entry remains.
U32 ExprNode::sizeStatement(U32)
{
   Compiler::lineEntryCount()++;
   return sizeExpression(KindNone);
}

U32 ExprNode::emitStatement(CodeWord* code, U32 ip, U32, U32)
{
   Compiler::recordLine(line, ip);
   return emitExpression(code, ip, KindNone);
}

// ---- Statements ---------------------------------------------------------------

BreakStmtNode* BreakStmtNode::alloc() { return newNode<BreakStmtNode>(); }

// The depth known here decides whether the statement exists at all. Outside a loop it warns and
// takes no words and no line entry; emitStatement repeats that decision through inLoop, because
// the targets it receives there carry no meaning.
U32 BreakStmtNode::sizeStatement(U32 loopDepth)
{
   inLoop = loopDepth > 0;
   if (!inLoop)
   {
      Con::warnf("%s (%d): break outside of loop... ignoring.", fileName ? fileName : "", line);
      return 0;
   }
   Compiler::lineEntryCount()++;
   return 2;
}

U32 BreakStmtNode::emitStatement(CodeWord* code, U32 ip, U32, U32 breakTarget)
{
   if (!inLoop)
      return ip;
   Compiler::recordLine(line, ip);
   code[ip++] = OP_Jump;
   code[ip++] = breakTarget;
   return ip;
}

ContinueStmtNode* ContinueStmtNode::alloc() { return newNode<ContinueStmtNode>(); }

U32 ContinueStmtNode::sizeStatement(U32 loopDepth)
{
   inLoop = loopDepth > 0;
   if (!inLoop)
   {
      Con::warnf("%s (%d): continue outside of loop... ignoring.", fileName ? fileName : "", line);
      return 0;
   }
   Compiler::lineEntryCount()++;
   return 2;
}

// The target is the step, or the test if there is no step, so continue in a counting loop still
// advances the counter.
U32 ContinueStmtNode::emitStatement(CodeWord* code, U32 ip, U32 continueTarget, U32)
{
   if (!inLoop)
      return ip;
   Compiler::recordLine(line, ip);
   code[ip++] = OP_Jump;
   code[ip++] = continueTarget;
   return ip;
}

ReturnStmtNode* ReturnStmtNode::alloc(ExprNode* value)
{
   ReturnStmtNode* n = newNode<ReturnStmtNode>();
   n->value = value;
   return n;
}

// The value is requested as text whatever its own kind, so return 5 takes three words: the text
// constant pair and the return word.
U32 ReturnStmtNode::sizeStatement(U32)
{
   Compiler::lineEntryCount()++;
   return (value ? value->sizeExpression(KindText) : 0) + 1;
}

U32 ReturnStmtNode::emitStatement(CodeWord* code, U32 ip, U32, U32)
{
   Compiler::recordLine(line, ip);
   if (value)
      ip = value->emitExpression(code, ip, KindText);
   code[ip++] = OP_Return;
   return ip;
}

IfStmtNode* IfStmtNode::alloc(S32 line, ExprNode* test, StmtNode* ifBlock, StmtNode* elseBlock, bool chainedCase)
{
   IfStmtNode* n = newNode<IfStmtNode>();
   n->line = line;
   n->test = test;
   n->ifBlock = ifBlock;
   n->elseBlock = elseBlock;
   n->chainedCase = chainedCase;
   return n;
}

// Rewrites the chain of case nodes in place and must run before sizing. For values 1, 2 and 3 the
// test becomes s == 1 || (s == 2 || s == 3), with s the switch expression. The comparisons share
// one switchExpr node, whose code is emitted once per comparison, so it is evaluated again for
// each value tried until one matches.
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
         // The successor has to be saved before the link is cut. A value becomes the right operand
         // of a comparison, so its next must no longer lead to the other values.
         ExprNode* following = static_cast<ExprNode*>(v->next);
         v->next = nullptr;
         if (textCompare)
            cmps[i++] = StreqExprNode::alloc(switchExpr, v, true);
         else
            cmps[i++] = IntBinaryExprNode::alloc(TokEq, switchExpr, v);
         v = following;
      }
      // The last comparison starts the result and earlier ones are wrapped around it; the form j--
      // > 0 lets the unsigned index run down through 0. With a single value the test is that
      // comparison itself.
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

U32 IfStmtNode::sizeStatement(U32 loopDepth)
{
   Compiler::lineEntryCount()++;
   integerTest = testKind(test) == KindInt;
   U32 size = test->sizeExpression(integerTest ? KindInt : KindFloat) + 2;
   size += sizeList(ifBlock, loopDepth);
   if (elseBlock)
      size += 2 + sizeList(elseBlock, loopDepth);
   return size;
}

U32 IfStmtNode::emitStatement(CodeWord* code, U32 ip, U32 continueTarget, U32 breakTarget)
{
   Compiler::recordLine(line, ip);
   ip = test->emitExpression(code, ip, integerTest ? KindInt : KindFloat);
   code[ip++] = integerTest ? OP_JumpIfIntZero : OP_JumpIfFloatZero;
   // The target is not known yet, so its slot is kept and filled in later. With a 2-word test, a
   // 5-word if block and a 4-word else block from position 0, the slot at 3 receives 11, the start
   // of the else block, and the slot at 10 receives 15, the end, which is also the size counted
   // before.
   U32 jumpAt = ip++;
   ip = emitList(ifBlock, code, ip, continueTarget, breakTarget);
   if (elseBlock)
   {
      code[ip++] = OP_Jump;
      U32 endAt = ip++;
      elseOffset = ip;
      code[jumpAt] = ip;
      ip = emitList(elseBlock, code, ip, continueTarget, breakTarget);
      code[endAt] = ip;
   }
   else
      code[jumpAt] = ip;
   endOffset = ip;
   return ip;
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

// Loops that check before the first round count the test twice: one copy guards the entry, the
// other closes the loop behind the body. A do loop has just the closing copy.
U32 LoopStmtNode::sizeStatement(U32 loopDepth)
{
   Compiler::lineEntryCount()++;
   integerTest = testKind(test) == KindInt;
   ValueKind t = integerTest ? KindInt : KindFloat;
   U32 size = 0;
   if (init)
      size += init->sizeExpression(KindNone);
   if (!isDoLoop)
      size += test->sizeExpression(t) + 2;
   // One deeper, which makes break and continue in the body valid. The three partial sizes are
   // kept because emission needs them to place jump targets ahead of writing.
   bodySize = sizeList(body, loopDepth + 1);
   stepSize = step ? step->sizeExpression(KindNone) : 0;
   testSize = test->sizeExpression(t);
   return size + bodySize + stepSize + testSize + 2;
}

// The incoming targets are ignored, since break and continue in the body belong to this loop. The
// layout is init, test with exit jump, body, step, test with jump back to the body.
U32 LoopStmtNode::emitStatement(CodeWord* code, U32 ip, U32, U32)
{
   Compiler::recordLine(line, ip);
   ValueKind t = integerTest ? KindInt : KindFloat;
   if (init)
      ip = init->emitExpression(code, ip, KindNone);
   U32 exitJumpAt = 0;
   if (!isDoLoop)
   {
      ip = test->emitExpression(code, ip, t);
      code[ip++] = integerTest ? OP_JumpIfIntZero : OP_JumpIfFloatZero;
      exitJumpAt = ip++;
   }
   loopStartOffset = ip;
   // Both targets follow from the sizes found earlier. With a 3-word test, a 7-word body, no step
   // and a start at 0, the body begins at 5, continue goes to 12 and break to 12 + 0 + 3 + 2 = 17,
   // the first position after the loop. If sizing and emission disagreed on a length, these jumps
   // would land in the wrong place.
   continueOffset = ip + bodySize;
   breakOffset = continueOffset + stepSize + testSize + 2;
   ip = emitList(body, code, ip, continueOffset, breakOffset);
   if (step)
      ip = step->emitExpression(code, ip, KindNone);
   ip = test->emitExpression(code, ip, t);
   code[ip++] = integerTest ? OP_JumpIfIntNonZero : OP_JumpIfFloatNonZero;
   code[ip++] = loopStartOffset;
   if (!isDoLoop)
      code[exitJumpAt] = ip;
   return ip;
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

// Sizes the body at depth 0, so a break or continue there does not bind to a loop around the
// declaration. The names are registered before the function pools become current. The total is 7
// header words, one per parameter, the body and the closing return: 2 parameters and a 5-word body
// give 15.
U32 FunctionDeclStmtNode::sizeStatement(U32)
{
   paramCount = 0;
   Compiler::addIdentifier(name);
   Compiler::addIdentifier(nameSpace);
   Compiler::addIdentifier(package);
   for (StmtNode* p = params; p; p = p->next)
   {
      Compiler::addIdentifier(static_cast<VarNode*>(p)->varName);
      paramCount++;
   }
   Compiler::setFunctionPoolsCurrent(true);
   U32 size = sizeList(body, 0);
   Compiler::setFunctionPoolsCurrent(false);
   Compiler::lineEntryCount()++;
   return 7 + paramCount + size + 1;
}

// Writes the header by offset, since the word at start + 5 is not known until the end: it gets the
// position behind the function. The parameter names follow the header at offset 7.
U32 FunctionDeclStmtNode::emitStatement(CodeWord* code, U32 ip, U32, U32)
{
   U32 start = ip;
   code[ip] = OP_DeclareFunction;
   code[ip + 1] = ident(name, ip + 1);
   code[ip + 2] = ident(nameSpace, ip + 2);
   code[ip + 3] = ident(package, ip + 3);
   code[ip + 4] = body ? 1 : 0;
   code[ip + 6] = paramCount;
   ip += 7;
   for (StmtNode* p = params; p; p = p->next, ip++)
      code[ip] = ident(static_cast<VarNode*>(p)->varName, ip);
   // The switch of pools must enclose the same statements as in sizing, because the positions
   // stored in the nodes refer to the pools current then. The targets can be 0: a break or
   // continue directly in the body emits nothing.
   Compiler::setFunctionPoolsCurrent(true);
   ip = emitList(body, code, ip, 0, 0);
   Compiler::setFunctionPoolsCurrent(false);
   Compiler::recordLine(line, ip);
   code[ip++] = OP_Return;
   code[start + 5] = ip;
   endOffset = ip;
   return ip;
}

// ---- Constants and variables ------------------------------------------------------

IntNode* IntNode::alloc(S32 value)
{
   IntNode* n = newNode<IntNode>();
   n->value = value;
   return n;
}

// No words when the value is unused, otherwise an opcode and one operand. The integer form needs
// no pool, since the value fits in the operand word; the float and text forms store the pool
// position for emission.
U32 IntNode::sizeExpression(ValueKind kind)
{
   char buf[32];
   switch (kind)
   {
      case KindNone: return 0;
      case KindInt: return 2;
      case KindFloat: index = Compiler::currentFloatPool().add(value); return 2;
      case KindText:
         Platform::sprintf(buf, sizeof(buf), "%d", value);
         index = Compiler::currentTextPool().add(buf);
         return 2;
   }
   return 0;
}

U32 IntNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   switch (kind)
   {
      case KindNone: break;
      // A negative value is stored as its 32-bit pattern: -1 becomes 0xFFFFFFFF.
      case KindInt: code[ip++] = OP_PushInt; code[ip++] = U32(value); break;
      case KindFloat: code[ip++] = OP_PushFloat; code[ip++] = index; break;
      case KindText: code[ip++] = OP_PushText; code[ip++] = index; break;
   }
   return ip;
}

FloatNode* FloatNode::alloc(F64 value)
{
   FloatNode* n = newNode<FloatNode>();
   n->value = value;
   return n;
}

U32 FloatNode::sizeExpression(ValueKind kind)
{
   char buf[64];
   switch (kind)
   {
      case KindNone: return 0;
      case KindInt: return 2;
      case KindFloat: index = Compiler::currentFloatPool().add(value); return 2;
      case KindText:
         scriptFormatFloat(buf, sizeof(buf), value);
         index = Compiler::currentTextPool().add(buf);
         return 2;
   }
   return 0;
}

U32 FloatNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   switch (kind)
   {
      case KindNone: break;
      case KindInt: code[ip++] = OP_PushInt; code[ip++] = floatConstToWord(value); break;
      case KindFloat: code[ip++] = OP_PushFloat; code[ip++] = index; break;
      case KindText: code[ip++] = OP_PushText; code[ip++] = index; break;
   }
   return ip;
}

StrConstNode* StrConstNode::alloc(const char* text, bool tagged, bool doc)
{
   StrConstNode* n = newNode<StrConstNode>();
   n->text = Compiler::arenaCopy(text);
   n->tagged = tagged;
   n->doc = doc;
   return n;
}

U32 StrConstNode::sizeExpression(ValueKind kind)
{
   // A doc text ignores the requested kind, even KindNone, so it survives as a statement of its
   // own where an ordinary text constant would vanish.
   if (doc)
   {
      index = Compiler::currentTextPool().add(text, true, false);
      return 2;
   }
   switch (kind)
   {
      case KindNone: return 0;
      case KindText: index = Compiler::currentTextPool().add(text, true, tagged); return 2;
      // The text is turned into a number at compile time, so a warning about it appears while
      // sizing. Emission reuses the stored number.
      case KindInt: number = textToNumber(text, fileName, line); return 2;
      case KindFloat:
         number = textToNumber(text, fileName, line);
         index = Compiler::currentFloatPool().add(number);
         return 2;
   }
   return 0;
}

U32 StrConstNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   if (doc)
   {
      code[ip++] = OP_PushDocText;
      code[ip++] = index;
      return ip;
   }
   switch (kind)
   {
      case KindNone: break;
      case KindText: code[ip++] = tagged ? OP_PushTaggedText : OP_PushText; code[ip++] = index; break;
      case KindInt: code[ip++] = OP_PushInt; code[ip++] = floatConstToWord(number); break;
      case KindFloat: code[ip++] = OP_PushFloat; code[ip++] = index; break;
   }
   return ip;
}

ConstantNode* ConstantNode::alloc(StringTableEntry value)
{
   ConstantNode* n = newNode<ConstantNode>();
   n->value = value;
   return n;
}

U32 ConstantNode::sizeExpression(ValueKind kind)
{
   switch (kind)
   {
      case KindNone: return 0;
      case KindText: Compiler::addIdentifier(value); return 2;
      case KindInt: number = textToNumber(value, fileName, line); return 2;
      case KindFloat:
         number = textToNumber(value, fileName, line);
         index = Compiler::currentFloatPool().add(number);
         return 2;
   }
   return 0;
}

U32 ConstantNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   switch (kind)
   {
      case KindNone: break;
      case KindText: code[ip++] = OP_PushIdentifier; code[ip] = ident(value, ip); ip++; break;
      case KindInt: code[ip++] = OP_PushInt; code[ip++] = floatConstToWord(number); break;
      case KindFloat: code[ip++] = OP_PushFloat; code[ip++] = index; break;
   }
   return ip;
}

VarNode* VarNode::alloc(StringTableEntry varName, ExprNode* index)
{
   VarNode* n = newNode<VarNode>();
   n->varName = varName;
   n->index = index;
   return n;
}

// A plain variable takes three words: select, name, load. An element takes six plus its index: for
// $a[$i] the index is itself a 3-word variable read, giving 9. With KindNone nothing is produced,
// and the index is not evaluated either.
U32 VarNode::sizeExpression(ValueKind kind)
{
   if (kind == KindNone)
      return 0;
   Compiler::addIdentifier(varName);
   if (index)
      return 2 + 1 + index->sizeExpression(KindText) + 1 + 1 + 1;
   return 2 + 1;
}

U32 VarNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   if (kind == KindNone)
      return ip;
   if (index)
   {
      // The element's name is built as text: push the base name, advance past it, write the index
      // text behind it, rewind to the start of the joined text, then select by that. The advance
      // keeps the index from overwriting the name.
      code[ip++] = OP_PushIdentifier;
      code[ip] = ident(varName, ip);
      ip++;
      code[ip++] = OP_TextAdvance;
      ip = index->emitExpression(code, ip, KindText);
      code[ip++] = OP_TextRewind;
      code[ip++] = OP_SelectVariableByText;
   }
   else
   {
      code[ip++] = OP_SelectVariable;
      code[ip] = ident(varName, ip);
      ip++;
   }
   code[ip++] = kind == KindInt ? OP_LoadVariableInt : kind == KindFloat ? OP_LoadVariableFloat : OP_LoadVariableText;
   return ip;
}

// ---- Operators ----------------------------------------------------------------------

IntUnaryExprNode* IntUnaryExprNode::alloc(S32 op, ExprNode* expr)
{
   IntUnaryExprNode* n = newNode<IntUnaryExprNode>();
   n->op = op;
   n->expr = expr;
   return n;
}

// '!' follows the operand: a float or text operand is tested as a float, so !0.5 is 0. Other
// operands, also those without a preference, are read as integers, as is the operand of a
// complement.
U32 IntUnaryExprNode::sizeExpression(ValueKind kind)
{
   ValueKind pref = expr->preferredKind();
   integer = !(op == '!' && (pref == KindFloat || pref == KindText));
   return expr->sizeExpression(integer ? KindInt : KindFloat) + 1 + convSize(KindInt, kind);
}

U32 IntUnaryExprNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   ip = expr->emitExpression(code, ip, integer ? KindInt : KindFloat);
   if (op == '!')
      code[ip++] = integer ? OP_IntLogicalNot : OP_FloatLogicalNot;
   else
      code[ip++] = OP_IntComplement;
   return emitConv(code, ip, KindInt, kind);
}

FloatUnaryExprNode* FloatUnaryExprNode::alloc(S32 op, ExprNode* expr)
{
   FloatUnaryExprNode* n = newNode<FloatUnaryExprNode>();
   n->op = op;
   n->expr = expr;
   return n;
}

U32 FloatUnaryExprNode::sizeExpression(ValueKind kind)
{
   return expr->sizeExpression(KindFloat) + 1 + convSize(KindFloat, kind);
}

U32 FloatUnaryExprNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   ip = expr->emitExpression(code, ip, KindFloat);
   code[ip++] = OP_FloatNegate;
   return emitConv(code, ip, KindFloat, kind);
}

FloatBinaryExprNode* FloatBinaryExprNode::alloc(S32 op, ExprNode* left, ExprNode* right)
{
   FloatBinaryExprNode* n = newNode<FloatBinaryExprNode>();
   n->op = op;
   n->left = left;
   n->right = right;
   return n;
}

U32 FloatBinaryExprNode::sizeExpression(ValueKind kind)
{
   return right->sizeExpression(KindFloat) + left->sizeExpression(KindFloat) + 1 + convSize(KindFloat, kind);
}

// Right goes first and left last, so the operator finds left as the most recent value. Subtraction
// and division depend on this order, and the compound assignments keep it by loading the current
// variable or field after the value.
U32 FloatBinaryExprNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   ip = right->emitExpression(code, ip, KindFloat);
   ip = left->emitExpression(code, ip, KindFloat);
   code[ip++] = floatOpcode(op);
   return emitConv(code, ip, KindFloat, kind);
}

IntBinaryExprNode* IntBinaryExprNode::alloc(S32 op, ExprNode* left, ExprNode* right)
{
   IntBinaryExprNode* n = newNode<IntBinaryExprNode>();
   n->op = op;
   n->left = left;
   n->right = right;
   return n;
}

void IntBinaryExprNode::classify()
{
   subKind = KindInt;
   switch (op)
   {
      case TokEq: subKind = KindFloat; operand = OP_FloatEqual; break;
      case '>': subKind = KindFloat; operand = OP_FloatGreater; break;
      case TokGe: subKind = KindFloat; operand = OP_FloatGreaterEqual; break;
      case '<': subKind = KindFloat; operand = OP_FloatLess; break;
      case TokLe: subKind = KindFloat; operand = OP_FloatLessEqual; break;
      case TokNe: subKind = KindFloat; operand = OP_FloatNotEqual; break;
      case '^': operand = OP_IntXor; break;
      case '%': operand = OP_IntRemainder; break;
      case '&': operand = OP_IntBitAnd; break;
      case '|': operand = OP_IntBitOr; break;
      case TokShr: operand = OP_IntShiftRight; break;
      case TokShl: operand = OP_IntShiftLeft; break;
      case TokAndAnd: operand = OP_JumpIfIntZeroKeep; break;
      case TokOrOr: operand = OP_JumpIfIntNonZeroKeep; break;
   }
}

// classify has to come first, as the operand sizes depend on subKind. The short-circuit forms
// spend two words on jump and target, the others one on the operator.
U32 IntBinaryExprNode::sizeExpression(ValueKind kind)
{
   classify();
   U32 size;
   if (op == TokAndAnd || op == TokOrOr)
      size = left->sizeExpression(KindInt) + 2 + right->sizeExpression(KindInt);
   else
      size = right->sizeExpression(subKind) + left->sizeExpression(subKind) + 1;
   return size + convSize(KindInt, kind);
}

U32 IntBinaryExprNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   if (op == TokAndAnd || op == TokOrOr)
   {
      // Left goes first here, unlike the other operators, since it decides whether right runs at
      // all: && jumps when left is zero, || when it is not, and the left value is then the result.
      // With 2-word operands from 0, the jump is at 2, right at 4 and the target 6. The target
      // lies before the conversion, so both paths pass through it.
      ip = left->emitExpression(code, ip, KindInt);
      code[ip++] = operand;
      U32 jumpAt = ip++;
      ip = right->emitExpression(code, ip, KindInt);
      code[jumpAt] = ip;
   }
   else
   {
      ip = right->emitExpression(code, ip, subKind);
      ip = left->emitExpression(code, ip, subKind);
      code[ip++] = operand;
   }
   return emitConv(code, ip, KindInt, kind);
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

U32 StreqExprNode::sizeExpression(ValueKind kind)
{
   return left->sizeExpression(KindText) + 1 + right->sizeExpression(KindText) + 1 + (equal ? 0 : 1) +
          convSize(KindInt, kind);
}

U32 StreqExprNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   ip = left->emitExpression(code, ip, KindText);
   // Left is closed with a terminator and stays on the text stack while right is built after it;
   // the comparison then has both texts at hand.
   code[ip++] = OP_TextAdvanceWithNul;
   ip = right->emitExpression(code, ip, KindText);
   code[ip++] = OP_TextCompare;
   if (!equal)
      code[ip++] = OP_IntLogicalNot;
   return emitConv(code, ip, KindInt, kind);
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

// A separator character costs one extra word because it is the operand of its opcode. The
// conversion is counted directly, matching the explicit opcodes in emitExpression.
U32 StrcatExprNode::sizeExpression(ValueKind kind)
{
   U32 size = left->sizeExpression(KindText) + (appendChar ? 2 : 1) + right->sizeExpression(KindText) + 1;
   if (kind == KindInt || kind == KindFloat)
      size++;
   return size;
}

U32 StrcatExprNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   ip = left->emitExpression(code, ip, KindText);
   if (appendChar)
   {
      code[ip++] = OP_TextAdvanceWithChar;
      code[ip++] = U32(appendChar);
   }
   else
      code[ip++] = OP_TextAdvance;
   ip = right->emitExpression(code, ip, KindText);
   code[ip++] = OP_TextRewind;
   if (kind == KindInt)
      code[ip++] = OP_TextToInt;
   else if (kind == KindFloat)
      code[ip++] = OP_TextToFloat;
   return ip;
}

CommaCatExprNode* CommaCatExprNode::alloc(ExprNode* left, ExprNode* right)
{
   CommaCatExprNode* n = newNode<CommaCatExprNode>();
   n->left = left;
   n->right = right;
   n->op = ',';
   return n;
}

U32 CommaCatExprNode::sizeExpression(ValueKind kind)
{
   U32 size = left->sizeExpression(KindText) + 1 + right->sizeExpression(KindText) + 1;
   if (kind == KindInt || kind == KindFloat)
   {
      // A joined text such as 1_2 is rarely meant as a number, hence the warning; the conversion
      // word is still counted.
      Con::warnf("%s (%d): converting comma string to a number... probably wrong.", fileName ? fileName : "", line);
      size++;
   }
   return size;
}

U32 CommaCatExprNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   ip = left->emitExpression(code, ip, KindText);
   code[ip++] = OP_TextAdvanceWithUnderscore;
   ip = right->emitExpression(code, ip, KindText);
   code[ip++] = OP_TextRewind;
   if (kind == KindInt)
      code[ip++] = OP_TextToInt;
   else if (kind == KindFloat)
      code[ip++] = OP_TextToFloat;
   return ip;
}

ConditionalExprNode* ConditionalExprNode::alloc(ExprNode* test, ExprNode* trueExpr, ExprNode* falseExpr)
{
   ConditionalExprNode* n = newNode<ConditionalExprNode>();
   n->test = test;
   n->trueExpr = trueExpr;
   n->falseExpr = falseExpr;
   return n;
}

U32 ConditionalExprNode::sizeExpression(ValueKind kind)
{
   integer = testKind(test) == KindInt;
   return test->sizeExpression(integer ? KindInt : KindFloat) + 2 + trueExpr->sizeExpression(kind) + 2 +
          falseExpr->sizeExpression(kind);
}

// Both branches leave the requested kind, so no conversion follows. With a 2-word test and 2-word
// branches from 0, the true branch is at 4, the jump over the other at 6, the false branch at 8
// and the end at 10; the slots at 3 and 7 receive 8 and 10.
U32 ConditionalExprNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   ip = test->emitExpression(code, ip, integer ? KindInt : KindFloat);
   code[ip++] = integer ? OP_JumpIfIntZero : OP_JumpIfFloatZero;
   U32 falseJumpAt = ip++;
   ip = trueExpr->emitExpression(code, ip, kind);
   code[ip++] = OP_Jump;
   U32 endJumpAt = ip++;
   code[falseJumpAt] = ip;
   ip = falseExpr->emitExpression(code, ip, kind);
   code[endJumpAt] = ip;
   return ip;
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

// Picks the kind to store: the value's own preference, else the kind the parent wants, else text.
// So $a = 5 stores an integer, while the statement $a = $b copies text. A conditional prefers the
// kind of its true branch, so $a = $c ? 1 : 2.5 stores 2 when $c is zero.
U32 AssignExprNode::sizeExpression(ValueKind kind)
{
   subKind = value->preferredKind();
   if (subKind == KindNone)
      subKind = kind;
   if (subKind == KindNone)
      subKind = KindText;
   Compiler::addIdentifier(varName);
   U32 size = value->sizeExpression(subKind);
   // A text value needs two extra words with an index, because building the element's name uses
   // the same text stack: one saves the value, the other brings it back.
   if (index)
      size += (subKind == KindText ? 2 : 0) + 2 + 1 + index->sizeExpression(KindText) + 1 + 1;
   else
      size += 2;
   return size + 1 + convSize(subKind, kind);
}

U32 AssignExprNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   ip = value->emitExpression(code, ip, subKind);
   if (index)
   {
      // Without this advance the variable name would be written over the text that is still to be
      // stored. Numbers are not kept on the text stack and need no such step.
      if (subKind == KindText)
         code[ip++] = OP_TextAdvance;
      code[ip++] = OP_PushIdentifier;
      code[ip] = ident(varName, ip);
      ip++;
      code[ip++] = OP_TextAdvance;
      ip = index->emitExpression(code, ip, KindText);
      code[ip++] = OP_TextRewind;
      code[ip++] = OP_SelectVariableByTextForWrite;
      if (subKind == KindText)
         code[ip++] = OP_TextTerminateRewind;
   }
   else
   {
      code[ip++] = OP_SelectVariableForWrite;
      code[ip] = ident(varName, ip);
      ip++;
   }
   code[ip++] = subKind == KindInt ? OP_StoreVariableInt : subKind == KindFloat ? OP_StoreVariableFloat : OP_StoreVariableText;
   return emitConv(code, ip, subKind, kind);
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

// Works from op alone, since a parent may ask before sizing has set subKind; the opcode is
// discarded.
ValueKind AssignOpExprNode::preferredKind()
{
   ValueKind k;
   assignOpcode(op, k);
   return k;
}

// Three words load, operate and store. $x += 2 takes 2 for the value, 2 to select the variable and
// 3 for these, 7 in all before a conversion.
U32 AssignOpExprNode::sizeExpression(ValueKind kind)
{
   operand = assignOpcode(op, subKind);
   Compiler::addIdentifier(varName);
   U32 size = value->sizeExpression(subKind);
   if (index)
      size += 2 + 1 + index->sizeExpression(KindText) + 1 + 1;
   else
      size += 2;
   return size + 3 + convSize(subKind, kind);
}

// The value is computed before the variable is selected, so an assignment inside the value cannot
// change which variable is loaded and stored here. The load comes after it, which makes the
// variable the left operand: $x -= 2 computes $x - 2.
U32 AssignOpExprNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   ip = value->emitExpression(code, ip, subKind);
   if (index)
   {
      code[ip++] = OP_PushIdentifier;
      code[ip] = ident(varName, ip);
      ip++;
      code[ip++] = OP_TextAdvance;
      ip = index->emitExpression(code, ip, KindText);
      code[ip++] = OP_TextRewind;
      code[ip++] = OP_SelectVariableByTextForWrite;
   }
   else
   {
      code[ip++] = OP_SelectVariableForWrite;
      code[ip] = ident(varName, ip);
      ip++;
   }
   code[ip++] = subKind == KindFloat ? OP_LoadVariableFloat : OP_LoadVariableInt;
   code[ip++] = operand;
   code[ip++] = subKind == KindFloat ? OP_StoreVariableFloat : OP_StoreVariableInt;
   return emitConv(code, ip, subKind, kind);
}

TTagDerefNode* TTagDerefNode::alloc(ExprNode* expr)
{
   TTagDerefNode* n = newNode<TTagDerefNode>();
   n->expr = expr;
   return n;
}

// A prefix "*" yields its operand unchanged.
U32 TTagDerefNode::sizeExpression(ValueKind kind) { return expr->sizeExpression(kind); }
U32 TTagDerefNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind) { return expr->emitExpression(code, ip, kind); }

// ---- Calls, fields, objects -----------------------------------------------------------

FuncCallExprNode* FuncCallExprNode::alloc(StringTableEntry funcName, StringTableEntry nameSpace, ExprNode* args, bool dot)
{
   FuncCallExprNode* n = newNode<FuncCallExprNode>();
   n->funcName = funcName;
   n->nameSpace = nameSpace;
   n->args = args;
   // A dot call takes precedence over the namespace check, so the name Parent matters just for
   // calls without a dot; it is matched ignoring case.
   if (dot)
      n->callKind = CallMethod;
   else if (nameSpace && !Platform::stricmp(nameSpace, "Parent"))
      n->callKind = CallParent;
   else
      n->callKind = CallFunction;
   return n;
}

// One word opens the argument frame, an argument costs its text plus a push, and the call itself
// takes four: opcode, function, namespace, kind. foo(1, 2) gives 1 + 3 + 3 + 4 = 11 before a
// conversion.
U32 FuncCallExprNode::sizeExpression(ValueKind kind)
{
   U32 size = 1;
   for (StmtNode* a = args; a; a = a->next)
      size += static_cast<ExprNode*>(a)->sizeExpression(KindText) + 1;
   Compiler::addIdentifier(funcName);
   Compiler::addIdentifier(nameSpace);
   return size + 4 + convSize(KindText, kind);
}

U32 FuncCallExprNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   // The frame is opened before the first argument is computed, so a call nested inside an
   // argument opens its own frame and its pushes do not mix with these.
   code[ip++] = OP_ArgumentFramePush;
   for (StmtNode* a = args; a; a = a->next)
   {
      ip = static_cast<ExprNode*>(a)->emitExpression(code, ip, KindText);
      code[ip++] = OP_ArgumentPush;
   }
   code[ip++] = callKind == CallFunction ? OP_CallResolve : OP_Call;
   code[ip] = ident(funcName, ip);
   ip++;
   code[ip] = ident(nameSpace, ip);
   ip++;
   code[ip++] = callKind;
   return emitConv(code, ip, KindText, kind);
}

SlotAccessNode* SlotAccessNode::alloc(ExprNode* objectExpr, ExprNode* index, StringTableEntry slotName)
{
   SlotAccessNode* n = newNode<SlotAccessNode>();
   n->objectExpr = objectExpr;
   n->index = index;
   n->slotName = slotName;
   return n;
}

U32 SlotAccessNode::sizeExpression(ValueKind kind)
{
   if (kind == KindNone)
      return 0;
   U32 size = 0;
   if (index)
      size += index->sizeExpression(KindText) + 1;
   size += objectExpr->sizeExpression(KindText) + 1;
   Compiler::addIdentifier(slotName);
   size += 2;
   if (index)
      size += 2;
   return size + 1;
}

U32 SlotAccessNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   if (kind == KindNone)
      return ip;
   // The index is computed first and saved by the advance, because finding the object uses the
   // current text. It is fetched back by the rewind once object and field are selected.
   if (index)
   {
      ip = index->emitExpression(code, ip, KindText);
      code[ip++] = OP_TextAdvance;
   }
   ip = objectExpr->emitExpression(code, ip, KindText);
   code[ip++] = OP_SelectObjectByText;
   code[ip++] = OP_SelectField;
   code[ip] = ident(slotName, ip);
   ip++;
   if (index)
   {
      code[ip++] = OP_TextTerminateRewind;
      code[ip++] = OP_SelectFieldIndex;
   }
   code[ip++] = kind == KindInt ? OP_LoadFieldInt : kind == KindFloat ? OP_LoadFieldFloat : OP_LoadFieldText;
   return ip;
}

InternalSlotAccessNode* InternalSlotAccessNode::alloc(ExprNode* objectExpr, ExprNode* slotExpr, bool recursive)
{
   InternalSlotAccessNode* n = newNode<InternalSlotAccessNode>();
   n->objectExpr = objectExpr;
   n->slotExpr = slotExpr;
   n->recursive = recursive;
   return n;
}

U32 InternalSlotAccessNode::sizeExpression(ValueKind kind)
{
   if (kind == KindNone)
      return 0;
   return objectExpr->sizeExpression(KindText) + 1 + slotExpr->sizeExpression(KindText) + 2 + convSize(KindInt, kind);
}

U32 InternalSlotAccessNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   if (kind == KindNone)
      return ip;
   // The object is selected before the child's name is computed, so its text is no longer needed
   // and no advance stands in between.
   ip = objectExpr->emitExpression(code, ip, KindText);
   code[ip++] = OP_SelectObjectByText;
   ip = slotExpr->emitExpression(code, ip, KindText);
   code[ip++] = OP_FindChildByInternalName;
   code[ip++] = recursive ? 1 : 0;
   return emitConv(code, ip, KindInt, kind);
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

// Counts value and index with an advance word apiece, the object selection, the field, the rewinds
// and the store. An assignment f = 1 in a declaration body takes 2 + 1 + 1 + 2 + 2 = 8 before a
// conversion.
U32 SlotAssignNode::sizeExpression(ValueKind kind)
{
   U32 size = value->sizeExpression(KindText) + 1;
   if (index)
      size += index->sizeExpression(KindText) + 1;
   if (objectExpr)
      size += objectExpr->sizeExpression(KindText) + 1;
   else
      size += 1;
   Compiler::addIdentifier(slotName);
   size += 2;
   if (index)
      size += 2;
   return size + 2 + convSize(KindText, kind);
}

U32 SlotAssignNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   // Value and index are stacked as texts in this order, and the two rewinds below take them off
   // in reverse: first the index, then the value. Changing one order without the other would store
   // the index as the value.
   ip = value->emitExpression(code, ip, KindText);
   code[ip++] = OP_TextAdvance;
   if (index)
   {
      ip = index->emitExpression(code, ip, KindText);
      code[ip++] = OP_TextAdvance;
   }
   if (objectExpr)
   {
      ip = objectExpr->emitExpression(code, ip, KindText);
      code[ip++] = OP_SelectObjectByText;
   }
   else
      code[ip++] = OP_SelectNewObject;
   code[ip++] = OP_SelectField;
   code[ip] = ident(slotName, ip);
   ip++;
   if (index)
   {
      code[ip++] = OP_TextTerminateRewind;
      code[ip++] = OP_SelectFieldIndex;
   }
   code[ip++] = OP_TextTerminateRewind;
   code[ip++] = OP_StoreFieldText;
   return emitConv(code, ip, KindText, kind);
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

// The value is a number, so no advance word is counted for it as in SlotAssignNode; just the index
// has to be saved on the text stack.
U32 SlotAssignOpNode::sizeExpression(ValueKind kind)
{
   operand = assignOpcode(op, subKind);
   U32 size = value->sizeExpression(subKind);
   if (index)
      size += index->sizeExpression(KindText) + 1;
   size += objectExpr->sizeExpression(KindText) + 1;
   Compiler::addIdentifier(slotName);
   size += 2;
   if (index)
      size += 2;
   return size + 3 + convSize(subKind, kind);
}

U32 SlotAssignOpNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   ip = value->emitExpression(code, ip, subKind);
   if (index)
   {
      ip = index->emitExpression(code, ip, KindText);
      code[ip++] = OP_TextAdvance;
   }
   ip = objectExpr->emitExpression(code, ip, KindText);
   code[ip++] = OP_SelectObjectByText;
   code[ip++] = OP_SelectField;
   code[ip] = ident(slotName, ip);
   ip++;
   if (index)
   {
      code[ip++] = OP_TextTerminateRewind;
      code[ip++] = OP_SelectFieldIndex;
   }
   // The current field value is loaded after the operand and so becomes the left side of the
   // operator, as in AssignOpExprNode.
   code[ip++] = subKind == KindFloat ? OP_LoadFieldFloat : OP_LoadFieldInt;
   code[ip++] = operand;
   code[ip++] = subKind == KindFloat ? OP_StoreFieldFloat : OP_StoreFieldInt;
   return emitConv(code, ip, subKind, kind);
}

ObjectDeclNode* ObjectDeclNode::alloc(ExprNode* classNameExpr, ExprNode* objectNameExpr, ExprNode* args,
                                      StringTableEntry parentObject, SlotAssignNode* slots, ObjectDeclNode* subObjects,
                                      bool isDatablock, bool isInternalName, bool isMessage)
{
   ObjectDeclNode* n = newNode<ObjectDeclNode>();
   n->classNameExpr = classNameExpr;
   // An absent name is replaced here, so that sizing and emission need no null check and push
   // class and object name as the first two arguments in any case.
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

// Mirrors emitBody: the 6 is the creation word with parent, three flags and the failure target;
// the two pairs further down are AddObject and EndObject with a flag apiece. With a 2-word class
// name, a 2-word object name and nothing else, the sum is 1 + 3 + 3 + 6 + 2 + 2 = 17.
U32 ObjectDeclNode::sizeBody(bool root)
{
   U32 size = 1;
   size += classNameExpr->sizeExpression(KindText) + 1;
   size += objectNameExpr->sizeExpression(KindText) + 1;
   for (StmtNode* a = args; a; a = a->next)
      size += static_cast<ExprNode*>(a)->sizeExpression(KindText) + 1;
   Compiler::addIdentifier(parentObject);
   size += 6;
   for (StmtNode* s = slots; s; s = s->next)
      size += static_cast<ExprNode*>(s)->sizeExpression(KindNone);
   size += 2;
   for (StmtNode* o = subObjects; o; o = o->next)
      size += static_cast<ObjectDeclNode*>(o)->sizeBody(false);
   size += 2;
   return size;
}

U32 ObjectDeclNode::emitBody(CodeWord* code, U32 ip, bool root)
{
   code[ip++] = OP_ArgumentFramePush;
   ip = classNameExpr->emitExpression(code, ip, KindText);
   code[ip++] = OP_ArgumentPush;
   ip = objectNameExpr->emitExpression(code, ip, KindText);
   code[ip++] = OP_ArgumentPush;
   for (StmtNode* a = args; a; a = a->next)
   {
      ip = static_cast<ExprNode*>(a)->emitExpression(code, ip, KindText);
      code[ip++] = OP_ArgumentPush;
   }
   code[ip++] = OP_CreateObject;
   code[ip] = ident(parentObject, ip);
   ip++;
   code[ip++] = isDatablock ? 1 : 0;
   code[ip++] = isInternalName ? 1 : 0;
   code[ip++] = isMessage ? 1 : 0;
   // Kept open until the whole body, nested objects included, has been written. A failed creation
   // can then skip the field assignments, the adding and the children.
   U32 failAt = ip++;
   // Field assignments come between creation and AddObject, so the fields are set by the time the
   // object is added. The nested declarations follow after it, so a parent is added before its
   // children.
   for (StmtNode* s = slots; s; s = s->next)
      ip = static_cast<ExprNode*>(s)->emitExpression(code, ip, KindNone);
   code[ip++] = OP_AddObject;
   code[ip++] = root ? 1 : 0;
   for (StmtNode* o = subObjects; o; o = o->next)
      ip = static_cast<ObjectDeclNode*>(o)->emitBody(code, ip, false);
   code[ip++] = OP_EndObject;
   // The flag is set for the outermost object and for a datablock at any depth.
   code[ip++] = (root || isDatablock) ? 1 : 0;
   // A nested body patches its own slot, so its failure resumes at the next sibling or at the
   // parent's end and does not abandon the parent.
   code[failAt] = ip;
   failOffset = ip;
   return ip;
}

U32 ObjectDeclNode::sizeExpression(ValueKind kind)
{
   return 2 + sizeBody(true) + convSize(KindInt, kind);
}

// The 0 is pushed before anything of the declaration runs. The failure jump of the outermost body
// lands right behind that body, where the conversion goes, so that path also has an integer to
// work with.
U32 ObjectDeclNode::emitExpression(CodeWord* code, U32 ip, ValueKind kind)
{
   code[ip++] = OP_PushInt;
   code[ip++] = 0;
   ip = emitBody(code, ip, true);
   return emitConv(code, ip, KindInt, kind);
}
