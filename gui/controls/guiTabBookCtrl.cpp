// guiTabBookCtrl.cpp -- the tab book: tab layout in balanced rows, page selection, mouse and drawing.
#include "gui/controls/guiTabBookCtrl.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

// Keeps one record per page in mPages and derives from it the tab rectangles, the tab strip and
// the area the pages fill. Adding a page records it, lays out the tabs, sizes the page and selects
// it; removal drops the record and picks another active page if needed. calculatePageTabs must run
// before anything uses mPageRect or hit-tests a tab, so resizing, redraw requests and changed tab
// settings all call it. Mouse handlers find a tab by its rectangle and pass its page to
// selectPage, which can run script.
IMPLEMENT_CONOBJECT(GuiTabBookCtrl);

namespace
{
   const EnumTable::Enums gTabPositionEnums[] = {
      {GuiTabBookCtrl::AlignTop, "Top"},
      {GuiTabBookCtrl::AlignLeft, "Left"},
      {GuiTabBookCtrl::AlignBottom, "Bottom"},
      {GuiTabBookCtrl::AlignRight, "Right"},
   };
   const EnumTable gTabPositionTable(4, gTabPositionEnums);
}

GuiTabBookCtrl::GuiTabBookCtrl()
{
   mBounds.extent.set(400, 300);
   mIsContainer = true;
   mPages.reserve(12);
}

void GuiTabBookCtrl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiTabBookCtrl B;
   addField("TabPosition", TypeEnum, Offset(mTabPosition, B), 1, &gTabPositionTable);
   addField("TabHeight", TypeS32, Offset(mTabHeight, B));
   addField("TabMargin", TypeS32, Offset(mTabMargin, B));
   addField("MinTabWidth", TypeS32, Offset(mMinTabWidth, B));
}

// ---- Pages -------------------------------------------------------------------------------------

void GuiTabBookCtrl::addNewPage()
{
   GuiTabPageCtrl* page = new GuiTabPageCtrl;
   page->setDataField(StringTable::insert("profile"), nullptr, "GuiTabPageProfile");
   // A page that failed to register is still owned here, so it must be deleted by hand.
   if (!page->registerObject())
   {
      delete page;
      return;
   }
   // Joining the two ids keeps names apart between books: book 1500 and page 1501 give
   // TabBookPage1500_1501.
   char name[64];
   std::snprintf(name, sizeof(name), "TabBookPage%u_%u", U32(getId()), U32(page->getId()));
   page->assignName(name);
   // The record in mPages is made by onChildAdded, not here.
   addObject(page);
}

void GuiTabBookCtrl::onChildAdded(GuiControl* child)
{
   Parent::onChildAdded(child);
   if (GuiTabPageCtrl* page = dynamic_cast<GuiTabPageCtrl*>(child))
   {
      TabHeaderInfo info;
      info.page = page;
      // The record goes in before the layout because the new tab may start another row, which
      // changes mPageRect. Only then can the page take its size and be selected.
      mPages.push_back(info);
      calculatePageTabs();
      page->resize(mPageRect.point, mPageRect.extent);
      selectPage(page);
      return;
   }
   Con::warnf("GuiTabBookCtrl::onChildAdded - attempting to add NON GuiTabPageCtrl as child page");
   // The child belongs to no group between its removal and its next addObject, so the pin holds it
   // meanwhile.
   SimObjectPin pin(child);
   removeObject(child);
   if (mActivePage)
   {
      mActivePage->addObject(child);
      return;
   }
   Con::warnf("GuiTabBookCtrl::onChildAdded - unable to find active page to reassign ownership of new child control "
              "to, placing on parent");
   // Without an active page the child goes to the book's parent, or to the GUI group when the book
   // has none.
   if (GuiControl* parent = getParent())
      parent->addObject(child);
   else if (SimGroup* guiGroup = Sim::getGuiGroup())
      guiGroup->addObject(child);
}

void GuiTabBookCtrl::onChildRemoved(GuiControl* child)
{
   Parent::onChildRemoved(child);
   // removeObject calls forgetPage as well; the second call finds no record and changes nothing.
   forgetPage(child);
}

void GuiTabBookCtrl::removeObject(SimObject* object)
{
   // A page moved to another parent leaves its record here too.
   SimObjectPin pin(this);
   Parent::removeObject(object);
   forgetPage(object);
}

