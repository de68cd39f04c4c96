// A* path finding on a grid and on a map of waypoints.
function path(%list)
{
   %text = "";
   %it = %list.getIterator();
   while (%it.hasNext())
      %text = %text @ %it.getNext() @ ";";
   %it.delete();
   %list.delete();
   return %text;
}

function openGrid(%rows, %cols, %cells)
{
   %grid = wzMatrixBasedCreate(%rows, %cols);
   for (%r = 0; %r < %rows; %r++)
      for (%c = 0; %c < %cols; %c++)
         %grid.setActive(%r, %c, getSubStr(getWord(%cells, %r), %c, 1));
   return %grid;
}

%g = openGrid(3, 3, "111 111 111");
echo("open ", path(%g.getPath(0, 0, 2, 2)));
%g = openGrid(3, 3, "111 001 111");
echo("wall ", path(%g.getPath(0, 0, 2, 0)), " active ", %g.isActive(1, 0), %g.isActive(1, 2));
echo("to itself ", path(%g.getPath(1, 0, 1, 0)), " to a wall '", path(%g.getPath(0, 0, 1, 1)), "'");
%g = openGrid(2, 2, "01 11");
echo("blocked start ", path(%g.getPath(0, 0, 1, 1)));
%g = openGrid(2, 2, "10 01");
echo("corner only '", path(%g.getPath(0, 0, 1, 1)), "'");
echo("outside '", path(%g.getPath(0, 0, 5, 5)), "'");
%g.setActive(-1, 0, 1);
echo("bad size ", wzMatrixBasedCreate(-1, 4));

// Waypoints: x, y, active, link count, then target and cost per link.
function nodes(%text)
{
   %list = wzListCreate();
   for (%i = 0; %i < getWordCount(%text); %i++)
      %list.addTail(getWord(%text, %i));
   return %list;
}

%map = new wzMapNodeBased();
%list = nodes("0 0 1 2 1 1 2 5 1 0 1 1 2 1 2 0 1 0");
%map.setNodes(%list, 3);
echo("cheap way ", path(%map.getPath(0, 2)), " back '", path(%map.getPath(2, 0)), "'");
%map.setActive(1, 0);
echo("around an inactive node ", path(%map.getPath(0, 2)), " inactive start ", path(%map.getPath(1, 2)));
%map.setActive(1, 1);

// Negative costs count as 0 and the search still ends.
%loop = nodes("0 0 1 1 1 -5 1 0 1 2 0 -5 2 1 2 0 1 0");
%map.setNodes(%loop, 3);
echo("negative costs ", path(%map.getPath(0, 2)));
%map.setNodes(nodes("0 0 1 1 7 1 1 0 1"), 2);
echo("bad target and short list '", path(%map.getPath(0, 1)), "'");
%map.setNodes(%g, 2);
echo("outside the map '", path(%map.getPath(0, 4)), "'");
