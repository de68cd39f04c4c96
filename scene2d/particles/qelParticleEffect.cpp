// qelParticleEffect.cpp -- particle effects: graphs, fields, playing and stopping, life modes, the emitter list, ticks, collisions, drawing and copies.
#include "scene2d/particles/qelParticleEffect.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simEvent.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "math/mathFn.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneGraph.h"

#include <cstdio>

// Plays a group of particle emitters as one scene object. Each scene tick advances the visible
// emitters and ages the effect, and the life mode may then restart it or begin a stop. A waiting
// stop pauses emission and ends once a tick counts no particles; a plain stop ends at once. Both
// finish in stopEffect, which calls the script and may delete the effect. mPlaying,
// mWaitingForParticles and mKillEffect carry this state between calls. Playing needs an emitter
// and a scene, and adding, removing or clearing emitters stops playback first.
IMPLEMENT_CONOBJECT(qelParticleEffect);

namespace
{
   // In list order (qelParticleEffect::Graph).
   const qelGraphRow EffectGraphTable[qelParticleEffect::GraphCount] = {
      { "particlelife_scale", 1000, 0, 100, 1 },      { "quantity_scale", 1000, 0, 100, 1 },
      { "sizex_scale", 1000, 0, 100, 1 },             { "sizey_scale", 1000, 0, 100, 1 },
      { "speed_scale", 1000, 0, 100, 1 },             { "spin_scale", 1000, -100, 100, 1 },
      { "fixedforce_scale", 1000, -100, 100, 1 },     { "randommotion_scale", 1000, 0, 100, 1 },
      { "visibility_scale", 1000, 0, 100, 1 },        { "emissionforce_base", 1000, -1000, 1000, 5 },
      { "emissionforce_var", 1000, 0, 2000, 0 },      { "emissionangle_base", 1000, -3600, 3600, 0 },
      { "emissionangle_var", 1000, 0, 720, 0 },       { "emissionarc_base", 1000, 0, 360, 360 },
      { "emissionarc_var", 1000, 0, 720, 0 },
   };

   const EnumTable::Enums LifeModeEnums[] = {
      { qelParticleEffect::Infinite, "INFINITE" },
      { qelParticleEffect::Cycle, "CYCLE" },
      { qelParticleEffect::Kill, "KILL" },
      { qelParticleEffect::Stop, "STOP" },
   };
   // The 4 must match the rows of LifeModeEnums. The lookups by name and by mode walk the array
   // itself and follow a new row without help.
   const EnumTable LifeModeTable(4, LifeModeEnums);

   /// Ends an effect that left its scene while waiting to delete itself.
   class EndEffectEvent : public SimEvent
   {
   public:
      void process(SimObject* object) override
      {
         if (qelParticleEffect* effect = dynamic_cast<qelParticleEffect*>(object))
            effect->stopEffect(false, true);
      }
   };
}

qelParticleEffect::qelParticleEffect()
{
   setSkipViewTest(true);   // unbinned: every view draws it
   initialiseGraphs();
}

qelParticleEffect::~qelParticleEffect()
{
   mDestroying = true;
}

void qelParticleEffect::initialiseGraphs()
{
   // Row i of the table names and bounds mGraphs[i], so the table must keep the order of the Graph
   // enum. A Graph value added without its row would leave a zeroed last row with a null name.
   for (U32 i = 0; i < GraphCount; i++)
   {
      const qelGraphRow& row = EffectGraphTable[i];
      mGraphList.add(row.name, mGraphs[i], row.maxTime, row.minValue, row.maxValue, row.defaultValue);
   }
   stopEffect(false, false);
}

// ---- Fields ------------------------------------------------------------------------------

void qelParticleEffect::initPersistFields()
{
   addFieldWithAccessors("effectFile", TypeFilename, Offset(mEffectFile, qelParticleEffect), &setEffectFileField,
                         &defaultProtectedGetFn);
   addField("useEffectCollisions", TypeBool, Offset(mUseEffectCollisions, qelParticleEffect));
   addFieldWithAccessors("effectMode", TypeEnum, Offset(mEffectMode, qelParticleEffect), &setEffectModeField,
                         &defaultProtectedGetFn, 1, &LifeModeTable);
   addFieldWithAccessors("effectTime", TypeF32, Offset(mEffectTime, qelParticleEffect), &setEffectTimeField,
                         &defaultProtectedGetFn);
   Parent::initPersistFields();
}

