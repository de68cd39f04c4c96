// qelParticleStream.h -- the one-byte flags of the effect and emitter blocks.
#pragma once

#include "core/stream.h"

inline bool qelWriteFlag(Stream& stream, bool value) { return stream.writeU8(value ? 1 : 0); }
/// Any non-zero byte reads as true.
inline bool qelReadFlag(Stream& stream, bool& value)
{
   U8 byte = 0;
   if (!stream.readU8(&byte))
      return false;
   value = byte != 0;
   return true;
}
