// posixPaths.cpp -- folders, file tests, changes and directory walks over POSIX.
#include "platform/platformPaths.h"

#include "core/stringTable.h"
#include "core/vector.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
   /// Longest path the folder services take from the system or the caller.
   constexpr U32 MaxSystemPath = 2047;

   // Null until programDirectory is first called, which then keeps its answer for the rest of the
   // run.
   StringTableEntry gProgramDirectory = nullptr;
   // Null until setScriptRootDirectory is called; scriptRootDirectory answers with the program's
   // folder until then.
   StringTableEntry gScriptRootDirectory = nullptr;

   // An empty path stands for the current folder, which is how a relative walk begins. Links are
   // followed, so info describes the target and a dangling link fails.
   bool statPath(const std::string& path, struct stat* info)
   {
      return ::stat(path.empty() ? "." : path.c_str(), info) == 0;
   }

   /// The on-disk spelling of path (see Platform::resolveOnDiskPath).
   std::string onDisk(const char* path)
   {
      char real[MaxSystemPath + 1];
      // The result is ignored on purpose: for a missing path the buffer still holds the corrected
      // spelling of the part that exists, which the functions that create files and folders build
      // on.
      Platform::resolveOnDiskPath(path, real, sizeof(real));
      return real;
   }

   /// stat of path found whatever its letter case.
   bool statOnDisk(const char* path, struct stat* info)
   {
      if (!path || !*path || std::strlen(path) > MaxSystemPath)
         return false;
      return statPath(onDisk(path), info);
   }

   // An empty folder gives the bare name, so relative paths stay relative, and "/" with "tmp"
   // gives "/tmp" rather than "//tmp".
   std::string joinPath(const std::string& folder, const char* name)
   {
      if (folder.empty())
         return name;
      return folder.back() == '/' ? folder + name : folder + "/" + name;
   }

   bool isDotOrDotDot(const char* name)
   {
      return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
   }

   // Folds ASCII letters only; the bytes of other characters must match exactly.
   char foldCase(char c)
   {
      return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
   }

   /// "*" any run, "?" any one character, letters ignoring case.
   bool matchesPattern(const char* name, const char* pattern)
   {
      // Matches names without a dot too, such as "Makefile", which the general loop would reject.
      if (std::strcmp(pattern, "*.*") == 0)
         return true;
      const char* starPattern = nullptr;
      const char* starName = nullptr;
      while (*name)
      {
         if (*pattern == '*')
         {
            // Let the star match nothing at first and remember where to resume. Only the latest
            // star is needed, since an earlier one can gain nothing by taking more.
            starPattern = ++pattern;
            starName = name;
         }
         else if (*pattern == '?' || (*pattern && foldCase(*pattern) == foldCase(*name)))
         {
            pattern++;
            name++;
         }
         else if (starPattern)
         {
            // Mismatch after a star: let the star take one more character and try again. For "aab"
            // against "*ab", the first try fails at the second "a"; the star then takes one "a"
            // and "ab" matches.
            pattern = starPattern;
            name = ++starName;
         }
         else
            return false;
      }
      // The name is used up, so what is left of the pattern may only be stars, which match
      // nothing.
      while (*pattern == '*')
         pattern++;
      return *pattern == 0;
   }

   /// One listed entry of a folder.
   struct DirEntry
   {
      std::string name;
      struct stat info;
      bool statOk;
   };

   /// The entries of folder (on-disk spelling) sorted by name ignoring case,
   /// ties in byte order; "." and ".." included as the system lists them.
   bool listFolder(const std::string& folder, std::vector<DirEntry>& entries)
   {
      DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
      if (!dir)
         return false;
      while (const dirent* entry = ::readdir(dir))
      {
         DirEntry item;
         item.name = entry->d_name;
         // An entry whose stat fails, such as a dangling link, stays in the list with statOk
         // false. Its info is then not filled in, so isFolder and isPlainFile test statOk first.
         item.statOk = statPath(joinPath(folder, entry->d_name), &item.info);
         entries.push_back(std::move(item));
      }
      ::closedir(dir);
      // readdir promises no order. The byte-order tie-break puts "A" before "a", so names equal
      // but for case also come out the same way each time.
      std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
         const S32 order = Platform::stricmp(a.name.c_str(), b.name.c_str());
         return order != 0 ? order < 0 : a.name < b.name;
      });
      return true;
   }

   bool isFolder(const DirEntry& entry) { return entry.statOk && S_ISDIR(entry.info.st_mode); }
   bool isPlainFile(const DirEntry& entry) { return entry.statOk && S_ISREG(entry.info.st_mode); }

   /// The folders being walked, so that a link back up is never followed.
   struct WalkAncestors
   {
      // Device and inode identify a folder whatever path or link led to it. The walks use this as
      // a stack, pushing before they go down and popping after, so it holds only the current
      // branch; a folder reached through two separate branches is still visited in both.
      std::vector<std::pair<dev_t, ino_t>> chain;
      bool contains(const struct stat& info) const
      {
         for (const auto& id : chain)
            if (id.first == info.st_dev && id.second == info.st_ino)
               return true;
         return false;
      }
   };

   /// Empties the skip list when the walk that filled it ends.
   struct SkipListScope
   {
      SkipListScope() { Platform::fillSkippedDirNames(); }
      // Runs on every way out of the walk, early returns included.
      ~SkipListScope() { Platform::clearSkippedDirNames(); }
   };

   /// The entry of folder whose name equals name ignoring case, first in byte
   /// order when several do; empty when none.
   std::string findEntryIgnoringCase(const std::string& folder, const std::string& name)
   {
      DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
      if (!dir)
         return std::string();
      // Keeping the smallest name makes the choice independent of readdir's order: with "Data" and
      // "data" both present, "DATA" finds "Data".
      std::string best;
      while (const dirent* entry = ::readdir(dir))
      {
         if (Platform::stricmp(entry->d_name, name.c_str()) == 0 &&
             (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0))
            best = entry->d_name;
      }
      ::closedir(dir);
      return best;
   }

   // The size test keeps the root "/" from becoming an empty path.
   std::string withoutTrailingSlash(std::string path)
   {
      while (path.size() > 1 && path.back() == '/')
         path.pop_back();
      return path;
   }

   StringTableEntry internPath(const std::string& path)
   {
      return StringTable::insert(path.c_str(), true);
   }

   /// FILETIME-style units: 100 ns since 1601-01-01.
   U64 toFileTime(S64 seconds, S64 nanoseconds)
   {
      // Seconds between 1601 and 1970. Unix time 0 becomes 116444736000000000, and nanoseconds
      // below a full 100 are dropped.
      const S64 epochOffset = 11644473600LL;
      return U64((seconds + epochOffset) * 10000000LL + nanoseconds / 100);
   }

   /// The rule of removeStaleTempFile for `name` in the open folder `folder`
   /// (AT_FDCWD: name is a path): the sweep names its files by the folder's
   /// descriptor, without building a path for each.
   bool removeStaleTempFileAt(int folder, const char* name, U32 minimumAgeSeconds)
   {
      // O_NOFOLLOW refuses a link in the last component, and O_NONBLOCK keeps the open of a FIFO
      // from waiting for a writer. The checks below then use the descriptor, so they concern the
      // file opened here.
      const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
      if (fd < 0)
         return false;
      // The tests below stop at the first that fails, so the lock is tried only on an old enough
      // regular file of this user. The name is unlinked while the lock is held, and close lets the
      // lock go. A file dated in the future has a negative age and stays.
      struct stat info;
      // A file whose lock is free was left by a run that has ended.
      const bool removed = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
                           ::time(nullptr) - info.st_mtime >= time_t(minimumAgeSeconds) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(folder, name, 0) == 0;
      ::close(fd);
      return removed;
   }
}

