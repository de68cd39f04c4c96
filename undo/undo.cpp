// undo.cpp -- UndoManager, UndoAction and UndoScriptAction.
#include "undo/undo.h"

#include "console/consoleCalls.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"

// Keeps actions on the undo and redo stacks of a manager and runs them. An action enters through
// addAction, which empties the redo stack; undo and redo then pass the newest one across through
// moveNewest. Script callbacks run in the middle of these steps and may delete objects, so the
// stacks are changed before script gets control where possible, and pins hold the objects still
// needed. An action's mUndoManager leads back to its manager, which is how a dying action takes
// itself off the stacks.
IMPLEMENT_CONOBJECT(UndoAction);
IMPLEMENT_CONOBJECT(UndoScriptAction);
IMPLEMENT_CONOBJECT(UndoManager);

// ---- UndoAction ------------------------------------------------------------------------------------------

UndoAction::UndoAction(const char* actionName)
   : SimObject(LinkClassName | LinkSuperClassName), mActionName(StringTable::insert(actionName ? actionName : ""))
{
}

UndoAction::~UndoAction()
{
   // Needed for actions that were never registered and so get no onRemove. For one that has
   // already left, removeAction finds nothing and makes no callback.
   leaveManager();
   clearNotifications();
}

void UndoAction::initPersistFields()
{
   Parent::initPersistFields();
   addField("actionName", TypeString, Offset(mActionName, UndoAction), 1, nullptr,
            "A brief description of the action, for UI representation of this undo/redo action.");
}

void UndoAction::leaveManager()
{
   if (UndoManager* manager = mUndoManager.get())
      manager->removeAction(this);
}

void UndoAction::onRemove()
{
   // Every action, not only scripted ones, leaves its manager so that no
   // stack keeps a deleted action.
   leaveManager();
   Parent::onRemove();
}

void UndoAction::addToManager(UndoManager* manager)
{
   if (!manager)
      manager = &UndoManager::getDefaultManager();
   manager->addAction(this);
}

// ---- UndoScriptAction -----------------------------------------------------------------------------------

void UndoScriptAction::undo()
{
   Con::executefOnObject(this, 1, "undo");
}

void UndoScriptAction::redo()
{
   Con::executefOnObject(this, 1, "redo");
}

bool UndoScriptAction::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Script is called only once registration has succeeded, and only if it defines the method.
   if (isMethod("onAdd"))
      Con::executefOnObject(this, 1, "onAdd");
   return true;
}

void UndoScriptAction::onRemove()
{
   // Leaves before the script's onRemove, so that method already sees the action off the stacks.
   // The parent's second leaveManager then does nothing.
   leaveManager();
   if (isMethod("onRemove"))
      Con::executefOnObject(this, 1, "onRemove");
   Parent::onRemove();
}

// ---- UndoManager ----------------------------------------------------------------------------------------

UndoManager::UndoManager(U32 levels) : SimObject(0), mNumLevels(levels)
{
   mUndoStack.reserve(10);
   mRedoStack.reserve(10);
}

UndoManager::~UndoManager()
{
   clearStack(mUndoStack);
   clearStack(mRedoStack);
}

void UndoManager::initPersistFields()
{
   addField("numLevels", TypeS32, Offset(mNumLevels, UndoManager), 1, nullptr, "Number of undo & redo levels.");
}

UndoManager& UndoManager::getDefaultManager()
{
   UndoManager* manager = dynamic_cast<UndoManager*>(Sim::findObject("DefaultUndoManager"));
   if (!manager)
   {
      manager = new UndoManager(100);
      manager->registerObjectWithName("DefaultUndoManager");
   }
   return *manager;
}

