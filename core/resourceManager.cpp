// resourceManager.cpp -- the resource tree, loading and locking, archives as folders, the write rule.
#include "core/resourceManager.h"
#include "platform/log.h"

#include "core/fileStream.h"
#include "core/frameAllocator.h"
#include "core/resourceLateFiles.h"
#include "core/resourcePath.h"
#include "core/stringTable.h"
#include "core/wildcardMatch.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipTempStream.h"
#include "core/zip/zipHeaders.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/thread.h"

#include <algorithm>
#include <cstring>

/// An archive shared by the entries that lie in it (and the .zip file's own
/// entry): it stays open while any of them refers to it.
struct ResourceVolume
{
   Zip::ZipArchive archive;
   // Counted by setVolume, which deletes the volume when its last entry lets go. A new volume
   // starts at 0 and belongs to scanZip until it is attached.
   U32             users = 0;
};

namespace
{
   ResourceManager* gManager = nullptr;
   /// The global manager's rules for files made after its walks; made and
   /// ended with it.
   ResourceLateFiles* gLateFiles = nullptr;
   ResourceLateFiles& lateFiles() { return *gLateFiles; }
   /// The thread that made the manager, the only one that may change it.
   ThreadId gManagerThread = 0;
   ResourceManager::LifeHook gCreatedHook = nullptr;
   ResourceManager::LifeHook gDestroyingHook = nullptr;

   constexpr U32 MatchBufferSize = 16384;
   /// findMatches stops when the next name would pass this many bytes.
   constexpr U32 MatchBufferLimit = 16379;

   const char* excludedDirectoriesSource()
   {
      return gManager ? gManager->getExcludedDirectories() : nullptr;
   }

   void followPrefsFolder()
   {
      if (gManager)
         gManager->addPrefsFolder();
   }

   bool hasExtension(const char* name, const char* extension)
   {
      // The extension starts at the last dot and is compared without regard to case: "a.b.ZIP" has
      // ".zip", while a name without a dot has none.
      const char* dot = name ? std::strrchr(name, '.') : nullptr;
      return dot && Platform::stricmp(dot, extension) == 0;
   }

   /// Whether a full path matches patterns (tab-separated with any): the
   /// full path is matched, and so is its rest below the working folder, so
   /// that "*/w/a*" finds <game>/w/a.txt as much as "w/a*" does.  ('*' spans
   /// '/'; only a relative pattern can match the relative rest.)
   struct PathPattern
   {
      const char* patterns;
      bool        any;
      const char* workingFolder = Platform::workingDirectory();

      bool matchesText(const char* text) const
      {
         return any ? WildcardMatch::matchesAny(patterns, text) : WildcardMatch::matches(patterns, text);
      }
      bool matches(const char* full) const
      {
         if (matchesText(full))
            return true;
         const U32 length = U32(std::strlen(workingFolder));
         // The length test rules out an empty working folder and "/". With "/g" as the working
         // folder, "/g/w/a.txt" passes and its rest "w/a.txt" is matched too, while "/g2/a" fails
         // because the byte after the prefix is not a slash.
         return length > 1 && Platform::strnicmp(full, workingFolder, length) == 0 && full[length] == '/' &&
                matchesText(full + length + 1);
      }
   };

   /// The normal form of path with its letter case as on disk, for the
   /// write rule: what is judged is where the file would really land.
   bool onDiskNormalPath(const char* path, char* buffer, U32 size)
   {
      char normal[ResourcePath::MaxPath];
      if (!ResourcePath::normalize(path, normal, sizeof(normal)))
         return false;
      Platform::resolveOnDiskPath(normal, buffer, size);
      return buffer[0] != 0;
   }

   /// A save's temporary file (FileStream::isSaveTempName) that a run which
   /// died mid-save left behind: removed when it lies where the game may
   /// write and is stale by Platform::removeStaleTempFile (a save still being
   /// written holds its file's lock).  True when it was removed.
   bool removeUnfinishedSave(const ResourceManager& manager, const char* folder, const char* name)
   {
      char path[ResourcePath::MaxPath];
      char real[ResourcePath::MaxPath];
      if (!FileStream::isSaveTempName(name) || !ResourcePath::join(folder, name, path, sizeof(path)) ||
          !manager.isWritablePath(path) || !Platform::resolveOnDiskPath(path, real, sizeof(real)))
         return false;
      return Platform::removeStaleTempFile(real);
   }

   /// path lies strictly inside folder (path resolved, folder not yet).
   bool isBelowFolder(const char* path, const char* folder)
   {
      char real[ResourcePath::MaxPath];
      // Both sides are then real paths, so a write folder given through a symbolic link still
      // holds the files below its target.
      if (!Platform::resolveRealPath(folder, real, sizeof(real)))
         return false;
      return ResourcePath::isInside(path, real) && std::strcmp(path, real) != 0;
   }
}

//-----------------------------------------------------------------------------
// ResourceObject

ResourceObject::ResourceObject() = default;

ResourceObject::~ResourceObject()
{
   destruct();
}

Zip::ZipArchive* ResourceObject::getArchive() const
{
   return volume ? &volume->archive : nullptr;
}

bool ResourceObject::getFullPath(char* buffer, U32 size) const
{
   return ResourcePath::join(path, name, buffer, size);
}

