// guiArrayCtrlTest.cpp -- the cell grid: selection, keys, mouse, double clicks, header strips, scrolling into view and drawing.
#include "guiRenderSupport.h"

#include "gui/controls/guiArrayCtrl.h"
#include "gui/controls/guiScrollCtrl.h"

namespace
{
   /// A 5 x 30 grid of 80 x 30 cells, "Grid", under a 400 x 100 parent at
   /// (0, 0) with header strips of 20 and 10 pixels.
   class GuiArrayTest : public GuiTest
   {
   protected:
      void show(const char* parentClass = "GuiControl")
      {
         eval((std::string("new GuiControl(Screen) { Extent = \"640 480\";"
                           "   new ") + parentClass + "(Holder) { Extent = \"400 100\"; willFirstRespond = false;"
                           "      new GuiArrayCtrl(Grid) { Command = \"$cmd++;\"; AltCommand = \"$alt++;\"; };"
                           "   };"
                           "};"
                           "function Grid::onSelect(%this, %c, %r) { $selected = %c SPC %r; }"
                           "function Grid::onRightMouseDown(%this, %c, %r, %p) { $right = %c SPC %r SPC %p; }")
                 .c_str());
         grid()->setHeaderDim(Point2I(20, 10));
         grid()->setSize(Point2I(5, 30));
         canvas->setContent(control("Screen"));
      }
      GuiArrayCtrl* grid() { return dynamic_cast<GuiArrayCtrl*>(control("Grid")); }
      bool pressKey(U8 code)
      {
         GuiEvent e;
         e.keyCode = code;
         return grid()->onKeyDown(e);
      }
   };
}

TEST_F(GuiArrayTest, SelectionByCallAndByKeys)
{
   show();
   GuiArrayCtrl* g = grid();
   EXPECT_EQ(g->getExtent(), Point2I(5 * 80 + 20, 30 * 30 + 10));
   EXPECT_FALSE(g->setSelectedCell(Point2I(5, 0)));
   EXPECT_EQ(g->getSelectedCell(), Point2I(-1, -1));
   EXPECT_EQ(Con::getIntVariable("$cmd"), 0);

   EXPECT_TRUE(g->setSelectedCell(Point2I(2, 3)));
   EXPECT_STREQ(Con::getVariable("$selected"), "2 3");
   EXPECT_EQ(Con::getIntVariable("$cmd"), 1);
   g->setSelectedCell(Point2I(-1, -1));

   // The page is the parent's height in cells less one: 100 / 30 - 1 = 2.
   const std::pair<U8, Point2I> keys[] = {
      {KEY_DOWN, Point2I(0, 0)},       // with no selection: the first cell
      {KEY_DOWN, Point2I(0, 1)},       {KEY_RIGHT, Point2I(1, 1)},   {KEY_PAGE_DOWN, Point2I(1, 3)},
      {KEY_END, Point2I(0, 29)},       {KEY_DOWN, Point2I(0, 29)},   {KEY_LEFT, Point2I(0, 29)},
      {KEY_PAGE_UP, Point2I(0, 27)},   {KEY_HOME, Point2I(0, 0)},    {KEY_UP, Point2I(0, 0)},
   };
   for (const auto& k : keys)
   {
      EXPECT_TRUE(pressKey(k.first));
      EXPECT_EQ(g->getSelectedCell(), k.second) << int(k.first);
   }
   EXPECT_FALSE(pressKey(KEY_TAB)) << "other keys go up the tree";
   // An empty grid ignores moves; an inactive one consumes keys.
   g->setSize(Point2I(0, 0));
   g->setSelectedCell(Point2I(0, 0));
   EXPECT_TRUE(pressKey(KEY_DOWN));
   EXPECT_EQ(g->getSelectedCell(), Point2I(-1, -1));
   g->setSize(Point2I(5, 30));
   g->setActive(false);
   EXPECT_TRUE(pressKey(KEY_DOWN));
   EXPECT_EQ(g->getSelectedCell(), Point2I(-1, -1));
}

