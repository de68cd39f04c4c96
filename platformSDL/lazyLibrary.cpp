// lazyLibrary.cpp -- opening a library on first use with the dynamic loader and binding its table.
#include "platform/lazyLibrary.h"
#include "platform/log.h"

#include "platformSDL/loadedLibraries.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
   /// The folders the dynamic loader always searches, after the cache.
   const char* const kLoaderFolders[] = {
#if defined(__x86_64__)
      "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu",
#elif defined(__aarch64__)
      "/lib/aarch64-linux-gnu", "/usr/lib/aarch64-linux-gnu",
#endif
      "/lib", "/usr/lib"};

   bool libraryFileIn(const std::string& folder, const char* fileName)
   {
      return !folder.empty() && access((folder + "/" + fileName).c_str(), R_OK) == 0;
   }

   /// True when `dlopen(fileName)` would find a file of that name: in a
   /// folder of LD_LIBRARY_PATH or a default folder (the path itself when it
   /// holds a "/").  False only says "not found here": the loader's cache may
   /// still know it.
   bool libraryFileFound(const char* fileName)
   {
      if (std::strchr(fileName, '/'))
         return access(fileName, R_OK) == 0;
      if (const char* path = std::getenv("LD_LIBRARY_PATH"))
         for (const char* start = path;; start++)
         {
            const char* end = start + std::strcspn(start, ":;");
            if (libraryFileIn(std::string(start, end), fileName))
               return true;
            if (!*end)
               break;
            start = end;
         }
      for (const char* folder : kLoaderFolders)
         if (libraryFileIn(folder, fileName))
            return true;
      return false;
   }
}

bool LazyLibrary::isAvailable()
{
   if (isLoaded())
      return true;
   if (!mTried.load(std::memory_order_acquire) && libraryFileFound(mFileName))
      return true;
   return load();
}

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
