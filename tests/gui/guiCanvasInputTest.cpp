// guiCanvasInputTest.cpp -- the canvas's input routing: enter and leave, click counts, the mouse lock, layers, keys, Tab and accelerators.
#include "guiTestSupport.h"

#include "platform/platformTime.h"

namespace
{
   std::vector<std::string> only(const char* prefix)
   {
      std::vector<std::string> out;
      for (const std::string& line : GuiRecorderCtrl::journal())
         if (line.find(prefix) != std::string::npos)
            out.push_back(line);
      return out;
   }
}

TEST_F(GuiTest, MouseEnterLeaveAndClickCounts)
{
   eval("new GuiControl(Content) { Extent = \"640 480\";"
        "   new GuiRecorderCtrl(Left) { Position = \"0 0\"; Extent = \"100 100\"; };"
        "   new GuiRecorderCtrl(Right) { Position = \"200 0\"; Extent = \"100 100\"; };"
        "};");
   canvas->setContent(control("Content"));
   GuiRecorderCtrl::journal().clear();

   // setContent found Left under the cursor at (0, 0) already.
   mouseMove(10, 10);
   mouseMove(210, 10);
   EXPECT_EQ(GuiRecorderCtrl::journal(), (std::vector<std::string>{"Left.leave:0", "Right.enter:0"}));
   EXPECT_EQ(canvas->getMouseControl(), control("Right"));

   // Left, right, left within the double-click time and rectangle: 1, 1, 2.
   canvas->mDoubleClickTime = 100000;
   GuiRecorderCtrl::journal().clear();
   click();
   click(KEY_BUTTON0 + 1);
   click();
   EXPECT_EQ(only("down"), (std::vector<std::string>{"Right.down:1", "Right.rdown:1", "Right.down:2"}));

   // Moving farther than the double-click rectangle starts a new series.
   canvas->mDoubleClickWidth = 4;
   mouseMove(220, 10);
   mouseMove(210, 10);
   GuiRecorderCtrl::journal().clear();
   click();
   EXPECT_EQ(only("down"), (std::vector<std::string>{"Right.down:1"}));

   // A press after the double-click time starts over too.
   canvas->mDoubleClickTime = 0;
   Platform::advanceGameClock(5);
   GuiRecorderCtrl::journal().clear();
   click();
   EXPECT_EQ(only("down"), (std::vector<std::string>{"Right.down:1"}));
}

TEST_F(GuiTest, MouseLockKeepsEventsOnTheLockedControl)
{
   eval("new GuiControl(Content) { Extent = \"640 480\";"
        "   new GuiRecorderCtrl(Left) { Position = \"0 0\"; Extent = \"100 100\"; };"
        "   new GuiRecorderCtrl(Right) { Position = \"200 0\"; Extent = \"100 100\"; };"
        "};");
   canvas->setContent(control("Content"));
   mouseMove(10, 10);
   control("Left")->lockMouse();
   EXPECT_TRUE(control("Left")->isMouseLocked());
   GuiRecorderCtrl::journal().clear();

   button(KEY_BUTTON0, InputActionMake);
   mouseMove(210, 10);   // dragged off: only the locked control hears of it
   mouseMove(20, 10);    // and back
   button(KEY_BUTTON0, InputActionBreak);
   EXPECT_EQ(GuiRecorderCtrl::journal(), (std::vector<std::string>{"Left.down:1", "Left.leave:1", "Left.drag:1",
                                                                    "Left.enter:1", "Left.drag:1", "Left.up:1"}));
   control("Left")->unlockMouse();
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
}

TEST_F(GuiTest, DialogLayersAndClickFallThrough)
{
   eval("new GuiControl(Content) { Extent = \"640 480\"; new GuiRecorderCtrl(Base) { Extent = \"640 480\"; }; };"
        "new GuiControl(L2a) { Profile = \"PassProfile\"; Extent = \"640 480\"; };"
        "new GuiControl(L2b) { Profile = \"PassProfile\"; Extent = \"640 480\"; };"
        "new GuiControl(L1) { Profile = \"PassProfile\"; Extent = \"640 480\"; };"
        "Base.setActive(true);");
   canvas->setContent(control("Content"));
   canvas->pushDialog(control("L2a"), 2);
   canvas->pushDialog(control("L2b"), 2);
   canvas->pushDialog(control("L1"), 1);
   std::vector<GuiControl*> order;
   for (U32 i = 0; i < canvas->size(); i++)
      order.push_back(dynamic_cast<GuiControl*>(canvas->objectAt(S32(i))));
   EXPECT_EQ(order, (std::vector<GuiControl*>{control("Content"), control("L1"), control("L2a"), control("L2b")}));

   // The dialogs are inactive and not modal: the click reaches the content.
   mouseMove(30, 30);
   GuiRecorderCtrl::journal().clear();
   click();
   EXPECT_EQ(only("down"), (std::vector<std::string>{"Base.down:1"}));

   // popLayer of a layer nobody has pops the bottom child, the content.
   canvas->popLayer(5);
   EXPECT_EQ(control("Content")->getGroup(), Sim::getGuiGroup());
   eval("$c = TestCanvas.getContent();");
   EXPECT_EQ(Con::getIntVariable("$c"), S32(control("L1")->getId()));

   // setContent keeps dialogs of other layers.
   eval("new GuiControl(Second);");
   canvas->setContent(control("Second"));
   EXPECT_EQ(canvas->objectAt(0), control("Second"));
   EXPECT_EQ(canvas->size(), 4u);
}

