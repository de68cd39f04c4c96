// qelChunkedImageDatablock.cpp -- chunked image datablocks: the image loaded as a chunked texture when added.
#include "scene2d/chunked/qelChunkedImageDatablock.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"

// Loads one image as a chunked texture when the datablock is added, and again on request.
// calculateChunkedImage sets the valid flag both ways, and onAdd refuses the datablock when it
// fails.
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
   // Lowered before loading, so that a failed reload does not leave the flag up over a null
   // texture.
   setIsValid(false);
   mChunkedTexture = ChunkedTextureHandle(mImageName);
   if (mChunkedTexture.isNull())
   {
      Con::warnf("qelChunkedImageDatablock::calculateChunkedImage() - Failed to load Chunked-Image!%s",
                 invalidDetail(getName(), this).c_str());
      return false;
   }
   setIsValid(true);
   return true;
}

void qelChunkedImageDatablock::describeLackingFields(std::string& why) const
{
   // The empty name is tested first, so that an unset field is not reported as an image that did
   // not load.
   if (!mImageName || !mImageName[0])
      addReason(why, "imageName is empty");
   else if (mChunkedTexture.isNull())
      addReason(why, std::string("imageName \"") + mImageName + "\" did not load");
}

bool qelChunkedImageDatablock::onAdd()
{
   return calculateChunkedImage() && Parent::onAdd();
}
