// guiEditCtrlCommandsTest.cpp -- the GUI editor's script commands: select, justify, nudge, z-order, owned objects and clipboard files.
#include "guiEditCtrlTestSupport.h"

// The table drives modes along x; each row places all three controls again and starts its
// selection over from A, so no row depends on the one before.
TEST_F(GuiEditCtrlTest, JustifyAlignsAndSpacesTheSelection)
{
   struct Case
   {
      const char* positions;   // x of A, B and C (C is moved into Root first)
      const char* widths;
      bool withC;              // C selected as well
      S32 mode;
      // Order is A, B, C. A control that is not selected must keep its x, as C does at 300 in the
      // first row, where the right edge is B's 40 + 100 = 140 and A lands at 140 - 50 = 90.
      S32 expected[3];
   };
   const Case cases[] = {
      {"10 40 300", "50 100 10", false, 2, {90, 40, 300}},   // right edges flush
      {"0 50 20", "10 10 10", true, 6, {0, 50, 25}},         // W 60, gap 15
      {"10 40 300", "50 100 10", true, 0, {10, 10, 10}},
      {"10 40 100", "50 100 10", true, 1, {50, 25, 70}},     // W 130, centres by ">> 1"
      {"10 40 100", "50 100 10", true, 7, {10, 40, 100}},    // no such mode
   };
   // Positions are relative to the parent, so C has to leave Box before its x can be compared with
   // those of A and B. It stays in Root for all rows.
   eval("Root.add(C);");
   for (const Case& c : cases)
   {
      // In the mode 6 row the spacing goes by position, not by selection order: A at 0, C at 20, B
      // at 50. The widths take 30 of the 60, two gaps share the other 30, and C lands at 0 + 10 +
      // 15 = 25 while the outer two stay.
      std::string script = std::string("%p = \"") + c.positions + "\"; %w = \"" + c.widths + "\";"
                           "A.resize(getWord(%p, 0), 10, getWord(%w, 0), 20);"
                           "B.resize(getWord(%p, 1), 10, getWord(%w, 1), 20);"
                           "C.resize(getWord(%p, 2), 10, getWord(%w, 2), 20);"
                           "Editor.select(A); Editor.addSelection(B.getId());" +
                           (c.withC ? "Editor.addSelection(C.getId());" : "") + "Editor.justify(" +
                           std::to_string(c.mode) + ");";
      eval(script.c_str());
      EXPECT_EQ(control("A")->getPosition().x, c.expected[0]) << c.mode;
      EXPECT_EQ(control("B")->getPosition().x, c.expected[1]) << c.mode;
      EXPECT_EQ(control("C")->getPosition().x, c.expected[2]) << c.mode;
   }
   // Vertical: bottom edges flush; even spacing in y.
   eval("A.resize(0, 0, 10, 10); B.resize(0, 30, 10, 30); Editor.select(A); Editor.addSelection(B.getId());"
        "Editor.justify(4);");
   // The lowest bottom edge is B's, 30 + 30 = 60, so A with height 10 moves to y 50.
   EXPECT_EQ(control("A")->getPosition().y, 50);
   // With one selected control nothing moves.
   eval("Editor.select(A); Editor.justify(3);");
   EXPECT_EQ(control("A")->getPosition().y, 50);
}

TEST_F(GuiEditCtrlTest, NudgesStepToTheNextGridLine)
{
   struct Case
   {
      S32 x, dx, expected;
   };
   // A nudge goes to the next multiple of 8 strictly beyond x in its direction: 13 goes to 16 or
   // 8, while 16, already on the grid, goes a full step to 24 or 8.
   const Case cases[] = {{16, 1, 24}, {13, 1, 16}, {16, -1, 8}, {13, -1, 8}};
   editor->setSnapToGrid(8);
   for (const Case& c : cases)
   {
      control("A")->resize(Point2I(c.x, 3), control("A")->getExtent());
      eval("Editor.select(A); A.locked = true;");
      editor->moveSelection(c.dx, 0);
      // y has no nudge and keeps its off-grid value; locked controls are nudged too.
      EXPECT_EQ(control("A")->getPosition(), Point2I(c.expected, 3)) << c.x << " " << c.dx;
   }
   // Drops the callbacks piled up by the table, so that the check below sees those of a single
   // nudge.
   log();
   // With grid 0 the offset is applied as it is. The last row left A at (8, 3), hence (8 - 3, 3 +
   // 2) = (5, 5).
   eval("Editor.setSnapToGrid(0); Editor.moveSelection(-3, 2);");
   EXPECT_EQ(control("A")->getPosition(), Point2I(5, 5));
   EXPECT_EQ(log(), "prenudge;postnudge;moved:A;");
}

