// fileTransferPath.cpp -- the rule for paths that travel over a connection.
#include "net/fileTransferPath.h"

#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <cctype>
#include <cstring>

// Decides by path alone whether a file may travel. fileTransferRefusal runs its checks in order
// and returns the first reason that applies, reading allowScriptTransfer afresh on each call.
S32 FileTransferSettings::maxDownloadSize = FileTransferSettings::DefaultMaxDownloadSize;
bool FileTransferSettings::allowScriptTransfer = false;

namespace
{
   bool isSeparator(char c)
   {
      return c == '/' || c == '\\';
   }

   bool hasParentComponent(const char* path)
   {
      const char* start = path;
      for (const char* walk = path;; walk++)
      {
         if (*walk && !isSeparator(*walk))
            continue;
         // Only a whole component counts: "a/../b" has a two-character part "..", while "a..b" is
         // a single part of four characters and passes.
         if (walk - start == 2 && start[0] == '.' && start[1] == '.')
            return true;
         if (!*walk)
            return false;
         start = walk + 1;
      }
   }

   bool isScriptFile(const char* path)
   {
      static const char* const extensions[] = { ".cs", ".gui", ".mis", ".dso", ".edso" };
      // Only the last extension matters, so "a.cs.txt" is judged as ".txt".
      const char* dot = std::strrchr(path, '.');
      if (!dot)
         return false;
      for (const char* extension : extensions)
         if (Platform::stricmp(dot, extension) == 0)
            return true;
      return false;
   }

   /// True when path, made absolute, lies in the folder (whole folder names,
   /// letter case ignored).
   bool liesIn(const char* path, const char* folder)
   {
      if (!folder || !*folder)
         return false;
      char full[1024];
      Platform::absolutePath(path, full, sizeof(full));
      const size_t length = std::strlen(folder);
      // The character after the prefix must end the path or the folder name: with folder
      // "/g/prefs", "/g/prefs/a" matches but "/g/prefsOld" does not.
      return Platform::strnicmp(full, folder, length) == 0 && (full[length] == 0 || full[length] == '/');
   }
}

const char* fileTransferRefusal(const char* path)
{
   if (!path || !*path)
      return "empty path";
   // The drive-letter test is made on every platform; the U8 cast keeps isalpha defined for
   // characters above 127.
   if (isSeparator(path[0]) || (std::isalpha(U8(path[0])) && path[1] == ':') || Platform::isAbsolutePath(path))
      return "absolute path";
   if (hasParentComponent(path))
      return "path leaves the game folder";
   if (!FileTransferSettings::allowScriptTransfer && isScriptFile(path))
      return "script file";
   if (liesIn(path, getPrefsPath()))
      return "preferences file";
   return nullptr;
}
