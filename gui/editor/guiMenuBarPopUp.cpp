// guiMenuBarPopUp.cpp -- the menu bar's pop-ups: opening menus and submenus, their lists and backgrounds, choosing and closing.
#include "gui/editor/guiMenuBar.h"

#include "console/consoleCalls.h"
#include "dgl/dgl.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "dgl/gFont.h"
#include "dgl/gl/glEntryPoints.h"
#include "gui/core/guiCanvas.h"
#include "platform/inputCodes.h"

#include <cstring>
#include <string>

// Builds the pop-up for an open menu or submenu, draws its rows and closes it again, choosing a
// row or none. Each pop-up is a background over the canvas holding a framed container, which holds
// the list. The list and background only hold a pointer back to the bar and call it for closing,
// switching and highlighting. The selected row of a list is the choice: closing reads it, so a
// close without a choice must clear the selection first. Rows number the visible items alone, and
// visibleItemAt turns them back into items. Callbacks run script, so state is checked again after
// them.
IMPLEMENT_CONOBJECT(GuiMenuTextListCtrl);
IMPLEMENT_CONOBJECT(GuiMenuBackgroundCtrl);
IMPLEMENT_CONOBJECT(GuiSubmenuBackgroundCtrl);

// ---- Opening -----------------------------------------------------------------------------------

void GuiMenuBar::fillList(GuiMenuTextListCtrl* list, ItemList& items, bool submenuRows, S32 extraHeight)
{
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   auto width = [font](const std::string& text) {
      return font ? S32(font->measureText(reinterpret_cast<const UTF8*>(text.c_str()))) : 0;
   };
   S32 textWidth = 0, acceleratorWidth = 0;
   for (const std::unique_ptr<MenuItem>& item : items)
      if (item->visible)
      {
         // Hidden items are left out, so they do not widen the list.
         textWidth = std::max(textWidth, width(item->text));
         acceleratorWidth = std::max(acceleratorWidth, width(item->accelerator));
      }
   const S32 bitmapWidth = mMaxBitmapSize.x;
   // The text list draws every column 4 pixels in from its offset: the
   // accelerator column ends 4 pixels past the sum of the widths, and 4 more
   // keep it off the frame, as the list's own sizing does.
   const S32 columnInsets = 8;
   list->setCellSize(Point2I(acceleratorWidth + 2 * bitmapWidth + textWidth + 6 + columnInsets,
                             (font ? font->getHeight() : 0) + extraHeight));
   // With bitmaps 16 wide, text 80 and accelerators 40, the cell is 40 + 32 + 80 + 6 + 8 = 166
   // wide and the columns start at -1, 17 and 101. After the inset of 4, the accelerators run from
   // 105 to 145.
   list->setMenuColumns(-1, bitmapWidth + 1, bitmapWidth + textWidth + 5);
   S32 row = 0;
   for (const std::unique_ptr<MenuItem>& item : items)
   {
      if (!item->visible)
         continue;
      // The codes start at 1 because a zero character would end the C string handed to addEntry.
      const char bitmap = hasBitmap(item->bitmapIndex) ? char(item->bitmapIndex + 2) : char(1);
      // Submenu lists pass false for submenuRows, so their rows get no arrow; onCellHighlighted
      // opens nothing from them either.
      const char submenu = submenuRows && item->isSubmenu ? char(2) : char(1);
      const std::string text = std::string(1, bitmap) + std::string(1, submenu) + "\t" + item->text + "\t" + item->accelerator;
      list->addEntry(row, text.c_str());
      if (!item->enabled)
         list->setEntryActive(row, false);
      ++row;
   }
}

void GuiMenuBar::showPopUp(GuiMenuBackgroundCtrl* background, GuiControl* container, GuiMenuTextListCtrl* list)
{
   GuiCanvas* canvas = findCanvas();
   list->registerObject();
   background->registerObject();
   container->registerObject();
   // Both pop-ups go on the layer just above the bar, and the background's onMouseMove relies on
   // that when it looks for the bar at mLayer - 1.
   container->addObject(list);
   background->addObject(container);
   if (canvas)
      canvas->pushDialog(background, mLayer + 1);
   // The list takes the keys once it hangs under the pushed background, so Return and Escape
   // arrive at its onKeyDown.
   list->setFirstResponder();
}

