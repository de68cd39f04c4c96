// platformFile.h -- one open file of the operating system, with the stream status model.
#pragma once

#include "platform/types.h"

/// An open file.  Never throws: every operation records its outcome in the
/// status and returns it.  Every operation except closeHandle is a no-op on a
/// file in an error state (reads also on EOS).
///
/// Paths use "/"; a "\" is taken for a separator as well.  The name is looked
/// up without regard to letter case (the real on-disk spelling is what gets
/// opened, see Platform::resolveOnDiskPath); only plain files open.
class File
{
public:
   /// The same values as Stream::Status, so that a FileStream copies them one to one.
   enum Status : U32
   {
      Ok           = 0,
      IOError      = 1, ///< missing, unreadable or unwritable file, disk full
      EOS          = 2, ///< end of file reached
      IllegalCall  = 3,
      Closed       = 4,
      UnknownError = 5,
   };

   enum Capability : U32
   {
      FileRead  = 1,
      FileWrite = 2,
   };

   /// Open modes:
   ///   mode         access       creation                        capabilities
   ///   Read         read         must exist                      FileRead
   ///   Write        write        created or emptied              FileWrite
   ///   ReadWrite    read, write  opened or created               FileRead|FileWrite
   ///   WriteAppend  write        opened or created, position 0   FileWrite
   ///                             (the stream layer moves to the end)
   ///   ReadWriteNew read, write  created; fails when the name      FileRead|FileWrite
   ///                             exists in any form (a link too),
   ///                             readable by the owner only, held
   ///                             under an exclusive lock while open
   /// ReadWriteNew is for temporary files in shared folders: nobody can
   /// slip a file or link in under the name between choosing and opening it,
   /// and a sweep of stale temporary files (Platform::removeStaleTempFiles)
   /// leaves a file alone while its lock is held.
   enum AccessMode : U32
   {
      Read         = 0,
      Write        = 1,
      ReadWrite    = 2,
      WriteAppend  = 3,
      ReadWriteNew = 4,
   };

   /// Longest path openPath accepts; longer ones fail with IOError.
   static constexpr U32 MaxPathLength = 2047;

   File() = default;
   virtual ~File();
   File(const File&) = delete;
   File& operator=(const File&) = delete;

   Status getStatus() const { return mStatus; }
   bool hasCapability(Capability capability) const { return (mCapabilities & capability) != 0; }

   /// Closes an open file first.  Ok with the mode's capabilities, or the
   /// error status (a missing file for Read, a folder or device: IOError).
   Status openPath(const char* path, AccessMode mode);

   /// Only when Ok (count 0: Ok, nothing read).  Ok when all count bytes came,
   /// EOS when fewer; bytesRead (optional) receives the count that came.
   Status readBytes(U32 count, char* buffer, U32* bytesRead = nullptr);
   /// Only when Ok or EOS (count 0: nothing written).  Ok, or the error.
   Status writeBytes(U32 count, const char* buffer, U32* bytesWritten = nullptr);
   /// Only when Ok or EOS.  Absolute from the start, or relative to the current
   /// position (the position taken as a signed offset).  Afterwards Ok before
   /// the end of the file, EOS at or past it.
   Status seekTo(U32 position, bool absolute = true);
   /// Current position; 0 when closed.
   U32 tell() const;
   /// Size in bytes, all 64 bits of it: files of 4 GiB and more exist, and
   /// a size cut to 32 bits would read such a file as a small one.  0 unless
   /// the status is Ok or EOS.
   U64 byteSize() const;
   /// Closed at once when already closed; otherwise closes the file.
   Status closeHandle();

   /// Forces what was written onto the disk (fsync).  Only when Ok or EOS;
   /// the status unchanged, or the error.
   Status syncToDisk();
   /// Gives the open file the access rights of the file at path, or the
   /// usual rights of a new file (as the creation mask allows) when path
   /// names no file.  Used before a file replaces another.  Only when Ok or
   /// EOS; the status unchanged, or the error.
   Status takePermissionsOf(const char* path);

   /// Test switch, standing in for a full disk: once `bytes` more bytes
   /// have been written through any File, every further write fails with
   /// IOError after writing what still fitted.  NoWriteLimit turns it off.
   static constexpr U64 NoWriteLimit = ~U64(0);
   static void limitWritesForTests(U64 bytes);

   /// Hears of every file that comes to be written, by its on-disk path:
   /// each one openPath opens in a writing mode (ReadWriteNew excepted: a
   /// temporary file is nobody's file) and each one a save names through
   /// noteWritten.  The resource manager listens, so that whatever the
   /// engine writes is found from the moment it is opened.  Called on the
   /// thread that opened the file; null: nobody listens.
   typedef void (*WriteListener)(const char* path);
   static void setWriteListener(WriteListener listener);
   /// Tells the listener that path names a file being (or just) written,
   /// for files that come to be other than through openPath (a save put in
   /// place by a rename).
   static void noteWritten(const char* path);

private:
   /// Maps errno: missing file or folder, too many open files, bad handle,
   /// access denied, read-only system, disk full, I/O failure, or a name
   /// already taken (ReadWriteNew) give IOError;
   /// anything else UnknownError.  Records and returns it.
   Status statusFromLastError();

   S32    mHandle = -1;      ///< the file descriptor; -1 while closed
   Status mStatus = Closed;
   U32    mCapabilities = 0;
};
