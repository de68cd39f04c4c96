// bitmapStreamIO.h -- how the image readers and writers move bytes through engine streams.
#pragma once

#include "platform/types.h"

class Stream;

// Streams differ in how they report a read that runs into their end (a
// FileStream returns true with the bytes that existed).  The image code
// measures what really arrived, so a truncated file is seen as truncated and
// never leaves stale buffer bytes behind.

/// Reads up to count bytes; returns how many arrived: count on success, the
/// bytes actually read when the read met the end of the stream (measured by
/// position), 0 on any other failure.
U32 bitmapStreamRead(Stream& stream, void* buffer, U32 count);
/// True when all count bytes arrived.
bool bitmapStreamReadExact(Stream& stream, void* buffer, U32 count);
/// count on success, 0 on failure.
U32 bitmapStreamWrite(Stream& stream, const void* buffer, U32 count);
/// True once the stream's status is no longer Ok.
bool bitmapStreamAtEnd(const Stream& stream);
/// The bytes between the position and the end of the stream, or 0xFFFFFFFF
/// when the stream cannot tell (no positioning).  Readers compare sizes from
/// a file header with it before they allocate.
U32 bitmapStreamRemaining(const Stream& stream);
