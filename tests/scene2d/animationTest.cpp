// animationTest.cpp -- animation datablocks and the animation controller: frame lists, start rules, end, restore, merge, streams.
#include "imageMapTestSupport.h"

#include "core/memStream.h"
#include "scene2d/animation/qelAnimationController.h"

namespace
{
   /// An eight-frame map "Cells" (16 x 16 cells of the grid's top two rows).
   class AnimationTest : public ImageMapTest
   {
   protected:
      // The base SetUp has to run first, because makeMap and map come from that fixture. A failed
      // ASSERT in SetUp makes gtest skip the test body, so no test runs on a map with a different
      // frame count.
      void SetUp() override
      {
         ImageMapTest::SetUp();
         // Two rows giving eight frames means four cells per row, so the valid frame numbers are 0
         // to 7. The tests pick 8, 9 and 99 as invalid frames on that basis.
         makeMap("Cells", "grid.png", "cellWidth = 16; cellHeight = 16; cellCountY = 2;");
         ASSERT_EQ(map("Cells")->getFrameCount(), 8);
      }

      static qelAnimationDatablock* animation(const char* name)
      {
         // Starts as null so that a lookup which leaves it untouched reads as "no such animation".
         qelAnimationDatablock* found = nullptr;
         Sim::findObject(name, found);
         return found;
      }

      /// Declares an animation over "Cells".
      void makeAnimation(const char* name, const std::string& fields)
      {
         // The map is assigned before the caller's fields, and the fields are pasted in as they
         // stand, so each must end with its own semicolon.
         eval((std::string("datablock qelAnimationDatablock(") + name + ") { imageMap = Cells; " + fields + " };").c_str());
      }

      /// Advances in steps of 1/8 s and lists the frame positions shown.
      static std::vector<S32> positions(qelAnimationController& c, U32 steps)
      {
         std::vector<S32> shown;
         for (U32 i = 0; i < steps; ++i)
         {
            // 0.125 is exact in binary, so repeated steps add up without rounding and land exactly
            // on frame boundaries. The position is read after the advance, which leaves the
            // starting position out of the list. It is an index into the animation's frame list,
            // not a frame number of the map.
            c.updateAnimation(0.125f, false);
            shown.push_back(c.getCurrentFrame());
         }
         return shown;
      }
   };
}

TEST_F(AnimationTest, FrameListsSkipInvalidFramesOrListTheWholeMap)
{
   // Frame 99 is dropped with a message and the datablock still registers with the two frames that
   // remain.
   makeAnimation("Picked", "animationFrames = \"0 5 99\"; animationTime = 2;");
   makeAnimation("Whole", "");
   EXPECT_TRUE(printed("qelAnimationDatablock::calculateAnimation() - Skipping invalid frame #99 for animation (Picked) "
                       "using imageMap (Cells) which only has frame(s) #0 to #7!"));
   EXPECT_EQ(animation("Picked")->getFrames(), (Vector<S32>{ 0, 5 }));
   // The time is shared among the kept frames only: 2 s over 2 frames is 1 s each. Counting the
   // dropped frame would give 0.667 s.
   EXPECT_FLOAT_EQ(animation("Picked")->getFrameTime(), 1.0f);
   EXPECT_EQ(animation("Whole")->getFrameCount(), 8);

   // Both frames lie past 7, so the list ends up empty, and that refuses the whole datablock
   // instead of just skipping frames.
   makeAnimation("Nothing", "animationFrames = \"8 9\";");
   EXPECT_FALSE(animation("Nothing"));   // refused registration
   EXPECT_TRUE(printed("Invalid qelAnimationDatablock datablock (Nothing) - Animation has no valid frames!"));
   eval("datablock qelAnimationDatablock(Orphan) { imageMap = NoSuchMap; };");
   EXPECT_TRUE(printed("qelAnimationDatablock::onAdd() - ImageMap Datablock is invalid, cannot create animation! (UNKNOWN!)"));
}

