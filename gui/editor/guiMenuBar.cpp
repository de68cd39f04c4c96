// guiMenuBar.cpp -- the menu bar: its menus and items, check marks, layout, drawing, hover timer and accelerators.
#include "gui/editor/guiMenuBar.h"

#include "console/consoleCalls.h"
#include "console/objects/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultControlRender.h"
#include "input/actionMap.h"

#include <string>
#include <strings.h>

// Keeps a bar of menus with their items and turns mouse presses, hover time and accelerator keys
// into script callbacks. The bar owns the menus, the menus own their items, and beforeRender gives
// each visible menu the rectangle that onRender draws in and findHitMenu tests. mHoverMenu and
// mOpenMenu are raw pointers into the menu list, so they must not outlive the menus. A press sets
// both and calls onAction, which opens the pop-up; a choice from a pop-up or a key ends in
// chooseItem, which sends onMenuItemSelect.
IMPLEMENT_CONOBJECT(GuiMenuBar);

namespace
{
   bool startsWithDigit(const char* text)
   {
      return text && *text >= '0' && *text <= '9';
   }
}

GuiMenuBar::GuiMenuBar()
{
   mActive = true;
}

GuiMenuBar::~GuiMenuBar()
{
   clearMenus();
}

void GuiMenuBar::initPersistFields()
{
   Parent::initPersistFields();
   // Padding is where the first title starts from the bar's left edge; beforeRender adds no gap
   // between titles.
   addField("Padding", TypeS32, Offset(mPadding, GuiMenuBar));
}

void GuiMenuBar::callback(const char* name, const std::string& a)
{
   // The count includes the function name: 2 for one argument, 3 for two, and 5 for the four that
   // chooseItem sends.
   Con::executefOnObject(this, 2, name, a.c_str());
}

void GuiMenuBar::callback(const char* name, const std::string& a, const std::string& b)
{
   Con::executefOnObject(this, 3, name, a.c_str(), b.c_str());
}

// ---- Menus and items ---------------------------------------------------------------------------

GuiMenuBar::Menu* GuiMenuBar::findMenu(const char* menu)
{
   if (!menu)
      return nullptr;
   const bool byId = startsWithDigit(menu);
   // strtol stops at the first character that is not a digit, so "12" and "12x" both look for id
   // 12.
   const S32 id = byId ? S32(std::strtol(menu, nullptr, 10)) : 0;
   for (const std::unique_ptr<Menu>& m : mMenus)
      if (byId ? m->id == id : strcasecmp(m->text.c_str(), menu) == 0)
         return m.get();
   return nullptr;
}

GuiMenuBar::MenuItem* GuiMenuBar::findItem(ItemList& items, const char* item)
{
   if (!item)
      return nullptr;
   const bool byId = startsWithDigit(item);
   const S32 id = byId ? S32(std::strtol(item, nullptr, 10)) : 0;
   for (const std::unique_ptr<MenuItem>& i : items)
      if (byId ? i->id == id : strcasecmp(i->text.c_str(), item) == 0)
         return i.get();
   return nullptr;
}

void GuiMenuBar::clearMenus()
{
   // Closing reads mOpenMenu and its items, so it has to come before the menus are destroyed.
   if (mOpenMenu || mOpenSubmenuItem)
      closeWithoutChoice();
   mMenus.clear();
   // Closing leaves mHoverMenu alone; without this reset it would point at a freed menu.
   mOpenMenu = mHoverMenu = nullptr;
   mOpenSubmenuItem = nullptr;
   mLayoutDirty = true;
}

void GuiMenuBar::addMenu(const char* text, S32 id)
{
   auto menu = std::make_unique<Menu>();
   menu->text = text ? text : "";
   menu->id = id;
   mMenus.push_back(std::move(menu));
   mLayoutDirty = true;
}

namespace
{
   std::unique_ptr<GuiMenuBar::MenuItem> makeItem(const char* text, S32 id, const char* accelerator, S32 checkGroup)
   {
      auto item = std::make_unique<GuiMenuBar::MenuItem>();
      item->text = text ? text : "";
      item->id = id;
      item->accelerator = accelerator ? accelerator : "";
      // A text starting with '-' makes a disabled item, which chooseItem then refuses; an empty
      // text stays enabled.
      item->enabled = item->text.empty() || item->text[0] != '-';
      item->checkGroup = checkGroup;
      return item;
   }
}