void GuiTabBookCtrl::forgetPage(SimObject* child)
{
   // The child is only compared by address, so this works for objects that are not pages and for
   // one being removed.
   for (size_t i = 0; i < mPages.size(); i++)
      if (mPages[i].page == child)
      {
         mPages.erase(mPages.begin() + std::ptrdiff_t(i));
         break;
      }
   if (mActivePage == child)
      mActivePage = nullptr;
   if (mHoverPage == child)
      mHoverPage = nullptr;
   // Once the record is gone, the first remaining page takes over as active. Only the pointer is
   // set, and the script is not told.
   if (mPages.empty())
      mActivePage = nullptr;
   else if (!mActivePage)
      mActivePage = mPages[0].page;
}

void GuiTabBookCtrl::selectPage(GuiTabPageCtrl* page)
{
   SimObjectPin pin(this);
   // The script may delete pages from its callback: walk a pinned copy.
   std::vector<SimObjectPtr<GuiTabPageCtrl>> pages;
   for (const TabHeaderInfo& tab : mPages)
      pages.emplace_back(tab.page);
   for (GuiTabPageCtrl* each : pages)
   {
      // A page deleted by the callback shows up as a null pointer or as a deleted object, so both
      // are tested.
      if (!each || each->isDeleted())
         continue;
      // A null page matches nothing, so every page is hidden and mActivePage is left alone.
      if (each != page)
      {
         each->setVisible(false);
         continue;
      }
      // Pages are handled in order, so the callback runs before later pages are hidden. Selecting
      // page 0 of 3 calls onTabSelected while pages 1 and 2 are still to be visited.
      mActivePage = page;
      page->setVisible(true);
      // The text is copied because the script may change or delete the page while its argument is
      // in use.
      char text[512];
      Platform::strcpyCut(text, sizeof(text), page->getText());
      Con::executefOnObject(this, 2, "onTabSelected", text);
   }
}

void GuiTabBookCtrl::selectPage(S32 index)
{
   if (index >= 0 && index < S32(mPages.size()))
      selectPage(mPages[size_t(index)].page);
}

void GuiTabBookCtrl::selectPageName(const char* name)
{
   GuiTabPageCtrl* match = nullptr;
   // With duplicate names the first page in tab order wins.
   for (const TabHeaderInfo& tab : mPages)
      if (name && !strcasecmp(tab.page->getText(), name))
      {
         match = tab.page;
         break;
      }
   // No match: every page is hidden and the active page stays.
   selectPage(match);
}

// ---- Layout ------------------------------------------------------------------------------------

S32 GuiTabBookCtrl::tabLength(GuiTabPageCtrl* page)
{
   GuiControlProfile* profile = mProfile;
   GFont* font = profile ? profile->getFont() : nullptr;
   const char* text = page->getText();
   const S32 textWidth = font && text && text[0] ? S32(font->measureText(text)) : 0;
   // With the default margin of 7 and minimum of 64, text 40 wide gives 54, raised to 64, and text
   // 100 wide gives 114.
   return std::max(textWidth + 2 * mTabMargin, mMinTabWidth);
}

void GuiTabBookCtrl::balance(size_t first, size_t end, S32 used, S32 room, bool horizontal)
{
   // A row left empty (a first tab longer than the book) has nothing to stretch.
   if (end <= first)
      return;
   // Each tab gets the same whole number of pixels, and the remainder stays free at the end. Three
   // tabs of 64 in a room of 400 gain 208 / 3 = 69 each, start at 0, 133 and 266, and end at 399.
   const S32 gain = (room - used) / S32(end - first);
   S32 shift = 0;
   for (size_t i = first; i < end; i++)
   {
      RectI& r = mPages[i].tabRect;
      if (horizontal)
      {
         r.point.x += shift;
         r.extent.x += gain;
      }
      else
      {
         r.point.y += shift;
         r.extent.y += gain;
      }
      // Each tab moves by the sum of what the tabs before it gained, so neighbours stay edge to
      // edge.
      shift += gain;
   }
}

