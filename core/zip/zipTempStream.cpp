// zipTempStream.cpp -- temporary files of written zip entries.
#include "core/zip/zipTempStream.h"

#include "platform/platformPaths.h"

namespace Zip
{

ZipTempStream::~ZipTempStream()
{
   close();
}

bool ZipTempStream::openTemp()
{
   close();
   // FileStream::open closes first, through our close, which forgets mPath:
   // the path is kept only once the file is open, so that closing removes it.
   StringTableEntry path = Platform::newTempFileName();
   if (!path || !*path || !FileStream::open(path, ReadWrite))
      return false;
   mPath = path;
   return true;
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
