// guiControlParts.cpp -- the shared pieces of the container controls.
#include "gui/controls/guiControlParts.h"

#include "dgl/dgl.h"
#include "platform/platformWindow.h"

// Looks up bitmap pieces, finds child controls, swaps the pushed cursor shape and draws header
// bars for container controls. A failed piece lookup leaves the output rectangle untouched, so a
// caller can test for a piece and fetch it in one call. The header bar relies on that and draws
// nothing unless all three of its pieces exist.
bool guiBitmapPiece(const GuiControlProfile* profile, S32 index, RectI& rect)
{
   if (!profile || index < 0 || index >= S32(profile->mBitmapArrayRects.size()))
      return false;
   rect = profile->mBitmapArrayRects[U32(index)];
   return true;
}

GuiControl* guiFirstChildControl(const GuiControl* control)
{
   for (U32 i = 0; i < control->size(); i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(control->objectAt(S32(i))))
         return child;
   return nullptr;
}

void guiSetPushedCursorShape(S32 shape)
{
   if (shape == gPushedCursorShape)
      return;
   // The old shape comes off before the new one goes on, so the two never pile up; -1 means
   // nothing was pushed.
   if (gPushedCursorShape != -1)
      Platform::popCursorShape();
   gPushedCursorShape = shape;
   if (shape != -1)
      Platform::pushCursorShape(shape);
}

S32 guiRenderHeaderBar(const GuiControlProfile* profile, Point2I offset, S32 headerHeight, S32 x, S32 width)
{
   RectI left, middle, right;
   TextureObject* texture = profile ? profile->mTextureHandle.getTextureObject() : nullptr;
   if (!texture || !guiBitmapPiece(profile, 4, right) || !guiBitmapPiece(profile, 2, left) ||
       !guiBitmapPiece(profile, 3, middle))
      return 0;
   dglClearBitmapModulation();
   const S32 y = offset.y + headerHeight / 2 - middle.extent.y / 2;
   dglDrawBitmapRegion(texture, Point2I(x, y), left);
   const S32 start = x + left.extent.x;
   // Anchored to the control's right edge, not to x: offset.x 10, width 200 and a 12 wide piece
   // give 198.
   const S32 end = offset.x + width - right.extent.x;
   // Sampled one pixel in from its sides, so the separators never show.
   if (end - start > 0)
      dglDrawBitmapRegionStretched(texture, RectI(start, y, end - start, middle.extent.y),
                                   RectI(middle.point.x + 1, middle.point.y, middle.extent.x - 2, middle.extent.y));
   dglDrawBitmapRegion(texture, Point2I(end, y), right);
   return right.extent.x;
}
