// bitStream.cpp -- bit-level streams for network packets and chunk headers, with compressed strings.
#include "core/bitStream.h"

#include "core/bitMath.h"
#include "core/huffmanCoder.h"
#include "core/netClassIds.h"
#include "core/outOfMemory.h"
#include "platform/platformMemory.h"

#include <cmath>
#include <cstring>

namespace
{
   // One buffer serves both acquirePacketStream and sendPacket, so a packet must be finished and
   // sent before the next acquire rewinds the stream over the same bytes.
   U8 gPacketBuffer[BitStream::PacketSize];
   BitStream gPacketStream(gPacketBuffer, BitStream::PacketSize);

   constexpr F32 kPi = 3.14159265358979323846f;

   // 2^n - 1 for n in 0..32.
   U32 lowMask(S32 bitCount)
   {
      // 32 is handled apart because shifting a 32-bit value by 32 is undefined.
      return bitCount >= 32 ? 0xFFFFFFFFu : (1u << bitCount) - 1u;
   }

   // value x scale truncated toward zero (the product in single precision,
   // as peers compute it), clamped into 0..scale so that no out-of-range
   // float reaches an integer conversion.
   U32 quantize(F32 value, U32 scale)
   {
      const F64 scaled = F64(value * F32(scale));
      // Written as a negated test so that NaN, which fails every comparison, also gives 0.
      if (!(scaled > 0.0))
         return 0;
      // For 32 bits F32(scale) rounds up to 4294967296, one more than scale, so even the value 1.0
      // depends on this clamp.
      if (scaled >= F64(scale))
         return scale;
      return U32(scaled);
   }
}

//-----------------------------------------------------------------------------
// BitStream

BitStream::BitStream(void* buffer, S32 size, S32 writeLimit)
   : mData(nullptr), mBitNum(0), mBufSize(0), mError(false), mReadLimit(0), mWriteLimit(0),
     mStringBuffer(nullptr), mStateFlag(false)
{
   attachBuffer(buffer, size, writeLimit);
}

void BitStream::attachBuffer(void* buffer, S32 size, S32 writeLimit)
{
   mData = static_cast<U8*>(buffer);
   // The 0x0FFFFFFF cap on bytes makes the largest limit 0x7FFFFFF8 bits, which still fits an S32.
   mBitNum = 0;
   // Limits are kept in bits in an S32.
   mBufSize = getMin(getMax(size, 0), 0x0FFFFFFF);
   mReadLimit = 8 * mBufSize;
   mWriteLimit = 8 * (writeLimit < 0 ? mBufSize : getMin(writeLimit, 0x0FFFFFFF));
   mError = false;
   mStateFlag = false;
   setStatus(Ok);
}

BitStream* BitStream::acquirePacketStream(U32 readSize)
{
   // A size beyond the packet buffer would let reads run past it.
   const U32 size = (readSize == 0 || readSize > PacketSize) ? U32(PacketSize) : readSize;
   // The write limit is the whole buffer whatever readSize is. Reattaching clears neither the
   // buffer's bytes nor the last-string buffer set earlier.
   gPacketStream.attachBuffer(gPacketBuffer, S32(size), PacketSize);
   return &gPacketStream;
}

NetError BitStream::sendPacket(const NetAddress& address)
{
   return netSendTo(address, gPacketBuffer, S32(gPacketStream.getPosition()));
}

void BitStream::writeBits(S32 bitCount, const void* bits)
{
   if (bitCount == 0)
      return;
   // The whole count is tested before any byte changes, so a write is done completely or not at
   // all.
   if (!fits(bitCount, mWriteLimit))
   {
      mError = true;
      return;
   }
   // One source byte at a time, spread over at most two stream bytes; a
   // stream byte is touched only when some of the written bits land in it.
   const U8* source = static_cast<const U8*>(bits);
   for (S32 i = 0; bitCount > 0; i++)
   {
      const U32 take = U32(getMin(bitCount, 8));
      const U32 shift = U32(mBitNum & 7);
      // The mask spans two stream bytes. With take 8 and shift 3 it is 0x7F8: the top five bits of
      // at[0] (0xF8) and the low three of at[1] (0x07). The other bits in both bytes are
      // preserved.
      const U32 mask = ((1u << take) - 1u) << shift;
      const U32 value = (U32(source[i]) << shift) & mask;
      U8* at = mData + (mBitNum >> 3);
      at[0] = U8((at[0] & ~mask) | value);
      // When the bits end within at[0] the next byte is not touched, as it may lie past the end of
      // the buffer.
      if (mask >> 8)
         at[1] = U8((at[1] & ~(mask >> 8)) | (value >> 8));
      mBitNum += S32(take);
      bitCount -= S32(take);
   }
}

