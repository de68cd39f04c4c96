// qelSceneObject.cpp -- scene object construction, registration, removal, state setters, lifetime and timer.
#include "scene2d/qelSceneObject.h"

#include "console/console.h"
#include "console/objects/simEvent.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "scene2d/qelSceneGraph.h"

// Manages the life of a 2D scene object and guards changes to its settings. Registration puts the
// object into the current scene, and removal undoes scene membership, attached control, link
// points and timer in turn. Setters refuse out-of-range values with a console warning, then pass
// geometry and physics values to the body, while layer, group and enabled changes are stored in
// the container's fields first and announced to the scene's container second. Script callbacks may
// delete the object or move it out of its scene, so code that continues after one checks again.
IMPLEMENT_CONOBJECT(qelSceneObject);

namespace
{
   /// Re-posts itself before "onTimer" runs, so the callback can stop the timer.
   class qelSceneObjectTimerEvent : public SimEvent
   {
   public:
      explicit qelSceneObjectTimerEvent(U32 period) : mPeriod(period) {}
      void process(SimObject* object) override
      {
         if (qelSceneObject* sceneObject = dynamic_cast<qelSceneObject*>(object))
            sceneObject->processTimer(mPeriod);
      }

   private:
      U32 mPeriod;
   };
}

// Ring links that point back at the object mean "in no ring"; isInRing() tests exactly that, so
// they must never start as null.
qelSceneObject::qelSceneObject()
   : mRingNext(this), mRingPrev(this)
{
   body = &mBody;
   mBody.initialise(this, nullptr);
   // The qualification is needed because the method canSendCollision() hides the container field
   // of the same name. False matches the initial mCollisionSend.
   qelContainerObject::canSendCollision = false;
}

qelSceneObject::~qelSceneObject()
{
   if (mSceneGraph)
      mSceneGraph->removeFromScene(this);
   // Does nothing if the removal above already cleared the pointer. Inside a destructor the call
   // resolves to this class's version, so a derived override does not run here.
   setSceneGraph(nullptr);
}

qelSceneObject::Extras& qelSceneObject::extras()
{
   if (!mExtras)
      mExtras = std::make_unique<Extras>();
   return *mExtras;
}

void qelSceneObject::setAttachedToPath(SimObject* path)
{
   // Clearing a value on an object without extras allocates nothing, since the getter already
   // answers null there. The object group and camera window setters follow the same rule.
   if (path || mExtras)
      extras().attachedPath = path;
}

void qelSceneObject::setSceneObjectGroup(qelSceneObjectGroup* group)
{
   if (group || mExtras)
      extras().objectGroup = group;
}

void qelSceneObject::setCameraWindow(qelSceneViewer* window)
{
   if (window || mExtras)
      extras().cameraWindow = window;
}

void qelSceneObject::setSceneGraph(qelSceneGraph* graph)
{
   // Besides saving work, this keeps the address of mSceneGraph from being registered twice with
   // the same graph.
   if (graph == mSceneGraph)
      return;
   // The old graph has to drop the reference before the assignment, because afterwards there is no
   // pointer left to reach it through.
   if (mSceneGraph)
      mSceneGraph->removeObjectReference(reinterpret_cast<SimObject**>(&mSceneGraph));
   mSceneGraph = graph;
   if (mSceneGraph)
      mSceneGraph->addObjectReference(reinterpret_cast<SimObject**>(&mSceneGraph));
}

bool qelSceneObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   qelSceneGraph* current = qelSceneGraph::currentScene();
   // A scene assigned earlier wins over the current one, and children are not added on their own.
   // This comes before the behaviors and "onAdd", so both find the object already in its scene.
   if (!mSceneGraph && !mIsChild && current)
      current->addToScene(this, false);
   addBehaviors();
   // When the script deleted the object, no member may be touched any more. The answer is still
   // true because the registration itself succeeded.
   if (!callScript("onAdd"))
      return true;
   // Tested afresh, since "onAdd" may have changed the scene.
   if (mSceneGraph)
      Con::executefOnObject(this, 2, "onAddToScene", mSceneGraph->getIdString());
   return true;
}

void qelSceneObject::onRemove()
{
   // The script runs first, while scene, link points and attached control are still in place.
   // Cancelling the timer later also catches one that this callback started.
   Con::executefOnObject(this, 1, "onRemove");
   if (mSceneGraph)
      mSceneGraph->removeFromScene(this);
   detachGui();
   removeAllLinkPoints();
   setTimerOff();
   Parent::onRemove();
}

