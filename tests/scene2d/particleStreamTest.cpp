// particleStreamTest.cpp -- particle placement, collisions, and the effect and emitter blocks and files.
#include "particleTestSupport.h"
#include "platform/platformFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace
{
   std::string fileBytes(const char* path)
   {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
   }
}

TEST_F(ParticleTest, LineEmittersPlaceParticlesAlongTheEffect)
{
   eval("Fx.size = \"10 2\"; Em.setEmitterType(LINEX); Em.selectGraph(quantity_base); Em.setDataKeyValue(0, 500);"
        "Em.selectGraph(speed_base); Em.setDataKeyValue(0, 0); Fx.playEffect();");
   ticks(1);
   ASSERT_GT(emitter->getActiveParticleCount(), 5);
   for (qelParticleNode* node : particles(*emitter))
   {
      EXPECT_EQ(node->position.y, 0.0f);
      EXPECT_GE(node->position.x, -5.0f);
      EXPECT_LE(node->position.x, 5.0f);
   }

   // Attached and detached again without moving the effect: the world positions stay.
   eval("Fx.position = \"3 4\";");
   std::vector<Point2F> before;
   for (qelParticleNode* node : particles(*emitter))
      before.push_back(node->position);
   emitter->setAttachPositionToEmitter(true);
   EXPECT_EQ(particles(*emitter)[0]->position, before[0] - Point2F(3, 4));
   emitter->setAttachPositionToEmitter(false);
   for (size_t i = 0; i < before.size(); i++)
   {
      EXPECT_NEAR(particles(*emitter)[i]->position.x, before[i].x, 1e-5f);
      EXPECT_NEAR(particles(*emitter)[i]->position.y, before[i].y, 1e-5f);
   }
}

TEST_F(ParticleTest, ParticlesRespondToWallsByTheEffectsResponse)
{
   // A wall to the right on a layer of its own; particles fly right at 10 units a second.
   eval("new qelSceneObject(Wall) { scenegraph = Scene; position = \"2 0\"; size = \"1 10\"; layer = 5; };"
        "Fx.setEffectCollisionStatus(0); Fx.setCollisionActive(1, 0); Fx.setRestitution(1); Fx.setCollisionLayers(5);"
        "Fx.selectGraph(emissionangle_base); Fx.setDataKeyValue(0, 90);"
        "Fx.selectGraph(emissionarc_base); Fx.setDataKeyValue(0, 0);"
        "Fx.selectGraph(emissionforce_base); Fx.setDataKeyValue(0, 1);"
        "function Fx::onParticleCollision(%this) { $hits++; }");
   struct Case
   {
      const char* response;
      F32 velocityX;   // after the hit; -1 for a freed particle
   };
   const Case cases[] = { { "BOUNCE", -1.0f }, { "CLAMP", 0.0f }, { "STICKY", 0.0f }, { "KILL", -1.0f } };
   for (const Case& c : cases)
   {
      eval((std::string("$hits = 0; Fx.setCollisionResponse(") + c.response + "); Fx.playEffect();").c_str());
      ticks(1);   // one particle at 10 a second is born on the fourth tick
      ticks(3);
      ASSERT_EQ(emitter->getActiveParticleCount(), 1) << c.response;
      for (int i = 0; i < 10 && call("return $hits;") == "0"; i++)
         ticks(1);
      EXPECT_NE(call("return $hits;"), "0") << c.response;
      const bool killed = std::string(c.response) == "KILL";
      std::vector<qelParticleNode*> live = particles(*emitter);
      if (killed)
      {
         for (qelParticleNode* node : live)
            EXPECT_LT(node->position.x, 1.5f);
         continue;
      }
      ASSERT_FALSE(live.empty());
      EXPECT_NEAR(live[0]->velocity.x, c.velocityX, 0.001f) << c.response;
      EXPECT_LE(live[0]->position.x, 1.5f + 0.001f) << c.response;
   }
}

