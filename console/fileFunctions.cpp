// fileFunctions.cpp -- script functions that expand, search, test, measure, delete and take apart file names.
//
// Files are found through the resource manager (whatever their letter case);
// the only file these functions change is fileDelete's, under the same write
// rule as every write.
#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"
#include "console/scriptPaths.h"
#include "core/resourceManager.h"
#include "core/resourcePath.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <string>

namespace
{
   /// The search position of findFirstFile / findNextFile, shared by the
   /// whole program: a new search restarts it.
   ResourceObject* gFindPosition = nullptr;

   /// The name with "~/" and "./" expanded; false when it cannot be.
   bool expand(const char* name, char* buffer)
   {
      // The buffer must hold at least ResourcePath::MaxPath characters, as that is the size passed
      // on whatever the caller's array is.
      return Con::resolveScriptPath(buffer, ResourcePath::MaxPath, name);
   }

   // Works on a copy, so the script's argument stays unchanged. The functions that take names
   // apart can then look for '/' alone: "data\maps/a.mis" becomes "data/maps/a.mis".
   std::string withSlashes(const char* path)
   {
      std::string text = path;
      for (char& c : text)
         if (c == '\\')
            c = '/';
      return text;
   }

   /// One step of a search: the match after the position (from the start
   /// when first), which becomes the new position; "" at the end.
   const char* findFile(const char* pattern, bool first, bool anyOf, bool expandPattern)
   {
      ResourceManager* manager = ResourceManager::get();
      char expanded[ResourcePath::MaxPath];
      // Leaving here keeps the old search position, so a pattern that cannot be expanded does not
      // disturb a search under way.
      if (!manager || (expandPattern && !expand(pattern, expanded)))
         return "";
      const char* fullPath = nullptr;
      // Only the position is remembered, not the pattern: each further step must be given its
      // pattern again, and it continues from wherever the last search stopped.
      ResourceObject* after = first ? nullptr : gFindPosition;
      const char* use = expandPattern ? expanded : pattern;
      // At the end of the matches the position becomes null, so one more "next" call after the ""
      // begins again from the start.
      gFindPosition = anyOf ? manager->findMatchAny(use, &fullPath, after) : manager->findMatch(use, &fullPath, after);
      return gFindPosition && fullPath ? fullPath : "";
   }

   // Unlike `findFile`, this hands the pattern to the manager as it is, without expanding "~/" or
   // "./".
   S32 countFiles(const char* pattern, bool anyOf)
   {
      ResourceManager* manager = ResourceManager::get();
      // Counting drops the position of a search under way, even when there is no manager; the next
      // findNextFile then starts from the beginning.
      gFindPosition = nullptr;
      if (!manager)
         return 0;
      S32 count = 0;
      for (ResourceObject* entry = nullptr;;)
      {
         // Each match is the starting point for the next call, and the null that ends the walk is
         // not counted: three matches take four calls and return 3.
         entry = anyOf ? manager->findMatchAny(pattern, nullptr, entry) : manager->findMatch(pattern, nullptr, entry);
         if (!entry)
            return count;
         count++;
      }
   }
}

// ---- Expanding names ------------------------------------------------------------------

ConsoleFunction(expandFilename, const char*, 2, 2, "(fileName)")
{
   // The result outlives this call, so it is built in a return buffer and not in a local array.
   char* buffer = Con::allocReturnBuffer(ResourcePath::MaxPath);
   expand(argv[1], buffer);
   return buffer;
}

// Does the same as expandFilename, under a second name for scripts.
ConsoleFunction(expandOldFilename, const char*, 2, 2, "(fileName)")
{
   char* buffer = Con::allocReturnBuffer(ResourcePath::MaxPath);
   expand(argv[1], buffer);
   return buffer;
}

// The name is expanded first and then made absolute, so the folder returned does not depend on how
// the script wrote the path. A null folder becomes "", as a string callback should not hand back
// null.
ConsoleFunction(getDSOPath, const char*, 2, 2, "(scriptFileName)")
{
   char expanded[ResourcePath::MaxPath], absolute[ResourcePath::MaxPath];
   if (!expand(argv[1], expanded))
      return "";
   Platform::absolutePath(expanded, absolute, sizeof(absolute));
   StringTableEntry folder = Con::folderOf(absolute);
   return folder ? folder : "";
}

ConsoleFunction(getModNameFromPath, const char*, 2, 2, "(path)")
{
   StringTableEntry mod = Con::modFolderOf(argv[1]);
   return mod ? mod : "";
}

// ---- Searching --------------------------------------------------------------------------

ConsoleFunction(findFirstFile, const char*, 2, 2, "(pattern)")
{
   // The flags of `findFile` are, in order: start over, match any of several patterns, expand the
   // pattern. The four search functions differ only in the first two.
   return findFile(argv[1], true, false, true);
}

ConsoleFunction(findNextFile, const char*, 2, 2, "(pattern)")
{
   return findFile(argv[1], false, false, true);
}

ConsoleFunction(getFileCount, S32, 2, 2, "(pattern)")
{
   return countFiles(argv[1], false);
}

ConsoleFunction(findFirstFileMultiExpr, const char*, 2, 2, "(patterns)")
{
   return findFile(argv[1], true, true, true);
}

ConsoleFunction(findNextFileMultiExpr, const char*, 2, 2, "(patterns)")
{
   return findFile(argv[1], false, true, true);
}

ConsoleFunction(getFileCountMultiExpr, S32, 2, 2, "(patterns)")
{
   return countFiles(argv[1], true);
}

// ---- Testing and measuring ----------------------------------------------------------

