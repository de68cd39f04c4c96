// dynamicFieldKey.h -- what identifies a dynamic field in its table: a name, or a stem and a whole number ("c17": "c", 17).
#pragma once

#include "platform/types.h"

#include <cstdint>

/// A dynamic field's name as its table keys it.  A name ending in the
/// digits of a whole number (no leading zero, below NotIndexed, after at
/// least one other character) is its stem and that number, so that
/// `%obj.c[17]` finds or makes the field "c17" without the joined text being
/// written and interned; any other name is itself with NotIndexed.  Every
/// name has exactly one key, so "c17" written by name, as `c[17]` or as
/// `c1[7]` is one field; "c017" and `c["01"]` are names of their own.
struct DynamicFieldKey
{
   static constexpr U32 NotIndexed = 0xFFFFFFFFu;
   /// A joined name is cut to 255 characters: a longer stem with ten digits
   /// would not keep them all.
   static constexpr U32 MaxIndexedStem = 245;

   StringTableEntry stem;   ///< interned, ignoring case
   U32 index;

   bool operator==(const DynamicFieldKey& other) const { return stem == other.stem && index == other.index; }

   /// The key of an interned name (names ending in digits are split once
   /// per run and remembered; the names met last answer from a small table).
   static DynamicFieldKey of(StringTableEntry name)
   {
      const Recent& recent = sRecent[(uintptr_t(name) >> 3) % RecentSize];
      return recent.name == name ? DynamicFieldKey{ recent.stem, recent.index } : ofName(name);
   }
   /// The key of the field stem[index] (stem interned, length characters):
   /// what `of` gives for the joined name, without writing it unless stem
   /// ends in a digit or the index is too large.
   static DynamicFieldKey ofIndexed(StringTableEntry stem, U32 length, U64 index)
   {
      if (stemTakesIndex(stem, length) && index < NotIndexed)
         return { stem, U32(index) };
      return ofJoined(stem, length, index);
   }
   /// Whether stem (length characters) followed by any index below
   /// NotIndexed keys as (stem, index): it is not empty, not too long and
   /// does not end in a digit.
   static bool stemTakesIndex(StringTableEntry stem, U32 length)
   {
      return length > 0 && length <= MaxIndexedStem && !(stem[length - 1] >= '0' && stem[length - 1] <= '9');
   }
   /// What a code site keeps of its stem: the length, with TakesIndex set
   /// when stemTakesIndex holds.
   static constexpr U32 TakesIndex = 0x80000000u;
   static U32 stemInfo(StringTableEntry stem, U32 length)
   {
      return length | (stemTakesIndex(stem, length) ? TakesIndex : 0);
   }
   /// ofIndexed of a stem described by stemInfo.
   static DynamicFieldKey ofIndexedStem(StringTableEntry stem, U32 info, U64 index)
   {
      if ((info & TakesIndex) && index < NotIndexed)
         return { stem, U32(index) };
      return ofJoined(stem, info & ~TakesIndex, index);
   }
   /// The key of the joined name of stem and index, interned.
   static DynamicFieldKey ofJoined(StringTableEntry stem, U32 length, U64 index);
   /// The interned name (made once per key and run).
   StringTableEntry name() const;

private:
   struct Recent
   {
      StringTableEntry name;
      StringTableEntry stem;
      U32 index;
   };
   static constexpr U32 RecentSize = 512;
   static Recent sRecent[RecentSize];

   static DynamicFieldKey ofName(StringTableEntry name);
};

/// What a code site that reaches one dynamic field by name, object after
/// object, keeps between look-ups (SimObject::findDynamicField): a class
/// found to have no static field of that name, and the name's key.  The
/// class is known by the C++ type of its objects (their typeid): objects of
/// one type have one class, and asking an object its type calls nothing.
struct DynamicFieldNameHint
{
   const void* objectType = nullptr;   ///< the std::type_info of the objects
   StringTableEntry name = nullptr;
   DynamicFieldKey key{ nullptr, 0 };
};
