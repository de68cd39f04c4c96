// crc.h -- the standard CRC-32 over memory and over whole streams.
#pragma once

#include "platform/types.h"

class Stream;

/// The standard CRC-32 (reflected polynomial 0xEDB88320), without the
/// built-in inversions: callers start from InitialCrc32, and only zip
/// archives invert the final value; the resource manager's and the chunk
/// files' CRCs are stored as computed.
constexpr U32 InitialCrc32 = 0xFFFFFFFF;

/// Continues crc over length bytes.
U32 crc32Buffer(const void* bytes, U32 length, U32 crc = InitialCrc32);

/// Continues crc over the whole stream: moves it to 0, reads it in blocks of
/// 4096 bytes and moves it back to 0.  A read that fails ends the sum early.
U32 crc32Stream(Stream* stream, U32 crc = InitialCrc32);
