// guiAutoScrollDragTest.cpp -- the auto-scroll cycle and the drag-and-drop carrier's notices to its targets.
#include "guiTestSupport.h"

#include "gui/controls/guiAutoScrollCtrl.h"
#include "gui/controls/guiDragAndDropCtrl.h"

namespace
{
   // Fixture for both subjects. Mouse events go straight to the carrier and time straight to the
   // scrollers, so each step is exact and owes nothing to real input or a real clock.
   class GuiAutoScrollDragTest : public GuiTest
   {
   protected:
      // Reading also empties $log, so each expectation sees just the notices sent since the
      // previous read. The text is copied into a std::string before the variable is cleared.
      static std::string log()
      {
         std::string text = Con::getVariable("$log");
         Con::setVariable("$log", "");
         return text;
      }
      static GuiEvent at(S32 x, S32 y)
      {
         GuiEvent e;
         e.mousePoint.set(x, y);
         return e;
      }
   };
}

TEST_F(GuiAutoScrollDragTest, AutoScrollWaitsScrollsWaitsAndStartsOver)
{
   // The border is 10 pixels, which leaves 100 - 2 * 10 = 80 rows inside each scroller. Credits
   // with 180 rows overflows and scrolls, while Short with 80 fits exactly and must stay put.
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiAutoScrollCtrl(Roll) { Extent = \"100 100\"; new GuiControl(Credits) { Extent = \"10 180\"; }; };"
        "   new GuiAutoScrollCtrl(Still) { Position = \"200 0\"; Extent = \"100 100\"; new GuiControl(Short) { Extent = \"10 80\"; }; };"
        "};");
   canvas->setContent(control("Screen"));
   auto* roll = dynamic_cast<GuiAutoScrollCtrl*>(control("Roll"));
   auto* still = dynamic_cast<GuiAutoScrollCtrl*>(control("Still"));
   GuiControl* credits = control("Credits");
   // The child is moved to the border and widened to 100 - 2 * 10 = 80, but it keeps its own
   // height of 180.
   EXPECT_EQ(credits->getBounds(), RectI(10, 10, 80, 180));
   EXPECT_FALSE(still->isScrolling());

   auto seconds = [&](S32 count) {
      for (S32 i = 0; i < count; i++)
      {
         roll->advanceFrameTime(1.0f);
         still->advanceFrameTime(1.0f);
      }
   };
   seconds(2);   // the start delay
   EXPECT_EQ(credits->getPosition().y, 10);
   seconds(1);
   EXPECT_EQ(credits->getPosition().y, 9);
   // One pixel a second until the bottom passes the bottom border (y + 180 < 90).
   seconds(100);
   // From 9, a hundred steps lead to -91. At -90 the bottom is at 90, which is not yet below 90,
   // so one more pixel is scrolled before the wait begins.
   EXPECT_EQ(credits->getPosition().y, -91);
   // The wait counts on from the 2 seconds spent in the start delay until it passes 3 + 5.
   seconds(6);
   EXPECT_EQ(credits->getPosition().y, -91);
   // The six seconds before brought the count to 2 + 6 = 8, which does not pass 8. This one makes
   // it 9, and the child jumps back to the top.
   seconds(1);
   EXPECT_EQ(credits->getPosition().y, 10);
   EXPECT_EQ(control("Short")->getPosition().y, 10);

   // A resize restarts the cycle from the top.
   seconds(10);
   // Ten seconds outlast the start delay, so Credits has left the top before the resize.
   // Afterwards it is back at y = 10 with a width of 120 - 2 * 10 = 100.
   roll->resize(Point2I(0, 0), Point2I(120, 100));
   EXPECT_EQ(credits->getBounds(), RectI(10, 10, 100, 180));
}

