// qelSceneWindowCamera.cpp -- the scene window's camera: current and target areas, timed moves with undo, shake, mounting and view limits.
#include "gui/scene2d/qelSceneWindow.h"

#include "console/console.h"
#include "console/consoleValidValues.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneObject.h"

namespace
{
   // Seconds that one stepFixedTick adds to the move clock and takes off the shake time. The clock
   // of a 2 second move passes its end at tick 63 (63 x 0.032 = 2.016).
   constexpr F32 Tick = 0.032f;
   /// Times and magnitudes within this of zero count as zero.
   constexpr F32 Epsilon = 0.0001f;

   // Exact comparison without a tolerance: the slightest difference makes two areas count as
   // different and lets a move start.
   bool sameArea(const RectF& a, const RectF& b) { return a.point == b.point && a.extent == b.extent; }
}

S32 qelSceneWindow::interpolationModeFromName(const char* name)
{
   // Case is ignored. Null is tested first in both conditions, so stricmp gets real strings only;
   // a null name takes the warning path and gives Sigmoid.
   if (name && Platform::stricmp(name, "LINEAR") == 0)
      return Linear;
   if (!name || Platform::stricmp(name, "SIGMOID") != 0)
      Con::warnInvalidValue(name, "LINEAR, SIGMOID");
   return Sigmoid;
}

// Refused while mounted because updateMountedCamera overwrites the area's corner. A running move
// is stopped first, or the next tick would interpolate over the new area. Copying the whole camera
// to the target also drops a target area or zoom that was set but not yet started.
void qelSceneWindow::setCurrentCameraArea(const RectF& area)
{
   if (mCameraMounted)
   {
      Con::warnf("qelSceneWindow::setCurrentCameraArea - Cannot use this command when camera is mounted!");
      return;
   }
   stopCameraMove();
   mCurrentCamera.area = area;
   mTargetCamera = mCurrentCamera;
}

void qelSceneWindow::setCurrentCameraPosition(F32 x, F32 y, F32 width, F32 height)
{
   if (mCameraMounted)
   {
      Con::warnf("qelSceneWindow::setCurrentCameraPosition - Cannot use this command when camera is mounted!");
      return;
   }
   stopCameraMove();
   // The area is stored by its corner, so the centre is shifted by half the size: x 10 with width
   // 4 covers 8 to 12.
   mCurrentCamera.area = RectF(x - width * 0.5f, y - height * 0.5f, width, height);
   mTargetCamera = mCurrentCamera;
}

// Allowed while mounted, since the mount drives the position and not the zoom.
void qelSceneWindow::setCurrentCameraZoom(F32 zoom)
{
   stopCameraMove();
   mCurrentCamera.zoom = zoom;
   mTargetCamera = mCurrentCamera;
}

void qelSceneWindow::setTargetCameraArea(const RectF& area)
{
   if (mCameraMounted)
   {
      Con::warnf("qelSceneWindow::setTargetCameraArea - Cannot use this command when camera is mounted!");
      return;
   }
   // Must come before the assignment: stopping a running move resets the target to the current
   // camera and would wipe the new area. With no move running it does nothing, so a target zoom
   // set earlier is kept and both can be prepared in either order.
   stopCameraMove();
   mTargetCamera.area = area;
}

void qelSceneWindow::setTargetCameraPosition(F32 x, F32 y, F32 width, F32 height)
{
   if (mCameraMounted)
   {
      Con::warnf("qelSceneWindow::setTargetCameraPosition - Cannot use this command when camera is mounted!");
      return;
   }
   stopCameraMove();
   mTargetCamera.area = RectF(x - width * 0.5f, y - height * 0.5f, width, height);
}

void qelSceneWindow::setTargetCameraZoom(F32 zoom)
{
   // Same order as in setTargetCameraArea: stop first, then write, or the stop would undo the new
   // zoom.
   stopCameraMove();
   mTargetCamera.zoom = zoom;
}

// ---- Moves ----------------------------------------------------------------------------------------

void qelSceneWindow::startCameraMove(F32 seconds)
{
   const bool sameAreas = sameArea(mCurrentCamera.area, mTargetCamera.area);
   // A mounted camera gets through only when the areas match, which leaves the zoom as the one
   // thing to animate.
   if (mCameraMounted && !sameAreas)
   {
      Con::warnf("qelSceneWindow::startCameraMove - Cannot use this command when camera is mounted!");
      return;
   }
   // Nothing to travel: no undo entry is pushed and the stored interpolation time stays as it was.
   if (sameAreas && mCurrentCamera.zoom == mTargetCamera.zoom)
   {
      mCameraMoving = false;
      return;
   }
   stopCameraMove();
   mCameraInterpolationTime = seconds;
   mMoveTimePrevious = mMoveTimeLast = mMoveTimeRender = mMoveTimeNow = 0.0f;
   // The whole camera, zoom included, is saved as the place undoCameraMove returns to. Beyond
   // MaxUndoDepth the oldest entry goes: the 65th push drops the first.
   mCameraUndoStack.pushBack(mCurrentCamera);
   if (mCameraUndoStack.size() > U32(MaxUndoDepth))
      mCameraUndoStack.erase(U32(0));
   mSourceCamera = mCurrentCamera;
   mCameraMoving = true;
   // A time at or below zero would never finish: it completes now.
   if (seconds <= Epsilon)
      completeCameraMove();
}

