// streamTest.cpp -- the Stream base over a MemStream: typed values, strings, lines, copying.
#include "core/memStream.h"
#include "math/color.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   /// A MemStream that owns its bytes, for the tests.
   struct Bytes
   {
      // Must stay declared before stream: members are built in declaration order, and the stream
      // is handed data.data(). Resizing the vector later could move the bytes away from under the
      // stream.
      std::vector<U8> data;
      MemStream stream;
      explicit Bytes(const std::string& text, bool allowRead = true, bool allowWrite = true)
         : data(text.begin(), text.end()), stream(U32(data.size()), data.data(), allowRead, allowWrite) {}
      // The 0xCD fill makes a zero that a test expects prove that it was really written, as with
      // the zero length in LongStrings.
      explicit Bytes(U32 size) : data(size, 0xCD), stream(size, data.data()) {}
   };
}

TEST(Stream, TypedValuesAreLittleEndianAndRoundTrip)
{
   Bytes b(32);
   Stream& s = b.stream;
   EXPECT_TRUE(s.writeBool(true));
   EXPECT_TRUE(s.writeU8(0xAB));
   EXPECT_TRUE(s.writeU16(0x1234));
   EXPECT_TRUE(s.writeS16(-2));
   EXPECT_TRUE(s.writeU32(0xDEADBEEF));
   EXPECT_TRUE(s.writeS32(-7));
   EXPECT_TRUE(s.writeF32(1.5f));
   // Low byte first, 18 bytes in all (1+1+2+2+4+4+4): -2 is 0xFFFE and gives FE FF, -7 is
   // 0xFFFFFFF9, and 1.5f has the bit pattern 0x3FC00000.
   const U8 expected[] = {1, 0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE,
                          0xF9, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F};
   ASSERT_EQ(sizeof(expected), s.getPosition());
   EXPECT_EQ(0, std::memcmp(expected, b.data.data(), sizeof(expected)));

   // Reading and writing share one position, so the stream has to be rewound before the values can
   // be read back.
   ASSERT_TRUE(s.setPosition(0));
   bool flag = false; U8 u8 = 0; U16 u16 = 0; S16 s16 = 0; U32 u32 = 0; S32 s32 = 0; F32 f32 = 0;
   // The && chain keeps the reads in the order of the writes and stops at the first failure, which
   // leaves the later values at their zero start.
   EXPECT_TRUE(s.readBool(&flag) && s.readU8(&u8) && s.readU16(&u16) && s.readS16(&s16) &&
               s.readU32(&u32) && s.readS32(&s32) && s.readF32(&f32));
   EXPECT_TRUE(flag);
   EXPECT_EQ(0xAB, u8);
   EXPECT_EQ(0x1234, u16);
   EXPECT_EQ(-2, s16);
   EXPECT_EQ(0xDEADBEEFu, u32);
   EXPECT_EQ(-7, s32);
   EXPECT_EQ(1.5f, f32);
}

TEST(Stream, ColorsAreFourBytes)
{
   Bytes b(8);
   ASSERT_TRUE(b.stream.writeColorI(ColorI(1, 2, 3, 4)));
   ASSERT_TRUE(b.stream.writeColorF(ColorF(1.0f, 0.5f, 0.0f, 0.2f)));
   // Each float channel is scaled to 0..255 and rounded: 0.5 * 255 = 127.5 is stored as 128, and
   // 0.2 * 255 as 51.
   EXPECT_EQ(std::vector<U8>({1, 2, 3, 4, 255, 128, 0, 51}), b.data);

   b.stream.setPosition(0);
   ColorI i;
   ColorF f;
   ASSERT_TRUE(b.stream.readColorI(&i));
   ASSERT_TRUE(b.stream.readColorF(&f));
   EXPECT_EQ(ColorI(1, 2, 3, 4), i);
   // A float color comes back only to the nearest 255th: the 0.5 written above returns as 128/255,
   // about 0.502.
   EXPECT_EQ(ColorF(1.0f, 128 / 255.0f, 0.0f, 51 / 255.0f), f);
   EXPECT_FALSE(b.stream.readColorI(&i));
}