TEST_F(ParticleTest, EffectFilesRoundTripByteForByte)
{
   eval("Fx.setEffectLifeMode(KILL, 3); Fx.selectGraph(speed_scale); Fx.addDataKey(10, 2); Fx.setValueScale(1.5);"
        "Em.setImageMap(Cells, 2); Em.setEmitterType(AREA); Em.setBlending(1, ONE, ONE); Em.setPivotPoint(0.25, 1);"
        "Em.selectGraph(sizex_life); Em.addDataKey(0.5, -3); Fx.addEmitter(); Fx.playEffect();");
   ticks(10);
   ASSERT_EQ(call("return Fx.saveEffect(" + quoted("one.eff") + ");"), "1");
   EXPECT_FALSE(effect->getIsEffectPlaying());   // saving stops it
   const std::string saved = fileBytes((mFolder / "one.eff").c_str());
   ASSERT_FALSE(saved.empty());

   eval("new qelParticleEffect(Copy) { scenegraph = Scene; };");
   ASSERT_EQ(call("return Copy.loadEffect(" + quoted("one.eff") + ");"), "1");
   EXPECT_EQ(call("return Copy.getEmitterCount() SPC Copy.getEffectLifeMode() SPC Copy.getIsEffectPlaying();"),
             "2 KILL 3.000000 0");
   EXPECT_EQ(call("$e = Copy.getEmitterObject(0); return $e.getBlending() SPC $e.getImageMapNameFrame() SPC "
                  "$e.getEmitterType() SPC $e.getEmitterName();"),
             "1 ONE ONE Cells 2 AREA Emitter_1");
   ASSERT_EQ(call("return Copy.saveEffect(" + quoted("two.eff") + ");"), "1");
   EXPECT_EQ(fileBytes((mFolder / "two.eff").c_str()), saved);

   // The emitter file alone, and the truth about a save that cannot be made.
   ASSERT_EQ(call("return Em.saveEmitter(" + quoted("one.emi") + ");"), "1");
   EXPECT_EQ(fileBytes((mFolder / "one.emi").c_str()), bytesOf(*emitter, scene->nextSaveKey()));
   EXPECT_EQ(call("$e = Copy.getEmitterObject(1); return $e.loadEmitter(" + quoted("one.emi") + ") SPC $e.getEmitterType();"),
             "1 AREA");
   EXPECT_EQ(call("return Em.saveEmitter(\"/proc/x.emi\");"), "0");
   EXPECT_TRUE(printed("qelParticleEmitter::saveEmitter() - Could not open File"));

   // Truncated streams fail, without a crash, leaving what was read so far.
   qelParticleEffect* copy = dynamic_cast<qelParticleEffect*>(Sim::findObject("Copy"));
   for (size_t cut = 0; cut < saved.size(); cut += 97)
      EXPECT_FALSE(loadBytes(*copy, saved.substr(0, cut))) << cut;
   EXPECT_TRUE(loadBytes(*copy, saved));
}

TEST_F(ParticleTest, BlocksRefuseUnknownGraphsAndReadOldVersions)
{
   const U32 key = scene->nextSaveKey();
   std::string block = bytesOf(*emitter, key);
   // The first graph's name, "particlelife_base", renamed.
   const size_t at = block.find("particlelife_base");
   ASSERT_NE(at, std::string::npos);
   std::string renamed = block;
   renamed[at] = 'X';
   EXPECT_FALSE(loadBytes(*emitter, renamed));

   // Version 1: no blend settings and no collision status; read with the set-up defaults.
   eval("Em.setBlending(0, ONE, ONE); $pref::QEL::warnFileDeprecated = 1;");
   std::string v1 = block;
   v1[4] = 1;
   const size_t blend = v1.size() - 4 /*count*/ - 4 /*frame*/ - 1 /*name*/ - 1 /*animation*/ - 1 - 4 - 4 - 1;
   v1.erase(blend, 10);
   qelParticleEmitter* fresh = effect->addEmitter(nullptr);
   ASSERT_TRUE(loadBytes(*fresh, v1));
   EXPECT_EQ(fresh->getSrcBlendFactor(), 0x302);
   EXPECT_TRUE(fresh->getBlendingEnabled());
   EXPECT_TRUE(printed("qelParticleEmitter::loadStream() - Loading Deprecated Version 1! (Save as higher version!)"));
}

