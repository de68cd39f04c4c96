// qelPath_script.cpp -- script methods of paths: nodes, attaching, and the per-object settings.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"
#include "scene2d/paths/qelPath.h"
#include "scene2d/qelText.h"

namespace
{
   // Null both when nothing is found under the text and when the object found is not a scene
   // object, so callers need only one test.
   qelSceneObject* sceneObjectArg(const char* text)
   {
      return dynamic_cast<qelSceneObject*>(Sim::findObject(text));
   }
}

// The two numbers in these registrations are the least and greatest argc. They count the method
// name and the object as well, so 3, 3 means exactly one script argument, found in argv[2].
ConsoleMethod(qelPath, setPathType, void, 3, 3, "(type) - LINEAR, BEZIER, CATMULL or CUSTOM")
{
   object->setPathType(qelPath::pathTypeFromName(argv[2]));
}

ConsoleMethod(qelPath, getPathType, const char*, 2, 2, "()")
{
   return qelPath::pathTypeToName(object->getPathType());
}

// Object and speed are required; each of the six optional arguments is read only when argc shows
// that it was given.
ConsoleMethod(qelPath, attachObject, void, 4, 10,
              "(object, speed, [direction], [startNode], [endNode], [followMode], [loops], [sendToStart])")
{
   qelSceneObject* target = sceneObjectArg(argv[2]);
   if (!target)
   {
      Con::warnf("Invalid qelSceneObject passed to Path::attachObject.");
      return;
   }
   // Any number is reduced to a direction of 1 or -1, the step that is added to node indices: 0.5
   // gives 1, while 0 and -3 give -1. Left out, it is 1.
   const S32 direction = argc > 4 && Platform::atof(argv[4]) <= 0.0f ? -1 : 1;
   // Orientation is not a script argument and starts switched on; setOrient changes it later.
   // Start and end both default to node 0, so reaching node 0 completes a lap, and the default of
   // 0 loops repeats without end.
   object->attachObject(target, Platform::atof(argv[3]), direction, true, argc > 5 ? Platform::atoi(argv[5]) : 0,
                        argc > 6 ? Platform::atoi(argv[6]) : 0,
                        argc > 7 ? qelPath::followModeFromName(argv[7]) : qelPath::Wrap,
                        argc > 8 ? Platform::atoi(argv[8]) : 0, argc > 9 && Platform::atob(argv[9]));
}

ConsoleMethod(qelPath, getAttachedObjectCount, S32, 2, 2, "()")
{
   return object->getAttachedCount();
}

ConsoleMethod(qelPath, getAttachedObject, S32, 3, 3, "(index) - the object's id, 0 when out of range")
{
   qelSceneObject* attached = object->getAttachedObject(Platform::atoi(argv[2]));
   return attached ? S32(attached->getId()) : 0;
}

// An argument that is no scene object gives a warning here, unlike in the per-object setters
// below, which ignore it silently.
ConsoleMethod(qelPath, detachObject, void, 3, 3, "(object)")
{
   qelSceneObject* target = sceneObjectArg(argv[2]);
   if (!target)
   {
      Con::warnf("Invalid object passed to qelPath::detachObject.");
      return;
   }
   object->detachObject(target);
}

ConsoleMethod(qelPath, addNode, S32, 3, 6, "(position, [location], [weight], [rotation]) - the node count")
{
   // Script order differs from the C++ order, so the arguments are picked out crosswise: ("10 20",
   // 2, 5, 90) becomes position (10, 20), rotation 90, weight 5, location 2.
   return object->addNode(qelParsePoint2F(argv[2], 0), argc > 5 ? Platform::atof(argv[5]) : 0.0f,
                          argc > 4 ? Platform::atof(argv[4]) : 10.0f, argc > 3 ? Platform::atoi(argv[3]) : -1);
}

// Attached objects hold node indices that a removal can leave out of date; stepRecord resolves
// them again on each tick before using them.
ConsoleMethod(qelPath, removeNode, S32, 3, 3, "(index) - the node count")
{
   return object->removeNode(Platform::atoi(argv[2]));
}

// Script may call this from inside onReachNode; sendNodeCallback checks for the record and the
// nodes afterwards, and the step stops when either is missing.
ConsoleMethod(qelPath, clear, void, 2, 2, "() - every object detached, every node removed")
{
   object->detachAll();
}

