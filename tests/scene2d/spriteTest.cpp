// spriteTest.cpp -- static and animated sprites: their maps, frames and animations, callbacks on the tick, quads and blocks.
#include "imageMapTestSupport.h"

#include "core/memStream.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/sprites/qelAnimatedSprite.h"
#include "scene2d/sprites/qelStaticSprite.h"

namespace
{
   /// A scene "Scene", an eight-frame map "Cells" and two animations over it.
   class SpriteTest : public ImageMapTest
   {
   protected:
      void SetUp() override
      {
         ImageMapTest::SetUp();
         makeMap("Cells", "grid.png", "cellWidth = 16; cellHeight = 16; cellCountY = 2;");
         eval("new qelSceneGraph(Scene);"
              "datablock qelAnimationDatablock(Walk) { imageMap = Cells; animationFrames = \"0 1 2 3\"; }; "
              "datablock qelAnimationDatablock(Jump) { imageMap = Cells; animationFrames = \"4 5\"; "
              "animationTime = 0.1; animationCycle = false; };");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         ASSERT_NE(scene, nullptr);
      }

      template <class T>
      static T* object(const char* name)
      {
         return dynamic_cast<T*>(Sim::findObject(name));
      }
      void ticks(U32 n)
      {
         for (U32 i = 0; i < n; ++i)
            scene->stepFixedTick();
      }

      qelSceneGraph* scene = nullptr;
   };
}

TEST_F(SpriteTest, StaticSpriteKeepsItsMapAndFrameOnRefusals)
{
   eval("new qelStaticSprite(Rock) { frame = 3; };");
   qelStaticSprite* rock = object<qelStaticSprite>("Rock");
   ASSERT_NE(rock, nullptr);
   EXPECT_TRUE(printed("qelStaticSprite::setFrame() - Cannot set Frame without existing qelImageMapDatablock Datablock!"));
   EXPECT_EQ(rock->getFrame(), 0);

   EXPECT_EQ(call("return Rock.setImageMap(Cells, 5);"), "1");
   EXPECT_EQ(map("Cells")->getLockCount(), 2);   // its own preload lock and the sprite's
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
   const Point2F corners[4] = { { -1.0f, 1.0f }, { 3.0f, 1.0f }, { 3.0f, 3.0f }, { -1.0f, 3.0f } };
   const qelImageMapFrameArea area = map("Cells")->getFrameArea(2);
   const Point2F uv[4] = { { area.left, area.top }, { area.right, area.top }, { area.right, area.bottom },
                           { area.left, area.bottom } };
   for (U32 i = 0; i < 4; ++i)
   {
      EXPECT_EQ(quad.corners[i], corners[i]) << i;
      EXPECT_EQ(quad.texCoords[i], uv[i]) << i;
   }
   EXPECT_LT(area.left, area.right);
   EXPECT_EQ(quad.texture.getTextureObject(), map("Cells")->getFrameTexture(2).getTextureObject());
   EXPECT_TRUE(quad.blending);
   EXPECT_EQ(quad.color, ColorF(0.5f, 0.25f, 1.0f, 0.75f));

   eval("new qelAnimatedSprite(Hero) { scenegraph = Scene; size = \"2 2\"; };");
   qelAnimatedSprite* hero = object<qelAnimatedSprite>("Hero");
   EXPECT_FALSE(hero->buildQuad(quad));   // nothing plays yet
   eval("Hero.playAnimation(Walk, false, 3);");
   ASSERT_TRUE(hero->buildQuad(quad));
   EXPECT_EQ(quad.texCoords[0].x, map("Cells")->getFrameArea(3).left);
}

TEST_F(SpriteTest, StaticSpriteBlocksRoundTrip)
{
   eval("new qelStaticSprite(WithMap) { imageMap = Cells; frame = 2; }; new qelStaticSprite(Bare);");
   U8 buffer[256];
   for (const char* name : { "WithMap", "Bare" })
   {
      SCOPED_TRACE(name);
      MemStream out(sizeof(buffer), buffer, true, true);
      ASSERT_TRUE(object<qelStaticSprite>(name)->saveSpriteBlock(out, 5));
      const U32 size = out.getPosition();
      EXPECT_TRUE(object<qelStaticSprite>(name)->saveSpriteBlock(out, 5));
      EXPECT_EQ(out.getPosition(), size);
      eval("new qelStaticSprite(Loaded);");
      MemStream in(sizeof(buffer), buffer, true, true);
      ASSERT_TRUE(object<qelStaticSprite>("Loaded")->loadSpriteBlock(in));
      EXPECT_EQ(call("return Loaded.getImageMap() SPC Loaded.frame;"), call(std::string("return ") + name +
                                                                            ".getImageMap() SPC " + name + ".frame;"));
      eval("Loaded.delete();");
   }
   // Saved with a map that is gone by the load: warned about, loaded without one.
   MemStream out(sizeof(buffer), buffer, true, true);
   ASSERT_TRUE(object<qelStaticSprite>("WithMap")->saveSpriteBlock(out, 6));
   eval("WithMap.delete(); Cells.delete(); new qelStaticSprite(Loaded);");
   MemStream in(sizeof(buffer), buffer, true, true);
   EXPECT_TRUE(object<qelStaticSprite>("Loaded")->loadSpriteBlock(in));
   EXPECT_EQ(call("return Loaded.getImageMap();"), "");
   EXPECT_TRUE(printed("qelStaticSprite::setImageMap() - qelImageMapDatablock Datablock is invalid! (Cells)"));
}

