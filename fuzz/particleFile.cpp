// particleFile.cpp -- fuzz target: arbitrary bytes as an effect file and as an emitter file; whatever loads saves, and saves the same again, and plays a few ticks.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simObjectPtr.h"
#include "core/bitStream.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "scene2d/particles/qelParticleEffect.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelStreamBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
   void setUp()
   {
      static bool done = false;
      if (done)
         return;
      done = true;
      FrameAllocator::init(FrameAllocator::DefaultCapacity);
      StringTable::create();
      Con::init();
      Sim::init();
   }

   template <class T>
   std::vector<uint8_t> save(T& object, qelSceneGraph& scene)
   {
      InfiniteBitStream out;
      if (!object.saveStream(out, scene.nextSaveKey(), 1) || out.hasError())
         std::abort();
      return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getPosition());
   }

   template <class T>
   bool load(T& object, qelSceneGraph& scene, std::vector<uint8_t>& bytes)
   {
      MemStream in(U32(bytes.size()), bytes.data(), true, false);
      Vector<qelSceneObject*> loaded;
      qelStreamLoadContext context;
      context.graph = &scene;
      context.loaded = &loaded;
      return object.loadStream(in, context);
   }

   /// A good load saves to bytes that load and save the same again.
   template <class T>
   bool roundTrip(T& object, qelSceneGraph& scene, std::vector<uint8_t>& input)
   {
      if (!load(object, scene, input))
         return false;
      std::vector<uint8_t> first = save(object, scene);
      if (!load(object, scene, first) || save(object, scene) != first)
         std::abort();
      return true;
   }

   /// What a file's graphs ask of each step (particles made, their sizes and
   /// lives) must stay bounded: the loaded effect plays a few ticks.  An
   /// effect whose file makes it end by deleting itself may be gone after
   /// them: false then.
   bool playSome(SimObjectPtr<qelParticleEffect>& effect, qelSceneGraph& scene)
   {
      if (!effect->playEffect(true))
         return true;
      for (int tick = 0; tick < 6 && !effect.isNull(); tick++)
         scene.stepFixedTick();
      if (effect.isNull())
         return false;
      effect->stopEffect(false, false);
      return true;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   setUp();
   std::vector<uint8_t> input(data, data + size);
   qelSceneGraph* scene = new qelSceneGraph();
   if (!scene->registerObject())
      std::abort();
   SimObjectPtr<qelParticleEffect> effect = new qelParticleEffect();
   if (!effect->registerObject())
      std::abort();
   scene->addToScene(effect, true);

   bool alive = !roundTrip(*effect, *scene, input) || playSome(effect, *scene);
   if (alive)
   {
      effect->clearEmitters();
      if (qelParticleEmitter* emitter = effect->addEmitter(nullptr))
         if (roundTrip(*emitter, *scene, input))
            alive = playSome(effect, *scene);
   }

   if (alive)
      effect->deleteObject();
   scene->deleteObject();
   return 0;
}
