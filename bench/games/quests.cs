// Quests: every turn a player is offered a quest whose text is filled in
// from a template with strreplace, finds some loot, and hands in what the
// quest asks for when the bag holds enough.  The bag is a text of
// "item:count" words taken apart with strpos and getSubStr and changed with
// setWord; the journal keeps the last eight lines, cut with getSubStr.
// 4 players times the size, 300 turns.
$Quest::items = "apple rope lamp herb sword scroll gem bread";
$Quest::npcs = "Mara Tobin Ilse Brann Odo";
$Quest::towns = "Ashford Greyhill Millbrook";
$Quest::template[0] = "Bring {n} {item} to {npc} in {town}";
$Quest::template[1] = "{npc} of {town} wants {n} {item}";
$Quest::template[2] = "Find {n} {item} for {npc}";

function nextRandom()
{
   $seed = ($seed * 75 + 74) % 65537;
   return $seed;
}

function Bag::count(%this, %item)
{
   %list = %this.list;
   %words = getWordCount(%list);
   for (%w = 0; %w < %words; %w++)
   {
      %word = getWord(%list, %w);
      %colon = strpos(%word, ":");
      if (getSubStr(%word, 0, %colon) $= %item)
         return getSubStr(%word, %colon + 1, strlen(%word) - %colon - 1);
   }
   return 0;
}

function Bag::add(%this, %item, %n)
{
   %list = %this.list;
   %words = getWordCount(%list);
   for (%w = 0; %w < %words; %w++)
   {
      %word = getWord(%list, %w);
      %colon = strpos(%word, ":");
      if (getSubStr(%word, 0, %colon) $= %item)
      {
         %have = getSubStr(%word, %colon + 1, strlen(%word) - %colon - 1) + %n;
         %this.list = setWord(%list, %w, %item @ ":" @ %have);
         return;
      }
   }
   if (%list $= "")
      %this.list = %item @ ":" @ %n;
   else
      %this.list = %list SPC %item @ ":" @ %n;
}

function Player::takeTurn(%this, %turn)
{
   %item = getWord($Quest::items, nextRandom() % 8);
   %n = 1 + nextRandom() % 4;
   %npc = getWord($Quest::npcs, nextRandom() % 5);
   %text = strreplace($Quest::template[%turn % 3], "{n}", %n);
   %text = strreplace(%text, "{item}", %item);
   %text = strreplace(%text, "{npc}", %npc);
   %text = strreplace(%text, "{town}", getWord($Quest::towns, nextRandom() % 3));
   %this.bag.add(getWord($Quest::items, nextRandom() % 8), 1 + nextRandom() % 3);
   if (%this.bag.count(%item) >= %n)
   {
      %this.bag.add(%item, -%n);
      %this.gold += %n * 5 + strlen(%npc);
      %line = "Done: " @ %text;
   }
   else
      %line = "Open: " @ %text;
   %this.journal = %this.journal @ %line @ "\n";
   %this.lines++;
   if (%this.lines > 8)
   {
      %cut = strpos(%this.journal, "\n") + 1;
      %this.journal = getSubStr(%this.journal, %cut, strlen(%this.journal) - %cut);
      %this.lines--;
   }
   return strlen(%line);
}

function run(%players)
{
   $seed = 13;
   for (%p = 0; %p < %players; %p++)
   {
      %player = new ScriptObject() { class = Player; gold = 0; };
      %player.bag = new ScriptObject() { class = Bag; };
      $player[%p] = %player;
   }
   %letters = 0;
   for (%turn = 0; %turn < 300; %turn++)
      for (%p = 0; %p < %players; %p++)
         %letters = (%letters + $player[%p].takeTurn(%turn)) % 1000003;
   %gold = 0;
   %journal = 0;
   for (%p = 0; %p < %players; %p++)
   {
      %gold = (%gold + $player[%p].gold) % 1000003;
      %journal = (%journal + strlen($player[%p].journal) + strpos($player[%p].journal, "Mara")) % 1000003;
   }
   %first = $player[0].bag.list;
   for (%p = 0; %p < %players; %p++)
   {
      $player[%p].bag.delete();
      $player[%p].delete();
   }
   return %letters @ " " @ %gold @ " " @ %journal @ " " @ %first;
}

echo("checksum " @ run(4 * ($size $= "" ? 1 : $size)));