bool qelParticleEffect::setEffectFileField(void* object, const char* data)
{
   qelParticleEffect* effect = static_cast<qelParticleEffect*>(object);
   // An effect outside any scene is put into the current one before its file is loaded. Returning
   // false tells the field system that the setter has dealt with the value itself.
   if (!effect->getSceneGraph())
   {
      qelSceneGraph* current = qelSceneGraph::currentScene();
      if (!current)
         return true;   // kept as the field's text until there is a scene
      current->addToScene(effect, true);
   }
   effect->loadEffect(data);
   return false;
}

bool qelParticleEffect::setEffectModeField(void* object, const char* data)
{
   // The time is not checked here, because mode and time are separate fields that arrive one by
   // one. setEffectLifeMode checks the pair together.
   static_cast<qelParticleEffect*>(object)->mEffectMode = lifeModeFromName(data);
   return false;
}

bool qelParticleEffect::setEffectTimeField(void* object, const char* data)
{
   static_cast<qelParticleEffect*>(object)->mEffectTime = mathMax(Platform::atof(data), 0.0f);
   return false;
}

S32 qelParticleEffect::lifeModeFromName(const char* name)
{
   // Matching ignores case. A null or unknown name matches no row and falls through to the warning
   // and Infinite.
   for (const EnumTable::Enums& row : LifeModeEnums)
      if (name && Platform::stricmp(name, row.label) == 0)
         return row.index;
   Con::warnUnknownEnumValue(name, LifeModeTable);
   return Infinite;
}

const char* qelParticleEffect::lifeModeName(S32 mode)
{
   for (const EnumTable::Enums& row : LifeModeEnums)
      if (row.index == mode)
         return row.label;
   return "";
}

bool qelParticleEffect::setEffectLifeMode(S32 mode, const char* time)
{
   // Stop may come without a time, which then counts as 0: a playing effect begins its stop on the
   // next tick.
   const bool needsTime = mode == Cycle || mode == Kill;
   if (needsTime && !time)
   {
      Con::warnf("qelParticleEffect::setEffectLifeMode() - Missing 'time' parameter for selected mode!");
      return false;
   }
   const F32 seconds = time ? Platform::atof(time) : 0.0f;
   // Written as "not greater than" so that a time that is no number is refused as well. A refusal
   // leaves the old mode and time in place.
   if (needsTime && !(seconds > 0.0f))
   {
      Con::warnf("qelParticleEffect::setEffectLifeMode() - 'time' parameter has to be greater than zero!");
      return false;
   }
   mEffectMode = mode;
   mEffectTime = mode == Infinite ? 0.0f : mathMax(seconds, 0.0f);
   return true;
}

// ---- Playing -------------------------------------------------------------------------------

void qelParticleEffect::startPlaying(bool resetParticles)
{
   // Clearing the waiting and kill flags below means that a restart also calls off a pending stop
   // or deletion.
   mEffectAge = 0.0f;
   for (const EmitterEntry& entry : mEmitters)
      if (entry.emitter)
         entry.emitter->playEmitter(resetParticles);
   mWaitingForParticles = false;
   mKillEffect = false;
   mPlaying = true;
}

bool qelParticleEffect::playEffect(bool resetParticles)
{
   // Both checks come before any change, so a refused call leaves the effect's state as it was.
   if (mEmitters.empty())
   {
      Con::warnf("qelParticleEffect::playEffect() - Cannot Play; no emitters!");
      return false;
   }
   if (!getSceneGraph())
   {
      Con::warnf("qelParticleEffect::playEffect() - Cannot Play; not in a scene!");
      return false;
   }
   startPlaying(resetParticles);
   return true;
}

