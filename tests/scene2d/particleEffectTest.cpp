// particleEffectTest.cpp -- particle effects and emitters: set-up, graph editing from script, emitter list, life modes, simulation and the mended lifetimes.
#include "particleTestSupport.h"

#include <algorithm>

TEST_F(ParticleTest, EmitterSetUpGivesTheDefaultSettings)
{
   EXPECT_EQ(call("return Em.getEmitterName();"), "Emitter_1");
   EXPECT_EQ(call("return Em.getParentEffect() == Fx.getId();"), "1");
   EXPECT_EQ(call("return Em.getParticleOrientationMode() SPC Em.getEmitterType();"), "FIXED POINT");
   EXPECT_EQ(call("return Em.getPivotPoint();"), "0.500000 0.500000");
   EXPECT_EQ(call("return Em.getBlending();"), "1 SRC_ALPHA ONE_MINUS_SRC_ALPHA");
   EXPECT_EQ(call("Em.setParticleOrientationMode(sideways); Em.setEmitterType(cloud);"
                  "return Em.getParticleOrientation() SPC Em.getEmitterType();"),
             "FIXED POINT");
   EXPECT_EQ(call("Em.setBlending(0, nonsense, ONE); return Em.getBlending();"), "0 SRC_ALPHA ONE");
   EXPECT_TRUE(printed("qelParticleEmitter::setBlending() - Invalid srcBlendFactor 'nonsense', defaulting to SRC_ALPHA!"));

   // Pivot: "x y" alone, or x and y; anything else is refused.
   eval("Em.setPivotPoint(\"0 1\", 5);");
   EXPECT_EQ(call("return Em.getPivotPoint();"), "0.500000 0.500000");
   eval("Em.setPivotPoint(0, 1);");
   const Point2F corners[4] = { { 0, -1 }, { 1, -1 }, { 1, 0 }, { 0, 0 } };
   for (U32 i = 0; i < 4; i++)
      EXPECT_EQ(emitter->getQuadCorners()[i], corners[i]) << i;
   // Huge pivots still fit the 32-byte result.
   eval("Em.setPivotPoint(1e30, -1e30);");
   EXPECT_LT(call("return Em.getPivotPoint();").size(), 32u);

   EXPECT_EQ(call("return Em.setImageMap(Cells, 8);"), "0");
   EXPECT_TRUE(printed("qelParticleEmitter::setImageMap() - Invalid Frame #8 for qelImageMapDatablock Datablock! (Cells)"));
   EXPECT_EQ(call("Em.setImageMap(Cells, 3); return Em.getImageMapNameFrame();"), "Cells 3");
}

TEST_F(ParticleTest, GraphEditingWorksOnTheSelectedGraph)
{
   // Nothing selected: each owner names itself (and its own label for the key setter).
   struct Case
   {
      const char* call;
      const char* result;
      const char* message;
   };
   const Case cases[] = {
      { "Fx.addDataKey(1, 2)", "-1", "qelParticleEffect::addDataKey() - No Graph Selected!" },
      { "Fx.setDataKeyValue(0, 2)", "0", "qelParticleEffect::setDataKey() - No Graph Selected!" },
      { "Em.setDataKeyValue(0, 2)", "0", "qelParticleEmitter::setDataKeyValue() - No Graph Selected!" },
      { "Em.clearDataKeys()", "0", "qelParticleEmitter::clearDataKeys() - No Graph Selected!" },
      { "Fx.getDataKey(0)", "0.000000 0.000000", "qelParticleEffect::getDataKeyTime() - No Graph Selected!" },
      { "Em.getMaxTime()", "0", "qelParticleEmitter::getMaxTime() - No Graph Selected!" },
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(call(std::string("return ") + c.call + ";"), c.result) << c.call;
      EXPECT_TRUE(printed(c.message)) << c.message;
   }

   eval("Fx.selectGraph(QUANTITY_Scale);");
   EXPECT_EQ(call("return Fx.addDataKey(500, 3) SPC Fx.getDataKeyCount() SPC Fx.getGraphValue(250);"), "1 2 2");
   EXPECT_EQ(call("return Fx.getDataKey(1);"), "500.000000 3.000000");
   EXPECT_EQ(effect->graph(qelParticleEffect::QuantityScale).getDataKeyCount(), 2u);
   EXPECT_EQ(call("Fx.setTimeRepeat(3); return Fx.getTimeRepeat();"), "3");
   // A key value too wide for the buffer is cut, not overrun.
   eval("Fx.setDataKeyValue(1, 1e38);");
   EXPECT_EQ(call("return Fx.getDataKey(1);").size(), 31u);

   eval("Fx.selectGraph(no_such_graph);");
   EXPECT_TRUE(printed("qelParticleEffect::selectGraph() - Invalid Graph Selected! (no_such_graph)"));
   EXPECT_EQ(call("return Fx.getDataKeyCount();"), "0");
   eval("Em.selectGraph(sizex_life);");
   EXPECT_EQ(call("return Em.getMinValue() SPC Em.getMaxValue() SPC Em.getMaxTime();"), "-100 100 1");
}

