// qelPhysicsStream.cpp -- the body's "2DPM" block: version 5 written, versions 2 to 5 read.
//
// Version 5 body, offsets from the block id:
//
//   | offset | type         | value                                              |
//   |--------|--------------|----------------------------------------------------|
//   | 8      | U32          | n, polygon points                                  |
//   | 12     | F32 x2       | polygon scale                                      |
//   | 20     | F32          | circle scale                                       |
//   | 24     | F32 x2, F32  | constant force, force scale                        |
//   | 36     | flag x2      | gravitic, physics suppress                         |
//   | 38     | F32 x2 x2    | position, size                                     |
//   | 54     | F32 x2       | rotation, auto-rotation (degrees, per second)      |
//   | 62     | 16 bytes     | position target: flag, F32 x2, flag x3, F32 margin |
//   | 78     | 12 bytes     | rotation target: flag, F32, flag x3, F32 margin    |
//   | 90     | flag x2      | immovable (isImmovable), auto mass/inertia         |
//   | 92     | F32 x5       | mass, inertia, density, friction, restitution      |
//   | 112    | F32 x2, F32  | linear velocity, angular velocity (degrees/s)      |
//   | 124    | F32 x4       | min linear, min angular, max linear, max angular   |
//   | 140    | U32 x3       | max iterations, response mode, detection mode     |
//   | 152    | flag         | circle superscribed                                |
//   | 153    | n x F32 x2   | basis polygon (unit coordinates)                   |
//   | +8n    | string       | reference name (U8 length, bytes)                  |
//
// Version 4 has two circle scales (the larger counts; 0.0001 written as the
// second), no immovable flag and an ignored F32 (0.5) after restitution.
// Version 3 drops circle scale, targets, immovable, iterations, detection and
// superscribed, and keeps angular velocity in radians per second.  Version 2
// also drops auto mass/inertia, mass, inertia and the response mode.
#include "scene2d/physics/qelPhysics.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "math/mathFn.h"
#include "scene2d/qelGeometry.h"
#include "scene2d/qelStreamBlocks.h"

namespace
{
   const char* const PhysicsClassName = "qelPhysics";
   constexpr S32 PhysicsBlockId = qelBlockId("2DPM");
   constexpr F32 IgnoredValue = 0.5f;           ///< the unused F32 of versions 2 to 4
   constexpr F32 SecondCircleScale = 0.0001f;   ///< what version 4 writes as its second circle scale

   /// Every value any version holds, read into before anything is applied.
   struct BodyRecord
   {
      Point2F polyScale, constantForce, position, size, linearVelocity;
      F32 circleScale = 1.0f, circleScaleB = SecondCircleScale, forceScale = 1.0f, rotation = 0.0f,
          autoRotation = 0.0f;
      bool gravitic = false, physicsSuppress = false, immovable = false, autoMassInertia = true,
           circleSuperscribed = true;
      qelPhysics::PositionTarget positionTarget;
      qelPhysics::RotationTarget rotationTarget;
      F32 mass = 0.0f, inertia = 0.0f, density = 0.0f, friction = 0.0f, restitution = 0.0f, ignored = IgnoredValue;
      F32 angularVelocity = 0.0f, minLinear = 0.0f, minAngular = 0.0f, maxLinear = 0.0f, maxAngular = 0.0f;
      U32 maxIterations = 1, responseMode = 0, detectionMode = 0;
      qelPolygon points;
      char referenceName[Stream::StringBufferSize] = { 0 };
   };

   template <class IO>
   bool positionTarget(IO& io, qelPhysics::PositionTarget& t)
   {
      return io.flag(t.active) && io.point(t.target) && io.flag(t.autoStop) && io.flag(t.callback) &&
             io.flag(t.snap) && io.f32(t.margin);
   }
   template <class IO>
   bool rotationTarget(IO& io, qelPhysics::RotationTarget& t)
   {
      return io.flag(t.active) && io.f32(t.target) && io.flag(t.autoStop) && io.flag(t.callback) &&
             io.flag(t.snap) && io.f32(t.margin);
   }