// Freezes the camera where the last evaluation left it and makes that the target. The early return
// matters to startCameraMove, which calls this after the target has been set: with no move running
// the target survives.
void qelSceneWindow::stopCameraMove()
{
   if (!mCameraMoving)
      return;
   mMoveTimePrevious = mMoveTimeLast = mMoveTimeRender = mMoveTimeNow;
   mTargetCamera = mCurrentCamera;
   mCameraMoving = false;
}

// Jumps to the exact target, which also removes the small remainder the sigmoid curve leaves. The
// undo entry of the move stays on the stack.
void qelSceneWindow::completeCameraMove()
{
   if (!mCameraMoving)
      return;
   mMoveTimePrevious = mMoveTimeLast = mMoveTimeRender = mMoveTimeNow;
   mCurrentCamera = mTargetCamera;
   mCameraMoving = false;
}

void qelSceneWindow::undoCameraMove(F32 seconds)
{
   if (mCameraMounted)
   {
      Con::warnf("qelSceneWindow::undoCameraMove - Cannot use this command when camera is mounted!");
      return;
   }
   if (mCameraUndoStack.empty())
      return;
   // Stop before the target is taken from the stack, since stopping overwrites the target. The
   // undo itself pushes nothing, so repeated calls walk further back and there is no redo.
   stopCameraMove();
   mCameraInterpolationTime = seconds;
   mMoveTimePrevious = mMoveTimeLast = mMoveTimeRender = mMoveTimeNow = 0.0f;
   mCameraMoving = true;
   mSourceCamera = mCurrentCamera;
   mTargetCamera = mCameraUndoStack.last();
   mCameraUndoStack.popBack();
   if (seconds <= Epsilon)
      completeCameraMove();
}

F32 qelSceneWindow::interpolate(F32 from, F32 to, F32 t) const
{
   switch (mCameraInterpolationMode)
   {
   case Linear:
      if (t <= 0.0f)
         return from;
      if (t >= 1.0f)
         return to;
      return (1.0f - t) * from + t * to;
   case Sigmoid:
   {
      // Maps t from 0..1 to an exponent from 15 down to -15. At t = 0.25 it is 7.5 and d is about
      // 0.0006; at 0.5 d is 0.5; at 0.75 about 0.9994. Most of the travel therefore happens around
      // the middle of the time.
      const F32 s = mathClampF((t - 0.5f) * 2.0f, -1.0f, 1.0f) * -15.0f;
      const F32 d = mathClampF(1.0f / (mathPow(2.718282f, s) + 1.0f), 0.0f, 1.0f);
      return (1.0f - d) * from + d * to;
   }
   // The setter takes any number; an unknown mode holds the camera at its source until the move
   // completes and it jumps to the target.
   default:
      return from;
   }
}

void qelSceneWindow::evaluateCameraMove()
{
   // Reaching 1 hands over to completeCameraMove, so the curve is evaluated only for times short
   // of the end.
   const F32 t = mMoveTimeRender / mCameraInterpolationTime;
   if (t >= 1.0f)
   {
      completeCameraMove();
      return;
   }
   const qelCameraView& a = mSourceCamera;
   const qelCameraView& b = mTargetCamera;
   RectF& area = mCurrentCamera.area;
   area.point.x = interpolate(a.area.point.x, b.area.point.x, t);
   area.point.y = interpolate(a.area.point.y, b.area.point.y, t);
   area.extent.x = interpolate(a.area.extent.x, b.area.extent.x, t);
   area.extent.y = interpolate(a.area.extent.y, b.area.extent.y, t);
   mCurrentCamera.zoom = interpolate(a.zoom, b.zoom, t);
}

void qelSceneWindow::stepFixedTick()
{
   if (mCameraMoving)
   {
      mMoveTimeNow += Tick;
      mMoveTimePrevious = mMoveTimeLast;
      mMoveTimeLast = mMoveTimeNow;
      // The tick shows the older of the two samples, so the first tick of a move evaluates at time
      // 0; blendBetweenTicks then fills in the time between them.
      mMoveTimeRender = mMoveTimePrevious;
      evaluateCameraMove();
   }
   if (mCameraShaking)
   {
      mShakeTimeRemaining -= Tick;
      if (mShakeTimeRemaining > 0.0f)
         mShakeMagnitude = mathMax(mShakeMagnitude - mShakeDecay * Tick, 0.0f);
      else
         stopCameraShake();
   }
}