TEST_F(GuiTest, ScriptDeletingTheClickedControlInsideItsCallback)
{
   eval("new GuiControl(Content) { Extent = \"640 480\"; new GuiRecorderCtrl(Doomed) { Extent = \"100 100\"; }; };"
        "function Doomed::onTestMouseDown(%this) { %this.delete(); Content.delete(); }");
   canvas->setContent(control("Content"));
   mouseMove(10, 10);
   click();
   mouseMove(20, 20);
   EXPECT_EQ(control("Doomed"), nullptr);
   EXPECT_EQ(canvas->size(), 0u);
   EXPECT_EQ(canvas->getMouseControl(), nullptr);
}

TEST_F(GuiTest, KeysTabOrderAndAccelerators)
{
   eval("new GuiControl(Content) { Extent = \"640 480\";"
        "   new GuiRecorderCtrl(One) { Profile = \"FocusProfile\"; };"
        "   new GuiControl(Group) { Position = \"100 0\"; new GuiRecorderCtrl(Two) { Profile = \"FocusProfile\"; }; };"
        "   new GuiRecorderCtrl(Three) { Profile = \"FocusProfile\"; Position = \"200 0\"; };"
        "   new GuiControl(Button) { Position = \"300 300\"; Accelerator = \"ctrl a\"; Command = \"$pressed = $ThisControl;\"; };"
        "};"
        "One.setActive(true); Two.setActive(true); Three.setActive(true); Button.setActive(true);");
   canvas->setContent(control("Content"));
   // A fresh content has no focus until the first Tab.
   EXPECT_EQ(canvas->mFirstResponder.get(), nullptr);
   EXPECT_TRUE(key(KEY_TAB, InputActionMake));
   EXPECT_EQ(canvas->mFirstResponder.get(), control("One"));

   // Keys go to the first responder (and up its parents, unhandled here).
   GuiRecorderCtrl::journal().clear();
   EXPECT_FALSE(key(U16(KEY_A + 1), InputActionMake, 0, 'b'));
   EXPECT_EQ(GuiRecorderCtrl::journal(), (std::vector<std::string>{"One.key:0"}));

   // Tab forward wraps; Shift-Tab goes back; Tab with Ctrl moves nothing.
   const char* forward[] = {"Two", "Three", "One"};
   for (const char* name : forward)
   {
      EXPECT_TRUE(key(KEY_TAB, InputActionMake));
      EXPECT_EQ(canvas->mFirstResponder.get(), control(name)) << name;
   }
   EXPECT_TRUE(key(KEY_TAB, InputActionMake, SI_LSHIFT));
   EXPECT_EQ(canvas->mFirstResponder.get(), control("Three"));
   EXPECT_FALSE(key(KEY_TAB, InputActionMake, SI_LCTRL));
   EXPECT_EQ(canvas->mFirstResponder.get(), control("Three"));

   // The accelerator runs the command with $ThisControl set; either Ctrl works.
   EXPECT_TRUE(key(KEY_A, InputActionMake, SI_RCTRL));
   EXPECT_EQ(Con::getIntVariable("$pressed"), S32(control("Button")->getId()));
   EXPECT_FALSE(key(KEY_A, InputActionMake, SI_LALT));

   // Repeats are always consumed; wheel events go on to the action maps.
   EXPECT_TRUE(key(U16(KEY_A + 2), InputActionRepeat));
   InputEvent wheel;
   wheel.deviceType = MouseDeviceType;
   wheel.objType = SI_ZAXIS;
   wheel.value = 120.0f;
   mouseMove(1, 1);
   EXPECT_FALSE(canvas->processInputEvent(&wheel));
   EXPECT_EQ(only("wheel"), (std::vector<std::string>{"One.wheel:0"}));
}
