// guiTreeViewCtrlTest.cpp -- the tree view: items by id, mirrored sets, selection, deletion, mouse, keys and drag and drop.
#include "guiTestSupport.h"

#include "console/objects/simSet.h"
#include "gui/controls/guiTreeViewCtrl.h"

namespace
{
   // Drives a tree view through console script and direct calls to its event handlers, then
   // compares visible rows, selection, printed errors, callbacks and the members of mirrored sets.
   // A test gets its tree from show(), whose script callbacks append to the shared variable $log,
   // so the order of events can be checked as one string. Reading the log empties it. After
   // expanding items from script, the tests call buildVisibleTree before they look at the rows,
   // because rows are addressed by their place in the visible list.
   class GuiTreeViewTest : public GuiTest
   {
   protected:
      /// A tree in a scroll control on the canvas; rows 20 pixels high from y 0.
      GuiTreeViewCtrl* show(const char* fields = "")
      {
         // The fields text is spliced into the tree's own block, so it must consist of whole
         // statements ending in semicolons. Each callback adds a word and a space, giving for
         // example "unselect1 select2 ".
         eval((std::string("$log = \"\";"
                           "new GuiControl(Screen) { Extent = \"640 480\";"
                           "   new GuiScrollCtrl(Scroll) { Extent = \"400 400\";"
                           "      new GuiTreeViewCtrl(Tree) { Profile = FocusProfile; ") +
               fields + " }; }; };"
                        "function Tree::onSelect(%this, %id) { $log = $log @ \"select\" @ %id @ \" \"; }"
                        "function Tree::onUnSelect(%this, %id) { $log = $log @ \"unselect\" @ %id @ \" \"; }"
                        "function Tree::onKeyDown(%this, %mod, %key) { $log = $log @ \"key\" @ %key @ \" \"; }"
                        "function Tree::onDefineIcons(%this) { return true; }")
                 .c_str());
         canvas->setContent(control("Screen"));
         return dynamic_cast<GuiTreeViewCtrl*>(control("Tree"));
      }
      static std::string run(const std::string& script) { return Con::evaluate(script.c_str(), false, nullptr); }
      /// Some printed line holds the text.
      static bool printed(const std::string& text)
      {
         // Matches a substring in everything captured so far, so tests clear the lines first where
         // an earlier message could satisfy the check.
         for (const auto& line : ConsoleCapture::lines())
            if (line.text.find(text) != std::string::npos)
               return true;
         return false;
      }
      static std::string log()
      {
         // The text is copied out before the variable is emptied, so a second call returns only
         // what was logged in between.
         std::string text = Con::getVariable("$log");
         Con::setVariable("$log", "");
         return text;
      }
      /// Ids of the visible rows, "id,id,...".
      static std::string rows(GuiTreeViewCtrl* tree)
      {
         std::string all;
         // Inspector items are listed by their display text, plain items by their stored text.
         for (GuiTreeViewCtrl::Item* item : tree->getVisibleItems())
            all += (all.empty() ? "" : ",") + (item->isInspectorData() ? item->displayText() : item->text);
         return all;
      }
      /// Member names of a set, "a,b,...".
      static std::string members(const char* setName)
      {
         SimSet* set = nullptr;
         // A missing set gives "?", which keeps it apart from an existing set without members,
         // which gives an empty string. Unnamed members appear as "-".
         if (!Sim::findObject(setName, set))
            return "?";
         std::string all;
         for (SimObject* member : *set)
            all += (all.empty() ? "" : ",") + std::string(member->getName() ? member->getName() : "-");
         return all;
      }
      // Hands a built event straight to the given handler, without going through the canvas. With
      // the default dy the point lies in the middle of the row: row 3 gives y = 3 * 20 + 10 = 70
      // in the tree's coordinates.
      void mouse(GuiTreeViewCtrl* tree, S32 row, void (GuiTreeViewCtrl::*handler)(const GuiEvent&),
                 U8 modifier = 0, S32 dy = 10, S32 x = 40)
      {
         GuiEvent e;
         // Events carry global positions, so the tree-local point is converted first.
         e.mousePoint = tree->localToGlobal(Point2I(x, row * 20 + dy));
         e.modifier = modifier;
         e.mouseClickCount = 1;
         (tree->*handler)(e);
      }
      bool press(GuiTreeViewCtrl* tree, U8 code, U8 modifier = 0)
      {
         GuiEvent e;
         e.keyCode = code;
         e.modifier = modifier;
         return tree->onKeyDown(e);
      }
   };
}