   /// The fixed values of one version in file order, read or written by `io`;
   /// the point count leads and the points and name follow (see transferBody).
   template <class IO>
   bool transferBodyFields(IO& io, BodyRecord& r, S32 version)
   {
      const bool v4 = version >= 4, v5 = version >= 5, v3 = version >= 3;
      if (!io.point(r.polyScale))
         return false;
      if (v4 && !io.f32(r.circleScale))
         return false;
      if (version == 4 && !io.f32(r.circleScaleB))
         return false;
      if (!(io.point(r.constantForce) && io.f32(r.forceScale) && io.flag(r.gravitic) && io.flag(r.physicsSuppress) &&
            io.point(r.position) && io.point(r.size) && io.f32(r.rotation) && io.f32(r.autoRotation)))
         return false;
      if (v4 && !(positionTarget(io, r.positionTarget) && rotationTarget(io, r.rotationTarget)))
         return false;
      if (v5 && !io.flag(r.immovable))
         return false;
      if (v3 && !(io.flag(r.autoMassInertia) && io.f32(r.mass) && io.f32(r.inertia)))
         return false;
      if (!(io.f32(r.density) && io.f32(r.friction) && io.f32(r.restitution)))
         return false;
      if (!v5 && !io.f32(r.ignored))
         return false;
      if (!(io.point(r.linearVelocity) && io.f32(r.angularVelocity) && io.f32(r.minLinear) && io.f32(r.minAngular) &&
            io.f32(r.maxLinear) && io.f32(r.maxAngular)))
         return false;
      if (v4 && !io.u32(r.maxIterations))
         return false;
      if (v3 && !io.u32(r.responseMode))
         return false;
      if (v4 && !(io.u32(r.detectionMode) && io.flag(r.circleSuperscribed)))
         return false;
      return true;
   }

   BodyRecord recordOf(const qelPhysics& body)
   {
      BodyRecord r;
      r.polyScale = body.getCollisionPolyScale();
      r.circleScale = body.getCollisionCircleScale();
      r.constantForce = body.getConstantForce();
      r.forceScale = body.getForceScale();
      r.gravitic = body.getGravitic();
      r.physicsSuppress = body.getPhysicsSuppress();
      r.position = body.getPosition();
      r.size = body.getSize();
      r.rotation = body.getRotation();
      r.autoRotation = body.getAutoRotation();
      r.positionTarget = body.getPositionTarget();
      r.rotationTarget = body.getRotationTarget();
      r.immovable = body.isImmovable();
      r.autoMassInertia = body.getAutoMassInertia();
      r.mass = body.getMass();
      r.inertia = body.getInertialMoment();
      r.density = body.getDensity();
      r.friction = body.getFriction();
      r.restitution = body.getRestitution();
      r.linearVelocity = body.getLinearVelocity();
      r.angularVelocity = body.getAngularVelocity();
      r.minLinear = body.getMinLinearVelocity();
      r.minAngular = body.getMinAngularVelocity();
      r.maxLinear = body.getMaxLinearVelocity();
      r.maxAngular = body.getMaxAngularVelocity();
      r.maxIterations = body.getCollisionMaxIterations();
      r.responseMode = U32(body.getCollisionResponse());
      r.detectionMode = U32(body.getCollisionDetection());
      r.circleSuperscribed = body.getCollisionCircleSuperscribed();
      r.points = body.getBasisPolygon();
      return r;
   }

   bool saveRecord(BodyRecord& r, const char* referenceName, Stream& stream, S32 version)
   {
      qelStreamWriter writer{ stream };
      if (version == 3)
         r.angularVelocity *= MathPiF / 180.0f;
      U32 count = r.points.size();
      if (!(stream.writeU32(count) && transferBodyFields(writer, r, version)))
         return false;
      for (U32 i = 0; i < count; i++)
         if (!qelWritePoint(stream, r.points[i]))
            return false;
      return qelWriteShortString(stream, referenceName);
   }

