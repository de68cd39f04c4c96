// qelSceneObjectSet.h -- a set of scene objects (and nested sets) moved, sized, rotated, flipped and layered as one.
#pragma once

#include "console/objects/simSet.h"
#include "math/rect.h"

class qelSceneObject;

/// The set's scene objects are collected depth first: its direct scene
/// objects in member order, with the objects of a nested set or group taken
/// in at that member's place.  The area is their bounding rectangle; every
/// operation and getter measures it afresh, so members that moved on their
/// own are never measured at an old place.
///
/// Invariant: a set never contains itself, at any depth (an addition that
/// would close a circle is refused with a message).
class qelSceneObjectSet : public SimSet
{
   typedef SimSet Parent;

public:
   DECLARE_CONOBJECT(qelSceneObjectSet);

   /// Refuses the set itself and a set that holds it; resets the rotation.
   void addObject(SimObject* object) override;
   /// Resets the rotation.
   void removeObject(SimObject* object) override;

   /// Appends the collected scene objects to `out`.
   void collectObjects(Vector<qelSceneObject*>& out);
   /// The bounding rectangle of the collected objects' world corners; (0, 0, 0, 0) when none.
   const RectF& updateArea();
   Point2F getCentre();
   Point2F getAreaSize() { return updateArea().extent; }

   /// Moves every object so that the area's centre lands on `centre`.
   void moveTo(const Point2F& centre);
   /// Scales every object's size and offset from the centre to the new area
   /// size; objects turned by 90 or 270 degrees swap the axes.  Nothing
   /// happens to an empty set or for a size that is not positive.
   void resizeTo(const Point2F& size);
   /// Turns every object about the centre by the difference to the set's rotation.
   void rotateTo(F32 degrees);
   F32 getRotation();
   /// Toggles: every object's flip is inverted and its position mirrored about the centre.
   void flipX();
   void flipY();
   bool getFlipX() const { return mFlipX; }
   bool getFlipY() const { return mFlipY; }
   /// Applied to every collected object (refused per object as its own setter says).
   void setGraphGroup(S32 group);
   void setLayer(S32 layer);
   /// The value all collected objects share, 0 when they differ; the last value when empty.
   S32 getGraphGroup();
   S32 getLayer();

   /// True when `set` is this set or holds it at any depth.
   bool isHeldBy(SimSet* set);

protected:
   /// Adds without the circle test (groups make their own).
   void addMember(SimObject* object);

private:
   void collectInto(Vector<qelSceneObject*>& out, Vector<qelSceneObjectSet*>& path);
   /// getGraphGroup and getLayer: the shared value of `value` over the objects.
   S32 sharedValue(S32& stored, S32 (qelSceneObject::*value)() const);

   RectF mArea;
   F32 mRotation = 0.0f;
   bool mFlipX = false;
   bool mFlipY = false;
   S32 mGraphGroup = 0;
   S32 mLayer = 0;
};
