// qelParticleEmitter.cpp -- particle emitters: set-up for an effect, graph table, settings and their side effects.
#include "scene2d/particles/qelParticleEmitter.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "math/mathFn.h"
#include "scene2d/particles/qelParticleEffect.h"
#include "scene2d/qelNameTables.h"

// Sets an emitter up for its effect and applies the settings that have side effects.
// setupForEffect fills the graph list, and a filled list is itself the mark of being set up, so
// liveEffect gives null before that. The setters keep derived values in step with their source,
// such as the quad corners with the pivot and the force direction with its angle. Image and
// animation are alternatives, and the setter that last succeeded decides which is used.
IMPLEMENT_CONOBJECT(qelParticleEmitter);

namespace
{
   // In list order (qelParticleEmitter::Graph).
   const qelGraphRow EmitterGraphTable[qelParticleEmitter::GraphCount] = {
      { "particlelife_base", 1000, 0, 1000, 2 },      { "particlelife_var", 1000, 0, 2000, 0 },
      { "quantity_base", 1000, 0, 1000, 10 },         { "quantity_var", 1000, 0, 2000, 0 },
      { "sizex_base", 1000, 0, 1000, 2 },             { "sizex_var", 1000, 0, 2000, 0 },
      { "sizex_life", 1, -100, 100, 1 },              { "sizey_base", 1000, 0, 1000, 2 },
      { "sizey_var", 1000, 0, 2000, 0 },              { "sizey_life", 1, -100, 100, 1 },
      { "speed_base", 1000, 0, 1000, 10 },            { "speed_var", 1000, 0, 2000, 0 },
      { "speed_life", 1, -100, 100, 1 },              { "spin_base", 1000, -3600, 3600, 0 },
      { "spin_var", 1000, 0, 2000, 0 },               { "spin_life", 1, -100, 100, 1 },
      { "fixedforce_base", 1000, -1000, 1000, 0 },    { "fixedforce_var", 1000, 0, 2000, 0 },
      { "fixedforce_life", 1, -100, 100, 1 },         { "randommotion_base", 1000, 0, 1000, 0 },
      { "randommotion_var", 1000, 0, 2000, 0 },       { "randommotion_life", 1, -100, 100, 1 },
      { "emissionforce_base", 1000, -1000, 1000, 5 }, { "emissionforce_var", 1000, 0, 2000, 0 },
      { "emissionangle_base", 1000, -3600, 3600, 0 }, { "emissionangle_var", 1000, 0, 720, 0 },
      { "emissionarc_base", 1000, 0, 360, 360 },      { "emissionarc_var", 1000, 0, 720, 0 },
      { "red_life", 1, 0, 1, 1 },                     { "green_life", 1, 0, 1, 1 },
      { "blue_life", 1, 0, 1, 1 },                    { "visibility_life", 1, 0, 1, 1 },
   };

   // The values repeat the Orientation and EmitterType enums, and each table states its row count
   // by hand, so a new row needs a new count as well.
   const qelNameEntry OrientationRows[] = { { "ALIGNED", 0 }, { "FIXED", 1 }, { "RANDOM", 2 } };
   const qelNameTable Orientations = { OrientationRows, 3 };
   const qelNameEntry EmitterTypeRows[] = { { "POINT", 0 }, { "LINEX", 1 }, { "LINEY", 2 }, { "AREA", 3 } };
   const qelNameTable EmitterTypes = { EmitterTypeRows, 4 };
}

qelParticleEmitter::qelParticleEmitter()
{
   // The pivot already has this value, but the quad corners get theirs only through this call.
   setPivotPoint(0.5f, 0.5f);
}

qelParticleEmitter::~qelParticleEmitter()
{
   freeAllParticles();
   mImageMap.release();
}

void qelParticleEmitter::setupForEffect(qelParticleEffect* effect)
{
   // The effect is stored before the early return, so an emitter that is already set up changes
   // its effect and keeps its graphs and settings.
   mEffect = effect;
   if (isSetUp())
      return;
   for (U32 i = 0; i < GraphCount; i++)
   {
      // Rows and graphs are matched by position alone. A row out of step with the Graph enum would
      // give a graph another one's name and bounds. The quantity_base row, for example, allows
      // times up to 1000 and values from 0 to 1000, starting at 10.
      const qelGraphRow& row = EmitterGraphTable[i];
      mGraphList.add(row.name, mGraphs[i], row.maxTime, row.minValue, row.maxValue, row.defaultValue);
   }
   // These defaults replace whatever was set before the first set-up. The emitter's name, its
   // visibility and collisionStatus are not among them and stay as they were.
   fixedAspect = true;
   setFixedForceAngle(0.0f);
   fixedAngleOffset = alignAngleOffset = randomAngleOffset = 0.0f;
   randomArc = 360.0f;
   orientation = Fixed;
   alignKeepAligned = false;
   emitterType = Point;
   setPivotPoint(0.5f, 0.5f);
   mUsingAnimation = false;
   mImageMap.release();
   linkEmissionRotation = intenseParticles = mSingleParticle = mAttachPosition = false;
   attachRotationToEmitter = firstInFrontOrder = false;
   useEffectEmission = true;
   setBlending(true, 0x302, 0x303);
}

