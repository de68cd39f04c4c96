// guiButtonTest.cpp -- buttons driven through the canvas: press, hover, drag-off, keys, accelerators, radio groups, sounds and scripts that delete the button.
#include "guiTestSupport.h"

#include "audio/audioTestSupport.h"
#include "gui/controls/guiButtonCtrl.h"

namespace
{
   const U16 keyG = KEY_A + 6;

   class GuiButtonTest : public GuiTest
   {
   protected:
      /// A screen with one button "Ok" at (10, 10, 100, 30) with the extra
      /// fields given, and script counters of its callbacks.
      void makeButton(const std::string& fields, const char* className = "GuiButtonCtrl")
      {
         eval("$clicks = 0; $cmd = 0; $actions = 0;");
         eval(("new GuiControl(Screen) { Extent = \"640 480\";"
               "   new " + std::string(className) + "(Ok) { Position = \"10 10\"; Extent = \"100 30\"; " + fields + " };"
               "};"
               "function Ok::onClick(%this) { $clicks++; }"
               "function Ok::onAction(%this) { $actions++; }")
                 .c_str());
         canvas->setContent(control("Screen"));
         mouseMove(300, 300);
      }
      GuiButtonBaseCtrl* button(const char* name = "Ok") { return dynamic_cast<GuiButtonBaseCtrl*>(control(name)); }
      static S32 count(const char* variable) { return Con::getIntVariable(variable, 0); }
   };
}

TEST_F(GuiButtonTest, PressDragOffAndReleaseFiresOnlyWhenReleasedOver)
{
   makeButton("Command = \"$cmd++;\";");
   GuiButtonBaseCtrl* ok = button();

   mouseMove(20, 20);
   EXPECT_TRUE(ok->isMouseOver());
   GuiTest::button(KEY_BUTTON0, InputActionMake);
   EXPECT_TRUE(ok->isDepressed());
   // Dragged off: lifted but still holding the mouse.
   mouseMove(300, 300);
   EXPECT_FALSE(ok->isDepressed());
   EXPECT_FALSE(ok->isMouseOver());
   EXPECT_EQ(canvas->getMouseLockedControl(), ok);
   GuiTest::button(KEY_BUTTON0, InputActionBreak);
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
   EXPECT_EQ(count("$clicks") + count("$cmd"), 0);

   // Off and back on again before the release: the action fires.
   mouseMove(20, 20);
   GuiTest::button(KEY_BUTTON0, InputActionMake);
   mouseMove(300, 300);
   mouseMove(25, 25);
   EXPECT_TRUE(ok->isDepressed());
   GuiTest::button(KEY_BUTTON0, InputActionBreak);
   EXPECT_FALSE(ok->isDepressed());
   // The command runs in place of "onAction"; "onClick" is called either way.
   EXPECT_EQ(count("$clicks"), 1);
   EXPECT_EQ(count("$cmd"), 1);
   EXPECT_EQ(count("$actions"), 0);

   eval("Ok.Command = \"\";");
   click();
   EXPECT_EQ(count("$clicks"), 2);
   EXPECT_EQ(count("$actions"), 1);
}

TEST_F(GuiButtonTest, InactiveButtonIgnoresClicksAndAcceleratorsAndConsumesKeys)
{
   makeButton("Command = \"$cmd++;\"; Accelerator = \"ctrl g\"; Profile = \"FocusProfile\";");
   GuiButtonBaseCtrl* ok = button();
   ok->setActive(false);
   mouseMove(20, 20);
   click();
   key(keyG, InputActionMake, SI_LCTRL);
   key(keyG, InputActionBreak, SI_LCTRL);
   EXPECT_FALSE(ok->isDepressed());
   EXPECT_EQ(count("$cmd") + count("$clicks"), 0);
   GuiEvent space;
   space.keyCode = KEY_SPACE;
   EXPECT_TRUE(ok->onKeyDown(space));
   EXPECT_TRUE(ok->onKeyUp(space));
   ok->onAction();
   EXPECT_EQ(count("$cmd"), 0);
}

