// platformPaths.h -- folders, paths, file tests and directory walks of the platform layer.
#pragma once

#include "platform/types.h"

#include <vector>

/// One entry of a file listing.  Both texts are interned (they live for the
/// run and compare by pointer); directory is in the form the caller gave to
/// the walk, without a trailing "/".
struct FileListEntry
{
   StringTableEntry directory;
   StringTableEntry fileName;
   U32              size;      ///< low 32 bits of the size in bytes
};

// Paths inside the engine use "/" and are absolute Linux paths (no drive
// letters).  The disk is case-sensitive, the engine is not: every service
// below that looks a path up finds it whatever the letter case of the
// request (resolveOnDiskPath), and keeps the real spelling for the system
// calls.  Directory walks list entries sorted by name ignoring case (ties in
// byte order), so results are the same on every machine.
//
// Returned path texts are interned (Platform::internString) unless told otherwise.
// Main thread only, except resolveOnDiskPath and the tests on single paths.

namespace Platform
{
   // ---- Folders ---------------------------------------------------------------

   /// The process's current folder; "" when the system cannot name it.
   StringTableEntry workingDirectory();
   /// True when the current folder changed to path (cut to 2047 characters).
   bool changeWorkingDirectory(const char* path);
   /// The folder of the program file, computed once.
   StringTableEntry programDirectory();
   /// The folder set by setScriptRootDirectory (the entry script's folder),
   /// else the program directory.
   StringTableEntry scriptRootDirectory();
   void setScriptRootDirectory(const char* path);
   /// $TMPDIR, else "/tmp", without a trailing "/" (at most 512 characters).
   StringTableEntry tempDirectory();
   /// The temporary folder when it is an existing folder, else the working folder.
   StringTableEntry tempOrWorkingDirectory();
   /// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share;
   /// created when missing.  "" when neither names a folder.
   StringTableEntry appDataDirectory();
   /// "<tempOrWorkingDirectory>/vqm.%08x.%02x.tmp" with the tick count and a
   /// random number 0..254; drawn again while a file of that name exists.
   StringTableEntry newTempFileName();
   /// Removes the files of newTempFileName's form in tempOrWorkingDirectory
   /// that an earlier run left behind: plain files of this user that no
   /// process holds open under its lock (see File::ReadWriteNew) and that
   /// are at least minimumAgeSeconds old, so that a file another instance
   /// is just creating is never taken.  Returns how many were removed.
   U32 removeStaleTempFiles(U32 minimumAgeSeconds = 60);
   /// The rule of that sweep for one file of a temporary name, given by its
   /// on-disk path: removed when it is a plain file (no link followed) of this
   /// user, at least minimumAgeSeconds old, that no process holds under its
   /// lock.  True when it was removed.
   bool removeStaleTempFile(const char* path, U32 minimumAgeSeconds = 60);

   // ---- Paths -------------------------------------------------------------

   /// True when the path begins with "/" (or "\").
   bool isAbsolutePath(const char* path);
   /// The absolute form of path in buffer (at most size - 1 characters, always
   /// terminated); "\" becomes "/".  An absolute path is copied unchanged.  A
   /// relative one is appended to base (the working folder when null): "."
   /// components vanish and ".." removes the last folder level, never going
   /// above "/"; the last component is appended as it stands.  Returns buffer.
   char* absolutePath(const char* path, char* buffer, U32 size, const char* base = nullptr);
   /// path relative to the folder base (letter case ignored): "data/file.cs",
   /// "../art/x.png", "." for the base itself, ".." for the folder above.  A
   /// relative path comes back unchanged.
   StringTableEntry relativePath(const char* path, const char* base);
   /// The rest of path after the script root, else the working folder, else
   /// the preferences folder (and one "/"), when it begins with one of them
   /// ignoring case; otherwise path itself.
   const char* trimKnownRoot(const char* path);
   /// In place; null does nothing.
   void backslashToSlash(char* path);
   void slashToBackslash(char* path);

   /// Finds the on-disk spelling of a path whose letter case may differ from
   /// the disk's.  "\" is taken for "/".  Each component that does not exist
   /// as written is matched ignoring ASCII case against its folder's entries
   /// (an exact match wins; among several spellings the first in byte order).
   /// Components after the first one that matches nothing are kept as written,
   /// so a new file keeps the spelling it was asked for inside an existing
   /// folder of another case.  Writes at most size - 1 characters and a NUL;
   /// true when the result names an existing entry.  Any thread.
   bool resolveOnDiskPath(const char* path, char* buffer, U32 size);

   /// Where a change to path would really land, for the write rule: the
   /// absolute path (a relative one lies below the working folder) with its
   /// letter case as on disk and every symbolic link resolved -- of the entry
   /// itself when it exists, else of its nearest existing folder with the
   /// missing rest appended ("." dropped, ".." taking one level off, as the
   /// folders will be once made).  False, with an empty buffer, when a part
   /// exists but cannot be resolved (a dangling or looping link, a folder that
   /// may not be searched) or the result does not fit.  Any thread.
   bool resolveRealPath(const char* path, char* buffer, U32 size);

   /// True when name stands for exactly one folder level: not empty, not "."
   /// or "..", without '/', '\' or control characters.
   bool isSingleFolderName(const char* name);

   // ---- Tests and changes ---------------------------------------------------

