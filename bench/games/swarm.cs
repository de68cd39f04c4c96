// A swarm: movers kept in a SimSet held by a global, each steering towards
// a wandering target; its update works on copies of its fields and writes
// them back, counts its life down and says when it is spent.  The spent are
// noted in a list, deleted after the frame, and replaced by new ones.
// 150 movers times the size, 150 frames.
function nextRandom()
{
   $seed = ($seed * 75 + 74) % 65537;
   return $seed;
}

function Mover::update(%this)
{
   %x = %this.x + %this.vx;
   %y = %this.y + %this.vy;
   if (%x < 0 || %x > 640)
   {
      %this.vx = -%this.vx;
      %x = %this.x;
   }
   if (%y < 0 || %y > 480)
   {
      %this.vy = -%this.vy;
      %y = %this.y;
   }
   if (%x < $targetX && %this.vx < 3)
      %this.vx += 0.25;
   else if (%x > $targetX && %this.vx > -3)
      %this.vx -= 0.25;
   if (%y < $targetY && %this.vy < 3)
      %this.vy += 0.25;
   else if (%y > $targetY && %this.vy > -3)
      %this.vy -= 0.25;
   %this.x = %x;
   %this.y = %y;
   %this.life--;
   return %this.life <= 0;
}

function spawnMover()
{
   %m = new ScriptObject() { class = Mover; };
   %m.x = nextRandom() % 640;
   %m.y = nextRandom() % 480;
   %m.vx = (nextRandom() % 9 - 4) * 0.5;
   %m.vy = (nextRandom() % 9 - 4) * 0.5;
   %m.life = 30 + nextRandom() % 120;
   $Movers.add(%m);
}

function run(%count)
{
   $seed = 3;
   $Movers = new SimSet();
   for (%i = 0; %i < %count; %i++)
      spawnMover();
   %spent = 0;
   for (%frame = 0; %frame < 150; %frame++)
   {
      $targetX = 320 + (%frame % 50) * 4 - 100;
      $targetY = 240 + (%frame % 30) * 3 - 45;
      %dead = "";
      %n = $Movers.getCount();
      for (%i = 0; %i < %n; %i++)
      {
         %m = $Movers.getObject(%i);
         if (%m.update())
            %dead = %dead $= "" ? %m : %dead SPC %m;
      }
      %n = getWordCount(%dead);
      for (%i = 0; %i < %n; %i++)
      {
         getWord(%dead, %i).delete();
         spawnMover();
      }
      %spent += %n;
   }
   %sum = 0;
   %n = $Movers.getCount();
   for (%i = 0; %i < %n; %i++)
   {
      %m = $Movers.getObject(%i);
      %sum = (%sum + mFloor(%m.x) * 3 + mFloor(%m.y) + %m.life) % 1000003;
   }
   while ($Movers.getCount() > 0)
      $Movers.getObject(0).delete();
   $Movers.delete();
   return %sum @ " " @ %spent;
}

echo("checksum " @ run(150 * ($size $= "" ? 1 : $size)));
