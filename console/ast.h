// ast.h -- syntax tree of the script language: statement and expression nodes that size and emit their own code.
//
// Nodes live in the compiler's node arena (Compiler::arenaAlloc) and are never
// freed one by one; their destructors do nothing that matters.  Lists
// (statements, parameters, arguments, case values, fields, sub-objects) are
// chained through StmtNode::next.
//
// Every node is compiled in two passes that must agree word for word:
// sizing (count words, fill the constant pools, count line entries) and
// emission (write the words).
#pragma once

#include "console/scriptOps.h"
#include "platform/types.h"

// Base of the syntax tree. Sizing stores decisions in the node (pool positions, chosen kinds,
// partial sizes) and emission reads them back, so emitting a node that was not sized first would
// work from the default values.
struct StmtNode
{
   StmtNode* next = nullptr;
   StringTableEntry fileName = nullptr;
   S32 line = 0;

   virtual ~StmtNode() = default;

   /// Words this statement emits; loopDepth > 0 inside a loop body.
   virtual U32 sizeStatement(U32 loopDepth) = 0;
   /// Writes the words at ip and returns the next position.
   virtual U32 emitStatement(CodeWord* code, U32 ip, U32 continueTarget, U32 breakTarget) = 0;
   virtual void assignPackage(StringTableEntry packageName) {}

   void setPosition();       ///< takes the scanner's file and line now
   StmtNode* append(StmtNode* last);   ///< appends a list to this one; returns this
};

// An expression, usable as a statement too. As a statement it is compiled with KindNone, meaning
// that the value is not wanted; otherwise the parent names the kind it needs and the node converts
// its result where that differs.
struct ExprNode : StmtNode
{
   U32 sizeStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continueTarget, U32 breakTarget) override;

   // The kind passed here must be passed to emitExpression as well, because operand choices and
   // the conversion word depend on it. A node sized more than once, such as a loop test or a
   // shared switch expression, must get the same kind each time: emission uses what the last call
   // stored.
   virtual U32 sizeExpression(ValueKind kind) = 0;
   virtual U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) = 0;
   // The kind this node yields most directly, asked by parents that are free to choose. KindNone
   // means no preference. It can be asked before sizing, so it must not depend on values that
   // sizing stores.
   virtual ValueKind preferredKind() = 0;
   /// True for the forms that may stand alone as statements (calls,
   /// assignments, object creation).
   virtual bool isStatementExpression() const { return false; }

   bool parenthesized = false;   ///< written in parentheses: no longer a statement form
};

struct BinaryExprNode : ExprNode
{
   S32 op = 0;          ///< token of the operator
   ExprNode* left = nullptr;
   ExprNode* right = nullptr;
};

// Compiles to a jump to the end of the innermost loop, or to nothing outside a loop.
struct BreakStmtNode : StmtNode
{
   // Set by sizing from loopDepth and read by emission, so that both passes agree on two words or
   // none.
   bool inLoop = false;
   static BreakStmtNode* alloc();
   U32 sizeStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continueTarget, U32 breakTarget) override;
};

// Like BreakStmtNode, but jumps to the step and test that follow the loop body.
struct ContinueStmtNode : StmtNode
{
   bool inLoop = false;
   static ContinueStmtNode* alloc();
   U32 sizeStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continueTarget, U32 breakTarget) override;
};

struct ReturnStmtNode : StmtNode
{
   // Null for a return without a value.
   ExprNode* value = nullptr;
   static ReturnStmtNode* alloc(ExprNode* value);
   U32 sizeStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continueTarget, U32 breakTarget) override;
};

