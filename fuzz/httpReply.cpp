// httpReply.cpp -- fuzz target: the line cutter and the HTTP reply reader on arbitrary bytes cut into arbitrary blocks.
//
// Input: byte 0 picks the block size (1 to 256), the rest is the stream.
// Every call must make progress within its block, and no line may carry more
// bytes than the stream held.
#include "net/httpReplyReader.h"
#include "net/lineCutter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
   struct CountingSink : LineSink
   {
      void takeLine(const char* line) override { total += std::strlen(line); }
      size_t total = 0;
   };

   template <typename Consume>
   void feed(const uint8_t* data, size_t size, size_t blockSize, Consume consume)
   {
      for (size_t block = 0; block < size; block += blockSize)
      {
         const U32 length = U32(size - block < blockSize ? size - block : blockSize);
         for (U32 at = 0; at < length;)
         {
            U32 used = consume(data + block + at, length - at);
            if (used == 0 || used > length - at)
               std::abort();
            at += used;
         }
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size == 0)
      return 0;
   const size_t blockSize = size_t(data[0]) + 1;
   data++;
   size--;

   LineCutter cutter;
   CountingSink lines;
   feed(data, size, blockSize, [&](const U8* bytes, U32 length) { return cutter.cutLine(bytes, length, lines); });
   cutter.flushPartial(lines);
   if (lines.total > size)
      std::abort();

   HttpReplyReader reader;
   CountingSink body;
   feed(data, size, blockSize, [&](const U8* bytes, U32 length) { return reader.consume(bytes, length, body); });
   reader.finish(body);
   if (body.total > size)
      std::abort();
   return 0;
}
