// fusedOps.h -- opcodes that exist only in memory: one word standing for a common run of file opcodes.
//
// After a block is loaded or compiled, the first opcode of each common run
// inside a function body is rewritten into one of these (see
// CodeBlock::prepareForRun).  The other words of the run stay as they were,
// so a jump into the middle of a run, a breakpoint and the line map still
// find the original opcodes; a run is never fused across a line position.
// Compiled files are written by the compiler, never from memory, so these
// numbers never reach a file (the loader refuses them).
//
// Each fused opcode's run is its row in scriptOpList.h: the fuser
// (CodeBlock::fuseRuns) matches that list, and the steps find their
// operands and the run's end by it (kFusedOperandAt, kFusedRunRest below).
// The table here says what each step does with its run.
//
//   fused opcode                 the run it stands for                                  words
//   ---------------------------  -----------------------------------------------------  -----
//   LoadLocal{Int,Float,Text}    SelectVariable v, LoadVariable{Int,Float,Text}            3
//   StoreLocal{Int,Float,Text}   SelectVariableForWrite v, StoreVariable{...}              3
//   StoreLocal{...}Pop           the same, then {Int,Float,Text}ToNothing                  4
//   AddToLocal / SubtractFrom-   PushFloat f, SelectVariableForWrite v, LoadVariableFloat,  8
//   LocalFloat                   Float{Add,Subtract}, StoreVariableFloat, FloatToNothing
//                                (v a local or a global)
//   LocalFloat{Add,Subtract,     PushFloat f, SelectVariable v, LoadVariableFloat,          6
//   Multiply,Divide}Const        Float{Add,...}                       (v op f)
//   LocalFloat{Add,Subtract,     SelectVariable v, LoadVariableFloat, Float{Add,...}       4
//   Multiply,Divide}Top                                                  (v op the top)
//   LocalFloat{Add,Subtract,     SelectVariable w, LoadVariableFloat, SelectVariable v,    7
//   Multiply,Divide}Local        LoadVariableFloat, Float{Add,...}          (v op w)
//   LocalFloat{Add,Subtract,     IntToFloat, SelectVariable v, LoadVariableFloat,          5
//   Multiply,Divide}IntTop       Float{Add,...}                (v op the int top)
//   FloatToIntRemainder          FloatToInt, IntRemainder                                  2
//   LocalFloat{Add,...}Top-      LocalFloat{Add,...}Top / IntTop's run, then FloatToInt,   6
//   Remainder / IntTopRemainder  IntRemainder                (v op the top) % the int below   7
//                                (a small int local and a small whole operand are
//                                combined as ints: the same result without conversions)
//   SelectLocalObjectField       SelectVariable v, LoadVariableText, SelectObjectByText,   6
//                                SelectField f   (the object's name is written as the
//                                current text only when no object has it: after a found
//                                object the compiled code never reads that text)
//   SelectLocalObjectIndexed-    SelectVariable i, LoadVariableText, TextAdvance,         12
//   Field                        SelectVariable v, LoadVariableText, SelectObjectByText,
//                                SelectField f, TextTerminateRewind, SelectFieldIndex:
//                                the field f[i] of the object v names, followed by
//                                LoadField{Int,Float,Text} or StoreFieldTextDone, which
//                                it takes too; a count index finds the field by its
//                                stem and index.  Otherwise it runs as its first
//                                opcode and goes on.
//   StoreLocalToIndexedField     LoadLocalText w, TextAdvance, then a SelectLocalObject-  19
//                                IndexedField storing (the fuser rewrites the LoadLocalText
//                                once the run behind it is fused): w's value goes to the
//                                field without being written to the text stack, which
//                                ends holding it as the run would leave it.  Otherwise
//                                it runs as LoadLocalText and goes on.
//   {Float,Int}Argument          {Float,Int}ToText, ArgumentPush                           2
//   ReturnFloat                  FloatToText, Return                                       2
//   TextArgument                 PushText s, ArgumentPush                                  3
//   IdentifierArgument           PushIdentifier i, ArgumentPush                            3
//                                (for both, slotInfo at s or i holds the text's length)
//   NumberTextArgument           PushText s, ArgumentPush, where s is exactly the "%d"     3
//                                of a number (slotInfo at s holds it): pushed as a number
//   ReturnNumberText             PushText s, Return, s as above: returned as a number      3
//   StoreFieldTextDone           TextTerminateRewind, StoreFieldText, TextToNothing        3
//   CompareTextToConst           TextAdvanceWithNul, PushText s, TextCompare: the current   4
//                                text compared with s as TextCompare compares, leaving
//                                it empty as TextCompare does; s is not copied
//   StoreTextToNewObjectField    TextAdvance, SelectNewObject, SelectField f,              7
//                                TextTerminateRewind, StoreFieldText, TextToNothing: a
//                                field of an object's body set to the current text,
//                                which stays where it is (the advance and rewind
//                                between give back the same text)
//   StoreNumberTextToNew-        PushText s, then the run of StoreTextToNewObjectField,     9
//   ObjectField                  s exactly the "%d" of a number (slotInfo at s holds it):
//                                stored as that number, its digits never written
//   StoreConstTextToNew-         Push{Text,Identifier} of any other text, then that run:    9
//   ObjectField, StoreIdenti-    the text goes to the field from the code, never to the
//   fierToNewObjectField         text stack (the run drops it after the store)
//                                (for the three: with no object being made, each runs
//                                as its first opcode and goes on)
//   CreateObjectOfConstants      ArgumentFramePush, PushIdentifier class, ArgumentPush,    13
//                                Push{Text,Identifier} name, ArgumentPush, CreateObject:
//                                the object is made from the code's texts, no frame pushed
//   StoreFloatToLocalObject-     FloatToText, TextAdvance, SelectVariable v,              11
//   Field                        LoadVariableText, SelectObjectByText, SelectField f,
//                                TextTerminateRewind, StoreFieldText, TextToNothing
//                                (taken whole only while v keeps the object it named;
//                                otherwise it runs as its first opcode and goes on)
//   ReturnLocal                  SelectVariable v, LoadVariableText, Return                4
//   LocalTextArgument            SelectVariable v, LoadVariableText, ArgumentPush          4
//                                (a long text is lent, not copied: textLoans.h)
//   GlobalTextArgument           the same run for a global: a long text is lent too     4
//   SelectGlobalElementByLocal   PushIdentifier $a, TextAdvance, SelectVariable v,        8
//   (...ForWrite)                LoadVariableText, TextRewind,
//                                SelectVariableByText (ForWrite): the element $a[v] (v a
//                                local or a global); a count index finds it in
//                                globalArrayCache
//   LoadGlobalElement-           the run above (not ForWrite), then LoadVariableFloat:     9
//   FloatByLocal                 the element $a[v] read as a float
//   StoreTextToGlobal-           TextAdvance, then the run above (ForWrite), then        11
//   ElementByLocal               TextTerminateRewind, StoreVariableText: the current
//                                text stored into $a[v], where it stays the current
//                                text (taken only for a number's text and a count index
//                                whose element the cache holds or finds; otherwise it
//                                runs as its first opcode and goes on)
//   SelectGlobalElementBy-       PushIdentifier $a, TextAdvance, SelectVariable i,        13
//   LocalPair                    LoadVariableText, TextAdvanceWithUnderscore, SelectVariable
//                                j, LoadVariableText, TextRewind, TextRewind, SelectVari-
//                                ableByText (ForWrite): the element $a[i, j] of two locals;
//                                two count indices find it in globalArrayCache's pair rows
//   BeginGlobalElementByNumber   PushIdentifier $a, TextAdvance, where an index worked    3
//                                out by number opcodes alone follows, then the run below:
//                                the name is written there only when needed
//   SelectGlobalElementBy-       {Float,Int}ToText, TextRewind, SelectVariableByText      3
//   {Float,Int}                  (ForWrite) that end $a[index] as above: a count index
//                                selects the element through globalArrayCache without
//                                writing it (slotInfo at the TextRewind: how far back
//                                the name is); any other index writes the name and the
//                                advance when the begin left them out, then runs as the
//                                first opcode and goes on
//   JumpIf / JumpUnless          Float{Equal,...}, JumpIfIntNonZero / JumpIfIntZero T      3
//   Float{Equal,...}
//   JumpIf / JumpUnless          PushFloat f, SelectVariable v, LoadVariableFloat,         8
//   LocalFloat{Equal,...}        Float{Equal,...}, JumpIfIntNonZero / JumpIfIntZero T
//                                                                    (v compared with f)
//   JumpIf / JumpUnless          SelectVariable w, LoadVariableFloat, SelectVariable v,    9
//   LocalFloat{Equal,...}Local   LoadVariableFloat, Float{Equal,...}, JumpIfIntNonZero /
//                                JumpIfIntZero T                     (v compared with w)
//   JumpKeepIf / JumpKeepUnless  Float{Equal,...}, JumpIfIntNonZeroKeep / JumpIfIntZeroKeep  3
//   Float{Equal,...}             T (the left side of || / &&): the comparison's value
//                                is pushed only when the jump is taken
//   JumpKeepIf / JumpKeepUnless  PushFloat f, SelectVariable v, LoadVariableFloat,         8
//   LocalFloat{Equal,...}        Float{Equal,...}, JumpIfIntNonZeroKeep /
//                                JumpIfIntZeroKeep T                 (v compared with f)
//   ConstFloat{Add,Subtract,     PushFloat f, Float{Add,...}               (f op the top)      3
//   Multiply,Divide}Top
//   LocalsProductFloat{Add,      SelectVariable w, LoadVariableFloat, SelectVariable v,    8
//   Subtract,Multiply,Divide}    LoadVariableFloat, FloatMultiply, Float{Add,...}
//                                                                 ((v * w) op the top)
//   Float{Add,Subtract,Multiply, Float{Add,...}, SelectVariableForWrite v,                 5
//   Divide}ToLocal               StoreVariableFloat, FloatToNothing   (the result into v)
//   StepLocalJumpIfLessLocal     AddToLocalFloat's run (v a local), then                  17
//                                JumpIfLocalFloatLessLocal's: a counted loop's `%i++`
//                                and its back jump `%i < %n` in one step
//   StepLocalJumpIfLessConst     AddToLocalFloat's run (v a local), then                  16
//                                JumpIfLocalFloatLess's: `%i++` and `%i < c`
//
// A few more are written when a call first runs, not by the fuser: the
// opcodes of a call whose arguments stay on the float stack (see
// markNumberCall in compiledEval.cpp), each standing for its opcode with
// the call's side-table mark already read:
//
//   NumberCallFramePush          ArgumentFramePush of such a call: pushes no frame     1
//   NamedMethodNumberFramePush   the same for a method on an object named in the       1
//                                code: also passes over the object's argument
//   KeptFloatArgument            FloatArgument of such a call: the value stays put     2
//   KeptNumberTextArgument       NumberTextArgument of such a call: pushed as a float  3
//   CheckedCallFramePush         ArgumentFramePush of a number call with local or      1
//                                result arguments: begins the call as a number call
//   KeptLocalArgument            LoadLocalText, ArgumentPush of such a call: a local    4
//                                holding a number goes on as a float
//   KeptResultArgument           ArgumentPush of a call's result in such a call: a      1
//                                number result goes on as a float
//
//  (A local or a result that is not such a number turns that one call into
//  a text frame call, see markNumberCall.)
//
//   LocalArgumentsCall           ArgumentFramePush of such a call of a function whose   1
//                                arguments are all locals, a local plus or minus a
//                                constant, or whole constants (at most four, at no line
//                                position): when the callee runs in the loop and every
//                                argument is a number, the values go from the locals
//                                straight to the callee's parameters; otherwise it runs
//                                as its ArgumentFramePush and goes on
//
// Locals of a function body are numbered (slots, see Dictionary::slots):
// the side table CodeBlock::slotInfo holds slot + 1 at the operand of every
// local variable selection and parameter name, and the slot count at a
// function's entry point.
#pragma once