TEST_F(SpriteTest, AnimatedSpriteCallbacksFollowTheTick)
{
   eval("function Hero::onAnimationStart(%this) { $log = $log @ \"start;\"; }"
        "function Hero::onFrameChange(%this, %frame) { $log = $log @ %frame @ \";\"; }"
        "function Hero::onAnimationEnd(%this) { $log = $log @ \"end;\"; }"
        "$log = \"\"; new qelAnimatedSprite(Hero) { scenegraph = Scene; };");
   EXPECT_EQ(call("return Hero.playAnimation(Nothing);"), "0");
   EXPECT_TRUE(printed("qelAnimationController::playAnimation() - Invalid qelAnimationDatablock datablock (Nothing)"));

   eval("Hero.setFrameChangeCallback(true); Hero.playAnimation(Walk);");
   ticks(40);   // 1.28 s of a 1 s cycle of four frames; a cycle never ends
   EXPECT_EQ(call("return $log;"), "start;1;2;3;0;1;");
   EXPECT_EQ(call("return Hero.getAnimationName() SPC Hero.getAnimationFrame();"), "Walk 1");

   eval("$log = \"\"; Hero.animationName = Jump;");
   ticks(6);
   EXPECT_EQ(call("return $log;"), "start;1;end;");
   EXPECT_EQ(call("return Hero.getIsAnimationFinished();"), "1");
   // An empty name starts nothing, but the end is reported again.
   eval("$log = \"\"; Hero.animationName = \"\";");
   ticks(2);
   EXPECT_EQ(call("return $log;"), "end;");

   eval("Hero.setAnimation(Walk, true);");
   EXPECT_EQ(call("return Hero.getAnimationFrame();"), "3");
}

TEST_F(SpriteTest, AnimatedSpriteBlocksRestartTheAnimation)
{
   eval("new qelAnimatedSprite(Hero) { animationName = Walk; };");
   U8 buffer[256];
   MemStream out(sizeof(buffer), buffer, true, true);
   ASSERT_TRUE(object<qelAnimatedSprite>("Hero")->saveSpriteBlock(out, 4));
   eval("new qelAnimatedSprite(Copy);");
   MemStream in(sizeof(buffer), buffer, true, true);
   ASSERT_TRUE(object<qelAnimatedSprite>("Copy")->loadSpriteBlock(in));
   EXPECT_EQ(call("return Copy.animationName;"), "Walk");

   eval("Walk.delete(); new qelAnimatedSprite(Orphan);");
   MemStream again(sizeof(buffer), buffer, true, true);
   object<qelAnimatedSprite>("Orphan")->loadSpriteBlock(again);
   EXPECT_EQ(call("return Orphan.getAnimationName();"), "");
   EXPECT_TRUE(printed("qelAnimationController::playAnimation() - Invalid qelAnimationDatablock datablock (Walk)"));
}

TEST_F(SpriteTest, CopiesTakeTheMapAndFrameOrStartTheAnimationAfresh)
{
   eval("new qelStaticSprite(Rock) { imageMap = Cells; frame = 4; }; new qelStaticSprite(Pebble);"
        "new qelAnimatedSprite(Hero) { animationName = Walk; }; new qelAnimatedSprite(Twin);"
        "Hero.setAnimationFrame(2);");
   object<qelStaticSprite>("Rock")->copySpriteTo(*object<qelStaticSprite>("Pebble"));
   EXPECT_EQ(call("return Pebble.getImageMap() SPC Pebble.frame;"), "Cells 4");
   object<qelAnimatedSprite>("Hero")->copySpriteTo(*object<qelAnimatedSprite>("Twin"));
   EXPECT_EQ(call("return Hero.getAnimationFrame() SPC Twin.getAnimation() SPC Twin.getAnimationFrame();"), "2 Walk 0");
}
