// guiPaneCtrl.cpp -- the pane control.
#include "gui/controls/guiPaneCtrl.h"

#include "console/console.h"
#include "gui/controls/guiControlParts.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"

#include <algorithm>

// Draws a header above its children and folds the pane down to that header when it is clicked.
// onWake measures the header into mThumbSize, whose height then decides where the child starts,
// which clicks count and how tall the collapsed pane is. A press in the header arms mDepressed and
// the release calls setCollapsed, which goes through resize to change the bounds. mOriginalExtents
// carries the full size across a collapse.
IMPLEMENT_CONOBJECT(GuiPaneControl);

GuiPaneControl::GuiPaneControl()
{
   mMinExtent.set(10, 10);
   mActive = true;
   mIsContainer = true;
   mOriginalExtents.set(10, 10);
   mCaption = StringTable::insert("A Pane");
   mCaptionID = StringTable::insert("");
}

GuiPaneControl::~GuiPaneControl()
{
   mFont = Resource<GFont>();
}

void GuiPaneControl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiPaneControl P;
   addField("caption", TypeString, Offset(mCaption, P));
   addField("captionID", TypeString, Offset(mCaptionID, P));
   addField("collapsable", TypeBool, Offset(mCollapsable, P));
   addField("barBehindText", TypeBool, Offset(mBarBehindText, P));
}

bool GuiPaneControl::piece(S32 index, RectI& rect) const
{
   return guiBitmapPiece(mProfile, index, rect);
}

bool GuiPaneControl::onWake()
{
   if (!Parent::onWake())
      return false;
   GuiControlProfile* profile = mProfile;
   mFont = profile->mFont;
   // A caption id names a script variable, and the text it leads to replaces the plain caption on
   // each wake.
   if (mCaptionID && mCaptionID[0])
      setCaptionID(mCaptionID);
   const S32 pieces = profile->buildBitmapArray();
   RectI collapsed, expanded;
   if (pieces > 0)
   {
      // The header must hold either toggle bitmap and a line of text, so the larger sizes win:
      // toggles of 16x14 and 18x12 with a font 20 high give 18x20. A missing second piece counts
      // as the first.
      piece(0, collapsed);
      if (!piece(1, expanded))
         expanded = collapsed;
      mThumbSize.set(std::max(collapsed.extent.x, expanded.extent.x), std::max(collapsed.extent.y, expanded.extent.y));
      if (GFont* font = profile->getFont())
         mThumbSize.y = std::max(mThumbSize.y, font->getHeight());
   }
   else
      mThumbSize.set(20, 20);
   return true;
}

void GuiPaneControl::onSleep()
{
   Parent::onSleep();
   mFont = Resource<GFont>();
}

void GuiPaneControl::setCaptionID(const char* variableName)
{
   const char* value = Con::getVariable(variableName);
   // Text that is not a number reads as id 0, not as -1, and is looked up.
   const S32 id = value && value[0] ? std::atoi(value) : -1;
   if (id == -1)
      return;
   mCaptionID = StringTable::insert(variableName);
   setCaptionID(id);
}

void GuiPaneControl::setCaptionID(S32 id)
{
   // An id without a string leaves the present caption in place.
   if (const char* text = getLocalizedString(U32(id)))
      mCaption = StringTable::insert(text, true);   // shown as written
}

void GuiPaneControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   // Marked before and after the change, so that both the old and the new area are redrawn.
   setUpdate();
   mBounds.point = newPosition;
   mBounds.extent.set(std::max(newExtent.x, mMinExtent.x), std::max(newExtent.y, mMinExtent.y));
   // Only the width is taken over, even while collapsed. A 200x150 pane that is collapsed and then
   // widened to 240 reopens as 240x150.
   mOriginalExtents.x = mBounds.extent.x;
   if (GuiControl* parent = getParent())
      parent->childResized(this);
   setUpdate();
   // A collapsed pane leaves its child's size alone; otherwise the child gets the full width and
   // the height below the header. Only the first child is laid out.
   if (!mCollapsed)
      if (GuiControl* child = guiFirstChildControl(this))
         child->resize(Point2I(0, mThumbSize.y), Point2I(mBounds.extent.x, mBounds.extent.y - mThumbSize.y));
}

