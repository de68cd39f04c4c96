// zipArchive.h -- zip archives: the directory tree, reading entries, writing new entries and rewriting the archive.
#pragma once

#include "core/stringHashMap.h"
#include "core/vector.h"
#include "core/zip/zipHeaders.h"

class FileStream;
class Stream;

namespace Zip
{
   class Compressor;
   class ZipTempStream;

   /// A zip archive opened on a file or a stream.
   ///
   /// Reading: openArchive reads the end record and the central directory
   /// once and builds a tree of the entries; entries are then read through
   /// openFile / openFileForRead, stored or deflated, optionally under the
   /// traditional encryption with the module's password (zipCryptStream.h).
   /// Every entry stream checks the CRC-32 when the data is read from start
   /// to end: a mismatch fails the last read with IOError.
   ///
   /// Writing (modes Write and ReadWrite): an entry opened for writing is
   /// deflated into a temporary file; closing its stream stores it in the
   /// archive's list.  Nothing reaches the archive file until closeArchive,
   /// and an archive opened by name is written as a save that cannot be cut
   /// (FileStream::openReplacing): a new file beside it, started empty, that
   /// replaces the original only once complete.  In ReadWrite mode the kept
   /// entries are copied into it without recompression.
   /// Encrypted entries are encrypted while they are copied into the archive,
   /// when their CRC is known, so that the header's check byte is the top
   /// byte of the CRC as other zip tools expect.
   ///
   /// Messages (error level) are printed only while isVerbose() is set,
   /// except those about AES, a missing password and an entry whose sizes
   /// its archive cannot hold (more compressed bytes than the archive has
   /// after the header, or more bytes than deflate can make of them), which
   /// are always printed: such entries do not open.
   ///
   /// Main thread only.
   class ZipArchive
   {
   public:
      enum AccessMode
      {
         Read      = 0,
         Write     = 1,
         ReadWrite = 2,
      };

      /// A node of the directory tree.  The root is a directory with an
      /// empty name; a directory node's record carries the directory's path.
      /// Children are found by name, letter case counting.
      struct ZipEntry
      {
         /// Directories get 64 buckets for their children, files none.
         explicit ZipEntry(bool directory) : mIsDirectory(directory), mChildren(directory ? 64 : 0, true) {}
         ~ZipEntry();
         ZipEntry(const ZipEntry&) = delete;
         ZipEntry& operator=(const ZipEntry&) = delete;

         ZipEntry*                 mParent = nullptr;
         char*                     mName = nullptr;   ///< heap copy; "" for the root
         bool                      mIsDirectory;
         CentralDir                mCD;
         StringHashMap<ZipEntry*>  mChildren;         ///< owned
         U32                       mOpenReaders = 0;  ///< read streams handed out by openFile
      };

      ZipArchive();
      /// Closes the archive (closeArchive).
      virtual ~ZipArchive();
      ZipArchive(const ZipArchive&) = delete;
      ZipArchive& operator=(const ZipArchive&) = delete;

      /// Verbose messages of every archive ($Pref::Zip::Verbose, bound to smVerbose).
      static void setVerbose(bool verbose) { smVerbose = verbose; }
      static bool isVerbose() { return smVerbose; }
      static bool smVerbose;

      /// Closes whatever was open, opens a FileStream on the file in the same
      /// mode, keeps the name and opens the archive on that stream.  Any
      /// failure closes again and returns false.
      virtual bool openArchive(const char* filename, AccessMode mode = Read);
      /// Opens on a stream the caller keeps alive (and deletes) until the
      /// archive is closed.
      ///   Read: the central directory must read.
      ///   Write: an empty tree; the stream is written at closeArchive.
      ///   ReadWrite: an empty stream opens as an empty archive; a stream
      ///     with data must hold a readable central directory, so a file that
      ///     is not a zip archive is never replaced by an empty one.
      virtual bool openArchive(Stream* stream, AccessMode mode = Read);
      /// Writes the archive in Write and ReadWrite mode (flushArchive), then
      /// closes the stream entries still open (pointers to them become
      /// invalid), removes temporary files and empties the tree.  Returns the
      /// result of writing (true when nothing had to be written).
      virtual bool closeArchive();
      /// Closes like closeArchive without writing anything: the entries
      /// written since the open are dropped with their temporary files, and
      /// the archive file keeps what it held before.
      void abandonArchive();

