// guiRolloutCtrl.h -- a captioned container that animates between its header and a size that holds its first child.
#pragma once

#include "gui/controls/guiTickCtrl.h"

/// Bitmap pieces (fewer than 12 draw nothing at all): 0-2 the collapsed
/// header (three pieces), 3-11 the expanded frame (nine pieces).  The
/// animation moves half the remaining distance per fixed tick, telling the
/// parent (and an enclosing scroll control) as it grows or shrinks.
/// Script callbacks "onCollapsed" and "onExpanded" when an animation ends.
class GuiRolloutCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   enum
   {
      FramePieces = 12,
   };

   DECLARE_CONOBJECT(GuiRolloutCtrl);
   GuiRolloutCtrl();
   static void initPersistFields();

   bool onAdd() override;
   /// Adding a child expands the rollout at once.
   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void childResized(GuiControl* child) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void stepFixedTick() override { animateStep(); }

   virtual void computeHeights();
   virtual void sizeToContents();

   void instantExpand();
   void instantCollapse();
   /// Nothing while animating; a rollout already at the height only takes
   /// the matching expanded flag.
   void animateTo(S32 height);
   void animateStep();
   bool isExpanded() const { return mIsExpanded; }
   bool isAnimating() const { return mIsAnimating; }
   const RectI& getHeader() const { return mHeader; }
   const RectI& getExpanded() const { return mExpanded; }

   StringTableEntry mCaption;
   Point2I mMargin;
   S32 mDefaultHeight = 40;
   bool mCanCollapse = true;

private:
   static bool setCollapsed(void* object, const char* data);
   static const char* getCollapsed(void* object, const char* data);
   bool piece(S32 index, RectI& rect) const;

   RectI mHeader;
   RectI mExpanded;
   RectI mChildRect;
   bool mIsExpanded = true;
   bool mIsAnimating = false;
   bool mCollapsing = false;
   S32 mAnimateDestHeight = 40;
   S32 mAnimateStep = 1;
   bool mHasBitmapArray = false;
   bool mCollapsedField = false;   ///< "Collapsed" written before the rollout was added
};
