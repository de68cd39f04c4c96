// qelParticleEmitterEngine.cpp -- the particle engine of an emitter: the pool, emission, birth, ageing, movement, collisions and drawing.
#include "scene2d/particles/qelParticleEmitter.h"

#include "console/console.h"
#include "console/consoleVariables.h"
#include "dgl/dgl.h"
#include "math/mathFn.h"
#include "math/random.h"
#include "scene2d/particles/qelParticleEffect.h"
#include "scene2d/qelGeometry.h"
#include "scene2d/qelSceneGraph.h"

#include <algorithm>

namespace
{
   // The tolerance is absolute: a value within 0.0001 of zero counts as none, so a spin of 0.00005
   // leaves the rotation untouched.
   bool isZero(F32 v) { return mathFabs(v) < 0.0001f; }

   /// random(smaller end, larger end); an empty range gives its end without drawing.
   F32 randomBetween(F32 a, F32 b)
   {
      if (a == b)
         return a;
      return a < b ? mathRandomRange(a, b) : mathRandomRange(b, a);
   }

   // An unset or empty variable counts as a scale of 1, so emission goes on at the graphs' own
   // rate. The variable is read again at each call, so a change shows at the next tick.
   F32 quantityPreference()
   {
      const char* text = Con::getVariable("$pref::QEL::particleEngineQuantityScale");
      return text && text[0] ? Con::getFloatVariable("$pref::QEL::particleEngineQuantityScale", 1.0f) : 1.0f;
   }
}

void qelParticleEmitter::playEmitter(bool resetParticles)
{
   // Time stored before the restart would otherwise come out as a burst of particles on the first
   // tick.
   mAccumulator = 0.0f;
   if (resetParticles)
      freeAllParticles();
   mPaused = false;
}

void qelParticleEmitter::pauseEmission()
{
   mPaused = true;
   // Pausing stops births only; living particles go on ageing and moving. A single particle does
   // not die of age, so it is freed here or it would stay on screen.
   if (mSingleParticle)
      freeAllParticles();
}

// ---- Pool --------------------------------------------------------------------------

qelParticleNode* qelParticleEmitter::createParticle()
{
   if (!liveEffect())
      return nullptr;   // never set up, or its effect is gone: no graphs to draw from
   // This capacity is a counter of its own, apart from the list's real storage. It grows by whole
   // blocks and does not shrink when particles die.
   if (mActiveCount == mPoolCapacity)
      mPoolCapacity += ParticlesPerBlock;
   // Room is made only when the storage is full. With 100 places of which 30 are freed, 70 nodes
   // remain and room for at least 140 is reserved. Both steps can move nodes, so a node pointer
   // taken earlier must not be used after this call.
   if (mParticles.size() == mParticles.capacity())
   {
      // Freed places go first, then room for the pool's next step at least.
      closeGaps(true);
      mParticles.reserve(std::max(mParticles.size() * 2, size_t(mPoolCapacity)));
   }
   mParticles.emplace_back();
   mActiveCount++;
   qelParticleNode* node = &mParticles.back();
   configureParticle(*node);
   return node;
}

// The node is only marked and keeps its place, so loops that run by index can free particles as
// they go. The list size stays equal to mActiveCount plus mFreedCount; the early return for a node
// already freed protects that sum.
void qelParticleEmitter::freeParticle(qelParticleNode* node)
{
   if (node->freed)
      return;
   node->freed = true;
   mActiveCount--;
   mFreedCount++;
}

// The pool capacity keeps its value, so a restarted emitter does not have to climb through the
// block steps again.
void qelParticleEmitter::freeAllParticles()
{
   mParticles.clear();
   mActiveCount = 0;
   mFreedCount = 0;
}

// Gives the first living node at or after the index, or null when the rest of the list is freed or
// the index lies past the end.
qelParticleNode* qelParticleEmitter::liveFrom(size_t index) const
{
   for (; index < mParticles.size(); index++)
      if (!mParticles[index].freed)
         return const_cast<qelParticleNode*>(&mParticles[index]);
   return nullptr;
}

