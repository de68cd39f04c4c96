// dynamicTexture.h -- screen post-processing helpers: a texture copied from the back buffer each frame, and a warp grid that draws through it.
#pragma once

#include "math/point.h"
#include "math/rect.h"
#include "platform/types.h"

class TextureHandle;

/// Copies a rectangle of the finished back buffer into a texture.  Main
/// thread only; lives as long as its owning control.
///
/// Every texture made here is an unnamed, clamped BitmapKeepTexture over a
/// new single-level RGBA bitmap.  The texture follows display resets through
/// the texture manager's events: it is dropped when the GL textures go and
/// made again (same size, capture extent applied) when they come back.
class DynamicTexture
{
public:
   DynamicTexture();
   ~DynamicTexture();
   DynamicTexture(const DynamicTexture&) = delete;
   DynamicTexture& operator=(const DynamicTexture&) = delete;

   /// Chooses the screen rectangle (window pixels, top-left origin) that
   /// updateFromScreen copies.  The first call makes the texture.  A smaller
   /// extent than the texture was made for keeps it and shrinks its bitmap
   /// size (blits then use just the captured part); a larger one makes a new
   /// texture.  An extent below 1 x 1 changes nothing, and so does one larger
   /// than a bitmap may hold (with a message).  Passed on to the
   /// chained texture.
   void update(const RectI& screenRect);
   /// Copies the captured rectangle of the back buffer into the texture
   /// (nothing before the first update); passed on to the chained texture.
   void updateFromScreen();

   /// A held copy of the texture handle (empty before the first update).
   TextureHandle getTextureHandle() const;
   /// Takes ownership of a texture that receives every update after this one.
   void setChainedTexture(DynamicTexture* chained);
   DynamicTexture* getChainedTexture() const { return mChained; }

   bool isCaptured() const { return mCaptured; }
   /// The capture rectangle in GL window coordinates (origin bottom left).
   const Point2I& getCapturePosition() const { return mUpdatePosition; }
   const Point2I& getCaptureExtent() const { return mUpdateExtent; }
   /// The size the current texture was made for.
   U32 getTextureWidth() const { return mTexWidth; }
   U32 getTextureHeight() const { return mTexHeight; }

   /// Kept for the caller after each update: the rectangle's x and y, and
   /// how much of the power-of-two texture the capture fills (extent.x /
   /// texture width, extent.y / texture height).
   F32 getUpdateRectX() const { return mUpdateRectX; }
   F32 getUpdateRectY() const { return mUpdateRectY; }
   F32 getWidthFraction() const { return mWidthFraction; }
   F32 getHeightFraction() const { return mHeightFraction; }

   /// Texture manager events: 0 drops the texture, 1 makes it again.
   static void textureEventCallback(U32 eventCode, void* userData);

private:
   void makeTexture(U32 width, U32 height);
   void dropTexture();

   TextureHandle* mTextureHandle = nullptr;
   U32 mTexWidth = 0;
   U32 mTexHeight = 0;
   U32 mCallbackKey = 0;
   Point2I mUpdatePosition;
   Point2I mUpdateExtent;
   F32 mUpdateRectX = 0.0f;
   F32 mHeightFraction = 0.0f;
   F32 mWidthFraction = 0.0f;
   F32 mUpdateRectY = 0.0f;
   bool mCaptured = false;
   DynamicTexture* mChained = nullptr;
};

/// A grid of texture coordinates, each moved by a displacement function, that
/// draws the bound texture warped over the whole viewport, or draws itself
/// for inspection.  Fixed after construction.
///
/// Layout: columns x rows points, row-major (index = column + row x columns);
/// the undisplaced grid spans 0..maxU by 0..maxV; one quad strip joins two
/// neighbouring rows through the strip indices 0, n, 1, n + 1, ... (n = columns).
class VectorField
{
public:
   /// May move the point (column, row) of the field; maxU and maxV are the field's.
   typedef void (*DisplaceFunction)(S32 column, S32 row, VectorField* field, F32 maxU, F32 maxV, Point2F* point);

   enum FlipFlags : U32
   {
      FlipNone = 0,
      FlipX = 1,   ///< point k takes the x of point N - 1 - k
      FlipY = 2,   ///< point k takes the y of point N - 1 - k
   };

   /// A resolution below 1 in either direction counts as 1, and a single
   /// column or row lies at 0; columns above 32767 are cut to it (the strip
   /// indices are 16 bits).  One row draws nothing.
   VectorField(const Point2I& resolution, F32 maxU = 1.0f, F32 maxV = 1.0f, U32 flip = FlipNone,
               DisplaceFunction displace = nullptr);
   ~VectorField();
   VectorField(const VectorField&) = delete;
   VectorField& operator=(const VectorField&) = delete;

   /// Draws the grid over the viewport as quad strips, blended, in white; with
   /// useTextureCoordinates the displaced points are the texture coordinates
   /// of the bound texture (the caller binds and enables it).  Leaves arrays
   /// and blending off and both matrices as they were.
   void renderField(bool useTextureCoordinates = true) const;
   /// Draws the grid's lines in (1, 1, 1, alpha), a green line from every grid
   /// point to its displaced point (before flips), and the grid points as red
   /// dots in (1, 0, 0, alpha).  Leaves texturing and blending off.
   void visualizeField(F32 alpha = 1.0f) const;

   const Point2I& getResolution() const { return mResolution; }
   F32 getMaxU() const { return mMaxU; }
   F32 getMaxV() const { return mMaxV; }
   const Point2F& getPoint(S32 column, S32 row) const { return mVectors[column + row * mResolution.x]; }
   const Point2F& getGridPoint(S32 column, S32 row) const { return mGrid[column + row * mResolution.x]; }
   const Point2F& getUnflippedPoint(S32 column, S32 row) const { return mUnflipped[column + row * mResolution.x]; }
   /// 2 x columns entries.
   const U16* getStripIndices() const { return mStripIndices; }

private:
   void pushMatrices() const;
   void popMatrices() const;

   Point2I mResolution;
   Point2F* mVectors = nullptr;
   Point2F* mGrid = nullptr;
   U16* mStripIndices = nullptr;
   F32 mMaxU = 1.0f;
   F32 mMaxV = 1.0f;
   Point2F* mUnflipped = nullptr;
};
