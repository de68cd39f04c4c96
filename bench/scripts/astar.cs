// A* on a grid through the extension library: $size x $size cells, all
// walkable, searched $searches times corner to corner (top left to bottom
// right); with $wall set, a wall down the middle column from row 1 to the
// bottom leaves a gap in the top row only, and the search runs from the
// bottom left to the bottom right corner around it.  Prints the summed path
// lengths, then a sum (modulo 1,000,000) over the last path's "col row" texts.
function makeGrid(%n, %wall)
{
   %grid = wzMatrixBasedCreate(%n, %n);
   %middle = mFloor(%n / 2);
   for (%r = 0; %r < %n; %r++)
      for (%c = 0; %c < %n; %c++)
         %grid.setActive(%r, %c, !(%wall && %c == %middle && %r > 0));
   return %grid;
}

function run(%n, %searches, %wall)
{
   %grid = makeGrid(%n, %wall);
   %startRow = %wall ? %n - 1 : 0;
   %total = 0;
   %cells = 0;
   for (%i = 0; %i < %searches; %i++)
   {
      %path = %grid.getPath(%startRow, 0, %n - 1, %n - 1);
      %total += %path.getCount();
      if (%i == %searches - 1)
      {
         %it = %path.getIterator();
         while (%it.hasNext())
         {
            %cell = %it.getNext();
            %cells = (%cells + getWord(%cell, 0) * 7 + getWord(%cell, 1) * 13) % 1000000;
         }
         %it.delete();
      }
      %path.delete();
   }
   %grid.delete();
   echo("checksum " @ %total);
   echo("cells " @ %cells);
}
run($size, $searches, $wall);