void qelParticleEffect::stopEffect(bool waitForParticles, bool killEffect)
{
   // A kill goes on even when nothing plays, since the effect still has to be deleted.
   if (!mPlaying && !killEffect)
      return;
   if (waitForParticles && mPlaying)
   {
      // mPlaying stays true on this path. stepIntegrate needs it to keep moving the remaining
      // particles and to notice when the last one is gone.
      for (const EmitterEntry& entry : mEmitters)
         if (entry.emitter)
            entry.emitter->pauseEmission();
      mWaitingForParticles = true;
      if (killEffect)
         mKillEffect = true;
      return;
   }
   // A stop with waiting on a stopped effect has nothing to wait for: it stops at once.
   for (const EmitterEntry& entry : mEmitters)
      if (entry.emitter)
         entry.emitter->stopEmitter();
   // The state is reset before the script call and the deletion. safeDelete returns at once while
   // mKillEffect is set, so a flag left standing would keep the effect alive.
   mEffectAge = 0.0f;
   mKillEffect = false;
   mWaitingForParticles = false;
   mPlaying = false;
   if (mDestroying)
      return;   // no script runs on an effect being destroyed
   // A false result from the script call ends the stop here, before the deletion.
   if (isMethod("onStopEffect") && !callScript("onStopEffect"))
      return;
   if (killEffect)
      safeDelete();
}

void qelParticleEffect::stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   Parent::stepIntegrate(sceneTime, elapsed, stats);
   if (!mPlaying)
      return;
   mEffectAge += elapsed;
   S32 particles = 0;
   for (const EmitterEntry& entry : mEmitters)
      if (qelParticleEmitter* emitter = entry.emitter)
         if (emitter->getVisible())
         {
            emitter->integrateParticles(sceneTime, elapsed, stats);
            particles += emitter->getActiveParticleCount();
         }
   if (!mWaitingForParticles)
   {
      // In Infinite mode a time of 0 makes this true on every tick, but no branch acts on it. A
      // Cycle effect with time 2 restarts on the first tick that brings its age to 2 or more, and
      // the age starts again from 0.
      const bool due = mEffectTime <= mEffectAge;
      if (mEffectMode == Cycle && due)
         playEffect(true);
      else if (mEffectMode == Kill && due)
         stopEffect(true, true);
      else if (mEffectMode == Stop && due)
         stopEffect(true, false);
      if (!mWaitingForParticles)
         return;
   }
   // Reached only while waiting, including the tick on which the stop began. Hidden emitters are
   // left out of the count, so their particles do not hold up the end.
   if (particles == 0)
      stopEffect(false, mKillEffect);
}

void qelParticleEffect::safeDelete()
{
   // A deletion is already pending. The stop that ends the wait clears this flag and calls
   // safeDelete again.
   if (mKillEffect)
      return;
   if (mPlaying)
      stopEffect(true, true);
   Parent::safeDelete();
}

void qelParticleEffect::onRemove()
{
   // Set first, so that the stop below runs no script. The emitters are deleted before the parent
   // removes the effect.
   mDestroying = true;
   stopEffect(false, false);
   clearEmitters();
   Parent::onRemove();
}

void qelParticleEffect::setSceneGraph(qelSceneGraph* graph)
{
   // Read before the parent call, which changes the scene that getSceneGraph reports.
   const bool leaving = getSceneGraph() && !graph;
   Parent::setSceneGraph(graph);
   // Without a scene, no tick would come to end the wait for the particles. The end is posted as
   // an event, not run here, so the effect is not deleted in the middle of leaving the scene.
   if (leaving && mKillEffect && !mDestroying)
      Sim::postEvent(this, new EndEffectEvent, Sim::CurrentTime);
}

void qelParticleEffect::resolveMountAfterLoad()
{
   playEffect(true);
   Parent::resolveMountAfterLoad();
}

// ---- Emitters ------------------------------------------------------------------------------

qelParticleEmitter* qelParticleEffect::addEmitter(qelParticleEmitter* emitter)
{
   if (mPlaying)
      stopEffect(false, false);
   if (!emitter)
   {
      emitter = new qelParticleEmitter;
      if (!emitter->registerObject())
      {
         delete emitter;
         return nullptr;
      }
      emitter->setupForEffect(this);
      char name[32];
      // The number goes up with each emitter made here and is not taken back on removal, so a
      // later one does not get an earlier default name.
      std::snprintf(name, sizeof(name), "Emitter_%d", mNextEmitterNumber++);
      emitter->setEmitterName(name);
   }
   else
      emitter->setupForEffect(this);   // one made by script has no graphs yet
   EmitterEntry entry;
   // The id is kept beside the pointer, so removeEmitter can still find an entry whose pointer has
   // become null.
   entry.id = S32(emitter->getId());
   entry.emitter = emitter;
   mEmitters.pushBack(entry);
   return emitter;
}

