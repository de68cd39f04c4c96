// qelShape3D_script.cpp -- script methods of 3D shape objects: shape and skins, animation, detail, orientation, spin, offset and scale.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "math/quat.h"
#include "platform/platformString.h"
#include "scene2d/qelText.h"
#include "scene2d/shape3d/qelShape3D.h"
#include "shapes3d/tsShapeInstance.h"

#include <cstring>

namespace
{
   // Gives scripts access to the shape object through thin wrappers that parse the arguments, call
   // one method of the object and format its result. Vector setters go through readDrawingVector,
   // which gathers the numbers with readShapeVector, turns degrees into radians where asked and
   // exchanges y and z. Getters skip that conversion and return the kept form, so a rotation or
   // offset read here cannot simply be passed back to its setter. Script arguments start at
   // argv[2], which is why the argument limits of the methods are two higher than the number of
   // script arguments.
   constexpr F32 RadiansPerDegree = 3.14159265358979f / 180.0f;

   /// A vector in script axes from argv[2] on: one argument of three words,
   /// three one-word arguments or, with `uniform`, one number for all three.
   /// False, with the method's message, for anything else.
   bool readShapeVector(const char* method, S32 argc, const char** argv, bool uniform, Point3F& out)
   {
      // One string such as "1 2 3" arrives as a single argument, so argc is 3 here as well as for
      // a uniform number; the word count tells them apart.
      if (argc == 3 && qelGetWordCount(argv[2]) == 3)
      {
         out = qelParsePoint3F(argv[2], 0);
         return true;
      }
      // Only setShapeScale asks for this form: "2" becomes (2, 2, 2). For the other setters a
      // single number falls through to the warning.
      if (argc == 3 && uniform && qelGetWordCount(argv[2]) == 1)
      {
         const F32 v = Platform::atof(argv[2]);
         out.set(v, v, v);
         return true;
      }
      // Each argument must be exactly one word, so "1 2", "3", "4" is refused instead of losing
      // the 2. Two separate numbers (argc 4) match no form and are refused too.
      if (argc == 5 && qelGetWordCount(argv[2]) == 1 && qelGetWordCount(argv[3]) == 1 && qelGetWordCount(argv[4]) == 1)
      {
         out.set(Platform::atof(argv[2]), Platform::atof(argv[3]), Platform::atof(argv[4]));
         return true;
      }
      Con::warnf("qelShape3D::%s() - Invalid number of parameters!", method);
      return false;
   }

   /// The script vector in drawing axes, degrees to radians when asked.
   bool readDrawingVector(const char* method, S32 argc, const char** argv, bool uniform, bool degrees, Point3F& out)
   {
      Point3F script;
      // On failure `out` stays unset, so callers must test the result before they use the vector.
      if (!readShapeVector(method, argc, argv, uniform, script))
         return false;
      // With degrees, "90 0 45" becomes about (1.5708, 0, 0.7854) in script axes and (1.5708,
      // 0.7854, 0) in drawing axes.
      out = qelShape3D::exchangeAxes(degrees ? script * RadiansPerDegree : script);
      return true;
   }

   const char* vectorResult(const Point3F& v)
   {
      // The text must outlive this function, so it goes into a console return buffer and not into
      // a local array.
      char* buffer = Con::allocReturnBuffer(96);
      Platform::sprintf(buffer, 96, "%f %f %f", F64(v.x), F64(v.y), F64(v.z));
      return buffer;
   }

   F32 optionalNumber(S32 argc, const char** argv, S32 index)
   {
      // A missing argument counts as 0: an animation then starts at position 0 and does not blend.
      return argc > index ? Platform::atof(argv[index]) : 0.0f;
   }
}

ConsoleMethod(qelShape3D, setShape, bool, 3, 3, "(shapeFile) - loads a \".dts\" shape")
{
   return object->setShape(argv[2]);
}

ConsoleMethod(qelShape3D, setSkin, bool, 4, 4, "(skinSet, skinName) - textures from the skin set's folder beside the shape")
{
   return object->setSkin(argv[2], argv[3]);
}

ConsoleMethod(qelShape3D, getTextureFileList, const char*, 2, 2, "() - the shape's texture files, tab-separated")
{
   Vector<StringTableEntry> files;
   object->getTextureFileList(files);
   // One byte for the end mark, then each name plus one for a tab. The first name has no tab, so
   // one byte is spare: "a.png" and "bc.png" reserve 14 bytes and use 13.
   U32 size = 1;
   for (StringTableEntry file : files)
      size += U32(std::strlen(file)) + 1;
   char* buffer = Con::allocReturnBuffer(size);
   // Without files the loop below does not run, and this makes the result an empty string.
   buffer[0] = 0;
   U32 length = 0;
   for (U32 i = 0; i < files.size(); i++)
   {
      Platform::sprintf(buffer + length, size - length, i ? "\t%s" : "%s", files[i]);
      // `length` stays on the end mark, so the next name overwrites it and the remaining size
      // passed to sprintf stays right.
      length += U32(std::strlen(buffer + length));
   }
   return buffer;
}

ConsoleMethod(qelShape3D, playAnimation, bool, 3, 5, "(name, [startTime], [transitionTime])")
{
   return object->playAnimation(argv[2], optionalNumber(argc, argv, 3), optionalNumber(argc, argv, 4));
}

