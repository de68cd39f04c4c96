// qelSceneGraph_script.cpp -- scene graph script methods: membership, time, the scene-wide force, scene files, debug modes; qelBeginScene and qelEndScene.
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelSceneObjectGroup.h"
#include "scene2d/qelScriptArgs.h"

// Lets scripts manage a scene's members, time, constant force, files and debug modes. Most methods
// convert their string arguments and forward to the graph; adding and removing first look the name
// up and choose the object or the group path by its type, with a missing name and a wrong type
// ending in the same branch. qelBeginScene and qelEndScene set and clear one current scene that is
// shared by all graphs and lasts between script calls.
ConsoleMethod(qelSceneGraph, addToScene, void, 3, 3, "(object or group)")
{
   SimObject* found = Sim::findObject(argv[2]);
   if (qelSceneObject* sceneObject = dynamic_cast<qelSceneObject*>(found))
      object->addToScene(sceneObject, true);
   else if (qelSceneObjectGroup* group = dynamic_cast<qelSceneObjectGroup*>(found))
      object->addGroup(group);
   else
      Con::warnf("qelSceneGraph::addToScene - Couldn't find/Invalid object '%s'.", argv[2]);
}

ConsoleMethod(qelSceneGraph, removeFromScene, void, 3, 3, "(object or group)")
{
   // A failed lookup is silent here unless the preference variable asks for the warning, whereas
   // addToScene warns each time.
   SimObject* found = Sim::findObject(argv[2]);
   if (qelSceneObject* sceneObject = dynamic_cast<qelSceneObject*>(found))
      object->removeFromScene(sceneObject);
   else if (qelSceneObjectGroup* group = dynamic_cast<qelSceneObjectGroup*>(found))
      object->removeGroup(group);
   else if (Con::getBoolVariable("$pref::QEL::warnSceneOccupancy", false))
      Con::warnf("qelSceneGraph::removeFromScene() - Couldn't find/Invalid object '%s'.", argv[2]);
}

ConsoleMethod(qelSceneGraph, clearScene, void, 2, 3, "([deleteObjects])")
{
   // Called without an argument, this deletes the objects too; a script has to pass false to
   // prevent that.
   object->clearScene(argc < 3 || Platform::atob(argv[2]));
}

ConsoleMethod(qelSceneGraph, getGlobalTileMap, S32, 2, 2, "()")
{
   return object->getGlobalTileMap() ? S32(object->getGlobalTileMap()->getId()) : 0;
}

ConsoleMethod(qelSceneGraph, setConstantForce, void, 3, 5, "(force [, gravitic]) or (x, y [, gravitic])")
{
   Point2F force;
   S32 used = 0;
   // At most one argument may follow the force. \"0 9\" with a flag gives used 1 and count 4,
   // which passes; the same with one more argument has count 5 and is refused.
   if (!qelReadPointArg(argc, argv, 2, force, used) || 2 + used + 1 < argc)
   {
      Con::warnf("qelSceneGraph::setConstantForce() - Invalid number of parameters!");
      return;
   }
   // The count is tested before the flag is read, so a missing flag means false and argv is not
   // read past its end.
   object->setConstantForce(force, 2 + used < argc && Platform::atob(argv[2 + used]));
}

ConsoleMethod(qelSceneGraph, setConstantForcePolar, void, 4, 5, "(angle, magnitude [, gravitic])")
{
   object->setConstantForce(qelSceneObject::polarVector(Platform::atof(argv[2]), Platform::atof(argv[3])),
                            argc > 4 && Platform::atob(argv[4]));
}