void GuiMenuBar::onAction()
{
   if (!mOpenMenu)
      return;
   SimObjectPin pin(this);
   Menu* menu = mOpenMenu;
   // Script hears of the menu before its rows are built, so it can still add, hide or disable
   // items.
   callback("onMenuSelect", std::to_string(menu->id), menu->text);
   // The script may have closed, switched or cleared the menus. clearMenus sets mOpenMenu to null,
   // so this comparison also keeps a freed menu from being read below.
   if (mOpenMenu != menu)
      return;
   bool anyVisible = false;
   for (const std::unique_ptr<MenuItem>& item : menu->items)
      anyVisible = anyVisible || item->visible;
   GuiCanvas* canvas = findCanvas();
   if (!anyVisible || !canvas)
   {
      // With nothing to show, the title must not stay drawn as open.
      mOpenMenu = nullptr;
      return;
   }
   if (mBackground)
   {
      // A title switch while open: the old pop-up goes first, without a choice.
      clearListSelections();
      // closeSubmenu would choose a row still selected, hence the clearing first. closeMenu is not
      // used here because it would reset mOpenMenu, which already names the new menu.
      closeSubmenu();
      hideAndDelete(mBackground);
   }

   GuiMenuTextListCtrl* list = new GuiMenuTextListCtrl(this, false);
   list->setProfile(mProfile);
   GuiMenuBackgroundCtrl* background = new GuiMenuBackgroundCtrl(this, list);
   background->mBounds.set(Point2I(0, 0), canvas->getExtent());
   fillList(list, menu->items, true, 2);
   list->setSize(Point2I(1, list->getRowCount()));

   GuiControl* container = new GuiControl;
   container->setProfile(mProfile);
   const Point2I listExtent(list->getCellSize().x, list->getCellSize().y * list->getRowCount());
   Point2I at = localToGlobal(menu->bounds.point) + Point2I(0, menu->bounds.extent.y);
   // The 6 extra pixels are a frame of 3 on each side; the list is placed at (3, 3) inside it.
   const Point2I ext = listExtent + Point2I(6, 6);
   // A pop-up that would pass the bottom of the canvas opens above its title. On a canvas 600
   // high, a title at 560 that is 20 high and a pop-up of 106 would end at 686, so it moves up to
   // 454.
   if (at.y + ext.y > canvas->getExtent().y)
      at.y = localToGlobal(menu->bounds.point).y - ext.y;
   container->mBounds.set(at, ext);
   list->mBounds.set(Point2I(3, 3), listExtent);
   // Both members are set before the push, so a call back into the bar during it finds the pop-up
   // recorded.
   mBackground = background;
   mTextList = list;
   showPopUp(background, container, list);
}

void GuiMenuBar::switchTo(Menu* menu)
{
   // Closing resets mOpenMenu, so the new menu is set only afterwards.
   closeWithoutChoice();
   mOpenMenu = mHoverMenu = menu;
   setUpdate();
   onAction();
}

void GuiMenuBar::highlightedItem(S32 row, const Point2I& listPos, const Point2I& listExtent, const Point2I& cellSize)
{
   if (!mOpenMenu || row < 0)
      return;
   MenuItem* item = visibleItemAt(mOpenMenu->items, row);
   // Staying on the row whose submenu is open must not close and rebuild it.
   if (!item || item == mOpenSubmenuItem)
      return;
   closeSubmenu();
   if (!item->isSubmenu || item->submenuItems.empty())
      return;
   mOpenSubmenuItem = item;
   SimObjectPin pin(this);
   callback("onSubmenuSelect", std::to_string(item->id), item->text);
   // Script may have closed the submenu or cleared the menus, which resets mOpenSubmenuItem; the
   // item is not read again in that case.
   if (mOpenSubmenuItem != item)
      return;
   bool anyVisible = false;
   for (const std::unique_ptr<MenuItem>& sub : item->submenuItems)
      anyVisible = anyVisible || sub->visible;
   GuiCanvas* canvas = findCanvas();
   // mOpenSubmenuItem stays set, so the callback is not sent again until another row is
   // highlighted and closeSubmenu resets it.
   if (!anyVisible || !canvas)
      return;

   GuiMenuTextListCtrl* list = new GuiMenuTextListCtrl(this, true);
   list->setProfile(mProfile);
   GuiSubmenuBackgroundCtrl* background = new GuiSubmenuBackgroundCtrl(this, list);
   background->mBounds.set(Point2I(0, 0), canvas->getExtent());
   fillList(list, item->submenuItems, false, 3);
   list->setSize(Point2I(1, list->getRowCount()));
   const Point2I subExtent(list->getCellSize().x, list->getCellSize().y * list->getRowCount());
   GuiControl* container = new GuiControl;
   container->setProfile(mProfile);
   Point2I at(listPos.x + listExtent.x, listPos.y + row * cellSize.y - 6);
   const Point2I ext = subExtent + Point2I(6, 6);
   // The shifted pop-up ends 9 pixels below its row. On a canvas 600 high, with at.y 560, cells of
   // 16 and rows totalling 48, the bottom would be 614; at.y becomes 537 and the bottom 591.
   if (at.y + ext.y > canvas->getExtent().y)
      at.y = at.y + cellSize.y - subExtent.y + 9;
   // The flipped pop-up ends where the menu list begins. With the list at 700 and 166 wide, at.x
   // is 866; a submenu list 100 wide moves it to 594, and with its frame it ends at 700.
   if (at.x + ext.x > canvas->getExtent().x)
      at.x = at.x - subExtent.x - cellSize.x - 6;
   container->mBounds.set(at, ext);
   list->mBounds.set(Point2I(3, 3), subExtent);
   mSubmenuBackground = background;
   mSubmenuTextList = list;
   showPopUp(background, container, list);
}

