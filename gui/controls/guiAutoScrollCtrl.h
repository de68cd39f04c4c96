// guiAutoScrollCtrl.h -- rolls its first child upward at a constant speed when the child is taller than the room.
#pragma once

#include "gui/controls/guiTickCtrl.h"

/// Waits startDelay seconds, scrolls until the child's bottom has passed
/// the bottom border, waits resetDelay and starts over from the top.  Runs
/// on frame time; with tickCallback set, "onTick" runs every fixed tick.
class GuiAutoScrollCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiAutoScrollCtrl);
   GuiAutoScrollCtrl();
   static void initPersistFields();

   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void childResized(GuiControl* child) override;
   void onChildRemoved(GuiControl* child) override;
   void onChildAdded(GuiControl* child) override;
   void stepFixedTick() override;
   void advanceFrameTime(F32 seconds) override;

   /// Back to (childBorder, childBorder), as wide as the room; the cycle restarts.
   void resetChild(GuiControl* child);
   bool isScrolling() const { return mScrolling; }

   F32 mStartDelay = 3.0f;
   F32 mResetDelay = 5.0f;
   S32 mChildBorder = 10;
   F32 mScrollSpeed = 1.0f;
   bool mTickCallback = false;

private:
   bool mScrolling = false;
   F32 mCurrentTime = 0.0f;
   F32 mControlPositionY = 0.0f;
};
