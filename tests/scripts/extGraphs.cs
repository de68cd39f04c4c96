// Graphs with weighted edges, and the two state machines, as a game's dialogue and AI states use them.
function ids(%it)
{
   %text = "";
   while (%it.hasNext())
      %text = %text @ "[" @ %it.getNext() @ "]";
   %it.delete();
   return %text;
}

%g = wzGraphCreate();
for (%i = 0; %i < 3; %i++)
   echo("node ", %g.createNode("n" @ %i));
echo("labels ", %g.getElem(0), %g.getElem(2), " count ", %g.getNodeCount());
%g.connect(0, 1);
%g.weightedConnect(0, 2, 5);
echo("children ", ids(%g.getChildrenIterator(0)), " weight 5 ", ids(%g.getWeightedChildrenIterator(0, 5)),
     " weight 3 '", ids(%g.getWeightedChildrenIterator(0, 3)), "' parents of 1 ", ids(%g.getParentsIterator(1)));
echo("no edge from 0 ", ids(%g.getWeightedChildrenIterator(0, -1)));
%g.weightedConnect(0, 2, -2);
echo("made plain ", ids(%g.getChildrenIterator(0)));
%g.weightedConnect(0, 2, -1);
echo("removed ", ids(%g.getChildrenIterator(0)));

// An iterator removes the edge it returned and goes on.
%g.connect(0, 2);
%it = %g.getChildrenIterator(0);
%it.remove();
%it.hasNext();
%first = %it.getNext();
%it.remove();
%it.remove();
echo("removed child ", %first, " has more ", %it.hasNext(), " next ", %it.getNext(), " left ", ids(%g.getChildrenIterator(0)));
%it.delete();

// Growth keeps every edge.
for (%i = 3; %i < 25; %i++)
   %g.createNode("n" @ %i);
%g.connect(24, 0);
echo("grown ", %g.getNodeCount(), " children ", ids(%g.getChildrenIterator(0)), " parents of 0 ", ids(%g.getParentsIterator(0)));

// Bad indexes are refused.
%g.connect(0, 99);
%g.weightedConnect(-1, 0, 3);
echo("bad label '", %g.getElem(25), "' iterator ", %g.getChildrenIterator(40));

// A door: closed -(7: open)-> open, closed -(7)-> jammed; open -(8: close)-> closed.
%door = wzSingleStateMachineCreate();
%door.createNode("closed");
%door.createNode("open");
%door.createNode("jammed");
%door.weightedConnect(0, 1, 7);
%door.weightedConnect(0, 2, 7);
%door.weightedConnect(1, 0, 8);
echo("door ", %door.getActiveNode());
%door.setStartingNode(0);
%door.activateChildNode(7);
echo("opened ", %door.getActiveNode());
%door.activateChildNode(8);
%door.activateChildNode(7);
%door.activateChildNode(7);
echo("no such event ", %door.getActiveNode());
%door.activateChildNode(8);
echo("stays ", %door.getActiveNode());
%door.reset();
echo("reset ", %door.getActiveNode(), " label ", %door.getElem(%door.getActiveNode()));
%door.setStartingNode(9);

%m = wzMultiStateMachineCreate();
for (%i = 0; %i < 6; %i++)
   %m.createNode("s" @ %i);
%m.setStartingNode(0);
%m.setStartingNode(3);
%m.activateNode(5);
%m.activateNode(5);
%m.deactivateNode(3);
%m.deactivateNode(4);
echo("active ", ids(%m.getActiveNodesIterator()), " count ", %m.getActiveNodesCount());
%it = %m.getActiveNodesIterator();
%m.reset();
echo("after reset ", ids(%m.getActiveNodesIterator()), " old iterator ", %it.hasNext());
%it.delete();
%m.activateNode(6);