qelParticleEffect* qelParticleEmitter::getParentEffect() const
{
   return mEffect;
}

qelParticleEffect* qelParticleEmitter::liveEffect() const
{
   return isSetUp() ? (qelParticleEffect*)mEffect : nullptr;
}

void qelParticleEmitter::setEmitterName(const char* name)
{
   // Null is stored as an empty name. Interning lets callers pass a short-lived buffer, as the
   // effect's loader does.
   mEmitterName = StringTable::insert(name ? name : "");
}

void qelParticleEmitter::setVisible(bool on)
{
   mVisible = on;
   if (!on)
      freeAllParticles();
}

bool qelParticleEmitter::setImageMap(const char* name, U32 frame)
{
   if (!name || !name[0])
      return false;
   qelImageMapDatablock* map = nullptr;
   Sim::findObject(name, map);
   if (!qelBaseDatablock::isValidDatablock(map))
   {
      Con::warnf("qelParticleEmitter::setImageMap() - qelImageMapDatablock Datablock is invalid! (%s)%s", name,
                 qelBaseDatablock::invalidDetail(name, map).c_str());
      return false;
   }
   // Frames run from 0 to the count less one, so with four frames 3 is accepted and 4 refused. A
   // negative number passed by a caller arrives as a huge unsigned one and fails here too.
   if (frame >= U32(map->getFrameCount()))
   {
      Con::warnf("qelParticleEmitter::setImageMap() - Invalid Frame #%d for qelImageMapDatablock Datablock! (%s)",
                 S32(frame), name);
      return false;
   }
   // Nothing is changed until both checks have passed, so a refused call leaves the former image
   // or animation in use.
   mUsingAnimation = false;
   mImageMapName = StringTable::insert(name);
   mImageMap.set(map);
   mFrame = S32(frame);
   freeAllParticles();
   return true;
}

bool qelParticleEmitter::setAnimationName(const char* name)
{
   // Starting the animation doubles as the check of its name. On failure the emitter keeps what it
   // was showing, and on success the image map stays held while the flag turns to the animation.
   if (!mAnimation.playAnimation(name, false, -1, false, false, false))
      return false;
   mUsingAnimation = true;
   mAnimationName = StringTable::insert(name);
   return true;
}

void qelParticleEmitter::setPivotPoint(F32 x, F32 y)
{
   mPivot.set(x, y);
   // The corners go round a unit square moved so that the pivot lies at the origin. A pivot of
   // (0.5, 0.5) gives corners at plus and minus 0.5, and (0, 0) gives corners from 0 to 1.
   mQuadCorners[0].set(-x, -y);
   mQuadCorners[1].set(1.0f - x, -y);
   mQuadCorners[2].set(1.0f - x, 1.0f - y);
   mQuadCorners[3].set(-x, 1.0f - y);
}

void qelParticleEmitter::setFixedForceAngle(F32 degrees)
{
   mFixedForceAngle = degrees;
   const F32 r = mathDegToRad(degrees);
   // Zero degrees points along negative y, (0, -1), and 90 degrees gives (1, 0). The length is 1,
   // so the angle does not alter the strength of the force.
   mFixedForceDirection.set(mathSin(r), -mathCos(r));
}

void qelParticleEmitter::setBlending(bool enabled, S32 srcFactor, S32 dstFactor)
{
   mBlendingEnabled = enabled;
   mSrcBlendFactor = srcFactor;
   mDstBlendFactor = dstFactor;
}

void qelParticleEmitter::setSingleParticle(bool on)
{
   mSingleParticle = on;
   freeAllParticles();
}

void qelParticleEmitter::setAttachPositionToEmitter(bool on)
{
   qelParticleEffect* effect = mEffect;
   // Only a real change moves the particles, since repeating the same setting would shift them
   // twice. With the effect at (10, 5), a particle at (12, 5) becomes (2, 0) when attached, and
   // detaching adds the effect's position at that time. The flag is stored last because this test
   // needs its old value.
   if (effect && on != mAttachPosition)
   {
      const Point2F offset = on ? -effect->getPosition() : effect->getPosition();
      for (qelParticleNode* node = firstParticle(); node; node = nextParticle(node))
         node->position += offset;
   }
   mAttachPosition = on;
}

const char* qelParticleEmitter::orientationName(S32 mode)
{
   return Orientations.nameOf(mode);
}

S32 qelParticleEmitter::orientationFromName(const char* name)
{
   return Orientations.valueOrWarn(name, Fixed);
}

const char* qelParticleEmitter::emitterTypeName(S32 type)
{
   return EmitterTypes.nameOf(type);
}

S32 qelParticleEmitter::emitterTypeFromName(const char* name)
{
   return EmitterTypes.valueOrWarn(name, Point);
}
