// qelSceneObject.h -- the base of everything in a 2D scene: body, layer and group, collision settings, world limits, mounting, lifetime and timer.
#pragma once

#include "components/behaviorComponent.h"
#include "console/objects/simObjectPtr.h"
#include "dgl/dglBlend.h"
#include "math/color.h"
#include "math/rect.h"
#include "scene2d/physics/qelPhysics.h"
#include "scene2d/qelSceneContainer.h"
#include "scene2d/qelSceneStats.h"

#include <memory>

class qelSceneGraph;
struct qelStreamLoadContext;
class InfiniteBitStream;
class qelSceneObjectDatablock;
class qelSceneObjectGroup;
class qelSceneViewer;

/// A scene object is binned by the scene container through its
/// qelContainerObject part, whose public fields are the one storage of the
/// values the container filters by (layer and group masks, collision masks,
/// visibility, the queued-for-delete flag); `enabled` mirrors the component
/// flag and `canSendCollision` is kept equal to canSendCollision().
///
/// Invariants: layer and graph group are 0..31 with one-bit masks to match;
/// an object is in at most one scene graph and, while in one, in its ring;
/// a mounted child sits in the ring after its parent (at mount time).
class qelSceneObject : public BehaviorComponent, public qelContainerObject, public qelPhysicsOwner
{
   typedef BehaviorComponent Parent;

public:
   DECLARE_CONOBJECT(qelSceneObject);
   static void initPersistFields();

   enum WorldLimitMode : S32
   {
      LimitOff = 0,
      LimitNull = 1,
      LimitRigid = 2,
      LimitBounce = 3,
      LimitClamp = 4,
      LimitSticky = 5,
      LimitKill = 6,
      LimitInvalid = 7,
   };
   static constexpr F32 MaxWorldLimitSize = 10000.0f;

   struct LinkPoint
   {
      S32 id = 0;
      S32 references = 0;
      Point2F localOffset;
      Point2F worldPosition;
   };
   struct MountChild
   {
      qelSceneObject* object;
      S32 count;
   };

   qelSceneObject();
   ~qelSceneObject() override;

   bool onAdd() override;
   void onRemove() override;
   bool deferBehaviors() override { return true; }
   /// While its scene steps, a deletion becomes a safe delete (next tick).
   bool deferDeletion() override;
   void setEnabled(bool enabled) override;

   // ---- Scene membership -----------------------------------------------------------
   qelSceneGraph* getSceneGraph() const { return mSceneGraph; }
   /// Only the scene graph sets this.  Virtual so that a kind can act when
   /// it leaves its scene (a particle effect waiting to delete itself).
   virtual void setSceneGraph(qelSceneGraph* graph);
   /// Queued for the next tick while in a scene, deleted at once outside one; a child ignores it.
   void safeDelete() override;
   bool getIsChild() const { return mIsChild; }
   void setIsChild(bool child) { mIsChild = child; }
   bool getSafeDeleteReady() const { return mSafeDeleteReady; }
   void setSafeDeleteReady(bool ready) { mSafeDeleteReady = ready; }
   bool isQueuedForDelete() const { return pendingDelete; }
   void setQueuedForDelete(bool queued) { pendingDelete = queued; flagsChangedForContainer(); }
   bool getInitialStepDone() const { return mInitialStepDone; }
   S32 getLayerOrderKey() const { return mLayerOrderKey; }
   void setLayerOrderKey(S32 key) { mLayerOrderKey = key; }
   /// Still registered, not deleted, and (when `graph` is given) in that scene.
   bool isAlive(const qelSceneGraph* graph = nullptr) const;

   bool isInRing() const { return mRingNext != this; }

   // ---- State ----------------------------------------------------------------------------
   void setVisible(bool on) { visible = on; flagsChangedForContainer(); }
   bool getVisible() const { return visible; }
   void setPaused(bool on) { mPaused = on; }
   bool getPaused() const { return mPaused; }
   void setLifetime(F32 seconds);
   F32 getLifetime() const { return mLifetime; }
   bool getLifetimeActive() const { return mLifetimeActive; }
   void setUpdateCallback(bool on);
   bool getUpdateCallback() const { return mUpdateCallback; }
   void setTimerOn(F32 periodMs);
   void setTimerOff();
   /// Run by the timer event: re-posts, then "onTimer".
   void processTimer(U32 period);