#include "console/language/scriptOps.h"

#include <initializer_list>

/// Fused opcodes, numbered after NoConversion by their rows in scriptOpList.h.
enum FusedOp : U32
{
   OP_FusedBefore = OP_NoConversion,
#define SCRIPT_OP_ENUM_ROW(name, run) OP_##name,
   SCRIPT_OPS(SCRIPT_OP_SKIP, SCRIPT_OP_ENUM_ROW)
#undef SCRIPT_OP_ENUM_ROW
   OP_FusedEnd,
   OP_FusedFirst = OP_FusedBefore + 1,
};

static_assert(OP_FusedEnd == ScriptOpTables::kOpCount, "every opcode has a number");

/// The file opcode that begins the run a fused opcode stands for (the
/// opcode itself for a file opcode or any other value); a walker steps over
/// a fused opcode by that opcode's operands.
/// (The table stands outside the function: one copy in the program, never
/// built on the stack of a caller that asks at run time.)
inline constexpr U32 kScriptOpRunStarts[] = {
#define SCRIPT_OP_FILE_ROW(name, operands) OP_##name,
#define SCRIPT_OP_RUN_FIRST(first, ...) OP_##first
#define SCRIPT_OP_FUSED_ROW(name, run) SCRIPT_OP_RUN_FIRST run,
   SCRIPT_OPS(SCRIPT_OP_FILE_ROW, SCRIPT_OP_FUSED_ROW)
#undef SCRIPT_OP_FILE_ROW
#undef SCRIPT_OP_FUSED_ROW
#undef SCRIPT_OP_RUN_FIRST
};
constexpr U32 scriptOpRunStart(U32 op)
{
   return op < OP_FusedEnd ? kScriptOpRunStarts[op] : op;
}

