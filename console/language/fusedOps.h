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
// (CodeBlock::fuseRuns, choosing by the rows' guards and priorities in
// fusedMatch.h) matches that list, and the steps find their
// operands and the run's end by it (kFusedOperandOf, kFusedTargetOf,
// kFusedRunRest below: a step names the opcode of its row whose operand it
// reads, and a row without it does not compile).  The table here says what
// each step does with its run.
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
//                                stem and index, a short text index by the key its
//                                field site keeps for the text (and the field, while
//                                the object's stamp stays).  Otherwise it runs as its
//                                first opcode and goes on.
//   StoreLocalToIndexedField     LoadLocalText w, TextAdvance, then a SelectLocalObject-  19
//                                IndexedField storing (the fuser rewrites the LoadLocalText
//                                once the run behind it is fused): w's value goes to the
//                                field without being written to the text stack, which
//                                ends holding it as the run would leave it.  Otherwise
//                                it runs as LoadLocalText and goes on.
//   ArithmeticToLocal-           SelectLocalObjectField's run, LoadFieldFloat, Float{Add,  10
//   ObjectField                  ...}, StoreFieldFloat, FloatToNothing: `%v.f op= value`;
//                                the field v's kept object has at the site is read and
//                                stored once found.  Otherwise it runs as
//                                SelectLocalObjectField and goes on.
//   JumpOnLocalObjectFieldFloat  PushFloat c, SelectLocalObjectField's run, LoadFieldFloat, 12
//                                Float{Equal,...}, JumpIfInt{Zero,NonZero}{,Keep} T: the
//                                field compared with c and the jump, as above (the
//                                comparison's opcode read through its fused one).
//                                Otherwise it runs as PushFloat and goes on.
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
//   BeginTextAppend(WithChar)    SelectVariable v, LoadVariableText, TextAdvance(With-    4/5
//                                Char c), when the statement is `v = v @ ...;` (SPC, TAB,
//                                NL: WithChar) and the code up to its EndTextAppend only
//                                works numbers and texts above v's (see codeBlock-
//                                TextAppend.cpp): v's text is not written, the text to
//                                add is built where it would follow it
//   EndTextAppend                SelectVariableForWrite v, StoreVariableText, TextTo-      4
//                                Nothing ending such a statement: after its begin ran,
//                                the text built goes onto the end of v's own (its room
//                                doubled when short, Entry::appendText); otherwise the
//                                plain store.
//                                (slotInfo at the begin holds the end's position, at the
//                                end whether the code after it reads the text left)
//   SelectGlobalElementByLocal   PushIdentifier $a, TextAdvance, SelectVariable v,        8
//   (...ForWrite)                LoadVariableText, TextRewind,
//                                SelectVariableByText (ForWrite): the element $a[v] (v a
//                                local or a global); a count index finds it in
//                                globalArrayCache.  Of a local array %a[v] (v a local):
//                                a count index finds it among the frame's kept elements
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
//   SelectGlobalElementBy-       TextAdvanceWithUnderscore, SelectVariable j,              6
//   NumberAndLocal               LoadVariableText, TextRewind, TextRewind, SelectVariable-
//                                ByText (ForWrite) ending $a[index, j] after an index that
//                                left a number's text (a call's result, a sum): a count
//                                and a local j holding a count find the element in
//                                globalArrayCache's pair rows, the name "$a" read from
//                                the text below; otherwise it runs as its first opcode
//                                and goes on
//   SelectGlobalElementBy-       PushIdentifier $a, TextAdvance, SelectVariable i,        12
//   LocalAndConstant             LoadVariableText, TextAdvanceWithUnderscore, PushText c,
//                                TextRewind, TextRewind, SelectVariableByText (ForWrite):
//                                $a[i, c], c a count written in the code (slotInfo at c
//                                holds it): a count i finds the element in globalArray-
//                                Cache's pair rows; otherwise it runs as its first
//                                opcode and goes on
//   CopyLocal                    SelectVariable w, LoadVariableText, SelectVariable-       7
//                                ForWrite v, StoreVariableText, TextToNothing: `v = w;`
//                                of two locals with slots, where the code after never
//                                reads the text the store leaves: w's value goes to v
//                                as the number it is (its text written when first
//                                read, numbers as reading that text gives them), a text
//                                copied once (copyVariableValue)
//   StoreVariableToLocal         LoadVariableText, SelectVariableForWrite v, Store-        5
//                                VariableText, TextToNothing: the same for whatever
//                                variable was selected before (a global, an element)
//   StoreLocalToGlobal-          SelectVariable w, LoadVariableText, TextAdvance, then    15
//   ElementByLocal               StoreTextToGlobalElementByLocal's run, TextToNothing:
//                                `$a[i] = w;`, the text left unread: a count i finds the
//                                element and w's value goes to it as above; otherwise
//                                it runs as LoadLocalText and goes on
//   StoreLocalToLocalObject-     SelectVariable w, LoadVariableText, TextAdvance, then    13
//   Field                        SelectLocalObjectField's run (v), TextTerminateRewind,
//                                StoreFieldText, TextToNothing: `%v.f = %w;`, the text
//                                left unread: a number in w goes to the dynamic field
//                                the site reaches on the object v keeps as that number
//                                (its text written when read); otherwise it runs as
//                                LoadLocalText and goes on
//   LocalsArithmeticToLocal      SelectVariable w, LoadVariableFloat, SelectVariable v,   11
//                                LoadVariableFloat, Float{Add,...}, SelectVariableFor-
//                                Write u, StoreVariableFloat, FloatToNothing: `u = v op
//                                w;` of three locals with slots (the arithmetic read
//                                through its fused opcode); an empty slot runs it as
//                                LoadLocalFloat and goes on
//   LocalObjectFieldToLocal      SelectLocalObjectField's run (w), LoadFieldText, Select- 11
//                                VariableForWrite v, StoreVariableText, TextToNothing:
//                                `v = %w.f;`, the text left unread: the dynamic field
//                                the site reaches on the object w keeps goes to v as
//                                CopyLocal moves a value (a whole number as its text
//                                unwritten); otherwise it runs as SelectLocalObject-
//                                Field and goes on
//   StoreLocalToGlobal-          SelectVariable w, LoadVariableText, TextAdvance, Push-    7
//   ElementByNumber              Identifier $a, TextAdvance, where an index worked out
//                                by number opcodes alone follows, then SelectGlobal-
//                                ElementBy{Float,Int}'s run for writing, TextTerminate-
//                                Rewind, StoreVariableText, TextToNothing: `$a[index] =
//                                w;`, the text left unread: nothing is written here, and
//                                the select stores w's value into a count's element as
//                                CopyLocal moves a value (any other index writes w's
//                                text, the name and the advances first); an empty slot
//                                runs it as LoadLocalText and goes on
//   BeginGlobalElementByNumber   PushIdentifier $a, TextAdvance, where an index worked    3
//                                out by number opcodes alone follows (or two float ones,
//                                or a local and a float one), then the runs below: the
//                                name is written there only when needed; a local first
//                                index holding a count goes onto the float stack and its
//                                load and the underscore are passed over (otherwise the
//                                name is written, a NaN marks the stack and they run)
//   SelectGlobalElementBy-       {Float,Int}ToText, TextRewind, SelectVariableByText      3
//   {Float,Int}                  (ForWrite) that end $a[index] as above: a count index
//                                selects the element through globalArrayCache (of a
//                                local array %a[index]: the frame's kept elements) without
//                                writing it (slotInfo at the TextRewind: how far back
//                                the name is); any other index writes the name and the
//                                advance when the begin left them out, then runs as the
//                                first opcode and goes on
//   GlobalElementFirst-          FloatToText, TextAdvanceWithUnderscore after the first    2
//   IndexByFloat                 index of $a[first, second], both worked out by number
//                                opcodes alone: the first stays on the float stack
//   SelectGlobalElement-         FloatToText, TextRewind, TextRewind, SelectVariableBy-    4
//   PairByFloats                 Text (ForWrite) ending either: two counts select the
//                                element through globalArrayCache's pair rows, no name
//                                written; other indices write the name, the first index
//                                and the underscore, then run as the first opcode and
//                                go on (slotInfo after each ToText as above)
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
// A few more are written when a call first runs, not by the fuser (every
// rewrite of running code is a row of SCRIPT_OP_REWRITES below): the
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
//   LocalMethodCall              ArgumentFramePush of a method call whose arguments    1
//                                are all locals, its object the first (`%e.update()`,
//                                `%set.getObject(%i)`; at most five, at no line
//                                position), or on a name written in the code with
//                                one to four locals after it (`Score.add(%a, %b)`):
//                                when the object's local holds an id or a text (a
//                                name), the object is found by it and kept there (a
//                                name's by the call site); a script method run in the
//                                loop whose other arguments are numbers gets the id or
//                                the text and the numbers straight from the locals, an
//                                engine method the text frame the arguments would push;
//                                otherwise it runs as its ArgumentFramePush and goes on.
//                                One of a local's method call's arguments after its
//                                object may be an int worked out from numbers alone
//                                (`%o.m(%a, %b % 8)`): the step then passes over the
//                                locals before it, and that argument's IntArgument
//                                makes the call, reading the locals then (or pushes
//                                the frame so far and goes on).  The object may also
//                                be a field of the object a local keeps, one to four
//                                locals after it (`%this.bag.add(%item, %n)`): while
//                                the field holds an id, that id's object (kept by the
//                                call site) is called as a local's id's would be
//
// And those of a call of an engine function with a views form
// (viewArguments.h; see markViewCall in compiledEval.cpp), whose arguments
// are locals, globals, int or float results, whole or text constants,
// texts read onto the text stack (fields), at no line position:
//
//   ViewCallFramePush            ArgumentFramePush of such a call: when the call's     1
//                                site holds a function with a views form, pushes no
//                                frame, and the arguments below are handed over
//                                where they lie; otherwise pushes the frame
//   ViewWaitingFramePush         the same, for a call whose last argument holds      1
//                                function calls: the views frame waits, saved, from
//                                the argument before it (WaitMark) to its end
//   ViewLocalArgument            LocalTextArgument of such a call: the local's text    4
//                                or number as it lies
//   ViewIntArgument              IntArgument of such a call: the number                2
//   ViewFloatArgument            FloatArgument of such a call: the number, or its text 2
//   ViewNumberTextArgument       NumberTextArgument of such a call: the number         3
//   ViewTextArgument             TextArgument of such a call: the text in the pool     3
//   (ArgumentPush)               an argument read onto the text stack (a field's
//                                value) keeps its file opcode, marked: the text (a
//                                number's unwritten) stays there for the call, or a
//                                dynamic field's as it lies
//   (GlobalTextArgument)         stays itself, marked: the global's text as it lies
//
//  (Each argument pushes its text as its opcode did when its frame was
//  pushed; the last one, taking the views way, makes the call and, for
//  `%v = f(...);`, stores the result into v.)
//
// Locals of a function body are numbered (slots, see Dictionary::slots).
// What the side table CodeBlock::slotInfo holds beside each word, slots and
// all, is listed once: SCRIPT_OP_SIDE_TABLE below.
#pragma once

