// wholeStream.h -- reading the rest of a stream into memory at once, sized by the bytes that really come.
#pragma once

#include "core/stream.h"

#include <string>

/// The most bytes a whole-stream read takes: the text and its terminating
/// NUL must fit a U32 count.
constexpr U32 MaxWholeStreamBytes = 0xFFFFFFFE;

/// Reads everything from the stream's position to its end into text
/// (replacing what it held); the string's size is the number of bytes read.
///
/// A stream's size is what its source claims (an archive header, a file
/// system), so it only bounds the read and never sizes the memory at once:
/// the text grows with the bytes that actually arrive, a piece at a time.
/// The read stops at the stream's size, or earlier where the stream runs
/// out (a short read at the end): what came is kept.
///
/// Refused, with one console error that starts with who and names name,
/// text left empty and false returned:
///  - a size beyond MaxWholeStreamBytes (a file of 4 GiB or more):
///    "<who> - <name> is too large to read whole (<size> bytes or more)."
///  - a read that fails (a device error, a damaged archive entry, data that
///    does not match its CRC): "<who> - reading <name> failed."
///  - memory that cannot be had:
///    "<who> - not enough memory to read <name> whole (<count> bytes)."
bool readWholeStream(Stream& stream, const char* who, const char* name, std::string& text);
