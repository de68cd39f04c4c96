// cryptoStream.h -- streams that transform every byte on its way to and from an inner stream.
#pragma once

#include "core/stream.h"

/// A stream over an inner stream (not owned) whose bytes are transformed by
/// the subclass: decrypt on the way in, encrypt on the way out.  Reads and
/// writes take a temporary block of the request's size from the frame
/// allocator and give it back before returning, on every path.  supports,
/// the position and the size forward to the inner stream.
class CryptoStream : public Stream
{
public:
   /// Starts with the inner stream's status.
   explicit CryptoStream(Stream* inner);

   virtual bool encrypt(U32 size, const U8* source, U8* destination) = 0;
   virtual bool decrypt(U32 size, const U8* source, U8* destination) = 0;
   Stream::Status getInnerStatus() const { return mInner->getStatus(); }

   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool supports(U32 capability) const override { return mInner->supports(capability); }
   U32  getPosition() const override { return mInner->getPosition(); }
   bool setPosition(U32 position) override;
   U32  getStreamSize() const override { return mInner->getStreamSize(); }

protected:
   Stream* mInner;  ///< never null, not owned
};

/// Every byte XORed with one key byte, both ways.  The users choose the key.
class XORStream : public CryptoStream
{
public:
   XORStream(Stream* inner, U8 key) : CryptoStream(inner), mKey(key) {}

   bool encrypt(U32 size, const U8* source, U8* destination) override;
   bool decrypt(U32 size, const U8* source, U8* destination) override;

private:
   U8 mKey;
};
