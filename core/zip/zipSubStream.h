// zipSubStream.h -- raw deflate streams of zip entries: inflating reader and deflating writer over zlib.
#pragma once

#include "core/filterStream.h"

/// Inflates one deflated entry (raw deflate, no zlib header) from an inner
/// stream that may be shared: the input window is [start, start +
/// compressed size) of the inner stream, remembered at attach time (the
/// inner stream's position then), and each block of input is read from its
/// own place, so other readers may move the inner stream in between.
///
/// Sizes and positions are those of the uncompressed data; the size is the
/// record's uncompressed size and the output never goes past it.
///
/// End and errors:
///  - a read that reaches the end of the data returns true with the bytes
///    that came (status Ok); the next read finds nothing, returns true and
///    turns the status EOS; reads after that return false
///  - damaged data (zlib reports an error) or input that ends before the
///    deflate stream does: IOError and false at once, never a wait for input
///    that cannot come
class ZipSubRStream : public FilterStream
{
public:
   static constexpr U32 InputBlockSize = 4096;
   /// Deflate turns one byte into at most 1032 (a 258-byte match costs two
   /// bits at best): the most output compressedSize bytes can give.  A record
   /// that claims more is not a deflate stream of that size.
   static U64 mostOutputOf(U32 compressedSize) { return U64(compressedSize) * 1032; }

   ZipSubRStream();
   ~ZipSubRStream() override;

   /// Sizes of the data this stream reads; set before attaching.
   void setSizes(U32 compressedSize, U32 uncompressedSize);

   bool    attachStream(Stream* inner) override;
   void    detachStream() override;
   Stream* getInner() override { return mInner; }

   bool read(U32 size, void* buffer) override;
   bool supports(U32 capability) const override;
   U32  getPosition() const override { return mProduced; }
   /// Beyond the size fails; backwards restarts from the start and skips
   /// forward (both by inflating).
   bool setPosition(U32 position) override;
   U32  getStreamSize() const override { return mUncompressedSize; }

private:
   bool restart();
   /// Inflates up to size bytes into buffer; returns the count, or -1 on error.
   S64  inflateInto(U32 size, U8* buffer);

   struct State;
   State*  mState = nullptr;        ///< zlib state and the input block
   Stream* mInner = nullptr;
   U32     mStart = 0;              ///< inner position of the first compressed byte
   U32     mCompressedSize = 0;
   U32     mUncompressedSize = 0;
   U32     mConsumed = 0;           ///< compressed bytes taken from the inner stream
   U32     mProduced = 0;           ///< uncompressed bytes handed out
   bool    mStreamEnded = false;    ///< zlib saw the end of the deflate data
   bool    mEndReported = false;    ///< the empty read at the end has happened
};

/// Deflates what is written through it into the inner stream (not owned):
/// zlib's default level, raw deflate (window bits -15), memory level 9,
/// default strategy.  Output collects in a 2 MB block that is written out
/// whenever it fills; detaching finishes the deflate data and writes the
/// rest.  Reads and positioning are refused.  After a failed write to the
/// inner stream the status stays IOError (detaching then writes nothing more).
class ZipSubWStream : public FilterStream
{
public:
   static constexpr U32 OutputBlockSize = 2 * 1024 * 1024;

   ZipSubWStream();
   ~ZipSubWStream() override;

   bool    attachStream(Stream* inner) override;
   void    detachStream() override;
   Stream* getInner() override { return mInner; }

   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool supports(U32 capability) const override;
   U32  getPosition() const override { return mWritten; }
   bool setPosition(U32 position) override;
   U32  getStreamSize() const override { return mWritten; }

   /// True when everything written so far reached the inner stream intact
   /// (checked after detaching to learn whether the entry is complete).
   bool succeeded() const { return !mFailed; }

private:
   /// Runs deflate with flush until it needs more input (or finishes).
   bool pump(S32 flush);
   bool writeOutput(U32 count);

   struct State;
   State*  mState = nullptr;
   Stream* mInner = nullptr;
   U32     mWritten = 0;     ///< uncompressed bytes taken in
   bool    mFailed = false;
};
