// resourceManager.h -- the one tree of files from folders and zip archives, loaded resources by extension, the write rule.
#pragma once

#include "core/crc.h"
#include "core/resourceDictionary.h"
#include "core/vector.h"
#include "platform/types.h"

class FileStream;
class ResourceManager;
class ResourceObject;
class Stream;
class WildcardMatch;
struct ResourceVolume;

namespace Zip
{
   class CentralDir;
   class ZipArchive;
}

/// Base of every loaded resource (bitmaps, fonts, sounds, shapes, chunk
/// files).  The resource manager owns instances it built or was given and
/// deletes them through the virtual destructor.
class ResourceInstance
{
public:
   ResourceInstance() = default;
   virtual ~ResourceInstance() = default;
   ResourceInstance(const ResourceInstance&) = delete;
   ResourceInstance& operator=(const ResourceInstance&) = delete;

   /// The entry this instance was built from or added as; null until then.
   ResourceObject* mSourceResource = nullptr;
};

/// Builds an instance from a stream over a file's contents (positioned at
/// its start); null when the data is not usable.  Registered per extension.
typedef ResourceInstance* (*ResourceCreateFunction)(Stream& stream);

/// One file of the resource tree: a loose file, an entry of a zip archive, or
/// an in-memory resource.
///
/// Invariants:
///  - path and name are interned ignoring case; path is absolute and in
///    normal form (resourcePath.h), so (path, name) is the entry's key.
///  - An entry is on the purge list exactly when lockCount is 0 and it is
///    listed (it went there at its last unlock); a locked entry never is.
///  - A VolumeBlock entry holds a reference to its archive, which stays open
///    while any entry refers to it.
class ResourceObject
{
public:
   enum Flags : U32
   {
      VolumeBlock = 1,   ///< inside a zip archive
      File        = 2,   ///< a loose file
      Added       = 4,   ///< not confirmed by a scan: in-memory resources, fresh entries,
                         ///< and every entry while setModPaths runs
   };

   ResourceObject();
   ~ResourceObject();
   ResourceObject(const ResourceObject&) = delete;
   ResourceObject& operator=(const ResourceObject&) = delete;

   ResourceObject* prev = nullptr;          ///< purge list
   ResourceObject* next = nullptr;
   ResourceObject* nextEntry = nullptr;     ///< dictionary chain
   ResourceObject* nextResource = nullptr;  ///< list of all entries
   ResourceObject* prevResource = nullptr;

   U32              flags = Added;
   StringTableEntry path = nullptr;
   StringTableEntry name = nullptr;
   /// The archive of a VolumeBlock entry; for a .zip file's own entry, the
   /// file's own folder and name.  Null otherwise.
   StringTableEntry zipPath = nullptr;
   StringTableEntry zipName = nullptr;
   U32              fileOffset = 0;         ///< local header offset in the archive (0 for loose files)
   U32              fileSize = 0;           ///< uncompressed size
   U32              compressedSize = 0;     ///< stored size (fileSize for loose files)
   ResourceInstance* instance = nullptr;
   S32              lockCount = 0;
   U32              crc = InitialCrc32;     ///< CRC-32 of the contents when computed
   const Zip::CentralDir* zipEntry = nullptr;  ///< the archive's record of a VolumeBlock entry

   bool isFile() const { return (flags & File) != 0; }
   bool isArchiveEntry() const { return (flags & VolumeBlock) != 0; }
   /// The open archive: the one this entry lies in, or for a .zip file's
   /// own entry the one opened on it.  Null otherwise.
   Zip::ZipArchive* getArchive() const;

   /// "path/name" into buffer (size bytes); false when it does not fit.
   bool getFullPath(char* buffer, U32 size) const;
   /// A loose entry's creation and last-write times (see Platform::fileTimesOf);
   /// false for other entries or when the file is gone.
   bool getFileTimes(U64* createTime, U64* modifyTime) const;

