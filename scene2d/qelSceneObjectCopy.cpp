// qelSceneObjectCopy.cpp -- duplicating scene objects (field copies, stream copies, clones, copy files) and their script-text form.
#include "scene2d/qelSceneObject.h"

#include "components/behaviorTemplate.h"
#include "core/bitStream.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObjectDatablock.h"
#include "scene2d/qelStreamBlocks.h"

#include <string>

namespace
{
   /// Writes `source`'s record into memory and reads it back into `target`
   /// (same class, same scene): the common path of copy and clone.  The
   /// target keeps the layer order key its scene gave it and is not mounted.
   enum class StreamCopy { Ok, SaveFailed, LoadFailed };
   // Saving and loading report separate failures because copy() and clone() print a different
   // message for each.
   StreamCopy copyThroughStream(qelSceneObject& source, qelSceneObject& target, qelSceneGraph& graph)
   {
      InfiniteBitStream buffer;
      Stream& out = buffer;
      if (!source.saveStream(out, graph.nextSaveKey(), 1) || buffer.hasError())
         return StreamCopy::SaveFailed;
      // The position after the save is the length of the record, so the reader sees exactly the
      // bytes written. The buffer is declared first and therefore outlives the reader.
      MemStream in(buffer.getPosition(), buffer.getBuffer(), true, false);
      qelStreamLoadContext context;
      context.graph = &graph;
      context.keepLayerOrderKey = true;
      return target.loadStream(in, context) ? StreamCopy::Ok : StreamCopy::LoadFailed;
   }

   /// A new, unregistered object of `object`'s class that accepts changes of
   /// its static and dynamic fields; null when the class cannot be made.
   qelSceneObject* newOfSameClass(qelSceneObject& object)
   {
      // A null result and an object that is not a scene object end in the same branch: the cast
      // gives null for both, and deleting a null pointer does nothing.
      ConsoleObject* made = ConsoleObject::createByName(object.getClassName());
      qelSceneObject* created = dynamic_cast<qelSceneObject*>(made);
      if (!created)
      {
         delete made;
         return nullptr;
      }
      created->setModStaticFields(true);
      created->setModDynamicFields(true);
      return created;
   }

   // These two fields tie a mounted object to its parent in script text: the child's mountToID
   // repeats the parent's mountID. writeFields() stores the number and resolveMountAfterLoad()
   // looks for it.
   StringTableEntry mountIdField() { return StringTable::insert("mountID"); }
   StringTableEntry mountToIdField() { return StringTable::insert("mountToID"); }
}

