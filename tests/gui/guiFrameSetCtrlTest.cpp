// guiFrameSetCtrlTest.cpp -- the frame set: balanced and scaled grids, cells, divider drags and the script methods' errors.
#include "guiTestSupport.h"

#include "gui/controls/guiFrameSetCtrl.h"

namespace
{
   // Builds a frame set at the top left corner of a full-size screen, so mouse positions on the
   // canvas are also positions in the frame set. Children take the cells in the order they are
   // declared.
   class GuiFrameSetTest : public GuiTest
   {
   protected:
      /// A 400 x 300 frame set "Frames" with the fields and children given.
      GuiFrameSetCtrl* frames(const char* fields, const char* children)
      {
         // Fields must come before children in the text, and both need their closing semicolons,
         // because the pieces are simply joined into one script block. The joined string lives
         // until eval returns.
         eval((std::string("new GuiControl(Screen) { Extent = \"640 480\";"
                           "   new GuiFrameSetCtrl(Frames) { Extent = \"400 300\"; ") +
               fields + children + "}; };")
                 .c_str());
         canvas->setContent(control("Screen"));
         return dynamic_cast<GuiFrameSetCtrl*>(control("Frames"));
      }
      // The small MinExtent keeps the children from limiting the cell sizes that the layout tests
      // expect.
      static const char* fourCells()
      {
         return "new GuiControl(A) { MinExtent = \"8 8\"; }; new GuiControl(B) { MinExtent = \"8 8\"; };"
                "new GuiControl(C) { MinExtent = \"8 8\"; }; new GuiControl(D) { MinExtent = \"8 8\"; };";
      }
      // Carries a script value back through the global $result. Give the expression without a
      // semicolon; one is added here.
      static S32 evalInt(const char* expression)
      {
         eval((std::string("$result = ") + expression + ";").c_str());
         return Con::getIntVariable("$result");
      }
   };
}

TEST_F(GuiFrameSetTest, ResizeDividesEquallyAndCellsFillRowByRow)
{
   GuiFrameSetCtrl* f = frames("columns = \"0 100\"; rows = \"0 50\";",
                               (std::string(fourCells()) + "new GuiControl(Extra);").c_str());
   // The size is the one already set, yet this call is what divides the space: (400 - 4) / 2 = 198
   // per column, so the second starts at 198 + 4 = 202. For rows, (300 - 4) / 2 = 148 gives 152.
   // Without a resize the given offsets stay, as the script method test relies on.
   f->resize(Point2I(0, 0), Point2I(400, 300));
   EXPECT_EQ(evalInt("Frames.getColumnOffset(1)"), 202);
   EXPECT_EQ(evalInt("Frames.getRowOffset(1)"), 152);
   EXPECT_EQ(control("A")->getBounds(), RectI(0, 0, 198, 148));
   EXPECT_EQ(control("B")->getBounds(), RectI(202, 0, 198, 148));
   EXPECT_EQ(control("D")->getBounds(), RectI(202, 152, 198, 148));
   // No cell for the fifth child: out of sight.
   EXPECT_EQ(control("Extra")->getBounds(), RectI(400, 300, 64, 64));
}

// With autoBalance the columns keep their proportions instead of becoming equal. Doubling the
// width from 400 to 800 turns 100 into 200 and 300 into 600.
TEST_F(GuiFrameSetTest, AutoBalanceScalesTheOffsets)
{
   GuiFrameSetCtrl* f = frames("columns = \"0 100 300\"; autoBalance = true;", "");
   f->resize(Point2I(0, 0), Point2I(800, 300));
   EXPECT_EQ(evalInt("Frames.getColumnOffset(1)"), 200);
   EXPECT_EQ(evalInt("Frames.getColumnOffset(2)"), 600);
}

TEST_F(GuiFrameSetTest, ScriptMethodsReportBadIndexesAndOffsets)
{
   frames("columns = \"0 100 200\";", "");
   struct Case
   {
      const char* call;
      const char* error;
   };
   // An offset must stay between its neighbours: column 1 lies between 0 and 200, so -5 and 250
   // are refused. No rows are given, so row index 1 does not exist.
   const Case cases[] = {
      {"Frames.getColumnOffset(3);", "Column index out of range"},
      {"Frames.getRowOffset(-1);", "Row index out of range"},
      {"Frames.setColumnOffset(5, 10);", "Column index out of range"},
      {"Frames.setColumnOffset(1, -5);", "Invalid column offset"},
      {"Frames.setColumnOffset(1, 250);", "Invalid column offset"},
      {"Frames.setRowOffset(1, 10);", "Row index out of range"},
   };
   for (const Case& c : cases)
   {
      // Several cases expect the same message; without clearing, an earlier one would satisfy a
      // later check.
      capture.lines().clear();
      eval(c.call);
      EXPECT_TRUE(capture.saw(c.error)) << c.call;
   }
   // The refused calls have changed nothing, while 150 lies between the neighbours at 0 and 200
   // and is taken.
   EXPECT_EQ(evalInt("Frames.getColumnOffset(1)"), 100);
   eval("Frames.setColumnOffset(1, 150);");
   EXPECT_EQ(evalInt("Frames.getColumnOffset(1)"), 150);
}

