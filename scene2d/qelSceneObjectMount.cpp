// qelSceneObjectMount.cpp -- link points and mounting one scene object to another's link point.
#include "scene2d/qelSceneObject.h"

#include "console/console.h"
#include "scene2d/qelGeometry.h"
#include "scene2d/qelSceneGraph.h"

// ---- Link points ---------------------------------------------------------------------

const Vector<qelSceneObject::LinkPoint>& qelSceneObject::getLinkPoints() const
{
   // The shared empty list lets a caller loop over an object without extras, and reading does not
   // have to create them.
   static const Vector<LinkPoint> none;
   return mExtras ? mExtras->linkPoints : none;
}

const Vector<qelSceneObject::MountChild>& qelSceneObject::getMountChildren() const
{
   static const Vector<MountChild> none;
   return mExtras ? mExtras->mountChildren : none;
}

// The result points into the list itself. It goes stale as soon as a point is added or removed, so
// look it up again after either.
qelSceneObject::LinkPoint* qelSceneObject::findLinkPoint(S32 id)
{
   if (!mExtras)
      return nullptr;
   Vector<LinkPoint>& points = mExtras->linkPoints;
   for (U32 i = 0; i < points.size(); i++)
      if (points[i].id == id)
         return &points[i];
   return nullptr;
}

// Offsets are in half sizes from the centre, so they scale with the object. With position (10, 5),
// half size (4, 2) and no rotation, offset (1, -1) lies at (14, 3).
S32 qelSceneObject::addLinkPoint(const Point2F& offset)
{
   Extras& x = extras();
   for (U32 i = 0; i < x.linkPoints.size(); i++)
      if (pointsEqual(x.linkPoints[i].localOffset, offset))
      {
         // An equal offset shares the existing point. Each add then needs its own removeLinkPoint
         // before the point goes.
         x.linkPoints[i].references++;
         return x.linkPoints[i].id;
      }
   // Takes the lowest free id: with 1 and 3 in use the new point gets 2. Ids of removed points are
   // therefore handed out again.
   S32 id = 1;
   while (findLinkPoint(id))
      id++;
   LinkPoint point;
   point.id = id;
   point.references = 1;
   point.localOffset = offset;
   const Point2F half = mBody.getHalfSize();
   point.worldPosition = mBody.getPosition() + x.linkRotation.apply(Point2F(offset.x * half.x, offset.y * half.y));
   x.linkPoints.pushBack(point);
   return id;
}

bool qelSceneObject::setLinkPoint(S32 id, const Point2F& offset)
{
   LinkPoint* point = findLinkPoint(id);
   if (!point)
      return false;
   // Id and reference count stay as they are, so children mounted here keep their mount and head
   // for the new place at their next updateMount.
   point->localOffset = offset;
   const Point2F half = mBody.getHalfSize();
   point->worldPosition = mBody.getPosition() + mExtras->linkRotation.apply(Point2F(offset.x * half.x, offset.y * half.y));
   return true;
}

void qelSceneObject::removeLinkPoint(S32 id)
{
   // Stands in when there are no extras: the loop finds nothing and the warning is reached.
   Vector<LinkPoint> none;
   Vector<LinkPoint>& points = mExtras ? mExtras->linkPoints : none;
   for (U32 i = 0; i < points.size(); i++)
   {
      if (points[i].id != id)
         continue;
      if (--points[i].references <= 0)
      {
         // The last point fills the gap, so order is not kept: removing id 1 from 1, 2, 3 leaves
         // 3, 2. Ids do not change, which is why callers hold ids and not indexes.
         points[i] = points.last();
         points.popBack();
      }
      return;
   }
   Con::warnf("qelSceneObject::removeMountNode() - Couldn't find mount-ID (%d)", id);
}

// Ignores the reference counts. Children mounted at these points keep their parent but stop
// following it, since updateMount finds no point for them.
void qelSceneObject::removeAllLinkPoints()
{
   if (mExtras)
      mExtras->linkPoints.clear();
}

// ---- Mounting ---------------------------------------------------------------------------