bool ResourceObject::getFileTimes(U64* createTime, U64* modifyTime) const
{
   char full[ResourcePath::MaxPath];
   if (!(flags & File) || !getFullPath(full, sizeof(full)))
      return false;
   return Platform::fileTimesOf(full, createTime, modifyTime);
}

// Builds a new instance from the entry's data but does not store it in the entry: load keeps the
// result there, while createInstance hands it to its caller. A missing manager, stream or create
// function gives null.
ResourceInstance* ResourceObject::construct(bool computeCrc)
{
   ResourceManager* manager = ResourceManager::get();
   Stream* stream = manager ? manager->openStream(this) : nullptr;
   if (!stream)
      return nullptr;

   // Reset first, so a build without a checksum does not keep the sum of an earlier build. Files
   // with the three extensions below are summed whether or not the caller asked.
   crc = InitialCrc32;
   if (computeCrc || hasExtension(name, ".ter") || hasExtension(name, ".dif") || hasExtension(name, ".dts"))
      crc = crc32Stream(stream, InitialCrc32);

   ResourceCreateFunction create = manager->getCreateFunction(name);
   if (!create)
   {
      Log::errorf("ResourceObject::construct: NULL resource create function for '%s'.", name);
      manager->closeStream(stream);
      return nullptr;
   }
   ResourceInstance* made = create(*stream);
   if (made)
      made->mSourceResource = this;
   // The stream ends here whether or not an instance came out, so a create function must not keep
   // a reference to it.
   manager->closeStream(stream);
   return made;
}

void ResourceObject::destruct()
{
   // Clearing the pointer afterwards makes a second call harmless: freeResource calls this, and
   // the destructor run by its delete calls it again.
   delete instance;
   instance = nullptr;
}

void ResourceObject::unlink()
{
   // prev is null for an entry outside the purge list, since a listed one has at least the head
   // before it. A repeated unlink therefore does nothing.
   if (prev)
   {
      prev->next = next;
      if (next)
         next->prev = prev;
   }
   prev = next = nullptr;
}

void ResourceObject::linkAfter(ResourceObject* head)
{
   // Unlinking first moves an entry that is already listed, instead of leaving its old neighbours
   // pointing at it. The follower's prev has to be set while head->next still names that follower.
   unlink();
   next = head->next;
   prev = head;
   if (head->next)
      head->next->prev = this;
   head->next = this;
}

//-----------------------------------------------------------------------------
// ResourceHandle

ResourceHandle::ResourceHandle(const ResourceHandle& other)
   : mEntry(other.mEntry)
{
   // A copy holds a lock of its own, which its clear gives back, so each handle accounts for one
   // lock.
   if (mEntry && ResourceManager::get())
      ResourceManager::get()->lock(mEntry);
}

ResourceHandle& ResourceHandle::operator=(const ResourceHandle& other)
{
   if (this != &other)
   {
      // The new entry is locked before the old one is released. When both handles hold the same
      // entry, its count goes from 2 to 3 and back to 2, so it does not pass through 0 and enter
      // the purge list.
      ResourceObject* entry = other.mEntry;
      if (entry && ResourceManager::get())
         ResourceManager::get()->lock(entry);
      clear();
      mEntry = entry;
   }
   return *this;
}

ResourceHandle& ResourceHandle::operator=(ResourceObject* entry)
{
   // Unlike the copy, this takes no lock: the caller hands over one it already holds, such as the
   // one load took, and clear releases it later.
   clear();
   mEntry = entry;
   return *this;
}

void ResourceHandle::clear()
{
   // Once destroy has run, the manager and the entry's memory are both gone, so the pointer is
   // dropped without being followed.
   if (mEntry && ResourceManager::get())
      ResourceManager::get()->unlock(mEntry);
   mEntry = nullptr;
}

StringTableEntry ResourceHandle::getFilePath() const
{
   char full[ResourcePath::MaxPath];
   if (!mEntry || !mEntry->getFullPath(full, sizeof(full)))
      return StringTable::insert("");
   return StringTable::insert(full);
}

//-----------------------------------------------------------------------------
// Resource types

ResourceTypeRegistration* ResourceTypeRegistration::sFirst = nullptr;

ResourceTypeRegistration::ResourceTypeRegistration(const char* extension, ResourceCreateFunction createFunction)
   : mExtension(extension), mCreateFunction(createFunction), mNext(sFirst)
{
   sFirst = this;
}

void ResourceTypeRegistration::registerAll(ResourceManager* manager)
{
   // The list is newest first; registering from its end keeps the order of
   // definition, so that a later record wins as it would at run time.
   Vector<ResourceTypeRegistration*> records;
   for (ResourceTypeRegistration* record = sFirst; record; record = record->mNext)
      records.pushBack(record);
   for (U32 i = records.size(); i-- > 0;)
      manager->registerExtension(records[i]->mExtension, records[i]->mCreateFunction);
}

void ResourceManager::registerExtension(const char* name, ResourceCreateFunction createFunction)
{
   const char* dot = name ? std::strrchr(name, '.') : nullptr;
   if (!dot || !createFunction)
   {
      Log::errorf("ResourceManager::registerExtension - '%s' names no extension.", name ? name : "");
      return;
   }
   // New nodes go to the front and getCreateFunction stops at the first match, so a second
   // registration of an extension overrides the earlier one without removing it.
   Extension* node = new Extension{StringTable::insert(dot), createFunction, mExtensions};
   mExtensions = node;
}

