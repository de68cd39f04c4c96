// spriteTest.cpp -- static and animated sprites: maps, frames and animations, callbacks on the tick, quads, scene files and copies.
#include "imageMapTestSupport.h"

#include "core/bitStream.h"
#include "core/memStream.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelStreamBlocks.h"
#include "scene2d/sprites/qelAnimatedSprite.h"
#include "scene2d/sprites/qelStaticSprite.h"

namespace
{
   /// A scene "Scene", an eight-frame map "Cells" and two animations over it.
   class SpriteTest : public ImageMapTest
   {
   protected:
      // The map has to exist before the script below runs, because both animations name Cells and
      // an animation without a valid map is refused. The base SetUp comes first, since makeMap and
      // eval rely on what it prepares.
      void SetUp() override
      {
         ImageMapTest::SetUp();
         makeMap("Cells", "grid.png", "cellWidth = 16; cellHeight = 16; cellCountY = 2;");
         // Walk gives no time of its own, and the tick test counts on a one second cycle for it.
         // Jump shows its two frames for 0.05 s each and then stops, because its cycle flag is
         // off.
         eval("new qelSceneGraph(Scene);"
              "datablock qelAnimationDatablock(Walk) { imageMap = Cells; animationFrames = \"0 1 2 3\"; }; "
              "datablock qelAnimationDatablock(Jump) { imageMap = Cells; animationFrames = \"4 5\"; "
              "animationTime = 0.1; animationCycle = false; };");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         // A fatal failure in SetUp keeps the test body from running, so the tests can use scene
         // without checking it for null.
         ASSERT_NE(scene, nullptr);
      }

      template <class T>
      static T* object(const char* name)
      {
         // The cast gives null for an object of another class as well as for a missing one, so a
         // null result does not tell which of the two happened.
         return dynamic_cast<T*>(Sim::findObject(name));
      }
      /// Two static sprites (one without a map) and two animated ones, one of
      /// them in a non-repeating animation that restores the one before.
      void addSprites()
      {
         // The order of creation matters: the save and load test expects its results as Rock,
         // Bare, Hero, Leaper. Leaper first plays Walk so that the restoring Jump has an animation
         // to go back to.
         eval("new qelStaticSprite(Rock) { scenegraph = Scene; position = \"1 2\"; imageMap = Cells; frame = 2; };"
              "new qelStaticSprite(Bare) { scenegraph = Scene; };"
              "new qelAnimatedSprite(Hero) { scenegraph = Scene; animationName = Walk; };"
              "new qelAnimatedSprite(Leaper) { scenegraph = Scene; animationName = Walk; };"
              "Leaper.playAnimation(Jump, true);");
      }

      static std::string saveScene(qelSceneGraph& graph)
      {
         // The string is built from pointer and length because the bytes contain zeros, which
         // would end a plain C string. The length comes from the write position, so spare room in
         // the buffer is left out. A new save key is needed for each pass, as an object already
         // written under a key writes nothing again.
         InfiniteBitStream out;
         EXPECT_TRUE(graph.saveStream(out, graph.nextSaveKey(), 1));
         return std::string(reinterpret_cast<const char*>(out.getBuffer()), out.getPosition());
      }
      static bool loadScene(qelSceneGraph& graph, std::string bytes)
      {
         // Taking bytes by value gives the stream a writable pointer, and the copy lives until the
         // load is over.
         MemStream in(U32(bytes.size()), &bytes[0], true, false);
         Vector<qelSceneObject*> loaded;
         qelStreamLoadContext context;
         context.graph = &graph;
         context.loaded = &loaded;
         return graph.loadStream(in, context);
      }
      /// One object's record as a copy writes it.
      std::string saveRecord(const char* name)
      {
         // The name must belong to an existing object, because the lookup is dereferenced at once.
         // The last argument is the serial id, so these records begin with the number 1 ahead of
         // their first block.
         InfiniteBitStream out;
         EXPECT_TRUE(object<qelSceneObject>(name)->saveStream(out, scene->nextSaveKey(), 1));
         return std::string(reinterpret_cast<const char*>(out.getBuffer()), out.getPosition());
      }
      /// The record read into a fresh object of the same class in the scene.
      bool loadRecord(const char* name, std::string bytes)
      {
         // The class is taken from the named object, so that object must still exist when its
         // record is read back.
         qelSceneObject* target = dynamic_cast<qelSceneObject*>(
            ConsoleObject::createByName(object<qelSceneObject>(name)->getClassName()));
         if (!target || !target->registerObject())
            return false;
         scene->addToScene(target, true);
         MemStream in(U32(bytes.size()), bytes.empty() ? nullptr : &bytes[0], true, false);
         qelStreamLoadContext context;
         context.graph = scene;
         // The fresh object keeps the layer order key it already has instead of taking the one in
         // the record.
         context.keepLayerOrderKey = true;
         const bool ok = target->loadStream(in, context);
         // The target goes away whether the load worked or not, so the loops that call this many
         // times leave no extra objects in the scene. The result is stored first because the
         // object is gone afterwards.
         target->deleteObject();
         return ok;
      }