S32 qelSceneObject::mount(qelSceneObject* parent, S32 linkId, F32 force, bool trackRotation, bool sendToMount,
                          bool owned, bool inheritAttributes)
{
   if (!parent)
   {
      Con::warnf("qelSceneObject::mount() - invalid object pointer provided!");
      return -1;
   }
   if (!parent->findLinkPoint(linkId))
   {
      Con::warnf("qelSceneObject::mount() - '%d' is not in a valid mount node!", linkId);
      return -1;
   }
   if (!mSceneGraph)
   {
      Con::warnf("qelSceneObject::mount() - Object '%d' is not in a SceneGraph!", getId());
      return -1;
   }
   if (parent == this)
   {
      Con::warnf("qelSceneObject::mount() - Cannot mount to myself! ('%d')", getId());
      return -1;
   }
   if (!parent->mSceneGraph)
   {
      Con::warnf("qelSceneObject::mount() - Object '%d' is not in a SceneGraph!", parent->getId());
      return -1;
   }
   if (parent->mSceneGraph != mSceneGraph)
   {
      Con::warnf("qelSceneObject::mount() - Object '%d' is not in the same SceneGraph!", parent->getId());
      return -1;
   }
   // Gives back the old point's reference and the old parent's child count before the new mount
   // takes its own.
   if (mMountParent)
      dismount();
   // Climbs from the new parent to the top of its mount chain. If A is mounted to B, mounting B to
   // A meets B on the way up and is refused, so chains cannot close into a loop.
   for (qelSceneObject* up = parent->mMountParent; up; up = up->mMountParent)
      if (up == this)
      {
         Con::warnf("qelSceneObject::mount() - Cannot mount to object that's mounted to me! ('%d')", getId());
         return -1;
      }

   // Right after the parent in the stepping ring: parents step first.
   if (isInRing() && parent->isInRing())
   {
      // Unlinks this object from its old place before linking it in again. With the ring order
      // child, other, parent, the result is other, parent, child.
      mRingPrev->mRingNext = mRingNext;
      mRingNext->mRingPrev = mRingPrev;
      mRingPrev = parent;
      // Read after the unlinking: if the parent already stood just before this object, its next
      // link would otherwise still be this object itself.
      mRingNext = parent->mRingNext;
      parent->mRingNext->mRingPrev = this;
      parent->mRingNext = this;
      mSceneGraph->ringChanged();
   }

   // Looked up after the dismount above, which can shift points within the same parent's list.
   LinkPoint* point = parent->findLinkPoint(linkId);
   mMountParent = parent;
   mMountOffset = point->localOffset;
   mMountForce = force;
   Extras& x = extras();
   // The child's own rotation at this moment becomes its offset for rotation tracking in
   // updateMount.
   x.mountRotationOffset = mBody.getRotation();
   mMountTrackRotation = trackRotation;
   mMountOwned = owned;
   mMountInheritAttributes = inheritAttributes;
   x.mountLinkId = linkId;

   Vector<MountChild>& children = parent->extras().mountChildren;
   bool found = false;
   // dismount() leaves an entry behind with count 0, and mounting to the same parent again revives
   // it. Mount, dismount and mount give counts 1, 0, 1 in a single entry.
   for (U32 i = 0; i < children.size(); i++)
      if (children[i].object == this)
      {
         children[i].count++;
         found = true;
         break;
      }
   if (!found)
      children.pushBack({ this, 1 });
   point->references++;
   if (sendToMount)
      setPosition(point->worldPosition);
   return linkId;
}

S32 qelSceneObject::mountAtOffset(qelSceneObject* parent, const Point2F& offset, F32 force, bool trackRotation,
                                  bool sendToMount, bool owned, bool inheritAttributes)
{
   if (!parent)
   {
      Con::warnf("qelSceneObject::mount() - invalid object pointer provided!");
      return -1;
   }
   // The list size tells whether addLinkPoint made a new point or shared one. A shared point has
   // by now gained two references, one from the add and one from the mount, and hands one back.
   // After a failed mount the add's reference is returned too, so a point made just for this call
   // disappears again.
   const U32 before = parent->getLinkPoints().size();
   const S32 id = parent->addLinkPoint(offset);
   const S32 result = mount(parent, id, force, trackRotation, sendToMount, owned, inheritAttributes);
   if (result == -1 || parent->getLinkPoints().size() == before)
      parent->removeLinkPoint(id);
   return result;
}

