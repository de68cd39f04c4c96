// fileStream.cpp -- a buffered stream over a platform file.
#include "core/fileStream.h"

#include "platform/log.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

#include <atomic>
#include <cstring>

namespace
{
   /// Numbers the temporary files of saves, so that saves of one target never
   /// draw the same name.
   std::atomic<U32> gSaveNumber{0};

   /// The tail of a save's temporary file name: the engine's mark, the
   /// clock, then the save's number.  isSaveTempName recognises exactly
   /// this form; the mark keeps other programs' files of a like form out.
#define OMBRASTEL_SAVE_TEMP_MARK ".ombrastel-save."
   constexpr const char* SaveTempMark = OMBRASTEL_SAVE_TEMP_MARK;
   constexpr const char* SaveTempSuffixFormat = OMBRASTEL_SAVE_TEMP_MARK "%08x-%u.tmp";
#undef OMBRASTEL_SAVE_TEMP_MARK
   constexpr U32 SaveTempClockDigits = 8;
   constexpr U32 SaveTempNumberDigits = 10;   // a U32 in decimal

   /// A file status that is no error.
   bool isUsable(File::Status status)
   {
      return status == File::Ok || status == File::EOS;
   }
}

FileStream::FileStream()
   : mCapabilities(0)
{
   clearBuffer();
   mDirty = false;
   mEOF = false;
}

FileStream::~FileStream()
{
   close();
}

void FileStream::clearBuffer()
{
   mBufferStart = NotBuffered;
   mPosition = 0;
   mBufferEnd = 0;
}

bool FileStream::takeFileStatus()
{
   const File::Status status = mFile.getStatus();
   setStatus(Status(status));
   return isUsable(status);
}

bool FileStream::open(const char* path, AccessMode mode)
{
   // An earlier file may hold buffered writes: close it properly first.
   close();
   clearBuffer();
   mDirty = false;
   mEOF = false;

   mFile.openPath(path, File::AccessMode(mode));
   takeFileStatus();
   if (getStatus() != Ok)
      return false;
   takeMode(mode);
   return true;
}

void FileStream::takeMode(AccessMode mode)
{
   switch (mode)
   {
      case Read:        mCapabilities = StreamRead | StreamPosition; break;
      case Write:
      case WriteAppend: mCapabilities = StreamWrite | StreamPosition; break;
      case ReadWrite:
      case ReadWriteNew: mCapabilities = StreamRead | StreamWrite | StreamPosition; break;
   }
   if (mode == WriteAppend)
      setPosition(getStreamSize());
}

bool FileStream::openReplacing(const char* path, AccessMode mode)
{
   close();
   clearBuffer();
   mDirty = false;
   mEOF = false;
   if (!path || !*path || (mode != Write && mode != WriteAppend && mode != ReadWrite))
   {
      setStatus(IllegalCall);
      return false;
   }

   char target[File::MaxPathLength + 1];
   Platform::resolveOnDiskPath(path, target, sizeof(target));
   // A name another save (or a crashed one) holds is drawn again.
   std::string temp;
   for (U32 attempt = 0; attempt < 16 && temp.empty(); attempt++)
   {
      char suffix[40];
      Platform::sprintf(suffix, sizeof(suffix), SaveTempSuffixFormat, Platform::systemMilliseconds(), U32(++gSaveNumber));
      temp = std::string(target) + suffix;
      // What could not be put in place is refused now, not at the close.
      if (!Platform::pathFitsFileSystem(path) || !Platform::pathFitsFileSystem(temp.c_str()))
      {
         Log::errorf("FileStream - cannot save '%s': the name is too long for its file system.", path);
         setStatus(IOError);
         return false;
      }
      if (mFile.openPath(temp.c_str(), File::ReadWriteNew) != File::Ok)
         temp.clear();
   }
   if (temp.empty())
   {
      takeFileStatus();
      return false;
   }
   mTarget = target;
   mTempPath = temp;
   mWriteFailed = false;
   setStatus(Ok);

   if (mode != Write && (!copyExisting(target) || !isUsable(mFile.seekTo(0))))
   {
      Platform::removePath(mTempPath.c_str());
      closeFile();
      setStatus(IOError);
      return false;
   }
   takeMode(mode);
   // The file is there from the open on, as a file written in place would
   // be: a new one empty until the save is in place, an old one as it was.
   Platform::createEmptyFile(target);
   File::noteWritten(target);
   return true;
}