TEST_F(GuiButtonTest, KeysFireOnlyWhileTheButtonIsHeld)
{
   makeButton("Command = \"$cmd++;\"; Accelerator = \"ctrl g\"; Profile = \"FocusProfile\";");
   GuiButtonBaseCtrl* ok = button();
   // Focus from a click; Return alone is consumed but does not press.
   mouseMove(20, 20);
   click();
   ASSERT_EQ(canvas->mFirstResponder.get(), ok);
   EXPECT_EQ(count("$cmd"), 1);
   EXPECT_TRUE(key(KEY_RETURN, InputActionMake));
   EXPECT_FALSE(key(KEY_RETURN, InputActionBreak)) << "not held: the release goes up the tree";
   EXPECT_EQ(count("$cmd"), 1);
   // A modified Return is not the button's: it goes up the tree.
   GuiEvent shiftReturn;
   shiftReturn.keyCode = KEY_RETURN;
   shiftReturn.modifier = SI_LSHIFT;
   EXPECT_FALSE(ok->onKeyDown(shiftReturn));

   // The accelerator holds the button down; its release fires.
   key(keyG, InputActionMake, SI_LCTRL);
   EXPECT_TRUE(ok->isDepressed());
   key(keyG, InputActionBreak, SI_LCTRL);
   EXPECT_EQ(count("$cmd"), 2);
   // Held by the accelerator, space fires it as well.
   key(keyG, InputActionMake, SI_LCTRL);
   EXPECT_TRUE(key(KEY_SPACE, InputActionBreak));
   EXPECT_EQ(count("$cmd"), 3);
}

TEST_F(GuiButtonTest, RadioGroupsToggleVariablesAndValues)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiButtonCtrl(A) { buttonType = \"RadioButton\"; groupNum = 1; Position = \"0 0\"; };"
        "   new GuiButtonCtrl(B) { buttonType = \"RadioButton\"; groupNum = 1; Position = \"0 40\"; };"
        "   new GuiButtonCtrl(C) { buttonType = \"RadioButton\"; groupNum = 2; Position = \"0 80\"; };"
        "   new GuiButtonCtrl(T) { buttonType = \"ToggleButton\"; Variable = \"$toggled\"; Position = \"200 0\"; };"
        "   new GuiButtonCtrl(P) { Position = \"200 40\"; };"
        "};");
   Con::setVariable("$toggled", "1");
   canvas->setContent(control("Screen"));
   EXPECT_TRUE(button("T")->getStateOn()) << "the bound variable is read on wake";

   button("C")->onAction();
   button("A")->onAction();
   EXPECT_TRUE(button("A")->getStateOn());
   button("B")->onAction();
   EXPECT_FALSE(button("A")->getStateOn());
   EXPECT_TRUE(button("B")->getStateOn());
   EXPECT_TRUE(button("C")->getStateOn()) << "another group is untouched";
   eval("A.setStateOn(true);");
   EXPECT_TRUE(button("A")->getStateOn());
   EXPECT_FALSE(button("B")->getStateOn());

   button("T")->onAction();
   EXPECT_STREQ(Con::getVariable("$toggled"), "0");
   button("T")->onAction();
   EXPECT_STREQ(Con::getVariable("$toggled"), "1");

   // A push button keeps no state of its own, except through setValue.
   button("P")->onAction();
   eval("P.setStateOn(true);");
   EXPECT_STREQ(button("P")->getValue(), "0");
   button("P")->setValue("1");
   EXPECT_STREQ(button("P")->getValue(), "1");
}

