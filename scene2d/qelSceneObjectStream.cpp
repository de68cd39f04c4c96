// qelSceneObjectStream.cpp -- the scene object's "2DSO" block: version 11 written, versions 8 to 11 read.
//
// A record is the S32 serial id followed by the block.  Version 11, offsets
// from the block id:
//
//   | offset | type      | value                                                  |
//   |--------|-----------|--------------------------------------------------------|
//   | 8      | flag x4   | initial step done, Enabled, Paused, Visible            |
//   | 12     | F32       | MountRotation                                          |
//   | 16     | flag x2   | FlipX, FlipY                                           |
//   | 18     | F32 x2    | SortPoint                                              |
//   | 26     | S32 x2    | Layer, GraphGroup                                      |
//   | 34     | F32       | Lifetime (seconds left)                                |
//   | 38     | S32       | WorldLimitMode                                         |
//   | 42     | F32 x4    | WorldLimitMin, WorldLimitMax                           |
//   | 58     | flag      | WorldLimitCallback                                     |
//   | 59     | F32       | AutoMountRotation                                      |
//   | 63     | flag x4   | collision active send/receive, physics send/receive    |
//   | 67     | U32 x2    | CollisionLayers, CollisionGroups                       |
//   | 75     | flag x3   | CollisionCallback, collision suppress, BlendingEnabled |
//   | 78     | S32 x2    | SrcBlendFactor, DstBlendFactor (GL values)             |
//   | 86     | 4 bytes   | BlendColor                                             |
//   | 90     | S32       | layer order key                                        |
//   | 94     | flag      | UseMouseEvents                                         |
//   | 95     | block     | the body's "2DPM" block                                |
//   | after  | flag      | mounted; when set: S32 parent serial id, F32 x2 offset, |
//   |        |           | F32 force, flag track rotation, F32 rotation offset,   |
//   |        |           | flag owned, flag inherit attributes                    |
//
// Version 10 leaves out SortPoint; 9 also Paused; 8 also UseMouseEvents and
// the mount rotation offset.
#include "scene2d/qelSceneObject.h"

#include "core/bitStream.h"
#include "core/memStream.h"
#include "scene2d/qelNameTables.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelStreamBlocks.h"

#include <cstring>

namespace
{
   const char* const SceneObjectClassName = "qelSceneObject";
   constexpr S32 SceneObjectBlockId = qelBlockId("2DSO");

   /// The fixed values of every version, read before anything is applied.
   struct Record
   {
      bool initialStepDone = false, enabled = true, paused = false, visible = true;
      F32 mountRotation = 0.0f;
      bool flipX = false, flipY = false;
      Point2F sortPoint;
      S32 layer = 0, graphGroup = 0;
      F32 lifetime = 0.0f;
      S32 worldLimitMode = 0;
      Point2F worldLimitMin, worldLimitMax;
      bool worldLimitCallback = false;
      F32 autoMountRotation = 0.0f;
      bool activeSend = false, activeReceive = false, physicsSend = false, physicsReceive = false;
      U32 collisionLayers = 0, collisionGroups = 0;
      bool collisionCallback = false, collisionSuppress = false, blendingEnabled = true;
      S32 srcBlend = 0, dstBlend = 0;
      ColorF blendColor;
      S32 layerOrderKey = 0;
      bool useMouseEvents = false;
   };

   struct Mount
   {
      S32 parentSerialId = 0;
      Point2F offset;
      F32 force = 0.0f;
      bool trackRotation = false;
      F32 rotationOffset = 0.0f;
      bool owned = false, inheritAttributes = false;
   };

