// dynamicTexture.cpp -- the back-buffer capture texture and the warp grid.
#include "dgl/dynamicTexture.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "dgl/gBitmap.h"
#include "dgl/gl/glEntryPoints.h"
#include "dgl/textureManager.h"
#include "platform/platformWindow.h"

#include <cstring>

namespace
{
   // Captures part of the back buffer into a texture and draws a warped grid that can sample it.
   // DynamicTexture::update fixes the rectangle and makes sure a large enough texture exists;
   // updateFromScreen then does the copy, so update must come first. Texture manager events drop
   // and remake the texture between those calls, which is why its size is remembered apart from
   // the handle. VectorField computes its points once in the constructor, and its draw methods
   // only read them, under matrices that map the grid onto the viewport.
   constexpr GLenum kPolygonMode = 0x0B40;   // GL_POLYGON_MODE
   // The largest strip index is 2 * columns - 1, so 32767 columns reach 65533, which still fits 16
   // bits.
   constexpr S32 MaxColumns = 32767;
}

// ---- DynamicTexture ---------------------------------------------------------------------

DynamicTexture::DynamicTexture()
{
   mCallbackKey = TextureManager::registerEventCallback(&DynamicTexture::textureEventCallback, this);
}

DynamicTexture::~DynamicTexture()
{
   // Unregistering comes first so that no event can reach an object whose texture is already gone.
   TextureManager::unregisterEventCallback(mCallbackKey);
   dropTexture();
   // The chained texture deletes its own chained texture in turn, so the whole chain goes.
   delete mChained;
}

void DynamicTexture::setChainedTexture(DynamicTexture* chained)
{
   // Setting the same texture again would delete the one being kept, and chaining to itself would
   // end in deleting itself.
   if (chained == mChained || chained == this)
      return;
   delete mChained;
   mChained = chained;
}

void DynamicTexture::makeTexture(U32 width, U32 height)
{
   GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGBA);
   // Cleared so that the texture starts as transparent black instead of leftover memory.
   std::memset(bitmap->getBits(0), 0, bitmap->getSurfaceSize(0));
   mTextureHandle =
      new TextureHandle(TextureHandle::TextureHandleWithType(nullptr, bitmap, BitmapKeepTexture, true));
   // dropTexture leaves these sizes alone; textureEventCallback needs them to remake the texture.
   mTexWidth = width;
   mTexHeight = height;
}

void DynamicTexture::dropTexture()
{
   if (!mTextureHandle)
      return;
   mTextureHandle->release();
   delete mTextureHandle;
   mTextureHandle = nullptr;
}

TextureHandle DynamicTexture::getTextureHandle() const
{
   return mTextureHandle ? *mTextureHandle : TextureHandle();
}

// The size check multiplies in 64 bits, at 4 bytes a pixel: 40000 x 40000 needs 6,400,000,000
// bytes, which would wrap in 32. A rejected rectangle returns before any state changes and never
// reaches the chained texture.
void DynamicTexture::update(const RectI& rect)
{
   if (rect.extent.x < 1 || rect.extent.y < 1)
      return;
   // No window is that large, and no bitmap could hold the copy.
   if (U64(rect.extent.x) * U64(rect.extent.y) * 4u > GBitmap::getMaxPixelBytes())
   {
      Con::warnf("DynamicTexture::update - a %d x %d capture is larger than a bitmap can hold; ignored.",
                 rect.extent.x, rect.extent.y);
      return;
   }
   mCaptured = true;
   if (!mTextureHandle)
      makeTexture(U32(rect.extent.x), U32(rect.extent.y));

   if (mChained)
      mChained->update(rect);

   S32 windowWidth = 0, windowHeight = 0;
   Platform::windowExtent(windowWidth, windowHeight);
   // Flips from a top-left to GL's bottom-left origin: in a window 600 high, a rectangle at y =
   // 100 with height 200 starts at 600 - 200 - 100 = 300.
   const Point2I position(rect.point.x, windowHeight - rect.extent.y - rect.point.y);

   if (rect.extent == mUpdateExtent)
      mUpdatePosition = position;
   else
   {
      mUpdatePosition = position;
      mUpdateExtent = rect.extent;
      TextureObject* object = mTextureHandle->getTextureObject();
      // Compares with the size the texture was loaded at, not the last extent, so a capture that
      // shrinks and grows back within it reuses the same texture.
      if (object && object->downloadedWidth >= U32(rect.extent.x) && object->downloadedHeight >= U32(rect.extent.y))
      {
         object->bitmapWidth = U32(rect.extent.x);
         object->bitmapHeight = U32(rect.extent.y);
      }
      else
      {
         // The old handle has to go first, because makeTexture overwrites the pointer without
         // freeing it.
         dropTexture();
         makeTexture(U32(rect.extent.x), U32(rect.extent.y));
      }
   }

   // Fetched again because the branch above may have replaced the texture. The fallback of 1
   // avoids dividing by zero; a 640 x 480 capture in a 1024 x 512 texture gives fractions 0.625
   // and 0.9375.
   const TextureObject* object = mTextureHandle->getTextureObject();
   const F32 texWidth = object && object->texWidth ? F32(object->texWidth) : 1.0f;
   const F32 texHeight = object && object->texHeight ? F32(object->texHeight) : 1.0f;
   mUpdateRectX = F32(rect.point.x);
   mHeightFraction = F32(rect.extent.y) / texHeight;
   mWidthFraction = F32(rect.extent.x) / texWidth;
   mUpdateRectY = F32(rect.point.y);
}

