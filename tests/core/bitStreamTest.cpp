// bitStreamTest.cpp -- bit layout, limits, quantised values and compressed strings of the bit stream.
#include "console/objects/consoleObject.h"
#include "core/bitMath.h"
#include "core/bitStream.h"
#include "core/huffmanCoder.h"
#include "core/memStream.h"
#include "console/console.h"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   // The stream's bits as text in stream order, e.g. "1110".
   std::string bitsOf(const U8* data, S32 from, S32 to)
   {
      // Bit k sits in byte k >> 3 at place k & 7 from the low end, so k = 9 is bit 1 of data[1].
      // The bit at "to" is left out.
      std::string s;
      for (S32 k = from; k < to; k++)
         s += ((data[k >> 3] >> (k & 7)) & 1) ? '1' : '0';
      return s;
   }

   std::string bitsOf(U32 value, U32 count)
   {
      std::string s;
      for (U32 i = 0; i < count; i++)
         s += ((value >> i) & 1) ? '1' : '0';
      return s;
   }

   struct Packet
   {
      U8 data[300];
      BitStream stream;
      // The stream is given the address of data, so the two have to stay together in one object.
      // Clearing the bytes before a test writes makes bits that were not written read as 0.
      Packet() : stream(data, sizeof(data)) { std::memset(data, 0, sizeof(data)); }
   };
}

TEST(BitStream, PowerOfTwoHelpers)
{
   const U32 nextCases[][2] = { { 0, 0x80000000u }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 16, 16 },
                                { 17, 32 }, { 0x80000000u, 0x80000000u } };
   for (const auto& c : nextCases)
      EXPECT_EQ(c[1], mathNextPowerOfTwo(c[0])) << c[0];
   const std::pair<U32, S32> logCases[] = { { 0, -1 }, { 1, 0 }, { 2, 1 }, { 3, 1 }, { 32, 5 }, { 0xFFFFFFFFu, 31 } };
   for (const auto& c : logCases)
      EXPECT_EQ(c.second, mathFloorLog2(c.first)) << c.first;
}

TEST(BitStream, BitsAreLeastSignificantFirst)
{
   U8 data[4] = { 0xFF, 0xFF, 0xFF, 0xFF };
   BitStream s(data, 4);
   s.writeBool(true);
   s.writeInt(0, 2);
   s.writeInt(0x2D, 6);        // 101101: crosses into the second byte
   s.writeInt(0x1FF, 9);
   EXPECT_EQ(18, s.getBitPosition());
   EXPECT_EQ(3u, s.getPosition());   // a started byte counts
   EXPECT_EQ("1" "00" "101101" "111111111", bitsOf(data, 0, 18));
   // Byte 0 takes the flag, the two zeros and the first five bits of 0x2D (1, 0, 1, 1, 0). Bits 0,
   // 3, 5 and 6 are set: 1 + 8 + 32 + 64 = 0x69. The sixth bit of 0x2D opens byte 1.
   EXPECT_EQ(0x69, data[0]);
   EXPECT_EQ(0xFF, data[1]);
   EXPECT_EQ(0xFF, data[2]);   // bits past the position are untouched

   // Source bits above the count never reach the stream.
   U8 zero[3] = {};
   BitStream z(zero, 3);
   // Three bits from position 6 fill the top of byte 0 and bit 0 of byte 1; the next nine fill the
   // rest of byte 1 and two bits of byte 2. A spill of unused source bits would make the last byte
   // larger than 0x03.
   z.setBitPosition(6);
   const U8 ones[2] = { 0xFF, 0xFF };
   z.writeBits(3, ones);
   z.writeBits(9, ones);
   EXPECT_EQ(0xC0, zero[0]);
   EXPECT_EQ(0xFF, zero[1]);
   EXPECT_EQ(0x03, zero[2]);

   s.setPosition(0);
   EXPECT_TRUE(s.readBool());
   EXPECT_EQ(0, s.readInt(2));
   EXPECT_EQ(0x2D, s.readInt(6));
   EXPECT_EQ(0x1FF, s.readInt(9));
   EXPECT_EQ(0x3FFF, s.readInt(14));
   EXPECT_FALSE(s.hasError());
   EXPECT_EQ(0, s.readInt(1));   // past the read limit
   EXPECT_TRUE(s.hasError());
}