// Ids count up from 1 in order of insertion, and 0 serves both as the parent of root items and as
// the failure result. The tree built here is a(1) > b(2) > c(3), with d(4) as a second root; the
// later checks rely on these numbers.
TEST_F(GuiTreeViewTest, PlainItemsLinksErrorsAndIdReuse)
{
   GuiTreeViewCtrl* tree = show();
   EXPECT_EQ(run("return Tree.insertItem(0, \"a\", \"va\");"), "1");
   EXPECT_EQ(run("return Tree.insertItem(1, \"b\");"), "2");
   EXPECT_EQ(run("return Tree.insertItem(2, \"c\", \"vc\");"), "3");
   EXPECT_EQ(run("return Tree.insertItem(0, \"d\");"), "4");
   EXPECT_EQ(rows(tree), "a,d") << "children of a collapsed item are not rows";

   // Drops earlier output so that the messages below must come from the calls that follow.
   capture.lines().clear();
   EXPECT_EQ(run("return Tree.insertItem(-1, \"x\");"), "0");
   EXPECT_EQ(run("return Tree.insertItem(99, \"x\");"), "0");
   EXPECT_TRUE(printed("GuiTreeViewCtrl::insertItem: invalid parent id!"));
   EXPECT_EQ(run("return Tree.getChild(77);"), "0");
   EXPECT_TRUE(printed("GuiTreeViewCtrl::getChild: invalid item id!"));
   EXPECT_EQ(run("return Tree.editItem(77, \"t\", \"v\");"), "0");
   EXPECT_TRUE(printed("GuiTreeViewCtrl::editItem: invalid item id!"));
   // Item 4 is the last root and item 1 the first, so neither has a sibling to change places with.
   run("Tree.moveItemDown(4);");
   EXPECT_TRUE(printed("GuiTreeViewCtrl::moveItemDown: no next sibling?"));
   run("Tree.moveItemUp(1);");
   EXPECT_TRUE(printed("GuiTreeViewCtrl::moveItemUp: Unable to move item up, bad data!"));
   EXPECT_EQ(run("return Tree.getTextToRoot(3);"), "");
   EXPECT_TRUE(printed("GuiTreeViewCtrl::getTextToRoot - Invalid number of arguments!"));

   EXPECT_EQ(run("return Tree.getTextToRoot(3, \"/\");"), "a/b/c");
   // The four digits are separate answers run together: the parent of 3 is 2, the next sibling of
   // 1 is 4, the previous sibling of 4 is 1, and the first root is 1.
   EXPECT_EQ(run("return Tree.getItemValue(3) @ \"|\" @ Tree.getParent(3) @ Tree.getNextSibling(1) @ "
                 "Tree.getPrevSibling(4) @ Tree.getFirstRootItem();"),
             "vc|2411");
   // "30" is 3 for "c" followed by 0 for "C": the name search respects case.
   EXPECT_EQ(run("return Tree.findItemByName(\"c\") @ Tree.findItemByName(\"C\");"), "30");

   // Expanding a deep item opens every ancestor.
   EXPECT_EQ(run("return Tree.expandItem(3);"), "1");
   run("Tree.buildVisibleTree(false);");
   EXPECT_EQ(rows(tree), "a,b,c,d");

   // Removed ids are reused, newest-freed first; the count follows.
   EXPECT_EQ(run("return Tree.removeItem(2);"), "1");
   EXPECT_EQ(run("return Tree.getItemCount();"), "2");
   EXPECT_EQ(rows(tree), "a,d");
   EXPECT_EQ(run("return Tree.insertItem(0, \"e\");"), "2");
   EXPECT_EQ(run("return Tree.insertItem(0, \"f\");"), "3");
   EXPECT_EQ(run("return Tree.insertItem(0, \"g\");"), "5");
   EXPECT_EQ(run("return Tree.removeItem(77);"), "0");
}

