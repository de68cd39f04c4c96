// types.h -- the engine's fixed-size number types and small type helpers.
#pragma once

#include <cstddef>
#include <cstdint>

typedef std::int8_t   S8;
typedef std::uint8_t  U8;
typedef std::int16_t  S16;
typedef std::uint16_t U16;
typedef std::int32_t  S32;
typedef std::uint32_t U32;
typedef std::int64_t  S64;
typedef std::uint64_t U64;
typedef float         F32;
typedef double        F64;

typedef char          UTF8;
typedef char16_t      UTF16;
typedef char32_t      UTF32;

typedef std::size_t   dsize_t;

/// An interned string (the engine's string table, see Platform::internString): compare by pointer.
typedef const char*   StringTableEntry;

static_assert(sizeof(F32) == 4 && sizeof(F64) == 8, "IEEE float sizes expected");

/// Builds a four-character code, first character in the low byte (as read from little-endian files).
constexpr U32 makeFourCC(char a, char b, char c, char d)
{
   return U32(U8(a)) | (U32(U8(b)) << 8) | (U32(U8(c)) << 16) | (U32(U8(d)) << 24);
}

template <typename T> constexpr T getMin(T a, T b) { return a < b ? a : b; }
template <typename T> constexpr T getMax(T a, T b) { return a > b ? a : b; }