ResourceCreateFunction ResourceManager::getCreateFunction(const char* name) const
{
   const char* dot = name ? std::strrchr(name, '.') : nullptr;
   if (!dot)
      return nullptr;
   for (const Extension* node = mExtensions; node; node = node->next)
      if (Platform::stricmp(node->extension, dot) == 0)
         return node->createFunction;
   return nullptr;
}

//-----------------------------------------------------------------------------
// Life

void ResourceManager::create()
{
   if (gManager)
      return;
   gManager = new ResourceManager;
   gLateFiles = new ResourceLateFiles;
   // Temporary entry files of runs that crashed.
   Platform::removeStaleTempFiles();
   gManagerThread = Thread::callerThreadId();
   ResourceTypeRegistration::registerAll(gManager);
   Platform::setSkipListSource(&excludedDirectoriesSource);
   setPrefsFolderListener(&followPrefsFolder);
   File::setWriteListener(&learnWrittenFile);
   if (gCreatedHook)
      gCreatedHook(gManager);
}

void ResourceManager::destroy()
{
   if (!gManager)
      return;
   // The callbacks are cut before anything is torn down, so a file written by the hook no longer
   // enters the tree. The hook itself still receives the manager with all its entries.
   Platform::setSkipListSource(nullptr);
   setPrefsFolderListener(nullptr);
   File::setWriteListener(nullptr);
   if (gDestroyingHook)
      gDestroyingHook(gManager);
   // Archives still open at shutdown leave no temporary entry files behind.
   Zip::ZipTempStream::removeAllFiles();
   // get already returns null while the destructor frees the entries, so handles released by dying
   // instances skip unlock instead of reaching into a manager that is half gone.
   ResourceManager* manager = gManager;
   gManager = nullptr;
   delete manager;
   delete gLateFiles;
   gLateFiles = nullptr;
}

ResourceManager* ResourceManager::get()
{
   return gManager;
}

void ResourceManager::setLifeHooks(LifeHook created, LifeHook destroying)
{
   gCreatedHook = created;
   gDestroyingHook = destroying;
}

ResourceManager::ResourceManager()
   : mExcludedDirectories(StringTable::insert(DefaultExcludedDirectories, true))
{
}

ResourceManager::~ResourceManager()
{
   // purge drops the instances that wait unlocked. The loop then frees every remaining entry,
   // locked or not, together with its instance; it ends because freeResource takes the first entry
   // off the list each time.
   purge();
   while (ResourceObject* entry = mResourceHead.nextResource)
      freeResource(entry);
   while (mExtensions)
   {
      Extension* next = mExtensions->next;
      delete mExtensions;
      mExtensions = next;
   }
   clearMissingFiles();
   Platform::free(mModPaths);
   Platform::free(mMatchBuffer);
}

void ResourceManager::setExcludedDirectories(const char* names)
{
   mExcludedDirectories = StringTable::insert(names ? names : "", true);
}

void ResourceManager::initExcludedDirectories()
{
   Platform::clearSkippedDirNames();
   Platform::addSkippedDirNames(mExcludedDirectories);
}

//-----------------------------------------------------------------------------
// Entries

bool ResourceManager::splitPath(const char* path, StringTableEntry& folder, StringTableEntry& name, bool intern) const
{
   // With intern false the folder and name are only looked up: a text that was never interned
   // cannot belong to an entry, so a miss adds nothing to the string table. find uses this form,
   // add the interning one.
   char normal[ResourcePath::MaxPath];
   char directory[ResourcePath::MaxPath];
   char file[ResourcePath::MaxPath];
   if (!path || !ResourcePath::normalize(path, normal, sizeof(normal)) ||
       !ResourcePath::split(normal, directory, file, sizeof(directory)))
      return false;
   if (intern)
   {
      folder = StringTable::insert(directory);
      name = StringTable::insert(file);
      return true;
   }
   folder = StringTable::lookup(directory);
   name = folder ? StringTable::lookup(file) : nullptr;
   return folder && name;
}

ResourceObject* ResourceManager::createResource(StringTableEntry folder, StringTableEntry name)
{
   // A loose file never takes over an archive's entry: it gets one of its own.
   if (ResourceObject* existing = mDictionary.findWithout(folder, name, ResourceObject::VolumeBlock))
      return existing;
   return newEntry(folder, name);
}

ResourceObject* ResourceManager::newEntry(StringTableEntry folder, StringTableEntry name)
{
   // The entry joins two structures: the doubly linked resource list, at its front, and the
   // dictionary, at the head of its chain. The methods that enter files then call pushBehind to
   // give it its rank among entries with the same key.
   ResourceObject* entry = new ResourceObject;
   entry->path = folder;
   entry->name = name;
   entry->nextResource = mResourceHead.nextResource;
   entry->prevResource = &mResourceHead;
   if (mResourceHead.nextResource)
      mResourceHead.nextResource->prevResource = entry;
   mResourceHead.nextResource = entry;
   mDictionary.insert(entry);
   return entry;
}

ResourceObject* ResourceManager::createZipResource(StringTableEntry folder, StringTableEntry name,
                                                   StringTableEntry zipPath, StringTableEntry zipName)
{
   // A second scan of the same archive meets its own entries and refreshes them, while an equal
   // path from another archive gets a separate entry.
   if (ResourceObject* existing = mDictionary.findInArchive(folder, name, zipPath, zipName))
      return existing;
   ResourceObject* entry = newEntry(folder, name);
   entry->zipPath = zipPath;
   entry->zipName = zipName;
   return entry;
}

