// guiListBoxCtrlTest.cpp -- the list box: single and multiple selection by mouse and script, item colours, sizing, and the folder file list.
#include "guiTestSupport.h"

#include "gui/controls/guiDirectoryFileListCtrl.h"
#include "gui/controls/guiListBoxCtrl.h"
#include "platform/platformPaths.h"

#include <fstream>
#include <string>

namespace
{
   // Script callbacks write to $log and log() reads and empties it, so an expectation covers just
   // what happened since the previous log() call. A test that skips a log() call sees the older
   // entries in its next one.
   class ListBoxTest : public GuiTest
   {
   protected:
      // The extra fields are pasted into the script after the default ones, inside the object's
      // braces, so they must be complete assignments ending in a semicolon. The result is null if
      // className names a class that is not a list box.
      GuiListBoxCtrl* show(const char* className, const char* fields = "")
      {
         // A selected item adds "+index", an unselected one "-index" and a double click "D". The
         // order of the callbacks is therefore tested along with their number: a range from 1 to 4
         // reads "+1+2+3+4".
         eval((std::string("$log = \"\"; $alt = 0;"
                           "new GuiControl(Screen) { Extent = \"640 480\";"
                           "   new ") +
               className + "(List) { Extent = \"200 100\"; AltCommand = \"$alt++;\"; " + fields +
               " }; };"
               "function List::onSelect(%this, %i, %t) { $log = $log @ \"+\" @ %i; }"
               "function List::onUnSelect(%this, %i, %t) { $log = $log @ \"-\" @ %i; }"
               "function List::onDoubleClick(%this) { $log = $log @ \"D\"; }")
                 .c_str());
         canvas->setContent(control("Screen"));
         return dynamic_cast<GuiListBoxCtrl*>(control("List"));
      }
      static std::string run(const char* script) { return Con::evaluate(script, false, nullptr); }
      static std::string log()
      {
         // The text is copied before $log is emptied, so the result does not depend on the
         // variable's storage.
         std::string text = Con::getVariable("$log");
         Con::setVariable("$log", "");
         return text;
      }
      /// A press on item index with the modifiers and click count given.
      static void clickItem(GuiListBoxCtrl* list, S32 index, U8 modifier = 0, U8 clicks = 1)
      {
         GuiEvent e;
         e.modifier = modifier;
         e.mouseClickCount = clicks;
         // Aims 2 pixels below the item's top edge, so item 3 is pressed at y = 3 * item height +
         // 2. The index is not compared with the item count, which lets a test press the empty
         // area under the last item.
         e.mousePoint = list->localToGlobal(Point2I(5, index * list->getItemHeight() + 2));
         list->onMouseDown(e);
      }
      // The string is split at blanks, so an item added here is a single word. The default gives
      // six items with the indexes 0 to 5.
      static void fill(const char* items = "a b c d e f")
      {
         run((std::string("$fill = \"") + items +
              "\"; for ($i = 0; $i < getWordCount($fill); $i++) List.addItem(getWord($fill, $i));")
                .c_str());
      }
   };
}

TEST_F(ListBoxTest, SingleSelectionClicksDoubleClicksAndAltCommand)
{
   GuiListBoxCtrl* list = show("GuiListBoxCtrl", "AllowMultipleSelections = false;");
   fill();
   clickItem(list, 1);
   clickItem(list, 1);
   EXPECT_EQ(log(), "+1") << "clicking the selected item again selects nothing new";
   // Item 1 is already selected, so no "+1" comes before the "D". The count in $alt shows that the
   // two plain clicks before did not run AltCommand.
   clickItem(list, 1, 0, 2);
   EXPECT_EQ(log(), "D");
   EXPECT_EQ(Con::getIntVariable("$alt"), 1);
   // The selection moves from 1 to 3, yet the log holds no "-1": an item replaced by a plain click
   // is not reported as unselected.
   clickItem(list, 3);
   EXPECT_EQ(log(), "+3");
   EXPECT_EQ(run("return List.getSelectedItems();"), "3");
   clickItem(list, 40);
   EXPECT_EQ(log(), "") << "below the items nothing happens";
}