void DynamicTexture::updateFromScreen()
{
   if (!mCaptured || !mTextureHandle)
      return;
   const U32 name = mTextureHandle->getGLName();
   if (name)
   {
      dglFlush();   // what is queued belongs in the copy
      glReadBuffer(GL_BACK);
      glBindTexture(GL_TEXTURE_2D, name);
      // Overwrites texels from (0, 0) without reallocating the texture. The capture's bottom row
      // lands in texture row 0, as GL counts both from the bottom.
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mUpdatePosition.x, mUpdatePosition.y, mUpdateExtent.x,
                          mUpdateExtent.y);
   }
   if (mChained)
      mChained->updateFromScreen();
}

void DynamicTexture::textureEventCallback(U32 eventCode, void* userData)
{
   DynamicTexture* texture = static_cast<DynamicTexture*>(userData);
   // Only the handle goes; the recorded sizes and capture extent survive for the resurrect branch,
   // which needs a nonzero width and no current handle.
   if (eventCode == TextureManager::BeginZombification)
      texture->dropTexture();
   else if (eventCode == TextureManager::CacheResurrected && !texture->mTextureHandle && texture->mTexWidth)
   {
      texture->makeTexture(texture->mTexWidth, texture->mTexHeight);
      // The capture may be smaller than the texture: blits keep using just that part.
      TextureObject* object = texture->mTextureHandle->getTextureObject();
      // A texture made at 800 x 600 with a 400 x 300 capture is remade at 800 x 600, then has its
      // bitmap size set back to 400 x 300.
      if (object && texture->mCaptured && texture->mUpdateExtent.x > 0 &&
          U32(texture->mUpdateExtent.x) <= object->downloadedWidth &&
          U32(texture->mUpdateExtent.y) <= object->downloadedHeight)
      {
         object->bitmapWidth = U32(texture->mUpdateExtent.x);
         object->bitmapHeight = U32(texture->mUpdateExtent.y);
      }
   }
}

// ---- VectorField ------------------------------------------------------------------------

VectorField::VectorField(const Point2I& resolution, F32 maxU, F32 maxV, U32 flip, DisplaceFunction displace)
   : mMaxU(maxU), mMaxV(maxV)
{
   const S32 columns = resolution.x < 1 ? 1 : resolution.x > MaxColumns ? MaxColumns : resolution.x;
   const S32 rows = resolution.y < 1 ? 1 : resolution.y;
   mResolution.set(columns, rows);
   // Widened before multiplying so that a large grid doesn't overflow 32-bit arithmetic.
   const size_t count = size_t(columns) * size_t(rows);

   mVectors = new Point2F[count];
   mGrid = new Point2F[count];
   mUnflipped = new Point2F[count];
   mStripIndices = new U16[size_t(columns) * 2];

   // With 3 columns this gives 0, 3, 1, 4, 2, 5. One index list serves every pair of rows, because
   // the draw methods move the array pointers instead.
   for (S32 i = 0; i < columns; ++i)
   {
      mStripIndices[2 * i] = U16(i);
      mStripIndices[2 * i + 1] = U16(columns + i);
   }

   for (S32 j = 0; j < rows; ++j)
      for (S32 i = 0; i < columns; ++i)
      {
         const size_t k = size_t(i) + size_t(j) * size_t(columns);
         // A single column or row sits at 0 (there is no span to divide).
         mGrid[k] = Point2F(columns > 1 ? F32(i) / F32(columns - 1) * maxU : 0.0f,
                            rows > 1 ? F32(j) / F32(rows - 1) * maxV : 0.0f);
         // The callback starts from the undisplaced point, so one that writes nothing leaves it in
         // place. It runs while the field is still being filled: later points and the unflipped
         // copy aren't ready to read.
         mVectors[k] = mGrid[k];
         if (displace)
            displace(i, j, this, maxU, maxV, &mVectors[k]);
      }
   // The flip below reads this copy while it overwrites mVectors; flipping in place would pick up
   // values already replaced.
   std::memcpy(mUnflipped, mVectors, count * sizeof(Point2F));

   if (flip & (FlipX | FlipY))
   {
      for (size_t k = 0; k < count; ++k)
      {
         // Counts back from the last point, so in a 3 x 2 grid point 0 pairs with point 5, the
         // opposite corner, even when only one axis flips.
         const Point2F& mirror = mUnflipped[count - 1 - k];
         if (flip & FlipX)
            mVectors[k].x = mirror.x;
         if (flip & FlipY)
            mVectors[k].y = mirror.y;
      }
   }
}

