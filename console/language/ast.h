// ast.h -- syntax tree of the script language: statement and expression nodes that write their own code.
//
// Nodes live in the compiler's node arena (Compiler::arenaAlloc) and are never
// freed one by one; their destructors do nothing that matters.  Lists
// (statements, parameters, arguments, case values, fields, sub-objects) are
// chained through StmtNode::next.
//
// Every node writes its code in one pass over the tree, into the compile's
// code stream: constants enter the pools as they are written, forward jumps
// are filled in once their targets are known.
#pragma once

#include "console/language/scriptOps.h"
#include "platform/types.h"

#include <vector>

namespace Compiler
{
   class CodeStream;
}

/// The break and continue jumps of the loop being written, filled in when
/// its end is known.
struct LoopJumps
{
   std::vector<U32> breaks, continues;
};

struct StmtNode
{
   StmtNode* next = nullptr;
   StringTableEntry fileName = nullptr;
   S32 line = 0;

   virtual ~StmtNode() = default;

   /// Writes this statement's code; loop is the innermost loop around it
   /// within its function (null outside loops).
   virtual void emitStatement(Compiler::CodeStream& out, LoopJumps* loop) = 0;
   virtual void assignPackage(StringTableEntry packageName) {}

   void setPosition();       ///< takes the scanner's file and line now
   StmtNode* append(StmtNode* last);   ///< appends a list to this one; returns this
};

struct ChainExprNode;

struct ExprNode : StmtNode
{
   void emitStatement(Compiler::CodeStream& out, LoopJumps* loop) override;

   /// Writes the code that leaves the value on the stack of the given kind
   /// (nothing for KindNone).
   virtual void emitExpression(Compiler::CodeStream& out, ValueKind kind) = 0;
   virtual ValueKind preferredKind() = 0;
   /// True for the forms that may stand alone as statements (calls,
   /// assignments, object creation).
   virtual bool isStatementExpression() const { return false; }
   virtual ChainExprNode* asChain() { return nullptr; }
   /// True for a constant whose text one push writes, reading nothing (a
   /// number, a plain text, a bare name): a field index of that form is
   /// written after the object's selection, with no room saved for it.
   virtual bool isConstantText() const { return false; }

   bool parenthesized = false;   ///< written in parentheses: no longer a statement form
};

/// A node of the forms that nest one operand without bound: operator chains
/// on the left (`a @ b @ c ...`, `a ? b : c ? d : e`, `$a[1, 2, 3 ...]`),
/// field and method chains through the object (`%o.a.b.c`, `%o.f().g()`).
/// One line of script may nest it hundreds of thousands deep, so its code is
/// written in three parts around that operand (emitBefore, the operand,
/// emitAfter) by a walk down the nesting and back up, never by recursion.
struct ChainExprNode : ExprNode
{
   void emitExpression(Compiler::CodeStream& out, ValueKind kind) final;
   ChainExprNode* asChain() final { return this; }

   /// The code before the nested operand.
   virtual void emitBefore(Compiler::CodeStream& out, ValueKind kind) {}
   /// The nested operand and the kind it is written for; null when the node
   /// writes none for this kind.
   virtual ExprNode* nestedOperand(ValueKind kind, ValueKind& operandKind) = 0;
   /// The code after it.
   virtual void emitAfter(Compiler::CodeStream& out, ValueKind kind) = 0;
};

struct BinaryExprNode : ChainExprNode
{
   S32 op = 0;          ///< token of the operator
   ExprNode* left = nullptr;
   ExprNode* right = nullptr;
};

struct BreakStmtNode : StmtNode
{
   static BreakStmtNode* alloc();
   void emitStatement(Compiler::CodeStream& out, LoopJumps* loop) override;
};

struct ContinueStmtNode : StmtNode
{
   static ContinueStmtNode* alloc();
   void emitStatement(Compiler::CodeStream& out, LoopJumps* loop) override;
};

struct ReturnStmtNode : StmtNode
{
   ExprNode* value = nullptr;
   static ReturnStmtNode* alloc(ExprNode* value);
   void emitStatement(Compiler::CodeStream& out, LoopJumps* loop) override;
};

struct IfStmtNode : StmtNode
{
   ExprNode* test = nullptr;
   StmtNode* ifBlock = nullptr;
   StmtNode* elseBlock = nullptr;
   bool chainedCase = false;
   static IfStmtNode* alloc(S32 line, ExprNode* test, StmtNode* ifBlock, StmtNode* elseBlock, bool chainedCase);
   /// Turns a chain of case nodes (their tests hold the case values) into
   /// comparisons with the switch expression.
   void lowerSwitch(ExprNode* switchExpr, bool textCompare);
   void emitStatement(Compiler::CodeStream& out, LoopJumps* loop) override;
};