void GuiMenuBar::addMenuItem(Menu* menu, const char* text, S32 id, const char* accelerator, S32 checkGroup)
{
   menu->items.push_back(makeItem(text, id, accelerator, checkGroup));
   // The canvas builds its key table only when its layers change: a key
   // added to a bar already on screen goes in now.
   if (mAwake && !menu->items.back()->accelerator.empty())
      if (GuiCanvas* canvas = findCanvas())
         canvas->refreshAccelerators();
}

void GuiMenuBar::addSubmenuItem(MenuItem* item, Menu* menu, const char* text, S32 id, const char* accelerator,
                                S32 checkGroup)
{
   auto sub = makeItem(text, id, accelerator, checkGroup);
   // closeSubmenu passes this menu to chooseItem, so a submenu choice is reported under its top
   // menu. isSubmenu on the owning item is not set here, and highlightedItem opens nothing without
   // it.
   sub->submenuParentMenu = menu;
   item->submenuItems.push_back(std::move(sub));
}

void GuiMenuBar::setItemChecked(ItemList& siblings, MenuItem* item, bool checked)
{
   // Group -1 means no group. Only siblings showing the check mark are cleared, so another bitmap
   // in the same group stays. The loop may clear the item itself, which is why its own mark is set
   // afterwards.
   if (checked && item->checkGroup != -1)
      for (const std::unique_ptr<MenuItem>& other : siblings)
         if (other->checkGroup == item->checkGroup && other->bitmapIndex == mCheckmarkBitmapIndex)
            other->bitmapIndex = -1;
   item->bitmapIndex = checked ? mCheckmarkBitmapIndex : -1;
}

void GuiMenuBar::setMenuMargins(S32 horizontal, S32 vertical, S32 bitmap)
{
   mHorizontalMargin = horizontal;
   mVerticalMargin = vertical;
   mBitmapMargin = bitmap;
}

bool GuiMenuBar::hasBitmap(S32 index) const
{
   // Each bitmap index owns three rectangles in a row: index 2 uses 6, 7 and 8 and so needs at
   // least 9. A negative index has none.
   return index >= 0 && mProfile && S32(mProfile->mBitmapArrayRects.size()) >= index * 3 + 3;
}

GuiMenuBar::MenuItem* GuiMenuBar::visibleItemAt(ItemList& items, S32 row)
{
   if (row < 0)
      return nullptr;
   // The row counts down on visible items only, matching the rows fillList makes. With A, a hidden
   // B and C, row 1 drops to 0 at A, skips B and returns C.
   for (const std::unique_ptr<MenuItem>& item : items)
      if (item->visible && row-- == 0)
         return item.get();
   return nullptr;
}

// ---- Layout and drawing ------------------------------------------------------------------------

bool GuiMenuBar::onWake()
{
   if (!Parent::onWake())
      return false;
   // The largest width and height over the whole array size the bitmap column in fillList and
   // centre the bitmaps in onRenderCell. They start from zero on each wake, so a smaller array can
   // shrink them.
   mMaxBitmapSize.set(0, 0);
   if (mProfile)
   {
      mProfile->buildBitmapArray();
      for (const RectI& r : mProfile->mBitmapArrayRects)
      {
         mMaxBitmapSize.x = std::max(mMaxBitmapSize.x, r.extent.x);
         mMaxBitmapSize.y = std::max(mMaxBitmapSize.y, r.extent.y);
      }
   }
   mLayoutDirty = true;
   return true;
}

void GuiMenuBar::onSleep()
{
   // hideAndDelete needs the canvas to take the pop-up off, so this runs before the parent puts
   // the bar to sleep.
   if (mOpenMenu && mTextList)
      closeWithoutChoice();
   Parent::onSleep();
}

