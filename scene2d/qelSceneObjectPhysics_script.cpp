// qelSceneObjectPhysics_script.cpp -- scene object script methods: collision settings, casts, world limits, forces and motion.
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "scene2d/physics/qelCollisionMaterialDatablock.h"
#include "scene2d/qelNameTables.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelScriptArgs.h"

namespace
{
   const char* twoFlags(bool a, bool b)
   {
      // Two digits, a space and the closing zero need 4 bytes. The text lives in the console's
      // return buffer, so it must not be freed here.
      char* buffer = Con::allocReturnBuffer(16);
      Platform::sprintf(buffer, 16, "%d %d", S32(a), S32(b));
      return buffer;
   }

   /// Bit numbers 0..31 from one argument of words or from separate arguments.
   U32 readBitList(const char* method, const char* what, S32 argc, const char** argv)
   {
      // Starts empty, so the caller gets a mask that replaces the old one and adds nothing to it.
      // The list 0, 3, 5 gives 1 + 8 + 32 = 41.
      U32 mask = 0;
      auto add = [&](S32 n) {
         // The range is checked before the shift, since shifting a 32-bit value by a negative
         // count or by 32 or more is undefined. A bad number is skipped and the rest still count,
         // so a list with no valid number gives mask 0.
         if (n < 0 || n > 31)
            Con::warnf("qelSceneObject::%s() - Invalid %s specified (%d); skipped!", method, what, n);
         else
            mask |= 1u << n;
      };
      qelForEachListedNumber(argc, argv, add);
      return mask;
   }

   // The reverse of readBitList: mask 41 becomes "0 3 5", lowest bit first, and mask 0 becomes an
   // empty string. A full mask needs 10 one-digit and 22 two-digit numbers with 31 spaces, 85
   // characters in all, so 128 bytes are enough.
   const char* bitListText(U32 mask)
   {
      char* buffer = Con::allocReturnBuffer(128);
      U32 length = 0;
      buffer[0] = 0;
      for (U32 bit = 0; bit < 32; bit++)
         if (mask & (1u << bit))
            length += U32(std::strlen(Platform::sprintf(buffer + length, 128 - length, length ? " %u" : "%u", bit)));
      return buffer;
   }
}

// ---- Collision settings ------------------------------------------------------------------