bool qelSceneObject::deferDeletion()
{
   // False lets the caller delete at once; true means the scene's queue has taken over the
   // deletion.
   if (!mSceneGraph || !mSceneGraph->isStepping())
      return false;
   mSceneGraph->queueSafeDelete(this);
   return true;
}

void qelSceneObject::setUpdateCallback(bool on)
{
   if (on == mUpdateCallback)
      return;
   // Compares the virtual answer before and after, not the flag. A kind that always needs the
   // finish pass gives true both times and the graph hears nothing; a plain object switched on
   // goes from false to true, and !before passes true.
   const bool before = needsFinishStep();
   mUpdateCallback = on;
   if (mSceneGraph && isInRing() && before != needsFinishStep())
      mSceneGraph->finishStepNeedChanged(!before);   // the graph skips the finish pass while no member needs it
}

bool qelSceneObject::isAlive(const qelSceneGraph* graph) const
{
   if (isDeleted() || isRemoved())
      return false;
   return !graph || mSceneGraph == graph;
}

bool qelSceneObject::callScript(const char* method, S32 argc, const char* a, const char* b)
{
   // The pin covers both the script call and the isAlive() test, which reads this object after a
   // script that may have deleted it. On a false result callers should leave without using
   // members.
   SimObjectPin pin(this);
   // argc counts only a and b, while the console's count includes the method name and so is one
   // higher.
   if (argc == 0)
      Con::executefOnObject(this, 1, method);
   else if (argc == 1)
      Con::executefOnObject(this, 2, method, a);
   else
      Con::executefOnObject(this, 3, method, a, b);
   return isAlive();
}

void qelSceneObject::setEnabled(bool on)
{
   Parent::setEnabled(on);
   enabled = on;
   flagsChangedForContainer();
}

bool qelSceneObject::flagsChangedForContainer()
{
   if (!mSceneGraph)
      return false;
   mSceneGraph->getContainer().updateSceneObjectFlags(this);
   return true;
}

void qelSceneObject::safeDelete()
{
   if (mIsChild)
      return;
   if (mSceneGraph)
      mSceneGraph->queueSafeDelete(this);
   else
      deleteObject();
}

// ---- State ------------------------------------------------------------------------------

void qelSceneObject::setLifetime(F32 seconds)
{
   // Zero, negative and NaN values all switch the lifetime off and store 0.
   mLifetimeActive = seconds > 0.0f;
   mLifetime = mLifetimeActive ? seconds : 0.0f;
}

void qelSceneObject::setTimerOn(F32 periodMs)
{
   // The old timer is cancelled before the period is checked, so a refused period, NaN included,
   // leaves the timer off.
   setTimerOff();
   // A period under a millisecond would post at the current time forever.
   if (!(periodMs >= 1.0f))
   {
      Con::warnf("qelSceneObject::setTimerOn() - Timer period must be at least 1 millisecond! (%g)", F64(periodMs));
      return;
   }
   // Clamped because converting a float too large for U32 is undefined. Fractions are cut: 16.9
   // becomes 16 ms.
   const U32 period = periodMs >= 2147483647.0f ? 2147483647u : U32(periodMs);
   mTimerEvent = Sim::postEvent(this, new qelSceneObjectTimerEvent(period), Sim::getCurrentTime() + period);
}

void qelSceneObject::setTimerOff()
{
   if (mTimerEvent)
      Sim::cancelEvent(mTimerEvent);
   mTimerEvent = 0;
}

void qelSceneObject::processTimer(U32 period)
{
   // Overwrites the id of the event that just fired, so setTimerOff() inside the callback cancels
   // the new one. Posting after the callback would undo such a stop and could touch a deleted
   // object.
   mTimerEvent = Sim::postEvent(this, new qelSceneObjectTimerEvent(period), Sim::getCurrentTime() + period);
   callScript("onTimer");
}

// ---- Transform ------------------------------------------------------------------------------

void qelSceneObject::setPosition(const Point2F& position)
{
   mBody.setPosition(position);
   mBody.resetTickPositions();
}

void qelSceneObject::setRotation(F32 degrees)
{
   mBody.setRotation(degrees);
}

void qelSceneObject::setSize(const Point2F& size)
{
   mBody.setSize(size);
}