TEST_F(AnimationTest, PlayingForwardsReversedAndToTheEnd)
{
   // 0.5 s over four frames is 0.125 s per frame, exactly one step of positions(), so each step
   // shows the next frame.
   makeAnimation("Four", "animationFrames = \"0 1 2 3\"; animationTime = 0.5;");
   makeAnimation("Once", "animationFrames = \"0 1 2 3\"; animationTime = 1; animationCycle = false;");
   qelAnimationController c;
   ASSERT_TRUE(c.playAnimation("Four", false, -1, false, false, false));
   // Play starts at position 0, so the first step already shows 1. The fourth step reaches 0.5 s
   // and wraps to 0.
   EXPECT_EQ(positions(c, 5), (std::vector<S32>{ 1, 2, 3, 0, 1 }));
   // The last argument plays the list backwards, which also moves the start to the last position,
   // 3.
   ASSERT_TRUE(c.playAnimation("Four", false, -1, false, false, true));
   EXPECT_EQ(c.getCurrentFrame(), 3);
   EXPECT_EQ(positions(c, 3), (std::vector<S32>{ 2, 1, 0 }));

   ASSERT_TRUE(c.playAnimation("Once", false, -1, false, false, false));
   // Eight steps of 1/8 s add up to the full second of Once, which does not cycle and so finishes
   // here.
   positions(c, 8);
   EXPECT_TRUE(c.isFinished());
   // After finishing, the time reads 0.875 and not 1. That lies inside the last frame, which spans
   // 0.75 to 1 s, so the position stays at 3.
   EXPECT_FLOAT_EQ(c.getAnimationTime(), 0.875f);
   EXPECT_EQ(c.getCurrentFrame(), 3);
   // Dropping the earlier messages ensures that the match below comes from setAnimationFrame.
   capture.clear();
   c.setAnimationFrame(1);
   EXPECT_TRUE(printed("qelAnimationController::setAnimationFrame() - Cannot set frame; animation is finished or is invalid!"));
}

TEST_F(AnimationTest, AutoRestoreMergeAndStartRules)
{
   makeAnimation("Loop", "animationFrames = \"4 5 6 7\"; animationTime = 1; startFrame = 2;");
   makeAnimation("Once", "animationFrames = \"0 1\"; animationTime = 0.25; animationCycle = false;");
   makeAnimation("Late", "animationFrames = \"0 1 2 3\"; startFrame = 10;");
   qelAnimationController c;

   ASSERT_TRUE(c.playAnimation("Loop", false, -1, false, false, false));
   EXPECT_EQ(c.getCurrentFrame(), 2);   // the datablock's start frame
   // Four frames in 1 s last 0.25 s each, so starting at position 2 means starting at 2 x 0.25 =
   // 0.5 s.
   EXPECT_FLOAT_EQ(c.getAnimationTime(), 0.5f);
   // The second argument asks for the animation now playing to come back when this one ends. Once
   // lasts 0.25 s, so the two steps below are just enough to end it.
   ASSERT_TRUE(c.playAnimation("Once", true, -1, false, false, false));
   positions(c, 2);
   EXPECT_STRCASEEQ(c.getAnimationName(), "Loop");   // restored, by its start rule
   EXPECT_FALSE(c.isFinished());
   EXPECT_FLOAT_EQ(c.getAnimationTime(), 0.5f);

   // Merging carries the fraction played over: half of Loop is half of Once.
   ASSERT_TRUE(c.playAnimation("Once", false, -1, true, false, false));
   // Loop stands at 0.5 of 1 s, and the same fraction of Once's 0.25 s is 0.125 s.
   EXPECT_FLOAT_EQ(c.getAnimationTime(), 0.125f);

   capture.clear();
   // A start frame past the list does not stop the animation from playing. It begins at 0, and the
   // correction is written back to the datablock, as the getStartFrame check shows. The 3 in the
   // message is the last valid position, not the frame count.
   ASSERT_TRUE(c.playAnimation("Late", false, -1, false, false, false));
   EXPECT_TRUE(printed("Animation Start-Frame Invalid; Starting at frame#0! (frame#10 of 3 in Late)"));
   EXPECT_EQ(animation("Late")->getStartFrame(), 0);
   capture.clear();
   // A start frame passed by the caller is checked separately and has its own message, but it
   // falls back to 0 in the same way.
   ASSERT_TRUE(c.playAnimation("Late", false, 9, false, false, false));
   EXPECT_TRUE(printed("Specified Start-Frame Invalid! (frame#9 of 3 in Late)"));
   EXPECT_EQ(c.getCurrentFrame(), 0);

   // Refusals keep what plays.
   capture.clear();
   EXPECT_FALSE(c.playAnimation("NoSuchAnimation", false, -1, false, false, false));
   EXPECT_TRUE(printed("qelAnimationController::playAnimation() - Invalid qelAnimationDatablock datablock (NoSuchAnimation)"));
   EXPECT_FALSE(c.playAnimation("", false, -1, false, false, false));
   EXPECT_STREQ(c.getAnimationName(), "Late");
}