bool FileStream::isSaveTempName(const char* name)
{
   if (!name)
      return false;
   const size_t length = std::strlen(name);
   constexpr size_t ExtensionLength = 4;   // ".tmp"
   if (length < ExtensionLength || std::strcmp(name + length - ExtensionLength, ".tmp") != 0)
      return false;
   // Read backwards: the number, "-", the clock digits, the mark, a target name.
   const size_t end = length - ExtensionLength;
   size_t start = end;
   while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
      start--;
   const size_t digits = end - start;
   if (digits == 0 || digits > SaveTempNumberDigits || (digits > 1 && name[start] == '0'))
      return false;
   if (start < SaveTempClockDigits + 3 || name[start - 1] != '-')
      return false;
   const size_t clock = start - 1 - SaveTempClockDigits;
   for (size_t i = clock; i < start - 1; i++)
      if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
         return false;
   const size_t markLength = std::strlen(SaveTempMark);
   return clock > markLength && std::strncmp(name + clock - markLength, SaveTempMark, markLength) == 0;
}

bool FileStream::copyExisting(const char* path)
{
   File source;
   if (source.openPath(path, File::Read) != File::Ok)
      return !Platform::pathIsFile(path);   // a missing file reads as empty
   // Nothing is buffered yet: the block buffer carries the copy.
   for (;;)
   {
      U32 got = 0;
      const File::Status status = source.readBytes(BufferSize, reinterpret_cast<char*>(mBuffer), &got);
      if (!isUsable(status))
         return false;
      if (got > 0 && mFile.writeBytes(got, reinterpret_cast<const char*>(mBuffer)) != File::Ok)
         return false;
      if (status == File::EOS)
         return true;
   }
}

void FileStream::close()
{
   if (getStatus() == Closed)
      return;
   if (isReplacing())
   {
      finish(true);
      return;
   }
   flush();
   closeFile();
}

void FileStream::closeFile()
{
   mFile.closeHandle();
   mCapabilities = 0;
   setStatus(Closed);
   clearBuffer();
   mDirty = false;
   mEOF = false;
   mTarget.clear();
   mTempPath.clear();
   mWriteFailed = false;
}

bool FileStream::finish(bool complete)
{
   if (getStatus() == Closed)
      return false;
   const bool written = flush() && !mWriteFailed;
   bool ok = written && complete;
   if (!isReplacing())
   {
      closeFile();
      return ok;
   }

   // The bytes reach the disk before the name does: after a crash the
   // target holds either its old contents or the whole new ones.
   ok = ok && isUsable(mFile.takePermissionsOf(mTarget.c_str())) && isUsable(mFile.syncToDisk());
   ok = mFile.closeHandle() == File::Closed && ok;
   ok = ok && Platform::renamePath(mTempPath.c_str(), mTarget.c_str());
   if (!ok)
   {
      Platform::removePath(mTempPath.c_str());
      // A save its writer gave up on is the writer's to report.
      if (complete || !written)
         Log::errorf("FileStream - could not save '%s'; it keeps its old contents.", mTarget.c_str());
   }
   const std::string target = mTarget;
   closeFile();
   if (ok)
      File::noteWritten(target.c_str());
   return ok;
}

bool FileStream::flush()
{
   if (!mDirty)
      return true;

   if (mFile.tell() != mBufferStart)
   {
      const File::Status status = mFile.seekTo(mBufferStart, true);
      if (!isUsable(status))
      {
         setStatus(Status(status));
         mWriteFailed = true;
         return false;
      }
   }
   mFile.writeBytes(mBufferEnd - mBufferStart + 1, reinterpret_cast<char*>(mBuffer + (mBufferStart & BlockMask)));
   if (mFile.getStatus() == File::EOS)
      mEOF = true;
   if (!takeFileStatus())
   {
      mWriteFailed = true;
      return false;
   }
   mDirty = false;
   return true;
}

bool FileStream::fillBuffer(U32 position)
{
   if (mFile.tell() != position)
   {
      mFile.seekTo(position, true);
      if (!takeFileStatus())
         return false;
   }
   mPosition = position;

   if (getStatus() == EOS)
   {
      clearBuffer();
      mEOF = true;
      return true;
   }

   U32 got = 0;
   mFile.readBytes(blockEnd(position) - position + 1, reinterpret_cast<char*>(mBuffer + (position & BlockMask)), &got);
   if (!takeFileStatus())
   {
      clearBuffer();
      return false;
   }
   if (got == 0)
   {
      // Nothing there: leave the buffer empty rather than describe an
      // inverted range.
      clearBuffer();
      mEOF = true;
      return true;
   }
   mBufferStart = mPosition = position;
   mBufferEnd = position + got - 1;
   if (mFile.getStatus() == File::EOS)
   {
      setStatus(Ok);
      mEOF = true;
   }
   return true;
}