void qelParticleEmitter::closeGaps(bool all)
{
   // Without the all flag, gaps wait until the freed nodes number at least half the living ones:
   // with 30 alive, 14 freed stay and 15 are removed. This spreads the cost of moving nodes over
   // many deaths.
   if (mFreedCount == 0 || (!all && mFreedCount * 2 < mActiveCount))
      return;
   // The removal keeps the remaining nodes in order of birth, which drawing and the saved records
   // depend on.
   mParticles.erase(std::remove_if(mParticles.begin(), mParticles.end(),
                                   [](const qelParticleNode& node) { return node.freed; }),
                    mParticles.end());
   mFreedCount = 0;
}

// ---- Tick -----------------------------------------------------------------------------

void qelParticleEmitter::integrateParticles(F32, F32 elapsed, qelSceneStats& stats)
{
   qelParticleEffect* effect = liveEffect();
   if (!effect)
      return;
   // Newest first, as the random motion draws in that order.
   for (size_t i = mParticles.size(); i-- > 0;)
   {
      qelParticleNode& node = mParticles[i];
      if (node.freed)
         continue;
      node.age += elapsed;
      // A lifetime of zero must be caught here, as the other branch divides by it. A single
      // particle is spared by age, so its life fraction can pass 1: age 5 with lifetime 2 gives
      // 2.5.
      if ((!mSingleParticle && node.lifetime < node.age) || node.lifetime == 0.0f)
         freeParticle(&node);
      else
         updateParticle(node, node.age / node.lifetime, elapsed);
   }
   // Compaction waits until the loop is done, since it shifts the indexes the loop counts by.
   // Births come after it, so a new particle is not aged in the tick that creates it.
   closeGaps(false);

   if (!mPaused)
   {
      if (mSingleParticle)
      {
         // The single particle is replaced as soon as it is gone, whatever the quantity graphs
         // say.
         if (mActiveCount == 0)
            createParticle();
      }
      else
      {
         // The accumulator holds the seconds not yet turned into particles. It stands still during
         // a pause, so resuming brings no backlog.
         mAccumulator += elapsed;
         const F32 a = effect->getEffectAge();
         const F32 base = mGraphs[QuantityBase].getGraphValue(a);
         const F32 var = mGraphs[QuantityVar].getGraphValue(a);
         const F32 scale = quantityPreference() * effect->graph(qelParticleEffect::QuantityScale).getGraphValue(a);
         // The variation spreads evenly around the base before scaling: base 10 with variation 4
         // gives 8 to 12, and a scale of 2 makes that 16 to 24. The result is then held to the
         // range of the base graph.
         const F32 q = mGraphs[QuantityBase].clampToRange((mathRandomRange(-var * 0.5f, var * 0.5f) + base) * scale);
         const F32 product = mAccumulator * q;
         // A product that is not positive gives no births, which also keeps a rate of zero away
         // from the division below. The limit is applied before the conversion so that a huge
         // product still fits an S32, and the extra 1 lets the next test see that the limit was
         // passed.
         S32 count = product > 0.0f ? S32(mathMin(mathFloor(product), F32(MaxEmittedPerStep + 1))) : 0;
         if (count > MaxEmittedPerStep)
         {
            count = MaxEmittedPerStep;
            mAccumulator = 0.0f;   // the backlog beyond one step's share is dropped, not carried
         }
         else if (count > 0)
         {
            // Only the time paid for by whole particles is taken off. At 20 per second and 0.13
            // seconds the product is 2.6, so 2 are born and 0.13 - 0.1 = 0.03 seconds carry over.
            mAccumulator = mathMax(0.0f, mAccumulator - F32(count) / q);
            if (isZero(mAccumulator))
               mAccumulator = 0.0f;
         }
         for (S32 i = 0; i < count && liveEffect(); i++)
            createParticle();
      }
   }
   stats.particlesFree += U32(getPoolCapacity());
   stats.particlesUsed += U32(mActiveCount);
}

