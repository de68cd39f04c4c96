// How a call or a field read finds the object its text names, at places
// that take turns among many names (units named "Ot" @ %k, kinds named in
// a field): every change between two uses at one place (a delete and a new
// object under the same name, a rename, a method of a name's own) is seen.
enableWinConsole(true);
function onExit() {}
datablock SimDataBlock(OtKnight) { atk = 9; };
datablock SimDataBlock(OtArcher) { atk = 11; };
datablock SimDataBlock(OtBrute) { atk = 13; };
datablock SimDataBlock(OtCleric) { atk = 5; };
datablock SimDataBlock(OtMage) { atk = 7; };
function OtUnit::who(%this) { return %this.getName() @ ":" @ %this.tag; }
function OtUnit::hit(%this, %foe) { return %this.tag @ ">" @ %foe.who(); }
function OtOther::who(%this) { return "other " @ %this.tag; }
function OtOther::hit(%this, %foe) { return %this.tag @ ">>" @ %foe.tag; }
function ot_make(%count)
{
   %kinds = "OtKnight OtArcher OtBrute OtCleric OtMage";
   for (%k = 0; %k < %count; %k++)
      new ScriptObject("Ot" @ %k) { class = OtUnit; tag = "t" @ %k; data = getWord(%kinds, %k % 5); };
}
// Each unit by a name built at the call, kept in a local, passed on as an
// argument, and the kind its field names.
function ot_round(%count)
{
   %line = "";
   for (%k = 0; %k < %count; %k++)
   {
      %unit = "Ot" @ %k;
      %foe = "Ot" @ (%k + 1) % %count;
      %line = %line @ ("Ot" @ %k).who() @ " " @ %unit.hit(%foe) @ " " @ %unit.data.atk @ " " @ %unit.tag @ "|";
   }
   return %line;
}
ot_make(6);
for (%pass = 0; %pass < 2; %pass++)
   echo(ot_round(6));
// Between two rounds: Ot2 deleted and made again under its name (another
// class), Ot3 renamed away and its name left to nothing, Ot4 given a method
// of its own name, a kind deleted and made again with another number.
Ot2.delete();
new ScriptObject(Ot2) { class = OtOther; tag = "new2"; data = "OtBrute"; };
Ot3.setName("OtAway");
function Ot4::who(%this) { return "own " @ %this.tag; }
OtBrute.delete();
datablock SimDataBlock(OtBrute) { atk = 99; };
echo(ot_round(3));
echo(OtAway.who(), " ", ot_round(6));
// The name back, the method of its own gone with a package's.
OtAway.setName("Ot3");
package OtPackage
{
   function OtUnit::who(%this) { return "packaged " @ %this.tag; }
};
activatePackage(OtPackage);
echo(ot_round(6));
deactivatePackage(OtPackage);
echo(ot_round(6));
// A name that is a number: the object of that id, by a text built at the
// call and by a local, until the object is gone; a number no object has.
%id = Ot1.getId();
%text = "" @ %id;
echo(("" @ %id).who(), " ", %text.who(), " ", %text.data.atk, " ", (%id @ "").tag);
Ot1.delete();
echo("[", %text.tag, "] [", ("" @ %id).tag, "] ", isObject(%text));
%none = 999997;
("" @ %none).who();
%none = "" @ %none;
%none.who();
for (%k = 0; %k < 6; %k++)
   if (isObject("Ot" @ %k))
      ("Ot" @ %k).delete();