/// The plain runs of the fused opcodes, from their rows in scriptOpList.h:
/// what the fuser matches, and where a fused step finds its operands.
namespace FusedRuns
{
   /// The file opcodes by their bare names, as the rows write them, and the
   /// two places where a row admits either of two opcodes of one width (the
   /// fuser tells them apart).
   enum RunOp : U32
   {
#define SCRIPT_OP_RUN_NAME_ROW(name, operands) name = OP_##name,
      SCRIPT_OPS(SCRIPT_OP_RUN_NAME_ROW, SCRIPT_OP_SKIP)
#undef SCRIPT_OP_RUN_NAME_ROW
      AnySelectByText = 0x10000,   ///< SelectVariableByText or SelectVariableByTextForWrite
      AnyPushName,                 ///< PushText or PushIdentifier
   };

#define SCRIPT_OP_RUN_LIST(...) __VA_ARGS__
   /// Every run, one after another, in opcode order.
   inline constexpr U32 kOps[] = {
#define SCRIPT_OP_RUN_OPS_ROW(name, run) SCRIPT_OP_RUN_LIST run,
      SCRIPT_OPS(SCRIPT_OP_SKIP, SCRIPT_OP_RUN_OPS_ROW)
#undef SCRIPT_OP_RUN_OPS_ROW
   };
   /// How many opcodes each fused opcode's run has, from OP_FusedFirst on.
   inline constexpr U8 kLengths[] = {
#define SCRIPT_OP_RUN_LENGTH_ROW(name, run) U8(std::initializer_list<U32>{ SCRIPT_OP_RUN_LIST run }.size()),
      SCRIPT_OPS(SCRIPT_OP_SKIP, SCRIPT_OP_RUN_LENGTH_ROW)
#undef SCRIPT_OP_RUN_LENGTH_ROW
   };
#undef SCRIPT_OP_RUN_LIST
   constexpr U32 kFusedCount = OP_FusedEnd - OP_FusedFirst;
   static_assert(sizeof(kLengths) == kFusedCount, "one run per fused opcode");