void GuiPaneControl::setCollapsed(bool value)
{
   GuiControl* child = guiFirstChildControl(this);
   if (!child || !mCollapsable)
      return;
   if (mCollapsed && !value)
   {
      // The flag is cleared before resize, which lays out the child only when the pane is not
      // collapsed.
      mCollapsed = false;
      resize(mBounds.point, mOriginalExtents);
      child->setVisible(true);
   }
   else if (!mCollapsed && value)
   {
      // The full extent must be saved before resize shrinks the pane to its header, and the flag
      // set first keeps the child from being squeezed to no height.
      mOriginalExtents = mBounds.extent;
      mCollapsed = true;
      resize(mBounds.point, Point2I(mBounds.extent.x, mThumbSize.y));
      child->setVisible(false);
   }
}

// ---- Mouse -------------------------------------------------------------------------------------

void GuiPaneControl::onMouseDown(const GuiEvent& event)
{
   if (!mCollapsable)
      return;
   // Only a press in the header counts; one in the body neither locks the mouse nor arms the
   // toggle.
   if (globalToLocal(event.mousePoint).y >= mThumbSize.y)
      return;
   lockMouse();
   mDepressed = true;
   setUpdate();
}

void GuiPaneControl::onMouseUp(const GuiEvent& event)
{
   if (!mActive || !mCollapsable)
      return;
   unlockMouse();
   setUpdate();
   // The toggle needs a press that is still armed and a release above the header's lower edge.
   if (mDepressed && globalToLocal(event.mousePoint).y < mThumbSize.y)
      setCollapsed(!mCollapsed);
   mDepressed = false;
}

void GuiPaneControl::onMouseMove(const GuiEvent& event)
{
   mMouseOver = globalToLocal(event.mousePoint).y < mThumbSize.y;
   if (isMouseLocked())
      mDepressed = mMouseOver;
}

void GuiPaneControl::onMouseEnter(const GuiEvent& event)
{
   setUpdate();
   mMouseOver = true;
   if (isMouseLocked())
      mDepressed = true;
}

void GuiPaneControl::onMouseLeave(const GuiEvent& event)
{
   setUpdate();
   // Leaving with the mouse locked disarms the press, so a release outside changes nothing; coming
   // back in arms it again in onMouseEnter.
   if (isMouseLocked())
      mDepressed = false;
   mMouseOver = false;
}

// ---- Drawing -----------------------------------------------------------------------------------

void GuiPaneControl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   if (!profile)
   {
      if (!mCollapsed)
         renderChildren(offset, updateRect);
      return;
   }
   TextureObject* texture = profile->mTextureHandle.getTextureObject();
   const S32 pieces = S32(profile->mBitmapArrayRects.size());
   RectI r;
   // The toggle is drawn only when the array has both pieces, although onWake accepts a single one
   // for measuring.
   if (texture && pieces > 1 && mCollapsable && piece(mCollapsed ? 0 : 1, r))
   {
      dglClearBitmapModulation();
      dglDrawBitmapRegion(texture, offset, r);
   }

   GFont* font = profile->getFont();
   const ColorI& colour = mMouseOver ? profile->fontColorHL() : profile->fontColor();
   S32 captionWidth = 0;
   const Point2I captionAt(offset.x + mThumbSize.x, offset.y);
   if (font && !mBarBehindText)
   {
      dglSetBitmapModulation(colour.toColorF());
      // dglDrawText returns the x where the text ended, so subtracting the start gives the
      // caption's width and the bar begins right after it.
      captionWidth = S32(dglDrawText(font, captionAt, mCaption, profile->mFontColors, 9)) - captionAt.x;
   }

   // With the bar behind the text captionWidth is still 0, so the bar starts at the toggle's right
   // edge and the caption is drawn over it afterwards.
   guiRenderHeaderBar(profile, offset, mThumbSize.y, offset.x + mThumbSize.x + captionWidth, mBounds.extent.x);

   if (font && mBarBehindText)
   {
      dglSetBitmapModulation(colour.toColorF());
      dglDrawText(font, captionAt, mCaption, profile->mFontColors, 9);
   }
   dglClearBitmapModulation();

   if (!mCollapsed)
      renderChildren(offset, updateRect);
}