void qelParticleEffect::removeEmitter(S32 emitterId, bool deleteEmitter)
{
   for (U32 i = 0; i < mEmitters.size(); i++)
      if (mEmitters[i].id == emitterId)
      {
         if (mPlaying)
            stopEffect(false, false);
         qelParticleEmitter* emitter = mEmitters[i].emitter;
         mEmitters.erase(i);
         if (emitter && deleteEmitter)
            emitter->deleteObject();
         return;
      }
   Con::warnf("qelParticleEffect::removeEmitter() - Invalid Emitter Id! (%d)", emitterId);
}

void qelParticleEffect::clearEmitters()
{
   stopEffect(false, false);
   // The list is emptied before the first delete, so code that a deletion sets off finds no
   // entries for emitters that are going away.
   Vector<EmitterEntry> entries = mEmitters;
   mEmitters.clear();
   for (EmitterEntry& entry : entries)
      if (qelParticleEmitter* emitter = entry.emitter)
         emitter->deleteObject();
}

void qelParticleEffect::moveEmitter(S32 fromIndex, S32 toIndex)
{
   const S32 count = S32(mEmitters.size());
   if (fromIndex < 0 || fromIndex >= count)
   {
      Con::warnf("qelParticleEffect::moveEmitter() - Invalid From-Emitter-Index (%d)", fromIndex);
      return;
   }
   if (toIndex < 0 || toIndex >= count)
   {
      Con::warnf("qelParticleEffect::moveEmitter() - Invalid To-Emitter-Index (%d)", toIndex);
      return;
   }
   // toIndex is the place in the finished list. Moving 0 to 2 in A B C D first leaves B C D and
   // then gives B C A D. The erase makes the list one shorter, so the highest allowed toIndex
   // inserts at its end.
   EmitterEntry entry = mEmitters[U32(fromIndex)];
   mEmitters.erase(U32(fromIndex));
   mEmitters.insert(U32(toIndex), entry);
}

S32 qelParticleEffect::getEmitterId(S32 index) const
{
   if (index < 0 || index >= S32(mEmitters.size()))
   {
      Con::warnf("qelParticleEffect::getEmitterId() - Invalid Emitter Index (%d)", index);
      return 0;
   }
   return mEmitters[U32(index)].id;
}

S32 qelParticleEffect::findEmitterObject(const char* name) const
{
   // The first match in list order wins, ignoring case. A null name is compared as an empty one,
   // and a miss returns -1 without a warning.
   for (const EmitterEntry& entry : mEmitters)
      if (entry.emitter && Platform::stricmp(entry.emitter->getEmitterName(), name ? name : "") == 0)
         return entry.id;
   return -1;
}

// ---- Simulating ahead --------------------------------------------------------------------------