   /// A new instance built from the file by its extension's create function;
   /// null (with a console error when there is no create function).  With
   /// computeCrc, or for ".ter", ".dif" and ".dts" files, crc is computed
   /// first.  The instance is not stored in the entry.
   ResourceInstance* construct(bool computeCrc);
   /// Deletes the instance; the entry stays.
   void destruct();

   // -- purge list links --
   void unlink();
   void linkAfter(ResourceObject* head);

private:
   friend class ResourceManager;
   ResourceVolume* volume = nullptr;   ///< counted reference to the archive
};

/// Keeps a resource locked while it holds it.  Taking the result of
/// ResourceManager::load adopts the lock load took; copying adds one lock;
/// clearing, reassigning or destroying gives it back (ResourceManager::unlock
/// on the global manager).
class ResourceHandle
{
public:
   ResourceHandle() = default;
   /// Adopts the lock that load took on entry (null: an empty handle).
   ResourceHandle(ResourceObject* entry) : mEntry(entry) {}
   ResourceHandle(const ResourceHandle& other);
   ResourceHandle& operator=(const ResourceHandle& other);
   /// Gives the held lock back and adopts entry's (as the constructor).
   ResourceHandle& operator=(ResourceObject* entry);
   ~ResourceHandle() { clear(); }

   /// Gives the lock back; the handle is empty afterwards.
   void clear();

   /// An entry is held and its instance exists.
   bool isValid() const { return mEntry && mEntry->instance; }
   bool isNull() const { return !isValid(); }
   ResourceObject*   getObject() const { return mEntry; }
   ResourceInstance* getInstance() const { return mEntry ? mEntry->instance : nullptr; }
   /// The entry's full path, "" when empty (interned).
   StringTableEntry getFilePath() const;
   U32 getCRC() const { return mEntry ? mEntry->crc : InitialCrc32; }

private:
   ResourceObject* mEntry = nullptr;
};

/// A handle that gives typed access to its instance: the creator of the
/// extension guarantees the instance's type.
template <typename T>
class Resource : public ResourceHandle
{
public:
   Resource() = default;
   Resource(ResourceObject* entry) : ResourceHandle(entry) {}
   T* getPointer() const { return static_cast<T*>(getInstance()); }
   T* operator->() const { return getPointer(); }
   T& operator*() const { return *getPointer(); }
   operator T*() const { return getPointer(); }
};

/// A resource type registered by the subsystem that owns it:
///     static ResourceTypeRegistration sPng(".png", createPngResource);
/// Records link themselves at static initialisation; ResourceManager::create
/// registers every one of them.  Types made known later call
/// ResourceManager::registerExtension directly.
class ResourceTypeRegistration
{
public:
   ResourceTypeRegistration(const char* extension, ResourceCreateFunction createFunction);
   ResourceTypeRegistration(const ResourceTypeRegistration&) = delete;
   ResourceTypeRegistration& operator=(const ResourceTypeRegistration&) = delete;

   static void registerAll(ResourceManager* manager);

private:
   const char*               mExtension;
   ResourceCreateFunction    mCreateFunction;
   ResourceTypeRegistration* mNext;
   static ResourceTypeRegistration* sFirst;
};

/// The single tree of files under the game's folders and zip archives.
///
/// Paths are texts with '/' (a '\' reads as '/'); relative ones lie below
/// the working folder.  Every path is brought into normal form and split at
/// its last '/' into folder and name, both interned ignoring case, so
/// lookups ignore ASCII case over the case-sensitive disk (the real spelling
/// is found when a file is opened).
///
/// Which entry a path shows: a loose file wins over archive entries of the
/// same path, and among archives the one scanned last wins.  Each archive
/// appears as a folder named like the archive without its extension.
/// Directory walks are sorted ignoring case, so the result does not depend on
/// the machine.
///
/// The write rule (isWritablePath): with a write path set, a file may be
/// written only when it lies below one of the ';'-separated write folders or
/// below the preferences folder, judged on whole folder names (so
/// "<folder>x/y" is outside), and only when its name has an extension.  The
/// judgement is on where the file would really land (Platform::resolveRealPath):
/// "<folder>/../x" is outside, existing folders in another letter case count
/// as the folders they are, and a symbolic link counts as what it points to,
/// so a link inside a write folder that points outside leads outside.
///
/// Written files: the manager listens to the platform's files
/// (File::setWriteListener), so every file the engine opens for writing on
/// the manager's thread -- saves, pictures, logs, journals, compiled
/// scripts, whoever writes them -- is a loose entry from its open on (sizes
/// 0 until read), found by find, findMatch and exec like any scanned file.
///
/// The global manager: create() at library start-up, destroy() at shutdown.
/// Main thread only; no locks.
class ResourceManager
{
public:
   static constexpr const char* DefaultExcludedDirectories = ".svn;CVS";

