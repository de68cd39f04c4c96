// qelParticleEffectStream.cpp -- the effect's "2DPF" block after its scene-object record, and effect files.
//
// Block "2DPF" (version 2 written; version 1 lacks the collision choice):
//
//   | field                   | type                           | versions |
//   |-------------------------|--------------------------------|----------|
//   | id "2DPF", version      | S32, S32                       | all      |
//   | graphs                  | U32 count, (name, "2DGF") each  | all      |
//   | selected graph          | U8, then name when 1           | all      |
//   | useEffectCollisions     | U8                             | 2        |
//   | emitters                | U32 count, "2DPE" blocks        | all      |
//   | playing                 | U8                             | all      |
//   | effect age              | F32                            | all      |
//   | waiting for particles   | U8                             | all      |
//   | kill effect             | U8                             | all      |
//   | life mode, effect time  | S32, F32                       | all      |
//
// An effect file is exactly this stream (the scene-object record with serial
// id 1, then the block); it never holds live particles.
#include "scene2d/particles/qelParticleEffect.h"
#include "scene2d/particles/qelParticleStream.h"

#include "console/console.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelStreamBlocks.h"

#include <cstdio>

namespace
{
   // Saves and loads an effect as its scene-object record followed by one versioned block, and
   // wraps that stream in whole effect files. saveStream and loadStream handle the parent's record
   // first, then go through the version table, which leads to saveVersion2 for writing and to the
   // shared loadBody for reading. The two must keep the same field order, since no name marks the
   // plain flags and numbers in the stream. saveEffect and loadEffect refuse to work outside a
   // scene, as the one takes its save key from it and the other puts it in the load context.
   const char* const ParticleEffectClassName = "qelParticleEffect";
   constexpr S32 ParticleEffectBlockId = qelBlockId("2DPF");

   // Both rows write through saveVersion2, as the older layout is only read. A new layout needs
   // its own row here and a raised StreamVersion, which saveStream passes as the version to write.
   const qelStreamVersionEntry<qelParticleEffect> ParticleEffectVersions[] = {
      { 1, false, &qelParticleEffect::loadVersion1, &qelParticleEffect::saveVersion2 },
      { 2, false, &qelParticleEffect::loadVersion2, &qelParticleEffect::saveVersion2 },
   };

}

bool qelParticleEffect::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // One save pass uses one key, so an effect reached twice in a pass is written once and the
   // second call still reports success. The member starts at 1, so a pass over a new effect has to
   // use another key.
   if (saveKey == mSaveKey)
      return true;
   // The key is stored before anything is written and stays stored when writing fails, so a second
   // try needs a new key.
   mSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialId) &&
          qelSaveStreamBlock(ParticleEffectClassName, ParticleEffectBlockId, StreamVersion, ParticleEffectVersions,
                             *this, stream, saveKey, serialId);
}

bool qelParticleEffect::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return Parent::loadStream(stream, context) &&
          qelLoadStreamBlock(ParticleEffectClassName, ParticleEffectBlockId, ParticleEffectVersions,
                             *this, stream, context);
}

bool qelParticleEffect::saveVersion2(qelParticleEffect& e, Stream& s, U32 saveKey, S32 serialId)
{
   if (!e.mGraphList.save(s, saveKey, serialId) || !qelWriteFlag(s, e.mUseEffectCollisions))
      return false;
   // Entries whose emitter is gone are left out of the count as well as of the blocks, because
   // loadBody reads exactly this many. With three entries and the second emitter deleted, 2 is
   // written, then two blocks.
   U32 count = 0;
   for (const EmitterEntry& entry : e.mEmitters)
      count += entry.emitter ? 1 : 0;
   if (!s.writeU32(count))
      return false;
   for (const EmitterEntry& entry : e.mEmitters)
      if (qelParticleEmitter* emitter = entry.emitter)
         if (!emitter->saveStream(s, saveKey, serialId))
            return false;
   return qelWriteFlag(s, e.mPlaying) && s.writeF32(e.mEffectAge) && qelWriteFlag(s, e.mWaitingForParticles) &&
          qelWriteFlag(s, e.mKillEffect) && s.writeS32(e.mEffectMode) && s.writeF32(e.mEffectTime);
}

bool qelParticleEffect::loadVersion1(qelParticleEffect& effect, Stream& stream, const qelStreamLoadContext& context)
{
   return loadBody(effect, stream, context, 1);
}

