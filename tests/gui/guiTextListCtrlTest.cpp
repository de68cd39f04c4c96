// guiTextListCtrlTest.cpp -- the text list: rows by id, selection callbacks, active flags, sorting, keys and column widths.
#include "guiTestSupport.h"

#include "gui/controls/guiTextListCtrl.h"

namespace
{
   // The script callbacks and commands leave their traces in global variables, which the tests
   // read back to see what ran and with which arguments.
   class GuiTextListTest : public GuiTest
   {
   protected:
      // The callbacks are functions in the namespace List, so they reach the control through its
      // name. The globals are reset here, before the list exists.
      GuiTextListCtrl* show(const char* fields = "")
      {
         eval((std::string("$cmd = 0; $alt = 0; $selected = \"\"; $deleted = \"\";"
                           "new GuiControl(Screen) { Extent = \"640 480\";"
                           "   new GuiTextListCtrl(List) { Command = \"$cmd++;\"; AltCommand = \"$alt++;\"; ") +
               fields + " }; };"
                        "function List::onSelect(%this, %id, %text) { $selected = %id @ \":\" @ %text; }"
                        "function List::onDeleteKey(%this, %id) { $deleted = %id; }")
                 .c_str());
         canvas->setContent(control("Screen"));
         return dynamic_cast<GuiTextListCtrl*>(control("List"));
      }
      // Gives the script's return value as text, so a script whose result matters needs its own
      // return statement.
      static std::string run(const char* script) { return Con::evaluate(script, false, nullptr); }
      // Joins the row texts with commas in list order, so a single comparison checks content and
      // order together.
      std::string rows(GuiTextListCtrl* list)
      {
         std::string all;
         for (S32 i = 0; i < list->getRowCount(); i++)
            all += (i ? "," : "") + list->getEntry(i).text;
         return all;
      }
      bool press(GuiTextListCtrl* list, U8 code)
      {
         GuiEvent e;
         e.keyCode = code;
         return list->onKeyDown(e);
      }
   };
}

TEST_F(GuiTextListTest, RowsByIdAndIndexWithTheDocumentedAnswersForUnknownOnes)
{
   GuiTextListCtrl* list = show();
   EXPECT_EQ(run("return List.addRow(10, \"ten\");"), "0");
   EXPECT_EQ(run("return List.addRow(20, \"twenty\");"), "1");
   // The third argument is the index to insert at. "five" goes to index 0, yet the answer is 2:
   // addRow returns the index of the last row, not the place of the new one.
   EXPECT_EQ(run("return List.addRow(5, \"five\", 0);"), "2");
   EXPECT_EQ(run("return List.addRow(30, \"thirty\", 99);"), "3") << "an index past the end appends";
   EXPECT_EQ(rows(list), "five,ten,twenty,thirty");
   // The size is in cells: one column by four rows.
   EXPECT_EQ(list->getSize(), Point2I(1, 4));

   EXPECT_EQ(run("return List.getRowTextById(20);"), "twenty");
   EXPECT_EQ(run("return List.getRowTextById(99);"), "");
   // Four rows have the indices 0 to 3, so 4 is the first one past the end.
   EXPECT_EQ(run("return List.getRowId(4);"), "-1");
   EXPECT_EQ(run("return List.getRowText(-1);"), "");
   EXPECT_EQ(run("return List.getRowNumById(99);"), "-1");
   // The text search ignores case.
   EXPECT_EQ(run("return List.findTextIndex(\"TWENTY\");"), "2");
   EXPECT_EQ(run("return List.isRowActive(99);"), "0");
   // setRowById appends a row for the unknown id 40 but changes id 10 in place. Removing an
   // unknown id or index leaves the list as it was.
   run("List.setRowById(40, \"forty\"); List.setRowById(10, \"TEN\"); List.removeRowById(99); List.removeRow(17);");
   EXPECT_EQ(rows(list), "five,TEN,twenty,thirty,forty");

   // Selecting runs onSelect(id, text) and the command; removing a row clears it.
   run("List.setSelectedById(20);");
   EXPECT_STREQ(Con::getVariable("$selected"), "20:twenty");
   EXPECT_EQ(Con::getIntVariable("$cmd"), 1);
   EXPECT_EQ(run("return List.getSelectedId();"), "20");
   // The removed row is not the selected one, id 20; the selection is cleared all the same.
   run("List.removeRowById(5);");
   EXPECT_EQ(run("return List.getSelectedRow();"), "-1");

   // Making the selected row inactive clears the selection.
   run("List.setSelectedRow(0); List.setRowActive(10, false);");
   // With id 5 gone, index 0 holds id 10, so the row made inactive is the one just selected.
   EXPECT_EQ(list->getSelectedRow(), -1);
   EXPECT_EQ(run("return List.isRowActive(10);"), "0");

   list->setValue("thirty");
   EXPECT_STREQ(list->getValue(), "thirty");
   run("List.clear();");
   EXPECT_EQ(run("return List.rowCount();"), "0");
   EXPECT_EQ(list->getSize(), Point2I(1, 0));
}