bool qelSceneObject::dismount()
{
   if (!mSceneGraph)
   {
      Con::warnf("qelSceneObject::dismount - Object '%d' is not in a SceneGraph!.", getId());
      return false;
   }
   if (!mMountParent)
      return false;
   qelSceneObject* parent = mMountParent;
   // The point may have gone with removeAllLinkPoints: nothing to release then.
   // A mounted object and its parent both hold their extras.
   const S32 linkId = mExtras->mountLinkId;
   // Checked first because removeLinkPoint warns about an unknown id.
   if (parent->findLinkPoint(linkId))
      parent->removeLinkPoint(linkId);
   Vector<MountChild>& children = parent->mExtras->mountChildren;
   for (U32 i = 0; i < children.size(); i++)
      if (children[i].object == this && children[i].count > 0)
      {
         // Only the count drops and the entry stays, so readers of the list must skip entries with
         // count 0.
         children[i].count--;
         break;
      }
   mMountParent = nullptr;
   return true;
}

void qelSceneObject::updateMount(F32 elapsed)
{
   if (!mMountParent)
      return;
   qelSceneObject* parent = mMountParent;
   const LinkPoint* point = parent->findLinkPoint(mExtras->mountLinkId);
   // A child whose link point was removed stays where it is.
   if (!point)
      return;
   mMountOffset = point->localOffset;
   const Point2F target = point->worldPosition;
   const Point2F position = mBody.getPosition();
   const Point2F toTarget = target - position;
   // A zero force means a rigid mount, placed exactly on the point. A gap under 0.01 units (0.0001
   // squared) is closed at once too, so a soft mount does not creep towards its target without
   // end.
   if (pointsEqual(position, target) || toTarget.lenSquared() < 0.0001f || mathIsZero(mMountForce))
      setPosition(target);
   else
   {
      Point2F step = toTarget;
      // The step is a share of the remaining distance, so the child slows as it gets near. At
      // distance 10 with force 5 and elapsed 0.1 the step is 5, half the way. With force 20 it
      // would be 20, which is past the point, so the child lands on the target instead.
      const F32 distance = toTarget.len();
      if (!mathIsZero(distance))
         step.normaliseTo(distance * mMountForce * elapsed);
      setPosition(step.len() < distance ? position + step : target);
   }
   if (mMountTrackRotation)
   {
      // Adds the parent's mount rotation, not the child's own. With the parent at 90, its mount
      // rotation 0 and the child at 30 when mounted, the child turns to 120.
      const F32 angle = parent->getRotation() + parent->mMountRotation + mExtras->mountRotationOffset;
      if (mathFabs(angle - getRotation()) >= 0.0001f)
         setRotation(angle);
   }
   // Copied at each update, so a value set on the child itself lasts only until the next one while
   // this flag is on.
   if (mMountInheritAttributes)
   {
      setEnabled(parent->isEnabled());
      setVisible(parent->getVisible());
      setFlip(parent->mFlipX, parent->mFlipY);
      setPaused(parent->getPaused());
   }
   updateSpatialBins(false);
}

void qelSceneObject::interpolateMount(F32 fraction)
{
   if (!mMountParent || isMountedRigid())
      return;
   const LinkPoint* point = mMountParent->findLinkPoint(mExtras->mountLinkId);
   if (!point)
      return;
   const Point2F previous = mBody.getPreviousTickPosition();
   Point2F d = point->worldPosition - previous;
   const F32 length = d.len();
   d.normaliseTo(length * mMountForce * (1.0f - fraction) * 0.032f);
   // Only the drawn position and its quad move here. The body's real position is left to
   // updateMount.
   mBody.mRenderTickPosition = previous + d;
   computeWorldQuad(mBody.mRenderTickPosition);
}

void qelSceneObject::onMountParentRemoved(qelSceneObject* parent)
{
   if (mMountParent != parent)
      return;
   // Deleting may already have dismounted the child, so both conditions are tested again before
   // dismount() is called.
   if (mMountOwned)
      safeDelete();
   // An owned child outside any scene is already gone.
   if (isAlive() && mMountParent == parent)
      dismount();
}

void qelSceneObject::releaseMountChildren()
{
   if (!mExtras)
      return;
   // Work on a copy: each child's dismount edits the list.
   Vector<MountChild> children = mExtras->mountChildren;
   for (U32 i = 0; i < children.size(); i++)
      if (children[i].count != 0)
      {
         // The child may delete itself inside this call, yet onMountParentRemoved goes on to read
         // its fields. The pin is held across the call for that reason.
         SimObjectPin pin(children[i].object);
         children[i].object->onMountParentRemoved(this);
      }
   // Also drops the entries with count 0 left by earlier dismounts.
   mExtras->mountChildren.clear();
}
