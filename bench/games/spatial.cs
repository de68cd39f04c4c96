// Spatial hash: points wander over a field of 32-pixel cells; every frame
// the cells are emptied and refilled with the ids of the points inside
// them (space-separated, in $cell[%cx, %cy]), then each point counts its
// neighbours within 30 pixels by walking the ids of the nine cells around
// it.  The field is 20 x 15 cells times the size wide, 300 points each
// 20 x 15 cells, 12 frames.
function nextRandom()
{
   $seed = ($seed * 75 + 74) % 65537;
   return $seed;
}

function spawnPoints(%count)
{
   for (%i = 0; %i < %count; %i++)
   {
      $px[%i] = nextRandom() % ($cols * 32);
      $py[%i] = nextRandom() % 480;
      $vx[%i] = nextRandom() % 7 - 3;
      $vy[%i] = nextRandom() % 7 - 3;
   }
}

function clearCells()
{
   for (%cy = 0; %cy < 15; %cy++)
      for (%cx = 0; %cx < $cols; %cx++)
         $cell[%cx, %cy] = "";
}

function fillCells(%count)
{
   for (%i = 0; %i < %count; %i++)
   {
      %cx = mFloor($px[%i] / 32);
      %cy = mFloor($py[%i] / 32);
      if ($cell[%cx, %cy] $= "")
         $cell[%cx, %cy] = %i;
      else
         $cell[%cx, %cy] = $cell[%cx, %cy] SPC %i;
   }
}

function countNeighbours(%i)
{
   %x = $px[%i];
   %y = $py[%i];
   %cx = mFloor(%x / 32);
   %cy = mFloor(%y / 32);
   %found = 0;
   for (%ny = %cy - 1; %ny <= %cy + 1; %ny++)
   {
      if (%ny < 0 || %ny >= 15)
         continue;
      for (%nx = %cx - 1; %nx <= %cx + 1; %nx++)
      {
         if (%nx < 0 || %nx >= $cols)
            continue;
         %ids = $cell[%nx, %ny];
         %n = getWordCount(%ids);
         for (%w = 0; %w < %n; %w++)
         {
            %j = getWord(%ids, %w);
            if (%j == %i)
               continue;
            %dx = $px[%j] - %x;
            %dy = $py[%j] - %y;
            if (%dx * %dx + %dy * %dy < 900)
               %found++;
         }
      }
   }
   return %found;
}

function movePoints(%count)
{
   %width = $cols * 32;
   for (%i = 0; %i < %count; %i++)
   {
      %x = $px[%i] + $vx[%i];
      %y = $py[%i] + $vy[%i];
      if (%x < 0 || %x >= %width)
      {
         $vx[%i] = -$vx[%i];
         %x = $px[%i];
      }
      if (%y < 0 || %y >= 480)
      {
         $vy[%i] = -$vy[%i];
         %y = $py[%i];
      }
      $px[%i] = %x;
      $py[%i] = %y;
   }
}

function run(%size)
{
   $seed = 7;
   $cols = 20 * %size;
   %count = 300 * %size;
   spawnPoints(%count);
   %pairs = 0;
   for (%frame = 0; %frame < 12; %frame++)
   {
      clearCells();
      fillCells(%count);
      for (%i = 0; %i < %count; %i++)
         %pairs = (%pairs + countNeighbours(%i)) % 1000003;
      movePoints(%count);
   }
   %spread = 0;
   for (%i = 0; %i < %count; %i++)
      %spread = (%spread + $px[%i] * 3 + $py[%i]) % 1000003;
   return %pairs @ " " @ %spread;
}

echo("checksum " @ run($size $= "" ? 1 : $size));
