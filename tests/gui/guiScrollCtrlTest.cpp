// guiScrollCtrlTest.cpp -- the scroll control with the real 37-piece bar bitmap: layout, clamping, arrows and pages with repeat, thumb drags, wheel, keys and drawing.
#include "guiRenderSupport.h"

#include "gui/controls/guiScrollCtrl.h"
#include "platform/platformTime.h"

namespace
{
   /// The colour of piece i of data/scrollBars/scrollBars.png (see makeScrollBars.sh).
   ColorI pieceColor(S32 i)
   {
      return ColorI(U8(20 + 6 * i), U8(230 - 5 * i), U8(60 + 40 * (i % 4)));
   }

   const char* const ScrollProfiles =
      "new GuiControlProfile(ScrollBarsProfile) { bitmap = $scrollBars; opaque = true; fillColor = \"0 0 0\"; };"
      "new GuiControlProfile(PlainProfile) { modal = false; opaque = true; fillColor = \"40 40 40\"; };";

   /// A 200 x 200 scroll control "Scroll" at (0, 0) with a child "Page" of
   /// the extent given; the fields are added to the scroll control.
   std::string screen(const char* childExtent, const char* fields = "")
   {
      return std::string("new GuiControl(Screen) { Extent = \"640 480\";"
                         "   new GuiScrollCtrl(Scroll) { Profile = \"ScrollBarsProfile\"; Extent = \"200 200\"; ") +
             fields + "      new GuiControl(Page) { Profile = \"PlainProfile\"; Position = \"1 1\"; Extent = \"" + childExtent + "\"; };"
                      "   };"
                      "};";
   }

   /// Texture loading needs the texture manager; the GL context is optional.
   class GuiScrollTest : public GuiTest
   {
   protected:
      void SetUp() override
      {
         TextureManager::create();
         GuiTest::SetUp();
         ResourceManager::get()->addResPath(OMBRASTEL_TEST_DATA);
         Con::setVariable("$scrollBars", (std::string(OMBRASTEL_TEST_DATA) + "/scrollBars/scrollBars.png").c_str());
         eval(ScrollProfiles);
      }
      void TearDown() override
      {
         GuiTest::TearDown();
         TextureManager::preDestroy();
         TextureManager::destroy();
      }
      void show(const std::string& script)
      {
         eval(script.c_str());
         canvas->setContent(control("Screen"));
      }
      GuiScrollCtrl* scroll(const char* name = "Scroll") { return dynamic_cast<GuiScrollCtrl*>(control(name)); }
      static GuiEvent at(S32 x, S32 y, U8 modifier = 0)
      {
         GuiEvent e;
         e.mousePoint.set(x, y);
         e.modifier = modifier;
         return e;
      }
      /// Runs the frame's pre-render pass after the game clock moved on.
      void advance(U32 ms)
      {
         Platform::advanceGameClock(ms);
         canvas->preRenderAll();
      }
   };
}

TEST_F(GuiScrollTest, LayoutFromTheBitmapPiecesAndDynamicBars)
{
   show(screen("400 1000"));
   GuiScrollCtrl* s = scroll();
   ASSERT_NE(s, nullptr);
   // Border 1, bars 16 thick (piece 15), arrows 16 long (piece 0).
   EXPECT_EQ(s->getContentPosition(), Point2I(1, 1));
   EXPECT_EQ(s->getContentExtent(), Point2I(182, 182));
   EXPECT_EQ(s->getVTrough(), RectI(183, 17, 16, 149));
   EXPECT_EQ(s->getHTrough(), RectI(17, 182, 150, 16));
   EXPECT_EQ(s->getVThumbSize(), 27);   // 149 * 182 / 1000
   EXPECT_EQ(s->getHThumbSize(), 68);   // 150 * 182 / 400
   EXPECT_EQ(control("Page")->getPosition(), Point2I(1, 1));

   struct Case
   {
      const char* child;
      Point2I childPosition;
      bool vertical, horizontal;
      Point2I content;
   };
   const Case cases[] = {
      // Smaller than the viewport: pulled back to the content position, no bars.
      {"100 100", Point2I(-50, -70), false, false, Point2I(198, 198)},
      {"180 300", Point2I(1, 1), true, false, Point2I(182, 198)},
      // The vertical bar comes first; the narrower viewport then needs the other.
      {"190 300", Point2I(1, 1), true, true, Point2I(182, 182)},
      {"300 150", Point2I(1, 1), false, true, Point2I(198, 182)},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.child);
      control("Screen")->deleteObject();
      show(screen(c.child, "hScrollBar = \"dynamic\"; vScrollBar = \"dynamic\";"));
      control("Page")->mBounds.point = c.childPosition;
      s = scroll();
      s->computeLayout();
      EXPECT_EQ(s->hasVerticalBar(), c.vertical);
      EXPECT_EQ(s->hasHorizontalBar(), c.horizontal);
      EXPECT_EQ(s->getContentExtent(), c.content);
      EXPECT_EQ(s->getScrollOffset(), Point2I(0, 0));
      EXPECT_EQ(control("Page")->getPosition(), Point2I(1, 1));
   }
}

