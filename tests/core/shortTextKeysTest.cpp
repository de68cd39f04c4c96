// shortTextKeysTest.cpp -- short texts compared and hashed a word at a time, whatever their length.
#include "core/shortTextKeys.h"

#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <set>
#include <string>

// Every length up to past two words, a difference at every place (the
// nul's too, where one text is a prefix of the other): each read word
// must cover it, and the texts must come from buffers no longer than the
// bytes compared (a sanitized run catches a read past them).
TEST(ShortTextKeys, EveryDifferingByteIsSeen)
{
   for (U32 length = 0; length <= 20; length++)
   {
      std::string base;
      for (U32 i = 0; i < length; i++)
         base += char('a' + i);
      const U32 bytes = length + 1;
      std::unique_ptr<char[]> a(new char[bytes]), b(new char[bytes]);
      std::memcpy(a.get(), base.c_str(), bytes);
      std::memcpy(b.get(), base.c_str(), bytes);
      EXPECT_TRUE(shortTextsEqual(a.get(), b.get(), bytes)) << length;
      EXPECT_EQ(shortTextHash(a.get(), bytes), shortTextHash(b.get(), bytes)) << length;
      for (U32 at = 0; at < bytes; at++)
      {
         b[at] = 'Z';
         EXPECT_FALSE(shortTextsEqual(a.get(), b.get(), bytes)) << length << " at " << at;
         b[at] = a[at];
      }
   }
}

// Names that differ by a digit or a middle word take slots of their own in
// a small cache (the hash reads each byte of a short name).
TEST(ShortTextKeys, NamesBuiltInALoopSpreadOverSlots)
{
   const char* names[] = { "Blue0", "Blue1", "Blue2", "Blue3", "Red0", "Red1", "Red2", "Red3",
                           "Recipe_plank", "Recipe_stick", "Recipe_brick", "R_1", "R_2", "a", "b" };
   std::set<U32> slots;
   for (const char* name : names)
      slots.insert(shortTextHash(name, U32(std::strlen(name)) + 1) & 63);
   EXPECT_GE(slots.size(), 12u);
}