Point2F qelParticleEmitter::birthPosition(const qelParticleEffect& effect)
{
   // An attached particle is stored relative to the effect; renderParticles adds the effect's
   // position later, so adding it here would count it twice.
   const Point2F origin = mAttachPosition ? Point2F(0.0f, 0.0f) : effect.getPosition();
   if (mSingleParticle || emitterType == Point)
      return origin;
   const Point2F* c = effect.getLocalQuad();
   Point2F local;
   switch (emitterType)
   {
   // The y value is drawn before x; swapping the two lines would give other positions for the same
   // random sequence.
   case Area:
      local.y = randomBetween(c[0].y, c[3].y);
      local.x = randomBetween(c[0].x, c[1].x);
      break;
   // The line runs along the quad's width at its middle height: corners at y -4 and 4 put it at y
   // 0.
   case LineX:
      local.set(randomBetween(c[0].x, c[1].x), (c[0].y + c[3].y) * 0.5f);
      break;
   default:   // LineY
      local.set((c[0].x + c[1].x) * 0.5f, randomBetween(c[0].y, c[3].y));
      break;
   }
   RotationMatrix2 rotation;
   // When the rotation is attached too, renderParticles turns the whole particle, so the birth
   // point must stay unturned here.
   if (!(mAttachPosition && attachRotationToEmitter))
      rotation.setAngle(effect.getRotation());
   Point2F out;
   qelTransformPoint(rotation, local, origin, out);
   return out;
}

