// zipArchive.cpp -- zip archives: reading the directory, entry streams, writing and rewriting.
#include "core/zip/zipArchive.h"
#include "platform/log.h"

#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "core/zip/compressor.h"
#include "core/zip/zipCryptStream.h"
#include "core/zip/zipStatFilter.h"
#include "core/zip/zipSubStream.h"
#include "core/zip/zipTempStream.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

#include <cstdarg>
#include <cstring>

namespace Zip
{

// While this is false, printError prints nothing; messages sent straight to Log::errorf do not
// depend on it.
bool ZipArchive::smVerbose = false;

namespace
{
   /// A heap copy of name with '\' turned into '/'.
   char* slashedCopy(const char* name)
   {
      // A null name gives an empty string. The caller releases the copy with Platform::free.
      char* copy = Platform::strdup(name ? name : "");
      Platform::backslashToSlash(copy);
      return copy;
   }

   /// Copies count bytes from the source's position to the destination.
   bool copyBytes(Stream* source, Stream* destination, U32 count)
   {
      // The data goes through in blocks: 20000 bytes are copied as 8192, 8192 and 3616. A short
      // read or a failed write ends the copy with false, and what was written so far stays in the
      // destination.
      U8 block[8192];
      while (count > 0)
      {
         const U32 n = getMin<U32>(count, sizeof(block));
         if (!readExact(source, n, block) || !destination->write(n, block))
            return false;
         count -= n;
      }
      return true;
   }

