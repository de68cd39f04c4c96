// qelShape3D.cpp -- 3D shapes in 2D scenes: loading, skins, animation and triggers, detail, orientation, tick and copies.
#include "scene2d/shape3d/qelShape3D.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "bindings/math/mathTypes.h"
#include "core/resourceManager.h"
#include "math/mathFn.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneObjectDatablock.h"
#include "scene2d/qelStreamBlocks.h"
#include "scene2d/qelText.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsShape.h"
#include "shapes3d/tsShapeInstance.h"
#include "shapes3d/tsThread.h"

#include <cmath>
#include <cstring>

// Keeps one 3D shape instance with at most one animation thread and turns it inside a 2D scene
// object. setShape must succeed before animation, skin, detail or trigger calls do their work;
// they refuse while there is no instance, and a null thread stands for a shape without sequences.
// Rotation, spin, offset and scale are stored with or without a shape. A tick runs the parent's
// step, advances and poses the animation, reports triggers to script and then applies the spin.
// Script may delete the object or swap its shape during the tick, so the state is tested again
// after such calls.
IMPLEMENT_CONOBJECT(qelShape3D);

namespace
{
   constexpr F32 CyclicEnd = 0.9999f;

   qelShape3D* asShape3D(void* object) { return static_cast<qelShape3D*>(object); }

   bool setShapeField(void* o, const char* data)
   {
      asShape3D(o)->setShape(data);
      return false;
   }
   bool setAnimationField(void* o, const char* data)
   {
      // Start 0 and transition 0 make the field jump straight to the first pose of the sequence.
      asShape3D(o)->playAnimation(data, 0.0f, 0.0f);
      return false;
   }
   bool setDetailLevelField(void* o, const char* data)
   {
      // Assigning this field also puts the intra-detail back to 1.
      asShape3D(o)->setDetailLevel(Platform::atoi(data), 1.0f);
      return false;
   }
   bool setIntraDetailLevelField(void* o, const char* data)
   {
      const TSShapeInstance* instance = asShape3D(o)->getInstance();
      asShape3D(o)->setDetailLevel(instance ? instance->getCurrentDetail() : 0, Platform::atof(data));
      return false;
   }
   bool setShapeAngularVelocityField(void* o, const char* data)
   {
      asShape3D(o)->setShapeAngularVelocityRadians(qelParsePoint3F(data, 0));
      return false;
   }
   bool setShapeOffsetField(void* o, const char* data)
   {
      asShape3D(o)->setShapeOffsetInternal(qelParsePoint3F(data, 0));
      return false;
   }
   bool setShapeRotationField(void* o, const char* data)
   {
      asShape3D(o)->setShapeRotationRadians(qelParsePoint3F(data, 0));
      return false;
   }
   bool setShapeScaleField(void* o, const char* data)
   {
      asShape3D(o)->setShapeScaleInternal(qelParsePoint3F(data, 0));
      return false;
   }

   /// "a/b", or b alone when a is empty (a file beside the game's own folder).
   void joinPath(char* buffer, U32 size, const char* a, const char* b)
   {
      if (a && *a)
         Platform::sprintf(buffer, size, "%s/%s", a, b);
      else
         Platform::sprintf(buffer, size, "%s", b);
   }

   bool finite(F32 value) { return std::isfinite(value); }
}

qelShape3D::qelShape3D() : mShapeFile(StringTable::insert("")), mAnimationName(StringTable::insert(""))
{
   // These defaults go into the shared default datablock, when one exists, each time a shape
   // object is constructed.
   if (qelSceneObjectDatablock* defaults = qelSceneObjectDatablock::getDefault())
   {
      const char* const fields[][2] = {
         { "detailLevel", "0" },         { "intraDetailLevel", "1" }, { "shapeAngularVelocity", "0 0 0" },
         { "shapeOffset", "0 0 0" },     { "shapeRotation", "0 0 0" }, { "shapeScale", "1 1 1" },
      };
      for (const auto& field : fields)
         defaults->setDataField(StringTable::insert(field[0]), nullptr, field[1]);
   }
}

qelShape3D::~qelShape3D()
{
   // Does nothing more after onRemove, because releaseShape leaves both pointers null.
   releaseShape();
}

