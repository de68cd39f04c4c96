// filterStream.cpp -- the filter base and the window filter.
#include "core/filterStream.h"

// Passes stream calls on to an inner stream, or narrows one to a range of its bytes. The base
// class asks getInner as it forwards and keeps no position of its own. The window does keep one: a
// read seeks the inner stream to the window start plus that position, reads, takes over the status
// and seeks back. attachStream has to come before setStreamOffset, which checks the range against
// the inner stream's size.
bool FilterStream::read(U32 size, void* buffer)
{
   Stream* inner = getInner();
   if (!inner)
   {
      setStatus(IllegalCall);
      return false;
   }
   const bool result = inner->read(size, buffer);
   setStatus(inner->getStatus());
   return result;
}

bool FilterStream::write(U32, const void*)
{
   setStatus(IllegalCall);
   return false;
}

bool FilterStream::supports(U32 capability) const
{
   const Stream* inner = innerStream();
   return inner && inner->supports(capability);
}

U32 FilterStream::getPosition() const
{
   const Stream* inner = innerStream();
   return inner ? inner->getPosition() : 0;
}

bool FilterStream::setPosition(U32 position)
{
   Stream* inner = getInner();
   return inner && inner->setPosition(position);
}

U32 FilterStream::getStreamSize() const
{
   const Stream* inner = innerStream();
   return inner ? inner->getStreamSize() : 0;
}

//-----------------------------------------------------------------------------

ResizeFilterStream::ResizeFilterStream(Stream* inner, U32 start, U32 size)
{
   attachStream(inner);
   // A refused range leaves the window as attachStream set it: the whole inner stream, status EOS.
   setStreamOffset(start, size);
}

ResizeFilterStream::~ResizeFilterStream()
{
   detachStream();
}

bool ResizeFilterStream::attachStream(Stream* inner)
{
   if (!inner)
      return false;
   mInner = inner;
   mStart = 0;
   mSize = inner->getStreamSize();
   mPosition = 0;
   setStatus(EOS);
   return true;
}

void ResizeFilterStream::detachStream()
{
   mInner = nullptr;
   mStart = mSize = mPosition = 0;
   setStatus(Closed);
}

bool ResizeFilterStream::setStreamOffset(U32 start, U32 size)
{
   if (!mInner)
      return false;
   const U32 innerSize = mInner->getStreamSize();
   // The sum is taken in 64 bits: start 16 with size 0xFFFFFFF8 would wrap to 8 in 32 bits and
   // pass.
   if (start >= innerSize || U64(start) + size > innerSize)
      return false;
   mStart = start;
   mSize = size;
   mPosition = 0;
   setStatus(size == 0 ? EOS : Ok);
   return true;
}

bool ResizeFilterStream::supports(U32 capability) const
{
   return mInner && mInner->supports(capability);
}

bool ResizeFilterStream::setPosition(U32 position)
{
   if (!mInner)
      return false;
   if (position < mSize)
   {
      mPosition = position;
      return true;
   }
   mPosition = mSize;
   return false;
}

bool ResizeFilterStream::read(U32 size, void* buffer)
{
   if (size == 0)
      return true;
   // EOS does not refuse a read, since attachStream sets it before anything has been read.
   if (!mInner || getStatus() == Closed)
      return false;

   const U32 innerPosition = mInner->getPosition();
   if (!mInner->setPosition(mStart + mPosition))
      return false;

   const U32 left = mSize - mPosition;
   if (left == 0)
   {
      setStatus(EOS);
      mInner->setPosition(innerPosition);
      return false;
   }
   // In a window of 10 bytes at position 8, a request for 5 reads 2.
   const U32 count = size < left ? size : left;
   const bool result = mInner->read(count, buffer);
   mPosition += count;
   // Taken before the seek back, which can change the inner stream's status.
   setStatus(mInner->getStatus());
   mInner->setPosition(innerPosition);
   return result;
}
