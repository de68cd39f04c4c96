// golden.cs -- source of golden.cs.dso, a compiled file kept from an older build: it must still load and run.

/// Adds a and b.
function goldenAdd(%a, %b)
{
   return %a + %b;
}

function GoldenThing::describe(%this, %extra)
{
   return %this.label @ "/" @ %this.count @ "/" @ %extra;
}

package GoldenPackage
{
   function goldenAdd(%a, %b)
   {
      return Parent::goldenAdd(%a, %b) * 10;
   }
};

function goldenRun()
{
   %out = "";
   %f = 1.5;
   %i = 7;
   for (%k = 0; %k < 4; %k++)
   {
      %f += 0.25;
      %i = (%i ^ %k) % 5 | 8 & 12;
      if (%f > 2 && %k != 3)
         %out = %out @ %k;
      else
         %out = %out SPC "x";
   }
   %w = 0;
   while (%w < 3)
      %w = %w + 1;
   %w--;
   %n = !%i + ~%i + -%f + (%i << 2) + (%i >> 1);
   %t = %i || 0;
   %u = %i && 0;
   %s = "ab" $= "AB";
   %e = "ab" !$= "cd";
   %cat = "a" TAB "b" NL "c" @ "d" SPC "e" @ "_";
   %arr[1, "q"] = 5;
   $goldenGlobal = %arr[1, "q"] * 2;
   %obj = new ScriptObject(GoldenObj)
   {
      class = GoldenThing;
      label = "lbl";
      count = 3;
      internalName = "inner";
   };
   %obj.count += 2;
   %obj.pos = "1 2 3";
   %obj.pos.y = 9;
   %r = %obj.describe("more");
   %tag = 'golden tag';
   switch (%i)
   {
      case 1 or 2: %sw = "low";
      default: %sw = "other";
   }
   switch$ (%r)
   {
      case "lbl/5/more": %sw2 = "hit";
      default: %sw2 = "miss";
   }
   %cond = %i > 3 ? "big" : "small";
   %idx = 2;
   %field = %obj.label SPC %obj.pos SPC %idx;
   %obj.delete();
   return %out @ "|" @ %f @ "|" @ %i @ "|" @ %w @ "|" @ %n @ "|" @ %t @ %u @ %s @ %e @ "|" @ %cat @ "|" @
          $goldenGlobal @ "|" @ %r @ "|" @ (getWord(%tag, 0) !$= "") @ "|" @ %sw @ %sw2 @ %cond @ "|" @ %field;
}

$goldenBefore = goldenAdd(2, 3);
activatePackage(GoldenPackage);
$goldenAfter = goldenAdd(2, 3);
deactivatePackage(GoldenPackage);
$goldenResult = goldenRun();
