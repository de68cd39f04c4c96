// qelBlockHeader.h -- the id and version that open each object kind's block in the 2D binary files.
#pragma once

#include "core/stream.h"
#include "platform/types.h"

/// A block id is four characters packed as a multi-character constant:
/// "2DAC" is ('2' << 24) | ('D' << 16) | ('A' << 8) | 'C', written as an S32.
constexpr S32 qelBlockId(const char (&id)[5])
{
   return S32((U32(U8(id[0])) << 24) | (U32(U8(id[1])) << 16) | (U32(U8(id[2])) << 8) | U32(U8(id[3])));
}

/// Writes id then version (S32 each, little-endian); false when the stream fails.
inline bool qelWriteBlockHeader(Stream& stream, S32 id, S32 version)
{
   return stream.writeS32(id) && stream.writeS32(version);
}

/// Reads id then version; false on a short read.
inline bool qelReadBlockHeader(Stream& stream, S32& id, S32& version)
{
   return stream.readS32(&id) && stream.readS32(&version);
}