   // ---- Transform -----------------------------------------------------------------------
   virtual void setPosition(const Point2F& position);
   virtual void setRotation(F32 degrees);
   virtual void setSize(const Point2F& size);
   virtual void setFlip(bool flipX, bool flipY);
   void setFlipX(bool on) { setFlip(on, mFlipY); }
   void setFlipY(bool on) { setFlip(mFlipX, on); }
   bool getFlipX() const override { return mFlipX; }
   bool getFlipY() const override { return mFlipY; }
   /// Rotation 0, centre and size of the rectangle spanned by the corners.
   void setArea(const Point2F& a, const Point2F& b);
   const Point2F& getPosition() const { return mBody.getPosition(); }
   F32 getRotation() const { return mBody.getRotation(); }
   const Point2F& getSize() const { return mBody.getSize(); }
   void setSortPoint(const Point2F& point) { mSortPoint = point; }
   const Point2F& getSortPoint() const { return mSortPoint; }
   /// Refused with a message outside 0..31.
   void setLayer(S32 layer);
   S32 getLayer() const { return mLayer; }
   void setGraphGroup(S32 group);
   S32 getGraphGroup() const { return mGraphGroup; }
   /// Inside the object, by the body's segment test; false for CUSTOM detection.
   bool getIsPointInObject(const Point2F& point);

   // ---- Collision settings ------------------------------------------------------------
   void setCollisionActive(bool send, bool receive);
   void setCollisionActiveSend(bool on);
   void setCollisionActiveReceive(bool on);
   void setCollisionPhysics(bool send, bool receive) { mPhysicsSend = send; mPhysicsReceive = receive; }
   void setCollisionPhysicsSend(bool on) { mPhysicsSend = on; }
   void setCollisionPhysicsReceive(bool on) { mPhysicsReceive = on; }
   void setCollisionMasks(U32 groups, U32 layers) { collisionGroups = groups; collisionLayers = layers; }
   void setCollisionGroupMask(U32 mask) { collisionGroups = mask; }
   void setCollisionLayerMask(U32 mask) { collisionLayers = mask; }
   void setCollisionAgainst(const qelSceneObject* other, bool clearMasks);
   void setCollisionSuppress(bool on);
   void setCollisionCallback(bool on) { mCollisionCallback = on; }
   bool getCollisionCallback() const { return mCollisionCallback; }
   bool getCollisionSuppress() const { return mCollisionSuppress; }
   bool getCollisionActiveSendFlag() const { return mCollisionSend; }
   bool getCollisionActiveReceiveFlag() const { return mCollisionReceive; }
   bool getCollisionPhysicsSendFlag() const { return mPhysicsSend; }
   bool getCollisionPhysicsReceiveFlag() const { return mPhysicsReceive; }
   void setSendCollisionAllowed(bool on) { mSendAllowed = on; }
   void setReceiveCollisionAllowed(bool on) { mReceiveAllowed = on; }
   void setTrigger(bool on) { mIsTrigger = on; }
   bool getIsTrigger() const { return mIsTrigger; }
   void setCollisionPolyScale(const Point2F& scale);
   void setCollisionCircleScale(F32 scale);
   void setCollisionPolyPrimitive(U32 edges);
   virtual void setCollisionPolyCustom(U32 count, const Point2F* points);
   void setFriction(F32 friction);
   void setRestitution(F32 restitution);
   void setDensity(F32 density);
   void setDamping(F32 damping);

   bool canSendCollision() const { return mCollisionSend && !mCollisionSuppress; }
   bool canReceiveCollision() const { return mCollisionReceive && !mCollisionSuppress; }
   bool canSendPhysics() const { return mPhysicsSend && !mBody.getPhysicsSuppress(); }
   bool canReceivePhysics() const { return mPhysicsReceive && !mBody.getPhysicsSuppress(); }

   // ---- Motion ------------------------------------------------------------------------------
   void setLinearVelocityPolar(F32 angle, F32 speed);
   void setConstantForcePolar(F32 angle, F32 magnitude, bool gravitic);
   /// Gravitic impulses are scaled by the mass first.
   void setImpulseForce(const Point2F& impulse, bool gravitic);
   void setImpulseForcePolar(F32 angle, F32 magnitude, bool gravitic);
   static Point2F polarVector(F32 angle, F32 magnitude);
   qelPhysics& getBody() { return mBody; }
   const qelPhysics& getBody() const { return mBody; }

