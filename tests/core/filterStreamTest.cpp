// filterStreamTest.cpp -- window filters, XOR streams, CRC-32 and interned strings read from streams.
#include "core/crc.h"
#include "core/cryptoStream.h"
#include "core/filterStream.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   // The digit at index i is i % 10, so a byte read from such a text also tells its offset modulo
   // ten.
   std::string digits(size_t n)
   {
      std::string text;
      for (size_t i = 0; i < n; i++)
         text += char('0' + i % 10);
      return text;
   }
}

TEST(ResizeFilterStream, WindowPlacement)
{
   std::string text = digits(20);
   MemStream inner(20, text.data());
   ResizeFilterStream window;
   EXPECT_FALSE(window.setStreamOffset(0, 1));     // nothing attached
   ASSERT_TRUE(window.attachStream(&inner));
   // Attaching alone leaves the status at EOS although 20 bytes lie below; it takes
   // setStreamOffset to make them readable.
   EXPECT_EQ(Stream::EOS, window.getStatus());
   EXPECT_EQ(20u, window.getStreamSize());

   struct Case { U32 start; U32 size; bool result; Stream::Status status; };
   // Result and status are separate: {5, 0} is accepted yet reads EOS, as an empty window holds no
   // byte. In the last row start + size wraps in 32 bits to 0x10, which is below 20, so a check of
   // the plain sum would accept it.
   const Case cases[] = {
      {0, 20, true, Stream::Ok},
      {5, 15, true, Stream::Ok},
      {19, 1, true, Stream::Ok},
      {5, 0, true, Stream::EOS},
      {20, 0, false, Stream::EOS},   // start at the inner end
      {5, 16, false, Stream::EOS},   // passes the end
      {0xFFFFFFF0u, 0x20, false, Stream::EOS},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.start << "+" << c.size);
      // Attaching again gives each row a new start, so a refused row is not judged by the window
      // of the row before it.
      ASSERT_TRUE(window.attachStream(&inner));
      EXPECT_EQ(c.result, window.setStreamOffset(c.start, c.size));
      EXPECT_EQ(c.status, window.getStatus());
   }

   window.detachStream();
   EXPECT_EQ(Stream::Closed, window.getStatus());
   EXPECT_EQ(nullptr, window.getInner());
   char byte;
   EXPECT_FALSE(window.read(1, &byte));
}

TEST(ResizeFilterStream, ReadsStayInsideTheWindowAndLeaveTheInnerPositionAlone)
{
   std::string text = digits(30);
   MemStream inner(30, text.data());
   // Position 3 lies outside the window over bytes 10 to 19; a read that used it would return
   // "3456" instead of "0123".
   inner.setPosition(3);
   ResizeFilterStream window(&inner, 10, 10);

   char buffer[16] = {};
   EXPECT_TRUE(window.read(4, buffer));
   EXPECT_EQ("0123", std::string(buffer, 4));
   EXPECT_EQ(3u, inner.getPosition());

   ASSERT_TRUE(window.setPosition(2));
   // The zeros end the string after the eighth byte, so a ninth byte written by the read would
   // show in the comparison.
   std::memset(buffer, 0, sizeof(buffer));
   window.read(16, buffer);                    // cut to the 8 bytes left
   EXPECT_EQ("23456789", std::string(buffer));
   EXPECT_EQ(10u, window.getPosition());
   EXPECT_FALSE(window.read(1, buffer));
   EXPECT_EQ(Stream::EOS, window.getStatus());

   // Positions: inside the window true, at or past its end false (kept at the end).
   EXPECT_TRUE(window.setPosition(9));
   EXPECT_FALSE(window.setPosition(10));
   EXPECT_EQ(10u, window.getPosition());
   EXPECT_FALSE(window.setPosition(50));
   EXPECT_EQ(10u, window.getPosition());

   EXPECT_FALSE(window.write(1, "x"));
   EXPECT_EQ(3u, inner.getPosition());
}

TEST(ResizeFilterStream, TypedReadsThroughTheWindow)
{
   U8 bytes[] = {9, 9, 0x78, 0x56, 0x34, 0x12, 0xAA, 9};
   MemStream inner(sizeof(bytes), bytes);
   // The window spans indexes 2 to 6, the bytes 78 56 34 12 AA. Read low byte first they give
   // 0x12345678, and AA is what remains for the second read, which must leave value untouched.
   ResizeFilterStream window(&inner, 2, 5);
   U32 value = 0;
   EXPECT_TRUE(window.readU32(&value));
   EXPECT_EQ(0x12345678u, value);
   EXPECT_FALSE(window.readU32(&value));       // only one byte left
   EXPECT_EQ(0x12345678u, value);
}

