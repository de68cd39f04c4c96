// qelSceneObjectSet_script.cpp -- script methods that move, size, turn, flip and layer a scene object set as one.
#include "console/consoleRegistration.h"
#include "scene2d/qelSceneObjectSet.h"
#include "scene2d/qelScriptArgs.h"

// Exposes a scene object set to script: the methods convert their string arguments to numbers and
// hand them to the set, which works out its bounding area anew from its members. Script arguments
// start at argv[2], so a count of 3 means exactly one argument and 2 means none. Setters for a
// single axis read the other axis from the current area and pass it back, because the set takes
// only whole points and sizes.
ConsoleMethod(qelSceneObjectSet, setPositionX, void, 3, 3, "(x) - moves the area's centre")
{
   object->moveTo(Point2F(Platform::atof(argv[2]), object->getCentre().y));
}
ConsoleMethod(qelSceneObjectSet, setPositionY, void, 3, 3, "(y) - moves the area's centre")
{
   object->moveTo(Point2F(object->getCentre().x, Platform::atof(argv[2])));
}
ConsoleMethod(qelSceneObjectSet, setWidth, void, 3, 3, "(width)")
{
   // An area of 8 by 2 given width 16 is resized to (16, 2).
   object->resizeTo(Point2F(Platform::atof(argv[2]), object->getAreaSize().y));
}
ConsoleMethod(qelSceneObjectSet, setHeight, void, 3, 3, "(height)")
{
   object->resizeTo(Point2F(object->getAreaSize().x, Platform::atof(argv[2])));
}
// The angle is absolute for the set: at rotation 30, a call with 90 turns the objects by 60.
ConsoleMethod(qelSceneObjectSet, setRotation, void, 3, 3, "(degrees)") { object->rotateTo(Platform::atof(argv[2])); }
// The argument must be present but is not read, so passing false toggles as well.
ConsoleMethod(qelSceneObjectSet, setFlipX, void, 3, 3, "(any) - toggles the horizontal flip") { object->flipX(); }
ConsoleMethod(qelSceneObjectSet, setFlipY, void, 3, 3, "(any) - toggles the vertical flip") { object->flipY(); }
ConsoleMethod(qelSceneObjectSet, setGraphGroup, void, 3, 3, "(0-31)") { object->setGraphGroup(Platform::atoi(argv[2])); }
ConsoleMethod(qelSceneObjectSet, setLayer, void, 3, 3, "(0-31)") { object->setLayer(Platform::atoi(argv[2])); }

ConsoleMethod(qelSceneObjectSet, getPosition, const char*, 2, 2, "() - the area's centre") { return qelPointResult(object->getCentre()); }
ConsoleMethod(qelSceneObjectSet, getPositionX, F32, 2, 2, "()") { return object->getCentre().x; }
ConsoleMethod(qelSceneObjectSet, getPositionY, F32, 2, 2, "()") { return object->getCentre().y; }
ConsoleMethod(qelSceneObjectSet, getSize, const char*, 2, 2, "() - the area's size") { return qelPointResult(object->getAreaSize()); }
ConsoleMethod(qelSceneObjectSet, getWidth, F32, 2, 2, "()") { return object->getAreaSize().x; }
ConsoleMethod(qelSceneObjectSet, getHeight, F32, 2, 2, "()") { return object->getAreaSize().y; }
ConsoleMethod(qelSceneObjectSet, getRotation, F32, 2, 2, "()") { return object->getRotation(); }
ConsoleMethod(qelSceneObjectSet, getFlipX, bool, 2, 2, "()") { return object->getFlipX(); }
ConsoleMethod(qelSceneObjectSet, getFlipY, bool, 2, 2, "()") { return object->getFlipY(); }
// A result of 0 is ambiguous: the objects may share group 0 or differ.
ConsoleMethod(qelSceneObjectSet, getGraphGroup, S32, 2, 2, "() - shared by all objects, else 0") { return object->getGraphGroup(); }
ConsoleMethod(qelSceneObjectSet, getLayer, S32, 2, 2, "() - shared by all objects, else 0") { return object->getLayer(); }
