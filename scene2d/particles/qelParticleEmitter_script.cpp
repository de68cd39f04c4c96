// qelParticleEmitter_script.cpp -- script methods of particle emitters.
#include "console/consoleCalls.h"
#include "platform/platformString.h"
#include "scene2d/particles/qelGraphField_script.h"
#include "scene2d/particles/qelParticleEffect.h"
#include "scene2d/particles/qelParticleEmitter.h"
#include "scene2d/qelNameTables.h"
#include "scene2d/qelText.h"

#include <cstdio>

// Gives scripts access to a particle emitter: each console method turns its text arguments into
// native values, passes them to the emitter, or reads a setting back. By console convention
// argv[0] and argv[1] hold the method name and the object, so a method's own arguments start at
// argv[2] and its two argument limits count those first two. Plain settings are read and written
// directly as public members, many through two short-lived macros, while others go through the
// emitter's own setters and getters. Answers made of several values are formatted into a console
// return buffer. No state is kept here.
QEL_GRAPH_EDIT_METHODS(qelParticleEmitter, "setDataKeyValue")

/// A bool setter and getter pair over a plain setting.
#define QEL_EMITTER_FLAG(setName, getName, member)                                                                     \
   ConsoleMethod(qelParticleEmitter, setName, void, 3, 3, "(bool)") { object->member = Platform::atob(argv[2]); }     \
   ConsoleMethod(qelParticleEmitter, getName, bool, 2, 2, "()") { return object->member; }
/// A float setter and getter pair over a plain setting.
#define QEL_EMITTER_FLOAT(setName, getName, member)                                                                    \
   ConsoleMethod(qelParticleEmitter, setName, void, 3, 3, "(degrees)") { object->member = Platform::atof(argv[2]); }  \
   ConsoleMethod(qelParticleEmitter, getName, F32, 2, 2, "()") { return object->member; }

QEL_EMITTER_FLAG(setFixedAspect, getFixedAspect, fixedAspect)
QEL_EMITTER_FLAG(setUseEffectEmission, getUseEffectEmission, useEffectEmission)
QEL_EMITTER_FLAG(setLinkEmissionRotation, getLinkEmissionRotation, linkEmissionRotation)
QEL_EMITTER_FLAG(setIntenseParticles, getIntenseParticles, intenseParticles)
QEL_EMITTER_FLAG(setAttachRotationToEmitter, getAttachRotationToEmitter, attachRotationToEmitter)
QEL_EMITTER_FLAG(setFirstInFrontOrder, getFirstInFrontOrder, firstInFrontOrder)
QEL_EMITTER_FLAG(setEmitterCollisionStatus, getEffectCollisionStatus, collisionStatus)
QEL_EMITTER_FLOAT(setAlignAngleOffset, getAlignAngleOffset, alignAngleOffset)
QEL_EMITTER_FLOAT(setRandomAngleOffset, getRandomAngleOffset, randomAngleOffset)
QEL_EMITTER_FLOAT(setRandomArc, getRandomArc, randomArc)
QEL_EMITTER_FLOAT(setFixedAngleOffset, getFixedAngleOffset, fixedAngleOffset)
#undef QEL_EMITTER_FLAG
#undef QEL_EMITTER_FLOAT

ConsoleMethod(qelParticleEmitter, getParentEffect, S32, 2, 2, "() - the effect's id, 0 when none")
{
   // An emitter may stand alone, so the pointer is tested before its id is read; 0 then tells the
   // script that there is no effect.
   qelParticleEffect* effect = object->getParentEffect();
   return effect ? S32(effect->getId()) : 0;
}

// This goes through the emitter's setter, unlike the macro-made flags above. Keep the call when
// tidying up: a direct assignment would bypass whatever the setter does besides storing.
ConsoleMethod(qelParticleEmitter, setVisible, void, 3, 3, "(bool)")
{
   object->setVisible(Platform::atob(argv[2]));
}

ConsoleMethod(qelParticleEmitter, getVisible, bool, 2, 2, "()")
{
   return object->getVisible();
}

ConsoleMethod(qelParticleEmitter, setEmitterName, void, 3, 3, "(name)")
{
   object->setEmitterName(argv[2]);
}