   /// The fixed fields of one version in file order, read or written by `io`.
   template <class IO>
   bool transferFields(IO& io, Record& r, S32 version)
   {
      if (!(io.flag(r.initialStepDone) && io.flag(r.enabled)))
         return false;
      if (version >= 10 && !io.flag(r.paused))
         return false;
      if (!(io.flag(r.visible) && io.f32(r.mountRotation) && io.flag(r.flipX) && io.flag(r.flipY)))
         return false;
      if (version >= 11 && !io.point(r.sortPoint))
         return false;
      if (!(io.s32(r.layer) && io.s32(r.graphGroup) && io.f32(r.lifetime) && io.s32(r.worldLimitMode) &&
            io.point(r.worldLimitMin) && io.point(r.worldLimitMax) && io.flag(r.worldLimitCallback) &&
            io.f32(r.autoMountRotation) && io.flag(r.activeSend) && io.flag(r.activeReceive) &&
            io.flag(r.physicsSend) && io.flag(r.physicsReceive) && io.u32(r.collisionLayers) &&
            io.u32(r.collisionGroups) && io.flag(r.collisionCallback) && io.flag(r.collisionSuppress) &&
            io.flag(r.blendingEnabled) && io.s32(r.srcBlend) && io.s32(r.dstBlend) && io.color(r.blendColor) &&
            io.s32(r.layerOrderKey)))
         return false;
      return version < 9 || io.flag(r.useMouseEvents);
   }

   template <class IO>
   bool transferMount(IO& io, Mount& m, S32 version)
   {
      if (!(io.s32(m.parentSerialId) && io.point(m.offset) && io.f32(m.force) && io.flag(m.trackRotation)))
         return false;
      if (version >= 9 && !io.f32(m.rotationOffset))
         return false;
      return io.flag(m.owned) && io.flag(m.inheritAttributes);
   }

   /// What a file may get wrong in the fixed fields; a message names the first fault.
   bool checkRecord(const Record& r)
   {
      const char* fault = nullptr;
      S32 value = 0;
      if (U32(r.layer) >= 32)
         fault = "Layer", value = r.layer;
      else if (U32(r.graphGroup) >= 32)
         fault = "GraphGroup", value = r.graphGroup;
      else if (!qelWorldLimitModeToName(r.worldLimitMode)[0])
         fault = "WorldLimitMode", value = r.worldLimitMode;
      else if (!qelSrcBlendFactorToName(r.srcBlend)[0])
         fault = "SrcBlendFactor", value = r.srcBlend;
      else if (!qelDstBlendFactorToName(r.dstBlend)[0])
         fault = "DstBlendFactor", value = r.dstBlend;
      if (!fault)
         return true;
      Con::warnf("qelSceneObject::loadStream() - Invalid %s (%d)!", fault, value);
      return false;
   }

   const qelStreamVersionEntry<qelSceneObject> SceneObjectVersions[] = {
      { 8, true, &qelSceneObject::loadVersion8, &qelSceneObject::saveVersion8 },
      { 9, false, &qelSceneObject::loadVersion9, &qelSceneObject::saveVersion9 },
      { 10, false, &qelSceneObject::loadVersion10, &qelSceneObject::saveVersion10 },
      { 11, false, &qelSceneObject::loadVersion11, &qelSceneObject::saveVersion11 },
   };

   qelSceneObject* findBySerialId(const qelStreamLoadContext& context, S32 serialId)
   {
      if (!context.loaded)
         return nullptr;
      for (U32 i = 0; i < context.loaded->size(); i++)
         if ((*context.loaded)[i]->getSerialId() == serialId)
            return (*context.loaded)[i];
      return nullptr;
   }
}

bool qelSceneObject::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   if (saveKey == mLastSaveKey)
      return true;
   mLastSaveKey = saveKey;
   mSerialId = serialId;
   if (!stream.writeS32(serialId))
      return false;
   return qelSaveStreamBlock(SceneObjectClassName, SceneObjectBlockId, StreamVersion, SceneObjectVersions, *this,
                             stream, saveKey, serialId);
}

bool qelSceneObject::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   if (!stream.readS32(&mSerialId))
      return false;
   return qelLoadStreamBlock(SceneObjectClassName, SceneObjectBlockId, SceneObjectVersions, *this, stream, context);
}

