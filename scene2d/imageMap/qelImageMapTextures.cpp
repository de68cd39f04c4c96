// qelImageMapTextures.cpp -- building, binding, filtering and freeing an image map's page textures.
#include "scene2d/imageMap/qelImageMapDatablock.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "dgl/gl/glEntryPoints.h"
#include "platform/platformString.h"

#include <cstring>

namespace
{
   /// GL work only for a texture that has a GL name under a loaded GL library.
   U32 glNameOf(const TextureHandle& texture)
   {
      // GL never generates 0 as a texture name, so callers can read 0 as nothing to bind.
      return OpenGLBinding::isLoaded() ? texture.getGLName() : 0;
   }
}

// Source and page must share one pixel format, as bytes are copied raw. With mFilterPad the
// frame's edge pixels are repeated one pixel outwards, so linear filtering at the border blends
// the frame with its own colour, not with a neighbour. A 32 x 32 frame at 1,1 then covers 0 to 33
// both ways.
void qelImageMapDatablock::copyFramePixels(const qelImageMapFrame& f, GBitmap& page) const
{
   const U32 bpp = mSourceBitmap->getBytesPerPixel();
   const S32 w = f.pageWidth;
   const S32 h = f.pageHeight;
   for (S32 r = 0; r < h; ++r)
   {
      std::memcpy(page.getAddress(f.pageX, f.pageY + r), mSourceBitmap->getAddress(f.sourceX, f.sourceY + r), w * bpp);
      if (mFilterPad)
      {
         std::memcpy(page.getAddress(f.pageX - 1, f.pageY + r), mSourceBitmap->getAddress(f.sourceX, f.sourceY + r), bpp);
         std::memcpy(page.getAddress(f.pageX + w, f.pageY + r),
                     mSourceBitmap->getAddress(f.sourceX + w - 1, f.sourceY + r), bpp);
      }
   }
   if (!mFilterPad)
      return;
   std::memcpy(page.getAddress(f.pageX, f.pageY - 1), mSourceBitmap->getAddress(f.sourceX, f.sourceY), w * bpp);
   std::memcpy(page.getAddress(f.pageX, f.pageY + h), mSourceBitmap->getAddress(f.sourceX, f.sourceY + h - 1), w * bpp);
   // The corners are read back from the page's side columns, so the row loop must have written
   // those first.
   std::memcpy(page.getAddress(f.pageX - 1, f.pageY - 1), page.getAddress(f.pageX - 1, f.pageY), bpp);
   std::memcpy(page.getAddress(f.pageX + w, f.pageY - 1), page.getAddress(f.pageX + w, f.pageY), bpp);
   std::memcpy(page.getAddress(f.pageX - 1, f.pageY + h), page.getAddress(f.pageX - 1, f.pageY + h - 1), bpp);
   std::memcpy(page.getAddress(f.pageX + w, f.pageY + h), page.getAddress(f.pageX + w, f.pageY + h - 1), bpp);
}

// Needs page.bitmap, so it has to run before loadTextures hands the bitmap over. The first page of
// a map without a name goes to imageMapDump/_Page_0.png; if the file cannot be opened, the dump is
// skipped silently.
void qelImageMapDatablock::dumpPage(const qelImageMapTexturePage& page) const
{
   char path[256];
   Platform::sprintf(path, sizeof(path), "imageMapDump/%s_Page_%d.png", getName() ? getName() : "", page.index);
   FileStream stream;
   if (!ResourceManager::openSave(stream, path, FileStream::Write))
      return;
   page.bitmap->writePNG(stream, false);
   stream.close();
}

// Works from mPages and mFrames as already packed. A source that cannot be loaded sets mErrorCode
// and leaves the pages untouched.
bool qelImageMapDatablock::loadTextures()
{
   if (mImageMode == LINK)
   {
      // Nothing of its own: the pages hold the linked maps' textures.
      mLoaded = true;
      return true;
   }
   if (!loadSourceBitmap())
   {
      mErrorCode = InvalidBitmap;
      return false;
   }
   const GBitmap::BitmapFormat format = mSourceBitmap->getFormat();
   for (U32 i = 0; i < mPages.size(); ++i)
      mPages[i].bitmap = new GBitmap(U32(mPages[i].width), U32(mPages[i].height), false, format);
   // All frames are copied before any page becomes a texture, because frames sorted by index may
   // jump between pages.
   for (U32 i = 0; i < mFrames.size(); ++i)
      copyFramePixels(mFrames[i], *mPages[U32(mFrames[i].page)].bitmap);
   freeSourceBitmap();

   const bool dump = Con::getBoolVariable("$pref::QEL::imageMapDumpTextures", false);
   for (U32 i = 0; i < mPages.size(); ++i)
   {
      qelImageMapTexturePage& page = mPages[i];
      if (dump)
         dumpPage(page);
      GBitmap* bitmap = page.bitmap;
      // The texture takes the bitmap over, so the page gives up its pointer first.
      page.bitmap = nullptr;
      page.texture = TextureHandle::TextureHandleWithType(nullptr, bitmap, BitmapTexture, true);
      // Without a texture manager nobody took the bitmap over.
      if (!page.texture.getTextureObject())
         delete bitmap;
      if (const U32 name = glNameOf(page.texture))
      {
         glBindTexture(GL_TEXTURE_2D, name);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      }
   }
   // Waits until the page textures exist, since it sets state on each of them.
   setFilter(mFilterMode);
   mLoaded = true;
   return true;
}

// Pages and frames keep their layout, so loadTextures can rebuild the textures without packing
// again.
void qelImageMapDatablock::unloadTextures()
{
   freeSourceBitmap();
   // A LINK map's pages borrow their textures and hold none.
   for (U32 i = 0; i < mPages.size(); ++i)
      mPages[i].texture.release();
   mLoaded = false;
}

// Without a GL name nothing is bound and the previous texture stays current.
void qelImageMapDatablock::bindFrameTexture(S32 frame) const
{
   if (const U32 name = glNameOf(getFrameTexture(frame)))
      glBindTexture(GL_TEXTURE_2D, name);
}

qelImageMapFrameArea qelImageMapDatablock::bindFrameTextureArea(S32 frame) const
{
   bindFrameTexture(frame);
   return getFrameArea(frame);
}

void qelImageMapDatablock::setWrap(bool clampS, bool clampT)
{
   // Under linear filtering GL_CLAMP can blend the border colour into the edge; clamping to the
   // edge texel avoids that where it is supported.
   const GLint clamp = gGLState.suppEdgeClamp ? GL_CLAMP_TO_EDGE_EXT : GL_CLAMP;
   for (U32 i = 0; i < mPages.size(); ++i)
      if (const U32 name = glNameOf(getPageTexture(S32(i))))
      {
         // Wrap mode belongs to the texture object, so each page is bound in turn, and the last
         // one bound stays current.
         glBindTexture(GL_TEXTURE_2D, name);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clampS ? clamp : GL_REPEAT);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clampT ? clamp : GL_REPEAT);
      }
}

void qelImageMapDatablock::setFilter(S32 mode)
{
   for (U32 i = 0; i < mPages.size(); ++i)
   {
      TextureHandle& texture = mPages[i].texture;
      // Set on the texture object even when there is no GL name to apply the filter to.
      if (mode == FilterNone && texture.getTextureObject())
         texture.getTextureObject()->filterNearest = true;
      if (const U32 name = glNameOf(texture))
      {
         const GLint filter = mode == FilterNone ? GL_NEAREST : GL_LINEAR;
         glBindTexture(GL_TEXTURE_2D, name);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      }
   }
}
