// qelSceneObject_script.cpp -- scene object script methods: scene membership, state, transform, layering and events.
#include "components/behaviorTemplate.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/stringTable.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelScriptArgs.h"

#include <mutex>

// ---- Scene and state ------------------------------------------------------------------

ConsoleMethod(qelSceneObject, addToScene, void, 3, 3, "(sceneGraph)")
{
   // Script arguments start at argv[2], so the argument limits of 3 and 3 in the declaration mean
   // exactly one argument. The graph pointer starts null and is used only after the lookup
   // succeeds.
   qelSceneGraph* graph = nullptr;
   if (!Sim::findObject(argv[2], graph))
   {
      Con::warnf("qelSceneObject::addToScene() - Couldn't find/Invalid object '%s'.", argv[2]);
      return;
   }
   graph->addToScene(object, true);
}

ConsoleMethod(qelSceneObject, removeFromScene, void, 2, 2, "()")
{
   // The last line calls through getSceneGraph(), so an object without a scene has to be turned
   // away here with a warning.
   if (!object->getSceneGraph())
   {
      Con::warnf("qelSceneObject::removeFromScene() - Object is not in Scene! (%d)", object->getId());
      return;
   }
   object->getSceneGraph()->removeFromScene(object);
}

ConsoleMethod(qelSceneObject, getSceneGraph, S32, 2, 2, "() - the scene's id, 0 when in none")
{
   // Id 0 stands for no scene, which spares the script a separate test and avoids calling getId()
   // on null.
   return object->getSceneGraph() ? S32(object->getSceneGraph()->getId()) : 0;
}

ConsoleMethod(qelSceneObject, setEnabled, void, 3, 3, "(enabled)")
{
   object->setEnabled(Platform::atob(argv[2]));
   // The bins are refreshed after the setter so that they work from the new state. The position,
   // rotation and flip methods below keep the same order.
   object->updateSpatialBins(true);
}

