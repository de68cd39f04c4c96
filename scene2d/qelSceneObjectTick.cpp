// qelSceneObjectTick.cpp -- a scene object's three tick passes, blending between ticks and the spatial update.
#include "scene2d/qelSceneObject.h"

#include "console/console.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneViewer.h"

// Advances a scene object through a tick and places it for drawing between ticks. Forces are
// gathered and integrated first, then the object moves, follows its mount and is held to its world
// limits and lifetime, and finally script is told. The spatial update turns the body's size and
// flips into a local quad, then into world corners and the rectangle used for the scene graph's
// bins. Blending reuses that local quad at the render position, so it relies on an earlier spatial
// update.
void qelSceneObject::stepForces(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   // A rigidly mounted object skips integration, and its gathered forces are dropped so that they
   // do not pile up.
   if (isMountedRigid())
   {
      mBody.clearForces();
      return;
   }
   const bool sceneForce = mSceneGraph && mSceneGraph->getConstantForceActive();
   if ((mBody.getConstantForceActive() || sceneForce) && !mBody.isImmovable() && !mBody.getPhysicsSuppress())
   {
      Point2F force;
      if (sceneForce)
      {
         // A gravitic force is scaled by mass, so that heavy and light bodies accelerate alike: 10
         // on mass 2 becomes 20. The scene's force and the body's own are scaled separately, each
         // by its own flag.
         force = mSceneGraph->getConstantForce();
         if (mSceneGraph->getConstantForceGravitic())
            force *= mBody.getMass();
      }
      Point2F own = mBody.getConstantForce();
      if (mBody.getGravitic())
         own *= mBody.getMass();
      mBody.addForce(force + own);
   }
   mBody.integrateForces(elapsed);
}

void qelSceneObject::stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   // The first pass leaves out the move; the flag is set further down, after the mount and limits
   // have been handled.
   if (mInitialStepDone)
   {
      moveWithCollisions(elapsed, stats);
      // The move can leave the object dead or out of its scene, and then the rest of the pass must
      // not run.
      if (!isAlive(mSceneGraph) || !mSceneGraph)
         return;
   }
   // Wraps at a full turn: 350 plus half a second at 40 degrees per second gives 10.
   if (mAutoMountRotationActive)
      mMountRotation = mathFmod(elapsed * mAutoMountRotation + mMountRotation, 360.0f);
   if (mMountParent)
      updateMount(elapsed);
   if (mWorldLimitMode != LimitOff)
   {
      checkWorldLimits(elapsed);
      if (!isAlive(mSceneGraph) || !mSceneGraph)
         return;
   }
   mInitialStepDone = true;
   if (mLifetimeActive)
   {
      setLifetime(mLifetime - elapsed);
      // The near-zero test also ends a lifetime when rounding leaves a tiny remainder.
      if (mLifetime <= 0.0f || mathIsZero(mLifetime))
      {
         setLifetime(0.0f);
         safeDelete();
      }
   }
   if (hasAttachedGui())
      updateAttachedGui();
   mBody.advanceTickPositions();
   updateSpatialBins(true);
   if (mExtras && mExtras->cameraWindow)
      mExtras->cameraWindow->updateMountedCamera(elapsed);
}

void qelSceneObject::stepFinish(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   if (mSceneGraph && mUpdateCallback)
      callScript("onUpdate");
}

void qelSceneObject::blendBetweenTicks(F32 fraction)
{
   mBody.blendRenderPosition(fraction);
   if (isMountedRigid())
      updateMount(0.0f);
   else
      interpolateMount(fraction);
   // This overwrites the world quad and clip rectangle with blended values but leaves spatialRect
   // alone.
   computeWorldQuad(mBody.getRenderTickPosition());
   updateLinkPoints(mBody.getRenderTickPosition());
   if (hasAttachedGui())
      updateAttachedGui();
}