TEST_F(GuiFrameSetTest, RemovingEveryColumnAndRowIsSafe)
{
   // Emptied lists were once read at index -1 (and 0) by the layout.
   GuiFrameSetCtrl* f = frames("columns = \"0 200\";", "new GuiControl(A); new GuiControl(B);");
   eval("Frames.removeColumn(); Frames.removeColumn();");
   EXPECT_EQ(evalInt("Frames.getColumnCount()"), 0);
   // With no column left there are no cells, so the child is parked at the frame set's own extent,
   // just out of view.
   EXPECT_EQ(control("A")->getPosition(), Point2I(400, 300));
   capture.lines().clear();
   // The columns are already gone, so the first call must report it; at the latest the second
   // removeRow finds no row left.
   eval("Frames.removeColumn(); Frames.removeRow(); Frames.removeRow();");
   EXPECT_TRUE(capture.saw("No columns exist to remove"));
   EXPECT_TRUE(capture.saw("No rows exist to remove"));
   // Growing the grid again places the children.
   eval("Frames.addColumn(); Frames.addRow();");
   // One column and one row make a single cell over the whole area, and the first child gets it.
   EXPECT_EQ(control("A")->getBounds(), RectI(0, 0, 400, 300));
   f->resize(Point2I(0, 0), Point2I(300, 300));
   EXPECT_EQ(control("A")->getBounds(), RectI(0, 0, 300, 300));

   // A childless set without columns: the minimum-width pass has no cell to read.
   eval("new GuiFrameSetCtrl(Empty) { Extent = \"200 200\"; }; Screen.add(Empty);"
        "Empty.removeColumn(); Empty.setRowOffset(0, 0);");
   EXPECT_EQ(evalInt("Empty.getColumnCount()"), 0);
}

// A column's offset is where its cell begins; the divider fills the 4 pixels before it. At offset
// 200 it covers 196 to 199, so a press at 197 grabs it 3 pixels left of the offset, and that
// distance is kept during the drag.
TEST_F(GuiFrameSetTest, DividersDragWithinLimitsUnlessACellIsFixed)
{
   GuiFrameSetCtrl* f = frames("columns = \"0 200\"; borderWidth = 4;",
                               "new GuiControl(A) { MinExtent = \"50 50\"; }; new GuiControl(B) { MinExtent = \"60 50\"; };");
   EXPECT_EQ(f->findHitRegion(Point2I(197, 10)), GuiFrameSetCtrl::VERTICAL_DIVIDER);
   mouseMove(197, 10);
   button(KEY_BUTTON0, InputActionMake);
   // 50 pixels to the left moves the offset from 200 to 150 and leaves the first cell 150 - 4 =
   // 146 wide.
   mouseMove(147, 10);
   EXPECT_EQ(evalInt("Frames.getColumnOffset(1)"), 150);
   EXPECT_EQ(control("A")->getExtent().x, 146);
   // The limit is 400 - 60 = 340, however far the mouse goes.
   mouseMove(395, 10);   // B keeps its 60 pixels
   EXPECT_EQ(evalInt("Frames.getColumnOffset(1)"), 340);
   mouseMove(2, 10);     // A keeps its 50, after the 4-pixel divider
   EXPECT_EQ(evalInt("Frames.getColumnOffset(1)"), 54);
   button(KEY_BUTTON0, InputActionBreak);

   // The divider now lies at 50 to 53, so the press at 51 would grab it if cell 1 were still
   // movable. The offset has to stay at 54 and no mouse lock may remain.
   eval("Frames.frameMovable(1, \"alwaysOff\");");
   mouseMove(51, 10);
   button(KEY_BUTTON0, InputActionMake);
   mouseMove(200, 10);
   button(KEY_BUTTON0, InputActionBreak);
   EXPECT_EQ(evalInt("Frames.getColumnOffset(1)"), 54);
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
}