bool qelParticleEffect::loadVersion2(qelParticleEffect& effect, Stream& stream, const qelStreamLoadContext& context)
{
   return loadBody(effect, stream, context, 2);
}

bool qelParticleEffect::loadBody(qelParticleEffect& e, Stream& s, const qelStreamLoadContext& context, S32 version)
{
   // Loading replaces the emitters instead of adding to them. This comes before the first read, so
   // a load that fails later does not bring the former list back.
   e.clearEmitters();
   if (!e.mGraphList.load(ParticleEffectClassName, s, context))
      return false;
   // A version 1 block has no such flag, so the effect keeps the choice it had before the load,
   // which is true for a new one.
   if (version >= 2 && !qelReadFlag(s, e.mUseEffectCollisions))
      return false;
   U32 count = 0;
   if (!s.readU32(&count))
      return false;
   for (U32 i = 0; i < count; i++)
   {
      qelParticleEmitter* emitter = e.addEmitter(nullptr);
      if (!emitter)
      {
         Con::warnf("qelParticleEmitter::loadStream - Unable to properly add emitter from disk");
         continue;
      }
      if (!emitter->loadStream(s, context))
         return false;
      // The number is the block's position counted from 0, so an unnamed third emitter becomes
      // "Emitter_2".
      if (!emitter->getEmitterName()[0])
      {
         char name[32];
         std::snprintf(name, sizeof(name), "Emitter_%u", i);
         emitter->setEmitterName(name);
      }
   }
   // The play state is read into locals first, so a stream that ends early leaves the members
   // below unchanged.
   bool playing = false, waiting = false, kill = false;
   F32 age = 0.0f, time = 0.0f;
   S32 mode = Infinite;
   if (!qelReadFlag(s, playing) || !s.readF32(&age) || !qelReadFlag(s, waiting) || !qelReadFlag(s, kill) || !s.readS32(&mode) ||
       !s.readF32(&time))
      return false;
   // A mode outside 0 to 3 does not fail the load: 4 or -1 becomes Infinite, while the effect time
   // is kept as read.
   if (mode < Infinite || mode > Stop)
   {
      Con::warnf("qelParticleEffect::loadStream() - Invalid Effect Mode! (%d)", mode);
      mode = Infinite;
   }
   // The members are set directly and not through playEffect, so a playing effect goes on from its
   // saved age, where startPlaying would begin again at 0.
   e.mPlaying = playing;
   e.mEffectAge = age;
   e.mWaitingForParticles = waiting;
   e.mKillEffect = kill;
   e.mEffectMode = mode;
   e.mEffectTime = time;
   return true;
}

// ---- Files -------------------------------------------------------------------------------------

bool qelParticleEffect::saveEffect(const char* path)
{
   qelSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::warnf("qelParticleEffect::saveEffect() - Cannot Save-Effect; not in a scene!");
      return false;
   }
   char expanded[1024];
   const char* file = qelExpandFileName(expanded, path);
   const bool saved = qelSaveFile(file, "qelParticleEffect::saveEffect() - Could not open File '%s' for Effect Save.",
                                  "qelParticleEffect::saveEffect() - Error Saving Effect/Emitter(s)!",
                                  [&](Stream& stream) {
                                     // Stopping at once, without waiting or killing, has to come
                                     // before the write to keep live particles out of the file.
                                     // Saving therefore ends a running effect, and nothing here
                                     // starts it again.
                                     stopEffect(false, false);
                                     return saveStream(stream, scene->nextSaveKey(), 1);
                                  });
   if (!saved)
      return false;
   callScript("onEffectSaved");
   return true;
}

bool qelParticleEffect::loadEffect(const char* path)
{
   qelSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::warnf("qelParticleEffect::loadEffect() - Cannot Load-Effect; not in a scene!");
      return false;
   }
   char expanded[1024];
   const char* file = qelExpandFileName(expanded, path);
   Vector<qelSceneObject*> loaded;
   qelStreamLoadContext context;
   context.graph = scene;
   context.loaded = &loaded;
   if (!qelLoadFile(file, "qelParticleEffect::loadEffect() - Could not Open File '%s' for Effect Load.",
                    "qelParticleEffect::loadEffect() - Error Loading Effect/Emitter(s)!",
                    [&](Stream& stream) { return loadStream(stream, context); }))
      return false;
   // This follows the load so that it has the last word over any lifetime set while reading.
   setLifetime(0.0f);
   // The name kept is the expanded one, and only after a successful load. It is interned because
   // the buffer it may point into ends with this call.
   mEffectFile = StringTable::insert(file);
   return true;
}
