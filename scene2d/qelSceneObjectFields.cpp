// qelSceneObjectFields.cpp -- the persistent script fields of scene objects; each applies its value through the object's own setter.
#include "scene2d/qelSceneObject.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "bindings/math/mathTypes.h"
#include "platform/platformString.h"
#include "scene2d/point2FListType.h"
#include "scene2d/qelNameTables.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelText.h"

namespace
{
   // Publishes a scene object's properties to scripts as text and, where a setter is registered,
   // turns a script write into a call on the object or its body. initPersistFields ties a field
   // name to a type, a member offset and accessors. On a write the setter parses the text, applies
   // it and returns false, which keeps the console from storing the raw value as well. On a read
   // the console formats the member at the offset, and the getter passes that text on or builds
   // its own. Fields added with plain addField have no setter and are stored directly.
   qelSceneObject* asSceneObject(void* object) { return static_cast<qelSceneObject*>(object); }
   Point2F point(const char* text) { return qelParsePoint2F(text, 0); }
   F32 number(const char* text) { return Platform::atof(text); }
   bool flag(const char* text) { return Platform::atob(text); }

   // These three tables serve reading: the console looks up the stored number and shows its name.
   // Their numbers must equal the enum values held in the members, because the setters parse names
   // without them and a mismatch would show only on reading.
   const EnumTable::Enums worldLimitEnums[] = { { 0, "OFF" },   { 1, "NULL" },   { 2, "RIGID" }, { 3, "BOUNCE" },
                                                { 4, "CLAMP" }, { 5, "STICKY" }, { 6, "KILL" } };
   // The count is given by hand and must follow the rows: a row added without raising it is not
   // found.
   const EnumTable worldLimitTable(7, worldLimitEnums);
   const EnumTable::Enums detectionEnums[] = { { 0, "FULL" }, { 1, "CIRCLE" }, { 2, "POLYGON" }, { 3, "CUSTOM" } };
   const EnumTable detectionTable(4, detectionEnums);
   // Starts at 1, so a stored 0 has no name here.
   const EnumTable::Enums responseEnums[] = { { 1, "RIGID" }, { 2, "BOUNCE" }, { 3, "CLAMP" },
                                              { 4, "STICKY" }, { 5, "KILL" },   { 6, "CUSTOM" } };
   const EnumTable responseTable(6, responseEnums);

   // Each setter applies the value itself and answers false: the raw storage is never written by the field.
#define QEL_FIELD_SETTER(name, body)                                                                                  \
   bool name(void* object, const char* data)                                                                         \
   {                                                                                                                  \
      qelSceneObject* o = asSceneObject(object);                                                                      \
      body;                                                                                                           \
      return false;                                                                                                   \
   }

