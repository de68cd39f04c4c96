// undo_script.cpp -- script methods of undo managers and actions.
#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "platform/platform.h"
#include "undo/undo.h"

namespace
{
   // Turns the null that the manager returns for an index outside the stack into an empty name, so
   // script gets "" and not an error.
   const char* nameOf(UndoAction* action)
   {
      return action ? action->getActionName() : "";
   }
}

// The two numbers are the least and most arguments, counting the method name and the object, so 2
// means none from the caller and argv[2] is the first real one.
ConsoleMethod(UndoManager, clearAll, void, 2, 2, "() Deletes every action on both stacks.")
{
   object->clearAll();
}

ConsoleMethod(UndoManager, getUndoCount, S32, 2, 2, "()")
{
   return S32(object->getUndoCount());
}

ConsoleMethod(UndoManager, getUndoName, const char*, 3, 3, "(index) Counted from the oldest undoable action.")
{
   return nameOf(object->getUndoAction(Platform::atoi(argv[2])));
}

ConsoleMethod(UndoManager, getRedoCount, S32, 2, 2, "()")
{
   return S32(object->getRedoCount());
}

ConsoleMethod(UndoManager, getRedoName, const char*, 3, 3, "(index) Counted from the next action to redo.")
{
   return nameOf(object->getRedoAction(Platform::atoi(argv[2])));
}

ConsoleMethod(UndoManager, undo, void, 2, 2, "()")
{
   object->undo();
}

ConsoleMethod(UndoManager, redo, void, 2, 2, "()")
{
   object->redo();
}

ConsoleMethod(UndoManager, getNextUndoName, const char*, 2, 2, "()")
{
   return Con::copyToReturnBuffer(object->getNextUndoName());
}

ConsoleMethod(UndoManager, getNextRedoName, const char*, 2, 2, "()")
{
   return Con::copyToReturnBuffer(object->getNextRedoName());
}

ConsoleMethod(UndoAction, addToManager, void, 2, 3, "([undoManager]) Without one, the default manager.")
{
   // A name that is not found, or that belongs to another kind of object, gives null just like a
   // missing argument, and the action then goes to the default manager.
   UndoManager* manager = argc > 2 ? dynamic_cast<UndoManager*>(Sim::findObject(argv[2])) : nullptr;
   object->addToManager(manager);
}
