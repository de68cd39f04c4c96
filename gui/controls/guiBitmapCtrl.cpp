// guiBitmapCtrl.cpp -- the bitmap control: loading, tiling and stretching.
#include "gui/controls/guiBitmapCtrl.h"

#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"

// Shows one picture, either stretched over the control or repeated as tiles that setValue scrolls.
// setBitmap stores the name and loads the texture at once; onSleep releases the texture but keeps
// the name, and onWake passes that name back through setBitmap to load it again. Writes to the
// "bitmap" field take the same route, so name and texture change together. onRender then works
// from the texture, mWrap and mStartOffset.
IMPLEMENT_CONOBJECT(GuiBitmapCtrl);

GuiBitmapCtrl::GuiBitmapCtrl() : mBitmapName(StringTable::insert("")), mStartOffset(0, 0) {}

bool GuiBitmapCtrl::setBitmapField(void* object, const char* data)
{
   static_cast<GuiBitmapCtrl*>(object)->setBitmap(data, false);
   return false;
}

const char* GuiBitmapCtrl::getBitmapField(void* object, const char*)
{
   return static_cast<GuiBitmapCtrl*>(object)->mBitmapName;
}

void GuiBitmapCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("GuiBitmapCtrl");
   addFieldWithAccessors("bitmap", TypeFilename, Offset(mBitmapName, GuiBitmapCtrl), &setBitmapField, &getBitmapField);
   addField("wrap", TypeBool, Offset(mWrap, GuiBitmapCtrl));
   endGroup("GuiBitmapCtrl");
}

void GuiBitmapCtrl::setBitmap(const char* name, bool resize)
{
   mBitmapName = StringTable::insert(name ? name : "", true);
   if (*mBitmapName)
   {
      mTextureHandle = TextureHandle(mBitmapName, BitmapTexture, true);
      if (resize && mTextureHandle)
      {
         // Only a texture that loaded can give its size. The parent's extent is passed as both old
         // and new size, so parentResized sees a parent that has not changed.
         mBounds.extent.set(S32(mTextureHandle.getWidth()), S32(mTextureHandle.getHeight()));
         if (GuiControl* parent = getParent())
            parentResized(parent->getExtent(), parent->getExtent());
      }
   }
   else
      mTextureHandle.release();
   setUpdate();
}

void GuiBitmapCtrl::setValue(S32 x, S32 y)
{
   if (mTextureHandle)
   {
      x += S32(mTextureHandle.getWidth()) / 2;
      y += S32(mTextureHandle.getHeight()) / 2;
   }
   // C++ keeps the sign of a remainder, hence the added 256 and second modulo. For a bitmap 64
   // wide, x = -50 becomes -18 after the half width is added, and is stored as 238.
   mStartOffset.set(((x % 256) + 256) % 256, ((y % 256) + 256) % 256);
}

bool GuiBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   setBitmap(mBitmapName, false);
   return true;
}

void GuiBitmapCtrl::onSleep()
{
   mTextureHandle.release();
   Parent::onSleep();
}

void GuiBitmapCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // Only a control with no size in either direction takes the picture's size; a wrapped one keeps
   // its extent.
   if (!mWrap && mBounds.extent.x == 0 && mBounds.extent.y == 0 && mTextureHandle)
      mBounds.extent.set(S32(mTextureHandle.getWidth()), S32(mTextureHandle.getHeight()));
}

void GuiBitmapCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   TextureObject* texture = mTextureHandle.getTextureObject();
   if (texture)
   {
      dglClearBitmapModulation();
      const S32 width = S32(mTextureHandle.getWidth());
      const S32 height = S32(mTextureHandle.getHeight());
      if (mWrap && width > 0 && height > 0)
      {
         // The extra tile covers the strip uncovered by the shift. An extent of 100 with tiles 64
         // wide gives 2.56, so columns 0 to 2 are drawn: 192 pixels, less a shift of at most 63.
         const F32 xCount = F32(mBounds.extent.x) / F32(width) + 1.0f;
         const F32 yCount = F32(mBounds.extent.y) / F32(height) + 1.0f;
         const Point2I shift(mStartOffset.x % width, mStartOffset.y % height);
         const RectI source(0, 0, width, height);
         for (S32 row = 0; F32(row) < yCount; row++)
            for (S32 column = 0; F32(column) < xCount; column++)
               dglDrawBitmapRegionStretched(texture,
                                            RectI(offset.x + width * column - shift.x,
                                                  offset.y + height * row - shift.y, width, height),
                                            source);
      }
      else
         dglDrawBitmapStretch(texture, RectI(offset, mBounds.extent));
   }
   if (mProfile->mBorder || !texture)
      dglDrawRect(RectI(offset, mBounds.extent), mProfile->mBorderColor);
   renderChildren(offset, updateRect);
}
