// crc.cpp -- the standard CRC-32 over memory and over whole streams.
#include "core/crc.h"

#include "core/stream.h"

namespace
{
   // Computes the CRC one byte at a time through a table of 256 precomputed steps. The stream
   // version passes its running value through the buffer version block by block, so block
   // boundaries do not affect the result.
   struct Crc32Table
   {
      U32 entries[256];
      Crc32Table()
      {
         for (U32 i = 0; i < 256; i++)
         {
            U32 value = i;
            // For index 128, seven shifts leave 1 and the eighth gives 0xEDB88320.
            for (int bit = 0; bit < 8; bit++)
               value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            entries[i] = value;
         }
      }
   };

   const U32* crcTable()
   {
      static const Crc32Table table;  // built on first use, thread-safe
      return table.entries;
   }
}

U32 crc32Buffer(const void* bytes, U32 length, U32 crc)
{
   const U32* table = crcTable();
   const U8* p = static_cast<const U8*>(bytes);
   for (U32 i = 0; i < length; i++)
      crc = (crc >> 8) ^ table[(crc ^ p[i]) & 0xFF];
   return crc;
}

U32 crc32Stream(Stream* stream, U32 crc)
{
   U8 block[4096];
   stream->setPosition(0);
   U32 remaining = stream->getStreamSize();
   while (remaining > 0)
   {
      const U32 count = remaining < sizeof(block) ? remaining : U32(sizeof(block));
      const U32 before = stream->getPosition();
      if (!stream->read(count, block))
         break;
      // A read may succeed yet come up short at the end; the change in position counts the bytes
      // that arrived, keeping stale block contents out of the sum.
      const U32 got = stream->getPosition() - before;
      crc = crc32Buffer(block, got < count ? got : count, crc);
      if (got < count)
         break;
      remaining -= count;
   }
   stream->setPosition(0);
   return crc;
}
