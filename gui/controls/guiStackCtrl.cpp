// guiStackCtrl.cpp -- the stack control's layout.
#include "gui/controls/guiStackCtrl.h"

#include "console/objects/consoleTypes.h"

// Places the visible children end to end along one axis and stretches them across the other.
// Adding, removing, reordering or resizing a child, resizing the stack and waking it all lead to
// updateStack, which picks the direction and calls one of the two layout methods. Those methods
// resize the children and sometimes the stack itself, which leads back to updateStack. The mFrozen
// flag stops that loop, so the layout methods must be called only with it set.
IMPLEMENT_CONOBJECT(GuiStackControl);

namespace
{
   const EnumTable::Enums gStackingEnums[] = {
      {GuiStackControl::stackingTypeVert, "Vertical"},
      {GuiStackControl::stackingTypeHoriz, "Horizontal"},
      {GuiStackControl::stackingTypeDyn, "Dynamic"},
   };
   // The count must match the array above; a new stacking type needs both changed.
   const EnumTable gStackingTable(3, gStackingEnums);

   const EnumTable::Enums gHorizStackEnums[] = {
      {GuiStackControl::horizStackLeft, "Left to Right"},
      {GuiStackControl::horizStackRight, "Right to Left"},
   };
   const EnumTable gHorizStackTable(2, gHorizStackEnums);

   const EnumTable::Enums gVertStackEnums[] = {
      {GuiStackControl::vertStackTop, "Top to Bottom"},
      {GuiStackControl::vertStackBottom, "Bottom to Top"},
   };
   const EnumTable gVertStackTable(2, gVertStackEnums);

   /// The visible child controls, in child order.
   template <class F> void forVisibleChildren(GuiStackControl* stack, F f)
   {
      for (U32 i = 0; i < stack->size(); i++)
      {
         GuiControl* child = dynamic_cast<GuiControl*>(stack->objectAt(S32(i)));
         // Hidden children take up no space and keep their old bounds.
         if (child && child->isVisible())
            f(child);
      }
   }
}

GuiStackControl::GuiStackControl()
{
   mMinExtent.set(24, 24);
   mIsContainer = true;
}

void GuiStackControl::initPersistFields()
{
   typedef GuiStackControl S;
   addGroup("Stacking");
   addField("StackingType", TypeEnum, Offset(mStackingType, S), 1, &gStackingTable);
   addField("HorizStacking", TypeEnum, Offset(mStackHorizSizing, S), 1, &gHorizStackTable);
   addField("VertStacking", TypeEnum, Offset(mStackVertSizing, S), 1, &gVertStackTable);
   addField("Padding", TypeS32, Offset(mPadding, S));
   endGroup("Stacking");
   Parent::initPersistFields();
}

bool GuiStackControl::reorderChild(SimObject* object, SimObject* target)
{
   bool changed = Parent::reorderChild(object, target);
   if (changed)
      updateStack();
   return changed;
}

void GuiStackControl::addObject(SimObject* object)
{
   Parent::addObject(object);
   updateStack();
}

void GuiStackControl::removeObject(SimObject* object)
{
   Parent::removeObject(object);
   updateStack();
}

void GuiStackControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   setUpdate();
   mBounds.point = newPosition;
   // Each axis is raised to the minimum on its own, so a request for 10 by 200 with the default
   // minimum becomes 24 by 200.
   mBounds.extent.set(newExtent.x > mMinExtent.x ? newExtent.x : mMinExtent.x,
                      newExtent.y > mMinExtent.y ? newExtent.y : mMinExtent.y);
   // The parent hears of the change once the bounds are final, and may resize this stack again
   // from there.
   if (GuiControl* parent = getParent())
      parent->childResized(this);
   setUpdate();
   // Layout comes last because it reads the new extent. When the resize came from a layout in
   // progress, the stack is frozen and this call does nothing.
   updateStack();
}

void GuiStackControl::childResized(GuiControl* child)
{
   updateStack();
}

bool GuiStackControl::onWake()
{
   if (!Parent::onWake())
      return false;
   updateStack();
   return true;
}

void GuiStackControl::updateStack()
{
   if (mFrozen)
      return;
   mFrozen = true;
   // A Dynamic stack takes its direction from the extent on entry. If the layout then changes the
   // stack's shape, the new shape counts only at the next call.
   const Point2I ext = getExtent();
   bool horizontal = mStackingType == stackingTypeHoriz || (mStackingType == stackingTypeDyn && ext.x > ext.y);
   bool vertical = mStackingType == stackingTypeVert || (mStackingType == stackingTypeDyn && ext.y > ext.x);
   if (horizontal)
      stackHorizontally();
   else if (vertical)
      stackVertically();
   mFrozen = false;
}

void GuiStackControl::stackHorizontally()
{
   // "Right to Left" has no layout: the children stay where they are.
   if (mStackHorizSizing != horizStackLeft)
      return;
   S32 x = 0;
   const S32 height = getExtent().y;
   forVisibleChildren(this, [&](GuiControl* child) {
      child->resize(Point2I(x, 0), Point2I(child->getExtent().x, height));
      // The width is read again after the resize, since the child may not have taken the size it
      // was given. Padding follows the last child too: widths 40 and 60 with Padding 5 give x = 0
      // and 45, and a total of 110.
      x += child->getExtent().x + mPadding;
   });
   if (getExtent().x < x)
      resize(getPosition(), Point2I(x, getExtent().y));
}

void GuiStackControl::stackVertically()
{
   const S32 width = getExtent().x;
   if (mStackVertSizing == vertStackBottom)
   {
      // Upward from the bottom of the summed heights: the last child on top
      // of nothing, each earlier one above it, Padding between them.
      S32 total = 0;
      // The total has to be known first because positions count back from it. Heights 20 and 30
      // with Padding 5 give 60; the first child goes to 60 - 25 = 35 and the second to 60 - 60 =
      // 0.
      forVisibleChildren(this, [&](GuiControl* child) { total += child->getExtent().y + mPadding; });
      S32 y = 0;
      forVisibleChildren(this, [&](GuiControl* child) {
         y += child->getExtent().y + mPadding;
         child->resize(Point2I(0, total - y), Point2I(width, child->getExtent().y));
      });
      return;
   }
   S32 y = 0;
   forVisibleChildren(this, [&](GuiControl* child) {
      child->resize(Point2I(0, y), Point2I(width, child->getExtent().y));
      y += child->getExtent().y + mPadding;
   });
   // y includes the Padding after the last child. With no visible children it is 0, and the height
   // falls back to the minimum.
   if (y != getExtent().y)
      resize(getPosition(), Point2I(getExtent().x, y > mMinExtent.y ? y : mMinExtent.y));
}