// Needs a living effect, which createParticle checks first. The base values are drawn once, at the
// effect's present age; updateParticle then multiplies them by the life graphs at the particle's
// own age.
void qelParticleEmitter::configureParticle(qelParticleNode& node)
{
   qelParticleEffect& effect = *liveEffect();
   const F32 a = effect.getEffectAge();
   node.stopped = false;
   node.position = birthPosition(effect);
   node.age = 0.0f;
   node.lifetime = qelGraphField::sampleBaseVarScale(mGraphs[ParticleLifeBase], mGraphs[ParticleLifeVar],
                                                     effect.graph(qelParticleEffect::ParticleLifeScale), a);
   node.baseWidth = qelGraphField::sampleBaseVarScale(mGraphs[SizeXBase], mGraphs[SizeXVar],
                                                      effect.graph(qelParticleEffect::SizeXScale), a);
   node.baseHeight = fixedAspect ? node.baseWidth
                                 : qelGraphField::sampleBaseVarScale(mGraphs[SizeYBase], mGraphs[SizeYVar],
                                                                     effect.graph(qelParticleEffect::SizeYScale), a);
   node.size.set(-1.0f, -1.0f);
   node.baseSpeed = mSingleParticle ? 0.0f
                                    : qelGraphField::sampleBaseVarScale(mGraphs[SpeedBase], mGraphs[SpeedVar],
                                                                        effect.graph(qelParticleEffect::SpeedScale), a);
   node.baseSpin = qelGraphField::sampleBaseVarScale(mGraphs[SpinBase], mGraphs[SpinVar],
                                                     effect.graph(qelParticleEffect::SpinScale), a);
   node.baseFixedForce = qelGraphField::sampleBaseVarScale(mGraphs[FixedForceBase], mGraphs[FixedForceVar],
                                                           effect.graph(qelParticleEffect::FixedForceScale), a);
   node.baseRandomMotion =
      mSingleParticle ? 0.0f
                      : qelGraphField::sampleBaseVarScale(mGraphs[RandomMotionBase], mGraphs[RandomMotionVar],
                                                          effect.graph(qelParticleEffect::RandomMotionScale), a);

   F32 emissionAngle = 0.0f;
   node.velocity.set(0.0f, 0.0f);
   if (!mSingleParticle)
   {
      // The six graphs are force, angle and arc, each as base then variation. Both enumerations
      // must keep them adjacent and in this order, because they are reached by adding i to the
      // first.
      const qelGraphField* g[6];
      if (useEffectEmission)
         for (U32 i = 0; i < 6; i++)
            g[i] = &effect.graph(qelParticleEffect::Graph(qelParticleEffect::EmissionForceBase + i));
      else
         for (U32 i = 0; i < 6; i++)
            g[i] = &mGraphs[EmissionForceBase + i];
      const F32 force = qelGraphField::sampleBaseVar(*g[0], *g[1], a);
      F32 angle = qelGraphField::sampleBaseVar(*g[2], *g[3], a);
      const F32 half = qelGraphField::sampleBaseVar(*g[4], *g[5], a) * 0.5f;
      if (linkEmissionRotation)
         angle += effect.getRotation();
      // The arc is centred on the angle: angle 90 with arc 40 gives 70 to 110 degrees.
      emissionAngle = mathFmod(mathRandomRange(angle - half, angle + half), 360.0f);
      const F32 r = mathDegToRad(emissionAngle);
      // Zero degrees points along negative y and 90 along positive x, so force 5 at 90 degrees
      // gives a velocity of (5, 0).
      node.velocity.set(mathSin(r) * force, -mathCos(r) * force);
   }

   switch (orientation)
   {
   case Aligned:
      node.rotation = mathFmod(emissionAngle - alignAngleOffset, 360.0f);
      break;
   case Random:
      node.rotation = mathFmod(
         mathRandomRange(randomAngleOffset - randomArc * 0.5f, randomAngleOffset + randomArc * 0.5f), 360.0f);
      break;
   default:
      node.rotation = mathFmod(fixedAngleOffset, 360.0f);
      break;
   }

   node.colour.red = mGraphs[RedLife].clampToRange(mGraphs[RedLife].getGraphValue(0.0f));
   node.colour.green = mGraphs[GreenLife].clampToRange(mGraphs[GreenLife].getGraphValue(0.0f));
   node.colour.blue = mGraphs[BlueLife].clampToRange(mGraphs[BlueLife].getGraphValue(0.0f));
   node.colour.alpha = mGraphs[VisibilityLife].clampToRange(
      mGraphs[VisibilityLife].getGraphValue(0.0f) * effect.graph(qelParticleEffect::VisibilityScale).getGraphValue(0.0f));

   // The animation has to be started before the updateParticle call below, which advances it.
   if (mUsingAnimation)
      node.animator().playAnimation(mAnimationName, false, -1, false, false, false);
   // A size of zero or more differs from -1, so the first update builds the transform even for a
   // particle that does not spin.
   node.lastSize.set(-1.0f, -1.0f);
   // A step of zero seconds moves nothing but fills in size, speed, transform and vertices, so the
   // particle can be drawn at once.
   updateParticle(node, 0.0f, 0.0f);
}