TEST_F(GuiTreeViewTest, IdsStopAtTheSixteenBitLimitAndNoLiveIdIsGivenTwice)
{
   GuiTreeViewCtrl* tree = show();
   S32 parent = 0;
   // Every 200th item is a root and the parent of the 199 that follow, so the items spread over
   // many branches. The assert stops at the first id that is not i + 1.
   for (S32 i = 0; i < GuiTreeViewCtrl::MaxItems; i++)
   {
      const S32 id = tree->insertItem(i % 200 == 0 ? 0 : parent, "n");
      ASSERT_EQ(id, i + 1);
      if (i % 200 == 0)
         parent = id;
   }
   capture.lines().clear();
   EXPECT_EQ(tree->insertItem(0, "one too many"), 0);
   EXPECT_TRUE(printed("no more can be added"));
   EXPECT_EQ(tree->getItemCount(), GuiTreeViewCtrl::MaxItems);
   EXPECT_EQ(tree->getItem(GuiTreeViewCtrl::MaxItems)->text, "n");

   // A freed slot is the one place a new item may go.
   ASSERT_TRUE(tree->removeItem(GuiTreeViewCtrl::MaxItems));
   // With the tree full again after this insert, the new item can only have received the id just
   // freed.
   EXPECT_EQ(tree->insertItem(0, "again"), GuiTreeViewCtrl::MaxItems);
   EXPECT_EQ(tree->getItem(1)->text, "n") << "the first item is still itself";
}

TEST_F(GuiTreeViewTest, OpenMirrorsASetAndPrunesDeletedObjects)
{
   eval("new SimGroup(World) { new ScriptObject(Rock); new SimGroup(Camp) { new ScriptObject(Tent); };"
        "   new ScriptObject() { internalName = \"anon\"; }; };");
   GuiTreeViewCtrl* tree = show();
   run("Tree.open(World);");
   ASSERT_EQ(tree->getVisibleItems().size(), 1u) << "a closed group shows one row";
   const std::string world = run("return World.getId();");
   EXPECT_EQ(rows(tree), world + ": SimGroup - World");

   EXPECT_EQ(run("return Tree.expandItem(1);"), "1");
   run("Tree.buildVisibleTree(false);");
   // The rows are World, Rock, Camp and the unnamed object, which puts Camp at index 2. Tent is
   // not among them while Camp is closed.
   ASSERT_EQ(tree->getVisibleItems().size(), 4u);
   GuiTreeViewCtrl::Item* camp = tree->getVisibleItems()[2];
   EXPECT_TRUE(camp->isParent()) << "a member set is an expandable parent";
   EXPECT_EQ(camp->child, nullptr) << "its children are made when it opens";
   EXPECT_NE(tree->getVisibleItems()[3]->displayText().find("ScriptObject [anon]"), std::string::npos);
   EXPECT_EQ(run("return Tree.getItemValue(" + std::to_string(camp->id) + ");"),
             run("return Camp.getId();"));

   // Inspector items refuse edits.
   capture.lines().clear();
   EXPECT_EQ(run("return Tree.editItem(" + std::to_string(camp->id) + ", \"x\", \"y\");"), "0");
   EXPECT_TRUE(printed("is inspector data and may not be modified!"));

   // An object deleted elsewhere leaves the tree at the next build.
   run("Tree.expandItem(Tree.findItemByObjectId(Camp.getId())); Tree.buildVisibleTree(false);");
   // Opening Camp adds Tent as the fifth row; deleting Rock then brings the count back to four.
   ASSERT_EQ(tree->getVisibleItems().size(), 5u);
   run("Rock.delete(); Tree.buildVisibleTree(false);");
   EXPECT_EQ(tree->getVisibleItems().size(), 4u);
   // This lookup reports a miss as -1, whereas findItemByName gives 0.
   EXPECT_EQ(run("return Tree.findItemByObjectId(Rock);"), "-1");

   // Removing an inspector item deletes its object; clear keeps them.
   run("Tree.removeItem(Tree.findItemByObjectId(Camp.getId()));");
   EXPECT_EQ(run("return isObject(Camp);"), "0");
   run("Tree.clear();");
   // "01" reads as no items left, and World still an object.
   EXPECT_EQ(run("return Tree.getItemCount() @ isObject(World);"), "01");

   // A name that is no set mirrors nothing.
   run("Tree.open(NoSuchThing);");
   EXPECT_EQ(tree->getItemCount(), 0);
}

