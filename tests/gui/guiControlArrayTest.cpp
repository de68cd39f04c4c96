// guiControlArrayTest.cpp -- the fixed-column and dynamic control arrays.
#include "guiTestSupport.h"

#include "gui/controls/guiControlArrayCtrl.h"

namespace
{
   // Lays out children in the two array controls and checks the resulting rectangles. children()
   // writes the script for a row of numbered controls, a test puts that inside an array control,
   // and show() wraps the whole in a screen and makes it the canvas content. The expected bounds
   // are relative to the array, not to the screen.
   class GuiControlArrayTest : public GuiTest
   {
   protected:
      void show(const std::string& array)
      {
         eval(("new GuiControl(Screen) { Extent = \"640 480\"; " + array + "};").c_str());
         canvas->setContent(control("Screen"));
      }
      // Names run from prefix 0 upwards, so "C" with 3 gives C0, C1 and C2. The 1 x 1 MinExtent
      // keeps the usual minimum size from interfering with the cell sizes.
      static std::string children(const char* prefix, S32 count, const char* fields = "")
      {
         std::string text;
         for (S32 i = 0; i < count; i++)
            text += std::string("new GuiControl(") + prefix + std::to_string(i) + ") { MinExtent = \"1 1\"; " + fields + "};";
         return text;
      }
   };
}

TEST_F(GuiControlArrayTest, FixedColumnsWithARestColumn)
{
   show("new GuiControlArrayControl(Grid) { Extent = \"300 200\"; colCount = 2; colSizes = \"100 -1\"; colSpacing = 4;"
        "   rowSize = 20; rowSpacing = 3; " + children("C", 3) + "};");
   control("Grid")->resize(Point2I(0, 0), Point2I(300, 200));
   EXPECT_EQ(control("C0")->getBounds(), RectI(0, 0, 100, 20));
   // The column size -1 takes what is left: 300 - 100 - 4 = 196, starting at 100 + 4 = 104.
   EXPECT_EQ(control("C1")->getBounds(), RectI(104, 0, 196, 20));
   // The third child wraps to the next row, at 20 + 3 = 23.
   EXPECT_EQ(control("C2")->getBounds(), RectI(0, 23, 100, 20));
}

TEST_F(GuiControlArrayTest, DynamicCellsFillRowsAndSizeTheControl)
{
   show("new GuiDynamicCtrlArrayControl(Cells) { Extent = \"200 10\"; rowSpacing = 2;"
        "   new GuiControl(Hidden) { Position = \"5 5\"; Extent = \"9 9\"; Visible = false; };" +
        children("D", 7) + "};");
   GuiControl* cells = control("Cells");
   // Cells are 64 x 64 when the script gives no size, and 200 / 64 leaves room for three a row.
   // Hidden comes first in the tree but takes up no cell, so D2 is the third, at 2 * 64 = 128.
   EXPECT_EQ(control("D2")->getBounds(), RectI(128, 0, 64, 64));
   EXPECT_EQ(control("D3")->getBounds(), RectI(0, 66, 64, 64));
   EXPECT_EQ(control("D6")->getBounds(), RectI(0, 132, 64, 64));
   // Seven children fill three rows of 64 + 2. The spacing is counted after the last row as well,
   // giving 198 and not 196.
   EXPECT_EQ(cells->getExtent(), Point2I(200, 3 * 66));
   EXPECT_EQ(control("Hidden")->getBounds(), RectI(5, 5, 9, 9));

   // Narrower than a cell, or with no cell width at all: one child a row.
   struct Case
   {
      const char* fields;
      S32 width;
   };
   // The zero column size would make the count of columns a division by zero, and a width of 30
   // would make it 0; both have to end as one column, 7 * 66 = 462 high.
   const Case cases[] = {{"Cells.colSize = 64;", 30}, {"Cells.colSize = 0;", 200}};
   for (const Case& c : cases)
   {
      eval(c.fields);
      cells->resize(Point2I(0, 0), Point2I(c.width, 10));
      EXPECT_EQ(control("D1")->getPosition(), Point2I(0, 66)) << c.fields;
      EXPECT_EQ(cells->getExtent().y, 7 * 66) << c.fields;
   }
}
