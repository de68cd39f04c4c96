// fileStream.h -- a buffered stream over a platform file.
#pragma once

#include "core/stream.h"
#include "platform/platformFile.h"

#include <string>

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
///
/// Saves that cannot be cut (openReplacing): the bytes go to a new temporary
/// file beside the target, "<target>.ombrastel-save.<8 hex digits>-<n>.tmp"
/// (a form no other program writes, so that a sweep of those a crash left
/// takes nothing else); finishing the save flushes it to the disk and
/// renames it over the target in one step, and only when every write
/// succeeded.  Until then, and whenever a write fails (a full disk, an
/// error), the target keeps its old contents -- a target that did not
/// exist is an empty file from the open on, so that the name is a file
/// while it is written; a process that dies mid-write leaves only the
/// temporary file behind, which the resource manager's walks remove once it
/// is stale (ResourceManager::addPath).  The target's name reaches the
/// platform's write listener (File::noteWritten) at the open and again once
/// the save is in place.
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
   /// Opens a save of path that cannot be cut (see the class comment).
   /// mode: Write starts empty; WriteAppend (at the end) and ReadWrite (at
   /// the start) start from a copy of the target's bytes, a missing target
   /// reading as empty.  The temporary file has the target's access rights,
   /// or a new file's.  False, with the target untouched and no temporary
   /// file left, when the temporary file cannot be made or the copy fails,
   /// and with a message when the target's or the temporary file's name is
   /// too long for their file system (Platform::pathFitsFileSystem).
   bool openReplacing(const char* path, AccessMode mode);
   /// True while a save of openReplacing is open.
   bool isReplacing() const { return !mTempPath.empty(); }
   /// The file an open save replaces (on-disk spelling); "" for none.
   const char* getSaveTarget() const { return mTarget.c_str(); }
   /// True when a file name (no folder) has exactly the form of a save's
   /// temporary file: a non-empty target name, ".ombrastel-save.", 8
   /// lower-case hexadecimal digits, "-", a decimal number (1 to 10 digits,
   /// no leading zero) and ".tmp".
   static bool isSaveTempName(const char* name);
   /// Ends what is open.  A save of openReplacing is put in place when
   /// complete is true and every write succeeded (flush, fsync, rename);
   /// otherwise its temporary file is removed and the target stays as it
   /// was, with a console error unless only the caller gave up (complete
   /// false with every write done).
   /// A plain file is flushed and closed.  True when every byte written
   /// reached the file (and a save is in place); false when complete is false.
   bool finish(bool complete = true);
   /// finish(true) for a save; a plain file is flushed and closed.  Status
   /// Closed, no capabilities.  Nothing when Closed.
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
   /// Positions are 32-bit: a file of 4 GiB or more gives 0xFFFFFFFF, the
   /// largest size, never its size cut to the low 32 bits.
   U32  getStreamSize() const override;

private:
   static constexpr U32 NotBuffered = 0xFFFFFFFF;
   static constexpr U32 BlockMask = BufferSize - 1;
   static U32 blockEnd(U32 position) { return position | BlockMask; }

   bool isBuffered() const { return mBufferStart != NotBuffered; }
   /// Sets the capabilities of mode (opened Ok); WriteAppend moves to the end.
   void takeMode(AccessMode mode);
   /// Copies the bytes of the file at path (none when it is missing) into
   /// the open temporary file; false when it exists but cannot be read or the copy fails.
   bool copyExisting(const char* path);
   /// Closes the handle and resets the stream's state to Closed.
   void closeFile();
   /// The body of write; write notes a failure of a save.
   bool writeBytes(U32 size, const U8* source);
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

   // A save of openReplacing (mTempPath empty for a plain file).
   std::string    mTarget;        ///< the file the save replaces (on-disk spelling)
   std::string    mTempPath;      ///< the temporary file written instead
   bool           mWriteFailed = false;   ///< a write or flush of the save failed
};
