// scriptOps.h -- the opcodes of compiled script code and the value kinds the compiler asks for.
#pragma once

#include "platform/types.h"

#include <cstdint>

/// One word of compiled code as held in memory.  A compiled file stores every
/// word as a U32; in memory a word is pointer-sized so that identifier
/// operands can hold interned names and call sites a resolved entry.
typedef std::uintptr_t CodeWord;

/// The kind of value an expression is compiled for.
enum ValueKind
{
   KindNone  = 0,   ///< evaluated for its effect only
   KindInt   = 1,   ///< a signed 64-bit integer on the int stack
   KindFloat = 2,   ///< an F64 on the float stack
   KindText  = 3,   ///< text on the string stack
};

/// Opcodes.  The numbers are part of the compiled file format (version 41).
///
/// Operand kinds: W plain word, I identifier (interned name, filled at load),
/// T jump target (word index), S text pool offset, F float pool index.
///
///   op  name                         operands
///   --  ---------------------------  ----------------------------------------
///    0  DeclareFunction              I name, I namespace, I package, W has-body,
///                                    T end, W param count, I per parameter
///    1  CreateObject                 I parent, W datablock, W internal name,
///                                    W message, T fail
///    2  AddObject                    W at root
///    3  EndObject                    W keep
///  4-9  JumpIf...                    T target
///   10  Jump                         T target
///   11  Return                       -
/// 34,35 SelectVariable[ForWrite]     I name
///   46  FindChildByInternalName      W recursive
///   47  SelectField                  I name
///   64  PushInt                      W value (zero-extended)
///   65  PushFloat                    F index
/// 66-68 PushTaggedText/Text/DocText  S offset
///   69  PushIdentifier               I name
/// 70,71 CallResolve / Call           I function, I namespace (or resolved
///                                    site in memory), W call kind
///   73  TextAdvanceWithChar          W character
/// every other opcode has no operand.
enum ScriptOp : U32
{
   OP_DeclareFunction = 0,
   OP_CreateObject,
   OP_AddObject,
   OP_EndObject,
   OP_JumpIfFloatZero,
   OP_JumpIfIntZero,
   OP_JumpIfFloatNonZero,
   OP_JumpIfIntNonZero,
   OP_JumpIfIntZeroKeep,
   OP_JumpIfIntNonZeroKeep,
   OP_Jump,                   // 10
   OP_Return,
   OP_FloatEqual,
   OP_FloatGreater,
   OP_FloatGreaterEqual,
   OP_FloatLess,
   OP_FloatLessEqual,
   OP_FloatNotEqual,
   OP_IntXor,
   OP_IntRemainder,
   OP_IntBitAnd,              // 20
   OP_IntBitOr,
   OP_IntLogicalNot,
   OP_FloatLogicalNot,
   OP_IntComplement,
   OP_IntShiftRight,
   OP_IntShiftLeft,
   OP_IntLogicalAnd,
   OP_IntLogicalOr,
   OP_FloatAdd,
   OP_FloatSubtract,          // 30
   OP_FloatMultiply,
   OP_FloatDivide,
   OP_FloatNegate,
   OP_SelectVariable,
   OP_SelectVariableForWrite,
   OP_SelectVariableByText,
   OP_SelectVariableByTextForWrite,
   OP_LoadVariableInt,
   OP_LoadVariableFloat,
   OP_LoadVariableText,       // 40
   OP_StoreVariableInt,
   OP_StoreVariableFloat,
   OP_StoreVariableText,
   OP_SelectObjectByText,
   OP_SelectNewObject,
   OP_FindChildByInternalName,
   OP_SelectField,
   OP_SelectFieldIndex,
   OP_LoadFieldInt,
   OP_LoadFieldFloat,         // 50
   OP_LoadFieldText,
   OP_StoreFieldInt,
   OP_StoreFieldFloat,
   OP_StoreFieldText,
   OP_TextToInt,
   OP_TextToFloat,
   OP_TextToNothing,
   OP_FloatToInt,
   OP_FloatToText,
   OP_FloatToNothing,         // 60
   OP_IntToFloat,
   OP_IntToText,
   OP_IntToNothing,
   OP_PushInt,
   OP_PushFloat,
   OP_PushTaggedText,
   OP_PushText,
   OP_PushDocText,
   OP_PushIdentifier,
   OP_CallResolve,            // 70
   OP_Call,
   OP_TextAdvance,
   OP_TextAdvanceWithChar,
   OP_TextAdvanceWithUnderscore,
   OP_TextAdvanceWithNul,
   OP_TextRewind,
   OP_TextTerminateRewind,
   OP_TextCompare,
   OP_ArgumentPush,
   OP_ArgumentFramePush,      // 80
   OP_Breakpoint,
   OP_NoConversion,           // 82: never emitted as code; ends a run like Return

