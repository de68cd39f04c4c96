// qelSceneObjectSet.cpp -- collecting a set's scene objects, its area, and moving, sizing, turning, flipping and layering them together.
#include "scene2d/qelSceneObjectSet.h"

#include "console/console.h"
#include "math/mathFn.h"
#include "scene2d/qelSceneObject.h"

// Treats the scene objects in a set, and in the sets nested inside it, as one block that can be
// moved, sized, turned, mirrored and layered. An operation collects the objects into a flat list
// and changes each in turn; those that alter the layout first take the centre of the common bounds
// and refresh mArea at the end. The set's angle is a running value in mRotation, which goes back
// to 0 whenever a member is added or removed. Sets must not contain each other in a circle, so
// addObject refuses a set that already holds this one.
IMPLEMENT_CONOBJECT(qelSceneObjectSet);

namespace
{
   /// The axis-aligned bounds of the object's body corners (its world clip
   /// rectangle, also for objects that are in no scene).
   void growByObject(const qelSceneObject* object, Point2F& min, Point2F& max)
   {
      const qelPhysics& body = object->getBody();
      const Point2F half = body.getHalfSize();
      const Point2F corners[4] = { Point2F(-half.x, -half.y), Point2F(half.x, -half.y), Point2F(half.x, half.y),
                                   Point2F(-half.x, half.y) };
      for (const Point2F& corner : corners)
      {
         // Turned about the body's centre first, then shifted to its position. A half size of (2,
         // 1) turned by 90 degrees at (10, 10) covers x 9 to 11 and y 8 to 12.
         const Point2F p = body.getRotationMatrix().apply(corner) + body.getPosition();
         min.set(getMin(min.x, p.x), getMin(min.y, p.y));
         max.set(getMax(max.x, p.x), getMax(max.y, p.y));
      }
   }

   // The bins are updated after the position is set, so that they follow the new place.
   void placeObject(qelSceneObject* object, const Point2F& position)
   {
      object->setPosition(position);
      object->updateSpatialBins(true);
   }
}

// True if set is this set or has it anywhere in its tree; adding such a set would close a circle.
bool qelSceneObjectSet::isHeldBy(SimSet* set)
{
   if (set == this)
      return true;
   SimSetTreeIterator walk(set);
   for (SimObject* member = walk.current(); member; member = walk.next())
      if (member == this)
         return true;
   return false;
}

// Objects that aren't sets skip the circle test, as the cast gives null for them.
void qelSceneObjectSet::addObject(SimObject* object)
{
   SimSet* set = dynamic_cast<SimSet*>(object);
   if (set && isHeldBy(set))
   {
      Con::errorf("qelSceneObjectSet::addObject - (%d) holds this set and cannot join it!", S32(object->getId()));
      return;
   }
   addMember(object);
}

// Adds without the circle test, which addObject makes first. The base class must take the object
// before updateArea, or the area would miss it.
void qelSceneObjectSet::addMember(SimObject* object)
{
   Parent::addObject(object);
   // The new group counts as unturned: a following rotateTo(30) turns everything by the full 30
   // degrees.
   mRotation = 0.0f;
   updateArea();
}

void qelSceneObjectSet::removeObject(SimObject* object)
{
   Parent::removeObject(object);
   mRotation = 0.0f;
   updateArea();
}

void qelSceneObjectSet::collectObjects(Vector<qelSceneObject*>& out)
{
   Vector<qelSceneObjectSet*> path;
   collectInto(out, path);
}

void qelSceneObjectSet::collectInto(Vector<qelSceneObject*>& out, Vector<qelSceneObjectSet*>& path)
{
   // The path check keeps a walk finite even if a circle was closed behind the sets' backs (pushObject).
   if (path.contains(this))
      return;
   path.pushBack(this);
   for (SimObject* member : mObjectList)
   {
      if (qelSceneObject* object = dynamic_cast<qelSceneObject*>(member))
         out.pushBack(object);
      else if (qelSceneObjectSet* nested = dynamic_cast<qelSceneObjectSet*>(member))
         nested->collectInto(out, path);
   }
   // path holds only the sets between the starting set and this one. A set nested in two branches
   // is therefore walked in both, and its objects are listed for each.
   path.popBack();
}

// Measures again from the objects' present places, since they can move without the set being told.
// With no objects the area is all zero.
const RectF& qelSceneObjectSet::updateArea()
{
   Vector<qelSceneObject*> objects;
   collectObjects(objects);
   if (objects.empty())
   {
      mArea.set(0.0f, 0.0f, 0.0f, 0.0f);
      return mArea;
   }
   // An object's position is the middle of its own corners, so starting from it can't widen the
   // result.
   const Point2F first = objects[0]->getPosition();
   Point2F min = first;
   Point2F max = first;
   for (const qelSceneObject* object : objects)
      growByObject(object, min, max);
   mArea.set(min, max - min);
   return mArea;
}

// Also refreshes mArea, which resizeTo relies on when it reads the extent right after this call.
Point2F qelSceneObjectSet::getCentre()
{
   const RectF& area = updateArea();
   return area.point + area.extent * 0.5f;
}

void qelSceneObjectSet::moveTo(const Point2F& centre)
{
   const Point2F from = getCentre();
   Vector<qelSceneObject*> objects;
   collectObjects(objects);
   // Each object shifts by the same amount, which keeps the layout: from centre (5, 5) to (8, 5),
   // an object at (4, 6) goes to (7, 6).
   for (qelSceneObject* object : objects)
      placeObject(object, object->getPosition() - from + centre);
   updateArea();
}

