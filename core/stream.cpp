// stream.cpp -- the shared behaviour of every byte stream: typed values, strings, lines, copying.
#include "core/stream.h"

#include "core/stringTable.h"
#include "math/color.h"

#include <cstring>

const char* Stream::getStatusString(Status status)
{
   switch (status)
   {
      case Ok:           return "Ok";
      case IOError:      return "IOError";
      case EOS:          return "EOS";
      case IllegalCall:  return "IllegalCall";
      case Closed:       return "Closed";
      case UnknownError: return "UnknownError";
   }
   return "UnknownError";
}

bool Stream::readFully(U32 size, void* buffer)
{
   // Without a position there is nothing to measure, and the result of read is taken as it is.
   const bool positional = supports(StreamPosition);
   const U32 before = positional ? getPosition() : 0;
   bool ok = read(size, buffer);
   // Catches a read that returns true at the end of the data: asking for 4 bytes with 3 left moves
   // the position by 3, so the value is refused.
   if (ok && positional && getPosition() - before != size)
      ok = false;
   // A more specific status set by read, such as IOError or Closed, is kept.
   if (!ok && mStatus == Ok)
      mStatus = EOS;
   return ok;
}

//-----------------------------------------------------------------------------
// Typed values.  Bytes are assembled by hand so the layout is little-endian
// whatever the host.

namespace
{
   inline void putLE(U8* bytes, U64 value, U32 count)
   {
      // Lowest byte first: 0x1234 with count 2 is stored as 34 12. Bits above count bytes are
      // dropped.
      for (U32 i = 0; i < count; i++)
         bytes[i] = U8(value >> (8 * i));
   }

   inline U64 getLE(const U8* bytes, U32 count)
   {
      U64 value = 0;
      // Widened before the shift, since a U8 would otherwise be shifted as an int and could reach
      // its sign bit.
      for (U32 i = 0; i < count; i++)
         value |= U64(bytes[i]) << (8 * i);
      return value;
   }
}

bool Stream::readBool(bool* value)
{
   U8 byte;
   if (!readFully(1, &byte))
      return false;
   *value = byte != 0;
   return true;
}

bool Stream::writeBool(bool value)
{
   const U8 byte = value ? 1 : 0;
   return write(1, &byte);
}

bool Stream::readU8(U8* value)
{
   return readFully(1, value);
}

bool Stream::writeU8(U8 value)
{
   return write(1, &value);
}

bool Stream::readU16(U16* value)
{
   U8 bytes[2];
   if (!readFully(2, bytes))
      return false;
   *value = U16(getLE(bytes, 2));
   return true;
}

bool Stream::writeU16(U16 value)
{
   U8 bytes[2];
   putLE(bytes, value, 2);
   return write(2, bytes);
}

bool Stream::readS16(S16* value)
{
   // Goes through the unsigned read and keeps the bit pattern: bytes FE FF are read as 65534 and
   // become -2.
   U16 bits;
   if (!readU16(&bits))
      return false;
   *value = S16(bits);
   return true;
}

bool Stream::writeS16(S16 value)
{
   return writeU16(U16(value));
}

bool Stream::readU32(U32* value)
{
   U8 bytes[4];
   if (!readFully(4, bytes))
      return false;
   *value = U32(getLE(bytes, 4));
   return true;
}

bool Stream::writeU32(U32 value)
{
   U8 bytes[4];
   putLE(bytes, value, 4);
   return write(4, bytes);
}

bool Stream::readS32(S32* value)
{
   U32 bits;
   if (!readU32(&bits))
      return false;
   *value = S32(bits);
   return true;
}

bool Stream::writeS32(S32 value)
{
   return writeU32(U32(value));
}

bool Stream::readF32(F32* value)
{
   U32 bits;
   if (!readU32(&bits))
      return false;
   // Copies the bits instead of converting the number, and passing through U32 gives floats the
   // same byte order as integers. 1.0 is 0x3F800000, stored as 00 00 80 3F.
   std::memcpy(value, &bits, sizeof(bits));
   return true;
}

bool Stream::writeF32(F32 value)
{
   U32 bits;
   std::memcpy(&bits, &value, sizeof(bits));
   return writeU32(bits);
}

bool Stream::readColorI(ColorI* value)
{
   U8 bytes[4];
   if (!readFully(4, bytes))
      return false;
   value->set(bytes[0], bytes[1], bytes[2], bytes[3]);
   return true;
}

bool Stream::writeColorI(const ColorI& value)
{
   const U8 bytes[4] = {value.red, value.green, value.blue, value.alpha};
   return write(4, bytes);
}

bool Stream::readColorF(ColorF* value)
{
   ColorI bytes;
   if (!readColorI(&bytes))
      return false;
   *value = bytes.toColorF();
   return true;
}

bool Stream::writeColorF(const ColorF& value)
{
   // Each channel is stored as one byte, so a colour read back can differ slightly from the one
   // written.
   return writeColorI(value.toColorI());
}