TEST_F(GuiTreeViewTest, SelectionCallbacksPendingIdsAndSingleSelection)
{
   GuiTreeViewCtrl* tree = show();
   run("Tree.insertItem(0, \"a\"); Tree.insertItem(0, \"b\"); Tree.insertItem(1, \"a1\");");
   EXPECT_EQ(run("return Tree.getSelectedItemList();"), "");
   EXPECT_EQ(run("return Tree.selectItem(2);"), "1");
   EXPECT_EQ(log(), "select2 ");
   run("Tree.addSelection(1);");
   // The list shows 1 before 2 although 2 was selected first, so it does not follow the order of
   // selection.
   EXPECT_EQ(run("return Tree.getSelectedItemsCount() @ \":\" @ Tree.getSelectedItemList();"), "2:1 2 ");

   // An id whose item does not exist yet is selected once the item appears.
   EXPECT_EQ(run("return Tree.selectItem(4);"), "0");
   run("Tree.insertItem(0, \"c\");");
   EXPECT_TRUE(tree->getItem(4)->isSelected());

   run("Tree.clearSelection();");
   EXPECT_EQ(run("return Tree.getSelectedItemsCount() @ Tree.getSelectedItemList();"), "0");
   log();

   tree->mMultipleSelections = false;
   // With multiple selection off, adding 2 pushes out 1 instead of joining it.
   run("Tree.addSelection(1); Tree.addSelection(2);");
   EXPECT_EQ(run("return Tree.getSelectedItemsCount() @ \":\" @ Tree.getSelectedItemList();"), "1:2 ");
   EXPECT_FALSE(tree->getItem(1)->isSelected());
   run("Tree.removeSelection(2);");
   EXPECT_EQ(run("return Tree.getSelectedItemsCount();"), "0");
}

TEST_F(GuiTreeViewTest, DeleteSelectionRemovesOnlyTheObjectsItsItemsStandFor)
{
   GuiTreeViewCtrl* tree = show();
   eval("new ScriptObject(Bystander);");
   const S32 bystander = S32(Sim::findObject("Bystander")->getId());
   // Plain items up to the bystander's id: item ids and object ids overlap.
   for (S32 i = 1; i <= bystander; i++)
      ASSERT_EQ(tree->insertItem(0, "row"), i);
   tree->setItemSelected(bystander, true);
   // No selected item is left, but the remembered number is also the id of a live object. Deleting
   // by that number alone would destroy the bystander.
   tree->removeItem(bystander);   // the selected id stays remembered
   ASSERT_EQ(tree->getSelectedItems().size(), 0u);
   run("Tree.deleteSelection();");
   EXPECT_NE(Sim::findObject("Bystander"), nullptr) << "an item id is no object id";
   EXPECT_EQ(run("return Tree.getSelectedItemList();"), "");

   // Selected inspector items below a root go, with their objects; roots stay.
   eval("new SimGroup(Box) { new ScriptObject(Apple); new ScriptObject(Pear); };");
   // Apple is selected by its object id, while 1 is the item id of the root Box. Both are in the
   // selection when it is deleted.
   run("Tree.open(Box); Tree.expandItem(1); Tree.buildVisibleTree(false);"
       "Tree.selectItem(Apple.getId()); Tree.addSelection(1);");
   run("Tree.deleteSelection();");
   // "011": Apple is gone, Pear was not selected, and Box stays because it is the root.
   EXPECT_EQ(run("return isObject(Apple) @ isObject(Pear) @ isObject(Box);"), "011");
   EXPECT_EQ(members("Box"), "Pear");
}

