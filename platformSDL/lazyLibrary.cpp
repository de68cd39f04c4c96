// lazyLibrary.cpp -- opening a library on first use with the dynamic loader and binding its table.
#include "platform/lazyLibrary.h"
#include "platform/log.h"

#include "platformSDL/loadedLibraries.h"

#include <vector>

bool LazyLibrary::open(const char* fileName)
{
   void* library = dlopen(fileName, LibraryOpenFlags);
   if (!library)
   {
      const char* why = dlerror();
      Log::errorf("%s could not be loaded (%s): %s.", mWhat, why ? why : fileName, mConsequence);
      return false;
   }
   // Every name is looked up before any entry is bound, so a library without
   // one of them leaves the table as it was.
   std::vector<void*> symbols(mCount);
   for (size_t i = 0; i < mCount; i++)
   {
      symbols[i] = dlsym(library, mNames[i]);
      if (!symbols[i])
      {
         Log::errorf("%s could not be loaded: %s has no %s.", mWhat, fileName, mNames[i]);
         dlclose(library);
         return false;
      }
   }
   // The library stays open for the life of the process.
   mBind(symbols.data());
   mLoaded.store(true, std::memory_order_release);
   return true;
}