      void ticks(U32 n)
      {
         // One fixed tick is 32 ms, so 40 of them make 1.28 s.
         for (U32 i = 0; i < n; ++i)
            scene->stepFixedTick();
      }

      qelSceneGraph* scene = nullptr;
   };
}

// A datablock refused by the kind that uses it says what it lacks, so a misspelt field (which
// datablocks take as a dynamic field without a word) or name is found from the message.
TEST_F(SpriteTest, ARefusedDatablockNamesWhatItLacks)
{
   struct Case
   {
      const char* script;
      // The complete console line, detail after the name included.
      const char* message;
   };
   // The order of the cases matters, since they share one simulation. Roll and the particle
   // emitter use Bare and Typo from earlier cases, and the sprite asking for Run finds no object
   // because the case before it had that animation refused.
   const Case cases[] = {
      {"datablock qelImageMapDatablock(Typo) { imageNam = \"grid.png\"; };"
       "new qelStaticSprite() { imageMap = Typo; };",
       "qelStaticSprite::setImageMap() - qelImageMapDatablock Datablock is invalid! (Typo): imageName is empty; "
       "fields qelImageMapDatablock does not know: imageNam"},
      {"datablock qelImageMapDatablock(Bare) { imageMode = FULL; };"
       "new qelStaticSprite() { imageMap = Bare; };",
       "qelStaticSprite::setImageMap() - qelImageMapDatablock Datablock is invalid! (Bare): imageName is empty"},
      {"datablock qelImageMapDatablock(Lost) { imageName = \"nowhere.png\"; };"
       "new qelStaticSprite() { imageMap = Lost; };",
       "qelStaticSprite::setImageMap() - qelImageMapDatablock Datablock is invalid! (Lost): imageName \"nowhere.png\" "
       "did not compile: Invalid Bitmap File!"},
      {"new qelStaticSprite() { imageMap = Celss; };",
       "qelStaticSprite::setImageMap() - qelImageMapDatablock Datablock is invalid! (Celss): no object has that name"},
      {"new qelStaticSprite() { imageMap = Walk; };",
       "qelStaticSprite::setImageMap() - qelImageMapDatablock Datablock is invalid! (Walk): it is a "
       "qelAnimationDatablock"},
      {"datablock qelAnimationDatablock(Run) { imageMapp = Cells; };",
       "qelAnimationDatablock::onAdd() - ImageMap Datablock is invalid, cannot create animation! (UNKNOWN!): imageMap "
       "is empty"},
      {"datablock qelAnimationDatablock(Roll) { imageMap = Bare; };",
       "qelAnimationDatablock::onAdd() - ImageMap Datablock is invalid, cannot create animation! (Bare): imageName is "
       "empty"},
      {"new qelAnimatedSprite() { animationName = Run; };",
       "qelAnimationController::playAnimation() - Invalid qelAnimationDatablock datablock (Run): no object has that "
       "name"},
      {"%e = new qelParticleEffect(); %e.addEmitter().setImageMap(Typo); %e.delete();",
       "qelParticleEmitter::setImageMap() - qelImageMapDatablock Datablock is invalid! (Typo): imageName is empty; "
       "fields qelImageMapDatablock does not know: imageNam"},
   };
   for (const Case& c : cases)
   {
      // Without the clearing, a line printed by an earlier case could satisfy this one. The
      // comparison below is for the entire line, so a missing or additional detail fails too.
      ConsoleCapture::lines().clear();
      eval(c.script);
      bool seen = false;
      for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
         seen = seen || line.text == c.message;
      EXPECT_TRUE(seen) << c.script;
   }
   // A valid map adds nothing to a refusal that is about something else.
   EXPECT_EQ(qelBaseDatablock::invalidDetail("Cells", map("Cells")), "");
}

