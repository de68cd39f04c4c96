// qelPhysics.h -- the motion and collision body of 2D scene objects: shape, mass, motion with limits, targets, tick positions.
#pragma once

#include "core/vector.h"
#include "math/point.h"
#include "scene2d/physics/qelCollisionStatus.h"
#include "scene2d/physics/qelPolygon.h"
#include "scene2d/qelNameTables.h"
#include "scene2d/rotationMatrix2.h"

#include <memory>

class SimObject;
class Stream;
struct qelStreamLoadContext;

/// What a body asks of the object that owns it.  Scene objects implement it;
/// bodies without an owner (picking bodies) use the defaults.
class qelPhysicsOwner
{
public:
   virtual ~qelPhysicsOwner() {}
   /// The script object that receives "onPositionTarget" and "onRotationTarget"; null for none.
   virtual SimObject* getPhysicsScriptObject() { return nullptr; }
   virtual bool getFlipX() const { return false; }
   virtual bool getFlipY() const { return false; }
   /// The CUSTOM detection mode: the object's own test (false: no collision).
   virtual bool detectCustomCollision(F32 elapsed, qelCollisionStatus& status) { return false; }
   /// The CUSTOM response mode.
   virtual void resolveCustomCollision(qelCollisionStatus& status) {}
   /// The KILL response: delete the object at the next fixed tick.
   virtual void safeDelete() {}
};

/// Every vertex turns the same way (collinear corners turn neither way).
bool physicsIsConvexPolygon(U32 count, const Point2F* points);

/// Units: world units, seconds, degrees and degrees per second.  Angles are
/// clockwise from up the screen; rotation stays in [0, 360).
///
/// Invariants: the scaled polygon has at most MaxPolygonPoints points and is
/// convex with counter-clockwise winding (positive cross products of
/// consecutive edges, y up); inverse mass and inertia are 0 exactly when the
/// value is zero within 0.0001; each "moving"/"active"/"pending" flag tells
/// whether its value is non-zero within 0.0001.
class qelPhysics
{
public:
   enum DetectionMode : S32
   {
      DetectFull = 0,
      DetectCircle = 1,
      DetectPolygon = 2,
      DetectCustom = 3,
      DetectInvalid = 4,   ///< what an unknown name maps to; refused by the setter
   };
   enum ResponseMode : S32
   {
      ResponseRigid = 1,
      ResponseBounce = 2,
      ResponseClamp = 3,
      ResponseSticky = 4,
      ResponseKill = 5,
      ResponseCustom = 6,
      ResponseInvalid = 7,
   };
   /// The most points a collision polygon may have: the collision tests size their tables by it.
   static constexpr U32 MaxPolygonPoints = 64;

   static const qelNameTable DetectionModes;   ///< "FULL" .. "CUSTOM"
   static const qelNameTable ResponseModes;    ///< "RIGID" .. "CUSTOM"
   static S32 detectionModeFromName(const char* name) { return DetectionModes.valueOf(name, DetectInvalid); }
   static const char* detectionModeToName(S32 mode) { return DetectionModes.nameOf(mode); }
   static S32 responseModeFromName(const char* name) { return ResponseModes.valueOf(name, ResponseInvalid); }
   static const char* responseModeToName(S32 mode) { return ResponseModes.nameOf(mode); }

   struct PositionTarget
   {
      bool active = false;
      Point2F target;
      bool autoStop = false;
      bool callback = false;
      bool snap = false;
      F32 margin = 0.0f;
   };
   struct RotationTarget
   {
      bool active = false;
      F32 target = 0.0f;
      bool autoStop = false;
      bool callback = false;
      bool snap = false;
      F32 margin = 0.0f;
   };

   qelPhysics();
   ~qelPhysics();
   qelPhysics(const qelPhysics&) = delete;
   qelPhysics& operator=(const qelPhysics&) = delete;

   /// Makes the body usable: owner and interned name stored, motion, forces,
   /// targets, position and rotation reset, friction 0.3, restitution 1,
   /// force scale 1, the 4-edge polygon.  Size, density, scales and modes keep their values.
   void initialise(qelPhysicsOwner* owner, const char* referenceName);
   bool isInitialised() const { return mInitialised; }

