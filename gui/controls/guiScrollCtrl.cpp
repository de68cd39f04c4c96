// guiScrollCtrl.cpp -- the scroll container: layout, thumbs, scrolling, mouse, wheel and keys, and the bars drawn from bitmap pieces.
#include "gui/controls/guiScrollCtrl.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "bindings/math/mathTypes.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/inputCodes.h"
#include "platform/platformTime.h"

#include <algorithm>

// Shows its children through a clipped viewport and scrolls by moving their positions. Waking,
// adding an object and resizing either side all lead to computeLayout, which measures the first
// child and derives the viewport, the bars, the child shift and the thumbs, in that order. Mouse
// input is turned into a Region by hitTestRegion, while keys and the wheel pick one directly;
// scrollByRegion converts it to a distance, and scrollTo clamps and applies it. A held arrow or
// page repeats from beforeRender, so repeats depend on frames being drawn.
IMPLEMENT_CONOBJECT(GuiScrollCtrl);

// Bitmap-array pieces of the bars:
//
//   index       piece                               index       piece
//   0, 1, 2     up arrow: normal, pressed, disabled 18, 19, 20  left arrow: normal, pressed, disabled
//   3, 4, 5     down arrow                          21, 22, 23  right arrow
//   6, 7        vertical thumb top: normal, pressed 24, 25      horizontal thumb left end
//   9, 10       vertical thumb middle               27, 28      horizontal thumb middle
//   12, 13      vertical thumb bottom               30, 31      horizontal thumb right end
//   15, 16, 17  vertical trough: normal, pressed,   33, 34, 35  horizontal trough
//               disabled
//   8, 11, 14   not drawn                           26, 29, 32  not drawn
//   36          corner between the two bars
//
// Metrics on wake: bar thickness = width of piece 15, arrow length = height
// of piece 0, base thumb size = heights of pieces 6 and 12.

namespace
{
   const EnumTable::Enums gBarEnums[] = {
      {GuiScrollCtrl::ScrollBarAlwaysOn, "alwaysOn"},
      {GuiScrollCtrl::ScrollBarAlwaysOff, "alwaysOff"},
      {GuiScrollCtrl::ScrollBarDynamic, "dynamic"},
   };
   // The count has to match the number of rows above.
   const EnumTable gBarTable(3, gBarEnums);

   constexpr U32 FirstRepeatDelay = 500;
   constexpr S32 ArrowRepeat = 20;
   constexpr S32 PageRepeat = 200;

   /// The shift that pulls a child edge back into the viewport along one axis.
   S32 pullBack(S32 contentPos, S32 contentExt, S32 childPos, S32 childExt)
   {
      // A gap before the child is closed by aligning the two starts: content at 5 and child at 9
      // give -4.
      if (childPos > contentPos)
         return contentPos - childPos;
      // A gap after the child is closed only until the starts meet. With a viewport 0 to 100 and a
      // child at -50, an extent of 120 ends at 70 and shifts by 30; an extent of 80 ends at 30 and
      // shifts by 50, not 70, so a short child stays at the start.
      if (childPos + childExt < contentPos + contentExt)
         return std::min((contentPos + contentExt) - (childPos + childExt), contentPos - childPos);
      return 0;
   }

   /// The distance to move so that [pos, pos + size) shows in the window
   /// [scroll, scroll + view), size already clamped to view.
   S32 revealDelta(S32 pos, S32 size, S32 scroll, S32 view)
   {
      // With scroll 40 and view 100, a position of 10 gives -30, while an item at 130 of size 20
      // ends 10 past the window and gives 10.
      if (pos < scroll)
         return pos - scroll;
      const S32 past = pos + size - (scroll + view);
      return past > 0 ? past : 0;
   }

