// guiRolloutCtrl.cpp -- the rollout: heights, the per-tick animation, the header click and drawing.
#include "gui/controls/guiRolloutCtrl.h"

#include "console/console.h"
#include "gui/controls/guiControlParts.h"
#include "console/objects/consoleTypes.h"
#include "bindings/math/mathTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/platformString.h"

#include <cmath>
#include <cstdlib>

// Measures a header rectangle and an expanded rectangle, then switches the control's bounds
// between them, at once or over several ticks. computeHeights is the base of it all: it reads the
// profile's bitmap pieces and the first child, and the instant and animated paths take their
// target heights from its result. A header click starts animateTo, and animateStep then moves the
// height on each fixed tick until it ends the animation and calls script. mIsExpanded changes only
// at the end of an animation, so drawing during one still follows the old state.
IMPLEMENT_CONOBJECT(GuiRolloutCtrl);

GuiRolloutCtrl::GuiRolloutCtrl()
{
   mBounds.extent.set(200, 20);
   mCanSave = false;
   mIsContainer = true;
   mCaption = StringTable::insert("");
   mMargin.set(2, 2);
   mExpanded.set(0, 0, 200, 60);
   // The animation advances only in stepFixedTick; without ticks animateTo would mark the rollout
   // as animating and it would never move.
   setProcessingTicks(true);
}

void GuiRolloutCtrl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiRolloutCtrl R;
   addField("Caption", TypeCaseString, Offset(mCaption, R));
   addField("Margin", TypePoint2I, Offset(mMargin, R));
   addField("DefaultHeight", TypeS32, Offset(mDefaultHeight, R));
   addFieldWithAccessors("Collapsed", TypeBool, Offset(mCollapsedField, R), &setCollapsed, &getCollapsed);
   addField("ClickCollapse", TypeBool, Offset(mCanCollapse, R));
}

bool GuiRolloutCtrl::setCollapsed(void* object, const char* data)
{
   GuiRolloutCtrl* rollout = static_cast<GuiRolloutCtrl*>(object);
   const bool collapse = Platform::atob(data);
   // Before onAdd the bitmap pieces are not loaded and the heights not measured, so the wish is
   // only stored.
   if (!rollout->isProperlyAdded())
   {
      rollout->mCollapsedField = collapse;   // applied by onAdd
      return false;
   }
   if (collapse)
      rollout->instantCollapse();
   else
      rollout->instantExpand();
   return false;
}

const char* GuiRolloutCtrl::getCollapsed(void* object, const char* data)
{
   return static_cast<GuiRolloutCtrl*>(object)->mIsExpanded ? "0" : "1";
}

bool GuiRolloutCtrl::piece(S32 index, RectI& rect) const
{
   return mHasBitmapArray && guiBitmapPiece(mProfile, index, rect);
}

bool GuiRolloutCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   GuiControlProfile* profile = mProfile;
   // Must come before computeHeights, because piece() finds nothing until mHasBitmapArray is set.
   mHasBitmapArray = profile && profile->buildBitmapArray() > 0;
   computeHeights();
   if (mCollapsedField)
      instantCollapse();
   mCollapsedField = false;
   return true;
}

bool GuiRolloutCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   GuiControlProfile* profile = mProfile;
   mHasBitmapArray = profile && profile->buildBitmapArray() > 0;
   // sizeToContents jumps to a final size and expands any rollout that has a child, so it is kept
   // away from one that is collapsed or in mid-animation.
   if (!mIsAnimating && mIsExpanded)
      sizeToContents();
   return true;
}

void GuiRolloutCtrl::addObject(SimObject* object)
{
   SimObjectPin pin(this);
   Parent::addObject(object);
   sizeToContents();
}

void GuiRolloutCtrl::removeObject(SimObject* object)
{
   SimObjectPin pin(this);
   Parent::removeObject(object);
   // Only remeasures: the bounds keep their present height until the next resize, expand or
   // collapse.
   computeHeights();
}

void GuiRolloutCtrl::childResized(GuiControl* child)
{
   computeHeights();
}

// ---- Heights and animation ---------------------------------------------------------------------

void GuiRolloutCtrl::computeHeights()
{
   const S32 width = mBounds.extent.x;
   RectI top, bottom, headerPiece;
   // Asks for the last piece first: if number 11 exists, so do the lower ones read below. The
   // rectangle fetched here is only a probe, and top is filled again with piece 3.
   const bool framed = mHasBitmapArray && piece(FramePieces - 1, top);
   if (framed)
   {
      piece(1, headerPiece);
      piece(3, top);
      piece(9, bottom);
   }
   mHeader.set(0, 0, width, framed ? headerPiece.extent.y : 20);
   const S32 frame = framed ? bottom.extent.y + top.extent.y : 20;
   GuiControl* child = guiFirstChildControl(this);
   // Only the first child counts. Without bitmaps, a child 100 high and a margin of 2 give 20 +
   // 104 = 124; with no child the default gives 20 + 40 = 60.
   const S32 content = child ? child->getExtent().y + 2 * mMargin.y : mDefaultHeight;
   mExpanded.set(0, 0, width, frame + content);
}

void GuiRolloutCtrl::sizeToContents()
{
   computeHeights();
   if (size() > 0)
      instantExpand();
   else
      instantCollapse();
}

