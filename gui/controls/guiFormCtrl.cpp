// guiFormCtrl.cpp -- the form control.
#include "gui/controls/guiFormCtrl.h"

#include "console/console.h"
#include "gui/controls/guiControlParts.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultControlRender.h"

#include <algorithm>
#include <cstring>

// Runs a framed container that holds one content control and an optional menu bar, draws a caption
// in its header and can be dragged by it. Waking measures the bitmap pieces into mThumbSize, whose
// height then separates header from content in the mouse tests and the drawing. Resizing fits the
// caption again, and rendering draws whichever form of it was chosen. A press saves the bounds and
// the cursor position, and each drag step works from those saved values.
IMPLEMENT_CONOBJECT(GuiFormCtrl);

GuiFormCtrl::GuiFormCtrl()
{
   mMinExtent.set(10, 10);
   mActive = true;
   mIsContainer = true;
   setCanSaveDynamicFields(true);
   mCaption = StringTable::insert("[none]");
   mContentLibrary = StringTable::insert("");
   mContent = StringTable::insert("");
   mSmallCaption = StringTable::insert("");
   mThumbSize.set(20, 20);
}

GuiFormCtrl::~GuiFormCtrl()
{
   mFont = Resource<GFont>();
}

void GuiFormCtrl::initPersistFields()
{
   typedef GuiFormCtrl F;
   addField("Caption", TypeString, Offset(mCaption, F));
   addField("ContentLibrary", TypeString, Offset(mContentLibrary, F));
   addField("Content", TypeString, Offset(mContent, F));
   addField("Movable", TypeBool, Offset(mCanMove, F));
   addField("HasMenu", TypeBool, Offset(mHasMenu, F));
   Parent::initPersistFields();
}

bool GuiFormCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A menu bar that already exists is kept, so adding the form again does not make a second one.
   if (!mHasMenu || mMenuBar)
      return true;
   GuiControl* menu = dynamic_cast<GuiControl*>(ConsoleObject::createByName("GuiMenuBar"));
   if (!menu)
   {
      Con::warnf("GuiFormCtrl::onAdd - no GuiMenuBar class: form '%s' gets no menu bar",
                 getName() ? getName() : getIdString());
      return true;
   }
   static const char* const fields[][2] = {
      {"profile", "GuiFormMenuBarProfile"}, {"horizSizing", "right"}, {"vertSizing", "bottom"},
      {"extent", "16 16"}, {"minExtent", "16 16"}, {"position", "0 0"}, {"class", "FormMenuBarClass"},
   };
   // The menu is known only by its console class name, so its fields are set by name, and before
   // registration so that they are in place by then.
   for (const auto& field : fields)
      menu->setDataField(StringTable::insert(field[0]), nullptr, field[1]);
   if (!menu->registerObject())
   {
      // An object that failed to register belongs to nobody else, so it is deleted here. The form
      // itself still succeeds, without a menu.
      delete menu;
      return true;
   }
   mMenuBar = menu;
   addObject(menu);
   return true;
}

void GuiFormCtrl::addObject(SimObject* object)
{
   const U32 room = mHasMenu ? 2 : 1;
   // The count is taken before the new child goes in: without a menu the second child is turned
   // away, with one the third. The menu bar itself uses one of the two places.
   if (size() >= room)
   {
      Con::warnf("GuiFormCtrl::addObject - Forms may only have one *direct* child - Placing on Parent!");
      if (GuiControl* parent = getParent())
         parent->addObject(object);
      else if (SimGroup* guiGroup = Sim::getGuiGroup())
         guiGroup->addObject(object);
      return;
   }
   // Plain content is not written out with the form.
   if (GuiControl* child = dynamic_cast<GuiControl*>(object))
      child->setCanSave(dynamic_cast<GuiFormCtrl*>(child) != nullptr);
   Parent::addObject(object);
}

bool GuiFormCtrl::piece(S32 index, RectI& rect) const
{
   return guiBitmapPiece(mProfile, index, rect);
}

bool GuiFormCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   GuiControlProfile* profile = mProfile;
   mFont = profile->mFont;
   RectI collapsed, expanded;
   if (profile->buildBitmapArray() > 0 && piece(0, collapsed))
   {
      if (!piece(1, expanded))
         expanded = collapsed;
      // Each direction takes the larger piece: 16 x 18 and 20 x 14 give 20 x 18, and a font 22
      // high then raises the height to 22.
      mThumbSize.set(std::max(collapsed.extent.x, expanded.extent.x), std::max(collapsed.extent.y, expanded.extent.y));
      if (GFont* font = profile->getFont())
         mThumbSize.y = std::max(mThumbSize.y, font->getHeight());
   }
   else
      mThumbSize.set(20, 20);
   return true;
}

void GuiFormCtrl::onSleep()
{
   Parent::onSleep();
   mFont = Resource<GFont>();
}

void GuiFormCtrl::setCaption(const char* caption)
{
   mCaption = StringTable::insert(caption ? caption : "", true);
}

