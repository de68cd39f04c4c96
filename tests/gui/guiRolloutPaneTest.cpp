// guiRolloutPaneTest.cpp -- the rollout's heights, per-tick animation and header click; the pane's collapse and restore.
#include "guiTestSupport.h"

#include "gui/controls/guiPaneCtrl.h"
#include "gui/controls/guiRolloutCtrl.h"
#include "gui/controls/guiScrollCtrl.h"

namespace
{
   // Drives rollouts and a pane through script and simulated mouse input, then checks heights,
   // flags and the callbacks script saw. The rollout tests that need a single control build it
   // with rollout(), which also defines script callbacks that append to $log; log() hands that
   // text over and empties it, so each check sees just what came since the last read. No clock
   // runs the animation here: a test must call stepFixedTick itself. The pane and stack tests
   // build their own trees and share just the fixture.
   class GuiRolloutTest : public GuiTest
   {
   protected:
      /// A rollout "Roll" with one 36-pixel child: header 20, frame 20, content 36 + 2 * 2.
      GuiRolloutCtrl* rollout(const char* fields = "")
      {
         eval("$log = \"\";"
              "function Roll::onCollapsed(%this) { $log = $log @ \"collapsed;\"; }"
              "function Roll::onExpanded(%this) { $log = $log @ \"expanded;\"; }");
         // The fields text is spliced into the rollout's block ahead of the child, so it must hold
         // complete assignments, each ending in a semicolon.
         eval((std::string("new GuiControl(Screen) { Extent = \"640 480\";"
                           "   new GuiRolloutCtrl(Roll) { Extent = \"200 20\"; ") +
               fields + " new GuiControl(Inside) { Extent = \"50 36\"; }; }; };")
                 .c_str());
         canvas->setContent(control("Screen"));
         return dynamic_cast<GuiRolloutCtrl*>(control("Roll"));
      }
      static std::string log()
      {
         // The std::string takes its own copy before the variable is cleared, so the returned text
         // does not depend on the console's storage.
         std::string text = Con::getVariable("$log");
         Con::setVariable("$log", "");
         return text;
      }
   };
}

TEST_F(GuiRolloutTest, CollapseAnimatesHalfTheDistancePerTick)
{
   GuiRolloutCtrl* r = rollout();
   EXPECT_TRUE(r->isExpanded());
   // Header 20 plus content 36 + 2 * 2 gives 60. The same margin of 2 puts the child at y 22 and
   // narrows it to 200 - 4 = 196.
   EXPECT_EQ(r->getExtent().y, 60);
   EXPECT_EQ(control("Inside")->getBounds(), RectI(2, 22, 196, 36));

   eval("Roll.collapse();");
   // Each of the first two ticks takes off 20 pixels, half of the 40 between 60 and the header's
   // 20.
   r->stepFixedTick();
   EXPECT_EQ(r->getExtent().y, 40);
   eval("Roll.expand();");   // ignored while the animation runs
   r->stepFixedTick();
   EXPECT_EQ(r->getExtent().y, 20);
   // Reaching the final height is not yet the end: the callback and the end of the animation come
   // on the following tick.
   EXPECT_EQ(log(), "");
   r->stepFixedTick();
   EXPECT_EQ(log(), "collapsed;");
   EXPECT_FALSE(r->isAnimating());
   EXPECT_FALSE(r->isExpanded());

   // Already at the header height: collapse starts nothing; a header click expands.
   eval("Roll.collapse();");
   EXPECT_FALSE(r->isAnimating());
   mouseMove(50, 10);
   click();
   EXPECT_TRUE(r->isAnimating());
   // The limit of four ticks makes an animation that never ends fail the checks below instead of
   // hanging the test.
   for (S32 i = 0; i < 4 && r->isAnimating(); i++)
      r->stepFixedTick();
   EXPECT_EQ(r->getExtent().y, 60);
   EXPECT_EQ(log(), "expanded;");
   EXPECT_TRUE(r->isExpanded());
}