ConsoleFunction(getFileCRC, S32, 2, 2, "(fileName)")
{
   ResourceManager* manager = ResourceManager::get();
   char expanded[ResourcePath::MaxPath];
   U32 crc = 0;
   // Every failure gives -1. The checksum is unsigned, so one of 0x80000000 or more reaches the
   // script as a negative number.
   if (!manager || !expand(argv[1], expanded) || !manager->computeCrc(expanded, crc, InitialCrc32))
      return -1;
   return S32(crc);
}

ConsoleFunction(isFile, bool, 2, 2, "(fileName)")
{
   ResourceManager* manager = ResourceManager::get();
   char expanded[ResourcePath::MaxPath];
   if (!manager || !expand(argv[1], expanded))
      return false;
   if (manager->find(expanded))
      return true;
   // A file that is not found under its own name may still exist at its preferences path, so that
   // is tried second.
   StringTableEntry prefs = getPrefsPath(expanded);
   return prefs && manager->find(prefs);
}

ConsoleFunction(isWriteableFileName, bool, 2, 2, "(fileName)")
{
   ResourceManager* manager = ResourceManager::get();
   char expanded[ResourcePath::MaxPath];
   if (!manager || !expand(argv[1], expanded))
      return false;
   StringTableEntry path = getPrefsPath(expanded);
   // The question is asked of the preferences path, not of the name as given, and the path rule
   // comes before any attempt to open the file.
   if (!path || !manager->isWritablePath(path))
      return false;
   File file;
   // A file that cannot be opened for reading is taken as not there yet, and the path rule alone
   // then decides.
   if (file.openPath(path, File::Read) != File::Ok)
      return true;
   // The same File object is opened twice, so the read handle is closed before the ReadWrite
   // attempt. That mode tests an existing file without replacing its contents.
   file.closeHandle();
   return file.openPath(path, File::ReadWrite) == File::Ok;
}

ConsoleFunction(fileSize, S32, 2, 2, "(fileName)")
{
   char expanded[ResourcePath::MaxPath];
   if (!expand(argv[1], expanded))
      return -1;
   // Asks the platform directly, so it works without a resource manager.
   return Platform::fileSizeOf(expanded);
}

ConsoleFunction(fileDelete, bool, 2, 2, "(fileName)")
{
   ResourceManager* manager = ResourceManager::get();
   char expanded[ResourcePath::MaxPath], absolute[ResourcePath::MaxPath];
   if (!expand(argv[1], expanded))
      return false;
   Platform::absolutePath(expanded, absolute, sizeof(absolute));
   // Deleting changes files as much as writing does: the same rule applies.
   if (!manager || !ResourceManager::checkWrite("fileDelete", absolute))
      return false;
   // The disk comes first: if the removal fails, the resource tree keeps its entry for the file
   // that is still there.
   if (!Platform::removePath(absolute))
      return false;
   // The tree forgets the file too (a name with wild cards would be a pattern).
   if (!Platform::strchr(absolute, '*') && !Platform::strchr(absolute, '?'))
      manager->removePath(absolute);
   return true;
}

// ---- Taking names apart ----------------------------------------------------------------

ConsoleFunction(fileExt, const char*, 2, 2, "(fileName)")
{
   // The result keeps its dot and points into the argument, so no buffer is needed: "a.cs" gives
   // ".cs".
   const char* dot = Platform::strrchr(argv[1], '.');
   return dot ? dot : "";
}

ConsoleFunction(fileBase, const char*, 2, 2, "(fileName)")
{
   std::string path = withSlashes(argv[1]);
   // The folder is cut off before the dot is looked for, so a dot in a folder name does no harm.
   // "my.mod/a.b.cs" gives "a.b": only the last extension goes.
   std::size_t slash = path.rfind('/');
   std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
   std::size_t dot = name.rfind('.');
   if (dot != std::string::npos)
      name.resize(dot);
   return Con::copyToReturnBuffer(name.c_str());
}

ConsoleFunction(fileName, const char*, 2, 2, "(fileName)")
{
   std::string path = withSlashes(argv[1]);
   std::size_t slash = path.rfind('/');
   return Con::copyToReturnBuffer((slash == std::string::npos ? path : path.substr(slash + 1)).c_str());
}

ConsoleFunction(filePath, const char*, 2, 2, "(fileName)")
{
   std::string path = withSlashes(argv[1]);
   std::size_t slash = path.rfind('/');
   // The last slash is left out, so "data/maps/a.mis" gives "data/maps"; a name without a slash
   // gives "".
   return Con::copyToReturnBuffer((slash == std::string::npos ? std::string() : path.substr(0, slash)).c_str());
}

ConsoleFunction(getDirectoryList, const char*, 2, 3, "(folder [, depth])")
{
   const char* folder = argv[1];
   // A lone "/" means the program's working directory here, not the root of the file system.
   if (Platform::strcmp(folder, "/") == 0)
      folder = Platform::workingDirectory();
   char absolute[ResourcePath::MaxPath];
   // One character is held back so that the '/' added below still fits together with its
   // terminating zero.
   Platform::absolutePath(folder, absolute, sizeof(absolute) - 1);
   std::size_t length = Platform::strlen(absolute);
   if (!length || absolute[length - 1] != '/')
   {
      absolute[length] = '/';
      absolute[length + 1] = 0;
   }
   S32 depth = argc > 2 ? Platform::atoi(argv[2]) : 0;
   std::vector<StringTableEntry> folders;
   Platform::collectDirectories(absolute, folders, depth, true);
   std::string text;
   for (StringTableEntry name : folders)
   {
      // The tab goes before each name but the first, so the list has no trailing separator and is
      // "" when no folder is found.
      if (!text.empty())
         text += '\t';
      text += name;
   }
   return Con::copyToReturnBuffer(text.c_str());
}