ConsoleMethod(qelParticleEmitter, getEmitterName, const char*, 2, 2, "()")
{
   return object->getEmitterName();
}

ConsoleMethod(qelParticleEmitter, setFixedForceAngle, void, 3, 3, "(degrees)")
{
   object->setFixedForceAngle(Platform::atof(argv[2]));
}

ConsoleMethod(qelParticleEmitter, getFixedForceAngle, F32, 2, 2, "()")
{
   return object->getFixedForceAngle();
}

ConsoleMethod(qelParticleEmitter, setParticleOrientationMode, void, 3, 3, "(ALIGNED|FIXED|RANDOM)")
{
   // The name is stored as the emitter's own value, not as text. The two getters below rebuild a
   // name from that value instead of returning what the caller typed.
   object->orientation = qelParticleEmitter::orientationFromName(argv[2]);
}

ConsoleMethod(qelParticleEmitter, getParticleOrientation, const char*, 2, 2, "()")
{
   return qelParticleEmitter::orientationName(object->orientation);
}

// Answers exactly as getParticleOrientation does, from the same member; a change to one belongs in
// the other too.
ConsoleMethod(qelParticleEmitter, getParticleOrientationMode, const char*, 2, 2, "()")
{
   return qelParticleEmitter::orientationName(object->orientation);
}

ConsoleMethod(qelParticleEmitter, setAlignKeepAligned, void, 3, 3, "(bool)")
{
   object->alignKeepAligned = Platform::atob(argv[2]);
}

// The setter takes a bool, but this getter answers with a float, so a script receives the number 1
// or 0.
ConsoleMethod(qelParticleEmitter, getAlignKeepAligned, F32, 2, 2, "() - 1 or 0")
{
   return object->alignKeepAligned ? 1.0f : 0.0f;
}

ConsoleMethod(qelParticleEmitter, setEmitterType, void, 3, 3, "(POINT|LINEX|LINEY|AREA)")
{
   object->emitterType = qelParticleEmitter::emitterTypeFromName(argv[2]);
}

ConsoleMethod(qelParticleEmitter, getEmitterType, const char*, 2, 2, "()")
{
   return qelParticleEmitter::emitterTypeName(object->emitterType);
}

ConsoleMethod(qelParticleEmitter, setImageMap, bool, 3, 4, "(imageMap, [frame = 0])")
{
   // With the frame left out argc is 3 and argv[3] must not be read; the argc test picks frame 0
   // instead.
   return object->setImageMap(argv[2], argc > 3 ? U32(Platform::atoi(argv[3])) : 0);
}

ConsoleMethod(qelParticleEmitter, getImageMapNameFrame, const char*, 2, 2, "() - \"name frame\", empty with an animation")
{
   if (object->getUsingAnimation())
      return "";
   // The buffer belongs to the console, so the pointer stays usable after the return, which a
   // local array would not. A name too long for 256 bytes is cut by snprintf, and the frame, being
   // last, is lost first.
   char* buffer = Con::allocReturnBuffer(256);
   std::snprintf(buffer, 256, "%s %d", object->getImageMapName(), object->getFrame());
   return buffer;
}

ConsoleMethod(qelParticleEmitter, setAnimationName, bool, 3, 3, "(animation)")
{
   return object->setAnimationName(argv[2]);
}

// The counterpart of getImageMapNameFrame: with an animation in use that one is empty, otherwise
// this one is.
ConsoleMethod(qelParticleEmitter, getAnimationName, const char*, 2, 2, "()")
{
   return object->getUsingAnimation() ? object->getAnimationName() : "";
}

ConsoleMethod(qelParticleEmitter, getUsingAnimation, bool, 2, 2, "()")
{
   return object->getUsingAnimation();
}