#include "console/language/scriptOps.h"

#include <initializer_list>

/// Fused opcodes, numbered after NoConversion by their rows in scriptOpList.h.
enum FusedOp : U32
{
   OP_FusedBefore = OP_NoConversion,
#define SCRIPT_OP_ENUM_ROW(name, ...) OP_##name,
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
#define SCRIPT_OP_FILE_ROW(name, ...) OP_##name,
#define SCRIPT_OP_RUN_FIRST(first, ...) OP_##first
#define SCRIPT_OP_FUSED_ROW(name, run, ...) SCRIPT_OP_RUN_FIRST run,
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
   /// places where a row admits any of a few opcodes of one width (the
   /// fuser and the step tell them apart).
   enum RunOp : U32
   {
#define SCRIPT_OP_RUN_NAME_ROW(name, ...) name = OP_##name,
      SCRIPT_OPS(SCRIPT_OP_RUN_NAME_ROW, SCRIPT_OP_SKIP)
#undef SCRIPT_OP_RUN_NAME_ROW
      AnySelectByText = 0x10000,   ///< SelectVariableByText or SelectVariableByTextForWrite
      AnyPushName,                 ///< PushText or PushIdentifier
      AnyFloatArithmetic,          ///< Float{Add,Subtract,Multiply,Divide}
      AnyFloatComparison,          ///< Float{Equal,Greater,GreaterEqual,Less,LessEqual,NotEqual}
      AnyIntJump,                  ///< JumpIfInt{Zero,NonZero}{,Keep}
      AnyEnd,
   };

