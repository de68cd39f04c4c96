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
//   FUSED_OP(name, first)     in-memory opcodes after NoConversion: one word
//                             standing for a run of file opcodes that begins
//                             with `first` (see fusedOps.h).  The rest of the
//                             run stays in the code, so a walker steps over
//                             a fused opcode as over `first`.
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
   FUSED_OP(LoadLocalInt,                    SelectVariable)                                       \
   FUSED_OP(LoadLocalFloat,                  SelectVariable)                                       \
   FUSED_OP(LoadLocalText,                   SelectVariable)                                       \
   FUSED_OP(StoreLocalInt,                   SelectVariableForWrite)                               \
   FUSED_OP(StoreLocalFloat,                 SelectVariableForWrite)                               \
   FUSED_OP(StoreLocalText,                  SelectVariableForWrite)                               \
   FUSED_OP(StoreLocalIntPop,                SelectVariableForWrite)                               \
   FUSED_OP(StoreLocalFloatPop,              SelectVariableForWrite)                               \
   FUSED_OP(StoreLocalTextPop,               SelectVariableForWrite)                               \
   FUSED_OP(AddToLocalFloat,                 PushFloat)                                            \
   FUSED_OP(SubtractFromLocalFloat,          PushFloat)                                            \
   FUSED_OP(LocalFloatAddConst,              PushFloat)                                            \
   FUSED_OP(LocalFloatSubtractConst,         PushFloat)                                            \
   FUSED_OP(LocalFloatMultiplyConst,         PushFloat)                                            \
   FUSED_OP(LocalFloatDivideConst,           PushFloat)                                            \
   FUSED_OP(FloatArgument,                   FloatToText)                                          \
   FUSED_OP(IntArgument,                     IntToText)                                            \
   FUSED_OP(JumpIfFloatEqual,                FloatEqual)                                           \
   FUSED_OP(JumpIfFloatGreater,              FloatGreater)                                         \
   FUSED_OP(JumpIfFloatGreaterEqual,         FloatGreaterEqual)                                    \
   FUSED_OP(JumpIfFloatLess,                 FloatLess)                                            \
   FUSED_OP(JumpIfFloatLessEqual,            FloatLessEqual)                                       \
   FUSED_OP(JumpIfFloatNotEqual,             FloatNotEqual)                                        \
   FUSED_OP(JumpUnlessFloatEqual,            FloatEqual)                                           \
   FUSED_OP(JumpUnlessFloatGreater,          FloatGreater)                                         \
   FUSED_OP(JumpUnlessFloatGreaterEqual,     FloatGreaterEqual)                                    \
   FUSED_OP(JumpUnlessFloatLess,             FloatLess)                                            \
   FUSED_OP(JumpUnlessFloatLessEqual,        FloatLessEqual)                                       \
   FUSED_OP(JumpUnlessFloatNotEqual,         FloatNotEqual)                                        \
   FUSED_OP(JumpIfLocalFloatEqual,           PushFloat)                                            \
   FUSED_OP(JumpIfLocalFloatGreater,         PushFloat)                                            \
   FUSED_OP(JumpIfLocalFloatGreaterEqual,    PushFloat)                                            \
   FUSED_OP(JumpIfLocalFloatLess,            PushFloat)                                            \
   FUSED_OP(JumpIfLocalFloatLessEqual,       PushFloat)                                            \
   FUSED_OP(JumpIfLocalFloatNotEqual,        PushFloat)                                            \
   FUSED_OP(JumpUnlessLocalFloatEqual,       PushFloat)                                            \
   FUSED_OP(JumpUnlessLocalFloatGreater,     PushFloat)                                            \
   FUSED_OP(JumpUnlessLocalFloatGreaterEqual, PushFloat)                                           \
   FUSED_OP(JumpUnlessLocalFloatLess,        PushFloat)                                            \
   FUSED_OP(JumpUnlessLocalFloatLessEqual,   PushFloat)                                            \
   FUSED_OP(JumpUnlessLocalFloatNotEqual,    PushFloat)                                            \
   FUSED_OP(LocalFloatAddTop,                SelectVariable)                                       \
   FUSED_OP(LocalFloatSubtractTop,           SelectVariable)                                       \
   FUSED_OP(LocalFloatMultiplyTop,           SelectVariable)                                       \
   FUSED_OP(LocalFloatDivideTop,             SelectVariable)                                       \
   FUSED_OP(FloatToIntRemainder,             FloatToInt)                                           \
   FUSED_OP(SelectLocalObjectField,          SelectVariable)                                       \
   FUSED_OP(SelectLocalObjectIndexedField,   SelectVariable)                                       \
   FUSED_OP(ReturnFloat,                     FloatToText)                                          \
   FUSED_OP(ReturnLocal,                     SelectVariable)                                       \
   FUSED_OP(LocalTextArgument,               SelectVariable)                                       \
   FUSED_OP(TextArgument,                    PushText)                                             \
   FUSED_OP(IdentifierArgument,              PushIdentifier)                                       \
   FUSED_OP(StoreFieldTextDone,              TextTerminateRewind)                                  \
   FUSED_OP(NumberTextArgument,              PushText)                                             \
   FUSED_OP(StoreFloatToLocalObjectField,    FloatToText)                                          \
   FUSED_OP(LocalFloatAddLocal,              SelectVariable)                                       \
   FUSED_OP(LocalFloatSubtractLocal,         SelectVariable)                                       \
   FUSED_OP(LocalFloatMultiplyLocal,         SelectVariable)                                       \
   FUSED_OP(LocalFloatDivideLocal,           SelectVariable)                                       \
   FUSED_OP(LocalFloatAddIntTop,             IntToFloat)                                           \
   FUSED_OP(LocalFloatSubtractIntTop,        IntToFloat)                                           \
   FUSED_OP(LocalFloatMultiplyIntTop,        IntToFloat)                                           \
   FUSED_OP(LocalFloatDivideIntTop,          IntToFloat)                                           \
   FUSED_OP(NumberCallFramePush,             ArgumentFramePush)                                    \
   FUSED_OP(NamedMethodNumberFramePush,      ArgumentFramePush)                                    \
   FUSED_OP(KeptFloatArgument,               FloatToText)                                          \
   FUSED_OP(KeptNumberTextArgument,          PushText)                                             \
   FUSED_OP(CheckedCallFramePush,            ArgumentFramePush)                                    \
   FUSED_OP(KeptLocalArgument,               SelectVariable)                                       \
   FUSED_OP(KeptResultArgument,              ArgumentPush)                                         \
   FUSED_OP(SelectGlobalElementByLocal,      PushIdentifier)                                       \
   FUSED_OP(SelectGlobalElementByLocalForWrite, PushIdentifier)                                   \
   FUSED_OP(StoreTextToGlobalElementByLocal, TextAdvance)                                         \
   FUSED_OP(ReturnNumberText,                PushText)                                             \
   FUSED_OP(JumpIfLocalFloatEqualLocal,          SelectVariable)                                   \
   FUSED_OP(JumpIfLocalFloatGreaterLocal,        SelectVariable)                                   \
   FUSED_OP(JumpIfLocalFloatGreaterEqualLocal,   SelectVariable)                                   \
   FUSED_OP(JumpIfLocalFloatLessLocal,           SelectVariable)                                   \
   FUSED_OP(JumpIfLocalFloatLessEqualLocal,      SelectVariable)                                   \
   FUSED_OP(JumpIfLocalFloatNotEqualLocal,       SelectVariable)                                   \
   FUSED_OP(JumpUnlessLocalFloatEqualLocal,      SelectVariable)                                   \
   FUSED_OP(JumpUnlessLocalFloatGreaterLocal,    SelectVariable)                                   \
   FUSED_OP(JumpUnlessLocalFloatGreaterEqualLocal, SelectVariable)                                 \
   FUSED_OP(JumpUnlessLocalFloatLessLocal,       SelectVariable)                                   \
   FUSED_OP(JumpUnlessLocalFloatLessEqualLocal,  SelectVariable)                                   \
   FUSED_OP(JumpUnlessLocalFloatNotEqualLocal,   SelectVariable)                                   \
   FUSED_OP(LocalFloatAddTopRemainder,           SelectVariable)                                   \
   FUSED_OP(LocalFloatSubtractTopRemainder,      SelectVariable)                                   \
   FUSED_OP(LocalFloatMultiplyTopRemainder,      SelectVariable)                                   \
   FUSED_OP(LocalFloatDivideTopRemainder,        SelectVariable)                                   \
   FUSED_OP(LocalFloatAddIntTopRemainder,        IntToFloat)                                       \
   FUSED_OP(LocalFloatSubtractIntTopRemainder,   IntToFloat)                                       \
   FUSED_OP(LocalFloatMultiplyIntTopRemainder,   IntToFloat)                                       \
   FUSED_OP(LocalFloatDivideIntTopRemainder,     IntToFloat)                                       \
   FUSED_OP(BeginGlobalElementByNumber,          PushIdentifier)                                   \
   FUSED_OP(SelectGlobalElementByFloat,          FloatToText)                                      \
   FUSED_OP(SelectGlobalElementByInt,            IntToText)                                        \
   FUSED_OP(JumpKeepIfFloatEqual,                 FloatEqual)                                      \
   FUSED_OP(JumpKeepIfFloatGreater,               FloatGreater)                                    \
   FUSED_OP(JumpKeepIfFloatGreaterEqual,          FloatGreaterEqual)                               \
   FUSED_OP(JumpKeepIfFloatLess,                  FloatLess)                                       \
   FUSED_OP(JumpKeepIfFloatLessEqual,             FloatLessEqual)                                  \
   FUSED_OP(JumpKeepIfFloatNotEqual,              FloatNotEqual)                                   \
   FUSED_OP(JumpKeepUnlessFloatEqual,             FloatEqual)                                      \
   FUSED_OP(JumpKeepUnlessFloatGreater,           FloatGreater)                                    \
   FUSED_OP(JumpKeepUnlessFloatGreaterEqual,      FloatGreaterEqual)                               \
   FUSED_OP(JumpKeepUnlessFloatLess,              FloatLess)                                       \
   FUSED_OP(JumpKeepUnlessFloatLessEqual,         FloatLessEqual)                                  \
   FUSED_OP(JumpKeepUnlessFloatNotEqual,          FloatNotEqual)                                   \
   FUSED_OP(JumpKeepIfLocalFloatEqual,            PushFloat)                                       \
   FUSED_OP(JumpKeepIfLocalFloatGreater,          PushFloat)                                       \
   FUSED_OP(JumpKeepIfLocalFloatGreaterEqual,     PushFloat)                                       \
   FUSED_OP(JumpKeepIfLocalFloatLess,             PushFloat)                                       \
   FUSED_OP(JumpKeepIfLocalFloatLessEqual,        PushFloat)                                       \
   FUSED_OP(JumpKeepIfLocalFloatNotEqual,         PushFloat)                                       \
   FUSED_OP(JumpKeepUnlessLocalFloatEqual,        PushFloat)                                       \
   FUSED_OP(JumpKeepUnlessLocalFloatGreater,      PushFloat)                                       \
   FUSED_OP(JumpKeepUnlessLocalFloatGreaterEqual, PushFloat)                                       \
   FUSED_OP(JumpKeepUnlessLocalFloatLess,         PushFloat)                                       \
   FUSED_OP(JumpKeepUnlessLocalFloatLessEqual,    PushFloat)                                       \
   FUSED_OP(JumpKeepUnlessLocalFloatNotEqual,     PushFloat)                                       \
   FUSED_OP(ConstFloatAddTop,                     PushFloat)                                       \
   FUSED_OP(ConstFloatSubtractTop,                PushFloat)                                       \
   FUSED_OP(ConstFloatMultiplyTop,                PushFloat)                                       \
   FUSED_OP(ConstFloatDivideTop,                  PushFloat)                                       \
   FUSED_OP(LocalsProductFloatAdd,                SelectVariable)                                  \
   FUSED_OP(LocalsProductFloatSubtract,           SelectVariable)                                  \
   FUSED_OP(LocalsProductFloatMultiply,           SelectVariable)                                  \
   FUSED_OP(LocalsProductFloatDivide,             SelectVariable)                                  \
   FUSED_OP(FloatAddToLocal,                      FloatAdd)                                        \
   FUSED_OP(FloatSubtractToLocal,                 FloatSubtract)                                   \
   FUSED_OP(FloatMultiplyToLocal,                 FloatMultiply)                                   \
   FUSED_OP(FloatDivideToLocal,                   FloatDivide)                                     \
   FUSED_OP(LoadGlobalElementFloatByLocal,        PushIdentifier)                                  \
   FUSED_OP(StoreLocalToIndexedField,             SelectVariable)                                  \
   FUSED_OP(StoreTextToNewObjectField,            TextAdvance)                                     \
   FUSED_OP(CompareTextToConst,                   TextAdvanceWithNul)                              \
   FUSED_OP(StoreNumberTextToNewObjectField,      PushText)                                        \
   FUSED_OP(StoreConstTextToNewObjectField,       PushText)                                        \
   FUSED_OP(StoreIdentifierToNewObjectField,      PushIdentifier)                                  \
   FUSED_OP(CreateObjectOfConstants,              ArgumentFramePush)                               \
   FUSED_OP(LocalArgumentsCall,                   ArgumentFramePush)                               \
   FUSED_OP(StepLocalJumpIfLessLocal,             PushFloat)                                       \
   FUSED_OP(StepLocalJumpIfLessConst,             PushFloat)
// clang-format on

/// Expands to nothing: for the rows a user of SCRIPT_OPS skips.
#define SCRIPT_OP_SKIP(...)