void qelShape3D::initPersistFields()
{
   // The animation and detail fields refuse a value while no shape is loaded, so shape has to be
   // assigned before them.
   addFieldWithAccessors("shape", TypeFilename, Offset(mShapeFile, qelShape3D), &setShapeField,
                         &defaultProtectedGetFn, 1, nullptr, "");
   addFieldWithAccessors("animation", TypeString, Offset(mAnimationName, qelShape3D), &setAnimationField,
                         &defaultProtectedGetFn, 1, nullptr, "");
   addFieldWithAccessors("detailLevel", TypeS32, Offset(mDetailLevel, qelShape3D), &setDetailLevelField,
                         &defaultProtectedGetFn, 1, nullptr, "");
   addFieldWithAccessors("intraDetailLevel", TypeF32, Offset(mIntraDetailLevel, qelShape3D), &setIntraDetailLevelField,
                         &defaultProtectedGetFn, 1, nullptr, "");
   addFieldWithAccessors("shapeAngularVelocity", TypePoint3F, Offset(mShapeAngularVelocity, qelShape3D),
                         &setShapeAngularVelocityField, &defaultProtectedGetFn, 1, nullptr, "");
   addFieldWithAccessors("shapeOffset", TypePoint3F, Offset(mShapeOffset, qelShape3D), &setShapeOffsetField,
                         &defaultProtectedGetFn, 1, nullptr, "");
   addFieldWithAccessors("shapeRotation", TypePoint3F, Offset(mShapeRotation, qelShape3D), &setShapeRotationField,
                         &defaultProtectedGetFn, 1, nullptr, "");
   addFieldWithAccessors("shapeScale", TypePoint3F, Offset(mShapeScale, qelShape3D), &setShapeScaleField,
                         &defaultProtectedGetFn, 1, nullptr, "");
   Parent::initPersistFields();
}

// ---- Shape ------------------------------------------------------------------------------------------

void qelShape3D::releaseShape()
{
   // The thread is destroyed through its instance, so it has to go first. Both pointers end as
   // null, which makes a repeated call harmless. The file and animation names are kept.
   if (mInstance && mThread)
      mInstance->destroyThread(mThread);
   mThread = nullptr;
   delete mInstance;
   mInstance = nullptr;
}

bool qelShape3D::setShape(const char* file)
{
   if (!file)
   {
      Con::warnf("qelShape3D::setShape() - Invalid Shape filename specified!");
      return false;
   }
   // A null name was refused above with the old shape intact. From here on the old shape is gone,
   // even if the new one fails to load.
   releaseShape();
   char expanded[1024];
   const char* path = qelExpandFileName(expanded, file);
   // The name stays even when the file is missing here, so that saving the
   // object does not lose it.
   mShapeFile = StringTable::insert(path);
   // An empty path or a missing resource manager skips the load and ends in the same warning as an
   // unreadable file.
   ResourceHandle handle(*path && ResourceManager::get() ? ResourceManager::get()->load(path) : nullptr);
   // Any file the resource manager can read arrives here: only a shape will do.
   if (!dynamic_cast<TSShape*>(handle.getInstance()))
   {
      Con::warnf("qelShape3D::setShape() - Could not load shape '%s'.", file);
      return false;
   }
   mInstance = new TSShapeInstance(handle, true);
   mInstance->setCurrentDetail(0, 1.0f);
   // Shapes without sequences get no thread; the animation methods test mThread to tell this case
   // from having no shape.
   if (!mInstance->getShape()->sequences.empty())
      mThread = mInstance->addThread();
   // The mask ~0u covers all 32 bits, so the new instance starts with no trigger pending.
   mInstance->setTriggerStateBits(~0u, false);
   // Pose the shape now, so that it is drawn right before its first tick.
   mInstance->animate();
   return true;
}

void qelShape3D::getShapeFolder(char* buffer, U32 size) const
{
   // Cuts the stored path at its last slash: "data/shapes/crate.dts" gives "data/shapes". A bare
   // file name gives an empty folder, which joinPath leaves out.
   Platform::sprintf(buffer, size, "%s", mShapeFile);
   char* slash = std::strrchr(buffer, '/');
   if (slash)
      *slash = 0;
   else
      buffer[0] = 0;
}

