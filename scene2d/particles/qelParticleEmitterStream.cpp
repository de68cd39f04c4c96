// qelParticleEmitterStream.cpp -- emitter copies, the "2DPE" block and emitter files.
//
// Block "2DPE" (version 3 written; 2 lacks the collision status, 1 also the
// blend settings):
//
//   | field                          | type                          | versions |
//   |--------------------------------|-------------------------------|----------|
//   | id "2DPE", version             | S32, S32                      | all      |
//   | graphs                         | U32 count, (name, "2DGF") each | all      |
//   | selected graph                 | U8, then name when 1          | all      |
//   | name                           | string                        | all      |
//   | quad corners                   | 8 x F32                       | all      |
//   | emission accumulator           | F32                           | all      |
//   | paused, fixedAspect            | U8, U8                        | all      |
//   | fixed force direction, angle   | 2 x F32, F32                  | all      |
//   | orientation                    | S32                           | all      |
//   | align offset, keep aligned     | F32, U8                       | all      |
//   | random offset, random arc      | F32, F32                      | all      |
//   | fixed angle offset             | F32                           | all      |
//   | emitter type                   | S32                           | all      |
//   | pivot                          | 2 x F32                       | all      |
//   | seven flags, paused again      | 8 x U8                        | all      |
//   | blending, src, dst             | U8, S32, S32                  | 2, 3     |
//   | collision status               | U8                            | 3        |
//   | using animation                | U8                            | all      |
//   | "2DAC" block + animation name  | (when using an animation)     | all      |
//   | image map name, frame          | string, S32 (otherwise)       | all      |
//   | particle count, particles      | U32, records oldest first     | all      |
//
// A particle record: lifetime, age, position (2), velocity (2), rotation,
// vertices (8), transform (4), lastSize (2), size (2), speed, spin,
// fixedForce, randomMotion, the six base values (all F32), then the colour
// as four bytes and, with an animation, the particle's "2DAC" block.
#include "scene2d/particles/qelParticleEmitter.h"

#include "console/console.h"
#include "core/stream.h"
#include "math/mathFn.h"
#include "scene2d/particles/qelParticleEffect.h"
#include "scene2d/particles/qelParticleStream.h"
#include "scene2d/qelGeometry.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelStreamBlocks.h"

namespace
{
   const char* const ParticleEmitterClassName = "qelParticleEmitter";
   constexpr S32 ParticleEmitterBlockId = qelBlockId("2DPE");

   // Each row saves with the version 3 writer, so an old block can be read but is written back in
   // the new layout. A further version needs its own row and loader, and a matching StreamVersion.
   const qelStreamVersionEntry<qelParticleEmitter> ParticleEmitterVersions[] = {
      { 1, true, &qelParticleEmitter::loadVersion1, &qelParticleEmitter::saveVersion3 },
      { 2, false, &qelParticleEmitter::loadVersion2, &qelParticleEmitter::saveVersion3 },
      { 3, false, &qelParticleEmitter::loadVersion3, &qelParticleEmitter::saveVersion3 },
   };

