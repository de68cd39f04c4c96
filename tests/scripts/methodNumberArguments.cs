// Engine methods and functions that read their arguments as numbers only
// (getObject's index, getField's, a schedule's id): every kind of value
// reads as its text would through Platform::atoi (a whole number as itself,
// a fraction or a number of a million or more by its leading digits, a text
// by its leading number, a number past the S32 range saturated), whether
// the call passes it as a number or as text.  The test runs twice: once as
// its function's first run, once prepared.
function mna_name(%id) { return isObject(%id) ? %id.getName() : %id; }
function mna_run(%set, %x, %half, %text)
{
   echo("whole: ", mna_name(%set.getObject(%x)), " ", mna_name(%set.getObject(%x - 1)), " ",
        mna_name(%set.getObject(1)), " ", mna_name(%set.getObject(%set.getCount() - 1)));
   echo("fraction: ", mna_name(%set.getObject(%half)), " ", mna_name(%set.getObject(%x / 2)), " ",
        mna_name(%set.getObject(%half * 0.6)));
   echo("negative: ", mna_name(%set.getObject(-%x)), " ", mna_name(%set.getObject(%x - 4)));
   echo("texts: ", mna_name(%set.getObject(%text)), " ", mna_name(%set.getObject(" 2")), " ",
        mna_name(%set.getObject("")), " ", mna_name(%set.getObject("abc")), " ", mna_name(%set.getObject("-0")));
   echo("out of range: ", mna_name(%set.getObject(%x * 1000000)), " ", mna_name(%set.getObject(99999999999)), " ",
        mna_name(%set.getObject("99999999999")), " ", mna_name(%set.getObject("-99999999999")), " ",
        mna_name(%set.getObject((1 << 32) | %x)), " ", mna_name(%set.getObject(1e10 * %x)));
   // Locals of every kind passed to engine functions that read their texts.
   %w = %half * 2;
   %z = 0 * -%half;
   %m = 1000 * 1000;
   %f = %half / 10;
   %n = %x;
   echo("kinds: ", %w, " ", %z, " ", %m, " ", %f, " ", %n, " ", %text, " ", strlen(%m), strlen(%z), strlen(%w));
   echo("kinds: ", mna_name(%set.getObject(%w - 4)), " ", mna_name(%set.getObject(%f)), " ",
        mna_name(%set.getObject(%n)), " ", mna_name(%set.getObject(%z)), " ", mna_name(%set.getObject(%m)));
   // By its namespace, through call(), by name and while tracing: the same.
   echo("other ways: ", mna_name(SimSet::getObject(%set, %x)), " ", mna_name(%set.call("getObject", %x)), " ",
        mna_name(mnaSet.getObject(%x)), " ", mna_name(mnaSet.getObject(%half)));
   trace(true);
   %traced = %set.getObject(%x);
   trace(false);
   echo("traced: ", mna_name(%traced));
   // The object's own methods, its id passed as a number.
   %first = %set.getObject(0);
   echo("object: ", %first.getName(), " ", %first.getId() == %first, " ", %first.getClassName(), " ",
        %first.getGroup() == mnaGroup.getId(), " ", %first.getInternalName() $= "", " ", %first.getType());
   echo("fields: ", %first.getDynamicFieldCount(), " ", %first.getDynamicField(%x - 3), "/",
        %first.getDynamicField(%half / 5), "/", %first.getDynamicField("0th"), "/",
        %first.getDynamicField("1st"), " ",
        %first.getFieldCount() > 0, " ", %first.getField(%x - 3) $= %first.getField("0"));
   echo("groups: ", %first.isChildOfGroup(mnaGroup.getId()), %first.isChildOfGroup(mnaGroup.getId() @ ".9"),
        %first.isChildOfGroup(%set), %first.isChildOfGroup("mnaGroup"));
   // A method called on an object of another class still warns.
   echo("wrong class: [", SimSet::getObject(mna0, 0), "]");
   // Schedule ids.
   %event = schedule(1000, 0, "echo", "never");
   echo("schedule: ", isEventPending(%event), isEventPending(%event @ ".5"), isEventPending(%event + 0.25),
        isEventPending(%event + 1), " ", getScheduleDuration(%event), " ", getScheduleDuration(%event @ "x"));
   cancel(%event + 0.5);
   echo("cancelled: ", isEventPending(%event));
}

// One call site, its object found by id, sees other sets, and a new set
// made after one was deleted (perhaps where it lay).
function mna_counts(%sets)
{
   %line = "";
   for (%k = 0; %k < getWordCount(%sets); %k++)
   {
      %set = getWord(%sets, %k);
      %line = %line @ (isObject(%set) ? %set.getCount() : "gone") @ " ";
   }
   return %line;
}
function mna_sites()
{
   %a = new SimSet();
   %a.add(new ScriptObject());
   %b = new SimSet();
   echo("sites: ", mna_counts(%a SPC %a SPC %b SPC %a));
   %a.getObject(0).delete();
   %a.delete();
   %c = new SimSet();
   %c.add(%b);
   %c.add(new ScriptObject());
   echo("sites: ", mna_counts(%c SPC %b SPC %a SPC %c));
   %c.getObject(1).delete();
   %b.delete();
   %c.delete();
}
mna_sites();
mna_sites();

new SimGroup(mnaGroup);
new SimSet(mnaSet);
for (%i = 0; %i < 4; %i++)
{
   %o = new ScriptObject("mna" @ %i) { a = %i; };
   mnaGroup.add(%o);
   mnaSet.add(%o);
}
mna_run(mnaSet.getId(), 3, 2.5, "2 apples");
mna_run(mnaSet.getId(), 3, 2.5, "2 apples");
mnaSet.delete();
mnaGroup.delete();
