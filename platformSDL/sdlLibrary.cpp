// sdlLibrary.cpp -- the SDL entry table and the library behind it.
#include "platformSDL/sdlLibrary.h"

#define OMBRASTEL_LAZY_LIBRARY gSDLLibrary
OMBRASTEL_DEFINE_LAZY_LIBRARY(OMBRASTEL_SDL_FUNCTIONS, "libSDL2-2.0.so.0", "SDL",
                              "no window, input devices or clipboard",
                              "SDL is not available: its library could not be loaded")
#undef OMBRASTEL_LAZY_LIBRARY