void qelSceneObject::setFlip(bool flipX, bool flipY)
{
   if (flipX == mFlipX && flipY == mFlipY)
      return;
   // Both flags are stored before the rebuild, so getFlipX() and getFlipY() already answer with
   // the new values.
   mFlipX = flipX;
   mFlipY = flipY;
   mBody.rebuildCollisionPolygon();
   mBody.setPosition(mBody.getPosition());   // the changed flag: quads follow
}

void qelSceneObject::setArea(const Point2F& a, const Point2F& b)
{
   // The corners may come in any order: (10,-5) and (-10,15) give min (-10,-5) and max (10,15),
   // hence centre (0,5) and size (20,20).
   const Point2F min(mathMin(a.x, b.x), mathMin(a.y, b.y));
   const Point2F max(mathMax(a.x, b.x), mathMax(a.y, b.y));
   setRotation(0.0f);
   setPosition(min + (max - min) * 0.5f);
   setSize(max - min);
}

void qelSceneObject::setLayer(S32 layer)
{
   if (layer < 0 || layer > 31)
   {
      Con::warnf("qelSceneObject::setLayer() - Invalid Layer '%d' (0-31).", layer);
      return;
   }
   mLayer = layer;
   // The range check above keeps the shift defined. Layer 3 gives mask 8, and mLayer and layerMask
   // must always change together.
   layerMask = 1u << layer;
   flagsChangedForContainer();
}

void qelSceneObject::setGraphGroup(S32 group)
{
   if (group < 0 || group > 31)
   {
      Con::warnf("qelSceneObject::setGroup() - Invalid Group '%d' (0-31).", group);
      return;
   }
   mGraphGroup = group;
   groupMask = 1u << group;
   flagsChangedForContainer();
}

bool qelSceneObject::getIsPointInObject(const Point2F& point)
{
   if (mBody.getCollisionDetection() == qelPhysics::DetectCustom)
      return false;
   Point2F normal;
   F32 time = 0.0f;
   // Passing the point as both ends makes a zero-length segment; the normal and time are
   // discarded.
   return mBody.castLine(point, point, normal, time);
}

// ---- Collision settings ------------------------------------------------------------------

void qelSceneObject::setCollisionActiveSend(bool on)
{
   // Permission is checked only when switching on; withdrawing it later does not clear a flag
   // already set.
   if (on && !mSendAllowed)
   {
      Con::warnf("qelSceneObject::setCollisionActive() - Send collision not allowed for this object! (%d).", getId());
      on = false;
   }
   mCollisionSend = on;
   refreshSendFlag();
}

void qelSceneObject::setCollisionActiveReceive(bool on)
{
   if (on && !mReceiveAllowed)
   {
      Con::warnf("qelSceneObject::setCollisionActive() - Receive collision not allowed for this object! (%d).",
                 getId());
      on = false;
   }
   // No refresh follows, because the container field mirrors only the send side.
   mCollisionReceive = on;
}

void qelSceneObject::setCollisionActive(bool send, bool receive)
{
   setCollisionActiveSend(send);
   setCollisionActiveReceive(receive);
}

void qelSceneObject::setCollisionSuppress(bool on)
{
   // mCollisionSend keeps its value, so lifting the suppression restores the earlier send setting.
   mCollisionSuppress = on;
   refreshSendFlag();
}

void qelSceneObject::setCollisionAgainst(const qelSceneObject* other, bool clearMasks)
{
   // Only this object's masks change. With group mask 1 and the other object in group 2 (mask 4),
   // the result is 5, or just 4 with clearMasks. The other object must not be null.
   if (clearMasks)
      setCollisionMasks(other->groupMask, other->layerMask);
   else
      setCollisionMasks(collisionGroups | other->groupMask, collisionLayers | other->layerMask);
}

void qelSceneObject::setCollisionPolyScale(const Point2F& scale)
{
   if (scale.x <= 0.0f || scale.y <= 0.0f)
   {
      Con::warnf("qelSceneObject::setCollisionPolyScale() - Collision Scales must be greater than zero! '%f,%f'.",
                 F64(scale.x), F64(scale.y));
      return;
   }
   if (scale.x > 1.0f || scale.y > 1.0f)
   {
      Con::warnf("qelSceneObject::setCollisionPolyScale() - Collision Scales cannot be greater than one! '%f,%f'.",
                 F64(scale.x), F64(scale.y));
      return;
   }
   mBody.setCollisionPolyScale(scale);
}

