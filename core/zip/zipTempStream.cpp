// zipTempStream.cpp -- temporary files of written zip entries.
#include "core/zip/zipTempStream.h"

#include "core/vector.h"
#include "platform/platformPaths.h"

namespace Zip
{

namespace
{
   /// Every ZipTempStream alive.
   Vector<ZipTempStream*>& liveStreams()
   {
      static Vector<ZipTempStream*> streams;
      return streams;
   }
}

ZipTempStream::ZipTempStream(CentralDir* record)
   : mRecord(record)
{
   liveStreams().pushBack(this);
}

ZipTempStream::~ZipTempStream()
{
   close();
   liveStreams().remove(this);
}

void ZipTempStream::removeAllFiles()
{
   for (ZipTempStream* stream : liveStreams())
      if (stream->mPath)
      {
         Platform::removePath(stream->mPath);
         stream->mPath = nullptr;
      }
}

bool ZipTempStream::openTemp()
{
   close();
   // The name is free when drawn, but the folder is shared: the file is
   // created only if nothing took the name since, else another is drawn.
   for (U32 attempt = 0; attempt < 16; attempt++)
   {
      StringTableEntry path = Platform::newTempFileName();
      if (path && *path && FileStream::open(path, ReadWriteNew))
      {
         mPath = path;
         return true;
      }
   }
   mPath = nullptr;
   return false;
}

void ZipTempStream::close()
{
   FileStream::close();
   if (mPath)
   {
      Platform::removePath(mPath);
      mPath = nullptr;
   }
}

bool ZipTempStream::rewind()
{
   if (getStatus() == Closed)
      return false;
   if (!flush())
      return false;
   setPosition(0);
   return getStatus() == Ok || (getStatus() == EOS && getStreamSize() == 0);
}

} // namespace Zip
