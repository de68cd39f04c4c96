// Caves: a cave map grown by a cellular automaton in $cave[%x, %y], then
// its open regions found by flood fill with a queue in local arrays.
// The map is 40 x (20 times the size).
function noise(%x, %y, %seed)
{
   %h = (%x * 374761 + %y * 668265 + %seed * 982451) & 1048575;
   %h = (%h ^ (%h >> 7)) * 1103 & 1048575;
   return %h % 100;
}

function grow(%w, %h)
{
   for (%y = 0; %y < %h; %y++)
      for (%x = 0; %x < %w; %x++)
         $cave[%x, %y] = (%x == 0 || %y == 0 || %x == %w - 1 || %y == %h - 1 || noise(%x, %y, 7) < 45) ? 1 : 0;
   for (%pass = 0; %pass < 4; %pass++)
   {
      for (%y = 1; %y < %h - 1; %y++)
         for (%x = 1; %x < %w - 1; %x++)
         {
            %walls = 0;
            for (%dy = -1; %dy <= 1; %dy++)
               for (%dx = -1; %dx <= 1; %dx++)
                  %walls += $cave[%x + %dx, %y + %dy];
            $next[%x, %y] = %walls >= 5 ? 1 : 0;
         }
      for (%y = 1; %y < %h - 1; %y++)
         for (%x = 1; %x < %w - 1; %x++)
            $cave[%x, %y] = $next[%x, %y];
   }
}

function fill(%w, %h, %sx, %sy, %mark)
{
   %head = 0;
   %tail = 1;
   %qx[0] = %sx;
   %qy[0] = %sy;
   $region[%sx, %sy] = %mark;
   while (%head < %tail)
   {
      %x = %qx[%head];
      %y = %qy[%head];
      %head++;
      for (%d = 0; %d < 4; %d++)
      {
         %nx = %x + (%d == 0) - (%d == 1);
         %ny = %y + (%d == 2) - (%d == 3);
         if ($cave[%nx, %ny] == 0 && $region[%nx, %ny] $= "")
         {
            $region[%nx, %ny] = %mark;
            %qx[%tail] = %nx;
            %qy[%tail] = %ny;
            %tail++;
         }
      }
   }
   return %tail;
}

function run(%size)
{
   %w = 40;
   %h = 20 * %size;
   grow(%w, %h);
   %regions = 0;
   %largest = 0;
   %sum = 0;
   for (%y = 1; %y < %h - 1; %y++)
      for (%x = 1; %x < %w - 1; %x++)
         if ($cave[%x, %y] == 0 && $region[%x, %y] $= "")
         {
            %regions++;
            %cells = fill(%w, %h, %x, %y, %regions);
            if (%cells > %largest)
               %largest = %cells;
            %sum = (%sum * 31 + %cells * (%x + 1) + %y) % 1000003;
         }
   return %regions @ " " @ %largest @ " " @ %sum;
}

echo("checksum " @ run($size $= "" ? 1 : $size));
