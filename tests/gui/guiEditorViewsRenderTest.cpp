// guiEditorViewsRenderTest.cpp -- what the debugger's file view and the graph draw: breakpoint signs, the stop arrow, selections and highlights; plots of every kind.
#include "guiRenderSupport.h"

#include "gui/editor/dbgFileView.h"
#include "gui/editor/guiGraphCtrl.h"

#include <fstream>

using guiRender::anyPixel;
using guiRender::sameRgb;

namespace
{
   const ColorI Black(0, 0, 0), PlotRed(255, 0, 0), HighlightYellow(255, 255, 0);

   bool reddish(const ColorI& c) { return c.red > 150 && c.green < 100 && c.blue < 100; }
   bool dark(const ColorI& c) { return c.red < 100 && c.green < 100 && c.blue < 100; }
   bool isYellow(const ColorI& c) { return sameRgb(c, HighlightYellow); }

   class GuiEditorViewsRenderTest : public GuiRenderTest
   {
   protected:
      void SetUp() override
      {
         GuiRenderTest::SetUp();
         if (IsSkipped())
            return;
         eval("new GuiControlProfile(PaperLook) { opaque = true; fillColor = \"255 255 255\"; modal = false; };");
      }
   };
}

TEST_F(GuiEditorViewsRenderTest, FileViewShowsBreakpointsTheStopLineAndSelections)
{
   if (IsSkipped())
      return;
   std::ofstream(path("shown.cs")) << "function f(%a)\n{\n\techo(%a);\n\treturn 1;\n}\n";
   ResourceManager::get()->addResPath(folder.c_str());
   eval("new GuiControlProfile(CodeLook) { fontType = \"DejaVu Sans\"; fontSize = 14; fontColor = \"0 0 0\";"
        "   fontColorHL = \"255 0 0\"; fillColorHL = \"255 255 0\"; modal = true; };"
        "new GuiControl(Screen) { Extent = \"640 480\"; profile = PaperLook;"
        "   new DbgFileView(View) { Position = \"10 10\"; Extent = \"300 100\"; profile = CodeLook; };"
        "};");
   canvas->setContent(control("Screen"));
   auto* view = static_cast<DbgFileView*>(control("View"));
   ASSERT_TRUE(view->openFile(path("shown.cs").c_str()));
   ASSERT_EQ(view->getLines().size(), 5u);
   // Line 1 breakable, line 3 with a breakpoint and stopped on.
   eval("View.setBreakPosition(1); View.setBreakPosition(3); View.setBreak(3); View.setCurrentLine(3, true);");
   const S32 h = view->getCellSize().y;
   const Point2I origin = view->localToGlobal(Point2I(0, 0));

   glScene::Picture shot = frame();
   auto row = [&](S32 r, S32 x, S32 width) { return RectI(origin.x + x, origin.y + r * h, width, h); };
   EXPECT_TRUE(anyPixel(shot, row(0, 4, 8), dark)) << "\"-\" of a breakable line";
   EXPECT_FALSE(anyPixel(shot, row(1, 0, 44), dark)) << "nothing in the margin of other lines";
   EXPECT_TRUE(anyPixel(shot, row(2, 4, 8), reddish)) << "\"#\" of a breakpoint";
   EXPECT_TRUE(anyPixel(shot, row(2, 12, 20), reddish)) << "\"=>\" of the stop line";
   EXPECT_FALSE(anyPixel(shot, row(0, 12, 20), reddish));
   // The selected stop line: filled from 2 left of the text, its text in the highlight colour.
   EXPECT_TRUE(sameRgb(shot.at(origin.x + 42, origin.y + 2 * h + 1), HighlightYellow));
   EXPECT_FALSE(sameRgb(shot.at(origin.x + 41, origin.y + 2 * h + 1), HighlightYellow));
   EXPECT_TRUE(anyPixel(shot, row(2, 44, 60), reddish));
   EXPECT_FALSE(anyPixel(shot, row(3, 44, 60), reddish)) << "other lines in the normal colour";
   glScene::expectGoldenPicture(shot, RectI(0, 0, 140, 100), glScene::goldenFile("fileView.png"),
                                glScene::TextGoldenTolerance);

   // A found text: only its characters are filled (plus 2 pixels).
   ASSERT_TRUE(view->findString("turn"));
   shot = frame();
   const std::string& text = view->getLines()[3].text;
   GFont* font = view->getProfile()->getFont();
   const S32 left = origin.x + 44 + S32(font->measureText(reinterpret_cast<const UTF8*>(text.substr(0, 5).c_str())));
   const S32 right = origin.x + 44 + S32(font->measureText(reinterpret_cast<const UTF8*>(text.substr(0, 9).c_str()))) + 2;
   const S32 y = origin.y + 3 * h + 1;
   EXPECT_FALSE(sameRgb(shot.at(left - 1, y), HighlightYellow));
   EXPECT_TRUE(anyPixel(shot, RectI(left, y, 2, 1), isYellow));
   EXPECT_TRUE(anyPixel(shot, RectI(right - 2, y, 2, 1), isYellow));
   EXPECT_FALSE(sameRgb(shot.at(right, y), HighlightYellow));
   EXPECT_FALSE(anyPixel(shot, row(2, 42, 100), isYellow)) << "the stop line is no longer selected";
}