void qelSceneWindow::blendBetweenTicks(F32 fraction)
{
   if (mathFabs(fraction) < Epsilon)
      return;
   if (mCameraMoving)
   {
      // The fraction weighs the older sample: with samples 0.032 and 0.064, a fraction of 0.25
      // gives 0.056. A running move takes precedence over the mount blend below.
      mMoveTimeRender = (1.0f - fraction) * mMoveTimeLast + fraction * mMoveTimePrevious;
      evaluateCameraMove();
   }
   else if (mCameraMounted)
      mCurrentCamera.area.point = mMountPositionPrevious * fraction + mMountPositionCurrent * (1.0f - fraction);
}

// ---- Shake ---------------------------------------------------------------------------------------------

void qelSceneWindow::startCameraShake(F32 magnitude, F32 seconds)
{
   // Both values must be near zero for the call to act as a stop.
   if (mathFabs(magnitude) < Epsilon && mathFabs(seconds) < Epsilon)
   {
      stopCameraShake();
      return;
   }
   mCameraShaking = true;
   mShakeMagnitude = mathFabs(magnitude);
   mShakeTimeRemaining = seconds;
   // Loss per second that brings the magnitude to zero as the time runs out: magnitude 5 over 2
   // seconds loses 2.5 a second, 0.08 a tick.
   mShakeDecay = mathFabs(magnitude) / seconds;
}

void qelSceneWindow::stopCameraShake()
{
   mCameraShaking = false;
   mShakeOffset.set(0.0f, 0.0f);
}

// ---- Mount ------------------------------------------------------------------------------------------------

void qelSceneWindow::mount(qelSceneObject* object, const Point2F& offset, F32 force, bool sendToMount)
{
   if (!object)
      return;
   // The old mount is released before its members are overwritten, because dismount needs the old
   // object and link point id.
   if (mCameraMounted)
      dismount();
   else
      stopCameraMove();
   mMountOffset = offset;
   mMountForce = force;
   mMountObject = object;
   mMountLinkPointId = object->addLinkPoint(offset);   // holds one reference on the point
   object->setCameraWindow(this);
   mCameraMounted = true;
   if (sendToMount)
      if (qelSceneObject::LinkPoint* point = object->findLinkPoint(mMountLinkPointId))
         mCurrentCamera.area.point = point->worldPosition - mCurrentCamera.area.extent * 0.5f;
   // Both blend positions start at the camera's place, so the first blend does not slide in from
   // an earlier mount.
   mMountPositionPrevious = mMountPositionCurrent = mCurrentCamera.area.point;
}

void qelSceneWindow::dismount()
{
   if (!mCameraMounted)
      return;
   // With no object left there is no link point to release, but the mount state is cleared all the
   // same. The camera stays where it is.
   if (qelSceneObject* object = mMountObject)
   {
      object->removeLinkPoint(mMountLinkPointId);
      object->setCameraWindow(nullptr);
   }
   mMountObject = nullptr;
   mCameraMounted = false;
   mMountPositionPrevious = mMountPositionCurrent = mCurrentCamera.area.point;
}

void qelSceneWindow::dismountMe(qelSceneObject* object)
{
   // A window with no mount passes this test without a warning, and dismount then returns at once.
   if (mCameraMounted && mMountObject.get() != object)
   {
      Con::warnf("qelSceneWindow::dismountMe() - Object is not mounted by the camera!");
      return;
   }
   dismount();
}

void qelSceneWindow::updateMountedCamera(F32 elapsed)
{
   qelSceneObject* object = mMountObject;
   if (!mCameraMounted || !object)
      return;
   qelSceneObject::LinkPoint* point = object->findLinkPoint(mMountLinkPointId);
   if (!point)
      return;
   mMountPositionPrevious = mMountPositionCurrent;
   // The link point belongs in the middle of the view, while the area is placed by its corner.
   const Point2F target = point->worldPosition - mCurrentCamera.area.extent * 0.5f;
   if (mathFabs(mMountForce) < Epsilon)
      mMountPositionCurrent = target;
   else
   {
      // Share of the remaining distance covered in this step: force 5 over 0.032 seconds gives
      // 0.16, so 16 percent. Above 1 the camera goes straight to the target instead of
      // overshooting it.
      const F32 r = mMountForce * elapsed;
      if (r > 1.0f)
         mMountPositionCurrent = target;
      else
         mMountPositionCurrent += (target - mMountPositionCurrent) * r;
   }
   // The camera stands on the tick's position: a frame that lands exactly on
   // a tick boundary gets no blend and would otherwise leave it behind.
   mCurrentCamera.area.point = mMountPositionCurrent;
}

void qelSceneWindow::setViewLimitOn(const Point2F& cornerA, const Point2F& cornerB)
{
   // The corners may come in any order: (10, -5) and (-10, 5) give min (-10, -5), max (10, 5) and
   // extent (20, 10). The camera's area itself is not touched here.
   mViewLimitActive = true;
   mViewLimitMin.set(mathMin(cornerA.x, cornerB.x), mathMin(cornerA.y, cornerB.y));
   mViewLimitMax.set(mathMax(cornerA.x, cornerB.x), mathMax(cornerA.y, cornerB.y));
   mViewLimitExtent = mViewLimitMax - mViewLimitMin;
}
