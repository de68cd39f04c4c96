// qelSceneObjectGroup.h -- a scene object set whose members belong to it alone, and which brings them into its scene.
#pragma once

#include "scene2d/qelSceneObjectSet.h"

class qelSceneGraph;

/// Membership is exclusive: a scene object's group is its own group
/// pointer, a group's the parent-group field; both point back at the group
/// that holds the member, and are cleared when it leaves or the group goes.
///
/// While the group is in a scene graph its scene objects (at any depth) are
/// in that scene too, and the graph's set holds the group in their place:
/// a member of a group that sits in graph G is no direct member of G.
/// Groups nest without circles.
class qelSceneObjectGroup : public qelSceneObjectSet
{
   typedef qelSceneObjectSet Parent;

public:
   DECLARE_CONOBJECT(qelSceneObjectGroup);

   qelSceneObjectGroup();
   ~qelSceneObjectGroup() override;

   void onRemove() override;
   /// Numbers the collected objects' "mountID" fields first, then writes as a set.
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;
   /// Refuses the group itself and a group (or set) holding it; takes the
   /// member from its old group, and into this group's scene when that differs.
   void addObject(SimObject* object) override;
   /// Only a member of this group leaves; one still in a scene becomes a
   /// direct member of that scene's set again.
   void removeObject(SimObject* object) override;

   qelSceneGraph* getSceneGraph() const { return mSceneGraph; }
   /// Only the scene graph sets this.
   void setSceneGraph(qelSceneGraph* graph);
   qelSceneObjectGroup* getParentGroup() const { return mParentGroup; }

   /// The group holding a scene object or a group; null for anything else.
   static qelSceneObjectGroup* groupOf(SimObject* object);
   /// The scene graph of a scene object or a group; null for anything else.
   static qelSceneGraph* sceneGraphOf(SimObject* object);

private:
   static void setGroupOf(SimObject* object, qelSceneObjectGroup* group);
   /// Every member's back pointer is cleared (the group is going).
   void releaseMembers();

   qelSceneGraph* mSceneGraph = nullptr;
   qelSceneObjectGroup* mParentGroup = nullptr;
};