ConsoleMethod(qelPath, getNodeCount, S32, 2, 2, "()")
{
   return object->getNodeCount();
}

ConsoleMethod(qelPath, getNode, const char*, 3, 3, "(index) - \"x y rotation weight\"; node 0 for an invalid index")
{
   // Rotation comes before weight here, as in the saved scene text, while the script's addNode
   // takes weight before rotation.
   const qelPath::PathNode& node = object->getNodeRecord(Platform::atoi(argv[2]));
   // The text must outlive this method, so it goes into the console's return buffer and not into a
   // local array.
   char* buffer = Con::allocReturnBuffer(128);
   Platform::sprintf(buffer, 128, "%f %f %f %f", F64(node.position.x), F64(node.position.y), F64(node.rotation),
                     F64(node.weight));
   return buffer;
}

// The per-object setters: each restarts the object; an object not on this path is left alone.
#define QEL_PATH_OBJECT_SETTER(method, call)                                                                           \
   ConsoleMethod(qelPath, method, void, 4, 4, "(object, value)")                                                       \
   {                                                                                                                   \
      if (qelSceneObject* target = sceneObjectArg(argv[2]))                                                            \
         object->call;                                                                                                 \
   }

// Each call expression uses `target`, which the macro declares in its if statement, so it must
// keep that name. The value arrives as text in argv[3], and each line picks the conversion its
// setter needs.
QEL_PATH_OBJECT_SETTER(setStartNode, setStartNode(target, Platform::atoi(argv[3])))
QEL_PATH_OBJECT_SETTER(setEndNode, setEndNode(target, Platform::atoi(argv[3])))
QEL_PATH_OBJECT_SETTER(setSpeed, setSpeed(target, Platform::atof(argv[3])))
QEL_PATH_OBJECT_SETTER(setMoveForward, setMoveForward(target, Platform::atob(argv[3])))
QEL_PATH_OBJECT_SETTER(setOrient, setOrient(target, Platform::atob(argv[3])))
QEL_PATH_OBJECT_SETTER(setRotationOffset, setRotationOffset(target, Platform::atof(argv[3])))
QEL_PATH_OBJECT_SETTER(setLoops, setLoops(target, Platform::atoi(argv[3])))
QEL_PATH_OBJECT_SETTER(setFollowMode, setFollowMode(target, qelPath::followModeFromName(argv[3])))
#undef QEL_PATH_OBJECT_SETTER

namespace
{
   // Null when the object has no record on this path, which the getters test before they evaluate
   // their value expression.
   const qelPath::PathedObject* recordArg(qelPath* path, const char* text)
   {
      return path->findRecord(sceneObjectArg(text));
   }
}

// The getters give a fixed value for an object that is not on this path.
#define QEL_PATH_OBJECT_GETTER(method, type, value, none)                                                              \
   ConsoleMethod(qelPath, method, type, 3, 3, "(object)")                                                              \
   {                                                                                                                   \
      const qelPath::PathedObject* record = recordArg(object, argv[2]);                                                \
      return record ? (value) : (none);                                                                                \
   }

// The value expressions rely on the macro's local `record`. Speed 0, offset 0, false and "WRAP"
// are also settings an attached object can have, so these results alone do not tell a script
// whether the object is on the path.
QEL_PATH_OBJECT_GETTER(getStartNode, S32, record->startNode, -1)
QEL_PATH_OBJECT_GETTER(getEndNode, S32, record->endNode, -1)
QEL_PATH_OBJECT_GETTER(getSpeed, F32, record->speed, 0.0f)
QEL_PATH_OBJECT_GETTER(getMoveForward, bool, record->direction == 1, false)
QEL_PATH_OBJECT_GETTER(getOrient, bool, record->orient, false)
QEL_PATH_OBJECT_GETTER(getRotationOffset, F32, record->rotationOffset, 0.0f)
QEL_PATH_OBJECT_GETTER(getLoops, S32, record->loops, -1)
QEL_PATH_OBJECT_GETTER(getFollowMode, const char*, qelPath::followModeToName(record->followMode), "WRAP")
#undef QEL_PATH_OBJECT_GETTER
