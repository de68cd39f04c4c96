// qelChunkedSprite.cpp -- chunked sprites: image and repeats, one textured quad per chunk per repeat, the "2DCS" block.
#include "scene2d/chunked/qelChunkedSprite.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/stream.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureState.h"
#include "math/mathFn.h"
#include "scene2d/qelStreamBlocks.h"

// Draws a chunked image over the object's world quad, repeated across and down, and saves the
// image name and repeats. The sprite refers to a shared datablock and takes a texture handle from
// it at each draw, so a reloaded image shows up without setting it again. Script calls and stream
// loading both go through setChunkedImage and setRepeat, which keep the repeats between 1 and
// MaxRepeat; draw divides by them and relies on that.
IMPLEMENT_CONOBJECT(qelChunkedSprite);

namespace
{
   const char* const ChunkedSpriteClassName = "qelChunkedSprite";
   constexpr S32 ChunkedSpriteBlockId = qelBlockId("2DCS");

   const qelStreamVersionEntry<qelChunkedSprite> ChunkedSpriteVersions[] = {
      { 1, false, &qelChunkedSprite::loadVersion1, &qelChunkedSprite::saveVersion1 },
   };
}

bool qelChunkedSprite::setChunkedImage(const char* name)
{
   if (!name || !name[0])
      return false;
   qelChunkedImageDatablock* image = nullptr;
   Sim::findObject(name, image);
   if (!qelBaseDatablock::isValidDatablock(image))
   {
      Con::warnf("qelChunkedSprite::setChunkedImage() - qelChunkedImageDatablock Datablock is invalid! (%s)%s", name,
                 qelBaseDatablock::invalidDetail(name, image).c_str());
      return false;
   }
   // Assigned after the checks, so a refused name leaves the previous image in place.
   mChunkedImage = image;
   return true;
}

void qelChunkedSprite::setRepeat(S32 across, S32 down)
{
   if (across < 1 || down < 1)
      Con::warnf("qelChunkedSprite::setRepeat() - Repeats cannot be less than one!");
   // Each repeat draws every chunk again: a bounded count keeps a damaged file from stalling the frame.
   if (across > MaxRepeat || down > MaxRepeat)
      Con::warnf("qelChunkedSprite::setRepeat() - Repeats cannot be more than %d!", MaxRepeat);
   // The warnings above do not stop the call: 0 becomes 1 and 5000 becomes 1024. The lower bound
   // also keeps draw from dividing by zero.
   mRepeatX = U32(mathClampI(across, 1, MaxRepeat));
   mRepeatY = U32(mathClampI(down, 1, MaxRepeat));
}

// ---- Drawing -------------------------------------------------------------------------------------

void qelChunkedSprite::drawImageQuad(const ChunkedTextureHandle& texture, const Point2F& q0, const Point2F& q1,
                                     const Point2F& q3)
{
   const S32 columns = texture.getTextureCountWidth(), rows = texture.getTextureCountHeight();
   const U32 width = texture.getWidth(), height = texture.getHeight();
   if (columns <= 0 || rows <= 0 || width == 0 || height == 0)
      return;
   // World-space steps for one image pixel along each side. As they are vectors, a rotated or
   // skewed quad needs no special case: an image 300 pixels wide on a side 30 long steps 0.1 per
   // pixel.
   const Point2F px = (q1 - q0) / F32(width);
   const Point2F py = (q3 - q0) / F32(height);
   const F32 chunk = F32(ChunkedTextureObject::ChunkSize);
   for (S32 r = 0; r < rows; r++)
      for (S32 c = 0; c < columns; c++)
      {
         TextureHandle piece = texture.getSubTexture(c, r);
         const TextureObject* object = piece.getTextureObject();
         // The texture sizes are divisors below; a chunk without a usable texture leaves a gap and
         // the others are still drawn.
         if (!object || !object->texWidth || !object->texHeight)
            continue;
         // Inner chunks are full; the last column and row hold what is left.
         const bool lastColumn = c == columns - 1, lastRow = r == rows - 1;
         const F32 across = lastColumn ? F32(object->bitmapWidth) : chunk;
         const F32 down = lastRow ? F32(object->bitmapHeight) : chunk;
         // Part of the last texture that the image really fills. An image 300 wide leaves 300 -
         // 256 = 44 pixels for column 1; in a texture 64 texels wide, u is 44 / 64 = 0.6875, which
         // keeps the unused texels out of the picture.
         const F32 u = lastColumn ? (F32(width) - F32(columns - 1) * chunk) / F32(object->texWidth) : 1.0f;
         const F32 v = lastRow ? (F32(height) - F32(rows - 1) * chunk) / F32(object->texHeight) : 1.0f;
         const Point2F p = q0 + px * (F32(c) * chunk) + py * (F32(r) * chunk);
         const Point2F s = px * across, t = py * down;
         // Corners and texture coordinates run round the quad in the same order and have to stay
         // paired.
         const Point2F corners[4] = {p, p + s, p + s + t, p + t};
         const Point2F coords[4] = {Point2F(0.0f, 0.0f), Point2F(u, 0.0f), Point2F(u, v), Point2F(0.0f, v)};
         dglBindTexture(object->texGLName);
         dglSetTextureEnv(DglTextureEnv::Modulate);
         dglDrawPrimitive(DglPrimitive::Quads, corners, coords, 4);
      }
}