ConsoleMethod(qelSceneGraph, getConstantForce, const char*, 2, 2, "()") { return qelPointResult(object->getConstantForce()); }
// Stopping is setting a zero force, which also clears the gravitic flag.
ConsoleMethod(qelSceneGraph, stopConstantForce, void, 2, 2, "()") { object->setConstantForce(Point2F(), false); }
ConsoleMethod(qelSceneGraph, setScenePause, void, 3, 3, "(paused)") { object->setScenePause(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneGraph, getScenePause, bool, 2, 2, "()") { return object->getScenePause(); }
ConsoleMethod(qelSceneGraph, getSceneTime, F32, 2, 2, "() - seconds of unpaused ticks") { return object->getSceneTime(); }
ConsoleMethod(qelSceneGraph, getSceneObjectCount, S32, 2, 2, "()") { return S32(object->getSceneObjectCount()); }

ConsoleMethod(qelSceneGraph, getSceneObject, S32, 3, 3, "(index)")
{
   const S32 index = Platform::atoi(argv[2]);
   // The sign is tested before the conversion, as -1 would turn into 4294967295 as U32. An index
   // without an object yields null and ends in the warning below.
   qelSceneObject* sceneObject = index < 0 ? nullptr : object->getSceneObjectByIndex(U32(index));
   if (!sceneObject)
   {
      Con::warnf("qelSceneGraph::getSceneObject() - Cannot retrieve specified object index (%d)!", index);
      return 0;
   }
   return S32(sceneObject->getId());
}

ConsoleMethod(qelSceneGraph, getSceneObjectList, const char*, 2, 2, "() - ids in stepping order")
{
   Vector<qelSceneObject*> objects;
   object->collectSceneObjects(objects);
   if (objects.empty())
      return "";
   // Twelve characters per id hold the longest S32, 11 with its sign, and a separator; the extra
   // one is the terminator. Three ids reserve 37.
   const U32 size = 12 * objects.size() + 1;
   char* buffer = Con::allocReturnBuffer(size);
   // Terminated at once, so the buffer is a valid string even if no id gets appended.
   buffer[0] = 0;
   U32 length = 0;
   for (U32 i = 0; i < objects.size(); i++)
      if (!qelAppendId(buffer, size, length, S32(objects[i]->getId())))
      {
         // The ids already written are still returned; only the rest of the list is dropped.
         Con::warnf("qelSceneGraph::getSceneObjectList() - Not enough space to return all %d objects!",
                    S32(objects.size()));
         break;
      }
   return buffer;
}

ConsoleFunction(qelBeginScene, void, 1, 2, "(sceneGraph) - new scene objects join this scene")
{
   qelSceneGraph* graph = nullptr;
   if (argc < 2 || !Sim::findObject(argv[1], graph))
   {
      // A failed lookup also ends the scene that was current, so later objects do not join the
      // earlier scene by mistake.
      qelSceneGraph::currentScene() = nullptr;
      Con::warnf("qelBeginScene() - Couldn't find/Invalid Scene-Graph Object '%s'.", argc < 2 ? "" : argv[1]);
      return;
   }
   qelSceneGraph::currentScene() = graph;
}

ConsoleFunction(qelEndScene, void, 1, 1, "()")
{
   qelSceneGraph::currentScene() = nullptr;
}

// ---- Settings, files and debug modes -----------------------------------------------------------

ConsoleMethod(qelSceneGraph, initialise, void, 6, 6, "(binSize, binCount, useLayerSorting, lastInFrontSorting)")
{
   object->initialise(Platform::atof(argv[2]), U32(Platform::atoi(argv[3])), Platform::atob(argv[4]),
                      Platform::atob(argv[5]));
}

ConsoleMethod(qelSceneGraph, loadScene, bool, 3, 3, "(fileName)") { return object->loadScene(argv[2]); }
ConsoleMethod(qelSceneGraph, saveScene, bool, 3, 3, "(fileName)") { return object->saveScene(argv[2]); }
ConsoleMethod(qelSceneGraph, performPostInit, void, 2, 2, "() - mounts after a script-text load") { object->performPostInit(); }

namespace
{
   /// The bits of the debug modes in the arguments: the words of a single
   /// argument, else one mode per argument.  Modes outside 0..7 are skipped
   /// with a message; false (with a message) when the first argument is empty.
   bool readSceneDebugModes(const char* method, S32 argc, const char** argv, U32& bits)
   {
      bits = 0;
      if (!argv[2][0])
      {
         Con::warnf("qelSceneGraph::%s() - Invalid number of parameters!", method);
         return false;
      }
      // A mode out of range is skipped without stopping the others: 1, 9 and 3 warn about 9 and
      // give bits 2 + 8 = 10.
      auto add = [&](S32 mode) {
         if (mode < 0 || mode > 7)
            Con::warnf("qelSceneGraph::%s() - Invalid debug mode specified (%d); skipped!", method, mode);
         else
            bits |= 1u << mode;
      };
      qelForEachListedNumber(argc, argv, add);
      return true;
   }
}

ConsoleMethod(qelSceneGraph, setDebugOn, void, 3, 10, "(modes) - one argument of words, or one mode per argument")
{
   U32 bits = 0;
   // The new bits are merged into the mask, so modes that were on stay on: mask 1 with bits 10
   // becomes 11.
   if (readSceneDebugModes("setDebugOn", argc, argv, bits))
      object->setDebugMask(object->getDebugMask() | bits);
}

ConsoleMethod(qelSceneGraph, setDebugOff, void, 3, 10, "(modes) - one argument of words, or one mode per argument")
{
   U32 bits = 0;
   // Clears only the listed modes: mask 11 with bits 10 goes back to 1. Modes that were already
   // off stay off.
   if (readSceneDebugModes("setDebugOff", argc, argv, bits))
      object->setDebugMask(object->getDebugMask() & ~bits);
}

ConsoleMethod(qelSceneGraph, getDebugOn, bool, 3, 3, "(mode) - the mode's bit, mode modulo 32")
{
   // Converting to U32 before the remainder keeps the shift within 0..31 even for negative input:
   // -1 becomes 31, and 33 becomes 1.
   return (object->getDebugMask() >> (U32(Platform::atoi(argv[2])) % 32)) & 1;
}
