// guiSeparatorCtrl.cpp -- the separator's fields and its etched line.
#include "gui/editor/guiSeparatorCtrl.h"

#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiDefaultControlRender.h"

// Draws a two-pixel sunken line across or down the control, broken by a caption when it is
// horizontal and has both a text and a font. The script fields registered here set the kind,
// margins, caption and visibility that onRender reads afresh on each draw.
IMPLEMENT_CONOBJECT(GuiSeparatorCtrl);

namespace
{
   const EnumTable::Enums gSeparatorEnums[] = {
      {GuiSeparatorCtrl::Vertical, "Vertical"},
      {GuiSeparatorCtrl::Horizontal, "Horizontal"},
   };
   // The count must match the number of rows above, since the table is given just a pointer to
   // them.
   const EnumTable gSeparatorTable(2, gSeparatorEnums);
}

GuiSeparatorCtrl::GuiSeparatorCtrl()
{
   mBounds.extent.set(12, 35);
   // The class gives mCaption no initial value, so the constructor must set it before onRender
   // tests the pointer.
   mCaption = StringTable::insert("");
}

void GuiSeparatorCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("Caption", TypeString, Offset(mCaption, GuiSeparatorCtrl));
   addField("Type", TypeEnum, Offset(mType, GuiSeparatorCtrl), 1, &gSeparatorTable);
   addField("BorderMargin", TypeS32, Offset(mBorderMargin, GuiSeparatorCtrl));
   addField("Invisible", TypeBool, Offset(mInvisible, GuiSeparatorCtrl));
   addField("LeftMargin", TypeS32, Offset(mLeftMargin, GuiSeparatorCtrl));
}

void GuiSeparatorCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   if (mInvisible || !mProfile)
      return;
   GuiControlProfile* profile = mProfile;
   const S32 x = offset.x, y = offset.y, w = getExtent().x, h = getExtent().y;
   GFont* font = profile->getFont();
   if (mCaption && *mCaption && mType == Horizontal && font)
   {
      // Centres the line on the text height: a font 14 high puts it 6 pixels below the top.
      const S32 ly = y + (font->getHeight() - 2) / 2;
      S32 lx = x + mBorderMargin;
      if (mLeftMargin > 0)
      {
         guiRenderSunkenField(RectI(lx, ly, mLeftMargin, 2), profile);
         lx += mLeftMargin;
      }
      dglSetBitmapModulation(profile->fontColor().toColorF());
      dglDrawText(font, Point2I(lx, y), reinterpret_cast<const UTF8*>(mCaption), profile->mFontColors);
      const S32 captionWidth = S32(font->measureText(reinterpret_cast<const UTF8*>(mCaption)));
      // The line fills what is left up to the right edge. With x 10, w 200, border margin 2, left
      // margin 20 and a caption 50 wide, lx is 32, so it starts at 82 and is 128 long, ending at
      // 210.
      guiRenderSunkenField(RectI(lx + captionWidth, ly, x + w - lx - captionWidth, 2), profile);
   }
   else if (mType == Horizontal)
      guiRenderSunkenField(RectI(x + mBorderMargin, y + h / 2, w - 2 * mBorderMargin, 2), profile);
   else
      guiRenderSunkenField(RectI(x + w / 2, y + mBorderMargin, 2, h - 2 * mBorderMargin), profile);
   renderChildren(offset, updateRect);
}
