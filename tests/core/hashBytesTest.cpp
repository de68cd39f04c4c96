// hashBytesTest.cpp -- the lookup2 byte hash against values of an independent implementation.
#include "core/hashBytes.h"

#include <gtest/gtest.h>
#include <cstring>

TEST(HashBytes, MatchesLookup2)
{
   struct Case
   {
      const char* bytes;
      U32 length;
      U32 initialValue;
      U32 hash;
   };
   // Values from an independent lookup2 implementation; lengths cover the
   // tail alone, exactly one 12-byte block, blocks plus tails, and bytes
   // above 0x7F (hashed unsigned).
   const Case cases[] = {
      {"", 0, 0, 0xbd49d10du},
      {"a", 1, 0, 703514648u},
      {"hello world", 11, 0, 447289830u},
      {"hello world", 11, 1, 3909314055u},
      {"hello world", 11, 0x9e3779b9u, 1868332526u},
      {"abcdefghijk", 11, 0, 3844836940u},
      {"abcdefghijkl", 12, 0, 186334885u},
      {"123456789012345678901234", 24, 0, 441432573u},
      {"The quick brown fox jumps over the lazy dog", 43, 0, 4229257438u},
      {"message/queue", 13, 0, 774221522u},
      {"\xFF\x80\x00\x7F", 4, 0, 1786770460u},
   };
   for (const Case& c : cases)
      EXPECT_EQ(hashBytes(c.bytes, c.length, c.initialValue), c.hash) << '"' << c.bytes << "\" init " << c.initialValue;
   EXPECT_EQ(hashBytes(nullptr, 0, 0), 0xbd49d10du);
}
