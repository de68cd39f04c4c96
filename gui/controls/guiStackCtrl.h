// guiStackCtrl.h -- lines its visible children up one after another and sizes itself to hold them.
#pragma once

#include "gui/core/guiControl.h"

/// Vertical stacks fit their height to the children (never below
/// MinExtent); horizontal stacks grow to fit but never shrink.  A Dynamic
/// stack lays out vertically when taller than wide, horizontally when wider
/// than tall, and not at all when square.
class GuiStackControl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum StackingType
   {
      stackingTypeVert = 4,
      stackingTypeHoriz = 5,
      stackingTypeDyn = 6,
   };
   enum HorizStacking
   {
      horizStackLeft = 0,
      horizStackRight = 1,
   };
   enum VertStacking
   {
      vertStackTop = 2,
      vertStackBottom = 3,
   };

   DECLARE_CONOBJECT(GuiStackControl);
   GuiStackControl();
   static void initPersistFields();

   bool reorderChild(SimObject* object, SimObject* target) override;
   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;
   /// Children get no parentResized: the stack places them itself.
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void childResized(GuiControl* child) override;
   bool onWake() override;

   /// Nothing while frozen; the stack is frozen while it lays out, so the
   /// resizes it makes do not recurse.
   void updateStack();
   /// While frozen, child changes move nothing; run updateStack after thawing.
   void freeze(bool value) { mFrozen = value; }

   S32 mStackingType = stackingTypeVert;
   S32 mStackHorizSizing = horizStackLeft;
   S32 mStackVertSizing = vertStackTop;
   S32 mPadding = 0;

private:
   void stackVertically();
   void stackHorizontally();
   bool mFrozen = false;
};
