// qelSceneGraphRender_script.cpp -- scene graph script methods: draw order and picks.
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelScriptArgs.h"

namespace
{
   // Common body of both draw order methods: finds the scene object, turns the word into a command
   // number and calls the graph method passed as apply. If either lookup fails it warns and
   // returns false without touching the order.
   bool drawOrderCommand(const char* method, qelSceneGraph* graph, const char* name, const char* command,
                         bool (qelSceneGraph::*apply)(qelSceneObject*, S32))
   {
      qelSceneObject* sceneObject = nullptr;
      if (!Sim::findObject(name, sceneObject))
      {
         Con::warnf("qelSceneGraph::%s - Couldn't find/Invalid object '%s'.", method, name);
         return false;
      }
      const S32 order = qelSceneGraph::drawOrderCommandFromName(command);
      if (order == qelSceneGraph::OrderInvalid)
      {
         Con::warnf("qelSceneGraph::%s - Invalid Draw-Order Command! '%s'.", method, command);
         qelSceneGraph::warnInvalidDrawOrderCommand(command);
         return false;
      }
      return (graph->*apply)(sceneObject, order);
   }

   /// The optional tail of the picks: group mask, layer mask, show invisible, excluded object.
   struct PickFilter
   {
      // All 32 bits set, so with the masks left out no group or layer is filtered away. A script
      // passing -1 gets the same.
      U32 groupMask = U32(-1);
      U32 layerMask = U32(-1);
      bool showInvisible = false;
      qelSceneObject* excluded = nullptr;

      /// False (with a message) when the excluded object is no scene object.
      bool read(const char* method, S32 argc, const char** argv, S32 i)
      {
         // The arguments are positional and each one left out keeps its default, so naming an
         // excluded object means giving the three before it as well. An empty excluded argument
         // counts as none.
         if (i < argc) groupMask = U32(Platform::atoi(argv[i++]));
         if (i < argc) layerMask = U32(Platform::atoi(argv[i++]));
         if (i < argc) showInvisible = Platform::atob(argv[i++]);
         if (i < argc && argv[i][0] && !Sim::findObject(argv[i], excluded))
         {
            Con::warnf("qelSceneGraph::%s() - Couldn't find/Invalid object '%s'.", method, argv[i]);
            return false;
         }
         return true;
      }
   };

   const char* pickResult(const char* method, qelSceneGraph* graph)
   {
      // The ids are copied before resetPickList empties the list they come from. After that the
      // graph keeps no pointers from this pick, and a pick without hits returns an empty string.
      Vector<S32> ids;
      for (qelSceneObject* picked : graph->getPickResults())
         ids.pushBack(S32(picked->getId()));
      graph->resetPickList();
      if (ids.empty())
         return "";
      char message[96];
      Platform::sprintf(message, sizeof(message), "qelSceneGraph::%s() - Too many collisions to return to scripts!",
                        method);
      return qelIdListResult(message, ids);
   }

   /// Two points (see qelReadCornerArgs) followed by the pick tail: the
   /// four-word form allows a count up to `fourWordLimit`, the two-word form
   /// up to 9.  `next` is the index of the first tail argument.
   bool readTwoPoints(S32 argc, const char** argv, S32 fourWordLimit, Point2F& a, Point2F& b, S32& next)
   {
      // used is the number of arguments the two points took up. One argument \"0 0 10 10\" gives
      // used 1 and next 3; four separate numbers give used 4 and next 6, which leaves places 6 to
      // 9 for the tail.
      S32 used = 0;
      if (!qelReadCornerArgs(argc, argv, 2, a, b, used) || (used == 1 && argc > fourWordLimit) ||
          (used == 2 && argc > 9))
         return false;
      next = 2 + used;
      return true;
   }
}

ConsoleMethod(qelSceneGraph, setLayerDrawOrder, bool, 4, 4, "(object, command) - FRONT, BACK, FORWARD or BACKWARD")
{
   return drawOrderCommand("setLayerDrawOrder", object, argv[2], argv[3], &qelSceneGraph::setLayerDrawOrder);
}

