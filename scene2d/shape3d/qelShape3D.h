// qelShape3D.h -- a scene object that shows an animated 3D shape inside its 2D box.
#pragma once

#include "core/stringTable.h"
#include "math/quat.h"
#include "scene2d/qelSceneObject.h"

class TSShapeInstance;
class TSThread;

/// The shape is drawn with an orthographic projection of its own into the
/// screen rectangle the object covers, so its bounds fill the box.  It plays
/// one sequence at a time on one thread, reports the sequence's triggers as
/// "onAnimationTrigger" (number 1 to 32) while triggers are on, can be
/// reskinned and is drawn at a chosen detail level.
///
/// Axes: vectors are kept in the drawing axes (x right, y up, z depth) and
/// angles in radians; the script methods take script axes (x right, y depth,
/// z up) and degrees, exchanging y and z.  Fields and getters show the kept
/// form.
///
/// Invariants: `mThread` is set only with `mInstance`, and exactly when the
/// loaded shape has sequences; every component of the scale is above
/// ScaleEpsilon.
///
/// Its block "2DS3", version 1, follows the scene object's block:
///
///   | field            | type     | meaning                                         |
///   |------------------|----------|-------------------------------------------------|
///   | shape file       | U8 + n   | path, at most 255 characters                    |
///   | triggers on      | U8       | 0 or 1                                          |
///   | detail level     | S32      |                                                 |
///   | intra detail     | F32      |                                                 |
///   | rotation         | 4 x F32  | quaternion x, y, z, w, each times 180 / pi      |
///   | angular velocity | 3 x F32  | degrees per second, script axes (x, z, y kept)  |
///   | offset           | 3 x F32  | script axes                                     |
///   | scale            | 3 x F32  | script axes                                     |
class qelShape3D : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelShape3D);
   static void initPersistFields();

   static constexpr F32 ScaleEpsilon = 0.0001f;
   static constexpr F32 SpinEpsilon = 0.0001f;
   static constexpr U32 TriggerCount = 32;

   qelShape3D();
   ~qelShape3D() override;

   /// Script axes to drawing axes and back: y and z exchanged.
   static Point3F exchangeAxes(const Point3F& v) { return Point3F(v.x, v.z, v.y); }

   // ---- Shape --------------------------------------------------------------------------
   /// Releases the current shape, then loads `file` (script paths expand);
   /// false with a message when it names no shape (the object is then
   /// without one, but keeps the name for saving).  Detail level and intra
   /// detail stay as they were.
   bool setShape(const char* file);
   void releaseShape();
   TSShapeInstance* getInstance() const { return mInstance; }
   TSThread* getThread() const { return mThread; }
   StringTableEntry getShapeFile() const { return mShapeFile; }
   /// Every named material takes "<shape folder>/<skinSet>/<skinSet>.<skinName><ext>"
   /// (ext: the material name from its last '.'); a texture that cannot be
   /// found leaves the material as it was, with a message.
   bool setSkin(const char* skinSet, const char* skinName);
   /// The texture files of the materials (found with an image extension)
   /// and the image-file lists of the instance; interned.
   void getTextureFileList(Vector<StringTableEntry>& files);

   // ---- Animation ------------------------------------------------------------------------
   /// By name (ignoring case) or index, from position `start`, blending over
   /// `transition` seconds when above 0.  False with a message without a
   /// shape, without sequences, or for an unknown sequence.
   bool playAnimation(const char* name, F32 start, F32 transition);
   bool playAnimationSequence(S32 index, F32 start, F32 transition);
   bool setTimeScale(F32 scale);
   StringTableEntry getAnimationName() const { return mAnimationName; }
   bool setTriggerActive(bool active);
   bool getTriggerActive() const { return mTriggerActive; }

   // ---- Detail ---------------------------------------------------------------------------
   /// Takes effect at the next draw; false with a message without a shape
   /// or for a level or fraction out of range.
   bool setDetailLevel(S32 level, F32 intra);
   S32 getDetailLevel() const { return mDetailLevel; }
   F32 getIntraDetailLevel() const { return mIntraDetailLevel; }

   // ---- Orientation, spin, offset and scale (drawing axes, radians) ---------------------
   bool setShapeRotationRadians(const Point3F& angles);
   bool setShapeAngularVelocityRadians(const Point3F& velocity);
   bool setShapeOffsetInternal(const Point3F& offset);
   /// Refused with a message unless every component is above ScaleEpsilon.
   bool setShapeScaleInternal(const Point3F& scale);
   void setRotationQuat(const QuatF& rotation) { mRotation = rotation; }
   const QuatF& getRotationQuat() const { return mRotation; }
   const Point3F& getShapeRotation() const { return mShapeRotation; }
   const Point3F& getShapeAngularVelocity() const { return mShapeAngularVelocity; }
   const Point3F& getShapeOffset() const { return mShapeOffset; }
   const Point3F& getShapeScale() const { return mShapeScale; }
   bool getSpinning() const { return mSpinning; }

   // ---- Scene object slots -----------------------------------------------------------------
   void onRemove() override;
   void copyTo(SimObject* object) override;
   void stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats) override;
   /// (qelShape3DDraw.cpp)
   void draw(const RectF& viewArea, const RectF& visibleArea) override;

   /// (qelShape3DStream.cpp)
   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override;
   bool loadStream(Stream& stream, const qelStreamLoadContext& context) override;
   static bool loadVersion1(qelShape3D& shape, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion1(qelShape3D& shape, Stream& stream, U32 saveKey, S32 serialId);
   static constexpr S32 StreamVersion = 1;

private:
   /// The start position after the start-time checks of both play methods.
   F32 checkedStart(S32 sequence, F32 start) const;
   void startSequence(S32 sequence, F32 start, F32 transition);
   /// Sends "onAnimationTrigger" for each set trigger state; false when the
   /// object went away or lost its shape inside a callback.
   bool sendTriggers();
   /// The shape's folder ("" for a file without one).
   void getShapeFolder(char* buffer, U32 size) const;

   StringTableEntry mShapeFile;
   TSShapeInstance* mInstance = nullptr;
   TSThread* mThread = nullptr;
   StringTableEntry mAnimationName;
   S32 mDetailLevel = 0;
   /// 1, as a new shape's instance and the default datablock have it: at 0 a
   /// shape whose next detail is a billboard would show that billboard.
   F32 mIntraDetailLevel = 1.0f;
   QuatF mRotation;
   Point3F mShapeRotation = Point3F(0.0f, 0.0f, 0.0f);
   Point3F mShapeAngularVelocity = Point3F(0.0f, 0.0f, 0.0f);
   bool mSpinning = false;
   bool mTriggerActive = false;
   Point3F mShapeOffset = Point3F(0.0f, 0.0f, 0.0f);
   Point3F mShapeScale = Point3F(1.0f, 1.0f, 1.0f);
   U32 mSaveKey = 0;
};