TEST(BitStream, UnalignedReadCarriesTheFollowingBits)
{
   U8 data[2] = { 0xA5, 0x3C };   // stream bits 1010 0101 0011 1100 (lsb first per byte)
   BitStream s(data, 2);
   s.setBitPosition(4);
   U8 out[2] = { 0, 0 };
   // From position 4, 0xA5 >> 4 = 0x0A is joined with the low half of 0x3C to give 0xCA. The three
   // bits asked for are 010, the value 2, so a caller that needs the bare number has to mask off
   // the rest.
   s.readBits(3, out);
   // Bits above the third hold what follows in the stream.
   EXPECT_EQ(U8((0xA5 >> 4) | (0x3C << 4)), out[0]);
   EXPECT_EQ(7, s.getBitPosition());
   s.readBits(9, out);
   EXPECT_EQ(U8((0xA5 >> 7) | (0x3C << 1)), out[0]);
   EXPECT_EQ(U8(0x3C >> 7), out[1]);   // past the buffer reads as 0
   EXPECT_FALSE(s.hasError());
}

TEST(BitStream, LimitsSetTheErrorFlagAndChangeNothing)
{
   U8 data[2] = {};
   BitStream s(data, 2);
   for (int i = 0; i < 16; i++)
      EXPECT_TRUE(s.writeBool(true));
   EXPECT_FALSE(s.hasError());
   EXPECT_FALSE(s.writeBool(true));
   EXPECT_TRUE(s.hasError());

   s.rewind();
   s.clearError();
   for (int i = 0; i < 16; i++)
      EXPECT_TRUE(s.readBool());
   EXPECT_FALSE(s.readBool());
   EXPECT_TRUE(s.hasError());

   // A read or write that would pass the limit moves nothing.
   s.attachBuffer(data, 2);
   // attachBuffer returns the position to 0 and keeps the bytes, which are 0xFF from the loop
   // above. Ten zero bits clear byte 0 and two bits of byte 1, leaving 0xFC. Seven more would end
   // at bit 17 of 16, so not even the six that fit are written.
   s.writeInt(0, 10);
   s.writeInt(0x7F, 7);
   EXPECT_TRUE(s.hasError());
   EXPECT_EQ(10, s.getBitPosition());
   EXPECT_EQ(0xFC, data[1]);
   s.clearError();
   U8 target[2] = { 0x55, 0x55 };
   s.readBits(7, target);
   EXPECT_TRUE(s.hasError());
   EXPECT_EQ(0x55, target[0]);
   EXPECT_EQ(10, s.getBitPosition());

   // Write limit apart from the read size.
   U8 big[8] = {};
   BitStream limited(big, 8, 1);
   limited.writeInt(0xAB, 8);
   limited.writeBool(true);
   EXPECT_TRUE(limited.hasError());
   EXPECT_EQ(64, limited.getReadLimit());
   EXPECT_EQ(8, limited.getWriteLimit());
}

TEST(BitStream, ByteOperationsOfStream)
{
   U8 data[8] = {};
   BitStream s(data, 8);
   s.writeBool(true);
   EXPECT_TRUE(s.writeU32(0xDEADBEEF));   // 32 bits, little-endian, after the flag
   EXPECT_EQ(5u, s.getPosition());
   EXPECT_EQ(8u, s.getStreamSize());
   EXPECT_EQ(3, s.getRemainingReadBytes());
   EXPECT_TRUE(s.supports(Stream::StreamRead | Stream::StreamWrite | Stream::StreamPosition));

   s.rewind();
   U32 value = 0;
   EXPECT_TRUE(s.readBool());
   EXPECT_TRUE(s.readU32(&value));
   EXPECT_EQ(0xDEADBEEFu, value);

   // A byte read past the end fails, so line reading stops at the end.
   U8 tooMuch[8];
   // After 33 bits 31 remain, so 8 bytes cannot be read and the position stays. readLine then
   // takes three bytes, 33 + 24 = 57, and stops because a fourth would end at bit 65 of 64.
   EXPECT_FALSE(s.read(8, tooMuch));
   EXPECT_TRUE(s.hasError());
   char line[16];
   s.readLine(line, sizeof(line));
   EXPECT_EQ(57, s.getBitPosition());

   s.setPosition(5);
   U8 copy[8] = {};
   MemStream out(sizeof(copy), copy);
   EXPECT_TRUE(s.writeToStream(out));
   EXPECT_EQ(5u, out.getPosition());
   EXPECT_EQ(0, std::memcmp(data, copy, 5));
}

