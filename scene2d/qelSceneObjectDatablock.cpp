// qelSceneObjectDatablock.cpp -- the config datablock's fields, the default datablock, and how a scene object takes a config.
#include "scene2d/qelSceneObjectDatablock.h"

#include "bindings/math/mathTypes.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "scene2d/point2FListType.h"
#include "scene2d/qelSceneObject.h"

#include <string>

// Copies a named datablock's settings onto a scene object as text and records which objects use
// it. setConfigDatablock walks the object's field list, reads the values by name from the
// datablock, drops those equal to the default datablock's and writes the rest through
// setDataField. Dynamic fields follow, then the object joins the datablock's user set. The
// object's pointer and its membership in that set describe one relation, so code that changes one
// must change the other.
IMPLEMENT_CO_DATABLOCK(qelSceneObjectDatablock);

namespace
{
   // Built on the first call, so it exists however early another static initialiser asks for it.
   // It starts null, which stands for no default.
   SimObjectPtr<qelSceneObjectDatablock>& defaultDatablock()
   {
      static SimObjectPtr<qelSceneObjectDatablock> datablock;
      return datablock;
   }
}

// The names are interned because the members are bare pointers: the table's text outlives the
// datablock, and no destructor has to free it.
qelSceneObjectDatablock::qelSceneObjectDatablock()
   : mWorldLimitMode(StringTable::insert("OFF")),
     mCollisionDetectionMode(StringTable::insert("POLYGON")),
     mCollisionResponseMode(StringTable::insert("CLAMP")),
     mSrcBlendFactor(StringTable::insert("SRC_ALPHA")),
     mDstBlendFactor(StringTable::insert("ONE_MINUS_SRC_ALPHA"))
{
   mCollisionPolyList.pushBack(Point2F(-1.0f, -1.0f));
   mCollisionPolyList.pushBack(Point2F(1.0f, -1.0f));
   mCollisionPolyList.pushBack(Point2F(1.0f, 1.0f));
   mCollisionPolyList.pushBack(Point2F(-1.0f, 1.0f));
}