   /// Makes the global manager and registers every ResourceTypeRegistration.
   /// A second create is ignored.
   static void create();
   /// Purges and frees the global manager and everything in it.
   static void destroy();
   /// The global manager; null before create and after destroy.
   static ResourceManager* get();

   /// Called with the manager at the end of create() and at the start of
   /// destroy(): the layers above tie their settings to it there (the
   /// script preferences).  Unset, nothing is called.
   typedef void (*LifeHook)(ResourceManager* manager);
   static void setLifeHooks(LifeHook created, LifeHook destroying);

   ResourceManager(const ResourceManager&) = delete;
   ResourceManager& operator=(const ResourceManager&) = delete;

   // -- Resource types --------------------------------------------------------

   /// The text from name's last '.' is the extension ("x.png" and ".png" are
   /// the same); newer registrations win.  A name without '.' is refused.
   void registerExtension(const char* name, ResourceCreateFunction createFunction);
   /// The create function for a file name's extension (ignoring case), or null.
   ResourceCreateFunction getCreateFunction(const char* name) const;

   // -- Finding and loading ----------------------------------------------------

   /// The entry a path shows, or null (logged when the missing-file log is on).
   ResourceObject* find(const char* path);
   bool exists(const char* path) { return find(path) != nullptr; }
   /// The entry locked once more with its instance built, or null.  A fresh
   /// CRC is computed with computeCrc (an unlocked instance is rebuilt).
   ResourceObject* load(const char* path, bool computeCrc = false);
   /// A fresh instance of a file that the manager does not keep (the caller
   /// owns it), or null.
   ResourceInstance* createInstance(const char* path, bool computeCrc = false);
   /// One lock more (off the purge list).  Null is ignored.
   void lock(ResourceObject* entry);
   /// One lock less; at 0 the entry joins the front of the purge list.
   /// Null and unlocked entries are ignored.
   void unlock(ResourceObject* entry);
   /// Enters an in-memory instance under path (taking ownership).  False,
   /// leaving the instance to the caller, when the path already has one.
   /// Without keepLocked the next purge destroys it (and forgets the entry).
   bool add(const char* path, ResourceInstance* instance, bool keepLocked = false);
   /// Destroys the entry's instance now, locked or not.
   void dropInstance(ResourceObject* entry);
   /// Destroys the instance of every unlocked entry; entries that no scan
   /// confirmed (Added) are forgotten.
   void purge();

   // -- Streams ----------------------------------------------------------------

   /// A read stream over the entry's contents, or null.  Archive entries are
   /// CRC-checked when read through (see Zip::ZipArchive).  Close with closeStream.
   Stream* openStream(ResourceObject* entry);
   Stream* openStreamByName(const char* path);
   /// Deletes a stream from openStream: filter layers from the outside in;
   /// the archive's own stream stays.
   void closeStream(Stream* stream);
   /// Opens fileStream for a save of path (mode FileStream::Write,
   /// WriteAppend or ReadWrite), creating the folders on the way, when the
   /// write rule allows it; a relative path, a bare name too, lies below the
   /// working folder.  The save cannot be cut (FileStream::openReplacing):
   /// path keeps its old contents until the stream is closed after a
   /// complete write (a new file is empty until then).  With inPlace the
   /// file itself is opened: for logs, which must keep every line written
   /// before a crash.  Either way the file is a loose entry of the tree,
   /// under the name it was written with, from the open on (as every file
   /// the engine opens for writing is, see the class comment).  False, with
   /// nothing changed, otherwise.
   bool openForWrite(FileStream& fileStream, const char* path, U32 mode, bool inPlace = false);
   /// openForWrite through the global manager; without one (tools and tests
   /// that run the console alone) a save of path with no write rule and no tree.
   static bool openSave(FileStream& fileStream, const char* path, U32 mode);

