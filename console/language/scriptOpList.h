// scriptOpList.h -- every opcode of compiled script code, listed once: number, name, operands, what it does to the stacks; for a fused one its run, guard and priority.
//
// SCRIPT_OPS(FILE_OP, FUSED_OP) expands one row per opcode, in opcode
// order; each user picks what it needs from the rows (scriptOps.h and
// fusedOps.h build the enums, names, operand and stack-effect tables from
// it, fusedMatch.cpp the fuser's rows, the interpreter its dispatch table).
// A row's place is its number:
//
//   FILE_OP(name, operands,       opcodes 0..82.  Their numbers are part of
//           ints taken, ints left,  the compiled file format (version 41): a
//           floats taken, floats    row is never moved or removed, only
//           left, text, kind)       added before NoConversion together with
//                                   a new file version.  The opcode word is
//                                   read as a byte (OP_FusedEnd <= 256), so
//                                   file and fused opcodes share 256 numbers.
//   FUSED_OP(name, (run), guard,  in-memory opcodes after NoConversion: one
//            priority, after)       word standing for the run of file opcodes
//                                   listed (see fusedOps.h).  The rest of
//                                   the run stays in the code, so a walker
//                                   steps over a fused opcode as over the
//                                   run's first.  The list is the one
//                                   statement of the run: the fuser matches
//                                   it and the steps find their operands by
//                                   it (fusedRunWords, fusedOperandAt).  A
//                                   run that may go on (a field read or
//                                   store after the indexed field's
//                                   selection) lists the part it always has
//                                   and says what follows in `after`.  Where
//                                   a run admits one of a few opcodes of one
//                                   width it says Any... (the places of
//                                   FusedRuns::RunOp, fusedOps.h).
//
// A fused row's guard, priority and after are the fuser's choice
// (fusedMatch.h): among the rows that begin with the same file opcode the
// higher priority (0..2) is tried first, equal ones in row order, and the
// first whose run lies ahead, crosses no line position and whose guard (a
// function of fusedMatch.cpp's FusedGuards) accepts is written.  `Rewrite`
// rows are never matched: a row of SCRIPT_OP_REWRITES writes them.  `after`
// is Nothing, or FieldAccess: the step also takes the field load or store
// that follows its run.
//
// A file opcode's stack effect: how many values it takes from and leaves on
// the int and float stacks (its usual form: AddObject leaves the id it adds
// at the root, EndObject drops it unless told to keep it; a Keep jump
// leaves its int when it jumps), what it does to the text stack, and its
// kind (the lists the fuser and the text-append walk use come from these,
// fusedOps.h):
//
//   text   Keep    the text stack untouched
//          Read    reads the current text, nothing below it
//          Write   writes a new current text without reading the one there
//          Frame   begins a text frame: the current text is not read
//          Levels  works the levels below the current text (advances,
//                  rewinds, arguments, calls)
//   kind   Numbers    only works the int and float stacks, reading
//                     variables at most
//          Variables  selects a variable for writing or stores a number
//                     into it, and nothing else
//          Values     works the value stacks, texts too, reading variables
//                     at most
//          Effects    anything else: selects or stores texts into variables,
//                     works objects, jumps, calls, returns, declares
//
// The operands of a file opcode, one letter per word that follows it:
//
//   W  plain word                  T  jump target (word index)
//   I  identifier (interned name,  S  text pool offset
//      filled at load)             F  float pool index
//   i  identifier that may be empty
//
// DeclareFunction adds one identifier per parameter after its six fixed
// operands; every other opcode has exactly the words its letters say.
#pragma once