void qelSceneObjectDatablock::initPersistFields()
{
   Parent::initPersistFields();
   typedef qelSceneObjectDatablock T;
   // These names must match the ones the scene object registers, since values are looked up by the
   // object's field name. A name that differs is not asked for, and its value does not reach the
   // object.
   addField("UseMouseEvents", TypeBool, Offset(mUseMouseEvents, T));
   addField("Enabled", TypeBool, Offset(mEnabled, T));
   addField("Paused", TypeBool, Offset(mPaused, T));
   addField("Visible", TypeBool, Offset(mVisible, T));
   addField("Lifetime", TypeF32, Offset(mLifetime, T));
   addField("Position", TypePoint2F, Offset(mPosition, T));
   addField("Size", TypePoint2F, Offset(mSize, T));
   addField("Rotation", TypeF32, Offset(mRotation, T));
   addField("AutoRotation", TypeF32, Offset(mAutoRotation, T));
   addField("FlipX", TypeBool, Offset(mFlipX, T));
   addField("FlipY", TypeBool, Offset(mFlipY, T));
   addField("SortPoint", TypePoint2F, Offset(mSortPoint, T));
   addField("Layer", TypeS32, Offset(mLayer, T));
   addField("GraphGroup", TypeS32, Offset(mGraphGroup, T));
   addField("MountRotation", TypeF32, Offset(mMountRotation, T));
   addField("AutoMountRotation", TypeF32, Offset(mAutoMountRotation, T));
   addField("WorldLimitMode", TypeString, Offset(mWorldLimitMode, T));
   addField("WorldLimitMin", TypePoint2F, Offset(mWorldLimitMin, T));
   addField("WorldLimitMax", TypePoint2F, Offset(mWorldLimitMax, T));
   addField("WorldLimitCallback", TypeBool, Offset(mWorldLimitCallback, T));
   addField("CollisionActiveSend", TypeBool, Offset(mCollisionActiveSend, T));
   addField("CollisionActiveReceive", TypeBool, Offset(mCollisionActiveReceive, T));
   addField("CollisionPhysicsSend", TypeBool, Offset(mCollisionPhysicsSend, T));
   addField("CollisionPhysicsReceive", TypeBool, Offset(mCollisionPhysicsReceive, T));
   addField("CollisionGroups", TypeS32, Offset(mCollisionGroups, T));
   addField("CollisionLayers", TypeS32, Offset(mCollisionLayers, T));
   addField("CollisionCallback", TypeBool, Offset(mCollisionCallback, T));
   addField("CollisionPolyScale", TypePoint2F, Offset(mCollisionPolyScale, T));
   addField("CollisionCircleScale", TypeF32, Offset(mCollisionCircleScale, T));
   addField("CollisionMaxIterations", TypeS32, Offset(mCollisionMaxIterations, T));
   addField("CollisionDetectionMode", TypeString, Offset(mCollisionDetectionMode, T));
   addField("CollisionResponseMode", TypeString, Offset(mCollisionResponseMode, T));
   addField("CollisionCircleSuperscribed", TypeBool, Offset(mCollisionCircleSuperscribed, T));
   addField("CollisionPolyList", TypePoint2FVector, Offset(mCollisionPolyList, T));
   addField("BlendingEnabled", TypeBool, Offset(mBlendingEnabled, T));
   addField("SrcBlendFactor", TypeString, Offset(mSrcBlendFactor, T));
   addField("DstBlendFactor", TypeString, Offset(mDstBlendFactor, T));
   addField("BlendColor", TypeColorF, Offset(mBlendColor, T));
   addField("ConstantForce", TypePoint2F, Offset(mConstantForce, T));
   addField("ConstantForceGravitic", TypeBool, Offset(mConstantForceGravitic, T));
   addField("ForceScale", TypeF32, Offset(mForceScale, T));
   addField("Immovable", TypeBool, Offset(mImmovable, T));
   addField("ForwardOnly", TypeBool, Offset(mForwardOnly, T));
   addField("AutoMassInertia", TypeBool, Offset(mAutoMassInertia, T));
   addField("Mass", TypeF32, Offset(mMass, T));
   addField("Inertia", TypeF32, Offset(mInertia, T));
   addField("Density", TypeF32, Offset(mDensity, T));
   addField("Friction", TypeF32, Offset(mFriction, T));
   addField("Restitution", TypeF32, Offset(mRestitution, T));
   addField("Damping", TypeF32, Offset(mDamping, T));
   addField("LinearVelocity", TypePoint2F, Offset(mLinearVelocity, T));
   addField("AngularVelocity", TypeF32, Offset(mAngularVelocity, T));
   addField("MinLinearVelocity", TypeF32, Offset(mMinLinearVelocity, T));
   addField("MaxLinearVelocity", TypeF32, Offset(mMaxLinearVelocity, T));
   addField("MinAngularVelocity", TypeF32, Offset(mMinAngularVelocity, T));
   addField("MaxAngularVelocity", TypeF32, Offset(mMaxAngularVelocity, T));
   addField("LinkPoints", TypePoint2FVector, Offset(mLinkPoints, T));
   addField("MountOffset", TypePoint2F, Offset(mMountOffset, T));
   addField("MountForce", TypeF32, Offset(mMountForce, T));
   addField("MountTrackRotation", TypeBool, Offset(mMountTrackRotation, T));
   addField("MountOwned", TypeBool, Offset(mMountOwned, T));
   addField("MountInheritAttributes", TypeBool, Offset(mMountInheritAttributes, T));
}

// Walks a copy of the set, as removeObject changes mUsers while the loop runs.
void qelSceneObjectDatablock::onRemove()
{
   // The users keep their settings; only the membership goes.
   for (SimObject* user : Vector<SimObject*>(mUsers.objects()))
      mUsers.removeObject(user);
   Parent::onRemove();
}

