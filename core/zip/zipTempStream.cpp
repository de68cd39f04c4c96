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
   mPath = Platform::newTempFileName();
   if (!mPath || !*mPath || !FileStream::open(mPath, ReadWrite))
   {
      mPath = nullptr;
      return false;
   }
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