TEST_F(ParticleTest, FileGraphsStayWithinTheBuiltInBounds)
{
   // An emitter file the engine saved, with its quantity_base graph patched: maximum 1e30, key 0 at 1e9 a second.
   ASSERT_EQ(call("return Em.saveEmitter(" + quoted("plain.emi") + ");"), "1");
   std::string bytes = fileBytes((mFolder / "plain.emi").c_str());
   const size_t name = bytes.find("quantity_base");
   ASSERT_NE(name, std::string::npos);
   const size_t block = name + std::strlen("quantity_base");   // "2DGF", version, repeat, scale, maxTime, min, max, ...
   const F32 maximum = 1e30f, key = 1e9f;
   std::memcpy(&bytes[block + 24], &maximum, 4);
   std::memcpy(&bytes[block + 40], &key, 4);
   {
      std::ofstream out((mFolder / "patched.emi").c_str(), std::ios::binary);
      out << bytes;
   }
   File::noteWritten((mFolder / "patched.emi").c_str());
   ASSERT_EQ(call("return Em.loadEmitter(" + quoted("patched.emi") + ");"), "1");
   EXPECT_TRUE(printed("qelGraphField::loadStream() - Bounds beyond the built-in bounds!"));
   const qelGraphField& quantity = emitter->graph(qelParticleEmitter::QuantityBase);
   ASSERT_EQ(quantity.getMaxValue(), 1000.0f);
   EXPECT_EQ(quantity.getDataKeyValue(0), 1000.0f);
   ASSERT_TRUE(effect->playEffect(true));
   ticks(1);
   EXPECT_NEAR(emitter->getActiveParticleCount(), 32, 1);   // the highest rate: 1000 a second

   // Each bound on its own: narrowed to the built-in one, or the built-in range when nothing is left of it.
   struct Case
   {
      F32 maxTime, minValue, maxValue;
      F32 expectMaxTime, expectMin, expectMax;
   };
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   const Case cases[] = {
      { 5000, 0, 1000, 1000, 0, 1000 },  { nan, 0, 1000, 1000, 0, 1000 }, { 10, -5, 50, 10, 0, 50 },
      { 10, 2000, 3000, 10, 0, 1000 },   { 10, nan, nan, 10, 0, 1000 },
   };
   for (const Case& c : cases)
   {
      std::string graph = bytes;
      std::memcpy(&graph[block + 16], &c.maxTime, 4);
      std::memcpy(&graph[block + 20], &c.minValue, 4);
      std::memcpy(&graph[block + 24], &c.maxValue, 4);
      ASSERT_TRUE(loadBytes(*emitter, graph)) << c.maxTime << " " << c.minValue << " " << c.maxValue;
      EXPECT_EQ(quantity.getMaxTime(), c.expectMaxTime) << c.maxTime;
      EXPECT_EQ(quantity.getMinValue(), c.expectMin) << c.minValue;
      EXPECT_EQ(quantity.getMaxValue(), c.expectMax) << c.maxValue;
      EXPECT_LE(quantity.getDataKeyValue(0), c.expectMax);
   }
}