   /// An existing plain file (symbolic links followed).
   bool pathIsFile(const char* path);
   /// An existing folder.
   bool pathIsDirectory(const char* path);
   /// Size of a plain file (low 32 bits); -1 for an empty path, a missing
   /// entry or anything but a plain file.
   S32 fileSizeOf(const char* path);
   /// File times in 100-ns units since 1601 (the order is what matters):
   /// creation (birth time where the file system keeps one, else the last
   /// status change) and last write.  Either output may be null.  False when
   /// the entry does not exist.
   bool fileTimesOf(const char* path, U64* creationTime, U64* lastWriteTime);
   /// 1 when a is later than b, -1 when earlier, 0 when equal.
   S32 orderFileTimes(U64 a, U64 b);
   /// Creates every folder along path up to its last "/" (the rest is taken
   /// for a file name); existing folders are fine.  Always true.
   bool makeDirectories(const char* path);
   /// Makes an empty plain file at path, with a new file's usual rights,
   /// when nothing of that name exists (an existing entry, a link too, is
   /// never touched).  True when it made one.
   bool createEmptyFile(const char* path);
   /// True when the file system path lies on takes it: at most 2047 bytes
   /// and shorter than that file system's PATH_MAX, each name in it no longer
   /// than its NAME_MAX (both asked of the nearest existing folder, where the
   /// rest would be made).  False for null or "".
   bool pathFitsFileSystem(const char* path);
   /// False unless both paths fit their file system (pathFitsFileSystem);
   /// true when renamed.
   bool renamePath(const char* from, const char* to);
   /// False unless path fits its file system.  Deletes a plain file,
   /// otherwise removes an empty folder; true on success.
   bool removePath(const char* path);

   // ---- Directory walks -------------------------------------------------------

   /// True when directory holds a folder (or other non-file entry) whose name
   /// is exactly name (letter case counts here).  False for a null directory
   /// or an empty name.
   bool containsEntryNamed(const char* directory, const char* name);
   /// True when directory holds a folder other than "." and ".." that is not
   /// skipped (the skip list is filled around the search).
   bool containsSubdirectory(const char* directory);
   /// Appends every plain file of directory whose name matches pattern ("*"
   /// and "?", letter case ignored; "*.*" matches every name).  Folders whose
   /// names match the pattern and are not skipped are walked too: depth 0
   /// lists the folder alone, depth n goes n levels down, -1 without limit.
   /// Each folder is entered once per walk (links back up are not followed).
   /// False when the folder cannot be listed.
   bool collectFilesMatching(const char* directory, const char* pattern, std::vector<FileListEntry>& list, S32 depth);
   /// collectFilesMatching with "*".
   bool collectFiles(const char* directory, std::vector<FileListEntry>& list, S32 depth);
   /// Appends base and every folder below it (interned): maximum depth 0 lists
   /// base and its direct subfolders, -1 everything.  With withoutBase the
   /// entries are the sub-paths below base ("a", "a/b") and base itself is left
   /// out.  Skipped folders are neither listed nor entered (the skip list is
   /// filled around the walk).  False when base cannot be listed.
   bool collectDirectories(const char* base, std::vector<StringTableEntry>& list, S32 maxDepth, bool withoutBase);

   // ---- The skip list -------------------------------------------------------
   // Folder names the walks neither list nor enter.  The resource manager
   // fills it from its preference around its own walks, and installs that
   // preference as the skip-list source so that containsSubdirectory and
   // collectDirectories fill it themselves.

   /// Exact comparison.
   bool isSkippedDirName(const char* name);
   /// Adds an owned copy of name.
   void addSkippedDirName(const char* name);
   void clearSkippedDirNames();
   /// Adds every name of a ';'-separated list (empty names ignored).
   void addSkippedDirNames(const char* list);
   /// The ';'-separated names to skip; null for none.
   typedef const char* (*SkipListSource)();
   void setSkipListSource(SkipListSource source);
   /// Fills the skip list from the installed source (nothing without one).
   void fillSkippedDirNames();
} // namespace Platform

/// The preferences folder "<appData>/<company>/<product>", or with a file
/// name "<appData>/<company>/<product>/<name>".  Company and product are
/// $Game::CompanyName and $Game::ProductName, "Pinewick" and "Ombrastel" when
/// empty.  A name containing "..", "./" or "~/" is refused with a console
/// error and null.  Interned without regard to case (at most 1023 characters).
/// "" when there is no application-data folder.
StringTableEntry getPrefsPath(const char* fileName = nullptr);

/// The storage of the company name (product false) or the product name,
/// null or interned; the script layer binds $Game::CompanyName and
/// $Game::ProductName to them.  Each name is one folder level
/// (Platform::isSingleFolderName) of at most 255 bytes, or empty for the
/// default, so the preferences folder never leaves
/// "<appData>/<company>/<product>" and can always be made.
StringTableEntry* prefsFolderNameSlot(bool product);
/// Sets one name: refused with a console error (which shows control
/// characters as escapes), the old name staying, when text is not empty
/// nor a single folder name of at most 255 bytes.
bool assignPrefsFolderName(StringTableEntry& name, const char* text);
/// Sets both names, or neither: false, with a console error, when one is
/// refused as by assignPrefsFolderName (empty names stand for the defaults).
bool setPrefsFolderNames(const char* company, const char* product);

/// Called after every accepted naming of the preferences folder (either name
/// assigned, or both by setPrefsFolderNames), so that a layer above can
/// follow the folder; null (the default) calls nothing.
typedef void (*PrefsFolderListener)();
void setPrefsFolderListener(PrefsFolderListener listener);