TEST_F(ParticleTest, EmitterListMovesFindsAndRemoves)
{
   eval("Fx.addEmitter(); Fx.addEmitter();");
   auto names = [&]() {
      std::string out;
      for (S32 i = 0; i < effect->getEmitterCount(); i++)
         out += std::string(effect->emitterAt(U32(i))->getEmitterName()).substr(8);
      return out;
   };
   EXPECT_EQ(names(), "123");
   struct Move
   {
      S32 from, to;
      const char* result;
   };
   for (const Move& m : { Move{ 0, 2, "231" }, Move{ 2, 0, "123" }, Move{ 1, 1, "123" }, Move{ 3, 0, "123" } })
   {
      effect->moveEmitter(m.from, m.to);
      EXPECT_EQ(names(), m.result) << m.from << "->" << m.to;
   }
   EXPECT_TRUE(printed("qelParticleEffect::moveEmitter() - Invalid From-Emitter-Index (3)"));
   EXPECT_EQ(call("return Fx.findEmitterObject(EMITTER_2) == Fx.getEmitterObject(1);"), "1");
   EXPECT_EQ(call("return Fx.getEmitterObject(5);"), "0");
   EXPECT_TRUE(printed("qelParticleEffect::getEmitterId() - Invalid Emitter Index (5)"));

   // Removed without deleting: the emitter lives on and still names its effect.
   eval("Fx.removeEmitter(Em.getId(), false);");
   EXPECT_EQ(call("return isObject(Em) SPC (Em.getParentEffect() == Fx.getId()) SPC Fx.getEmitterCount();"), "1 1 2");
   eval("Fx.removeEmitter(Em.getId());");
   EXPECT_TRUE(printed("qelParticleEffect::removeEmitter() - Invalid Emitter Id! ("));
   eval("Fx.clearEmitters();");
   EXPECT_EQ(call("return Fx.findEmitterObject(Emitter_1) SPC Fx.playEffect();"), "-1 0");
   EXPECT_TRUE(printed("qelParticleEffect::playEffect() - Cannot Play; no emitters!"));
   eval("new qelParticleEffect(Loose) {}; Loose.addEmitter();");
   EXPECT_EQ(call("return Loose.playEffect();"), "0");
   EXPECT_TRUE(printed("qelParticleEffect::playEffect() - Cannot Play; not in a scene!"));
}

TEST_F(ParticleTest, EmissionCarriesFractionsBetweenTicks)
{
   ASSERT_TRUE(effect->playEffect(true));
   const S32 expected[] = { 0, 0, 0, 1, 1, 1, 2 };   // 10 a second at 0.032 s a tick
   for (S32 count : expected)
   {
      ticks(1);
      EXPECT_EQ(emitter->getActiveParticleCount(), count);
   }
   ticks(1);   // the 8th tick: 0.256 s, still 2
   EXPECT_NEAR(emitter->getEmissionAccumulator(), 0.056f, 0.001f);

   // The preference at 0 stops emission; the accumulator keeps growing and bursts later.
   eval("$pref::QEL::particleEngineQuantityScale = 0;");
   const S32 before = emitter->getActiveParticleCount();
   ticks(10);
   EXPECT_EQ(emitter->getActiveParticleCount(), before);
   eval("$pref::QEL::particleEngineQuantityScale = 1;");
   ticks(1);
   EXPECT_EQ(emitter->getActiveParticleCount(), before + 4);   // 0.408 s at 10 a second
}

