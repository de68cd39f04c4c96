// hashBytes.h -- the 32-bit byte hash behind the engine's string-keyed hash maps.
#pragma once

#include "platform/types.h"

/// Bob Jenkins' lookup2 hash of length bytes (null bytes allowed only with
/// length 0).  initialValue chains hashes (0 for a plain hash).  The value is
/// stable across runs and machines: it may be stored.
U32 hashBytes(const void* bytes, U32 length, U32 initialValue);