   /// Proportional thumb length and its position along a trough.
   void thumb(S32 troughPos, S32 troughLength, S32 contentExt, S32 childExt, S32 scroll, S32 baseSize, bool constant,
              S32& size, S32& pos)
   {
      size = baseSize;
      // The thumb takes the share of the trough that the viewport takes of the child: trough 160,
      // viewport 200 and child 800 give 40. baseSize is the floor for long children, and the
      // 64-bit product keeps large extents from overflowing.
      if (!constant && childExt > 0)
         size = std::max(baseSize, S32(S64(troughLength) * contentExt / childExt));
      const S32 range = childExt - contentExt;
      // Scroll 0 puts the thumb at the trough's start and scroll == range puts it flush with the
      // end. In the same example the range is 600 and the travel 120, so scroll 300 lands 60
      // along.
      pos = troughPos + (range > 0 ? S32(S64(troughLength - size) * scroll / range) : 0);
   }

   /// The scroll offset for a thumb dragged to thumbPos; false when the thumb
   /// fills its trough and cannot move (no division then).
   bool thumbToScroll(S32 thumbPos, S32 troughPos, S32 troughLength, S32 thumbSize, S32 range, S32& scroll)
   {
      const S32 travel = troughLength - thumbSize;
      if (travel <= 0)
         return false;
      // The inverse of the position in thumb(): 60 along a travel of 120 with range 600 gives 300.
      // A thumb dragged past either end gives a value outside 0 to range, which scrollTo clamps.
      scroll = S32(S64(range) * (thumbPos - troughPos) / travel);
      return true;
   }
}

GuiScrollCtrl::GuiScrollCtrl()
{
   mBounds.extent.set(200, 200);
   mIsContainer = true;
}

GuiScrollCtrl::~GuiScrollCtrl()
{
   mTextureHandle.release();
}

void GuiScrollCtrl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiScrollCtrl S;
   addField("willFirstRespond", TypeBool, Offset(mWillFirstRespond, S));
   addField("hScrollBar", TypeEnum, Offset(mForceHScrollBar, S), 1, &gBarTable);
   addField("vScrollBar", TypeEnum, Offset(mForceVScrollBar, S), 1, &gBarTable);
   addField("constantThumbHeight", TypeBool, Offset(mUseConstantHeightThumb, S));
   addField("childMargin", TypePoint2I, Offset(mChildMargin, S));
}

// ---- Wake, sleep and the tree ------------------------------------------------------------------

bool GuiScrollCtrl::piece(S32 index, RectI& rect) const
{
   GuiControlProfile* profile = mProfile;
   // An index beyond the array counts as a missing piece. rect is then left untouched, so callers
   // test the result and use their own fallback.
   if (!profile || index < 0 || index >= S32(profile->mBitmapArrayRects.size()))
      return false;
   rect = profile->mBitmapArrayRects[U32(index)];
   return true;
}

bool GuiScrollCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   GuiControlProfile* profile = mProfile;
   mTextureHandle = profile->mTextureHandle;
   if (!mTextureHandle.isNull())
      mTextureHandle.setFilterNearest();
   const S32 pieces = profile->buildBitmapArray();
   if (pieces < BarPieces)
      Con::warnf("GuiScrollCtrl::onWake() - profile '%s' has %d of the %d bitmap pieces the scroll bars need; "
                 "the missing pieces are not drawn.",
                 profile->getName() ? profile->getName() : profile->getIdString(), pieces, BarPieces);
   RectI r;
   // These metrics size both bars: the width of a vertical piece is also the height of the
   // horizontal bar. A missing piece falls back to 16.
   mScrollBarThickness = piece(15, r) ? r.extent.x : 16;
   mScrollBarArrowBtnLength = piece(0, r) ? r.extent.y : 16;
   // The floor for the thumb length is the sum of its two end pieces, so they never overlap:
   // heights 6 and 7 give 13. If neither exists, the arrow length stands in.
   mBaseThumbSize = 0;
   if (piece(6, r))
      mBaseThumbSize += r.extent.y;
   if (piece(12, r))
      mBaseThumbSize += r.extent.y;
   if (mBaseThumbSize <= 0)
      mBaseThumbSize = mScrollBarArrowBtnLength;
   // Has to follow the metrics, because the viewport and the bar rectangles are computed from
   // them.
   computeLayout();
   return true;
}

void GuiScrollCtrl::onSleep()
{
   Parent::onSleep();
   mTextureHandle.release();
}

