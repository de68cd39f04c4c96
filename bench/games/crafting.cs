// Crafting: each recipe is a ScriptObject named "Recipe_" and the item it
// makes, listing what it needs as "item count item count ..."; players
// keep their counts in %inv.have[%item].  Every turn each player gathers
// raw goods and tries to make the item it wants, first making one missing
// part when that part has a recipe of its own.  6 players times the size,
// 800 turns.
function nextRandom()
{
   $seed = ($seed * 75 + 74) % 65537;
   return $seed;
}

function addRecipe(%item, %yield, %needs)
{
   new ScriptObject("Recipe_" @ %item)
   {
      class = Recipe;
      makes = %item;
      yield = %yield;
      needs = %needs;
   };
}

function Recipe::missing(%this, %inv)
{
   %count = getWordCount(%this.needs);
   for (%w = 0; %w < %count; %w += 2)
   {
      %part = getWord(%this.needs, %w);
      if (%inv.have[%part] < getWord(%this.needs, %w + 1))
         return %part;
   }
   return "";
}

function Recipe::make(%this, %inv)
{
   %count = getWordCount(%this.needs);
   for (%w = 0; %w < %count; %w += 2)
      %inv.have[getWord(%this.needs, %w)] -= getWord(%this.needs, %w + 1);
   %inv.have[%this.makes] += %this.yield;
   %inv.made++;
}

function Inventory::gather(%this)
{
   %this.have["wood"] += 1 + nextRandom() % 3;
   %this.have["stone"] += nextRandom() % 2;
   if (nextRandom() % 3 == 0)
      %this.have["iron"]++;
}

function Inventory::tryCraft(%this, %goal)
{
   %recipe = "Recipe_" @ %goal;
   %part = %recipe.missing(%this);
   if (%part $= "")
   {
      %recipe.make(%this);
      return 1;
   }
   if (isObject("Recipe_" @ %part) && ("Recipe_" @ %part).missing(%this) $= "")
   {
      ("Recipe_" @ %part).make(%this);
      return 0;
   }
   return -1;
}

function run(%players)
{
   $seed = 11;
   addRecipe("plank", 2, "wood 1");
   addRecipe("stick", 4, "plank 1");
   addRecipe("nail", 8, "iron 1");
   addRecipe("brick", 1, "stone 2");
   addRecipe("frame", 1, "plank 4 nail 4");
   addRecipe("tool", 1, "stick 2 iron 1");
   addRecipe("crate", 1, "frame 1 nail 8");
   addRecipe("wall", 1, "brick 6 plank 2");
   addRecipe("sword", 1, "iron 2 stick 1 brick 1");
   addRecipe("cart", 1, "crate 2 tool 1 stick 4");
   %goals = "plank stick frame tool crate wall sword cart nail brick";
   %goalCount = getWordCount(%goals);
   for (%p = 0; %p < %players; %p++)
      %inv[%p] = new ScriptObject() { class = Inventory; };
   %made = 0;
   %stuck = 0;
   for (%turn = 0; %turn < 800; %turn++)
   {
      for (%p = 0; %p < %players; %p++)
      {
         %inv[%p].gather();
         %result = %inv[%p].tryCraft(getWord(%goals, nextRandom() % %goalCount));
         if (%result > 0)
            %made++;
         else if (%result < 0)
            %stuck++;
      }
   }
   %sum = 0;
   for (%p = 0; %p < %players; %p++)
   {
      for (%g = 0; %g < %goalCount; %g++)
         %sum = (%sum * 7 + %inv[%p].have[getWord(%goals, %g)]) % 1000003;
      %sum = (%sum + %inv[%p].have["wood"] + %inv[%p].made) % 1000003;
      %inv[%p].delete();
   }
   return %sum @ " " @ %made @ " " @ %stuck;
}

echo("checksum " @ run(6 * ($size $= "" ? 1 : $size)));