// ---- Closing -----------------------------------------------------------------------------------

void GuiMenuBar::hideAndDelete(SimObjectPtr<GuiMenuBackgroundCtrl>& background)
{
   GuiMenuBackgroundCtrl* doomed = background;
   // The argument is the bar's own member. It is cleared before the pop and the deletion, so a
   // nested close finds nothing left to delete.
   background = nullptr;
   if (!doomed)
      return;
   if (GuiCanvas* canvas = findCanvas())
      canvas->popDialog(doomed);
   doomed->deleteObject();
}

void GuiMenuBar::closeSubmenu()
{
   MenuItem* owner = mOpenSubmenuItem;
   mOpenSubmenuItem = nullptr;
   if (!mSubmenuBackground)
      return;
   // The row is read while the list still exists, and the choice is made after the pop-up is gone,
   // so script run by chooseItem sees the submenu closed. Without a selection the row is negative
   // and nothing is chosen.
   const S32 row = mSubmenuTextList ? mSubmenuTextList->getSelectedCell().y : -1;
   hideAndDelete(mSubmenuBackground);
   mSubmenuTextList = nullptr;
   if (!owner || row < 0)
      return;
   MenuItem* sub = visibleItemAt(owner->submenuItems, row);
   if (sub && sub->submenuParentMenu)
      chooseItem(sub->submenuParentMenu, sub);
}

void GuiMenuBar::closeMenu()
{
   SimObjectPin pin(this);
   closeSubmenu();
   // Read after closeSubmenu, whose choice can run script that clears the menus; an earlier copy
   // could point at a freed menu.
   Menu* menu = mOpenMenu;
   const S32 row = mTextList ? mTextList->getSelectedCell().y : -1;
   hideAndDelete(mBackground);
   mTextList = nullptr;
   mOpenMenu = nullptr;
   // A selected row that is disabled still closes the menu, but chooseItem sends nothing for it.
   if (menu && row >= 0)
      if (MenuItem* item = visibleItemAt(menu->items, row))
         chooseItem(menu, item);
   setUpdate();
}

void GuiMenuBar::clearListSelections()
{
   if (mTextList)
      mTextList->setSelectedCell(Point2I(-1, -1));
   if (mSubmenuTextList)
      mSubmenuTextList->setSelectedCell(Point2I(-1, -1));
}

void GuiMenuBar::closeWithoutChoice()
{
   clearListSelections();
   closeMenu();
}

// ---- The list ----------------------------------------------------------------------------------

void GuiMenuTextListCtrl::close()
{
   // Closing deletes the background that holds this list while its own method is still running,
   // hence the pin here and in the mouse and key handlers.
   SimObjectPin pin(this);
   if (!mBar)
      return;
   if (mIsSubmenu)
   {
      // A submenu choice also ends the menu (without a second choice).
      mBar->closeSubmenu();
      if (mBar && mBar->getOpenList())
         mBar->getOpenList()->setSelectedCell(Point2I(-1, -1));
   }
   // The bar is tested again because the submenu choice ran script, which may have deleted it.
   if (mBar)
      mBar->closeMenu();
}

void GuiMenuTextListCtrl::onMouseDown(const GuiEvent& event)
{
   SimObjectPin pin(this);
   // The parent handles the press first because close takes whichever row is selected by then.
   Parent::onMouseDown(event);
   close();
}

void GuiMenuTextListCtrl::onMouseUp(const GuiEvent& event)
{
   onMouseDown(event);
}

bool GuiMenuTextListCtrl::onKeyDown(const GuiEvent& event)
{
   if (isActive() && isVisible() && isAwake() && event.modifier == 0)
   {
      // Return chooses the selected row, or just closes if there is none; Escape drops the
      // selection first. Other keys, and keys with a modifier, go to the parent.
      if (event.keyCode == KEY_RETURN)
      {
         close();
         return true;
      }
      if (event.keyCode == KEY_ESCAPE)
      {
         SimObjectPin pin(this);
         if (mBar)
            mBar->closeWithoutChoice();
         return true;
      }
   }
   return Parent::onKeyDown(event);
}

void GuiMenuTextListCtrl::setMenuColumns(S32 bitmap, S32 text, S32 accelerator)
{
   mColumnOffsets.clear();
   mColumnOffsets.pushBack(bitmap);
   mColumnOffsets.pushBack(text);
   mColumnOffsets.pushBack(accelerator);
   mFitParentWidth = false;
}