   // ---- Shape -------------------------------------------------------------------
   /// Each component zero (within 0.0001) or negative becomes 0.0002; circle and polygon follow.
   void setSize(const Point2F& size);
   void setCollisionCircleScale(F32 scale);
   void setCollisionCircleSuperscribed(bool superscribed);
   void setCollisionPolyScale(const Point2F& scale);
   /// A regular polygon of `edges` points (1: the centre, 4: the unit quad);
   /// more than 64 is refused with a message and changes nothing.
   void setCollisionPolyPrimitive(U32 edges);
   /// A convex polygon in unit coordinates, either winding.  More than 64
   /// points is refused with a message before anything changes; a polygon that
   /// is not convex, or of 3 or more points enclosing no area, or with a
   /// point that is not finite, is replaced by the quad with a message.
   void setCollisionPolyCustom(U32 count, const Point2F* points);
   /// Scaled polygon from the basis, the size, the polygon scale and the owner's flips; then mass and inertia.
   void rebuildCollisionPolygon();
   void updateCollisionCircle();
   /// With auto mass/inertia: mass = area x density, inertia about the body origin; 0 and 0 for density <= 0 or no points.
   void updateMassInertia();

   // ---- Modes and settings ----------------------------------------------------------------
   void setCollisionDetection(S32 mode);
   void setCollisionResponse(S32 mode);
   /// The two above for a mode's name; a name none of the modes has keeps the mode and warns, listing the names.
   void setCollisionDetectionByName(const char* name);
   void setCollisionResponseByName(const char* name);
   void setCollisionMaxIterations(U32 iterations) { mMaxIterations = iterations; }
   void setMinLinearVelocity(F32 speed) { mMinLinearSpeed = mathMin(mMaxLinearSpeed, speed); }
   void setMaxLinearVelocity(F32 speed) { mMaxLinearSpeed = mathMax(0.0f, speed); }
   void setMinAngularVelocity(F32 speed) { mMinAngularSpeed = mathMin(mMaxAngularSpeed, speed); }
   void setMaxAngularVelocity(F32 speed) { mMaxAngularSpeed = mathMax(0.0f, speed); }
   void setAutoRotation(F32 degreesPerSecond);
   void setForwardMovementOnly(bool on) { mForwardMovementOnly = on; }
   void setConstantForce(const Point2F& force, bool gravitic);
   void setForceScale(F32 scale) { mForceScale = scale; }
   void setFriction(F32 friction) { mFriction = friction; }
   void setRestitution(F32 restitution) { mRestitution = restitution; }
   void setDamping(F32 damping);
   void setDensity(F32 density);
   void setMass(F32 mass);
   void setInertialMoment(F32 inertia);
   void setAutoMassInertia(bool on) { mAutoMassInertia = on; }
   void setImmovable(bool on) { mImmovable = on; }
   /// True also puts the body at rest.
   void setPhysicsSuppress(bool on);
   void setContactHistoryEnabled(bool on) { mContactHistoryEnabled = on; }

   // ---- Placement ----------------------------------------------------------------
   /// Sets the changed flag; checks the position target unless inside its step.
   /// A position that is not finite is refused with a message.
   void setPosition(const Point2F& position);
   /// Wrapped into [0, 360), matrices rebuilt; checks the rotation target unless inside its step.
   void setRotation(F32 degrees);
   /// Arms the target; it is tested as the body moves, and where it stands
   /// at its next integration when it is not moving (never inside this call).
   void setPositionTarget(const Point2F& target, bool autoStop, bool callback, bool snap, F32 margin);
   /// As setPositionTarget, for the rotation.
   void setRotationTarget(F32 degrees, bool autoStop, bool callback, bool snap, F32 margin);
   void setPositionTargetOff()
   {
      if (mExtras)
         mExtras->positionTarget.active = false;
   }
   void setRotationTargetOff()
   {
      if (mExtras)
         mExtras->rotationTarget.active = false;
   }

