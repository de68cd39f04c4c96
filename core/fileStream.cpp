// fileStream.cpp -- a buffered stream over a platform file.
#include "core/fileStream.h"

#include <cstring>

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
   return status == File::Ok || status == File::EOS;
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
   return true;
}

void FileStream::close()
{
   if (getStatus() == Closed)
      return;
   flush();
   mFile.closeHandle();
   mCapabilities = 0;
   setStatus(Closed);
   clearBuffer();
   mDirty = false;
   mEOF = false;
}

bool FileStream::flush()
{
   if (!mDirty)
      return true;

   if (mFile.tell() != mBufferStart)
   {
      const File::Status status = mFile.seekTo(mBufferStart, true);
      if (status != File::Ok && status != File::EOS)
      {
         setStatus(Status(status));
         return false;
      }
   }
   mFile.writeBytes(mBufferEnd - mBufferStart + 1, reinterpret_cast<char*>(mBuffer + (mBufferStart & BlockMask)));
   if (mFile.getStatus() == File::EOS)
      mEOF = true;
   if (!takeFileStatus())
      return false;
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
   if (!(mCapabilities & StreamWrite))
   {
      setStatus(IllegalCall);
      return false;
   }
   if (getStatus() != Ok && getStatus() != EOS)
      return false;
   if (size == 0)
      return true;

   const U8* source = static_cast<const U8*>(buffer);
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
   const U32 size = mFile.byteSize();
   if (mDirty && mBufferEnd + 1 > size)
      return mBufferEnd + 1;
   return size;
}