void GuiTabBookCtrl::calculatePageTabs()
{
   if (mPages.empty() || mTabHeight <= 0)
      return;
   const bool horizontal = mTabPosition == AlignTop || mTabPosition == AlignBottom;
   const S32 W = mBounds.extent.x;
   const S32 H = mBounds.extent.y;
   const S32 T = mTabHeight;
   const S32 room = horizontal ? W : H;
   S32 offset = 0;
   S32 line = 0;         // the row (Top, Bottom) or column (Left, Right)
   S32 place = 0;        // the place along the line
   size_t lineStart = 0;
   for (size_t i = 0; i < mPages.size(); i++)
   {
      TabHeaderInfo& tab = mPages[i];
      const S32 length = tabLength(tab.page);
      // A line is stretched only when the next tab does not fit, so the last line keeps its
      // natural lengths. In a room of 200, three tabs of 64 use 192; the fourth would reach 256,
      // so the three gain 2 each and it starts a new line.
      if (offset + length > room)
      {
         balance(lineStart, i, offset, room, horizontal);
         line++;
         place = 0;
         offset = 0;
         lineStart = i;
      }
      if (horizontal)
      {
         tab.tabRow = line;
         tab.tabColumn = place;
         const S32 y = mTabPosition == AlignTop ? T * line : H - (line + 1) * T;
         tab.tabRect.set(offset, y, length, T);
      }
      else
      {
         // For side strips the line is the column and the place along it the row, the reverse of
         // the case above.
         tab.tabColumn = line;
         tab.tabRow = place;
         const S32 x = mTabPosition == AlignLeft ? T * line : W - (line + 1) * T;
         tab.tabRect.set(x, offset, T, length);
      }
      place++;
      offset += length;
   }
   // line is the index of the last line, so two lines of 24 make a strip of 48. A 400 by 300 book
   // with tabs at the top then has a page area of 400 by 252 starting at y = 48.
   const S32 strip = (line + 1) * T;
   switch (mTabPosition)
   {
      case AlignBottom:
         mTabRect.set(0, H - strip, W, strip);
         mPageRect.set(0, 0, W, H - strip);
         break;
      case AlignLeft:
         mTabRect.set(0, 0, strip, H);
         mPageRect.set(strip, 0, W - strip, H);
         break;
      case AlignRight:
         mTabRect.set(W - strip, 0, strip, H);
         mPageRect.set(0, 0, W - strip, H);
         break;
      default:
         mTabRect.set(0, 0, W, strip);
         mPageRect.set(0, strip, W, H - strip);
         break;
   }
}

void GuiTabBookCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   SimObjectPin pin(this);
   Parent::resize(newPosition, newExtent);
   // The page area must be worked out from the new bounds before it is handed to the children.
   // Hidden pages get it too, so they already fit when selected.
   calculatePageTabs();
   for (U32 i = 0; i < size(); i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i))))
         child->resize(mPageRect.point, mPageRect.extent);
}

void GuiTabBookCtrl::childResized(GuiControl* child)
{
   // A child that reports its resize to its parent comes back here, and the test ends the loop
   // once its bounds match.
   if (child->getBounds() != mPageRect)
      child->resize(mPageRect.point, mPageRect.extent);
}

void GuiTabBookCtrl::setUpdate()
{
   Parent::setUpdate();
   setUpdateRegion(Point2I(0, 0), mBounds.extent);
   // Redoing the layout with each redraw request lets the tabs follow changes in text or margins.
   // calculatePageTabs must therefore never call setUpdate, or the two would recurse.
   calculatePageTabs();
}

bool GuiTabBookCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   GuiControlProfile* profile = mProfile;
   mHasBitmapArray = profile && profile->buildBitmapArray() > 0;
   return true;
}

void GuiTabBookCtrl::beforeRender()
{
   // The fields are written directly, with no setter to react, so a changed side or height is
   // noticed here by comparing with the last values drawn.
   if (mTabPosition == mLastTabPosition && mTabHeight == mLastTabHeight)
      return;
   mLastTabPosition = mTabPosition;
   mLastTabHeight = mTabHeight;
   calculatePageTabs();
   // resize is called with unchanged bounds for its side effect of giving every child the new page
   // area.
   resize(mBounds.point, mBounds.extent);
}

// ---- Mouse -------------------------------------------------------------------------------------

GuiTabBookCtrl::TabHeaderInfo* GuiTabBookCtrl::findHitTab(Point2I point)
{
   if (mPages.empty() || mTabHeight <= 0)
      return nullptr;
   // The result points into mPages and is invalid once a page is added or removed, so callers
   // should take the page from it before running script.
   for (TabHeaderInfo& tab : mPages)
      if (tab.tabRect.containsPoint(point))
         return &tab;
   return nullptr;
}