TEST_F(GuiScrollTest, ScriptScrollMethodsClampAndRectsScrollIntoView)
{
   show(screen("400 1000"));
   GuiScrollCtrl* s = scroll();
   eval("Scroll.setScrollPosition(-5, 99999);");
   EXPECT_STREQ(Con::evaluate("return Scroll.getScrollPositionX() SPC Scroll.getScrollPositionY();"), "0 818");
   EXPECT_EQ(control("Page")->getPosition(), Point2I(1, 1 - 818));
   EXPECT_TRUE(s->isScrolledToBottom());
   EXPECT_EQ(s->getVThumbPos(), 17 + 149 - 27);
   eval("Scroll.setScrollPosition(500, 10);");
   EXPECT_EQ(s->getScrollOffset(), Point2I(218, 10));
   eval("Scroll.scrollToBottom();");
   EXPECT_EQ(s->getScrollOffset(), Point2I(0, 818));
   eval("Scroll.scrollToTop();");
   EXPECT_EQ(s->getScrollOffset(), Point2I(0, 0));

   s->scrollRectIntoView(10, 400, 20, 30);
   EXPECT_EQ(s->getScrollOffset(), Point2I(0, 430 - 182));
   s->scrollRectIntoView(10, 100, 20, 30);
   EXPECT_EQ(s->getScrollOffset(), Point2I(0, 100));
   // Larger than the viewport: its top-left corner is aligned.
   s->scrollRectIntoView(300, 600, 1000, 1000);
   EXPECT_EQ(s->getScrollOffset(), Point2I(218, 600));

   // Without a child nothing moves and nothing breaks.
   control("Page")->deleteObject();
   eval("Scroll.setScrollPosition(5, 5); Scroll.scrollToBottom();");
   s->scrollByRegion(GuiScrollCtrl::DownArrow);
   EXPECT_EQ(s->getScrollOffset(), Point2I(218, 600));
}

TEST_F(GuiScrollTest, ArrowsAndPagesRepeatWhileHeld)
{
   show(screen("400 1000"));
   GuiScrollCtrl* s = scroll();
   // The down arrow: one row (the child's step, 30) at once.
   mouseMove(190, 170);
   button(KEY_BUTTON0, InputActionMake);
   EXPECT_EQ(s->getHitRegion(), GuiScrollCtrl::DownArrow);
   EXPECT_EQ(s->getScrollOffset().y, 30);
   advance(500);
   EXPECT_EQ(s->getScrollOffset().y, 30) << "no repeat in the first half second";
   advance(21);
   EXPECT_EQ(s->getScrollOffset().y, 60);
   advance(10);
   EXPECT_EQ(s->getScrollOffset().y, 60);
   advance(11);
   EXPECT_EQ(s->getScrollOffset().y, 90);
   // Dragged off the arrow it stops repeating, and goes on when back.
   mouseMove(100, 100);
   EXPECT_FALSE(s->isDepressed());
   mouseMove(190, 170);
   EXPECT_TRUE(s->isDepressed());
   button(KEY_BUTTON0, InputActionBreak);
   EXPECT_EQ(s->getHitRegion(), GuiScrollCtrl::NoRegion);
   advance(1000);
   EXPECT_EQ(s->getScrollOffset().y, 90);

   // The trough below the thumb: a page, the content less one row.
   mouseMove(190, 150);
   button(KEY_BUTTON0, InputActionMake);
   EXPECT_EQ(s->getHitRegion(), GuiScrollCtrl::DownPage);
   EXPECT_EQ(s->getScrollOffset().y, 90 + 152);
   advance(690);
   EXPECT_EQ(s->getScrollOffset().y, 90 + 152);
   advance(20);
   EXPECT_EQ(s->getScrollOffset().y, 90 + 2 * 152);
   button(KEY_BUTTON0, InputActionBreak);
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
}