qelSceneObjectDatablock* qelSceneObjectDatablock::getDefault() { return defaultDatablock(); }

void qelSceneObjectDatablock::setDefault(qelSceneObjectDatablock* datablock) { defaultDatablock() = datablock; }

// ---- The scene object's side -----------------------------------------------------------

qelSceneObjectDatablock* qelSceneObject::getConfigDatablock() const
{
   // The cast relies on setConfigDatablock storing nothing but null or a qelSceneObjectDatablock.
   // The config field's setter returns false, so a script write cannot put another object here.
   return static_cast<qelSceneObjectDatablock*>(mConfigDatablock.get());
}

void qelSceneObject::setConfigDatablock(const char* name)
{
   // Leaving the old set comes before the name is examined, so it holds for the clear, not-found
   // and replace paths alike. Setting the same config again leaves its set and rejoins it.
   if (qelSceneObjectDatablock* old = getConfigDatablock())
      old->getUsers().removeObject(this);
   if (!name || !*name)
   {
      // Values taken from the old config stay on the object; clearing does not reset them.
      mConfigDatablock = nullptr;
      return;
   }
   qelSceneObjectDatablock* config = nullptr;
   if (!Sim::findObject(name, config))
   {
      // The old config is no longer followed: it keeps no user that does not use it.
      mConfigDatablock = nullptr;
      return;
   }

   qelSceneObjectDatablock* defaults = qelSceneObjectDatablock::getDefault();
   static const StringTableEntry configField = StringTable::insert("config");
   // The fields every object has (group, names, namespace links, "defaultConfig")
   // describe the datablock itself: a scene object must not take them over.
   const AbstractClassRep* own = qelBaseDatablock::getStaticClassRep();
   for (const AbstractClassRep::Field& field : getClassRep()->getFieldList())
   {
      // Skips entries with a negative type, the fields of qelBaseDatablock, and config itself,
      // whose setter would call this method again from inside the loop.
      if (field.type < 0 || field.fieldName == configField || own->findField(field.fieldName))
         continue;
      for (S32 element = 0; element < field.elementCount; element++)
      {
         char indexText[16];
         // A single value is addressed by a null index, an array element by its decimal text:
         // three elements give "0", "1" and "2".
         const char* index = nullptr;
         if (field.elementCount > 1)
         {
            Platform::sprintf(indexText, sizeof(indexText), "%d", element);
            index = indexText;
         }
         // Copied: reading the default's value and the setters reuse the return buffers.
         const std::string value = config->getDataField(field.fieldName, index);
         // An empty value leaves the object's own in place, so a config cannot clear a field, such
         // as a list of link points.
         if (value.empty())
            continue;
         // With a default Friction of 0.3, a config that also says 0.3 leaves an object's 0.8
         // alone, while 0.5 is applied. If the config is the default datablock itself, every value
         // matches and only dynamic fields are copied. Without a default, non-empty values are
         // applied unfiltered.
         if (defaults && Platform::stricmp(value.c_str(), defaults->getDataField(field.fieldName, index)) == 0)
            continue;
         setDataField(field.fieldName, index, value.c_str());
      }
   }
   // Dynamic fields are copied without the empty and default checks.
   if (DynamicFieldTable* dynamic = config->getFieldDictionary())
   {
      // The entries belong to the datablock's table, so adding fields to the object does not
      // disturb the walk.
      Vector<const DynamicFieldTable::Entry*> entries;
      dynamic->getEntries(entries);
      // A "config" of the datablock's own would start this over, without end.
      for (const DynamicFieldTable::Entry* entry : entries)
         if (entry->name() != configField)
            setDataField(entry->name(), nullptr, entry->getValue());
   }
   // Membership and pointer change together, after the values are applied.
   config->getUsers().addObject(this);
   mConfigDatablock = config;
}