   // The macro wraps each body in a function where o is the object and data the written text.
   // Braces do not shield commas from the preprocessor, so a comma in a body must stand inside
   // parentheses; declaring two variables in one statement would split the macro's arguments.
   QEL_FIELD_SETTER(setSceneGraphField, {
      qelSceneGraph* graph = nullptr;
      if (Sim::findObject(data, graph))
         graph->addToScene(o, true);
   })
   QEL_FIELD_SETTER(setConfigField, o->setConfigDatablock(data))
   QEL_FIELD_SETTER(setCollisionPolyListField, {
      Vector<Point2F> points;
      const S32 words = S32(qelGetWordCount(data));
      for (S32 i = 0; i + 1 < words; i += 2)
         points.pushBack(qelParsePoint2F(data, i));
      if (!points.empty())   // a body without a polygon could not collide
         o->setCollisionPolyCustom(points.size(), points.address());
   })
   QEL_FIELD_SETTER(setLinkPointsField, {
      o->removeAllLinkPoints();
      const S32 words = S32(qelGetWordCount(data));
      for (S32 i = 0; i + 1 < words; i += 2)
         o->addLinkPoint(qelParsePoint2F(data, i));
   })
   QEL_FIELD_SETTER(setVisibleField, o->setVisible(flag(data)))
   QEL_FIELD_SETTER(setLifetimeField, o->setLifetime(number(data)))
   QEL_FIELD_SETTER(setPositionField, o->setPosition(point(data)); o->updateSpatialBins(true))
   QEL_FIELD_SETTER(setSizeField, o->setSize(point(data)); o->updateSpatialBins(true))
   QEL_FIELD_SETTER(setRotationField, o->setRotation(number(data)); o->updateSpatialBins(true))
   QEL_FIELD_SETTER(setAutoRotationField, o->getBody().setAutoRotation(number(data)))
   QEL_FIELD_SETTER(setFlipXField, o->setFlipX(flag(data)); o->updateSpatialBins(true))
   QEL_FIELD_SETTER(setFlipYField, o->setFlipY(flag(data)); o->updateSpatialBins(true))
   QEL_FIELD_SETTER(setLayerField, o->setLayer(Platform::atoi(data)))
   QEL_FIELD_SETTER(setGraphGroupField, o->setGraphGroup(Platform::atoi(data)))
   QEL_FIELD_SETTER(setMountRotationField, o->setMountRotation(number(data)))
   QEL_FIELD_SETTER(setAutoMountRotationField, o->setAutoMountRotation(number(data)))
   QEL_FIELD_SETTER(setWorldLimitModeField, {
      o->setWorldLimit(qelWorldLimitModeFromName(data), o->getWorldLimitMin(), o->getWorldLimitMax(),
                       o->getWorldLimitCallback());
      if (!gQelWorldLimitModes.find(data))
         gQelWorldLimitModes.warnInvalid(data);
   })
   QEL_FIELD_SETTER(setWorldLimitMinField, o->setWorldLimitMin(point(data)))
   QEL_FIELD_SETTER(setWorldLimitMaxField, o->setWorldLimitMax(point(data)))
   QEL_FIELD_SETTER(setWorldLimitCallbackField,
                    o->setWorldLimit(o->getWorldLimitMode(), o->getWorldLimitMin(), o->getWorldLimitMax(), flag(data)))
   QEL_FIELD_SETTER(setCollisionActiveSendField, o->setCollisionActiveSend(flag(data)))
   QEL_FIELD_SETTER(setCollisionActiveReceiveField, o->setCollisionActiveReceive(flag(data)))
   QEL_FIELD_SETTER(setCollisionPhysicsSendField, o->setCollisionPhysicsSend(flag(data)))
   QEL_FIELD_SETTER(setCollisionPhysicsReceiveField, o->setCollisionPhysicsReceive(flag(data)))
   QEL_FIELD_SETTER(setCollisionGroupsField, o->setCollisionGroupMask(U32(Platform::atoi(data))))
   QEL_FIELD_SETTER(setCollisionLayersField, o->setCollisionLayerMask(U32(Platform::atoi(data))))
   QEL_FIELD_SETTER(setCollisionCallbackField, o->setCollisionCallback(flag(data)))
   QEL_FIELD_SETTER(setCollisionPolyScaleField, o->setCollisionPolyScale(point(data)))
   QEL_FIELD_SETTER(setCollisionCircleScaleField, o->setCollisionCircleScale(number(data)))
   QEL_FIELD_SETTER(setCollisionMaxIterationsField,
                    o->getBody().setCollisionMaxIterations(U32(getMax(0, Platform::atoi(data)))))
   QEL_FIELD_SETTER(setCollisionDetectionField, o->getBody().setCollisionDetectionByName(data))
   QEL_FIELD_SETTER(setCollisionResponseField, o->getBody().setCollisionResponseByName(data))
   QEL_FIELD_SETTER(setCollisionCircleSuperscribedField, o->getBody().setCollisionCircleSuperscribed(flag(data)))
   QEL_FIELD_SETTER(setConstantForceField,
                    o->getBody().setConstantForce(point(data), o->getBody().getGravitic()))
   QEL_FIELD_SETTER(setConstantForceGraviticField,
                    o->getBody().setConstantForce(o->getBody().getConstantForce(), flag(data)))
   QEL_FIELD_SETTER(setForceScaleField, o->getBody().setForceScale(number(data)))
   QEL_FIELD_SETTER(setImmovableField, o->getBody().setImmovable(flag(data)))
   QEL_FIELD_SETTER(setForwardOnlyField, o->getBody().setForwardMovementOnly(flag(data)))
   QEL_FIELD_SETTER(setAutoMassInertiaField, o->getBody().setAutoMassInertia(flag(data)))
   QEL_FIELD_SETTER(setMassField, o->getBody().setMass(number(data)))
   QEL_FIELD_SETTER(setInertiaField, o->getBody().setInertialMoment(number(data)))
   QEL_FIELD_SETTER(setDensityField, o->setDensity(number(data)))
   QEL_FIELD_SETTER(setFrictionField, o->setFriction(number(data)))
   QEL_FIELD_SETTER(setRestitutionField, o->setRestitution(number(data)))
   QEL_FIELD_SETTER(setDampingField, o->setDamping(number(data)))
   QEL_FIELD_SETTER(setLinearVelocityField, o->getBody().setLinearVelocity(point(data)))
   QEL_FIELD_SETTER(setAngularVelocityField, o->getBody().setAngularVelocity(number(data)))
   QEL_FIELD_SETTER(setMinLinearVelocityField, o->getBody().setMinLinearVelocity(number(data)))
   QEL_FIELD_SETTER(setMaxLinearVelocityField, o->getBody().setMaxLinearVelocity(number(data)))
   QEL_FIELD_SETTER(setMinAngularVelocityField, o->getBody().setMinAngularVelocity(number(data)))
   QEL_FIELD_SETTER(setMaxAngularVelocityField, o->getBody().setMaxAngularVelocity(number(data)))
   QEL_FIELD_SETTER(setMountOffsetField, {
      if (o->isMounted())
         o->getMountParent()->setLinkPoint(o->getMountLinkId(), point(data));
      else
         o->mMountOffset = point(data);
   })
   QEL_FIELD_SETTER(setSrcBlendFactorField, o->setSrcBlendFactor(gQelSrcBlendFactors.valueOrWarn(data, -1)))
   QEL_FIELD_SETTER(setDstBlendFactorField, o->setDstBlendFactor(gQelDstBlendFactors.valueOrWarn(data, -1)))
#undef QEL_FIELD_SETTER