bool qelSceneObject::keepRecord(InfiniteBitStream& kept)
{
   // A key of the scene's own save passes, so that no later save mistakes
   // this object for one it already wrote.
   const U32 key = mSceneGraph ? mSceneGraph->nextSaveKey() : mLastSaveKey + 1;
   Stream& out = kept;
   return qelSceneObject::saveStream(out, key, mSerialId) && !kept.hasError();
}

void qelSceneObject::restoreRecord(InfiniteBitStream& kept)
{
   // A load that stopped before this object's record changed nothing here,
   // and the setters need not run again.
   InfiniteBitStream now;
   if (keepRecord(now) && now.getPosition() == kept.getPosition() &&
       std::memcmp(now.getBuffer(), kept.getBuffer(), kept.getPosition()) == 0)
      return;
   MemStream in(kept.getPosition(), kept.getBuffer(), true, false);
   qelStreamLoadContext context;
   context.graph = mSceneGraph;
   context.keepLayerOrderKey = true;
   qelSceneObject::loadStream(in, context);
}

bool qelSceneObject::saveVersion(Stream& stream, U32 saveKey, S32 serialId, S32 version)
{
   Record r;
   r.initialStepDone = mInitialStepDone;
   r.enabled = isEnabled();
   r.paused = mPaused;
   r.visible = visible;
   r.mountRotation = mMountRotation;
   r.flipX = mFlipX;
   r.flipY = mFlipY;
   r.sortPoint = mSortPoint;
   r.layer = mLayer;
   r.graphGroup = mGraphGroup;
   r.lifetime = mLifetime;
   r.worldLimitMode = mWorldLimitMode;
   r.worldLimitMin = mWorldLimitMin;
   r.worldLimitMax = mWorldLimitMax;
   r.worldLimitCallback = mWorldLimitCallback;
   r.autoMountRotation = mAutoMountRotation;
   r.activeSend = mCollisionSend;
   r.activeReceive = mCollisionReceive;
   r.physicsSend = mPhysicsSend;
   r.physicsReceive = mPhysicsReceive;
   r.collisionLayers = collisionLayers;
   r.collisionGroups = collisionGroups;
   r.collisionCallback = mCollisionCallback;
   r.collisionSuppress = mCollisionSuppress;
   r.blendingEnabled = mBlendingEnabled;
   r.srcBlend = mSrcBlendFactor;
   r.dstBlend = mDstBlendFactor;
   r.blendColor = mBlendColor;
   r.layerOrderKey = mLayerOrderKey;
   r.useMouseEvents = mUseMouseEvents;
   qelStreamWriter writer{ stream };
   if (!transferFields(writer, r, version) || !mBody.saveStream(stream, saveKey, serialId))
      return false;
   if (!stream.writeBool(mMountParent != nullptr))
      return false;
   if (!mMountParent)
      return true;
   Mount m;
   m.parentSerialId = mMountParent->mSerialId;
   m.offset = mMountOffset;
   m.force = mMountForce;
   m.trackRotation = mMountTrackRotation;
   m.rotationOffset = mExtras->mountRotationOffset;   // a mounted object holds its extras
   m.owned = mMountOwned;
   m.inheritAttributes = mMountInheritAttributes;
   return transferMount(writer, m, version);
}

