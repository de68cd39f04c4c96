// loadedLibraries.h -- how the engine opens shared libraries at run time, and keeping them mapped in sanitized builds.
#pragma once

#include <dlfcn.h>

#if defined(__SANITIZE_ADDRESS__)
#define OMBRASTEL_KEEP_CLOSED_LIBRARIES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OMBRASTEL_KEEP_CLOSED_LIBRARIES 1
#endif
#endif

// Under the address sanitizer a library stays mapped once closed.  What a
// system library allocated and never freed is then traced to it by name when
// the leak checker runs at exit (its suppressions list system libraries by
// name), instead of to an unknown module.  Other builds unload as usual.

/// Flags of every dlopen the engine makes: private to the caller, and bound
/// lazily: a library and its many dependencies resolve a function on its
/// first call, not all of them while the game starts (the engine's entry
/// tables look up their own functions by name either way).
#ifdef OMBRASTEL_KEEP_CLOSED_LIBRARIES
constexpr int LibraryOpenFlags = RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE;
#else
constexpr int LibraryOpenFlags = RTLD_LAZY | RTLD_LOCAL;
#endif

/// Keeps every library loaded so far mapped for the life of the process,
/// whoever opened it (a GL driver loaded through SDL, say).  Does nothing
/// outside sanitized builds.
void keepLoadedLibrariesMapped();
