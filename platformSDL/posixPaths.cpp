// posixPaths.cpp -- folders, file tests, changes and directory walks over POSIX.
#include "platform/platformPaths.h"

#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
   bool entryExists(const std::string& path)
   {
      struct stat info;
      return ::stat(path.empty() ? "." : path.c_str(), &info) == 0;
   }

   S32 compareIgnoringCase(const char* a, const char* b)
   {
      for (;; a++, b++)
      {
         int ca = U8(*a), cb = U8(*b);
         if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
         if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
         if (ca != cb || ca == 0)
            return ca - cb;
      }
   }

   /// The entry of folder whose name equals name ignoring case, first in byte
   /// order when several do; empty when none.
   std::string findEntryIgnoringCase(const std::string& folder, const std::string& name)
   {
      DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
      if (!dir)
         return std::string();
      std::string best;
      while (const dirent* entry = ::readdir(dir))
      {
         if (compareIgnoringCase(entry->d_name, name.c_str()) == 0 &&
             (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0))
            best = entry->d_name;
      }
      ::closedir(dir);
      return best;
   }
}

namespace Platform
{

bool resolveOnDiskPath(const char* path, char* buffer, U32 size)
{
   if (size == 0)
      return false;
   std::string wanted = path ? path : "";
   for (char& c : wanted)
      if (c == '\\')
         c = '/';

   std::string result;
   bool exists = true;
   if (entryExists(wanted))
      result = wanted;
   else
   {
      // Walk the components, keeping the real spelling of each one found.
      size_t start = 0;
      if (!wanted.empty() && wanted[0] == '/')
      {
         result = "/";
         start = 1;
      }
      while (start <= wanted.size())
      {
         size_t end = wanted.find('/', start);
         if (end == std::string::npos)
            end = wanted.size();
         std::string name = wanted.substr(start, end - start);
         const bool last = end == wanted.size();

         if (exists && !name.empty() && name != "." && name != "..")
         {
            const std::string folder = result;
            std::string candidate = folder + name;
            if (!entryExists(candidate))
            {
               const std::string real = findEntryIgnoringCase(folder, name);
               if (!real.empty())
                  name = real;
               else
                  exists = false;
            }
         }
         result += name;
         if (!last)
            result += '/';
         start = end + 1;
      }
      exists = exists && entryExists(result);
   }

   const size_t count = result.size() < size - 1 ? result.size() : size - 1;
   std::memcpy(buffer, result.data(), count);
   buffer[count] = 0;
   return exists && count == result.size();
}

} // namespace Platform