// An if statement, and also one case of a switch: the cases form a chain through elseBlock, and
// lowerSwitch must replace their value lists by real tests before sizing.
struct IfStmtNode : StmtNode
{
   // A condition, or for a case node before lowerSwitch the first of its values, chained through
   // next.
   ExprNode* test = nullptr;
   StmtNode* ifBlock = nullptr;
   StmtNode* elseBlock = nullptr;
   U32 endOffset = 0;
   U32 elseOffset = 0;
   // Chosen by sizing: the test is computed and checked as an integer, otherwise as a float.
   bool integerTest = false;
   // True when elseBlock is the next case node of the same switch; lowerSwitch casts elseBlock on
   // the strength of it.
   bool chainedCase = false;
   static IfStmtNode* alloc(S32 line, ExprNode* test, StmtNode* ifBlock, StmtNode* elseBlock, bool chainedCase);
   /// Turns a chain of case nodes (their tests hold the case values) into
   /// comparisons with the switch expression.
   void lowerSwitch(ExprNode* switchExpr, bool textCompare);
   U32 sizeStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continueTarget, U32 breakTarget) override;
};

// One node for the loop forms: init and step may be null, and isDoLoop leaves out the test in
// front of the body. A test is required in both forms, as sizing and emission use it
// unconditionally.
struct LoopStmtNode : StmtNode
{
   ExprNode* test = nullptr;
   ExprNode* init = nullptr;
   ExprNode* step = nullptr;
   StmtNode* body = nullptr;
   bool isDoLoop = false;
   // Absolute code positions, worked out during emission before the body is written.
   U32 breakOffset = 0;
   U32 continueOffset = 0;
   U32 loopStartOffset = 0;
   bool integerTest = false;
   U32 bodySize = 0, stepSize = 0, testSize = 0;   // sizing, to place the jump targets
   static LoopStmtNode* alloc(S32 line, ExprNode* init, ExprNode* test, ExprNode* step, StmtNode* body, bool isDoLoop);
   U32 sizeStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continueTarget, U32 breakTarget) override;
};

// Adds no words and no line entry, so value and textValue are not evaluated.
struct TTagSetStmtNode : StmtNode
{
   StringTableEntry tag = nullptr;
   ExprNode* value = nullptr;
   ExprNode* textValue = nullptr;
   U32 sizeStatement(U32) override { return 0; }
   U32 emitStatement(CodeWord*, U32 ip, U32, U32) override { return ip; }
};

struct VarNode;

// A function declaration, written into the code as a header, the parameter names, the body and a
// closing return. The header holds the position behind the function.
struct FunctionDeclStmtNode : StmtNode
{
   StringTableEntry name = nullptr;
   // Parameters as variable nodes chained through next; just their names are used.
   VarNode* params = nullptr;
   StmtNode* body = nullptr;
   StringTableEntry nameSpace = nullptr;
   StringTableEntry package = nullptr;
   U32 endOffset = 0;
   U32 paramCount = 0;
   static FunctionDeclStmtNode* alloc(StringTableEntry name, StringTableEntry nameSpace, VarNode* params, StmtNode* body);
   U32 sizeStatement(U32 loopDepth) override;
   U32 emitStatement(CodeWord* code, U32 ip, U32 continueTarget, U32 breakTarget) override;
   void assignPackage(StringTableEntry packageName) override { package = packageName; }
};

// Logical not for '!', bitwise complement for other operators; the result is an integer in both
// cases.
struct IntUnaryExprNode : ExprNode
{
   S32 op = 0;
   ExprNode* expr = nullptr;
   bool integer = false;
   static IntUnaryExprNode* alloc(S32 op, ExprNode* expr);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindInt; }
};

// Arithmetic negation; the operand is computed as a float whatever its own preference.
struct FloatUnaryExprNode : ExprNode
{
   S32 op = 0;
   ExprNode* expr = nullptr;
   static FloatUnaryExprNode* alloc(S32 op, ExprNode* expr);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindFloat; }
};

// Reads a variable, or an array element when index is set. It has no preferred kind, because there
// is a load word for integer, float and text alike.
struct VarNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* index = nullptr;
   static VarNode* alloc(StringTableEntry varName, ExprNode* index);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindNone; }
};

struct IntNode : ExprNode
{
   S32 value = 0;
   U32 index = 0;
   static IntNode* alloc(S32 value);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindInt; }
};

