// zipHeaders.h -- the three record kinds of a zip archive: local header, central directory record, end record.
#pragma once

#include "platform/types.h"

class Stream;

/// Zip archives in the PKWARE format.  Integers are little-endian.
///
/// Local file header (before each entry's data):
///   offset size field
///    0      4   signature 0x04034b50
///    4      2   version needed to extract       (20 for new entries)
///    6      2   general purpose flags           (bit 0 encrypted, bit 3 data descriptor follows)
///    8      2   compression method              (0 stored, 8 deflated, 99 AES)
///   10      2   modification time, MS-DOS form  (seconds/2 bits 0-4, minutes 5-10, hours 11-15)
///   12      2   modification date, MS-DOS form  (day 0-4, month 1-12 5-8, years since 1980 9-15)
///   14      4   CRC-32 of the uncompressed data
///   18      4   compressed size                 (including the 12-byte encryption header)
///   22      4   uncompressed size
///   26      2   file name length n
///   28      2   extra field length m            (written 0)
///   30      n   file name
///   30+n    m   extra field: records of U16 id, U16 size, data (skipped, never written)
///
/// Central directory record (one per entry, after all the data):
///    0      4   signature 0x02014b50
///    4      2   version made by                 (14 for new entries)
///    6      2   version needed
///    8     16   flags, method, time, date, CRC-32, compressed and uncompressed size (as above)
///   28      2   file name length n
///   30      2   extra field length m            (written 0)
///   32      2   file comment length k
///   34      2   disk number start
///   36      2   internal attributes
///   38      4   external attributes
///   42      4   offset of the local header
///   46  n+m+k   file name, extra field (skipped when read, dropped when written), comment
///
/// End of central directory record (last in the file):
///    0      4   signature 0x06054b50
///    4      2   number of this disk             (written 0)
///    6      2   disk holding the central directory (written 0)
///    8      2   entries on this disk
///   10      2   total entries
///   12      4   central directory size
///   16      4   central directory offset
///   20      2   comment length k
///   22      k   comment
namespace Zip
{
   enum : U32
   {
      LocalHeaderSignature      = 0x04034b50,
      CentralDirSignature       = 0x02014b50,
      EndOfCentralDirSignature  = 0x06054b50,
      DataDescriptorSignature   = 0x08074b50,
   };

   enum : U16
   {
      FlagEncrypted      = 1 << 0,
      FlagDataDescriptor = 1 << 3,

      MethodStored   = 0,
      MethodDeflated = 8,
      MethodAES      = 99,

      VersionMadeByEngine = 14,
      VersionNeededEngine = 20,
   };

   /// Size of the traditional encryption header in front of encrypted data.
   constexpr U32 EncryptionHeaderSize = 12;

   /// Reads exactly size bytes (false when fewer came or the stream failed).
   bool readExact(Stream* stream, U32 size, void* buffer);
   /// Reads and discards size bytes; false when fewer came.
   bool skipBytes(Stream* stream, U32 size);

   /// The fields shared by the local header and the central record.  Owns
   /// its file name (heap text, "" when none).
   class FileHeader
   {
   public:
      FileHeader();
      virtual ~FileHeader();
      FileHeader(const FileHeader& other);
      FileHeader& operator=(const FileHeader& other);

      /// Reads a local header at the stream's position, skipping the extra
      /// field: the stream is left at the entry's data.  False on a wrong
      /// signature or a short read.
      bool read(Stream* stream);
      /// Writes a local header with these fields and no extra field.
      bool write(Stream* stream) const;

      void setFilename(const char* name);
      const char* getFilename() const { return mFilename; }
      /// Bytes a local header with this name takes.
      U32 getLocalHeaderSize() const;

      U16 mExtractVersion = VersionNeededEngine;
      U16 mFlags = 0;
      U16 mCompressMethod = MethodStored;
      U16 mModTime = 0;
      U16 mModDate = 0;
      U32 mCRC32 = 0;
      U32 mCompressedSize = 0;
      U32 mUncompressedSize = 0;

   protected:
      char* mFilename;
   };

   /// One central directory record, plus the archive's own bookkeeping flags.
   class CentralDir : public FileHeader
   {
   public:
      /// The archive's flags of an entry (never stored in the file).
      enum InternalFlags : U32
      {
         Written      = 1,  ///< new data waits in a temporary file
         Deleted      = 4,  ///< dropped when the archive is written
         OpenForWrite = 8,  ///< a write stream is open on it
      };

      CentralDir();
      ~CentralDir() override;
      CentralDir(const CentralDir& other);
      CentralDir& operator=(const CentralDir& other);

      /// Reads a record at the stream's position.  A record of a method other
      /// than stored whose sizes are both 0 is taken for a stored one.
      bool read(Stream* stream);
      /// Writes the record without extra field, keeping the comment.
      bool write(Stream* stream) const;

      void setComment(const char* comment);
      const char* getComment() const { return mComment; }

      U16 mVersionMadeBy = VersionMadeByEngine;
      U16 mDiskNumStart = 0;
      U16 mInternalFileAttr = 0;
      U32 mExternalFileAttr = 0;
      U32 mLocalHeadOffset = 0;
      U32 mInternalFlags = 0;

   private:
      char* mComment;
   };

   /// The end record.  Owns its comment.
   class EndOfCentralDir
   {
   public:
      static constexpr U32 RecordSize = 22;

      EndOfCentralDir();
      ~EndOfCentralDir();
      EndOfCentralDir(const EndOfCentralDir&) = delete;
      EndOfCentralDir& operator=(const EndOfCentralDir&) = delete;

      /// Finds the record: first right before the end (no comment), then
      /// backwards through the last 64 KB + 22 bytes for a signature whose
      /// record and comment fit inside the stream, so that every legal
      /// comment is found and a signature inside entry data is not taken for
      /// the record.  Found: the stream stands at the record, true.
      /// Otherwise the old position is restored, false.
      static bool findInStream(Stream* stream);

      /// Reads the record at the stream's position, comment included.
      bool read(Stream* stream);
      bool write(Stream* stream) const;

      void setComment(const char* comment, U16 length);
      const char* getComment() const { return mComment; }

      U16 mDiskNum = 0;
      U16 mStartCDDiskNum = 0;
      U16 mNumEntriesInThisCD = 0;
      U16 mTotalEntries = 0;
      U32 mCDSize = 0;
      U32 mCDOffset = 0;
      U16 mCommentSize = 0;

   private:
      char* mComment;   ///< mCommentSize bytes plus a NUL; null when none
   };
} // namespace Zip