void ResourceManager::setVolume(ResourceObject* entry, ResourceVolume* volume)
{
   if (entry->volume == volume)
      return;
   if (volume)
      volume->users++;
   // Passing null only lets go, as freeResource does. With two entries on one volume, the first
   // release takes users from 2 to 1, and the second takes it to 0 and deletes the volume with its
   // archive.
   if (entry->volume && --entry->volume->users == 0)
      delete entry->volume;
   entry->volume = volume;
}

void ResourceManager::freeResource(ResourceObject* entry)
{
   // The entry leaves the purge list, the dictionary and the resource list before it is deleted,
   // so none of them keeps a dangling pointer. Handles are not told, so the callers here free an
   // entry only when it has no instance or when the manager ends.
   entry->unlink();
   mDictionary.remove(entry);
   if (entry->prevResource)
      entry->prevResource->nextResource = entry->nextResource;
   if (entry->nextResource)
      entry->nextResource->prevResource = entry->prevResource;
   entry->destruct();
   setVolume(entry, nullptr);
   delete entry;
}

ResourceObject* ResourceManager::getFirstEntry() const
{
   return mResourceHead.nextResource;
}

ResourceObject* ResourceManager::getNextEntry(ResourceObject* entry) const
{
   return entry ? entry->nextResource : nullptr;
}

//-----------------------------------------------------------------------------
// Finding, loading, locking

void ResourceManager::addPendingPrefsFolder()
{
   if (!mPrefsFolderPending)
      return;
   // The walk is put off until a search needs it. The flag drops before the walk, so one request
   // leads to one attempt, even when the preferences path is empty.
   mPrefsFolderPending = false;
   const char* prefs = getPrefsPath();
   if (prefs && *prefs)
      addResPath(prefs);
}

ResourceObject* ResourceManager::find(const char* path)
{
   if (!path)
      return nullptr;
   addPendingPrefsFolder();
   StringTableEntry folder, name;
   ResourceObject* entry = splitPath(path, folder, name, false) ? mDictionary.find(folder, name) : nullptr;
   char normal[ResourcePath::MaxPath];
   char directory[ResourcePath::MaxPath];
   char file[ResourcePath::MaxPath];
   // A miss looks on the disk for this one path: another program may have
   // put the file there after the walks (what removePath took stays out).
   if (!entry && ResourcePath::normalize(path, normal, sizeof(normal)) &&
       ResourcePath::split(normal, directory, file, sizeof(directory)) &&
       std::none_of(lateFiles().removed().begin(), lateFiles().removed().end(),
                    [&normal](const std::string& removed) { return PathPattern{ removed.c_str(), false }.matches(normal); }))
   {
      const S32 size = lateFiles().look(normal, directory, mExcludedDirectories);
      if (size >= 0)
      {
         // Now the strings must be interned, since the entry keeps the pointers. Once entered, the
         // file is found in the dictionary, and later requests for it no longer come this far.
         folder = StringTable::insert(directory);
         name = StringTable::insert(file);
         enterLooseFile(folder, name, U32(size), true);
         entry = mDictionary.find(folder, name);
      }
   }
   // The path is logged as the caller wrote it, in a copy that takeMissingFiles hands on or
   // clearMissingFiles frees. Repeats are logged again here and merged when the list is taken.
   if (!entry && mLogMissingFiles)
      mMissingFiles.pushBack(Platform::strdup(path));
   return entry;
}

ResourceObject* ResourceManager::load(const char* path, bool computeCrc)
{
   ResourceObject* entry = find(path);
   if (!entry)
      return nullptr;
   // An instance that nobody has locked is thrown away when a checksum is wanted, because
   // construct computes it only while building from the data. A locked instance is in use and
   // stays as it is.
   if (entry->lockCount == 0 && computeCrc && entry->instance)
      entry->destruct();   // rebuilt below, with its CRC
   // Locking before construct also takes the entry off the purge list, so a purge that happens
   // while the instance is being built cannot free the entry.
   lock(entry);
   if (entry->instance)
      return entry;
   entry->instance = entry->construct(computeCrc);
   if (!entry->instance)
   {
      // The lock is taken back by hand instead of through unlock, which would put an entry without
      // an instance into the purge list.
      entry->lockCount--;
      return nullptr;
   }
   return entry;
}

ResourceInstance* ResourceManager::createInstance(const char* path, bool computeCrc)
{
   ResourceObject* entry = find(path);
   return entry ? entry->construct(computeCrc) : nullptr;
}

void ResourceManager::lock(ResourceObject* entry)
{
   if (!entry)
      return;
   entry->unlink();
   entry->lockCount++;
}

void ResourceManager::unlock(ResourceObject* entry)
{
   if (!entry || entry->lockCount <= 0)
      return;
   // Reaching 0 does not delete the instance. The entry waits at the front of the purge list, and
   // a load before the next purge gets the instance back without building it again.
   if (--entry->lockCount == 0)
      entry->linkAfter(&mPurgeHead);
}

