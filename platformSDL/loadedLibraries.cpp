// loadedLibraries.cpp -- opening shared libraries with the engine's loader flags, and keeping them mapped in sanitized builds.
#include "platformSDL/loadedLibraries.h"
#include "platform/sharedLibrary.h"

#ifdef OMBRASTEL_KEEP_CLOSED_LIBRARIES
#include <link.h>

#include <set>
#include <string>

namespace
{
   std::set<std::string> loadedNow()
   {
      std::set<std::string> names;
      dl_iterate_phdr(
         [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0] == '/')
               static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
            return 0;
         },
         &names);
      return names;
   }

   /// The libraries the program started with: they are never unloaded.
   const std::set<std::string> gAtStart = loadedNow();
}

void keepLoadedLibrariesMapped()
{
   // RTLD_NOLOAD opens nothing new: it only marks a loaded library as one
   // that is never unmapped.  The extra reference is never dropped.
   for (const std::string& name : loadedNow())
      if (!gAtStart.count(name))
         dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void keepLoadedLibrariesMapped() {}
#endif

namespace Platform
{
   void* openSharedLibrary(const char* fileName) { return dlopen(fileName, LibraryOpenFlags); }
   void* sharedLibrarySymbol(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }
   void closeSharedLibrary(void* library)
   {
      if (library)
         dlclose(library);
   }
   const char* sharedLibraryError()
   {
      const char* why = dlerror();
      return why ? why : "unknown error";
   }
}
