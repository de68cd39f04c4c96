// outOfMemory.h -- the one exit taken when the heap cannot give the core containers their storage.
#pragma once

#include "platform/types.h"

/// Prints "<who>: out of memory for <bytes> bytes." to standard error and ends
/// the process.  Containers and allocators do not report heap exhaustion to
/// their callers (a size beyond what their counts can hold counts as exhaustion).
[[noreturn]] void outOfMemory(const char* who, U64 bytes);
