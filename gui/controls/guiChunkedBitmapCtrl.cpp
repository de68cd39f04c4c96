// guiChunkedBitmapCtrl.cpp -- the chunked bitmap control: loading and drawing chunk by chunk.
#include "gui/controls/guiChunkedBitmapCtrl.h"

#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"

// Shows a picture held as a grid of smaller textures, stretched over the control or repeated at
// its own size. onWake loads it and onSleep drops it, and setBitmap on an awake control runs both
// around the change of name. onRender chooses the layout, and renderRegion draws one whole copy,
// chunk by chunk.
IMPLEMENT_CONOBJECT(GuiChunkedBitmapCtrl);

GuiChunkedBitmapCtrl::GuiChunkedBitmapCtrl() : mBitmapName(StringTable::insert("")) {}

void GuiChunkedBitmapCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("GuiChunkedBitmapCtrl");
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiChunkedBitmapCtrl));
   addField("useVariable", TypeBool, Offset(mUseVariable, GuiChunkedBitmapCtrl));
   addField("tile", TypeBool, Offset(mTile, GuiChunkedBitmapCtrl));
   endGroup("GuiChunkedBitmapCtrl");
}

void GuiChunkedBitmapCtrl::setBitmap(const char* name)
{
   // Read before onSleep, so the state on entry decides whether to wake again. A sleeping control
   // just stores the name.
   const bool awake = mAwake;
   if (awake)
      onSleep();
   mBitmapName = StringTable::insert(name ? name : "", true);
   if (awake)
      onWake();
   setUpdate();
}

bool GuiChunkedBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // With mUseVariable the stored name is not used for loading. A null or empty name leaves the
   // handle empty, and onRender then falls back to Parent.
   const char* name = mUseVariable ? getVariable() : mBitmapName;
   if (name && *name)
      mTexHandle = ChunkedTextureHandle(name);
   return true;
}

void GuiChunkedBitmapCtrl::onSleep()
{
   mTexHandle = ChunkedTextureHandle();
   Parent::onSleep();
}

void GuiChunkedBitmapCtrl::renderRegion(const Point2I& position, const Point2I& size)
{
   const S32 columns = mTexHandle.getTextureCountWidth();
   const S32 rows = mTexHandle.getTextureCountHeight();
   // Leaves before the divisions below when there is no chunk to draw.
   if (columns <= 0 || rows <= 0)
      return;
   const S32 chunk = S32(ChunkedTextureObject::ChunkSize);
   const F32 scaleX = F32(size.x) / F32(mTexHandle.getWidth());
   const F32 scaleY = F32(size.y) / F32(mTexHandle.getHeight());
   dglSetBitmapModulation(ColorF(1.0f, 1.0f, 1.0f, 1.0f));
   for (S32 i = 0; i < columns; i++)
      for (S32 j = 0; j < rows; j++)
      {
         TextureHandle sub = mTexHandle.getSubTexture(i, j);
         // Both edges are scaled from the region's origin, so a full chunk ends on the pixel where
         // the next begins, and the last one takes what remains. If ChunkSize is 256, a picture
         // 300 wide drawn 100 wide at 10 splits into 10 to 95 and 95 to 110.
         const S32 x = S32(F32(position.x) + scaleX * F32(chunk * i));
         const S32 y = S32(F32(position.y) + scaleY * F32(chunk * j));
         const S32 width = i == columns - 1 ? position.x + size.x - x
                                            : S32(F32(position.x) + scaleX * F32(chunk * i + S32(sub.getWidth()))) - x;
         const S32 height = j == rows - 1 ? position.y + size.y - y
                                          : S32(F32(position.y) + scaleY * F32(chunk * j + S32(sub.getHeight()))) - y;
         dglDrawBitmapStretch(sub.getTextureObject(), RectI(x, y, width, height));
      }
}

void GuiChunkedBitmapCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   if (!mTexHandle)
   {
      Parent::onRender(offset, updateRect);
      return;
   }
   if (mTile)
   {
      const Point2I size(S32(mTexHandle.getWidth()), S32(mTexHandle.getHeight()));
      // Copies keep their full size, so the last may reach past the control: an extent of 500 with
      // a picture 200 wide starts copies at 0, 200 and 400.
      for (S32 y = 0; y < mBounds.extent.y; y += size.y)
         for (S32 x = 0; x < mBounds.extent.x; x += size.x)
            renderRegion(offset + Point2I(x, y), size);
   }
   else
      renderRegion(offset, mBounds.extent);
   renderChildren(offset, updateRect);
}