bool ResourceManager::add(const char* path, ResourceInstance* instance, bool keepLocked)
{
   StringTableEntry folder, name;
   if (!instance || !splitPath(path, folder, name, true))
      return false;
   ResourceObject* entry = mDictionary.find(folder, name);
   if (!entry)
   {
      entry = createResource(folder, name);
      mDictionary.pushBehind(entry, ResourceObject::File | ResourceObject::VolumeBlock);
   }
   // An instance already in place is not replaced. Whenever this method returns false, it has not
   // taken over the instance, which stays the caller's.
   if (entry->instance)
      return false;
   entry->instance = instance;
   instance->mSourceResource = entry;
   entry->unlink();
   // The count is set one higher than what should remain, and unlock takes that one off: 2 becomes
   // 1 and stays locked, while 1 becomes 0 and enters the purge list.
   entry->lockCount = keepLocked ? 2 : 1;
   unlock(entry);
   return true;
}

void ResourceManager::dropInstance(ResourceObject* entry)
{
   if (!entry)
      return;
   entry->unlink();
   entry->destruct();
}

void ResourceManager::purge()
{
   // Takes the front entry each round instead of walking on, because deleting an instance can
   // release handles it holds, and unlock then puts further entries at the front. Those are purged
   // in the same call.
   while (ResourceObject* entry = mPurgeHead.next)
   {
      entry->unlink();
      entry->destruct();
      // Added marks entries that setModPaths found in no mod but could not free while they had an
      // instance; they go now.
      if (entry->flags & ResourceObject::Added)
         freeResource(entry);
   }
}

//-----------------------------------------------------------------------------
// Streams

Stream* ResourceManager::openStream(ResourceObject* entry)
{
   if (!entry)
      return nullptr;
   if (mLogFileAccess)
      Log::printf("FILE ACCESS: %s/%s", entry->path, entry->name);

   if (entry->flags & ResourceObject::VolumeBlock)
   {
      Zip::ZipArchive* archive = entry->getArchive();
      return archive ? archive->openFileForRead(entry->zipEntry) : nullptr;
   }
   if (entry->flags & ResourceObject::File)
   {
      char full[ResourcePath::MaxPath];
      if (!entry->getFullPath(full, sizeof(full)))
         return nullptr;
      FileStream* stream = new FileStream;
      if (stream->open(full, FileStream::Read))
      {
         // Refreshes the size, which is 0 for a file entered by enterWrittenFile and may be
         // outdated for one that a walk listed.
         entry->fileSize = stream->getStreamSize();
         return stream;
      }
      delete stream;
   }
   return nullptr;
}

Stream* ResourceManager::openStreamByName(const char* path)
{
   return openStream(find(path));
}

void ResourceManager::closeStream(Stream* stream)
{
   if (!stream)
      return;
   Stream* innermost = Zip::ZipArchive::unwindChain(stream);
   // A plain stream opened here is ours; the innermost stream of a filter
   // chain belongs to its archive.
   if (innermost == stream)
      delete stream;
}

bool ResourceManager::openForWrite(FileStream& fileStream, const char* path, U32 mode, bool inPlace)
{
   // A bare name lies in the working folder like any relative path: the
   // write rule alone decides, on the normal form, which always has a folder.
   if (!path || !isWritablePath(path))
      return false;
   char real[ResourcePath::MaxPath];
   char directory[ResourcePath::MaxPath];
   char file[ResourcePath::MaxPath];
   if (!onDiskNormalPath(path, real, sizeof(real)) || !ResourcePath::split(real, directory, file, sizeof(directory)))
      return false;
   Platform::makeDirectories(real);
   // Either way the file joins the tree as it opens (File::WriteListener).
   if (!inPlace)
      return fileStream.openReplacing(real, FileStream::AccessMode(mode));
   return fileStream.open(real, FileStream::AccessMode(mode));
}

bool ResourceManager::openSave(FileStream& fileStream, const char* path, U32 mode)
{
   if (ResourceManager* manager = get())
      return manager->openForWrite(fileStream, path, mode);
   return fileStream.openReplacing(path, FileStream::AccessMode(mode));
}

void ResourceManager::learnWrittenFile(const char* path)
{
   // The tree is changed without a mutex, so a file written by another thread is not entered here.
   // find can still pick it up later through its look at the disk, if it lies where late files
   // count.
   if (gManager && Thread::sameThreadIds(Thread::callerThreadId(), gManagerThread))
      gManager->enterWrittenFile(path);
}

void ResourceManager::enterWrittenFile(const char* path)
{
   char real[ResourcePath::MaxPath];
   char directory[ResourcePath::MaxPath];
   char file[ResourcePath::MaxPath];
   if (!path || !onDiskNormalPath(path, real, sizeof(real)) || !ResourcePath::split(real, directory, file, sizeof(directory)))
      return;
   ResourceObject* entry = createResource(StringTable::insert(directory), StringTable::insert(file));
   mDictionary.pushBehind(entry, ResourceObject::File);
   entry->flags = ResourceObject::File;
   entry->fileOffset = 0;
   entry->fileSize = 0;
   entry->compressedSize = 0;
}

//-----------------------------------------------------------------------------
// The write rule

bool ResourceManager::isWritablePath(const char* path) const
{
   if (!mWriteablePath[0])
      return true;
   char normal[ResourcePath::MaxPath];
   if (!path || !ResourcePath::normalize(path, normal, sizeof(normal)))
      return false;
   // Writers open either the text as given or its normal form; after a
   // symbolic link ".." leads elsewhere in each, so both must stay inside.
   return landsInWriteFolder(normal) && landsInWriteFolder(path);
}