TEST_F(GuiTreeViewTest, MouseSelectsWithCtrlAndShiftAndExpandsOnTheImage)
{
   GuiTreeViewCtrl* tree = show();
   // r0 to r4 get ids 1 to 5, so row n holds id n + 1 as long as r0 stays closed and hides its
   // child, id 6.
   run("for ($i = 0; $i < 5; $i++) Tree.insertItem(0, \"r\" @ $i); Tree.insertItem(1, \"child\");");
   mouse(tree, 1, &GuiTreeViewCtrl::onMouseDown);
   EXPECT_EQ(log(), "select2 ");
   mouse(tree, 3, &GuiTreeViewCtrl::onMouseDown, SI_LCTRL);
   // A second Ctrl click on row 1 takes item 2 out again, leaving only item 4.
   mouse(tree, 1, &GuiTreeViewCtrl::onMouseDown, SI_LCTRL);
   EXPECT_EQ(run("return Tree.getSelectedItemList();"), "4 ");
   // Shift extends from the most recently added item.
   mouse(tree, 0, &GuiTreeViewCtrl::onMouseDown, SI_LSHIFT);
   // The range runs from item 4 on row 3 up to row 0, four rows in all.
   EXPECT_EQ(tree->getSelectedItems().size(), 4u);
   // A plain click on an unselected row replaces the selection.
   mouse(tree, 4, &GuiTreeViewCtrl::onMouseDown);
   // Getting id 5 also shows that the Shift click left r0 closed; with the child visible, row 4
   // would be r3, id 4.
   EXPECT_EQ(run("return Tree.getSelectedItemList();"), "5 ");
   // With fullRowSelect a click anywhere on a parent's row opens it.
   tree->mFullRowSelect = true;
   mouse(tree, 0, &GuiTreeViewCtrl::onMouseDown);
   EXPECT_EQ(rows(tree), "r0,child,r1,r2,r3,r4");
}

TEST_F(GuiTreeViewTest, KeysNavigateAndReportUnmodifiedKeys)
{
   GuiTreeViewCtrl* tree = show();
   run("Tree.insertItem(0, \"a\"); Tree.insertItem(1, \"a1\"); Tree.insertItem(1, \"a2\"); Tree.insertItem(0, \"b\");"
       "Tree.selectItem(1);");
   // Discards the "select1" entry from the setup, so the log starts with the first key.
   log();
   EXPECT_TRUE(press(tree, KEY_RIGHT));   // expands
   EXPECT_EQ(rows(tree), "a,a1,a2,b");
   EXPECT_TRUE(press(tree, KEY_DOWN));
   EXPECT_EQ(run("return Tree.getSelectedItemList();"), "2 ");
   press(tree, KEY_DOWN);
   press(tree, KEY_DOWN);
   EXPECT_EQ(run("return Tree.getSelectedItemList();"), "4 ");
   press(tree, KEY_UP);
   EXPECT_EQ(run("return Tree.getSelectedItemList();"), "3 ") << "up reaches the deepest last visible row";
   // a2 has no children to close, so Left moves the selection to its parent, item 1.
   press(tree, KEY_LEFT);
   EXPECT_EQ(run("return Tree.getSelectedItemList();"), "1 ");
   // Spells out the expected order for a key that moves the selection: the key is reported first,
   // then the old item is unselected, then the new one selected.
   const auto step = [](U8 key, S32 from, S32 to) {
      return "key" + std::to_string(key) + " unselect" + std::to_string(from) + " select" + std::to_string(to) + " ";
   };
   // The first Right only opens item 1 and leaves it selected, so it logs a key without a
   // selection change.
   EXPECT_EQ(log(), "key" + std::to_string(KEY_RIGHT) + " " + step(KEY_DOWN, 1, 2) + step(KEY_DOWN, 2, 3) +
                       step(KEY_DOWN, 3, 4) + step(KEY_UP, 4, 3) + step(KEY_LEFT, 3, 1));
   press(tree, KEY_LEFT, SI_LSHIFT);
   EXPECT_EQ(log(), "") << "keys with modifiers are not reported";
}

