// unicode.h -- conversions between UTF-8 text and single-unit UTF-16 text.
#pragma once

#include "platform/types.h"

// The engine keeps text as UTF-8 and hands UTF-16 to fonts and text editing.
// Only code points up to U+FFFF are represented: every code point above it
// and every surrogate becomes U+FFFD, so one UTF-16 unit is always one
// character.  Malformed input never fails; it decodes to U+FFFD.
//
// UTF-8 lead bytes (by byte value):
//
//   | bytes     | sequence length | value bits of the lead |
//   |-----------|-----------------|------------------------|
//   | 0x00-0x7F | 1               | 0x7F                   |
//   | 0x80-0xBF | not a lead      |                        |
//   | 0xC0-0xDF | 2               | 0x1F                   |
//   | 0xE0-0xEF | 3               | 0x0F                   |
//   | 0xF0-0xF7 | 4               | 0x07                   |
//   | 0xF8-0xFB | 5               | 0x03                   |
//   | 0xFC-0xFD | 6               | 0x01                   |
//   | 0xFE-0xFF | not a lead      |                        |
//
// Continuation bytes (every byte that is not a lead) give 6 bits each.

/// The replacement character for anything that cannot be represented.
constexpr UTF32 kReplacementChar = 0xFFFD;

/// Decodes one UTF-8 sequence at text (which must not be null).  Returns the
/// code point and stores the bytes used (at least 1, never past a NUL) in
/// bytesUsed.  A non-lead byte, or a lead whose sequence is cut short by a
/// lead byte (NUL included), gives U+FFFD with 1 byte used.  Overlong two and
/// three byte forms decode to their value; four to six byte sequences give
/// U+FFFD with the whole sequence used.
UTF32 decodeUtf8Char(const UTF8* text, U32& bytesUsed);

/// Decodes one character at units (not null): a character unit as itself
/// (1 unit); a high surrogate followed by a low one as U+FFFD (2 units); a
/// lone surrogate as U+FFFD (1 unit).
UTF32 decodeUtf16Char(const UTF16* units, U32& unitsUsed);

/// U+FFFD for surrogates and code points above U+FFFF, else the code point.
UTF32 filterCodePoint(UTF32 codePoint);

/// Writes the code point as 1 to 3 bytes of UTF-8 (no NUL) into bytes, which
/// must hold 3.  Surrogates and code points above U+FFFF are written as
/// U+FFFD.  Returns the byte count.
U32 oneUTF32toUTF8(UTF32 codePoint, UTF8* bytes);

/// Units before the NUL; 0 for null.
U32 utf16Length(const UTF16* units);

/// Advances over n characters: each ASCII or lead byte (0xC0 and above)
/// starts one.  Stops at the NUL, so the result never passes the end.
/// Null gives null.
const UTF8* utf8SkipChars(const UTF8* text, U32 n);

/// Converts until the NUL of text or until capacity units were written, then
/// stores a NUL at min(written, capacity - 1): a full buffer loses its last
/// unit to the NUL.  Returns the index of that NUL (the units kept).  Null
/// text converts as empty; capacity 0 writes nothing and returns 0.
U32 utf8ToUtf16(const UTF8* text, UTF16* units, U32 capacity);

/// Converts while at least 4 bytes of room remain (one character and a NUL
/// always fit), then stores a NUL at min(written, capacity - 1).  Returns the
/// bytes kept before the NUL.  Null units convert as empty; capacity 0 writes
/// nothing and returns 0.
U32 utf16ToUtf8(const UTF16* units, UTF8* bytes, U32 capacity);

/// A new NUL-terminated UTF-16 copy of text (null reads as empty).  The
/// caller frees it with delete[].
UTF16* utf8ToUtf16Alloc(const UTF8* text);

/// A new NUL-terminated UTF-8 copy of units (null reads as empty).  The
/// caller frees it with delete[].
UTF8* utf16ToUtf8Alloc(const UTF16* units);