TEST_F(GuiButtonTest, CaptionFromTheLanguageTableAndUnsetTextIds)
{
   makeButton("text = \"Plain\";");
   GuiButtonBaseCtrl* ok = button();
   eval("Ok.setTextID(\"$noSuchId\");");
   EXPECT_STREQ(ok->getText(), "Plain");
   // Without a language table a valid id changes nothing either.
   Con::setVariable("$okId", "3");
   EXPECT_EQ(ok->setTextID("$okId"), 3);
   EXPECT_STREQ(ok->getText(), "Plain");
   eval("Ok.setText(\"Other\");");
   EXPECT_STREQ(Con::evaluate("return Ok.getText();"), "Other");
}

TEST_F(GuiButtonTest, ScriptsMayDeleteTheButtonFromItsOwnCallbacks)
{
   struct Case
   {
      const char* fields;
      const char* script;
   };
   const Case cases[] = {
      {"Command = \"$ThisControl.delete();\";", ""},
      {"", "function Ok::onClick(%this) { %this.delete(); }"},
      {"useMouseEvents = true;", "function Ok::onMouseLeave(%this) { %this.delete(); }"},
      {"buttonType = \"ToggleButton\"; Variable = \"$v\"; Command = \"Screen.delete();\";", ""},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.fields);
      makeButton(c.fields);
      eval(c.script);
      mouseMove(20, 20);
      GuiTest::button(KEY_BUTTON0, InputActionMake);
      mouseMove(300, 300);
      mouseMove(20, 20);
      GuiTest::button(KEY_BUTTON0, InputActionBreak);
      mouseMove(300, 300);
      EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
      if (GuiControl* screen = control("Screen"))
         screen->deleteObject();
      eval("function Ok::onClick(%this) { $clicks++; } function Ok::onMouseLeave(%this) {}");
   }
   EXPECT_EQ(control("Ok"), nullptr);
}

namespace
{
   /// Buttons with press and hover sounds, on the silent sound device.
   class GuiButtonSoundTest : public GuiButtonTest
   {
   protected:
      void SetUp() override
      {
         GuiButtonTest::SetUp();
         ASSERT_TRUE(alxOpen());
         resourceTest::writeFile(path("click.wav"), audioTest::toneWav(8000, 440, 0.5));
         ResourceManager::get()->addResPath(folder.c_str());
         Con::setVariable("$clickFile", path("click.wav").c_str());
         eval("datablock AudioDescription(GuiSoundDesc) { volume = 1; };"
              "datablock AudioProfile(ClickSound) { filename = $clickFile; description = GuiSoundDesc; };"
              "datablock AudioProfile(HoverSound) { filename = $clickFile; description = GuiSoundDesc; };"
              "new GuiControlProfile(NoisyProfile) { soundButtonDown = ClickSound; soundButtonOver = HoverSound; "
              "   canKeyFocus = true; modal = true; };");
      }
      void TearDown() override
      {
         alxClose();
         GuiButtonTest::TearDown();
      }
      static U32 playing() { return alxGetStats().slotsInUse; }
   };
}

TEST_F(GuiButtonSoundTest, HoverAndPressPlayTheProfileSounds)
{
   makeButton("Profile = \"NoisyProfile\";");
   ASSERT_EQ(playing(), 0u);
   mouseMove(20, 20);
   EXPECT_EQ(playing(), 1u) << "hover";
   GuiTest::button(KEY_BUTTON0, InputActionMake);
   EXPECT_EQ(playing(), 2u) << "press";
   // Coming back onto the held button presses it again without a hover sound.
   mouseMove(300, 300);
   mouseMove(20, 20);
   EXPECT_EQ(playing(), 2u);
   GuiTest::button(KEY_BUTTON0, InputActionBreak);
   // Return on the focused button sounds the press too.
   key(KEY_RETURN, InputActionMake);
   EXPECT_EQ(playing(), 3u);
   // An inactive button makes no hover sound.
   button()->setActive(false);
   mouseMove(300, 300);
   mouseMove(20, 20);
   EXPECT_EQ(playing(), 3u);
}
