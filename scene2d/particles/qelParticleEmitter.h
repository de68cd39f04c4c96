// qelParticleEmitter.h -- one layer of a particle effect: its 32 graphs, placement, orientation and drawing settings, and its particle pool.
#pragma once

#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"
#include "scene2d/animation/qelAnimationController.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"
#include "scene2d/particles/qelGraphField.h"
#include "scene2d/particles/qelParticleNode.h"
#include "scene2d/qelSceneStats.h"

#include <vector>

class qelParticleEffect;
class Stream;
struct qelStreamLoadContext;

/// An emitter is created, stepped and drawn by its effect.  Until an effect
/// sets it up it has no graphs and never creates a particle.  Particles come
/// from a pool of blocks of 16 records that only grows while the emitter lives.
///
/// Its block "2DPE" (version 3 written; 1 and 2 read) holds the graphs by
/// name, the settings and the live particles, oldest first (see
/// qelParticleEmitterStream.cpp for the field table).
class qelParticleEmitter : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(qelParticleEmitter);

   enum Orientation : S32 { Aligned = 0, Fixed = 1, Random = 2 };
   enum EmitterType : S32 { Point = 0, LineX = 1, LineY = 2, Area = 3 };
   /// The graphs in list (and block) order.
   enum Graph : U32
   {
      ParticleLifeBase, ParticleLifeVar, QuantityBase, QuantityVar,
      SizeXBase, SizeXVar, SizeXLife, SizeYBase, SizeYVar, SizeYLife,
      SpeedBase, SpeedVar, SpeedLife, SpinBase, SpinVar, SpinLife,
      FixedForceBase, FixedForceVar, FixedForceLife, RandomMotionBase, RandomMotionVar, RandomMotionLife,
      EmissionForceBase, EmissionForceVar, EmissionAngleBase, EmissionAngleVar, EmissionArcBase, EmissionArcVar,
      RedLife, GreenLife, BlueLife, VisibilityLife,
      GraphCount
   };
   static constexpr S32 ParticlesPerBlock = 16;
   /// The most particles one step of an emitter creates: a second's worth at
   /// the highest rate that quantity_base allows.  Only a backlog reaches it
   /// (a long pause of the quantity preference, a huge simulation step, an
   /// accumulator read from a file), and what lies beyond it is dropped, so
   /// that no step's work grows with the time that went before it.
   static constexpr S32 MaxEmittedPerStep = 1000;

   qelParticleEmitter();
   ~qelParticleEmitter() override;

   /// Names and bounds the graphs (once) and gives every setting its default.
   void setupForEffect(qelParticleEffect* effect);
   bool isSetUp() const { return !mGraphList.entries().empty(); }
   qelParticleEffect* getParentEffect() const;
   qelGraphList& getGraphList() { return mGraphList; }
   qelGraphField& graph(Graph which) { return mGraphs[which]; }
   const qelGraphField& graph(Graph which) const { return mGraphs[which]; }

   // ---- Settings ------------------------------------------------------------------
   void setEmitterName(const char* name);
   const char* getEmitterName() const { return mEmitterName ? mEmitterName : ""; }
   /// Hiding frees all particles.
   void setVisible(bool on);
   bool getVisible() const { return mVisible; }
   bool setImageMap(const char* name, U32 frame);
   bool setAnimationName(const char* name);
   const char* getImageMapName() const { return mImageMapName ? mImageMapName : ""; }
   S32 getFrame() const { return mFrame; }
   const char* getAnimationName() const { return mAnimationName ? mAnimationName : ""; }
   bool getUsingAnimation() const { return mUsingAnimation; }
   /// The pivot in units of the particle size; the quad corners follow.
   void setPivotPoint(F32 x, F32 y);
   const Point2F& getPivotPoint() const { return mPivot; }
   const Point2F* getQuadCorners() const { return mQuadCorners; }
   void setFixedForceAngle(F32 degrees);
   F32 getFixedForceAngle() const { return mFixedForceAngle; }
   void setBlending(bool enabled, S32 srcFactor, S32 dstFactor);
   bool getBlendingEnabled() const { return mBlendingEnabled; }
   S32 getSrcBlendFactor() const { return mSrcBlendFactor; }
   S32 getDstBlendFactor() const { return mDstBlendFactor; }
   /// Frees all particles.
   void setSingleParticle(bool on);
   bool getSingleParticle() const { return mSingleParticle; }
   /// Moves live particles between world and effect-relative positions.
   void setAttachPositionToEmitter(bool on);
   bool getAttachPositionToEmitter() const { return mAttachPosition; }

   // Plain settings (no side effects).
   bool fixedAspect = true;
   S32 orientation = Fixed;
   F32 alignAngleOffset = 0.0f;
   bool alignKeepAligned = false;
   F32 randomAngleOffset = 0.0f;
   F32 randomArc = 360.0f;
   F32 fixedAngleOffset = 0.0f;
   S32 emitterType = Point;
   bool useEffectEmission = true;
   bool linkEmissionRotation = false;
   bool intenseParticles = false;
   bool attachRotationToEmitter = false;
   bool firstInFrontOrder = false;
   bool collisionStatus = true;

   static const char* orientationName(S32 mode);
   /// FIXED for a name not in the table, after a warning listing the names.
   static S32 orientationFromName(const char* name);
   static const char* emitterTypeName(S32 type);
   /// POINT for a name not in the table, after a warning listing the names.
   static S32 emitterTypeFromName(const char* name);

   // ---- Calls from the effect (qelParticleEmitterEngine.cpp) ------------------------
   void playEmitter(bool resetParticles);
   void stopEmitter() { freeAllParticles(); }
   void pauseEmission();
   bool getPaused() const { return mPaused; }
   F32 getEmissionAccumulator() const { return mAccumulator; }
   /// Ages, moves and frees particles, then emits; adds to the statistics.
   void integrateParticles(F32 sceneTime, F32 elapsed, qelSceneStats& stats);
   /// The new (newest) particle; null when the emitter was never set up for
   /// a living effect.  Particle pointers hold until the next particle is
   /// made or the emitter's next tick.
   qelParticleNode* createParticle();
   void freeParticle(qelParticleNode* node);
   void freeAllParticles();
   S32 getActiveParticleCount() const { return mActiveCount; }
   /// The most particles held at once, rounded up to a whole step of
   /// ParticlesPerBlock: it grows a step when a particle is made while every
   /// place is taken, and never shrinks (the scene statistics count it).
   S32 getPoolCapacity() const { return mPoolCapacity; }
   /// Oldest first; null past the end.
   qelParticleNode* firstParticle() const { return liveFrom(0); }
   qelParticleNode* nextParticle(const qelParticleNode* node) const { return liveFrom(size_t(node - mParticles.data()) + 1); }
   /// True when any particle hit something.
   bool checkParticleCollisions(qelParticleEffect& effect, F32 elapsed);
   /// Hands the particles to dgl's batch.
   void renderParticles();

   // ---- Copies and blocks (qelParticleEmitterStream.cpp) ------------------------------
   void copyTo(SimObject* object) override;
   virtual bool saveStream(Stream& stream, U32 saveKey, S32 serialId);
   virtual bool loadStream(Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion1(qelParticleEmitter& emitter, Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion2(qelParticleEmitter& emitter, Stream& stream, const qelStreamLoadContext& context);
   static bool loadVersion3(qelParticleEmitter& emitter, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion3(qelParticleEmitter& emitter, Stream& stream, U32 saveKey, S32 serialId);
   static constexpr S32 StreamVersion = 3;
   bool saveEmitter(const char* path);
   bool loadEmitter(const char* path);

private:
   void configureParticle(qelParticleNode& node);
   void updateParticle(qelParticleNode& node, F32 normalisedAge, F32 elapsed);
   Point2F birthPosition(const qelParticleEffect& effect);
   static bool loadBody(qelParticleEmitter& emitter, Stream& stream, const qelStreamLoadContext& context, S32 version);
   /// The effect when this emitter is set up and its effect still exists.
   qelParticleEffect* liveEffect() const;
   /// The first particle not freed at or after `index`, or null.
   qelParticleNode* liveFrom(size_t index) const;
   /// Closes the gaps of freed particles once they are as many as half the
   /// live ones (so each freed particle costs at most a few moves), or with `all`.
   void closeGaps(bool all);

   SimObjectPtr<qelParticleEffect> mEffect;
   StringTableEntry mEmitterName = nullptr;
   Point2F mQuadCorners[4];
   F32 mAccumulator = 0.0f;
   bool mPaused = false;
   bool mVisible = true;
   qelGraphList mGraphList;
   qelGraphField mGraphs[GraphCount];

   /// Oldest first, freed ones among them until closeGaps; one block of
   /// memory, so a tick walks it in order.
   std::vector<qelParticleNode> mParticles;
   S32 mActiveCount = 0;
   S32 mFreedCount = 0;
   S32 mPoolCapacity = 0;

   Point2F mFixedForceDirection = Point2F(0.0f, -1.0f);
   F32 mFixedForceAngle = 0.0f;
   qelAnimationController mAnimation;
   qelImageMapDatablock::lockPointer mImageMap;
   S32 mFrame = 0;
   StringTableEntry mImageMapName = nullptr;
   StringTableEntry mAnimationName = nullptr;
   bool mUsingAnimation = false;
   Point2F mPivot = Point2F(0.5f, 0.5f);
   bool mSingleParticle = false;
   bool mAttachPosition = false;
   bool mBlendingEnabled = true;
   S32 mSrcBlendFactor = 0x302;
   S32 mDstBlendFactor = 0x303;
   U32 mSaveKey = 1;
};
