// memStream.cpp -- a stream over caller-owned memory.
#include "core/memStream.h"

#include <cstring>

// Reads and writes move one shared position through the caller's block: each call clips its size
// to what is left, copies that much, advances and records the outcome as the stream status.
// Capabilities are fixed at construction, and a transfer without the matching one fails as
// IllegalCall before the position moves. Calls of size 0 succeed and leave the status alone.
MemStream::MemStream(U32 size, void* buffer, bool allowRead, bool allowWrite)
   : mSize(size), mBuffer(static_cast<U8*>(buffer)), mCapabilities(0), mPosition(0)
{
   if (allowRead)
      mCapabilities |= StreamRead;
   if (allowWrite)
      mCapabilities |= StreamWrite;
   setStatus(Ok);
}

MemStream::~MemStream()
{
   setStatus(Closed);
}

bool MemStream::supports(U32 capability) const
{
   if (getStatus() == Closed)
      return false;
   return ((mCapabilities | StreamPosition) & capability) != 0;
}

bool MemStream::read(U32 size, void* buffer)
{
   if (size == 0)
      return true;
   if (!(mCapabilities & StreamRead))
   {
      setStatus(IllegalCall);
      return false;
   }
   // Cannot wrap, because mPosition never passes mSize. With 10 bytes and position 8, a read of 5
   // copies 2, moves to 10 and returns false with EOS.
   const U32 left = mSize - mPosition;
   const U32 count = size < left ? size : left;
   if (count > 0)
      std::memcpy(buffer, mBuffer + mPosition, count);
   mPosition += count;
   if (count == size)
   {
      setStatus(Ok);
      return true;
   }
   setStatus(EOS);
   return false;
}

bool MemStream::write(U32 size, const void* buffer)
{
   if (size == 0)
      return true;
   if (!(mCapabilities & StreamWrite))
   {
      setStatus(IllegalCall);
      return false;
   }
   const U32 left = mSize - mPosition;
   const U32 count = size < left ? size : left;
   if (count > 0)
      std::memcpy(mBuffer + mPosition, buffer, count);
   mPosition += count;
   setStatus(mPosition == mSize ? EOS : Ok);
   return count == size;
}

bool MemStream::setPosition(U32 position)
{
   if (position > mSize)
   {
      setStatus(UnknownError);
      return false;
   }
   mPosition = position;
   setStatus(position == mSize ? EOS : Ok);
   return true;
}
