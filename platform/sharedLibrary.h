// sharedLibrary.h -- opening a shared library at run time and looking up its functions by name.
#pragma once

namespace Platform
{
   /// Opens a library with the engine's loader flags; null, without a
   /// message, when it does not open (`sharedLibraryError` says why).
   void* openSharedLibrary(const char* fileName);
   /// The address of a function of an open library, null when it has none of that name.
   void* sharedLibrarySymbol(void* library, const char* name);
   void closeSharedLibrary(void* library);
   /// The loader's text for its last failure ("unknown error" when it has none).
   const char* sharedLibraryError();
}
