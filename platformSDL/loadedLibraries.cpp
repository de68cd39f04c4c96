// loadedLibraries.cpp -- keeping the libraries loaded so far mapped in sanitized builds.
#include "platformSDL/loadedLibraries.h"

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