namespace Platform
{

// Turns backslashes into slashes and corrects the letter case of each component that exists.
// Unless size is 0, the buffer ends up filled and terminated even when the result is false, which
// means that the path does not exist or was cut to fit.
bool resolveOnDiskPath(const char* path, char* buffer, U32 size)
{
   if (size == 0)
      return false;
   std::string wanted = path ? path : "";
   for (char& c : wanted)
      if (c == '\\')
         c = '/';

   struct stat info;
   std::string result;
   bool exists = true;
   // A path that exists as written is taken as it is, which saves reading any folder.
   if (!wanted.empty() && statPath(wanted, &info))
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
      // The "<=" allows one last empty name after a trailing slash, so "a/b/" keeps its slash: the
      // final pass starts at 4, the length, and adds nothing.
      while (start <= wanted.size())
      {
         size_t end = wanted.find('/', start);
         if (end == std::string::npos)
            end = wanted.size();
         std::string name = wanted.substr(start, end - start);
         const bool last = end == wanted.size();

         // After the first missing component the rest is copied as written. With only "data" on
         // disk, "Data/New/x" becomes "data/New/x" and the result is false.
         if (exists && !name.empty() && name != "." && name != "..")
         {
            // The exact spelling wins; the folder is searched only when that is absent.
            if (!statPath(result + name, &info))
            {
               const std::string real = findEntryIgnoringCase(result, name);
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
      // "." and ".." were passed over in the loop, so only a test of the whole path shows that it
      // exists.
      exists = exists && !result.empty() && statPath(result, &info);
   }

   const size_t count = result.size() < size - 1 ? result.size() : size - 1;
   std::memcpy(buffer, result.data(), count);
   buffer[count] = 0;
   return exists && count == result.size();
}

// Gives an absolute path with links resolved, even when its last parts do not exist yet. On
// failure the buffer holds an empty string, provided size is not 0.
bool resolveRealPath(const char* path, char* buffer, U32 size)
{
   if (size == 0)
      return false;
   buffer[0] = 0;
   if (!path || !*path || std::strlen(path) > MaxSystemPath)
      return false;
   std::string text = path;
   for (char& c : text)
      if (c == '\\')
         c = '/';
   if (text[0] != '/')
      text = joinPath(workingDirectory(), text.c_str());

   // The longest part that exists is resolved by the system; the missing rest
   // cannot hold links yet.
   std::string existing = onDisk(text.c_str());
   // Names cut off the end, deepest first. If only "/home/u" exists, "/home/u/new/a.txt" leaves
   // "a.txt" and then "new" here.
   std::vector<std::string> missing;
   char resolved[PATH_MAX];
   while (!::realpath(existing.c_str(), resolved))
   {
      struct stat info;
      // errno is read before lstat can change it. lstat does not follow the last link, so it finds
      // a dangling link that realpath reports as missing.
      if ((errno != ENOENT && errno != ENOTDIR) || ::lstat(existing.c_str(), &info) == 0)
         return false;   // there, but not to be followed (a dangling link, a loop, no access)
      const size_t slash = existing.rfind('/');
      if (slash == std::string::npos)
         return false;
      missing.push_back(existing.substr(slash + 1));
      // Keeps the slash when the parent is the root, so the loop ends at "/" at the latest.
      existing.resize(slash == 0 ? 1 : slash);
   }

   std::string result = resolved;
   // Read backwards, the list gives the outermost missing name first.
   for (auto name = missing.rbegin(); name != missing.rend(); ++name)
   {
      if (name->empty() || *name == ".")
         continue;
      // The resolved part holds no links and the missing part cannot, so ".." simply drops the
      // last name. At the root it stays at "/".
      if (*name == "..")
      {
         const size_t slash = result.rfind('/');
         result.resize(slash == 0 || slash == std::string::npos ? 1 : slash);
         continue;
      }
      if (result.back() != '/')
         result += '/';
      result += *name;
   }
   // A short buffer is a failure here, not a cut as in resolveOnDiskPath: part of a path would
   // name another place.
   if (result.size() >= size)
      return false;
   std::memcpy(buffer, result.c_str(), result.size() + 1);
   return true;
}

//-----------------------------------------------------------------------------
// Folders

StringTableEntry workingDirectory()
{
   char path[MaxSystemPath + 1];
   // Fails when the current folder has been removed or its path does not fit; the result is then
   // the empty string.
   if (!::getcwd(path, sizeof(path)))
      return StringTable::insert("");
   return StringTable::insert(path, true);
}

bool changeWorkingDirectory(const char* path)
{
   if (!path || !*path)
      return false;
   char cut[MaxSystemPath + 1];
   Platform::strncpy(cut, path, MaxSystemPath);
   // Ends the text at 2047 bytes even when the copy filled all of them.
   cut[MaxSystemPath] = 0;
   return ::chdir(onDisk(cut).c_str()) == 0;
}

StringTableEntry programDirectory()
{
   if (!gProgramDirectory)
   {
      char path[MaxSystemPath + 1];
      // readlink writes no terminator, so the string is built from the returned length. Without a
      // readable link the working directory stands in.
      const ssize_t length = ::readlink("/proc/self/exe", path, MaxSystemPath);
      std::string program = length > 0 ? std::string(path, size_t(length)) : std::string();
      const size_t slash = program.rfind('/');
      // "/opt/game/run" gives "/opt/game", while "/run" keeps its slash and gives "/".
      program = slash == std::string::npos ? std::string(workingDirectory())
                                           : program.substr(0, slash == 0 ? 1 : slash);
      gProgramDirectory = internPath(program);
   }
   return gProgramDirectory;
}

StringTableEntry scriptRootDirectory()
{
   return gScriptRootDirectory ? gScriptRootDirectory : programDirectory();
}

void setScriptRootDirectory(const char* path)
{
   gScriptRootDirectory = internPath(path ? path : "");
}

StringTableEntry tempDirectory()
{
   // Read on each call, so a change of the variable takes effect at once.
   const char* env = std::getenv("TMPDIR");
   std::string folder = (env && *env) ? env : "/tmp";
   if (folder.size() > 512)
      folder.resize(512);
   return internPath(withoutTrailingSlash(folder));
}

StringTableEntry tempOrWorkingDirectory()
{
   StringTableEntry temp = tempDirectory();
   // TMPDIR may name a folder that does not exist, so it is tested before being handed out.
   return pathIsDirectory(temp) ? temp : workingDirectory();
}

StringTableEntry appDataDirectory()
{
   std::string folder;
   const char* dataHome = std::getenv("XDG_DATA_HOME");
   // Only an absolute path counts; a relative one would move with the working directory.
   if (dataHome && dataHome[0] == '/')
      folder = dataHome;
   else
   {
      const char* home = std::getenv("HOME");
      if (!home || home[0] != '/')
      {
         // The user database stands in for a missing or relative HOME. Its record is the library's
         // own storage, so the folder is copied into a string below before any other lookup.
         const passwd* user = ::getpwuid(::getuid());
         home = user ? user->pw_dir : nullptr;
      }
      if (!home || home[0] != '/')
         return StringTable::insert("");
      folder = withoutTrailingSlash(home) + "/.local/share";
   }
   folder = withoutTrailingSlash(folder);
   if (folder.size() > MaxSystemPath)
      return StringTable::insert("");

   // Created like mkdir -p, private to the user as the data-folder convention asks.
   for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1))
   {
      ::mkdir(folder.substr(0, slash).c_str(), 0700);
      // With no slash left, substr took the whole path, so the last folder has been made too.
      // mkdir's result is ignored because most parents already exist; the directory test below
      // decides.
      if (slash == std::string::npos)
         break;
   }
   if (!pathIsDirectory(folder.c_str()))
      return StringTable::insert("");
   return internPath(folder);
}

//-----------------------------------------------------------------------------
// Tests and changes

bool pathIsFile(const char* path)
{
   struct stat info;
   return statOnDisk(path, &info) && S_ISREG(info.st_mode);
}

bool pathIsDirectory(const char* path)
{
   struct stat info;
   return statOnDisk(path, &info) && S_ISDIR(info.st_mode);
}

S32 fileSizeOf(const char* path)
{
   struct stat info;
   if (!statOnDisk(path, &info) || !S_ISREG(info.st_mode))
      return -1;
   // Keeps the low 32 bits. A file of 3 GiB returns -1073741824, which read as U32 is 3221225472
   // again.
   return S32(U32(U64(info.st_size)));
}

bool fileTimesOf(const char* path, U64* creationTime, U64* lastWriteTime)
{
   if (!path || !*path || std::strlen(path) > MaxSystemPath)
      return false;
   const std::string real = onDisk(path);
   struct statx info;
   if (::statx(AT_FDCWD, real.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
      return false;
   if (creationTime)
   {
      // Not every file system records a birth time; the mask tells whether this one did. Otherwise
      // the time of the last status change is used.
      const struct statx_timestamp& birth = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
      *creationTime = toFileTime(birth.tv_sec, birth.tv_nsec);
   }
   if (lastWriteTime)
      *lastWriteTime = toFileTime(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
   return true;
}

S32 orderFileTimes(U64 a, U64 b)
{
   return a > b ? 1 : (a < b ? -1 : 0);
}

// Makes the folders before the last slash, not the last name: "a/b/c.txt" makes "a" and "a/b". End
// the path with a slash to have its last folder made as well.
bool makeDirectories(const char* path)
{
   if (!path || std::strlen(path) > MaxSystemPath)
      return false;
   const std::string real = onDisk(path);
   const size_t lastSlash = real.rfind('/');
   // No folder part, or only the root: there is nothing to make.
   if (lastSlash == std::string::npos || lastSlash == 0)
      return true;
   for (size_t slash = real.find('/', 1); slash != std::string::npos && slash <= lastSlash; slash = real.find('/', slash + 1))
      ::mkdir(real.substr(0, slash).c_str(), 0777);
   // The mkdir calls also fail for folders already there, so success is judged by the parent
   // existing at the end.
   return pathIsDirectory(real.substr(0, lastSlash).c_str());
}

bool createEmptyFile(const char* path)
{
   if (!path || std::strlen(path) > MaxSystemPath)
      return false;
   // O_EXCL makes the call fail if the name is taken. As onDisk finds an existing file under
   // another letter case, "SAVE.txt" also fails beside "save.txt".
   const int fd = ::open(onDisk(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
   if (fd < 0)
      return false;
   ::close(fd);
   return true;
}

bool pathFitsFileSystem(const char* path)
{
   if (!path || !*path || std::strlen(path) > MaxSystemPath)
      return false;
   const std::string real = onDisk(path);
   // The limits are those of the file system the missing rest would be
   // made on: the nearest existing folder's.
   std::string folder = real;
   struct stat info = {};
   // Drops the last name before the first test, so the search starts at the parent. It stops at
   // the nearest existing folder, or at "." or "/" when no other is found.
   do
   {
      const size_t slash = folder.find_last_of('/');
      folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
   } while (folder != "." && folder != "/" && !(statPath(folder, &info) && S_ISDIR(info.st_mode)));
   long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
   long pathMax = ::pathconf(folder.c_str(), _PC_PATH_MAX);
   // pathconf gives -1 both for an error and for no fixed limit; the system constant serves in
   // either case.
   if (nameMax <= 0)
      nameMax = NAME_MAX;
   if (pathMax <= 0)
      pathMax = PATH_MAX;
   if (real.size() >= size_t(pathMax))   // PATH_MAX counts the terminating NUL
      return false;
   // Each name between slashes is measured by itself, as the name limit applies to a component:
   // "ab/cde" is tested as 2 and 3.
   for (size_t start = 0; start <= real.size();)
   {
      size_t end = real.find('/', start);
      if (end == std::string::npos)
         end = real.size();
      if (end - start > size_t(nameMax))
         return false;
      start = end + 1;
   }
   return true;
}

bool renamePath(const char* from, const char* to)
{
   if (!pathFitsFileSystem(from) || !pathFitsFileSystem(to))
      return false;
   // The target is resolved too, so an existing "Save.txt" is replaced when "SAVE.TXT" is asked
   // for, instead of gaining a twin.
   return ::rename(onDisk(from).c_str(), onDisk(to).c_str()) == 0;
}

bool removePath(const char* path)
{
   if (!pathFitsFileSystem(path))
      return false;
   const std::string real = onDisk(path);
   // A link to a regular file passes this test, and unlink removes the link, not its target.
   // Whatever fails it goes to rmdir, which removes only empty folders.
   if (pathIsFile(real.c_str()))
      return ::unlink(real.c_str()) == 0;
   return ::rmdir(real.c_str()) == 0;
}

bool removeStaleTempFile(const char* path, U32 minimumAgeSeconds)
{
   if (!path || std::strlen(path) > MaxSystemPath)
      return false;
   // The path is used as spelled, without the search that ignores letter case.
   return removeStaleTempFileAt(AT_FDCWD, path, minimumAgeSeconds);
}

U32 removeStaleTempFiles(U32 minimumAgeSeconds)
{
   const std::string folder = tempOrWorkingDirectory();
   DIR* directory = ::opendir(folder.c_str());
   if (!directory)
      return 0;
   U32 removed = 0;
   while (const dirent* item = ::readdir(directory))
   {
      // "vqm.%08x.%02x.tmp": 8 and 2 hexadecimal digits.
      const char* name = item->d_name;
      // The length is tested first, so the fixed offsets stay inside the name: 4 + 8 + 1 + 2 + 4 =
      // 19, as in "vqm.0012abcd.0f.tmp". strspn must stop at exactly 8 and 2, so capital digits
      // are refused.
      if (std::strlen(name) != 19 || std::strncmp(name, "vqm.", 4) != 0 || name[12] != '.' ||
          std::strcmp(name + 15, ".tmp") != 0 || std::strspn(name + 4, "0123456789abcdef") != 8 ||
          std::strspn(name + 13, "0123456789abcdef") != 2)
         continue;
      if (removeStaleTempFileAt(::dirfd(directory), name, minimumAgeSeconds))
         removed++;
   }
   ::closedir(directory);
   return removed;
}

//-----------------------------------------------------------------------------
// Directory walks

bool containsEntryNamed(const char* directory, const char* name)
{
   if (!directory || !name || !*name || std::strlen(directory) > MaxSystemPath)
      return false;
   struct stat info;
   // True for whatever exists under the name and is not a regular file, so a device counts as well
   // as a folder. Only the directory is looked up ignoring case; name must be spelled as on disk.
   return statPath(joinPath(onDisk(directory), name), &info) && !S_ISREG(info.st_mode);
}

bool containsSubdirectory(const char* directory)
{
   if (!directory || std::strlen(directory) > MaxSystemPath)
      return false;
   // Must come before the loop, which asks isSkippedDirName about each folder.
   SkipListScope skipping;
   std::vector<DirEntry> entries;
   if (!listFolder(onDisk(directory), entries))
      return false;
   for (const DirEntry& entry : entries)
      if (isFolder(entry) && !isDotOrDotDot(entry.name.c_str()) && !isSkippedDirName(entry.name.c_str()))
         return true;
   return false;
}

namespace
{
   /// directory: the caller's form, for the entries; real: the on-disk path.
   bool collectFilesIn(const std::string& directory, const std::string& real, const char* pattern,
                       std::vector<FileListEntry>& list, S32 depth, WalkAncestors& ancestors)
   {
      std::vector<DirEntry> entries;
      if (!listFolder(real, entries))
         return false;

      StringTableEntry directoryName = nullptr;
      bool anyMatch = false;
      for (const DirEntry& entry : entries)
      {
         const char* name = entry.name.c_str();
         // The pattern applies to folders as well, so "*.txt" goes down only into folders whose
         // own names match it.
         if (!matchesPattern(name, pattern))
            continue;
         // Set before the entry's kind is known. Matching folders, "." included, count, so "*"
         // gives true even for a folder without files.
         anyMatch = true;
         if (isFolder(entry))
         {
            if (isDotOrDotDot(name) || isSkippedDirName(name) || depth == 0 || ancestors.contains(entry.info))
               continue;
            ancestors.chain.emplace_back(entry.info.st_dev, entry.info.st_ino);
            // A negative depth means no limit and is passed on as -1; 2 becomes 1, then 0, where
            // the walk stops. The result is ignored, so the caller learns only about the top
            // folder.
            collectFilesIn(joinPath(directory, name), joinPath(real, name), pattern, list,
                           depth > 0 ? depth - 1 : -1, ancestors);
            ancestors.chain.pop_back();
         }
         else if (isPlainFile(entry))
         {
            // Interned at the first file found, then shared by all entries of this folder; a
            // folder without files adds no string.
            if (!directoryName)
               directoryName = StringTable::insert(directory.c_str(), true);
            list.push_back({directoryName, StringTable::insert(name, true), U32(U64(entry.info.st_size))});
         }
      }
      return anyMatch;
   }

   // Lists a folder before its subfolders. subPath is the way down from the base, empty for the
   // base itself; it is joined to realBase for reading and to base for the entries.
   void collectFoldersIn(const std::string& base, const std::string& realBase, const std::string& subPath,
                         std::vector<StringTableEntry>& list, S32 depth, S32 maxDepth, bool withoutBase,
                         WalkAncestors& ancestors)
   {
      const std::string real = subPath.empty() ? realBase : joinPath(realBase, subPath.c_str());
      std::vector<DirEntry> entries;
      // This comes before the folder is added, so one that cannot be read is left out of the list.
      if (!listFolder(real, entries))
         return;

      if (!isSkippedDirName(subPath.c_str()))
      {
         // For "a/b" below "base" this adds "base/a/b", or just "a/b" with withoutBase, where the
         // base itself has no entry.
         if (!withoutBase)
            list.push_back(internPath(subPath.empty() ? base : joinPath(base, subPath.c_str())));
         else if (!subPath.empty())
            list.push_back(internPath(subPath));
      }
      // The base arrives with depth -1, so a maxDepth of 0 lists the base and its direct
      // subfolders: -1 < 0 goes down, 0 < 0 does not. A maxDepth of -1 has no limit.
      if (!(depth < maxDepth || maxDepth == -1))
         return;

      for (const DirEntry& entry : entries)
      {
         const char* name = entry.name.c_str();
         if (!isFolder(entry) || isDotOrDotDot(name) || isSkippedDirName(name) || ancestors.contains(entry.info))
            continue;
         ancestors.chain.emplace_back(entry.info.st_dev, entry.info.st_ino);
         collectFoldersIn(base, realBase, subPath.empty() ? std::string(name) : joinPath(subPath, name),
                          list, depth + 1, maxDepth, withoutBase, ancestors);
         // Undoes the push above, so the next sibling is compared only with its own ancestors.
         ancestors.chain.pop_back();
      }
   }

   // Puts the starting folder on the chain. Without it a link back to the start would be followed
   // once before being recognised.
   void rememberFolder(WalkAncestors& ancestors, const std::string& real)
   {
      struct stat info;
      if (statPath(real, &info))
         ancestors.chain.emplace_back(info.st_dev, info.st_ino);
   }
}

bool collectFilesMatching(const char* directory, const char* pattern, std::vector<FileListEntry>& list, S32 depth)
{
   if (!directory || !pattern)
      return false;
   char absolute[1024];
   absolutePath(directory, absolute, sizeof(absolute));
   const std::string real = onDisk(absolute);
   WalkAncestors ancestors;
   rememberFolder(ancestors, real);
   // The absolute path serves only for reading the disk; the entries keep the folder as the caller
   // wrote it, less trailing slashes.
   return collectFilesIn(withoutTrailingSlash(directory), real, pattern, list, depth, ancestors);
}

bool collectFiles(const char* directory, std::vector<FileListEntry>& list, S32 depth)
{
   return collectFilesMatching(directory, "*", list, depth);
}

bool collectDirectories(const char* base, std::vector<StringTableEntry>& list, S32 maxDepth, bool withoutBase)
{
   if (!base || std::strlen(base) > MaxSystemPath)
      return false;
   SkipListScope skipping;
   const std::string real = onDisk(base);
   // Tested here because collectFoldersIn returns nothing; from this point the result is true even
   // if no folder gets listed.
   if (!pathIsDirectory(real.c_str()))
      return false;
   WalkAncestors ancestors;
   rememberFolder(ancestors, real);
   collectFoldersIn(base, real, std::string(), list, -1, maxDepth, withoutBase, ancestors);
   return true;
}

} // namespace Platform