TEST_F(ListBoxTest, MultipleSelectionWithCtrlAndShift)
{
   GuiListBoxCtrl* list = show("GuiListBoxCtrl");
   fill();
   clickItem(list, 1);
   // Modifier 1 acts as Shift and 4, below, as Ctrl. The log still holds the plain click's "+1",
   // so the range 1 to 4 adds "+2+3+4" and does not report item 1 a second time.
   clickItem(list, 4, 1);
   EXPECT_EQ(log(), "+1+2+3+4") << "Shift selects the range from the last clicked item";
   clickItem(list, 2, 4);
   EXPECT_EQ(log(), "-2") << "Ctrl on a selected item only unselects it";
   // With several items selected, each index is followed by a blank, the last one included. With a
   // single item, as a few lines below, the index stands alone.
   EXPECT_EQ(run("return List.getSelectedItems();"), "1 3 4 ");
   EXPECT_EQ(run("return List.getSelCount();"), "3");
   clickItem(list, 0);
   EXPECT_EQ(log(), "+0");
   EXPECT_EQ(run("return List.getSelectedItems();"), "0");
   clickItem(list, 0, 0, 2);
   EXPECT_EQ(log(), "D");
}

TEST_F(ListBoxTest, DeletingTheLastClickedItemForgetsIt)
{
   GuiListBoxCtrl* list = show("GuiListBoxCtrl");
   fill("a b c d");
   clickItem(list, 2);
   run("List.deleteItem(2);");
   // The list remembers the clicked item by pointer. It has to be reset when that item is deleted,
   // or the next Shift click would start its range from an item that no longer exists.
   EXPECT_EQ(list->getLastClickedItem(), nullptr);
   log();
   // After the deletion index 2 holds "d", the former item 3. Modifier 2 is the other Shift bit.
   clickItem(list, 2, 2);
   EXPECT_EQ(log(), "+2") << "Shift with no remembered item selects just this one";
   clickItem(list, 0);
   run("List.clearItems();");
   EXPECT_EQ(list->getLastClickedItem(), nullptr);
}

TEST_F(ListBoxTest, ScriptSelectionItemsColoursAndTheirErrors)
{
   GuiListBoxCtrl* list = show("GuiListBoxCtrl");
   fill();
   EXPECT_EQ(run("return List.getSelectedItems();"), "-1");
   run("List.setCurSelRange(3);");
   EXPECT_EQ(log(), "+3+4+5") << "without stop the range runs to the last item";
   run("List.setCurSel(-1);");
   // Two results are joined here: -1 for no selected item and 0 for the count.
   EXPECT_EQ(run("return List.getSelectedItem() @ List.getSelCount();"), "-10");
   capture.clear();
   run("List.setCurSel(6);");
   EXPECT_TRUE(capture.saw("GuiListBoxCtrl::setCurSel - index out of range!"));
   // The log was last read before setCurSel(-1), so the expected text also shows that clearing the
   // selection there reported no "-3", "-4" or "-5".
   run("List.setSelected(2); List.setSelected(5); List.setSelected(2, false);");
   EXPECT_EQ(log(), "+2+5-2");

   // The search ignores case unless the second argument is true.
   EXPECT_EQ(run("return List.findItemText(\"C\");"), "2");
   EXPECT_EQ(run("return List.findItemText(\"C\", true);"), "-1");
   run("List.findItemText(\"\");");
   EXPECT_TRUE(capture.saw("GuiListBoxCtrl::findItemText - No Text Specified!"));

   // A colour needs three components, and -1 -1 -1 stands for no colour. Both calls are refused as
   // a whole, which is why the count stays at 6.
   run("List.addItem(\"two words\", \"1 0\");");
   EXPECT_TRUE(capture.saw("GuiListBoxCtrl::addItem() - Invalid number of parameters for the color!"));
   run("List.addItem(\"null\", \"-1 -1 -1\");");
   EXPECT_TRUE(capture.saw("GuiListBoxCtrl::insertItem - cannot add NULL color"));
   EXPECT_EQ(run("return List.getItemCount();"), "6");
   // A tab separates colour components just as a blank does, and a negative index inserts at the
   // front. The list is now first, A, b, c, d, e, f, red: eight items, with "red" at index 7.
   run("List.addItem(\"red\", \"1 0\t0\"); List.insertItem(\"first\", -4); List.setItemText(1, \"A\");");
   EXPECT_EQ(run("return List.getItemText(0) @ List.getItemText(1) @ List.getItemText(7);"), "firstAred");
   ASSERT_NE(list->getItem(7), nullptr);
   EXPECT_TRUE(list->getItem(7)->hasColor);
   run("List.clearItemColor(7); List.setItemColor(99, \"1 1 1\"); List.getItemText(99); List.deleteItem(99);");
   EXPECT_FALSE(list->getItem(7)->hasColor);
   EXPECT_TRUE(capture.saw("GuiListBoxCtrl::setItemColor - invalid index"));
   EXPECT_TRUE(capture.saw("GuiListBoxCtrl::getItemText - index out of range!"));
   EXPECT_TRUE(capture.saw("GuiListBoxCtrl::deleteItem - index out of range!"));

   // Deleting keeps the height until the next insertion.
   const S32 height = list->getExtent().y;
   EXPECT_EQ(height, 8 * list->getItemHeight());
   run("List.deleteItem(0); List.clearItems();");
   EXPECT_EQ(list->getExtent().y, height);
   // The insertion sizes the control anew from its single item, dropping the height kept from
   // eight.
   run("List.addItem(\"again\");");
   EXPECT_EQ(list->getExtent().y, list->getItemHeight());
}

