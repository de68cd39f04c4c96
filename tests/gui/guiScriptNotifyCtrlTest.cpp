// guiScriptNotifyCtrlTest.cpp -- the script notification control: which notices reach script, and only when switched on and defined.
#include "guiTestSupport.h"

namespace
{
   // Records the notices a script notification control sends by giving the name Note a set of
   // script handlers that append to $log. SetUp defines the handlers before a test creates the
   // control called Note, and log() returns the text gathered so far and clears it. The tests then
   // change the tree, extents or focus from C++ or script and compare the log, where the order of
   // entries shows the order of the notices.
   class GuiScriptNotifyTest : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         eval("function Note::onChildAdded(%this, %c) { $log = $log @ \"added \" @ %c.getName() @ \";\"; }"
              "function Note::onChildRemoved(%this, %c) { $log = $log @ \"removed \" @ %c.getName() @ \";\"; }"
              "function Note::onChildResized(%this, %c) { $log = $log @ \"childResized \" @ %c.getName() @ \";\"; }"
              "function Note::onResize(%this) { $log = $log @ \"resize;\"; }"
              "function Note::onParentResized(%this) { $log = $log @ \"parentResized;\"; }"
              "function Note::onGainFirstResponder(%this) { $log = $log @ \"gain;\"; }"
              "function Note::onLoseFirstResponder(%this) { $log = $log @ \"lose;\"; }");
      }
      static std::string log()
      {
         std::string text = Con::getVariable("$log");
         Con::setVariable("$log", "");
         return text;
      }
   };
}

TEST_F(GuiScriptNotifyTest, SwitchedOnNoticesReachScript)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiScriptNotifyCtrl(Note) { Profile = \"FocusProfile\"; Extent = \"200 200\";"
        "      onChildAdded = true; onChildRemoved = true; onChildResized = true; onResize = true;"
        "      onParentResized = true; onGainFirstResponder = true; onLoseFirstResponder = true;"
        "   };"
        "   new GuiControl(Other) { Profile = \"FocusProfile\"; Position = \"300 0\"; };"
        "};");
   canvas->setContent(control("Screen"));
   // Drops whatever building the tree and setting the content logged, so the checks below start
   // from an empty log.
   log();

   eval("Note.add(new GuiButtonCtrl(Kid));");
   // A ScriptObject is no GuiControl, so adding it brings no notice and the log holds just the
   // entry for Kid.
   eval("Note.add(new ScriptObject(NotAControl));");
   EXPECT_EQ(log(), "added Kid;");
   control("Kid")->setExtent(Point2I(50, 50));
   EXPECT_EQ(log(), "childResized Kid;");
   // Deleting the child also takes it out of its parent, and its name can still be read inside the
   // handler.
   control("Kid")->deleteObject();
   EXPECT_EQ(log(), "removed Kid;");

   // The same extent at a new position: the base resize only moves it, the notice still comes.
   GuiControl* note = control("Note");
   note->resize(Point2I(5, 5), note->getExtent());
   EXPECT_EQ(log(), "resize;");
   // The base parentResized resizes the control (here in place) first.
   control("Screen")->setExtent(Point2I(600, 400));
   EXPECT_EQ(log(), "resize;parentResized;");

   note->setFirstResponder();
   EXPECT_EQ(log(), "gain;");
   // Focus moves straight to another control, and the one that had it hears of the loss.
   control("Other")->setFirstResponder();
   EXPECT_EQ(log(), "lose;");
}

TEST_F(GuiScriptNotifyTest, NoticesNeedTheirFieldAndFocusNeedsAFocusableProfile)
{
   // SetUp has defined the handlers, so silence here comes from the fields and the profile:
   // onResize is switched off, while onGainFirstResponder is on but the control itself cannot take
   // the focus.
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiScriptNotifyCtrl(Note) { onGainFirstResponder = true; onResize = false;"
        "      new GuiControl(Inner) { Profile = \"FocusProfile\"; };"
        "   };"
        "};");
   canvas->setContent(control("Screen"));
   log();
   control("Note")->setExtent(Point2I(300, 300));
   control("Note")->setFirstResponder();   // its profile cannot take the focus
   control("Inner")->setFirstResponder();  // a child's focus is not its own
   EXPECT_EQ(log(), "");
   // Proves that the focus really moved to the child, so the empty log is not just the result of
   // nothing having happened.
   EXPECT_EQ(canvas->mFirstResponder.get(), control("Inner"));
}