   // ---- Tick (qelSceneObjectTick.cpp) -------------------------------------------------
   virtual void stepForces(F32 sceneTime, F32 elapsed, qelSceneStats& stats);
   virtual void stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats);
   virtual void stepFinish(F32 sceneTime, F32 elapsed, qelSceneStats& stats);
   /// Whether the tick's finish pass has work for this object: "onUpdate" on, or a kind
   /// whose stepFinish does more (it answers true).  The graph skips the pass while none does.
   virtual bool needsFinishStep() const { return mUpdateCallback; }
   virtual void blendBetweenTicks(F32 fraction);
   /// Quads, clip and spatial rectangles and bins follow the body when it
   /// changed; link points always with `refreshLinkPoints`.
   virtual void updateSpatialBins(bool refreshLinkPoints);
   void computeWorldQuad(const Point2F& centre);
   void updateLinkPoints(const Point2F& centre);
   const Point2F* getWorldQuad() const { return mWorldQuad; }
   /// Min x, max x, min y, max y of the world quad.
   void getWorldBounds(F32 bounds[4]) const;
   const Point2F* getLocalQuad() const { return mLocalQuad; }
   const RectF& getWorldClipRect() const { return worldClipRect; }

   // ---- Collisions (qelSceneObjectCollision.cpp) ---------------------------------------
   virtual void moveWithCollisions(F32 elapsed, qelSceneStats& stats);
   virtual bool gatherCollisions(F32 elapsed, qelCollisionStatus& status, qelSceneStats& stats);
   virtual void dispatchCollision(qelCollisionStatus& status, qelSceneStats& stats);
   virtual void sendCollisionCallback(qelCollisionStatus& status);
   virtual void noteCollision(qelCollisionStatus& status) {}
   virtual Vector<qelPhysics*>& getCollisionBodies(const RectF& area);
   /// The earliest hit of a sweep over `elapsed`; nothing moves, no callback runs.
   virtual bool castCollision(F32 elapsed, qelCollisionStatus& out);
   /// Every hit of a sweep, sorted by time of impact, into `out`.
   virtual bool castCollisionList(F32 elapsed, Vector<qelCollisionStatus>& out);
   bool detectCustomCollision(F32 elapsed, qelCollisionStatus& status) override { return false; }
   void resolveCustomCollision(qelCollisionStatus& status) override { status.handled = true; }
   SimObject* getPhysicsScriptObject() override { return this; }

   // ---- World limits (qelSceneObjectWorldLimits.cpp) ------------------------------------
   void setWorldLimit(S32 mode, const Point2F& min, const Point2F& max, bool callback);
   void setWorldLimitMin(const Point2F& min);
   void setWorldLimitMax(const Point2F& max);
   void setDefaultWorldLimit();
   void checkWorldLimits(F32 elapsed);
   void respondWorldLimit(qelCollisionStatus& status, const char* side);
   S32 getWorldLimitMode() const { return mWorldLimitMode; }
   const Point2F& getWorldLimitMin() const { return mWorldLimitMin; }
   const Point2F& getWorldLimitMax() const { return mWorldLimitMax; }
   bool getWorldLimitCallback() const { return mWorldLimitCallback; }

   // ---- Link points and mounting (qelSceneObjectMount.cpp) -------------------------------
   S32 addLinkPoint(const Point2F& offset);
   bool setLinkPoint(S32 id, const Point2F& offset);
   void removeLinkPoint(S32 id);
   void removeAllLinkPoints();
   LinkPoint* findLinkPoint(S32 id);
   /// Empty for an object that never had one.
   const Vector<LinkPoint>& getLinkPoints() const;
   /// The link point id, or -1 with a message.
   S32 mount(qelSceneObject* parent, S32 linkId, F32 force, bool trackRotation, bool sendToMount, bool owned,
             bool inheritAttributes);
   S32 mountAtOffset(qelSceneObject* parent, const Point2F& offset, F32 force, bool trackRotation, bool sendToMount,
                     bool owned, bool inheritAttributes);
   bool dismount();
   bool isMounted() const { return mMountParent != nullptr; }
   bool isMountedRigid() const { return mMountParent && mathIsZero(mMountForce); }
   qelSceneObject* getMountParent() const { return mMountParent; }
   S32 getMountLinkId() const { return mExtras ? mExtras->mountLinkId : 0; }
   void updateMount(F32 elapsed);
   void interpolateMount(F32 fraction);
   virtual void onMountParentRemoved(qelSceneObject* parent);
   /// Tells every mounted child that this object leaves its scene; empties the list.
   void releaseMountChildren();
   const Vector<MountChild>& getMountChildren() const;
   void setMountRotation(F32 degrees) { mMountRotation = mathFmod(degrees, 360.0f); }
   F32 getMountRotation() const { return mMountRotation; }
   void setAutoMountRotation(F32 degreesPerSecond);
   F32 getAutoMountRotation() const { return mAutoMountRotation; }

   // ---- Config datablock, followed path and object group ----------------------------------
   // (config: qelSceneObjectDatablock.cpp; group: qelSceneObjectGroup.cpp)
   /// Leaves the old datablock's users; null or "" clears the config; a name
   /// that is no qelSceneObjectDatablock changes nothing more; otherwise the
   /// datablock's fields are applied through this object's field setters
   /// (values equal to the default datablock's are skipped), then its dynamic
   /// fields, and the object joins the datablock's users.
   void setConfigDatablock(const char* name);
   qelSceneObjectDatablock* getConfigDatablock() const;
   /// Set by a path object while this object follows it; cleared when the path goes.
   void setAttachedToPath(SimObject* path);
   SimObject* getAttachedToPath() const { return mExtras ? mExtras->attachedPath : nullptr; }
   /// The one object group holding this object, null when none (kept by the group).
   qelSceneObjectGroup* getSceneObjectGroup() const { return mExtras ? mExtras->objectGroup : nullptr; }
   void setSceneObjectGroup(qelSceneObjectGroup* group);

   // ---- Stream blocks, copies and script text (qelSceneObjectStream.cpp, qelSceneObjectCopy.cpp) ----
   // A record is the S32 serial id, then the "2DSO" block (with the body's
   // "2DPM" block inside), then each kind's own block: kinds override
   // saveStream and loadStream, call the base first and add their block.
   static constexpr S32 StreamVersion = 11;
   /// Writes nothing (and succeeds) when already written under `saveKey`.
   virtual bool saveStream(Stream& stream, U32 saveKey, S32 serialId);
   /// Nothing of the "2DSO" fields is applied before all of them and the
   /// body's block are read; values outside their tables refuse the record.
   virtual bool loadStream(Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion8(qelSceneObject& object, Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion9(qelSceneObject& object, Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion10(qelSceneObject& object, Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion11(qelSceneObject& object, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion8(qelSceneObject& object, Stream& stream, U32 saveKey, S32 serialId);
   static bool saveVersion9(qelSceneObject& object, Stream& stream, U32 saveKey, S32 serialId);
   static bool saveVersion10(qelSceneObject& object, Stream& stream, U32 saveKey, S32 serialId);
   static bool saveVersion11(qelSceneObject& object, Stream& stream, U32 saveKey, S32 serialId);
   /// The serial id this object was last saved or loaded with.
   S32 getSerialId() const { return mSerialId; }
   /// This object's own record (serial id and "2DSO" block, no kind's block)
   /// written into `kept`, so that a load that fails after replacing it can
   /// put it back with restoreRecord.  A mount is neither kept nor changed.
   bool keepRecord(InfiniteBitStream& kept);
   void restoreRecord(InfiniteBitStream& kept);

   /// Field by field into `object` (a scene object): transform, layer,
   /// collision, body, blending, link points, mount settings, dynamic fields,
   /// behaviors; joins this object's scene and gets "onAdd"/"onAddToScene".
   void copyTo(SimObject* object) override;
   /// This object becomes a copy of `source` through its stream record.
   virtual bool copy(qelSceneObject* source, bool copyFields);
   /// A new registered object of this class in this scene, or null.
   qelSceneObject* clone(bool copyFields);
   qelSceneObject* cloneWithBehaviors();
   /// One record (serial id 1, no class name) in a file; the save cannot be cut.
   bool saveCopy(const char* fileName);
   bool loadCopy(const char* fileName);
   bool shouldWriteField(StringTableEntry fieldName, const char* value) override;
   /// Records the mount as "mountToID" and writes the rotation relative to
   /// the parent; the live object is not changed.
   void writeFields(Stream& stream, U32 tabStop) override;
   /// Mounts to the ring member whose "mountID" equals this object's "mountToID".
   virtual void resolveMountAfterLoad();
   // ---- Drawing, debug overlays, mouse and attached controls (qelSceneObjectRender.cpp) --------
   enum DebugMode : U32
   {
      DebugBanner = 0,          ///< the scene window's banner; nothing drawn by the object
      DebugBoundingBoxes = 1,
      DebugLinkPoints = 2,
      DebugMount = 3,
      DebugWorldLimits = 4,
      DebugCollisionBounds = 5,
      DebugContactHistory = 6,
      DebugSortPoint = 7,
      DebugModeCount = 8,
   };
   /// GL blending as the object asks for it, before a kind draws.
   void applyBlendState() const;
   /// Blending off, colour white.
   static void resetBlendState();
   /// Kinds draw themselves, then call this for the debug overlays of the
   /// object's mask OR the scene's; leaves blending off.
   virtual void draw(const RectF& viewArea, const RectF& visibleArea);
   /// The script method `name` with the modifier bits, the world point and the click count.
   virtual void sendMouseCallback(const char* name, U8 modifiers, const Point2F& world, U8 clickCount);

   void setBlending(bool enabled, S32 srcFactor, S32 dstFactor);
   void setBlendingEnabled(bool on) { mBlendingEnabled = on; }
   bool getBlendingEnabled() const { return mBlendingEnabled; }
   void setSrcBlendFactor(S32 factor) { mSrcBlendFactor = factor; }
   void setDstBlendFactor(S32 factor) { mDstBlendFactor = factor; }
   S32 getSrcBlendFactor() const { return mSrcBlendFactor; }
   S32 getDstBlendFactor() const { return mDstBlendFactor; }
   void setBlendColour(const ColorF& colour) { mBlendColor = colour; }
   const ColorF& getBlendColour() const { return mBlendColor; }
   /// Blending, its factors and the blend colour, as the drawing layer takes them.
   DglBlend getBlend() const { return DglBlend{mBlendingEnabled, mSrcBlendFactor, mDstBlendFactor, mBlendColor}; }
   void setDebugMask(U32 mask) { mDebugMask = mask; }
   U32 getDebugMask() const { return mDebugMask; }
   void setSkipViewTest(bool on) { skipViewTest = on; }
   bool getSkipViewTest() const { return skipViewTest; }
   void setUseMouseEvents(bool on) { mUseMouseEvents = on; }
   bool getUseMouseEvents() const { return mUseMouseEvents; }
   /// The scene graph keeps the set; the flag mirrors membership.
   void setMouseLockedFlag(bool on) { mMouseLocked = on; }
   bool getMouseLocked() const { return mMouseLocked; }

   /// The window whose camera is mounted to this object (set by the window).
   void setCameraWindow(qelSceneViewer* window);
   qelSceneViewer* getCameraWindow() const { return mExtras ? mExtras->cameraWindow : nullptr; }
   /// `control` (a GuiControl) becomes a child of `window` and follows this
   /// object; with `sizeControl` it spans the object's on-screen bounds.
   void attachGui(SimObject* control, qelSceneViewer* window, bool sizeControl);
   /// The control stays where it is.
   void detachGui();
   /// Detaches (with a message) when the window no longer shows this scene.
   void updateAttachedGui();
   bool hasAttachedGui() const
   {
      return mExtras && !mExtras->attachedGui.isNull() && !mExtras->attachedWindow.isNull();
   }
   SimObject* getAttachedGui() const { return mExtras ? mExtras->attachedGui : nullptr; }
   /// Whether the object holds its rarely used part (link points, mounting,
   /// world-limit edges, attached control, camera window, path or group).
   bool hasExtras() const { return mExtras != nullptr; }

protected:
   /// Calls a script method on this object and tells whether the object
   /// survived it (it may be deleted or leave its scene inside).
   bool callScript(const char* method, S32 argc = 0, const char* a = nullptr, const char* b = nullptr);
   /// Tells the scene's container that the layer, group, enabled, visible or
   /// queued-for-delete value changed; false when the object is in no scene.
   bool flagsChangedForContainer();
   void refreshSendFlag() { qelContainerObject::canSendCollision = qelSceneObject::canSendCollision(); }

   // ---- The hot block: what the tick and the draw read of every object ----
   // A scene steps and draws tens of thousands of objects a frame, so what
   // those passes read (besides the container fields and the body's own
   // hot block, which follow right after) sits together in a few cache
   // lines; everything else comes after the body.  Within each part the
   // fields go from the widest to the narrowest, so no padding falls between.
   qelSceneGraph* mSceneGraph = nullptr;
   qelSceneObject* mMountParent = nullptr;
   S32 mLayer = 0;
   S32 mLayerOrderKey = 0;
   S32 mWorldLimitMode = LimitOff;
   U32 mDebugMask = 0;
   bool mPaused = false;
   bool mInitialStepDone = false;
   bool mSafeDeleteReady = true;
   bool mUpdateCallback = false;
   bool mLifetimeActive = false;
   bool mAutoMountRotationActive = false;
   bool mFlipX = false;
   bool mFlipY = false;
   bool mBlendingEnabled = true;
   bool mCollisionSend = false;
   bool mCollisionSuppress = false;
   bool mIsChild = false;
   S32 mSrcBlendFactor = 770;
   S32 mDstBlendFactor = 771;
   ColorF mBlendColor = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   Point2F mWorldQuad[4];
   U32 mTimerEvent = 0;

   qelPhysics mBody;

   // ---- Cold: read when a setting is on or the object moves ----
   Vector<qelPhysics*> mCollisionBodies;
   /// The four edge bodies of the world limit and their collision records,
   /// made the first time a limit is checked (kept apart: they are large).
   struct WorldLimitEdges
   {
      qelPhysics bodies[4];
      qelCollisionStatus status[4];
   };
   /// What most objects never use, made on first use and kept for the
   /// object's life.  Until it is made every value reads as its default.
   struct Extras
   {
      Extras() { linkRotation.setAngle(0.0f); }
      Vector<LinkPoint> linkPoints;
      /// The rotation the link points were last placed with.
      RotationMatrix2 linkRotation;
      /// This object's mount (while mounted) and the objects mounted to it.
      S32 mountLinkId = 0;
      F32 mountRotationOffset = 0.0f;
      Vector<MountChild> mountChildren;
      std::unique_ptr<WorldLimitEdges> limitEdges;
      qelSceneViewer* cameraWindow = nullptr;   ///< cleared by the window when it dismounts
      SimObjectPtr<SimObject> attachedGui;
      SimObjectPtr<SimObject> attachedWindow;   ///< the qelSceneViewer's own object
      qelSceneViewer* attachedViewer = nullptr; ///< valid while attachedWindow is set
      bool attachSizesControl = false;
      SimObjectPtr<SimObject> attachedPath;
      qelSceneObjectGroup* objectGroup = nullptr;   ///< kept by the group
   };
   std::unique_ptr<Extras> mExtras;
   Extras& extras();
   /// The edges, made and placed at the limit area on first use.
   WorldLimitEdges& limitEdges();
   void placeLimitEdges();

   bool saveVersion(Stream& stream, U32 saveKey, S32 serialId, S32 version);
   bool loadVersion(Stream& stream, const qelStreamLoadContext& context, S32 version);
   // Config datablock (the followed path and the object group are extras).
   SimObjectPtr<SimObject> mConfigDatablock;
   /// Always empty: the point-list fields read their own data ("LinkPoints"
   /// the link points, "CollisionPolyList" the body's polygon).
   Vector<Point2F> mLinkPointsText;

public:
   // Stepping ring links (owned by the scene graph).
   qelSceneObject* mRingNext;
   qelSceneObject* mRingPrev;

   // Mount settings, read and written by the script methods while mounted.
   Point2F mMountOffset;
   F32 mMountForce = 0.0f;

protected:
   Point2F mLocalQuad[4];
   Point2F mSortPoint;
   Point2F mWorldLimitMin;
   Point2F mWorldLimitMax;
   S32 mGraphGroup = 0;
   F32 mLifetime = 0.0f;
   F32 mMountRotation = 0.0f;
   F32 mAutoMountRotation = 0.0f;
   U32 mLastSaveKey = 1;   ///< the save pass that last wrote this object
   S32 mSerialId = 0;
   bool mSendAllowed = true;
   bool mReceiveAllowed = true;
   bool mIsTrigger = false;
   bool mWorldLimitCallback = false;
   bool mCollisionReceive = false;
   bool mPhysicsSend = true;
   bool mPhysicsReceive = true;
   bool mCollisionCallback = false;
   bool mUseMouseEvents = false;
   bool mMouseLocked = false;

public:
   bool mMountTrackRotation = true;
   bool mMountOwned = true;
   bool mMountInheritAttributes = true;
};
