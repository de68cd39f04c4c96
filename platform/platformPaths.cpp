// platformPaths.cpp -- path arithmetic and the walks' skip list, independent of the operating system.
#include "platform/platformPaths.h"
#include "platform/log.h"

#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "platform/stringInterner.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
   /// Longest path text absolutePath works on; longer input is cut.
   constexpr U32 MaxWorkingPath = 1024;

   /// Appends text to buffer (holding length characters) without passing
   /// size - 1 characters; returns the new length.
   U32 appendBounded(char* buffer, U32 length, U32 size, const char* text, U32 count)
   {
      const U32 room = size - 1 - length;
      const U32 n = count < room ? count : room;
      std::memcpy(buffer + length, text, n);
      buffer[length + n] = 0;
      return length + n;
   }

   /// Appends one path component, with a "/" between it and a non-empty
   /// buffer that does not end in one.
   U32 appendComponent(char* buffer, U32 length, U32 size, const char* component, U32 count)
   {
      if (length > 0 && buffer[length - 1] != '/')
         length = appendBounded(buffer, length, size, "/", 1);
      return appendBounded(buffer, length, size, component, count);
   }

   /// Removes the buffer's last folder level; never goes above "/".
   U32 removeLastLevel(char* buffer, U32 length)
   {
      if (length > 1 && buffer[length - 1] == '/')
         buffer[--length] = 0;
      char* slash = std::strrchr(buffer, '/');
      if (!slash)
      {
         buffer[0] = 0;
         return 0;
      }
      if (slash == buffer)
         slash++;           // keep the root
      *slash = 0;
      return U32(slash - buffer);
   }

   std::vector<std::string>& skipList()
   {
      static std::vector<std::string> names;
      return names;
   }

   Platform::SkipListSource gSkipListSource = nullptr;
}