void qelChunkedSprite::draw(const RectF& viewArea, const RectF& visibleArea)
{
   qelChunkedImageDatablock* image = mChunkedImage;
   if (!image)
      return;
   // This local handle is a hold of its own, which keeps the texture alive until the drawing is
   // done.
   const ChunkedTextureHandle texture = image->getChunkedTexture();
   if (texture.getTextureCountWidth() <= 0 || texture.getTextureCountHeight() <= 0)
      return;
   dglEnable(DglCapability::Texture2D);   // sends the quads batched before this one first
   applyBlendState();
   const Point2F* c = getWorldQuad();
   // Size of one repeat along each side: 4 repeats on a side 8 long make tiles of 2. Corner 2 is
   // not needed, since the quad is taken as a parallelogram.
   const Point2F a = (c[1] - c[0]) / F32(mRepeatX);
   const Point2F d = (c[3] - c[0]) / F32(mRepeatY);
   for (U32 i = 0; i < mRepeatY; i++)
      for (U32 j = 0; j < mRepeatX; j++)
      {
         const Point2F corner = c[0] + a * F32(j) + d * F32(i);
         drawImageQuad(texture, corner, corner + a, corner + d);
      }
   dglDisable(DglCapability::Texture2D);
   Parent::draw(viewArea, visibleArea);
}

// ---- Stream block ---------------------------------------------------------------------------------

bool qelChunkedSprite::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // A sprite reached twice during one save is written once. The stored key starts at 0, so a save
   // has to use another key for a new sprite to be written.
   if (saveKey == mSaveKey)
      return true;
   mSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialId) &&
          qelSaveStreamBlock(ChunkedSpriteClassName, ChunkedSpriteBlockId, StreamVersion, ChunkedSpriteVersions, *this,
                             stream, saveKey, serialId);
}

bool qelChunkedSprite::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   // Reads in the order saveStream writes: the scene object's block first, then this one.
   return Parent::loadStream(stream, context) &&
          qelLoadStreamBlock(ChunkedSpriteClassName, ChunkedSpriteBlockId, ChunkedSpriteVersions,
                             *this, stream, context);
}

bool qelChunkedSprite::saveVersion1(qelChunkedSprite& sprite, Stream& stream, U32, S32)
{
   qelChunkedImageDatablock* image = sprite.mChunkedImage;
   // No image and an image without a name are both written as flag 0 with no string, as loading
   // can find an image by name alone.
   const char* name = image ? image->getName() : nullptr;
   if (!stream.writeU8(name ? 1 : 0) || (name && !qelWriteShortString(stream, name)))
      return false;
   return stream.writeU32(sprite.mRepeatX) && stream.writeU32(sprite.mRepeatY);
}

bool qelChunkedSprite::loadVersion1(qelChunkedSprite& sprite, Stream& stream, const qelStreamLoadContext&)
{
   U8 hasImage = 0;
   if (!stream.readU8(&hasImage))
      return false;
   if (hasImage)
   {
      char name[Stream::StringBufferSize];
      if (!qelReadShortString(stream, name))
         return false;
      sprite.setChunkedImage(name);   // an image that is gone is only warned about
   }
   U32 across = 1, down = 1;
   if (!stream.readU32(&across) || !stream.readU32(&down))
      return false;
   // Limited while still unsigned: 4294967295 would turn into -1 as a signed number and end up as
   // 1 repeat. This way it becomes 1025, which setRepeat warns about and cuts to 1024.
   sprite.setRepeat(S32(getMin(across, U32(MaxRepeat + 1))), S32(getMin(down, U32(MaxRepeat + 1))));
   return true;
}