      /// Read (mode Read): the entry's data, or null.  Write: a stream into a
      /// new entry of that name (replacing any entry of that name when the
      /// archive is written), deflated, encrypted when encrypt is set; null in
      /// a Read-mode archive, for an entry already open for writing or being
      /// read.  ReadWrite: refused with a message.  '\' in names reads as '/'.
      /// Close the stream with closeFile.
      virtual Stream* openFile(const char* filename, AccessMode mode = Read, bool encrypt = false);
      /// Closes a stream from openFile or openFileForRead: its filter layers
      /// are detached and deleted from the outside in; a written entry is
      /// then stored in the archive's list.  Returns false when a written
      /// entry could not be completed (it is dropped).
      virtual bool closeFile(Stream* stream);

      /// The data of one record of this archive, or null (messages above).
      /// The result is a chain of filter layers over a stream the archive
      /// owns; delete it with closeFile (or by detaching and deleting each
      /// FilterStream layer, as the resource manager does).
      Stream* openFileForRead(const CentralDir* record);

      /// The record of a file (not directory) entry, or null.
      const CentralDir* findFileInfo(const char* filename) const;
      /// The node of a path, or null ('\' read as '/').
      ZipEntry* findEntry(const char* filename) const;

      /// Copies an entry into a file opened through the resource manager (so
      /// the write rule applies).  False when the entry is missing, the file
      /// cannot be written or the copy fails; crcFailed (optional) is set when
      /// the data did not match its CRC.
      bool extractFile(const char* filename, const char* destination, bool* crcFailed = nullptr);
      /// Copies a file known to the resource manager into a new entry.  False
      /// when replace is false and a live entry of that name exists, when the
      /// source cannot be opened or the copy fails.
      bool addFile(const char* source, const char* filename, bool replace = true, bool encrypt = false);
      /// Write and ReadWrite mode: flags the entry deleted; it is left out
      /// when the archive is written.  False otherwise or when missing.
      bool deleteFile(const char* filename);

      /// The file entries in directory order (deleted ones included; check
      /// their record's Deleted flag).
      const Vector<ZipEntry*>& getFileList() const { return mFileList; }
      U32 getFileEntryCount() const { return mFileList.size(); }
      /// The record of file index, or null past the end.
      const CentralDir* getFileEntry(U32 index) const;

      /// Detaches and deletes the filter layers of a stream chain from the
      /// outside in and returns the innermost stream, which is not a filter
      /// and is left alone.  clean (optional) turns false when a layer could
      /// not finish what was written through it.
      static Stream* unwindChain(Stream* outer, bool* clean = nullptr);

      /// The kept name, or "<no filename>".
      const char* getFilename() const;
      void setFilename(const char* filename);
      AccessMode getMode() const { return mMode; }
      bool isOpen() const { return mStream != nullptr; }
      const EndOfCentralDir& getEndOfCentralDir() const { return mEOCD; }

   private:
      struct OpenStream
      {
         Stream*   outer;
         ZipEntry* entry;
         bool      writing;
         Stream*   base;       ///< for writing: the temporary stream
      };

      /// closeArchive (write true) or abandonArchive.
      bool close(bool write);
      bool readCentralDirectory();
      void resetTree();
      /// Enters a record into the tree (directory records are dropped) and
      /// returns its file node, or null.
      ZipEntry* insertEntry(const CentralDir& record);
      /// Takes a file node out of the tree and the list, with its temporary stream.
      void removeEntry(ZipEntry* entry);
      Stream* openFileForWrite(const char* filename, Compressor* compressor, bool encrypt);
      ZipEntry* entryOfRecord(const CentralDir* record) const;
      ZipTempStream* findTempStream(const CentralDir* record) const;
      void finishWrite(ZipTempStream* temp);

      bool flushArchive();
      bool copyEntry(Stream* output, CentralDir& record);
      bool writeTempEntry(Stream* output, ZipTempStream* temp);
      void printError(const char* format, ...) const;

      Stream*                 mStream = nullptr;       ///< the archive stream (owned when mFileStream)
      FileStream*             mFileStream = nullptr;   ///< when opened by name
      AccessMode              mMode = Read;
      EndOfCentralDir         mEOCD;
      ZipEntry*               mRoot = nullptr;
      Vector<ZipEntry*>       mFileList;
      char*                   mFilename = nullptr;
      Vector<ZipTempStream*>  mTempFiles;              ///< finished entries, in closing order
      Vector<OpenStream>      mOpenStreams;
   };
} // namespace Zip
