// qelChunkedImageDatablock.cpp -- chunked image datablocks: the image loaded as a chunked texture when added.
#include "scene2d/chunked/qelChunkedImageDatablock.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"

IMPLEMENT_CO_DATABLOCK(qelChunkedImageDatablock);

void qelChunkedImageDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("imageName", TypeFilename, Offset(mImageName, qelChunkedImageDatablock));
}

qelChunkedImageDatablock::~qelChunkedImageDatablock()
{
   mChunkedTexture.release();
}

bool qelChunkedImageDatablock::calculateChunkedImage()
{
   setIsValid(false);
   mChunkedTexture = ChunkedTextureHandle(mImageName);
   if (mChunkedTexture.isNull())
   {
      Con::warnf("qelChunkedImageDatablock::calculateChunkedImage() - Failed to load Chunked-Image!");
      return false;
   }
   setIsValid(true);
   return true;
}

bool qelChunkedImageDatablock::onAdd()
{
   return calculateChunkedImage() && Parent::onAdd();
}