// Copies member by member, without the stream that copy() and clone() use. Values go first, then
// behaviors, then the scene and the collision shape, and the script callbacks come last, so that
// scripts meet a filled object. The mount settings are copied, but no mount is made here.
void qelSceneObject::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   qelSceneObject* target = dynamic_cast<qelSceneObject*>(object);
   // A target of another kind still has what the parent class copied; the rest is skipped without
   // a message.
   if (!target)
      return;
   // The target leaves the old datablock's user list before it joins the new one, so the lists
   // agree with its pointer. If both are the same datablock, it is taken out and put back. A
   // source without a datablock leaves the target's own in place.
   if (qelSceneObjectDatablock* config = getConfigDatablock())
   {
      // The reference only: the copy takes the values below, not the datablock's.
      if (qelSceneObjectDatablock* old = target->getConfigDatablock())
         old->getUsers().removeObject(target);
      target->mConfigDatablock = config;
      config->getUsers().addObject(target);
   }
   target->mUseMouseEvents = mUseMouseEvents;
   target->mPaused = mPaused;
   target->visible = visible;
   target->setLifetime(mLifetime);

   target->setPosition(getPosition());
   target->setSize(getSize());
   target->setRotation(getRotation());
   target->mBody.setAutoRotation(mBody.getAutoRotation());
   target->setFlip(mFlipX, mFlipY);

   target->mSortPoint = mSortPoint;
   target->setLayer(mLayer);
   target->setGraphGroup(mGraphGroup);
   target->mMountRotation = mMountRotation;
   target->setAutoMountRotation(mAutoMountRotation);
   target->setWorldLimit(mWorldLimitMode, mWorldLimitMin, mWorldLimitMax, mWorldLimitCallback);

   target->setCollisionActive(mCollisionSend, mCollisionReceive);
   target->setCollisionPhysics(mPhysicsSend, mPhysicsReceive);
   target->setCollisionMasks(collisionGroups, collisionLayers);
   target->mCollisionCallback = mCollisionCallback;

   // Body values as they are stored; derived values follow at the next shape change.
   qelPhysics& to = target->mBody;
   const qelPhysics& from = mBody;
   to.mPolyScale = from.mPolyScale;
   to.mCircleScale = from.mCircleScale;
   to.mMaxIterations = from.mMaxIterations;
   to.mDetectionMode = from.mDetectionMode;
   to.mResponseMode = from.mResponseMode;
   to.mCircleSuperscribed = from.mCircleSuperscribed;

   target->mBlendingEnabled = mBlendingEnabled;
   target->mSrcBlendFactor = mSrcBlendFactor;
   target->mDstBlendFactor = mDstBlendFactor;
   target->mBlendColor = mBlendColor;

   to.mConstantForce = from.mConstantForce;
   to.mConstantForceActive = from.mConstantForceActive;
   to.mGravitic = from.mGravitic;
   to.mForceScale = from.mForceScale;
   to.mImmovable = from.mImmovable;
   to.mForwardMovementOnly = from.mForwardMovementOnly;
   to.mAutoMassInertia = from.mAutoMassInertia;
   to.setMass(from.mMass);
   to.setInertialMoment(from.mInertia);
   to.mDensity = from.mDensity;
   to.mFriction = from.mFriction;
   to.mRestitution = from.mRestitution;
   to.setDamping(from.mDamping);
   // The speed limits go in before the velocities, so the velocity setters run against the copied
   // limits and not the target's old ones.
   to.setMaxLinearVelocity(from.mMaxLinearSpeed);
   to.setMaxAngularVelocity(from.mMaxAngularSpeed);
   to.setMinLinearVelocity(from.mMinLinearSpeed);
   to.setMinAngularVelocity(from.mMinAngularSpeed);
   to.setLinearVelocity(from.mLinearVelocity);
   to.setAngularVelocity(from.mAngularVelocity);

   for (const LinkPoint& point : getLinkPoints())
      target->addLinkPoint(point.localOffset);
   target->mMountOffset = mMountOffset;
   target->mMountForce = mMountForce;
   target->mMountTrackRotation = mMountTrackRotation;
   target->mMountOwned = mMountOwned;
   target->mMountInheritAttributes = mMountInheritAttributes;

   target->copyDynamicFieldsFrom(this);
   for (U32 i = 0; i < getBehaviorCount(); i++)
   {
      BehaviorInstance* behavior = getBehaviorByIndex(S32(i));
      BehaviorTemplate* behaviorTemplate = behavior ? behavior->getTemplate() : nullptr;
      // Each copy gets its own instance made from the same template, so the two objects share no
      // behavior state. An empty entry, or a template that makes no instance, is skipped and the
      // others still follow.
      BehaviorInstance* instance = behaviorTemplate ? behaviorTemplate->createInstance() : nullptr;
      if (!instance)
         continue;
      // The fields are filled before the instance is added, so the target never holds a behavior
      // with unset values.
      instance->copyDynamicFieldsFrom(behavior);
      target->addBehavior(instance);
   }

   // The copy joins the source's scene. If the source has none, the target stays where it is.
   if (mSceneGraph)
      mSceneGraph->addToScene(target, false);
   target->updateSpatialBins(true);
   const qelPolygon& basis = mBody.getBasisPolygon();
   // Set after the size and the scales above, which were stored directly: this is the shape change
   // that lets the derived values catch up with them.
   target->mBody.setBasisPolygon(basis.size(), basis.address());

   // Script runs from here on and may delete the target; the pin keeps the pointer usable until
   // both callbacks are done.
   SimObjectPin pin(target);
   if (!target->callScript("onAdd"))
      return;
   // The target's scene is tested again because onAdd may have taken it out.
   if (mSceneGraph && target->mSceneGraph)
      Con::executefOnObject(target, 2, "onAddToScene", target->mSceneGraph->getIdString());
}

