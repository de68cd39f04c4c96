// bitmapStreamIO.cpp -- byte movement between image codecs and engine streams.
#include "dgl/bitmapStreamIO.h"

#include "core/stream.h"

// The result rests on the stream position where there is one. Asking for 100 bytes at position 950
// of a 1000-byte stream moves it to 1000, so 50 is returned.
U32 bitmapStreamRead(Stream& stream, void* buffer, U32 count)
{
   // A zero count leaves the stream and its status untouched, and makes bitmapStreamReadExact
   // true.
   if (count == 0)
      return 0;
   const bool positional = stream.supports(Stream::StreamPosition);
   const U32 before = positional ? stream.getPosition() : 0;
   const bool ok = stream.read(count, buffer);
   if (positional)
   {
      // A read that met the end may still report success: the position tells
      // what really arrived.
      const U32 after = stream.getPosition();
      const U32 got = after >= before ? after - before : 0;
      if (ok || stream.getStatus() == Stream::EOS)
         return got < count ? got : count;
      return 0;
   }
   // Without a position a short read cannot be measured, so the stream's own verdict decides
   // between all and nothing.
   return ok ? count : 0;
}

bool bitmapStreamReadExact(Stream& stream, void* buffer, U32 count)
{
   return bitmapStreamRead(stream, buffer, count) == count;
}

U32 bitmapStreamWrite(Stream& stream, const void* buffer, U32 count)
{
   if (count == 0)
      return 0;
   return stream.write(count, buffer) ? count : 0;
}

bool bitmapStreamAtEnd(const Stream& stream)
{
   return stream.getStatus() != Stream::Ok;
}

U32 bitmapStreamRemaining(const Stream& stream)
{
   if (!stream.supports(Stream::StreamPosition))
      return 0xFFFFFFFF;
   const U32 size = stream.getStreamSize();
   const U32 position = stream.getPosition();
   // A position at or past the end gives 0; the plain subtraction would wrap to a huge size.
   return size > position ? size - position : 0;
}