void qelSceneObject::updateSpatialBins(bool refreshLinkPoints)
{
   // Done before the early return, because link points also depend on the mount rotation, which
   // can change while the body does not.
   if (refreshLinkPoints)
      updateLinkPoints(mBody.getPosition());
   // The changed mark survives this return, so a disabled object's change is still handled by a
   // later call once it is enabled.
   if (!mBody.getChanged() || !isEnabled() || !mSceneGraph)
      return;
   const Point2F size = mBody.getSize();
   const Point2F half = mBody.getHalfSize();
   // For a size of 4 by 2 the corners are (-2, -1), (2, -1), (2, 1) and (-2, 1).
   mLocalQuad[0].set(-half.x, -half.y);
   mLocalQuad[1].set(-half.x + size.x, -half.y);
   mLocalQuad[2].set(-half.x + size.x, -half.y + size.y);
   mLocalQuad[3].set(-half.x, -half.y + size.y);
   // Flips exchange corners, so the outline stays the same and only the corner order changes; both
   // flips together swap 0 with 2 and 1 with 3.
   if (mFlipX)
   {
      std::swap(mLocalQuad[0], mLocalQuad[1]);
      std::swap(mLocalQuad[2], mLocalQuad[3]);
   }
   if (mFlipY)
   {
      std::swap(mLocalQuad[0], mLocalQuad[3]);
      std::swap(mLocalQuad[1], mLocalQuad[2]);
   }
   computeWorldQuad(mBody.getPosition());

   spatialRect = worldClipRect;
   const S32 mode = mBody.getCollisionDetection();
   if (mode == qelPhysics::DetectFull || mode == qelPhysics::DetectCircle)
   {
      // The rectangle must also cover the collision circle and grows evenly about its middle: x 0,
      // width 4 and radius 3 give x -1, width 6.
      const F32 d = 2.0f * mBody.getCollisionCircleRadius();
      if (d > spatialRect.extent.x)
      {
         spatialRect.point.x -= (d - spatialRect.extent.x) * 0.5f;
         spatialRect.extent.x = d;
      }
      if (d > spatialRect.extent.y)
      {
         spatialRect.point.y -= (d - spatialRect.extent.y) * 0.5f;
         spatialRect.extent.y = d;
      }
   }
   mSceneGraph->updateObjectBins(this);
   mBody.clearChanged();
}

void qelSceneObject::computeWorldQuad(const Point2F& centre)
{
   const RotationMatrix2& r = mBody.getRotationMatrix();
   for (U32 i = 0; i < 4; i++)
      mWorldQuad[i] = r.apply(mLocalQuad[i]) + centre;
   F32 bounds[4];
   getWorldBounds(bounds);
   worldClipRect.point.set(bounds[0], bounds[2]);
   worldClipRect.extent.set(bounds[1] - bounds[0], bounds[3] - bounds[2]);
}

// The order is min x, max x, min y, max y, which computeWorldQuad relies on.
void qelSceneObject::getWorldBounds(F32 bounds[4]) const
{
   bounds[0] = mathMin(mathMin(mWorldQuad[0].x, mWorldQuad[1].x), mathMin(mWorldQuad[2].x, mWorldQuad[3].x));
   bounds[1] = mathMax(mathMax(mWorldQuad[0].x, mWorldQuad[1].x), mathMax(mWorldQuad[2].x, mWorldQuad[3].x));
   bounds[2] = mathMin(mathMin(mWorldQuad[0].y, mWorldQuad[1].y), mathMin(mWorldQuad[2].y, mWorldQuad[3].y));
   bounds[3] = mathMax(mathMax(mWorldQuad[0].y, mWorldQuad[1].y), mathMax(mWorldQuad[2].y, mWorldQuad[3].y));
}

void qelSceneObject::updateLinkPoints(const Point2F& centre)
{
   if (!mExtras || mExtras->linkPoints.empty())
      return;
   Vector<LinkPoint>& points = mExtras->linkPoints;
   RotationMatrix2& rotation = mExtras->linkRotation;
   rotation.setAngle(mBody.getRotation() + mMountRotation);
   const Point2F half = mBody.getHalfSize();
   for (U32 i = 0; i < points.size(); i++)
   {
      // Offsets are fractions of the half size: (0.5, -1) with flip X and half size (3, 2) becomes
      // (-1.5, -2) before rotation.
      Point2F local = points[i].localOffset;
      if (mFlipX)
         local.x = -local.x;
      if (mFlipY)
         local.y = -local.y;
      points[i].worldPosition = rotation.apply(Point2F(local.x * half.x, local.y * half.y)) + centre;
   }
}
