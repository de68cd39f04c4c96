// Sparks: particles whose position and velocity are vector texts "x y z",
// kept in global arrays and moved with VectorAdd and VectorScale each
// frame; a spark falls under gravity, bounces off the walls and the floor
// (components taken apart with getWord and put back with SPC), is counted
// as fast by VectorDot, and is born again when its life runs out.  200
// sparks times the size, 100 frames.  Every number is a multiple of a
// quarter below 1000, so both sides compute exactly the same values.
function nextRandom()
{
   $seed = ($seed * 75 + 74) % 65537;
   return $seed;
}
function spawn(%i)
{
   $sparkPos[%i] = (nextRandom() % 640) SPC (nextRandom() % 240) SPC 0;
   $sparkVel[%i] = ((nextRandom() % 17 - 8) * 0.25) SPC ((nextRandom() % 9 - 4) * 0.5) SPC 0;
   $sparkLife[%i] = 20 + nextRandom() % 80;
}
function run(%n)
{
   $seed = 1;
   for (%i = 0; %i < %n; %i++)
      spawn(%i);
   %gravity = "0 0.25 0";
   %fast = 0;
   %born = 0;
   for (%frame = 0; %frame < 100; %frame++)
   {
      for (%i = 0; %i < %n; %i++)
      {
         %vel = VectorAdd($sparkVel[%i], %gravity);
         %pos = VectorAdd($sparkPos[%i], %vel);
         %x = getWord(%pos, 0);
         %y = getWord(%pos, 1);
         if (%x < 0 || %x > 640)
         {
            %vel = VectorScale(%vel, -1);
            %pos = VectorAdd(%pos, VectorScale(%vel, 2));
         }
         if (%y > 480)
         {
            %pos = %x SPC (960 - %y) SPC 0;
            %vel = getWord(%vel, 0) SPC -getWord(%vel, 1) SPC 0;
         }
         if (VectorDot(%vel, %vel) > 16)
            %fast++;
         $sparkPos[%i] = %pos;
         $sparkVel[%i] = %vel;
         $sparkLife[%i]--;
         if ($sparkLife[%i] <= 0)
         {
            spawn(%i);
            %born++;
         }
      }
   }
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
      %sum = (%sum + mFloor(getWord($sparkPos[%i], 0)) * 3 + mFloor(getWord($sparkPos[%i], 1))) % 1000003;
   return %sum @ " " @ %fast @ " " @ %born;
}
echo("checksum " @ run(200 * ($size $= "" ? 1 : $size)));
