// httpReplyReader.cpp -- reads an HTTP/1.1 reply: swallows the status line and headers, decodes chunked bodies into lines.
#include "net/httpReplyReader.h"

#include "platform/log.h"
#include "platform/platformString.h"

#include <climits>

namespace
{
   // The -1 also comes back for the terminating NUL, so a digit loop stops at the end of the text.
   S32 hexDigitValue(char c)
   {
      if (c >= '0' && c <= '9')
         return c - '0';
      if (c >= 'a' && c <= 'f')
         return c - 'a' + 10;
      if (c >= 'A' && c <= 'F')
         return c - 'A' + 10;
      return -1;
   }
}

void HttpReplyReader::reset()
{
   mCutter.clear();
   mSavedPartial = LineCutter::Partial();
   mState = StatusLine;
   mChunked = false;
   mChunkRemaining = 0;
}

U32 HttpReplyReader::consume(const U8* bytes, U32 length, LineSink& body)
{
   // takeLine and readChunkSize run inside cutLine and reach the body sink through this pointer,
   // which is valid for this call only.
   mBody = &body;
   U32 used = 0;
   if (mState == Body && mChunked && mChunkRemaining <= 0)
   {
      // Never reached by a well-formed reply; keeps the chunk bookkeeping sound.
      mSavedPartial = mCutter.takePartial();
      mState = ChunkSize;
   }

   if (mState == Body)
   {
      // The cutter must not see bytes past the chunk, or the next size line would join the body.
      // With 5 bytes left and 12 received it gets 5; if a line ends after 3 of them, 2 remain for
      // the next call.
      const bool chunkEndsHere = mChunked && length >= U32(mChunkRemaining);
      used = mCutter.cutLine(bytes, chunkEndsHere ? U32(mChunkRemaining) : length, body);
      mChunkRemaining -= S32(used);
      if (chunkEndsHere && mChunkRemaining == 0)
      {
         // Emptying the cutter keeps the chunk-size line from being appended to an unfinished body
         // line.
         mSavedPartial = mCutter.takePartial();
         mState = ChunkSize;
      }
   }
   else if (mState == Done)
      used = length;
   else
      used = mCutter.cutLine(bytes, length, *this);
   mBody = nullptr;
   return used;
}

void HttpReplyReader::finish(LineSink& body)
{
   if (mChunked && mState == Body && mChunkRemaining > 0)
      Log::warnf("HTTPObject - the server closed the connection %d bytes before the end of a chunk",
                 mChunkRemaining);
   mCutter.flushPartial(body);
   // A line put aside at a chunk's end would otherwise be lost with the connection.
   if (mSavedPartial.held)
   {
      mCutter.restorePartial(std::move(mSavedPartial));
      mCutter.flushPartial(body);
   }
}

void HttpReplyReader::takeLine(const char* line)
{
   switch (mState)
   {
      case StatusLine:
         mState = Headers;
         break;
      case Headers:
         if (Platform::stricmp(line, "transfer-encoding: chunked") == 0)
            mChunked = true;
         else if (!line[0])
            mState = mChunked ? ChunkSize : Body;
         break;
      case ChunkSize:
         // The line end that closes a chunk's data arrives here as an empty line.
         if (line[0])
            readChunkSize(line);
         break;
      case Body:
      case Done:
         if (mBody)
            mBody->takeLine(line);
         break;
   }
}

void HttpReplyReader::readChunkSize(const char* line)
{
   long long size = 0;
   S32 digits = 0;
   for (; hexDigitValue(line[digits]) >= 0; digits++)
   {
      // "1A;x" gives 1, then 1 * 16 + 10 = 26, and stops at ';'. Leaving the loop once the size
      // exceeds INT_MAX keeps the multiplication within 64 bits.
      size = size * 16 + hexDigitValue(line[digits]);
      if (size > INT_MAX)
         break;
   }

   // Put back before the next chunk is read, so chunks "Hel" and "lo\n" give the one line "Hello".
   mCutter.restorePartial(std::move(mSavedPartial));
   if (digits == 0 || size > INT_MAX)
   {
      Log::warnf("HTTPObject - bad chunk size \"%.32s\"; the rest of the reply is dropped", line);
      mState = Done;
   }
   else if (size > 0)
   {
      mChunkRemaining = S32(size);
      mState = Body;
      return;
   }
   else
      mState = Done;
   if (mBody)
      mCutter.flushPartial(*mBody);
}
