// sdlLibrary.cpp -- the SDL entry table and the library behind it.
#include "platformSDL/sdlLibrary.h"

namespace
{
#define OMBRASTEL_SDL_NAME(name) #name,
   const char* const kNames[] = {OMBRASTEL_SDL_FUNCTIONS(OMBRASTEL_SDL_NAME)};
#undef OMBRASTEL_SDL_NAME

   void bindEntries(void* const* symbols)
   {
      size_t next = 0;
#define OMBRASTEL_SDL_BIND_ENTRY(name) ombrastel##name.bind(symbols[next++]);
      OMBRASTEL_SDL_FUNCTIONS(OMBRASTEL_SDL_BIND_ENTRY)
#undef OMBRASTEL_SDL_BIND_ENTRY
   }
}

LazyLibrary gSDLLibrary("libSDL2-2.0.so.0", "SDL", "no window, input devices or clipboard",
                        "SDL is not available: its library could not be loaded", kNames,
                        sizeof(kNames) / sizeof(kNames[0]), &bindEntries);

// Constant-initialised: an entry is usable before any constructor runs.
#define OMBRASTEL_SDL_DEFINE_ENTRY(name)                                                                     \
   LazyEntry<decltype(ombrastel##name)::Function> ombrastel##name{                                          \
      &LazyStub<decltype(ombrastel##name)::Function>::call<gSDLLibrary, ombrastel##name>};
OMBRASTEL_SDL_FUNCTIONS(OMBRASTEL_SDL_DEFINE_ENTRY)
#undef OMBRASTEL_SDL_DEFINE_ENTRY
