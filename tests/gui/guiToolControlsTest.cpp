// guiToolControlsTest.cpp -- the filter curve, graph and control class pop-up: points, dragging, samples, maxima, class lists.
#include "guiTestSupport.h"

#include "gui/editor/guiFilterCtrl.h"
#include "gui/editor/guiControlListPopUp.h"
#include "gui/editor/guiGraphCtrl.h"

#include <algorithm>
#include <strings.h>

namespace
{
   // No window is needed here: mouse events and beforeRender are passed to the controls by hand.
   class GuiToolControlsTest : public GuiTest
   {
   protected:
      static std::string run(const char* text) { return Con::evaluate((std::string("return ") + text).c_str(), false, "t.cs"); }
      // Sets just the position, in canvas coordinates; the screen's children sit at the origin
      // unless a test places them.
      static GuiEvent at(S32 x, S32 y)
      {
         GuiEvent e;
         e.mousePoint.set(x, y);
         return e;
      }
   };
}

TEST_F(GuiToolControlsTest, FilterPointsAreReadWrittenAndDragged)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\"; new GuiFilterCtrl(Filter) { Extent = \"104 104\"; }; };");
   canvas->setContent(control("Screen"));
   auto* filter = static_cast<GuiFilterCtrl*>(control("Filter"));
   // The default curve has seven points at i / 6, each written with a space after it, the last one
   // included.
   EXPECT_EQ(run("Filter.getValue();"), "0.00000 0.16667 0.33333 0.50000 0.66667 0.83333 1.00000 ");
   // 0.25 lies halfway between the points at 1/6 and 1/3, so the value is interpolated, and on
   // this straight curve it equals its position.
   EXPECT_NEAR(filter->getValue(0.25f), 0.25f, 1e-5f);

   // A list in one string and separate arguments are both accepted, and the number of values
   // becomes the number of points.
   eval("Filter.setValue(\"0 0.5 1\");");
   EXPECT_EQ(run("Filter.controlPoints;"), "3");
   eval("Filter.setValue(0.2, 0.8);");
   EXPECT_EQ(run("Filter.getValue();"), "0.20000 0.80000 ");

   // A changed point count resets the curve before the next frame.
   eval("Filter.controlPoints = 4;");
   filter->beforeRender();
   EXPECT_EQ(run("Filter.getValue();"), "0.00000 0.33333 0.66667 1.00000 ");

   // Dragging past the top gives 1, past the bottom 0; the command runs on release.
   eval("$filterDone = 0; Filter.command = \"$filterDone++;\";");
   // Four points across a width of 104 stand about 34 apart, so x 34 picks the second one, index
   // 1.
   filter->onMouseDown(at(34, 50));
   // y grows downwards: -20 is above the control and 300 far below its height of 104, and both are
   // held to the ends of the value range.
   filter->onMouseDragged(at(34, -20));
   EXPECT_FLOAT_EQ(filter->getPoints()[1], 1.0f);
   filter->onMouseDragged(at(34, 300));
   EXPECT_FLOAT_EQ(filter->getPoints()[1], 0.0f);
   filter->onMouseUp(at(34, 300));
   EXPECT_EQ(run("$filterDone;"), "1");
}

TEST_F(GuiToolControlsTest, FilterPointCountOutsideItsRangeIsBroughtInsideWithAWarning)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\"; new GuiFilterCtrl(Filter) { Extent = \"104 104\"; }; };");
   canvas->setContent(control("Screen"));
   auto* filter = static_cast<GuiFilterCtrl*>(control("Filter"));
   // Collects the console lines that mention controlPoints. They are joined together, so a warning
   // given twice would not match the single expected text.
   auto warnings = [&] {
      std::string text;
      for (const auto& line : capture.lines())
         if (line.text.find("controlPoints") != std::string::npos)
            text += line.text;
      return text;
   };
   // Counts are kept as text because they go into the script and are compared with its answers.
   // 512 and 2 lie inside the range and must pass without a warning.
   const struct
   {
      const char* count;
      const char* used;
   } cases[] = {
      {"1000000000", "512"},   // used to stall the frame and grow memory without end
      {"100000", "512"},
      {"512", "512"},
      {"-3", "0"},
      {"2", "2"},
   };
   for (const auto& c : cases)
   {
      capture.lines().clear();
      eval((std::string("Filter.controlPoints = ") + c.count + ";").c_str());
      // Rebuilds the curve for the new count and writes the count actually used back to the field,
      // which the next two checks compare.
      filter->beforeRender();
      EXPECT_EQ(run("Filter.controlPoints;"), c.used) << c.count;
      EXPECT_EQ(std::to_string(filter->getPoints().size()), c.used) << c.count;
      // Wrapping the first operand in std::string makes == compare the characters; two plain char
      // pointers would be compared by address.
      const std::string expected = std::string(c.count) == c.used
                                      ? ""
                                      : std::string("GuiFilterCtrl::identity() - controlPoints ") + c.count +
                                           " is outside 0..512; using " + c.used + ".";
      EXPECT_EQ(warnings(), expected);
      // The field now matches the curve: the next frame leaves both alone and says nothing.
      capture.lines().clear();
      filter->beforeRender();
      EXPECT_EQ(warnings(), "") << c.count;
   }
   eval("Filter.controlPoints = 700; Filter.identity();");
   EXPECT_EQ(filter->getPoints().size(), 512u) << "the script method keeps the same bound";
}