bool qelParticleEffect::simulate(const char* method, F32 time, F32 timeStep, S64 peakLimit, S32& peakCount,
                                 F32& peakTime)
{
   // A negative limit means that there is none: MoveEffectTo passes -1 and findParticlePeak passes
   // its unsigned limit widened to 64 bits, so no limit can turn negative.
   const bool search = peakLimit >= 0;
   if (mEmitters.empty())
   {
      Con::warnf("qelParticleEffect::%s() - Cannot Play; no emitters!", method);
      return false;
   }
   if (!getSceneGraph())
   {
      Con::warnf("qelParticleEffect::%s() - Cannot Play; not in a scene!", method);
      return false;
   }
   if (time < 0.0f)
   {
      Con::warnf(search ? "qelParticleEffect::findParticlePeak() - Search-Time is invalid!"
                        : "qelParticleEffect::MoveEffectTo() - Move-Time is invalid!");
      return false;
   }
   // The count check also turns away a time that is no number.
   if (mathFabs(timeStep) < 0.0001f || timeStep > time || !(time / timeStep <= MaxSimulationSteps))
   {
      Con::warnf("qelParticleEffect::%s() - Time-Step is invalid!", method);
      return false;
   }
   startPlaying(true);
   const S32 steps = S32(mathFloor(time / timeStep));
   // The part of the time that whole steps do not cover becomes one last, shorter step. Time 2.5
   // with step 1 gives 2 steps and 0.5 left, so the passes end at 1, 2 and 2.5. When nothing is
   // left, the last pass has length 0.
   const F32 remainder = time - timeStep * F32(steps);
   F32 t = 0.0f;
   peakCount = 0;
   peakTime = 0.0f;
   qelSceneStats scratch;
   for (S32 step = 0; step <= steps; step++)
   {
      const F32 dt = step < steps ? timeStep : remainder;
      t += dt;
      S32 total = 0;
      for (const EmitterEntry& entry : mEmitters)
         if (qelParticleEmitter* emitter = entry.emitter)
         {
            // Hidden emitters are advanced and counted here, unlike in stepIntegrate. The
            // statistics go to a scratch object and do not reach the scene's own.
            emitter->integrateParticles(t, dt, scratch);
            total += emitter->getActiveParticleCount();
         }
      // Strictly greater, so peakTime is the first moment at which the highest count was reached.
      if (total > peakCount)
      {
         // A search ends as soon as the limit is passed and still succeeds. The outputs keep the
         // last peak within the limit: with limit 100 and counts of 80 and then 120, the caller
         // gets 80 and its time.
         if (search && total > peakLimit)
         {
            stopEffect(false, false);
            return true;
         }
         peakCount = total;
         peakTime = t;
      }
   }
   // A search leaves the effect stopped, while a move leaves it playing from the point it reached.
   if (search)
      stopEffect(false, false);
   return true;
}

bool qelParticleEffect::MoveEffectTo(F32 moveTime, F32 timeStep, S32& peakCount, F32& peakTime)
{
   return simulate("MoveEffectTo", moveTime, timeStep, -1, peakCount, peakTime);
}

bool qelParticleEffect::findParticlePeak(F32 searchTime, F32 timeStep, U32 peakLimit, S32& peakCount, F32& peakTime)
{
   return simulate("findParticlePeak", searchTime, timeStep, S64(peakLimit), peakCount, peakTime);
}

// ---- Collisions, drawing, copies ----------------------------------------------------------------

bool qelParticleEffect::gatherCollisions(F32 elapsed, qelCollisionStatus& status, qelSceneStats& stats)
{
   // With this flag the effect collides as one object and its particles are not tested.
   if (mUseEffectCollisions)
      return Parent::gatherCollisions(elapsed, status, stats);
   bool hit = false;
   for (const EmitterEntry& entry : mEmitters)
      if (qelParticleEmitter* emitter = entry.emitter)
         if (emitter->getVisible() && emitter->collisionStatus)
            hit |= emitter->checkParticleCollisions(*this, elapsed);
   if (hit)
      callScript("onParticleCollision");
   return false;
}

void qelParticleEffect::draw(const RectF& viewArea, const RectF& visibleArea)
{
   if (mPlaying)
      for (U32 i = mEmitters.size(); i-- > 0;)
         if (qelParticleEmitter* emitter = mEmitters[i].emitter)
            if (emitter->getVisible())
               emitter->renderParticles();
   Parent::draw(viewArea, visibleArea);
}

void qelParticleEffect::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   qelParticleEffect* target = dynamic_cast<qelParticleEffect*>(object);
   if (!target)
      return;
   target->mUseEffectCollisions = mUseEffectCollisions;
   target->mEffectMode = mEffectMode;
   target->mEffectTime = mEffectTime;
   // The copies are added behind any emitters that the target already has. addEmitter also stops a
   // playing target, so playback can only be started once the copying is done.
   for (const EmitterEntry& entry : mEmitters)
      if (qelParticleEmitter* emitter = entry.emitter)
         if (qelParticleEmitter* copy = target->addEmitter(nullptr))
            emitter->copyTo(copy);
   for (U32 i = 0; i < GraphCount; i++)
      mGraphs[i].copyTo(target->mGraphs[i]);
   // The target starts from age 0 with its particles reset; it does not take over the source's
   // current age.
   if (mPlaying && target->getSceneGraph())
      target->playEffect(true);
}
