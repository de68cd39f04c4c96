// wholeStream.cpp -- reading the rest of a stream into memory, a piece at a time.
#include "core/wholeStream.h"

#include "platform/log.h"

#include <exception>

namespace
{
   /// The first piece; each later one is as large as what has arrived, so a
   /// large file costs a handful of reallocations and a false size nothing.
   constexpr U32 FirstPieceBytes = 64 * 1024;
}

bool readWholeStream(Stream& stream, const char* who, const char* name, std::string& text)
{
   text.clear();
   const bool positional = stream.supports(Stream::StreamPosition);
   const U32 start = positional ? stream.getPosition() : 0;
   const U32 size = stream.getStreamSize();
   if (size > MaxWholeStreamBytes)
   {
      Log::errorf("%s - %s is too large to read whole (%u bytes or more).", who, name, size);
      return false;
   }

   const U32 left = size > start ? size - start : 0;
   U32 got = 0;
   try
   {
      // A read that brings fewer bytes than asked is followed by another:
      // only a read that brings none shows whether the stream ended (kept)
      // or broke off (an archive entry whose data stops short of its size).
      while (got < left)
      {
         const U32 piece = getMin(left - got, getMax(FirstPieceBytes, got));
         text.resize(std::size_t(got) + piece);
         const U32 before = positional ? stream.getPosition() : 0;
         const bool ok = stream.read(piece, &text[got]);
         if (!ok && stream.getStatus() != Stream::EOS)
         {
            Log::errorf("%s - reading %s failed.", who, name);
            text.clear();
            return false;
         }
         const U32 moved = positional ? stream.getPosition() - before : (ok ? piece : 0);
         const U32 came = getMin(moved, piece);
         got += came;
         if (came == 0)
            break;
      }
      text.resize(got);
   }
   catch (const std::exception&)
   {
      // bad_alloc, or length_error from a string that cannot grow so far.
      text.clear();
      text.shrink_to_fit();
      Log::errorf("%s - not enough memory to read %s whole (%u bytes).", who, name, left);
      return false;
   }
   return true;
}
