// compiledBytes.h -- test helper: reading the little-endian words of a compiled script file.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <vector>

/// The 32-bit word stored at byte offset `at`.
inline U32 u32At(const std::vector<U8>& b, std::size_t at)
{
   return U32(b[at]) | (U32(b[at + 1]) << 8) | (U32(b[at + 2]) << 16) | (U32(b[at + 3]) << 24);
}