TEST_F(AnimationTest, ShrinkingMapsAndListsNeverReadPastTheirEnds)
{
   makeAnimation("Tail", "animationFrames = \"6 7\"; animationTime = 1;");
   qelAnimationController c;
   // Position 1 of this list is map frame 7, the last one the map has, so any shrinking of the map
   // affects it.
   ASSERT_TRUE(c.playAnimation("Tail", false, 1, false, false, false));
   EXPECT_EQ(c.getFramePixelArea().x, map("Cells")->getFramePixelArea(7).x);

   // The map is recompiled with two frames only: frame 7 reads its last frame.
   eval("Cells.cellCountX = 2; Cells.cellCountY = 1; Cells.compile();");
   // Confirms that the recompile took effect; otherwise the pixel area check below would test
   // nothing.
   ASSERT_EQ(map("Cells")->getFrameCount(), 2);
   // Zero elapsed time keeps the playing position, so a different pixel area can only come from
   // the changed map.
   c.updateAnimation(0.0f, true);
   EXPECT_EQ(c.getFramePixelArea().x, map("Cells")->getFramePixelArea(1).x);

   // The list is recalculated shorter while position 1 plays.
   eval("Tail.animationFrames = \"0\"; Tail.calculateAnimation();");
   // The list now holds one entry, so position 1 no longer exists and the controller has to settle
   // on position 0, which is map frame 0.
   c.updateAnimation(0.0f, true);
   EXPECT_EQ(c.getFramePixelArea().x, map("Cells")->getFramePixelArea(0).x);
   // No value is checked here; the step runs an ordinary advance over the shortened list.
   c.updateAnimation(0.3f, false);

   // Deleting the animation leaves the controller neither valid nor playing.
   eval("Tail.delete();");
   EXPECT_FALSE(c.isAnimationValid());
   EXPECT_FALSE(c.updateAnimation(0.1f, false));
}

TEST_F(AnimationTest, StreamsCarryNamesAndRestart)
{
   makeAnimation("Loop", "animationFrames = \"4 5 6 7\"; animationTime = 1;");
   U8 buffer[256];
   {
      qelAnimationController finished;
      MemStream stream(sizeof(buffer), buffer, true, true);
      // The second argument identifies the save pass. Saving again with the same value succeeds
      // but writes nothing, so an object reached twice in one pass is stored once.
      ASSERT_TRUE(finished.saveStream(stream, 2));
      // The header takes bytes 0 to 7, and the byte at index 8 is 1 for a controller that has
      // played nothing. No name follows.
      EXPECT_EQ(stream.getPosition(), 9u);   // header and the single byte 1
      EXPECT_EQ(buffer[8], 1);
      EXPECT_TRUE(finished.saveStream(stream, 2));   // same pass: nothing more
      EXPECT_EQ(stream.getPosition(), 9u);
   }
   qelAnimationController playing;
   // Position 3 is chosen because it differs from the default start. Reading 0 after the load then
   // proves that the position is not carried by the stream.
   ASSERT_TRUE(playing.playAnimation("Loop", false, 3, false, false, false));
   MemStream out(sizeof(buffer), buffer, true, true);
   ASSERT_TRUE(playing.saveStream(out, 3));
   MemStream in(sizeof(buffer), buffer, true, true);
   qelAnimationController loaded;
   ASSERT_TRUE(loaded.loadStream(in));
   EXPECT_STRCASEEQ(loaded.getAnimationName(), "Loop");   // names are interned ignoring case
   EXPECT_FALSE(loaded.isFinished());
   EXPECT_EQ(loaded.getCurrentFrame(), 0);   // restarted by the start rule

   // Inverting the first byte damages the header ID, so the load must fail before it reads on.
   buffer[0] ^= 0xFF;
   MemStream bad(sizeof(buffer), buffer, true, true);
   EXPECT_FALSE(loaded.loadStream(bad));
   EXPECT_TRUE(printed("qelAnimationController::loadStream() - Invalid Stream Header ID!"));
}