   /// The longest run, in opcodes.
   constexpr U32 kMaxLength = 16;

   /// Where each run begins in kOps.
   struct Starts
   {
      U16 at[kFusedCount + 1];
      constexpr Starts() : at()
      {
         for (U32 i = 0; i < kFusedCount; i++)
            at[i + 1] = U16(at[i] + kLengths[i]);
      }
   };
   inline constexpr Starts kStarts{};
   static_assert(kStarts.at[kFusedCount] == sizeof(kOps) / sizeof(kOps[0]), "the runs fill the list");

   /// The operand words that follow a run's opcode (either of the two
   /// opcodes an Any place admits has as many).
   constexpr U32 operandWords(U32 runOp)
   {
      return runOp == AnySelectByText ? 0 : runOp == AnyPushName ? 1 : U32(ScriptOpTables::kOperandTable.counts[runOp]);
   }

   /// True when every run begins with a file opcode, holds only file
   /// opcodes and Any places of one width, and is no longer than kMaxLength.
   constexpr bool wellFormed()
   {
      for (U32 i = 0; i < kFusedCount; i++)
      {
         if (kLengths[i] == 0 || kLengths[i] > kMaxLength || kOps[kStarts.at[i]] >= OP_Breakpoint)
            return false;
         for (U32 k = kStarts.at[i]; k < kStarts.at[i + 1]; k++)
            if (kOps[k] != AnySelectByText && kOps[k] != AnyPushName &&
                (kOps[k] >= OP_Breakpoint || kOps[k] == OP_DeclareFunction))
               return false;
      }
      return true;
   }
   static_assert(wellFormed(), "each run is a run of file opcodes");
   static_assert(operandWords(SelectVariableByText) == 0 && operandWords(SelectVariableByTextForWrite) == 0 &&
                    operandWords(PushText) == 1 && operandWords(PushIdentifier) == 1,
                 "the opcodes of an Any place have its width");
}

