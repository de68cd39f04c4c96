// qelCollisionMaterialDatablock.cpp -- the material datablock's fields and how a body takes them over.
#include "scene2d/physics/qelCollisionMaterialDatablock.h"

#include "scene2d/physics/qelPhysics.h"

// Exposes a shared set of material values to script as named datablock fields and pushes them into
// a physics body through its setters. The body receives copies of the numbers, so a field edited
// afterwards reaches a body at the next applyTo().
IMPLEMENT_CO_DATABLOCK(qelCollisionMaterialDatablock);

void qelCollisionMaterialDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("friction", TypeF32, Offset(mFriction, qelCollisionMaterialDatablock));
   addField("restitution", TypeF32, Offset(mRestitution, qelCollisionMaterialDatablock));
   addField("density", TypeF32, Offset(mDensity, qelCollisionMaterialDatablock));
   addField("mass", TypeF32, Offset(mMass, qelCollisionMaterialDatablock));
   addField("inertialmoment", TypeF32, Offset(mInertialMoment, qelCollisionMaterialDatablock));
   addField("forceScale", TypeF32, Offset(mForceScale, qelCollisionMaterialDatablock));
   addField("damping", TypeF32, Offset(mDamping, qelCollisionMaterialDatablock));
   addField("automassinertia", TypeBool, Offset(mAutoMassInertia, qelCollisionMaterialDatablock));
   addField("immovable", TypeBool, Offset(mImmovable, qelCollisionMaterialDatablock));
}

void qelCollisionMaterialDatablock::applyTo(qelPhysics& body) const
{
   body.setFriction(mFriction);
   body.setRestitution(mRestitution);
   body.setAutoMassInertia(mAutoMassInertia);
   body.setMass(mMass);
   body.setInertialMoment(mInertialMoment);
   // setDensity() recomputes mass and inertia when the body's auto flag is on, replacing the two
   // values just set. With the flag off it leaves them, so mMass and mInertialMoment stand.
   body.setDensity(mDensity);
   body.setForceScale(mForceScale);
   body.setDamping(mDamping);
   body.setImmovable(mImmovable);
}