TEST(BitStream, IntInRangeUsesTheFewestBits)
{
   struct Case
   {
      S32 value, min, max, bits;
   };
   // The width follows from how many values the range holds: 0..15 has 16 and needs 4 bits, 0..16
   // has 17 and needs 5, -100..100 has 201 and needs 8. A range of one value takes no bits. The
   // range is not sent, so reader and writer must pass the same one.
   const Case cases[] = {
      { 5, 0, 15, 4 },
      { 5, 0, 16, 5 },
      { 7, 7, 7, 0 },
      { -3, -8, 7, 4 },
      { 1000, 0, 1023, 10 },
      { -5, -100, 100, 8 },
   };
   for (const Case& c : cases)
   {
      Packet p;
      p.stream.writeIntInRange(c.value, c.min, c.max);
      EXPECT_EQ(c.bits, p.stream.getBitPosition()) << c.value << " in " << c.min << ".." << c.max;
      p.stream.rewind();
      EXPECT_EQ(c.value, p.stream.readIntInRange(c.min, c.max));
   }
}

TEST(BitStream, QuantisedFloats)
{
   struct Case
   {
      F32 value;
      bool isSigned;
      S32 bits;
      U32 stored;
   };
   // The stored number is the value scaled to 0..2^bits - 1 with the fraction cut: 0.5 * 255 =
   // 127.5 becomes 127. Signed values are first moved from -1..1 to 0..1, so 0.5 in 5 bits is 0.75
   // * 31 = 23.25, stored as 23. In 32 bits 1.0 must reach 0xFFFFFFFF, although a float cannot
   // hold that number exactly.
   const Case cases[] = {
      { 1.0f, false, 8, 255 },
      { 0.999f, false, 8, 254 },
      { 0.5f, false, 8, 127 },
      { 0.0f, false, 8, 0 },
      { -0.5f, false, 8, 0 },     // out of range clamps
      { 3.0f, false, 8, 255 },
      { NAN, false, 8, 0 },
      { 1.0f, false, 32, 0xFFFFFFFFu },
      { -1.0f, true, 8, 0 },
      { 0.0f, true, 8, 127 },
      { 1.0f, true, 8, 255 },
      { 0.5f, true, 5, 23 },
   };
   for (const Case& c : cases)
   {
      Packet p;
      if (c.isSigned)
         p.stream.writeSignedUnitFloat(c.value, c.bits);
      else
         p.stream.writeUnitFloat(c.value, c.bits);
      EXPECT_EQ(c.bits, p.stream.getBitPosition());
      p.stream.rewind();
      EXPECT_EQ(c.stored, U32(p.stream.readInt(c.bits))) << c.value << (c.isSigned ? " signed" : "");
   }

   Packet p;
   p.stream.writeUnitFloat(0.25f, 10);
   p.stream.writeSignedUnitFloat(-0.25f, 10);
   p.stream.rewind();
   // The tolerance is one step: 1 / 1023 for 0..1, and twice that for -1..1, where the same 1023
   // steps cover a range twice as wide.
   EXPECT_NEAR(0.25f, p.stream.readUnitFloat(10), 1.0f / 1023);
   EXPECT_NEAR(-0.25f, p.stream.readSignedUnitFloat(10), 2.0f / 1023);
   p.stream.rewind();
   p.stream.writeInt(255, 8);
   p.stream.rewind();
   EXPECT_EQ(1.0f, p.stream.readUnitFloat(8));
}

TEST(BitStream, UnitVectorsRoundTripWithinTheirPrecision)
{
   const Point3F vectors[] = {
      Point3F(0, 1, 0), Point3F(1, 0, 0), Point3F(0, 0, 1), Point3F(0, 0, -1),
      Point3F(-0.6f, 0, 0.8f), Point3F(0.48f, -0.6f, 0.64f),
   };
   for (const Point3F& v : vectors)
   {
      Packet p;
      p.stream.writeUnitVector(v, 10);
      EXPECT_EQ(21, p.stream.getBitPosition());
      p.stream.rewind();
      const Point3F r = p.stream.readUnitVector(10);
      EXPECT_NEAR(v.x, r.x, 0.005f);
      EXPECT_NEAR(v.y, r.y, 0.005f);
      EXPECT_NEAR(v.z, r.z, 0.005f);
   }

   // (0, 1, 0): phi 0 and theta 0, each the middle of its range.
   Packet p;
   p.stream.writeUnitVector(Point3F(0, 1, 0), 4);
   p.stream.rewind();
   // Phi comes first and gets one bit more than the precision asked for. The middle of its scale
   // is 31 / 2 = 15.5 and that of theta 15 / 2 = 7.5; both lose the fraction.
   EXPECT_EQ(15, p.stream.readInt(5));
   EXPECT_EQ(7, p.stream.readInt(4));
}