//-----------------------------------------------------------------------------
// Strings

void Stream::readString(char buffer[StringBufferSize])
{
   // Terminated before anything is read, so the early return below leaves an empty text.
   buffer[0] = 0;
   U8 length;
   if (!readFully(1, &length))
      return;

   const bool positional = supports(StreamPosition);
   // Taken after the length byte, so the difference counts text bytes only. With a length of 10
   // and 4 bytes left, a read that returns true moves 4 and got becomes 4.
   const U32 before = positional ? getPosition() : 0;
   U32 got = 0;
   if (read(length, buffer))
   {
      got = positional ? getPosition() - before : length;
      // Keeps the terminator within the buffer: length is at most 255, the last index.
      if (got > length)
         got = length;
   }
   else if (positional)
   {
      // A short read may still have copied part of the text.
      const U32 moved = getPosition() - before;
      // If the position went backwards, the unsigned difference wraps to a huge number and counts
      // as nothing read.
      got = moved > length ? 0 : moved;
   }
   buffer[got] = 0;
}

StringTableEntry Stream::readInternedString(bool caseSensitive)
{
   char buffer[StringBufferSize];
   readString(buffer);
   return StringTable::insert(buffer, caseSensitive);
}

void Stream::writeString(const char* text, S32 maxLength)
{
   // Must come before the unsigned comparison below, where a negative limit would turn into a huge
   // one.
   if (maxLength < 0)
      maxLength = 0;
   if (maxLength > 255)
      maxLength = 255;

   U32 length = text ? U32(std::strlen(text)) : 0;
   if (length > U32(maxLength))
      length = U32(maxLength);

   const U8 lengthByte = U8(length);
   write(1, &lengthByte);
   if (length > 0)
      write(length, text);
}

bool Stream::writeLongString(U32 maxLength, const char* text)
{
   // A longer text is cut without an error, but the prefix holds the cut length, so a reader stays
   // in step. That reader needs a maxLength no smaller than this length.
   U32 length = text ? U32(std::strlen(text)) : 0;
   if (length > maxLength)
      length = maxLength;
   if (!writeU32(length))
      return false;
   return length == 0 || write(length, text);
}

bool Stream::readLongString(U32 maxLength, char* buffer)
{
   U32 length;
   if (!readU32(&length))
      return false;
   // Checked before any text is read, so a length from the stream cannot overrun the buffer. The
   // stream is left just after the length.
   if (length > maxLength)
   {
      mStatus = IOError;
      return false;
   }
   if (length > 0 && !readFully(length, buffer))
   {
      // The failed read may have copied part of the text without a terminator, so the buffer is
      // made an empty string.
      buffer[0] = 0;
      return false;
   }
   buffer[length] = 0;
   return true;
}

//-----------------------------------------------------------------------------
// Lines

bool Stream::writeLine(const char* text)
{
   // An empty or null text still writes the line end. A line feed inside the text will come back
   // from readLine as a separate line.
   const U32 length = text ? U32(std::strlen(text)) : 0;
   if (length > 0 && !write(length, text))
      return false;
   return write(2, "\r\n");
}

void Stream::readLine(char* buffer, U32 size)
{
   if (size == 0)
      return;

   U32 index = 0;
   for (;;)
   {
      char c;
      // Characters gathered so far are kept. An empty buffer can mean a blank line or the end of
      // the stream, and only the status tells them apart.
      if (!readFully(1, &c))
         break;
      if (c == '\r')
         continue;
      if (c == '\n')
         break;
      // Tested after the line end checks, so a line that exactly fills the buffer still consumes
      // its line feed. With size 4, "abc\n" takes one call, while "abcde\n" gives "abc" and then
      // "de".
      if (index == size - 1)
      {
         // The buffer is full: give the character back so the next call
         // starts with it instead of losing it.  (A one-byte buffer can never
         // store anything; consuming there keeps a reading loop moving.)
         if (index > 0 && supports(StreamPosition))
            setPosition(getPosition() - 1);
         break;
      }
      buffer[index++] = c;
   }
   buffer[index] = 0;
}

//-----------------------------------------------------------------------------

bool Stream::copyFrom(Stream* source)
{
   U8 block[1024];
   const U32 size = source->getStreamSize();
   const U32 position = source->getPosition();
   // A position past the end gives 0 instead of wrapping round. The size is read once, so bytes
   // added to the source during the copy are not included.
   U32 remaining = position < size ? size - position : 0;
   while (source->getStatus() != EOS && remaining > 0)
   {
      // The last block is cut to what remains: 2500 bytes go as 1024, 1024 and 452.
      const U32 count = remaining < sizeof(block) ? remaining : U32(sizeof(block));
      // Blocks already written stay in this stream when a later read or write fails.
      if (!source->read(count, block))
         return false;
      if (!write(count, block))
         return false;
      remaining -= count;
   }
   return true;
}
