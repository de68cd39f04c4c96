// httpReplyReader.h -- reads an HTTP/1.1 reply: swallows the status line and headers, decodes chunked bodies into lines.
#pragma once

#include "net/lineCutter.h"
#include "platform/types.h"

/// The reply of one request, fed block by block as it arrives.  Only the
/// body's lines come out (through the body sink); the status and the headers
/// are read and dropped.
///
///   state           expects                          next
///   StatusLine      the status line                  Headers
///   Headers         header lines, then an empty one  ChunkSize when chunked, else Body
///   ChunkSize       a chunk-size line (hex digits,   Body (size > 0) or Done (size 0,
///                   extensions ignored); empty lines the held partial line delivered)
///                   between chunks are skipped
///   Body            body bytes (a chunk's worth      ChunkSize at the chunk's end
///                   when chunked)
///   Done            nothing: later bytes are dropped
///
/// Only the exact header line "transfer-encoding: chunked" (any case) turns
/// chunked decoding on.  A body line may continue across chunks: the partial
/// line is put aside while a chunk-size line is read.
///
/// A chunk-size line without leading hex digits or with a size above 2^31 - 1
/// is a protocol error: a warning names it, the partial line is delivered and
/// the reader goes to Done.
class HttpReplyReader : private LineSink
{
public:
   enum State
   {
      StatusLine = 0,
      Headers    = 1,
      ChunkSize  = 2,
      Body       = 3,
      Done       = 4,
   };

   /// Back to the status line, no partial lines, not chunked.
   void reset();

   /// Consumes part of the block (at least one byte when `length` > 0) and
   /// returns how much; body lines go to `body`.  The caller loops until the
   /// block is used up.
   U32 consume(const U8* bytes, U32 length, LineSink& body);

   /// The connection ended: the partial body line (if any) goes to `body`.
   /// Warns when the end came in the middle of a chunk.
   void finish(LineSink& body);

   State getState() const { return mState; }
   bool isChunked() const { return mChunked; }

private:
   void takeLine(const char* line) override;
   void readChunkSize(const char* line);

   LineCutter mCutter;
   LineCutter::Partial mSavedPartial;
   State mState = StatusLine;
   bool mChunked = false;
   S32 mChunkRemaining = 0;
   /// The body sink of the `consume` call under way.
   LineSink* mBody = nullptr;
};