TEST_F(GuiScrollTest, ThumbDragsFollowTheMouseAndSnapBackFarAway)
{
   show(screen("400 1000"));
   GuiScrollCtrl* s = scroll();
   mouseMove(190, 20);
   button(KEY_BUTTON0, InputActionMake);
   ASSERT_EQ(s->getHitRegion(), GuiScrollCtrl::VertThumb);
   mouseMove(190, 20 + 61);
   // 818 * 61 / (149 - 27)
   EXPECT_EQ(s->getScrollOffset(), Point2I(0, 409));
   // Still within 130 pixels of the trough: the thumb follows sideways too.
   mouseMove(190 + 120, 20 + 61 + 61);
   EXPECT_EQ(s->getScrollOffset(), Point2I(0, 818));
   // Farther away the view returns to where the drag began.
   mouseMove(190 + 200, 80);
   EXPECT_EQ(s->getScrollOffset(), Point2I(0, 0));
   button(KEY_BUTTON0, InputActionBreak);

   mouseMove(30, 190);
   button(KEY_BUTTON0, InputActionMake);
   ASSERT_EQ(s->getHitRegion(), GuiScrollCtrl::HorizThumb);
   mouseMove(30 + 41, 190);
   EXPECT_EQ(s->getScrollOffset(), Point2I(218 * 41 / (150 - 68), 0));
   button(KEY_BUTTON0, InputActionBreak);
}

TEST_F(GuiScrollTest, AThumbThatFillsItsTroughStaysPut)
{
   // A 42-pixel-high control leaves an 8-pixel trough, and the base thumb
   // (the two 4-pixel caps) fills it.
   show(screen("100 1000", "hScrollBar = \"alwaysOff\"; Extent = \"200 42\";"));
   GuiScrollCtrl* s = scroll();
   ASSERT_EQ(s->getVTrough().extent.y, 8);
   ASSERT_EQ(s->getVThumbSize(), 8);
   mouseMove(190, 18);
   button(KEY_BUTTON0, InputActionMake);
   ASSERT_EQ(s->getHitRegion(), GuiScrollCtrl::VertThumb);
   mouseMove(190, 22);
   mouseMove(190, 10);
   button(KEY_BUTTON0, InputActionBreak);
   EXPECT_EQ(s->getScrollOffset(), Point2I(0, 0));
   EXPECT_EQ(s->getVThumbPos(), 17);
}

