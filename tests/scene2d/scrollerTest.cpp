// scrollerTest.cpp -- scrollers: FULL maps only, repeats and speeds, offsets folded without breaking the blend, the "2DSC" block.
#include "imageMapTestSupport.h"

#include "core/bitStream.h"
#include "core/memStream.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelStreamBlocks.h"
#include "scene2d/scroller/qelScroller.h"

#include <cmath>

namespace
{
   class ScrollerTest : public ImageMapTest
   {
   protected:
      void SetUp() override
      {
         ImageMapTest::SetUp();
         makeMap("Cells", "grid.png", "cellWidth = 16; cellHeight = 16;");
         makeMap("Sky", "full.png", "imageMode = FULL;");
         eval("new qelSceneGraph(Scene);"
              "new qelScroller(Back) { scenegraph = Scene; size = \"100 50\"; };");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         back = dynamic_cast<qelScroller*>(Sim::findObject("Back"));
         ASSERT_NE(back, nullptr);
      }
      void ticks(U32 n)
      {
         for (U32 i = 0; i < n; ++i)
            scene->stepFixedTick();
      }

      qelSceneGraph* scene = nullptr;
      qelScroller* back = nullptr;
   };
}

TEST_F(ScrollerTest, SettingsAreCheckedAndAMaplessScrollerStaysStill)
{
   eval("Back.setScrollX(10); Back.LinearVelocity = \"5 0\";");
   ticks(10);
   EXPECT_EQ(back->getScrollPosition(), Point2F(0.0f, 0.0f));
   EXPECT_EQ(back->getPosition(), Point2F(0.0f, 0.0f));

   eval("Back.setImageMap(Nowhere);");
   EXPECT_TRUE(printed("qelScroller::setImageMap() - Invalid qelImageMapDatablock datablock (Nowhere)"));
   eval("Back.setImageMap(Sky); Back.setImageMap(Cells);");
   EXPECT_TRUE(printed("qelScroller::setImageMap() - qelImageMapDatablock datablock *must* be in FULL mode! (Cells)"));
   EXPECT_EQ(call("return Back.getImageMap();"), "Sky");

   struct Case
   {
      const char* call;
      Point2F repeat;
      const char* message;
   };
   const Case cases[] = {
      { "Back.setRepeat(0, 2);", Point2F(0.0001f, 2.0f), "qelScroller::setRepeat() - Repeats must be greater than zero!" },
      { "Back.setRepeat(\"3 4\");", Point2F(3.0f, 4.0f), nullptr },
      { "Back.setRepeat(5);", Point2F(3.0f, 4.0f), "qelScroller::setRepeat() - Invalid number of parameters!" },
      { "Back.repeatY = -1;", Point2F(3.0f, 0.0001f), "qelScroller::setRepeat() - Repeats must be greater than zero!" },
      { "Back.setRepeatX(2); Back.setRepeatY(1);", Point2F(2.0f, 1.0f), nullptr },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      capture.clear();
      eval(c.call);
      EXPECT_EQ(back->getRepeat(), c.repeat);
      if (c.message)
      {
         EXPECT_TRUE(printed(c.message));
      }
   }
   eval("Back.setScrollPolar(90, 5);");
   EXPECT_NEAR(back->getScroll().x, 5.0f, 1e-5f);
   EXPECT_NEAR(back->getScroll().y, 0.0f, 1e-5f);
   // World units to repeats: 25 units of a 100-wide box with 2 repeats is half a repeat.
   eval("Back.setScrollPosition(25, 0);");
   EXPECT_NEAR(back->getScrollPosition().x, 0.5f, 1e-6f);
}

// 10 units a second over a 100-wide box: 0.1 repeats a second, folded back
// into one repeat only in ticks where the step between ticks survives.
TEST_F(ScrollerTest, OffsetsFoldIntoOneRepeatWithoutBreakingTheBlend)
{
   eval("Back.setImageMap(Sky); Back.setScroll(10, -20);");
   F32 lastX = back->getScrollPosition().x;
   S32 foldsX = 0, foldsY = 0;
   for (int i = 0; i < 700; i++)
   {
      const Point2F before = back->getScrollPosition();
      ticks(1);
      back->blendBetweenTicks(0.5f);
      const Point2F now = back->getScrollPosition();
      // The blend always sits half way along one tick's step.
      const Point2F render = back->getRenderPosition();
      EXPECT_NEAR(std::fabs(now.x - render.x), 0.1f * 0.032f * 0.5f, 1e-4f) << i;
      foldsX += now.x < before.x;
      foldsY += now.y > before.y;
      EXPECT_LT(now.x, 1.0f + 0.0033f);
      EXPECT_GT(now.y, -1.0f - 0.0129f);
      lastX = now.x;
   }
   EXPECT_GE(foldsX, 2);   // 700 ticks are 2.24 repeats across
   EXPECT_GE(foldsY, 8);   // and 8.96 down
   (void)lastX;
}

TEST_F(ScrollerTest, BlockKeepsMapRepeatsAndSpeeds)
{
   eval("Back.setImageMap(Sky); Back.setRepeat(2, 3); Back.setScroll(4, 5); Back.setScrollPosition(30, 0);"
        "new qelScroller(Copy) { scenegraph = Scene; };"
        "Copy.copy(Back);");
   qelScroller* copy = dynamic_cast<qelScroller*>(Sim::findObject("Copy"));
   ASSERT_NE(copy, nullptr);
   EXPECT_EQ(call("return Copy.getImageMap();"), "Sky");
   EXPECT_EQ(copy->getRepeat(), Point2F(2.0f, 3.0f));
   EXPECT_EQ(copy->getScroll(), Point2F(4.0f, 5.0f));
   EXPECT_EQ(copy->getScrollPosition(), Point2F(0.0f, 0.0f));   // positions are not in the block

   // A map gone by the time of the load is warned about; the rest still loads.
   InfiniteBitStream out;
   ASSERT_TRUE(back->saveStream(out, scene->nextSaveKey(), 1));
   eval("Sky.delete(); new qelScroller(Late) { scenegraph = Scene; };");
   MemStream in(out.getPosition(), out.getBuffer(), true, false);
   qelStreamLoadContext context;
   context.graph = scene;
   qelScroller* late = dynamic_cast<qelScroller*>(Sim::findObject("Late"));
   ASSERT_TRUE(late->loadStream(in, context));
   EXPECT_TRUE(printed("qelScroller::setImageMap() - Invalid qelImageMapDatablock datablock (Sky)"));
   EXPECT_EQ(late->getScroll(), Point2F(4.0f, 5.0f));
}