TEST_F(SpriteTest, StaticSpriteKeepsItsMapAndFrameOnRefusals)
{
   // The field in the creation block passes through the same check as setFrame. There is no map
   // yet, so 3 is dropped with a message and the frame stays 0, while the sprite itself is still
   // created.
   eval("new qelStaticSprite(Rock) { frame = 3; };");
   qelStaticSprite* rock = object<qelStaticSprite>("Rock");
   ASSERT_NE(rock, nullptr);
   EXPECT_TRUE(printed("qelStaticSprite::setFrame() - Cannot set Frame without existing qelImageMapDatablock Datablock!"));
   EXPECT_EQ(rock->getFrame(), 0);

   EXPECT_EQ(call("return Rock.setImageMap(Cells, 5);"), "1");
   EXPECT_EQ(map("Cells")->getLockCount(), 2);   // its own preload lock and the sprite's
   // Eight frames are numbered 0 to 7, which makes 8 the first one outside. A refused call must
   // change neither map nor frame, so after this one, the unknown map and frame -1, the sprite
   // still reports Cells and 5.
   EXPECT_EQ(call("return Rock.setImageMap(Cells, 8);"), "0");
   EXPECT_TRUE(printed("qelStaticSprite::setImageMap() - Invalid Frame #8 for qelImageMapDatablock Datablock! (Cells)"));
   EXPECT_EQ(call("return Rock.setImageMap(Nowhere);"), "0");
   EXPECT_TRUE(printed("qelStaticSprite::setImageMap() - qelImageMapDatablock Datablock is invalid! (Nowhere)"));
   EXPECT_EQ(call("return Rock.setFrame(-1);"), "0");
   EXPECT_TRUE(printed("qelStaticSprite::setFrame() - Invalid Frame #-1 for qelImageMapDatablock Datablock! (Cells)"));
   EXPECT_EQ(call("return Rock.getImageMap() SPC Rock.frame;"), "Cells 5");
   eval("Rock.frame = 6;");
   EXPECT_EQ(rock->getFrame(), 6);

   // The map deleted while held: the sprite draws nothing and reports no map.
   eval("Cells.delete();");
   qelSpriteQuad quad;
   EXPECT_FALSE(rock->buildQuad(quad));
   EXPECT_EQ(call("return Rock.getImageMap();"), "");
}