namespace Platform
{

bool isAbsolutePath(const char* path)
{
   return path && (path[0] == '/' || path[0] == '\\');
}

void backslashToSlash(char* path)
{
   for (; path && *path; path++)
      if (*path == '\\')
         *path = '/';
}

void slashToBackslash(char* path)
{
   for (; path && *path; path++)
      if (*path == '/')
         *path = '\\';
}

char* absolutePath(const char* path, char* buffer, U32 size, const char* base)
{
   if (size == 0)
      return buffer;
   buffer[0] = 0;

   char work[MaxWorkingPath + 1];
   Platform::strncpy(work, path ? path : "", MaxWorkingPath);
   work[MaxWorkingPath] = 0;
   backslashToSlash(work);

   if (work[0] == '/')
   {
      appendBounded(buffer, 0, size, work, U32(std::strlen(work)));
      return buffer;
   }

   const char* start = base ? base : workingDirectory();
   U32 length = appendBounded(buffer, 0, size, start, U32(std::strlen(start)));

   const char* component = work;
   for (;;)
   {
      const char* slash = std::strchr(component, '/');
      if (!slash)
         break;
      const U32 count = U32(slash - component);
      if (count == 2 && component[0] == '.' && component[1] == '.')
         length = removeLastLevel(buffer, length);
      else if (count > 0 && !(count == 1 && component[0] == '.'))
         length = appendComponent(buffer, length, size, component, count);
      component = slash + 1;
   }

   // The last component goes in as it stands; a path ending in "/" leaves
   // a trailing "/".
   const U32 count = U32(std::strlen(component));
   if (count > 0 || component != work)
      appendComponent(buffer, length, size, component, count);
   return buffer;
}

StringTableEntry relativePath(const char* path, const char* base)
{
   if (!path)
      path = "";
   if (!isAbsolutePath(path) || !base)
      return Platform::internString(path, true);

   std::string folder = base;
   if (folder.empty() || folder.back() != '/')
      folder += '/';
   const char* b = folder.c_str();

   // Shared prefix, ignoring case; the last "/" inside it marks the shared folder.
   U32 i = 0;
   S32 shared = -1;
   while (path[i] && b[i] && Platform::strnicmp(path + i, b + i, 1) == 0)
   {
      if (path[i] == '/')
         shared = S32(i);
      i++;
   }

   const char* pathRest = path + i;
   const char* baseRest = b + i;
   const bool pathDone = !pathRest[0] || (pathRest[0] == '/' && !pathRest[1]);
   const bool baseDone = !baseRest[0] || (baseRest[0] == '/' && !baseRest[1]);
   if (pathDone && baseDone)
   {
      const U32 length = U32(std::strlen(path));
      return Platform::internString(length > 0 && path[length - 1] == '/' ? "./" : ".", true);
   }
   if (!pathRest[0] && baseRest[0] == '/')
      shared = S32(i);

   std::string result;
   for (const char* p = b + (shared < 0 ? 0 : shared); *p; p++)
      if (*p == '/' && p[1])
         result += "../";
   const char* tail = shared < 0 ? path : path + shared + (path[shared] ? 1 : 0);
   if (*tail)
      result += tail;
   else if (!result.empty())
      result.pop_back();
   return Platform::internString(result.c_str(), true);
}

const char* trimKnownRoot(const char* path)
{
   if (!path)
      return "";
   const char* roots[3] = {scriptRootDirectory(), workingDirectory(), getPrefsPath()};
   for (const char* root : roots)
   {
      const U32 length = root ? U32(std::strlen(root)) : 0;
      if (length == 0 || Platform::strnicmp(path, root, length) != 0)
         continue;
      // Only a whole folder counts: "/game" is no root of "/games/x".
      if (root[length - 1] == '/')
         return Platform::internString(path + length);
      if (path[length] == '/')
         return Platform::internString(path + length + 1);
   }
   return path;
}

StringTableEntry newTempFileName()
{
   // Only the name's spread matters, not its quality: a plain generator.
   static std::minstd_rand generator;
   char name[1024];
   do
   {
      Platform::sprintf(name, sizeof(name), "%s/vqm.%08x.%02x.tmp", tempOrWorkingDirectory(),
                        Platform::systemMilliseconds(), U32(generator() % 255));
   } while (pathIsFile(name));
   return Platform::internString(name, true);
}

//-----------------------------------------------------------------------------
// The skip list

bool isSkippedDirName(const char* name)
{
   if (!name)
      return false;
   for (const std::string& skipped : skipList())
      if (skipped == name)
         return true;
   return false;
}

void addSkippedDirName(const char* name)
{
   if (name && *name)
      skipList().push_back(std::string(name));
}

void clearSkippedDirNames()
{
   skipList().clear();
}

void addSkippedDirNames(const char* list)
{
   if (!list)
      return;
   while (*list)
   {
      const char* end = std::strchr(list, ';');
      const size_t count = end ? size_t(end - list) : std::strlen(list);
      if (count > 0)
         skipList().push_back(std::string(list, count));
      list += count;
      if (*list == ';')
         list++;
   }
}

void setSkipListSource(SkipListSource source)
{
   gSkipListSource = source;
}

void fillSkippedDirNames()
{
   if (gSkipListSource)
      addSkippedDirNames(gSkipListSource());
}

} // namespace Platform

//-----------------------------------------------------------------------------
// The preferences folder

namespace
{
   /// The names the preferences folder is made of; each is empty or one
   /// folder level (the binding refuses anything else).
   StringTableEntry gCompanyName = nullptr;
   StringTableEntry gProductName = nullptr;
   PrefsFolderListener gPrefsFolderListener = nullptr;

   void notePrefsFolderNamed()
   {
      if (gPrefsFolderListener)
         gPrefsFolderListener();
   }

   const char* nameOrEmpty(StringTableEntry name)
   {
      return name ? name : "";
   }

   /// The longest name one folder level may have, in bytes (the file
   /// system's limit): a longer name could never be made, and every save
   /// into the folder would fail.
   constexpr size_t MaxFolderNameBytes = 255;