// Overwrites this object with the source's record. Both must be of the same class, and the source
// must be in a scene, since that scene supplies the save key and the load context.
bool qelSceneObject::copy(qelSceneObject* source, bool copyFields)
{
   if (!source)
      return false;
   // The class records must be identical, so a derived class is refused as well: the reader must
   // expect the same record that the writer produced.
   if (source->getClassRep() != getClassRep())
   {
      Con::warnf("qelSceneObject::copy() - Cannot Copy; Objects are not the same type! (%s)->(%s)",
                 source->getClassName(), getClassName());
      return false;
   }
   qelSceneGraph* graph = source->getSceneGraph();
   if (!graph)
   {
      Con::warnf("qelSceneObject::copy() - Cannot Copy Source Object (%d); not in a scene!", S32(source->getId()));
      return false;
   }
   // The target has to be in the source's scene before the load, because the record is read back
   // in the context of that scene.
   if (mSceneGraph != graph)
      graph->addToScene(this, true);
   const StreamCopy result = copyThroughStream(*source, *this, *graph);
   if (result == StreamCopy::SaveFailed)
   {
      Con::warnf("qelSceneObject::copy() - Error saving Copy-stream!");
      return false;
   }
   if (result == StreamCopy::LoadFailed)
   {
      Con::warnf("qelSceneObject::copy() - Error loading Copy-stream!");
      return false;
   }
   // Fields come after the record; in the other order the load could overwrite them.
   if (copyFields)
      copyFieldsFrom(source);
   return true;
}

// Makes a new object in the same scene through the stream and returns it registered, or null on
// failure. Registration is the last step, so whatever it sets off finds the record, and the fields
// if asked for, already loaded. cloneWithBehaviors() works the other way round.
qelSceneObject* qelSceneObject::clone(bool copyFields)
{
   if (!mSceneGraph)
   {
      Con::warnf("qelSceneObject::clone() - Cannot Clone Object (%d); not in a scene!", S32(getId()));
      return nullptr;
   }
   qelSceneObject* created = newOfSameClass(*this);
   if (!created)
   {
      Con::warnf("qelSceneGraph::clone() - Could not create Classname '%s'.", getClassName());
      return nullptr;
   }
   qelSceneGraph* graph = mSceneGraph;
   // Adds the object only if creating it has not already put it into a scene.
   if (!created->getSceneGraph())
      graph->addToScene(created, true);
   const StreamCopy result = copyThroughStream(*this, *created, *graph);
   if (result != StreamCopy::Ok)
   {
      Con::warnf(result == StreamCopy::SaveFailed ? "qelSceneObject::clone() - Error saving Clone-stream!"
                                                  : "qelSceneObject::clone() - Error loading Clone-stream!");
      // The object is not registered yet, so it is deleted directly here, and likewise when
      // registration fails below.
      delete created;
      return nullptr;
   }
   if (copyFields)
      created->copyFieldsFrom(this);
   if (!created->registerObject())
   {
      Con::warnf("qelSceneGraph::clone() - Could not register object '%s'", getClassName());
      delete created;
      return nullptr;
   }
   return created;
}

// Registers the empty object first and fills it through copyTo(), which calls script on it and so
// needs a registered target. Unlike clone(), it does not need a scene: copyTo() skips that step
// when there is none.
qelSceneObject* qelSceneObject::cloneWithBehaviors()
{
   qelSceneObject* created = newOfSameClass(*this);
   if (!created)
   {
      Con::errorf("qelSceneObject::cloneWithBehaviors - Unable to create cloned object.");
      return nullptr;
   }
   if (!created->registerObject())
   {
      Con::warnf("qelSceneObject::cloneWithBehaviors() - Unable to register cloned object.");
      delete created;
      return nullptr;
   }
   copyTo(created);
   return created;
}

bool qelSceneObject::saveCopy(const char* fileName)
{
   if (!mSceneGraph)
   {
      Con::warnf("qelSceneObject::saveCopy() - Cannot Save a Copy; not in a scene!");
      return false;
   }
   // The expanded name may lie in this buffer, so the buffer has to last until the file has been
   // written.
   char expanded[1024];
   const char* file = qelExpandFileName(expanded, fileName);
   // Writes the same kind of record that clone() passes through memory, which loadCopy() can read
   // back into an object.
   return qelSaveFile(file, "qelSceneObject::saveCopy() - Could not open File '%s' for Copy.",
                      "qelSceneObject::saveCopy() - Error Saving Copy!",
                      [this](Stream& stream) { return saveStream(stream, mSceneGraph->nextSaveKey(), 1); });
}