   /// The current local time in the MS-DOS form of zip headers.
   void currentDosTime(U16* time, U16* date)
   {
      CalendarTime now;
      Platform::localCalendarTime(&now);
      // The year counts from 1900 and the DOS year from 1980 in seven bits, so it is held within 0
      // to 127; seconds are kept in steps of two. For 15 March 2024, 14:30:37, the year is 124 -
      // 80 = 44, the date 15 + (3 << 5) + (44 << 9) = 22639 and the time 18 + (30 << 5) + (14 <<
      // 11) = 29650.
      const U32 year = now.year >= 80 ? now.year - 80u : 0u;
      *time = U16((now.sec / 2) | (now.min << 5) | (now.hour << 11));
      *date = U16(now.monthday | ((now.month + 1) << 5) | (getMin<U32>(year, 127) << 9));
   }
}

//-----------------------------------------------------------------------------

ZipArchive::ZipEntry::~ZipEntry()
{
   // A node owns its children, so deleting a directory deletes the whole tree below it. Pointers
   // in mFileList are not touched here; whoever deletes nodes must take them out of that list.
   mChildren.forEach([](const char*, ZipEntry* child) { delete child; });
   Platform::free(mName);
}

ZipArchive::ZipArchive()
{
   resetTree();
}

ZipArchive::~ZipArchive()
{
   // Closing saves an archive that is open for writing, and the result is lost here. Call
   // closeArchive first to learn of a failure, or abandonArchive to drop the changes. Closing also
   // builds a fresh empty root, which is why mRoot is deleted after it.
   closeArchive();
   delete mRoot;
}

void ZipArchive::printError(const char* format, ...) const
{
   if (!smVerbose)
      return;
   va_list args;
   va_start(args, format);
   Log::printAtLevel(Log::Error, Log::General, format, args);
   va_end(args);
}

const char* ZipArchive::getFilename() const
{
   return mFilename ? mFilename : "<no filename>";
}

void ZipArchive::setFilename(const char* filename)
{
   // The copy is made before the old name is freed, so passing the archive's own current name
   // works.
   char* copy = filename ? Platform::strdup(filename) : nullptr;
   Platform::free(mFilename);
   mFilename = copy;
}

void ZipArchive::resetTree()
{
   // Every ZipEntry and every CentralDir pointer handed out earlier dies with the old root. The
   // file list only borrows the nodes, so it is emptied along with them.
   delete mRoot;
   mRoot = new ZipEntry(true);
   mRoot->mName = Platform::strdup("");
   mFileList.clear();
}

//-----------------------------------------------------------------------------
// Opening and closing

bool ZipArchive::openArchive(const char* filename, AccessMode mode)
{
   // This runs before the arguments are checked, so even a refused call closes the archive that
   // was open and, in a writing mode, saves it.
   closeArchive();
   if (mode < Read || mode > ReadWrite || !filename)
      return false;

   // Written archives are saves that cannot be cut: the file keeps its old
   // contents until closeArchive has written the whole new archive.
   mFileStream = new FileStream;
   // The cast passes the mode's number on unchanged, so Read and ReadWrite must have the same
   // values in both enums.
   const bool opened = mode == Write
                          ? mFileStream->openReplacing(filename, FileStream::Write)
                          : mFileStream->open(filename, FileStream::AccessMode(mode));
   if (!opened)
   {
      delete mFileStream;
      mFileStream = nullptr;
      return false;
   }
   // The name is set before the directory is read so that error messages can show it. It survives
   // the call below because mStream is null by now, and the stream overload closes only when
   // mStream is set.
   setFilename(filename);
   if (!openArchive(mFileStream, mode))
   {
      // Nothing was read or written: drop everything without writing.
      mFileStream->finish(false);
      // The failed call has already set mStream to null, so close skips both its flush and its own
      // finish(false); it is left to free the file stream and clear the name and the tree.
      mMode = Read;
      closeArchive();
      return false;
   }
   return true;
}

bool ZipArchive::openArchive(Stream* stream, AccessMode mode)
{
   if (mode < Read || mode > ReadWrite || !stream)
      return false;
   if (mStream)
      closeArchive();

   mStream = stream;
   mMode = mode;
   resetTree();
   bool ok = true;
   // Write starts with an empty tree and reads nothing. ReadWrite also takes an empty stream as a
   // new archive, but a stream with any bytes in it must hold a readable directory.
   if (mode == Read)
      ok = readCentralDirectory();
   else if (mode == ReadWrite)
      ok = stream->getStreamSize() == 0 || readCentralDirectory();
   if (!ok)
      mStream = nullptr;
   return ok;
}

bool ZipArchive::closeArchive()
{
   // True also when nothing was open; false comes only from a failed flushArchive.
   return close(true);
}

void ZipArchive::abandonArchive()
{
   close(false);
}

bool ZipArchive::close(bool write)
{
   // The order matters: open streams go first, since their layers still use the temporary files
   // and records, then the archive is written, and only then are the temporary files, the file
   // stream and the tree released.
   bool ok = true;
   if (mStream)
   {
      // Streams the caller did not close: read streams are simply dropped,
      // half-written entries are discarded.
      while (!mOpenStreams.empty())
      {
         const OpenStream open = mOpenStreams.last();
         mOpenStreams.popBack();
         bool clean = true;
         unwindChain(open.outer, &clean);
         if (open.writing)
         {
            // This temporary file is not in mTempFiles yet, because finishWrite alone puts it
            // there. It is therefore deleted here, after the layers above it have been detached
            // and before its record goes with the entry.
            delete static_cast<ZipTempStream*>(open.base);
            open.entry->mCD.mInternalFlags &= ~CentralDir::OpenForWrite;
            removeEntry(open.entry);
         }
         else if (open.entry->mOpenReaders > 0)
            open.entry->mOpenReaders--;
      }
      if (mMode != Read && write)
         ok = flushArchive();
      else if (mFileStream)
         mFileStream->finish(false);   // nothing written: a new archive's save is dropped
   }

   // Files are left here when flushArchive was skipped or returned early. They point at records
   // inside the tree, so they are deleted before resetTree.
   for (ZipTempStream* temp : mTempFiles)
      delete temp;
   mTempFiles.clear();
   delete mFileStream;
   mFileStream = nullptr;
   mStream = nullptr;
   mMode = Read;
   setFilename(nullptr);
   resetTree();
   return ok;
}

//-----------------------------------------------------------------------------
// The directory tree

bool ZipArchive::readCentralDirectory()
{
   resetTree();
   if (!EndOfCentralDir::findInStream(mStream) || !mEOCD.read(mStream))
   {
      printError("ZipArchive::readCentralDirectory - %s: Error reading central directory.", getFilename());
      return false;
   }
   // All entries must be in this one file, so the disk numbers have to agree and the count for
   // this disk has to equal the total.
   if (mEOCD.mDiskNum != mEOCD.mStartCDDiskNum || mEOCD.mNumEntriesInThisCD != mEOCD.mTotalEntries)
   {
      printError("ZipArchive::readCentralDirectory - %s: Zips that span multiple disks are not supported.",
                 getFilename());
      return false;
   }
   // An offset at or past the end cannot hold records. An archive without entries passes this
   // test, as there is nothing to read at the offset.
   if (mEOCD.mCDOffset >= mStream->getStreamSize() && mEOCD.mTotalEntries > 0)
   {
      printError("ZipArchive::readCentralDirectory - %s: Error reading central directory.", getFilename());
      return false;
   }
   if (!mStream->setPosition(mEOCD.mCDOffset))
      return false;

   for (U32 i = 0; i < mEOCD.mTotalEntries; i++)
   {
      CentralDir record;
      if (!record.read(mStream))
      {
         printError("ZipArchive::readCentralDirectory - %s: Error reading central directory.", getFilename());
         // Entries read before the bad record are dropped too, so a failure leaves an empty tree
         // and not half a directory.
         resetTree();
         return false;
      }
      insertEntry(record);
   }
   return true;
}

// Walks the path one part at a time, creates the directories that are missing and hangs a file
// node with a copy of the record under the last one. Returns null for a path that is empty or ends
// in a slash, since no file node is made then. A name that already exists gets a second node, not
// a replacement.
ZipArchive::ZipEntry* ZipArchive::insertEntry(const CentralDir& record)
{
   char* path = slashedCopy(record.getFilename());
   ZipEntry* node = mRoot;
   char* part = path;
   for (;;)
   {
      char* slash = std::strchr(part, '/');
      if (!slash)
         break;
      *slash = 0;
      // Empty parts are skipped, so a leading slash or a double one adds no level.
      if (*part)
      {
         ZipEntry* child = node->mChildren.find(part);
         // A file of the same name cannot hold children, so a directory node is then added beside
         // it.
         if (!child || !child->mIsDirectory)
         {
            child = new ZipEntry(true);
            child->mParent = node;
            child->mName = Platform::strdup(part);
            *slash = '/';
            // Cuts the path just after this slash for a moment, so the directory's record gets its
            // full name with the slash. For "a/b/c.txt" the two directories are named "a/" and
            // "a/b/". The byte after the slash always exists, if only as the terminator.
            const char saved = slash[1];
            slash[1] = 0;
            child->mCD.setFilename(path);
            slash[1] = saved;
            *slash = 0;
            node->mChildren.insert(part, child);
         }
         node = child;
      }
      *slash = '/';
      part = slash + 1;
   }

   ZipEntry* entry = nullptr;
   if (*part)   // a name ending in '/' is a directory record: nothing more
   {
      entry = new ZipEntry(false);
      entry->mParent = node;
      entry->mName = Platform::strdup(part);
      entry->mCD = record;
      node->mChildren.insert(part, entry);
      mFileList.pushBack(entry);
   }
   Platform::free(path);
   return entry;
}

// Follows the parts of the path down from the root and stops as soon as one is not found. The
// result may be a directory, so callers that want a file test mIsDirectory. An empty path or one
// of slashes alone ends at the root and gives null.
ZipArchive::ZipEntry* ZipArchive::findEntry(const char* filename) const
{
   if (!filename)
      return nullptr;
   char* path = slashedCopy(filename);
   ZipEntry* node = mRoot;
   char* part = path;
   while (node)
   {
      char* slash = std::strchr(part, '/');
      if (slash)
         *slash = 0;
      if (*part)
         node = node->mChildren.find(part);
      if (!slash)
         break;
      part = slash + 1;
   }
   Platform::free(path);
   return node == mRoot ? nullptr : node;
}

const CentralDir* ZipArchive::findFileInfo(const char* filename) const
{
   const ZipEntry* entry = findEntry(filename);
   return entry && !entry->mIsDirectory ? &entry->mCD : nullptr;
}

const CentralDir* ZipArchive::getFileEntry(U32 index) const
{
   // The index follows mFileList, which holds files only, in the order they were inserted. Entries
   // marked Deleted are still counted.
   return index < mFileList.size() ? &mFileList[index]->mCD : nullptr;
}

void ZipArchive::removeEntry(ZipEntry* entry)
{
   if (!entry || entry == mRoot)
      return;
   // A finished write has its temporary file tied to the entry by the record's address. It has to
   // go first, because its pointer would dangle once the entry is deleted.
   for (U32 i = 0; i < mTempFiles.size(); i++)
      if (mTempFiles[i]->getCentralDir() == &entry->mCD)
      {
         delete mTempFiles[i];
         mTempFiles.erase(i);
         break;
      }
   mFileList.remove(entry);

   // Names may repeat in an archive: take off the newer nodes of the name
   // until this one comes, then put the others back in their order.
   if (ZipEntry* parent = entry->mParent)
   {
      Vector<ZipEntry*> newer;
      while (ZipEntry* found = parent->mChildren.remove(entry->mName))
      {
         if (found == entry)
            break;
         newer.pushBack(found);
      }
      // The newest node was taken off first, so putting them back from the end restores the order.
      // With A, B and C added in that turn, removing A collects C and B, then inserts B and C
      // again.
      for (U32 i = newer.size(); i-- > 0;)
         parent->mChildren.insert(entry->mName, newer[i]);
   }
   delete entry;
}

ZipArchive::ZipEntry* ZipArchive::entryOfRecord(const CentralDir* record) const
{
   // Records are compared by address, so a copy of a CentralDir finds nothing.
   for (ZipEntry* entry : mFileList)
      if (&entry->mCD == record)
         return entry;
   return nullptr;
}

ZipTempStream* ZipArchive::findTempStream(const CentralDir* record) const
{
   // Knows only entries whose writing has finished; one still being written has its temporary file
   // in mOpenStreams.
   for (ZipTempStream* temp : mTempFiles)
      if (temp->getCentralDir() == record)
         return temp;
   return nullptr;
}

//-----------------------------------------------------------------------------
// Entry streams

Stream* ZipArchive::unwindChain(Stream* outer, bool* clean)
{
   // Takes the filter layers off from the outside in, deletes them and returns the first stream
   // that is not a filter, which is not deleted. The inner stream is fetched before detaching,
   // while the layer still has it. Detaching is what finishes deflated data, so succeeded is asked
   // only afterwards.
   Stream* stream = outer;
   while (FilterStream* layer = dynamic_cast<FilterStream*>(stream))
   {
      Stream* inner = layer->getInner();
      layer->detachStream();
      if (ZipSubWStream* deflater = dynamic_cast<ZipSubWStream*>(layer))
         if (!deflater->succeeded() && clean)
            *clean = false;
      delete layer;
      stream = inner;
   }
   return stream;
}

Stream* ZipArchive::openFile(const char* filename, AccessMode mode, bool encrypt)
{
   if (!mStream || !filename)
      return nullptr;

   if (mode == Read)
   {
      ZipEntry* entry = findEntry(filename);
      if (!entry || entry->mIsDirectory)
         return nullptr;
      Stream* stream = openFileForRead(&entry->mCD);
      if (stream)
      {
         // The entry is recorded so that closing the archive can unwind a stream the caller left
         // open. The reader count keeps the entry from being replaced while it is being read.
         mOpenStreams.pushBack({stream, entry, false, nullptr});
         entry->mOpenReaders++;
      }
      return stream;
   }
   if (mode == Write)
   {
      if (mMode == Read)
      {
         printError("ZipArchive::openFile - %s: File %s cannot be written: the archive is open for reading.",
                    getFilename(), filename);
         return nullptr;
      }
      ZipEntry* entry = findEntry(filename);
      if (entry && !entry->mIsDirectory)
      {
         if ((entry->mCD.mInternalFlags & CentralDir::OpenForWrite) || entry->mOpenReaders > 0)
         {
            printError("ZipArchive::openFile - File %s is already open", filename);
            return nullptr;
         }
         // The old version goes at once, together with its temporary file if it had one. It leaves
         // mFileList too, so flushArchive no longer copies it.
         removeEntry(entry);
      }
      return openFileForWrite(filename, Compressor::findCompressorByName("Deflate"), encrypt);
   }
   printError("ZipArchive::openFile - Files within zips can only be opened as read or write, but not both at the same time.");
   return nullptr;
}

// Builds the reading chain from the inside out: the archive or a temporary file, a decrypter if
// needed, the decompressor, and a ZipStatFilter on top. The stream is not entered in mOpenStreams
// here; openFile does that. Each failure after the decrypter is made must delete it, because
// nothing else owns it yet.
Stream* ZipArchive::openFileForRead(const CentralDir* record)
{
   // In Write mode nothing can be read back, not even entries that are already finished.
   if (!mStream || !record || mMode == Write)
      return nullptr;
   if (record->mInternalFlags & (CentralDir::Deleted | CentralDir::OpenForWrite))
      return nullptr;

   const char* name = record->getFilename() ? record->getFilename() : "";
   Stream* base = mStream;
   U32 dataStart = 0;
   U32 dataSize = 0;
   bool encrypted = false;

   if (record->mInternalFlags & CentralDir::Written)
   {
      // Written since the archive was opened: the data waits, unencrypted,
      // in its temporary file.
      ZipTempStream* temp = findTempStream(record);
      if (!temp)
      {
         printError("ZipArchive::openFile - %s: %s is dirty, but no temporary file found?", getFilename(), name);
         return nullptr;
      }
      if (!temp->rewind())
      {
         printError("ZipArchive::openFile - %s: %s is dirty, but could not rewind temporary file?", getFilename(), name);
         return nullptr;
      }
      base = temp;
      dataSize = temp->getStreamSize();
   }
   else
   {
      const U32 archiveSize = mStream->getStreamSize();
      if (record->mLocalHeadOffset >= archiveSize || !mStream->setPosition(record->mLocalHeadOffset))
      {
         printError("ZipArchive::openFile - %s: Could not locate local header for file %s", getFilename(), name);
         return nullptr;
      }
      FileHeader local;
      if (!local.read(mStream))
      {
         printError("ZipArchive::openFile - %s: Could not read local header for file %s", getFilename(), name);
         return nullptr;
      }
      dataStart = mStream->getPosition();
      // The size is taken from the directory record, because a local header may leave it out when
      // a data descriptor follows the data.
      dataSize = record->mCompressedSize;
      // The sum is made in 64 bits, since in 32 bits it could wrap and pass: a start of 100 and a
      // size of 4294967280 would give 84.
      if (U64(dataStart) + dataSize > archiveSize)
      {
         Log::errorf("ZipArchive::openFile - %s: File %s claims %u compressed bytes, more than the archive holds.",
                     getFilename(), name, dataSize);
         return nullptr;
      }
      encrypted = (record->mFlags & FlagEncrypted) != 0;
   }

   ZipCryptRStream* decrypter = nullptr;
   if (encrypted)
   {
      if (record->mCompressMethod == MethodAES)
      {
         Log::errorf("ZipArchive::openFile - %s: File %s is AES encrypted, but AES is not supported in this version.",
                     getFilename(), name);
         return nullptr;
      }
      if (!hasPassword())
      {
         Log::errorf("ZipArchive::openFile - %s: File %s is encrypted, but no zip password is set.", getFilename(), name);
         return nullptr;
      }
      decrypter = new ZipCryptRStream;
      decrypter->setPassword(getPassword());
      // The end lies in archive positions and still includes the encryption header, so it is
      // computed before dataSize is reduced below.
      decrypter->setEndPosition(dataStart + dataSize);
      if (!decrypter->attachStream(base))
      {
         delete decrypter;
         printError("ZipArchive::openFile - %s: Could not read local header for file %s", getFilename(), name);
         return nullptr;
      }
      base = decrypter;
      // The encryption header is counted in the compressed size but is not part of the compressed
      // data that the next layer reads.
      dataSize -= EncryptionHeaderSize;
   }

   // Readers size their memory by the entry's size: one the data cannot
   // give is refused here, before anything believes it.
   if (record->mCompressMethod == MethodDeflated && record->mUncompressedSize > ZipSubRStream::mostOutputOf(dataSize))
   {
      Log::errorf("ZipArchive::openFile - %s: File %s claims %u bytes, more than its %u compressed bytes can hold.",
                  getFilename(), name, record->mUncompressedSize, dataSize);
      // For an entry that is not encrypted the pointer is null, and deleting it does nothing.
      delete decrypter;
      return nullptr;
   }

   Compressor* compressor = Compressor::findCompressorByMethod(record->mCompressMethod);
   Stream* data = compressor ? compressor->createReadStream(*record, base, dataSize) : nullptr;
   if (!data)
   {
      if (!compressor)
         printError("ZipArchive::openFile - %s: Unsupported compression method (%d) for file %s", getFilename(),
                    record->mCompressMethod, name);
      delete decrypter;
      return nullptr;
   }

   // The outermost layer is a ZipStatFilter on every successful path; extractFile relies on this
   // when it casts the stream.
   ZipStatFilter* checked = new ZipStatFilter;
   checked->attachStream(data);
   checked->setExpected(record->mCRC32, record->mUncompressedSize);
   return checked;
}

// Written data runs through a ZipStatFilter and the compressor into a temporary file, and reaches
// the archive only in flushArchive. Encryption is merely noted in the flags here; writeTempEntry
// applies it later.
Stream* ZipArchive::openFileForWrite(const char* filename, Compressor* compressor, bool encrypt)
{
   if (!compressor)
      return nullptr;
   if (encrypt && !hasPassword())
   {
      Log::errorf("ZipArchive::openFile - %s: File %s cannot be encrypted: no zip password is set.", getFilename(),
                  filename);
      return nullptr;
   }

   CentralDir record;
   char* name = slashedCopy(filename);
   record.setFilename(name);
   Platform::free(name);
   // The entry must be in the tree before the streams are made, because they keep the address of
   // its record and not that of the local one.
   ZipEntry* entry = insertEntry(record);
   if (!entry)
      return nullptr;

   ZipTempStream* temp = new ZipTempStream(&entry->mCD);
   Stream* compressed = temp->openTemp() ? compressor->createWriteStream(entry->mCD, temp) : nullptr;
   if (!compressed)
   {
      // The temporary file goes before the entry, since it holds a pointer to the entry's record.
      delete temp;
      removeEntry(entry);
      return nullptr;
   }

   ZipStatFilter* counted = new ZipStatFilter(&entry->mCD);
   counted->attachStream(compressed);
   // Until closeFile clears this flag, the entry can be neither read nor opened again, and
   // flushArchive passes over it.
   entry->mCD.mInternalFlags |= CentralDir::OpenForWrite;
   entry->mCD.mCompressMethod = compressor->getMethod();
   if (encrypt)
      entry->mCD.mFlags |= FlagEncrypted;
   mOpenStreams.pushBack({counted, entry, true, temp});
   return counted;
}

bool ZipArchive::closeFile(Stream* stream)
{
   if (!stream)
      return false;
   for (U32 i = 0; i < mOpenStreams.size(); i++)
   {
      if (mOpenStreams[i].outer != stream)
         continue;
      // A copy, because erasing the element would leave a reference to it pointing at something
      // else.
      const OpenStream open = mOpenStreams[i];
      mOpenStreams.erase(i);
      bool clean = true;
      unwindChain(stream, &clean);
      if (!open.writing)
      {
         if (open.entry->mOpenReaders > 0)
            open.entry->mOpenReaders--;
         return true;
      }
      ZipTempStream* temp = static_cast<ZipTempStream*>(open.base);
      open.entry->mCD.mInternalFlags &= ~CentralDir::OpenForWrite;
      // Tested only after the chain is unwound, since the last compressed bytes are written during
      // that step and may fail too. On failure the entry disappears completely, so no damaged data
      // gets into the archive.
      if (!clean || !temp->flush() || temp->getStatus() == Stream::IOError || temp->getStatus() == Stream::UnknownError)
      {
         delete temp;
         removeEntry(open.entry);
         return false;
      }
      finishWrite(temp);
      return true;
   }
   // A chain from openFileForRead.
   bool clean = true;
   unwindChain(stream, &clean);
   return true;
}

void ZipArchive::finishWrite(ZipTempStream* temp)
{
   CentralDir* record = temp->getCentralDir();
   // The temporary file holds the data unencrypted, so the header that writeTempEntry will put
   // before it is added here. The sizes must be right by now, as the local header is written ahead
   // of the data.
   record->mCompressedSize = temp->getStreamSize();
   if (record->mFlags & FlagEncrypted)
      record->mCompressedSize += EncryptionHeaderSize;
   record->mInternalFlags = (record->mInternalFlags & ~CentralDir::OpenForWrite) | CentralDir::Written;
   record->mVersionMadeBy = VersionMadeByEngine;
   record->mExtractVersion = VersionNeededEngine;
   currentDosTime(&record->mModTime, &record->mModDate);
   // From here on the archive owns the temporary file, and findTempStream can find it for reading
   // the entry back.
   mTempFiles.pushBack(temp);
}

//-----------------------------------------------------------------------------
// Whole-archive operations

bool ZipArchive::deleteFile(const char* filename)
{
   if (!mStream || (mMode != Write && mMode != ReadWrite))
      return false;
   ZipEntry* entry = findEntry(filename);
   if (!entry || entry->mIsDirectory)
      return false;
   // The entry is only marked: it stays in the tree and the file list, can no longer be opened for
   // reading, and is left out when the archive is written.
   entry->mCD.mInternalFlags |= CentralDir::Deleted;
   return true;
}

bool ZipArchive::extractFile(const char* filename, const char* destination, bool* crcFailed)
{
   if (crcFailed)
      *crcFailed = false;
   ResourceManager* resources = ResourceManager::get();
   if (!resources || !destination)
      return false;
   Stream* source = openFile(filename, Read);
   if (!source)
      return false;

   FileStream output;
   bool ok = resources->openForWrite(output, destination, FileStream::Write);
   if (ok)
   {
      // The whole entry has to pass through the filter before the checksum can be judged, so the
      // mismatch is asked for after the copy.
      ok = output.copyFrom(source) && output.flush();
      ZipStatFilter* checked = static_cast<ZipStatFilter*>(source);
      if (checked->crcMismatch())
      {
         if (crcFailed)
            *crcFailed = true;
         printError("ZipArchive::extractFile - CRC failure extracting file %s", filename);
         ok = false;
      }
   }
   closeFile(source);
   output.close();
   return ok;
}

bool ZipArchive::addFile(const char* source, const char* filename, bool replace, bool encrypt)
{
   ResourceManager* resources = ResourceManager::get();
   if (!resources || !mStream)
      return false;
   if (!replace)
   {
      // An entry marked Deleted counts as absent, so its name can be used again without replace.
      const ZipEntry* existing = findEntry(filename);
      if (existing && !existing->mIsDirectory && !(existing->mCD.mInternalFlags & CentralDir::Deleted))
         return false;
   }
   // The source is opened before the entry, so a missing source leaves an existing entry of that
   // name in place.
   Stream* input = resources->openStreamByName(source);
   if (!input)
      return false;
   Stream* entry = openFile(filename, Write, encrypt);
   bool ok = false;
   if (entry)
   {
      ok = entry->copyFrom(input);
      // closeFile stands first so that it runs even when the copy has failed.
      ok = closeFile(entry) && ok;
   }
   resources->closeStream(input);
   return ok;
}

bool ZipArchive::copyEntry(Stream* output, CentralDir& record)
{
   // Kept entries are copied as they are, without recompression; the local
   // header is written from the directory record, which is what holds the
   // sizes when an entry was made with a data descriptor.
   const U32 archiveSize = mStream->getStreamSize();
   FileHeader local;
   if (record.mLocalHeadOffset >= archiveSize || !mStream->setPosition(record.mLocalHeadOffset) ||
       !local.read(mStream))
      return false;
   const U32 dataStart = mStream->getPosition();
   if (U64(dataStart) + record.mCompressedSize > archiveSize)
      return false;

   // The offset is changed in the record itself, because flushArchive writes the directory from
   // these records afterwards. The old offset has been used by now and is no longer needed.
   record.mLocalHeadOffset = output->getPosition();
   FileHeader header;
   header = record;
   if (!header.write(output) || !mStream->setPosition(dataStart) ||
       !copyBytes(mStream, output, record.mCompressedSize))
      return false;
   // The flag is carried over into the new header, so the descriptor it announces must follow the
   // data.
   if (record.mFlags & FlagDataDescriptor)
      return output->writeU32(DataDescriptorSignature) && output->writeU32(record.mCRC32) &&
             output->writeU32(record.mCompressedSize) && output->writeU32(record.mUncompressedSize);
   return true;
}

// Writes the local header and then the data of one finished entry. The new offset goes into the
// record for the directory, as in copyEntry.
bool ZipArchive::writeTempEntry(Stream* output, ZipTempStream* temp)
{
   CentralDir* record = temp->getCentralDir();
   record->mLocalHeadOffset = output->getPosition();
   FileHeader header;
   header = *record;
   const U32 dataSize = temp->getStreamSize();
   if (!header.write(output) || !temp->rewind())
      return false;
   if (!(record->mFlags & FlagEncrypted))
      return copyBytes(temp, output, dataSize);

   // The CRC is known now, so the header's check byte can be its top byte.
   ZipCryptWStream encrypter;
   encrypter.setPassword(getPassword());
   encrypter.attachStream(output);
   const bool ok = encrypter.writeHeader(record->mCRC32) && copyBytes(temp, &encrypter, dataSize);
   encrypter.detachStream();
   return ok;
}

// Writes the kept entries, then the new ones, then the directory and its end record. The directory
// comes after all the data because the offsets are known only then.
bool ZipArchive::flushArchive()
{
   if (mMode == Read)
      return true;
   // Replacing needs a file name, so an archive opened for ReadWrite on a caller's stream cannot
   // be saved.
   if (mMode == ReadWrite && !mFilename)
      return false;

   // ReadWrite: the new archive is a save of its own, made from an empty
   // file beside the old one, which stays untouched until the new one is
   // complete.
   FileStream newFile;
   Stream* output = mStream;
   if (mMode == ReadWrite)
   {
      if (!newFile.openReplacing(mFilename, FileStream::Write))
      {
         printError("ZipArchive::flushArchive - %s: could not create the new archive.", getFilename());
         return false;
      }
      output = &newFile;
   }

   bool ok = true;
   for (ZipEntry* entry : mFileList)
   {
      CentralDir& record = entry->mCD;
      // Written entries follow from their temporary files below. In Write mode the entries come
      // from openFileForWrite, so none is copied and mStream, here the output, is never read.
      if (record.mInternalFlags & (CentralDir::Deleted | CentralDir::Written | CentralDir::OpenForWrite))
         continue;
      if (!copyEntry(output, record))
      {
         printError("ZipArchive::flushArchive - %s: could not copy %s.", getFilename(), record.getFilename());
         ok = false;
         break;
      }
   }
   for (U32 i = 0; ok && i < mTempFiles.size(); i++)
      if (!(mTempFiles[i]->getCentralDir()->mInternalFlags & CentralDir::Deleted))
         ok = writeTempEntry(output, mTempFiles[i]);
   // The temporary files go whether or not the writing worked.
   for (ZipTempStream* temp : mTempFiles)
      delete temp;
   mTempFiles.clear();

   U32 count = 0;
   const U32 directoryStart = output->getPosition();
   for (U32 i = 0; ok && i < mFileList.size(); i++)
   {
      const CentralDir& record = mFileList[i]->mCD;
      // Written entries are included this time, since their data is in the output by now.
      if (record.mInternalFlags & (CentralDir::Deleted | CentralDir::OpenForWrite))
         continue;
      // The end record counts in 16 bits. The test comes before the write, so 65535 entries fit
      // and the next one fails the save.
      if (count == 0xFFFF)
      {
         printError("ZipArchive::flushArchive - %s: more than 65535 entries.", getFilename());
         ok = false;
         break;
      }
      ok = record.write(output);
      count++;
   }
   if (ok)
   {
      mEOCD.mDiskNum = 0;
      mEOCD.mStartCDDiskNum = 0;
      mEOCD.mNumEntriesInThisCD = U16(count);
      mEOCD.mTotalEntries = U16(count);
      mEOCD.mCDOffset = directoryStart;
      // Measured before the end record is written, so it covers the directory alone: from 5000 to
      // 5300 gives 300.
      mEOCD.mCDSize = output->getPosition() - directoryStart;
      ok = mEOCD.write(output);
   }

   // A file opened by name takes the new contents only if everything succeeded; on a caller's
   // stream, what was written stays there either way.
   if (mMode == Write)
      return mFileStream ? mFileStream->finish(ok) : ok;

   // The kept entries are copied: the old archive is no longer read.
   if (mFileStream)
      mFileStream->close();
   // The rename replaces the old archive in one step: there is never a
   // moment without a complete archive under its name.
   ok = newFile.finish(ok);
   // Reached for earlier failures too, as finish was handed the result so far.
   if (!ok)
      printError("ZipArchive::flushArchive - %s: could not replace the archive.", getFilename());
   return ok;
}

} // namespace Zip
