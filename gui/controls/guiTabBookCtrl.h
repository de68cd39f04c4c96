// guiTabBookCtrl.h -- a container of tab pages with a strip of tabs along one side.
#pragma once

#include "gui/controls/guiTabPageCtrl.h"

#include <vector>

/// Every child is a `GuiTabPageCtrl`; one page is visible at a time.  The
/// tabs wrap into rows (columns for Left and Right strips) and the tabs of
/// each full row are stretched to the book's width.
///
/// Bitmap pieces: 0-2 / 3-5 / 6-8 the active / ordinary / hovered tab of a
/// Top or Bottom strip (left end, middle, right end), 9-17 the same for
/// Left and Right strips, 19-27 the book's nine-piece background.
class GuiTabBookCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum TabPosition
   {
      AlignTop = 0,
      AlignBottom = 1,
      AlignLeft = 2,
      AlignRight = 3,
   };

   struct TabHeaderInfo
   {
      GuiTabPageCtrl* page = nullptr;   ///< a child of the book
      S32 tabRow = -1;
      S32 tabColumn = -1;
      RectI tabRect;                    ///< in the book's coordinates
   };

   DECLARE_CONOBJECT(GuiTabBookCtrl);
   GuiTabBookCtrl();
   static void initPersistFields();

   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void childResized(GuiControl* child) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   void setUpdate() override;
   bool onWake() override;
   void beforeRender() override;
   void onChildRemoved(GuiControl* child) override;
   void removeObject(SimObject* object) override;
   /// A control that is not a page moves to the active page (or, with no
   /// page, to the book's parent).
   void onChildAdded(GuiControl* child) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   bool onMouseDownEditor(const GuiEvent& event, Point2I offset) override;

   void addNewPage();
   /// Shows page, hides the others and tells the script "onTabSelected".
   void selectPage(GuiTabPageCtrl* page);
   /// Indexes outside 0 .. page count - 1 do nothing.
   void selectPage(S32 index);
   /// Case-insensitive; no match hides every page and keeps the active one.
   void selectPageName(const char* name);
   void calculatePageTabs();
   /// null without pages, with TabHeight <= 0, or off every tab.
   TabHeaderInfo* findHitTab(Point2I point);

   GuiTabPageCtrl* getActivePage() const { return mActivePage; }
   const std::vector<TabHeaderInfo>& getPages() const { return mPages; }
   const RectI& getPageRect() const { return mPageRect; }
   const RectI& getTabRect() const { return mTabRect; }

   S32 mTabPosition = AlignTop;
   S32 mTabHeight = 24;
   S32 mTabMargin = 7;
   S32 mMinTabWidth = 64;

private:
   /// Drops the page's record; the first page becomes active when the active one went.
   void forgetPage(SimObject* child);
   S32 tabLength(GuiTabPageCtrl* page);
   /// Stretches the tabs [first, end) to fill `room` along the strip.
   void balance(size_t first, size_t end, S32 used, S32 room, bool horizontal);
   void renderTab(const TabHeaderInfo& tab, Point2I offset);

   RectI mPageRect;
   RectI mTabRect;
   std::vector<TabHeaderInfo> mPages;
   GuiTabPageCtrl* mActivePage = nullptr;
   GuiTabPageCtrl* mHoverPage = nullptr;
   S32 mLastTabPosition = AlignTop;
   S32 mLastTabHeight = 24;
   bool mHasBitmapArray = false;
};