void BitStream::readBits(S32 bitCount, void* bits)
{
   if (bitCount == 0)
      return;
   if (!fits(bitCount, mReadLimit))
   {
      mError = true;
      return;
   }
   U8* dest = static_cast<U8*>(bits);
   const U32 shift = U32(mBitNum & 7);
   const S32 first = mBitNum >> 3;
   const S32 byteCount = (bitCount + 7) >> 3;
   for (S32 k = 0; k < byteCount; k++)
   {
      const S32 at = first + k;
      // Each output byte joins the upper part of one stream byte with the lower part of the next.
      // The bounds tests are needed because the last output byte may look one byte past the buffer
      // even when all requested bits fit. With shift 0, high moves up by 8 and the U8 cast drops
      // it.
      const U32 low = at < mBufSize ? mData[at] : 0;
      const U32 high = at + 1 < mBufSize ? mData[at + 1] : 0;
      dest[k] = U8((low >> shift) | (high << (8 - shift)));
   }
   mBitNum += bitCount;
}

bool BitStream::writeBool(bool value)
{
   if (!fits(1, mWriteLimit))
   {
      mError = true;
      return false;
   }
   const U8 mask = U8(1u << (mBitNum & 7));
   if (value)
      mData[mBitNum >> 3] |= mask;
   else
      mData[mBitNum >> 3] &= U8(~mask);
   mBitNum++;
   return value;
}

bool BitStream::readBool()
{
   if (!fits(1, mReadLimit))
   {
      mError = true;
      return false;
   }
   const bool value = (mData[mBitNum >> 3] >> (mBitNum & 7)) & 1;
   mBitNum++;
   return value;
}

// The byte operations report whether this call moved the position, so that
// the shared Stream algorithms (lines, strings, copying) see the end of the
// buffer instead of reading the same missing byte forever.
bool BitStream::read(U32 size, void* buffer)
{
   if (size == 0)
      return true;
   // 8 * size must fit the S32 bit count; 0x0FFFFFFF bytes is the largest size that does.
   if (size > 0x0FFFFFFFu)
   {
      mError = true;
      return false;
   }
   const S32 before = mBitNum;
   readBits(S32(8 * size), buffer);
   return mBitNum != before;
}

bool BitStream::write(U32 size, const void* buffer)
{
   if (size == 0)
      return true;
   if (size > 0x0FFFFFFFu)
   {
      mError = true;
      return false;
   }
   const S32 before = mBitNum;
   // writeBits is virtual, so a byte write on an InfiniteBitStream grows its buffer too.
   writeBits(S32(8 * size), buffer);
   return mBitNum != before;
}

U32 BitStream::getPosition() const
{
   // Rounds up, so bit position 9 gives 2 bytes. The sum is made in 64 bits because adding 7 near
   // the S32 maximum would overflow.
   return U32((S64(mBitNum) + 7) >> 3);
}

bool BitStream::setPosition(U32 position)
{
   mBitNum = S32(getMin(position, 0x0FFFFFFFu) * 8);
   return true;
}

bool BitStream::writeToStream(Stream& stream)
{
   return stream.write(getPosition(), mData);
}

void BitStream::writeInt(S32 value, S32 bitCount)
{
   if (bitCount < 0 || bitCount > 32)
   {
      mError = true;
      return;
   }
   const U32 bits = U32(value);
   // Splitting by shifts puts the lowest byte first on any machine, which is the order writeBits
   // consumes.
   const U8 bytes[4] = { U8(bits), U8(bits >> 8), U8(bits >> 16), U8(bits >> 24) };
   writeBits(bitCount, bytes);
}

S32 BitStream::readInt(S32 bitCount)
{
   if (bitCount < 0 || bitCount > 32)
   {
      mError = true;
      return 0;
   }
   U8 bytes[4] = { 0, 0, 0, 0 };
   readBits(bitCount, bytes);
   const U32 bits = U32(bytes[0]) | U32(bytes[1]) << 8 | U32(bytes[2]) << 16 | U32(bytes[3]) << 24;
   // The mask removes stream bits that readBits leaves above bitCount in the last byte. The result
   // is not sign-extended: -1 written in 4 bits reads back as 15. A failed read leaves the zeroed
   // bytes and gives 0.
   return S32(bits & lowMask(bitCount));
}

namespace
{
   S32 rangeBits(S32 min, S32 max)
   {
      // For min 0 and max 5 there are 6 values; the next power of two is 8, so 3 bits are used.
      // Writer and reader must pass the same min and max, or every later field is read from the
      // wrong position.
      return mathFloorLog2(mathNextPowerOfTwo(U32(max) - U32(min) + 1u));
   }
}

