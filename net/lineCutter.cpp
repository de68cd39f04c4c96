// lineCutter.cpp -- cuts a received byte stream into text lines, one line per call, keeping the unfinished tail.
#include "net/lineCutter.h"

#include "platform/log.h"

#include <algorithm>
#include <string>

namespace
{
   /// Delivers `length` bytes as one line, dropping a last '\r' when asked.
   void deliver(const char* bytes, U32 length, bool dropCarriageReturn, LineSink& sink)
   {
      if (dropCarriageReturn && length > 0 && bytes[length - 1] == '\r')
         length--;
      // The copy supplies the terminating NUL that the received bytes lack.
      std::string line(bytes, length);
      sink.takeLine(line.c_str());
   }
}

U32 LineCutter::cutLine(const U8* bytes, U32 length, LineSink& sink)
{
   U32 end = 0;
   while (end < length && bytes[end] != '\n' && bytes[end] != 0)
      end++;
   const bool foundEnd = end < length;

   // A line that lies wholly inside the block is delivered straight from it. Otherwise the pieces
   // are joined first: with "ab" held, the block "c\r\nd" delivers "abc" and returns 3, leaving
   // "d" for the next call. Joining also finds a '\r' that ended the block before.
   if (!foundEnd || mHasPartial)
   {
      appendPartial(bytes, end, sink);
      if (!foundEnd)
         return length;
      // Taken out before the call: the sink may feed this cutter again.
      std::vector<char> line;
      line.swap(mPartial);
      mHasPartial = false;
      mLineWasCut = false;
      deliver(line.data(), U32(line.size()), true, sink);
   }
   else
      deliver(reinterpret_cast<const char*>(bytes), end, true, sink);
   return end + 1;
}

void LineCutter::appendPartial(const U8* bytes, U32 length, LineSink& sink)
{
   mHasPartial = true;
   while (length > 0)
   {
      // Tested only when more bytes are waiting, so a line of exactly 65536 bytes is still
      // delivered whole and without a warning.
      if (mPartial.size() >= MaxPartialLine)
      {
         if (!mLineWasCut)
            Log::warnf("TCPObject - a received line is longer than %u bytes; it is delivered in pieces",
                       MaxPartialLine);
         mLineWasCut = true;
         std::vector<char> piece;
         piece.swap(mPartial);
         // The end of a piece is not the end of the line, so a '\r' there is kept as text.
         deliver(piece.data(), U32(piece.size()), false, sink);
      }
      const U32 take = std::min<U32>(length, MaxPartialLine - U32(mPartial.size()));
      mPartial.insert(mPartial.end(), bytes, bytes + take);
      bytes += take;
      length -= take;
   }
}

void LineCutter::flushPartial(LineSink& sink)
{
   if (!mHasPartial)
      return;
   // Moved out first, so the cutter is already empty when the sink runs.
   std::vector<char> line;
   line.swap(mPartial);
   mHasPartial = false;
   mLineWasCut = false;
   deliver(line.data(), U32(line.size()), false, sink);
}

LineCutter::Partial LineCutter::takePartial()
{
   Partial partial;
   partial.bytes.swap(mPartial);
   partial.held = mHasPartial;
   partial.cut = mLineWasCut;
   mHasPartial = false;
   mLineWasCut = false;
   return partial;
}

void LineCutter::restorePartial(Partial&& partial)
{
   mPartial.swap(partial.bytes);
   mHasPartial = partial.held;
   mLineWasCut = partial.cut;
   // Clears `held` in the caller's copy, so HttpReplyReader::finish does not deliver the same line
   // twice.
   partial = Partial();
}

void LineCutter::clear()
{
   mPartial.clear();
   mHasPartial = false;
   mLineWasCut = false;
}
