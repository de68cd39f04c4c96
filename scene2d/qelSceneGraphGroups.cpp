// qelSceneGraphGroups.cpp -- how a scene graph takes in and lets go of whole scene object groups.
#include "scene2d/qelSceneGraph.h"

#include "console/console.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelSceneObjectGroup.h"

// Moves whole groups, nested ones included, into and out of a scene. The scene pointer of a group
// is the state both directions share: addGroup sets it and removeGroup clears it before walking
// the members, and the test here answers from it. Both walks recurse into nested groups and pass
// scene objects to addToScene or removeFromScene.
bool qelSceneGraph::isHeldThroughGroup(SimObject* object) const
{
   qelSceneObjectGroup* group = qelSceneObjectGroup::groupOf(object);
   return group && group->getSceneGraph() == this;
}

void qelSceneGraph::addGroup(qelSceneObjectGroup* group)
{
   if (!group)
      return;
   if (group->getSceneGraph() && group->getSceneGraph() != this)
      group->getSceneGraph()->removeGroup(group);
   group->setSceneGraph(this);
   // A nested group is reached through its owner, whose scene pointer was set before the
   // recursion, so only an outermost group becomes a direct member.
   if (!isMember(group) && !isHeldThroughGroup(group))
      Parent::addObject(group);
   // A copy: callbacks of the members may change the group.
   for (SimObject* member : Vector<SimObject*>(group->objects()))
   {
      if (qelSceneObjectGroup::groupOf(member) != group)
         continue;
      if (qelSceneObjectGroup* nested = dynamic_cast<qelSceneObjectGroup*>(member))
         addGroup(nested);
      else if (qelSceneObject* object = dynamic_cast<qelSceneObject*>(member))
         addToScene(object, true);
   }
}

void qelSceneGraph::removeGroup(qelSceneObjectGroup* group)
{
   if (!group)
      return;
   if (!group->getSceneGraph())
   {
      Con::warnf("qelSceneGraph::removeGroup() - Group '%d' is not in a SceneGraph!.", S32(group->getId()));
      return;
   }
   if (group->getSceneGraph() != this)
   {
      group->getSceneGraph()->removeGroup(group);
      return;
   }
   // Cleared first: members leaving the scene then stay in the group.
   group->setSceneGraph(nullptr);
   for (SimObject* member : Vector<SimObject*>(group->objects()))
   {
      if (qelSceneObjectGroup::groupOf(member) != group)
         continue;
      if (qelSceneObjectGroup* nested = dynamic_cast<qelSceneObjectGroup*>(member))
      {
         if (nested->getSceneGraph() == this)
            removeGroup(nested);
      }
      else if (qelSceneObject* object = dynamic_cast<qelSceneObject*>(member))
      {
         if (object->getSceneGraph() == this)
            removeFromScene(object);
      }
   }
   // A nested group leaves its owner only while the owner is still in this scene. When the owner
   // itself is being removed, its pointer is already null and the nesting survives.
   if (isMember(group))
      Parent::removeObject(group);
   else if (qelSceneObjectGroup* owner = group->getParentGroup())
      if (owner->getSceneGraph() == this)
         owner->removeObject(group);
}