bool ResourceManager::landsInWriteFolder(const char* path) const
{
   char real[ResourcePath::MaxPath];
   if (!Platform::resolveRealPath(path, real, sizeof(real)))
      return false;
   // Only files are written, and files have extensions.
   const char* last = std::strrchr(real, '/');
   // The dot is sought behind the last slash, so "/g/w.d/file" is refused although one of its
   // folders has a dot.
   if (!last || !std::strchr(last + 1, '.'))
      return false;

   // The list is cut up in a copy, because the separators are overwritten and isWritablePath runs
   // this twice on the same list. "w;;s" yields "w", an empty part that is skipped, and "s".
   char folders[sizeof(mWriteablePath)];
   Platform::strcpy(folders, mWriteablePath);
   for (char* folder = folders; folder && *folder;)
   {
      char* separator = std::strchr(folder, ';');
      if (separator)
         *separator = 0;
      if (*folder && isBelowFolder(real, folder))
         return true;
      folder = separator ? separator + 1 : nullptr;
   }
   const char* prefs = getPrefsPath();
   return prefs && *prefs && isBelowFolder(real, prefs);
}

bool ResourceManager::checkWrite(const char* caller, const char* path)
{
   ResourceManager* manager = get();
   if (!manager || manager->isWritablePath(path))
      return true;
   Log::errorf("%s - '%s' lies outside the folders the game may write.", caller, path ? path : "");
   return false;
}

void ResourceManager::setWriteablePath(const char* text)
{
   Platform::strncpy(mWriteablePath, text ? text : "", sizeof(mWriteablePath) - 1);
   mWriteablePath[sizeof(mWriteablePath) - 1] = 0;
}

//-----------------------------------------------------------------------------
// Queries

U32 ResourceManager::getSize(const char* path)
{
   ResourceObject* entry = find(path);
   // 0 stands for a missing file as well as an empty one. A file just entered by enterWrittenFile
   // also gives 0 until a stream has been opened on it.
   return entry ? entry->fileSize : 0;
}

StringTableEntry ResourceManager::getDirectoryOf(const char* path)
{
   ResourceObject* entry = find(path);
   return entry ? entry->path : nullptr;
}

bool ResourceManager::computeCrc(const char* path, U32& crc, U32 initialValue)
{
   ResourceObject* entry = find(path);
   // A locked entry is refused because its instance is dropped below while a holder could still be
   // using it. On every failure crc keeps the value the caller had in it.
   if (!entry || !(entry->flags & (ResourceObject::File | ResourceObject::VolumeBlock)) || entry->lockCount > 0)
      return false;
   entry->unlink();
   entry->destruct();
   Stream* stream = openStream(entry);
   if (!stream)
      return false;

   // Summed through one scratch block, so a file of any size needs no more
   // memory than the block.
   const U32 size = stream->getStreamSize();
   // Between 1 and 65536 bytes: a file of 150000 bytes goes through in pieces of 65536, 65536 and
   // 18928. An empty file still gets a block of 1 byte, skips the loop and yields initialValue.
   const U32 blockSize = getMin<U32>(getMax<U32>(size, 1), 65536);
   FrameScratch<U8> block(blockSize);
   U32 sum = initialValue;
   bool ok = true;
   for (U32 done = 0; done < size && ok;)
   {
      const U32 count = getMin(size - done, blockSize);
      ok = Zip::readExact(stream, count, block.get());
      if (ok)
         sum = crc32Buffer(block.get(), count, sum);
      done += count;
   }
   closeStream(stream);
   if (ok)
      crc = sum;
   return ok;
}

ResourceObject* ResourceManager::nextMatch(const char* patterns, bool any, const char** fullPath,
                                           ResourceObject* after)
{
   addPendingPrefsFolder();
   const PathPattern pattern{patterns ? patterns : "", any};
   char full[ResourcePath::MaxPath];
   // after continues a search behind an earlier result, which must still exist. New entries go to
   // the front of the list, so those added between two calls are not reached by the continued
   // search.
   for (ResourceObject* entry = after ? after->nextResource : mResourceHead.nextResource; entry;
        entry = entry->nextResource)
   {
      if (!entry->getFullPath(full, sizeof(full)) || !pattern.matches(full))
         continue;
      if (fullPath)
         *fullPath = Platform::trimKnownRoot(StringTable::insert(full));
      return entry;
   }
   return nullptr;
}

ResourceObject* ResourceManager::findMatch(const char* pattern, const char** fullPath, ResourceObject* after)
{
   return nextMatch(pattern, false, fullPath, after);
}

ResourceObject* ResourceManager::findMatchAny(const char* patterns, const char** fullPath, ResourceObject* after)
{
   return nextMatch(patterns, true, fullPath, after);
}