TEST_F(GuiToolControlsTest, GraphSamplesKeepTheirMaximaAndRefuseBadPlots)
{
   eval("new GuiGraphCtrl(Graph) { Extent = \"100 50\"; };");
   auto* graph = static_cast<GuiGraphCtrl*>(control("Graph"));
   eval("Graph.addDatum(0, 5); Graph.addDatum(1, 3);");
   EXPECT_FLOAT_EQ(graph->getMax(0), 5.0f);
   // Sample 0 is the newest. Slots not filled yet read as 0, as sample 1 shows here.
   EXPECT_EQ(run("Graph.getDatum(0, 0);"), "5");
   EXPECT_EQ(run("Graph.getDatum(0, 1);"), "0");
   for (S32 i = 0; i < 200; ++i)
      graph->addDatum(0, 1.0f);
   // Only 200 are kept: the 5 has gone.
   EXPECT_EQ(run("Graph.getDatum(0, 199);"), "1");

   eval("Graph.matchScale(0, 6);");
   EXPECT_TRUE(capture.saw("Invalid plotID."));
   // The refused call left the maximum of plot 1 alone.
   EXPECT_FLOAT_EQ(graph->getMax(1), 3.0f);
   eval("Graph.matchScale(0, 1);");
   // Plot 1 takes over the maximum of plot 0. That is still 5 although the sample itself has
   // dropped out, so a maximum does not shrink with the data.
   EXPECT_FLOAT_EQ(graph->getMax(1), 5.0f);

   // Valid samples are 0 to 199. A bad sample and a bad plot both answer -1, so the number alone
   // does not tell them from a stored -1.
   EXPECT_EQ(run("Graph.getDatum(0, 200);"), "-1");
   EXPECT_TRUE(capture.saw("Invalid sample."));
   EXPECT_EQ(run("Graph.getDatum(-1, 0);"), "-1");

   eval("Graph.setGraphType(2, \"bar\"); Graph.setGraphType(3, \"pie\");");
   EXPECT_EQ(graph->getGraphType(2), GuiGraphCtrl::Bar);
   // An unknown type name ends up as the polyline.
   EXPECT_EQ(graph->getGraphType(3), GuiGraphCtrl::Polyline);

   eval("$load = 7; Graph.addAutoPlot(2, \"$load\", 100);");
   // Adding the automatic plot has set the watched variable to 0, replacing the 7.
   EXPECT_EQ(run("$load;"), "0");
}

TEST_F(GuiToolControlsTest, ClassPopUpListsCreatableControlsSorted)
{
   eval("new GuiControlListPopUp(Classes);");
   auto* popUp = static_cast<GuiPopUpMenuCtrl*>(control("Classes"));
   // Copies the names into strings, so that the search and the order check compare text and not
   // pointers.
   std::vector<std::string> names;
   for (S32 i = 0; i < popUp->getEntryCount(); ++i)
      names.push_back(popUp->getEntry(i).buf);
   auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
   EXPECT_TRUE(has("GuiControl"));
   EXPECT_TRUE(has("GuiEditCtrl"));
   EXPECT_TRUE(has("GuiMenuBar"));
   // The list is a selection: the canvas and the input control are left out, and so is the profile
   // class.
   EXPECT_FALSE(has("GuiCanvas"));
   EXPECT_FALSE(has("GuiInputCtrl"));
   EXPECT_FALSE(has("GuiControlProfile"));
   // The order ignores case. The comparison must be strict, as std::is_sorted requires, so equal
   // names answer false.
   EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return strcasecmp(a.c_str(), b.c_str()) < 0;
   }));
}