TEST_F(ParticleTest, LifeModesStopCycleAndKill)
{
   eval("function Fx::onStopEffect(%this) { $stops++; }");
   eval("Em.selectGraph(particlelife_base); Em.setDataKeyValue(0, 0.1);");   // short lives
   struct Case
   {
      const char* mode;
      const char* time;
      const char* message;
   };
   const Case refusals[] = {
      { "cycle", nullptr, "qelParticleEffect::setEffectLifeMode() - Missing 'time' parameter for selected mode!" },
      { "KILL", "0", "qelParticleEffect::setEffectLifeMode() - 'time' parameter has to be greater than zero!" },
   };
   for (const Case& c : refusals)
   {
      EXPECT_FALSE(effect->setEffectLifeMode(qelParticleEffect::lifeModeFromName(c.mode), c.time));
      EXPECT_TRUE(printed(c.message));
   }
   EXPECT_EQ(call("Fx.setEffectLifeMode(KILL, 2.5); return Fx.getEffectLifeMode();"), "KILL 2.500000");
   EXPECT_EQ(call("Fx.setEffectLifeMode(INFINITE); return Fx.getEffectLifeMode();"), "INFINITE 0.000000");

   // CYCLE: restarts with its particles cleared when its age reaches the time.
   eval("Fx.setEffectLifeMode(CYCLE, 0.2); Fx.playEffect();");
   ticks(6);
   EXPECT_GT(emitter->getActiveParticleCount(), 0);
   ticks(1);   // age 0.224: restarted
   EXPECT_EQ(effect->getEffectAge(), 0.0f);
   EXPECT_EQ(emitter->getActiveParticleCount(), 0);
   EXPECT_TRUE(effect->getIsEffectPlaying());

   // STOP without a time stops emitting at the next tick and ends when the last particle died.
   eval("$stops = 0; Fx.setEffectLifeMode(INFINITE); Fx.playEffect();");
   ticks(4);
   ASSERT_EQ(emitter->getActiveParticleCount(), 1);
   eval("Fx.setEffectLifeMode(STOP);");
   ticks(1);
   EXPECT_TRUE(effect->getWaitingForParticles());
   ticks(10);
   EXPECT_FALSE(effect->getIsEffectPlaying());
   EXPECT_EQ(call("return $stops;"), "1");

   // KILL: the same, then the effect deletes itself.
   eval("Fx.setEffectLifeMode(KILL, 0.1); Fx.playEffect();");
   ticks(20);
   EXPECT_EQ(call("return isObject(Fx) SPC isObject(Em) SPC $stops;"), "0 0 2");
}

TEST_F(ParticleTest, LifetimeZeroParticlesDieAtTheirFirstTickAndSingleParticlesStay)
{
   eval("Em.selectGraph(particlelife_base); Em.setDataKeyValue(0, 0); Em.selectGraph(quantity_base);"
        "Em.setDataKeyValue(0, 1000); Fx.playEffect();");
   ticks(1);
   const S32 born = emitter->getActiveParticleCount();
   EXPECT_GT(born, 0);
   ticks(1);   // the first ones died, as many were born
   EXPECT_EQ(emitter->getActiveParticleCount(), born);
   for (qelParticleNode* node : particles(*emitter))
      EXPECT_EQ(node->age, 0.0f);

   eval("Em.setSingleParticle(1);");
   ticks(5);
   EXPECT_EQ(emitter->getActiveParticleCount(), 1);
   eval("Fx.stopEffect();");   // waiting: a single-particle emitter frees its particle
   EXPECT_EQ(emitter->getActiveParticleCount(), 0);
}