S32 ResourceManager::findMatches(WildcardMatch* match)
{
   if (!match)
      return 0;
   addPendingPrefsFolder();
   // Allocated once and kept until the manager ends. Each call fills it from the start, so names
   // left there by one search are overwritten by the next.
   if (!mMatchBuffer)
      mMatchBuffer = static_cast<char*>(Platform::malloc(MatchBufferSize));
   U32 used = 0;
   for (ResourceObject* entry = mResourceHead.nextResource; entry && match->getMatchCount() < match->getMaximum();
        entry = entry->nextResource)
   {
      // The path is written behind the names kept so far and then tested. used moves on only for a
      // match, so the next path overwrites a rejected one. A matched "/g/a.cs" takes 7 + 1 = 8
      // bytes, its NUL included.
      char* name = mMatchBuffer + used;
      if (!entry->getFullPath(name, MatchBufferLimit - used))
         break;
      if (match->findMatch(name))
         used += U32(std::strlen(name)) + 1;
   }
   return S32(match->getMatchCount());
}

//-----------------------------------------------------------------------------
// The search tree

bool ResourceManager::addResPath(const char* path, bool noZips)
{
   return addPath(path, true, noZips);
}

void ResourceManager::enterLooseFile(StringTableEntry folder, StringTableEntry name, U32 size, bool scanZips)
{
   ResourceObject* entry = createResource(folder, name);
   // Ranks the file behind loose files at the front of the chain but before archive entries, so a
   // loose file hides an archive member with the same path.
   mDictionary.pushBehind(entry, ResourceObject::File);
   // Assigning the flags instead of adding to them also clears Added. That is how a mod's walk
   // confirms an entry which setModPaths has marked for removal.
   entry->flags = ResourceObject::File;
   entry->fileOffset = 0;
   entry->fileSize = size;
   entry->compressedSize = size;
   if (scanZips && hasExtension(name, ".zip"))
   {
      entry->zipPath = folder;
      entry->zipName = name;
      scanZip(entry);
   }
}

bool ResourceManager::addPath(const char* folder, bool keepExisting, bool noZips)
{
   char normal[ResourcePath::MaxPath];
   if (!folder || !ResourcePath::normalize(folder, normal, sizeof(normal)))
      return false;
   initExcludedDirectories();
   std::vector<FileListEntry> files;
   const bool listed = Platform::collectFiles(normal, files, -1);
   if (listed)
      lateFiles().noteWalked(normal);
   for (const FileListEntry& file : files)
   {
      if (removeUnfinishedSave(*this, file.directory, file.fileName))
         continue;
      StringTableEntry directory = StringTable::insert(file.directory);
      StringTableEntry name = StringTable::insert(file.fileName);
      // With keepExisting, a path that already has an entry outside the archives is neither
      // refreshed nor scanned again. setModPaths passes false, because its walk has to reach
      // enterLooseFile to clear the Added marks.
      if (keepExisting && mDictionary.findWithout(directory, name, ResourceObject::VolumeBlock))
         continue;
      enterLooseFile(directory, name, file.size, !noZips);
   }
   Platform::clearSkippedDirNames();
   return listed;
}

bool ResourceManager::scanZip(ResourceObject* zipFile)
{
   if (!zipFile->volume)
   {
      char full[ResourcePath::MaxPath];
      ResourceVolume* volume = new ResourceVolume;
      if (!zipFile->getFullPath(full, sizeof(full)) || !volume->archive.openArchive(full, Zip::ZipArchive::Read))
      {
         delete volume;
         Log::warnf("ResourceManager::scanZip - %s/%s is not a readable zip archive.", zipFile->path, zipFile->name);
         return false;
      }
      setVolume(zipFile, volume);
   }

   ResourceVolume* volume = zipFile->volume;
   char joined[ResourcePath::MaxPath];
   char directory[ResourcePath::MaxPath];
   char file[ResourcePath::MaxPath];
   for (const Zip::ZipArchive::ZipEntry* node : volume->archive.getFileList())
   {
      const Zip::CentralDir& record = node->mCD;
      const char* entryName = record.getFilename() ? record.getFilename() : "";
      switch (ResourcePath::joinArchiveEntry(zipFile->path, zipFile->name, entryName, joined, sizeof(joined)))
      {
         case ResourcePath::EntryJoin::Joined:
            break;
         case ResourcePath::EntryJoin::Unsafe:
            Log::warnf("ResourceManager::scanZip - %s/%s: skipping '%s', which names a place outside the archive.",
                       zipFile->path, zipFile->name, entryName);
            continue;
         case ResourcePath::EntryJoin::TooLong:
            Log::warnf("ResourceManager::scanZip - %s/%s: skipping '%s', whose path is too long.", zipFile->path,
                       zipFile->name, entryName);
            continue;
         case ResourcePath::EntryJoin::Empty:
            continue;
      }
      if (!ResourcePath::split(joined, directory, file, sizeof(directory)))
         continue;

      ResourceObject* entry =
         createZipResource(StringTable::insert(directory), StringTable::insert(file), zipFile->path, zipFile->name);
      entry->flags = ResourceObject::VolumeBlock;
      entry->fileSize = record.mUncompressedSize;
      entry->compressedSize = record.mCompressedSize;
      entry->fileOffset = record.mLocalHeadOffset;
      // Points into the archive's own file list, so it is good only while the volume lives. The
      // setVolume call below gives this entry its share in keeping it open.
      entry->zipEntry = &record;
      setVolume(entry, volume);
      // Goes behind loose files but in front of earlier archive entries, so when two archives hold
      // the same path, the one scanned later is found first.
      mDictionary.pushBehind(entry, ResourceObject::File);
   }
   return true;
}

