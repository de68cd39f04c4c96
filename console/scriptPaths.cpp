// scriptPaths.cpp -- short forms of file names, mod folders and folders of script paths.
#include "console/scriptPaths.h"

#include "core/stringTable.h"
#include "platform/platform.h"

namespace
{
   /// True when path begins with folder (ignoring case) at a folder boundary.
   bool isBelow(const char* path, const char* folder)
   {
      std::size_t length = Platform::strlen(folder);
      // An empty folder matches nothing; this also keeps folder[length - 1] below from reading
      // before the text.
      if (!length || Platform::strnicmp(path, folder, length) != 0)
         return false;
      // The match must end at a whole folder name: "game/art" is below "game", "gameart" is not. A
      // folder written with its own closing '/' has already matched the boundary.
      return folder[length - 1] == '/' || path[length] == '/' || path[length] == 0;
   }
}

namespace Con
{
   bool collapseScriptPath(char* buffer, U32 bufferSize, const char* name)
   {
      if (!bufferSize)
         return true;
      const char* base = nullptr;
      if (isBelow(name, Platform::workingDirectory()))
         base = Platform::workingDirectory();
      else if (isBelow(name, Platform::scriptRootDirectory()))
         base = Platform::scriptRootDirectory();
      Platform::strcpyCut(buffer, bufferSize, base ? Platform::relativePath(name, base) : name);
      return true;
   }

   StringTableEntry modFolderOf(const char* path)
   {
      if (!path || !path[0])
         return nullptr;
      const char* rest = path;
      if (path[0] == '/' || (path[0] && path[1] == ':'))
      {
         const char* root = Platform::scriptRootDirectory();
         std::size_t length = Platform::strlen(root);
         if (!isBelow(path, root))
            return nullptr;
         // With root "/demo", "/demo/art/a.png" leaves "art/a.png" and gives "art"; the test for
         // '/' covers a root with or without its own closing one.
         rest = path + length;
         if (*rest == '/')
            rest++;
      }
      const char* slash = Platform::strchr(rest, '/');
      if (!slash)
         return nullptr;
      return StringTable::insertN(rest, U32(slash - rest));
   }

   StringTableEntry folderOf(const char* path)
   {
      const char* slash = path ? Platform::strrchr(path, '/') : nullptr;
      if (!slash)
         return nullptr;
      // The '/' itself is left out: "art/a.png" gives "art", and "/a.png" gives an empty text
      // rather than null.
      return StringTable::insertN(path, U32(slash - path), true);
   }
}