TEST_F(GuiEditCtrlTest, SelectAddAndReorderFollowTheAddSet)
{
   // The root itself can't be selected; selecting it leaves the selection empty and makes it the
   // add set. Selecting C below makes its parent Box the add set instead.
   eval("Editor.select(Root);");
   EXPECT_EQ(selectedNames(), "");
   EXPECT_EQ(editor->getCurrentAddSet(), control("Root"));
   eval("Editor.select(C);");
   EXPECT_EQ(editor->getCurrentAddSet(), control("Box"));
   log();

   // The add set decides the parent of a new control: it was Box after selecting C, so it is set
   // to Root first. The new control also becomes the whole selection.
   eval("Editor.setCurrentAddSet(Root); Editor.addNewCtrl(new GuiControl(D));");
   EXPECT_EQ(control("D")->getParent(), control("Root"));
   EXPECT_EQ(selectedNames(), "D ");
   EXPECT_EQ(log(), "clear;clear;add:D;new:D;");

   // Order among the children is the z-order: the back is the first child, the front the last.
   eval("Editor.pushToBack();");
   EXPECT_EQ(control("Root")->first(), control("D"));
   eval("Editor.bringToFront();");
   EXPECT_EQ(control("Root")->last(), control("D"));

   // Takes the direct children of the add set in child order; C is left out because it sits inside
   // Box.
   eval("Editor.selectAll();");
   EXPECT_EQ(selectedNames(), "A B Box D ");
   // An unknown name only reports an error, and Root remains the add set.
   eval("Editor.setCurrentAddSet(NoSuchControl);");
   EXPECT_TRUE(capture.saw("setCurrentAddSet(): Invalid control: NoSuchControl"));
   EXPECT_EQ(Con::evaluate("return Editor.getCurrentAddSet();", false, "t.cs"), std::string(control("Root")->getIdString()));
}

TEST_F(GuiEditCtrlTest, OwnedObjectsStayTheSameAndComeBackWhenDeleted)
{
   // Scripts may hold on to this id: the set object stays the same while its contents follow the
   // selection.
   const std::string set = Con::evaluate("return Editor.getSelected();", false, "t.cs");
   eval("Editor.select(A);");
   EXPECT_EQ(Con::evaluate("return Editor.getSelected();", false, "t.cs"), set);
   EXPECT_EQ(Con::evaluate("return Editor.getSelected().getObject(0).getName();", false, "t.cs"), std::string("A"));
   EXPECT_EQ(Con::evaluate("return Editor.getUndoManager().getClassName();", false, "t.cs"), std::string("UndoManager"));

   // Deleting the set does not lose the selection: A is still trashed by the next call, which
   // needs a working trash again.
   eval("Editor.getTrash().delete(); Editor.getSelected().delete();");
   eval("Editor.deleteSelection();");
   EXPECT_EQ(control("A")->getGroup(), editor->getTrash());
   EXPECT_EQ(Con::evaluate("return Editor.getSelected().getCount();", false, "t.cs"), std::string("0"));

   // The trash and its controls end with the editor.
   const SimObjectId a = control("A")->getId();
   // The id is taken beforehand because the pointer to A is of no use once the editor has deleted
   // it along with the trash.
   eval("Editor.delete();");
   EXPECT_EQ(Sim::findObjectById(a), nullptr);
}

TEST_F(GuiEditCtrlTest, ClipboardFilesPasteCopiesIntoTheAddSet)
{
   const std::string file = path("clip.gui");
   // The pointer keeps identifying the original after the paste, whatever names the copies carry.
   GuiControl* original = control("A");
   eval("Editor.select(A); Editor.addSelection(C.getId());");
   std::string save = "Editor.saveSelection(\"" + file + "\");";
   eval(save.c_str());
   // Saving must leave the originals under their own parents and no helper object named
   // guiClipboard behind.
   EXPECT_EQ(control("A")->getParent(), control("Root"));
   EXPECT_FALSE(Sim::findObject("guiClipboard"));

   eval("Editor.setCurrentAddSet(Box);");
   log();
   std::string load = "Editor.loadSelection(\"" + file + "\");";
   eval(load.c_str());
   // Stops the test here on a wrong count, as the checks below index both entries.
   ASSERT_EQ(editor->getSelection().size(), 2u);
   for (GuiControl* c : editor->getSelection())
      EXPECT_EQ(c->getParent(), control("Box"));
   EXPECT_NE(editor->getSelection()[0], original);
   EXPECT_EQ(original->getParent(), control("Root"));
   // Copies come back in the order of the saved selection, A and then C, so the second has C's 40
   // x 40.
   EXPECT_EQ(editor->getSelection()[1]->getExtent(), Point2I(40, 40));
   EXPECT_FALSE(Sim::findObject("guiClipboard"));
   // Reading the log empties it, so the text is kept for both checks.
   const std::string callbacks = log();
   EXPECT_EQ(callbacks.substr(0, 6), "clear;");
   EXPECT_NE(callbacks.find("newset:2;"), std::string::npos);

   // An empty selection writes nothing; a missing file pastes nothing.
   eval("Editor.clearSelection();");
   std::string other = "Editor.saveSelection(\"" + path("none.gui") + "\"); Editor.loadSelection(\"" + path("none.gui") + "\");";
   eval(other.c_str());
   EXPECT_FALSE(std::filesystem::exists(path("none.gui")));
   EXPECT_TRUE(editor->getSelection().empty());
}