TEST_F(GuiTreeViewTest, AltArrowsAndDropsMoveObjectsBetweenSets)
{
   eval("new SimGroup(Level) { new SimGroup(Left) { new ScriptObject(One); new ScriptObject(Two); };"
        "   new SimGroup(Right) { new ScriptObject(Three); }; };");
   GuiTreeViewCtrl* tree = show();
   // Opening goes in two stages because the items for Left and Right do not exist until Level has
   // been expanded. The six rows are Level, Left, One, Two, Right and Three.
   run("Tree.open(Level); Tree.expandItem(1); Tree.buildVisibleTree(false);"
       "Tree.expandItem(Tree.findItemByObjectId(Left.getId())); Tree.expandItem(Tree.findItemByObjectId(Right.getId()));"
       "Tree.buildVisibleTree(false);");
   ASSERT_EQ(tree->getVisibleItems().size(), 6u);

   // Alt+Left: Two leaves Left and follows it in Level.
   run("Tree.selectItem(Two.getId());");
   press(tree, KEY_LEFT, SI_LALT);
   EXPECT_EQ(members("Left"), "One");
   EXPECT_EQ(members("Level"), "Left,Two,Right");
   // Alt+Right: Two becomes the last child of Left again.
   press(tree, KEY_RIGHT, SI_LALT);
   EXPECT_EQ(members("Left"), "One,Two");
   EXPECT_EQ(members("Level"), "Left,Right");

   // Drag One onto the middle of Right's row: it joins Right first.
   run("Tree.clearSelection(); Tree.selectItem(One.getId());");
   // The row is looked up rather than fixed, since the moves above rebuild the list. The distance
   // from its start is the row number that mouse() needs.
   const S32 rightRow = S32(std::find(tree->getVisibleItems().begin(), tree->getVisibleItems().end(),
                                      tree->getItem(tree->findItemByObjectId(S32(Sim::findObject("Right")->getId())))) -
                            tree->getVisibleItems().begin());
   // A drop takes both calls: the drag sets the target under the pointer, and the release carries
   // out the move.
   mouse(tree, rightRow, &GuiTreeViewCtrl::onMouseDragged);
   mouse(tree, rightRow, &GuiTreeViewCtrl::onMouseUp);
   EXPECT_EQ(members("Left"), "Two");
   EXPECT_EQ(members("Right"), "One,Three");

   // Dropping a parent onto its own child does nothing.
   run("Tree.clearSelection(); Tree.selectItem(Right.getId());");
   // Three is the last visible row, because One was placed ahead of it in Right.
   const S32 threeRow = tree->getVisibleItems().size() - 1;
   mouse(tree, threeRow, &GuiTreeViewCtrl::onMouseDragged);
   mouse(tree, threeRow, &GuiTreeViewCtrl::onMouseUp);
   EXPECT_EQ(members("Level"), "Left,Right");
   EXPECT_EQ(members("Right"), "One,Three");

   // A tree opened read-only moves nothing.
   run("Tree.open(Level, false); Tree.expandItem(1); Tree.buildVisibleTree(false); Tree.selectItem(Left.getId());");
   press(tree, KEY_RIGHT, SI_LALT);
   EXPECT_EQ(members("Level"), "Left,Right");
}