// clang-format off
#define SCRIPT_OPS(FILE_OP, FUSED_OP)                                                              \
   /* I name, i namespace, i package, W has-body, T end, W parameter count */                     \
   FILE_OP(DeclareFunction,              "IiiWTW", 0, 0, 0, 0, Keep,   Effects)                    \
   /* i parent, W datablock, W internal name, W message, T where a failed creation goes */        \
   FILE_OP(CreateObject,                 "iWWWT",  0, 0, 0, 0, Levels, Effects)                    \
   FILE_OP(AddObject,                    "W",      0, 1, 0, 0, Keep,   Effects)   /* at root */    \
   FILE_OP(EndObject,                    "W",      1, 0, 0, 0, Keep,   Effects)   /* keep */       \
   FILE_OP(JumpIfFloatZero,              "T",      0, 0, 1, 0, Keep,   Effects)                    \
   FILE_OP(JumpIfIntZero,                "T",      1, 0, 0, 0, Keep,   Effects)                    \
   FILE_OP(JumpIfFloatNonZero,           "T",      0, 0, 1, 0, Keep,   Effects)                    \
   FILE_OP(JumpIfIntNonZero,             "T",      1, 0, 0, 0, Keep,   Effects)                    \
   FILE_OP(JumpIfIntZeroKeep,            "T",      1, 0, 0, 0, Keep,   Effects)                    \
   FILE_OP(JumpIfIntNonZeroKeep,         "T",      1, 0, 0, 0, Keep,   Effects)                    \
   FILE_OP(Jump,                         "T",      0, 0, 0, 0, Keep,   Effects)   /* 10 */         \
   FILE_OP(Return,                       "",       0, 0, 0, 0, Read,   Effects)                    \
   FILE_OP(FloatEqual,                   "",       0, 1, 2, 0, Keep,   Numbers)                    \
   FILE_OP(FloatGreater,                 "",       0, 1, 2, 0, Keep,   Numbers)                    \
   FILE_OP(FloatGreaterEqual,            "",       0, 1, 2, 0, Keep,   Numbers)                    \
   FILE_OP(FloatLess,                    "",       0, 1, 2, 0, Keep,   Numbers)                    \
   FILE_OP(FloatLessEqual,               "",       0, 1, 2, 0, Keep,   Numbers)                    \
   FILE_OP(FloatNotEqual,                "",       0, 1, 2, 0, Keep,   Numbers)                    \
   FILE_OP(IntXor,                       "",       2, 1, 0, 0, Keep,   Numbers)                    \
   FILE_OP(IntRemainder,                 "",       2, 1, 0, 0, Keep,   Numbers)                    \
   FILE_OP(IntBitAnd,                    "",       2, 1, 0, 0, Keep,   Numbers)   /* 20 */         \
   FILE_OP(IntBitOr,                     "",       2, 1, 0, 0, Keep,   Numbers)                    \
   FILE_OP(IntLogicalNot,                "",       1, 1, 0, 0, Keep,   Numbers)                    \
   FILE_OP(FloatLogicalNot,              "",       0, 1, 1, 0, Keep,   Numbers)                    \
   FILE_OP(IntComplement,                "",       1, 1, 0, 0, Keep,   Numbers)                    \
   FILE_OP(IntShiftRight,                "",       2, 1, 0, 0, Keep,   Numbers)                    \
   FILE_OP(IntShiftLeft,                 "",       2, 1, 0, 0, Keep,   Numbers)                    \
   FILE_OP(IntLogicalAnd,                "",       2, 1, 0, 0, Keep,   Numbers)                    \
   FILE_OP(IntLogicalOr,                 "",       2, 1, 0, 0, Keep,   Numbers)                    \
   FILE_OP(FloatAdd,                     "",       0, 0, 2, 1, Keep,   Numbers)                    \
   FILE_OP(FloatSubtract,                "",       0, 0, 2, 1, Keep,   Numbers)   /* 30 */         \
   FILE_OP(FloatMultiply,                "",       0, 0, 2, 1, Keep,   Numbers)                    \
   FILE_OP(FloatDivide,                  "",       0, 0, 2, 1, Keep,   Numbers)                    \
   FILE_OP(FloatNegate,                  "",       0, 0, 1, 1, Keep,   Numbers)                    \
   FILE_OP(SelectVariable,               "I",      0, 0, 0, 0, Keep,   Numbers)                    \
   FILE_OP(SelectVariableForWrite,       "I",      0, 0, 0, 0, Keep,   Variables)                  \
   FILE_OP(SelectVariableByText,         "",       0, 0, 0, 0, Read,   Values)                     \
   FILE_OP(SelectVariableByTextForWrite, "",       0, 0, 0, 0, Read,   Effects)                    \
   FILE_OP(LoadVariableInt,              "",       0, 1, 0, 0, Keep,   Numbers)                    \
   FILE_OP(LoadVariableFloat,            "",       0, 0, 0, 1, Keep,   Numbers)                    \
   FILE_OP(LoadVariableText,             "",       0, 0, 0, 0, Write,  Values)    /* 40 */         \
   FILE_OP(StoreVariableInt,             "",       1, 1, 0, 0, Keep,   Variables)                  \
   FILE_OP(StoreVariableFloat,           "",       0, 0, 1, 1, Keep,   Variables)                  \
   FILE_OP(StoreVariableText,            "",       0, 0, 0, 0, Read,   Effects)                    \
   FILE_OP(SelectObjectByText,           "",       0, 0, 0, 0, Read,   Effects)                    \
   FILE_OP(SelectNewObject,              "",       0, 0, 0, 0, Keep,   Effects)                    \
   FILE_OP(FindChildByInternalName,      "W",      0, 1, 0, 0, Read,   Effects)   /* recursive */  \
   FILE_OP(SelectField,                  "I",      0, 0, 0, 0, Keep,   Effects)                    \
   FILE_OP(SelectFieldIndex,             "",       0, 0, 0, 0, Read,   Effects)                    \
   FILE_OP(LoadFieldInt,                 "",       0, 1, 0, 0, Keep,   Effects)                    \
   FILE_OP(LoadFieldFloat,               "",       0, 0, 0, 1, Keep,   Effects)   /* 50 */         \
   FILE_OP(LoadFieldText,                "",       0, 0, 0, 0, Write,  Effects)                    \
   FILE_OP(StoreFieldInt,                "",       1, 1, 0, 0, Write,  Effects)                    \
   FILE_OP(StoreFieldFloat,              "",       0, 0, 1, 1, Write,  Effects)                    \
   FILE_OP(StoreFieldText,               "",       0, 0, 0, 0, Read,   Effects)                    \
   FILE_OP(TextToInt,                    "",       0, 1, 0, 0, Read,   Values)                     \
   FILE_OP(TextToFloat,                  "",       0, 0, 0, 1, Read,   Values)                     \
   FILE_OP(TextToNothing,                "",       0, 0, 0, 0, Read,   Values)                     \
   FILE_OP(FloatToInt,                   "",       0, 1, 1, 0, Keep,   Numbers)                    \
   FILE_OP(FloatToText,                  "",       0, 0, 1, 0, Write,  Values)                     \
   FILE_OP(FloatToNothing,               "",       0, 0, 1, 0, Keep,   Numbers)   /* 60 */         \
   FILE_OP(IntToFloat,                   "",       1, 0, 0, 1, Keep,   Numbers)                    \
   FILE_OP(IntToText,                    "",       1, 0, 0, 0, Write,  Values)                     \
   FILE_OP(IntToNothing,                 "",       1, 0, 0, 0, Keep,   Numbers)                    \
   /* W value, zero-extended */                                                                    \
   FILE_OP(PushInt,                      "W",      0, 1, 0, 0, Keep,   Numbers)                    \
   FILE_OP(PushFloat,                    "F",      0, 0, 0, 1, Keep,   Numbers)                    \
   FILE_OP(PushTaggedText,               "S",      0, 0, 0, 0, Write,  Values)                     \
   FILE_OP(PushText,                     "S",      0, 0, 0, 0, Write,  Values)                     \
   FILE_OP(PushDocText,                  "S",      0, 0, 0, 0, Keep,   Effects)                    \
   FILE_OP(PushIdentifier,               "I",      0, 0, 0, 0, Write,  Values)                     \
   /* I function, i namespace (in memory: the resolved site), W call kind */                      \
   FILE_OP(CallResolve,                  "IiW",    0, 0, 0, 0, Levels, Effects)   /* 70 */         \
   FILE_OP(Call,                         "IiW",    0, 0, 0, 0, Levels, Effects)                    \
   FILE_OP(TextAdvance,                  "",       0, 0, 0, 0, Levels, Values)                     \
   FILE_OP(TextAdvanceWithChar,          "W",      0, 0, 0, 0, Levels, Values)    /* character */  \
   FILE_OP(TextAdvanceWithUnderscore,    "",       0, 0, 0, 0, Levels, Values)                     \
   FILE_OP(TextAdvanceWithNul,           "",       0, 0, 0, 0, Levels, Values)                     \
   FILE_OP(TextRewind,                   "",       0, 0, 0, 0, Levels, Values)                     \
   FILE_OP(TextTerminateRewind,          "",       0, 0, 0, 0, Levels, Values)                     \
   FILE_OP(TextCompare,                  "",       0, 1, 0, 0, Levels, Values)                     \
   FILE_OP(ArgumentPush,                 "",       0, 0, 0, 0, Levels, Values)                     \
   FILE_OP(ArgumentFramePush,            "",       0, 0, 0, 0, Frame,  Values)    /* 80 */         \
   /* set in memory by the debugger over a line's first opcode; never in a file */                \
   FILE_OP(Breakpoint,                   "",       0, 0, 0, 0, Keep,   Effects)                    \
   /* never emitted as code: "no conversion", and ends a run like Return */                       \
   FILE_OP(NoConversion,                 "",       0, 0, 0, 0, Keep,   Effects)   /* 82 */         \
                                                                                                   \
   FUSED_OP(LoadLocalInt, (SelectVariable, LoadVariableInt), FirstLocal, 0, Nothing)               \
   FUSED_OP(LoadLocalFloat, (SelectVariable, LoadVariableFloat), FirstLocal, 0, Nothing)           \
   FUSED_OP(LoadLocalText, (SelectVariable, LoadVariableText), FirstLocal, 0, Nothing)             \
   FUSED_OP(StoreLocalInt, (SelectVariableForWrite, StoreVariableInt), FirstLocal, 0, Nothing)     \
   FUSED_OP(StoreLocalFloat, (SelectVariableForWrite, StoreVariableFloat), FirstLocal, 0, Nothing) \
   FUSED_OP(StoreLocalText, (SelectVariableForWrite, StoreVariableText), FirstLocal, 0, Nothing)   \
   FUSED_OP(StoreLocalIntPop, (SelectVariableForWrite, StoreVariableInt, IntToNothing),            \
            FirstLocal, 1, Nothing)                                                                \
   FUSED_OP(StoreLocalFloatPop, (SelectVariableForWrite, StoreVariableFloat, FloatToNothing),      \
            FirstLocal, 1, Nothing)                                                                \
   FUSED_OP(StoreLocalTextPop, (SelectVariableForWrite, StoreVariableText, TextToNothing),         \
            FirstLocal, 1, Nothing)                                                                \
   FUSED_OP(AddToLocalFloat, (PushFloat, SelectVariableForWrite, LoadVariableFloat, FloatAdd,      \
            StoreVariableFloat, FloatToNothing), LocalOrGlobal, 1, Nothing)                        \
   FUSED_OP(SubtractFromLocalFloat, (PushFloat, SelectVariableForWrite, LoadVariableFloat,         \
            FloatSubtract, StoreVariableFloat, FloatToNothing), LocalOrGlobal, 1, Nothing)         \
   FUSED_OP(LocalFloatAddConst, (PushFloat, SelectVariable, LoadVariableFloat, FloatAdd),          \
            FirstLocal, 1, Nothing)                                                                \
   FUSED_OP(LocalFloatSubtractConst, (PushFloat, SelectVariable, LoadVariableFloat,                \
            FloatSubtract), FirstLocal, 1, Nothing)                                                \
   FUSED_OP(LocalFloatMultiplyConst, (PushFloat, SelectVariable, LoadVariableFloat,                \
            FloatMultiply), FirstLocal, 1, Nothing)                                                \
   FUSED_OP(LocalFloatDivideConst, (PushFloat, SelectVariable, LoadVariableFloat, FloatDivide),    \
            FirstLocal, 1, Nothing)                                                                \
   FUSED_OP(FloatArgument, (FloatToText, ArgumentPush), Always, 1, Nothing)                        \
   FUSED_OP(IntArgument, (IntToText, ArgumentPush), Always, 1, Nothing)                            \
   FUSED_OP(JumpIfFloatEqual, (FloatEqual, JumpIfIntNonZero), Always, 1, Nothing)                  \
   FUSED_OP(JumpIfFloatGreater, (FloatGreater, JumpIfIntNonZero), Always, 1, Nothing)              \
   FUSED_OP(JumpIfFloatGreaterEqual, (FloatGreaterEqual, JumpIfIntNonZero), Always, 1, Nothing)    \
   FUSED_OP(JumpIfFloatLess, (FloatLess, JumpIfIntNonZero), Always, 1, Nothing)                    \
   FUSED_OP(JumpIfFloatLessEqual, (FloatLessEqual, JumpIfIntNonZero), Always, 1, Nothing)          \
   FUSED_OP(JumpIfFloatNotEqual, (FloatNotEqual, JumpIfIntNonZero), Always, 1, Nothing)            \
   FUSED_OP(JumpUnlessFloatEqual, (FloatEqual, JumpIfIntZero), Always, 1, Nothing)                 \
   FUSED_OP(JumpUnlessFloatGreater, (FloatGreater, JumpIfIntZero), Always, 1, Nothing)             \
   FUSED_OP(JumpUnlessFloatGreaterEqual, (FloatGreaterEqual, JumpIfIntZero), Always, 1, Nothing)   \
   FUSED_OP(JumpUnlessFloatLess, (FloatLess, JumpIfIntZero), Always, 1, Nothing)                   \
   FUSED_OP(JumpUnlessFloatLessEqual, (FloatLessEqual, JumpIfIntZero), Always, 1, Nothing)         \
   FUSED_OP(JumpUnlessFloatNotEqual, (FloatNotEqual, JumpIfIntZero), Always, 1, Nothing)           \
   FUSED_OP(JumpIfLocalFloatEqual, (PushFloat, SelectVariable, LoadVariableFloat, FloatEqual,      \
            JumpIfIntNonZero), FirstLocal, 1, Nothing)                                             \
   FUSED_OP(JumpIfLocalFloatGreater, (PushFloat, SelectVariable, LoadVariableFloat, FloatGreater,  \
            JumpIfIntNonZero), FirstLocal, 1, Nothing)                                             \
   FUSED_OP(JumpIfLocalFloatGreaterEqual, (PushFloat, SelectVariable, LoadVariableFloat,           \
            FloatGreaterEqual, JumpIfIntNonZero), FirstLocal, 1, Nothing)                          \
   FUSED_OP(JumpIfLocalFloatLess, (PushFloat, SelectVariable, LoadVariableFloat, FloatLess,        \
            JumpIfIntNonZero), FirstLocal, 1, Nothing)                                             \
   FUSED_OP(JumpIfLocalFloatLessEqual, (PushFloat, SelectVariable, LoadVariableFloat,              \
            FloatLessEqual, JumpIfIntNonZero), FirstLocal, 1, Nothing)                             \
   FUSED_OP(JumpIfLocalFloatNotEqual, (PushFloat, SelectVariable, LoadVariableFloat,               \
            FloatNotEqual, JumpIfIntNonZero), FirstLocal, 1, Nothing)                              \
   FUSED_OP(JumpUnlessLocalFloatEqual, (PushFloat, SelectVariable, LoadVariableFloat, FloatEqual,  \
            JumpIfIntZero), FirstLocal, 1, Nothing)                                                \
   FUSED_OP(JumpUnlessLocalFloatGreater, (PushFloat, SelectVariable, LoadVariableFloat,            \
            FloatGreater, JumpIfIntZero), FirstLocal, 1, Nothing)                                  \
   FUSED_OP(JumpUnlessLocalFloatGreaterEqual, (PushFloat, SelectVariable, LoadVariableFloat,       \
            FloatGreaterEqual, JumpIfIntZero), FirstLocal, 1, Nothing)                             \
   FUSED_OP(JumpUnlessLocalFloatLess, (PushFloat, SelectVariable, LoadVariableFloat, FloatLess,    \
            JumpIfIntZero), FirstLocal, 1, Nothing)                                                \
   FUSED_OP(JumpUnlessLocalFloatLessEqual, (PushFloat, SelectVariable, LoadVariableFloat,          \
            FloatLessEqual, JumpIfIntZero), FirstLocal, 1, Nothing)                                \
   FUSED_OP(JumpUnlessLocalFloatNotEqual, (PushFloat, SelectVariable, LoadVariableFloat,           \
            FloatNotEqual, JumpIfIntZero), FirstLocal, 1, Nothing)                                 \
   FUSED_OP(LocalFloatAddTop, (SelectVariable, LoadVariableFloat, FloatAdd), FirstLocal, 1,        \
            Nothing)                                                                               \
   FUSED_OP(LocalFloatSubtractTop, (SelectVariable, LoadVariableFloat, FloatSubtract), FirstLocal, \
            1, Nothing)                                                                            \
   FUSED_OP(LocalFloatMultiplyTop, (SelectVariable, LoadVariableFloat, FloatMultiply), FirstLocal, \
            1, Nothing)                                                                            \
   FUSED_OP(LocalFloatDivideTop, (SelectVariable, LoadVariableFloat, FloatDivide), FirstLocal, 1,  \
            Nothing)                                                                               \
   FUSED_OP(FloatToIntRemainder, (FloatToInt, IntRemainder), Always, 1, Nothing)                   \
   FUSED_OP(SelectLocalObjectField, (SelectVariable, LoadVariableText, SelectObjectByText,         \
            SelectField), FirstLocal, 1, Nothing)                                                  \
   FUSED_OP(SelectLocalObjectIndexedField, (SelectVariable, LoadVariableText, TextAdvance,         \
            SelectVariable, LoadVariableText, SelectObjectByText, SelectField,                     \
            TextTerminateRewind, SelectFieldIndex), IndexedField, 2, FieldAccess)                  \
   FUSED_OP(ReturnFloat, (FloatToText, Return), Always, 1, Nothing)                                \
   FUSED_OP(ReturnLocal, (SelectVariable, LoadVariableText, Return), FirstLocal, 1, Nothing)       \
   FUSED_OP(LocalTextArgument, (SelectVariable, LoadVariableText, ArgumentPush), FirstLocal, 1,    \
            Nothing)                                                                               \
   FUSED_OP(TextArgument, (PushText, ArgumentPush), TextLength, 1, Nothing)                        \
   FUSED_OP(IdentifierArgument, (PushIdentifier, ArgumentPush), IdentifierLength, 1, Nothing)      \
   FUSED_OP(StoreFieldTextDone, (TextTerminateRewind, StoreFieldText, TextToNothing), Always, 1,   \
            Nothing)                                                                               \
   FUSED_OP(NumberTextArgument, (PushText, ArgumentPush), NumberText, 2, Nothing)                  \
   FUSED_OP(StoreFloatToLocalObjectField, (FloatToText, TextAdvance, SelectVariable,               \
            LoadVariableText, SelectObjectByText, SelectField, TextTerminateRewind,                \
            StoreFieldText, TextToNothing), FirstLocal, 1, Nothing)                                \
   FUSED_OP(LocalFloatAddLocal, (SelectVariable, LoadVariableFloat, SelectVariable,                \
            LoadVariableFloat, FloatAdd), FirstLocal, 1, Nothing)                                  \
   FUSED_OP(LocalFloatSubtractLocal, (SelectVariable, LoadVariableFloat, SelectVariable,           \
            LoadVariableFloat, FloatSubtract), FirstLocal, 1, Nothing)                             \
   FUSED_OP(LocalFloatMultiplyLocal, (SelectVariable, LoadVariableFloat, SelectVariable,           \
            LoadVariableFloat, FloatMultiply), FirstLocal, 1, Nothing)                             \
   FUSED_OP(LocalFloatDivideLocal, (SelectVariable, LoadVariableFloat, SelectVariable,             \
            LoadVariableFloat, FloatDivide), FirstLocal, 1, Nothing)                               \
   FUSED_OP(LocalFloatAddIntTop, (IntToFloat, SelectVariable, LoadVariableFloat, FloatAdd),        \
            FirstLocal, 1, Nothing)                                                                \
   FUSED_OP(LocalFloatSubtractIntTop, (IntToFloat, SelectVariable, LoadVariableFloat,              \
            FloatSubtract), FirstLocal, 1, Nothing)                                                \
   FUSED_OP(LocalFloatMultiplyIntTop, (IntToFloat, SelectVariable, LoadVariableFloat,              \
            FloatMultiply), FirstLocal, 1, Nothing)                                                \
   FUSED_OP(LocalFloatDivideIntTop, (IntToFloat, SelectVariable, LoadVariableFloat, FloatDivide),  \
            FirstLocal, 1, Nothing)                                                                \
   FUSED_OP(NumberCallFramePush, (ArgumentFramePush), Rewrite, 0, Nothing)                         \
   FUSED_OP(NamedMethodNumberFramePush, (ArgumentFramePush), Rewrite, 0, Nothing)                  \
   FUSED_OP(KeptFloatArgument, (FloatToText, ArgumentPush), Rewrite, 0, Nothing)                   \
   FUSED_OP(KeptNumberTextArgument, (PushText, ArgumentPush), Rewrite, 0, Nothing)                 \
   FUSED_OP(CheckedCallFramePush, (ArgumentFramePush), Rewrite, 0, Nothing)                        \
   FUSED_OP(KeptLocalArgument, (SelectVariable, LoadVariableText, ArgumentPush), Rewrite, 0,       \
            Nothing)                                                                               \
   FUSED_OP(KeptResultArgument, (ArgumentPush), Rewrite, 0, Nothing)                               \
   FUSED_OP(SelectGlobalElementByLocal, (PushIdentifier, TextAdvance, SelectVariable,              \
            LoadVariableText, TextRewind, SelectVariableByText), GlobalElement, 1, Nothing)        \
   FUSED_OP(SelectGlobalElementByLocalForWrite, (PushIdentifier, TextAdvance, SelectVariable,      \
            LoadVariableText, TextRewind, SelectVariableByTextForWrite), GlobalElement, 1,         \
            Nothing)                                                                               \
   FUSED_OP(StoreTextToGlobalElementByLocal, (TextAdvance, PushIdentifier, TextAdvance,            \
            SelectVariable, LoadVariableText, TextRewind, SelectVariableByTextForWrite,            \
            TextTerminateRewind, StoreVariableText), GlobalElementOfLocal, 1, Nothing)             \
   FUSED_OP(ReturnNumberText, (PushText, Return), NumberText, 1, Nothing)                          \
   FUSED_OP(JumpIfLocalFloatEqualLocal, (SelectVariable, LoadVariableFloat, SelectVariable,        \
            LoadVariableFloat, FloatEqual, JumpIfIntNonZero), FirstLocal, 1, Nothing)              \
   FUSED_OP(JumpIfLocalFloatGreaterLocal, (SelectVariable, LoadVariableFloat, SelectVariable,      \
            LoadVariableFloat, FloatGreater, JumpIfIntNonZero), FirstLocal, 1, Nothing)            \
   FUSED_OP(JumpIfLocalFloatGreaterEqualLocal, (SelectVariable, LoadVariableFloat, SelectVariable, \
            LoadVariableFloat, FloatGreaterEqual, JumpIfIntNonZero), FirstLocal, 1, Nothing)       \
   FUSED_OP(JumpIfLocalFloatLessLocal, (SelectVariable, LoadVariableFloat, SelectVariable,         \
            LoadVariableFloat, FloatLess, JumpIfIntNonZero), FirstLocal, 1, Nothing)               \
   FUSED_OP(JumpIfLocalFloatLessEqualLocal, (SelectVariable, LoadVariableFloat, SelectVariable,    \
            LoadVariableFloat, FloatLessEqual, JumpIfIntNonZero), FirstLocal, 1, Nothing)          \
   FUSED_OP(JumpIfLocalFloatNotEqualLocal, (SelectVariable, LoadVariableFloat, SelectVariable,     \
            LoadVariableFloat, FloatNotEqual, JumpIfIntNonZero), FirstLocal, 1, Nothing)           \
   FUSED_OP(JumpUnlessLocalFloatEqualLocal, (SelectVariable, LoadVariableFloat, SelectVariable,    \
            LoadVariableFloat, FloatEqual, JumpIfIntZero), FirstLocal, 1, Nothing)                 \
   FUSED_OP(JumpUnlessLocalFloatGreaterLocal, (SelectVariable, LoadVariableFloat, SelectVariable,  \
            LoadVariableFloat, FloatGreater, JumpIfIntZero), FirstLocal, 1, Nothing)               \
   FUSED_OP(JumpUnlessLocalFloatGreaterEqualLocal, (SelectVariable, LoadVariableFloat,             \
            SelectVariable, LoadVariableFloat, FloatGreaterEqual, JumpIfIntZero), FirstLocal, 1,   \
            Nothing)                                                                               \
   FUSED_OP(JumpUnlessLocalFloatLessLocal, (SelectVariable, LoadVariableFloat, SelectVariable,     \
            LoadVariableFloat, FloatLess, JumpIfIntZero), FirstLocal, 1, Nothing)                  \
   FUSED_OP(JumpUnlessLocalFloatLessEqualLocal, (SelectVariable, LoadVariableFloat,                \
            SelectVariable, LoadVariableFloat, FloatLessEqual, JumpIfIntZero), FirstLocal, 1,      \
            Nothing)                                                                               \
   FUSED_OP(JumpUnlessLocalFloatNotEqualLocal, (SelectVariable, LoadVariableFloat, SelectVariable, \
            LoadVariableFloat, FloatNotEqual, JumpIfIntZero), FirstLocal, 1, Nothing)              \
   FUSED_OP(LocalFloatAddTopRemainder, (SelectVariable, LoadVariableFloat, FloatAdd, FloatToInt,   \
            IntRemainder), FirstLocal, 2, Nothing)                                                 \
   FUSED_OP(LocalFloatSubtractTopRemainder, (SelectVariable, LoadVariableFloat, FloatSubtract,     \
            FloatToInt, IntRemainder), FirstLocal, 2, Nothing)                                     \
   FUSED_OP(LocalFloatMultiplyTopRemainder, (SelectVariable, LoadVariableFloat, FloatMultiply,     \
            FloatToInt, IntRemainder), FirstLocal, 2, Nothing)                                     \
   FUSED_OP(LocalFloatDivideTopRemainder, (SelectVariable, LoadVariableFloat, FloatDivide,         \
            FloatToInt, IntRemainder), FirstLocal, 2, Nothing)                                     \
   FUSED_OP(LocalFloatAddIntTopRemainder, (IntToFloat, SelectVariable, LoadVariableFloat,          \
            FloatAdd, FloatToInt, IntRemainder), FirstLocal, 2, Nothing)                           \
   FUSED_OP(LocalFloatSubtractIntTopRemainder, (IntToFloat, SelectVariable, LoadVariableFloat,     \
            FloatSubtract, FloatToInt, IntRemainder), FirstLocal, 2, Nothing)                      \
   FUSED_OP(LocalFloatMultiplyIntTopRemainder, (IntToFloat, SelectVariable, LoadVariableFloat,     \
            FloatMultiply, FloatToInt, IntRemainder), FirstLocal, 2, Nothing)                      \
   FUSED_OP(LocalFloatDivideIntTopRemainder, (IntToFloat, SelectVariable, LoadVariableFloat,       \
            FloatDivide, FloatToInt, IntRemainder), FirstLocal, 2, Nothing)                        \
   FUSED_OP(BeginGlobalElementByNumber, (PushIdentifier, TextAdvance), GlobalElementByNumber, 0,   \
            Nothing)                                                                               \
   FUSED_OP(SelectGlobalElementByFloat, (FloatToText, TextRewind, AnySelectByText),                \
            EndsGlobalElementByNumber, 1, Nothing)                                                 \
   FUSED_OP(SelectGlobalElementByInt, (IntToText, TextRewind, AnySelectByText),                    \
            EndsGlobalElementByNumber, 1, Nothing)                                                 \
   FUSED_OP(JumpKeepIfFloatEqual, (FloatEqual, JumpIfIntNonZeroKeep), Always, 1, Nothing)          \
   FUSED_OP(JumpKeepIfFloatGreater, (FloatGreater, JumpIfIntNonZeroKeep), Always, 1, Nothing)      \
   FUSED_OP(JumpKeepIfFloatGreaterEqual, (FloatGreaterEqual, JumpIfIntNonZeroKeep), Always, 1,     \
            Nothing)                                                                               \
   FUSED_OP(JumpKeepIfFloatLess, (FloatLess, JumpIfIntNonZeroKeep), Always, 1, Nothing)            \
   FUSED_OP(JumpKeepIfFloatLessEqual, (FloatLessEqual, JumpIfIntNonZeroKeep), Always, 1, Nothing)  \
   FUSED_OP(JumpKeepIfFloatNotEqual, (FloatNotEqual, JumpIfIntNonZeroKeep), Always, 1, Nothing)    \
   FUSED_OP(JumpKeepUnlessFloatEqual, (FloatEqual, JumpIfIntZeroKeep), Always, 1, Nothing)         \
   FUSED_OP(JumpKeepUnlessFloatGreater, (FloatGreater, JumpIfIntZeroKeep), Always, 1, Nothing)     \
   FUSED_OP(JumpKeepUnlessFloatGreaterEqual, (FloatGreaterEqual, JumpIfIntZeroKeep), Always, 1,    \
            Nothing)                                                                               \
   FUSED_OP(JumpKeepUnlessFloatLess, (FloatLess, JumpIfIntZeroKeep), Always, 1, Nothing)           \
   FUSED_OP(JumpKeepUnlessFloatLessEqual, (FloatLessEqual, JumpIfIntZeroKeep), Always, 1, Nothing) \
   FUSED_OP(JumpKeepUnlessFloatNotEqual, (FloatNotEqual, JumpIfIntZeroKeep), Always, 1, Nothing)   \
   FUSED_OP(JumpKeepIfLocalFloatEqual, (PushFloat, SelectVariable, LoadVariableFloat, FloatEqual,  \
            JumpIfIntNonZeroKeep), FirstLocal, 1, Nothing)                                         \
   FUSED_OP(JumpKeepIfLocalFloatGreater, (PushFloat, SelectVariable, LoadVariableFloat,            \
            FloatGreater, JumpIfIntNonZeroKeep), FirstLocal, 1, Nothing)                           \
   FUSED_OP(JumpKeepIfLocalFloatGreaterEqual, (PushFloat, SelectVariable, LoadVariableFloat,       \
            FloatGreaterEqual, JumpIfIntNonZeroKeep), FirstLocal, 1, Nothing)                      \
   FUSED_OP(JumpKeepIfLocalFloatLess, (PushFloat, SelectVariable, LoadVariableFloat, FloatLess,    \
            JumpIfIntNonZeroKeep), FirstLocal, 1, Nothing)                                         \
   FUSED_OP(JumpKeepIfLocalFloatLessEqual, (PushFloat, SelectVariable, LoadVariableFloat,          \
            FloatLessEqual, JumpIfIntNonZeroKeep), FirstLocal, 1, Nothing)                         \
   FUSED_OP(JumpKeepIfLocalFloatNotEqual, (PushFloat, SelectVariable, LoadVariableFloat,           \
            FloatNotEqual, JumpIfIntNonZeroKeep), FirstLocal, 1, Nothing)                          \
   FUSED_OP(JumpKeepUnlessLocalFloatEqual, (PushFloat, SelectVariable, LoadVariableFloat,          \
            FloatEqual, JumpIfIntZeroKeep), FirstLocal, 1, Nothing)                                \
   FUSED_OP(JumpKeepUnlessLocalFloatGreater, (PushFloat, SelectVariable, LoadVariableFloat,        \
            FloatGreater, JumpIfIntZeroKeep), FirstLocal, 1, Nothing)                              \
   FUSED_OP(JumpKeepUnlessLocalFloatGreaterEqual, (PushFloat, SelectVariable, LoadVariableFloat,   \
            FloatGreaterEqual, JumpIfIntZeroKeep), FirstLocal, 1, Nothing)                         \
   FUSED_OP(JumpKeepUnlessLocalFloatLess, (PushFloat, SelectVariable, LoadVariableFloat,           \
            FloatLess, JumpIfIntZeroKeep), FirstLocal, 1, Nothing)                                 \
   FUSED_OP(JumpKeepUnlessLocalFloatLessEqual, (PushFloat, SelectVariable, LoadVariableFloat,      \
            FloatLessEqual, JumpIfIntZeroKeep), FirstLocal, 1, Nothing)                            \
   FUSED_OP(JumpKeepUnlessLocalFloatNotEqual, (PushFloat, SelectVariable, LoadVariableFloat,       \
            FloatNotEqual, JumpIfIntZeroKeep), FirstLocal, 1, Nothing)                             \
   FUSED_OP(ConstFloatAddTop, (PushFloat, FloatAdd), Always, 1, Nothing)                           \
   FUSED_OP(ConstFloatSubtractTop, (PushFloat, FloatSubtract), Always, 1, Nothing)                 \
   FUSED_OP(ConstFloatMultiplyTop, (PushFloat, FloatMultiply), Always, 1, Nothing)                 \
   FUSED_OP(ConstFloatDivideTop, (PushFloat, FloatDivide), Always, 1, Nothing)                     \
   FUSED_OP(LocalsProductFloatAdd, (SelectVariable, LoadVariableFloat, SelectVariable,             \
            LoadVariableFloat, FloatMultiply, FloatAdd), FirstLocal, 2, Nothing)                   \
   FUSED_OP(LocalsProductFloatSubtract, (SelectVariable, LoadVariableFloat, SelectVariable,        \
            LoadVariableFloat, FloatMultiply, FloatSubtract), FirstLocal, 2, Nothing)              \
   FUSED_OP(LocalsProductFloatMultiply, (SelectVariable, LoadVariableFloat, SelectVariable,        \
            LoadVariableFloat, FloatMultiply, FloatMultiply), FirstLocal, 2, Nothing)              \
   FUSED_OP(LocalsProductFloatDivide, (SelectVariable, LoadVariableFloat, SelectVariable,          \
            LoadVariableFloat, FloatMultiply, FloatDivide), FirstLocal, 2, Nothing)                \
   FUSED_OP(FloatAddToLocal, (FloatAdd, SelectVariableForWrite, StoreVariableFloat,                \
            FloatToNothing), FirstLocal, 1, Nothing)                                               \
   FUSED_OP(FloatSubtractToLocal, (FloatSubtract, SelectVariableForWrite, StoreVariableFloat,      \
            FloatToNothing), FirstLocal, 1, Nothing)                                               \
   FUSED_OP(FloatMultiplyToLocal, (FloatMultiply, SelectVariableForWrite, StoreVariableFloat,      \
            FloatToNothing), FirstLocal, 1, Nothing)                                               \
   FUSED_OP(FloatDivideToLocal, (FloatDivide, SelectVariableForWrite, StoreVariableFloat,          \
            FloatToNothing), FirstLocal, 1, Nothing)                                               \
   FUSED_OP(LoadGlobalElementFloatByLocal, (PushIdentifier, TextAdvance, SelectVariable,           \
            LoadVariableText, TextRewind, SelectVariableByText, LoadVariableFloat), GlobalElement, \
            2, Nothing)                                                                            \
   FUSED_OP(StoreLocalToIndexedField, (SelectVariable, LoadVariableText, TextAdvance,              \
            SelectVariable, LoadVariableText, TextAdvance, SelectVariable, LoadVariableText,       \
            SelectObjectByText, SelectField, TextTerminateRewind, SelectFieldIndex,                \
            TextTerminateRewind, StoreFieldText, TextToNothing), Rewrite, 0, Nothing)              \
   FUSED_OP(StoreTextToNewObjectField, (TextAdvance, SelectNewObject, SelectField,                 \
            TextTerminateRewind, StoreFieldText, TextToNothing), Always, 1, Nothing)               \
   FUSED_OP(CompareTextToConst, (TextAdvanceWithNul, PushText, TextCompare), Always, 1, Nothing)   \
   FUSED_OP(StoreNumberTextToNewObjectField, (PushText, TextAdvance, SelectNewObject, SelectField, \
            TextTerminateRewind, StoreFieldText, TextToNothing), NumberText, 2, Nothing)           \
   FUSED_OP(StoreConstTextToNewObjectField, (PushText, TextAdvance, SelectNewObject, SelectField,  \
            TextTerminateRewind, StoreFieldText, TextToNothing), TextInPool, 1, Nothing)           \
   FUSED_OP(StoreIdentifierToNewObjectField, (PushIdentifier, TextAdvance, SelectNewObject,        \
            SelectField, TextTerminateRewind, StoreFieldText, TextToNothing), NamedIdentifier, 1,  \
            Nothing)                                                                               \
   FUSED_OP(CreateObjectOfConstants, (ArgumentFramePush, PushIdentifier, ArgumentPush,             \
            AnyPushName, ArgumentPush, CreateObject), ConstantObject, 1, Nothing)                  \
   FUSED_OP(LocalArgumentsCall, (ArgumentFramePush), Rewrite, 0, Nothing)                          \
   FUSED_OP(LocalMethodCall, (ArgumentFramePush), Rewrite, 0, Nothing)                             \
   FUSED_OP(StepLocalJumpIfLessLocal, (PushFloat, SelectVariableForWrite, LoadVariableFloat,       \
            FloatAdd, StoreVariableFloat, FloatToNothing, SelectVariable, LoadVariableFloat,       \
            SelectVariable, LoadVariableFloat, FloatLess, JumpIfIntNonZero), EveryLocal, 2,        \
            Nothing)                                                                               \
   FUSED_OP(StepLocalJumpIfLessConst, (PushFloat, SelectVariableForWrite, LoadVariableFloat,       \
            FloatAdd, StoreVariableFloat, FloatToNothing, PushFloat, SelectVariable,               \
            LoadVariableFloat, FloatLess, JumpIfIntNonZero), EveryLocal, 2, Nothing)               \
   FUSED_OP(GlobalTextArgument, (SelectVariable, LoadVariableText, ArgumentPush), GlobalVariable,  \
            1, Nothing)                                                                            \
   FUSED_OP(StoreLocalToGlobalElementByLocal, (SelectVariable, LoadVariableText, TextAdvance,      \
            PushIdentifier, TextAdvance, SelectVariable, LoadVariableText, TextRewind,             \
            SelectVariableByTextForWrite, TextTerminateRewind, StoreVariableText, TextToNothing),  \
            GlobalElementStore, 2, Nothing)                                                       \
   FUSED_OP(StoreLocalToLocalObjectField, (SelectVariable, LoadVariableText, TextAdvance,          \
            SelectVariable, LoadVariableText, SelectObjectByText, SelectField, TextTerminateRewind,  \
            StoreFieldText, TextToNothing), LocalCopy, 2, Nothing)                                 \
   FUSED_OP(StoreLocalToGlobalElementByNumber, (SelectVariable, LoadVariableText, TextAdvance,     \
            PushIdentifier, TextAdvance), GlobalElementStoreByNumber, 2, Nothing)                  \
   FUSED_OP(BeginTextAppend, (SelectVariable, LoadVariableText, TextAdvance), TextAppend, 2,       \
            Nothing)                                                                               \
   FUSED_OP(BeginTextAppendWithChar, (SelectVariable, LoadVariableText, TextAdvanceWithChar),      \
            TextAppend, 2, Nothing)                                                                \
   FUSED_OP(EndTextAppend, (SelectVariableForWrite, StoreVariableText, TextToNothing),             \
            TextAppendEnd, 2, Nothing)                                                             \
   FUSED_OP(SelectGlobalElementByLocalPair, (PushIdentifier, TextAdvance, SelectVariable,          \
            LoadVariableText, TextAdvanceWithUnderscore, SelectVariable, LoadVariableText,         \
            TextRewind, TextRewind, AnySelectByText), GlobalElementPair, 1, Nothing)               \
   FUSED_OP(SelectGlobalElementByNumberAndLocal, (TextAdvanceWithUnderscore, SelectVariable,       \
            LoadVariableText, TextRewind, TextRewind, AnySelectByText), FirstLocal, 1, Nothing)    \
   FUSED_OP(ArithmeticToLocalObjectField, (SelectVariable, LoadVariableText, SelectObjectByText,   \
            SelectField, LoadFieldFloat, AnyFloatArithmetic, StoreFieldFloat, FloatToNothing),     \
            FirstLocal, 2, Nothing)                                                                \
   FUSED_OP(JumpOnLocalObjectFieldFloat, (PushFloat, SelectVariable, LoadVariableText,             \
            SelectObjectByText, SelectField, LoadFieldFloat, AnyFloatComparison, AnyIntJump),      \
            FirstLocal, 1, Nothing)                                                                \
   FUSED_OP(ViewCallFramePush, (ArgumentFramePush), Rewrite, 0, Nothing)                           \
   FUSED_OP(ViewLocalArgument, (SelectVariable, LoadVariableText, ArgumentPush), Rewrite, 0,       \
            Nothing)                                                                               \
   FUSED_OP(ViewIntArgument, (IntToText, ArgumentPush), Rewrite, 0, Nothing)                       \
   FUSED_OP(ViewFloatArgument, (FloatToText, ArgumentPush), Rewrite, 0, Nothing)                   \
   FUSED_OP(ViewNumberTextArgument, (PushText, ArgumentPush), Rewrite, 0, Nothing)                 \
   FUSED_OP(ViewTextArgument, (PushText, ArgumentPush), Rewrite, 0, Nothing)                       \
   FUSED_OP(CopyLocal, (SelectVariable, LoadVariableText, SelectVariableForWrite,                  \
            StoreVariableText, TextToNothing), LocalCopy, 1, Nothing)                              \
   FUSED_OP(StoreVariableToLocal, (LoadVariableText, SelectVariableForWrite, StoreVariableText,    \
            TextToNothing), LocalCopy, 0, Nothing)                                                 \
   FUSED_OP(SelectGlobalElementByLocalAndConstant, (PushIdentifier, TextAdvance, SelectVariable,   \
            LoadVariableText, TextAdvanceWithUnderscore, PushText, TextRewind, TextRewind,         \
            AnySelectByText), GlobalElementPairConstant, 1, Nothing)                               \
   FUSED_OP(LocalsArithmeticToLocal, (SelectVariable, LoadVariableFloat, SelectVariable,           \
            LoadVariableFloat, AnyFloatArithmetic, SelectVariableForWrite, StoreVariableFloat,     \
            FloatToNothing), EveryLocal, 2, Nothing)                                               \
   FUSED_OP(GlobalElementFirstIndexByFloat, (FloatToText, TextAdvanceWithUnderscore),              \
            EndsGlobalElementByNumber, 1, Nothing)                                                 \
   FUSED_OP(SelectGlobalElementPairByFloats, (FloatToText, TextRewind, TextRewind,                 \
            AnySelectByText), EndsGlobalElementByNumber, 1, Nothing)                               \
   FUSED_OP(LocalObjectFieldToLocal, (SelectVariable, LoadVariableText, SelectObjectByText,        \
            SelectField, LoadFieldText, SelectVariableForWrite, StoreVariableText, TextToNothing), \
            LocalCopy, 2, Nothing)                                                                 \
   FUSED_OP(ViewWaitingFramePush, (ArgumentFramePush), Rewrite, 0, Nothing)
// clang-format on

/// Expands to nothing: for the rows a user of SCRIPT_OPS skips.
#define SCRIPT_OP_SKIP(...)