void GuiTabBookCtrl::onMouseDown(const GuiEvent& event)
{
   const Point2I local = globalToLocal(event.mousePoint);
   // A click on the strip but beyond the last tab of a line hits no tab and leaves the selection
   // alone.
   if (!mTabRect.containsPoint(local))
      return;
   if (TabHeaderInfo* tab = findHitTab(local))
      selectPage(tab->page);
}

void GuiTabBookCtrl::onMouseMove(const GuiEvent& event)
{
   const Point2I local = globalToLocal(event.mousePoint);
   if (mTabRect.containsPoint(local))
   {
      TabHeaderInfo* tab = findHitTab(local);
      mHoverPage = tab ? tab->page : nullptr;
   }
   Parent::onMouseMove(event);
}

void GuiTabBookCtrl::onMouseLeave(const GuiEvent& event)
{
   mHoverPage = nullptr;
}

bool GuiTabBookCtrl::onMouseDownEditor(const GuiEvent& event, Point2I offset)
{
   const Point2I local = globalToLocal(event.mousePoint);
   TabHeaderInfo* tab = mTabRect.containsPoint(local) ? findHitTab(local) : nullptr;
   // The same selection as in onMouseDown, but the result says whether a tab was hit.
   if (tab)
      selectPage(tab->page);
   return tab != nullptr;
}

// ---- Drawing -----------------------------------------------------------------------------------

void GuiTabBookCtrl::renderTab(const TabHeaderInfo& tab, Point2I offset)
{
   GuiControlProfile* profile = mProfile;
   const RectI r(tab.tabRect.point + offset, tab.tabRect.extent);
   const bool horizontal = mTabPosition == AlignTop || mTabPosition == AlignBottom;
   // The active tab keeps its look even under the mouse. States count from 1 in groups of three
   // pieces: state 2 stands for pieces 3-5, and adding 3 for side strips gives state 5, pieces
   // 12-14.
   const S32 state = tab.page == mActivePage ? 1 : tab.page == mHoverPage ? 3 : 2;
   if (mHasBitmapArray && profile->mBitmapArrayRects.size() >= 9)
      guiRenderThreePieceBar(r, horizontal ? state : state + 3, profile);
   else
      dglDrawRectFill(r, state == 1 ? profile->mFillColor : state == 3 ? profile->mFillColorHL : profile->mFillColorNA);

   GFont* font = profile->getFont();
   const char* text = tab.page->getText();
   if (!font || !text)
      return;
   const S32 textWidth = S32(font->measureText(text));
   const S32 along = horizontal ? r.extent.x : r.extent.y;
   S32 shift = 0;
   // Text longer than the tab always starts at the tab's beginning, since a shift would be
   // negative. Centred text 40 wide in a tab of 133 is shifted by 46.
   if (textWidth <= along)
   {
      if (profile->mAlignment == GuiControlProfile::RightJustify)
         shift = along - textWidth;
      else if (profile->mAlignment == GuiControlProfile::CenterJustify)
         shift = (along - textWidth) / 2;
   }
   const S32 fontHeight = font->getHeight();
   Point2I at = r.point + profile->mTextOffset;
   if (horizontal)
      at += Point2I(shift, (r.extent.y - fontHeight) / 2);
   else
      at += Point2I(fontHeight + (r.extent.x - fontHeight) / 2, shift);
   dglSetBitmapModulation(profile->fontColor().toColorF());
   dglDrawText(font, at, text, profile->mFontColors, 9, horizontal ? 0.0f : -90.0f);
}

void GuiTabBookCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   if (!profile)
   {
      renderChildren(offset, updateRect);
      return;
   }
   ColorI saved;
   // renderTab changes the global bitmap modulation, so it is saved here and put back before the
   // children draw.
   dglGetBitmapModulation(&saved);
   const RectI whole(offset, mBounds.extent);
   // The background uses nine pieces starting at 19, so the last index is 27 and 28 pieces are
   // needed.
   if (mHasBitmapArray && profile->mBitmapArrayRects.size() >= 28)
      guiRenderNinePieceBorderAt(whole, 19, profile);
   else
      dglDrawRectFill(whole, profile->mFillColor);
   // With no tab height the layout is skipped and the tab rectangles are not kept up to date, so
   // they are not drawn.
   if (mTabHeight > 0)
      for (const TabHeaderInfo& tab : mPages)
         renderTab(tab, offset);
   dglSetBitmapModulation(saved.toColorF());
   renderChildren(offset, updateRect);
}
