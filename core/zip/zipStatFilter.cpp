// zipStatFilter.cpp -- size and CRC-32 of the bytes passing through a zip entry stream.
#include "core/zip/zipStatFilter.h"

#include "core/crc.h"
#include "core/zip/zipHeaders.h"

namespace Zip
{

// Sums size and CRC-32 of the bytes passing through to an inner stream, for a record being written
// or against values expected of a read. The read and write methods feed add(), which updates the
// running CRC and count that attachStream() resets. A writer's record gets its final values only
// in detachStream(); a reader compares once, when the count reaches the size given here.
void ZipStatFilter::setExpected(U32 crc, U32 size)
{
   mExpectedCrc = crc;
   mExpectedSize = size;
   mHasExpected = true;
   mChecking = true;
}

bool ZipStatFilter::attachStream(Stream* inner)
{
   if (!inner)
      return false;
   mInner = inner;
   mCrc = InitialCrc32;
   mCount = 0;
   mMismatch = false;
   if (mRecord)
   {
      mRecord->mUncompressedSize = 0;
      mRecord->mCRC32 = InitialCrc32;
   }
   setStatus(inner->getStatus() == Closed ? Ok : inner->getStatus());
   return true;
}

void ZipStatFilter::detachStream()
{
   if (mInner && mRecord)
   {
      // The running CRC is kept uninverted so that add() can continue from it. With nothing
      // written, ~0xFFFFFFFF gives 0, the CRC-32 of no data.
      mRecord->mCRC32 = ~mCrc;
      mRecord->mUncompressedSize = mCount;
   }
   mInner = nullptr;
   setStatus(Closed);
}

void ZipStatFilter::add(const void* bytes, U32 count)
{
   mCrc = crc32Buffer(bytes, count, mCrc);
   mCount += count;
}

bool ZipStatFilter::read(U32 size, void* buffer)
{
   if (!mInner)
   {
      setStatus(IllegalCall);
      return false;
   }
   const U32 before = mInner->getPosition();
   const bool result = mInner->read(size, buffer);
   setStatus(mInner->getStatus());
   if (!result)
      return false;
   // A successful read may bring fewer bytes than asked, so the position tells the count: 100
   // asked with 40 left adds 40.
   const U32 got = getMin(mInner->getPosition() - before, size);
   add(buffer, got);
   if (mChecking && mCount >= mExpectedSize)
   {
      mChecking = false;
      if (mCount != mExpectedSize || ~mCrc != mExpectedCrc)
      {
         mMismatch = true;
         setStatus(IOError);
         return false;
      }
   }
   return true;
}

bool ZipStatFilter::write(U32 size, const void* buffer)
{
   if (!mInner)
   {
      setStatus(IllegalCall);
      return false;
   }
   const bool result = mInner->write(size, buffer);
   setStatus(mInner->getStatus());
   if (result)
      add(buffer, size);
   return result;
}

bool ZipStatFilter::setPosition(U32 position)
{
   if (!mInner)
      return false;
   const bool result = mInner->setPosition(position);
   setStatus(mInner->getStatus());
   // Only a sum begun at byte 0 can match the whole entry's CRC.
   if (result && position == 0)
   {
      mCrc = InitialCrc32;
      mCount = 0;
      mChecking = mHasExpected;
   }
   else
      mChecking = false;
   return result;
}

} // namespace Zip
