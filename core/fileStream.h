// fileStream.h -- a buffered stream over a platform file.
#pragma once

#include "core/stream.h"
#include "platform/platformFile.h"

/// A stream over a file, through one 8192-byte block buffer.
///
/// The buffer mirrors part of one block of the file that starts at a
/// multiple of BufferSize: the byte of file position p lies at buffer index
/// p & (BufferSize - 1).  While something is buffered (mBufferStart !=
/// NotBuffered): mBufferStart <= mPosition <= mBufferEnd + 1 and all three lie
/// in one block; mDirty means bytes mBufferStart..mBufferEnd are not yet
/// written to the file.  Requests that cross the current block go straight
/// to the file, so large reads and writes are not copied twice.
///
/// End of file, read by read: a read that runs into the end returns true with
/// the bytes that existed and status Ok; the next read finds nothing, returns
/// true and turns the status EOS; the read after that returns false.  (The
/// typed reads of Stream report a short value as a failure.)
class FileStream : public Stream
{
public:
   static constexpr U32 BufferSize = 8192;

   /// Passed unchanged to the platform file; see File::AccessMode.
   enum AccessMode : U32
   {
      Read        = File::Read,
      Write       = File::Write,
      ReadWrite   = File::ReadWrite,
      WriteAppend = File::WriteAppend,
      ReadWriteNew = File::ReadWriteNew,   ///< a new file only (temporary files)
   };

   FileStream();
   /// Closes (flushing buffered writes).
   ~FileStream() override;

   /// Closes whatever was open (flushing it), then opens the path.  False with
   /// the file's status (IOError for a missing or unreadable file) on failure.
   /// Capabilities: Read: read+position; Write, WriteAppend: write+position;
   /// ReadWrite: all.  WriteAppend starts at the end of the file.
   virtual bool open(const char* path, AccessMode mode);
   /// Flushes and closes; status Closed, no capabilities.  Nothing when Closed.
   virtual void close();
   /// Writes buffered bytes to the file; true when nothing was pending.
   bool flush();

   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool supports(U32 capability) const override;
   U32  getPosition() const override;
   /// Inside the buffer only moves the position (status Ok); elsewhere flushes
   /// and seeks the file: true when the result is Ok or EOS (at or past the end).
   /// Past the end, reads find nothing; a write there leaves zero bytes in
   /// the gap.
   bool setPosition(U32 position) override;
   /// The file's size, or the end of buffered bytes not yet written when larger.
   U32  getStreamSize() const override;

private:
   static constexpr U32 NotBuffered = 0xFFFFFFFF;
   static constexpr U32 BlockMask = BufferSize - 1;
   static U32 blockEnd(U32 position) { return position | BlockMask; }

   bool isBuffered() const { return mBufferStart != NotBuffered; }
   void clearBuffer();
   /// Copies the file's status into the stream's; true unless it is an error.
   bool takeFileStatus();
   /// Fills the buffer from position to the end of its block.
   bool fillBuffer(U32 position);
   /// Copies up to count buffered bytes at mPosition; returns how many.
   U32  copyFromBuffer(U32 count, U8* destination);

   File mFile;
   U32  mCapabilities;
   U8   mBuffer[BufferSize];
   U32  mBufferStart;  ///< file position of the first valid buffered byte, or NotBuffered
   U32  mPosition;     ///< current file position while something is buffered
   U32  mBufferEnd;    ///< file position of the last valid buffered byte
   bool mDirty;        ///< the buffer holds bytes not yet written
   bool mEOF;          ///< a read or seek has met the end of the file
};
