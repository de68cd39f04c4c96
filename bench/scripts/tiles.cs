// Tile collision: a 40 x 30 map of 16-pixel tiles in $tile[%tx, %ty];
// movers sweep across it, each step finding the tile ahead with
// mFloor(%x / 16), bouncing off solid tiles, and testing a box around a
// target, measuring the distance with mSqrt when inside.  8 movers times
// the size, 2,500 steps each.
function makeMap()
{
   for (%ty = 0; %ty < 30; %ty++)
      for (%tx = 0; %tx < 40; %tx++)
         $tile[%tx, %ty] = %tx == 0 || %ty == 0 || %tx == 39 || %ty == 29 || (%tx * 7 + %ty * 13) % 11 == 0;
}
function sweep(%x, %y, %vx, %vy, %steps)
{
   %hits = 0;
   %near = 0;
   %targetX = 320;
   %targetY = 240;
   for (%s = 0; %s < %steps; %s++)
   {
      %nx = %x + %vx;
      %ny = %y + %vy;
      %tx = mFloor(%nx / 16);
      %ty = mFloor(%ny / 16);
      if ($tile[%tx, %ty])
      {
         %hits++;
         if ($tile[mFloor(%x / 16), %ty])
            %vy = -%vy;
         else
            %vx = -%vx;
      }
      else
      {
         %x = %nx;
         %y = %ny;
      }
      %dx = %x - %targetX;
      %dy = %y - %targetY;
      if (%dx > -64 && %dx < 64 && %dy > -64 && %dy < 64)
         %near += mFloor(mSqrt(%dx * %dx + %dy * %dy));
      %targetX = %targetX + 0.25;
      if (%targetX > 600)
         %targetX = 40;
   }
   return %hits * 7 + %near;
}
function run(%movers)
{
   makeMap();
   %sum = 0;
   for (%m = 0; %m < %movers; %m++)
      %sum = (%sum + sweep(24 + (%m % 30) * 16.25, 24 + (%m % 20) * 8.5, 1.75 - (%m % 5) * 0.5, 1.25 + (%m % 3) * 0.25, 2500)) % 1000003;
   return %sum;
}
echo("checksum " @ run(8 * ($size $= "" ? 1 : $size)));
