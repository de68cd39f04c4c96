// resourcePath.cpp -- fuzz target: normal forms of resource paths and the joiner of archive entry names.
#include "core/resourcePath.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
   // Aborts instead of using assert, so the checks also work in builds that define NDEBUG.
   void check(bool ok)
   {
      if (!ok)
         std::abort();
   }

   /// Absolute, no empty, "." or ".." component, no trailing '/' but the root.
   void checkNormal(const char* path)
   {
      const size_t length = std::strlen(path);
      check(length > 0 && path[0] == '/');
      check(length == 1 || path[length - 1] != '/');
      check(std::strstr(path, "//") == nullptr);
      check(std::strchr(path, '\\') == nullptr);
      // Each '/' opens a component, and p++ steps past the slash just examined so that strchr
      // finds the next one. In "/a/.." the second slash gives n == 2 and "..", which fails; the
      // root "/" gives n == 0 and passes.
      for (const char* p = path; (p = std::strchr(p, '/')) != nullptr; p++)
      {
         const char* next = p + 1;
         const size_t n = std::strcspn(next, "/");
         check(!(n == 1 && next[0] == '.'));
         check(!(n == 2 && next[0] == '.' && next[1] == '.'));
      }
   }
}

// The input is up to three NUL-separated texts: a folder, an archive name and
// an entry name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   std::string input(reinterpret_cast<const char*>(data), size);
   std::string parts[3];
   size_t start = 0;
   for (int i = 0; i < 3; i++)
   {
      // The third text is not searched for a NUL and takes the whole rest, so it alone can still
      // hold NULs here. With "a\0b" the second search finds none, the loop ends and the third text
      // stays empty.
      const size_t end = i < 2 ? input.find('\0', start) : std::string::npos;
      parts[i] = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (end == std::string::npos)
         break;
      start = end + 1;
   }
   for (std::string& part : parts)
      part = part.c_str();   // texts end at their first NUL

   char folder[ResourcePath::MaxPath];
   if (ResourcePath::normalize(parts[0].c_str(), folder, sizeof(folder), "/base/dir"))
   {
      checkNormal(folder);
      char again[ResourcePath::MaxPath];
      // The second pass gets a different base on purpose: a normal form is absolute, so if the
      // base had any influence here the two results would differ.
      check(ResourcePath::normalize(folder, again, sizeof(again), "/elsewhere"));
      check(std::strcmp(folder, again) == 0);

      char directory[ResourcePath::MaxPath], name[ResourcePath::MaxPath], joined[ResourcePath::MaxPath];
      if (ResourcePath::split(folder, directory, name, sizeof(directory)))
      {
         // Splitting may be refused, but once it succeeds, joining the two halves must give back
         // exactly the folder it came from.
         check(ResourcePath::join(directory, name, joined, sizeof(joined)));
         check(std::strcmp(joined, folder) == 0);
         check(ResourcePath::isInside(folder, directory));
      }
   }
   else
      check(folder[0] == 0);

   // An archive's entries stay inside the archive's folder.
   const char* archiveFolder = folder[0] ? folder : "/game";
   char entry[ResourcePath::MaxPath];
   // A refused folder has left an empty string, so "/game" takes its place and the archive and
   // entry names are still tried.
   const ResourcePath::EntryJoin result =
      ResourcePath::joinArchiveEntry(archiveFolder, parts[1].c_str(), parts[2].c_str(), entry, sizeof(entry));
   if (result != ResourcePath::EntryJoin::Joined)
   {
      // A refused join must leave the buffer empty, the same rule that a refused normalize is held
      // to above.
      check(entry[0] == 0);
      return 0;
   }
   checkNormal(entry);
   check(ResourcePath::isInside(entry, archiveFolder));
   check(std::strcmp(entry, archiveFolder) != 0);
   // The stem is the archive name up to its last dot: "art.v2.zip" gives "art.v2", a name without
   // a dot is taken whole, and ".zip" gives an empty stem, which skips the stricter check below.
   const char* dot = std::strrchr(parts[1].c_str(), '.');
   std::string stem = dot ? parts[1].substr(0, size_t(dot - parts[1].c_str())) : parts[1];
   if (stem.find('/') == std::string::npos && stem.find('\\') == std::string::npos && !stem.empty() &&
       stem != "." && stem != "..")
   {
      // The root already ends in '/', so no second one is added: "/" and "art" give "/art", while
      // "/game" and "art" give "/game/art".
      std::string archiveRoot = std::string(archiveFolder) + (std::strcmp(archiveFolder, "/") == 0 ? "" : "/") + stem;
      check(ResourcePath::isInside(entry, archiveRoot.c_str()));
   }
   return 0;
}