void GuiScrollCtrl::addObject(SimObject* object)
{
   SimObjectPin pin(this);
   Parent::addObject(object);
   computeLayout();
}

void GuiScrollCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   SimObjectPin pin(this);
   Parent::resize(newPosition, newExtent);
   computeLayout();
}

void GuiScrollCtrl::childResized(GuiControl* child)
{
   Parent::childResized(child);
   computeLayout();
}

// ---- Layout ------------------------------------------------------------------------------------

S32 GuiScrollCtrl::borderThickness() const
{
   GuiControlProfile* profile = mProfile;
   return profile ? profile->mBorderThickness : 1;
}

bool GuiScrollCtrl::measureChild()
{
   // The other children move along with the first but do not affect the scroll range. On false,
   // mChildPos and mChildExt keep their previous values.
   GuiControl* child = size() ? dynamic_cast<GuiControl*>(objectAt(0)) : nullptr;
   if (!child)
      return false;
   mChildPos = child->getPosition();
   mChildExt = child->getExtent();
   return true;
}

void GuiScrollCtrl::computeLayout()
{
   const S32 b = borderThickness();
   const S32 t = mScrollBarThickness;
   mContentPos.set(b + mChildMargin.x, b + mChildMargin.y);
   // Margin and border are taken off both sides: a width of 200 with border 1 and no margin leaves
   // 198. Bars are subtracted below, starting from this full size on each layout.
   mContentExt.set(mBounds.extent.x - 2 * mChildMargin.x - 2 * b, mBounds.extent.y - 2 * mChildMargin.y - 2 * b);
   mHasVScrollBar = mForceVScrollBar == ScrollBarAlwaysOn;
   mHasHScrollBar = mForceHScrollBar == ScrollBarAlwaysOn;
   mHBarEnabled = false;
   mVBarEnabled = false;
   setUpdate();

   if (measureChild())
   {
      if (mHasVScrollBar)
         mContentExt.x -= t;
      if (mHasHScrollBar)
         mContentExt.y -= t;
      // Each bar takes room from the other axis, so the order matters. In a 198 by 198 viewport
      // with 16 thick bars, a child of 210 by 190 first gets the horizontal bar; that leaves 182
      // rows, and the test below then adds the vertical one.
      if (mChildExt.x > mContentExt.x && mForceHScrollBar == ScrollBarDynamic)
      {
         mHasHScrollBar = true;
         mContentExt.y -= t;
      }
      if (mChildExt.y > mContentExt.y && mForceVScrollBar == ScrollBarDynamic)
      {
         mHasVScrollBar = true;
         mContentExt.x -= t;
         // The narrower viewport may no longer hold the child's width.
         if (mChildExt.x > mContentExt.x && !mHasHScrollBar && mForceHScrollBar == ScrollBarDynamic)
         {
            // A child of 190 by 300 gets here: it fits a width of 198, but not the 182 left beside
            // the vertical bar.
            mHasHScrollBar = true;
            mContentExt.y -= t;
         }
      }

      // Computed only once the viewport is final, since a bar added later would change where its
      // far edge lies.
      Point2I shift(pullBack(mContentPos.x, mContentExt.x, mChildPos.x, mChildExt.x),
                    pullBack(mContentPos.y, mContentExt.y, mChildPos.y, mChildExt.y));
      if (shift.x || shift.y)
      {
         // Writes the positions directly instead of calling resize, so moving a child does not
         // come back through childResized into another layout.
         for (U32 i = 0; i < size(); i++)
            if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i))))
               child->mBounds.point += shift;
         mChildPos += shift;
      }
      // Enabled means there is something to scroll, which is separate from being shown. An
      // always-on bar can be shown but disabled, and an always-off axis can be enabled without a
      // bar, so keys and the wheel still scroll it.
      mHBarEnabled = mChildExt.x > mContentExt.x;
      mVBarEnabled = mChildExt.y > mContentExt.y;
      mScrollOffset = mContentPos - mChildPos;
   }
   // The rectangles come first because the thumbs are placed along the tracks set here.
   layoutScrollRects();
   computeThumbs();
}