TEST_F(GuiRolloutTest, CollapsedFieldActsAtOnceWithoutCallbacks)
{
   GuiRolloutCtrl* r = rollout();
   eval("Roll.Collapsed = true; $read = Roll.Collapsed;");
   EXPECT_EQ(r->getExtent().y, 20);
   EXPECT_EQ(Con::getIntVariable("$read"), 1);
   eval("Roll.Collapsed = false; $read = Roll.Collapsed;");
   EXPECT_EQ(r->getExtent().y, 60);
   EXPECT_EQ(Con::getIntVariable("$read"), 0);
   EXPECT_EQ(log(), "");

   // expand on a rollout already at its expanded height only sets the flag.
   r->instantCollapse();
   // Resizing by hand gives the expanded height while the flag still says collapsed, which leaves
   // expand no distance to animate.
   r->resize(r->getPosition(), Point2I(200, 60));
   EXPECT_FALSE(r->isExpanded());
   eval("Roll.expand();");
   EXPECT_FALSE(r->isAnimating());
   EXPECT_TRUE(r->isExpanded());
}

TEST_F(GuiRolloutTest, PaneCollapsesToItsHeaderAndRestores)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiPaneControl(Pane) { Extent = \"200 120\"; new GuiControl(Body); };"
        "   new GuiPaneControl(Bare) { Position = \"300 0\"; Extent = \"200 120\"; };"
        "};");
   canvas->setContent(control("Screen"));
   GuiPaneControl* pane = dynamic_cast<GuiPaneControl*>(control("Pane"));
   // Without bitmap pieces the header is 20 x 20; a resize fills the rest with the child.
   pane->resize(Point2I(0, 0), Point2I(200, 120));
   EXPECT_EQ(control("Body")->getBounds(), RectI(0, 20, 200, 100));

   // A pane without a child ignores the collapse and keeps its full extent.
   eval("Bare.setCollapsed(true);");
   EXPECT_EQ(control("Bare")->getExtent(), Point2I(200, 120));

   // A press in the header released below it changes nothing.
   mouseMove(50, 5);
   button(KEY_BUTTON0, InputActionMake);
   mouseMove(50, 60);
   button(KEY_BUTTON0, InputActionBreak);
   EXPECT_FALSE(pane->isCollapsed());

   mouseMove(50, 5);
   // Press and release both fall in the header this time, so the pane toggles. It must remember
   // the height of 120, since the restore below is given no size.
   click();
   EXPECT_TRUE(pane->isCollapsed());
   EXPECT_EQ(pane->getExtent(), Point2I(200, 20));
   EXPECT_FALSE(control("Body")->isVisible());
   eval("Pane.setCollapsed(false);");
   EXPECT_EQ(pane->getExtent(), Point2I(200, 120));
   EXPECT_TRUE(control("Body")->isVisible());
}

TEST_F(GuiRolloutTest, ARolloutInAStackInAScrollControlKeepsItselfInView)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiScrollCtrl(Scroll) { Extent = \"200 100\"; vScrollBar = \"alwaysOn\"; hScrollBar = \"alwaysOff\";"
        "      new GuiStackControl(Stack) { Extent = \"180 24\";"
        "         new GuiRolloutCtrl(R1) { new GuiControl() { Extent = \"50 36\"; }; };"
        "         new GuiRolloutCtrl(R2) { new GuiControl() { Extent = \"50 36\"; }; };"
        "         new GuiRolloutCtrl(Last) { new GuiControl() { Extent = \"50 36\"; }; };"
        "      };"
        "   };"
        "};");
   canvas->setContent(control("Screen"));
   auto* last = dynamic_cast<GuiRolloutCtrl*>(control("Last"));
   last->instantCollapse();
   // Two expanded rollouts and one collapsed: 60 + 60 + 20 = 140.
   EXPECT_EQ(control("Stack")->getExtent().y, 140);
   // Starting from the top means that any offset found afterwards comes from the expansion.
   eval("Scroll.scrollToTop(); Last.expand();");
   for (S32 i = 0; i < 4 && last->isAnimating(); i++)
      last->stepFixedTick();
   EXPECT_EQ(control("Stack")->getExtent().y, 180);
   // The rollout's bottom edge (stack y 180) is inside the 100-pixel view.
   const S32 offset = dynamic_cast<GuiScrollCtrl*>(control("Scroll"))->getScrollOffset().y;
   EXPECT_GE(offset, 180 - 100);
}
