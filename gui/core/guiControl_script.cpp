// guiControl_script.cpp -- the script methods of GuiControl.
#include "gui/core/guiControl.h"

#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

#include <cstdio>

namespace
{
   // Formats a point as "x y", the form in which scripts receive points. The text goes into a
   // buffer from the console's return allocator, so it outlives this call. 64 bytes is ample: two
   // 32-bit values need at most 11 characters each, plus the space and the terminator, 24 in all.
   const char* pointText(const Point2I& p)
   {
      char* buffer = Con::allocReturnBuffer(64);
      std::snprintf(buffer, 64, "%d %d", p.x, p.y);
      return buffer;
   }
}

ConsoleMethod(GuiControl, setCanSave, void, 3, 3, "(bool)")
{
   object->setCanSave(Platform::atob(argv[2]));
}

ConsoleMethod(GuiControl, pointInControl, bool, 4, 4, "(x, y)")
{
   return object->pointInControl(Point2I(Platform::atoi(argv[2]), Platform::atoi(argv[3])));
}

// An argument that does not resolve to a GuiControl leaves the object's children as they were.
ConsoleMethod(GuiControl, addGuiControl, void, 3, 3, "(control)")
{
   GuiControl* control = nullptr;
   if (Sim::findObject(argv[2], control))
      object->addObject(control);
}

// Both arguments are read as numeric ids. The casts turn a missing object and one of another class
// into null alike, so a single test covers both and nothing moves unless both children resolve.
ConsoleMethod(GuiControl, reorderChild, void, 4, 4, "(child1, child2)")
{
   GuiControl* child1 = dynamic_cast<GuiControl*>(Sim::findObjectById(SimObjectId(Platform::atoi(argv[2]))));
   GuiControl* child2 = dynamic_cast<GuiControl*>(Sim::findObjectById(SimObjectId(Platform::atoi(argv[3]))));
   if (child1 && child2)
      object->reorderChild(child1, child2);
}

// Returns the parent's id, or 0 without a parent, so a script can test the result as a boolean.
ConsoleMethod(GuiControl, getParent, S32, 2, 2, "()")
{
   GuiControl* parent = object->getParent();
   return parent ? S32(parent->getId()) : 0;
}

ConsoleMethod(GuiControl, setValue, void, 3, 3, "(value)")
{
   object->setValue(argv[2]);
}

ConsoleMethod(GuiControl, getValue, const char*, 2, 2, "()")
{
   const char* value = object->getValue();
   return value ? value : "";
}

ConsoleMethod(GuiControl, setActive, void, 3, 3, "(bool)")
{
   object->setActive(Platform::atob(argv[2]));
}

ConsoleMethod(GuiControl, isActive, bool, 2, 2, "()")
{
   return object->isActive();
}

ConsoleMethod(GuiControl, setVisible, void, 3, 3, "(bool)")
{
   object->setVisible(Platform::atob(argv[2]));
}

ConsoleMethod(GuiControl, makeFirstResponder, void, 3, 3, "(bool)")
{
   object->makeFirstResponder(Platform::atob(argv[2]));
}

ConsoleMethod(GuiControl, isVisible, bool, 2, 2, "()")
{
   return object->isVisible();
}

ConsoleMethod(GuiControl, isAwake, bool, 2, 2, "()")
{
   return object->isAwake();
}

// An unknown name keeps the current profile, whereas setting a field of type GuiProfile falls back
// to "GuiDefaultProfile".
ConsoleMethod(GuiControl, setProfile, void, 3, 3, "(profile)")
{
   GuiControlProfile* profile = nullptr;
   if (Sim::findGuiProfile(argv[2], profile))
      object->setProfile(profile);
}

ConsoleMethod(GuiControl, resize, void, 6, 6, "(x, y, w, h)")
{
   object->resize(Point2I(Platform::atoi(argv[2]), Platform::atoi(argv[3])),
                  Point2I(Platform::atoi(argv[4]), Platform::atoi(argv[5])));
}

ConsoleMethod(GuiControl, getPosition, const char*, 2, 2, "()")
{
   return pointText(object->getPosition());
}

// Halves are integer divisions: position 10 20 with extent 101 50 gives "60 45".
ConsoleMethod(GuiControl, getCenter, const char*, 2, 2, "()")
{
   const Point2I& pos = object->getPosition();
   const Point2I& ext = object->getExtent();
   return pointText(Point2I(pos.x + ext.x / 2, pos.y + ext.y / 2));
}

ConsoleMethod(GuiControl, setCenter, void, 4, 4, "(x, y)")
{
   // Inverse of getCenter: centre 60 45 with extent 101 50 gives position 10 20. The subtraction
   // runs in 64 bits and is then saturated, so a centre near the S32 limit cannot wrap round to
   // the opposite side.
   const Point2I& ext = object->getExtent();
   object->setPosition(Point2I(Platform::saturateS32(S64(Platform::atoi(argv[2])) - ext.x / 2),
                               Platform::saturateS32(S64(Platform::atoi(argv[3])) - ext.y / 2)));
}

ConsoleMethod(GuiControl, getGlobalCenter, const char*, 2, 2, "()")
{
   Point2I origin = object->localToGlobal(Point2I(0, 0));
   const Point2I& ext = object->getExtent();
   return pointText(Point2I(origin.x + ext.x / 2, origin.y + ext.y / 2));
}

ConsoleMethod(GuiControl, getGlobalPosition, const char*, 2, 2, "()")
{
   return pointText(object->localToGlobal(Point2I(0, 0)));
}

// globalToLocal yields the target's offset from the control's present origin, so adding it to the
// position puts the origin on the target. With the origin at global 100 50, a target of 130 40
// adds 30 -10.
ConsoleMethod(GuiControl, setPositionGlobal, void, 4, 4, "(x, y)")
{
   object->mBounds.point += object->globalToLocal(Point2I(Platform::atoi(argv[2]), Platform::atoi(argv[3])));
}

ConsoleMethod(GuiControl, setPosition, void, 4, 4, "(x, y)")
{
   object->mBounds.point.set(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
}

ConsoleMethod(GuiControl, getExtent, const char*, 2, 2, "()")
{
   return pointText(object->getExtent());
}

ConsoleMethod(GuiControl, setExtent, void, 4, 4, "(w, h)")
{
   object->setExtent(Point2I(Platform::atoi(argv[2]), Platform::atoi(argv[3])));
}

ConsoleMethod(GuiControl, getMinExtent, const char*, 2, 2, "()")
{
   return pointText(object->getMinExtent());
}

// Returns the id of the control found at the point, or 0 when there is none.
ConsoleMethod(GuiControl, findHitControl, S32, 4, 4, "(x, y)")
{
   GuiControl* hit = object->findHitControl(Point2I(Platform::atoi(argv[2]), Platform::atoi(argv[3])), -1);
   return hit ? S32(hit->getId()) : 0;
}

ConsoleMethod(GuiControl, setFirstResponder, void, 2, 2, "()")
{
   object->setFirstResponder();
}

ConsoleMethod(GuiControl, getScriptFile, const char*, 2, 2, "()")
{
   return object->getScriptFile() ? object->getScriptFile() : "";
}