TEST(BitStream, NetClassIds)
{
   // These tables are static and shared by the whole test program, so the old entries are put back
   // at the end. The checks in between are EXPECTs, since a failing ASSERT would return before
   // that. The index is [group][type], the reverse of the argument order in the calls.
   const U32 savedCount = AbstractClassRep::NetClassCount[1][2];
   const U32 savedBits = AbstractClassRep::NetClassBitSize[1][2];
   AbstractClassRep::NetClassCount[1][2] = 5;
   AbstractClassRep::NetClassBitSize[1][2] = 3;
   Packet p;
   // With a count of 5 the valid ids are 0 to 4. The ids 5 and 7 still fit in 3 bits and are
   // written as given; it is the reader that turns them into -1.
   p.stream.writeNetClassId(4, 2, 1);
   p.stream.writeNetClassId(5, 2, 1);
   p.stream.writeNetClassId(7, 2, 1);
   EXPECT_EQ(9, p.stream.getBitPosition());
   p.stream.rewind();
   EXPECT_EQ(4, p.stream.readNetClassId(2, 1));
   EXPECT_EQ(-1, p.stream.readNetClassId(2, 1));   // equal to the count
   EXPECT_EQ(-1, p.stream.readNetClassId(2, 1));
   EXPECT_EQ(-1, p.stream.readNetClassId(0, 4));   // no such group
   EXPECT_TRUE(p.stream.hasError());
   AbstractClassRep::NetClassCount[1][2] = savedCount;
   AbstractClassRep::NetClassBitSize[1][2] = savedBits;
}

TEST(HuffmanCoder, CodesOfTheFixedTable)
{
   struct Case
   {
      char c;
      const char* code;
   };
   const Case cases[] = { { ' ', "1110" }, { 'e', "1111" }, { 't', "0000" }, { 'a', "1001" } };
   for (const Case& c : cases)
   {
      const U8 symbol = U8(c.c);
      EXPECT_EQ(c.code, bitsOf(gHuffmanCoder.getCode(symbol), gHuffmanCoder.getCodeLength(symbol))) << c.c;
   }
   EXPECT_EQ(15u, gHuffmanCoder.getCodeLength(0));
   U32 shortest = 99, longest = 0;
   for (U32 c = 0; c < 256; c++)
   {
      shortest = getMin(shortest, gHuffmanCoder.getCodeLength(U8(c)));
      longest = getMax(longest, gHuffmanCoder.getCodeLength(U8(c)));
   }
   EXPECT_EQ(4u, shortest);
   EXPECT_EQ(15u, longest);
}

TEST(BitStream, StringLayouts)
{
   struct Case
   {
      const char* text;
      const char* bits;   // in stream order
   };
   // The first bit tells whether codes (1) or raw bytes (0) follow; then come 8 bits of length in
   // characters, low bit first. "te a" has length 4, "00100000", and needs 16 bits of codes
   // instead of 32 raw. No terminator is sent.
   const Case cases[] = {
      { "", "0" "00000000" },
      { nullptr, "0" "00000000" },
      { "te a", "1" "00100000" "0000" "1111" "1110" "1001" },
      // Characters of weight 1 code longer than a byte: sent raw.
      { "\x01\x02", "0" "01000000" "10000000" "01000000" },
   };
   for (const Case& c : cases)
   {
      Packet p;
      p.stream.writeString(c.text);
      EXPECT_EQ(c.bits, bitsOf(p.data, 0, p.stream.getBitPosition())) << (c.text ? c.text : "(null)");
   }
}

