// guiEditCtrlRenderTest.cpp -- what the GUI editor draws: the knobs of one and of several selected controls.
#include "guiRenderSupport.h"

#include "gui/editor/guiEditCtrl.h"

namespace
{
   class GuiEditCtrlRenderTest : public guiRender::GuiRenderTest
   {
   protected:
      GuiEditCtrl* build()
      {
         eval("new GuiControlProfile(BlackProfile) { opaque = true; fillColor = \"0 0 0\"; };"
              "new GuiEditCtrl(Editor) { Extent = \"640 480\"; profile = FocusProfile;"
              "   new GuiControl(Root) { Extent = \"640 480\";"
              "      new GuiControl(Box) { Position = \"100 100\"; Extent = \"80 40\"; profile = BlackProfile; };"
              "   };"
              "};");
         auto* editor = static_cast<GuiEditCtrl*>(Sim::findObject("Editor"));
         canvas->setContent(editor);
         eval("Editor.setRoot(Root); Editor.select(Box);");
         editor->setFirstResponder();
         return editor;
      }
   };
}

TEST_F(GuiEditCtrlRenderTest, KnobsShowTheSelection)
{
   if (IsSkipped())
      return;
   build();
   glScene::Picture picture = frame();
   // One selected control: black knob fill, white outline; the top-left knob is centred at (96, 96).
   EXPECT_TRUE(guiRender::sameRgb(picture.at(96, 96), ColorI(0, 0, 0, 255)));
   EXPECT_TRUE(guiRender::sameRgb(picture.at(92, 96), ColorI(255, 255, 255, 255)));
   // The right-middle knob at (183, 119): its outline ends at x 186.
   EXPECT_TRUE(guiRender::sameRgb(picture.at(186, 119), ColorI(255, 255, 255, 255)));

   // Several selected: white fill, black outline.
   eval("Editor.addSelection(Root.getId());");
   picture = frame();
   EXPECT_TRUE(guiRender::sameRgb(picture.at(96, 96), ColorI(255, 255, 255, 255)));
   EXPECT_TRUE(guiRender::sameRgb(picture.at(92, 96), ColorI(0, 0, 0, 255)));
}
