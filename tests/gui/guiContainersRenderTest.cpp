// guiContainersRenderTest.cpp -- one screen of the container controls (tab book, rollout, pane, form, frame set, stack) against a golden image.
#include "guiRenderSupport.h"

namespace
{
   // Renders one script-built screen of container controls and compares the picture with a stored
   // image. SetUp() prepares the resource path and the $pieces variable, which the Pieces profile
   // reads when the script creates it. The test then builds the tree, shows it, settles the layout
   // and the selected tab page, and takes a single frame for the comparison. A change to any
   // position, colour or caption in the script therefore needs a new golden image.
   class GuiContainersRenderTest : public GuiRenderTest
   {
   protected:
      // A skip in the base SetUp() returns from that function alone, so it has to be checked here
      // before going on. $pieces must be set by the end, because the script copies its value into
      // the profile's bitmap field.
      void SetUp() override
      {
         GuiRenderTest::SetUp();
         if (IsSkipped())
            return;
         ResourceManager::get()->addResPath(OMBRASTEL_TEST_DATA);
         Con::setVariable("$pieces", (std::string(OMBRASTEL_TEST_DATA) + "/window/windowFrame.png").c_str());
      }
   };
}

TEST_F(GuiContainersRenderTest, ScreenOfContainersMatchesItsGoldenImage)
{
   // Some sizes are chosen to strain the layout. Four tabs of at least 80 pixels need 320, more
   // than the book's 300, so they cannot share one row. Two columns and two rows in the frame set
   // make four cells for its four children.
   eval("new GuiControlProfile(Plain) { fontType = \"DejaVu Sans\"; fontSize = 14; opaque = true;"
        "   fillColor = \"200 200 190\"; fillColorHL = \"230 230 140\"; fillColorNA = \"140 140 130\";"
        "   fontColor = \"0 0 0\"; fontColorHL = \"0 0 160\"; border = 1; borderColor = \"40 40 40\"; };"
        "new GuiControlProfile(Pieces : Plain) { bitmap = $pieces; };"
        "new GuiControl(Screen) { Profile = Plain; Extent = \"640 480\";"
        "   new GuiTabBookCtrl(Book) { Profile = Plain; Position = \"10 10\"; Extent = \"300 150\"; MinTabWidth = 80;"
        "      new GuiTabPageCtrl() { Profile = Plain; text = \"One\"; };"
        "      new GuiTabPageCtrl() { Profile = Plain; text = \"Two\"; };"
        "      new GuiTabPageCtrl() { Profile = Plain; text = \"Three\"; };"
        "      new GuiTabPageCtrl() { Profile = Plain; text = \"Four\"; };"
        "   };"
        "   new GuiTabBookCtrl(Side) { Profile = Pieces; Position = \"320 10\"; Extent = \"200 150\"; TabPosition = \"Left\";"
        "      new GuiTabPageCtrl() { Profile = Plain; text = \"Left\"; };"
        "   };"
        "   new GuiRolloutCtrl(Roll) { Profile = Pieces; Position = \"10 170\"; Extent = \"200 20\"; Caption = \"Rollout\";"
        "      new GuiControl() { Profile = Plain; Extent = \"50 40\"; };"
        "   };"
        "   new GuiPaneControl(Pane) { Profile = Pieces; Position = \"220 170\"; Extent = \"200 100\"; caption = \"Pane\";"
        "      new GuiControl() { Profile = Plain; };"
        "   };"
        "   new GuiFormCtrl(Form) { Profile = Pieces; Position = \"430 170\"; Extent = \"150 100\"; Caption = \"A form caption too long\"; };"
        "   new GuiFrameSetCtrl(Frames) { Profile = Plain; Position = \"10 290\"; Extent = \"200 120\";"
        "      columns = \"0 100\"; rows = \"0 60\"; borderColor = \"160 0 0\";"
        "      new GuiControl() { Profile = Plain; }; new GuiControl() { Profile = Plain; };"
        "      new GuiControl() { Profile = Plain; }; new GuiControl() { Profile = Plain; };"
        "   };"
        "   new GuiStackControl(Stack) { Profile = Plain; Position = \"230 290\"; Extent = \"120 24\"; Padding = 4;"
        "      new GuiControl() { Profile = Plain; Extent = \"10 20\"; };"
        "      new GuiControl() { Profile = Plain; Extent = \"10 30\"; };"
        "   };"
        "};");
   canvas->setContent(control("Screen"));
   // These repeat the rectangles from the script, so moving the pane or the form there means
   // changing them here too, or the resize puts the control back.
   control("Pane")->resize(Point2I(220, 170), Point2I(200, 100));
   control("Form")->resize(Point2I(430, 170), Point2I(150, 100));
   // Has to come before frame(), which takes the picture.
   eval("Book.selectPage(1);");
   const glScene::Picture picture = frame();
   // The compared area holds the controls as placed: the form ends at x = 430 + 150 = 580 and the
   // frame set at y = 290 + 120 = 410. Something added beyond 600 x 420 would go unchecked.
   glScene::expectGoldenPicture(picture, RectI(0, 0, 600, 420), glScene::goldenFile("containers.png"),
                                glScene::TextGoldenTolerance);
}
