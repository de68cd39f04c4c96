// guiEditCtrl_script.cpp -- the GUI editor's script methods.
#include "gui/editor/guiEditCtrl.h"

#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"
#include "undo/undo.h"

namespace
{
   // Exposes the editor's commands to script. Each method converts its text arguments, calls the
   // matching method on `object` and, where it returns an object, hands back the id. The argument
   // counts include two leading entries, so 3 means one script argument, found in `argv[2]`.
   // Lookups give null for an unknown object or one that is not a control; the methods then do
   // nothing, apart from `setCurrentAddSet`, which prints a message.
   GuiControl* controlArg(const char* text)
   {
      GuiControl* control = nullptr;
      Sim::findObject(text, control);
      return control;
   }

   /// "id" arguments: a decimal id of a control.
   GuiControl* controlById(const char* text)
   {
      // The text is converted to a number first, so unlike `controlArg` this does not look up
      // names.
      return dynamic_cast<GuiControl*>(Sim::findObjectById(SimObjectId(Platform::atoi(text))));
   }

   S32 idOf(SimObject* object)
   {
      // Id 0 stands for no object, which script can test as false.
      return object ? S32(object->getId()) : 0;
   }
}

ConsoleMethod(GuiEditCtrl, setRoot, void, 3, 3, "(control): edit the tree under it")
{
   if (GuiControl* control = controlArg(argv[2]))
      object->setRoot(control);
}

ConsoleMethod(GuiEditCtrl, addNewCtrl, void, 3, 3, "(control): into the current add set, selected alone")
{
   if (GuiControl* control = controlArg(argv[2]))
      object->addNewControl(control);
}

ConsoleMethod(GuiEditCtrl, addSelection, void, 3, 3, "(id): appended to the selection, no callback")
{
   if (GuiControl* control = controlById(argv[2]))
      object->addSelection(control);
}

ConsoleMethod(GuiEditCtrl, removeSelection, void, 3, 3, "(id): its first occurrence leaves the selection")
{
   if (GuiControl* control = controlById(argv[2]))
      object->removeSelection(control);
}

ConsoleMethod(GuiEditCtrl, clearSelection, void, 2, 2, "(): empties the selection, no callback")
{
   object->clearSelection();
}

ConsoleMethod(GuiEditCtrl, select, void, 3, 3, "(control): selected alone; its parent becomes the add set")
{
   if (GuiControl* control = controlArg(argv[2]))
      object->selectControl(control);
}

ConsoleMethod(GuiEditCtrl, setCurrentAddSet, void, 3, 3, "(control)")
{
   GuiControl* control = controlArg(argv[2]);
   if (!control)
   {
      Con::printf("%s(): Invalid control: %s", argv[0], argv[2]);
      return;
   }
   // `true` also clears the selection, though nothing happens if the control already is the add
   // set.
   object->changeAddSet(control, true);
}

ConsoleMethod(GuiEditCtrl, getCurrentAddSet, S32, 2, 2, "(): the add set's id, else the root's, else 0")
{
   // Falls back to the root just as pasting and adding do, so script sees where a new control
   // would go.
   return idOf(object->getCurrentAddSet() ? object->getCurrentAddSet() : object->getRoot());
}

ConsoleMethod(GuiEditCtrl, toggle, void, 2, 2, "(): editing on or off")
{
   object->setEditing(!object->isEditing());
}

ConsoleMethod(GuiEditCtrl, justify, void, 3, 3, "(mode): 0 left, 1 centre, 2 right, 3 top, 4 bottom, 5/6 even spacing")
{
   // Modes outside 0 to 6 are ignored by the command, as is a selection of fewer than two.
   object->justify(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiEditCtrl, bringToFront, void, 2, 2, "(): the one selected control drawn last")
{
   object->bringToFront();
}

ConsoleMethod(GuiEditCtrl, pushToBack, void, 2, 2, "(): the one selected control drawn first")
{
   object->pushToBack();
}

ConsoleMethod(GuiEditCtrl, deleteSelection, void, 2, 2, "(): the selection into the trash")
{
   object->deleteSelection();
}

ConsoleMethod(GuiEditCtrl, moveSelection, void, 4, 4, "(dx, dy): nudge")
{
   // The distances are in pixels, but with a grid set each nudged axis ends on a grid line.
   object->moveSelection(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
}

ConsoleMethod(GuiEditCtrl, saveSelection, void, 3, 3, "(fileName): the selection as a clipboard script")
{
   object->saveSelection(argv[2]);
}

ConsoleMethod(GuiEditCtrl, loadSelection, void, 3, 3, "(fileName): pastes a clipboard script into the add set")
{
   object->loadSelection(argv[2]);
}

ConsoleMethod(GuiEditCtrl, selectAll, void, 2, 2, "(): every child of the add set")
{
   object->selectAll();
}

ConsoleMethod(GuiEditCtrl, getSelected, S32, 2, 2, "(): the selection set's id")
{
   // The set is refreshed by this call. A script that keeps the id should call again after
   // changing the selection, because `addSelection` and `removeSelection` report nothing.
   return idOf(object->getSelectedSet());
}

ConsoleMethod(GuiEditCtrl, getTrash, S32, 2, 2, "(): the trash group's id")
{
   // Script may delete the returned group; the next call supplies a new one, so an id should not
   // be kept for long.
   return idOf(object->getTrash());
}

ConsoleMethod(GuiEditCtrl, getUndoManager, S32, 2, 2, "(): the editor's undo manager's id")
{
   return idOf(object->getUndoManager());
}

ConsoleMethod(GuiEditCtrl, setSnapToGrid, void, 3, 3, "(step): 0 turns snapping off")
{
   object->setSnapToGrid(Platform::atoi(argv[2]));
}