ConsoleMethod(qelSceneGraph, setSceneDrawOrder, bool, 4, 4, "(object, command) - FRONT, BACK, FORWARD or BACKWARD")
{
   return drawOrderCommand("setSceneDrawOrder", object, argv[2], argv[3], &qelSceneGraph::setSceneDrawOrder);
}

ConsoleMethod(qelSceneGraph, pickPoint, const char*, 3, 8,
              "(point or x, y [, groupMask, layerMask, showInvisible, excludeObject])")
{
   // After a one-argument point the tail still ends at its fourth item (count 7).
   Point2F point;
   S32 used = 0;
   // With x and y apart used is 2, the tail starts at 4 and the registered limit of 8 already ends
   // it at four items. The one-argument form starts a place earlier and needs its own check.
   if (!qelReadPointArg(argc, argv, 2, point, used) || (used == 1 && argc > 7))
   {
      Con::warnf("qelSceneGraph::pickPoint() - Invalid number of parameters!");
      return "";
   }
   const S32 next = 2 + used;
   PickFilter filter;
   if (!filter.read("pickPoint", argc, argv, next))
      return "";
   // Passing false for useArea picks by the object's own point test instead of by its clip
   // rectangle.
   object->pickPointObjects(point, filter.groupMask, filter.layerMask, filter.showInvisible, filter.excluded, false);
   return pickResult("pickPoint", object);
}

ConsoleMethod(qelSceneGraph, pickLine, const char*, 3, 10,
              "(start, end as one, two or four arguments [, groupMask, layerMask, showInvisible, excludeObject])")
{
   Point2F start, end;
   S32 next = 0;
   if (!readTwoPoints(argc, argv, 8, start, end, next))
   {
      Con::warnf("qelSceneGraph::pickLine() - Invalid number of parameters!");
      return "";
   }
   PickFilter filter;
   if (!filter.read("pickLine", argc, argv, next))
      return "";
   // Unlike the other picks, the ids come back ordered by hit time along the line, not by layer.
   object->pickLineObjects(start, end, filter.groupMask, filter.layerMask, filter.showInvisible, filter.excluded);
   return pickResult("pickLine", object);
}

ConsoleMethod(qelSceneGraph, pickRect, const char*, 3, 10,
              "(corners as one, two or four arguments [, groupMask, layerMask, showInvisible, excludeObject])")
{
   Point2F cornerA, cornerB;
   S32 next = 0;
   if (!readTwoPoints(argc, argv, 8, cornerA, cornerB, next))
   {
      Con::warnf("qelSceneGraph::pickRect() - Invalid number of parameters!");
      return "";
   }
   PickFilter filter;
   if (!filter.read("pickRect", argc, argv, next))
      return "";
   object->pickRectObjects(cornerA, cornerB, filter.groupMask, filter.layerMask, filter.showInvisible,
                           filter.excluded, false);
   return pickResult("pickRect", object);
}

ConsoleMethod(qelSceneGraph, pickRadius, const char*, 4, 9,
              "(centre or x, y, radius [, groupMask, layerMask, showInvisible, excludeObject])")
{
   Point2F centre;
   S32 used = 0;
   // The middle test makes sure a radius follows the centre. \"5 5\" and 3 give used 1 and count
   // 4, so the radius is argument 3; x and y alone give used 2 and count 4, and are refused.
   if (!qelReadPointArg(argc, argv, 2, centre, used) || 2 + used >= argc || (used == 1 && argc > 8))
   {
      Con::warnf("qelSceneGraph::pickRadius() - Invalid number of parameters!");
      return "";
   }
   const F32 radius = Platform::atof(argv[2 + used]);
   const S32 next = 3 + used;
   PickFilter filter;
   if (!filter.read("pickRadius", argc, argv, next))
      return "";
   // A radius of zero or less is refused inside the call, which leaves the pick list empty, so the
   // script gets an empty string.
   object->pickRadius(centre, radius, filter.groupMask, filter.layerMask, filter.showInvisible, filter.excluded);
   return pickResult("pickRadius", object);
}
