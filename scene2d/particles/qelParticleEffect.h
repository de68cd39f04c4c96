// qelParticleEffect.h -- a scene object that plays an ordered list of particle emitters under its 15 effect graphs and a life mode.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "scene2d/particles/qelGraphField.h"
#include "scene2d/particles/qelParticleEmitter.h"
#include "scene2d/qelSceneObject.h"

/// The effect owns its emitters; an entry whose emitter was deleted
/// elsewhere is skipped.  While stopped it is idle; while playing each tick
/// ages it, steps its visible emitters in list order and applies the life
/// mode.  It is unbinned, so every view draws it.
///
/// Its block "2DPF" (version 2 written, 1 read) follows the scene object's
/// record: the graphs by name, the selection, the collision choice, the
/// emitter blocks and the play state (see qelParticleEffectStream.cpp).
class qelParticleEffect : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelParticleEffect);
   static void initPersistFields();

   enum LifeMode : S32 { Infinite = 0, Cycle = 1, Kill = 2, Stop = 3 };
   enum Graph : U32
   {
      ParticleLifeScale, QuantityScale, SizeXScale, SizeYScale, SpeedScale, SpinScale, FixedForceScale,
      RandomMotionScale, VisibilityScale, EmissionForceBase, EmissionForceVar, EmissionAngleBase, EmissionAngleVar,
      EmissionArcBase, EmissionArcVar,
      GraphCount
   };

   qelParticleEffect();
   ~qelParticleEffect() override;
   void onRemove() override;
   /// Leaving the scene with a kill pending ends the effect: nothing would tick it again.
   void setSceneGraph(qelSceneGraph* graph) override;

   qelGraphList& getGraphList() { return mGraphList; }
   const qelGraphField& graph(Graph which) const { return mGraphs[which]; }
   qelGraphField& graph(Graph which) { return mGraphs[which]; }
   F32 getEffectAge() const { return mEffectAge; }

   // ---- Playing -------------------------------------------------------------------
   bool playEffect(bool resetParticles);
   void stopEffect(bool waitForParticles, bool killEffect);
   bool getIsEffectPlaying() const { return mPlaying; }
   bool getWaitingForParticles() const { return mWaitingForParticles; }
   /// Unknown names give INFINITE, after a warning listing the names.
   static S32 lifeModeFromName(const char* name);
   static const char* lifeModeName(S32 mode);
   /// Refuses (with a message) a missing or non-positive time for CYCLE and
   /// KILL; STOP without a time stops at the next tick.
   bool setEffectLifeMode(S32 mode, const char* time);
   S32 getEffectMode() const { return mEffectMode; }
   F32 getEffectTime() const { return mEffectTime; }
   void setUseEffectCollisions(bool on) { mUseEffectCollisions = on; }
   bool getUseEffectCollisions() const { return mUseEffectCollisions; }

   // ---- Emitters --------------------------------------------------------------------
   /// Adds `emitter` (set up for this effect when it was not) or a new named one.
   qelParticleEmitter* addEmitter(qelParticleEmitter* emitter);
   void removeEmitter(S32 emitterId, bool deleteEmitter);
   void clearEmitters();
   void moveEmitter(S32 fromIndex, S32 toIndex);
   S32 getEmitterCount() const { return S32(mEmitters.size()); }
   /// 0 (with a message) for an index outside the list.
   S32 getEmitterId(S32 index) const;
   /// -1 when no emitter has that name.
   S32 findEmitterObject(const char* name) const;
   /// The living emitter of entry `index`, or null.
   qelParticleEmitter* emitterAt(U32 index) const { return mEmitters[index].emitter; }

   // ---- Simulating ahead --------------------------------------------------------------
   /// The most steps a simulation takes (a step too small for its time is
   /// refused like one too large): the simulation runs inside one call.
   static constexpr F32 MaxSimulationSteps = 100000.0f;
   bool MoveEffectTo(F32 moveTime, F32 timeStep, S32& peakCount, F32& peakTime);
   bool findParticlePeak(F32 searchTime, F32 timeStep, U32 peakLimit, S32& peakCount, F32& peakTime);

   // ---- Scene object overrides ------------------------------------------------------------
   void stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats) override;
   bool gatherCollisions(F32 elapsed, qelCollisionStatus& status, qelSceneStats& stats) override;
   void draw(const RectF& viewArea, const RectF& visibleArea) override;
   void safeDelete() override;
   void resolveMountAfterLoad() override;
   void copyTo(SimObject* object) override;

   // ---- Blocks and files (qelParticleEffectStream.cpp) ----------------------------------
   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override;
   bool loadStream(Stream& stream, const qelStreamLoadContext& context) override;
   static bool loadVersion1(qelParticleEffect& effect, Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion2(qelParticleEffect& effect, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion2(qelParticleEffect& effect, Stream& stream, U32 saveKey, S32 serialId);
   static constexpr S32 StreamVersion = 2;
   bool saveEffect(const char* path);
   bool loadEffect(const char* path);
   const char* getEffectFile() const { return mEffectFile ? mEffectFile : ""; }

private:
   struct EmitterEntry
   {
      S32 id;
      SimObjectPtr<qelParticleEmitter> emitter;
   };

   void initialiseGraphs();
   /// The common start of playing and simulating: age 0, emitters restarted.
   void startPlaying(bool resetParticles);
   /// Shared by MoveEffectTo and findParticlePeak; a peak limit of -1 means none.
   bool simulate(const char* method, F32 time, F32 timeStep, S64 peakLimit, S32& peakCount, F32& peakTime);
   static bool loadBody(qelParticleEffect& effect, Stream& stream, const qelStreamLoadContext& context, S32 version);
   static bool setEffectFileField(void* object, const char* data);
   static bool setEffectModeField(void* object, const char* data);
   static bool setEffectTimeField(void* object, const char* data);

   StringTableEntry mEffectFile = nullptr;
   Vector<EmitterEntry> mEmitters;
   bool mPlaying = false;
   F32 mEffectAge = 0.0f;
   F32 mEffectTime = 0.0f;
   bool mWaitingForParticles = false;
   bool mKillEffect = false;
   bool mUseEffectCollisions = true;
   S32 mNextEmitterNumber = 1;
   /// Set once destruction began: stopping then calls no script.
   bool mDestroying = false;
   qelGraphList mGraphList;
   qelGraphField mGraphs[GraphCount];
   S32 mEffectMode = Infinite;
   U32 mSaveKey = 1;
};
