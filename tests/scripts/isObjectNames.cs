// isObject of names, ids and texts that name nothing, each asked from
// the same places turn after turn (a name built with @, a local, a
// number): its answer follows deletes, renames and objects remade under a
// name.
function ion_built(%stem, %part) { return isObject(%stem @ %part); }
function ion_text(%text) { return isObject(%text); }

new SimGroup(IonGroup);
new ScriptObject(IonA);
%child = new ScriptObject(IonChild);
IonGroup.add(%child);
%spaced = new ScriptObject();
%spaced.setName("Ion B");
%id = IonA.getId();
%texts = "IonA|ionA|IonZ|0|007||Ion B|IonGroup/IonChild|/IonGroup|-1|" @ %id @ "| " @ %id;
for (%turn = 0; %turn < 5; %turn++)
{
   if (%turn == 1)
      IonA.delete();
   if (%turn == 2)
      new ScriptObject(IonA);
   if (%turn == 3)
      IonA.setName("IonZ");
   %line = ion_built("Ion", "A") @ ion_built("Ion", "Z") @ ion_built("", 0) @ ion_built(%id, "") @ " ";
   for (%i = 0; %i < 12; %i++)
      %line = %line @ ion_text(getField(strreplace(%texts, "|", "\t"), %i));
   echo("turn " @ %turn @ ": " @ %line @ " " @ isObject(%id) @ isObject(%child.getId()) @ isObject(0));
}
