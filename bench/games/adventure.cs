// A text adventure: players type commands ("Go North", "take the lamp",
// "drop key", "look", "open the chest", ...) that a parser takes apart with
// strlwr, trim, firstWord and restWords and sends to the verb's case of a
// switch$.  Rooms are named objects whose exits are fields (%room.exit[%dir])
// and whose items are a list of words; the answers are texts, and their
// lengths are summed.  3 players times the size, 900 commands each.
$Adventure::commands = 17;
$Adventure::command[0] = "go north";
$Adventure::command[1] = "Go South";
$Adventure::command[2] = "take the lamp";
$Adventure::command[3] = "TAKE KEY";
$Adventure::command[4] = "drop lamp";
$Adventure::command[5] = "look";
$Adventure::command[6] = "inventory";
$Adventure::command[7] = "go east";
$Adventure::command[8] = "  go west ";
$Adventure::command[9] = "open the chest";
$Adventure::command[10] = "take bread";
$Adventure::command[11] = "drop the key";
$Adventure::command[12] = "get map";
$Adventure::command[13] = "go up";
$Adventure::command[14] = "go down";
$Adventure::command[15] = "xyzzy";
$Adventure::command[16] = "drop bread";

function nextRandom()
{
   $seed = ($seed * 75 + 74) % 65537;
   return $seed;
}

function makeRooms()
{
   new ScriptObject(Hall) { title = "great hall"; items = "lamp"; exitNorth = "Tower"; exitSouth = "Cellar"; exitEast = "Kitchen"; };
   new ScriptObject(Tower) { title = "tower top"; items = "map"; exitSouth = "Hall"; exitDown = "Hall"; };
   new ScriptObject(Cellar) { title = "damp cellar"; items = "key"; exitNorth = "Hall"; exitUp = "Hall"; exitWest = "Garden"; };
   new ScriptObject(Kitchen) { title = "kitchen"; items = "bread knife"; exitWest = "Hall"; exitEast = "Garden"; };
   new ScriptObject(Garden) { title = "walled garden"; items = "rose"; exitWest = "Kitchen"; exitDown = "Cellar"; };
}

function wordIndex(%list, %word)
{
   %count = getWordCount(%list);
   for (%i = 0; %i < %count; %i++)
      if (getWord(%list, %i) $= %word)
         return %i;
   return -1;
}

function Adventurer::command(%this, %line)
{
   %line = trim(strlwr(%line));
   %verb = firstWord(%line);
   %rest = restWords(%line);
   if (firstWord(%rest) $= "the")
      %rest = restWords(%rest);
   switch$ (%verb)
   {
      case "go":
         %next = %this.room.exit[%rest];
         if (%next $= "")
            return "You can't go " @ %rest @ " from here.";
         %this.room = %next;
         %this.moves++;
         return "You are in the " @ %next.title @ ".";
      case "take" or "get":
         %at = wordIndex(%this.room.items, %rest);
         if (%at < 0)
            return "There is no " @ %rest @ " here.";
         %this.room.items = removeWord(%this.room.items, %at);
         %this.carry = trim(%this.carry SPC %rest);
         return "Taken: " @ %rest @ ".";
      case "drop":
         %at = wordIndex(%this.carry, %rest);
         if (%at < 0)
            return "You have no " @ %rest @ ".";
         %this.carry = removeWord(%this.carry, %at);
         %this.room.items = trim(%this.room.items SPC %rest);
         return "Dropped: " @ %rest @ ".";
      case "look":
         return "The " @ %this.room.title @ ": " @ (%this.room.items $= "" ? "nothing here" : %this.room.items) @ ".";
      case "inventory" or "i":
         return "You carry: " @ (%this.carry $= "" ? "nothing" : %this.carry) @ ".";
      case "open":
         if (%rest !$= "chest" || %this.room !$= "Cellar")
            return "There is no " @ %rest @ " to open.";
         if (wordIndex(%this.carry, "key") < 0)
            return "The chest is locked.";
         %this.gold += 5;
         return "You find 5 gold.";
      default:
         return "I don't know how to " @ %verb @ ".";
   }
}

function run(%players)
{
   $seed = 17;
   makeRooms();
   for (%p = 0; %p < %players; %p++)
      %player[%p] = new ScriptObject() { class = Adventurer; room = "Hall"; carry = ""; gold = 0; moves = 0; };
   %letters = 0;
   for (%turn = 0; %turn < 900; %turn++)
      for (%p = 0; %p < %players; %p++)
         %letters = (%letters + strlen(%player[%p].command($Adventure::command[nextRandom() % $Adventure::commands]))) % 1000003;
   %gold = 0;
   %moves = 0;
   for (%p = 0; %p < %players; %p++)
   {
      %gold += %player[%p].gold;
      %moves += %player[%p].moves;
      %player[%p].delete();
   }
   %rooms = Hall.items @ "/" @ Tower.items @ "/" @ Cellar.items @ "/" @ Kitchen.items @ "/" @ Garden.items;
   Hall.delete();
   Tower.delete();
   Cellar.delete();
   Kitchen.delete();
   Garden.delete();
   return %letters @ " " @ %gold @ " " @ %moves @ " " @ %rooms;
}

echo("checksum " @ run(3 * ($size $= "" ? 1 : $size)));
