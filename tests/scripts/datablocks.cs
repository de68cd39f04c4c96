// Datablocks: reserved ids, redeclaration, deleteDataBlocks; script groups; binary object files.
datablock SimDataBlock(FirstData) { note = "one"; };
datablock SimDataBlock(SecondData) { note = "two"; };
echo("ids ", FirstData.getId(), " ", SecondData.getId(), " group ", FirstData.getGroup() == nameToID(DataBlockGroup));
datablock SimDataBlock(FirstData) { note = "again"; };
echo("redeclared ", FirstData.getId(), " ", FirstData.note, " count ", DataBlockGroup.getCount());
datablock ScriptObject(Wrong) { x = 1; };
datablock SimDataBlock(FirstData : SecondData) { x = 1; };
new SimGroup(FirstData);
echo("plain object takes an ordinary id ", nameToID("RootGroup/FirstData") > 1105);
deleteDataBlocks();
echo("after delete ", DataBlockGroup.getCount(), " ", isObject(SecondData));
datablock SimDataBlock(ThirdData) { x = 1; };
echo("restart ", ThirdData.getId());

function Crew::onAdd(%this, %id) { echo("Crew added ", %this.getName(), " ", %id == %this.getId()); }
function Crew::onRemove(%this, %id) { echo("Crew removing with ", %this.getCount(), " members"); }
new ScriptGroup(Team) { class = "Crew"; new ScriptObject(M1); new ScriptObject(M2); };
Team.delete();
echo("members gone ", isObject(M1), isObject(M2));

// Binary object files round-trip, nested sets included.
new SimGroup(Saved) { note = "top"; new ScriptObject(Inner) { value = 42; list[1] = "x"; }; };
echo("saved ", saveObject(Saved, $Test::tempFolder @ "/datablocks_test.bin"));
Saved.delete();
%id = loadObject($Test::tempFolder @ "/datablocks_test.bin");
echo("loaded ", %id == nameToID(Saved), " ", Saved.note, " ", Saved.getCount(), " ", Inner.value, " ", Inner.list1, " ", Inner.getGroup() == %id);
echo("missing ", loadObject("no_such_file.bin"), " bad object ", saveObject(NoSuch, "x.bin"));
