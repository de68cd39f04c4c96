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
      static void press(GuiEditCtrl* editor, S32 x, S32 y)
      {
         GuiEvent e;
         e.mousePoint.set(x, y);
         e.mouseClickCount = 1;
         editor->onMouseDown(e);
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

TEST_F(GuiEditCtrlRenderTest, GridPointsShowOnlyWhileMovingOrSizing)
{
   if (IsSkipped())
      return;
   // A point of (50, 50, 254) at alpha 200 over the black screen.
   const ColorI point(39, 39, 199, 255), black(0, 0, 0, 255);
   auto isPoint = [&](const glScene::Picture& picture, S32 x, S32 y) {
      const ColorI c = picture.at(x, y);
      return std::abs(c.red - point.red) <= 1 && std::abs(c.green - point.green) <= 1 && std::abs(c.blue - point.blue) <= 1;
   };
   struct Case
   {
      S32 snap, step;
   };
   // Steps below 6 are doubled, twice when needed.
   // The editor draws nothing opaque: start each picture from a black screen.
   auto fresh = [this] {
      glClear(GL_COLOR_BUFFER_BIT);
      return frame();
   };
   for (const Case& c : {Case{8, 8}, Case{2, 8}, Case{4, 8}, Case{5, 10}})
   {
      SCOPED_TRACE(c.snap);
      Con::setBoolVariable("$pref::GuiEditor::snap2grid", true);
      Con::setIntVariable("$pref::GuiEditor::snap2gridsize", c.snap);
      GuiEditCtrl* editor = build();
      // The add set is Root (0, 0, 640 x 480): no point on its edges, none while idle.
      EXPECT_FALSE(isPoint(fresh(), c.step, c.step));
      press(editor, 140, 120);
      ASSERT_EQ(editor->getDragMode(), GuiEditCtrl::DragMove);
      const glScene::Picture moving = fresh();
      EXPECT_TRUE(isPoint(moving, c.step, c.step));
      EXPECT_TRUE(isPoint(moving, 3 * c.step, 2 * c.step));
      EXPECT_TRUE(guiRender::sameRgb(moving.at(c.step + 1, c.step), black));
      EXPECT_TRUE(guiRender::sameRgb(moving.at(c.step, c.step - 1), black));
      EXPECT_TRUE(guiRender::sameRgb(moving.at(0, c.step), black)) << "no column at the add set's edge";
      // Points lie over the children too (the box fills black, so check beside the knobs).
      EXPECT_TRUE(isPoint(moving, 120 - 120 % c.step + c.step, 120 - 120 % c.step + c.step));
      eval("Editor.delete(); BlackProfile.delete();");
   }
   // Resizing by a knob (the right-middle one of Box) shows them too (grid 5: every 10 pixels).
   GuiEditCtrl* editor = build();
   press(editor, 183, 119);
   ASSERT_EQ(editor->getDragMode(), GuiEditCtrl::DragSize);
   EXPECT_TRUE(isPoint(fresh(), 10, 10));
}
