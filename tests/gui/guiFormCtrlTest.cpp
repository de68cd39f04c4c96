// guiFormCtrlTest.cpp -- the form: one content control, stray children, the shortened caption and header drags.
#include "guiTestSupport.h"

#include "gui/controls/guiFormCtrl.h"

#include "dgl/gFont.h"

#include <cstring>

namespace
{
   /// The window frame fixture serves as a header bar: pieces 0, 1 and 4 are 16 x 16.
   class GuiFormTest : public GuiTest
   {
   protected:
      // The texture manager has to exist before the base fixture starts. The path is put into
      // $barBitmap before the profile is created, because the script reads the variable at that
      // moment.
      void SetUp() override
      {
         TextureManager::create();
         GuiTest::SetUp();
         ResourceManager::get()->addResPath(OMBRASTEL_TEST_DATA);
         Con::setVariable("$barBitmap", (std::string(OMBRASTEL_TEST_DATA) + "/window/windowFrame.png").c_str());
         eval("$pressed = 0; new GuiControlProfile(FormProfile) { bitmap = $barBitmap; };");
      }
      // Undoes SetUp in reverse: the base fixture goes down while the texture manager still
      // exists, and the manager is destroyed last.
      void TearDown() override
      {
         GuiTest::TearDown();
         TextureManager::preDestroy();
         TextureManager::destroy();
      }
      // Gives null when the named control is not a form, so use it only with names the test has
      // created as forms.
      GuiFormCtrl* form(const char* name) { return dynamic_cast<GuiFormCtrl*>(control(name)); }
   };
}

// A form keeps its first child as content and passes later ones on: to its own parent if it has
// one, otherwise to the Sim's GUI group.
TEST_F(GuiFormTest, OneContentControlAndStrayChildrenFindAHome)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiFormCtrl(Form) { Extent = \"200 200\"; new GuiControl(Content); };"
        "};");
   // Becoming a form's content switches off the child's own canSave flag.
   EXPECT_FALSE(control("Content")->canSave());
   eval("Form.add(new GuiControl(Second));");
   EXPECT_TRUE(capture.saw("GuiFormCtrl::addObject - Forms may only have one *direct* child - Placing on Parent!"));
   EXPECT_EQ(control("Second")->getGroup(), control("Screen"));

   // This form was never added to a parent, so the stray child has only the GUI group to go to.
   eval("new GuiFormCtrl(Alone) { new GuiControl(First); }; Alone.add(new GuiControl(Orphan));");
   EXPECT_EQ(control("Orphan")->getGroup(), Sim::getGuiGroup());
   eval("$menu = Alone.getMenuID(); Alone.setCaption(\"Tools\");");
   EXPECT_EQ(Con::getIntVariable("$menu"), 0);
   EXPECT_STREQ(form("Alone")->getShownCaption(), "Tools");
}

TEST_F(GuiFormTest, ALongCaptionIsShortenedToFit)
{
   // 300 wide letters exceed both limits at once: the pixels of a 120-wide form and the 255
   // characters a shown caption can have.
   const std::string caption(300, 'w');
   Con::setVariable("$caption", caption.c_str());
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiFormCtrl(Form) { Profile = \"FormProfile\"; Extent = \"120 100\"; Caption = $caption; }; };");
   canvas->setContent(control("Screen"));
   GuiFormCtrl* f = form("Form");
   // The shown caption is worked out for the width given here, so the form is resized before the
   // text is read.
   f->resize(Point2I(0, 0), Point2I(120, 100));
   const std::string shown = f->getShownCaption();
   // Without three characters the size() - 3 below would wrap around and substr would throw, so
   // the test stops here instead.
   ASSERT_GE(shown.size(), 3u);
   EXPECT_EQ(shown.substr(shown.size() - 3), "...");
   EXPECT_EQ(caption.compare(0, shown.size() - 3, shown.substr(0, shown.size() - 3)), 0);
   GFont* font = f->getProfile()->getFont();
   // The header's end pieces take 16 pixels each, leaving 120 - 32 = 88 for text. The two checks
   // enclose the result: it fits into 88 pixels, but one more "w" would not, so no shorter text
   // than necessary is accepted.
   const S32 available = 120 - 16 - 16;
   EXPECT_LT(S32(font->measureText(shown.c_str())), available);
   EXPECT_GE(S32(font->measureText(("w" + shown).c_str())), available);

   // Wide enough, or in a buffer's worth of characters: the whole caption, or at most 252 of it.
   f->resize(Point2I(0, 0), Point2I(600, 100));
   EXPECT_LE(std::strlen(f->getShownCaption()), 255u);
   eval("Form.setCaption(\"Short\");");
   f->resize(Point2I(0, 0), Point2I(500, 100));
   EXPECT_STREQ(f->getShownCaption(), "Short");
}

// Only a form with Movable set follows a header drag; the second form, without it, stays where it
// is.
TEST_F(GuiFormTest, MovableHeaderDragsWithinTheParentAndContentStillHearsClicks)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiFormCtrl(Form) { Extent = \"200 150\"; Movable = true;"
        "      new GuiButtonCtrl(Go) { Position = \"10 30\"; Extent = \"60 20\"; command = \"$pressed++;\"; }; };"
        "   new GuiFormCtrl(Fixed) { Position = \"300 300\"; Extent = \"100 100\"; };"
        "};");
   canvas->setContent(control("Screen"));
   // The press at y = 5 lands in the header bar. The move far past the screen is then limited so
   // that the form stays inside its parent: 640 - 200 = 440 and 480 - 150 = 330.
   mouseMove(50, 5);
   button(KEY_BUTTON0, InputActionMake);
   mouseMove(2000, 2000);
   button(KEY_BUTTON0, InputActionBreak);
   EXPECT_EQ(form("Form")->getPosition(), Point2I(440, 330));
   // Seen from the moved form this is (20, 40), inside the button at (10, 30) with extent 60 x 20.
   // The click shows that children are hit at the new place and that the drag has let go of the
   // mouse.
   mouseMove(440 + 20, 330 + 40);
   click();
   EXPECT_EQ(Con::getIntVariable("$pressed"), 1);

   mouseMove(320, 305);
   button(KEY_BUTTON0, InputActionMake);
   mouseMove(100, 100);
   button(KEY_BUTTON0, InputActionBreak);
   EXPECT_EQ(form("Fixed")->getPosition(), Point2I(300, 300));
}
