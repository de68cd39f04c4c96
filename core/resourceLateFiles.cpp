// resourceLateFiles.cpp -- the one-path look at the disk behind a missed resource look-up.
#include "core/resourceLateFiles.h"

#include "core/resourcePath.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstring>

namespace
{
   /// name (length bytes) is one of the ';'-separated names.
   bool isNamedIn(const char* name, size_t length, const char* names)
   {
      // Each pass measures one name up to the next ';', and the lengths must agree before the
      // bytes are compared, so in "ab;cd" the name "c" is not found. Empty names match nothing.
      for (const char* at = names; at && *at;)
      {
         const char* stop = std::strchr(at, ';');
         const size_t size = stop ? size_t(stop - at) : std::strlen(at);
         if (size == length && size > 0 && std::strncmp(name, at, size) == 0)
            return true;
         at += size + (stop ? 1 : 0);
      }
      return false;
   }
}

void ResourceLateFiles::noteWalked(const char* folder)
{
   if (folder && *folder && std::find(mWalked.begin(), mWalked.end(), folder) == mWalked.end())
      mWalked.push_back(folder);
}

size_t ResourceLateFiles::searchedRoot(const char* directory) const
{
   // Trailing slashes are cut before the compare, and the byte after the prefix must be a slash or
   // the end: "/g/w/" gives length 4, which holds "/g/w/a" but not "/g/wide". Length 1 is let
   // through for the root "/".
   auto holds = [directory](const char* folder) -> size_t {
      size_t length = std::strlen(folder);
      while (length > 1 && folder[length - 1] == '/')
         length--;
      const bool below = length > 0 && Platform::strnicmp(directory, folder, U32(length)) == 0 &&
                         (directory[length] == 0 || directory[length] == '/' || length == 1);
      return below ? length : 0;
   };
   // The first walked folder that holds the directory wins; the preferences folder is tried last.
   for (const std::string& folder : mWalked)
      if (const size_t length = holds(folder.c_str()))
         return length;
   const char* prefs = getPrefsPath();
   return prefs ? holds(prefs) : 0;
}

S32 ResourceLateFiles::look(const char* normal, const char* directory, const char* excludedNames) const
{
   const size_t root = searchedRoot(directory);
   if (!root)
      return -1;
   // As in the walks, an excluded folder name below the walked folder keeps the file out.
   for (const char* folder = directory + root; *folder;)
   {
      if (*folder == '/')
      {
         folder++;
         continue;
      }
      const char* end = std::strchr(folder, '/');
      const size_t length = end ? size_t(end - folder) : std::strlen(folder);
      if (isNamedIn(folder, length, excludedNames))
         return -1;
      folder += length;
   }
   char onDisk[ResourcePath::MaxPath];
   if (!Platform::resolveOnDiskPath(normal, onDisk, sizeof(onDisk)))
      return -1;
   return Platform::fileSizeOf(onDisk);
}