TEST(BitStream, StringsRoundTrip)
{
   std::string all;
   for (int c = 1; c < 256; c++)
      all += char(c);
   const std::string longText(300, 'x');
   struct Case
   {
      std::string text;
      S32 maxLength;
      std::string expected;
   };
   // The length field has 8 bits, so a limit of 1000 still cuts the text at 255. A negative limit
   // gives an empty string.
   const Case cases[] = {
      { "", 255, "" },
      { "hello world", 255, "hello world" },
      { "Gravity = 9.81;", 255, "Gravity = 9.81;" },
      { all, 255, all },
      { longText, 255, std::string(255, 'x') },
      { longText, 1000, std::string(255, 'x') },
      { "abcdef", 3, "abc" },
      { "abcdef", -4, "" },
   };
   for (bool prefix : { false, true })
   {
      // The reader takes prefixes from its own copy of the last string, so both copies must start
      // out equal. With one shared buffer, the first read would find the string written last.
      char writeLast[256] = {}, readLast[256] = {};
      U8 data[2048] = {};
      BitStream out(data, sizeof(data));
      BitStream in(data, sizeof(data));
      if (prefix)
      {
         out.setLastStringBuffer(writeLast);
         in.setLastStringBuffer(readLast);
      }
      for (const Case& c : cases)
         out.writeString(c.text.c_str(), c.maxLength);
      for (const Case& c : cases)
      {
         char buffer[256];
         in.readString(buffer);
         EXPECT_EQ(c.expected, buffer) << "prefix " << prefix;
      }
      EXPECT_FALSE(in.hasError());
      EXPECT_EQ(out.getBitPosition(), in.getBitPosition());
   }
}

TEST(BitStream, PrefixCompressionAgainstTheLastString)
{
   char writeLast[256] = {}, readLast[256] = {};
   Packet p;
   p.stream.setLastStringBuffer(writeLast);
   p.stream.writeString("abcxyz");
   const S32 start = p.stream.getBitPosition();
   p.stream.writeString("abcdef");
   const S32 end = p.stream.getBitPosition();

   // Without a last-string buffer writeString sends no prefix flag, so this stream can build the
   // expected bits by hand: flag 1, the shared length 3 for "abc", then "def" as an ordinary
   // string. Both ends must agree on having the buffer, or the flag is misread.
   Packet expected;
   expected.stream.writeBool(true);
   expected.stream.writeInt(3, 8);
   expected.stream.writeString("def");
   EXPECT_EQ(bitsOf(expected.data, 0, expected.stream.getBitPosition()), bitsOf(p.data, start, end));

   // Two shared characters are not worth the 8 bits of the prefix length.
   const S32 again = p.stream.getBitPosition();
   p.stream.writeString("abzzzz");
   EXPECT_EQ('0', bitsOf(p.data, again, again + 1)[0]);

   p.stream.rewind();
   p.stream.setLastStringBuffer(readLast);
   char buffer[256];
   for (const char* text : { "abcxyz", "abcdef", "abzzzz" })
   {
      p.stream.readString(buffer);
      EXPECT_STREQ(text, buffer);
      EXPECT_STREQ(text, readLast);
   }
}

TEST(BitStream, PrefixAndLengthBeyondTheStringBufferAreRefused)
{
   // A peer or file can name a prefix offset and a length that together pass
   // the 256-byte last-string buffer.
   struct Case
   {
      U32 offset, length;
      bool fits;
   };
   // Offset and length may add up to 255 at most, which leaves one byte for the terminator: 200 +
   // 55 just fits, 255 + 1 does not. Both numbers fit their 8-bit fields, so the sum is what has
   // to be checked.
   const Case cases[] = { { 200, 255, false }, { 255, 1, false }, { 1, 255, false }, { 200, 55, true }, { 255, 0, true } };
   for (const Case& c : cases)
   {
      U8 data[400] = {};
      BitStream crafted(data, sizeof(data));
      crafted.writeBool(true);            // prefix flag
      crafted.writeInt(S32(c.offset), 8);
      crafted.writeBool(false);           // raw bytes
      crafted.writeInt(S32(c.length), 8);
      for (U32 i = 0; i < c.length; i++)
         crafted.writeInt('q', 8);

      struct Guarded
      {
         char last[256];
         char guard[64];
      } g;
      std::memset(g.last, 'p', sizeof(g.last));
      g.last[255] = 0;
      std::memset(g.guard, 0x5A, sizeof(g.guard));

      BitStream in(data, sizeof(data));
      in.setLastStringBuffer(g.last);
      char buffer[256];
      in.readString(buffer);
      EXPECT_EQ(!c.fits, in.hasError()) << c.offset << "+" << c.length;
      EXPECT_EQ(std::string(64, char(0x5A)), std::string(g.guard, 64));
      EXPECT_LT(std::strlen(buffer), 256u);
      if (c.fits)
      {
         EXPECT_EQ(std::string(c.offset, 'p') + std::string(c.length, 'q'), buffer);
      }
   }
}