void GuiScrollCtrl::layoutScrollRects()
{
   const S32 b = borderThickness();
   const S32 t = mScrollBarThickness;
   const S32 a = mScrollBarArrowBtnLength;
   const S32 w = mBounds.extent.x;
   const S32 h = mBounds.extent.y;
   // A bar that is not shown keeps its old rectangles; hitTestRegion and onRender check the flag
   // before using them.
   if (mHasHScrollBar)
   {
      const S32 y = h - t - b - 1;
      mLeftArrowRect.set(b, y, a, t);
      mRightArrowRect.set(w - a - (mHasVScrollBar ? t : 0) - b, y, a, t);
      const S32 left = mLeftArrowRect.point.x + a;
      mHTrackRect.set(left, y, mRightArrowRect.point.x - left, t);
   }
   if (mHasVScrollBar)
   {
      const S32 x = w - t - b;
      mUpArrowRect.set(x, b, t, a);
      // The extra 1 matches the one in the horizontal bar's y, so the vertical bar ends where the
      // horizontal one begins. With height 200, thickness and arrow 16 and border 1, this arrow
      // covers 166 to 182 and the horizontal bar starts at 182.
      mDownArrowRect.set(x, h - a - (mHasHScrollBar ? t + 1 : 0) - b, t, a);
      const S32 top = mUpArrowRect.point.y + a;
      mVTrackRect.set(x, top, t, mDownArrowRect.point.y - top);
   }
}

void GuiScrollCtrl::computeThumbs()
{
   if (mHBarEnabled)
      thumb(mHTrackRect.point.x, mHTrackRect.extent.x, mContentExt.x, mChildExt.x, mScrollOffset.x, mBaseThumbSize,
            mUseConstantHeightThumb, mHThumbSize, mHThumbPos);
   if (mVBarEnabled)
      thumb(mVTrackRect.point.y, mVTrackRect.extent.y, mContentExt.y, mChildExt.y, mScrollOffset.y, mBaseThumbSize,
            mUseConstantHeightThumb, mVThumbSize, mVThumbPos);
}

// ---- Scrolling ---------------------------------------------------------------------------------

void GuiScrollCtrl::scrollTo(S32 x, S32 y)
{
   if (!size())
      return;
   setUpdate();
   // The lower bound is applied last, because a child smaller than the viewport makes the upper
   // limit negative: 100 - 182 is -82, and the result must still be 0.
   x = std::max(std::min(x, mChildExt.x - mContentExt.x), 0);
   y = std::max(std::min(y, mChildExt.y - mContentExt.y), 0);
   // Taken after clamping, so a request beyond the end moves nothing further. The offset,
   // mChildPos and the children shift by the same delta, which keeps mScrollOffset equal to
   // mContentPos - mChildPos.
   const Point2I delta(x - mScrollOffset.x, y - mScrollOffset.y);
   mScrollOffset.set(x, y);
   mChildPos -= delta;
   for (U32 i = 0; i < size(); i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i))))
         child->mBounds.point -= delta;
   // The viewport is unchanged by scrolling, so only the thumbs need updating, not the whole
   // layout.
   computeThumbs();
}

void GuiScrollCtrl::scrollDelta(S32 dx, S32 dy)
{
   scrollTo(mScrollOffset.x + dx, mScrollOffset.y + dy);
}