bool qelSceneObject::loadVersion(Stream& stream, const qelStreamLoadContext& context, S32 version)
{
   qelStreamReader reader{ stream };
   Record r;
   if (!transferFields(reader, r, version) || !checkRecord(r) || !mBody.loadStream(stream, context))
      return false;
   mInitialStepDone = r.initialStepDone;
   setEnabled(r.enabled);
   if (version >= 10)
      setPaused(r.paused);
   setVisible(r.visible);
   setMountRotation(r.mountRotation);
   setFlip(r.flipX, r.flipY);
   if (version >= 11)
      setSortPoint(r.sortPoint);
   setLayer(r.layer);
   setGraphGroup(r.graphGroup);
   setLifetime(r.lifetime);
   setWorldLimit(r.worldLimitMode, r.worldLimitMin, r.worldLimitMax, r.worldLimitCallback);
   setAutoMountRotation(r.autoMountRotation);
   setCollisionActive(r.activeSend, r.activeReceive);
   setCollisionPhysics(r.physicsSend, r.physicsReceive);
   setCollisionMasks(r.collisionGroups, r.collisionLayers);
   setCollisionCallback(r.collisionCallback);
   setCollisionSuppress(r.collisionSuppress);
   mBlendingEnabled = r.blendingEnabled;
   mSrcBlendFactor = r.srcBlend;
   mDstBlendFactor = r.dstBlend;
   mBlendColor = r.blendColor;
   if (!context.keepLayerOrderKey)
      mLayerOrderKey = r.layerOrderKey;
   if (version >= 9)
      mUseMouseEvents = r.useMouseEvents;

   bool mounted = false;
   if (!stream.readBool(&mounted))
      return false;
   if (!mounted)
   {
      updateSpatialBins(true);
      return true;
   }
   Mount m;
   if (!transferMount(reader, m, version))
      return false;
   qelSceneObject* parent = findBySerialId(context, m.parentSerialId);
   if (!parent)
      return true;
   // Mounting moves a child right behind its parent in the ring; a loaded
   // scene keeps the order it was saved in (parents come first already), so
   // that saving it again writes the same file.
   qelSceneObject* prev = mRingPrev;
   qelSceneObject* next = mRingNext;
   if (mountAtOffset(parent, m.offset, m.force, m.trackRotation, false, m.owned, m.inheritAttributes) == -1)
      return false;
   // The mount takes the body's rotation as its offset; the stored offset
   // goes in afterwards so that the body keeps the rotation it was saved with
   // (the next mount update derives the same one from the parent).
   if (version >= 9)
      mExtras->mountRotationOffset = m.rotationOffset;
   if (isInRing() && mRingPrev != prev && prev->mRingNext == next)
   {
      mRingPrev->mRingNext = mRingNext;
      mRingNext->mRingPrev = mRingPrev;
      mRingPrev = prev;
      mRingNext = next;
      prev->mRingNext = this;
      next->mRingPrev = this;
      if (mSceneGraph)
         mSceneGraph->ringChanged();
   }
   updateSpatialBins(true);
   return true;
}

bool qelSceneObject::saveVersion8(qelSceneObject& o, Stream& s, U32 key, S32 serial) { return o.saveVersion(s, key, serial, 8); }
bool qelSceneObject::saveVersion9(qelSceneObject& o, Stream& s, U32 key, S32 serial) { return o.saveVersion(s, key, serial, 9); }
bool qelSceneObject::saveVersion10(qelSceneObject& o, Stream& s, U32 key, S32 serial) { return o.saveVersion(s, key, serial, 10); }
bool qelSceneObject::saveVersion11(qelSceneObject& o, Stream& s, U32 key, S32 serial) { return o.saveVersion(s, key, serial, 11); }
bool qelSceneObject::loadVersion8(qelSceneObject& o, Stream& s, const qelStreamLoadContext& c) { return o.loadVersion(s, c, 8); }
bool qelSceneObject::loadVersion9(qelSceneObject& o, Stream& s, const qelStreamLoadContext& c) { return o.loadVersion(s, c, 9); }
bool qelSceneObject::loadVersion10(qelSceneObject& o, Stream& s, const qelStreamLoadContext& c) { return o.loadVersion(s, c, 10); }
bool qelSceneObject::loadVersion11(qelSceneObject& o, Stream& s, const qelStreamLoadContext& c) { return o.loadVersion(s, c, 11); }
