// undo.h -- undo managers with bounded undo and redo stacks of actions, and script-defined actions.
#pragma once

#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"
#include "core/vector.h"

class UndoManager;

/// One step that can be undone and redone.  An action is on at most one
/// stack of one manager; it leaves its manager's stacks when it is removed
/// (registered actions) or destroyed.
class UndoAction : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(UndoAction);

   /// Objects made by script class name are named " ".
   explicit UndoAction(const char* actionName = " ");
   ~UndoAction() override;
   static void initPersistFields();

   virtual void undo() {}
   virtual void redo() {}

   /// Null means the default manager (made when needed).
   void addToManager(UndoManager* manager = nullptr);
   UndoManager* getUndoManager() const { return mUndoManager.get(); }
   StringTableEntry getActionName() const { return mActionName; }

   void onRemove() override;

protected:
   /// Leaves the manager's stacks ("onRemoveUndo" on it when it was there).
   void leaveManager();

   /// Clears itself when the manager is deleted.
   SimObjectPtr<UndoManager> mUndoManager;
   StringTableEntry mActionName;

   friend class UndoManager;
};

/// undo and redo are the script methods "undo" and "redo" of the action.
class UndoScriptAction : public UndoAction
{
   typedef UndoAction Parent;

public:
   DECLARE_CONOBJECT(UndoScriptAction);

   void undo() override;
   void redo() override;
   /// "onAdd" / "onRemove" on the action when its namespace defines them.
   bool onAdd() override;
   void onRemove() override;
};

/// Two stacks, oldest first, each holding at most numLevels actions: a
/// push beyond that drops the oldest entry without deleting it.  Adding an
/// action deletes everything that could be redone.  Every step calls a
/// script callback on the manager ("onAddUndo", "onUndo", "onRedo",
/// "onRemoveUndo", "onClear"; no arguments after %this).
class UndoManager : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(UndoManager);

   explicit UndoManager(U32 levels = 100);
   ~UndoManager() override;
   /// Only "numLevels": no SimObject fields.
   static void initPersistFields();

   /// An action already on a stack of a manager leaves it first.
   void addAction(UndoAction* action);
   /// Nothing (and no callback) when the undo stack is empty.
   void undo();
   void redo();
   /// Nothing when the action is on neither stack.
   void removeAction(UndoAction* action);
   void clearAll();

   U32 getUndoCount() const { return mUndoStack.size(); }
   U32 getRedoCount() const { return mRedoStack.size(); }
   /// Counted from the oldest undoable action; null outside the stack.
   UndoAction* getUndoAction(S32 index) const;
   /// Counted from the next action to redo; null outside the stack.
   UndoAction* getRedoAction(S32 index) const;
   /// The action names undo / redo would take; "" when none.
   const char* getNextUndoName() const;
   const char* getNextRedoName() const;
   U32 getNumLevels() const { return mNumLevels; }

   /// "DefaultUndoManager": made and registered on first use, in no group.
   static UndoManager& getDefaultManager();

private:
   /// Takes the action off either stack without a callback; false when absent.
   bool takeOff(UndoAction* action);
   /// Deletes the actions from the front (registered ones through deleteObject).
   static void clearStack(Vector<UndoAction*>& stack);
   void pushBounded(Vector<UndoAction*>& stack, UndoAction* action);
   /// The newest action of from onto to, the callback, then its undo or redo.
   void moveNewest(Vector<UndoAction*>& from, Vector<UndoAction*>& to, const char* callback, bool undoIt);

   Vector<UndoAction*> mUndoStack;
   Vector<UndoAction*> mRedoStack;
   U32 mNumLevels;
};