   // ---- Motion -------------------------------------------------------------------
   /// Above the maximum speed the velocity is rescaled to it, below the minimum it becomes zero.
   void setLinearVelocity(const Point2F& velocity);
   void setAngularVelocity(F32 degreesPerSecond);
   /// The force accumulator; pending when not zero.
   void setForce(const Point2F& force);
   /// Nothing for an immovable body; scaled by the force scale.
   void addForce(const Point2F& force);
   void addImpulse(const Point2F& impulse);
   void integrateForces(F32 dt);
   void applyDamping(F32 dt);
   /// Rotation, then position, over dt (with the targets when active).  A
   /// body not turning tests its rotation target where it stands, and one
   /// not moving linearly its position target.
   void integrate(F32 dt);
   void stopMotion();
   void stopLinearMotion();
   void stopAngularMotion();
   void clearForces();
   void setAtRest() { stopMotion(); clearForces(); }

   /// Previous, current and render position all at the position.
   void resetTickPositions();
   /// Once per fixed tick after the move.
   void advanceTickPositions();
   /// render = current x (1 - f) + previous x f.
   void blendRenderPosition(F32 fraction);

   // ---- Collision (qelCollision.cpp, qelCollisionResponse.cpp) --------------------
   /// Whether this body (the source) touches status.dstPhysics while both move
   /// for `elapsed` seconds; fills the status.  Refuses negative time and
   /// bodies that are not initialised, with a warning.
   bool calculateCollision(F32 elapsed, qelCollisionStatus& status);
   /// The segment start..end against this body by its detection mode: the
   /// entry fraction (0..1) and the surface normal there.
   bool castLine(const Point2F& start, const Point2F& end, Point2F& normal, F32& time) const;

   /// Moves to the contact (or pushes an overlapping pair apart), runs the
   /// responses and records the contact; nothing unless the status collided.
   static void resolveCollision(qelCollisionStatus& status);
   /// Pushes an overlapping pair apart by 1.0001 x the deepest contact
   /// pair's offset, once: a receiving body that is not immovable takes all
   /// of it, or half when the other body moves too.
   static void separateContacts(qelCollisionStatus& status);
   static void moveToContact(qelCollisionStatus& status);
   static void resolveResponses(qelCollisionStatus& status);
   /// Two contact pairs become their midpoints.
   static void mergeContacts(qelCollisionStatus& status);
   /// Appends a copy to the contact history while it is enabled, unless a
   /// recorded contact lies within "$pref::QEL::contactHistoryChange" (0.5);
   /// at most "$pref::QEL::contactHistoryMax" (16) entries, oldest dropped.
   void recordContact(const qelCollisionStatus& status);

   // ---- Debug drawing ------------------------------------------------------------------
   /// Circle and/or polygon by detection mode, in the colour the caller set.
   void renderCollisionBounds() const;
   void renderContactHistory() const;