// Reads a saved record into this existing object and makes no new one. The object must already be
// in a scene, which the load context needs.
bool qelSceneObject::loadCopy(const char* fileName)
{
   if (!mSceneGraph)
   {
      Con::warnf("qelSceneObject::loadCopy() - Cannot Load a copy; not in a scene!");
      return false;
   }
   char expanded[1024];
   const char* file = qelExpandFileName(expanded, fileName);
   qelStreamLoadContext context;
   context.graph = mSceneGraph;
   // The object keeps its own place in the layer order instead of taking over the one stored in
   // the file.
   context.keepLayerOrderKey = true;
   return qelLoadFile(file, "qelSceneObject::loadCopy() - Could not Open File '%s' for Copy.",
                      "qelSceneObject::loadCopy() - Error Loading Copy!",
                      [&](Stream& stream) { return loadStream(stream, context); });
}

// ---- Script text ------------------------------------------------------------------------------

bool qelSceneObject::shouldWriteField(StringTableEntry fieldName, const char* value)
{
   // The parent class can rule a field out first; the tests below only remove more fields and
   // never bring one back.
   if (!Parent::shouldWriteField(fieldName, value))
      return false;
   // Values the config datablock (else the default one) supplies are left out.
   qelSceneObjectDatablock* config = getConfigDatablock();
   if (!config)
      config = qelSceneObjectDatablock::getDefault();
   if (config)
   {
      // The value is copied before getDataField() is called, so the comparison does not depend on
      // its memory staying unchanged during that call. A null value counts as empty text.
      const std::string written = value ? value : "";
      // Case is ignored, so "True" matches a datablock's "true" and is left out.
      if (!Platform::stricmp(config->getDataField(fieldName, nullptr), written.c_str()))
         return false;
   }
   if (!Platform::stricmp(fieldName, "scenegraph"))
      return false;
   if (!isMounted())
   {
      // These settings describe a mount, so they are written only while the object is mounted.
      static const char* const mountFields[] = { "mountOffset", "mountForce", "mountTrackRotation", "mountOwned",
                                                  "mountInheritAttributes" };
      for (const char* name : mountFields)
         if (!Platform::stricmp(fieldName, name))
            return false;
   }
   // With automatic mass and inertia on, the two values are not the user's own settings, so they
   // stay out of the text.
   if (mBody.getAutoMassInertia() && (!Platform::stricmp(fieldName, "mass") || !Platform::stricmp(fieldName, "inertia")))
      return false;
   return true;
}

void qelSceneObject::writeFields(Stream& stream, U32 tabStop)
{
   if (!mMountParent)
   {
      Parent::writeFields(stream, tabStop);
      return;
   }
   // The text holds the rotation relative to the parent, which the mount
   // turns back into the absolute one after the reload.  The stored value is
   // swapped in for the write only and put back unchanged: the live body
   // never sees it (no setter, no matrices, no targets).
   const F32 rotation = mBody.mRotation;
   if (mMountTrackRotation)
      mBody.mRotation = rotation - mMountParent->mMountRotation - mMountParent->getRotation();
   // Must be set before the parent class writes the fields, because this number is how the text
   // names the mount parent.
   setDataField(mountToIdField(), nullptr, mMountParent->getDataField(mountIdField(), nullptr));
   Parent::writeFields(stream, tabStop);
   // An early return added between the swap and this line would leave the live body with the
   // relative rotation.
   mBody.mRotation = rotation;
}

// Rebuilds the mount from the number in the text. The parent must already be in the scene when
// this runs, since the search covers the scene's objects at that moment.
void qelSceneObject::resolveMountAfterLoad()
{
   if (!mSceneGraph)
      return;
   const S32 key = Platform::atoi(getDataField(mountToIdField(), nullptr));
   // A missing or non-numeric mountToID reads as 0, which means that there is no mount to restore.
   if (key == 0)
      return;
   Vector<qelSceneObject*> objects;
   // The objects are collected into a separate list first, so mounting inside the loop cannot
   // disturb the walk.
   mSceneGraph->collectSceneObjects(objects);
   // A child with mountToID 7 is mounted to the object whose mountID is 7. The object itself is
   // left out, so it cannot become its own parent. The offset, force and flags are the object's
   // current members, which the loaded fields have set by then.
   for (U32 i = 0; i < objects.size(); i++)
      if (objects[i] != this && Platform::atoi(objects[i]->getDataField(mountIdField(), nullptr)) == key)
         mountAtOffset(objects[i], mMountOffset, mMountForce, mMountTrackRotation, true, mMountOwned,
                       mMountInheritAttributes);
}