TEST_F(GuiAutoScrollDragTest, CarrierTellsTargetsAndTheirAncestors)
{
   // The handlers append to one string, so the log shows their order as well as their number.
   // Plain has no handlers, and Bin has none for being dragged over or left.
   eval("$log = \"\";"
        "new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiControl(Shelf) { Extent = \"200 200\"; new GuiControl(Plain) { Extent = \"50 50\"; }; };"
        "   new GuiControl(Bin) { Position = \"300 0\"; Extent = \"100 100\"; };"
        "   new GuiDragAndDropControl(Carrier) { Extent = \"20 20\"; new GuiControl(Payload); };"
        "   new GuiDragAndDropControl(Empty) { Extent = \"20 20\"; };"
        "};"
        "function Shelf::onControlDragged(%this, %p, %c) { $log = $log @ \"shelf dragged \" @ %p.getName() @ \" \" @ %c @ \";\"; }"
        "function Shelf::onControlDragEnter(%this, %p, %c) { $log = $log @ \"shelf enter;\"; }"
        "function Shelf::onControlDragExit(%this, %p, %c) { $log = $log @ \"shelf exit;\"; }"
        "function Bin::onControlDragEnter(%this, %p, %c) { $log = $log @ \"bin enter;\"; }"
        "function Bin::onControlDropped(%this, %p, %c) { $log = $log @ \"bin dropped \" @ %c @ \";\"; }");
   canvas->setContent(control("Screen"));
   auto* carrier = dynamic_cast<GuiDragAndDropControl*>(control("Carrier"));
   eval("Carrier.startDragging(10, 10); Carrier.deleteOnMouseUp = true;");
   EXPECT_EQ(canvas->getMouseLockedControl(), carrier);

   // Over Plain, which defines nothing: its parent Shelf hears.
   carrier->onMouseDragged(at(20, 20));
   EXPECT_EQ(log(), "shelf enter;shelf dragged Payload 20 20;");
   // To the bin: exit before enter.
   carrier->onMouseDragged(at(320, 20));
   // Bin does not define onControlDragged, so its enter notice is the last entry.
   EXPECT_EQ(log(), "shelf exit;bin enter;");
   carrier->onMouseUp(at(330, 30));
   // The reported point is 320 20, that of the last drag, and not the 330 30 of the release.
   EXPECT_EQ(log(), "bin dropped 320 20;");
   // The release deleted the carrier, so the local pointer is dead from here on and the check has
   // to go by name.
   EXPECT_EQ(control("Carrier"), nullptr);
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);

   // No payload, no targets.
   auto* empty = dynamic_cast<GuiDragAndDropControl*>(control("Empty"));
   empty->startDragging();
   empty->onMouseDragged(at(20, 20));
   empty->onMouseUp(at(20, 20));
   EXPECT_EQ(log(), "");
   EXPECT_NE(control("Empty"), nullptr);
}

TEST_F(GuiAutoScrollDragTest, TargetsDeletedDuringADragAreForgotten)
{
   // Fragile deletes itself inside its own enter notice, while the carrier is still busy with that
   // target.
   eval("$log = \"\";"
        "new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiControl(Fragile) { Extent = \"100 100\"; };"
        "   new GuiDragAndDropControl(Carrier) { Extent = \"20 20\"; new GuiControl(Payload); };"
        "};"
        "function Fragile::onControlDragEnter(%this, %p, %c) { $log = $log @ \"enter;\"; %this.delete(); }"
        "function Fragile::onControlDragExit(%this, %p, %c) { $log = $log @ \"exit;\"; }");
   canvas->setContent(control("Screen"));
   auto* carrier = dynamic_cast<GuiDragAndDropControl*>(control("Carrier"));
   carrier->startDragging();
   carrier->onMouseDragged(at(20, 20));
   EXPECT_EQ(control("Fragile"), nullptr);
   // Leaving the old spot would normally send an exit to the last target. That target is gone, so
   // this move and the release must do without it, and the log stays at the single enter.
   carrier->onMouseDragged(at(300, 300));
   carrier->onMouseUp(at(300, 300));
   EXPECT_EQ(log(), "enter;");
   // deleteOnMouseUp starts false.
   EXPECT_NE(control("Carrier"), nullptr);
}