   const char* plainGetter(void* object, const char* data) { return data; }

   // The body's unit polygon, as a point list writes it.
   const char* collisionPolyGetter(void* object, const char*)
   {
      // Reads the body directly and ignores the text the console formatted, because the offset
      // registered for this field does not point at the polygon.
      const qelPolygon& polygon = asSceneObject(object)->getBody().getBasisPolygon();
      return qelPoint2FListText(polygon.address(), polygon.size());
   }

   // "%.3f %.3f " per link point's local offset, the final blank cut.
   const char* linkPointsGetter(void* object, const char*)
   {
      const Vector<qelSceneObject::LinkPoint>& points = asSceneObject(object)->getLinkPoints();
      // Allows 64 bytes per point and one for the terminator, so an empty list still gets a buffer
      // that can hold empty text.
      const U32 size = points.size() * 64 + 1;
      // The console reuses return buffers, so a caller that reads another field before using this
      // text must copy it.
      char* buffer = Con::allocReturnBuffer(size);
      U32 length = 0;
      buffer[0] = 0;
      for (const qelSceneObject::LinkPoint& point : points)
      {
         // Each pair is appended at length, with the space left as its limit. For (0.5, -1) and
         // (0, 0.25) the pieces are 13 and 12 characters long, so length ends at 25.
         Platform::sprintf(buffer + length, size - length, "%.3f %.3f ", F64(point.localOffset.x),
                           F64(point.localOffset.y));
         length += U32(Platform::strlen(buffer + length));
      }
      // Ending the text at length - 1, 24 in that example, drops the last blank. With no points
      // length is 0, and the check prevents a write before the buffer.
      if (length)
         buffer[length - 1] = 0;
      return buffer;
   }
   // Reading gives the factor's name although the field is registered as a number, so the text can
   // be written back to the setter, which looks up names.
   const char* getSrcBlendFactorField(void* object, const char*)
   {
      return qelSrcBlendFactorToName(asSceneObject(object)->getSrcBlendFactor());
   }
   const char* getDstBlendFactorField(void* object, const char*)
   {
      return qelDstBlendFactorToName(asSceneObject(object)->getDstBlendFactor());
   }
}