bool qelShape3D::setSkin(const char* skinSet, const char* skinName)
{
   if (!mInstance)
   {
      Con::warnf("qelShape3D::setSkin() - Cannot set skin without a shape! SkinSet:%s/SkinName:%s", skinSet, skinName);
      return false;
   }
   // The instance gets its own material list first, so a new skin does not change other instances
   // of the same shape.
   mInstance->cloneMaterialList();
   TSMaterialList* list = mInstance->getMaterialList();
   if (!list)
      return true;
   char folder[1024], base[1024], leaf[1024], file[1024];
   getShapeFolder(folder, sizeof(folder));
   // For a shape in "data/shapes", skin set "red" and skin name "body", a material "crate.png" is
   // given "data/shapes/red/red.body.png". Only the extension is taken from the material's name,
   // so materials with the same extension receive the same file.
   joinPath(base, sizeof(base), folder, skinSet);
   for (U32 i = 0; i < list->size(); i++)
   {
      const char* material = list->getMaterialName(i);
      if (!*material)
         continue;
      const char* extension = std::strrchr(material, '.');
      if (extension)
         Platform::sprintf(leaf, sizeof(leaf), "%s.%s%s", skinSet, skinName, extension);
      else
         Platform::sprintf(leaf, sizeof(leaf), "%s", skinSet);
      joinPath(file, sizeof(file), base, leaf);
      if (!list->setMaterialTexture(i, file, false))
         Con::warnf("qelShape3D::setSkin() - Could not load skin texture '%s'; material '%s' keeps its texture.", file,
                    material);
   }
   // The result says that a shape was there, not that the textures were found; a texture that
   // fails to load only warns.
   return true;
}

void qelShape3D::getTextureFileList(Vector<StringTableEntry>& files)
{
   // Cleared before the shape test, so a caller gets an empty list, not old entries, when there is
   // no shape.
   files.clear();
   if (!mInstance)
   {
      Con::warnf("qelShape3D::getTextureFileList() - Cannot get a texture list from an invalid shape");
      return;
   }
   mInstance->cloneMaterialList();
   if (const TSMaterialList* list = mInstance->getMaterialList())
   {
      static const char* const extensions[] = { ".jpg", ".png", ".gif", ".bmp", ".bm8" };
      for (U32 i = 0; i < list->size(); i++)
      {
         const char* name = list->getMaterial(i).getName();
         if (!name || !*name)
            continue;
         // The first extension that exists wins: with both "crate.jpg" and "crate.png" present,
         // the .jpg is listed. A material with no matching file is left out.
         for (const char* extension : extensions)
         {
            char file[1024];
            Platform::sprintf(file, sizeof(file), "%s%s", name, extension);
            if (ResourceManager::get() && ResourceManager::get()->exists(file))
            {
               files.pushBack(StringTable::insert(file));
               break;
            }
         }
      }
   }
   char folder[1024], file[1024];
   getShapeFolder(folder, sizeof(folder));
   // These names are stored relative to the shape's folder and are added without testing that the
   // file exists.
   for (const TSShapeInstance::IflMaterialInstance& ifl : mInstance->iflMaterials)
   {
      joinPath(file, sizeof(file), folder, mInstance->getShape()->getName(ifl.iflMaterial->nameIndex));
      files.pushBack(StringTable::insert(file));
   }
}

// ---- Animation --------------------------------------------------------------------------------------

F32 qelShape3D::checkedStart(S32 sequence, F32 start) const
{
   // NaN and infinity become 0 before the range tests, which NaN would pass through. The sequence
   // must already be a valid index, because it is used below without a check.
   if (!finite(start))
      return 0.0f;
   // On a cyclic sequence a start of 1.5 becomes 0.9999, just short of the point where the cycle
   // begins again. Other sequences may start at 1.
   if (start > CyclicEnd && mInstance->getShape()->sequences[U32(sequence)].isCyclic())
   {
      Con::printf("qelShape3D::playAnimation() - Cannot set start-time to >1 on cyclic animations!");
      return CyclicEnd;
   }
   if (start < 0.0f)
   {
      Con::printf("qelShape3D::playAnimation() - Cannot set start-time to <0!");
      return 0.0f;
   }
   return start;
}

void qelShape3D::startSequence(S32 sequence, F32 start, F32 transition)
{
   // Callers have made sure that the instance, the thread and the sequence index are valid.
   start = checkedStart(sequence, start);
   // Triggers still pending from the previous sequence are dropped, so they are not reported as
   // the new one's.
   mInstance->setTriggerStateBits(~0u, false);
   // Only a finite, positive time blends from the current pose; zero, negative or NaN switches at
   // once.
   if (finite(transition) && transition > 0.0f)
      mInstance->transitionToSequence(mThread, sequence, start, transition, true);
   else
      mInstance->setSequence(mThread, sequence, start);
   // Poses the shape now, without waiting for the next tick.
   mInstance->animate();
}