struct LoopStmtNode : StmtNode
{
   ExprNode* test = nullptr;
   ExprNode* init = nullptr;
   ExprNode* step = nullptr;
   StmtNode* body = nullptr;
   bool isDoLoop = false;
   static LoopStmtNode* alloc(S32 line, ExprNode* init, ExprNode* test, ExprNode* step, StmtNode* body, bool isDoLoop);
   void emitStatement(Compiler::CodeStream& out, LoopJumps* loop) override;
};

struct TTagSetStmtNode : StmtNode
{
   StringTableEntry tag = nullptr;
   ExprNode* value = nullptr;
   ExprNode* textValue = nullptr;
   void emitStatement(Compiler::CodeStream&, LoopJumps*) override {}
};

struct VarNode;

struct FunctionDeclStmtNode : StmtNode
{
   StringTableEntry name = nullptr;
   VarNode* params = nullptr;
   StmtNode* body = nullptr;
   StringTableEntry nameSpace = nullptr;
   StringTableEntry package = nullptr;
   static FunctionDeclStmtNode* alloc(StringTableEntry name, StringTableEntry nameSpace, VarNode* params, StmtNode* body);
   void emitStatement(Compiler::CodeStream& out, LoopJumps* loop) override;
   void assignPackage(StringTableEntry packageName) override { package = packageName; }
};

struct IntUnaryExprNode : ExprNode
{
   S32 op = 0;
   ExprNode* expr = nullptr;
   static IntUnaryExprNode* alloc(S32 op, ExprNode* expr);
   void emitExpression(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindInt; }
};

struct FloatUnaryExprNode : ExprNode
{
   S32 op = 0;
   ExprNode* expr = nullptr;
   static FloatUnaryExprNode* alloc(S32 op, ExprNode* expr);
   void emitExpression(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindFloat; }
};

struct VarNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* index = nullptr;
   static VarNode* alloc(StringTableEntry varName, ExprNode* index);
   void emitExpression(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindNone; }
};

struct IntNode : ExprNode
{
   S32 value = 0;
   static IntNode* alloc(S32 value);
   void emitExpression(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindInt; }
   bool isConstantText() const override { return true; }
};

struct FloatNode : ExprNode
{
   F64 value = 0;
   static FloatNode* alloc(F64 value);
   void emitExpression(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindFloat; }
   bool isConstantText() const override { return true; }
};

struct StrConstNode : ExprNode
{
   char* text = nullptr;
   bool tagged = false;
   bool doc = false;
   static StrConstNode* alloc(const char* text, bool tagged, bool doc = false);
   void emitExpression(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindText; }
   bool isConstantText() const override { return !tagged && !doc; }
};

struct ConstantNode : ExprNode
{
   StringTableEntry value = nullptr;
   static ConstantNode* alloc(StringTableEntry value);
   void emitExpression(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindText; }
   bool isConstantText() const override { return true; }
};

struct ConditionalExprNode : ChainExprNode
{
   ExprNode* test = nullptr;
   ExprNode* trueExpr = nullptr;
   ExprNode* falseExpr = nullptr;
   static ConditionalExprNode* alloc(ExprNode* test, ExprNode* trueExpr, ExprNode* falseExpr);
   ExprNode* nestedOperand(ValueKind kind, ValueKind& operandKind) override;
   void emitAfter(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return trueExpr->preferredKind(); }
};

struct AssignExprNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* value = nullptr;
   ExprNode* index = nullptr;
   static AssignExprNode* alloc(StringTableEntry varName, ExprNode* index, ExprNode* value);
   void emitExpression(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return value->preferredKind(); }
   bool isStatementExpression() const override { return true; }
};

struct AssignOpExprNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* value = nullptr;
   ExprNode* index = nullptr;
   S32 op = 0;            ///< '+', '-', '*', '/', '%', '&', '^', '|', TokShl, TokShr
   static AssignOpExprNode* alloc(StringTableEntry varName, ExprNode* index, ExprNode* value, S32 op);
   void emitExpression(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override;
   bool isStatementExpression() const override { return true; }
};

struct TTagDerefNode : ExprNode
{
   ExprNode* expr = nullptr;
   static TTagDerefNode* alloc(ExprNode* expr);
   void emitExpression(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindNone; }
};

struct TTagExprNode : ExprNode
{
   StringTableEntry tag = nullptr;
   void emitExpression(Compiler::CodeStream&, ValueKind) override {}
   ValueKind preferredKind() override { return KindNone; }
};

struct FuncCallExprNode : ChainExprNode
{
   StringTableEntry funcName = nullptr;
   StringTableEntry nameSpace = nullptr;
   ExprNode* args = nullptr;
   U32 callKind = CallFunction;
   static FuncCallExprNode* alloc(StringTableEntry funcName, StringTableEntry nameSpace, ExprNode* args, bool dot);
   void emitBefore(Compiler::CodeStream& out, ValueKind kind) override;
   ExprNode* nestedOperand(ValueKind kind, ValueKind& operandKind) override;
   void emitAfter(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindText; }
   bool isStatementExpression() const override { return true; }
};

