// scriptOps.h -- the opcodes of compiled script code and the value kinds the compiler asks for.
#pragma once

#include "console/language/scriptOpList.h"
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

/// File opcodes, numbered by their rows in scriptOpList.h.
enum ScriptOp : U32
{
#define SCRIPT_OP_ENUM_ROW(name, ...) OP_##name,
   SCRIPT_OPS(SCRIPT_OP_ENUM_ROW, SCRIPT_OP_SKIP)
#undef SCRIPT_OP_ENUM_ROW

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

namespace ScriptOpTables
{
   /// Operand letters of each file opcode (scriptOpList.h), NoConversion included.
   inline constexpr const char* kOperands[] = {
#define SCRIPT_OP_OPERANDS_ROW(name, operands, ...) operands,
      SCRIPT_OPS(SCRIPT_OP_OPERANDS_ROW, SCRIPT_OP_SKIP)
#undef SCRIPT_OP_OPERANDS_ROW
   };
   static_assert(sizeof(kOperands) / sizeof(kOperands[0]) == OP_NoConversion + 1, "one row per file opcode");

   constexpr U32 length(const char* text)
   {
      U32 n = 0;
      while (text[n])
         n++;
      return n;
   }

   constexpr ScriptOperandKind kindOfLetter(char letter)
   {
      switch (letter)
      {
         case 'I': case 'i': return OperandIdent;
         case 'T': return OperandTarget;
         case 'S': return OperandTextOffset;
         case 'F': return OperandFloatIndex;
      }
      return OperandWord;
   }

   /// The operand letters read once into tables the loader and the fuser
   /// index by opcode.
   struct Operands
   {
      static constexpr U32 Fixed = 6;   ///< the most fixed operands of any opcode
      S8 counts[OP_NoConversion];
      char letters[OP_NoConversion][Fixed];
      constexpr Operands() : counts(), letters()
      {
         for (U32 op = 0; op < OP_NoConversion; op++)
         {
            counts[op] = S8(length(kOperands[op]));
            for (U32 i = 0; i < Fixed; i++)
               letters[op][i] = i < length(kOperands[op]) ? kOperands[op][i] : 'W';
         }
      }
   };
   inline constexpr Operands kOperandTable{};
   static_assert(length(kOperands[OP_DeclareFunction]) == Operands::Fixed, "DeclareFunction has the most operands");
}

/// Number of fixed operand words that follow a file opcode (DeclareFunction
/// adds one identifier per parameter after its six fixed operands).  -1 for
/// a value that is no file opcode (NoConversion, fused opcodes, anything
/// larger).
inline S32 scriptOpOperandCount(U32 op)
{
   return op < OP_NoConversion ? ScriptOpTables::kOperandTable.counts[op] : -1;
}

/// Kind of operand i (0-based) of a file opcode; parameters of
/// DeclareFunction (i >= 6) are identifiers.
inline ScriptOperandKind scriptOpOperandKind(U32 op, U32 i)
{
   if (op >= OP_NoConversion)
      return OperandWord;
   if (i >= ScriptOpTables::Operands::Fixed)
      return op == OP_DeclareFunction ? OperandIdent : OperandWord;
   return ScriptOpTables::kindOfLetter(ScriptOpTables::kOperandTable.letters[op][i]);
}

/// True when identifier operand i of a file opcode may be empty (a null name).
inline bool scriptOpIdentOptional(U32 op, U32 i)
{
   return op < OP_NoConversion && i < ScriptOpTables::Operands::Fixed &&
          ScriptOpTables::kOperandTable.letters[op][i] == 'i';
}

namespace ScriptOpTables
{
   /// Names of every opcode, file and fused, by number.
   inline constexpr const char* kNames[] = {
#define SCRIPT_OP_NAME_ROW(name, ...) #name,
      SCRIPT_OPS(SCRIPT_OP_NAME_ROW, SCRIPT_OP_NAME_ROW)
#undef SCRIPT_OP_NAME_ROW
   };
   constexpr U32 kOpCount = U32(sizeof(kNames) / sizeof(kNames[0]));

   constexpr bool contains(const char* text, const char* part)
   {
      for (U32 at = 0; text[at]; at++)
      {
         U32 n = 0;
         while (part[n] && text[at + n] == part[n])
            n++;
         if (!part[n])
            return true;
      }
      return false;
   }
}

/// The name of an opcode, file or fused ("Return", "LoadLocalInt");
/// null for a value that is no opcode.
constexpr const char* scriptOpName(U32 op)
{
   return op < ScriptOpTables::kOpCount ? ScriptOpTables::kNames[op] : nullptr;
}

/// True when the count opcodes from `first` and from `parallel` go in the
/// same order: each name from `parallel` holds the matching name from
/// `first` without its first `skip` letters.  Code that maps one family
/// onto another by adding offsets asserts this at compile time.
constexpr bool scriptOpFamiliesParallel(U32 first, U32 parallel, U32 count, U32 skip = 0)
{
   for (U32 k = 0; k < count; k++)
      if (!ScriptOpTables::contains(scriptOpName(parallel + k), scriptOpName(first + k) + skip))
         return false;
   return true;
}

/// The conversion opcode from one value kind to another; OP_NoConversion
/// when the kinds are equal or from is KindNone.
ScriptOp scriptConversionOp(ValueKind from, ValueKind to);