TEST_F(GuiArrayTest, MouseSelectsHighlightsAndDoubleClicks)
{
   show();
   GuiArrayCtrl* g = grid();
   canvas->mDoubleClickTime = 100000;
   // In the header strips nothing is selected.
   mouseMove(10, 50);
   click();
   mouseMove(50, 5);
   click();
   EXPECT_EQ(g->getSelectedCell(), Point2I(-1, -1));
   EXPECT_EQ(g->getMouseOverCell(), Point2I(-1, -1));

   // Cell (1, 2) lies at 20 + 80 .. and 10 + 60 ..
   mouseMove(105, 75);
   EXPECT_EQ(g->getMouseOverCell(), Point2I(1, 2));
   click();
   EXPECT_EQ(g->getSelectedCell(), Point2I(1, 2));
   EXPECT_EQ(Con::getIntVariable("$alt"), 0);
   // The second click of a double click finds the cell selected.
   click();
   EXPECT_EQ(Con::getIntVariable("$alt"), 1);
   mouseMove(0, 300);
   EXPECT_EQ(g->getMouseOverCell(), Point2I(-1, -1));

   mouseMove(185, 45);
   click(KEY_BUTTON0 + 1);
   EXPECT_STREQ(Con::getVariable("$right"), "2 1 185 45");

   // A script that deletes the grid from its own selection callback.
   eval("function Grid::onSelect(%this, %c, %r) { %this.delete(); }");
   mouseMove(105, 75);
   click();
   EXPECT_EQ(control("Grid"), nullptr);
}

TEST_F(GuiArrayTest, SelectionIsScrolledIntoView)
{
   show("GuiScrollCtrl");
   GuiScrollCtrl* holder = dynamic_cast<GuiScrollCtrl*>(control("Holder"));
   ASSERT_NE(holder, nullptr);
   grid()->setSelectedCell(Point2I(0, 10));
   // Row 10 (300 .. 330, header strips not counted) at the bottom of the viewport.
   EXPECT_EQ(holder->getScrollOffset().y, 330 - holder->getContentExtent().y);
   grid()->setSelectedCell(Point2I(0, 1));
   EXPECT_EQ(holder->getScrollOffset().y, 30);
}

TEST_F(GuiRenderTest, CellGridDrawsCellsAndHeaderStrips)
{
   eval("new GuiControlProfile(GridProfile) { border = 1; borderColor = \"255 255 0\"; };"
        "new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiControl(Holder) { Position = \"10 10\"; Extent = \"300 100\";"
        "      new GuiArrayCtrl(Grid) { Profile = \"GridProfile\"; };"
        "   };"
        "};");
   GuiArrayCtrl* grid = dynamic_cast<GuiArrayCtrl*>(control("Grid"));
   grid->setCellSize(Point2I(40, 20));
   grid->setHeaderDim(Point2I(10, 8));
   grid->setSize(Point2I(3, 3));
   canvas->setContent(control("Screen"));
   grid->setSelectedCell(Point2I(1, 1));
   mouseMove(10 + 10 + 85, 10 + 8 + 45);   // cell (2, 2)
   glScene::Picture picture = frame();
   struct Probe
   {
      S32 x, y;
      ColorI color;
   };
   const Probe probes[] = {
      {15 + 10, 5 + 18, ColorI(0, 0, 0)},        // (0, 0): even column, even row
      {15 + 50, 5 + 18, ColorI(255, 0, 255)},    // (1, 0): odd column
      {15 + 10, 5 + 38, ColorI(0, 255, 255)},    // (0, 1): odd row
      {15 + 50, 5 + 38, ColorI(255, 0, 0)},      // (1, 1): selected
      {15 + 100, 5 + 65, ColorI(0, 0, 255)},     // (2, 2): under the mouse (not at the cursor mark)
      {12, 5 + 38, ColorI(0, 255, 0)},           // the row header strip (column 0)
      {40, 12, ColorI(255, 255, 0)},             // the column header strip in the border colour
   };
   for (const Probe& p : probes)
      EXPECT_TRUE(guiRender::sameRgb(picture.at(p.x, p.y), p.color))
         << p.x << "," << p.y << ": " << glScene::rgb(picture.at(p.x, p.y));
   glScene::expectGoldenPicture(picture, RectI(0, 0, 160, 90), glScene::goldenFile("cellGrid.png"), glScene::TextGoldenTolerance);
}