   /// text for a message: control characters (and '\', so that the escapes
   /// read one way) written as escapes, never raw into the console.
   std::string printableName(const char* text)
   {
      std::string out;
      for (const char* c = text; *c; c++)
      {
         const U8 byte = U8(*c);
         if (byte == '\\')
            out += "\\\\";
         else if (byte == '\n')
            out += "\\n";
         else if (byte == '\t')
            out += "\\t";
         else if (byte == '\r')
            out += "\\r";
         else if (byte < 0x20 || byte == 0x7F)
         {
            char escape[8];
            Platform::sprintf(escape, sizeof(escape), "\\x%02x", unsigned(byte));
            out += escape;
         }
         else
            out += char(byte);
      }
      return out;
   }

   /// True when text may name a preferences folder level (empty: the default).
   bool acceptFolderName(const char* text, const char* oldName)
   {
      if (!*text)
         return true;
      const bool single = Platform::isSingleFolderName(text);
      const size_t length = std::strlen(text);
      if (single && length <= MaxFolderNameBytes)
         return true;
      const std::string shown = printableName(text);
      const std::string kept = printableName(oldName);
      if (single)
         Log::errorf("'%s' is too long to name the preferences folder (%u bytes, at most %u); the name stays '%s'.",
                     shown.c_str(), unsigned(length), unsigned(MaxFolderNameBytes), kept.c_str());
      else
         Log::errorf("'%s' is not a single folder name, so it cannot name the preferences folder; the name stays '%s'.",
                     shown.c_str(), kept.c_str());
      return false;
   }
}

namespace Platform
{

bool isSingleFolderName(const char* name)
{
   if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
      return false;
   for (const char* c = name; *c; c++)
      if (*c == '/' || *c == '\\' || U8(*c) < 0x20 || U8(*c) == 0x7F)
         return false;
   return true;
}

} // namespace Platform

bool assignPrefsFolderName(StringTableEntry& name, const char* text)
{
   text = text ? text : "";
   if (!acceptFolderName(text, nameOrEmpty(name)))
      return false;
   name = Platform::internString(text, true);
   notePrefsFolderNamed();
   return true;
}

StringTableEntry* prefsFolderNameSlot(bool product)
{
   return product ? &gProductName : &gCompanyName;
}

bool setPrefsFolderNames(const char* company, const char* product)
{
   company = company ? company : "";
   product = product ? product : "";
   if (!acceptFolderName(company, nameOrEmpty(gCompanyName)) || !acceptFolderName(product, nameOrEmpty(gProductName)))
      return false;
   gCompanyName = Platform::internString(company, true);
   gProductName = Platform::internString(product, true);
   notePrefsFolderNamed();
   return true;
}

void setPrefsFolderListener(PrefsFolderListener listener)
{
   gPrefsFolderListener = listener;
}

StringTableEntry getPrefsPath(const char* fileName)
{
   if (fileName && (std::strstr(fileName, "..") || std::strstr(fileName, "./") || std::strstr(fileName, "~/")))
   {
      Log::errorf("getPrefsPath - Filename (%s) cannot be relative.", fileName);
      return nullptr;
   }

   // Without an application-data folder there is no preferences folder: the
   // empty text, never a folder at the root of the file system.
   const char* appData = Platform::appDataDirectory();
   if (!*appData)
      return Platform::internString("");

   const char* company = nameOrEmpty(gCompanyName);
   const char* product = nameOrEmpty(gProductName);
   if (!*company)
      company = "Pinewick";
   if (!*product)
      product = "Ombrastel";

   char path[1024];
   if (fileName)
      Platform::sprintf(path, sizeof(path), "%s/%s/%s/%s", appData, company, product, fileName);
   else
      Platform::sprintf(path, sizeof(path), "%s/%s/%s", appData, company, product);
   return Platform::internString(path);
}