TEST_F(GuiScrollTest, WheelStepsPagesAndPassesOutAtTheEnds)
{
   show("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiScrollCtrl(Outer) { Profile = \"ScrollBarsProfile\"; Extent = \"300 300\";"
        "      new GuiControl(OuterPage) { Profile = \"PlainProfile\"; Position = \"1 1\"; Extent = \"280 2000\";"
        "         new GuiScrollCtrl(Inner) { Profile = \"ScrollBarsProfile\"; Position = \"10 10\"; Extent = \"200 200\";"
        "            new GuiControl(InnerPage) { Profile = \"PlainProfile\"; Position = \"1 1\"; Extent = \"150 260\"; };"
        "         };"
        "      };"
        "   };"
        "};");
   GuiScrollCtrl* outer = scroll("Outer");
   GuiScrollCtrl* inner = scroll("Inner");
   const GuiEvent e = at(50, 50);
   EXPECT_TRUE(inner->onMouseWheelDown(e));
   EXPECT_EQ(inner->getScrollOffset().y, 30);
   EXPECT_TRUE(inner->onMouseWheelDown(e));
   EXPECT_EQ(inner->getScrollOffset().y, 60);
   EXPECT_TRUE(inner->onMouseWheelDown(e));
   EXPECT_EQ(inner->getScrollOffset().y, 260 - 182);
   EXPECT_EQ(outer->getScrollOffset().y, 0);
   // At its end the inner control passes the wheel outward.
   EXPECT_TRUE(inner->onMouseWheelDown(e));
   EXPECT_EQ(inner->getScrollOffset().y, 78);
   EXPECT_EQ(outer->getScrollOffset().y, 30);
   // With Ctrl a page: 282 - 30.
   EXPECT_TRUE(outer->onMouseWheelDown(at(50, 50, SI_LCTRL)));
   EXPECT_EQ(outer->getScrollOffset().y, 30 + 252);
   // At the top, with no parent control that scrolls, the canvas answers.
   outer->scrollTo(0, 0);
   EXPECT_FALSE(outer->onMouseWheelUp(e));
   // Through the canvas: the wheel reaches the control under the cursor.
   mouseMove(50, 50);
   InputEvent wheel;
   wheel.deviceType = MouseDeviceType;
   wheel.objType = SI_ZAXIS;
   wheel.value = -1.0f;
   canvas->processInputEvent(&wheel);
   EXPECT_EQ(outer->getScrollOffset().y, 30);
}

TEST_F(GuiScrollTest, KeysScrollOnlyWhenTheControlWillRespond)
{
   show(screen("400 1000"));
   GuiScrollCtrl* s = scroll();
   GuiEvent e;
   const std::pair<U8, Point2I> keys[] = {
      {KEY_DOWN, Point2I(0, 30)},   {KEY_PAGE_DOWN, Point2I(0, 182)}, {KEY_RIGHT, Point2I(30, 182)},
      {KEY_UP, Point2I(30, 152)},   {KEY_PAGE_UP, Point2I(30, 0)},    {KEY_LEFT, Point2I(0, 0)},
   };
   for (const auto& k : keys)
   {
      e.keyCode = k.first;
      EXPECT_TRUE(s->onKeyDown(e));
      EXPECT_EQ(s->getScrollOffset(), k.second) << int(k.first);
   }
   e.keyCode = KEY_HOME;
   EXPECT_FALSE(s->onKeyDown(e)) << "other keys go up the tree";
   eval("Scroll.willFirstRespond = false;");
   e.keyCode = KEY_DOWN;
   EXPECT_FALSE(s->onKeyDown(e));
   EXPECT_EQ(s->getScrollOffset(), Point2I(0, 0));
}

// ---- Drawing ---------------------------------------------------------------------------------------

namespace
{
   class GuiScrollRenderTest : public GuiRenderTest
   {
   protected:
      void SetUp() override
      {
         GuiRenderTest::SetUp();
         if (IsSkipped())
            return;
         ResourceManager::get()->addResPath(OMBRASTEL_TEST_DATA);
         Con::setVariable("$scrollBars", (std::string(OMBRASTEL_TEST_DATA) + "/scrollBars/scrollBars.png").c_str());
         eval(ScrollProfiles);
      }
      GuiScrollCtrl* scroll() { return dynamic_cast<GuiScrollCtrl*>(control("Scroll")); }
   };

   /// The piece drawn at a pixel, -1 for none.
   S32 pieceAt(const glScene::Picture& picture, S32 x, S32 y)
   {
      for (S32 i = 0; i < GuiScrollCtrl::BarPieces; i++)
         if (guiRender::sameRgb(picture.at(x, y), pieceColor(i)))
            return i;
      return -1;
   }
}