   // ---- Queries ---------------------------------------------------------------------
   bool isImmovable() const { return mImmovable || mathIsZero(mMass); }
   bool getChanged() const { return mChanged; }
   void clearChanged() { mChanged = false; }
   qelPhysicsOwner* getOwner() const { return mOwner; }
   const char* getReferenceName() const { return mReferenceName; }
   const qelPolygon& getBasisPolygon() const { return *mBasisPolygon; }
   const qelPolygon& getScaledPolygon() const { return mScaledPolygon; }
   U32 getCollisionMaxIterations() const { return mMaxIterations; }
   S32 getCollisionDetection() const { return mDetectionMode; }
   S32 getCollisionResponse() const { return mResponseMode; }
   bool getCollisionCircleSuperscribed() const { return mCircleSuperscribed; }
   bool getPhysicsSuppress() const { return mPhysicsSuppress; }
   const Point2F& getPosition() const { return mPosition; }
   const Point2F& getSize() const { return mSize; }
   Point2F getHalfSize() const { return mSize * 0.5f; }
   F32 getCollisionCircleScale() const { return mCircleScale; }
   F32 getCollisionCircleRadius() const { return mCircleRadius; }
   const Point2F& getCollisionPolyScale() const { return mPolyScale; }
   const Point2F& getConstantForce() const { return mConstantForce; }
   bool getConstantForceActive() const { return mConstantForceActive; }
   bool getGravitic() const { return mGravitic; }
   bool getForwardMovementOnly() const { return mForwardMovementOnly; }
   F32 getRotation() const { return mRotation; }
   F32 getAutoRotation() const { return mAutoRotation; }
   bool getAutoRotationActive() const { return mAutoRotationActive; }
   F32 getDensity() const { return mDensity; }
   F32 getMass() const { return mMass; }
   F32 getInertialMoment() const { return mInertia; }
   F32 getInverseMass() const { return mInverseMass; }
   F32 getInverseInertialMoment() const { return mInverseInertia; }
   F32 getFriction() const { return mFriction; }
   F32 getRestitution() const { return mRestitution; }
   F32 getForceScale() const { return mForceScale; }
   F32 getDamping() const { return mDamping; }
   bool getAutoMassInertia() const { return mAutoMassInertia; }
   bool getImmovableFlag() const { return mImmovable; }
   const Point2F& getPreviousTickPosition() const { return mPreviousTickPosition; }
   const Point2F& getCurrentTickPosition() const { return mCurrentTickPosition; }
   const Point2F& getRenderTickPosition() const { return mRenderTickPosition; }
   /// The last target set (inactive with default values before any).
   const PositionTarget& getPositionTarget() const;
   const RotationTarget& getRotationTarget() const;
   const Point2F& getLinearVelocity() const { return mLinearVelocity; }
   F32 getAngularVelocity() const { return mAngularVelocity; }
   F32 getMinLinearVelocity() const { return mMinLinearSpeed; }
   F32 getMaxLinearVelocity() const { return mMaxLinearSpeed; }
   F32 getMinAngularVelocity() const { return mMinAngularSpeed; }
   F32 getMaxAngularVelocity() const { return mMaxAngularSpeed; }
   const RotationMatrix2& getRotationMatrix() const { return mRotationMatrix; }
   RotationMatrix2 getInverseRotationMatrix() const { return mRotationMatrix.transposed(); }
   const Point2F& getForce() const { return mForce; }
   bool getForcePending() const { return mForcePending; }
   bool getLinearMoving() const { return mLinearMoving; }
   bool getAngularMoving() const { return mAngularMoving; }
   bool getDampingActive() const { return mDampingActive; }
   bool getContactHistoryEnabled() const { return mContactHistoryEnabled; }
   const Vector<qelCollisionStatus>& getContactHistory() const;
   void clearContactHistory()
   {
      if (mExtras)
         mExtras->contactHistory.clear();
   }
   /// Whether the body holds its rarely used part (targets, contact history).
   bool hasExtras() const { return mExtras != nullptr; }
   static const Point2F& zeroVector() { return Point2F::zero; }

