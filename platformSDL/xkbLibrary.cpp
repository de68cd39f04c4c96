// xkbLibrary.cpp -- the libxkbcommon entry table and the library behind it.
#include "platformSDL/xkbLibrary.h"

#define OMBRASTEL_LAZY_LIBRARY gXkbLibrary
OMBRASTEL_DEFINE_LAZY_LIBRARY(OMBRASTEL_XKB_FUNCTIONS, "libxkbcommon.so.0", "The keyboard layout library",
                              "keys carry no characters", "the keyboard layout library is not available")
#undef OMBRASTEL_LAZY_LIBRARY