bool qelShape3D::playAnimation(const char* name, F32 start, F32 transition)
{
   if (!mInstance)
   {
      Con::printf("qelShape3D::playAnimation() - Cannot play animation without valid shape!");
      return false;
   }
   if (!mThread)
   {
      Con::printf("qelShape3D::playAnimation() - Cannot play animation; shape has no animations!");
      return false;
   }
   const TSShape* shape = mInstance->getShape();
   // Two lookups are needed, because the shape's name table also holds names that are not
   // sequences. An unknown name stops at the first, and a name without a sequence at the second.
   const S32 nameIndex = shape->findName(name ? name : "");
   const S32 sequence = nameIndex < 0 ? -1 : shape->findSequence(nameIndex);
   if (sequence < 0)
   {
      Con::warnf("qelShape3D::playAnimationName() - Attempt to play invalid sequence name '%s'.", name ? name : "");
      return false;
   }
   startSequence(sequence, start, transition);
   // Stored after the start has succeeded, so a refused name does not replace the one that copyTo
   // replays.
   mAnimationName = StringTable::insert(name);
   return true;
}

bool qelShape3D::playAnimationSequence(S32 index, F32 start, F32 transition)
{
   if (!mInstance)
   {
      Con::printf("qelShape3D::playAnimationSequence() - Cannot play animation sequence without valid shape!");
      return false;
   }
   if (!mThread)
   {
      Con::printf("qelShape3D::playAnimationSequence() - Cannot play animation; shape has no animations!");
      return false;
   }
   const S32 count = S32(mInstance->getShape()->sequences.size());
   // With 3 sequences the valid indices are 0 to 2.
   if (index < 0 || index >= count)
   {
      Con::warnf("qelShape3D::playAnimationSequence() - Attempt to play animation sequence %d; object only has %d "
                 "animation sequences!",
                 index, count);
      return false;
   }
   // Playing by index leaves mAnimationName as it was.
   startSequence(index, start, transition);
   return true;
}

bool qelShape3D::setTimeScale(F32 scale)
{
   if (!mInstance)
   {
      Con::printf("qelShape3D::setTimeScale() - Cannot set time-scale without valid shape!");
      return false;
   }
   if (!mThread)
   {
      Con::printf("qelShape3D::setTimeScale() - Cannot set time-scale; shape has no animations!");
      return false;
   }
   // A scale that is NaN or infinite becomes 0, which holds the animation still.
   mThread->setTimeScale(finite(scale) ? scale : 0.0f);
   return true;
}

bool qelShape3D::setTriggerActive(bool active)
{
   if (!mInstance)
   {
      Con::printf("qelShape3D::setTriggerActive() - Cannot set trigger status without valid shape!");
      return false;
   }
   mTriggerActive = active;
   // Bits gathered before the switch are dropped, so turning triggers on reports only what the
   // animation passes from now on.
   mInstance->setTriggerStateBits(~0u, false);
   return true;
}

// ---- Detail -------------------------------------------------------------------------------------------

bool qelShape3D::setDetailLevel(S32 level, F32 intra)
{
   if (!mInstance)
   {
      Con::printf("qelShape3D::setDetailLevel() - Cannot set current detail-level without valid shape!");
      return false;
   }
   // With 3 details the last level is 2. With none it is -1, and every level is refused.
   const S32 last = mInstance->getNumDetails() - 1;
   if (level < 0 || level > last)
   {
      Con::printf("qelShape3D::setDetailLevel() - Cannot set detail (%d); valid detail levels are 0 to %d!", level,
                  last);
      return false;
   }
   // Negating the range test makes NaN fail too. Both values are checked before either is stored,
   // so a refused call changes nothing.
   if (!(intra >= 0.0f && intra <= 1.0f))
   {
      Con::printf("qelShape3D::setDetailLevel() - Cannot set intra-detail (%f); must be in the range 0.0 to 1.0!",
                  F64(intra));
      return false;
   }
   mDetailLevel = level;
   mIntraDetailLevel = intra;
   return true;
}

// ---- Orientation, spin, offset and scale ------------------------------------------------------------

bool qelShape3D::setShapeRotationRadians(const Point3F& angles)
{
   mShapeRotation = angles;
   // Replaces the whole orientation, including turns added by spin. Spin later changes mRotation
   // alone, so mShapeRotation keeps the angles last set.
   mRotation.setFromEuler(angles);
   return true;
}

