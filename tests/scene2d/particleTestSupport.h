// particleTestSupport.h -- test helper: a scene "Scene" with an effect "Fx" whose first emitter is "Em", ticked by hand.
#pragma once

#include "imageMapTestSupport.h"

#include "core/bitStream.h"
#include "core/memStream.h"
#include "scene2d/particles/qelParticleEffect.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelStreamBlocks.h"

#include <string>

// Builds a live scene through script, then drives it by hand so that particle behaviour can be
// checked tick by tick. SetUp creates the scene, effect and emitter in script and finds them again
// by name, so the three pointers are borrowed from the simulation and not owned here. Tests
// advance time with ticks and look at the result through particles; bytesOf and loadBytes form a
// save and load pair, which lets a test alter the bytes in between.
class ParticleTest : public ImageMapTest
{
protected:
   void SetUp() override
   {
      ImageMapTest::SetUp();
      Con::setVariable("$pref::QEL::particleEngineQuantityScale", "");
      makeMap("Cells", "grid.png", "cellWidth = 16; cellHeight = 16; cellCountY = 2;");
      eval("new qelSceneGraph(Scene);"
           "new qelParticleEffect(Fx) { scenegraph = Scene; };"
           "$em = Fx.addEmitter(); $em.setName(Em);");
      scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
      effect = dynamic_cast<qelParticleEffect*>(Sim::findObject("Fx"));
      emitter = dynamic_cast<qelParticleEmitter*>(Sim::findObject("Em"));
      // A missing name or a wrong type gives null here, and a fatal failure in SetUp makes gtest
      // skip the test body.
      ASSERT_NE(scene, nullptr);
      ASSERT_NE(effect, nullptr);
      ASSERT_NE(emitter, nullptr);
      ResourceManager::get()->setWriteablePath(mFolder.path().c_str());
   }

   /// A file of the test folder, quoted for script text.
   std::string quoted(const char* name) const { return "\"" + (mFolder / name) + "\""; }

   void ticks(U32 n)
   {
      for (U32 i = 0; i < n; ++i)
         scene->stepFixedTick();
   }

   /// The emitter's particles, oldest first.
   std::vector<qelParticleNode*> particles(const qelParticleEmitter& from) const
   {
      std::vector<qelParticleNode*> out;
      for (qelParticleNode* node = from.firstParticle(); node; node = from.nextParticle(node))
         out.push_back(node);
      return out;
   }

   template <class T>
   static std::string bytesOf(T& object, U32 key)
   {
      // The copy ends at the stream's position, so unused buffer space stays out of the result.
      InfiniteBitStream out;
      EXPECT_TRUE(object.saveStream(out, key, 1));
      return std::string(reinterpret_cast<const char*>(out.getBuffer()), out.getPosition());
   }
   template <class T>
   bool loadBytes(T& object, std::string bytes)
   {
      // The string is taken by value, which gives the stream a writable buffer that lives until
      // the load returns.
      MemStream in(U32(bytes.size()), bytes.empty() ? nullptr : &bytes[0], true, false);
      Vector<qelSceneObject*> loaded;
      qelStreamLoadContext context;
      context.graph = scene;
      context.loaded = &loaded;
      return object.loadStream(in, context);
   }

   qelSceneGraph* scene = nullptr;
   qelParticleEffect* effect = nullptr;
   qelParticleEmitter* emitter = nullptr;
};