void GuiFormCtrl::shortenCaption()
{
   RectI rightEnd;
   GFont* font = mFont ? mFont.getPointer() : nullptr;
   // The font is held only while the form is awake, so an asleep form keeps the caption state it
   // had.
   if (!font || !piece(4, rightEnd))
      return;
   // A form 200 wide with a 12 wide right end and a 20 wide thumb leaves 168 for the text.
   const S32 available = mBounds.extent.x - rightEnd.extent.x - mThumbSize.x;
   if (S32(font->measureText(mCaption)) <= available)
   {
      mUseSmallCaption = false;
      return;
   }
   mUseSmallCaption = true;
   mSmallCaption = StringTable::insert("");
   char buffer[256];
   // Four bytes stay free for the three dots and the terminator, so at most 252 characters of the
   // caption are tried.
   const S32 longest = std::min(S32(std::strlen(mCaption)), S32(sizeof(buffer)) - 4);
   // Going from long to short makes the first fit the longest one. Length 0 tries the dots alone;
   // if even they are too wide, the short caption stays empty.
   for (S32 length = longest; length >= 0; length--)
   {
      std::memcpy(buffer, mCaption, size_t(length));
      std::strcpy(buffer + length, "...");
      if (S32(font->measureText(buffer)) < available)
      {
         mSmallCaption = StringTable::insert(buffer, true);
         return;
      }
   }
}

void GuiFormCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   SimObjectPin pin(this);
   Parent::resize(newPosition, newExtent);
   GuiControlProfile* profile = mProfile;
   // The new bounds are already in force here; only the caption fitting and the script callback
   // are skipped.
   if (!mAwake || !profile || profile->mBitmapArrayRects.empty())
      return;
   shortenCaption();
   if (isMethod("onResize"))
      Con::executefOnObject(this, 1, "onResize");
}

// ---- Mouse -------------------------------------------------------------------------------------

void GuiFormCtrl::onMouseDown(const GuiEvent& event)
{
   const Point2I local = globalToLocal(event.mousePoint);
   // Any press in the header takes the mouse lock, but only a movable form starts a move.
   if (local.y < mThumbSize.y)
   {
      lockMouse();
      mMouseMovingWin = mCanMove;
      setUpdate();
   }
   else
      mMouseMovingWin = false;
   mOrigBounds = mBounds;
   mMouseDownPosition = event.mousePoint;
   if (mMouseMovingWin)
      return;
   GuiControl* hit = findHitControl(local);
   // The hit can be the form itself, and passing the press on to it would call this method without
   // end.
   if (hit && hit != this)
      hit->onMouseDown(event);
}

void GuiFormCtrl::onMouseDragged(const GuiEvent& event)
{
   GuiCanvas* canvas = findCanvas();
   GuiControl* parent = getParent();
   if (!canvas || !mMouseMovingWin || !parent)
      return;
   const Point2I delta = event.mousePoint - mMouseDownPosition;
   const Point2I& room = parent->getExtent();
   // The position comes from the bounds at the press, so clamped steps do not add up to a drift. A
   // form 150 wide in a parent 400 wide stays within 0 to 250: pressed at 200 and dragged by 100,
   // it stops at 250. One larger than its parent is held at 0.
   Point2I at(std::max(0, std::min(mOrigBounds.point.x + delta.x, room.x - mBounds.extent.x)),
              std::max(0, std::min(mOrigBounds.point.y + delta.y, room.y - mBounds.extent.y)));
   // The old area is marked for redrawing while mBounds still describes it.
   canvas->addUpdateRegion(localToGlobal(Point2I(0, 0)), mBounds.extent);
   resize(at, mBounds.extent);
}

void GuiFormCtrl::onMouseUp(const GuiEvent& event)
{
   if (!mActive)
      return;
   mMouseMovingWin = false;
   unlockMouse();
   setUpdate();
}

void GuiFormCtrl::onMouseMove(const GuiEvent& event)
{
   mMouseOver = globalToLocal(event.mousePoint).y < mThumbSize.y;
}

void GuiFormCtrl::onMouseEnter(const GuiEvent& event)
{
   setUpdate();
   mMouseOver = true;
}

void GuiFormCtrl::onMouseLeave(const GuiEvent& event)
{
   setUpdate();
   mMouseOver = false;
}

// ---- Drawing -----------------------------------------------------------------------------------

void GuiFormCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   if (!profile)
   {
      renderChildren(offset, updateRect);
      return;
   }
   const RectI content(offset.x, offset.y + mThumbSize.y, mBounds.extent.x, mBounds.extent.y - mThumbSize.y);
   if (profile->mOpaque && content.isValidRect())
      dglDrawRectFill(content, profile->mFillColor);
   if (profile->mBorder)
      guiRenderBorder(content, profile);
   if (size() <= 1)
   {
      dglSetBitmapModulation(ColorI(0, 0, 0).toColorF());
      renderJustifiedText(content.point, content.extent, "[none]");
   }

   const S32 barX = offset.x + (mHasMenu ? mThumbSize.x : profile->mBorderThickness + 1);
   // The returned width also serves as the success flag: 0 means the bar was not drawn, and then
   // the caption is left out too.
   if (const S32 rightEnd = guiRenderHeaderBar(profile, offset, mThumbSize.y, barX, mBounds.extent.x))
   {
      dglSetBitmapModulation((mMouseOver ? profile->fontColorHL() : profile->fontColor()).toColorF());
      renderJustifiedText(Point2I(offset.x + mThumbSize.x, offset.y),
                          Point2I(mBounds.extent.x - rightEnd - mThumbSize.x, mThumbSize.y), getShownCaption());
   }
   dglClearBitmapModulation();
   // Children come last, so they are drawn over the background and the header.
   renderChildren(offset, updateRect);
}