void UndoManager::clearStack(Vector<UndoAction*>& stack)
{
   // Deleting an action can run its script onRemove, which may change this stack. Each action is
   // therefore taken off first, and the loop looks at the stack afresh.
   while (!stack.empty())
   {
      UndoAction* action = stack.first();
      stack.popFront();
      // With the link cleared, the dying action does not call back into removeAction, so no
      // onRemoveUndo is sent while clearing.
      action->mUndoManager = nullptr;
      if (action->isProperlyAdded())
         action->deleteObject();
      else if (!action->isRemoved())
         delete action;
   }
}

void UndoManager::pushBounded(Vector<UndoAction*>& stack, UndoAction* action)
{
   stack.pushBack(action);
   // With 2 levels and A, B on the stack, pushing C drops A. More than one can go at once when
   // script has lowered numLevels; at 0 the new action itself is dropped.
   while (stack.size() > mNumLevels && !stack.empty())
   {
      // Dropped, not deleted: the action no longer belongs to this manager.
      UndoAction* dropped = stack.first();
      stack.popFront();
      if (dropped->mUndoManager.get() == this)
         dropped->mUndoManager = nullptr;
   }
}

bool UndoManager::takeOff(UndoAction* action)
{
   return mUndoStack.remove(action) || mRedoStack.remove(action);
}

void UndoManager::addAction(UndoAction* action)
{
   if (!action)
      return;
   // onAddUndo may delete this manager, whose redo stack is still used after it.
   SimObjectPin pinSelf(this);
   SimObjectPin pinAction(action);
   // An action already on a stack (here or elsewhere) would be held twice
   // and deleted twice.
   if (UndoManager* previous = action->mUndoManager.get())
      previous->takeOff(action);
   // Set before the push, because pushBounded clears the link again if it drops this very action.
   action->mUndoManager = this;
   pushBounded(mUndoStack, action);
   Con::executefOnObject(this, 1, "onAddUndo");
   // Comes after the callback, so onAddUndo still sees the old redo stack.
   clearStack(mRedoStack);
}

void UndoManager::moveNewest(Vector<UndoAction*>& from, Vector<UndoAction*>& to, const char* callback, bool undoIt)
{
   if (from.empty())
      return;
   // The callback may delete the action or this manager: both end afterwards.
   SimObjectPin pinSelf(this);
   UndoAction* action = from.last();
   SimObjectPin pinAction(action);
   from.popBack();
   // The move is finished before script runs: the callback and the action's own step both find the
   // new counts.
   pushBounded(to, action);
   Con::executefOnObject(this, 1, callback);
   if (undoIt)
      action->undo();
   else
      action->redo();
}

void UndoManager::undo()
{
   moveNewest(mUndoStack, mRedoStack, "onUndo", true);
}

void UndoManager::redo()
{
   moveNewest(mRedoStack, mUndoStack, "onRedo", false);
}

void UndoManager::removeAction(UndoAction* action)
{
   if (!takeOff(action))
      return;
   Con::executefOnObject(this, 1, "onRemoveUndo");
}

void UndoManager::clearAll()
{
   // Script run by the deletions or by onClear may delete the manager.
   SimObjectPin pinSelf(this);
   clearStack(mUndoStack);
   clearStack(mRedoStack);
   Con::executefOnObject(this, 1, "onClear");
}

UndoAction* UndoManager::getUndoAction(S32 index) const
{
   if (index < 0 || index >= S32(mUndoStack.size()))
      return nullptr;
   return mUndoStack[index];
}

UndoAction* UndoManager::getRedoAction(S32 index) const
{
   if (index < 0 || index >= S32(mRedoStack.size()))
      return nullptr;
   // The newest entry is last, so the index runs backwards: with three actions, index 0 gives
   // element 2.
   return mRedoStack[mRedoStack.size() - 1 - index];
}

const char* UndoManager::getNextUndoName() const
{
   return mUndoStack.empty() ? "" : mUndoStack.last()->getActionName();
}

const char* UndoManager::getNextRedoName() const
{
   return mRedoStack.empty() ? "" : mRedoStack.last()->getActionName();
}