void GuiRolloutCtrl::instantExpand()
{
   mAnimateDestHeight = mExpanded.extent.y;
   mCollapsing = false;
   mIsAnimating = false;
   mIsExpanded = true;
   // The flags are set before this call, so code reached through resize already sees the final
   // state.
   resize(mBounds.point + mExpanded.point, mExpanded.extent);
}

void GuiRolloutCtrl::instantCollapse()
{
   mAnimateDestHeight = mHeader.extent.y;
   mCollapsing = false;
   mIsAnimating = false;
   mIsExpanded = false;
   resize(mBounds.point + mHeader.point, mHeader.extent);
}

void GuiRolloutCtrl::animateTo(S32 height)
{
   if (mIsAnimating)
      return;
   const S32 current = mBounds.extent.y;
   if (current == height)
   {
      // Any height other than the header's counts as expanded.
      mIsExpanded = height != mHeader.extent.y;
      return;
   }
   mAnimateDestHeight = height;
   mCollapsing = current > height;
   // The step is worked out once and stays the same for the whole animation. From 124 to 20 it is
   // 52: the ticks give 72, then 20, and a third tick finds the target reached and ends the
   // animation.
   mAnimateStep = S32(std::floor(std::abs(current - height) * 0.5f));
   mIsAnimating = true;
}

void GuiRolloutCtrl::animateStep()
{
   if (!mIsAnimating)
      return;
   SimObjectPin pin(this);
   // A distance of 1 halves to 0, and with a zero step the height would never reach the target.
   if (mAnimateStep == 0)
      mAnimateStep = 1;
   // A reference into the bounds: each tick changes the height directly, without resize(), so the
   // child is not laid out again during the animation.
   S32& height = mBounds.extent.y;
   const S32 target = mAnimateDestHeight;
   if (mCollapsing)
   {
      // Stops the last step from overshooting: from 21 with a step of 52 and a target of 20, the
      // height becomes 20 and the animation ends in the same tick.
      if (height < target || height - mAnimateStep < target)
         height = target;
      if (height == target)
         mIsAnimating = false;
      else
         height -= mAnimateStep;
   }
   else
   {
      if (height > target || height + mAnimateStep > target)
         height = target;
      if (height == target)
         mIsAnimating = false;
      else
         height += mAnimateStep;
   }

   if (!mIsAnimating)
   {
      // Set before the callback, so a script reading "Collapsed" there gets the new state.
      mIsExpanded = !mCollapsing;
      const char* callback = mCollapsing ? "onCollapsed" : "onExpanded";
      if (isMethod(callback))
         Con::executefOnObject(this, 1, callback);
      // The script may have deleted the rollout; its heights and parent must not be touched after
      // that.
      if (isDeleted())
         return;
      computeHeights();
   }

   if (GuiControl* parent = getParent())
   {
      parent->childResized(this);
      // The scroll control is looked for exactly two levels up, as the parent of the control that
      // holds this rollout.
      if (GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(parent->getParent()))
         scroll->scrollRectIntoView(mBounds.point.x, mBounds.point.y, mBounds.extent.x, mBounds.extent.y);
   }
}

void GuiRolloutCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   // newExtent may refer to mExpanded.extent or mHeader.extent, which this call rewrites, so don't
   // read it below this line.
   computeHeights();
   if (GuiControl* child = guiFirstChildControl(this))
      child->resize(Point2I(mMargin.x, mHeader.extent.y + mMargin.y),
                    Point2I(mBounds.extent.x - 2 * mMargin.x, child->getExtent().y));
}

// ---- Mouse and drawing -------------------------------------------------------------------------

void GuiRolloutCtrl::onMouseDown(const GuiEvent& event)
{
   // The lock marks a press that began here; onMouseUp toggles only while it is held.
   lockMouse();
}

void GuiRolloutCtrl::onMouseUp(const GuiEvent& event)
{
   const Point2I local = globalToLocal(event.mousePoint);
   if (mCanCollapse && mHeader.containsPoint(local) && !mIsAnimating && isMouseLocked())
      animateTo(mIsExpanded ? mHeader.extent.y : mExpanded.extent.y);
   // Released on every path, including when the click did not toggle anything.
   unlockMouse();
}

void GuiRolloutCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   RectI last;
   if (!profile || !profile->getFont() || !piece(FramePieces - 1, last))
      return;
   dglClearBitmapModulation();
   const RectI whole(offset, mBounds.extent);
   // While collapsing this is still true, so the frame shrinks with the bounds; while expanding
   // the bar is drawn until the last tick.
   if (mIsExpanded)
      guiRenderNinePieceBorderAt(whole, 3, profile);
   else
      guiRenderThreePieceBar(whole, 1, profile);

   dglSetBitmapModulation(profile->fontColor().toColorF());
   renderJustifiedText(offset + mHeader.point + profile->mTextOffset, mHeader.extent, mCaption);
   // Cleared again so that the font colour does not tint the children drawn below.
   dglClearBitmapModulation();

   // The child stays hidden until an expanding animation ends.
   if (GuiControl* child = guiFirstChildControl(this))
   {
      const bool show = mIsExpanded && !mIsAnimating;
      // The rollout owns its first child's visibility: a value set elsewhere is overwritten at the
      // next render. This must precede renderChildren to take effect in the same frame.
      if (child->isVisible() != show)
         child->setVisible(show);
   }
   renderChildren(offset, updateRect);
}