void GuiMenuBar::beforeRender()
{
   if (!mLayoutDirty)
      return;
   mLayoutDirty = false;
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   // Titles are laid side by side from the padding; hidden ones take no room. With a margin of 6,
   // a text 30 wide and no bitmap, a title is 42 wide and the next one starts 42 further on.
   S32 x = mPadding;
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      if (!menu->visible)
         continue;
      const S32 textWidth = font ? S32(font->measureText(reinterpret_cast<const UTF8*>(menu->text.c_str()))) : 0;
      const S32 bitmapWidth = hasBitmap(menu->bitmapIndex) ? mProfile->mBitmapArrayRects[menu->bitmapIndex * 3].extent.x : 0;
      if (menu->bitmapIndex == -1)
         menu->bounds.set(x, 0, textWidth + 2 * mHorizontalMargin, getExtent().y - 2 * mVerticalMargin);
      else if (menu->bitmapOnly)
         menu->bounds.set(x, 0, bitmapWidth + 2 * mHorizontalMargin + mBitmapMargin, getExtent().y + 2 * mVerticalMargin);
      else
         menu->bounds.set(x, 0, textWidth + bitmapWidth + 2 * mHorizontalMargin, getExtent().y + 2 * mVerticalMargin);
      x += menu->bounds.extent.x;
   }
   // After a new layout no title counts as open or hovered until the mouse picks one again.
   mOpenMenu = nullptr;
   mHoverMenu = nullptr;
}

void GuiMenuBar::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   if (!profile)
      return;
   const RectI ctrlRect(offset, getExtent());
   if (profile->mOpaque)
      dglDrawRectFill(ctrlRect, profile->mFillColor);
   if (profile->mBorder)
      guiRenderBorder(ctrlRect, profile);
   GFont* font = profile->getFont();
   TextureObject* texture = profile->mTextureHandle.getTextureObject();
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      if (!menu->visible)
         continue;
      const Menu* m = menu.get();
      const RectI& b = m->bounds;
      if (m->drawBorder)
      {
         // The box sits one pixel inside the bounds on each side, so a title of 42 by 20 gets a
         // box of 40 by 18.
         const RectI box(offset + b.point + Point2I(1, 1), b.extent - Point2I(2, 2));
         if (m == mOpenMenu)
            guiRenderFilledBorder(box, profile->mBorderColorHL, profile->mFillColorHL);
         else if (m == mHoverMenu && !mOpenMenu)
            guiRenderFilledBorder(box, profile->mBorderColor, profile->mFillColor);
      }
      const S32 textY = font ? offset.y + b.point.y + (b.extent.y - font->getHeight()) / 2 : 0;
      S32 textX = offset.x + b.point.x + mHorizontalMargin;
      if (m->bitmapIndex != -1)
      {
         if (hasBitmap(m->bitmapIndex) && texture)
         {
            // The three rectangles are the normal, open and hovered looks, in that order. The
            // hovered look is held back while a menu is open. Pop-up rows use the third rectangle
            // differently, for disabled items.
            S32 index = m->bitmapIndex * 3;
            if (m == mOpenMenu)
               index += 1;
            else if (m == mHoverMenu && !mOpenMenu)
               index += 2;
            const RectI& r = profile->mBitmapArrayRects[index];
            // The text of the title before set a modulation colour, which would otherwise tint
            // this bitmap.
            dglClearBitmapModulation();
            dglDrawBitmapRegion(texture, Point2I(textX, offset.y + b.point.y + (b.extent.y - r.extent.y) / 2), r);
         }
         if (m->bitmapOnly)
            continue;
         textX += mBitmapMargin;
      }
      if (font)
      {
         dglSetBitmapModulation(profile->fontColor().toColorF());
         dglDrawText(font, Point2I(textX, textY), reinterpret_cast<const UTF8*>(m->text.c_str()), profile->mFontColors);
      }
   }
   renderChildren(offset, updateRect);
}

// ---- Mouse and hover ---------------------------------------------------------------------------

GuiMenuBar::Menu* GuiMenuBar::findHitMenu(const Point2I& localPoint)
{
   for (const std::unique_ptr<Menu>& menu : mMenus)
      if (menu->visible && menu->bounds.containsPoint(localPoint))
         return menu.get();
   return nullptr;
}

void GuiMenuBar::onMouseMove(const GuiEvent& event)
{
   // The hover count restarts only when the pointer reaches a different title. Moving onto bar
   // space without a title drops the highlight but leaves the count and its flag as they are.
   Menu* hit = findHitMenu(globalToLocal(event.mousePoint));
   if (hit == mHoverMenu)
      return;
   if (hit)
   {
      mMouseHoverAmount = 0;
      mMouseOverMenu = true;
   }
   mHoverMenu = hit;
   setUpdate();
}

