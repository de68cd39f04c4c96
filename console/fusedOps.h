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
//   fused opcode                 the run it stands for                                  words
//   ---------------------------  -----------------------------------------------------  -----
//   LoadLocal{Int,Float,Text}    SelectVariable v, LoadVariable{Int,Float,Text}            3
//   StoreLocal{Int,Float,Text}   SelectVariableForWrite v, StoreVariable{...}              3
//   StoreLocal{...}Pop           the same, then {Int,Float,Text}ToNothing                  4
//   AddToLocal / SubtractFrom-   PushFloat f, SelectVariableForWrite v, LoadVariableFloat,  8
//   LocalFloat                   Float{Add,Subtract}, StoreVariableFloat, FloatToNothing
//   LocalFloat{Add,Subtract,     PushFloat f, SelectVariable v, LoadVariableFloat,          6
//   Multiply,Divide}Const        Float{Add,...}                       (v op f)
//   LocalFloat{Add,Subtract,     SelectVariable v, LoadVariableFloat, Float{Add,...}       4
//   Multiply,Divide}Top                                                  (v op the top)
//   LocalFloat{Add,Subtract,     SelectVariable w, LoadVariableFloat, SelectVariable v,    7
//   Multiply,Divide}Local        LoadVariableFloat, Float{Add,...}          (v op w)
//   LocalFloat{Add,Subtract,     IntToFloat, SelectVariable v, LoadVariableFloat,          5
//   Multiply,Divide}IntTop       Float{Add,...}                (v op the int top)
//   FloatToIntRemainder          FloatToInt, IntRemainder                                  2
//   SelectLocalObjectField       SelectVariable v, LoadVariableText, SelectObjectByText,   6
//                                SelectField f   (the object's name is written as the
//                                current text only when no object has it: after a found
//                                object the compiled code never reads that text)
//   {Float,Int}Argument          {Float,Int}ToText, ArgumentPush                           2
//   ReturnFloat                  FloatToText, Return                                       2
//   TextArgument                 PushText s, ArgumentPush                                  3
//   IdentifierArgument           PushIdentifier i, ArgumentPush                            3
//                                (for both, slotInfo at s or i holds the text's length)
//   NumberTextArgument           PushText s, ArgumentPush, where s is exactly the "%d"     3
//                                of a number (slotInfo at s holds it): pushed as a number
//   StoreFieldTextDone           TextTerminateRewind, StoreFieldText, TextToNothing        3
//   StoreFloatToLocalObject-     FloatToText, TextAdvance, SelectVariable v,              11
//   Field                        LoadVariableText, SelectObjectByText, SelectField f,
//                                TextTerminateRewind, StoreFieldText, TextToNothing
//                                (taken whole only while v keeps the object it named;
//                                otherwise it runs as its first opcode and goes on)
//   ReturnLocal                  SelectVariable v, LoadVariableText, Return                4
//   JumpIf / JumpUnless          Float{Equal,...}, JumpIfIntNonZero / JumpIfIntZero T      3
//   Float{Equal,...}
//   JumpIf / JumpUnless          PushFloat f, SelectVariable v, LoadVariableFloat,         8
//   LocalFloat{Equal,...}        Float{Equal,...}, JumpIfIntNonZero / JumpIfIntZero T
//                                                                    (v compared with f)
//
// Locals of a function body are numbered (slots, see Dictionary::slots):
// the side table CodeBlock::slotInfo holds slot + 1 at the operand of every
// local variable selection and parameter name, and the slot count at a
// function's entry point.
#pragma once

#include "console/scriptOps.h"

enum FusedOp : U32
{
   OP_FusedFirst = OP_NoConversion + 1,
   OP_LoadLocalInt = OP_FusedFirst,
   OP_LoadLocalFloat,
   OP_LoadLocalText,
   OP_StoreLocalInt,
   OP_StoreLocalFloat,
   OP_StoreLocalText,
   OP_StoreLocalIntPop,
   OP_StoreLocalFloatPop,
   OP_StoreLocalTextPop,
   OP_AddToLocalFloat,
   OP_SubtractFromLocalFloat,
   OP_LocalFloatAddConst,
   OP_LocalFloatSubtractConst,
   OP_LocalFloatMultiplyConst,
   OP_LocalFloatDivideConst,
   OP_FloatArgument,
   OP_IntArgument,
   OP_JumpIfFloatEqual,
   OP_JumpIfFloatGreater,
   OP_JumpIfFloatGreaterEqual,
   OP_JumpIfFloatLess,
   OP_JumpIfFloatLessEqual,
   OP_JumpIfFloatNotEqual,
   OP_JumpUnlessFloatEqual,
   OP_JumpUnlessFloatGreater,
   OP_JumpUnlessFloatGreaterEqual,
   OP_JumpUnlessFloatLess,
   OP_JumpUnlessFloatLessEqual,
   OP_JumpUnlessFloatNotEqual,
   OP_JumpIfLocalFloatEqual,
   OP_JumpIfLocalFloatGreater,
   OP_JumpIfLocalFloatGreaterEqual,
   OP_JumpIfLocalFloatLess,
   OP_JumpIfLocalFloatLessEqual,
   OP_JumpIfLocalFloatNotEqual,
   OP_JumpUnlessLocalFloatEqual,
   OP_JumpUnlessLocalFloatGreater,
   OP_JumpUnlessLocalFloatGreaterEqual,
   OP_JumpUnlessLocalFloatLess,
   OP_JumpUnlessLocalFloatLessEqual,
   OP_JumpUnlessLocalFloatNotEqual,
   OP_LocalFloatAddTop,
   OP_LocalFloatSubtractTop,
   OP_LocalFloatMultiplyTop,
   OP_LocalFloatDivideTop,
   OP_FloatToIntRemainder,
   OP_SelectLocalObjectField,
   OP_ReturnFloat,
   OP_ReturnLocal,
   OP_TextArgument,
   OP_IdentifierArgument,
   OP_StoreFieldTextDone,
   OP_NumberTextArgument,
   OP_StoreFloatToLocalObjectField,
   OP_LocalFloatAddLocal,
   OP_LocalFloatSubtractLocal,
   OP_LocalFloatMultiplyLocal,
   OP_LocalFloatDivideLocal,
   OP_LocalFloatAddIntTop,
   OP_LocalFloatSubtractIntTop,
   OP_LocalFloatMultiplyIntTop,
   OP_LocalFloatDivideIntTop,
   OP_FusedEnd
};
