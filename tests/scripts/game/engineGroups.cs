// The engine's own groups and sets (and the global action map) outlive every
// script: deleting one, or a group that holds one, is refused, and they all
// still work afterwards.
enableWinConsole(true);
$names = "RootGroup DataBlockGroup ActionMapGroup GlobalActionMap ActiveActionMapSet GhostAlwaysSet"
   SPC "GuiGroup GuiDataGroup ClientGroup TCPGroup ClientConnectionGroup ChunkFileGroup BehaviorSet";
for (%i = 0; %i < getWordCount($names); %i++)
{
   %name = getWord($names, %i);
   %name.delete();
   echo(%name SPC isObject(%name));
}

new SimGroup(Holder);
Holder.add(GuiGroup);
Holder.delete();
echo("Holder " @ isObject(Holder) @ " GuiGroup in " @ GuiGroup.getGroup().getName());
RootGroup.add(GuiGroup);
Holder.delete();
echo("Holder " @ isObject(Holder) @ " GuiGroup in the root group " @ (GuiGroup.getGroup() == RootGroup.getId()));

new ActionMap(ExtraMap);
ExtraMap.push();
echo("active maps " @ ActiveActionMapSet.getCount() @ ", ExtraMap in " @ ExtraMap.getGroup().getName());
new GuiControl(Probe);
echo("Probe in " @ Probe.getGroup().getName());
function onExit() { echo("onExit"); }
schedule(0, 0, quit);
