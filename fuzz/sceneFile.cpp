// sceneFile.cpp -- fuzz target: arbitrary bytes as a scene file and as an object copy file; whatever loads saves, and saves the same again.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelStreamBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

   std::vector<uint8_t> saveScene(qelSceneGraph& scene)
   {
      InfiniteBitStream out;
      if (!scene.saveStream(out, scene.nextSaveKey(), 1) || out.hasError())
         std::abort();
      return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getPosition());
   }

   bool loadScene(qelSceneGraph& scene, std::vector<uint8_t>& bytes)
   {
      MemStream in(U32(bytes.size()), bytes.data(), true, false);
      Vector<qelSceneObject*> loaded;
      qelStreamLoadContext context;
      context.graph = &scene;
      context.loaded = &loaded;
      return scene.loadStream(in, context);
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   setUp();
   std::vector<uint8_t> input(data, data + size);
   qelSceneGraph* scene = new qelSceneGraph();
   if (!scene->registerObject())
      std::abort();

   // As a scene file: a failed load leaves the scene empty; a good one saves
   // to bytes that load and save the same again.
   if (loadScene(*scene, input))
   {
      std::vector<uint8_t> first = saveScene(*scene);
      if (!loadScene(*scene, first) || saveScene(*scene) != first)
         std::abort();
   }
   else if (scene->getSceneObjectCount() != 0)
      std::abort();

   // As a copy file read into an object of the scene.
   qelSceneObject* object = new qelSceneObject();
   if (!object->registerObject())
      std::abort();
   scene->addToScene(object, true);
   MemStream in(U32(input.size()), input.data(), true, false);
   qelStreamLoadContext context;
   context.graph = scene;
   context.keepLayerOrderKey = true;
   object->loadStream(in, context);

   object->deleteObject();
   scene->deleteObject();
   return 0;
}