   bool inTable(const qelNameTable& table, U32 value)
   {
      return S32(value) >= 0 && table.nameOf(S32(value))[0] != 0;
   }

   /// Reads one version's body into r and checks what the file may get wrong;
   /// a message names the first fault.
   bool loadRecord(BodyRecord& r, Stream& stream, S32 version)
   {
      qelStreamReader reader{ stream };
      U32 count = 0;
      if (!stream.readU32(&count))
         return false;
      if (count == 0 || count > qelPhysics::MaxPolygonPoints)
      {
         Con::warnf("qelPhysics::loadStream() - Cannot load a %u edged collision polygon.  Maximum is %u!", count,
                    qelPhysics::MaxPolygonPoints);
         return false;
      }
      if (!transferBodyFields(reader, r, version))
         return false;
      r.points.setSize(count);
      for (U32 i = 0; i < count; i++)
         if (!qelReadPoint(stream, r.points[i]))
            return false;
      if (!qelReadShortString(stream, r.referenceName))
         return false;
      for (U32 i = 0; i < count; i++)
      {
         const Point2F& p = r.points[i];
         if (!qelIsFinite(p) || mathFabs(p.x) > 1.0f || mathFabs(p.y) > 1.0f)
         {
            Con::warnf("qelPhysics::loadStream() - Invalid Polygon Coordinate range; Must be -1 to +1! '(%f,%f)'",
                       F64(p.x), F64(p.y));
            return false;
         }
      }
      if (version >= 4 && !inTable(qelPhysics::DetectionModes, r.detectionMode))
      {
         Con::warnf("qelPhysics::loadStream() - Invalid collision detection mode (%u)!", r.detectionMode);
         return false;
      }
      if (version >= 3 && !inTable(qelPhysics::ResponseModes, r.responseMode))
      {
         Con::warnf("qelPhysics::loadStream() - Invalid collision response mode (%u)!", r.responseMode);
         return false;
      }
      if (version == 3)
         r.angularVelocity *= 180.0f / MathPiF;
      if (version == 4)
         r.circleScale = mathMax(r.circleScale, r.circleScaleB);
      return true;
   }

   const qelStreamVersionEntry<qelPhysics> PhysicsVersions[] = {
      { 2, true, &qelPhysics::loadVersion2, &qelPhysics::saveVersion2 },
      { 3, true, &qelPhysics::loadVersion3, &qelPhysics::saveVersion3 },
      { 4, true, &qelPhysics::loadVersion4, &qelPhysics::saveVersion4 },
      { 5, false, &qelPhysics::loadVersion5, &qelPhysics::saveVersion5 },
   };
}

void qelPhysics::setReferenceName(const char* name)
{
   mReferenceName = StringTable::insert(name ? name : "");
}

void qelPhysics::setBasisPolygon(U32 count, const Point2F* points)
{
   if (count >= 3)
   {
      setCollisionPolyCustom(count, points);
      return;
   }
   qelPolygon& basis = ownBasisPolygon(count);
   for (U32 i = 0; i < count; i++)
      basis[i] = points[i];
   rebuildCollisionPolygon();
}

bool qelPhysics::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   if (saveKey == mLastSaveKey)
      return true;
   mLastSaveKey = saveKey;
   return qelSaveStreamBlock(PhysicsClassName, PhysicsBlockId, StreamVersion, PhysicsVersions, *this, stream, saveKey,
                             serialId);
}

bool qelPhysics::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return qelLoadStreamBlock(PhysicsClassName, PhysicsBlockId, PhysicsVersions, *this, stream, context);
}