/// How many file opcodes the run of a fused opcode holds (0 for any other value).
constexpr U32 fusedRunLength(U32 op)
{
   return op >= OP_FusedFirst && op < OP_FusedEnd ? FusedRuns::kLengths[op - OP_FusedFirst] : 0;
}

/// The k-th file opcode of a fused opcode's run (FusedRuns::Any... where
/// the row admits two).
constexpr U32 fusedRunOp(U32 op, U32 k)
{
   return FusedRuns::kOps[FusedRuns::kStarts.at[op - OP_FusedFirst] + k];
}

/// The word offset of the k-th opcode of a fused opcode's run from the
/// run's first word; fusedRunWords(op) is the whole run's length in words.
constexpr U32 fusedRunWords(U32 op, U32 k = ~0u)
{
   U32 words = 0;
   for (U32 i = 0; i < fusedRunLength(op) && i < k; i++)
      words += 1 + FusedRuns::operandWords(fusedRunOp(op, i));
   return words;
}

/// The word of operand `operand` of the k-th opcode of a fused opcode's
/// run, counted from the word after the fused opcode (where a step's ip
/// stands when it starts).
constexpr U32 fusedOperandAt(U32 op, U32 k, U32 operand = 0)
{
   return fusedRunWords(op, k) + operand;
}

/// True when the count fused opcodes from first have runs of one shape (a
/// family the fuser and the steps take by adding an offset): the same
/// length and words, only the opcodes that differ between members
/// differing.
constexpr bool fusedRunsAlike(U32 first, U32 count)
{
   for (U32 m = 1; m < count; m++)
   {
      if (fusedRunLength(first + m) != fusedRunLength(first) || fusedRunWords(first + m) != fusedRunWords(first))
         return false;
      for (U32 k = 0; k < fusedRunLength(first); k++)
         if (FusedRuns::operandWords(fusedRunOp(first + m, k)) != FusedRuns::operandWords(fusedRunOp(first, k)))
            return false;
   }
   return true;
}

/// The same as constants, for the steps of the interpreter, whose ip stands
/// on the word after the fused opcode: the word of operand `Operand` of the
/// run's K-th opcode, the word of the K-th opcode itself (K >= 1), the
/// words from ip to the run's end, the whole run's words.
template <U32 Op, U32 K, U32 Operand = 0> inline constexpr U32 kFusedOperandAt = fusedOperandAt(Op, K, Operand);
template <U32 Op, U32 K> inline constexpr U32 kFusedOpAt = fusedRunWords(Op, K) - 1;
template <U32 Op> inline constexpr U32 kFusedRunRest = fusedRunWords(Op) - 1;
template <U32 Op> inline constexpr U32 kFusedRunWords = fusedRunWords(Op);