   constexpr bool isAnyPlace(U32 runOp)
   {
      return runOp >= AnySelectByText && runOp < AnyEnd;
   }
   /// Whether the Any place admits the file opcode op.
   constexpr bool anyAdmits(U32 place, U32 op)
   {
      switch (place)
      {
         case AnySelectByText: return op == SelectVariableByText || op == SelectVariableByTextForWrite;
         case AnyPushName: return op == PushText || op == PushIdentifier;
         case AnyFloatArithmetic: return op >= FloatAdd && op <= FloatDivide;
         case AnyFloatComparison: return op >= FloatEqual && op <= FloatNotEqual;
         case AnyIntJump:
            return op == JumpIfIntZero || op == JumpIfIntNonZero || op == JumpIfIntZeroKeep || op == JumpIfIntNonZeroKeep;
         default: return false;
      }
   }
   /// The first file opcode an Any place admits (the one whose operands
   /// every other it admits has, anyPlacesOfOneWidth).
   constexpr U32 anyFirst(U32 place)
   {
      U32 op = 0;
      while (op < Breakpoint && !anyAdmits(place, op))
         op++;
      return op;
   }

#define SCRIPT_OP_RUN_LIST(...) __VA_ARGS__
   /// Every run, one after another, in opcode order.
   inline constexpr U32 kOps[] = {
#define SCRIPT_OP_RUN_OPS_ROW(name, run, ...) SCRIPT_OP_RUN_LIST run,
      SCRIPT_OPS(SCRIPT_OP_SKIP, SCRIPT_OP_RUN_OPS_ROW)
#undef SCRIPT_OP_RUN_OPS_ROW
   };
   /// How many opcodes each fused opcode's run has, from OP_FusedFirst on.
   inline constexpr U8 kLengths[] = {
#define SCRIPT_OP_RUN_LENGTH_ROW(name, run, ...) U8(std::initializer_list<U32>{ SCRIPT_OP_RUN_LIST run }.size()),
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

   /// The operand words that follow a run's opcode (every opcode an Any
   /// place admits has as many as its first).
   constexpr U32 operandWords(U32 runOp)
   {
      return U32(ScriptOpTables::kOperandTable.counts[isAnyPlace(runOp) ? anyFirst(runOp) : runOp]);
   }
   /// True when every opcode an Any place admits has the operands of its first.
   constexpr bool anyPlacesOfOneWidth()
   {
      for (U32 place = AnySelectByText; place < AnyEnd; place++)
         for (U32 op = 0, first = anyFirst(place); op < OP_Breakpoint; op++)
            if (anyAdmits(place, op) && ScriptOpTables::kOperandTable.counts[op] != ScriptOpTables::kOperandTable.counts[first])
               return false;
      return true;
   }
   static_assert(anyPlacesOfOneWidth(), "the opcodes of an Any place have one width");

   /// True when every run begins with a file opcode, holds only file
   /// opcodes and Any places of one width, and is no longer than kMaxLength.
   constexpr bool wellFormed()
   {
      for (U32 i = 0; i < kFusedCount; i++)
      {
         if (kLengths[i] == 0 || kLengths[i] > kMaxLength || kOps[kStarts.at[i]] >= OP_Breakpoint)
            return false;
         for (U32 k = kStarts.at[i]; k < kStarts.at[i + 1]; k++)
            if (!isAnyPlace(kOps[k]) && (kOps[k] >= OP_Breakpoint || kOps[k] == OP_DeclareFunction))
               return false;
      }
      return true;
   }
   static_assert(wellFormed(), "each run is a run of file opcodes");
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

namespace FusedRuns
{
   /// Whether a row's opcode `listed` is `wanted`: the same opcode, or an
   /// Any place that admits it.
   constexpr bool listedAs(U32 listed, U32 wanted)
   {
      return listed == wanted || (isAnyPlace(listed) && anyAdmits(listed, wanted));
   }

   /// Where the nth opcode `wanted` stands in the row of op (0 the first);
   /// the row's length when it has fewer.  SelectVariable finds either
   /// selection of a variable by name (ForWrite too): the steps read a
   /// local's name operand alike.
   constexpr U32 find(U32 op, U32 wanted, U32 nth)
   {
      for (U32 k = 0; k < fusedRunLength(op); k++)
      {
         U32 listed = fusedRunOp(op, k);
         bool match = listedAs(listed, wanted) || (wanted == SelectVariable && listed == SelectVariableForWrite);
         if (match && nth-- == 0)
            return k;
      }
      return fusedRunLength(op);
   }

   /// True when the row ends in an opcode whose one operand is a jump target.
   constexpr bool endsInJump(U32 op)
   {
      U32 last = fusedRunOp(op, fusedRunLength(op) - 1);
      U32 file = isAnyPlace(last) ? anyFirst(last) : last;
      return operandWords(last) == 1 && ScriptOpTables::kOperandTable.letters[file][0] == 'T';
   }

   /// True when the row of op is the pieces one after another: a file
   /// opcode stands for itself, a fused one for its row (a step that does
   /// the work of the steps it joins).
   constexpr bool spells(U32 op, std::initializer_list<U32> pieces)
   {
      U32 k = 0;
      for (U32 piece : pieces)
      {
         U32 n = piece >= OP_FusedFirst ? fusedRunLength(piece) : 1;
         for (U32 i = 0; i < n; i++, k++)
            if (k >= fusedRunLength(op) || fusedRunOp(op, k) != (piece >= OP_FusedFirst ? fusedRunOp(piece, i) : piece))
               return false;
      }
      return k == fusedRunLength(op);
   }
}

/// The word of an operand found by what it is, not by where it stands:
/// operand `Operand` of the Nth opcode `RunOp` (FusedRuns::SelectVariable,
/// PushFloat, SelectField...) in Op's row, counted from the word after the
/// fused opcode as kFusedOperandAt counts.  A row without that opcode, or
/// an opcode without that operand, does not compile: each step's operand
/// reads are tied to its row.
template <U32 Op, U32 RunOp, U32 Nth = 0, U32 Operand = 0> struct FusedOperandOf
{
   static constexpr U32 k = FusedRuns::find(Op, RunOp, Nth);
   static_assert(k < fusedRunLength(Op), "the fused opcode's row holds that opcode");
   static_assert(Operand < FusedRuns::operandWords(fusedRunOp(Op, k < fusedRunLength(Op) ? k : 0)),
                 "and that opcode has that operand");
   static constexpr U32 at = fusedOperandAt(Op, k, Operand);
};
template <U32 Op, U32 RunOp, U32 Nth = 0, U32 Operand = 0>
inline constexpr U32 kFusedOperandOf = FusedOperandOf<Op, RunOp, Nth, Operand>::at;

/// The word of the jump target of a compare-and-jump step: the operand of
/// its row's last opcode, which must be a jump.
template <U32 Op> struct FusedTargetOf
{
   static_assert(FusedRuns::endsInJump(Op), "the fused opcode's row ends in a jump");
   static constexpr U32 at = fusedOperandAt(Op, fusedRunLength(Op) - 1);
};
template <U32 Op> inline constexpr U32 kFusedTargetOf = FusedTargetOf<Op>::at;

/// The opcode of CopyLocal's row at whose word the side table marks (1) a
/// run after which the code selects a variable anew before it reads the
/// object registers: the selection clears them, so the step leaves them.
inline constexpr U32 kCopyLocalSelectsAnewAt = fusedRunLength(OP_CopyLocal) - 1;

/// Every rewrite of an opcode word in code that may be running, one row
/// each: the opcode found there, the one written over it, and what the
/// operands then hold.  Besides these, the fuser writes each row's fused
/// opcode over the run's first file opcode (fuseRuns), and the debugger
/// writes Breakpoint over a line's first opcode and puts that opcode back.
/// Every writer goes through rewriteOpcode, which refuses any other pair:
/// the code then runs its opcode as it stands, which does what the
/// rewritten one would.
// clang-format off
#define SCRIPT_OP_REWRITES(REWRITE)                                                                \
   /* a tagged text's first run makes its tag once, in the text pool (operand unchanged) */        \
   REWRITE(PushTaggedText, PushText)                                                               \
   /* a call's first run: the namespace operand becomes its CodeBlock::CallSite */                 \
   REWRITE(CallResolve, Call)                                                                      \
   /* a number call's first run (markNumberCall): the frame's opcode and the kept arguments' */    \
   /* read no mark any more (slotInfo holds them: fusedOps.h, markNumberCall) */                   \
   REWRITE(ArgumentFramePush, NumberCallFramePush)                                                 \
   REWRITE(ArgumentFramePush, NamedMethodNumberFramePush)                                          \
   REWRITE(ArgumentFramePush, CheckedCallFramePush)                                                \
   REWRITE(ArgumentFramePush, LocalArgumentsCall)                                                  \
   REWRITE(ArgumentFramePush, LocalMethodCall)                                                     \
   REWRITE(FloatArgument, KeptFloatArgument)                                                       \
   REWRITE(NumberTextArgument, KeptNumberTextArgument)                                             \
   REWRITE(LoadLocalText, KeptLocalArgument)                                                       \
   REWRITE(LocalTextArgument, KeptLocalArgument)                                                   \
   REWRITE(ArgumentPush, KeptResultArgument)                                                       \
   /* a checked call whose callee runs apart begins as text from then on */                        \
   REWRITE(CheckedCallFramePush, ArgumentFramePush)                                                \
   REWRITE(LocalArgumentsCall, ArgumentFramePush)                                                  \
   /* a local's method call whose method never runs in the loop calls as text from then on */     \
   REWRITE(LocalMethodCall, ArgumentFramePush)                                                     \
   /* a call of an engine function with a views form (markViewCall) */                            \
   REWRITE(ArgumentFramePush, ViewCallFramePush)                                                   \
   REWRITE(ArgumentFramePush, ViewWaitingFramePush)                                                \
   REWRITE(LocalTextArgument, ViewLocalArgument)                                                   \
   REWRITE(IntArgument, ViewIntArgument)                                                           \
   REWRITE(FloatArgument, ViewFloatArgument)                                                       \
   REWRITE(NumberTextArgument, ViewNumberTextArgument)                                             \
   REWRITE(TextArgument, ViewTextArgument)                                                         \
   /* the fuser, once the indexed field's run behind a local's load is fused */                    \
   REWRITE(LoadLocalText, StoreLocalToIndexedField)
// clang-format on

namespace FusedRuns
{
   /// The rows of SCRIPT_OP_REWRITES.
   struct Rewrite
   {
      U32 from, to;
   };
   inline constexpr Rewrite kRewrites[] = {
#define SCRIPT_OP_REWRITE_ROW(from, to) { OP_##from, OP_##to },
      SCRIPT_OP_REWRITES(SCRIPT_OP_REWRITE_ROW)
#undef SCRIPT_OP_REWRITE_ROW
   };

   /// The run an opcode stands for begins with the run of `first` (a file
   /// opcode's run is the opcode itself).
   constexpr bool runBeginsWith(U32 op, U32 first)
   {
      U32 n = op >= OP_FusedFirst ? fusedRunLength(op) : 1, m = first >= OP_FusedFirst ? fusedRunLength(first) : 1;
      if (m > n)
         return false;
      for (U32 k = 0; k < m; k++)
         if ((op >= OP_FusedFirst ? fusedRunOp(op, k) : op) != (first >= OP_FusedFirst ? fusedRunOp(first, k) : first))
            return false;
      return true;
   }

   /// True when every rewrite keeps what the code stands for: one
   /// opcode's run begins the other's (the words after it stay as they
   /// were), or both are file opcodes of the same operands.
   constexpr bool rewritesKeepRuns()
   {
      for (const Rewrite& r : kRewrites)
      {
         bool files = r.from < OP_NoConversion && r.to < OP_NoConversion;
         if (files ? !ScriptOpTables::contains(ScriptOpTables::kOperands[r.from], ScriptOpTables::kOperands[r.to]) ||
                        ScriptOpTables::length(ScriptOpTables::kOperands[r.from]) !=
                           ScriptOpTables::length(ScriptOpTables::kOperands[r.to])
                   : !runBeginsWith(r.to, r.from) && !runBeginsWith(r.from, r.to))
            return false;
      }
      return true;
   }
   static_assert(rewritesKeepRuns(), "a rewrite keeps the run the code stands for");
}

/// Whether the opcode `from` may be rewritten into `to` where it stands: a
/// row of SCRIPT_OP_REWRITES, a file opcode into a fused opcode whose row
/// begins with it (the fuser), Breakpoint over any opcode and back (the
/// debugger), or the opcode itself.
constexpr bool scriptOpMayBecome(U32 from, U32 to)
{
   if (from == to || to == OP_Breakpoint || from == OP_Breakpoint)
      return true;
   if (from < OP_Breakpoint && to >= OP_FusedFirst && to < OP_FusedEnd && fusedRunOp(to, 0) == from)
      return true;
   for (const FusedRuns::Rewrite& r : FusedRuns::kRewrites)
      if (r.from == from && r.to == to)
         return true;
   return false;
}

/// Writes the opcode `to` over the word `word` when scriptOpMayBecome
/// allows it; false (the word unchanged) otherwise.
inline bool rewriteOpcode(CodeWord& word, U32 to)
{
   if (!scriptOpMayBecome(U32(word), to))
      return false;
   word = to;
   return true;
}

/// What the side table CodeBlock::slotInfo holds, by the file opcode whose
/// word it stands beside: SIDE(opcode, word, what), word the operand's index
/// (0 the first) or OpcodeWord for the opcode's own word (a fused opcode's
/// or a rewritten one's, standing where that file opcode stood).  Every
/// other word's entry is 0.
// clang-format off
#define SCRIPT_OP_SIDE_TABLE(SIDE)                                                                 \
   /* prepared bodies and the top level (prepareFunction, prepareForRun) */                        \
   SIDE(DeclareFunction, 0, "the body's slot count (at its entry point)")                          \
   SIDE(DeclareFunction, 1, "where the body's slot names begin in slotNames")                      \
   SIDE(DeclareFunction, 6, "each parameter's name, from here on: its slot + 1")                   \
   SIDE(SelectVariable, 0, "a local's name: its slot + 1")                                         \
   SIDE(SelectVariableForWrite, 0, "a local's name: its slot + 1")                                 \
   /* the fuser (fuseRuns) */                                                                      \
   SIDE(PushText, 0, "TextArgument's and ViewTextArgument's text: its length; "                    \
                     "NumberTextArgument's, ReturnNumberText's, "                                  \
                     "StoreNumberTextToNewObjectField's, SelectGlobalElementByLocalAndConstant's " \
                     "second index: the whole number it reads as")                                 \
   SIDE(PushIdentifier, 0, "IdentifierArgument's and an element's array name: its length")        \
   SIDE(TextAdvance, OpcodeWord, "after an element's array name: the array's row in "             \
                                 "globalArrayCache; SelectLocalObjectIndexedField's: the field's " \
                                 "DynamicFieldKey::stemInfo")                                     \
   SIDE(TextRewind, OpcodeWord, "SelectGlobalElementBy{Float,Int}'s, SelectGlobalElementPairBy-"   \
                                "Floats': how far back from the ToText the array's name is")      \
   SIDE(TextAdvanceWithUnderscore, OpcodeWord, "GlobalElementFirstIndexByFloat's: as the "         \
                                               "TextRewind's")                                    \
   SIDE(SelectVariable, OpcodeWord, "BeginTextAppend's: where its EndTextAppend is")               \
   SIDE(SelectVariableForWrite, OpcodeWord, "EndTextAppend's: 1, or 2 when the code after it may "  \
                                            "read the text its store leaves")                     \
   /* the interpreter's caches, made on a first run */                                            \
   SIDE(SelectField, 0, "a dynamic field site's index + 1 (CodeBlock::fieldSites)")                \
   SIDE(SelectFieldIndex, OpcodeWord, "an indexed field site's index + 1 (CodeBlock::fieldSites)") \
   SIDE(SelectObjectByText, OpcodeWord, "an object site's index + 1 (CodeBlock::objectSites)")     \
   SIDE(Call, 1, "a method call's site index + 1 (CodeBlock::methodSiteAt)")                       \
   /* number calls (markNumberCall in compiledEval.cpp) */                                         \
   SIDE(ArgumentFramePush, OpcodeWord, "the call's NumberCallMark (ViewCallFramePush's: ViewCall "  \
                                       "with its argument count and how far on the call is)")     \
   SIDE(IntToText, OpcodeWord, "ViewIntArgument's: ViewArgument, or for the last ViewLastArgument " \
                               "with how far on the call is")                                     \
   SIDE(FloatToText, OpcodeWord, "ViewFloatArgument's: as ViewIntArgument's")                      \
   SIDE(PushText, OpcodeWord, "ViewNumberTextArgument's, ViewTextArgument's: as ViewIntArgument's") \
   SIDE(SelectVariable, OpcodeWord, "ViewLocalArgument's: as ViewIntArgument's")                   \
   SIDE(FloatToText, OpcodeWord, "FloatArgument's: NumberArgumentKept, or KeptUnlessText + its "   \
                                 "index in a checked call")                                        \
   SIDE(PushText, OpcodeWord, "NumberTextArgument's: as FloatArgument's")                          \
   SIDE(PushIdentifier, OpcodeWord, "IdentifierArgument's, a method's object: NumberArgumentKept") \
   SIDE(PushIdentifier, OpcodeWord, "BeginGlobalElementByNumber's: the words of a first index "     \
                                    "that is a local, with the underscore after it (else 0)")     \
   SIDE(TextTerminateRewind, OpcodeWord, "after StoreLocalToGlobalElementByNumber's select: how "  \
                                         "far back its value's name is")                          \
   SIDE(SelectVariable, OpcodeWord, "LoadLocalText's, LocalTextArgument's in a checked call: "     \
                                    "KeptUnlessText + its index")                                  \
   SIDE(ArgumentPush, OpcodeWord, "after a call, its result in a checked call: KeptUnlessText + "  \
                                  "its index")                                                     \
   SIDE(ArgumentPush, OpcodeWord, "a views call's argument read onto the text stack: as "          \
                                  "ViewIntArgument's")                                             \
   SIDE(SelectVariable, OpcodeWord, "GlobalTextArgument's in a views call: as ViewIntArgument's")  \
   SIDE(CallResolve, OpcodeWord, "NumberCallBase + the argument count, with where the object or "  \
                                 "the frame is (a number call)")                                   \
   SIDE(Call, OpcodeWord, "the same")
// clang-format on

namespace FusedRuns
{
   constexpr S32 OpcodeWord = -1;
   /// True when every row of SCRIPT_OP_SIDE_TABLE names a word its opcode has.
   constexpr bool sideTableWordsExist()
   {
      struct Side
      {
         U32 op;
         S32 word;
      };
      constexpr Side sides[] = {
#define SCRIPT_OP_SIDE_ROW(op, word, what) { OP_##op, word },
         SCRIPT_OP_SIDE_TABLE(SCRIPT_OP_SIDE_ROW)
#undef SCRIPT_OP_SIDE_ROW
      };
      for (const Side& side : sides)
         if (side.op >= OP_NoConversion ||
             (side.word >= ScriptOpTables::kOperandTable.counts[side.op] && side.op != OP_DeclareFunction))
            return false;
      return true;
   }
   static_assert(sideTableWordsExist(), "each side table row names a word of its opcode");
}

/// What each file opcode does to the value stacks: its row in scriptOpList.h.
namespace ScriptOpEffects
{
   enum Text : U8
   {
      Keep,
      Read,
      Write,
      Frame,
      Levels,
   };
   enum Kind : U8
   {
      Numbers,
      Variables,
      Values,
      Effects,
   };
   struct Effect
   {
      U8 intsTaken, intsLeft, floatsTaken, floatsLeft;
      Text text;
      Kind kind;
   };
   inline constexpr Effect kEffects[] = {
#define SCRIPT_OP_EFFECT_ROW(name, operands, intsTaken, intsLeft, floatsTaken, floatsLeft, text, kind) \
   { intsTaken, intsLeft, floatsTaken, floatsLeft, text, kind },
      SCRIPT_OPS(SCRIPT_OP_EFFECT_ROW, SCRIPT_OP_SKIP)
#undef SCRIPT_OP_EFFECT_ROW
   };
   static_assert(sizeof(kEffects) / sizeof(kEffects[0]) == OP_NoConversion + 1, "one stack effect per file opcode");

   constexpr bool kindsKeepTexts()
   {
      for (const Effect& e : kEffects)
         if ((e.kind == Numbers || e.kind == Variables) && e.text != Keep)
            return false;
      return true;
   }
   static_assert(kindsKeepTexts(), "an opcode that works numbers or number variables leaves the texts");

   constexpr const Effect& of(U32 op)
   {
      return kEffects[op < OP_NoConversion ? op : OP_NoConversion];
   }
}

/// The opcode only works the int and float stacks, reading variables at
/// most: the text stack and every variable stay as they were.
constexpr bool scriptOpOnlyNumbers(U32 op)
{
   return ScriptOpEffects::of(op).kind == ScriptOpEffects::Numbers;
}

/// The same, and it drops no value: the opcodes an index worked out by
/// numbers alone is made of.
constexpr bool scriptOpMakesNumbers(U32 op)
{
   const ScriptOpEffects::Effect& e = ScriptOpEffects::of(op);
   return scriptOpOnlyNumbers(op) && (e.intsLeft + e.floatsLeft > 0 || e.intsTaken + e.floatsTaken == 0);
}

/// The opcode works numbers and stores them into variables at most: the
/// text stack stays as it was.
constexpr bool scriptOpKeepsTexts(U32 op)
{
   return scriptOpOnlyNumbers(op) || ScriptOpEffects::of(op).kind == ScriptOpEffects::Variables;
}

/// The opcode reads or writes the current text and nothing below it, and
/// changes nothing else.
constexpr bool scriptOpWorksCurrentText(U32 op)
{
   const ScriptOpEffects::Effect& e = ScriptOpEffects::of(op);
   return e.kind == ScriptOpEffects::Values && (e.text == ScriptOpEffects::Read || e.text == ScriptOpEffects::Write);
}

/// The opcode begins a new current text without reading the one there.  A
/// doc text counts too: it stands only before a declaration, which reads no
/// text left.
constexpr bool scriptOpWritesNewText(U32 op)
{
   const ScriptOpEffects::Effect& e = ScriptOpEffects::of(op);
   return (e.kind == ScriptOpEffects::Values && (e.text == ScriptOpEffects::Write || e.text == ScriptOpEffects::Frame)) ||
          op == OP_PushDocText;
}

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