U32 FileStream::copyFromBuffer(U32 count, U8* destination)
{
   if (!isBuffered() || mPosition > mBufferEnd)
      return 0;
   const U32 available = mBufferEnd - mPosition + 1;
   const U32 n = count < available ? count : available;
   std::memcpy(destination, mBuffer + (mPosition & BlockMask), n);
   mPosition += n;
   return n;
}

bool FileStream::read(U32 size, void* buffer)
{
   if (!(mCapabilities & StreamRead))
   {
      setStatus(IllegalCall);
      return false;
   }
   if (getStatus() != Ok)
      return false;
   if (size == 0)
      return true;

   U8* destination = static_cast<U8*>(buffer);
   U32 remaining = size;

   if (isBuffered())
   {
      const U32 n = copyFromBuffer(remaining, destination);
      destination += n;
      remaining -= n;
      if (remaining == 0)
         return true;
      flush();
      clearBuffer();
   }

   if (!mEOF)
   {
      flush();
      mPosition = mFile.tell();
      if (U64(mPosition) + remaining > U64(blockEnd(mPosition)) + 1)
      {
         // Crosses the block: straight from the file into the caller's memory.
         clearBuffer();
         U32 got = 0;
         mFile.readBytes(remaining, reinterpret_cast<char*>(destination), &got);
         if (!takeFileStatus())
            return false;
         if (mFile.getStatus() == File::EOS)
            mEOF = true;
         remaining -= got;
      }
      else
      {
         if (!fillBuffer(mPosition))
            return false;
         remaining -= copyFromBuffer(remaining, destination);
      }
   }

   // At the end of the file: a read that delivered something stays Ok; the
   // next one, which finds nothing, reports EOS (and still returns true).
   if (remaining > 0 && mEOF)
      setStatus(remaining < size ? Ok : EOS);
   return true;
}

bool FileStream::write(U32 size, const void* buffer)
{
   const bool ok = writeBytes(size, static_cast<const U8*>(buffer));
   if (!ok)
      mWriteFailed = true;
   return ok;
}

bool FileStream::writeBytes(U32 size, const U8* source)
{
   if (!(mCapabilities & StreamWrite))
   {
      setStatus(IllegalCall);
      return false;
   }
   if (getStatus() != Ok && getStatus() != EOS)
      return false;
   if (size == 0)
      return true;

   U32 remaining = size;

   if (isBuffered())
   {
      const U32 end = blockEnd(mBufferStart);
      const U32 room = mPosition > end ? 0 : end - mPosition + 1;
      const U32 n = remaining < room ? remaining : room;
      if (n > 0)
      {
         std::memcpy(mBuffer + (mPosition & BlockMask), source, n);
         mPosition += n;
         if (mPosition - 1 > mBufferEnd)
            mBufferEnd = mPosition - 1;
         mDirty = true;
         source += n;
         remaining -= n;
      }
   }
   if (remaining == 0)
      return true;

   flush();
   mPosition = mFile.tell();
   if (U64(mPosition) + remaining > U64(blockEnd(mPosition)) + 1)
   {
      // Crosses the block: straight to the file.
      clearBuffer();
      mFile.writeBytes(remaining, reinterpret_cast<const char*>(source));
      return takeFileStatus();
   }

   std::memcpy(mBuffer + (mPosition & BlockMask), source, remaining);
   mBufferStart = mPosition;
   mPosition += remaining;
   mBufferEnd = mPosition - 1;
   mDirty = true;
   return true;
}

bool FileStream::supports(U32 capability) const
{
   return (mCapabilities & capability) != 0;
}

U32 FileStream::getPosition() const
{
   return isBuffered() ? mPosition : mFile.tell();
}

bool FileStream::setPosition(U32 position)
{
   if (isBuffered() && mBufferStart <= position && position <= mBufferEnd)
   {
      // A byte is buffered there, so reading may go on.
      mPosition = position;
      setStatus(Ok);
      return true;
   }

   flush();
   clearBuffer();
   mFile.seekTo(position, true);
   // The end-of-file mark follows the new position, so that moving back from
   // the end reads again.
   mEOF = mFile.getStatus() == File::EOS;
   return takeFileStatus();
}

U32 FileStream::getStreamSize() const
{
   const U32 size = U32(getMin<U64>(mFile.byteSize(), 0xFFFFFFFF));
   if (mDirty && mBufferEnd + 1 > size)
      return mBufferEnd + 1;
   return size;
}