// Here t is the fraction of life used up and elapsed the length of the step. Each value is its
// life graph at t times the base drawn at birth, so a size factor of 0.5 on a base width of 8
// gives 4 before the clamp.
void qelParticleEmitter::updateParticle(qelParticleNode& node, F32 t, F32 elapsed)
{
   qelParticleEffect* effect = liveEffect();
   node.size.x = mGraphs[SizeXBase].clampToRange(mGraphs[SizeXLife].getGraphValue(t) * node.baseWidth);
   node.size.y = fixedAspect ? node.size.x
                             : mGraphs[SizeYBase].clampToRange(mGraphs[SizeYLife].getGraphValue(t) * node.baseHeight);
   node.speed = mGraphs[SpeedBase].clampToRange(mGraphs[SpeedLife].getGraphValue(t) * node.baseSpeed);
   const bool keepAligned = orientation == Aligned && alignKeepAligned;
   if (!keepAligned)
      node.spin = mGraphs[SpinLife].getGraphValue(t) * node.baseSpin;
   node.fixedForce = mGraphs[FixedForceBase].clampToRange(mGraphs[FixedForceLife].getGraphValue(t) * node.baseFixedForce);
   node.randomMotion =
      mGraphs[RandomMotionBase].clampToRange(mGraphs[RandomMotionLife].getGraphValue(t) * node.baseRandomMotion);
   node.colour.red = mGraphs[RedLife].clampToRange(mGraphs[RedLife].getGraphValue(t));
   node.colour.green = mGraphs[GreenLife].clampToRange(mGraphs[GreenLife].getGraphValue(t));
   node.colour.blue = mGraphs[BlueLife].clampToRange(mGraphs[BlueLife].getGraphValue(t));
   // Visibility scale follows the particle's own life fraction, whereas the other effect scales
   // are read at the effect's age when the particle is born.
   const F32 visibilityScale = effect ? effect->graph(qelParticleEffect::VisibilityScale).getGraphValue(t) : 1.0f;
   node.colour.alpha = mGraphs[VisibilityLife].clampToRange(mGraphs[VisibilityLife].getGraphValue(t) * visibilityScale);

   if (mUsingAnimation)
      node.animator().updateAnimation(elapsed, false);

   if (!mSingleParticle)
   {
      if (!isZero(node.randomMotion))
      {
         const F32 h = node.randomMotion * 0.5f;
         // Two separate statements fix the order of the draws; as arguments of one call their
         // order would be open. A motion of 10 over 0.1 seconds changes the velocity by at most
         // 0.5 on each axis.
         const F32 x = mathRandomRange(-h, h) * elapsed;
         const F32 y = mathRandomRange(-h, h) * elapsed;
         node.velocity += Point2F(x, y);
      }
      if (!isZero(node.fixedForce))
         node.velocity += mFixedForceDirection * (node.fixedForce * elapsed);
      // A particle stopped by checkParticleCollisions already stands at its contact point. Its
      // velocity still changes with the forces above, and it moves again once a later check clears
      // the mark.
      if (!node.stopped)
         node.position += node.velocity * (node.speed * elapsed);
   }

   bool rebuild = false;
   if (keepAligned)
   {
      F32 d = mathRadToDeg(mathAtan2(node.velocity.x, -node.velocity.y));
      if (d < 0.0f)
         d += 360.0f;
      node.rotation = -d - alignAngleOffset;
      rebuild = true;
   }
   else
   {
      if (!isZero(node.spin))
         node.rotation = mathFmod(node.rotation + node.spin * elapsed, 360.0f);
      // Sine and cosine are worked out again only when the angle or size has changed since the
      // last update.
      rebuild = !isZero(node.spin) || node.size.x != node.lastSize.x || node.size.y != node.lastSize.y;
      node.lastSize = node.size;
   }
   if (rebuild)
   {
      const F32 r = mathDegToRad(-node.rotation);
      // The four numbers are a 2 x 2 matrix by rows, scaling first and then turning. Size 4 x 2
      // without rotation gives 4, 0, 0, 2, so the corner (0.5, 0.5) lands at (2, 1) from the
      // position.
      const F32 c = mathCos(r), s = mathSin(r);
      node.transform[0] = c * node.size.x;
      node.transform[1] = -s * node.size.y;
      node.transform[2] = s * node.size.x;
      node.transform[3] = c * node.size.y;
   }
   // The vertices are refreshed at each update, since the position can change while the transform
   // does not.
   for (U32 i = 0; i < 4; i++)
   {
      const Point2F& k = mQuadCorners[i];
      node.vertices[i].set(node.position.x + node.transform[0] * k.x + node.transform[1] * k.y,
                           node.position.y + node.transform[2] * k.x + node.transform[3] * k.y);
   }
}

// ---- Collisions -------------------------------------------------------------------------