TEST_F(GuiScrollRenderTest, BarsArePiecedTogetherByState)
{
   eval(screen("400 1000").c_str());
   canvas->setContent(control("Screen"));
   glScene::Picture idle = frame();
   struct Probe
   {
      S32 x, y, piece;
   };
   const Probe pieces[] = {
      {190, 5, 0},     {190, 175, 3},    // up and down arrows
      {190, 18, 6},    {190, 30, 9},     {190, 42, 12},    // thumb: top, middle, bottom (17 .. 43)
      {190, 100, 15},  {5, 190, 18},     {170, 190, 21},   // trough, left and right arrows
      {18, 190, 24},   {50, 190, 27},    {83, 190, 30},    {120, 190, 33},   // horizontal thumb 17 .. 84
      {190, 190, 36},  // the corner
   };
   for (const Probe& p : pieces)
      EXPECT_EQ(pieceAt(idle, p.x, p.y), p.piece) << p.x << "," << p.y;
   // The child is clipped to the viewport.
   EXPECT_TRUE(guiRender::sameRgb(idle.at(100, 100), ColorI(40, 40, 40)));
   glScene::expectGoldenPicture(idle, RectI(0, 0, 200, 200), glScene::goldenFile("scrollIdle.png"), glScene::TextGoldenTolerance);

   // Held on the down arrow, and on the thumb.
   mouseMove(190, 175);
   button(KEY_BUTTON0, InputActionMake);
   glScene::Picture arrowDown = frame();
   EXPECT_EQ(pieceAt(arrowDown, 186, 178), 4);   // beside the cursor mark
   button(KEY_BUTTON0, InputActionBreak);
   scroll()->scrollTo(0, 0);
   mouseMove(190, 20);
   button(KEY_BUTTON0, InputActionMake);
   mouseMove(190, 81);
   glScene::Picture dragged = frame();
   EXPECT_EQ(pieceAt(dragged, 186, 79), 7);
   EXPECT_EQ(pieceAt(dragged, 190, 40), 15);
   glScene::expectGoldenPicture(dragged, RectI(0, 0, 200, 200), glScene::goldenFile("scrollThumbHeld.png"), glScene::TextGoldenTolerance);
   button(KEY_BUTTON0, InputActionBreak);

   // A child that fits: the bars that are always on are drawn disabled.
   control("Page")->setExtent(Point2I(100, 100));
   glScene::Picture disabled = frame();
   EXPECT_EQ(pieceAt(disabled, 190, 5), 2);
   EXPECT_EQ(pieceAt(disabled, 190, 100), 17);
   EXPECT_EQ(pieceAt(disabled, 5, 190), 20);
   EXPECT_EQ(pieceAt(disabled, 120, 190), 35);
}

TEST_F(GuiScrollRenderTest, AProfileWithTooFewPiecesIsReportedAndDrawsWhatItHas)
{
   // Only the first three pieces (the up arrow's).
   const std::string few = path("few.png");
   ASSERT_TRUE(guiRender::writePieces(few, {Point2I(16, 16), Point2I(16, 16), Point2I(16, 16)},
                                      {pieceColor(0), pieceColor(1), pieceColor(2)}));
   ResourceManager::get()->addResPath(folder.c_str());
   Con::setVariable("$few", few.c_str());
   eval("new GuiControlProfile(FewProfile) { bitmap = $few; };");
   eval(screen("400 1000", "Profile = \"FewProfile\";").c_str());
   canvas->setContent(control("Screen"));
   EXPECT_TRUE(capture.saw("GuiScrollCtrl::onWake() - profile 'FewProfile' has 3 of the 37 bitmap pieces the scroll "
                           "bars need; the missing pieces are not drawn."));
   glScene::Picture picture = frame();
   EXPECT_EQ(pieceAt(picture, 190, 5), 0);
   EXPECT_EQ(pieceAt(picture, 190, 175), -1);
   // It still scrolls.
   mouseMove(190, 5);
   scroll()->scrollTo(0, 100);
   click();
   EXPECT_EQ(scroll()->getScrollOffset().y, 70);
}