ConsoleMethod(qelShape3D, playAnimationSequence, bool, 3, 5, "(index, [startTime], [transitionTime])")
{
   return object->playAnimationSequence(Platform::atoi(argv[2]), optionalNumber(argc, argv, 3),
                                        optionalNumber(argc, argv, 4));
}

ConsoleMethod(qelShape3D, setTimeScale, bool, 3, 3, "(scale) - of the animation")
{
   return object->setTimeScale(Platform::atof(argv[2]));
}

ConsoleMethod(qelShape3D, setShapeRotation, bool, 3, 5, "(\"x y z\" or x, y, z) - degrees, z up")
{
   Point3F angles;
   // With wrong arguments the call stops at the reader, so the shape keeps its rotation and the
   // script gets false.
   return readDrawingVector("setShapeRotation", argc, argv, false, true, angles) &&
          object->setShapeRotationRadians(angles);
}

ConsoleMethod(qelShape3D, setShapeAngularVelocity, bool, 3, 5, "(\"x y z\" or x, y, z) - degrees per second, z up")
{
   Point3F velocity;
   return readDrawingVector("setShapeAngularVelocity", argc, argv, false, true, velocity) &&
          object->setShapeAngularVelocityRadians(velocity);
}

ConsoleMethod(qelShape3D, setShapeOffset, bool, 3, 5, "(\"x y z\" or x, y, z) - z up")
{
   Point3F offset;
   // An offset is a distance, so only the axes are exchanged and no degrees are converted.
   return readDrawingVector("setShapeOffset", argc, argv, false, false, offset) && object->setShapeOffsetInternal(offset);
}

ConsoleMethod(qelShape3D, setShapeScale, bool, 3, 5, "(\"x y z\", x, y, z or scale) - z up; every component above zero")
{
   Point3F scale;
   // A scale given as "1 2 3" is kept as (1, 3, 2); a single number is the same in either order.
   return readDrawingVector("setShapeScale", argc, argv, true, false, scale) && object->setShapeScaleInternal(scale);
}

ConsoleMethod(qelShape3D, setTriggerActive, bool, 3, 3, "(active) - \"onAnimationTrigger\" callbacks")
{
   return object->setTriggerActive(Platform::atob(argv[2]));
}

ConsoleMethod(qelShape3D, setDetailLevel, bool, 3, 4, "(level, [intraLevel])")
{
   // Leaving out the second argument sets the intra level to 0; it neither keeps the current value
   // nor returns to the initial 1.
   return object->setDetailLevel(Platform::atoi(argv[2]), optionalNumber(argc, argv, 3));
}

ConsoleMethod(qelShape3D, getDetailLevelCount, S32, 2, 2, "()")
{
   if (!object->getInstance())
   {
      Con::printf("qelShape3D::getDetailLevelCount() - Cannot retrieve detail-level count without valid shape!");
      return 0;
   }
   // The count comes from the instance, so 0 is also the answer for an object without a shape.
   return object->getInstance()->getNumDetails();
}

ConsoleMethod(qelShape3D, getCurrentDetailLevel, S32, 2, 2, "()")
{
   if (!object->getInstance())
   {
      Con::printf("qelShape3D::getDetailLevel() - Cannot retrieve detail-level without valid shape!");
      return 0;
   }
   // Asks the instance, not the level stored in the object. draw() hands the stored level over, so
   // a level just set shows up here only after the next draw.
   return object->getInstance()->getCurrentDetail();
}

ConsoleMethod(qelShape3D, getCurrentIntraDetailLevel, F32, 2, 2, "()")
{
   if (!object->getInstance())
   {
      Con::printf("qelShape3D::getDetailIntraLevel() - Cannot retrieve detail intra-level without valid shape!");
      return 0.0f;
   }
   // Like the detail level, this is the instance's value and follows setDetailLevel at the next
   // draw.
   return object->getInstance()->getCurrentIntraDetail();
}

ConsoleMethod(qelShape3D, getShapeAngularVelocity, const char*, 2, 2, "() - radians per second, drawing axes")
{
   // After setting "0 0 90" this gives about "0 1.570796 0": radians, with the script's z in
   // second place.
   return vectorResult(object->getShapeAngularVelocity());
}

ConsoleMethod(qelShape3D, getShapeAngularRotation, const char*, 2, 2, "() - \"axisX axisY axisZ angle\" (radians)")
{
   AxisAngleF rotation;
   // Derived from the quaternion that draw() uses. getShapeRotation returns separately stored
   // angles, which setRotationQuat does not touch, so the two can describe different orientations.
   rotation.setFromQuat(object->getRotationQuat());
   char* buffer = Con::allocReturnBuffer(128);
   Platform::sprintf(buffer, 128, "%f %f %f %f", F64(rotation.axis.x), F64(rotation.axis.y), F64(rotation.axis.z),
                     F64(rotation.angle));
   return buffer;
}

ConsoleMethod(qelShape3D, getShapeRotation, const char*, 2, 2, "() - radians, drawing axes")
{
   return vectorResult(object->getShapeRotation());
}

ConsoleMethod(qelShape3D, getShapeOffset, const char*, 2, 2, "() - drawing axes")
{
   return vectorResult(object->getShapeOffset());
}

ConsoleMethod(qelShape3D, getShapeScale, const char*, 2, 2, "() - drawing axes")
{
   return vectorResult(object->getShapeScale());
}