   // -- The write rule ---------------------------------------------------------

   /// See the class comment.  Without a write path everything is allowed.
   bool isWritablePath(const char* path) const;
   /// The write rule as every script-reachable writer (and remover) applies
   /// it: true when path may be changed -- always without a manager --
   /// else prints "<caller> - '<path>' lies outside the folders the game may
   /// write." and returns false.
   static bool checkWrite(const char* caller, const char* path);
   /// ';'-separated folders (at most 1023 characters); "" allows everything.
   void setWriteablePath(const char* text);
   const char* getWriteablePath() const { return mWriteablePath; }

   // -- Queries -----------------------------------------------------------------

   /// fileSize of the entry, 0 when absent.
   U32 getSize(const char* path);
   /// The entry's folder, null when absent.
   StringTableEntry getDirectoryOf(const char* path);
   /// CRC-32 of a file's contents from initialValue.  False unless the entry
   /// exists, is a file or archive entry, is not locked and reads fully; its
   /// instance is destroyed first.
   bool computeCrc(const char* path, U32& crc, U32 initialValue = InitialCrc32);

   /// The next entry after `after` (from the start when null) whose full path
   /// matches pattern ('*' and '?', ignoring case; '*' spans '/').  A
   /// relative pattern may also match the path's rest below the working
   /// folder: "w/*.txt" and "*/w/*.txt" both find <working>/w/a.txt.
   /// fullPath (optional) receives its path with a known root removed
   /// (Platform::trimKnownRoot).  Null when none.
   ResourceObject* findMatch(const char* pattern, const char** fullPath, ResourceObject* after);
   /// findMatch with several tab-separated patterns: any one matching counts.
   ResourceObject* findMatchAny(const char* patterns, const char** fullPath, ResourceObject* after);
   /// Offers every entry's full path to match (while it has room); the
   /// accepted names stay valid until the next call.  Returns the count.
   S32 findMatches(WildcardMatch* match);

   // -- The search tree -------------------------------------------------------

   /// Adds every file below folder, keeping entries already known.
   bool addResPath(const char* path, bool noZips = false);
   /// Adds the preferences folder's tree (getPrefsPath, archives included)
   /// as addResPath does, before the next lookup (find, findMatch,
   /// findMatches), so that the folder's names as they stand then count.
   /// Every naming of the folder calls it on the global manager: what a run
   /// saved there is found in the next one as in the run that wrote it.
   void addPrefsFolder() { mPrefsFolderPending = true; }
   /// Adds every file below folder (skipping the excluded folder names);
   /// ".zip" files are scanned as archives unless noZips is set.  With
   /// keepExisting a path that already has a loose or in-memory entry is
   /// skipped.  Temporary files of saves that a crashed run left in the
   /// folders the game may write are removed instead, once a minute old
   /// (the start's walk of the game and preferences folders finds them).
   /// False when the folder cannot be listed.
   bool addPath(const char* folder, bool keepExisting, bool noZips);
   /// Forgets every entry without instance whose full path matches pattern
   /// (matched as by findMatch).
   void removePath(const char* pattern);
   /// Restricts the tree to the given mod folders (folders, or name + ".zip"
   /// archives, below the working folder): each invalid name prints
   /// "setModPaths: invalid mod path directory name: '%s'"; entries outside
   /// the valid mods are forgotten (unless they hold an instance).  With no
   /// valid name nothing changes and the result is false.
   bool setModPaths(U32 count, const char* const* names);
   /// The ';'-joined valid mod names; "" when none.
   const char* getModPaths() const { return mModPaths ? mModPaths : ""; }
   /// ';'-separated folder names every walk skips ($Pref::ResourceManager::excludedDirectories).
   void setExcludedDirectories(const char* names);
   const char* getExcludedDirectories() const { return mExcludedDirectories; }