struct FloatNode : ExprNode
{
   F64 value = 0;
   U32 index = 0;
   static FloatNode* alloc(F64 value);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindFloat; }
};

struct StrConstNode : ExprNode
{
   char* text = nullptr;
   F64 number = 0;
   U32 index = 0;
   bool tagged = false;
   // Such a text produces its two words whatever kind is requested, even as a bare statement.
   bool doc = false;
   static StrConstNode* alloc(const char* text, bool tagged, bool doc = false);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindText; }
};

// An interned name used as a value. As text it goes out as an identifier instead of a text pool
// entry; as a number it is read like a text constant.
struct ConstantNode : ExprNode
{
   StringTableEntry value = nullptr;
   F64 number = 0;
   U32 index = 0;
   static ConstantNode* alloc(StringTableEntry value);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindText; }
};

struct ConditionalExprNode : ExprNode
{
   ExprNode* test = nullptr;
   ExprNode* trueExpr = nullptr;
   ExprNode* falseExpr = nullptr;
   bool integer = false;
   static ConditionalExprNode* alloc(ExprNode* test, ExprNode* trueExpr, ExprNode* falseExpr);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   // Follows the true branch; a parent that adopts this kind gets the false branch compiled to it
   // too.
   ValueKind preferredKind() override { return trueExpr->preferredKind(); }
};

struct AssignExprNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* value = nullptr;
   ExprNode* index = nullptr;
   ValueKind subKind = KindNone;
   static AssignExprNode* alloc(StringTableEntry varName, ExprNode* index, ExprNode* value);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return value->preferredKind(); }
   bool isStatementExpression() const override { return true; }
};

// Read, modify and store of one variable. The operators + - * / work on floats and the others on
// integers, so the value is not handled as text.
struct AssignOpExprNode : ExprNode
{
   StringTableEntry varName = nullptr;
   ExprNode* value = nullptr;
   ExprNode* index = nullptr;
   S32 op = 0;            ///< '+', '-', '*', '/', '%', '&', '^', '|', TokShl, TokShr
   U32 operand = 0;       ///< opcode (sizing)
   ValueKind subKind = KindNone;
   static AssignOpExprNode* alloc(StringTableEntry varName, ExprNode* index, ExprNode* value, S32 op);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override;
   bool isStatementExpression() const override { return true; }
};

struct TTagDerefNode : ExprNode
{
   ExprNode* expr = nullptr;
   static TTagDerefNode* alloc(ExprNode* expr);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindNone; }
};

struct TTagExprNode : ExprNode
{
   StringTableEntry tag = nullptr;
   U32 sizeExpression(ValueKind) override { return 0; }
   U32 emitExpression(CodeWord*, U32 ip, ValueKind) override { return ip; }
   ValueKind preferredKind() override { return KindNone; }
};

struct FuncCallExprNode : ExprNode
{
   StringTableEntry funcName = nullptr;
   StringTableEntry nameSpace = nullptr;
   ExprNode* args = nullptr;
   U32 callKind = CallFunction;
   static FuncCallExprNode* alloc(StringTableEntry funcName, StringTableEntry nameSpace, ExprNode* args, bool dot);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindText; }
   bool isStatementExpression() const override { return true; }
};

struct SlotAccessNode : ExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* index = nullptr;
   StringTableEntry slotName = nullptr;
   static SlotAccessNode* alloc(ExprNode* objectExpr, ExprNode* index, StringTableEntry slotName);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindNone; }
};

// Finds a child object by internal name; recursive is passed on to the lookup as a flag word. The
// result counts as an integer.
struct InternalSlotAccessNode : ExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* slotExpr = nullptr;
   bool recursive = false;
   static InternalSlotAccessNode* alloc(ExprNode* objectExpr, ExprNode* slotExpr, bool recursive);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindInt; }
};