TEST_F(SpriteTest, SpriteQuadsCarryCornersFrameCoordinatesAndBlend)
{
   eval("new qelStaticSprite(Rock) { scenegraph = Scene; position = \"1 2\"; size = \"4 2\"; imageMap = Cells; frame = 2;"
        " BlendColor = \"0.5 0.25 1 0.75\"; };");
   qelStaticSprite* rock = object<qelStaticSprite>("Rock");
   ASSERT_NE(rock, nullptr);
   qelSpriteQuad quad;
   ASSERT_TRUE(rock->buildQuad(quad));
   // Position is the centre: half of size 4 by 2 is 2 and 1, so x runs from 1 - 2 = -1 to 1 + 2 =
   // 3 and y from 2 - 1 = 1 to 2 + 1 = 3. The corners go round from low x and low y, and the
   // texture coordinates must follow the same order, with the area's top at low y.
   const Point2F corners[4] = { { -1.0f, 1.0f }, { 3.0f, 1.0f }, { 3.0f, 3.0f }, { -1.0f, 3.0f } };
   const qelImageMapFrameArea area = map("Cells")->getFrameArea(2);
   const Point2F uv[4] = { { area.left, area.top }, { area.right, area.top }, { area.right, area.bottom },
                           { area.left, area.bottom } };
   for (U32 i = 0; i < 4; ++i)
   {
      EXPECT_EQ(quad.corners[i], corners[i]) << i;
      EXPECT_EQ(quad.texCoords[i], uv[i]) << i;
   }
   // An area of no width would still pass the comparisons above, since both sides would have
   // collapsed alike.
   EXPECT_LT(area.left, area.right);
   EXPECT_EQ(quad.texture.getTextureObject(), map("Cells")->getFrameTexture(2).getTextureObject());
   EXPECT_TRUE(quad.blend.enabled);
   EXPECT_EQ(quad.blend.color, ColorF(0.5f, 0.25f, 1.0f, 0.75f));

   eval("new qelAnimatedSprite(Hero) { scenegraph = Scene; size = \"2 2\"; };");
   qelAnimatedSprite* hero = object<qelAnimatedSprite>("Hero");
   EXPECT_FALSE(hero->buildQuad(quad));   // nothing plays yet
   // The third argument picks the starting frame. Walk lists map frames 0 1 2 3, so starting at 3
   // shows map frame 3 without a single tick.
   eval("Hero.playAnimation(Walk, false, 3);");
   ASSERT_TRUE(hero->buildQuad(quad));
   EXPECT_EQ(quad.texCoords[0].x, map("Cells")->getFrameArea(3).left);
}

TEST_F(SpriteTest, AnimatedSpriteCallbacksFollowTheTick)
{
   // Each callback appends to $log, so one string records both which callbacks ran and in what
   // order. They are defined under the object's name before Hero is created.
   eval("function Hero::onAnimationStart(%this) { $log = $log @ \"start;\"; }"
        "function Hero::onFrameChange(%this, %frame) { $log = $log @ %frame @ \";\"; }"
        "function Hero::onAnimationEnd(%this) { $log = $log @ \"end;\"; }"
        "$log = \"\"; new qelAnimatedSprite(Hero) { scenegraph = Scene; };");
   // The refused name must not fire a start callback either: $log is not cleared after it, and the
   // next check allows just one start.
   EXPECT_EQ(call("return Hero.playAnimation(Nothing);"), "0");
   EXPECT_TRUE(printed("qelAnimationController::playAnimation() - Invalid qelAnimationDatablock datablock (Nothing)"));

   eval("Hero.setFrameChangeCallback(true); Hero.playAnimation(Walk);");
   ticks(40);   // 1.28 s of a 1 s cycle of four frames; a cycle never ends
   // Four frames in 1 s change at 0.25, 0.5, 0.75, 1.0 and 1.25 s, and 1.28 s is just past the
   // fifth change. The wrap to 0 is an ordinary frame change, and the first frame is covered by
   // start alone.
   EXPECT_EQ(call("return $log;"), "start;1;2;3;0;1;");
   EXPECT_EQ(call("return Hero.getAnimationName() SPC Hero.getAnimationFrame();"), "Walk 1");

   eval("$log = \"\"; Hero.animationName = Jump;");
   ticks(6);
   // Six ticks are 0.192 s, beyond Jump's 0.1 s. The reported 1 is the place in the animation's
   // own list, not map frame 5 that stands there.
   EXPECT_EQ(call("return $log;"), "start;1;end;");
   EXPECT_EQ(call("return Hero.getIsAnimationFinished();"), "1");
   // An empty name starts nothing, but the end is reported again.
   eval("$log = \"\"; Hero.animationName = \"\";");
   ticks(2);
   EXPECT_EQ(call("return $log;"), "end;");

   eval("Hero.setAnimation(Walk, true);");
   // With true as second argument the sprite stands on Walk's last frame at once, with no tick in
   // between.
   EXPECT_EQ(call("return Hero.getAnimationFrame();"), "3");
}

