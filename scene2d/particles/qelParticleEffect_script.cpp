// qelParticleEffect_script.cpp -- script methods of particle effects.
#include "console/consoleCalls.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"
#include "scene2d/particles/qelGraphField_script.h"
#include "scene2d/particles/qelParticleEffect.h"

#include <cstdio>

// Exposes the effect to scripts by converting string arguments and calling the matching C++
// method. The argument counts include the method name and the object, so the first script argument
// is argv[2], and an optional one exists only when argc is greater than its index. Defaults for
// left-out arguments are chosen here, because the C++ methods take none. Results with several
// values are formatted into buffers from the console.
QEL_GRAPH_EDIT_METHODS(qelParticleEffect, "setDataKey")

namespace
{
   /// "true <count> <time>" or "false", in a 32-byte buffer.
   const char* peakResult(bool ok, S32 count, F32 time)
   {
      char* buffer = Con::allocReturnBuffer(32);
      // A failure gives the single word, without count or time, so a script has to test the first
      // word before it reads the others. A success reads like "true 120 1.500000".
      if (ok)
         std::snprintf(buffer, 32, "%s %d %f", "true", count, time);
      else
         std::snprintf(buffer, 32, "false");
      return buffer;
   }
}

ConsoleMethod(qelParticleEffect, addEmitter, S32, 2, 3, "([emitter]) - the added emitter's id, 0 when none")
{
   qelParticleEmitter* emitter = nullptr;
   if (argc > 2)
   {
      // A name or id that finds nothing leaves the emitter null, which adds a new one just as a
      // call without an argument does. Only an object of another class gives 0 at this point.
      SimObject* found = Sim::findObject(argv[2]);
      if (found && !(emitter = dynamic_cast<qelParticleEmitter*>(found)))
         return 0;   // not an emitter: ignored
   }
   qelParticleEmitter* added = object->addEmitter(emitter);
   return added ? S32(added->getId()) : 0;
}

ConsoleMethod(qelParticleEffect, removeEmitter, void, 3, 4, "(emitterId, [deleteEmitter = true])")
{
   object->removeEmitter(Platform::atoi(argv[2]), argc > 3 ? Platform::atob(argv[3]) : true);
}

ConsoleMethod(qelParticleEffect, clearEmitters, void, 2, 2, "()")
{
   object->clearEmitters();
}

ConsoleMethod(qelParticleEffect, getEmitterCount, S32, 2, 2, "()")
{
   return object->getEmitterCount();
}

ConsoleMethod(qelParticleEffect, findEmitterObject, S32, 3, 3, "(name) - the emitter's id, -1 when none")
{
   return object->findEmitterObject(argv[2]);
}

ConsoleMethod(qelParticleEffect, getEmitterObject, S32, 3, 3, "(index)")
{
   return object->getEmitterId(Platform::atoi(argv[2]));
}

ConsoleMethod(qelParticleEffect, moveEmitter, void, 4, 4, "(fromIndex, toIndex)")
{
   object->moveEmitter(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
}

ConsoleMethod(qelParticleEffect, findParticlePeak, const char*, 5, 5,
              "(searchTime, timeStep, peakLimit) - \"true count time\" or \"false\"")
{
   S32 count = 0;
   F32 time = 0.0f;
   // The cast turns a negative limit into a very large one: -1 becomes 4294967295.
   const bool ok = object->findParticlePeak(Platform::atof(argv[2]), Platform::atof(argv[3]),
                                            U32(Platform::atoi(argv[4])), count, time);
   return peakResult(ok, count, time);
}

ConsoleMethod(qelParticleEffect, moveEffectTo, const char*, 4, 4, "(moveTime, timeStep) - \"true count time\" or \"false\"")
{
   S32 count = 0;
   F32 time = 0.0f;
   const bool ok = object->MoveEffectTo(Platform::atof(argv[2]), Platform::atof(argv[3]), count, time);
   return peakResult(ok, count, time);
}

ConsoleMethod(qelParticleEffect, playEffect, bool, 2, 3, "([resetParticles = true])")
{
   return object->playEffect(argc > 2 ? Platform::atob(argv[2]) : true);
}

ConsoleMethod(qelParticleEffect, stopEffect, void, 2, 4, "([waitForParticles = true, [killEffect = false]])")
{
   // Without arguments the effect waits for its particles and is not killed. Asking for the kill
   // means giving the first argument too.
   object->stopEffect(argc > 2 ? Platform::atob(argv[2]) : true, argc > 3 ? Platform::atob(argv[3]) : false);
}

ConsoleMethod(qelParticleEffect, getIsEffectPlaying, bool, 2, 2, "()")
{
   return object->getIsEffectPlaying();
}

ConsoleMethod(qelParticleEffect, setEffectLifeMode, void, 3, 4, "(INFINITE|CYCLE|KILL|STOP, [time])")
{
   // A missing time is passed as null, not as zero, so that the effect can tell it from a given
   // one. The result is dropped, so a script learns of a refusal only from the message or by
   // asking for the mode. A misspelled mode name selects INFINITE.
   object->setEffectLifeMode(qelParticleEffect::lifeModeFromName(argv[2]), argc > 3 ? argv[3] : nullptr);
}

ConsoleMethod(qelParticleEffect, getEffectLifeMode, const char*, 2, 2, "() - \"mode time\"")
{
   char* buffer = Con::allocReturnBuffer(128);
   // The time is printed with six decimals, so a cycle of 2.5 reads "CYCLE 2.500000".
   std::snprintf(buffer, 128, "%s %f", qelParticleEffect::lifeModeName(object->getEffectMode()),
                 object->getEffectTime());
   return buffer;
}

ConsoleMethod(qelParticleEffect, setEffectCollisionStatus, void, 3, 3, "(status)")
{
   object->setUseEffectCollisions(Platform::atob(argv[2]));
}

ConsoleMethod(qelParticleEffect, getEffectCollisionStatus, bool, 2, 2, "()")
{
   return object->getUseEffectCollisions();
}

ConsoleMethod(qelParticleEffect, loadEffect, bool, 3, 3, "(file)")
{
   return object->loadEffect(argv[2]);
}

ConsoleMethod(qelParticleEffect, saveEffect, bool, 3, 3, "(file)")
{
   return object->saveEffect(argv[2]);
}
