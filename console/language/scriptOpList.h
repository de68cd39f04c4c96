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
   FUSED_OP(LoadLocalInt, (SelectVariable, LoadVariableInt))                                        \
   FUSED_OP(LoadLocalFloat, (SelectVariable, LoadVariableFloat))                                    \
   FUSED_OP(LoadLocalText, (SelectVariable, LoadVariableText))                                      \
   FUSED_OP(StoreLocalInt, (SelectVariableForWrite, StoreVariableInt))                              \
   FUSED_OP(StoreLocalFloat, (SelectVariableForWrite, StoreVariableFloat))                          \
   FUSED_OP(StoreLocalText, (SelectVariableForWrite, StoreVariableText))                            \
   FUSED_OP(StoreLocalIntPop, (SelectVariableForWrite, StoreVariableInt, IntToNothing))             \
   FUSED_OP(StoreLocalFloatPop, (SelectVariableForWrite, StoreVariableFloat, FloatToNothing))       \
   FUSED_OP(StoreLocalTextPop, (SelectVariableForWrite, StoreVariableText, TextToNothing))          \
   FUSED_OP(AddToLocalFloat, (PushFloat, SelectVariableForWrite, LoadVariableFloat, FloatAdd,       \
            StoreVariableFloat, FloatToNothing))                                                    \
   FUSED_OP(SubtractFromLocalFloat, (PushFloat, SelectVariableForWrite, LoadVariableFloat,          \
            FloatSubtract, StoreVariableFloat, FloatToNothing))                                     \
   FUSED_OP(LocalFloatAddConst, (PushFloat, SelectVariable, LoadVariableFloat, FloatAdd))           \
   FUSED_OP(LocalFloatSubtractConst, (PushFloat, SelectVariable, LoadVariableFloat,                 \
            FloatSubtract))                                                                         \
   FUSED_OP(LocalFloatMultiplyConst, (PushFloat, SelectVariable, LoadVariableFloat,                 \
            FloatMultiply))                                                                         \
   FUSED_OP(LocalFloatDivideConst, (PushFloat, SelectVariable, LoadVariableFloat, FloatDivide))     \
   FUSED_OP(FloatArgument, (FloatToText, ArgumentPush))                                             \
   FUSED_OP(IntArgument, (IntToText, ArgumentPush))                                                 \
   FUSED_OP(JumpIfFloatEqual, (FloatEqual, JumpIfIntNonZero))                                       \
   FUSED_OP(JumpIfFloatGreater, (FloatGreater, JumpIfIntNonZero))                                   \
   FUSED_OP(JumpIfFloatGreaterEqual, (FloatGreaterEqual, JumpIfIntNonZero))                         \
   FUSED_OP(JumpIfFloatLess, (FloatLess, JumpIfIntNonZero))                                         \
   FUSED_OP(JumpIfFloatLessEqual, (FloatLessEqual, JumpIfIntNonZero))                               \
   FUSED_OP(JumpIfFloatNotEqual, (FloatNotEqual, JumpIfIntNonZero))                                 \
   FUSED_OP(JumpUnlessFloatEqual, (FloatEqual, JumpIfIntZero))                                      \
   FUSED_OP(JumpUnlessFloatGreater, (FloatGreater, JumpIfIntZero))                                  \
   FUSED_OP(JumpUnlessFloatGreaterEqual, (FloatGreaterEqual, JumpIfIntZero))                        \
   FUSED_OP(JumpUnlessFloatLess, (FloatLess, JumpIfIntZero))                                        \
   FUSED_OP(JumpUnlessFloatLessEqual, (FloatLessEqual, JumpIfIntZero))                              \
   FUSED_OP(JumpUnlessFloatNotEqual, (FloatNotEqual, JumpIfIntZero))                                \
   FUSED_OP(JumpIfLocalFloatEqual, (PushFloat, SelectVariable, LoadVariableFloat, FloatEqual,       \
            JumpIfIntNonZero))                                                                      \
   FUSED_OP(JumpIfLocalFloatGreater, (PushFloat, SelectVariable, LoadVariableFloat,                 \
            FloatGreater, JumpIfIntNonZero))                                                        \
   FUSED_OP(JumpIfLocalFloatGreaterEqual, (PushFloat, SelectVariable, LoadVariableFloat,            \
            FloatGreaterEqual, JumpIfIntNonZero))                                                   \
   FUSED_OP(JumpIfLocalFloatLess, (PushFloat, SelectVariable, LoadVariableFloat, FloatLess,         \
            JumpIfIntNonZero))                                                                      \
   FUSED_OP(JumpIfLocalFloatLessEqual, (PushFloat, SelectVariable, LoadVariableFloat,               \
            FloatLessEqual, JumpIfIntNonZero))                                                      \
   FUSED_OP(JumpIfLocalFloatNotEqual, (PushFloat, SelectVariable, LoadVariableFloat,                \
            FloatNotEqual, JumpIfIntNonZero))                                                       \
   FUSED_OP(JumpUnlessLocalFloatEqual, (PushFloat, SelectVariable, LoadVariableFloat,               \
            FloatEqual, JumpIfIntZero))                                                             \
   FUSED_OP(JumpUnlessLocalFloatGreater, (PushFloat, SelectVariable, LoadVariableFloat,             \
            FloatGreater, JumpIfIntZero))                                                           \
   FUSED_OP(JumpUnlessLocalFloatGreaterEqual, (PushFloat, SelectVariable, LoadVariableFloat,        \
            FloatGreaterEqual, JumpIfIntZero))                                                      \
   FUSED_OP(JumpUnlessLocalFloatLess, (PushFloat, SelectVariable, LoadVariableFloat,                \
            FloatLess, JumpIfIntZero))                                                              \
   FUSED_OP(JumpUnlessLocalFloatLessEqual, (PushFloat, SelectVariable, LoadVariableFloat,           \
            FloatLessEqual, JumpIfIntZero))                                                         \
   FUSED_OP(JumpUnlessLocalFloatNotEqual, (PushFloat, SelectVariable, LoadVariableFloat,            \
            FloatNotEqual, JumpIfIntZero))                                                          \
   FUSED_OP(LocalFloatAddTop, (SelectVariable, LoadVariableFloat, FloatAdd))                        \
   FUSED_OP(LocalFloatSubtractTop, (SelectVariable, LoadVariableFloat, FloatSubtract))              \
   FUSED_OP(LocalFloatMultiplyTop, (SelectVariable, LoadVariableFloat, FloatMultiply))              \
   FUSED_OP(LocalFloatDivideTop, (SelectVariable, LoadVariableFloat, FloatDivide))                  \
   FUSED_OP(FloatToIntRemainder, (FloatToInt, IntRemainder))                                        \
   FUSED_OP(SelectLocalObjectField, (SelectVariable, LoadVariableText, SelectObjectByText,          \
            SelectField))                                                                           \
   FUSED_OP(SelectLocalObjectIndexedField, (SelectVariable, LoadVariableText, TextAdvance,          \
            SelectVariable, LoadVariableText, SelectObjectByText, SelectField,                      \
            TextTerminateRewind, SelectFieldIndex))                                                 \
   FUSED_OP(ReturnFloat, (FloatToText, Return))                                                     \
   FUSED_OP(ReturnLocal, (SelectVariable, LoadVariableText, Return))                                \
   FUSED_OP(LocalTextArgument, (SelectVariable, LoadVariableText, ArgumentPush))                    \
   FUSED_OP(TextArgument, (PushText, ArgumentPush))                                                 \
   FUSED_OP(IdentifierArgument, (PushIdentifier, ArgumentPush))                                     \
   FUSED_OP(StoreFieldTextDone, (TextTerminateRewind, StoreFieldText, TextToNothing))               \
   FUSED_OP(NumberTextArgument, (PushText, ArgumentPush))                                           \
   FUSED_OP(StoreFloatToLocalObjectField, (FloatToText, TextAdvance, SelectVariable,                \
            LoadVariableText, SelectObjectByText, SelectField, TextTerminateRewind,                 \
            StoreFieldText, TextToNothing))                                                         \
   FUSED_OP(LocalFloatAddLocal, (SelectVariable, LoadVariableFloat, SelectVariable,                 \
            LoadVariableFloat, FloatAdd))                                                           \
   FUSED_OP(LocalFloatSubtractLocal, (SelectVariable, LoadVariableFloat, SelectVariable,            \
            LoadVariableFloat, FloatSubtract))                                                      \
   FUSED_OP(LocalFloatMultiplyLocal, (SelectVariable, LoadVariableFloat, SelectVariable,            \
            LoadVariableFloat, FloatMultiply))                                                      \
   FUSED_OP(LocalFloatDivideLocal, (SelectVariable, LoadVariableFloat, SelectVariable,              \
            LoadVariableFloat, FloatDivide))                                                        \
   FUSED_OP(LocalFloatAddIntTop, (IntToFloat, SelectVariable, LoadVariableFloat, FloatAdd))         \
   FUSED_OP(LocalFloatSubtractIntTop, (IntToFloat, SelectVariable, LoadVariableFloat,               \
            FloatSubtract))                                                                         \
   FUSED_OP(LocalFloatMultiplyIntTop, (IntToFloat, SelectVariable, LoadVariableFloat,               \
            FloatMultiply))                                                                         \
   FUSED_OP(LocalFloatDivideIntTop, (IntToFloat, SelectVariable, LoadVariableFloat,                 \
            FloatDivide))                                                                           \
   FUSED_OP(NumberCallFramePush, (ArgumentFramePush))                                               \
   FUSED_OP(NamedMethodNumberFramePush, (ArgumentFramePush))                                        \
   FUSED_OP(KeptFloatArgument, (FloatToText, ArgumentPush))                                         \
   FUSED_OP(KeptNumberTextArgument, (PushText, ArgumentPush))                                       \
   FUSED_OP(CheckedCallFramePush, (ArgumentFramePush))                                              \
   FUSED_OP(KeptLocalArgument, (SelectVariable, LoadVariableText, ArgumentPush))                    \
   FUSED_OP(KeptResultArgument, (ArgumentPush))                                                     \
   FUSED_OP(SelectGlobalElementByLocal, (PushIdentifier, TextAdvance, SelectVariable,               \
            LoadVariableText, TextRewind, SelectVariableByText))                                    \
   FUSED_OP(SelectGlobalElementByLocalForWrite, (PushIdentifier, TextAdvance, SelectVariable,       \
            LoadVariableText, TextRewind, SelectVariableByTextForWrite))                            \
   FUSED_OP(StoreTextToGlobalElementByLocal, (TextAdvance, PushIdentifier, TextAdvance,             \
            SelectVariable, LoadVariableText, TextRewind, SelectVariableByTextForWrite,             \
            TextTerminateRewind, StoreVariableText))                                                \
   FUSED_OP(ReturnNumberText, (PushText, Return))                                                   \
   FUSED_OP(JumpIfLocalFloatEqualLocal, (SelectVariable, LoadVariableFloat, SelectVariable,         \
            LoadVariableFloat, FloatEqual, JumpIfIntNonZero))                                       \
   FUSED_OP(JumpIfLocalFloatGreaterLocal, (SelectVariable, LoadVariableFloat, SelectVariable,       \
            LoadVariableFloat, FloatGreater, JumpIfIntNonZero))                                     \
   FUSED_OP(JumpIfLocalFloatGreaterEqualLocal, (SelectVariable, LoadVariableFloat,                  \
            SelectVariable, LoadVariableFloat, FloatGreaterEqual, JumpIfIntNonZero))                \
   FUSED_OP(JumpIfLocalFloatLessLocal, (SelectVariable, LoadVariableFloat, SelectVariable,          \
            LoadVariableFloat, FloatLess, JumpIfIntNonZero))                                        \
   FUSED_OP(JumpIfLocalFloatLessEqualLocal, (SelectVariable, LoadVariableFloat,                     \
            SelectVariable, LoadVariableFloat, FloatLessEqual, JumpIfIntNonZero))                   \
   FUSED_OP(JumpIfLocalFloatNotEqualLocal, (SelectVariable, LoadVariableFloat, SelectVariable,      \
            LoadVariableFloat, FloatNotEqual, JumpIfIntNonZero))                                    \
   FUSED_OP(JumpUnlessLocalFloatEqualLocal, (SelectVariable, LoadVariableFloat,                     \
            SelectVariable, LoadVariableFloat, FloatEqual, JumpIfIntZero))                          \
   FUSED_OP(JumpUnlessLocalFloatGreaterLocal, (SelectVariable, LoadVariableFloat,                   \
            SelectVariable, LoadVariableFloat, FloatGreater, JumpIfIntZero))                        \
   FUSED_OP(JumpUnlessLocalFloatGreaterEqualLocal, (SelectVariable, LoadVariableFloat,              \
            SelectVariable, LoadVariableFloat, FloatGreaterEqual, JumpIfIntZero))                   \
   FUSED_OP(JumpUnlessLocalFloatLessLocal, (SelectVariable, LoadVariableFloat, SelectVariable,      \
            LoadVariableFloat, FloatLess, JumpIfIntZero))                                           \
   FUSED_OP(JumpUnlessLocalFloatLessEqualLocal, (SelectVariable, LoadVariableFloat,                 \
            SelectVariable, LoadVariableFloat, FloatLessEqual, JumpIfIntZero))                      \
   FUSED_OP(JumpUnlessLocalFloatNotEqualLocal, (SelectVariable, LoadVariableFloat,                  \
            SelectVariable, LoadVariableFloat, FloatNotEqual, JumpIfIntZero))                       \
   FUSED_OP(LocalFloatAddTopRemainder, (SelectVariable, LoadVariableFloat, FloatAdd,                \
            FloatToInt, IntRemainder))                                                              \
   FUSED_OP(LocalFloatSubtractTopRemainder, (SelectVariable, LoadVariableFloat, FloatSubtract,      \
            FloatToInt, IntRemainder))                                                              \
   FUSED_OP(LocalFloatMultiplyTopRemainder, (SelectVariable, LoadVariableFloat, FloatMultiply,      \
            FloatToInt, IntRemainder))                                                              \
   FUSED_OP(LocalFloatDivideTopRemainder, (SelectVariable, LoadVariableFloat, FloatDivide,          \
            FloatToInt, IntRemainder))                                                              \
   FUSED_OP(LocalFloatAddIntTopRemainder, (IntToFloat, SelectVariable, LoadVariableFloat,           \
            FloatAdd, FloatToInt, IntRemainder))                                                    \
   FUSED_OP(LocalFloatSubtractIntTopRemainder, (IntToFloat, SelectVariable, LoadVariableFloat,      \
            FloatSubtract, FloatToInt, IntRemainder))                                               \
   FUSED_OP(LocalFloatMultiplyIntTopRemainder, (IntToFloat, SelectVariable, LoadVariableFloat,      \
            FloatMultiply, FloatToInt, IntRemainder))                                               \
   FUSED_OP(LocalFloatDivideIntTopRemainder, (IntToFloat, SelectVariable, LoadVariableFloat,        \
            FloatDivide, FloatToInt, IntRemainder))                                                 \
   FUSED_OP(BeginGlobalElementByNumber, (PushIdentifier, TextAdvance))                              \
   FUSED_OP(SelectGlobalElementByFloat, (FloatToText, TextRewind, AnySelectByText))                 \
   FUSED_OP(SelectGlobalElementByInt, (IntToText, TextRewind, AnySelectByText))                     \
   FUSED_OP(JumpKeepIfFloatEqual, (FloatEqual, JumpIfIntNonZeroKeep))                               \
   FUSED_OP(JumpKeepIfFloatGreater, (FloatGreater, JumpIfIntNonZeroKeep))                           \
   FUSED_OP(JumpKeepIfFloatGreaterEqual, (FloatGreaterEqual, JumpIfIntNonZeroKeep))                 \
   FUSED_OP(JumpKeepIfFloatLess, (FloatLess, JumpIfIntNonZeroKeep))                                 \
   FUSED_OP(JumpKeepIfFloatLessEqual, (FloatLessEqual, JumpIfIntNonZeroKeep))                       \
   FUSED_OP(JumpKeepIfFloatNotEqual, (FloatNotEqual, JumpIfIntNonZeroKeep))                         \
   FUSED_OP(JumpKeepUnlessFloatEqual, (FloatEqual, JumpIfIntZeroKeep))                              \
   FUSED_OP(JumpKeepUnlessFloatGreater, (FloatGreater, JumpIfIntZeroKeep))                          \
   FUSED_OP(JumpKeepUnlessFloatGreaterEqual, (FloatGreaterEqual, JumpIfIntZeroKeep))                \
   FUSED_OP(JumpKeepUnlessFloatLess, (FloatLess, JumpIfIntZeroKeep))                                \
   FUSED_OP(JumpKeepUnlessFloatLessEqual, (FloatLessEqual, JumpIfIntZeroKeep))                      \
   FUSED_OP(JumpKeepUnlessFloatNotEqual, (FloatNotEqual, JumpIfIntZeroKeep))                        \
   FUSED_OP(JumpKeepIfLocalFloatEqual, (PushFloat, SelectVariable, LoadVariableFloat,               \
            FloatEqual, JumpIfIntNonZeroKeep))                                                      \
   FUSED_OP(JumpKeepIfLocalFloatGreater, (PushFloat, SelectVariable, LoadVariableFloat,             \
            FloatGreater, JumpIfIntNonZeroKeep))                                                    \
   FUSED_OP(JumpKeepIfLocalFloatGreaterEqual, (PushFloat, SelectVariable, LoadVariableFloat,        \
            FloatGreaterEqual, JumpIfIntNonZeroKeep))                                               \
   FUSED_OP(JumpKeepIfLocalFloatLess, (PushFloat, SelectVariable, LoadVariableFloat,                \
            FloatLess, JumpIfIntNonZeroKeep))                                                       \
   FUSED_OP(JumpKeepIfLocalFloatLessEqual, (PushFloat, SelectVariable, LoadVariableFloat,           \
            FloatLessEqual, JumpIfIntNonZeroKeep))                                                  \
   FUSED_OP(JumpKeepIfLocalFloatNotEqual, (PushFloat, SelectVariable, LoadVariableFloat,            \
            FloatNotEqual, JumpIfIntNonZeroKeep))                                                   \
   FUSED_OP(JumpKeepUnlessLocalFloatEqual, (PushFloat, SelectVariable, LoadVariableFloat,           \
            FloatEqual, JumpIfIntZeroKeep))                                                         \
   FUSED_OP(JumpKeepUnlessLocalFloatGreater, (PushFloat, SelectVariable, LoadVariableFloat,         \
            FloatGreater, JumpIfIntZeroKeep))                                                       \
   FUSED_OP(JumpKeepUnlessLocalFloatGreaterEqual, (PushFloat, SelectVariable,                       \
            LoadVariableFloat, FloatGreaterEqual, JumpIfIntZeroKeep))                               \
   FUSED_OP(JumpKeepUnlessLocalFloatLess, (PushFloat, SelectVariable, LoadVariableFloat,            \
            FloatLess, JumpIfIntZeroKeep))                                                          \
   FUSED_OP(JumpKeepUnlessLocalFloatLessEqual, (PushFloat, SelectVariable, LoadVariableFloat,       \
            FloatLessEqual, JumpIfIntZeroKeep))                                                     \
   FUSED_OP(JumpKeepUnlessLocalFloatNotEqual, (PushFloat, SelectVariable, LoadVariableFloat,        \
            FloatNotEqual, JumpIfIntZeroKeep))                                                      \
   FUSED_OP(ConstFloatAddTop, (PushFloat, FloatAdd))                                                \
   FUSED_OP(ConstFloatSubtractTop, (PushFloat, FloatSubtract))                                      \
   FUSED_OP(ConstFloatMultiplyTop, (PushFloat, FloatMultiply))                                      \
   FUSED_OP(ConstFloatDivideTop, (PushFloat, FloatDivide))                                          \
   FUSED_OP(LocalsProductFloatAdd, (SelectVariable, LoadVariableFloat, SelectVariable,              \
            LoadVariableFloat, FloatMultiply, FloatAdd))                                            \
   FUSED_OP(LocalsProductFloatSubtract, (SelectVariable, LoadVariableFloat, SelectVariable,         \
            LoadVariableFloat, FloatMultiply, FloatSubtract))                                       \
   FUSED_OP(LocalsProductFloatMultiply, (SelectVariable, LoadVariableFloat, SelectVariable,         \
            LoadVariableFloat, FloatMultiply, FloatMultiply))                                       \
   FUSED_OP(LocalsProductFloatDivide, (SelectVariable, LoadVariableFloat, SelectVariable,           \
            LoadVariableFloat, FloatMultiply, FloatDivide))                                         \
   FUSED_OP(FloatAddToLocal, (FloatAdd, SelectVariableForWrite, StoreVariableFloat,                 \
            FloatToNothing))                                                                        \
   FUSED_OP(FloatSubtractToLocal, (FloatSubtract, SelectVariableForWrite, StoreVariableFloat,       \
            FloatToNothing))                                                                        \
   FUSED_OP(FloatMultiplyToLocal, (FloatMultiply, SelectVariableForWrite, StoreVariableFloat,       \
            FloatToNothing))                                                                        \
   FUSED_OP(FloatDivideToLocal, (FloatDivide, SelectVariableForWrite, StoreVariableFloat,           \
            FloatToNothing))                                                                        \
   FUSED_OP(LoadGlobalElementFloatByLocal, (PushIdentifier, TextAdvance, SelectVariable,            \
            LoadVariableText, TextRewind, SelectVariableByText, LoadVariableFloat))                 \
   FUSED_OP(StoreLocalToIndexedField, (SelectVariable, LoadVariableText, TextAdvance,               \
            SelectVariable, LoadVariableText, TextAdvance, SelectVariable, LoadVariableText,        \
            SelectObjectByText, SelectField, TextTerminateRewind, SelectFieldIndex,                 \
            TextTerminateRewind, StoreFieldText, TextToNothing))                                    \
   FUSED_OP(StoreTextToNewObjectField, (TextAdvance, SelectNewObject, SelectField,                  \
            TextTerminateRewind, StoreFieldText, TextToNothing))                                    \
   FUSED_OP(CompareTextToConst, (TextAdvanceWithNul, PushText, TextCompare))                        \
   FUSED_OP(StoreNumberTextToNewObjectField, (PushText, TextAdvance, SelectNewObject,               \
            SelectField, TextTerminateRewind, StoreFieldText, TextToNothing))                       \
   FUSED_OP(StoreConstTextToNewObjectField, (PushText, TextAdvance, SelectNewObject,                \
            SelectField, TextTerminateRewind, StoreFieldText, TextToNothing))                       \
   FUSED_OP(StoreIdentifierToNewObjectField, (PushIdentifier, TextAdvance, SelectNewObject,         \
            SelectField, TextTerminateRewind, StoreFieldText, TextToNothing))                       \
   FUSED_OP(CreateObjectOfConstants, (ArgumentFramePush, PushIdentifier, ArgumentPush,              \
            AnyPushName, ArgumentPush, CreateObject))                                               \
   FUSED_OP(LocalArgumentsCall, (ArgumentFramePush))                                                \
   FUSED_OP(LocalMethodCall, (ArgumentFramePush))                                                   \
   FUSED_OP(StepLocalJumpIfLessLocal, (PushFloat, SelectVariableForWrite, LoadVariableFloat,        \
            FloatAdd, StoreVariableFloat, FloatToNothing, SelectVariable, LoadVariableFloat,        \
            SelectVariable, LoadVariableFloat, FloatLess, JumpIfIntNonZero))                        \
   FUSED_OP(StepLocalJumpIfLessConst, (PushFloat, SelectVariableForWrite, LoadVariableFloat,        \
            FloatAdd, StoreVariableFloat, FloatToNothing, PushFloat, SelectVariable,                \
            LoadVariableFloat, FloatLess, JumpIfIntNonZero))                                        \
   FUSED_OP(GlobalTextArgument, (SelectVariable, LoadVariableText, ArgumentPush))                   \
   FUSED_OP(BeginTextAppend, (SelectVariable, LoadVariableText, TextAdvance))                       \
   FUSED_OP(BeginTextAppendWithChar, (SelectVariable, LoadVariableText, TextAdvanceWithChar))       \
   FUSED_OP(EndTextAppend, (SelectVariableForWrite, StoreVariableText, TextToNothing))              \
   FUSED_OP(SelectGlobalElementByLocalPair, (PushIdentifier, TextAdvance, SelectVariable,           \
            LoadVariableText, TextAdvanceWithUnderscore, SelectVariable, LoadVariableText,          \
            TextRewind, TextRewind, AnySelectByText))                                               \
   FUSED_OP(SelectGlobalElementByNumberAndLocal, (TextAdvanceWithUnderscore, SelectVariable,        \
            LoadVariableText, TextRewind, TextRewind, AnySelectByText))                             \
   FUSED_OP(ArithmeticToLocalObjectField, (SelectVariable, LoadVariableText, SelectObjectByText,    \
            SelectField, LoadFieldFloat, AnyFloatArithmetic, StoreFieldFloat, FloatToNothing))      \
   FUSED_OP(JumpOnLocalObjectFieldFloat, (PushFloat, SelectVariable, LoadVariableText,              \
            SelectObjectByText, SelectField, LoadFieldFloat, AnyFloatComparison, AnyIntJump))     \
   FUSED_OP(CopyLocal, (SelectVariable, LoadVariableText, SelectVariableForWrite,                   \
            StoreVariableText, TextToNothing))                                                      \
   FUSED_OP(StoreVariableToLocal, (LoadVariableText, SelectVariableForWrite, StoreVariableText,     \
            TextToNothing))                                                                         \
   FUSED_OP(StoreLocalToGlobalElementByLocal, (SelectVariable, LoadVariableText, TextAdvance,       \
            PushIdentifier, TextAdvance, SelectVariable, LoadVariableText, TextRewind,              \
            SelectVariableByTextForWrite, TextTerminateRewind, StoreVariableText, TextToNothing))      \
   FUSED_OP(SelectGlobalElementByLocalAndConstant, (PushIdentifier, TextAdvance, SelectVariable,      \
            LoadVariableText, TextAdvanceWithUnderscore, PushText, TextRewind, TextRewind,          \
            AnySelectByText))                                                                       \
   FUSED_OP(LocalsArithmeticToLocal, (SelectVariable, LoadVariableFloat, SelectVariable,             \
            LoadVariableFloat, AnyFloatArithmetic, SelectVariableForWrite, StoreVariableFloat,      \
            FloatToNothing))
// clang-format on

/// Expands to nothing: for the rows a user of SCRIPT_OPS skips.
#define SCRIPT_OP_SKIP(...)
