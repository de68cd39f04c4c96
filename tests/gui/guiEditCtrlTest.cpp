// guiEditCtrlTest.cpp -- the GUI editor's mouse and keys: clicks, rubber band, knobs, snapping, axis lock, reparenting, trash keys, deleted controls.
#include "guiEditCtrlTestSupport.h"

TEST_F(GuiEditCtrlTest, ClicksSelectAddAndRemoveWithinTheAddSet)
{
   clickAt(20, 15);
   EXPECT_EQ(selectedNames(), "A ");
   EXPECT_EQ(log(), "clear;add:A;select:A;");
   EXPECT_EQ(editor->getCurrentAddSet(), control("Root"));

   clickAt(110, 15, SI_LSHIFT);
   EXPECT_EQ(selectedNames(), "A B ");
   clickAt(20, 15, SI_LSHIFT);
   EXPECT_EQ(selectedNames(), "B ");
   EXPECT_EQ(log(), "add:B;remove:A;select:B;");

   // A click inside another container opens it and selects there alone,
   // and so does a Shift click, as C's parent is not the add set.
   clickAt(230, 230, SI_LSHIFT);
   EXPECT_EQ(selectedNames(), "C ");
   EXPECT_EQ(editor->getCurrentAddSet(), control("Box"));

   // With two selected there are no knobs: a click on one starts a move.
   eval("Editor.addSelection(Box.getId()); Editor.addSelection(C.getId());");
   EXPECT_EQ(selectedNames(), "C Box C ");
   eval("Editor.removeSelection(C.getId());");
   EXPECT_EQ(selectedNames(), "Box C ");
}

TEST_F(GuiEditCtrlTest, RubberBandTakesChildrenWhollyInsideAndShiftKeepsTheSelection)
{
   clickAt(110, 15);
   log();
   down(5, 5, SI_LSHIFT);
   EXPECT_EQ(editor->getDragMode(), GuiEditCtrl::DragRubberBand);
   drag(160, 100, SI_LSHIFT);
   up(160, 100, SI_LSHIFT);
   EXPECT_EQ(selectedNames(), "B A ");
   EXPECT_EQ(log(), "add:A;");

   // Without Shift the band starts afresh; B sticks out of this one.
   down(5, 5);
   up(148, 100);
   EXPECT_EQ(selectedNames(), "A ");
   EXPECT_EQ(editor->getDragMode(), GuiEditCtrl::DragNone);
}

TEST_F(GuiEditCtrlTest, KnobsResizeTheOnlySelectedControlAndStopAtTheMinimum)
{
   eval("Editor.select(A); A.MinExtent = \"20 10\";");
   log();
   // The left knob stands 4 pixels outside the box (x 6, middle y 19).
   EXPECT_EQ(GuiEditCtrl::edgesAt(Point2I(4, 19), editor->boxOf(control("A"))), U32(GuiEditCtrl::EdgeLeft));
   down(4, 19);
   EXPECT_EQ(editor->getDragMode(), GuiEditCtrl::DragSize);
   drag(100, 19);
   EXPECT_EQ(control("A")->getBounds(), RectI(40, 10, 20, 20));
   up(100, 19);
   EXPECT_EQ(log(), "pre:1;select:A;select:A;post:1;");

   // Bottom-right with a grid of 8: position and extent both on the grid.
   editor->setSnapToGrid(8);
   down(63, 33);
   drag(83, 45);
   EXPECT_EQ(control("A")->getBounds(), RectI(40, 8, 40, 24));

   // A locked control keeps its size.
   up(83, 45);
   eval("A.locked = true;");
   down(83, 43);
   drag(120, 60);
   EXPECT_EQ(control("A")->getExtent(), Point2I(40, 24));
}

TEST_F(GuiEditCtrlTest, MovingSnapsTheCornerAndShiftLocksAnAxis)
{
   eval("A.Position = \"13 5\"; Editor.select(A); Editor.setSnapToGrid(8);");
   log();
   down(30, 15);
   EXPECT_EQ(editor->getDragMode(), GuiEditCtrl::DragMove);
   drag(33, 17);
   EXPECT_EQ(control("A")->getPosition(), Point2I(16, 0));
   up(33, 17);
   EXPECT_EQ(log(), "pre:1;moved:A;select:A;post:1;");

   // Axis lock: a drag within 9 pixels vertically of its start moves along x only,
   // and brings back a y moved earlier in the same drag.
   editor->setSnapToGrid(0);
   eval("A.Position = \"10 10\";");
   down(20, 15);
   drag(20, 40);
   EXPECT_EQ(control("A")->getPosition(), Point2I(10, 35));
   drag(60, 20, SI_LSHIFT);
   EXPECT_EQ(control("A")->getPosition(), Point2I(50, 10));
   up(60, 20, SI_LSHIFT);
}