void BitStream::writeIntInRange(S32 value, S32 min, S32 max)
{
   // The unsigned subtraction wraps instead of overflowing for negative bounds. The value is not
   // checked against the range: only its low bits travel.
   writeInt(S32(U32(value) - U32(min)), rangeBits(min, max));
}

S32 BitStream::readIntInRange(S32 min, S32 max)
{
   return S32(U32(readInt(rangeBits(min, max))) + U32(min));
}

void BitStream::writeUnitFloat(F32 f, S32 bitCount)
{
   writeInt(S32(quantize(f, lowMask(bitCount))), bitCount);
}

F32 BitStream::readUnitFloat(S32 bitCount)
{
   const U32 scale = lowMask(bitCount);
   const U32 value = U32(readInt(bitCount));
   // Truncation on writing makes this lossy: 0.5 in 8 bits is sent as 127 and returns as about
   // 0.498. With no bits scale is 0, and the test avoids dividing by it.
   return scale ? F32(value) / F32(scale) : 0.0f;
}

void BitStream::writeSignedUnitFloat(F32 f, S32 bitCount)
{
   // Maps -1..1 onto 0..1 first. Zero has no exact code: in 8 bits it is sent as 127 and returns
   // as about -0.004.
   writeInt(S32(quantize((f + 1.0f) * 0.5f, lowMask(bitCount))), bitCount);
}

F32 BitStream::readSignedUnitFloat(S32 bitCount)
{
   const U32 scale = lowMask(bitCount);
   const U32 value = U32(readInt(bitCount));
   return scale ? F32(value) * 2.0f / F32(scale) - 1.0f : -1.0f;
}

void BitStream::writeUnitVector(const Point3F& v, S32 bitCount)
{
   // phi is the heading measured from the y axis toward x, theta the elevation toward z. phi
   // covers a full turn and theta only half of one, so the extra bit gives both about the same
   // angular step. The reader must take them in this order.
   const F32 phi = std::atan2(v.x, v.y) / kPi;
   const F32 theta = std::atan2(v.z, std::sqrt(v.x * v.x + v.y * v.y)) / (kPi * 0.5f);
   writeSignedUnitFloat(phi, bitCount + 1);
   writeSignedUnitFloat(theta, bitCount);
}

Point3F BitStream::readUnitVector(S32 bitCount)
{
   const F32 phi = readSignedUnitFloat(bitCount + 1) * kPi;
   const F32 theta = readSignedUnitFloat(bitCount) * (kPi * 0.5f);
   Point3F v;
   v.x = std::sin(phi) * std::cos(theta);
   v.y = std::cos(phi) * std::cos(theta);
   v.z = std::sin(theta);
   return v;
}

void BitStream::writeNetClassId(U32 id, U32 type, U32 group)
{
   if (group >= NetClassGroupsCount || type >= NetClassTypesCount)
   {
      mError = true;
      return;
   }
   writeInt(S32(id), S32(NetClassIds::bitSize[group][type]));
}

S32 BitStream::readNetClassId(U32 type, U32 group)
{
   if (group >= NetClassGroupsCount || type >= NetClassTypesCount)
   {
      mError = true;
      return -1;
   }
   const U32 id = U32(readInt(S32(NetClassIds::bitSize[group][type])));
   // Ids take whole bits, so a damaged stream can hold one past the last class. A failed read
   // arrives here as id 0, so the result alone does not show it; hasError() does.
   return id < NetClassIds::count[group][type] ? S32(id) : -1;
}

//-----------------------------------------------------------------------------
// Strings

void BitStream::writeString(const char* text, S32 maxLength)
{
   if (!text)
      text = "";
   // The length travels in 8 bits and the last-string buffer holds 256
   // bytes, so no string is longer than 255 characters.
   maxLength = getMax(0, getMin(maxLength, 255));

   if (mStringBuffer)
   {
      // The comparison must come before strncpy replaces the previous string. After "player1",
      // "player2" shares 6 characters, so the flag, the number 6 and the coded text "2" are sent.
      // A shared part of up to 2 characters is not worth its 8-bit length, so the full text
      // follows a 0 flag.
      S32 shared = 0;
      while (shared < maxLength && text[shared] && text[shared] == mStringBuffer[shared])
         shared++;
      std::strncpy(mStringBuffer, text, size_t(maxLength));
      mStringBuffer[maxLength] = 0;

      if (writeBool(shared > 2))
      {
         writeInt(shared, 8);
         text += shared;
         maxLength -= shared;
      }
   }
   gHuffmanCoder.writeString(*this, text, maxLength);
}

