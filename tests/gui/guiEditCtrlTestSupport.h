// guiEditCtrlTestSupport.h -- test fixture: a GUI editor over a small edited tree, with every editor callback logged.
#pragma once

#include "guiTestSupport.h"

#include "gui/editor/guiEditCtrl.h"

   /// An editor over the whole canvas editing "Root" (at the editor's origin):
   /// A (10,10 50x20), B (100,10 50x20) and the container Box (200,200
   /// 200x200) holding C (20,20 40x40).  Every callback is logged by name
   /// and argument ("add:A;").
class GuiEditCtrlTest : public GuiTest
{
protected:
   // The order matters: the base fixture runs first, the callbacks exist before the editor that
   // calls them, and the root is set once the editor is the canvas content. The last step empties
   // the log, so that a test starts without callbacks from the set-up.
   void SetUp() override
   {
      GuiTest::SetUp();
      // The callbacks are found through the object's name, so the editor must be called Editor. A
      // test can replace one by defining it again, which also ends its logging. An object without
      // a name is logged by its id.
      eval("$log = \"\";"
           "function logName(%id) { if (isObject(%id) && %id.getName() !$= \"\") return %id.getName(); return %id; }"
           "function Editor::onClearSelected(%this) { $log = $log @ \"clear;\"; }"
           "function Editor::onAddSelected(%this, %id) { $log = $log @ \"add:\" @ logName(%id) @ \";\"; }"
           "function Editor::onRemoveSelected(%this, %id) { $log = $log @ \"remove:\" @ logName(%id) @ \";\"; }"
           "function Editor::onSelect(%this, %id) { $log = $log @ \"select:\" @ logName(%id) @ \";\"; }"
           "function Editor::onPreEdit(%this, %set) { $log = $log @ \"pre:\" @ %set.getCount() @ \";\"; }"
           "function Editor::onPostEdit(%this, %set) { $log = $log @ \"post:\" @ %set.getCount() @ \";\"; }"
           "function Editor::onSelectionMoved(%this, %id) { $log = $log @ \"moved:\" @ logName(%id) @ \";\"; }"
           "function Editor::onSelectionParentChange(%this) { $log = $log @ \"reparent;\"; }"
           "function Editor::onTrashSelection(%this, %set) { $log = $log @ \"trash:\" @ %set.getCount() @ \";\"; }"
           "function Editor::onDelete(%this) { $log = $log @ \"delete;\"; }"
           "function Editor::onPreSelectionNudged(%this, %set) { $log = $log @ \"prenudge;\"; }"
           "function Editor::onPostSelectionNudged(%this, %set) { $log = $log @ \"postnudge;\"; }"
           "function Editor::onAddNewCtrl(%this, %id) { $log = $log @ \"new:\" @ logName(%id) @ \";\"; }"
           "function Editor::onAddNewCtrlSet(%this, %set) { $log = $log @ \"newset:\" @ %set.getCount() @ \";\"; }"
           "new GuiEditCtrl(Editor) { Extent = \"640 480\";"
           "   new GuiControl(Root) { Extent = \"640 480\";"
           "      new GuiControl(A) { Position = \"10 10\"; Extent = \"50 20\"; MinExtent = \"8 2\"; };"
           "      new GuiControl(B) { Position = \"100 10\"; Extent = \"50 20\"; };"
           "      new GuiControl(Box) { Position = \"200 200\"; Extent = \"200 200\"; isContainer = true;"
           "         new GuiControl(C) { Position = \"20 20\"; Extent = \"40 40\"; };"
           "      };"
           "   };"
           "};");
      editor = static_cast<GuiEditCtrl*>(control("Editor"));
      // A failure here also keeps the test body from running with a null editor.
      ASSERT_NE(editor, nullptr);
      canvas->setContent(editor);
      eval("Editor.setRoot(Root);");
      log();
   }

   // Returns the callbacks since the last call and clears them; called as a statement, it just
   // discards what earlier steps logged.
   static std::string log()
   {
      std::string text = Con::getVariable("$log");
      Con::setVariable("$log", "");
      return text;
   }
   // Editor and Root both start at the canvas origin, so these coordinates are also positions
   // within Root; C, at (20, 20) in Box, is hit from (220, 220) on.
   static GuiEvent at(S32 x, S32 y, U8 modifier = 0)
   {
      GuiEvent e;
      e.mousePoint.set(x, y);
      e.modifier = modifier;
      e.mouseClickCount = 1;
      return e;
   }
   // These call the editor's handlers directly, without going through the canvas. Modifiers are
   // not remembered between calls, so a Shift drag has to pass the modifier each time.
   void down(S32 x, S32 y, U8 modifier = 0) { editor->onMouseDown(at(x, y, modifier)); }
   void drag(S32 x, S32 y, U8 modifier = 0) { editor->onMouseDragged(at(x, y, modifier)); }
   void up(S32 x, S32 y, U8 modifier = 0) { editor->onMouseUp(at(x, y, modifier)); }
   void clickAt(S32 x, S32 y, U8 modifier = 0)
   {
      down(x, y, modifier);
      up(x, y, modifier);
   }
   // Names come in selection order, each followed by a space, so A and B give "A B " and an empty
   // selection gives "". Each selected control needs a name.
   std::string selectedNames() const
   {
      std::string names;
      for (GuiControl* c : editor->getSelection())
         names += std::string(c->getName()) + " ";
      return names;
   }

   // Not owned by the fixture; after a script deletes Editor it must not be used.
   GuiEditCtrl* editor = nullptr;
};
