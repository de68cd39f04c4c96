// zipSubStream.cpp -- raw deflate reading and writing of zip entries through zlib.
#include "core/zip/zipSubStream.h"

#include "core/outOfMemory.h"
#include "platform/platformMemory.h"

#include <cstring>
#include <zlib.h>

// Reads and writes raw deflate data through zlib, with the zlib state in a heap block that lives
// from attach to detach. In the reader, read() and setPosition() both draw on inflateInto(), which
// fetches compressed blocks as zlib uses them up, and restart() returns to the first byte. In the
// writer, write() hands its buffer to pump(), which passes full blocks to writeOutput(). The
// writer's deflate data is complete only after detachStream(), which runs pump() once more to
// finish it. The reader's sizes must be set before attaching, because restart() derives the first
// status from them.
struct ZipSubRStream::State
{
   z_stream zs;
   bool     initialised;
   U8       input[InputBlockSize];
};

ZipSubRStream::ZipSubRStream()
{
   setStatus(Closed);
}

ZipSubRStream::~ZipSubRStream()
{
   detachStream();
}

void ZipSubRStream::setSizes(U32 compressedSize, U32 uncompressedSize)
{
   mCompressedSize = compressedSize;
   mUncompressedSize = uncompressedSize;
}

bool ZipSubRStream::attachStream(Stream* inner)
{
   // Runs before the null test, so attaching null also closes the stream.
   detachStream();
   if (!inner)
      return false;
   mInner = inner;
   mStart = inner->getPosition();
   mState = static_cast<State*>(Platform::malloc(sizeof(State)));
   if (!mState)
      outOfMemory("ZipSubRStream", sizeof(State));
   // The block comes from malloc uninitialised; zeroed allocator fields make zlib use its default
   // allocator.
   std::memset(&mState->zs, 0, sizeof(mState->zs));
   // Negative window bits select raw deflate, without zlib header or checksum.
   mState->initialised = inflateInit2(&mState->zs, -MAX_WBITS) == Z_OK;
   if (!mState->initialised || !restart())
   {
      detachStream();
      return false;
   }
   return true;
}

void ZipSubRStream::detachStream()
{
   if (mState)
   {
      if (mState->initialised)
         inflateEnd(&mState->zs);
      Platform::free(mState);
      mState = nullptr;
   }
   mInner = nullptr;
   setStatus(Closed);
}

bool ZipSubRStream::restart()
{
   if (inflateReset(&mState->zs) != Z_OK)
      return false;
   mState->zs.next_in = mState->input;
   // No input on hand makes inflateInto() fetch the block at mStart first.
   mState->zs.avail_in = 0;
   mConsumed = 0;
   mProduced = 0;
   mStreamEnded = false;
   mEndReported = false;
   setStatus(mUncompressedSize == 0 ? EOS : Ok);
   return true;
}

S64 ZipSubRStream::inflateInto(U32 size, U8* buffer)
{
   z_stream& zs = mState->zs;
   zs.next_out = buffer;
   zs.avail_out = size;
   while (zs.avail_out > 0 && !mStreamEnded)
   {
      // Input left over from an earlier call is used up before more is fetched. With 5000
      // compressed bytes the blocks are 4096 and then 904.
      if (zs.avail_in == 0 && mConsumed < mCompressedSize)
      {
         const U32 want = getMin<U32>(InputBlockSize, mCompressedSize - mConsumed);
         if (!mInner->setPosition(mStart + mConsumed))
            return -1;
         const U32 before = mInner->getPosition();
         const bool ok = mInner->read(want, mState->input);
         // A short block is accepted; the next fetch continues at mStart + mConsumed.
         const U32 got = ok ? getMin(mInner->getPosition() - before, want) : 0;
         if (got == 0)
            return -1;   // the archive ends inside the entry's data
         mConsumed += got;
         zs.next_in = mState->input;
         zs.avail_in = got;
      }
      const uInt outBefore = zs.avail_out;
      const uInt inBefore = zs.avail_in;
      const int result = inflate(&zs, Z_SYNC_FLUSH);
      if (result == Z_STREAM_END)
         mStreamEnded = true;
      else if (result != Z_OK && result != Z_BUF_ERROR)
         return -1;      // damaged data
      else if (zs.avail_out == outBefore && zs.avail_in == inBefore && mConsumed >= mCompressedSize)
         return -1;      // no progress and no input left: the data stops early
   }
   // Less than size, possibly 0, when the deflate data ended first.
   return S64(size - zs.avail_out);
}

bool ZipSubRStream::read(U32 size, void* buffer)
{
   if (!mInner || !mState)
   {
      setStatus(IllegalCall);
      return false;
   }
   // EOS passes, because an empty entry starts with it and the end still has to be reported once
   // below.
   if (getStatus() != Ok && getStatus() != EOS)
      return false;
   if (size == 0)
      return true;

   // mProduced never passes the uncompressed size, so the subtraction cannot wrap. With size 1000
   // and 900 produced, a read of 300 wants 100.
   const U32 want = getMin(size, mUncompressedSize - mProduced);
   if (want > 0 && mStreamEnded)
   {
      // The deflate data ended before the size the record gives.
      setStatus(IOError);
      return false;
   }
   if (want == 0)
   {
      // Nothing left: the first such read reports the end, later ones fail.
      if (mEndReported)
      {
         setStatus(EOS);
         return false;
      }
      mEndReported = true;
      setStatus(EOS);
      return true;
   }
   const S64 got = inflateInto(want, static_cast<U8*>(buffer));
   if (got < 0)
   {
      setStatus(IOError);
      return false;
   }
   // If the deflate data ended early, this read still succeeds with what came; the next one finds
   // mStreamEnded set and fails.
   mProduced += U32(got);
   setStatus(Ok);
   return true;
}

