// typesTest.cpp -- the number types and fourCC helper.
#include "platform/types.h"
#include <gtest/gtest.h>

TEST(Types, FourCCIsLittleEndianText)
{
   const char text[4] = {'2', 'D', 'S', 'G'};
   U32 word = U32(U8(text[0])) | U32(U8(text[1])) << 8 | U32(U8(text[2])) << 16 | U32(U8(text[3])) << 24;
   EXPECT_EQ(makeFourCC('2', 'D', 'S', 'G'), word);
}