// Unlike setEnabled, changing visibility or pause does not refresh the spatial bins.
ConsoleMethod(qelSceneObject, setVisible, void, 3, 3, "(visible)") { object->setVisible(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneObject, getVisible, bool, 2, 2, "()") { return object->getVisible(); }
ConsoleMethod(qelSceneObject, setPaused, void, 3, 3, "(paused)") { object->setPaused(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneObject, getPaused, bool, 2, 2, "()") { return object->getPaused(); }
ConsoleMethod(qelSceneObject, getIsChild, bool, 2, 2, "()") { return object->getIsChild(); }
ConsoleMethod(qelSceneObject, safeDelete, void, 2, 2, "() - deletes at the next tick") { object->safeDelete(); }
ConsoleMethod(qelSceneObject, setLifetime, void, 3, 3, "(seconds)") { object->setLifetime(Platform::atof(argv[2])); }
ConsoleMethod(qelSceneObject, getLifetime, F32, 2, 2, "()") { return object->getLifetime(); }

ConsoleMethod(qelSceneObject, getAttachedToPath, S32, 2, 2, "() - the id of the path followed, 0 when none")
{
   // Same convention as getSceneGraph: a null pointer becomes id 0.
   return object->getAttachedToPath() ? S32(object->getAttachedToPath()->getId()) : 0;
}

ConsoleMethod(qelSceneObject, behavior, S32, 3, 3, "(templateName) - the first behavior of that template, 0 when none")
{
   // The lock is held until the method returns, so it covers both the search and the getId() call
   // on the instance found. Another thread that takes this lock cannot change the set in between.
   std::lock_guard<SimSetLock> lock(object->getBehaviorSet()->getLock());
   // The name is turned into its string table entry first, the form in which getBehavior takes a
   // template name.
   BehaviorInstance* found = object->getBehavior(StringTable::insert(argv[2]));
   return found ? S32(found->getId()) : 0;
}

// ---- Transform and size ---------------------------------------------------------------------

ConsoleMethod(qelSceneObject, setPosition, void, 3, 4, "(x y) or (x, y)")
{
   Point2F p;
   S32 used = 0;
   // The second test refuses leftover arguments. "1 2" uses one argument and needs argc 3; "1" and
   // "2" use two and need argc 4. "1 2" followed by "3" uses one, and 2 + 1 is not 4, so it fails.
   if (!qelReadPointArg(argc, argv, 2, p, used) || 2 + used != argc)
   {
      Con::warnf("qelSceneObject::setPosition() - Invalid number of parameters!");
      return;
   }
   object->setPosition(p);
   object->updateSpatialBins(true);
}

ConsoleMethod(qelSceneObject, setPositionX, void, 3, 3, "(x)")
{
   // The other coordinate is read back from the object, so a single-axis call leaves it as it is.
   object->setPosition(Point2F(Platform::atof(argv[2]), object->getPosition().y));
   object->updateSpatialBins(true);
}

ConsoleMethod(qelSceneObject, setPositionY, void, 3, 3, "(y)")
{
   object->setPosition(Point2F(object->getPosition().x, Platform::atof(argv[2])));
   object->updateSpatialBins(true);
}

// The result is one string of two words, a form setPosition accepts as a single argument. Values
// pass through "%f", so they carry six decimals.
ConsoleMethod(qelSceneObject, getPosition, const char*, 2, 2, "()") { return qelPointResult(object->getPosition()); }
ConsoleMethod(qelSceneObject, getPositionX, F32, 2, 2, "()") { return object->getPosition().x; }
ConsoleMethod(qelSceneObject, getPositionY, F32, 2, 2, "()") { return object->getPosition().y; }
ConsoleMethod(qelSceneObject, getRenderPosition, const char*, 2, 2, "()")
{
   // Comes from the body's render tick position, not from the position that getPosition reports.
   return qelPointResult(object->getBody().getRenderTickPosition());
}

ConsoleMethod(qelSceneObject, setRotation, void, 3, 3, "(degrees)")
{
   object->setRotation(Platform::atof(argv[2]));
   object->updateSpatialBins(true);
}

ConsoleMethod(qelSceneObject, getRotation, F32, 2, 2, "()") { return object->getRotation(); }

ConsoleMethod(qelSceneObject, setSize, void, 3, 4, "(w h), (w, h) or (side)")
{
   Point2F size;
   // One lone number means a square: "5" gives 5 x 5. It needs its own branch because
   // qelReadPointArg takes a one-word argument as x and looks for y in the next one, which is
   // absent here, so it would fail.
   if (argc == 3 && qelGetWordCount(argv[2]) == 1)
      size.set(Platform::atof(argv[2]), Platform::atof(argv[2]));
   else
   {
      S32 used = 0;
      if (!qelReadPointArg(argc, argv, 2, size, used) || 2 + used != argc)
      {
         Con::warnf("qelSceneObject::setSize() - Invalid number of parameters!");
         return;
      }
   }
   // Reached by both branches; a malformed size has already returned, leaving the object's size
   // unchanged.
   object->setSize(size);
   object->updateSpatialBins(true);
}

ConsoleMethod(qelSceneObject, setSizeX, void, 3, 3, "(w)")
{
   object->setSize(Point2F(Platform::atof(argv[2]), object->getSize().y));
}

ConsoleMethod(qelSceneObject, setSizeY, void, 3, 3, "(h)")
{
   object->setSize(Point2F(object->getSize().x, Platform::atof(argv[2])));
}

ConsoleMethod(qelSceneObject, setWidth, void, 3, 3, "(w)")
{
   object->setSize(Point2F(Platform::atof(argv[2]), object->getSize().y));
   object->updateSpatialBins(true);
}

ConsoleMethod(qelSceneObject, setHeight, void, 3, 3, "(h)")
{
   object->setSize(Point2F(object->getSize().x, Platform::atof(argv[2])));
   object->updateSpatialBins(true);
}

ConsoleMethod(qelSceneObject, getSize, const char*, 2, 2, "()") { return qelPointResult(object->getSize()); }
ConsoleMethod(qelSceneObject, getSizeX, F32, 2, 2, "()") { return object->getSize().x; }
ConsoleMethod(qelSceneObject, getSizeY, F32, 2, 2, "()") { return object->getSize().y; }
ConsoleMethod(qelSceneObject, getWidth, F32, 2, 2, "()") { return object->getSize().x; }
ConsoleMethod(qelSceneObject, getHeight, F32, 2, 2, "()") { return object->getSize().y; }

ConsoleMethod(qelSceneObject, setArea, void, 3, 6, "(x1 y1 x2 y2), (x1 y1, x2 y2) or (x1, y1, x2, y2)")
{
   Point2F a, b;
   S32 used = 0;
   // The accepted shapes use 1, 2 or 4 arguments, so argc must be 3, 4 or 6. An argc of 5 passes
   // the console's limits but fails here in every case.
   if (!qelReadCornerArgs(argc, argv, 2, a, b, used) || 2 + used != argc)
   {
      Con::warnf("qelSceneObject::setArea() - Invalid number of parameters!");
      return;
   }
   // The corners are handed over as the script gave them, without sorting into minimum and
   // maximum.
   object->setArea(a, b);
   object->updateSpatialBins(true);
}

ConsoleMethod(qelSceneObject, getArea, const char*, 2, 2, "() - min x, min y, max x, max y")
{
   // The rectangle holds a corner and an extent, so the maximum is their sum: point (10, 20) with
   // extent (30, 40) reports 10, 20, 40 and 60. getAreaMin and getAreaMax read the same rectangle.
   const RectF& r = object->getWorldClipRect();
   char* buffer = Con::allocReturnBuffer(128);
   Platform::sprintf(buffer, 128, "%f %f %f %f", F64(r.point.x), F64(r.point.y), F64(r.point.x + r.extent.x),
                     F64(r.point.y + r.extent.y));
   return buffer;
}

ConsoleMethod(qelSceneObject, getAreaMin, const char*, 2, 2, "()") { return qelPointResult(object->getWorldClipRect().point); }
ConsoleMethod(qelSceneObject, getAreaMax, const char*, 2, 2, "()")
{
   const RectF& r = object->getWorldClipRect();
   return qelPointResult(r.point + r.extent);
}

ConsoleMethod(qelSceneObject, setFlip, void, 4, 4, "(flipX, flipY)")
{
   object->setFlip(Platform::atob(argv[2]), Platform::atob(argv[3]));
   object->updateSpatialBins(true);
}

ConsoleMethod(qelSceneObject, setFlipX, void, 3, 3, "(flip)")
{
   object->setFlipX(Platform::atob(argv[2]));
   object->updateSpatialBins(true);
}

ConsoleMethod(qelSceneObject, setFlipY, void, 3, 3, "(flip)")
{
   object->setFlipY(Platform::atob(argv[2]));
   object->updateSpatialBins(true);
}

ConsoleMethod(qelSceneObject, getFlip, const char*, 2, 2, "()")
{
   char* buffer = Con::allocReturnBuffer(16);
   // The X flag is printed first, so an object flipped in X alone gives "1 0".
   Platform::sprintf(buffer, 16, "%d %d", S32(object->getFlipX()), S32(object->getFlipY()));
   return buffer;
}

ConsoleMethod(qelSceneObject, getFlipX, bool, 2, 2, "()") { return object->getFlipX(); }
ConsoleMethod(qelSceneObject, getFlipY, bool, 2, 2, "()") { return object->getFlipY(); }

ConsoleMethod(qelSceneObject, getLocalPoint, const char*, 3, 4, "(world point) - in object coordinates")
{
   Point2F p;
   S32 used = 0;
   if (!qelReadPointArg(argc, argv, 2, p, used) || 2 + used != argc)
   {
      Con::warnf("qelSceneObject::getLocalPoint() - Invalid number of parameters!");
      // An empty string marks the failure, since a successful call returns two numbers.
      return "";
   }
   const Point2F half = object->getBody().getHalfSize();
   // Undoes the object's transform in reverse: subtract the position, then rotate back, the
   // transpose of a rotation matrix being its inverse. The division must come last because the
   // half sizes run along the object's own axes. For an unrotated object of size 4 x 2 at (10,
   // 10), world point (12, 11) becomes (2, 1), then (1, 1), so the edges of the object lie at -1
   // and 1.
   Point2F local = object->getBody().getRotationMatrix().applyTransposed(p - object->getPosition());
   return qelPointResult(Point2F(local.x / half.x, local.y / half.y));
}

ConsoleMethod(qelSceneObject, getWorldPoint, const char*, 3, 4, "(local point) - in world coordinates")
{
   Point2F p;
   S32 used = 0;
   if (!qelReadPointArg(argc, argv, 2, p, used) || 2 + used != argc)
   {
      Con::warnf("qelSceneObject::getWorldPoint() - Invalid number of parameters!");
      return "";
   }
   const Point2F half = object->getBody().getHalfSize();
   // The inverse of getLocalPoint, with the steps in the opposite order: scale by the half size,
   // rotate, then add the position. With the same object, local (1, 1) becomes (2, 1) and then
   // world (12, 11). Scaling after the rotation would skew a rotated object that is not square.
   return qelPointResult(object->getBody().getRotationMatrix().apply(Point2F(p.x * half.x, p.y * half.y)) +
                         object->getPosition());
}

ConsoleMethod(qelSceneObject, getIsPointInObject, bool, 3, 4, "(point)")
{
   Point2F p;
   S32 used = 0;
   if (!qelReadPointArg(argc, argv, 2, p, used) || 2 + used != argc)
   {
      Con::warnf("qelSceneObject::getIsPointInObject() - Invalid number of parameters!");
      // Bad arguments give the same result as a point outside the object; the printed warning is
      // what tells them apart.
      return false;
   }
   return object->getIsPointInObject(p);
}

// ---- Sorting and layering ----------------------------------------------------------------

ConsoleMethod(qelSceneObject, setSortPoint, void, 3, 4, "(point)")
{
   Point2F p;
   S32 used = 0;
   if (!qelReadPointArg(argc, argv, 2, p, used) || 2 + used != argc)
   {
      Con::warnf("qelSceneObject::setSortPoint() - Invalid number of parameters!");
      return;
   }
   // The sort point is set without refreshing the spatial bins, unlike the position and size given
   // as points above.
   object->setSortPoint(p);
}

ConsoleMethod(qelSceneObject, setSortPointX, void, 3, 3, "(x)")
{
   // Reads the present y back so that x alone changes; setSortPointY does the same with x.
   object->setSortPoint(Point2F(Platform::atof(argv[2]), object->getSortPoint().y));
}
ConsoleMethod(qelSceneObject, setSortPointY, void, 3, 3, "(y)")
{
   object->setSortPoint(Point2F(object->getSortPoint().x, Platform::atof(argv[2])));
}
ConsoleMethod(qelSceneObject, getSortPoint, const char*, 2, 2, "()") { return qelPointResult(object->getSortPoint()); }
ConsoleMethod(qelSceneObject, getSortPointX, F32, 2, 2, "()") { return object->getSortPoint().x; }
ConsoleMethod(qelSceneObject, getSortPointY, F32, 2, 2, "()") { return object->getSortPoint().y; }
// The range in the usage text is not tested at this level: the parsed number goes to setLayer as
// it is. setGraphGroup below works the same way.
ConsoleMethod(qelSceneObject, setLayer, void, 3, 3, "(0-31)") { object->setLayer(Platform::atoi(argv[2])); }
ConsoleMethod(qelSceneObject, getLayer, S32, 2, 2, "()") { return object->getLayer(); }
ConsoleMethod(qelSceneObject, setGraphGroup, void, 3, 3, "(0-31)") { object->setGraphGroup(Platform::atoi(argv[2])); }
ConsoleMethod(qelSceneObject, getGraphGroup, S32, 2, 2, "()") { return object->getGraphGroup(); }

// ---- Events ------------------------------------------------------------------------------------

ConsoleMethod(qelSceneObject, setTimerOn, void, 3, 3, "(milliseconds) - \"onTimer\" every period")
{
   // The period is parsed as a floating-point number, so fractions of a millisecond reach
   // setTimerOn.
   object->setTimerOn(Platform::atof(argv[2]));
}

ConsoleMethod(qelSceneObject, setTimerOff, void, 2, 2, "()") { object->setTimerOff(); }
// Enabling and disabling pass true and false to one setter on the object.
ConsoleMethod(qelSceneObject, enableUpdateCallback, void, 2, 2, "() - \"onUpdate\" every tick") { object->setUpdateCallback(true); }
ConsoleMethod(qelSceneObject, disableUpdateCallback, void, 2, 2, "()") { object->setUpdateCallback(false); }