void GuiScrollCtrl::scrollByRegion(Region region)
{
   setUpdate();
   GuiControl* child = size() ? dynamic_cast<GuiControl*>(objectAt(0)) : nullptr;
   if (!child)
      return;
   S32 rowHeight = 0, columnWidth = 0;
   child->getScrollStepSizes(rowHeight, columnWidth);
   // A page keeps one row of overlap: a viewport of 182 with rows of 20 moves by 162. If a row
   // fills the viewport, the page still moves by 1.
   const S32 pageHeight = mContentExt.y > rowHeight ? mContentExt.y - rowHeight : 1;
   const S32 pageWidth = mContentExt.x > columnWidth ? mContentExt.x - columnWidth : 1;
   // Tests enabled rather than shown, so an axis whose bar is always off can still be scrolled by
   // keys and wheel.
   if (mVBarEnabled)
      switch (region)
      {
         case UpArrow: scrollDelta(0, -rowHeight); break;
         case DownArrow: scrollDelta(0, rowHeight); break;
         case UpPage: scrollDelta(0, -pageHeight); break;
         case DownPage: scrollDelta(0, pageHeight); break;
         default: break;
      }
   if (mHBarEnabled)
      switch (region)
      {
         case LeftArrow: scrollDelta(-columnWidth, 0); break;
         case RightArrow: scrollDelta(columnWidth, 0); break;
         case LeftPage: scrollDelta(-pageWidth, 0); break;
         case RightPage: scrollDelta(pageWidth, 0); break;
         default: break;
      }
}

void GuiScrollCtrl::scrollRectIntoView(S32 x, S32 y, S32 width, S32 height)
{
   // Cutting the size to the viewport makes an oversized rectangle align at its start. With a view
   // of 100 at scroll 0, a height of 250 at 300 counts as 100, and the delta is 400 - 100 = 300,
   // which puts its top at the viewport's top.
   width = std::min(width, mContentExt.x);
   height = std::min(height, mContentExt.y);
   const S32 dx = revealDelta(x, width, mScrollOffset.x, mContentExt.x);
   const S32 dy = revealDelta(y, height, mScrollOffset.y, mContentExt.y);
   if (dx || dy)
      scrollDelta(dx, dy);
}

bool GuiScrollCtrl::isScrolledToBottom() const
{
   // Also true when the child is shorter than the viewport.
   return mChildPos.y + mChildExt.y <= mContentPos.y + mContentExt.y;
}

// ---- Hit testing and the mouse -----------------------------------------------------------------

GuiScrollCtrl::Region GuiScrollCtrl::hitTestRegion(const Point2I& point) const
{
   if (mVBarEnabled && mHasVScrollBar)
   {
      if (mUpArrowRect.containsPoint(point))
         return UpArrow;
      if (mDownArrowRect.containsPoint(point))
         return DownArrow;
      if (mVTrackRect.containsPoint(point))
      {
         // The thumb splits the track in three; its first pixel belongs to the thumb and the pixel
         // just past its end to the page below.
         if (point.y < mVThumbPos)
            return UpPage;
         if (point.y < mVThumbPos + mVThumbSize)
            return VertThumb;
         return DownPage;
      }
   }
   if (mHBarEnabled && mHasHScrollBar)
   {
      if (mLeftArrowRect.containsPoint(point))
         return LeftArrow;
      if (mRightArrowRect.containsPoint(point))
         return RightArrow;
      if (mHTrackRect.containsPoint(point))
      {
         if (point.x < mHThumbPos)
            return LeftPage;
         if (point.x < mHThumbPos + mHThumbSize)
            return HorizThumb;
         return RightPage;
      }
   }
   return NoRegion;
}

GuiControl* GuiScrollCtrl::findHitControl(const Point2I& point, S32 initialLayer)
{
   const S32 b = borderThickness();
   // Children can extend under the border and the bars, so points there are claimed by this
   // control before the children are searched. Without this, a child scrolled beneath a bar could
   // take its clicks.
   if (point.x < b || point.y < b || point.x >= mBounds.extent.x - b - (mHasVScrollBar ? mScrollBarThickness : 0) ||
       point.y >= mBounds.extent.y - b - (mHasHScrollBar ? mScrollBarThickness : 0))
      return this;
   return Parent::findHitControl(point, initialLayer);
}