TEST(Stream, AnyNonZeroByteReadsAsTrue)
{
   // The explicit length is needed because the first byte is a nul, at which a plain C string
   // would end.
   Bytes b(std::string("\x00\x02\xFF", 3));
   bool v = true;
   ASSERT_TRUE(b.stream.readBool(&v));
   EXPECT_FALSE(v);
   ASSERT_TRUE(b.stream.readBool(&v));
   EXPECT_TRUE(v);
   // The read before left v true, so it is cleared to make the 0xFF byte set it again.
   v = false;
   ASSERT_TRUE(b.stream.readBool(&v));
   EXPECT_TRUE(v);
}

TEST(Stream, ShortTypedReadFailsAndKeepsTheValue)
{
   // Two bytes are there where a U32 needs four.
   Bytes b(std::string("\x01\x02", 2));
   U32 value = 0x55555555;
   EXPECT_FALSE(b.stream.readU32(&value));
   EXPECT_EQ(0x55555555u, value);
   EXPECT_EQ(Stream::EOS, b.stream.getStatus());
}

TEST(Stream, StringsCarryALengthByte)
{
   // A null readBack means that the text expected back is bytes without its leading length byte.
   struct Case { const char* text; S32 maxLength; std::string bytes; const char* readBack; };
   const std::string long300(300, 'x');
   // The length byte caps a text at 255 characters, even when maxLength is 4000. A negative
   // maxLength and a null text both write just a zero length. Literals such as "\x03" "abc" are
   // split because the hex escape would otherwise take in the letters a to f as digits.
   const Case cases[] = {
      {nullptr, 255, std::string("\0", 1), ""},
      {"", 255, std::string("\0", 1), ""},
      {"abc", 255, "\x03" "abc", "abc"},
      {"abcdef", 2, "\x02" "ab", "ab"},
      {"abc", -4, std::string("\0", 1), ""},
      {long300.c_str(), 255, "\xFF" + std::string(255, 'x'), nullptr},
      {long300.c_str(), 4000, "\xFF" + std::string(255, 'x'), nullptr},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.text ? c.text : "(null)");
      Bytes b(400);
      b.stream.writeString(c.text, c.maxLength);
      ASSERT_EQ(c.bytes.size(), b.stream.getPosition());
      EXPECT_EQ(c.bytes, std::string(b.data.begin(), b.data.begin() + c.bytes.size()));

      b.stream.setPosition(0);
      char buffer[Stream::StringBufferSize];
      // No nul is stored in the stream, so readString has to add it; over a buffer full of 'z' a
      // forgotten one shows as extra text.
      std::memset(buffer, 'z', sizeof(buffer));
      b.stream.readString(buffer);
      EXPECT_EQ(c.readBack ? std::string(c.readBack) : c.bytes.substr(1), std::string(buffer));
   }
}

TEST(Stream, ReadStringCutShortKeepsWhatCame)
{
   // The length byte promises five characters but only two follow; the result is those two, with a
   // nul after them.
   Bytes b(std::string("\x05" "ab", 3));
   char buffer[Stream::StringBufferSize];
   std::memset(buffer, 'z', sizeof(buffer));
   b.stream.readString(buffer);
   EXPECT_STREQ("ab", buffer);
   EXPECT_EQ(Stream::EOS, b.stream.getStatus());

   // Here even the length byte is missing, and the buffer must still end up as an empty string.
   Bytes empty(std::string(""));
   std::memset(buffer, 'z', sizeof(buffer));
   empty.stream.readString(buffer);
   EXPECT_STREQ("", buffer);
}

