// qelCollisionMaterialDatablock.h -- a named, reusable set of physical material values for bodies.
#pragma once

#include "scene2d/qelBaseDatablock.h"

class qelPhysics;

class qelCollisionMaterialDatablock : public qelBaseDatablock
{
   typedef qelBaseDatablock Parent;

public:
   DECLARE_CONOBJECT(qelCollisionMaterialDatablock);
   static void initPersistFields();

   /// Copies the values into a body in this order: friction, restitution,
   /// auto mass/inertia, mass, inertia, density, force scale, damping,
   /// immovable.  Density comes after mass and inertia, so with auto
   /// mass/inertia on the body's own polygon decides them.
   void applyTo(qelPhysics& body) const;

   F32 mFriction = 0.3f;
   F32 mRestitution = 1.0f;
   F32 mDensity = 0.01f;
   F32 mMass = 1.0f;
   F32 mInertialMoment = 16.6f;
   F32 mForceScale = 1.0f;
   F32 mDamping = 0.0f;
   bool mAutoMassInertia = true;
   bool mImmovable = false;
};