void GuiMenuBar::onMouseLeave(const GuiEvent& event)
{
   if (mHoverMenu)
      setUpdate();
   // "0" only answers a "1" already sent.
   const bool reported = mMouseOverMenu && mMouseHoverAmount > mMouseHoverAmountMax;
   // Both are reset before the callback, so script run by it finds the hover already ended.
   mMouseOverMenu = false;
   mMouseHoverAmount = 0;
   mHoverMenu = nullptr;
   if (reported)
      callback("onMouseInMenu", "0");
}

void GuiMenuBar::stepFixedTick()
{
   if (!mMouseOverMenu)
      return;
   // With a maximum of 30, thirty ticks raise the count to 30 and the next one makes it 31 and
   // sends "1". At 31 neither branch applies, so the callback is not repeated on later ticks.
   if (mMouseHoverAmount < mMouseHoverAmountMax)
      ++mMouseHoverAmount;
   else if (mMouseHoverAmount == mMouseHoverAmountMax)
   {
      ++mMouseHoverAmount;
      callback("onMouseInMenu", "1");
   }
}

void GuiMenuBar::onMouseDown(const GuiEvent& event)
{
   // onAction works on mOpenMenu, so it is set first; a press beside the titles sets null and
   // onAction returns at once.
   mOpenMenu = mHoverMenu = findHitMenu(globalToLocal(event.mousePoint));
   setUpdate();
   onAction();
}

void GuiMenuBar::onMouseDragged(const GuiEvent& event)
{
   Menu* hit = findHitMenu(globalToLocal(event.mousePoint));
   if (hit == mHoverMenu)
      return;
   if (hit)
   {
      mMouseHoverAmount = 0;
      mMouseOverMenu = true;
   }
   mOpenMenu = mHoverMenu = hit;
   setUpdate();
   onAction();
}

void GuiMenuBar::onMouseUp(const GuiEvent& event)
{
   mOpenMenu = nullptr;
   setUpdate();
}

// ---- Accelerators ------------------------------------------------------------------------------

void GuiMenuBar::registerAccelerators()
{
   Parent::registerAccelerators();
   GuiCanvas* canvas = findCanvas();
   // Numbers start at 1 because 0 marks an item without an accelerator, and they run on across all
   // menus. If the second of three keys cannot be parsed, the first gets 1 and the third gets 2.
   S32 next = 1;
   for (const std::unique_ptr<Menu>& menu : mMenus)
      for (const std::unique_ptr<MenuItem>& item : menu->items)
      {
         if (item->accelerator.empty())
            continue;
         ActionMap::EventDescriptor descriptor;
         if (!ActionMap::createEventDescriptor(item->accelerator.c_str(), &descriptor))
            continue;
         if (canvas)
            canvas->addAcceleratorKey(this, U32(next), descriptor.eventCode, descriptor.flags);
         item->acceleratorIndex = next++;
      }
}

void GuiMenuBar::acceleratorKeyPress(U32 index)
{
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      // A hidden menu keeps its numbers, but its keys do nothing.
      if (!menu->visible)
         continue;
      for (const std::unique_ptr<MenuItem>& item : menu->items)
      {
         if (item->acceleratorIndex != S32(index))
            continue;
         SimObjectPin pin(this);
         // The id and text are copied because the script that receives them may change the menu
         // during the call.
         const std::string menuId = std::to_string(menu->id), menuText = menu->text;
         callback("onMenuSelect", menuId, menuText);
         Menu* still = nullptr;
         for (const std::unique_ptr<Menu>& m : mMenus)
            if (m.get() == menu.get())
               still = m.get();
         // The callback gives script a chance to update the menu first, so visibility is read only
         // now, and chooseItem reads the enabled flag later still.
         if (still)
            for (const std::unique_ptr<MenuItem>& i : still->items)
               if (i->acceleratorIndex == S32(index) && i->visible)
               {
                  chooseItem(still, i.get());
                  break;
               }
         return;
      }
   }
}

void GuiMenuBar::chooseItem(Menu* menu, MenuItem* item)
{
   // Pop-up rows and accelerators both come through here, so this one test covers separators and
   // disabled items for either.
   if (!item->enabled)
      return;
   Con::executefOnObject(this, 5, "onMenuItemSelect", std::to_string(menu->id).c_str(), menu->text.c_str(),
                         std::to_string(item->id).c_str(), item->text.c_str());
}