// ---- The folder file list ------------------------------------------------------------------------

namespace
{
   class DirectoryListTest : public ListBoxTest
   {
   protected:
      void SetUp() override
      {
         // The base set-up runs before root is built from the inherited folder. The old working
         // directory must be read before the change below, since TearDown returns to it.
         ListBoxTest::SetUp();
         oldWorking = Platform::workingDirectory();
         root = folder / "work";
         // The subfolder "deeper" is there to show that folders are left out of the list.
         std::filesystem::create_directories(root / "pics" / "deeper");
         for (const char* name : {"a.png", "B.PNG", "c.txt", "with blank.png", "readme"})
            std::ofstream(root / "pics" / name) << "x";
         std::ofstream(root / "top.cs") << "x";
         Platform::changeWorkingDirectory(root.c_str());
      }
      void TearDown() override
      {
         // The working directory belongs to the whole process, so tests that run later would
         // otherwise start in this test's folder.
         Platform::changeWorkingDirectory(oldWorking.c_str());
         ListBoxTest::TearDown();
      }
      // Joins the texts in list order, so the expectations check the sorting too.
      static std::string items(GuiListBoxCtrl* list)
      {
         std::string all;
         for (S32 i = 0; i < list->getItemCount(); i++)
            all += (i ? "," : "") + std::string(list->getItem(i)->text);
         return all;
      }
      std::string oldWorking;
      std::filesystem::path root;
   };
}

TEST_F(DirectoryListTest, WakeListsTheWorkingFolderAndFiltersMatchAnyPattern)
{
   auto* list = dynamic_cast<GuiDirectoryFileListCtrl*>(show("GuiDirectoryFileListCtrl"));
   EXPECT_EQ(items(list), "top.cs");
   // Patterns are separated by tabs and ignore case, so "*.PNG" finds a.png as well as B.PNG;
   // "readme" matches neither pattern.
   EXPECT_EQ(run("return List.setPath(\"pics/\", \"*.PNG\t*.txt\");"), "1");
   EXPECT_EQ(items(list), "a.png,B.PNG,c.txt,with blank.png");
   run("List.setPath(\"/pics\");");
   EXPECT_EQ(items(list), "a.png,B.PNG,c.txt,with blank.png") << "the filter stays; a trailing '/' changes nothing";
   run("List.setFilter(\"*.txt\");");
   EXPECT_EQ(items(list), "c.txt");

   capture.clear();
   // The path names a file, so the call returns 0 and the earlier folder, filter result and items
   // stay as they were.
   EXPECT_EQ(run("return List.setPath(\"pics/readme\");"), "0");
   EXPECT_EQ(items(list), "c.txt");
   EXPECT_TRUE(capture.saw("GuiDirectoryFileListCtrl::setPath - " + (root / "pics" / "readme").string() +
                           " is not a folder."));
}

TEST_F(DirectoryListTest, SelectedFilesAndDoubleClicks)
{
   auto* list = dynamic_cast<GuiDirectoryFileListCtrl*>(show("GuiDirectoryFileListCtrl"));
   run("List.setPath(\"pics\", \"*.png\");");
   EXPECT_EQ(run("return List.getSelectedFile() @ \"|\" @ List.getSelectedFiles();"), "|");
   // The filter leaves a.png, B.PNG and "with blank.png" at 0, 1 and 2. The single-file call gives
   // the first selected name, the other joins the names with one blank.
   run("List.setSelected(0); List.setSelected(2);");
   EXPECT_EQ(run("return List.getSelectedFile();"), "a.png");
   EXPECT_EQ(run("return List.getSelectedFiles();"), "a.png with blank.png");

   run("List.setMultipleSelection(false); List.setCurSel(1);");
   // Drops what the selections above logged, so that the next expectation sees the double click
   // alone.
   log();
   clickItem(list, 1, 0, 2);
   EXPECT_EQ(log(), "DD") << "the list box and the file list both report the double click";
}
