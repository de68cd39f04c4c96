// qelSceneObjectDatablock.h -- the config datablock of scene objects: initial values for the persistent fields, and its users.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "console/objects/simSet.h"
#include "core/vector.h"
#include "math/color.h"
#include "math/point.h"
#include "scene2d/qelBaseDatablock.h"

/// Its fields carry the names of the scene object's persistent fields; a
/// scene object's `setConfigDatablock` copies them over as text, through the
/// object's own field setters.  Mode and blend-factor fields hold their names
/// as text, as scripts write them.  The fields every object has ("class",
/// "superclass", "parentGroup", ...) describe the datablock and are never
/// copied.
///
/// The user set holds the scene objects that currently use this datablock as
/// their config; it is never registered and does not own them.
class qelSceneObjectDatablock : public qelBaseDatablock
{
   typedef qelBaseDatablock Parent;

public:
   DECLARE_CONOBJECT(qelSceneObjectDatablock);
   static void initPersistFields();

   qelSceneObjectDatablock();
   void onRemove() override;

   SimSet& getUsers() { return mUsers; }

   /// The default that `setConfigDatablock` and field writing compare with; null when none.
   static qelSceneObjectDatablock* getDefault();
   static void setDefault(qelSceneObjectDatablock* datablock);

   bool mUseMouseEvents = false;
   bool mEnabled = true;
   bool mPaused = false;
   bool mVisible = true;
   F32 mLifetime = 0.0f;
   Point2F mPosition = Point2F(0.0f, 0.0f);
   Point2F mSize = Point2F(10.0f, 10.0f);
   F32 mRotation = 0.0f;
   F32 mAutoRotation = 0.0f;
   bool mFlipX = false;
   bool mFlipY = false;
   Point2F mSortPoint = Point2F(0.0f, 0.0f);
   S32 mLayer = 0;
   S32 mGraphGroup = 0;
   F32 mMountRotation = 0.0f;
   F32 mAutoMountRotation = 0.0f;
   const char* mWorldLimitMode;
   Point2F mWorldLimitMin = Point2F(0.0f, 0.0f);
   Point2F mWorldLimitMax = Point2F(0.0f, 0.0f);
   bool mWorldLimitCallback = false;
   bool mCollisionActiveSend = false;
   bool mCollisionActiveReceive = false;
   bool mCollisionPhysicsSend = true;
   bool mCollisionPhysicsReceive = true;
   S32 mCollisionGroups = -1;
   S32 mCollisionLayers = -1;
   bool mCollisionCallback = false;
   Point2F mCollisionPolyScale = Point2F(1.0f, 1.0f);
   F32 mCollisionCircleScale = 1.0f;
   S32 mCollisionMaxIterations = 1;
   const char* mCollisionDetectionMode;
   const char* mCollisionResponseMode;
   bool mCollisionCircleSuperscribed = true;
   Vector<Point2F> mCollisionPolyList;
   bool mBlendingEnabled = true;
   const char* mSrcBlendFactor;
   const char* mDstBlendFactor;
   ColorF mBlendColor = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   Point2F mConstantForce = Point2F(0.0f, 0.0f);
   bool mConstantForceGravitic = false;
   F32 mForceScale = 1.0f;
   bool mImmovable = false;
   bool mForwardOnly = false;
   bool mAutoMassInertia = true;
   F32 mMass = 1.0f;
   F32 mInertia = 16.6f;
   F32 mDensity = 0.01f;
   F32 mFriction = 0.3f;
   F32 mRestitution = 1.0f;
   F32 mDamping = 0.0f;
   Point2F mLinearVelocity = Point2F(0.0f, 0.0f);
   F32 mAngularVelocity = 0.0f;
   F32 mMinLinearVelocity = 0.0f;
   F32 mMaxLinearVelocity = 10000.0f;
   F32 mMinAngularVelocity = 0.0f;
   F32 mMaxAngularVelocity = 10000.0f;
   Vector<Point2F> mLinkPoints;
   Point2F mMountOffset = Point2F(0.0f, 0.0f);
   F32 mMountForce = 0.0f;
   bool mMountTrackRotation = true;
   bool mMountOwned = true;
   bool mMountInheritAttributes = true;

private:
   SimSet mUsers;
};