VectorField::~VectorField()
{
   delete[] mVectors;
   delete[] mGrid;
   delete[] mUnflipped;
   delete[] mStripIndices;
}

// The projection spans 0..maxU by 0..maxV, so grid points serve directly as positions filling the
// viewport. Each call needs a matching popMatrices.
void VectorField::pushMatrices() const
{
   dglFlush();
   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   gluOrtho2D(0.0, mMaxU, 0.0, mMaxV);
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
}

void VectorField::popMatrices() const
{
   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   // Modelview comes last so that it is left as the current matrix mode.
   glMatrixMode(GL_MODELVIEW);
   glPopMatrix();
}

void VectorField::renderField(bool useTextureCoordinates) const
{
   pushMatrices();
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   if (useTextureCoordinates)
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

   const S32 columns = mResolution.x;
   // Each strip joins a row to the next, so 3 rows make 2 strips, and a single row makes none.
   for (S32 row = 0; row + 1 < mResolution.y; ++row)
   {
      if (useTextureCoordinates)
         glTexCoordPointer(2, GL_FLOAT, 0, &mVectors[row * columns]);
      glVertexPointer(2, GL_FLOAT, 0, &mGrid[row * columns]);
      glDrawElements(GL_QUAD_STRIP, 2 * columns, GL_UNSIGNED_SHORT, mStripIndices);
   }

   glDisableClientState(GL_VERTEX_ARRAY);
   if (useTextureCoordinates)
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisable(GL_BLEND);
   popMatrices();
}

void VectorField::visualizeField(F32 alpha) const
{
   pushMatrices();
   glDisable(GL_TEXTURE_2D);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

   // GL returns two polygon modes, front and back, so both are saved and later restored
   // separately.
   GLint savedModes[2] = {GLint(GL_FILL), GLint(GL_FILL)};
   glGetIntegerv(kPolygonMode, savedModes);
   glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

   const S32 columns = mResolution.x;
   const S32 count = columns * mResolution.y;
   glColor4f(1.0f, 1.0f, 1.0f, alpha);
   glEnableClientState(GL_VERTEX_ARRAY);
   for (S32 row = 0; row + 1 < mResolution.y; ++row)
   {
      glVertexPointer(2, GL_FLOAT, 0, &mGrid[row * columns]);
      glDrawElements(GL_QUAD_STRIP, 2 * columns, GL_UNSIGNED_SHORT, mStripIndices);
   }
   glDisableClientState(GL_VERTEX_ARRAY);
   glPolygonMode(GL_FRONT, GLenum(savedModes[0]));
   glPolygonMode(GL_BACK, GLenum(savedModes[1]));

   glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
   glBegin(GL_LINES);
   // Uses the unflipped points so that each line shows the displacement alone; flipped ones would
   // run towards the mirrored point.
   for (S32 k = 0; k < count; ++k)
   {
      glVertex2f(mGrid[k].x, mGrid[k].y);
      glVertex2f(mUnflipped[k].x, mUnflipped[k].y);
   }
   glEnd();

   glPointSize(3.0f);
   glEnable(GL_POINT_SMOOTH);
   glColor4f(1.0f, 0.0f, 0.0f, alpha);
   glBegin(GL_POINTS);
   for (S32 k = 0; k < count; ++k)
      glVertex2f(mGrid[k].x, mGrid[k].y);
   glEnd();
   glDisable(GL_POINT_SMOOTH);
   glPointSize(1.0f);
   glDisable(GL_BLEND);
   popMatrices();
}