void GuiScrollCtrl::onMouseDown(const GuiEvent& event)
{
   lockMouse();
   setUpdate();
   const Point2I local = globalToLocal(event.mousePoint);
   mHitRegion = hitTestRegion(local);
   mDepressed = true;
   // Set ahead of the clock, so the elapsed time in beforeRender is negative until the first delay
   // is over.
   mLastUpdated = Platform::getGameClock() + FirstRepeatDelay;
   // The first step happens at once on the press; for a thumb or NoRegion this moves nothing.
   scrollByRegion(mHitRegion);
   if (mHitRegion == VertThumb)
   {
      // The anchor is the offset to return to if the drag strays. The delta keeps the grabbed
      // point under the pointer: a thumb at 57 pressed at 65 stores 8, and each drag subtracts it
      // again.
      mScrollOffsetAnchor = mScrollOffset;
      mThumbMouseDelta = local.y - mVThumbPos;
   }
   else if (mHitRegion == HorizThumb)
   {
      mScrollOffsetAnchor = mScrollOffset;
      mThumbMouseDelta = local.x - mHThumbPos;
   }
}

void GuiScrollCtrl::onMouseDragged(const GuiEvent& event)
{
   const Point2I local = globalToLocal(event.mousePoint);
   setUpdate();
   if (mHitRegion != VertThumb && mHitRegion != HorizThumb)
   {
      // Leaving the pressed arrow or page pauses its repeat and its pressed look; coming back
      // resumes both, because mHitRegion is kept.
      mDepressed = mHitRegion == hitTestRegion(local);
      return;
   }
   const bool vertical = mHitRegion == VertThumb;
   const RectI& trough = vertical ? mVTrackRect : mHTrackRect;
   const S32 tolerance = mScrollBarDragTolerance;
   const bool near = local.x >= trough.point.x - tolerance &&
                     local.x <= trough.point.x + trough.extent.x + tolerance - 1 &&
                     local.y >= trough.point.y - tolerance && local.y <= trough.point.y + trough.extent.y + tolerance - 1;
   // A pointer beyond the tolerance on any side of the trough restores the offset from the press.
   // The drag is not ended, so moving back near the trough continues it.
   if (!near)
   {
      scrollTo(mScrollOffsetAnchor.x, mScrollOffsetAnchor.y);
      return;
   }
   S32 scroll = 0;
   if (vertical)
   {
      const S32 newThumb = local.y - mThumbMouseDelta;
      // Skipping an unmoved thumb avoids a rounding jump. With travel 120 and range 600, scroll
      // 303 puts the thumb at 60, and converting 60 back would give 300. The other axis is held at
      // its anchor.
      if (newThumb != mVThumbPos &&
          thumbToScroll(newThumb, trough.point.y, trough.extent.y, mVThumbSize, mChildExt.y - mContentExt.y, scroll))
         scrollTo(mScrollOffsetAnchor.x, scroll);
   }
   else
   {
      const S32 newThumb = local.x - mThumbMouseDelta;
      if (newThumb != mHThumbPos &&
          thumbToScroll(newThumb, trough.point.x, trough.extent.x, mHThumbSize, mChildExt.x - mContentExt.x, scroll))
         scrollTo(scroll, mScrollOffsetAnchor.y);
   }
}

void GuiScrollCtrl::onMouseUp(const GuiEvent& event)
{
   unlockMouse();
   setUpdate();
   mHitRegion = NoRegion;
   mDepressed = false;
}

void GuiScrollCtrl::beforeRender()
{
   // Relies on the order of Region: arrows first, then pages, then the thumbs and NoRegion, which
   // do not repeat.
   if (!mDepressed || mHitRegion > RightPage)
      return;
   const U32 now = Platform::getGameClock();
   // The signed difference is negative during the first delay and survives a clock wrap. An arrow
   // pressed at 1000 has mLastUpdated 1500 and repeats on the first frame after 1520, since the
   // wait must exceed the period.
   const S32 waited = S32(now - mLastUpdated);
   const S32 period = mHitRegion <= RightArrow ? ArrowRepeat : PageRepeat;
   if (waited > 0 && waited > period)
   {
      // Restarts from now, so a slow frame causes one step instead of a burst of missed ones.
      mLastUpdated = now;
      scrollByRegion(mHitRegion);
   }
}

