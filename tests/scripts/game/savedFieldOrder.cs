// An object with many dynamic fields, made the same way in two runs, is
// saved as the same file (saveObject writes the fields in table order) and
// lists its fields in the same order.  The second run interns other names
// before the fields' own, so their texts sit at other addresses.
enableWinConsole(true);

function onExit()
{
}

if ($Game::argv4 $= "run2")
{
   %pad = new ScriptObject();
   for (%i = 0; %i < 37; %i++)
      %pad.setFieldValue(getSubStr("padding", 0, 1 + %i % 7) @ %i, %i);
   %pad.delete();
}

%o = new ScriptObject(Keeper);
%words = "health Mana score level Name speed angle target home weapon armor gold";
for (%i = 0; %i < getWordCount(%words); %i++)
   %o.setFieldValue(getWord(%words, %i), %i * 3);
for (%i = 0; %i < 12; %i++)
   %o.slot[%i] = "item" @ %i;
for (%i = 0; %i < 6; %i++)
   %o.setFieldValue("w" @ %i @ "x", %i);
%o.speed = "";   // removed
%o.speed = 9;    // and back

%order = "";
for (%i = 0; %i < %o.getDynamicFieldCount(); %i++)
   %order = %order SPC %o.getDynamicField(%i);
echo($Game::argv4 @ ":" @ %order);
echo($Game::argv4 @ " saved: " @ saveObject(%o, "keeper-" @ $Game::argv4 @ ".bin"));
quit();