bool qelShape3D::setShapeAngularVelocityRadians(const Point3F& velocity)
{
   mShapeAngularVelocity = velocity;
   // The flag spares the tick its quaternion work when no axis turns noticeably. The velocity is
   // stored as given, even below the limit.
   mSpinning = mathFabs(velocity.x) > SpinEpsilon || mathFabs(velocity.y) > SpinEpsilon ||
               mathFabs(velocity.z) > SpinEpsilon;
   return true;
}

bool qelShape3D::setShapeOffsetInternal(const Point3F& offset)
{
   mShapeOffset = offset;
   return true;
}

bool qelShape3D::setShapeScaleInternal(const Point3F& scale)
{
   // Written so that NaN fails too.
   if (!(scale.x > ScaleEpsilon && scale.y > ScaleEpsilon && scale.z > ScaleEpsilon))
   {
      Con::warnf("qelShape3D::setShapeScale() - Scale components cannot be negative!");
      return false;
   }
   mShapeScale = scale;
   return true;
}

// ---- Scene object slots -------------------------------------------------------------------------------

void qelShape3D::onRemove()
{
   // The instance is freed when the object leaves the simulation, without waiting for its
   // destructor.
   releaseShape();
   Parent::onRemove();
}

void qelShape3D::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   qelShape3D* target = dynamic_cast<qelShape3D*>(object);
   if (!target)
      return;
   // Tests the file name, not the instance, so a name whose file could not be loaded is passed on
   // as well.
   if (*mShapeFile)
   {
      // The detail level can be set only on a loaded shape; if the load fails, the target still
      // has the file name.
      if (target->setShape(mShapeFile))
         target->setDetailLevel(mDetailLevel, mIntraDetailLevel);
   }
   else
   {
      // A source without a file takes the target's shape away, so the copy ends up without one
      // too.
      target->releaseShape();
      target->mShapeFile = mShapeFile;
   }
   target->setShapeAngularVelocityRadians(mShapeAngularVelocity);
   target->setShapeOffsetInternal(mShapeOffset);
   target->setShapeRotationRadians(mShapeRotation);
   target->setShapeScaleInternal(mShapeScale);
   // The copy starts its animation from the beginning, not from the point the source has reached.
   if (*mAnimationName && target->mThread)
      target->playAnimation(mAnimationName, 0.0f, 0.0f);
}

// Returns false as soon as the remaining triggers should not be sent. Being deleted is just one
// reason, so the caller has to ask isAlive() itself.
bool qelShape3D::sendTriggers()
{
   for (U32 n = 1; n <= TriggerCount; n++)
   {
      // The instance is read again in each pass because a callback may have swapped the shape.
      // setShape clears the new instance's bits, so triggers of the old shape do not carry over.
      if (!mInstance->getTriggerState(n))
         continue;
      char number[8];
      Platform::sprintf(number, sizeof(number), "%u", n);
      // The callback may delete the object (queued while the scene steps),
      // or give it another shape or none.
      if (!callScript("onAnimationTrigger", 1, number) || isQueuedForDelete() || !mInstance || !mTriggerActive)
         return false;
   }
   return true;
}

void qelShape3D::stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   // Covers the parent's step and the trigger callbacks, either of which may end this object, so
   // that isAlive() can still be asked afterwards.
   SimObjectPin pin(this);
   Parent::stepIntegrate(sceneTime, elapsed, stats);
   if (!isAlive())
      return;
   if (mInstance && mThread)
   {
      // Time moves first, then the pose follows, and triggers passed on the way are reported last.
      mThread->advanceTime(elapsed);
      mInstance->animate();
      // Only a dead object ends the tick here. If a callback removed the shape or switched
      // triggers off, the spin below still runs; it needs neither instance nor thread.
      if (mTriggerActive && !sendTriggers() && !isAlive())
         return;
   }
   if (mSpinning)
   {
      QuatF step;
      // The turn for this tick in radians: a velocity of (0, 0, 3.14) over 0.5 seconds turns 1.57
      // about z, a quarter turn.
      step.setFromEuler(mShapeAngularVelocity * elapsed);
      mRotation.mul(step);
      // Rounding in repeated multiplications would slowly pull the quaternion away from unit
      // length, and it would no longer be a pure rotation.
      mRotation.normalize();
   }
}