TEST_F(SpriteTest, ScenesOfSpritesSaveLoadAndSaveTheSameBytes)
{
   addSprites();
   const std::string first = saveScene(*scene);
   // The kinds' blocks follow the scene object's, their ids in file order.
   for (const char* id : { "2DSO", "2DSS", "2DAS", "2DAC" })
      EXPECT_NE(first.find(id), std::string::npos) << id;

   eval("new qelSceneGraph(Other);");
   qelSceneGraph* other = object<qelSceneGraph>("Other");
   ASSERT_TRUE(loadScene(*other, first));
   // Comparing bytes covers saved fields that have no check of their own below: a value lost in
   // loading would be written back differently, as long as the source did not hold the default.
   EXPECT_EQ(saveScene(*other), first);

   Vector<qelSceneObject*> loaded;
   other->collectSceneObjects(loaded);
   std::string states;
   for (qelSceneObject* o : loaded)
   {
      // The getter gives null for a sprite without a map, and building a std::string from null is
      // undefined, hence the dash.
      if (qelStaticSprite* s = dynamic_cast<qelStaticSprite*>(o))
         states += std::string(s->getImageMap() ? s->getImageMap() : "-") + " " + std::to_string(s->getFrame()) + ";";
      if (qelAnimatedSprite* a = dynamic_cast<qelAnimatedSprite*>(o))
         states += std::string(a->getController().getAnimationName()) + " " +
                   std::to_string(a->getController().isFinished()) + ";";
   }
   EXPECT_EQ(states, "Cells 2;- 0;Walk 0;Jump 0;");
}

TEST_F(SpriteTest, MissingDatablocksAtLoadAreWarnedAboutAndLeftOut)
{
   addSprites();
   const std::string bytes = saveScene(*scene);
   // Sprites go first, then the animations, then the map they draw from. The bytes are already
   // saved, so the load finds only names that no longer resolve.
   eval("Rock.delete(); Bare.delete(); Hero.delete(); Leaper.delete(); Jump.delete(); Walk.delete(); Cells.delete(); new qelSceneGraph(Other);");
   ConsoleCapture::lines().clear();
   qelSceneGraph* other = object<qelSceneGraph>("Other");
   // A missing datablock does not make the load fail. The sprite is still created and merely has
   // nothing to draw.
   ASSERT_TRUE(loadScene(*other, bytes));
   EXPECT_TRUE(printed("qelStaticSprite::setImageMap() - qelImageMapDatablock Datablock is invalid! (Cells)"));
   EXPECT_TRUE(printed("qelAnimationController::playAnimation() - Invalid qelAnimationDatablock datablock (Walk)"));
   Vector<qelSceneObject*> loaded;
   other->collectSceneObjects(loaded);
   U32 sprites = 0;
   for (qelSceneObject* o : loaded)
   {
      qelSpriteQuad quad;
      qelStaticSprite* still = dynamic_cast<qelStaticSprite*>(o);
      qelAnimatedSprite* moving = dynamic_cast<qelAnimatedSprite*>(o);
      sprites += (still || moving) ? 1 : 0;
      EXPECT_FALSE((still && still->buildQuad(quad)) || (moving && moving->buildQuad(quad)));
   }
   // The count also proves that the loop above looked at all four sprites and did not pass on an
   // empty list.
   EXPECT_EQ(sprites, 4u);
}