TEST_F(GuiTextListTest, SortingAsTextAndAsNumbersByColumn)
{
   GuiTextListCtrl* list = show();
   // Tabs separate the columns. "c" has no column 1, and "b" and "B" differ only in case.
   run("List.addRow(1, \"b\t10\"); List.addRow(2, \"a\t9\"); List.addRow(3, \"c\"); List.addRow(4, \"B\t-2.5\");");
   run("List.sort(1);");
   EXPECT_EQ(rows(list).substr(0, 2), "c,") << "a row without the column sorts as empty text, first";
   run("List.sortNumerical(1);");
   // A missing column counts as 0 and so falls between -2.5 and 9. As text, "10" would come before
   // "9".
   EXPECT_EQ(rows(list), "B\t-2.5,c,a\t9,b\t10");
   run("List.sortNumerical(1, false);");
   EXPECT_EQ(rows(list), "b\t10,a\t9,c,B\t-2.5");
   run("List.sort(0, \"false\");");
   // Descending by the first column puts "c" on top. Only that row is checked, which leaves the
   // order of "b" and "B" open.
   EXPECT_EQ(rows(list).substr(0, 2), "c,");
}

TEST_F(GuiTextListTest, KeysMoveTheRowIndexWithoutCallbacks)
{
   GuiTextListCtrl* list = show();
   run("List.addRow(7, \"seven\"); List.addRow(8, \"eight\"); List.addRow(9, \"nine\");");
   // Each pair is a key and the row expected after it, continuing from the row before. Right acts
   // like Down and Left like Up, and at either end the row stays put: Down after End remains on 2.
   const std::pair<U8, S32> moves[] = {
      {KEY_DOWN, 0}, {KEY_RIGHT, 1}, {KEY_END, 2}, {KEY_DOWN, 2}, {KEY_UP, 1}, {KEY_HOME, 0}, {KEY_LEFT, 0},
   };
   for (const auto& [code, row] : moves)
   {
      EXPECT_TRUE(press(list, code));
      EXPECT_EQ(list->getSelectedCell().y, row) << int(code);
   }
   EXPECT_STREQ(Con::getVariable("$selected"), "");
   EXPECT_EQ(Con::getIntVariable("$cmd"), 0);
   run("List.setSelectedRow(2);");
   press(list, KEY_DELETE);
   // The callback receives the row's id, 9, and not its index, 2.
   EXPECT_STREQ(Con::getVariable("$deleted"), "9");
   press(list, KEY_RETURN);
   // Return runs the AltCommand; the plain Command is counted separately in $cmd.
   EXPECT_EQ(Con::getIntVariable("$alt"), 1);
   list->setActive(false);
   EXPECT_TRUE(press(list, KEY_TAB)) << "an inactive list swallows keys";
}

TEST_F(GuiTextListTest, CellWidthCountsOnlyShownColumns)
{
   // A column's number is its x offset, and -1 hides it. The long run of W sits in the hidden
   // column, so the width would be far larger if it were measured.
   GuiTextListCtrl* list = show("columns = \"0 -1 80\"; fitParentWidth = false;");
   GFont* font = list->getProfile()->getFont();
   ASSERT_NE(font, nullptr);
   list->addEntry(1, "ab\tWWWWWWWWWWWWWWWWWWWWWWWW\tcd");
   // The third column starts at 80 and reaches furthest right, so the width is 80 plus the width
   // of "cd" plus 8 of padding.
   EXPECT_EQ(list->getCellSize().x, S32(font->measureText("cd")) + 80 + 8);
   EXPECT_EQ(list->getCellSize().y, font->getHeight() + 2);

   eval("List.columns = \"0\";");
   // With a single column left, the text after the tab has no column to appear in and adds nothing
   // to the width.
   list->setEntry(1, "abc\tWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
   EXPECT_EQ(list->getCellSize().x, S32(font->measureText("abc")) + 8);
}