struct SlotAccessNode : ChainExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* index = nullptr;
   StringTableEntry slotName = nullptr;
   static SlotAccessNode* alloc(ExprNode* objectExpr, ExprNode* index, StringTableEntry slotName);
   void emitBefore(Compiler::CodeStream& out, ValueKind kind) override;
   ExprNode* nestedOperand(ValueKind kind, ValueKind& operandKind) override;
   void emitAfter(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindNone; }
};

struct InternalSlotAccessNode : ChainExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* slotExpr = nullptr;
   bool recursive = false;
   static InternalSlotAccessNode* alloc(ExprNode* objectExpr, ExprNode* slotExpr, bool recursive);
   ExprNode* nestedOperand(ValueKind kind, ValueKind& operandKind) override;
   void emitAfter(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindInt; }
};

struct SlotAssignNode : ChainExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* index = nullptr;
   StringTableEntry slotName = nullptr;
   ExprNode* value = nullptr;
   static SlotAssignNode* alloc(ExprNode* objectExpr, ExprNode* index, StringTableEntry slotName, ExprNode* value);
   void emitBefore(Compiler::CodeStream& out, ValueKind kind) override;
   ExprNode* nestedOperand(ValueKind kind, ValueKind& operandKind) override;
   void emitAfter(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindText; }
   bool isStatementExpression() const override { return true; }
};

struct SlotAssignOpNode : ChainExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* index = nullptr;
   StringTableEntry slotName = nullptr;
   S32 op = 0;
   ExprNode* value = nullptr;
   static SlotAssignOpNode* alloc(ExprNode* objectExpr, ExprNode* index, StringTableEntry slotName, S32 op, ExprNode* value);
   void emitBefore(Compiler::CodeStream& out, ValueKind kind) override;
   ExprNode* nestedOperand(ValueKind kind, ValueKind& operandKind) override;
   void emitAfter(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override;
   bool isStatementExpression() const override { return true; }
};

struct ObjectDeclNode : ExprNode
{
   ExprNode* classNameExpr = nullptr;
   StringTableEntry parentObject = nullptr;
   ExprNode* objectNameExpr = nullptr;
   ExprNode* args = nullptr;
   SlotAssignNode* slots = nullptr;
   ObjectDeclNode* subObjects = nullptr;
   bool isDatablock = false;
   bool isInternalName = false;
   bool isMessage = false;
   static ObjectDeclNode* alloc(ExprNode* classNameExpr, ExprNode* objectNameExpr, ExprNode* args,
                                StringTableEntry parentObject, SlotAssignNode* slots, ObjectDeclNode* subObjects,
                                bool isDatablock, bool isInternalName, bool isMessage);
   void emitExpression(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindInt; }
   bool isStatementExpression() const override { return true; }

   void emitBody(Compiler::CodeStream& out, bool root);
};

struct FloatBinaryExprNode : BinaryExprNode
{
   static FloatBinaryExprNode* alloc(S32 op, ExprNode* left, ExprNode* right);
   void emitBefore(Compiler::CodeStream& out, ValueKind kind) override;
   ExprNode* nestedOperand(ValueKind kind, ValueKind& operandKind) override;
   void emitAfter(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindFloat; }
};

struct IntBinaryExprNode : BinaryExprNode
{
   static IntBinaryExprNode* alloc(S32 op, ExprNode* left, ExprNode* right);
   void emitBefore(Compiler::CodeStream& out, ValueKind kind) override;
   ExprNode* nestedOperand(ValueKind kind, ValueKind& operandKind) override;
   void emitAfter(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindInt; }
};

struct StreqExprNode : BinaryExprNode
{
   bool equal = true;
   static StreqExprNode* alloc(ExprNode* left, ExprNode* right, bool equal);
   ExprNode* nestedOperand(ValueKind kind, ValueKind& operandKind) override;
   void emitAfter(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindInt; }
};

struct StrcatExprNode : BinaryExprNode
{
   S32 appendChar = 0;
   static StrcatExprNode* alloc(ExprNode* left, ExprNode* right, S32 appendChar);
   ExprNode* nestedOperand(ValueKind kind, ValueKind& operandKind) override;
   void emitAfter(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindText; }
};

struct CommaCatExprNode : BinaryExprNode
{
   static CommaCatExprNode* alloc(ExprNode* left, ExprNode* right);
   ExprNode* nestedOperand(ValueKind kind, ValueKind& operandKind) override;
   void emitAfter(Compiler::CodeStream& out, ValueKind kind) override;
   ValueKind preferredKind() override { return KindText; }
};

/// Parses the current scan text (scriptSetScanBuffer); completed top-level
/// items are appended to Compiler::parseResults().  0 on success, 1 on a
/// syntax error or when the parse nests too deeply ("parser stack overflow").
S32 scriptParse();

/// Largest number of parser stack entries before "parser stack overflow".
constexpr U32 ScriptParserMaxDepth = 10000;