   /// The setting itself, for binding to a script variable (it holds an
   /// entry interned case-sensitively).
   StringTableEntry* getExcludedDirectoriesSetting() { return &mExcludedDirectories; }

   // -- Logs --------------------------------------------------------------------

   /// "FILE ACCESS: %s/%s" for every stream opened.
   void setLogFileAccess(bool on) { mLogFileAccess = on; }
   /// Paths that find missed are kept; turning it off frees them.
   void setLogMissingFiles(bool on);
   void clearMissingFiles();
   /// Moves the logged paths not yet in list into it (heap copies the caller
   /// frees with Platform::free) and empties the log; false when nothing
   /// was logged.
   bool takeMissingFiles(Vector<char*>& list);

   // -- Walking every entry (newest first) ---------------------------------------
   ResourceObject* getFirstEntry() const;
   ResourceObject* getNextEntry(ResourceObject* entry) const;

private:
   // Only create() and destroy() make and end the manager: entries, handles
   // and archive helpers all refer to the global one.
   ResourceManager();
   ~ResourceManager();

   struct Extension
   {
      StringTableEntry       extension;
      ResourceCreateFunction createFunction;
      Extension*             next;
   };

   /// Splits a path into its interned key; false when the path is unusable.
   /// With intern false a part not yet interned gives false (no entry can exist).
   bool splitPath(const char* path, StringTableEntry& folder, StringTableEntry& name, bool intern) const;
   ResourceObject* createResource(StringTableEntry folder, StringTableEntry name);
   /// A fresh entry (flags Added) at the head of the list of all entries and in the dictionary.
   ResourceObject* newEntry(StringTableEntry folder, StringTableEntry name);
   ResourceObject* createZipResource(StringTableEntry folder, StringTableEntry name, StringTableEntry zipPath,
                                     StringTableEntry zipName);
   void freeResource(ResourceObject* entry);
   /// Enters a loose file found by a walk and scans it when it is a .zip.
   void enterLooseFile(StringTableEntry folder, StringTableEntry name, U32 size, bool scanZips);
   /// Makes the file at a path opened for writing a loose entry (sizes 0
   /// until read); nothing for a path that has no normal form or does not split.
   void enterWrittenFile(const char* path);
   /// File::WriteListener of the global manager: a file opened for writing
   /// on its thread joins the tree (one written off it is left to the next walk).
   static void learnWrittenFile(const char* path);

   bool scanZip(ResourceObject* zipFile);
   /// The first entry after `after` whose full path matches the pattern
   /// (any: one of the tab-separated patterns), see findMatch.
   ResourceObject* nextMatch(const char* patterns, bool any, const char** fullPath, ResourceObject* after);
   /// The write rule for one spelling of a path (see isWritablePath).
   bool landsInWriteFolder(const char* path) const;
   bool addModZip(const char* name);
   /// The lookups' first step: adds the preferences folder when asked for.
   void addPendingPrefsFolder();
   void initExcludedDirectories();
   void setVolume(ResourceObject* entry, ResourceVolume* volume);

   char                 mWriteablePath[1024] = {};
   char*                mModPaths = nullptr;
   StringTableEntry     mExcludedDirectories;   ///< interned case-sensitively (bound to a script variable)
   ResourceObject       mPurgeHead;      ///< sentinel of the purge list
   ResourceObject       mResourceHead;   ///< sentinel of the list of all entries
   ResourceDictionary   mDictionary;
   bool                 mLogFileAccess = false;
   bool                 mLogMissingFiles = false;
   Vector<char*>        mMissingFiles;
   Extension*           mExtensions = nullptr;
   char*                mMatchBuffer = nullptr;   ///< names of findMatches
   bool                 mPrefsFolderPending = false;   ///< see addPrefsFolder
};
