// openGLBinding.cpp -- loading the GL and GLU libraries with the dynamic loader and binding the entry-point table.
#include "platformSDL/sdlPlatformState.h"
#include "platform/log.h"

#include "platform/glEntryPoints.h"
#include "platformSDL/loadedLibraries.h"

#include <cstring>

namespace
{
   void* glSymbol(const char* name) { return winState.glLibrary ? dlsym(winState.glLibrary, name) : nullptr; }
   void* gluSymbol(const char* name) { return winState.gluLibrary ? dlsym(winState.gluLibrary, name) : nullptr; }
   /// A library that exports window-system functions itself (a Direct3D
   /// wrapper's "wd3d..." names) provides them; otherwise this layer's own.
   void* wglSymbol(const char* name)
   {
      if (void* exported = glSymbol(name))
         return exported;
      return Platform::lookUpWGLFunction(name);
   }

   void* openLibrary(const char* name)
   {
      void* handle = dlopen(name, LibraryOpenFlags);
      if (!handle)
      {
         const char* why = dlerror();
         Log::errorf("OpenGLBinding::loadLibraries - could not load %s: %s", name, why ? why : "unknown error");
      }
      return handle;
   }
}

namespace OpenGLBinding
{
   bool isLoaded() { return winState.glLibrary != nullptr; }

   bool loadLibraries(const char* glLibrary, const char* gluLibrary)
   {
      if (winState.glLibrary && winState.gluLibrary)
         return true;
      if (!glLibrary || !gluLibrary)
         return false;

      if (!winState.glLibrary && !(winState.glLibrary = openLibrary(glLibrary)))
         return false;
      if (!winState.gluLibrary && !(winState.gluLibrary = openLibrary(gluLibrary)))
         return false;

      if (!bindGL(&glSymbol))
         Log::errorf("You are missing some OpenGL functions.  That's bad.");
      if (!bindGLU(&gluSymbol))
         Log::errorf("You are missing some GLU functions.  That's bad.");
      // This platform's GL library has no window-system functions of its own:
      // the WGL entries are this layer's functions over SDL.
      if (!bindWGL(&wglSymbol, std::strstr(glLibrary, "d3d") ? "wd3d" : "wgl"))
         Log::errorf("You are missing some WGL Functions.  That's REALLY bad.");
      return true;
   }

   void unloadLibraries()
   {
      if (winState.glLibrary)
         dlclose(winState.glLibrary);
      if (winState.gluLibrary)
         dlclose(winState.gluLibrary);
      winState.glLibrary = nullptr;
      winState.gluLibrary = nullptr;
      resetGLStubs();
      resetWGLStubs();
      resetWGLEXTStubs();
      gGLState.suppSwapInterval = false;
   }
}
