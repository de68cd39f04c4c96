// glLibraries.cpp -- opening the GL and GLU libraries with the dynamic loader and answering their entry points by name.
#include "platform/glWindowSystem.h"
#include "platform/log.h"

#include "platform/sharedLibrary.h"
#include "platformSDL/sdlPlatformState.h"

namespace
{
   void* openLibrary(const char* name)
   {
      void* handle = Platform::openSharedLibrary(name);
      if (!handle)
         Log::errorf("OpenGLBinding::loadLibraries - could not load %s: %s", name, Platform::sharedLibraryError());
      return handle;
   }
}

namespace Platform
{
   bool openGLLibraries(const char* glLibrary, const char* gluLibrary)
   {
      if (!glLibrary || !gluLibrary)
         return false;
      if (!winState.glLibrary && !(winState.glLibrary = openLibrary(glLibrary)))
         return false;
      if (!winState.gluLibrary && !(winState.gluLibrary = openLibrary(gluLibrary)))
         return false;
      return true;
   }

   void closeGLLibraries()
   {
      closeSharedLibrary(winState.glLibrary);
      closeSharedLibrary(winState.gluLibrary);
      winState.glLibrary = nullptr;
      winState.gluLibrary = nullptr;
   }

   bool isGLLibraryOpen() { return winState.glLibrary != nullptr; }
   bool areGLLibrariesOpen() { return winState.glLibrary && winState.gluLibrary; }

   void* glLibrarySymbol(const char* name) { return sharedLibrarySymbol(winState.glLibrary, name); }
   void* gluLibrarySymbol(const char* name) { return sharedLibrarySymbol(winState.gluLibrary, name); }

   void* windowSystemSymbol(const char* name)
   {
      // A library that exports window-system functions itself (a Direct3D
      // wrapper's "wd3d..." names) provides them; otherwise this layer's own.
      if (void* exported = glLibrarySymbol(name))
         return exported;
      return lookUpWGLFunction(name);
   }
}