TEST_F(SpriteTest, ClonesCopiesAndCopyFilesCarryTheSpriteState)
{
   addSprites();
   // Frame 2 is set so that the clones can show what is not carried over: they report Walk at
   // frame 0, because a copy starts the animation anew.
   eval("Hero.setAnimationFrame(2);");
   // Through the stream record: clone, copy, and a copy file.
   EXPECT_EQ(call("%c = Rock.clone(); return %c.getImageMap() SPC %c.frame;"), "Cells 2");
   EXPECT_EQ(call("%c = Hero.clone(); return %c.getAnimationName() SPC %c.getAnimationFrame();"), "Walk 0");
   EXPECT_EQ(call("%c = Leaper.clone(); return %c.getAnimationName() SPC %c.getIsAnimationFinished();"), "Jump 0");
   eval("new qelStaticSprite(Pebble) { scenegraph = Scene; };");
   EXPECT_EQ(call("return Pebble.copy(Rock) SPC Pebble.getImageMap() SPC Pebble.frame;"), "1 Cells 2");
   EXPECT_EQ(call("return Pebble.copy(Hero);"), "0");
   EXPECT_TRUE(printed("qelSceneObject::copy() - Cannot Copy; Objects are not the same type! "
                       "(qelAnimatedSprite)->(qelStaticSprite)"));
   eval("new qelAnimatedSprite(Twin) { scenegraph = Scene; };");
   // The path must point at the test's folder before saveCopy writes there. The single script line
   // below depends on its parts running from left to right, so the file is saved before Twin reads
   // it.
   ResourceManager::get()->setWriteablePath(mFolder.path().c_str());
   const std::string file = mFolder / "hero.copy";
   EXPECT_EQ(call("return Hero.saveCopy(\"" + file + "\") SPC Twin.loadCopy(\"" + file + "\") SPC Twin.animationName;"),
             "1 1 Walk");

   // Field by field: the map and frame, or the animation started afresh.
   EXPECT_EQ(call("%c = Rock.cloneWithBehaviors(); return %c.getImageMap() SPC %c.frame;"), "Cells 2");
   EXPECT_EQ(call("%c = Hero.cloneWithBehaviors(); return %c.getAnimation() SPC %c.getAnimationFrame();"), "Walk 0");
}

TEST_F(SpriteTest, DamagedSpriteBlocksAreRefused)
{
   addSprites();
   // One record of each kind, its own block located by id.
   struct Case
   {
      const char* source;
      const char* id;
      S32 cut;              ///< bytes kept after the id, -1 for the whole record
      S32 patch;            ///< offset from the id of a byte set to 9, -1 for none
      const char* message;  ///< expected when refused, else null
   };
   // Patches 0 to 3 hit a letter of the id. Patch 4 hits the lowest byte of the version that
   // follows it, and since the higher bytes are zero the loader reads exactly version 9.
   const Case cases[] = {
      { "Rock", "2DSS", 0, -1, nullptr },      // the kind's block cut at each byte
      { "Leaper", "2DAS", 0, -1, nullptr },    // ... through the controller's block
      { "Rock", "2DSS", -1, 0, "qelStaticSprite::loadStream() - Invalid Stream Header ID!" },
      { "Rock", "2DSS", -1, 4, "qelStaticSprite::loadStream() - Could not find handler for Version 9!" },
      { "Leaper", "2DAS", -1, 3, "qelAnimatedSprite::loadStream() - Invalid Stream Header ID!" },
      { "Leaper", "2DAS", -1, 4, "qelAnimatedSprite::loadStream() - Could not find handler for Version 9!" },
      { "Leaper", "2DAC", -1, 1, "qelAnimationController::loadStream() - Invalid Stream Header ID!" },
      { "Leaper", "2DAC", -1, 4, "qelAnimationController::loadStream() - Could not find handler for Version 9!" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(std::string(c.source) + " " + c.id + " " + std::to_string(c.patch));
      const std::string record = saveRecord(c.source);
      const size_t at = record.find(c.id);
      ASSERT_NE(at, std::string::npos);
      if (c.cut == -1)
      {
         // Only a copy is damaged, and every other byte stays valid, so the refusal can come from
         // nothing but the patched one.
         std::string bad = record;
         bad[at + c.patch] = 9;
         ConsoleCapture::lines().clear();
         EXPECT_FALSE(loadRecord(c.source, bad));
         EXPECT_TRUE(printed(c.message));
         continue;
      }
      // Every cut inside the kind's block fails, and the whole record loads.
      for (size_t length = at; length < record.size(); ++length)
         ASSERT_FALSE(loadRecord(c.source, record.substr(0, length))) << length;
      // Loading the uncut record shows that the failures above came from the cutting and not from
      // the record or the target.
      EXPECT_TRUE(loadRecord(c.source, record));
   }
}