#define QEL_PHYSICS_SAVE(version)                                                                                      \
   bool qelPhysics::saveVersion##version(qelPhysics& body, Stream& stream, U32, S32)                                  \
   {                                                                                                                   \
      BodyRecord r = recordOf(body);                                                                                   \
      return saveRecord(r, body.getReferenceName(), stream, version);                                                  \
   }
QEL_PHYSICS_SAVE(2)
QEL_PHYSICS_SAVE(3)
QEL_PHYSICS_SAVE(4)
QEL_PHYSICS_SAVE(5)
#undef QEL_PHYSICS_SAVE

namespace
{
   /// Applies a record read from `version` through the setters, so derived
   /// values (inverse mass, radius, scaled polygon) follow.  Speed limits go in
   /// before the velocities they clamp, maximums before minimums, so a body
   /// that held them reads back the same whatever it held before.
   void applyRecord(qelPhysics& body, const BodyRecord& r, S32 version)
   {
      if (version >= 5)
         body.setImmovable(r.immovable);
      if (version >= 3)
      {
         body.setAutoMassInertia(r.autoMassInertia);
         body.setMass(r.mass);
         body.setInertialMoment(r.inertia);
      }
      if (version >= 4)
         body.setCollisionCircleSuperscribed(r.circleSuperscribed);
      body.setCollisionPolyScale(r.polyScale);
      if (version >= 4)
         body.setCollisionCircleScale(r.circleScale);
      body.setSize(r.size);
      body.setDensity(r.density);
      body.updateCollisionCircle();
      body.setBasisPolygon(r.points.size(), r.points.address());
      if (version >= 4)
      {
         body.setCollisionMaxIterations(r.maxIterations);
         body.setCollisionDetection(S32(r.detectionMode));
      }
      if (version >= 3)
         body.setCollisionResponse(S32(r.responseMode));
      body.setReferenceName(r.referenceName);
      body.setPhysicsSuppress(r.physicsSuppress);
      body.setMaxLinearVelocity(r.maxLinear);
      body.setMaxAngularVelocity(r.maxAngular);
      body.setMinLinearVelocity(r.minLinear);
      body.setMinAngularVelocity(r.minAngular);
      body.setLinearVelocity(r.linearVelocity);
      body.setAngularVelocity(r.angularVelocity);
      body.setConstantForce(r.constantForce, r.gravitic);
      body.setFriction(r.friction);
      body.setRestitution(r.restitution);
      body.setForceScale(r.forceScale);
      body.setPosition(r.position);
      body.setRotation(r.rotation);
      body.setAutoRotation(r.autoRotation);
      if (version >= 4)
      {
         const qelPhysics::PositionTarget& p = r.positionTarget;
         if (p.active)
            body.setPositionTarget(p.target, p.autoStop, p.callback, p.snap, p.margin);
         else
            body.setPositionTargetOff();
         const qelPhysics::RotationTarget& t = r.rotationTarget;
         if (t.active)
            body.setRotationTarget(t.target, t.autoStop, t.callback, t.snap, t.margin);
         else
            body.setRotationTargetOff();
      }
      body.clearForces();
   }

   bool loadVersion(qelPhysics& body, Stream& stream, S32 version)
   {
      BodyRecord r;
      if (!loadRecord(r, stream, version))
         return false;
      applyRecord(body, r, version);
      return true;
   }
}

bool qelPhysics::loadVersion2(qelPhysics& body, Stream& stream, const qelStreamLoadContext&) { return loadVersion(body, stream, 2); }
bool qelPhysics::loadVersion3(qelPhysics& body, Stream& stream, const qelStreamLoadContext&) { return loadVersion(body, stream, 3); }
bool qelPhysics::loadVersion4(qelPhysics& body, Stream& stream, const qelStreamLoadContext&) { return loadVersion(body, stream, 4); }
bool qelPhysics::loadVersion5(qelPhysics& body, Stream& stream, const qelStreamLoadContext&) { return loadVersion(body, stream, 5); }
