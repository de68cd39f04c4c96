// zipTempStream.h -- the temporary file that holds one written zip entry until the archive is written.
#pragma once

#include "core/fileStream.h"

namespace Zip
{
   class CentralDir;

   /// A read-write temporary file (Platform::newTempFileName) holding the
   /// compressed data of one entry written into an archive.  It belongs to
   /// the archive, which keeps it until the archive is written or closed;
   /// closing removes the file.  The file stays locked while open, so that
   /// a start-up sweep (Platform::removeStaleTempFiles) takes only files of
   /// runs that have ended.  Main thread only.
   class ZipTempStream : public FileStream
   {
   public:
      explicit ZipTempStream(CentralDir* record);
      /// Closes and removes the file.
      ~ZipTempStream() override;

      /// Removes the files of every temporary stream still alive (archives
      /// left open at shutdown); the streams stay usable while open.
      static void removeAllFiles();

      /// Opens a new temporary file; false when none could be made.
      bool openTemp();
      /// Flushes and closes; the file is removed.
      void close() override;
      /// Back to the start for reading the data again; false when the file
      /// is not open or the move fails.
      bool rewind();

      CentralDir* getCentralDir() const { return mRecord; }
      void        setCentralDir(CentralDir* record) { mRecord = record; }
      const char* getPath() const { return mPath; }

   private:
      CentralDir* mRecord;
      const char* mPath = nullptr;   ///< interned; null while no file was made
   };
} // namespace Zip