void ResourceManager::removePath(const char* pattern)
{
   const PathPattern match{pattern ? pattern : "", false};
   // Remembered as well as applied, because find would otherwise bring a matching file back from
   // the disk at the next request.
   lateFiles().removed().push_back(match.patterns);
   char full[ResourcePath::MaxPath];
   ResourceObject* entry = mResourceHead.nextResource;
   while (entry)
   {
      ResourceObject* next = entry->nextResource;
      if (!entry->instance && entry->getFullPath(full, sizeof(full)) && match.matches(full))
         freeResource(entry);
      entry = next;
   }
}

bool ResourceManager::addModZip(const char* name)
{
   char wanted[ResourcePath::MaxPath];
   Platform::strcatMany(wanted, sizeof(wanted), name, ".zip", nullptr);
   std::vector<FileListEntry> files;
   Platform::collectFiles(Platform::workingDirectory(), files, -1);
   // Takes the first file with the wanted name, wherever the walk found it and whatever its letter
   // case: the mod "base" accepts "Base.ZIP". Further files of that name are not entered by this
   // call.
   for (const FileListEntry& file : files)
      if (Platform::stricmp(file.fileName, wanted) == 0)
      {
         enterLooseFile(StringTable::insert(file.directory), StringTable::insert(file.fileName), file.size, true);
         return true;
      }
   return false;
}

bool ResourceManager::setModPaths(U32 count, const char* const* names)
{
   // Every entry is flagged; the mods' scans confirm theirs, the rest go.
   // Remember which flags were set here, so a failed call can undo them.
   Vector<ResourceObject*> flagged;
   for (ResourceObject* entry = mResourceHead.nextResource; entry; entry = entry->nextResource)
      if (!(entry->flags & ResourceObject::Added))
      {
         // Entries still marked by an earlier call are not recorded, so undoing this call leaves
         // them marked for their removal.
         entry->flags |= ResourceObject::Added;
         flagged.pushBack(entry);
      }

   // The mods' folders become the only walked ones (see ResourceLateFiles).
   std::vector<std::string> searched;
   // The old list is held aside, so a call without a valid name can put it back. addPath notes the
   // mods' folders in the list that is now empty.
   searched.swap(lateFiles().walked());
   Vector<const char*> valid;
   for (U32 i = 0; i < count; i++)
   {
      const char* name = names[i];
      if (!name || !*name)
         continue;
      // addPath empties the skip list when it is done: fill it for each name.
      initExcludedDirectories();
      char folder[ResourcePath::MaxPath];
      const bool isFolder = !Platform::isSkippedDirName(name) &&
                            ResourcePath::join(Platform::workingDirectory(), name, folder, sizeof(folder)) &&
                            Platform::pathIsDirectory(folder);
      const bool hasZip = addModZip(name);
      if (!isFolder && !hasZip)
      {
         Log::errorf("setModPaths: invalid mod path directory name: '%s'", name);
         continue;
      }
      if (isFolder)
         addPath(folder, false, false);
      valid.pushBack(name);
   }
   Platform::clearSkippedDirNames();

   if (valid.empty())
   {
      for (ResourceObject* entry : flagged)
         entry->flags &= ~ResourceObject::Added;
      lateFiles().walked().swap(searched);
      Log::errorf("setModPaths: no valid mod path given; the search paths stay as they were.");
      return false;
   }

   // The first 1 is for the NUL, and each name adds its length plus one for a separator. "ab" and
   // "c" give 1 + 3 + 2 = 6, one byte more than "ab;c" needs with its NUL.
   U32 length = 1;
   for (const char* name : valid)
      length += U32(std::strlen(name)) + 1;
   char* joined = static_cast<char*>(Platform::malloc(length));
   joined[0] = 0;
   for (U32 i = 0; i < valid.size(); i++)
   {
      if (i > 0)
         std::strcat(joined, ";");
      std::strcat(joined, valid[i]);
   }
   Platform::free(mModPaths);
   mModPaths = joined;

   ResourceObject* entry = mResourceHead.nextResource;
   while (entry)
   {
      ResourceObject* next = entry->nextResource;
      // An entry that no mod confirmed still carries Added. One with an instance keeps the mark
      // and stays until purge can free it.
      if ((entry->flags & ResourceObject::Added) && !entry->instance)
         freeResource(entry);
      entry = next;
   }
   return true;
}

//-----------------------------------------------------------------------------
// Logs

void ResourceManager::setLogMissingFiles(bool on)
{
   mLogMissingFiles = on;
   if (!on)
      clearMissingFiles();
}

void ResourceManager::clearMissingFiles()
{
   for (char* path : mMissingFiles)
      Platform::free(path);
   mMissingFiles.clear();
}

bool ResourceManager::takeMissingFiles(Vector<char*>& list)
{
   // Each new path passes to list, whose owner must release it with Platform::free; a path that
   // list already holds is freed here. As list grows during the loop, repeats within one batch are
   // caught too: "a", "b", "a" hands over two strings when list starts empty.
   if (mMissingFiles.empty())
      return false;
   for (char* path : mMissingFiles)
   {
      bool known = false;
      for (const char* other : list)
         if (std::strcmp(other, path) == 0)
         {
            known = true;
            break;
         }
      if (known)
         Platform::free(path);
      else
         list.pushBack(path);
   }
   // Drops only the pointers. clearMissingFiles would free strings that list now owns.
   mMissingFiles.clear();
   return true;
}
