// memStream.h -- a stream over caller-owned memory.
#pragma once

#include "core/stream.h"

/// A stream over a fixed block of memory that the caller owns and frees.
/// Positioning is supported until the stream is closed (its destructor).
///   read past the end: copies what is left, status EOS, false
///   write past the end: writes what fits, false; a write that ends exactly
///     at the end leaves EOS, others Ok
///   setPosition(size) gives EOS; beyond size is refused (UnknownError,
///     position kept)
class MemStream : public Stream
{
public:
   MemStream(U32 size, void* buffer, bool allowRead = true, bool allowWrite = true);
   ~MemStream() override;

   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool supports(U32 capability) const override;
   U32  getPosition() const override { return mPosition; }
   bool setPosition(U32 position) override;
   U32  getStreamSize() const override { return mSize; }

private:
   U32 mSize;
   U8* mBuffer;        ///< not owned
   U32 mCapabilities;
   U32 mPosition;      ///< invariant: mPosition <= mSize
};