void qelSceneObject::setCollisionCircleScale(F32 scale)
{
   // Positive scales within mathIsZero's tolerance are refused too. Unlike the polygon scale there
   // is no upper limit.
   if (scale <= 0.0f || mathIsZero(scale))
   {
      Con::warnf("qelSceneObject::setCollisionCircleScale() - Collision scale must be greater than zero! '%f'.",
                 F64(scale));
      return;
   }
   mBody.setCollisionCircleScale(scale);
}

void qelSceneObject::setCollisionPolyPrimitive(U32 edges)
{
   if (edges == 0)
   {
      Con::warnf("qelSceneObject::setCollisionPolyPrimitive() - Invalid Polygon Edge Count '%d' (>1).", S32(edges));
      return;
   }
   if (edges > qelPhysics::MaxPolygonPoints)
   {
      Con::warnf("qelSceneObject::setCollisionPolyPrimitive() - Cannot generate a %d edged collision polygon.  "
                 "Maximum is %d!",
                 S32(edges), S32(qelPhysics::MaxPolygonPoints));
      return;
   }
   mBody.setCollisionPolyPrimitive(edges);
}

void qelSceneObject::setCollisionPolyCustom(U32 count, const Point2F* points)
{
   // All points are checked before the body is touched, so one bad point leaves the old polygon in
   // place. The negated test also rejects NaN.
   for (U32 i = 0; i < count; i++)
      if (!(points[i].x >= -1.0f && points[i].x <= 1.0f && points[i].y >= -1.0f && points[i].y <= 1.0f))
      {
         Con::warnf("qelSceneObject::setCollisionPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to +1! "
                    "'(%f,%f)'",
                    F64(points[i].x), F64(points[i].y));
         return;
      }
   mBody.setCollisionPolyCustom(count, points);
}

void qelSceneObject::setFriction(F32 friction)
{
   if (friction < 0.0f)
   {
      Con::warnf("qelSceneObject::setDynamicFriction() - Cannot have negative friction! (%f)", F64(friction));
      return;
   }
   mBody.setFriction(friction);
}

void qelSceneObject::setRestitution(F32 restitution)
{
   // Both ends of the range are accepted; the negated form refuses NaN as well.
   if (!(restitution >= 0.0f && restitution <= 1.0f))
   {
      Con::warnf("qelSceneObject::setRestitution() - Restitution must be in the range (0->1)! (%f)", F64(restitution));
      return;
   }
   mBody.setRestitution(restitution);
}

void qelSceneObject::setDensity(F32 density)
{
   if (density < 0.0f)
   {
      Con::warnf("qelSceneObject::setDensity() - Cannot have negative density! (%f)", F64(density));
      return;
   }
   mBody.setDensity(density);
}

void qelSceneObject::setDamping(F32 damping)
{
   if (damping < 0.0f)
   {
      Con::warnf("qelSceneObject::setDamping - Invalid Damping! (%f)", F64(damping));
      return;
   }
   mBody.setDamping(damping);
}

// ---- Motion ----------------------------------------------------------------------------------

Point2F qelSceneObject::polarVector(F32 angle, F32 magnitude)
{
   // Angle 0 gives (0,-magnitude) and 90 gives (magnitude,0). Whole turns drop out, so 450 acts as
   // 90, and the sign survives: -90 gives (-magnitude,0).
   const F32 radians = mathDegToRad(mathFmod(angle, 360.0f));
   return Point2F(mathSin(radians) * magnitude, -mathCos(radians) * magnitude);
}

void qelSceneObject::setLinearVelocityPolar(F32 angle, F32 speed)
{
   mBody.setLinearVelocity(polarVector(angle, speed));
}

void qelSceneObject::setConstantForcePolar(F32 angle, F32 magnitude, bool gravitic)
{
   // The gravitic flag goes on to the body unscaled, whereas setImpulseForce() applies the mass
   // itself.
   mBody.setConstantForce(polarVector(angle, magnitude), gravitic);
}

void qelSceneObject::setImpulseForce(const Point2F& impulse, bool gravitic)
{
   mBody.addImpulse(gravitic ? impulse * mBody.getMass() : impulse);
}

void qelSceneObject::setImpulseForcePolar(F32 angle, F32 magnitude, bool gravitic)
{
   setImpulseForce(polarVector(angle, magnitude), gravitic);
}

void qelSceneObject::setAutoMountRotation(F32 degreesPerSecond)
{
   mAutoMountRotation = degreesPerSecond;
   // A rate within mathIsZero's tolerance counts as off, though the value is still stored and
   // reported.
   mAutoMountRotationActive = !mathIsZero(degreesPerSecond);
}