void qelSceneObjectSet::resizeTo(const Point2F& size)
{
   const Point2F centre = getCentre();
   // A copy, because the second getCentre below overwrites mArea while old is still the divisor.
   const Point2F old = mArea.extent;
   // Guards the divisions below. An empty set has a zero area and leaves here, and the negated
   // form also refuses NaN.
   if (!(old.x > 0.0f && old.y > 0.0f && size.x > 0.0f && size.y > 0.0f))
      return;
   Vector<qelSceneObject*> objects;
   collectObjects(objects);
   Vector<Point2F> offsets;
   for (qelSceneObject* object : objects)
   {
      const Point2F s = object->getSize();
      const F32 rotation = object->getRotation();
      // After a quarter turn the object's own x side lies along the world's y axis, so the two
      // scales change places. A (4, 2) object turned by 90 degrees fills an area of (2, 4);
      // resized to (6, 4) it becomes (4, 6), which is 6 wide and 4 high in the world.
      const bool quarterTurned = mathIsEqual(rotation, 90.0f) || mathIsEqual(rotation, 270.0f);
      const Point2F newSize = quarterTurned ? Point2F(s.x / old.y * size.y, s.y / old.x * size.x)
                                            : Point2F(s.x / old.x * size.x, s.y / old.y * size.y);
      const Point2F offset = object->getPosition() - centre;
      // Kept as a fraction of the old area: an offset of 3 in a width of 10 is 0.3, and becomes 6
      // when the width is 20.
      offsets.pushBack(Point2F(offset.x / old.x, offset.y / old.y));
      object->setPosition(centre);
      object->setSize(newSize);
      object->updateSpatialBins(true);
   }
   const Point2F newCentre = getCentre();
   // offsets was filled in the order of objects, so the same index fits both.
   for (U32 i = 0; i < objects.size(); i++)
      placeObject(objects[i], newCentre + Point2F(offsets[i].x * size.x, offsets[i].y * size.y));
   updateArea();
}

// Takes an absolute angle and turns by the difference: at 30 degrees, rotateTo(90) turns by 60.
void qelSceneObjectSet::rotateTo(F32 degrees)
{
   const Point2F centre = getCentre();
   const F32 turnDegrees = degrees - mRotation;
   const F32 turn = mathDegToRad(turnDegrees);
   Vector<qelSceneObject*> objects;
   collectObjects(objects);
   for (qelSceneObject* object : objects)
   {
      const Point2F d = object->getPosition() - centre;
      const F32 r = d.len();
      // The angle is measured from the y axis, which is why x comes back from the sine and y from
      // the cosine. An offset of (0, 1) turned by 90 degrees becomes (-1, 0).
      const F32 theta = mathAtan2(d.x, d.y) - turn;
      object->setPosition(centre + Point2F(mathSin(theta) * r, mathCos(theta) * r));
      object->setRotation(object->getRotation() + turnDegrees);
      object->updateSpatialBins(true);
   }
   mRotation += turnDegrees;
   updateArea();
}

// A lone object answers with its own angle, which may have changed without the set; for several
// the running value is used.
F32 qelSceneObjectSet::getRotation()
{
   Vector<qelSceneObject*> objects;
   collectObjects(objects);
   return objects.size() == 1 ? objects[0]->getRotation() : mRotation;
}

// Mirrors each object's image and its place about the group's centre: with the centre at x 5, an
// object at 3 goes to 7. The centre is taken before anything moves, so all objects share one axis.
void qelSceneObjectSet::flipX()
{
   const Point2F centre = getCentre();
   Vector<qelSceneObject*> objects;
   collectObjects(objects);
   for (qelSceneObject* object : objects)
   {
      object->setFlipX(!object->getFlipX());
      placeObject(object, Point2F(2.0f * centre.x - object->getPosition().x, object->getPosition().y));
   }
   mFlipX = !mFlipX;
   updateArea();
}

void qelSceneObjectSet::flipY()
{
   const Point2F centre = getCentre();
   Vector<qelSceneObject*> objects;
   collectObjects(objects);
   for (qelSceneObject* object : objects)
   {
      object->setFlipY(!object->getFlipY());
      placeObject(object, Point2F(object->getPosition().x, 2.0f * centre.y - object->getPosition().y));
   }
   mFlipY = !mFlipY;
   updateArea();
}

void qelSceneObjectSet::setGraphGroup(S32 group)
{
   // Applied even when equal to the last value: members may have changed since.
   mGraphGroup = group;
   Vector<qelSceneObject*> objects;
   collectObjects(objects);
   for (qelSceneObject* object : objects)
      object->setGraphGroup(group);
}

// Reaches objects in nested sets too, but leaves those sets' own mLayer alone. Objects added later
// don't receive the value.
void qelSceneObjectSet::setLayer(S32 layer)
{
   mLayer = layer;
   Vector<qelSceneObject*> objects;
   collectObjects(objects);
   for (qelSceneObject* object : objects)
      object->setLayer(layer);
}

// Reads the value from the objects and writes it to stored, so a getter also updates the set's
// field. Layers 3 and 3 give 3, while 3, 3 and 5 give 0, which can't be told from a shared 0. An
// empty set returns the last stored value.
S32 qelSceneObjectSet::sharedValue(S32& stored, S32 (qelSceneObject::*value)() const)
{
   Vector<qelSceneObject*> objects;
   collectObjects(objects);
   if (objects.empty())
      return stored;
   stored = (objects[0]->*value)();
   for (U32 i = 1; i < objects.size(); i++)
      if ((objects[i]->*value)() != stored)
      {
         stored = 0;
         break;
      }
   return stored;
}

S32 qelSceneObjectSet::getGraphGroup() { return sharedValue(mGraphGroup, &qelSceneObject::getGraphGroup); }

S32 qelSceneObjectSet::getLayer() { return sharedValue(mLayer, &qelSceneObject::getLayer); }