   bool writeFloats(Stream& s, const F32* v, U32 n)
   {
      for (U32 i = 0; i < n; i++)
         if (!s.writeF32(v[i]))
            return false;
      return true;
   }
   bool readFloats(Stream& s, F32* v, U32 n)
   {
      for (U32 i = 0; i < n; i++)
         if (!s.readF32(&v[i]))
            return false;
      return true;
   }
   // Clamping keeps the product within a byte and the added half rounds to nearest: 0.5 gives 128.
   // Loading divides by 255, so a colour can shift by up to half a step on the first save but
   // stays put on later ones.
   U8 colourByte(F32 channel) { return U8(mathClampF(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

   /// The particle's floats in record order.
   struct ParticleFloats
   {
      // The sum is 7 floats from lifetime to rotation, 8 for vertices, 4 for the transform, 4 for
      // the two sizes, 4 for speed to random motion and 6 base values. A new field must raise this
      // number, or the writes run past the array, and it changes the record length in the file.
      static constexpr U32 Count = 33;
      F32 v[Count];
      // Packs the node in the order that to() unpacks it. The two lists must change together,
      // since one field out of place shifts all that follow it.
      void from(const qelParticleNode& n)
      {
         F32* p = v;
         *p++ = n.lifetime; *p++ = n.age; *p++ = n.position.x; *p++ = n.position.y;
         *p++ = n.velocity.x; *p++ = n.velocity.y; *p++ = n.rotation;
         for (const Point2F& c : n.vertices) { *p++ = c.x; *p++ = c.y; }
         for (F32 t : n.transform) *p++ = t;
         *p++ = n.lastSize.x; *p++ = n.lastSize.y; *p++ = n.size.x; *p++ = n.size.y;
         *p++ = n.speed; *p++ = n.spin; *p++ = n.fixedForce; *p++ = n.randomMotion;
         *p++ = n.baseWidth; *p++ = n.baseHeight; *p++ = n.baseSpeed; *p++ = n.baseSpin;
         *p++ = n.baseFixedForce; *p++ = n.baseRandomMotion;
      }
      // Restores only the floats; the colour and the animation are read separately by loadBody,
      // and the stopped mark is not part of the record.
      void to(qelParticleNode& n) const
      {
         const F32* p = v;
         n.lifetime = *p++; n.age = *p++; n.position.x = *p++; n.position.y = *p++;
         n.velocity.x = *p++; n.velocity.y = *p++; n.rotation = *p++;
         for (Point2F& c : n.vertices) { c.x = *p++; c.y = *p++; }
         for (F32& t : n.transform) t = *p++;
         n.lastSize.x = *p++; n.lastSize.y = *p++; n.size.x = *p++; n.size.y = *p++;
         n.speed = *p++; n.spin = *p++; n.fixedForce = *p++; n.randomMotion = *p++;
         n.baseWidth = *p++; n.baseHeight = *p++; n.baseSpeed = *p++; n.baseSpin = *p++;
         n.baseFixedForce = *p++; n.baseRandomMotion = *p++;
      }
   };
}

// ---- Copies ----------------------------------------------------------------------------------

void qelParticleEmitter::copyTo(SimObject* object)
{
   // An object of another type, or null, is left alone without a message. Only settings are
   // copied: the target keeps its own name, accumulator, pause state and living particles.
   qelParticleEmitter* target = dynamic_cast<qelParticleEmitter*>(object);
   if (!target)
      return;
   target->fixedAspect = fixedAspect;
   target->mFixedForceDirection = mFixedForceDirection;
   target->mFixedForceAngle = mFixedForceAngle;
   target->orientation = orientation;
   target->alignAngleOffset = alignAngleOffset;
   target->alignKeepAligned = alignKeepAligned;
   target->randomAngleOffset = randomAngleOffset;
   target->randomArc = randomArc;
   target->fixedAngleOffset = fixedAngleOffset;
   target->emitterType = emitterType;
   if (mImageMapName && mImageMapName[0])
      target->setImageMap(mImageMapName, U32(mFrame));
   if (mAnimationName && mAnimationName[0])
      target->setAnimationName(mAnimationName);
   // Set after both resource setters, so that the source's choice decides even when it has both an
   // image map and an animation name.
   target->mUsingAnimation = mUsingAnimation;
   target->setPivotPoint(mPivot.x, mPivot.y);
   target->useEffectEmission = useEffectEmission;
   target->linkEmissionRotation = linkEmissionRotation;
   target->intenseParticles = intenseParticles;
   target->mSingleParticle = mSingleParticle;
   target->mAttachPosition = mAttachPosition;
   target->attachRotationToEmitter = attachRotationToEmitter;
   target->firstInFrontOrder = firstInFrontOrder;
   target->setBlending(mBlendingEnabled, mSrcBlendFactor, mDstBlendFactor);
   target->collisionStatus = collisionStatus;
   // Graphs are paired by name, not by place in the list; one that the target lacks is skipped.
   for (const qelGraphList::Entry& entry : mGraphList.entries())
      if (qelGraphField* other = target->mGraphList.find(entry.name))
         entry.graph->copyTo(*other);
}

// ---- "2DPE" ---------------------------------------------------------------------------------------

bool qelParticleEmitter::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // The key marks one save pass. A second call with the same key writes nothing and reports
   // success, so an emitter reached twice lands in the stream once.
   if (saveKey == mSaveKey)
      return true;
   // The key is stored before writing, so after a failed save a new attempt needs a new key.
   mSaveKey = saveKey;
   return qelSaveStreamBlock(ParticleEmitterClassName, ParticleEmitterBlockId, StreamVersion, ParticleEmitterVersions,
                             *this, stream, saveKey, serialId);
}

// The version found in the stream picks a row of the table, and with it the loader that knows the
// fields of that version.
bool qelParticleEmitter::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return qelLoadStreamBlock(ParticleEmitterClassName, ParticleEmitterBlockId, ParticleEmitterVersions,
                             *this, stream, context);
}

// The order of the calls is the file layout and must match loadBody field by field. Each chain
// stops at the first failed write, leaving an incomplete block behind and returning false.
bool qelParticleEmitter::saveVersion3(qelParticleEmitter& e, Stream& s, U32 saveKey, S32 serialId)
{
   // Corners are flattened as x, y pairs, so corner 2 occupies places 4 and 5; loadBody unpacks
   // them the same way.
   F32 corners[8];
   for (U32 i = 0; i < 4; i++)
   {
      corners[2 * i] = e.mQuadCorners[i].x;
      corners[2 * i + 1] = e.mQuadCorners[i].y;
   }
   const bool ok =
      e.mGraphList.save(s, saveKey, serialId) && qelWriteShortString(s, e.getEmitterName()) &&
      writeFloats(s, corners, 8) && s.writeF32(e.mAccumulator) && qelWriteFlag(s, e.mPaused) &&
      qelWriteFlag(s, e.fixedAspect) && qelWritePoint(s, e.mFixedForceDirection) && s.writeF32(e.mFixedForceAngle) &&
      s.writeS32(e.orientation) && s.writeF32(e.alignAngleOffset) && qelWriteFlag(s, e.alignKeepAligned) &&
      s.writeF32(e.randomAngleOffset) && s.writeF32(e.randomArc) && s.writeF32(e.fixedAngleOffset) &&
      s.writeS32(e.emitterType) && qelWritePoint(s, e.mPivot) && qelWriteFlag(s, e.useEffectEmission) &&
      qelWriteFlag(s, e.linkEmissionRotation) && qelWriteFlag(s, e.intenseParticles) && qelWriteFlag(s, e.mSingleParticle) &&
      qelWriteFlag(s, e.mAttachPosition) && qelWriteFlag(s, e.attachRotationToEmitter) &&
      qelWriteFlag(s, e.firstInFrontOrder) && qelWriteFlag(s, e.mPaused) && qelWriteFlag(s, e.mBlendingEnabled) &&
      s.writeS32(e.mSrcBlendFactor) && s.writeS32(e.mDstBlendFactor) && qelWriteFlag(s, e.collisionStatus) &&
      qelWriteFlag(s, e.mUsingAnimation);
   if (!ok)
      return false;
   // Only the resource in use is stored. The flag written just before tells the loader which of
   // the two forms follows.
   if (e.mUsingAnimation)
   {
      if (!e.mAnimation.saveStream(s, S32(saveKey)) || !qelWriteShortString(s, e.getAnimationName()))
         return false;
   }
   else if (!qelWriteShortString(s, e.getImageMapName()) || !s.writeS32(e.mFrame))
      return false;
   // The loop must write exactly as many records as this count says, as the loader has no other
   // end mark. Freed nodes still waiting in the list are not part of the count and must not be
   // written.
   if (!s.writeU32(U32(e.mActiveCount)))
      return false;
   for (qelParticleNode* node = e.firstParticle(); node; node = e.nextParticle(node))
   {
      ParticleFloats floats;
      floats.from(*node);
      if (!writeFloats(s, floats.v, ParticleFloats::Count) || !s.writeU8(colourByte(node->colour.red)) ||
          !s.writeU8(colourByte(node->colour.green)) || !s.writeU8(colourByte(node->colour.blue)) ||
          !s.writeU8(colourByte(node->colour.alpha)))
         return false;
      // The animation state comes right after the colour of its own particle, so records differ in
      // length between the two modes.
      if (e.mUsingAnimation && !node->animator().saveStream(s, S32(saveKey)))
         return false;
   }
   return true;
}

// The three loaders differ only in the version they pass on, by which loadBody decides which of
// the later fields to expect.
bool qelParticleEmitter::loadVersion1(qelParticleEmitter& emitter, Stream& stream, const qelStreamLoadContext& context)
{
   return loadBody(emitter, stream, context, 1);
}

bool qelParticleEmitter::loadVersion2(qelParticleEmitter& emitter, Stream& stream, const qelStreamLoadContext& context)
{
   return loadBody(emitter, stream, context, 2);
}

bool qelParticleEmitter::loadVersion3(qelParticleEmitter& emitter, Stream& stream, const qelStreamLoadContext& context)
{
   return loadBody(emitter, stream, context, 3);
}

// Fields go straight into the emitter as they are read, so a failure halfway leaves it with a
// mixture of old and new settings and without its former particles.
bool qelParticleEmitter::loadBody(qelParticleEmitter& e, Stream& s, const qelStreamLoadContext& context, S32 version)
{
   // Loaded particles are appended to the list, so the old ones have to go first or both sets
   // would live on together.
   e.freeAllParticles();
   if (!e.mGraphList.load(ParticleEmitterClassName, s, context))
      return false;
   // One buffer serves the emitter name and then the animation or image map name, so each text
   // must be used before the next is read.
   char text[Stream::StringBufferSize];
   F32 corners[8];
   if (!qelReadShortString(s, text) || !readFloats(s, corners, 8))
      return false;
   e.setEmitterName(text);
   for (U32 i = 0; i < 4; i++)
      e.mQuadCorners[i].set(corners[2 * i], corners[2 * i + 1]);
   // The pause flag occurs twice in the layout. Both must be read to keep the stream in step, and
   // the second value is the one that stays.
   bool ok = s.readF32(&e.mAccumulator) && qelReadFlag(s, e.mPaused) && qelReadFlag(s, e.fixedAspect) &&
             qelReadPoint(s, e.mFixedForceDirection) && s.readF32(&e.mFixedForceAngle) && s.readS32(&e.orientation) &&
             s.readF32(&e.alignAngleOffset) && qelReadFlag(s, e.alignKeepAligned) && s.readF32(&e.randomAngleOffset) &&
             s.readF32(&e.randomArc) && s.readF32(&e.fixedAngleOffset) && s.readS32(&e.emitterType) &&
             qelReadPoint(s, e.mPivot) && qelReadFlag(s, e.useEffectEmission) && qelReadFlag(s, e.linkEmissionRotation) &&
             qelReadFlag(s, e.intenseParticles) && qelReadFlag(s, e.mSingleParticle) && qelReadFlag(s, e.mAttachPosition) &&
             qelReadFlag(s, e.attachRotationToEmitter) && qelReadFlag(s, e.firstInFrontOrder) && qelReadFlag(s, e.mPaused);
   // For a version 1 block the blend settings are not read and keep the values the emitter had
   // before; the collision status below does the same for versions 1 and 2.
   if (ok && version >= 2)
      ok = qelReadFlag(s, e.mBlendingEnabled) && s.readS32(&e.mSrcBlendFactor) && s.readS32(&e.mDstBlendFactor);
   if (ok && version >= 3)
      ok = qelReadFlag(s, e.collisionStatus);
   if (!ok || !qelReadFlag(s, e.mUsingAnimation))
      return false;
   // An accumulator that is no count of seconds would stall emission for good.
   if (!(e.mAccumulator >= 0.0f && qelIsFinite(e.mAccumulator)))
      e.mAccumulator = 0.0f;
   // Enumerations outside their tables fall back to their defaults.
   if (U32(e.orientation) > Random)
      e.orientation = Fixed;
   // The cast turns a negative number into a very large one, -1 into 4294967295, so a single
   // comparison covers both ends. It relies on Area being the highest value of its enumeration, as
   // the test above does on Random.
   if (U32(e.emitterType) > Area)
      e.emitterType = Point;
   if (e.mUsingAnimation)
   {
      if (!e.mAnimation.loadStream(s) || !qelReadShortString(s, text))
         return false;
      // The name is put in the string table because the local buffer ends with this call. It is
      // assigned directly, as the animation itself has just been restored from its own block.
      e.mAnimationName = StringTable::insert(text);
   }
   else
   {
      S32 frame = 0;
      if (!qelReadShortString(s, text) || !s.readS32(&frame))
         return false;
      e.setImageMap(text, U32(frame));   // a map that is gone is only warned about
      // The flag is set again after setImageMap, so that the mode read from the stream holds
      // whatever that call does to it.
      e.mUsingAnimation = false;
   }
   U32 count = 0;
   if (!s.readU32(&count))
      return false;
   // No room is reserved from the count, so a number larger than the records present ends in a
   // failed read, not in one huge allocation.
   for (U32 i = 0; i < count; i++)
   {
      ParticleFloats floats;
      U8 colour[4];
      if (!readFloats(s, floats.v, ParticleFloats::Count) || !s.readU8(&colour[0]) || !s.readU8(&colour[1]) ||
          !s.readU8(&colour[2]) || !s.readU8(&colour[3]))
         return false;
      // The new node is first configured like any birth, random draws included, and then
      // overwritten from the record. Appending in file order restores the order of birth. The
      // pointer serves only this round, as the next createParticle may move the nodes.
      qelParticleNode* node = e.createParticle();
      if (!node)
         return false;   // an emitter without a living effect holds no particles
      floats.to(*node);
      node->colour.set(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
      // Loading replaces the animation state that createParticle has just started, so the particle
      // resumes where it was saved.
      if (e.mUsingAnimation && !node->animator().loadStream(s))
         return false;
   }
   return true;
}

// ---- Files ---------------------------------------------------------------------------------------

bool qelParticleEmitter::saveEmitter(const char* path)
{
   qelParticleEffect* effect = mEffect;
   qelSceneGraph* scene = effect ? effect->getSceneGraph() : nullptr;
   // Without an effect in a scene there is no source for the save key, so the call warns and gives
   // up before any file is touched.
   if (!scene)
   {
      Con::warnf("qelParticleEmitter::saveEmitter() - The emitter is not part of a Scene!");
      return false;
   }
   char expanded[1024];
   const char* file = qelExpandFileName(expanded, path);
   return qelSaveFile(file, "qelParticleEmitter::saveEmitter() - Could not open File '%s' for Emitter Save.",
                      "qelParticleEmitter::saveEmitter() - Error Saving Emitter!", [&](Stream& stream) {
                         // The effect is stopped before the emitter is written, so the file holds
                         // the state after the stop. Nothing here starts it again afterwards.
                         effect->stopEffect(false, false);
                         // A fresh key for each file keeps saveStream from taking its early
                         // return, which would leave the file without the emitter's block.
                         return saveStream(stream, scene->nextSaveKey(), 1);
                      });
}

bool qelParticleEmitter::loadEmitter(const char* path)
{
   qelParticleEffect* effect = mEffect;
   qelSceneGraph* scene = effect ? effect->getSceneGraph() : nullptr;
   // The scene is needed for the load context, and a living effect for the particles, since
   // createParticle gives none without it.
   if (!scene)
   {
      Con::warnf("qelParticleEmitter::loadEmitter() - The emitter is not part of a Scene!");
      return false;
   }
   char expanded[1024];
   const char* file = qelExpandFileName(expanded, path);
   // The context lives on this stack frame and is captured by reference, so the loading function
   // must be run before this call returns.
   qelStreamLoadContext context;
   context.graph = scene;
   // The result is false when the file or the block fails to load. By then the emitter may already
   // be partly changed, because loadBody clears its particles before it reads the first field.
   return qelLoadFile(file, "qelParticleEmitter::loadEmitter() - Could not Open File '%s' for Emitter Load.",
                      "qelParticleEmitter::loadEmitter() - Error Loading Emitter!",
                      [&](Stream& stream) { return loadStream(stream, context); });
}
