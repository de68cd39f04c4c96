// openGLBinding.cpp -- loading the GL and GLU libraries through the platform's loader and binding the entry-point table.
#include "dgl/gl/glEntryPoints.h"
#include "platform/log.h"

#include <cstring>

namespace OpenGLBinding
{
   bool isLoaded() { return Platform::isGLLibraryOpen(); }

   bool loadLibraries(const char* glLibrary, const char* gluLibrary)
   {
      if (Platform::areGLLibrariesOpen())
         return true;
      if (!Platform::openGLLibraries(glLibrary, gluLibrary))
         return false;

      if (!bindGL(&Platform::glLibrarySymbol))
         Log::errorf("You are missing some OpenGL functions.  That's bad.");
      if (!bindGLU(&Platform::gluLibrarySymbol))
         Log::errorf("You are missing some GLU functions.  That's bad.");
      // This platform's GL library has no window-system functions of its own:
      // the WGL entries are the platform's functions over its windows.
      if (!bindWGL(&Platform::windowSystemSymbol, std::strstr(glLibrary, "d3d") ? "wd3d" : "wgl"))
         Log::errorf("You are missing some WGL Functions.  That's REALLY bad.");
      return true;
   }

   void unloadLibraries()
   {
      Platform::closeGLLibraries();
      resetGLStubs();
      resetWGLStubs();
      resetWGLEXTStubs();
      gGLState.suppSwapInterval = false;
   }
}
