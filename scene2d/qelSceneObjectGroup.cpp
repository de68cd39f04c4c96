// qelSceneObjectGroup.cpp -- exclusive membership of scene objects and groups, and how a group's members follow it into a scene.
#include "scene2d/qelSceneObjectGroup.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

// Keeps each member in one group at a time and carries the members into and out of the group's
// scene. addObject checks for circles, pulls the object out of its old group, points its back
// pointer here and then settles its place in the scene graph. removeObject, releaseMembers and
// onRemove undo this: the back pointer is cleared first, and a member still in a scene is handed
// to that graph as a direct member. groupOf, sceneGraphOf and setGroupOf hide that scene objects
// and nested groups store these links differently.
IMPLEMENT_CONOBJECT(qelSceneObjectGroup);

qelSceneObjectGroup::qelSceneObjectGroup() { mNSLinkMask = LinkClassName | LinkSuperClassName; }

qelSceneObjectGroup::~qelSceneObjectGroup()
{
   releaseMembers();
   // Withdraws the reference registered on the address of mSceneGraph, which must not outlive this
   // object.
   setSceneGraph(nullptr);
}

void qelSceneObjectGroup::setSceneGraph(qelSceneGraph* graph)
{
   if (graph == mSceneGraph)
      return;
   // The graph knows this reference by the field's address, so the old graph is told while the
   // field still points to it. The new one is told after the change.
   if (mSceneGraph)
      mSceneGraph->removeObjectReference(reinterpret_cast<SimObject**>(&mSceneGraph));
   mSceneGraph = graph;
   if (mSceneGraph)
      mSceneGraph->addObjectReference(reinterpret_cast<SimObject**>(&mSceneGraph));
}

qelSceneObjectGroup* qelSceneObjectGroup::groupOf(SimObject* object)
{
   if (qelSceneObject* sceneObject = dynamic_cast<qelSceneObject*>(object))
      return sceneObject->getSceneObjectGroup();
   if (qelSceneObjectGroup* group = dynamic_cast<qelSceneObjectGroup*>(object))
      return group->mParentGroup;
   return nullptr;
}

qelSceneGraph* qelSceneObjectGroup::sceneGraphOf(SimObject* object)
{
   if (qelSceneObject* sceneObject = dynamic_cast<qelSceneObject*>(object))
      return sceneObject->getSceneGraph();
   if (qelSceneObjectGroup* group = dynamic_cast<qelSceneObjectGroup*>(object))
      return group->mSceneGraph;
   return nullptr;
}

void qelSceneObjectGroup::setGroupOf(SimObject* object, qelSceneObjectGroup* group)
{
   if (qelSceneObject* sceneObject = dynamic_cast<qelSceneObject*>(object))
      sceneObject->setSceneObjectGroup(group);
   else if (qelSceneObjectGroup* nested = dynamic_cast<qelSceneObjectGroup*>(object))
      nested->mParentGroup = group;
}

void qelSceneObjectGroup::addObject(SimObject* object)
{
   if (!object)
      return;
   if (object == this)
   {
      Con::errorf("qelSceneObjectGroup::addObject - (%d) can't add self!", S32(getId()));
      return;
   }
   if (qelSceneObjectGroup* group = dynamic_cast<qelSceneObjectGroup*>(object))
      for (qelSceneObjectGroup* above = mParentGroup; above; above = above->mParentGroup)
         if (above == group)
         {
            Con::errorf("qelSceneObjectGroup::addObject - (%d) can't add parent!", S32(object->getId()));
            return;
         }
   // Circles through plain sets are the set's refusal.
   SimSet* set = dynamic_cast<SimSet*>(object);
   if (set && isHeldBy(set))
   {
      Con::errorf("qelSceneObjectGroup::addObject - (%d) holds this group and cannot join it!", S32(object->getId()));
      return;
   }
   qelSceneObjectGroup* oldGroup = groupOf(object);
   if (oldGroup == this)
      return;
   // Leaving the old group can make the object a direct member of its scene, so the graph is read
   // only after this. If that scene is also ours, the direct membership is then taken away below.
   if (oldGroup)
      oldGroup->removeObject(object);
   qelSceneGraph* formerGraph = sceneGraphOf(object);
   setGroupOf(object, this);
   addMember(object);
   if (!mSceneGraph)
      return;   // the member stays where it is until the group joins a scene
   if (mSceneGraph == formerGraph)
      mSceneGraph->removeObject(object);   // held through this group from now on
   else if (qelSceneObjectGroup* group = dynamic_cast<qelSceneObjectGroup*>(object))
      mSceneGraph->addGroup(group);
   else if (qelSceneObject* sceneObject = dynamic_cast<qelSceneObject*>(object))
      mSceneGraph->addToScene(sceneObject, true);
}

void qelSceneObjectGroup::removeObject(SimObject* object)
{
   if (!object || groupOf(object) != this)
      return;
   // Cleared before the graph gets the object back, so that it no longer counts as held by this
   // group when it joins the scene's own set.
   setGroupOf(object, nullptr);
   Parent::removeObject(object);
   qelSceneGraph* graph = sceneGraphOf(object);
   if (graph && !object->isRemoved())
      graph->addObject(object);   // a direct member of its scene again
}

void qelSceneObjectGroup::releaseMembers()
{
   // Walks a copy, because handing members to the graph may change the list being walked.
   for (SimObject* member : Vector<SimObject*>(mObjectList))
      if (groupOf(member) == this)
      {
         setGroupOf(member, nullptr);
         qelSceneGraph* graph = sceneGraphOf(member);
         if (graph && !member->isRemoved() && graph->isProperlyAdded())
            graph->addObject(member);   // stays in its scene as a direct member
      }
}

void qelSceneObjectGroup::onRemove()
{
   // The script callback runs first, while the parent group and the members are still attached.
   Con::executefOnObject(this, 1, "onRemove");
   if (mParentGroup)
      mParentGroup->removeObject(this);
   releaseMembers();
   Parent::onRemove();
}

void qelSceneObjectGroup::write(Stream& stream, U32 tabStop, U32 flags)
{
   static const StringTableEntry mountId = StringTable::insert("mountID");
   Vector<qelSceneObject*> objects;
   collectObjects(objects);
   // Fills in blank fields only, with the object's position counted from 1. Of three objects whose
   // second already has an id, the first gets 1 and the third gets 3.
   for (U32 i = 0; i < objects.size(); i++)
   {
      const char* current = objects[i]->getDataField(mountId, nullptr);
      if (current && *current)
         continue;
      char text[16];
      Platform::sprintf(text, sizeof(text), "%d", S32(i + 1));
      objects[i]->setDataField(mountId, nullptr, text);
   }
   Parent::write(stream, tabStop, flags);
}
