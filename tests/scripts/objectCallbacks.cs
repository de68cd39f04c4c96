// onAdd and onRemove of script objects follow the namespaces as they stand
// at each registration and removal: functions defined later, packages, and
// class chains linked and unlinked.
function cbName(%obj) { return %obj.getName() $= "" ? "#" @ (%obj.getId() - $cbBase) : %obj.getName(); }

// Defined after the first object of the class was made.
$cbBase = new ScriptObject() { class = Late; };
echo("first made, no callback");
function Late::onAdd(%this, %id) { echo("Late::onAdd ", cbName(%this), " id matches ", %id == %this.getId()); }
%second = new ScriptObject() { class = Late; };
function Late::onRemove(%this, %id) { echo("Late::onRemove ", cbName(%this), " id matches ", %id == %this.getId()); }
$cbBase.delete();
%second.delete();

// Through the super class, while the class is linked to it; a class whose
// last object went is unlinked, and its next object links it elsewhere.
function Base::onAdd(%this) { echo("Base::onAdd ", cbName(%this), " class ", %this.getClassNamespace()); }
%kid = new ScriptObject() { class = Kid; superclass = Base; };
%kid.delete();
%plain = new ScriptObject() { class = Kid; };
echo("Kid without a super class: no call above");
%plain.delete();

// A package's callback, only while the package is active.
package CbPack { function Late::onAdd(%this) { echo("packaged onAdd ", cbName(%this)); } };
activatePackage(CbPack);
%packed = new ScriptObject() { class = Late; };
deactivatePackage(CbPack);
%unpacked = new ScriptObject() { class = Late; };

// The object's own name namespace, and a group.
function Solo::onAdd(%this) { echo("Solo::onAdd ", cbName(%this)); }
new ScriptObject(Solo);
function GroupCls::onRemove(%this) { echo("GroupCls::onRemove members ", %this.getCount()); }
%g = new ScriptGroup() { class = GroupCls; };
%g.add(new ScriptObject());
%g.delete();

// Fields first set from numbers read back as their digits, in a stable order.
%o = new ScriptObject() { a = 7; b = -12; };
%o.c = 3 * 5;
%o.c = %o.c + 1;
echo("fields ", %o.a, " ", %o.b, " ", %o.getFieldValue("c"), " count ", %o.getDynamicFieldCount());
%names = "";
for (%i = 0; %i < %o.getDynamicFieldCount(); %i++)
   %names = %names @ %o.getDynamicField(%i) @ " ";
%again = "";
for (%i = 0; %i < %o.getDynamicFieldCount(); %i++)
   %again = %again @ %o.getDynamicField(%i) @ " ";
echo("order stable ", %names $= %again, " has all ", strstr(%names, "a ") >= 0 && strstr(%names, "b ") >= 0 && strstr(%names, "c ") >= 0);
%o.a = "";
echo("after clearing a: count ", %o.getDynamicFieldCount());

// Objects of one class made and deleted in a row while their class stays
// linked: a callback defined (or redefined) between two of them answers from
// the next one on.
function makeRow(%n, %from)
{
   for (%i = 0; %i < %n; %i++)
   {
      $row[%from + %i] = new ScriptObject() { class = Rowed; k = %from + %i; };
      if (%from + %i == 1)
         eval("function Rowed::onAdd(%this) { echo(\"Rowed::onAdd \", %this.k); }");
   }
}
function dropRow(%n)
{
   for (%i = 0; %i < %n; %i++)
   {
      $row[%i].delete();
      if (%i == 0)
         eval("function Rowed::onRemove(%this) { echo(\"Rowed::onRemove \", %this.k); }");
      if (%i == 2)
         eval("function Rowed::onRemove(%this) { echo(\"Rowed::onRemove again \", %this.k); }");
   }
}
makeRow(3, 0);
makeRow(1, 3);
dropRow(4);