TEST(XORStream, WritesScrambledBytesAndReadsThemBack)
{
   std::vector<U8> memory(16, 0);
   MemStream inner(U32(memory.size()), memory.data());
   XORStream scrambler(&inner, 0x5A);
   EXPECT_EQ(Stream::Ok, scrambler.getStatus());
   const U32 levelBefore = FrameAllocator::getFillLevel();

   // Each byte is XORed with 0x5A: 0x00 becomes 0x5A, 0x5A becomes 0x00 and 0xFF becomes 0xA5.
   ASSERT_TRUE(scrambler.write(4, "\x00\x5A\xFFz"));
   // The integer goes out low byte first and is then scrambled: 04 03 02 01 becomes 5E 59 58 5B.
   ASSERT_TRUE(scrambler.writeU32(0x01020304));
   EXPECT_EQ(std::vector<U8>({0x5A, 0x00, 0xA5, 'z' ^ 0x5A, 0x5E, 0x59, 0x58, 0x5B}),
             std::vector<U8>(memory.begin(), memory.begin() + 8));

   ASSERT_TRUE(scrambler.setPosition(0));
   char back[4];
   U32 value = 0;
   ASSERT_TRUE(scrambler.read(4, back));
   ASSERT_TRUE(scrambler.readU32(&value));
   // The data starts with a zero byte, so it needs a comparison by length; a string comparison
   // would stop at once.
   EXPECT_EQ(0, std::memcmp(back, "\x00\x5A\xFFz", 4));
   EXPECT_EQ(0x01020304u, value);
   EXPECT_EQ(levelBefore, FrameAllocator::getFillLevel());

   // Failures forward the inner status and still give the scratch memory back.
   ASSERT_TRUE(scrambler.setPosition(14));
   // Two of the 16 bytes are left at position 14, too few for a read of four.
   EXPECT_FALSE(scrambler.read(4, back));
   EXPECT_EQ(Stream::EOS, scrambler.getStatus());
   EXPECT_EQ(levelBefore, FrameAllocator::getFillLevel());
   EXPECT_EQ(inner.getStreamSize(), scrambler.getStreamSize());
   EXPECT_TRUE(scrambler.supports(Stream::StreamPosition));
}

TEST(Crc32, KnownValues)
{
   struct Case { const char* text; U32 crc; };
   // Without the final inversion: the familiar check values XOR 0xFFFFFFFF.
   const Case cases[] = {
      {"", 0xFFFFFFFF},
      {"123456789", ~0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", ~0x414FA339u},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.text);
      EXPECT_EQ(c.crc, crc32Buffer(c.text, U32(std::strlen(c.text)), InitialCrc32));
   }
   // Continuing a sum equals summing at once.
   const U32 part = crc32Buffer("12345", 5, InitialCrc32);
   // With no final inversion, part can be passed on directly as the initial value of the next
   // piece.
   EXPECT_EQ(~0xCBF43926u, crc32Buffer("6789", 4, part));
}

TEST(Crc32, WholeStreamFromAnyPosition)
{
   std::string text = digits(10000);
   MemStream stream(U32(text.size()), text.data());
   stream.setPosition(777);
   EXPECT_EQ(crc32Buffer(text.data(), U32(text.size()), InitialCrc32), crc32Stream(&stream, InitialCrc32));
   // The sum starts at byte 0 whatever the position was, and the stream is left at 0 rather than
   // back at 777, so a caller that needs its place has to restore it.
   EXPECT_EQ(0u, stream.getPosition());
}

TEST(Stream, ReadInternedStringIgnoresCaseByDefault)
{
   // Each string is a length byte followed by that many characters, with no terminating zero.
   U8 bytes[] = {5, 'H', 'e', 'L', 'L', 'o', 5, 'h', 'e', 'l', 'l', 'o'};
   MemStream stream(sizeof(bytes), bytes);
   StringTableEntry first = stream.readInternedString();
   StringTableEntry second = stream.readInternedString();
   EXPECT_EQ(first, second);
   EXPECT_EQ(StringTable::insert("hello"), first);
   // Both strings have used up the 12 bytes; a read at the end gives an empty string, not null.
   EXPECT_STREQ("", stream.readInternedString());
}