TEST_F(GuiEditCtrlTest, DraggingOverAContainerMovesTheSelectionIntoItInPlace)
{
   eval("Editor.select(A);");
   log();
   down(20, 15);
   drag(220, 215);
   GuiControl* a = control("A");
   EXPECT_EQ(a->getParent(), control("Box"));
   EXPECT_EQ(a->localToGlobal(Point2I(0, 0)), Point2I(210, 210));
   EXPECT_EQ(editor->getCurrentAddSet(), control("Box"));
   EXPECT_EQ(selectedNames(), "A ");
   EXPECT_EQ(log(), "pre:1;moved:A;reparent;");
   up(220, 215);

   // A locked control stays with its old parent.
   eval("Editor.select(B); B.locked = true;");
   down(110, 15);
   drag(300, 300);
   EXPECT_EQ(control("B")->getParent(), control("Root"));
}

TEST_F(GuiEditCtrlTest, RightClickOpensAContainerAndStepsOut)
{
   eval("Editor.select(A);");
   log();
   editor->onRightMouseDown(at(250, 250));
   EXPECT_EQ(editor->getCurrentAddSet(), control("C"));
   EXPECT_EQ(selectedNames(), "");
   editor->onRightMouseDown(at(250, 250));
   EXPECT_EQ(editor->getCurrentAddSet(), control("Box"));
   EXPECT_EQ(selectedNames(), "C ");
   EXPECT_EQ(log(), "clear;clear;add:C;");
}

TEST_F(GuiEditCtrlTest, DeleteKeysTrashTheSelection)
{
   eval("Editor.select(A); Editor.addSelection(B.getId());");
   log();
   GuiEvent e = at(0, 0);
   e.keyCode = KEY_DELETE;
   e.modifier = SI_LCTRL;
   EXPECT_FALSE(editor->onKeyDown(e));
   e.modifier = 0;
   EXPECT_TRUE(editor->onKeyDown(e));
   EXPECT_EQ(log(), "trash:2;delete;");
   EXPECT_EQ(control("A")->getGroup(), editor->getTrash());
   EXPECT_EQ(control("B")->getGroup(), editor->getTrash());
   EXPECT_TRUE(editor->getSelection().empty());
   e.keyCode = KEY_BACKSPACE;
   EXPECT_TRUE(editor->onKeyDown(e));
   EXPECT_EQ(log(), "trash:0;delete;");

   // Editing off: keys are not the editor's.
   eval("Editor.toggle();");
   EXPECT_FALSE(editor->onKeyDown(e));
}

TEST_F(GuiEditCtrlTest, ControlsDeletedByScriptsLeaveTheSelectionAndAddSet)
{
   // A script that deletes the control it is told about, and one deleted
   // outside any callback: neither may stay in the selection.
   eval("function Editor::onAddSelected(%this, %id) { if (%id.getName() $= \"B\") %id.delete(); }");
   eval("Editor.select(A); Editor.addSelection(C.getId());");
   clickAt(110, 15, SI_LSHIFT);
   eval("A.delete();");
   EXPECT_EQ(selectedNames(), "C ");
   EXPECT_EQ(Con::evaluate("return Editor.getSelected().getCount();", false, "t.cs"), std::string("1"));

   // The add set goes with its container; a drag then has nothing to work on.
   eval("Editor.select(C); Box.delete();");
   EXPECT_TRUE(editor->getSelection().empty());
   EXPECT_EQ(editor->getCurrentAddSet(), nullptr);
   drag(10, 10);
   eval("Editor.setRoot(Root); Editor.selectAll(); Root.delete();");
   EXPECT_EQ(editor->getRoot(), nullptr);
   EXPECT_TRUE(editor->getSelection().empty());
   clickAt(5, 5);
}
