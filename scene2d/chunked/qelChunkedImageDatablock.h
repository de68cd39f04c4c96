// qelChunkedImageDatablock.h -- a datablock holding an image too large for one texture, cut into 256 x 256 chunks.
#pragma once

#include "dgl/chunkedTexture.h"
#include "scene2d/qelBaseDatablock.h"

/// Loads `imageName` as a chunked texture when added and holds it for its
/// life; a datablock whose image does not load is refused.
class qelChunkedImageDatablock : public qelBaseDatablock
{
   typedef qelBaseDatablock Parent;

public:
   DECLARE_CONOBJECT(qelChunkedImageDatablock);
   static void initPersistFields();

   ~qelChunkedImageDatablock() override;
   bool onAdd() override;

   /// Loads the image again; false (and not valid) with a warning when it does not load.
   bool calculateChunkedImage();
   /// A new handle on the chunked texture (one more hold).
   ChunkedTextureHandle getChunkedTexture() const { return mChunkedTexture; }
   const char* getImageName() const { return mImageName; }

protected:
   void describeLackingFields(std::string& why) const override;

private:
   ChunkedTextureHandle mChunkedTexture;
   const char* mImageName = "";
};