TEST(Stream, LongStrings)
{
   Bytes b(64);
   // The first argument caps the text, so "abcdef" is stored as a four-byte length of 4 and
   // "abcd", without a nul. The null text adds four zero bytes, which makes the 12 compared below.
   ASSERT_TRUE(b.stream.writeLongString(4, "abcdef"));
   ASSERT_TRUE(b.stream.writeLongString(100, nullptr));
   EXPECT_EQ(std::string("\x04\0\0\0" "abcd" "\0\0\0\0", 12), std::string(b.data.begin(), b.data.begin() + 12));

   b.stream.setPosition(0);
   char buffer[8];
   // The maximum does not count the nul: 7 characters and the nul fill the 8-byte buffer.
   ASSERT_TRUE(b.stream.readLongString(7, buffer));
   EXPECT_STREQ("abcd", buffer);
   ASSERT_TRUE(b.stream.readLongString(7, buffer));
   EXPECT_STREQ("", buffer);

   // A stored length above the maximum is an error and the buffer is untouched.
   b.stream.setPosition(0);
   std::memset(buffer, 'z', sizeof(buffer));
   EXPECT_FALSE(b.stream.readLongString(3, buffer));
   EXPECT_EQ(Stream::IOError, b.stream.getStatus());
   EXPECT_EQ('z', buffer[0]);
   // The four length bytes have been consumed although the read failed; the position is now at the
   // text, not back at the start.
   EXPECT_EQ(4u, b.stream.getPosition());
}

TEST(Stream, ReadLineCases)
{
   struct Case { std::string input; U32 size; std::vector<std::string> lines; };
   // The size includes the nul, so 4 holds three characters. A lone \r is dropped. A line ending
   // right after a full buffer is consumed with it: "abc\r\nd" gives "abc" then "d", with no empty
   // line between. The last "" after "def" is therefore a read at the end of the data, which
   // yields an empty string.
   const Case cases[] = {
      {"ab\r\ncd", 64, {"ab", "cd"}},
      {"one\ntwo\n", 64, {"one", "two", ""}},
      {"a\rb\n", 64, {"ab"}},
      {"\n\n", 64, {"", ""}},
      // A full buffer leaves the rest of the line, starting with the next
      // character, for the following call.
      {"abcdef\n", 4, {"abc", "def", ""}},
      {"abcdefg\nh", 4, {"abc", "def", "g", "h"}},
      {"abc\r\nd", 4, {"abc", "d"}},
      // Nothing fits a one-byte buffer; the character is consumed so that a
      // loop still ends.
      {"xy", 1, {"", "", ""}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.input + " size " + std::to_string(c.size));
      Bytes b(c.input);
      for (const std::string& expected : c.lines)
      {
         std::vector<char> buffer(c.size, 'z');
         b.stream.readLine(buffer.data(), c.size);
         EXPECT_EQ(expected, std::string(buffer.data()));
      }
      // The listed calls must use up the whole input, line endings and dropped \r included.
      EXPECT_EQ(b.data.size(), b.stream.getPosition());
   }
}

TEST(Stream, WriteLineEndsWithCrLf)
{
   Bytes b(16);
   ASSERT_TRUE(b.stream.writeLine("hi"));
   ASSERT_TRUE(b.stream.writeLine(""));
   EXPECT_EQ("hi\r\n\r\n", std::string(b.data.begin(), b.data.begin() + 6));
}

TEST(Stream, CopyFromCopiesTheRestOfTheSource)
{
   std::string text;
   for (int i = 0; i < 3000; i++)
      text += char('a' + i % 26);
   Bytes source(text);
   // Copying starts at the source's current position, so 3000 - 10 = 2990 bytes are expected. The
   // target has room to spare, so it is the source's end that stops the copy.
   source.stream.setPosition(10);
   Bytes target(4000);
   ASSERT_TRUE(target.stream.copyFrom(&source.stream));
   EXPECT_EQ(2990u, target.stream.getPosition());
   EXPECT_EQ(text.substr(10), std::string(target.data.begin(), target.data.begin() + 2990));

   // A target that runs out of room fails.
   source.stream.setPosition(0);
   Bytes small(100);
   EXPECT_FALSE(small.stream.copyFrom(&source.stream));
}