/// Whether code is fused at all: false when the environment sets
/// OMBRASTEL_NO_FUSION (to anything but "0"), read once.  Every script then
/// runs its file opcodes as written, so the tests can run each script both
/// ways and compare what it prints.
bool scriptFusionEnabled();

// The fuser and the interpreter map a family of file opcodes onto a fused
// family by offset (Float{Add,Subtract,Multiply,Divide} onto
// LocalFloat{Add,...}Const and the like): the families keep one order.
static_assert(scriptOpFamiliesParallel(OP_LoadVariableInt, OP_LoadLocalInt, 3, 12), "Load{Int,Float,Text}");
static_assert(scriptOpFamiliesParallel(OP_StoreVariableInt, OP_StoreLocalInt, 3, 13), "Store{Int,Float,Text}");
static_assert(scriptOpFamiliesParallel(OP_StoreVariableInt, OP_StoreLocalIntPop, 3, 13), "Store{...}Pop");
static_assert(scriptOpFamiliesParallel(OP_FloatAdd, OP_LocalFloatAddConst, 4), "Float{Add,...}Const");
static_assert(scriptOpFamiliesParallel(OP_FloatAdd, OP_LocalFloatAddTop, 4), "Float{Add,...}Top");
static_assert(scriptOpFamiliesParallel(OP_FloatAdd, OP_LocalFloatAddLocal, 4), "Float{Add,...}Local");
static_assert(scriptOpFamiliesParallel(OP_FloatAdd, OP_LocalFloatAddIntTop, 4), "Float{Add,...}IntTop");
static_assert(scriptOpFamiliesParallel(OP_FloatAdd, OP_LocalFloatAddTopRemainder, 4), "Float{Add,...}TopRemainder");
static_assert(scriptOpFamiliesParallel(OP_FloatAdd, OP_LocalFloatAddIntTopRemainder, 4),
              "Float{Add,...}IntTopRemainder");
static_assert(scriptOpFamiliesParallel(OP_FloatEqual, OP_JumpIfFloatEqual, 6), "JumpIfFloat{Equal,...}");
static_assert(scriptOpFamiliesParallel(OP_FloatEqual, OP_JumpUnlessFloatEqual, 6), "JumpUnlessFloat{Equal,...}");
static_assert(scriptOpFamiliesParallel(OP_FloatEqual, OP_JumpIfLocalFloatEqual, 6), "JumpIfLocalFloat{Equal,...}");
static_assert(scriptOpFamiliesParallel(OP_FloatEqual, OP_JumpUnlessLocalFloatEqual, 6),
              "JumpUnlessLocalFloat{Equal,...}");
static_assert(scriptOpFamiliesParallel(OP_FloatEqual, OP_JumpKeepIfFloatEqual, 6), "JumpKeepIfFloat{Equal,...}");
static_assert(scriptOpFamiliesParallel(OP_FloatEqual, OP_JumpKeepUnlessFloatEqual, 6),
              "JumpKeepUnlessFloat{Equal,...}");
static_assert(scriptOpFamiliesParallel(OP_FloatEqual, OP_JumpKeepIfLocalFloatEqual, 6),
              "JumpKeepIfLocalFloat{Equal,...}");
static_assert(scriptOpFamiliesParallel(OP_FloatEqual, OP_JumpKeepUnlessLocalFloatEqual, 6),
              "JumpKeepUnlessLocalFloat{Equal,...}");
static_assert(scriptOpFamiliesParallel(OP_FloatAdd, OP_ConstFloatAddTop, 4), "ConstFloat{Add,...}Top");
static_assert(scriptOpFamiliesParallel(OP_FloatAdd, OP_LocalsProductFloatAdd, 4), "LocalsProductFloat{Add,...}");
static_assert(scriptOpFamiliesParallel(OP_FloatAdd, OP_FloatAddToLocal, 4), "Float{Add,...}ToLocal");
static_assert(scriptOpFamiliesParallel(OP_FloatEqual, OP_JumpIfLocalFloatEqualLocal, 6),
              "JumpIfLocalFloat{Equal,...}Local");
static_assert(scriptOpFamiliesParallel(OP_FloatEqual, OP_JumpUnlessLocalFloatEqualLocal, 6),
              "JumpUnlessLocalFloat{Equal,...}Local");