   // ---- Stream block "2DPM" (qelPhysicsStream.cpp) ---------------------------------------
   // The body writes itself once per save pass (the pass key) and reads
   // versions 2 to 5; the layouts are drawn in qelPhysicsStream.cpp.
   static constexpr S32 StreamVersion = 5;
   bool saveStream(Stream& stream, U32 saveKey, S32 serialId);
   /// False, with the body unchanged, when the block is short or holds a
   /// value outside its tables (modes, more than MaxPolygonPoints points,
   /// polygon points outside -1..+1 or not finite).
   bool loadStream(Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion2(qelPhysics& body, Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion3(qelPhysics& body, Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion4(qelPhysics& body, Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion5(qelPhysics& body, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion2(qelPhysics& body, Stream& stream, U32 saveKey, S32 serialId);
   static bool saveVersion3(qelPhysics& body, Stream& stream, U32 saveKey, S32 serialId);
   static bool saveVersion4(qelPhysics& body, Stream& stream, U32 saveKey, S32 serialId);
   static bool saveVersion5(qelPhysics& body, Stream& stream, U32 saveKey, S32 serialId);
   void setReferenceName(const char* name);
   /// A basis polygon from a file: three or more points through
   /// setCollisionPolyCustom (convexity, winding), fewer stored as they are.
   void setBasisPolygon(U32 count, const Point2F* points);

private:
   // Scene objects register script fields directly on the body's storage.
   friend class qelSceneObject;

   void stepPositionTarget(F32 dt);
   void reachPositionTarget();
   void stepRotationTarget(F32 rate, F32 dt);
   void reachRotationTarget();
   void callOwnerScript(const char* method);
   /// The body's id text for messages: the owner's id, else its reference name.
   const char* describe() const;

   // What the tick and the draw read of every body, side by side at the front
   // (a scene steps tens of thousands of bodies a frame); the rest follows.
   bool mChanged = true;
   bool mPhysicsSuppress = false;
   bool mConstantForceActive = false;
   bool mAutoRotationActive = false;
   bool mDampingActive = false;
   bool mImmovable = false;
   bool mForcePending = false;
   bool mLinearMoving = false;
   bool mAngularMoving = false;
   bool mContactHistoryEnabled = false;
   bool mForwardMovementOnly = false;
   bool mInitialised = false;
   bool mInPositionTargetStep = false;
   bool mInRotationTargetStep = false;
   bool mCircleSuperscribed = true;
   bool mGravitic = false;
   F32 mRotation = 0.0f;
   Point2F mPosition;
   Point2F mPreviousTickPosition;
   Point2F mCurrentTickPosition;
   Point2F mRenderTickPosition;
   Point2F mLinearVelocity;
   F32 mAngularVelocity = 0.0f;
   RotationMatrix2 mRotationMatrix;
   Point2F mSize = Point2F(10.0f, 10.0f);

   qelPhysicsOwner* mOwner = nullptr;
   const char* mReferenceName;
   /// The shape in unit coordinates: one shared polygon while it is empty
   /// or the unit quad (nearly every body), else one of the body's own.
   qelPolygon* mBasisPolygon;
   qelPolygon mScaledPolygon;
   U32 mMaxIterations = 1;
   S32 mDetectionMode = DetectPolygon;
   S32 mResponseMode = ResponseClamp;
   F32 mCircleScale = 1.0f;
   Point2F mPolyScale = Point2F(1.0f, 1.0f);
   Point2F mConstantForce;
   F32 mAutoRotation = 0.0f;
   F32 mDensity = 0.01f;
   F32 mMass = 1.0f;
   F32 mInertia = 16.6f;
   F32 mFriction = 0.3f;
   F32 mRestitution = 1.0f;
   F32 mForceScale = 1.0f;
   F32 mDamping = 0.0f;
   F32 mMinLinearSpeed = 0.0f;
   F32 mMaxLinearSpeed = 10000.0f;
   F32 mMinAngularSpeed = 0.0f;
   F32 mMaxAngularSpeed = 10000.0f;
   Point2F mForce;
   F32 mInverseMass = 1.0f;
   F32 mInverseInertia = 1.0f / 16.6f;
   F32 mCircleRadius = 0.0f;
   U32 mLastSaveKey = 1;   ///< the save pass that last wrote this body
   bool mAutoMassInertia = true;
   /// What few bodies use, made on first use (a target set, a contact
   /// recorded) and kept for the body's life; until then the targets read
   /// as inactive defaults and the history as empty.
   struct Extras
   {
      PositionTarget positionTarget;
      RotationTarget rotationTarget;
      Vector<qelCollisionStatus> contactHistory;
   };
   std::unique_ptr<Extras> mExtras;
   Extras& extras();
   /// The basis polygon sized to `count` points for the caller to write: the
   /// body's own (made now if shared), or the shared empty one for 0.
   qelPolygon& ownBasisPolygon(U32 count);
   /// The basis becomes a shared polygon; an own one is freed.
   void shareBasisPolygon(qelPolygon& shared);
   bool ownsBasisPolygon() const;
};