bool GuiScrollCtrl::wheel(const GuiEvent& event, bool up)
{
   if (!mAwake || !mVisible)
      return false;
   SimObjectPin pin(this);
   const Point2I before = mChildPos;
   const bool page = (event.modifier & SI_CTRL) != 0;
   scrollByRegion(up ? (page ? UpPage : UpArrow) : (page ? DownPage : DownArrow));
   // The content may have moved under a still pointer, so the children get a move event to react
   // to what is now beneath it.
   for (U32 i = 0; i < size(); i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i))))
         child->onMouseMove(event);
   GuiControl* parent = getParent();
   // An unchanged position means this control is at its limit or has nothing to scroll vertically;
   // passing the event on lets an outer scroll container move instead.
   if (mChildPos == before && parent)
      return up ? parent->onMouseWheelUp(event) : parent->onMouseWheelDown(event);
   return true;
}

bool GuiScrollCtrl::onMouseWheelUp(const GuiEvent& event)
{
   return wheel(event, true);
}

bool GuiScrollCtrl::onMouseWheelDown(const GuiEvent& event)
{
   return wheel(event, false);
}

bool GuiScrollCtrl::onKeyDown(const GuiEvent& event)
{
   if (mWillFirstRespond)
   {
      Region region = NoRegion;
      switch (event.keyCode)
      {
         case KEY_PAGE_DOWN: region = DownPage; break;
         case KEY_PAGE_UP: region = UpPage; break;
         case KEY_LEFT: region = LeftArrow; break;
         case KEY_UP: region = UpArrow; break;
         case KEY_RIGHT: region = RightArrow; break;
         case KEY_DOWN: region = DownArrow; break;
         default: break;
      }
      if (region != NoRegion)
      {
         // The key counts as handled even if the content is already at its limit, so it does not
         // go on to the parent class.
         scrollByRegion(region);
         return true;
      }
   }
   return Parent::onKeyDown(event);
}

// ---- Drawing -----------------------------------------------------------------------------------

void GuiScrollCtrl::drawPiece(S32 index, Point2I at)
{
   RectI source;
   if (piece(index, source) && !mTextureHandle.isNull())
      dglDrawBitmapRegion(mTextureHandle.getTextureObject(), at, source);
}

void GuiScrollCtrl::drawPieceStretched(S32 index, const RectI& destination)
{
   RectI source;
   // Callers subtract positions to get their lengths, and these can reach zero, as for the trough
   // above a thumb at the very top; such runs are dropped here.
   if (destination.isValidRect() && piece(index, source) && !mTextureHandle.isNull())
      dglDrawBitmapRegionStretched(mTextureHandle.getTextureObject(), destination, source);
}

void GuiScrollCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   RectI r(offset, mBounds.extent);
   if (GuiControlProfile* profile = mProfile)
   {
      if (profile->mOpaque)
         dglDrawRectFill(r, profile->mFillColor);
      if (profile->mBorder)
         guiRenderProfileFilledBorder(r, profile);
   }
   dglClearBitmapModulation();
   if (mHasVScrollBar)
      drawVerticalBar(offset);
   if (mHasHScrollBar)
      drawHorizontalBar(offset);
   if (mHasVScrollBar && mHasHScrollBar)
      drawCorner(offset);

   RectI content(mContentPos + offset, mContentExt);
   // content shrinks to its overlap with updateRect and becomes the clip. It is set after the bars
   // are drawn, so it cuts off the scrolled children without cutting off the bars.
   if (content.intersect(updateRect))
   {
      dglSetClipRect(content);
      renderChildren(offset, content);
   }
}

