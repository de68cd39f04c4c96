// guiScrollCtrl.h -- the scroll container: one child seen through a clipped viewport, with bars drawn from the profile's bitmap array.
#pragma once

#include "gui/core/guiControl.h"

/// Scrolling moves the children's positions; the child never learns that it
/// is scrolled.  Only the first child is measured.  The bars come from the
/// profile's bitmap array (37 pieces, see the table in the source); a
/// profile with fewer pieces is reported on wake and the control works on,
/// drawing only the pieces it has.
///
/// Coordinates: content position and extent (the viewport) and the bar
/// rectangles are in the control's own coordinates; the scroll offset is
/// content position - child position and is never negative after a layout.
class GuiScrollCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum Region
   {
      UpArrow = 0,
      DownArrow,
      LeftArrow,
      RightArrow,
      UpPage,
      DownPage,
      LeftPage,
      RightPage,
      VertThumb,
      HorizThumb,
      NoRegion,
   };
   enum BarBehavior
   {
      ScrollBarAlwaysOn = 0,
      ScrollBarAlwaysOff = 1,
      ScrollBarDynamic = 2,
   };
   /// The bitmap-array pieces the bars are drawn from.
   static constexpr S32 BarPieces = 37;

   DECLARE_CONOBJECT(GuiScrollCtrl);
   GuiScrollCtrl();
   ~GuiScrollCtrl() override;
   static void initPersistFields();

   // ---- Scrolling (other controls call these) -----------------------------------------------
   /// Clamped to 0 .. child extent - content extent; nothing without children.
   void scrollTo(S32 x, S32 y);
   void scrollDelta(S32 dx, S32 dy);
   /// One step of an arrow (a row or column of the child's step sizes) or a
   /// page (the content less one row); thumbs and NoRegion do nothing.
   void scrollByRegion(Region region);
   /// The least scroll that shows the rectangle (child coordinates); a
   /// rectangle larger than the viewport aligns its top-left corner.
   void scrollRectIntoView(S32 x, S32 y, S32 width, S32 height);
   bool isScrolledToBottom() const;

   const Point2I& getContentPosition() const { return mContentPos; }
   const Point2I& getContentExtent() const { return mContentExt; }
   const Point2I& getChildPosition() const { return mChildPos; }
   const Point2I& getScrollOffset() const { return mScrollOffset; }
   S32 getBarThickness() const { return mScrollBarThickness; }
   const Point2I& getChildMargin() const { return mChildMargin; }
   bool hasVerticalBar() const { return mHasVScrollBar; }
   bool hasHorizontalBar() const { return mHasHScrollBar; }
   bool isVerticalBarEnabled() const { return mVBarEnabled; }
   bool isHorizontalBarEnabled() const { return mHBarEnabled; }
   S32 getVThumbPos() const { return mVThumbPos; }
   S32 getVThumbSize() const { return mVThumbSize; }
   S32 getHThumbPos() const { return mHThumbPos; }
   S32 getHThumbSize() const { return mHThumbSize; }
   const RectI& getVTrough() const { return mVTrackRect; }
   const RectI& getHTrough() const { return mHTrackRect; }
   Region getHitRegion() const { return mHitRegion; }
   bool isDepressed() const { return mDepressed; }

   /// Lays the viewport, the bars and the child out again.
   void computeLayout();
   void computeThumbs();
   /// point in the control's coordinates; a bar that is shown but not
   /// enabled hits nothing.
   Region hitTestRegion(const Point2I& point) const;

   // ---- GuiControl ------------------------------------------------------------------------
   void addObject(SimObject* object) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void childResized(GuiControl* child) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   /// The repeat of a held arrow (every 20 ms) or page (every 200 ms), the
   /// first one 500 ms after the press.
   void beforeRender() override;
   GuiControl* findHitControl(const Point2I& point, S32 initialLayer = -1) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   /// A step (a page with Ctrl); a control that cannot move passes the
   /// wheel to its parent.
   bool onMouseWheelUp(const GuiEvent& event) override;
   bool onMouseWheelDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

protected:
   virtual bool measureChild();
   virtual void layoutScrollRects();
   virtual void drawVerticalBar(Point2I offset);
   virtual void drawHorizontalBar(Point2I offset);
   virtual void drawCorner(Point2I offset);

private:
   S32 borderThickness() const;
   /// Rectangle of a bitmap-array piece; false when the profile lacks it.
   bool piece(S32 index, RectI& rect) const;
   void drawPiece(S32 index, Point2I at);
   /// The piece stretched to the extent given; nothing for an empty extent.
   void drawPieceStretched(S32 index, const RectI& destination);
   bool wheel(const GuiEvent& event, bool up);
   bool pressedOn(Region region) const { return mDepressed && mHitRegion == region; }

   TextureHandle mTextureHandle;
   Point2I mChildMargin;
   S32 mScrollBarThickness = 16;
   S32 mScrollBarArrowBtnLength = 16;
   S32 mScrollBarDragTolerance = 130;
   bool mHBarEnabled = false;
   bool mVBarEnabled = false;
   bool mHasHScrollBar = false;
   bool mHasVScrollBar = false;
   Point2I mContentPos;
   Point2I mContentExt;
   Point2I mChildPos;
   Point2I mChildExt;
   Point2I mScrollOffset;
   Point2I mScrollOffsetAnchor;
   S32 mThumbMouseDelta = 0;
   U32 mLastUpdated = 0;
   S32 mHThumbSize = 0;
   S32 mHThumbPos = 0;
   S32 mVThumbSize = 0;
   S32 mVThumbPos = 0;
   S32 mBaseThumbSize = 0;
   RectI mUpArrowRect;
   RectI mDownArrowRect;
   RectI mLeftArrowRect;
   RectI mRightArrowRect;
   RectI mHTrackRect;
   RectI mVTrackRect;
   bool mDepressed = false;
   Region mHitRegion = NoRegion;
   S32 mForceHScrollBar = ScrollBarAlwaysOn;
   S32 mForceVScrollBar = ScrollBarAlwaysOn;
   bool mUseConstantHeightThumb = false;
   bool mWillFirstRespond = true;
};