TEST(Stream, StatusNames)
{
   EXPECT_STREQ("Ok", Stream::getStatusString(Stream::Ok));
   EXPECT_STREQ("EOS", Stream::getStatusString(Stream::EOS));
   EXPECT_STREQ("IllegalCall", Stream::getStatusString(Stream::IllegalCall));
}

//-----------------------------------------------------------------------------

TEST(MemStream, ReadsAndWritesAtTheEnd)
{
   struct Case { U32 size; U32 start; U32 count; bool isWrite; bool result; U32 endPosition; Stream::Status status; };
   // A transfer that does not fit fails but still moves to the end: 8 bytes at 6 of 10 stop at
   // position 10. Reading exactly up to the end stays Ok, where a write of the same reach reports
   // EOS.
   const Case cases[] = {
      // reads
      {10, 0, 10, false, true, 10, Stream::Ok},
      {10, 6, 8, false, false, 10, Stream::EOS},
      {10, 10, 1, false, false, 10, Stream::EOS},
      {10, 3, 0, false, true, 3, Stream::Ok},
      // writes: ending exactly at the end is EOS
      {10, 0, 4, true, true, 4, Stream::Ok},
      {10, 6, 4, true, true, 10, Stream::EOS},
      {10, 6, 8, true, false, 10, Stream::EOS},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << (c.isWrite ? "write " : "read ") << c.count << " at " << c.start);
      std::vector<U8> memory(c.size, 7);
      MemStream s(c.size, memory.data());
      ASSERT_TRUE(s.setPosition(c.start));
      std::vector<U8> bytes(c.count, 9);
      EXPECT_EQ(c.result, c.isWrite ? s.write(c.count, bytes.data()) : s.read(c.count, bytes.data()));
      EXPECT_EQ(c.endPosition, s.getPosition());
      // The status is not compared for the empty read, only its result and its unchanged position.
      if (c.count > 0)
      {
         EXPECT_EQ(c.status, s.getStatus());
      }
   }
}

TEST(MemStream, PositionLimits)
{
   U8 memory[8] = {};
   MemStream s(8, memory);
   EXPECT_EQ(Stream::Ok, s.getStatus());
   // The position just past the last byte is valid, though it reports EOS; one further, 9 of 8, is
   // refused.
   EXPECT_TRUE(s.setPosition(8));
   EXPECT_EQ(Stream::EOS, s.getStatus());
   EXPECT_TRUE(s.setPosition(3));
   EXPECT_FALSE(s.setPosition(9));
   EXPECT_EQ(Stream::UnknownError, s.getStatus());
   // The refused move left the position at 3, where the last good one had put it.
   EXPECT_EQ(3u, s.getPosition());
   EXPECT_EQ(8u, s.getStreamSize());
}

TEST(MemStream, CapabilitiesFollowTheFlags)
{
   U8 memory[4] = {1, 2, 3, 4};
   MemStream readOnly(4, memory, true, false);
   EXPECT_TRUE(readOnly.supports(Stream::StreamRead));
   EXPECT_TRUE(readOnly.supports(Stream::StreamPosition));
   EXPECT_FALSE(readOnly.supports(Stream::StreamWrite));
   EXPECT_FALSE(readOnly.write(1, memory));
   // A call that the flags forbid reports IllegalCall, which tells it apart from running out of
   // room (EOS).
   EXPECT_EQ(Stream::IllegalCall, readOnly.getStatus());
   EXPECT_EQ(1, memory[0]);

   MemStream writeOnly(4, memory, false, true);
   U8 byte;
   EXPECT_FALSE(writeOnly.read(1, &byte));
   EXPECT_EQ(Stream::IllegalCall, writeOnly.getStatus());
   EXPECT_TRUE(writeOnly.supports(Stream::StreamWrite));
}