void GuiMenuTextListCtrl::onCellHighlighted(Point2I cell)
{
   if (mIsSubmenu || !mBar)
      return;
   mBar->highlightedItem(cell.y, localToGlobal(Point2I(0, 0)), getExtent(), getCellSize());
}

void GuiMenuTextListCtrl::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   if (cell.y < 0 || cell.y >= getRowCount())
      return;
   const char* text = getEntry(cell.y).text.c_str();
   const bool active = getEntry(cell.y).active;
   // Two code characters followed by this text mean an item named "-" with no accelerator: a
   // separator, drawn as a grey line over a white one. A "-" item with an accelerator is drawn as
   // an ordinary row.
   if (std::strlen(text) >= 2 && std::strcmp(text + 2, "\t-\t") == 0)
   {
      const S32 y = offset.y + mCellSize.y / 2;
      dglDrawLine(offset.x, y, offset.x + mCellSize.x, y, ColorI(128, 128, 128, 255));
      dglDrawLine(offset.x, y + 1, offset.x + mCellSize.x, y + 1, ColorI(255, 255, 255, 255));
      return;
   }
   Parent::onRenderCell(offset, cell, selected, mouseOver);
   if (!mBar || std::strlen(text) < 2)
      return;
   GuiControlProfile* profile = mProfile;
   if (text[0] != 1 && profile)
   {
      // This undoes the coding in fillList: code 3 is bitmap 1, whose rectangles start at 3; a
      // highlighted row uses 4 and a disabled one 5. The U8 cast keeps codes above 127 from
      // turning negative where char is signed.
      S32 index = (S32(U8(text[0])) - 2) * 3;
      if (!active)
         index += 2;
      else if (selected || mouseOver)
         index += 1;
      TextureObject* texture = profile->mTextureHandle.getTextureObject();
      if (texture && index >= 0 && index < S32(profile->mBitmapArrayRects.size()))
      {
         const RectI& r = profile->mBitmapArrayRects[index];
         // Centring in the largest bitmap's size lines up bitmaps of mixed sizes: one 10 wide
         // where the largest is 16 moves 3 pixels right.
         const Point2I at(offset.x + (mBar->getMaxBitmapWidth() - r.extent.x) / 2,
                          offset.y + (mBar->getMaxBitmapHeight() - r.extent.y) / 2);
         dglClearBitmapModulation();
         dglDrawBitmapRegion(texture, at, r);
      }
   }
   if (text[1] == 2 && profile)
   {
      const ColorI& c = selected || mouseOver ? profile->fontColorHL() : profile->fontColor();
      const S32 right = offset.x + mCellSize.x;
      const S32 mid = offset.y + mCellSize.y / 2;
      // The arrow fills the space from 12 to 4 pixels before the cell's right edge, so in a cell
      // 166 wide it runs from 154 to 162.
      const Point2F arrow[3] = {Point2F(F32(right - 12), F32(mid - 4)), Point2F(F32(right - 4), F32(mid)),
                                Point2F(F32(right - 12), F32(mid + 4))};
      dglDisable(DglCapability::Texture2D);
      dglSetColor(ColorI(c.red, c.green, c.blue, 255));
      dglDrawPrimitive(DglPrimitive::Triangles, arrow, 3);
   }
}

// ---- Backgrounds -------------------------------------------------------------------------------

void GuiMenuBackgroundCtrl::onMouseDown(const GuiEvent& event)
{
   SimObjectPin pin(this);
   if (mBar)
      mBar->closeWithoutChoice();
}

void GuiMenuBackgroundCtrl::onMouseMove(const GuiEvent& event)
{
   GuiCanvas* canvas = findCanvas();
   if (!canvas || !mBar)
      return;
   // The background lies over the bar and takes its mouse moves, so the layer below is searched
   // for the bar. The open menu's own title is ignored further down, or each move over it would
   // rebuild the pop-up.
   GuiControl* hit = canvas->findHitControl(event.mousePoint, mLayer - 1);
   if (hit != mBar.get())
      return;
   GuiMenuBar::Menu* menu = mBar->findHitMenu(mBar->globalToLocal(event.mousePoint));
   if (menu && menu != mBar->getOpenMenu())
      mBar->switchTo(menu);
}

bool GuiSubmenuBackgroundCtrl::pointInControl(const Point2I& parentPoint)
{
   // Children are placed relative to this control, so the point is moved into its coordinates
   // before each test.
   for (SimObject* child : *this)
      if (GuiControl* c = dynamic_cast<GuiControl*>(child))
         if (c->isVisible() && c->pointInControl(parentPoint - getPosition()))
            return true;
   return false;
}
