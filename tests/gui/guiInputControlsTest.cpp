// guiInputControlsTest.cpp -- raw input, mouse event and tick controls: what reaches script and when.
#include "guiTestSupport.h"

#include "gui/controls/guiTickCtrl.h"

namespace
{
   // Script callbacks append what they receive to the global $log, and the tests compare the
   // collected text. This checks both which events reach script and their order.
   class GuiInputControlsTest : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         // The callback is tied to the object name Raw, so it can be defined before the control
         // exists. Each event becomes "device|text|down;".
         eval("$log = \"\";"
              "function Raw::onInputEvent(%this, %device, %text, %down) { $log = $log @ %device @ \"|\" @ %text @ \"|\" @ %down @ \";\"; }");
      }
      // Reading also empties the log, so each check sees only the events since the previous call.
      static std::string log()
      {
         std::string text = Con::getVariable("$log");
         Con::setVariable("$log", "");
         return text;
      }
   };
}

TEST_F(GuiInputControlsTest, InputControlReportsPressesAndModifierReleases)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\"; new GuiInputCtrl(Raw) { Profile = \"FocusProfile\"; }; };");
   canvas->setContent(control("Screen"));
   EXPECT_EQ(canvas->mFirstResponder.get(), control("Raw"));

   // Pressing a modifier alone stays silent; only its release is reported, further down.
   key(KEY_LSHIFT, InputActionMake, SI_LSHIFT);
   EXPECT_EQ(log(), "");
   // The text is built from the key and its modifier, which is why it reads "shift a" although the
   // character is 'A'.
   key(KEY_A, InputActionMake, SI_LSHIFT, 'A');
   EXPECT_EQ(log(), "keyboard|shift a|1;");
   // Repeats and releases of an ordinary key are not passed on.
   key(KEY_A, InputActionRepeat, SI_LSHIFT, 'A');
   key(KEY_A, InputActionBreak, SI_LSHIFT);
   EXPECT_EQ(log(), "");
   key(KEY_LSHIFT, InputActionBreak);
   EXPECT_EQ(log(), "keyboard|lshift|0;");
   button(KEY_BUTTON0 + 1, InputActionMake);
   EXPECT_EQ(log(), "mouse0|button1|1;");

   // Asleep, it lets go of the focus and the mouse.
   control("Raw")->deleteObject();
   EXPECT_EQ(canvas->mFirstResponder.get(), nullptr);
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
}

TEST_F(GuiInputControlsTest, MouseEventControlReportsWithModifiersAndKeepsALockedDrag)
{
   EXPECT_EQ(Con::getIntVariable("$EventModifier::CTRL"), 12);
   EXPECT_EQ(Con::getIntVariable("$EventModifier::RALT"), 32);
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiMouseEventCtrl(Pad) { Position = \"10 10\"; Extent = \"100 100\"; lockMouse = true; }; };"
        "function Pad::onMouseDown(%this, %m, %p, %n) { $log = $log @ \"down \" @ %m @ \" \" @ %p @ \" \" @ %n @ \";\"; }"
        "function Pad::onMouseDragged(%this, %m, %p, %n) { $log = $log @ \"drag \" @ %p @ \";\"; }"
        "function Pad::onMouseUp(%this, %m, %p, %n) { $log = $log @ \"up \" @ %p @ \";\"; }");
   canvas->setContent(control("Screen"));
   // The first move brings the mouse over the pad; the log is then emptied so that only the drag
   // is compared.
   mouseMove(20, 30);
   log();
   button(KEY_BUTTON0, InputActionMake);
   // This is far outside the pad, which ends at 110. Because of lockMouse the drag and the release
   // still arrive, and their points are canvas positions, not relative to the pad.
   mouseMove(300, 300);
   button(KEY_BUTTON0, InputActionBreak);
   EXPECT_EQ(log(), "down 0 20 30 1;drag 300 300;up 300 300;");
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
}

TEST_F(GuiInputControlsTest, SetProcessTicksDefaultsToOn)
{
   eval("new GuiTickCtrl(Ticker);");
   GuiTickCtrl* ticker = dynamic_cast<GuiTickCtrl*>(control("Ticker"));
   ASSERT_NE(ticker, nullptr);
   // Ticks are switched off first, so that the call without an argument has a visible effect.
   eval("Ticker.setProcessTicks(false);");
   EXPECT_FALSE(ticker->isProcessingTicks());
   eval("Ticker.setProcessTicks();");
   EXPECT_TRUE(ticker->isProcessingTicks());
}