void BitStream::readString(char buffer[256])
{
   if (mStringBuffer)
   {
      if (readBool())
      {
         // The offset and the length come from the peer or the file; the
         // coder refuses a string that would not fit behind the offset.
         const U32 offset = U32(readInt(8));
         // The shared prefix is already in mStringBuffer, so decoding the rest behind it completes
         // the string in place and also updates the history for the next call. offset is at most
         // 255, so at least one byte of room is left.
         gHuffmanCoder.readString(*this, mStringBuffer + offset, 256 - offset);
         if (buffer != mStringBuffer)
            std::strcpy(buffer, mStringBuffer);
         return;
      }
      gHuffmanCoder.readString(*this, buffer, 256);
      // The history must follow strings sent without a prefix too, or the next shared length would
      // refer to different text than the writer's. The copy is skipped when the caller passed the
      // history buffer itself.
      if (mStringBuffer != buffer)
         std::strcpy(mStringBuffer, buffer);
      return;
   }
   gHuffmanCoder.readString(*this, buffer, 256);
}

//-----------------------------------------------------------------------------
// Growing streams

ResizeBitStream::ResizeBitStream(S32 minSpace, S32 initialSize)
   : BitStream(nullptr, 0), mMinSpace(getMax(minSpace, 0))
{
   const S32 size = initialSize > 0 ? initialSize : 2 * mMinSpace;
   resizeBuffer(size, 0);
   mBitNum = 0;
}

ResizeBitStream::~ResizeBitStream()
{
   Platform::free(mData);
}

void ResizeBitStream::resizeBuffer(S32 newSize, S32 keepBytes)
{
   // Bytes beyond the kept ones start as 0, so reads of unwritten space are
   // the same on every run.
   const dsize_t bytes = dsize_t(getMax(newSize, 1));
   U8* data = static_cast<U8*>(Platform::malloc(bytes));
   if (!data)
      outOfMemory("ResizeBitStream", bytes);
   // On the first call, from the constructor, there is no old buffer and nothing is kept.
   // Otherwise the count is bounded by both the old and new sizes, so the copy stays inside each.
   const S32 kept = mData ? getMin(getMin(keepBytes, mBufSize), newSize) : 0;
   if (kept > 0)
      std::memcpy(data, mData, size_t(kept));
   std::memset(data + kept, 0, bytes - dsize_t(kept));
   // Freed only after the copy. Pointers obtained earlier from getBuffer() are invalid from here
   // on.
   Platform::free(mData);
   mData = data;
   mBufSize = newSize;
   mReadLimit = 8 * newSize;
   mWriteLimit = 8 * newSize;
}

void ResizeBitStream::ensureSpace()
{
   const S32 position = S32(getPosition());
   // With mMinSpace 1500 and a 3000-byte buffer, position 1500 leaves it alone and 1501 grows it
   // to 4501 bytes.
   if (position + mMinSpace > mBufSize)
      resizeBuffer(position + 2 * mMinSpace, mBufSize);
}

InfiniteBitStream::InfiniteBitStream()
   : ResizeBitStream(1500, 3000)
{
}

void InfiniteBitStream::ensureSpace(U32 bytes)
{
   // Summed in 64 bits so a large request cannot wrap. Beyond 0x0FFFFFFF bytes the buffer is not
   // grown, and the write that follows meets the ordinary limit test.
   const S64 wanted = S64(getPosition()) + mMinSpace + bytes;
   if (S64(mBufSize) < wanted && wanted <= 0x0FFFFFFF)
      resizeBuffer(S32(wanted), mBufSize);
}

void InfiniteBitStream::compact()
{
   const S32 size = S32(getPosition()) + 2 * mMinSpace;
   // Passing the full new size as keepBytes is fine even when the old buffer is smaller, since
   // resizeBuffer bounds the copy by the old size.
   resizeBuffer(size, size);
}

void InfiniteBitStream::writeBits(S32 bitCount, const void* bits)
{
   // Dividing and adding 1 covers a partial byte: 9 bits ask for 2 bytes. Negative counts skip the
   // growth and are refused by the base method.
   if (bitCount > 0)
      ensureSpace(U32(bitCount) / 8 + 1);
   BitStream::writeBits(bitCount, bits);
}

bool InfiniteBitStream::writeBool(bool value)
{
   // Needs its own override, because the base writeBool changes the buffer directly and does not
   // pass through writeBits.
   ensureSpace(1);
   return BitStream::writeBool(value);
}