   OP_Count = OP_NoConversion
};

/// Call kinds of CallResolve / Call.
enum ScriptCallKind
{
   CallFunction = 0,
   CallMethod   = 1,
   CallParent   = 2,
};

/// What an operand word holds; used by the loader to check a file and by
/// tools that walk code.
enum ScriptOperandKind : U8
{
   OperandWord,
   OperandIdent,
   OperandTarget,
   OperandTextOffset,
   OperandFloatIndex,
};

/// Number of fixed operand words that follow an opcode (DeclareFunction adds
/// one identifier per parameter after its six fixed operands).  -1 for a
/// value that is no opcode.
constexpr S32 scriptOpOperandCountOf(U32 op)
{
   switch (op)
   {
      case OP_DeclareFunction: return 6;
      case OP_CreateObject: return 5;
      case OP_AddObject: case OP_EndObject: return 1;
      case OP_JumpIfFloatZero: case OP_JumpIfIntZero: case OP_JumpIfFloatNonZero: case OP_JumpIfIntNonZero:
      case OP_JumpIfIntZeroKeep: case OP_JumpIfIntNonZeroKeep: case OP_Jump: return 1;
      case OP_SelectVariable: case OP_SelectVariableForWrite: return 1;
      case OP_FindChildByInternalName: case OP_SelectField: return 1;
      case OP_PushInt: case OP_PushFloat: case OP_PushTaggedText: case OP_PushText: case OP_PushDocText:
      case OP_PushIdentifier: return 1;
      case OP_CallResolve: case OP_Call: return 3;
      case OP_TextAdvanceWithChar: return 1;
   }
   return op < OP_NoConversion ? 0 : -1;
}

/// The same as a table: loaders walk every word of a block with it.
struct ScriptOpOperandCounts
{
   S8 counts[OP_NoConversion];
   constexpr ScriptOpOperandCounts() : counts()
   {
      for (U32 op = 0; op < OP_NoConversion; op++)
         counts[op] = S8(scriptOpOperandCountOf(op));
   }
};
inline constexpr ScriptOpOperandCounts kScriptOpOperandCounts{};

inline S32 scriptOpOperandCount(U32 op)
{
   return op < OP_NoConversion ? kScriptOpOperandCounts.counts[op] : -1;
}

/// Kind of operand i (0-based) of an opcode; parameters of DeclareFunction
/// (i >= 6) are identifiers.
constexpr ScriptOperandKind scriptOpOperandKindOf(U32 op, U32 i)
{
   switch (op)
   {
      case OP_DeclareFunction:
         if (i <= 2 || i >= 6)
            return OperandIdent;
         return i == 4 ? OperandTarget : OperandWord;
      case OP_CreateObject: return i == 0 ? OperandIdent : i == 4 ? OperandTarget : OperandWord;
      case OP_JumpIfFloatZero: case OP_JumpIfIntZero: case OP_JumpIfFloatNonZero: case OP_JumpIfIntNonZero:
      case OP_JumpIfIntZeroKeep: case OP_JumpIfIntNonZeroKeep: case OP_Jump: return OperandTarget;
      case OP_SelectVariable: case OP_SelectVariableForWrite: case OP_SelectField: case OP_PushIdentifier:
         return OperandIdent;
      case OP_PushFloat: return OperandFloatIndex;
      case OP_PushTaggedText: case OP_PushText: case OP_PushDocText: return OperandTextOffset;
      case OP_CallResolve: case OP_Call: return i < 2 ? OperandIdent : OperandWord;
   }
   return OperandWord;
}

/// The same as a table for the fixed operands.
struct ScriptOpOperandKinds
{
   static constexpr U32 Fixed = 6;
   ScriptOperandKind kinds[OP_NoConversion][Fixed];
   constexpr ScriptOpOperandKinds() : kinds()
   {
      for (U32 op = 0; op < OP_NoConversion; op++)
         for (U32 i = 0; i < Fixed; i++)
            kinds[op][i] = scriptOpOperandKindOf(op, i);
   }
};
inline constexpr ScriptOpOperandKinds kScriptOpOperandKinds{};

inline ScriptOperandKind scriptOpOperandKind(U32 op, U32 i)
{
   return op < OP_NoConversion && i < ScriptOpOperandKinds::Fixed ? kScriptOpOperandKinds.kinds[op][i]
                                                                  : scriptOpOperandKindOf(op, i);
}

/// The conversion opcode from one value kind to another; OP_NoConversion
/// when the kinds are equal or from is KindNone.
ScriptOp scriptConversionOp(ValueKind from, ValueKind to);
