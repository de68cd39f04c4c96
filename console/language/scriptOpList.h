// scriptOpList.h -- every opcode of compiled script code, listed once: number, name and operands.
//
// SCRIPT_OPS(FILE_OP, FUSED_OP) expands one row per opcode, in opcode
// order; each user picks what it needs from the rows (scriptOps.h and
// fusedOps.h build the enums, names and operand tables from it, the
// interpreter its dispatch table).  A row's place is its number:
//
//   FILE_OP(name, operands)   opcodes 0..82.  Their numbers are part of the
//                             compiled file format (version 41): a row is
//                             never moved or removed, only added before
//                             NoConversion together with a new file version.
//   FUSED_OP(name, (run))     in-memory opcodes after NoConversion: one word
//                             standing for the run of file opcodes listed
//                             (see fusedOps.h).  The rest of the run stays in
//                             the code, so a walker steps over a fused opcode
//                             as over the run's first.  The list is the one
//                             statement of the run: the fuser matches it and
//                             the steps find their operands by it
//                             (fusedRunWords, fusedOperandAt).  A run that
//                             may go on (a field read or store after the
//                             indexed field's selection) lists the part it
//                             always has.  Where a run admits one of a few
//                             opcodes of one width it says Any... (the
//                             places of FusedRuns::RunOp, fusedOps.h).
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
   FILE_OP(DeclareFunction,              "IiiWTW")                                                 \
   /* i parent, W datablock, W internal name, W message, T where a failed creation goes */        \
   FILE_OP(CreateObject,                 "iWWWT")                                                  \
   FILE_OP(AddObject,                    "W")    /* at root */                                     \
   FILE_OP(EndObject,                    "W")    /* keep */                                        \
   FILE_OP(JumpIfFloatZero,              "T")                                                      \
   FILE_OP(JumpIfIntZero,                "T")                                                      \
   FILE_OP(JumpIfFloatNonZero,           "T")                                                      \
   FILE_OP(JumpIfIntNonZero,             "T")                                                      \
   FILE_OP(JumpIfIntZeroKeep,            "T")                                                      \
   FILE_OP(JumpIfIntNonZeroKeep,         "T")                                                      \
   FILE_OP(Jump,                         "T")    /* 10 */                                          \
   FILE_OP(Return,                       "")                                                       \
   FILE_OP(FloatEqual,                   "")                                                       \
   FILE_OP(FloatGreater,                 "")                                                       \
   FILE_OP(FloatGreaterEqual,            "")                                                       \
   FILE_OP(FloatLess,                    "")                                                       \
   FILE_OP(FloatLessEqual,               "")                                                       \
   FILE_OP(FloatNotEqual,                "")                                                       \
   FILE_OP(IntXor,                       "")                                                       \
   FILE_OP(IntRemainder,                 "")                                                       \
   FILE_OP(IntBitAnd,                    "")     /* 20 */                                          \
   FILE_OP(IntBitOr,                     "")                                                       \
   FILE_OP(IntLogicalNot,                "")                                                       \
   FILE_OP(FloatLogicalNot,              "")                                                       \
   FILE_OP(IntComplement,                "")                                                       \
   FILE_OP(IntShiftRight,                "")                                                       \
   FILE_OP(IntShiftLeft,                 "")                                                       \
   FILE_OP(IntLogicalAnd,                "")                                                       \
   FILE_OP(IntLogicalOr,                 "")                                                       \
   FILE_OP(FloatAdd,                     "")                                                       \
   FILE_OP(FloatSubtract,                "")     /* 30 */                                          \
   FILE_OP(FloatMultiply,                "")                                                       \
   FILE_OP(FloatDivide,                  "")                                                       \
   FILE_OP(FloatNegate,                  "")                                                       \
   FILE_OP(SelectVariable,               "I")                                                      \
   FILE_OP(SelectVariableForWrite,       "I")                                                      \
   FILE_OP(SelectVariableByText,         "")                                                       \
   FILE_OP(SelectVariableByTextForWrite, "")                                                       \
   FILE_OP(LoadVariableInt,              "")                                                       \
   FILE_OP(LoadVariableFloat,            "")                                                       \
   FILE_OP(LoadVariableText,             "")     /* 40 */                                          \
   FILE_OP(StoreVariableInt,             "")                                                       \
   FILE_OP(StoreVariableFloat,           "")                                                       \
   FILE_OP(StoreVariableText,            "")                                                       \
   FILE_OP(SelectObjectByText,           "")                                                       \
   FILE_OP(SelectNewObject,              "")                                                       \
   FILE_OP(FindChildByInternalName,      "W")    /* recursive */                                   \
   FILE_OP(SelectField,                  "I")                                                      \
   FILE_OP(SelectFieldIndex,             "")                                                       \
   FILE_OP(LoadFieldInt,                 "")                                                       \
   FILE_OP(LoadFieldFloat,               "")     /* 50 */                                          \
   FILE_OP(LoadFieldText,                "")                                                       \
   FILE_OP(StoreFieldInt,                "")                                                       \
   FILE_OP(StoreFieldFloat,              "")                                                       \
   FILE_OP(StoreFieldText,               "")                                                       \
   FILE_OP(TextToInt,                    "")                                                       \
   FILE_OP(TextToFloat,                  "")                                                       \
   FILE_OP(TextToNothing,                "")                                                       \
   FILE_OP(FloatToInt,                   "")                                                       \
   FILE_OP(FloatToText,                  "")                                                       \
   FILE_OP(FloatToNothing,               "")     /* 60 */                                          \
   FILE_OP(IntToFloat,                   "")                                                       \
   FILE_OP(IntToText,                    "")                                                       \
   FILE_OP(IntToNothing,                 "")                                                       \
   FILE_OP(PushInt,                      "W")    /* value, zero-extended */                        \
   FILE_OP(PushFloat,                    "F")                                                      \
   FILE_OP(PushTaggedText,               "S")                                                      \
   FILE_OP(PushText,                     "S")                                                      \
   FILE_OP(PushDocText,                  "S")                                                      \
   FILE_OP(PushIdentifier,               "I")                                                      \
   /* I function, i namespace (in memory: the resolved site), W call kind */                      \
   FILE_OP(CallResolve,                  "IiW")  /* 70 */                                          \
   FILE_OP(Call,                         "IiW")                                                    \
   FILE_OP(TextAdvance,                  "")                                                       \
   FILE_OP(TextAdvanceWithChar,          "W")    /* character */                                   \
   FILE_OP(TextAdvanceWithUnderscore,    "")                                                       \
   FILE_OP(TextAdvanceWithNul,           "")                                                       \
   FILE_OP(TextRewind,                   "")                                                       \
   FILE_OP(TextTerminateRewind,          "")                                                       \
   FILE_OP(TextCompare,                  "")                                                       \
   FILE_OP(ArgumentPush,                 "")                                                       \
   FILE_OP(ArgumentFramePush,            "")     /* 80 */                                          \
   /* set in memory by the debugger over a line's first opcode; never in a file */                \
   FILE_OP(Breakpoint,                   "")                                                       \
   /* never emitted as code: "no conversion", and ends a run like Return */                       \
   FILE_OP(NoConversion,                 "")     /* 82 */                                          \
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
   FUSED_OP(BeginTextAppend, (SelectVariable, LoadVariableText, TextAdvance), TextAppend, 3,       \
            Nothing)                                                                               \
   FUSED_OP(BeginTextAppendWithChar, (SelectVariable, LoadVariableText, TextAdvanceWithChar),      \
            TextAppend, 3, Nothing)                                                                \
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
            FirstLocal, 1, Nothing)
// clang-format on

/// Expands to nothing: for the rows a user of SCRIPT_OPS skips.
#define SCRIPT_OP_SKIP(...)