TEST_F(ParticleTest, ABacklogBurstsAtMostOneStepsShare)
{
   // The highest rate, held back for 3.2 s: the burst is capped and the rest of the backlog dropped.
   eval("Em.selectGraph(quantity_base); Em.setDataKeyValue(0, 1000); $pref::QEL::particleEngineQuantityScale = 0;");
   ASSERT_TRUE(effect->playEffect(true));
   ticks(100);
   EXPECT_EQ(emitter->getActiveParticleCount(), 0);
   eval("$pref::QEL::particleEngineQuantityScale = 1;");
   ticks(1);
   EXPECT_EQ(emitter->getActiveParticleCount(), qelParticleEmitter::MaxEmittedPerStep);
   ticks(1);
   EXPECT_NEAR(emitter->getActiveParticleCount(), qelParticleEmitter::MaxEmittedPerStep + 32, 1);
}

TEST_F(ParticleTest, SimulatingAheadFindsThePeak)
{
   eval("Em.selectGraph(particlelife_base); Em.setDataKeyValue(0, 0.5);");
   EXPECT_EQ(call("return Fx.findParticlePeak(2, 0.1, 0);"), "true 0 0.000000");
   EXPECT_FALSE(effect->getIsEffectPlaying());
   // 10 a second living half a second: about five at once.
   const std::string peak = call("return Fx.findParticlePeak(2, 0.1, 1000);");
   EXPECT_EQ(peak.substr(0, 5), "true ");
   EXPECT_NEAR(std::stoi(peak.substr(5)), 5, 1);
   EXPECT_EQ(call("return getWord(Fx.moveEffectTo(1, 0.1), 0) SPC Fx.getIsEffectPlaying();"), "true 1");
   for (const char* tooMany : { "1, 2", "1e30, 0.001", "200, 0.001" })   // a step past the time, or too many steps
   {
      ConsoleCapture::lines().clear();
      EXPECT_EQ(call(std::string("return Fx.moveEffectTo(") + tooMany + ");"), "false") << tooMany;
      EXPECT_TRUE(printed("qelParticleEffect::MoveEffectTo() - Time-Step is invalid!"));
   }
   EXPECT_EQ(call("return Fx.findParticlePeak(-1, 0.1, 1);"), "false");
   EXPECT_TRUE(printed("qelParticleEffect::findParticlePeak() - Search-Time is invalid!"));
   // A peak time too wide for the 32-byte result is cut, not overrun.
   eval("Em.selectGraph(quantity_base); Em.setDataKeyValue(0, 1e-29);");
   const std::string wide = call("return Fx.moveEffectTo(1e30, 1e30);");
   EXPECT_EQ(wide.substr(0, 5), "true ");
   EXPECT_EQ(wide.size(), 31u);
}

TEST_F(ParticleTest, EmittersOutliveNothingTheyPointAt)
{
   // Made by script and never added: no graphs, no particles, no crash.
   eval("new qelParticleEmitter(Orphan);");
   qelParticleEmitter* orphan = dynamic_cast<qelParticleEmitter*>(Sim::findObject("Orphan"));
   ASSERT_NE(orphan, nullptr);
   EXPECT_EQ(orphan->createParticle(), nullptr);
   qelSceneStats stats;
   orphan->integrateParticles(0.0f, 1.0f, stats);
   EXPECT_EQ(orphan->getActiveParticleCount(), 0);
   // Added later, it is set up for the effect.
   eval("Fx.addEmitter(Orphan);");
   EXPECT_EQ(call("Orphan.selectGraph(quantity_base); return Orphan.getDataKeyCount();"), "1");

   // The effect deleted under an emitter it no longer owns: the emitter stops.
   eval("Fx.removeEmitter(Em.getId(), false); Fx.playEffect(); Fx.delete();");
   EXPECT_EQ(call("return Em.getParentEffect();"), "0");
   EXPECT_EQ(emitter->createParticle(), nullptr);
   EXPECT_EQ(call("return Em.saveEmitter(\"lost.eff\");"), "0");
   EXPECT_TRUE(printed("qelParticleEmitter::saveEmitter() - The emitter is not part of a Scene!"));
}

TEST_F(ParticleTest, DeletingAPlayingEffectCallsNoScriptMidway)
{
   eval("function Fx::onStopEffect(%this) { $stopName = %this.getName(); }");
   eval("Fx.playEffect();");
   ticks(3);
   eval("$stopName = \"none\"; Fx.delete();");
   EXPECT_EQ(call("return $stopName SPC isObject(Fx) SPC isObject(Em);"), "none 0 0");
}

