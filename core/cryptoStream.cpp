// cryptoStream.cpp -- byte-transforming streams over an inner stream.
#include "core/cryptoStream.h"

#include "core/frameAllocator.h"

CryptoStream::CryptoStream(Stream* inner)
   : mInner(inner)
{
   setStatus(inner->getStatus());
}

bool CryptoStream::read(U32 size, void* buffer)
{
   FrameScratch<U8> block(size);
   const bool positional = mInner->supports(StreamPosition);
   const U32 before = positional ? mInner->getPosition() : 0;
   const bool result = mInner->read(size, block.get());
   setStatus(mInner->getStatus());
   if (!result)
      return false;
   // Some inner streams return true for a short read at their end: decrypt
   // only the bytes that came, never the scratch memory behind them.
   U32 count = size;
   if (positional && mInner->getPosition() - before < size)
      count = mInner->getPosition() - before;
   return decrypt(count, block.get(), static_cast<U8*>(buffer));
}

bool CryptoStream::write(U32 size, const void* buffer)
{
   FrameScratch<U8> block(size);
   if (!encrypt(size, static_cast<const U8*>(buffer), block.get()))
      return false;
   const bool result = mInner->write(size, block.get());
   setStatus(mInner->getStatus());
   return result;
}

bool CryptoStream::setPosition(U32 position)
{
   const bool result = mInner->setPosition(position);
   setStatus(mInner->getStatus());
   return result;
}

//-----------------------------------------------------------------------------

bool XORStream::encrypt(U32 size, const U8* source, U8* destination)
{
   for (U32 i = 0; i < size; i++)
      destination[i] = source[i] ^ mKey;
   return true;
}

bool XORStream::decrypt(U32 size, const U8* source, U8* destination)
{
   return encrypt(size, source, destination);
}