void qelSceneObject::initPersistFields()
{
   Parent::initPersistFields();
   typedef qelSceneObject T;
   // Joins a setter with plainGetter, which returns the console's formatted text unchanged. A
   // field whose text is not simply its member's value needs addFieldWithAccessors and a getter of
   // its own.
   auto field = [](const char* name, S32 type, U32 offset, AbstractClassRep::SetDataNotify setter,
                   const EnumTable* table = nullptr) {
      addFieldWithAccessors(name, type, offset, setter, &plainGetter, 1, table);
   };
   // Writing a graph's name adds the object to that graph; a name that finds none leaves the
   // object where it is.
   field("scenegraph", TypeSimObjectPtr, Offset(mSceneGraph, T), &setSceneGraphField);
   // A write here sets other fields in turn, so order matters. Take a config whose Layer is 3,
   // unlike the default datablock's: writing Layer 5 and then config ends at 3, while config and
   // then Layer 5 ends at 5.
   field("config", TypeSimObjectName, Offset(mConfigDatablock, T), &setConfigField);
   // Has no setter: the value goes straight into the member, and the write updates no other state.
   addField("UseMouseEvents", TypeBool, Offset(mUseMouseEvents, T));
   addField("Paused", TypeBool, Offset(mPaused, T));
   field("Visible", TypeBool, Offset(visible, T), &setVisibleField);
   field("Lifetime", TypeF32, Offset(mLifetime, T), &setLifetimeField);
   // Position, Size, Rotation and the two flips call updateSpatialBins(true) after the object's
   // setter, in that order so the bins are worked out from the new value. A new field that changes
   // where the object lies or how far it reaches needs the same call.
   field("Position", TypePoint2F, Offset(mBody.mPosition, T), &setPositionField);
   field("Size", TypePoint2F, Offset(mBody.mSize, T), &setSizeField);
   field("Rotation", TypeF32, Offset(mBody.mRotation, T), &setRotationField);
   field("AutoRotation", TypeF32, Offset(mBody.mAutoRotation, T), &setAutoRotationField);
   field("FlipX", TypeBool, Offset(mFlipX, T), &setFlipXField);
   field("FlipY", TypeBool, Offset(mFlipY, T), &setFlipYField);
   addField("SortPoint", TypePoint2F, Offset(mSortPoint, T));
   field("Layer", TypeS32, Offset(mLayer, T), &setLayerField);
   field("GraphGroup", TypeS32, Offset(mGraphGroup, T), &setGraphGroupField);
   field("MountRotation", TypeF32, Offset(mMountRotation, T), &setMountRotationField);
   field("AutoMountRotation", TypeF32, Offset(mAutoMountRotation, T), &setAutoMountRotationField);
   // setWorldLimit takes mode, bounds and callback together, so the setter passes the current
   // bounds and flag back and changes the mode alone. The mode is applied before the name is
   // checked: an unknown name gets whatever qelWorldLimitModeFromName returns for it, then a
   // warning.
   field("WorldLimitMode", TypeEnum, Offset(mWorldLimitMode, T), &setWorldLimitModeField, &worldLimitTable);
   field("WorldLimitMin", TypePoint2F, Offset(mWorldLimitMin, T), &setWorldLimitMinField);
   field("WorldLimitMax", TypePoint2F, Offset(mWorldLimitMax, T), &setWorldLimitMaxField);
   field("WorldLimitCallback", TypeBool, Offset(mWorldLimitCallback, T), &setWorldLimitCallbackField);
   field("CollisionActiveSend", TypeBool, Offset(mCollisionSend, T), &setCollisionActiveSendField);
   field("CollisionActiveReceive", TypeBool, Offset(mCollisionReceive, T), &setCollisionActiveReceiveField);
   field("CollisionPhysicsSend", TypeBool, Offset(mPhysicsSend, T), &setCollisionPhysicsSendField);
   field("CollisionPhysicsReceive", TypeBool, Offset(mPhysicsReceive, T), &setCollisionPhysicsReceiveField);
   // Masks are written as signed text and cast to U32: "-1" becomes 0xFFFFFFFF, all 32 bits, and
   // "5" sets bits 0 and 2. Reading treats the bits as signed, so a full mask shows as -1 again.
   field("CollisionGroups", TypeS32, Offset(collisionGroups, T), &setCollisionGroupsField);
   field("CollisionLayers", TypeS32, Offset(collisionLayers, T), &setCollisionLayersField);
   field("CollisionCallback", TypeBool, Offset(mCollisionCallback, T), &setCollisionCallbackField);
   field("CollisionPolyScale", TypePoint2F, Offset(mBody.mPolyScale, T), &setCollisionPolyScaleField);
   field("CollisionCircleScale", TypeF32, Offset(mBody.mCircleScale, T), &setCollisionCircleScaleField);
   // Negative counts are raised to 0 before the cast; otherwise "-3" would turn into 4294967293.
   field("CollisionMaxIterations", TypeS32, Offset(mBody.mMaxIterations, T), &setCollisionMaxIterationsField);
   field("CollisionDetectionMode", TypeEnum, Offset(mBody.mDetectionMode, T), &setCollisionDetectionField,
         &detectionTable);
   field("CollisionResponseMode", TypeEnum, Offset(mBody.mResponseMode, T), &setCollisionResponseField,
         &responseTable);
   field("CollisionCircleSuperscribed", TypeBool, Offset(mBody.mCircleSuperscribed, T),
         &setCollisionCircleSuperscribedField);
   // Text is read in pairs and an odd last word is dropped: seven words give three points. With
   // fewer than two words no point results and the old polygon stays. The offset is a placeholder
   // shared with LinkPoints; both setters return false and both getters build their own text, so
   // neither field stores anything there.
   addFieldWithAccessors("CollisionPolyList", TypePoint2FVector, Offset(mLinkPointsText, T),
                         &setCollisionPolyListField, &collisionPolyGetter);
   addField("BlendingEnabled", TypeBool, Offset(mBlendingEnabled, T));
   addField("BlendColor", TypeColorF, Offset(mBlendColor, T));
   // An unknown name makes the table warn and hands -1 to setSrcBlendFactor; the destination
   // factor works the same way.
   addFieldWithAccessors("SrcBlendFactor", TypeS32, Offset(mSrcBlendFactor, T), &setSrcBlendFactorField,
                         &getSrcBlendFactorField);
   addFieldWithAccessors("DstBlendFactor", TypeS32, Offset(mDstBlendFactor, T), &setDstBlendFactorField,
                         &getDstBlendFactorField);
   // Force and gravitic flag reach the body in one call, so each of the two setters reads the
   // other half back first. Writing one field therefore keeps the other.
   field("ConstantForce", TypePoint2F, Offset(mBody.mConstantForce, T), &setConstantForceField);
   field("ConstantForceGravitic", TypeBool, Offset(mBody.mGravitic, T), &setConstantForceGraviticField);
   field("ForceScale", TypeF32, Offset(mBody.mForceScale, T), &setForceScaleField);
   field("Immovable", TypeBool, Offset(mBody.mImmovable, T), &setImmovableField);
   field("ForwardOnly", TypeBool, Offset(mBody.mForwardMovementOnly, T), &setForwardOnlyField);
   field("AutoMassInertia", TypeBool, Offset(mBody.mAutoMassInertia, T), &setAutoMassInertiaField);
   field("Mass", TypeF32, Offset(mBody.mMass, T), &setMassField);
   field("Inertia", TypeF32, Offset(mBody.mInertia, T), &setInertiaField);
   field("Density", TypeF32, Offset(mBody.mDensity, T), &setDensityField);
   field("Friction", TypeF32, Offset(mBody.mFriction, T), &setFrictionField);
   field("Restitution", TypeF32, Offset(mBody.mRestitution, T), &setRestitutionField);
   field("Damping", TypeF32, Offset(mBody.mDamping, T), &setDampingField);
   field("LinearVelocity", TypePoint2F, Offset(mBody.mLinearVelocity, T), &setLinearVelocityField);
   field("AngularVelocity", TypeF32, Offset(mBody.mAngularVelocity, T), &setAngularVelocityField);
   field("MinLinearVelocity", TypeF32, Offset(mBody.mMinLinearSpeed, T), &setMinLinearVelocityField);
   field("MaxLinearVelocity", TypeF32, Offset(mBody.mMaxLinearSpeed, T), &setMaxLinearVelocityField);
   field("MinAngularVelocity", TypeF32, Offset(mBody.mMinAngularSpeed, T), &setMinAngularVelocityField);
   field("MaxAngularVelocity", TypeF32, Offset(mBody.mMaxAngularSpeed, T), &setMaxAngularVelocityField);
   // The old points are removed before parsing, so a write replaces the list and empty text clears
   // it, unlike CollisionPolyList.
   addFieldWithAccessors("LinkPoints", TypePoint2FVector, Offset(mLinkPointsText, T), &setLinkPointsField,
                         &linkPointsGetter);
   // For a mounted object the write moves the parent's link point it is mounted on; otherwise the
   // value is kept in mMountOffset.
   field("MountOffset", TypePoint2F, Offset(mMountOffset, T), &setMountOffsetField);
   addField("MountForce", TypeF32, Offset(mMountForce, T));
   addField("MountTrackRotation", TypeBool, Offset(mMountTrackRotation, T));
   addField("MountOwned", TypeBool, Offset(mMountOwned, T));
   addField("MountInheritAttributes", TypeBool, Offset(mMountInheritAttributes, T));
}

#undef QEL_FIELD_SETTER