void GuiScrollCtrl::drawVerticalBar(Point2I offset)
{
   dglClearBitmapModulation();
   RectI source;
   Point2I p = mUpArrowRect.point + offset;
   drawPiece(!mVBarEnabled ? 2 : (pressedOn(UpArrow) ? 1 : 0), p);
   p.y += mScrollBarArrowBtnLength;

   const S32 troughWidth = piece(15, source) ? source.extent.x : mScrollBarThickness;
   // A disabled bar has no thumb, so its trough runs in one piece from arrow to arrow; an enabled
   // one stops at the thumb.
   const S32 aboveEnd = mVBarEnabled ? mVThumbPos + offset.y : mDownArrowRect.point.y + offset.y;
   drawPieceStretched(!mVBarEnabled ? 17 : (pressedOn(UpPage) ? 16 : 15),
                      RectI(p.x, p.y, troughWidth, aboveEnd - p.y));
   p.y = aboveEnd;

   if (mVBarEnabled)
   {
      const bool held = pressedOn(VertThumb);
      const S32 thumbEnd = mVThumbPos + mVThumbSize + offset.y;
      const S32 topHeight = piece(6, source) ? source.extent.y : 0;
      const S32 bottomHeight = piece(12, source) ? source.extent.y : 0;
      drawPiece(held ? 7 : 6, p);
      const S32 middleWidth = piece(9, source) ? source.extent.x : mScrollBarThickness;
      // The end pieces keep their own size and only the middle stretches: a thumb of 40 with ends
      // of 6 and 7 leaves 27 for it.
      drawPieceStretched(held ? 10 : 9, RectI(p.x, p.y + topHeight, middleWidth,
                                              thumbEnd - bottomHeight - (p.y + topHeight)));
      drawPiece(held ? 13 : 12, Point2I(p.x, thumbEnd - bottomHeight));
      p.y = thumbEnd;
      const S32 troughEnd = mVTrackRect.point.y + mVTrackRect.extent.y + offset.y;
      drawPieceStretched(pressedOn(DownPage) ? 16 : 15, RectI(p.x, p.y, troughWidth, troughEnd - 1 - p.y));
   }
   drawPiece(!mVBarEnabled ? 5 : (pressedOn(DownArrow) ? 4 : 3), mDownArrowRect.point + offset);
}

void GuiScrollCtrl::drawHorizontalBar(Point2I offset)
{
   dglClearBitmapModulation();
   RectI source;
   Point2I p = mLeftArrowRect.point + offset;
   drawPiece(!mHBarEnabled ? 20 : (pressedOn(LeftArrow) ? 19 : 18), p);
   p.x += mScrollBarArrowBtnLength;

   // The vertical drawing with the axes swapped. The trough's height comes from its own piece,
   // while the arrow step and thumb lengths use the metrics taken from the vertical pieces on
   // wake.
   const S32 troughHeight = piece(33, source) ? source.extent.y : mScrollBarThickness;
   const S32 leftEnd = mHBarEnabled ? mHThumbPos + offset.x : mRightArrowRect.point.x + offset.x;
   drawPieceStretched(!mHBarEnabled ? 35 : (pressedOn(LeftPage) ? 34 : 33),
                      RectI(p.x, p.y, leftEnd - p.x, troughHeight));
   p.x = leftEnd;

   if (mHBarEnabled)
   {
      const bool held = pressedOn(HorizThumb);
      const S32 thumbEnd = mHThumbPos + mHThumbSize + offset.x;
      const S32 leftWidth = piece(24, source) ? source.extent.x : 0;
      const S32 rightWidth = piece(30, source) ? source.extent.x : 0;
      drawPiece(held ? 25 : 24, p);
      const S32 middleHeight = piece(27, source) ? source.extent.y : mScrollBarThickness;
      drawPieceStretched(held ? 28 : 27, RectI(p.x + leftWidth, p.y,
                                               thumbEnd - rightWidth - (p.x + leftWidth), middleHeight));
      drawPiece(held ? 31 : 30, Point2I(thumbEnd - rightWidth, p.y));
      p.x = thumbEnd;
      const S32 troughEnd = mHTrackRect.point.x + mHTrackRect.extent.x + offset.x;
      drawPieceStretched(pressedOn(RightPage) ? 34 : 33, RectI(p.x, p.y, troughEnd - 1 - p.x, troughHeight));
   }
   drawPiece(!mHBarEnabled ? 23 : (pressedOn(RightArrow) ? 22 : 21), mRightArrowRect.point + offset);
}

void GuiScrollCtrl::drawCorner(Point2I offset)
{
   dglClearBitmapModulation();
   // With both bars shown, the right arrow ends where the vertical bar's column begins, so this
   // spot is the square that neither bar covers.
   drawPiece(36, Point2I(mRightArrowRect.point.x + mRightArrowRect.extent.x, mRightArrowRect.point.y) + offset);
}
