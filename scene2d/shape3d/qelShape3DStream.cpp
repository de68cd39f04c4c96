// qelShape3DStream.cpp -- the "2DS3" block of 3D shape objects.
#include "scene2d/shape3d/qelShape3D.h"

#include "core/stream.h"
#include "scene2d/qelStreamBlocks.h"

#include <cmath>

namespace
{
   // Saves and loads the "2DS3" block of a shape object. saveStream and loadStream let the parent
   // handle its own block first, then pass the version table to the block helpers, and its one
   // entry names saveVersion1 and loadVersion1. Those two must keep the same fields in the same
   // order, since nothing in the data marks where a field begins. Loading reads and checks
   // everything in locals before it changes the shape.
   const char* const Shape3DClassName = "qelShape3D";
   constexpr S32 Shape3DBlockId = qelBlockId("2DS3");
   // Saving multiplies by this and loading divides by it, so a quaternion component of 1 is stored
   // as about 57.2958.
   constexpr F32 DegreesPerRadian = 180.0f / 3.14159265358979f;

   const qelStreamVersionEntry<qelShape3D> Shape3DVersions[] = {
      { 1, false, &qelShape3D::loadVersion1, &qelShape3D::saveVersion1 },
   };

   /// x, z, y: the script axes' order of a kept vector.
   bool writeScriptAxes(Stream& stream, const Point3F& v)
   {
      // A kept (1, 2, 3) is written as 1, 3, 2.
      return stream.writeF32(v.x) && stream.writeF32(v.z) && stream.writeF32(v.y);
   }
   bool readScriptAxes(Stream& stream, Point3F& v)
   {
      Point3F script;
      if (!stream.readF32(&script.x) || !stream.readF32(&script.y) || !stream.readF32(&script.z))
         return false;
      // The exchange is its own inverse: 1, 3, 2 from the stream becomes the kept (1, 2, 3) again.
      v = qelShape3D::exchangeAxes(script);
      return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
   }
}

bool qelShape3D::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // An equal key means this object was already written in this save, so it is not written twice.
   // The key starts at 0, so a save needs a nonzero one.
   if (saveKey == mSaveKey)
      return true;
   // Stored before anything is written, so it stays even when writing fails; another attempt needs
   // a new key.
   mSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialId) &&
          qelSaveStreamBlock(Shape3DClassName, Shape3DBlockId, StreamVersion, Shape3DVersions, *this, stream, saveKey,
                             serialId);
}

bool qelShape3D::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return Parent::loadStream(stream, context) &&
          qelLoadStreamBlock(Shape3DClassName, Shape3DBlockId, Shape3DVersions, *this, stream, context);
}

bool qelShape3D::saveVersion1(qelShape3D& shape, Stream& stream, U32, S32)
{
   const QuatF& q = shape.mRotation;
   return qelWriteShortString(stream, shape.mShapeFile) && stream.writeU8(shape.mTriggerActive ? 1 : 0) &&
          stream.writeS32(shape.mDetailLevel) && stream.writeF32(shape.mIntraDetailLevel) &&
          stream.writeF32(q.x * DegreesPerRadian) && stream.writeF32(q.y * DegreesPerRadian) &&
          stream.writeF32(q.z * DegreesPerRadian) && stream.writeF32(q.w * DegreesPerRadian) &&
          writeScriptAxes(stream, shape.mShapeAngularVelocity * DegreesPerRadian) &&
          writeScriptAxes(stream, shape.mShapeOffset) && writeScriptAxes(stream, shape.mShapeScale);
}

bool qelShape3D::loadVersion1(qelShape3D& shape, Stream& stream, const qelStreamLoadContext&)
{
   char file[Stream::StringBufferSize];
   U8 triggers = 0;
   S32 detail = 0;
   F32 intra = 0.0f;
   F32 q[4];
   Point3F velocity, offset, scale;
   if (!qelReadShortString(stream, file) || !stream.readU8(&triggers) || !stream.readS32(&detail) ||
       !stream.readF32(&intra) || !stream.readF32(&q[0]) || !stream.readF32(&q[1]) || !stream.readF32(&q[2]) ||
       !stream.readF32(&q[3]) || !readScriptAxes(stream, velocity) || !readScriptAxes(stream, offset) ||
       !readScriptAxes(stream, scale))
      return false;
   // Damaged values are refused before anything is applied.
   if (!(intra >= 0.0f && intra <= 1.0f) || !(scale.x > ScaleEpsilon && scale.y > ScaleEpsilon && scale.z > ScaleEpsilon))
      return false;
   // NaN already fails the range comparisons above, and readScriptAxes refuses vectors that are
   // not finite. The quaternion was read raw, so it needs its own check.
   for (F32 component : q)
      if (!std::isfinite(component))
         return false;

   // An object saved without a shape loads without one, quietly.
   if (file[0])
      shape.setShape(file);
   else
   {
      shape.releaseShape();
      shape.mShapeFile = StringTable::insert("");
   }
   shape.mTriggerActive = triggers != 0;
   // Set directly because setDetailLevel refuses an object without a shape, while these values
   // must also survive a load whose shape file was not found.
   shape.mDetailLevel = detail;
   shape.mIntraDetailLevel = intra;
   shape.mRotation.set(q[0] / DegreesPerRadian, q[1] / DegreesPerRadian, q[2] / DegreesPerRadian,
                       q[3] / DegreesPerRadian);
   shape.setShapeAngularVelocityRadians(velocity / DegreesPerRadian);
   shape.setShapeOffsetInternal(offset);
   // The scale has passed the same ScaleEpsilon limit above, so a damaged one never gets this far.
   shape.setShapeScaleInternal(scale);
   return true;
}