bool qelParticleEmitter::checkParticleCollisions(qelParticleEffect& effect, F32 elapsed)
{
   qelSceneGraph* scene = effect.getSceneGraph();
   if (!scene)
      return false;
   const qelPhysics& body = effect.getBody();
   bool hitAny = false;
   for (size_t i = mParticles.size(); i-- > 0;)
   {
      qelParticleNode* node = &mParticles[i];
      if (node->freed)
         continue;
      node->stopped = false;
      // The path tested is the one the particle would travel in this step with the speed and
      // velocity of its last update.
      const Point2F end = node->position + node->velocity * (node->speed * elapsed);
      if (scene->pickLineObjects(node->position, end, effect.collisionGroups, effect.collisionLayers, false, &effect))
      {
         hitAny = true;
         // Only the first pick result counts, so a particle answers to one object per step.
         const qelSceneObject* hit = scene->getPickResults()[0];
         const Point2F n = hit->lineHitNormal;
         // The hit time is a fraction of the path: from (0, 0) to (10, 0), a time of 0.3 puts the
         // particle at (3, 0).
         node->position = node->position + (end - node->position) * hit->lineHitTime;
         // This is the part of the velocity along the normal, negative when the particle moves
         // against it. The responses below rely on a normal of length one.
         const F32 k = node->velocity.x * n.x + node->velocity.y * n.y;
         bool killed = false;
         switch (body.getCollisionResponse())
         {
         case qelPhysics::ResponseBounce:
            // With restitution 1 the velocity is mirrored: (3, -4) on normal (0, 1) has k = -4 and
            // becomes (3, 4).
            if (!isZero(k))
               node->velocity -= n * (2.0f * k * body.getRestitution());
            break;
         case qelPhysics::ResponseClamp:
            // Taking off the normal part leaves a slide along the surface: (3, -4) on normal (0,
            // 1) becomes (3, 0).
            if (!isZero(k))
               node->velocity -= n * k;
            break;
         case qelPhysics::ResponseSticky:
            node->velocity.set(0.0f, 0.0f);
            break;
         case qelPhysics::ResponseKill:
            freeParticle(node);
            killed = true;
            break;
         default:
            break;
         }
         // Any response but a kill holds the particle at the contact point, so that the next
         // update does not carry it through the surface.
         if (!killed)
            node->stopped = true;
      }
   }
   return hitAny;
}

// ---- Drawing -------------------------------------------------------------------------------

void qelParticleEmitter::renderParticles()
{
   qelParticleEffect* effect = liveEffect();
   if (!effect || mActiveCount == 0)
      return;
   qelImageMapDatablock* map = mImageMap.get();
   // Which resource must be valid depends on the mode: the animation when one is used, the image
   // map otherwise.
   if (mUsingAnimation ? !mAnimation.isAnimationValid() : !qelBaseDatablock::isValidDatablock(map))
      return;

   DglBlend blend;
   if (intenseParticles)
   {
      blend.srcFactor = 0x302;
      blend.dstFactor = 1;
   }
   else
   {
      blend.enabled = mBlendingEnabled;
      blend.srcFactor = mSrcBlendFactor;
      blend.dstFactor = mDstBlendFactor;
   }
   // Effect-relative particles are placed in the world here.
   RotationMatrix2 rotation;
   // This is the counterpart of birthPosition: what was left out there for attached particles is
   // applied here, so living particles follow the effect when it moves or turns.
   if (mAttachPosition && attachRotationToEmitter)
      rotation.setAngle(effect->getRotation());
   const Point2F origin = mAttachPosition ? effect->getPosition() : Point2F(0.0f, 0.0f);

   const bool newestFirst = firstInFrontOrder;
   const size_t count = mParticles.size();
   for (size_t i = 0; i < count; i++)
   {
      // The list runs from oldest to newest. Walking it backwards queues the oldest particle last:
      // with 5 nodes, i = 0 takes index 4.
      qelParticleNode* node = &mParticles[newestFirst ? count - 1 - i : i];
      if (node->freed)
         continue;
      const TextureHandle& texture = mUsingAnimation ? node->animator().getFrameTexture() : map->getFrameTexture(mFrame);
      const qelImageMapFrameArea area = mUsingAnimation ? node->animator().getFrameArea() : map->getFrameArea(mFrame);
      Point2F corners[4];
      qelTransformQuad(rotation, node->vertices, origin, corners);
      blend.color = node->colour;
      dglQueueQuad(corners, texture, Point2F(area.left, area.top), Point2F(area.right, area.bottom), blend);
   }
}