ConsoleMethod(qelParticleEmitter, setPivotPoint, void, 3, 4, "(\"x y\") or (x, y)")
{
   // The word count and argc together tell the two forms apart. One argument "0.5 0.25" gives
   // words 2 and argc 3; separate arguments 0.5 and 0.25 give words 1 and argc 4. A mixture such
   // as "0.5 0.25" followed by 1 fits neither form, so it is warned about and the pivot stays as
   // it was.
   const U32 words = qelGetWordCount(argv[2]);
   F32 x, y;
   if (words == 2 && argc == 3)
   {
      x = Platform::atof(qelGetWord(argv[2], 0));
      y = Platform::atof(qelGetWord(argv[2], 1));
   }
   else if (words == 1 && argc == 4)
   {
      x = Platform::atof(argv[2]);
      y = Platform::atof(argv[3]);
   }
   else
   {
      Con::warnf("qelParticleEmitter::setPivotPoint() - Invalid number of parameters!");
      return;
   }
   object->setPivotPoint(x, y);
}

ConsoleMethod(qelParticleEmitter, getPivotPoint, const char*, 2, 2, "() - \"x y\"")
{
   char* buffer = Con::allocReturnBuffer(32);
   // %f prints six decimals, so (0.5, 0.25) becomes "0.500000 0.250000": 17 characters of the 31
   // that fit beside the terminator.
   std::snprintf(buffer, 32, "%f %f", object->getPivotPoint().x, object->getPivotPoint().y);
   return buffer;
}

ConsoleMethod(qelParticleEmitter, setSingleParticle, void, 3, 3, "(bool)")
{
   object->setSingleParticle(Platform::atob(argv[2]));
}

ConsoleMethod(qelParticleEmitter, getSingleParticle, bool, 2, 2, "()")
{
   return object->getSingleParticle();
}

ConsoleMethod(qelParticleEmitter, setAttachPositionToEmitter, void, 3, 3, "(bool)")
{
   object->setAttachPositionToEmitter(Platform::atob(argv[2]));
}

ConsoleMethod(qelParticleEmitter, getAttachPositionToEmitter, bool, 2, 2, "()")
{
   return object->getAttachPositionToEmitter();
}

ConsoleMethod(qelParticleEmitter, setBlending, void, 3, 5, "(enabled, [srcFactor, [dstFactor]])")
{
   // These are the SRC_ALPHA and ONE_MINUS_SRC_ALPHA defaults named in the warnings. Factors left
   // out go back to them and do not keep their current values.
   S32 src = 0x302, dst = 0x303;
   // The argc test comes first so that argv[3] is read only if present. A failed lookup has
   // already overwritten src with a negative number, hence the second assignment of the default.
   // Source and destination fall back separately: a bad destination does not discard a good
   // source.
   if (argc > 3 && (src = qelSrcBlendFactorFromName(argv[3])) < 0)
   {
      Con::warnf("qelParticleEmitter::setBlending() - Invalid srcBlendFactor '%s', defaulting to SRC_ALPHA!", argv[3]);
      gQelSrcBlendFactors.warnInvalid(argv[3]);
      src = 0x302;
   }
   if (argc > 4 && (dst = qelDstBlendFactorFromName(argv[4])) < 0)
   {
      Con::warnf("qelParticleEmitter::setBlending() - Invalid dstBlendFactor '%s', defaulting to ONE_MINUS_SRC_ALPHA!",
                 argv[4]);
      gQelDstBlendFactors.warnInvalid(argv[4]);
      dst = 0x303;
   }
   object->setBlending(Platform::atob(argv[2]), src, dst);
}

// The three words come in the order of setBlending's arguments.
ConsoleMethod(qelParticleEmitter, getBlending, const char*, 2, 2, "() - \"enabled src dst\"")
{
   char* buffer = Con::allocReturnBuffer(128);
   std::snprintf(buffer, 128, "%d %s %s", object->getBlendingEnabled() ? 1 : 0,
                 qelSrcBlendFactorToName(object->getSrcBlendFactor()), qelDstBlendFactorToName(object->getDstBlendFactor()));
   return buffer;
}

ConsoleMethod(qelParticleEmitter, loadEmitter, bool, 3, 3, "(file)")
{
   // The result goes straight to the script, which has to test it: this method prints nothing
   // itself on failure.
   return object->loadEmitter(argv[2]);
}

ConsoleMethod(qelParticleEmitter, saveEmitter, bool, 3, 3, "(file)")
{
   return object->saveEmitter(argv[2]);
}
