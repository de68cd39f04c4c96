// guiBitmapBorderCtrl.cpp -- the bitmap border: eight pieces around a fill.
#include "gui/controls/guiBitmapBorderCtrl.h"

#include "console/console.h"
#include "dgl/dgl.h"

// Draws a frame from the pieces of the profile's bitmap array, with corners at their own size and
// edges stretched between them. onWake takes the texture and refuses to wake if the array has too
// few pieces; onSleep releases it. onRender draws the children, then the optional fill, then the
// corners and edges, reading the piece rectangles from the profile each time.
IMPLEMENT_CONOBJECT(GuiBitmapBorderCtrl);

namespace
{
   // The values index mBitmapArrayRects, so their order must match the order of the pieces in the
   // bitmap.
   enum
   {
      TopLeft,
      TopRight,
      Top,
      Left,
      Right,
      BottomLeft,
      Bottom,
      BottomRight,
   };

   /// The piece with one pixel cut at both ends along the stretch direction.
   RectI inner(RectI piece, bool horizontal)
   {
      // A piece at x 10 and 8 wide becomes x 11 and 6 wide, which leaves its outermost columns out
      // of the stretched source.
      if (horizontal)
         piece.point.x += 1, piece.extent.x -= 2;
      else
         piece.point.y += 1, piece.extent.y -= 2;
      return piece;
   }
}

bool GuiBitmapBorderCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mTextureHandle = mProfile->mTextureHandle;
   if (mProfile->buildBitmapArray() < PieceCount)
   {
      Con::errorf("GuiBitmapBorderCtrl::onWake - the profile's bitmap has fewer than %d pieces.", S32(PieceCount));
      // The wake has failed, so the texture taken above is given back here.
      mTextureHandle.release();
      return false;
   }
   return true;
}

void GuiBitmapBorderCtrl::onSleep()
{
   mTextureHandle.release();
   Parent::onSleep();
}

void GuiBitmapBorderCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   renderChildren(offset, updateRect);
   TextureObject* texture = mTextureHandle.getTextureObject();
   // Tested again at drawing time because the pieces below are read by index from the profile's
   // current array.
   if (!texture || mProfile->mBitmapArrayRects.size() < PieceCount)
      return;
   // Set after the children, whose drawing may have changed the clip rectangle.
   dglSetClipRect(updateRect);
   const Vector<RectI>& p = mProfile->mBitmapArrayRects;
   const S32 w = mBounds.extent.x, h = mBounds.extent.y;
   // The fill covers only the inside of the edges: a control 100 wide with side edges of 8 gets a
   // fill 84 wide.
   if (mProfile->mOpaque)
      dglDrawRectFill(RectI(offset.x + p[Left].extent.x, offset.y + p[Top].extent.y,
                            w - p[Right].extent.x - p[Left].extent.x, h - p[Bottom].extent.y - p[Top].extent.y),
                      mProfile->mFillColor);
   dglClearBitmapModulation();
   dglDrawBitmapRegion(texture, offset, p[TopLeft]);
   dglDrawBitmapRegion(texture, Point2I(offset.x + w - p[TopRight].extent.x, offset.y), p[TopRight]);
   dglDrawBitmapRegion(texture, Point2I(offset.x, offset.y + h - p[BottomLeft].extent.y), p[BottomLeft]);
   dglDrawBitmapRegion(texture,
                       Point2I(offset.x + w - p[BottomRight].extent.x, offset.y + h - p[BottomRight].extent.y),
                       p[BottomRight]);
   // Edges span the gap between their two corners: at a width of 100 with corners of 12, the top
   // edge is stretched to 76.
   dglDrawBitmapRegionStretched(texture,
                                RectI(offset.x + p[TopLeft].extent.x, offset.y,
                                      w - p[TopRight].extent.x - p[TopLeft].extent.x, p[Top].extent.y),
                                inner(p[Top], true));
   dglDrawBitmapRegionStretched(texture,
                                RectI(offset.x, offset.y + p[TopLeft].extent.y, p[Left].extent.x,
                                      h - p[BottomLeft].extent.y - p[TopLeft].extent.y),
                                inner(p[Left], false));
   dglDrawBitmapRegionStretched(texture,
                                RectI(offset.x + w - p[Right].extent.x, offset.y + p[TopRight].extent.y,
                                      p[Right].extent.x, h - p[BottomRight].extent.y - p[TopRight].extent.y),
                                inner(p[Right], false));
   dglDrawBitmapRegionStretched(texture,
                                RectI(offset.x + p[BottomLeft].extent.x, offset.y + h - p[Bottom].extent.y,
                                      w - p[BottomRight].extent.x - p[BottomLeft].extent.x, p[Bottom].extent.y),
                                inner(p[Bottom], true));
}