// Stores a field as text. Without objectExpr it sets a field of the object being created, as
// needed for the slots of ObjectDeclNode.
struct SlotAssignNode : ExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* index = nullptr;
   StringTableEntry slotName = nullptr;
   ExprNode* value = nullptr;
   static SlotAssignNode* alloc(ExprNode* objectExpr, ExprNode* index, StringTableEntry slotName, ExprNode* value);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindText; }
   bool isStatementExpression() const override { return true; }
};

// Read, modify and store of one field. Unlike SlotAssignNode it needs an objectExpr.
struct SlotAssignOpNode : ExprNode
{
   ExprNode* objectExpr = nullptr;
   ExprNode* index = nullptr;
   StringTableEntry slotName = nullptr;
   S32 op = 0;
   ExprNode* value = nullptr;
   U32 operand = 0;
   ValueKind subKind = KindNone;
   static SlotAssignOpNode* alloc(ExprNode* objectExpr, ExprNode* index, StringTableEntry slotName, S32 op, ExprNode* value);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override;
   bool isStatementExpression() const override { return true; }
};

// Creates an object with its field assignments and nested objects. sizeExpression and
// emitExpression handle the outermost declaration; nested ones are reached through sizeBody and
// emitBody, which leave out the leading integer.
struct ObjectDeclNode : ExprNode
{
   ExprNode* classNameExpr = nullptr;
   StringTableEntry parentObject = nullptr;
   ExprNode* objectNameExpr = nullptr;
   ExprNode* args = nullptr;
   SlotAssignNode* slots = nullptr;
   ObjectDeclNode* subObjects = nullptr;
   bool isDatablock = false;
   U32 failOffset = 0;
   bool isInternalName = false;
   bool isMessage = false;
   static ObjectDeclNode* alloc(ExprNode* classNameExpr, ExprNode* objectNameExpr, ExprNode* args,
                                StringTableEntry parentObject, SlotAssignNode* slots, ObjectDeclNode* subObjects,
                                bool isDatablock, bool isInternalName, bool isMessage);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindInt; }
   bool isStatementExpression() const override { return true; }

   U32 sizeBody(bool root);
   U32 emitBody(CodeWord* code, U32 ip, bool root);
};

struct FloatBinaryExprNode : BinaryExprNode
{
   static FloatBinaryExprNode* alloc(S32 op, ExprNode* left, ExprNode* right);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindFloat; }
};

// Comparisons, bit operations, remainder, shifts and the short-circuit operators. The result is an
// integer, though comparisons take float operands.
struct IntBinaryExprNode : BinaryExprNode
{
   ValueKind subKind = KindInt;
   U32 operand = 0;
   static IntBinaryExprNode* alloc(S32 op, ExprNode* left, ExprNode* right);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindInt; }
   // Derives subKind and operand from op; sizing calls it, and emission relies on the result.
   void classify();
};

// Text comparison; equal set to false adds a logical not after the compare word.
struct StreqExprNode : BinaryExprNode
{
   bool equal = true;
   static StreqExprNode* alloc(ExprNode* left, ExprNode* right, bool equal);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindInt; }
};

struct StrcatExprNode : BinaryExprNode
{
   // Character placed between the two texts, 0 for none.
   S32 appendChar = 0;
   static StrcatExprNode* alloc(ExprNode* left, ExprNode* right, S32 appendChar);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindText; }
};

// Joins two texts with an underscore, so that an index written 1,2 becomes 1_2.
struct CommaCatExprNode : BinaryExprNode
{
   static CommaCatExprNode* alloc(ExprNode* left, ExprNode* right);
   U32 sizeExpression(ValueKind kind) override;
   U32 emitExpression(CodeWord* code, U32 ip, ValueKind kind) override;
   ValueKind preferredKind() override { return KindText; }
};

/// Parses the current scan text (scriptSetScanBuffer); completed top-level
/// items are appended to Compiler::parseResults().  0 on success, 1 on a
/// syntax error or when the parse nests too deeply ("parser stack overflow").
S32 scriptParse();

/// Largest number of parser stack entries before "parser stack overflow".
constexpr U32 ScriptParserMaxDepth = 10000;