TEST(BitStream, PacketStream)
{
   // Acquiring again returns the same object at position 0, so an earlier holder loses its place.
   // The old bytes stay readable, as 0x1234 shows. The argument sets the read limit in bytes and
   // is cut to 1500.
   BitStream* s = BitStream::acquirePacketStream();
   EXPECT_EQ(1500u, s->getStreamSize());
   EXPECT_EQ(1500 * 8, s->getWriteLimit());
   s->writeInt(0x1234, 16);
   EXPECT_EQ(s, BitStream::acquirePacketStream(10));
   EXPECT_EQ(0, s->getBitPosition());
   EXPECT_EQ(80, s->getReadLimit());
   EXPECT_EQ(1500 * 8, s->getWriteLimit());
   EXPECT_EQ(0x1234, s->readInt(16));
   EXPECT_EQ(1500 * 8, BitStream::acquirePacketStream(4000)->getReadLimit());
}

TEST(BitStream, ResizeAndInfiniteStreamsGrow)
{
   // A reserve of 10 starts with 20 bytes. At position 15 just 5 are left, so ensureSpace grows
   // the buffer to 15 + 20 = 35, moves the write limit along and keeps the contents.
   ResizeBitStream r(10);
   EXPECT_EQ(20u, r.getStreamSize());
   r.writeInt(0x0BADF00D, 32);
   r.setPosition(15);
   r.ensureSpace();
   EXPECT_EQ(35u, r.getStreamSize());
   EXPECT_EQ(35 * 8, r.getWriteLimit());
   r.rewind();
   EXPECT_EQ(0x0BADF00D, r.readInt(32));

   InfiniteBitStream inf;
   EXPECT_EQ(3000u, inf.getStreamSize());
   for (S32 i = 0; i < 5000; i++)
      inf.writeInt(i, 13);
   EXPECT_FALSE(inf.hasError());
   EXPECT_GE(inf.getStreamSize(), inf.getPosition() + 1500);
   inf.rewind();
   bool same = true;
   for (S32 i = 0; i < 5000; i++)
      same = same && inf.readInt(13) == (i & 0x1FFF);
   EXPECT_TRUE(same);

   // compact leaves 2 + 3000 bytes and keeps the first two. Those 16 bits hold the 13 bits of
   // value 0 and the low 3 bits of value 1, hence the final 1.
   inf.setPosition(2);
   inf.compact();
   EXPECT_EQ(3002u, inf.getStreamSize());
   inf.rewind();
   EXPECT_EQ(0, inf.readInt(13));
   EXPECT_EQ(1, inf.readInt(3));
}

TEST(BitStream, SendPacketSendsTheWrittenBytes)
{
   // A plain UDP socket on 127.0.0.1 plays the peer.
   const int peer = socket(AF_INET, SOCK_DGRAM, 0);
   ASSERT_GE(peer, 0);
   sockaddr_in in;
   std::memset(&in, 0, sizeof(in));
   in.sin_family = AF_INET;
   in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   ASSERT_EQ(0, bind(peer, reinterpret_cast<sockaddr*>(&in), sizeof(in)));
   socklen_t length = sizeof(in);
   getsockname(peer, reinterpret_cast<sockaddr*>(&in), &length);
   timeval wait = { 3, 0 };
   setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));

   Con::setVariable("Pref::Net::BindAddress", "127.0.0.1");
   ASSERT_TRUE(netInit());
   ASSERT_TRUE(netOpenPort(0));

   BitStream* s = BitStream::acquirePacketStream();
   s->writeInt(0xAB, 8);
   s->writeString("hello");
   s->writeBool(true);
   const U32 size = s->getPosition();
   NetAddress to = {};
   to.type = NetAddress::IPAddress;
   to.netNum[0] = 127;
   to.netNum[3] = 1;
   to.port = ntohs(in.sin_port);
   EXPECT_EQ(NoError, BitStream::sendPacket(to));

   U8 got[BitStream::PacketSize];
   const ssize_t n = recv(peer, got, sizeof(got), 0);
   // The sockets are closed before the ASSERT, which returns on failure and would leave them open
   // for later tests.
   netShutdown();
   close(peer);
   ASSERT_EQ(ssize_t(size), n);
   EXPECT_EQ(0, std::memcmp(s->getBuffer(), got, size));
}
