// Undo managers: bounded stacks, script actions, callbacks and the default manager.
function Log::onAddUndo(%this) { echo("  onAddUndo next ", %this.getNextUndoName()); }
function Log::onUndo(%this) { echo("  onUndo"); }
function Log::onRedo(%this) { echo("  onRedo"); }
function Log::onRemoveUndo(%this) { echo("  onRemoveUndo"); }
function Log::onClear(%this) { echo("  onClear"); }
function Step::undo(%this) { echo("  undo ", %this.actionName); }
function Step::redo(%this) { echo("  redo ", %this.actionName); }
function Step::onRemove(%this) { echo("  removed ", %this.actionName); }
function stacks(%m)
{
   %text = "undo";
   for (%i = 0; %i < %m.getUndoCount(); %i++)
      %text = %text SPC %m.getUndoName(%i);
   %text = %text @ " | redo";
   for (%i = 0; %i < %m.getRedoCount(); %i++)
      %text = %text SPC %m.getRedoName(%i);
   echo(%text, " [", %m.getUndoName(-1), %m.getRedoName(99), "]");
}
function step(%name) { return new UndoScriptAction() { class = "Step"; actionName = %name; }; }

%m = new UndoManager(Edits) { numLevels = 2; };
// An undo manager has no "class" field: its callbacks go by its name.
function Edits::onAddUndo(%this) { Log::onAddUndo(%this); }
function Edits::onUndo(%this) { Log::onUndo(%this); }
function Edits::onRedo(%this) { Log::onRedo(%this); }
function Edits::onRemoveUndo(%this) { Log::onRemoveUndo(%this); }
function Edits::onClear(%this) { Log::onClear(%this); }
%a = step("a");
%a.addToManager(Edits);
step("b").addToManager(Edits);
%c = step("c");
%c.addToManager(Edits);
echo("bounded, oldest dropped but kept: ", isObject(%a));
stacks(Edits);
Edits.undo();
Edits.undo();
stacks(Edits);
echo("next undo [", Edits.getNextUndoName(), "] redo [", Edits.getNextRedoName(), "]");
Edits.undo();
Edits.redo();
stacks(Edits);
// Deleting a scripted action on the redo stack takes it off.
%c.delete();
stacks(Edits);
// Adding after an undo deletes what could be redone.
Edits.undo();
stacks(Edits);
step("d").addToManager(Edits);
stacks(Edits);
// The same action added twice is held once.
%e = step("e");
%e.addToManager(Edits);
%e.addToManager(Edits);
stacks(Edits);
Edits.clearAll();
stacks(Edits);
Edits.delete();
// The default manager is made on first use and kept.
step("x").addToManager();
step("y").addToManager(NotAManager);
echo("default ", isObject(DefaultUndoManager), " count ", DefaultUndoManager.getUndoCount());
DefaultUndoManager.clearAll();
