// Where a new object goes ($instantGroup as it stands at each creation), and
// the file and line that declaration messages name.
function placedIn(%obj)
{
   %group = %obj.getGroup();
   return %group == nameToID(RootGroup) ? "root" : %group.getName();
}
new SimGroup(Shelf);
new ScriptObject(NotAGroup);

// Each row: the value given to $instantGroup (its spelling varies), then where
// the next object goes.
function place(%label)
{
   %o = new ScriptObject();
   echo(%label, " -> ", placedIn(%o));
   %o.delete();
}
place("never set");
$instantGroup = Shelf;
place("a group's name");
$instantGroup = "";
place("empty");
$InstantGroup = Shelf.getId();
place("a group's id, other spelling");
$instantGroup = NotAGroup;
place("an object that is no group");
$instantGroup = "NoSuchGroup";
place("a missing name");
$instantGroup = Shelf;
deleteVariables("$instantGroup");
place("removed");
$Con::warnUndefinedVariables = true;
place("removed, warnings on");
$Con::warnUndefinedVariables = false;
$instantGroup = Shelf;
place("set again");
$instantGroup = "";

// Messages name the line of the part of the declaration they concern: the
// class on the line of "new", placement on the line that closes the body.
%bad = new NoSuchClass(Nowhere)
{
   a = 1;
};
echo("bad ", %bad);
new ScriptObject(Holder)
{
   a = 1;
   new ScriptObject(Inner)
   {
      d = 4;
   };
};
echo("inner ", placedIn(Inner));
%copy = new ScriptObject(Copied : NoSuchParent)
{
   b = 2;
};
echo("copied ", Copied.b);
datablock ScriptObject(NotData)
{
   c = 3;
};
echo("not data ", isObject(NotData));