bool ZipSubRStream::supports(U32 capability) const
{
   return mInner && (capability & ~(StreamRead | StreamPosition)) == 0;
}

bool ZipSubRStream::setPosition(U32 position)
{
   if (!mInner || !mState || position > mUncompressedSize)
      return false;
   // Inflating only runs forward. Going from 5000 back to 3000 restarts at 0, then discards 2048
   // and 952 bytes.
   if (position < mProduced && !restart())
   {
      setStatus(IOError);
      return false;
   }
   U8 block[2048];
   while (mProduced < position)
   {
      const U32 want = getMin<U32>(position - mProduced, sizeof(block));
      const S64 got = inflateInto(want, block);
      // Zero must end the loop too: the deflate data stopped before the position, and mProduced
      // would not advance again.
      if (got <= 0)
      {
         setStatus(got < 0 ? IOError : EOS);
         return false;
      }
      mProduced += U32(got);
   }
   // Lets the next empty read at the end succeed once again.
   mEndReported = false;
   setStatus(mProduced == mUncompressedSize ? EOS : Ok);
   return true;
}

//-----------------------------------------------------------------------------

struct ZipSubWStream::State
{
   z_stream zs;
   bool     initialised;
   // OutputBlockSize bytes in their own allocation, freed before the state that holds the pointer.
   U8*      output;
};

ZipSubWStream::ZipSubWStream()
{
   setStatus(Closed);
}

ZipSubWStream::~ZipSubWStream()
{
   detachStream();
}

bool ZipSubWStream::attachStream(Stream* inner)
{
   if (!inner)
      return false;
   // Finishes the previous entry into its own inner stream first. A null argument has already
   // returned and leaves that entry attached.
   if (mInner)
      detachStream();
   mState = static_cast<State*>(Platform::malloc(sizeof(State)));
   if (!mState)
      outOfMemory("ZipSubWStream", sizeof(State));
   std::memset(&mState->zs, 0, sizeof(mState->zs));
   mState->output = static_cast<U8*>(Platform::malloc(OutputBlockSize));
   if (!mState->output)
      outOfMemory("ZipSubWStream", OutputBlockSize);
   mState->initialised =
      deflateInit2(&mState->zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) == Z_OK;
   if (!mState->initialised)
   {
      Platform::free(mState->output);
      Platform::free(mState);
      mState = nullptr;
      return false;
   }
   mState->zs.next_out = mState->output;
   mState->zs.avail_out = OutputBlockSize;
   mInner = inner;
   mWritten = 0;
   // Cleared here and not in detachStream(), so succeeded() still answers after detaching.
   mFailed = false;
   setStatus(Ok);
   return true;
}

void ZipSubWStream::detachStream()
{
   if (mState)
   {
      // Must run while mInner is still set. Even when nothing was written, this emits a valid
      // empty deflate stream.
      if (mInner && !mFailed)
         pump(Z_FINISH);
      if (mState->initialised)
         deflateEnd(&mState->zs);
      Platform::free(mState->output);
      Platform::free(mState);
      mState = nullptr;
   }
   mInner = nullptr;
   setStatus(Closed);
}

bool ZipSubWStream::writeOutput(U32 count)
{
   // On failure the block is not reset; mFailed then blocks further writes and the finishing step.
   if (count > 0 && !mInner->write(count, mState->output))
   {
      mFailed = true;
      return false;
   }
   mState->zs.next_out = mState->output;
   mState->zs.avail_out = OutputBlockSize;
   return true;
}

bool ZipSubWStream::pump(S32 flush)
{
   z_stream& zs = mState->zs;
   for (;;)
   {
      const int result = deflate(&zs, flush);
      if (result == Z_STREAM_ERROR)
      {
         mFailed = true;
         return false;
      }
      // The last block is usually partly filled: with avail_out at 2097052, 100 bytes are written.
      if (flush == Z_FINISH && result == Z_STREAM_END)
         return writeOutput(OutputBlockSize - zs.avail_out);
      // A full block may mean that zlib holds more output, so deflate runs again even if all input
      // is taken.
      if (zs.avail_out == 0)
      {
         if (!writeOutput(OutputBlockSize))
            return false;
         continue;
      }
      // Success means the caller's whole buffer was consumed, so zlib keeps no pointer into it
      // that matters later. The compressed bytes may still wait in zlib or in the output block.
      if (flush != Z_FINISH && zs.avail_in == 0)
         return true;
      // Room for output and still unfinished: zlib cannot go on.
      mFailed = true;
      return false;
   }
}

bool ZipSubWStream::read(U32, void*)
{
   setStatus(IllegalCall);
   return false;
}

bool ZipSubWStream::write(U32 size, const void* buffer)
{
   if (!mInner || !mState || mFailed)
   {
      setStatus(mFailed ? IOError : IllegalCall);
      return false;
   }
   if (size == 0)
      return true;
   // The cast only satisfies zlib's non-const field; deflate does not modify its input.
   mState->zs.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
   mState->zs.avail_in = size;
   if (!pump(Z_NO_FLUSH))
   {
      setStatus(IOError);
      return false;
   }
   mWritten += size;
   setStatus(Ok);
   return true;
}

bool ZipSubWStream::supports(U32 capability) const
{
   // Exactly StreamWrite: a combination with reading or positioning is refused.
   return mInner && capability == StreamWrite;
}

bool ZipSubWStream::setPosition(U32)
{
   setStatus(IllegalCall);
   return false;
}
