// Tile collision: bodies fall, run and jump through a 40 x 30 map of
// 16-pixel tiles read from rows of text ("#" is solid).  Each frame a body
// moves along x, then along y, testing the corners of its 12-pixel box
// against the tiles with mFloor, snapping to the tile it hits; speeds are
// kept in range with mClamp and mAbs.  6 bodies times the size, 600
// frames.
$Map::row[0] = "########################################";
$Map::row[1] = "#......................................#";
$Map::row[2] = "#......................................#";
$Map::row[3] = "#...........####............####.......#";
$Map::row[4] = "#......................................#";
$Map::row[5] = "#.....................#................#";
$Map::row[6] = "#....######...........#.........####...#";
$Map::row[7] = "#.....................#................#";
$Map::row[8] = "#..............########................#";
$Map::row[9] = "#......................................#";
$Map::row[10] = "#..##..................................#";
$Map::row[11] = "#.............................######...#";
$Map::row[12] = "#........#####.........................#";
$Map::row[13] = "#......................................#";
$Map::row[14] = "#...................####...............#";
$Map::row[15] = "#.....#................................#";
$Map::row[16] = "#.....#..............................###";
$Map::row[17] = "#.....#######..........................#";
$Map::row[18] = "#..........................#####.......#";
$Map::row[19] = "#......................................#";
$Map::row[20] = "#..................#...................#";
$Map::row[21] = "####...............#...........#.......#";
$Map::row[22] = "#..........#########...........#.......#";
$Map::row[23] = "#..............................#.......#";
$Map::row[24] = "#.......###....................#####...#";
$Map::row[25] = "#......................................#";
$Map::row[26] = "#...............................#......#";
$Map::row[27] = "#.........####..................#......#";
$Map::row[28] = "#......................................#";
$Map::row[29] = "########################################";

function loadMap()
{
   for (%ty = 0; %ty < 30; %ty++)
   {
      %row = $Map::row[%ty];
      for (%tx = 0; %tx < 40; %tx++)
         $solid[%tx, %ty] = getSubStr(%row, %tx, 1) $= "#";
   }
}

function solidAt(%x, %y)
{
   return $solid[mFloor(%x / 16), mFloor(%y / 16)];
}

function boxHits(%x, %y)
{
   return solidAt(%x, %y) || solidAt(%x + 11.75, %y) || solidAt(%x, %y + 11.75) || solidAt(%x + 11.75, %y + 11.75);
}

function stepBody(%b, %frame)
{
   %x = $body::x[%b];
   %y = $body::y[%b];
   %vx = $body::vx[%b];
   %vy = mClamp($body::vy[%b] + 0.25, -6, 6);
   %nx = %x + %vx;
   if (boxHits(%nx, %y))
   {
      if (%vx > 0)
         %nx = mFloor((%nx + 11.75) / 16) * 16 - 12;
      else
         %nx = (mFloor(%nx / 16) + 1) * 16;
      %vx = -%vx;
      $body::bumps[%b]++;
   }
   %x = %nx;
   %ny = %y + %vy;
   %ground = false;
   if (boxHits(%x, %ny))
   {
      if (%vy > 0)
      {
         %ny = mFloor((%ny + 11.75) / 16) * 16 - 12;
         %ground = true;
      }
      else
         %ny = (mFloor(%ny / 16) + 1) * 16;
      %vy = 0;
   }
   %y = %ny;
   if (%ground && (%frame + %b * 7) % 23 == 0)
      %vy = -5.5;
   if (mAbs(%vx) < 0.5)
      %vx = %b % 2 == 0 ? 1.25 : -1.25;
   $body::x[%b] = %x;
   $body::y[%b] = %y;
   $body::vx[%b] = %vx;
   $body::vy[%b] = %vy;
   return %ground;
}

function run(%bodies)
{
   loadMap();
   for (%b = 0; %b < %bodies; %b++)
   {
      $body::x[%b] = 20 + (%b * 37) % 580;
      $body::y[%b] = 20 + (%b * 13) % 60;
      $body::vx[%b] = 0.75 + (%b % 4) * 0.5;
      $body::vy[%b] = 0;
      $body::bumps[%b] = 0;
   }
   %landed = 0;
   for (%frame = 0; %frame < 600; %frame++)
      for (%b = 0; %b < %bodies; %b++)
         if (stepBody(%b, %frame))
            %landed++;
   %sum = 0;
   for (%b = 0; %b < %bodies; %b++)
      %sum = (%sum + mFloor($body::x[%b]) * 3 + mFloor($body::y[%b]) + $body::bumps[%b] * 7) % 1000003;
   return %sum @ " " @ %landed;
}

echo("checksum " @ run(6 * ($size $= "" ? 1 : $size)));