TEST_F(GuiEditorViewsRenderTest, GraphsPlotPointsLinesFilledAreasAndBars)
{
   if (IsSkipped())
      return;
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiGraphCtrl(Points) { Position = \"10 10\"; Extent = \"100 50\"; };"
        "   new GuiGraphCtrl(Lines) { Position = \"120 10\"; Extent = \"100 50\"; };"
        "   new GuiGraphCtrl(Areas) { Position = \"230 10\"; Extent = \"100 50\"; };"
        "   new GuiGraphCtrl(Bars) { Position = \"340 10\"; Extent = \"100 50\"; };"
        "   new GuiGraphCtrl(Wide) { Position = \"10 70\"; Extent = \"400 50\"; };"
        "};"
        "Points.setGraphType(1, \"Point\"); Areas.setGraphType(1, \"filled\"); Bars.setGraphType(1, \"BAR\");"
        "Wide.setGraphType(1, \"Filled\"); Wide.setGraphType(2, \"Bar\");"
        "for (%k = 0; %k < 40; %k++) {"
        "   %v = (%k * 7) % 11 + 1;"
        "   Points.addDatum(1, %v); Lines.addDatum(1, %v); Areas.addDatum(1, %v); Bars.addDatum(1, %v);"
        "   Wide.addDatum(1, %v); Wide.addDatum(2, 12 - %v); }"
        "Lines.addDatum(2, 3); Lines.matchScale(1, 2);");
   canvas->setContent(control("Screen"));
   const glScene::Picture shot = frame();

   // Each graph lays a half-transparent white over what is behind it (the
   // black screen here); the screen stays black around them.
   EXPECT_TRUE(sameRgb(shot.at(100, 15), ColorI(128, 128, 128)));
   EXPECT_TRUE(sameRgb(shot.at(115, 15), Black));
   // Sample i is the value added by step 39 - i; the maximum is 11, so a unit is 50 / 11.55 pixels.
   auto top = [](S32 sample) {
      const S32 value = ((39 - sample) * 7) % 11 + 1;
      return 10 + 50 - S32(F32(value) * (50.0f / (11.0f * 1.05f)));
   };
   const S32 top0 = top(0);
   // Bars run from the previous column to the sample's: sample 1 fills column 0.
   const S32 top1 = top(1);
   EXPECT_TRUE(sameRgb(shot.at(340, top1 + 1), PlotRed));
   EXPECT_TRUE(sameRgb(shot.at(340, 59), PlotRed));
   EXPECT_FALSE(sameRgb(shot.at(340, top1 - 2), PlotRed));
   // Filled areas reach down to the bottom edge; lines and points do not.
   EXPECT_TRUE(sameRgb(shot.at(231, 58), PlotRed));
   EXPECT_FALSE(sameRgb(shot.at(121, 58), PlotRed));
   EXPECT_FALSE(sameRgb(shot.at(11, 58), PlotRed));
   EXPECT_TRUE(anyPixel(shot, RectI(118, top0 - 1, 4, 3), reddish));
   EXPECT_TRUE(anyPixel(shot, RectI(8, top0 - 1, 4, 3), reddish));
   // Columns past the samples' end are not painted outside the control.
   EXPECT_TRUE(sameRgb(shot.at(412, 100), Black));
   EXPECT_TRUE(sameRgb(shot.at(600, 100), Black));
   glScene::expectGoldenPicture(shot, RectI(0, 0, 450, 130), glScene::goldenFile("graphPlots.png"));
}