TEST_F(ParticleTest, ASceneSavedWhilePlayingRestoresItsLiveParticles)
{
   eval("Em.selectGraph(red_life); Em.addDataKey(1, 0.2); Fx.playEffect();");
   ticks(20);
   const std::vector<qelParticleNode*> live = particles(*emitter);
   ASSERT_GE(live.size(), 4u);

   InfiniteBitStream out;
   ASSERT_TRUE(scene->saveStream(out, scene->nextSaveKey(), 1));
   std::string bytes(reinterpret_cast<const char*>(out.getBuffer()), out.getPosition());
   eval("new qelSceneGraph(Other);");
   qelSceneGraph* other = dynamic_cast<qelSceneGraph*>(Sim::findObject("Other"));
   MemStream in(U32(bytes.size()), &bytes[0], true, false);
   Vector<qelSceneObject*> loaded;
   qelStreamLoadContext context;
   context.graph = other;
   context.loaded = &loaded;
   ASSERT_TRUE(other->loadStream(in, context));

   qelParticleEffect* restored = nullptr;
   for (qelSceneObject* object : loaded)
      if ((restored = dynamic_cast<qelParticleEffect*>(object)))
         break;
   ASSERT_NE(restored, nullptr);
   EXPECT_TRUE(restored->getIsEffectPlaying());
   EXPECT_NEAR(restored->getEffectAge(), effect->getEffectAge(), 1e-6f);
   qelParticleEmitter* again = restored->emitterAt(0);
   ASSERT_NE(again, nullptr);
   const std::vector<qelParticleNode*> back = particles(*again);
   ASSERT_EQ(back.size(), live.size());
   for (size_t i = 0; i < live.size(); i++)
   {
      EXPECT_EQ(back[i]->age, live[i]->age);
      EXPECT_EQ(back[i]->position, live[i]->position);
      EXPECT_NEAR(back[i]->colour.red, live[i]->colour.red, 0.5f / 255.0f + 1e-6f);
   }
   // It goes on playing in its new scene.
   other->stepFixedTick();
   EXPECT_GT(again->getActiveParticleCount(), 0);
}

TEST_F(ParticleTest, AParticleRecordIsItsThirtyThreeFloatsAndFourColourBytes)
{
   eval("Fx.playEffect();");
   ticks(20);
   const size_t live = particles(*emitter).size();
   ASSERT_GE(live, 2u);
   const std::string withParticles = bytesOf(*emitter, scene->nextSaveKey());
   // Saved twice, the records are the same bytes (nothing unset is written).
   EXPECT_TRUE(bytesOf(*emitter, scene->nextSaveKey()) == withParticles);
   emitter->stopEmitter();
   const std::string without = bytesOf(*emitter, scene->nextSaveKey());
   EXPECT_EQ(withParticles.size() - without.size(), live * (33 * 4 + 4));
}

TEST_F(ParticleTest, ParticlesBounceOffAWallWithTheDefaultMasks)
{
   // The scene's own tile map sits in every scene on the default layer and group; with the
   // default masks the particles must still fly from the effect and bounce off the wall alone.
   eval("new qelSceneObject(Wall) { scenegraph = Scene; position = \"2 0\"; size = \"1 10\"; };"
        "Fx.setEffectCollisionStatus(0); Fx.setCollisionActive(1, 0); Fx.setRestitution(1);"
        "Fx.setCollisionResponse(BOUNCE);"
        "Fx.selectGraph(emissionangle_base); Fx.setDataKeyValue(0, 90);"
        "Fx.selectGraph(emissionarc_base); Fx.setDataKeyValue(0, 0);"
        "Fx.selectGraph(emissionforce_base); Fx.setDataKeyValue(0, 1);"
        "function Fx::onParticleCollision(%this) { $hits++; } $hits = 0; Fx.playEffect();");
   ASSERT_NE(scene->getGlobalTileMap(), nullptr);
   ticks(4);   // one particle at 10 a second is born on the fourth tick
   ASSERT_EQ(emitter->getActiveParticleCount(), 1);
   // The oldest particle (particle pointers do not outlive a tick).
   auto first = [&] { return particles(*emitter)[0]; };
   ticks(1);
   EXPECT_EQ(call("return $hits;"), "0");   // free flight: nothing stopped it at birth
   EXPECT_GT(first()->position.x, 0.0f);
   EXPECT_FLOAT_EQ(first()->velocity.x, 1.0f);

   for (int i = 0; i < 10 && first()->velocity.x > 0.0f; i++)
      ticks(1);
   EXPECT_NE(call("return $hits;"), "0");
   EXPECT_NEAR(first()->velocity.x, -1.0f, 0.001f);   // reversed by the wall's left face
   EXPECT_NEAR(first()->position.x, 1.5f, 0.05f);
}