ConsoleMethod(qelSceneObject, setCollisionActive, void, 4, 4, "(send, receive)")
{
   object->setCollisionActive(Platform::atob(argv[2]), Platform::atob(argv[3]));
}
ConsoleMethod(qelSceneObject, getCollisionActive, const char*, 2, 2, "()")
{
   // Gives the send flag first and the receive flag second, the order in which setCollisionActive
   // takes them.
   return twoFlags(object->canSendCollision(), object->canReceiveCollision());
}
ConsoleMethod(qelSceneObject, setCollisionActiveSend, void, 3, 3, "(send)") { object->setCollisionActiveSend(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneObject, getCollisionActiveSend, bool, 2, 2, "()") { return object->canSendCollision(); }
ConsoleMethod(qelSceneObject, setCollisionActiveReceive, void, 3, 3, "(receive)") { object->setCollisionActiveReceive(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneObject, getCollisionActiveReceive, bool, 2, 2, "()") { return object->canReceiveCollision(); }
ConsoleMethod(qelSceneObject, setCollisionPhysics, void, 4, 4, "(send, receive)")
{
   object->setCollisionPhysics(Platform::atob(argv[2]), Platform::atob(argv[3]));
}
ConsoleMethod(qelSceneObject, getCollisionPhysics, const char*, 2, 2, "()")
{
   return twoFlags(object->canSendPhysics(), object->canReceivePhysics());
}
ConsoleMethod(qelSceneObject, setCollisionPhysicsSend, void, 3, 3, "(send)") { object->setCollisionPhysicsSend(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneObject, getCollisionPhysicsSend, bool, 2, 2, "()") { return object->canSendPhysics(); }
ConsoleMethod(qelSceneObject, setCollisionPhysicsReceive, void, 3, 3, "(receive)") { object->setCollisionPhysicsReceive(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneObject, getCollisionPhysicsReceive, bool, 2, 2, "()") { return object->canReceivePhysics(); }

ConsoleMethod(qelSceneObject, setCollisionMasks, void, 3, 4, "(groupMask [, layerMask])")
{
   // Without a layer mask all 32 layers are set, so a call with one argument also resets any
   // earlier choice of layers.
   object->setCollisionMasks(U32(Platform::atoi(argv[2])), argc > 3 ? U32(Platform::atoi(argv[3])) : 0xFFFFFFFFu);
}
ConsoleMethod(qelSceneObject, getCollisionMasks, const char*, 2, 2, "() - group mask, layer mask")
{
   char* buffer = Con::allocReturnBuffer(32);
   // Printed as signed numbers, so a mask with bit 31 set comes out negative and a full mask reads
   // -1. Passing -1 back to setCollisionMasks restores all bits.
   Platform::sprintf(buffer, 32, "%d %d", S32(object->collisionGroups), S32(object->collisionLayers));
   return buffer;
}
ConsoleMethod(qelSceneObject, setCollisionAgainst, void, 3, 4, "(object [, clearMasks])")
{
   qelSceneObject* other = nullptr;
   if (!Sim::findObject(argv[2], other))
   {
      Con::warnf("qelSceneObject::setCollisionAgainst() - Couldn't find/Invalid object '%s'.", argv[2]);
      return;
   }
   // The masks are kept unless the script asks for clearing: a missing second argument counts as
   // false.
   object->setCollisionAgainst(other, argc > 3 && Platform::atob(argv[3]));
}
// The upper limit of 34 is the two leading arguments plus 32 numbers, one for each bit of the
// mask.
ConsoleMethod(qelSceneObject, setCollisionGroups, void, 3, 34, "(groups...)")
{
   object->setCollisionGroupMask(readBitList("setCollisionGroups", "group", argc, argv));
}
ConsoleMethod(qelSceneObject, getCollisionGroups, const char*, 2, 2, "()") { return bitListText(object->collisionGroups); }
ConsoleMethod(qelSceneObject, setCollisionLayers, void, 3, 34, "(layers...)")
{
   object->setCollisionLayerMask(readBitList("setCollisionLayers", "layer", argc, argv));
}
ConsoleMethod(qelSceneObject, getCollisionLayers, const char*, 2, 2, "()") { return bitListText(object->collisionLayers); }
ConsoleMethod(qelSceneObject, setCollisionCallback, void, 3, 3, "(on)") { object->setCollisionCallback(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneObject, getCollisionCallback, bool, 2, 2, "()") { return object->getCollisionCallback(); }
ConsoleMethod(qelSceneObject, setCollisionSuppress, void, 3, 3, "(on)") { object->setCollisionSuppress(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneObject, getCollisionSuppress, bool, 2, 2, "()") { return object->getCollisionSuppress(); }
ConsoleMethod(qelSceneObject, setCollisionDetection, void, 3, 3, "(FULL|CIRCLE|POLYGON|CUSTOM)")
{
   object->getBody().setCollisionDetectionByName(argv[2]);
}
ConsoleMethod(qelSceneObject, getCollisionDetection, const char*, 2, 2, "()")
{
   return qelPhysics::detectionModeToName(object->getBody().getCollisionDetection());
}
ConsoleMethod(qelSceneObject, setCollisionResponse, void, 3, 3, "(RIGID|BOUNCE|CLAMP|STICKY|KILL|CUSTOM)")
{
   object->getBody().setCollisionResponseByName(argv[2]);
}
ConsoleMethod(qelSceneObject, getCollisionResponse, const char*, 2, 2, "()")
{
   return qelPhysics::responseModeToName(object->getBody().getCollisionResponse());
}
ConsoleMethod(qelSceneObject, setCollisionMaxIterations, void, 3, 3, "(count, 0 for no limit)")
{
   // Clamped before the conversion: -1 turned straight into an unsigned number would be
   // 4294967295. A negative count becomes 0, meaning no limit.
   object->getBody().setCollisionMaxIterations(U32(getMax(0, Platform::atoi(argv[2]))));
}
ConsoleMethod(qelSceneObject, getCollisionMaxIterations, S32, 2, 2, "()") { return S32(object->getBody().getCollisionMaxIterations()); }
ConsoleMethod(qelSceneObject, setCollisionPolyPrimitive, void, 3, 3, "(edges)")
{
   // As with the iteration count, a negative number becomes 0 before it is made unsigned.
   object->setCollisionPolyPrimitive(U32(getMax(0, Platform::atoi(argv[2]))));
}
ConsoleMethod(qelSceneObject, setCollisionCircleScale, void, 3, 3, "(scale)") { object->setCollisionCircleScale(Platform::atof(argv[2])); }
ConsoleMethod(qelSceneObject, getCollisionCircleScale, F32, 2, 2, "()") { return object->getBody().getCollisionCircleScale(); }
ConsoleMethod(qelSceneObject, setCollisionCircleSuperscribed, void, 3, 3, "(on)")
{
   object->getBody().setCollisionCircleSuperscribed(Platform::atob(argv[2]));
}
ConsoleMethod(qelSceneObject, getCollisionCircleSuperscribed, bool, 2, 2, "()") { return object->getBody().getCollisionCircleSuperscribed(); }
ConsoleMethod(qelSceneObject, setCollisionPolyScale, void, 3, 4, "(x y), (x, y) or (both)")
{
   Point2F scale;
   S32 used = 0;
   // A single word is one scale for both axes: "2" gives (2, 2). This has to be tested before the
   // point reader, which handles the two-value forms "2 3" and 2, 3.
   if (argc == 3 && qelGetWordCount(argv[2]) == 1)
      scale.set(Platform::atof(argv[2]), Platform::atof(argv[2]));
   else if (!qelReadPointArg(argc, argv, 2, scale, used) || 2 + used != argc)
   {
      Con::warnf("qelSceneObject::setCollisionPolyScale() - Invalid number of parameters!");
      return;
   }
   object->setCollisionPolyScale(scale);
}
ConsoleMethod(qelSceneObject, getCollisionPolyScale, const char*, 2, 2, "()") { return qelPointResult(object->getBody().getCollisionPolyScale()); }
ConsoleMethod(qelSceneObject, getCollisionPolyCount, S32, 2, 2, "()") { return S32(object->getBody().getBasisPolygon().size()); }

ConsoleMethod(qelSceneObject, setCollisionMaterial, void, 3, 3, "(material datablock)")
{
   // An empty name is accepted silently and leaves the object as it is; only a name that cannot be
   // found is warned about.
   if (!argv[2][0])
      return;
   qelCollisionMaterialDatablock* material = nullptr;
   if (!Sim::findObject(argv[2], material))
   {
      Con::warnf("qelSceneObject::setCollisionMaterial() - Invalid qelCollisionMaterialDatablock datablock (%s)", argv[2]);
      return;
   }
   // Through the object's own setters, so the values meet the same checks as a script's.
   qelPhysics& body = object->getBody();
   // The values are read from the material once, by this call. Nothing here records which material
   // they came from.
   object->setFriction(material->mFriction);
   object->setRestitution(material->mRestitution);
   body.setAutoMassInertia(material->mAutoMassInertia);
   body.setMass(material->mMass);
   body.setInertialMoment(material->mInertialMoment);
   object->setDensity(material->mDensity);
   body.setForceScale(material->mForceScale);
   object->setDamping(material->mDamping);
   body.setImmovable(material->mImmovable);
}

// ---- World limits ------------------------------------------------------------------------------

ConsoleMethod(qelSceneObject, setWorldLimit, void, 3, 8, "(mode [, min x, min y, max x, max y] [, callback])")
{
   const S32 mode = qelWorldLimitModeFromName(argv[2]);
   // These two cases need no bounds, so they are settled before the argument count is checked. An
   // unknown mode name still reaches setWorldLimit as LimitInvalid, with default bounds and no
   // callback, and is then reported with the name the script gave.
   if (mode == qelSceneObject::LimitOff || mode == qelSceneObject::LimitInvalid)
   {
      object->setWorldLimit(mode, Point2F(), Point2F(), false);
      if (mode == qelSceneObject::LimitInvalid)
         gQelWorldLimitModes.warnInvalid(argv[2]);
      return;
   }
   // Returns before anything is set, so the earlier limit stays in force.
   if (argc < 4)
   {
      Con::warnf("qelSceneObject::setWorldLimit() - Must specify bounds with this limit mode!");
      return;
   }
   // The two-word and four-word forms leave room for the callback flag only.
   Point2F min, max;
   S32 used = 0;
   // With the bounds in one argument at most 3 + 1 + 1 = 5 arguments make sense, and in two at
   // most 3 + 2 + 1 = 6. Bounds given as four numbers need no test here, because the console's
   // limit of 8 is already 3 + 4 + 1.
   if (!qelReadCornerArgs(argc, argv, 3, min, max, used) || (used == 1 && argc > 5) || (used == 2 && argc > 6))
   {
      Con::warnf("qelSceneObject::setWorldLimit() - Invalid number of parameters!");
      return;
   }
   const S32 next = 3 + used;
   // The callback flag is whatever follows the bounds. If nothing does, it is off, even if an
   // earlier call had turned it on.
   object->setWorldLimit(mode, min, max, next < argc && Platform::atob(argv[next]));
}

ConsoleMethod(qelSceneObject, getWorldLimit, const char*, 2, 2, "() - mode, min x, min y, max x, max y, callback")
{
   char* buffer = Con::allocReturnBuffer(256);
   const Point2F& a = object->getWorldLimitMin();
   const Point2F& b = object->getWorldLimitMax();
   // The fields come in the order of setWorldLimit's arguments. The callback is written as a word,
   // unlike the 1 and 0 of the collision flags.
   Platform::sprintf(buffer, 256, "%s %f %f %f %f %s", qelWorldLimitModeToName(object->getWorldLimitMode()), F64(a.x),
                     F64(a.y), F64(b.x), F64(b.y), object->getWorldLimitCallback() ? "true" : "false");
   return buffer;
}

ConsoleMethod(qelSceneObject, setDefaultWorldLimit, void, 2, 2, "() - 25 times the size around the object")
{
   object->setDefaultWorldLimit();
}

// ---- Casts ----------------------------------------------------------------------------------------

ConsoleMethod(qelSceneObject, castCollision, const char*, 3, 3, "(elapsed) - id, time, position x y, normal x y")
{
   qelCollisionStatus status;
   // No hit gives an empty string, so a script can test the result before picking words out of it.
   if (!object->castCollision(Platform::atof(argv[2]), status))
      return "";
   Point2F at = object->getPosition();
   // Moves the position along the current velocity up to the moment of impact: from (10, 0) at
   // velocity (20, 0) with impact at 0.5 the result is (20, 0). With a time of 0 or less the
   // object's present position is reported.
   if (status.timeOfImpact > 0.0f)
      at += object->getBody().getLinearVelocity() * status.timeOfImpact;
   char* buffer = Con::allocReturnBuffer(256);
   // A hit without a destination object is reported with id 0, so the other words keep their
   // places.
   Platform::sprintf(buffer, 256, "%d %f %f %f %f %f", status.dstObject ? S32(status.dstObject->getId()) : 0,
                     F64(status.timeOfImpact), F64(at.x), F64(at.y), F64(status.normal.x), F64(status.normal.y));
   return buffer;
}

ConsoleMethod(qelSceneObject, castCollisionList, const char*, 3, 3, "(elapsed) - ids by time of impact")
{
   Vector<qelCollisionStatus> hits;
   object->castCollisionList(Platform::atof(argv[2]), hits);
   const U32 size = 4096;
   char* buffer = Con::allocReturnBuffer(size);
   // Ended at once, so that a cast with no hits returns a valid empty string.
   buffer[0] = 0;
   U32 length = 0;
   // When the buffer is full the loop stops, and the script gets the ids that fitted plus a
   // warning. As the hits are listed by time of impact, those left out are the latest ones.
   for (U32 i = 0; i < hits.size(); i++)
      if (!qelAppendId(buffer, size, length, hits[i].dstObject ? S32(hits[i].dstObject->getId()) : 0))
      {
         Con::warnf("qelSceneObject::castCollisionList() - Too many collisions to return to scripts!");
         break;
      }
   return buffer;
}

// ---- Forces -----------------------------------------------------------------------------------------

ConsoleMethod(qelSceneObject, setImpulseForce, void, 3, 5, "(force [, gravitic])")
{
   Point2F force;
   S32 used = 0;
   // At most one argument may follow the force. For ("1 2", true) the force uses one, and 2 + 1 +
   // 1 is not below the argc of 4, so the call passes and the flag is read at index 3.
   if (!qelReadPointArg(argc, argv, 2, force, used) || 2 + used + 1 < argc)
   {
      Con::warnf("qelSceneObject::setImpulseForce() - Invalid number of parameters!");
      return;
   }
   object->setImpulseForce(force, 2 + used < argc && Platform::atob(argv[2 + used]));
}
ConsoleMethod(qelSceneObject, setImpulseForcePolar, void, 4, 5, "(angle, magnitude [, gravitic])")
{
   // The gravitic flag is off unless given. Angle and magnitude are always two separate arguments,
   // so its index is fixed here.
   object->setImpulseForcePolar(Platform::atof(argv[2]), Platform::atof(argv[3]), argc > 4 && Platform::atob(argv[4]));
}
ConsoleMethod(qelSceneObject, setConstantForce, void, 3, 5, "(force [, gravitic])")
{
   Point2F force;
   S32 used = 0;
   if (!qelReadPointArg(argc, argv, 2, force, used) || 2 + used + 1 < argc)
   {
      Con::warnf("qelSceneObject::setConstantForce() - Invalid number of parameters!");
      return;
   }
   // Sets force and flag together: leaving the flag out turns an earlier gravitic setting off.
   object->getBody().setConstantForce(force, 2 + used < argc && Platform::atob(argv[2 + used]));
}
ConsoleMethod(qelSceneObject, setConstantForcePolar, void, 4, 5, "(angle, magnitude [, gravitic])")
{
   object->setConstantForcePolar(Platform::atof(argv[2]), Platform::atof(argv[3]), argc > 4 && Platform::atob(argv[4]));
}
ConsoleMethod(qelSceneObject, setConstantForceX, void, 3, 3, "(x)")
{
   qelPhysics& body = object->getBody();
   // The body takes the whole force and the gravitic flag in one call, so the y part and the flag
   // are read back and passed in again. Otherwise changing x would lose them.
   body.setConstantForce(Point2F(Platform::atof(argv[2]), body.getConstantForce().y), body.getGravitic());
}
ConsoleMethod(qelSceneObject, setConstantForceY, void, 3, 3, "(y)")
{
   qelPhysics& body = object->getBody();
   // The mirror case: x and the gravitic flag are kept and y is replaced.
   body.setConstantForce(Point2F(body.getConstantForce().x, Platform::atof(argv[2])), body.getGravitic());
}
ConsoleMethod(qelSceneObject, setGraviticConstantForce, void, 3, 3, "(gravitic)")
{
   // Hands the present force back unchanged so that only the flag is altered.
   object->getBody().setConstantForce(object->getBody().getConstantForce(), Platform::atob(argv[2]));
}
ConsoleMethod(qelSceneObject, getConstantForce, const char*, 2, 2, "()") { return qelPointResult(object->getBody().getConstantForce()); }
ConsoleMethod(qelSceneObject, getConstantForceX, F32, 2, 2, "()") { return object->getBody().getConstantForce().x; }
ConsoleMethod(qelSceneObject, getConstantForceY, F32, 2, 2, "()") { return object->getBody().getConstantForce().y; }
ConsoleMethod(qelSceneObject, getGraviticConstantForce, bool, 2, 2, "()") { return object->getBody().getGravitic(); }
// Clears the gravitic flag along with the force, so a later setConstantForceX or setConstantForceY
// starts without it.
ConsoleMethod(qelSceneObject, stopConstantForce, void, 2, 2, "()") { object->getBody().setConstantForce(Point2F(), false); }
ConsoleMethod(qelSceneObject, setAtRest, void, 2, 2, "()") { object->getBody().setAtRest(); }
ConsoleMethod(qelSceneObject, getAtRest, bool, 2, 2, "()")
{
   const qelPhysics& body = object->getBody();
   // Both must be zero: an object spinning on the spot is not at rest. The squared length serves
   // as well as the length for a zero test and needs no square root.
   return mathIsZero(body.getLinearVelocity().lenSquared()) && mathIsZero(body.getAngularVelocity());
}

// Plain body values: a setter through the object's checks or the body, a getter from the body.
#define QEL_BODY_VALUE(name, setter, getter)                                                                          \
   ConsoleMethod(qelSceneObject, set##name, void, 3, 3, "(value)") { setter(Platform::atof(argv[2])); }             \
   ConsoleMethod(qelSceneObject, get##name, F32, 2, 2, "()") { return object->getBody().getter(); }
// The second argument is a whole call target, pasted in front of the parsed number. It decides
// whether a value goes through the scene object's setter or straight to the body. The third is a
// bare name, since the getter always asks the body. This row makes setFriction and getFriction.
QEL_BODY_VALUE(Friction, object->setFriction, getFriction)
QEL_BODY_VALUE(Restitution, object->setRestitution, getRestitution)
QEL_BODY_VALUE(Density, object->setDensity, getDensity)
QEL_BODY_VALUE(Damping, object->setDamping, getDamping)
QEL_BODY_VALUE(Mass, object->getBody().setMass, getMass)
QEL_BODY_VALUE(InertialMoment, object->getBody().setInertialMoment, getInertialMoment)
QEL_BODY_VALUE(ForceScale, object->getBody().setForceScale, getForceScale)
QEL_BODY_VALUE(AngularVelocity, object->getBody().setAngularVelocity, getAngularVelocity)
QEL_BODY_VALUE(AutoRotation, object->getBody().setAutoRotation, getAutoRotation)
QEL_BODY_VALUE(MinLinearVelocity, object->getBody().setMinLinearVelocity, getMinLinearVelocity)
QEL_BODY_VALUE(MaxLinearVelocity, object->getBody().setMaxLinearVelocity, getMaxLinearVelocity)
QEL_BODY_VALUE(MinAngularVelocity, object->getBody().setMinAngularVelocity, getMinAngularVelocity)
QEL_BODY_VALUE(MaxAngularVelocity, object->getBody().setMaxAngularVelocity, getMaxAngularVelocity)
#undef QEL_BODY_VALUE

ConsoleMethod(qelSceneObject, setAutoMassInertia, void, 3, 3, "(on)") { object->getBody().setAutoMassInertia(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneObject, getAutoMassInertia, bool, 2, 2, "()") { return object->getBody().getAutoMassInertia(); }
// Called without an argument it means true, so setImmovable() fixes the object in place and only
// an explicit false frees it.
ConsoleMethod(qelSceneObject, setImmovable, void, 2, 3, "([on])") { object->getBody().setImmovable(argc < 3 || Platform::atob(argv[2])); }
ConsoleMethod(qelSceneObject, getImmovable, bool, 2, 2, "()") { return object->getBody().isImmovable(); }
ConsoleMethod(qelSceneObject, setPhysicsSuppress, void, 3, 3, "(on)") { object->getBody().setPhysicsSuppress(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneObject, getPhysicsSuppress, bool, 2, 2, "()") { return object->getBody().getPhysicsSuppress(); }
ConsoleMethod(qelSceneObject, setForwardMovementOnly, void, 3, 3, "(on)") { object->getBody().setForwardMovementOnly(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneObject, getForwardMovementOnly, bool, 2, 2, "()") { return object->getBody().getForwardMovementOnly(); }

// ---- Velocity and motion ------------------------------------------------------------------------

ConsoleMethod(qelSceneObject, setLinearVelocity, void, 3, 4, "(velocity)")
{
   Point2F v;
   S32 used = 0;
   // Accepts the velocity as one argument of two words or as two arguments, and refuses anything
   // left over. The velocity is unchanged after a refusal.
   if (!qelReadPointArg(argc, argv, 2, v, used) || 2 + used != argc)
   {
      Con::warnf("qelSceneObject::setLinearVelocity - Invalid number of parameters!");
      return;
   }
   object->getBody().setLinearVelocity(v);
}
ConsoleMethod(qelSceneObject, getLinearVelocity, const char*, 2, 2, "()") { return qelPointResult(object->getBody().getLinearVelocity()); }
ConsoleMethod(qelSceneObject, setLinearVelocityX, void, 3, 3, "(x)")
{
   // Replaces x and passes the present y back in, since the body takes the velocity as a whole.
   object->getBody().setLinearVelocity(Point2F(Platform::atof(argv[2]), object->getBody().getLinearVelocity().y));
}
ConsoleMethod(qelSceneObject, setLinearVelocityY, void, 3, 3, "(y)")
{
   object->getBody().setLinearVelocity(Point2F(object->getBody().getLinearVelocity().x, Platform::atof(argv[2])));
}
ConsoleMethod(qelSceneObject, getLinearVelocityX, F32, 2, 2, "()") { return object->getBody().getLinearVelocity().x; }
ConsoleMethod(qelSceneObject, getLinearVelocityY, F32, 2, 2, "()") { return object->getBody().getLinearVelocity().y; }
ConsoleMethod(qelSceneObject, setLinearVelocityPolar, void, 4, 4, "(angle, speed)")
{
   object->setLinearVelocityPolar(Platform::atof(argv[2]), Platform::atof(argv[3]));
}
ConsoleMethod(qelSceneObject, getLinearVelocityPolar, const char*, 2, 2, "() - angle, speed")
{
   const Point2F& v = object->getBody().getLinearVelocity();
   // Angle 0 points along negative y and 90 along positive x, which is why x comes first and y is
   // negated. Velocity (0, -5) gives "angle 0, speed 5", (3, 0) gives 90 and 3, and (0, 5) gives
   // 180 and 5. The angle is in degrees from -180 to 180, so a leftward velocity reads as -90.
   return qelPointResult(Point2F(mathRadToDeg(F32(std::atan2(F64(v.x), F64(-v.y)))), v.len()));
}

ConsoleMethod(qelSceneObject, setForwardSpeed, void, 3, 3, "(speed)")
{
   const F32 speed = Platform::atof(argv[2]);
   // Refused before the body is touched, so the present velocity stays. Zero is allowed and stops
   // the object if it moves forward only.
   if (speed < 0.0f)
   {
      Con::warnf("qelSceneObject::setForwardSpeed() - Negative speed is not allowed!");
      return;
   }
   // Without the forward-only setting the call does nothing and gives no warning. With it, the
   // whole velocity is replaced, and the speed becomes its y part with x at 0.
   if (object->getBody().getForwardMovementOnly())
      object->getBody().setLinearVelocity(Point2F(0.0f, speed));
}
