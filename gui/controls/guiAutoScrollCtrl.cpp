// guiAutoScrollCtrl.cpp -- the auto-scroll control.
#include "gui/controls/guiAutoScrollCtrl.h"

#include "console/console.h"
#include "gui/controls/guiControlParts.h"
#include "console/objects/consoleTypes.h"

// Rolls a child upward on frame time and starts over when its end has been shown. resetChild
// places the child and decides whether it needs scrolling; it runs on a resize and when a child is
// added or changes size. advanceFrameTime then uses mCurrentTime for both waits and
// mControlPositionY for the movement.
IMPLEMENT_CONOBJECT(GuiAutoScrollCtrl);

GuiAutoScrollCtrl::GuiAutoScrollCtrl()
{
   mIsContainer = true;
   setProcessingTicks(true);
}

void GuiAutoScrollCtrl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiAutoScrollCtrl A;
   addField("startDelay", TypeF32, Offset(mStartDelay, A));
   addField("resetDelay", TypeF32, Offset(mResetDelay, A));
   addField("childBorder", TypeS32, Offset(mChildBorder, A));
   addField("scrollSpeed", TypeF32, Offset(mScrollSpeed, A));
   addField("tickCallback", TypeBool, Offset(mTickCallback, A));
}

void GuiAutoScrollCtrl::resetChild(GuiControl* child)
{
   child->resize(Point2I(mChildBorder, mChildBorder),
                 Point2I(mBounds.extent.x - 2 * mChildBorder, child->getExtent().y));
   // Kept as a fraction, because a frame often moves the child by less than a pixel: speed 1 over
   // 0.02 seconds is 0.02, which whole pixels would lose.
   mControlPositionY = F32(child->getPosition().y);
   // A child at y 10 and 200 high ends at 210, so a room 150 high scrolls.
   mScrolling = mBounds.extent.y < child->getExtent().y + child->getPosition().y;
   mCurrentTime = 0.0f;
}

void GuiAutoScrollCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   SimObjectPin pin(this);
   Parent::resize(newPosition, newExtent);
   for (U32 i = 0; i < size(); i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i))))
         resetChild(child);
}

void GuiAutoScrollCtrl::childResized(GuiControl* child)
{
   resetChild(child);
}

void GuiAutoScrollCtrl::onChildRemoved(GuiControl* child)
{
   mScrolling = false;
}

void GuiAutoScrollCtrl::onChildAdded(GuiControl* child)
{
   resetChild(child);
}

void GuiAutoScrollCtrl::stepFixedTick()
{
   if (mTickCallback && isMethod("onTick"))
      Con::executefOnObject(this, 1, "onTick");
}

void GuiAutoScrollCtrl::advanceFrameTime(F32 seconds)
{
   if (!mScrolling)
      return;
   if (mCurrentTime + seconds < mStartDelay)
   {
      mCurrentTime += seconds;
      return;
   }
   GuiControl* child = guiFirstChildControl(this);
   if (!child)
      return;
   if (child->getPosition().y + child->getExtent().y < mBounds.extent.y - mChildBorder)
   {
      // The clock stood still near startDelay during the scroll, so the end wait is measured
      // against the sum: 3 + 5 = 8 by default.
      mCurrentTime += seconds;
      if (mStartDelay + mResetDelay < mCurrentTime)
         resetChild(child);
      return;
   }
   mControlPositionY -= mScrollSpeed * seconds;
   child->setPosition(Point2I(child->getPosition().x, S32(mControlPositionY)));
}