TEST_F(ParticleTest, AKillPendingEffectThatLeavesItsSceneEnds)
{
   eval("Fx.playEffect();");
   ticks(10);
   eval("Fx.stopEffect(true, true); Scene.removeFromScene(Fx);");
   EXPECT_EQ(call("return isObject(Fx);"), "1");
   Sim::advanceToTime(Sim::getCurrentTime() + 1);
   EXPECT_EQ(call("return isObject(Fx) SPC isObject(Em);"), "0 0");
}

TEST_F(ParticleTest, ClonesCopyEmittersGraphsAndPlayState)
{
   eval("Fx.setEffectLifeMode(CYCLE, 4); Fx.selectGraph(spin_scale); Fx.addDataKey(5, -2);"
        "Em.setEmitterType(LINEY); Em.setImageMap(Cells, 1); Em.setPivotPoint(0, 0.25);"
        "Em.selectGraph(quantity_base); Em.addDataKey(2, 40); Fx.addEmitter(); Fx.playEffect();");
   EXPECT_EQ(call("%c = Fx.clone(); $c = %c; return %c.getEmitterCount() SPC %c.getEffectLifeMode() SPC "
                  "%c.getIsEffectPlaying();"),
             "2 CYCLE 4.000000 1");
   EXPECT_EQ(call("$e = $c.getEmitterObject(0); $e.selectGraph(quantity_base); return $e.getDataKey(1) SPC "
                  "$e.getEmitterType() SPC $e.getImageMapNameFrame() SPC $e.getPivotPoint();"),
             "2.000000 40.000000 LINEY Cells 1 0.000000 0.250000");
   EXPECT_EQ(call("$c.selectGraph(spin_scale); return $c.getGraphValue(5);"), "-2");
   EXPECT_EQ(call("return $e.getParentEffect() == $c.getId();"), "1");
}

TEST_F(ParticleTest, ParticlesStayOldestFirstThroughDeathsAnywhereInTheirList)
{
   // Lives from 0.1 s to 0.9 s: particles die all along the list, not only the oldest.
   eval("Em.selectGraph(quantity_base); Em.setDataKeyValue(0, 400);"
        "Em.selectGraph(particlelife_base); Em.setDataKeyValue(0, 0.5);"
        "Em.selectGraph(particlelife_var); Em.setDataKeyValue(0, 0.8);");
   ASSERT_TRUE(effect->playEffect(true));
   S32 most = 0, capacity = 0;
   for (int tick = 0; tick < 60; tick++)
   {
      ticks(1);
      const std::vector<qelParticleNode*> live = particles(*emitter);
      ASSERT_EQ(S32(live.size()), emitter->getActiveParticleCount());
      for (size_t i = 1; i < live.size(); i++)
         ASSERT_GE(live[i - 1]->age, live[i]->age) << "tick " << tick << ", particle " << i;
      for (const qelParticleNode* node : live)
         ASSERT_LE(node->age, node->lifetime);
      // The pool reports its high-water mark in whole steps and never shrinks.
      most = std::max(most, emitter->getActiveParticleCount());
      EXPECT_GE(emitter->getPoolCapacity(), capacity);
      capacity = emitter->getPoolCapacity();
      EXPECT_EQ(capacity % qelParticleEmitter::ParticlesPerBlock, 0);
      EXPECT_GE(capacity, most);
      EXPECT_LT(capacity, most + qelParticleEmitter::ParticlesPerBlock);
   }
   ASSERT_GT(most, 100);

   // A freed particle leaves the walk at once; the others keep their order.
   std::vector<qelParticleNode*> before = particles(*emitter);
   ASSERT_GE(before.size(), 3u);
   emitter->freeParticle(before[1]);
   const std::vector<qelParticleNode*> after = particles(*emitter);
   ASSERT_EQ(after.size(), before.size() - 1);
   EXPECT_EQ(after[0], before[0]);
   EXPECT_EQ(after[1], before[2]);
   EXPECT_EQ(emitter->getActiveParticleCount(), S32(after.size()));
}
