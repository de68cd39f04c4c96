// Scene tree: nodes are ScriptObjects holding their children's ids in
// child[%i] and a parent in parent; each frame every node's world position
// is worked out from its parent's by recursion, a few subtrees move to
// other parents, and nodes are found by their path of names ("n3/n7/n2").
// 50 nodes times the size, 60 frames.
function Node::addChild(%this, %child)
{
   %this.child[%this.children] = %child;
   %this.children++;
   %child.parent = %this;
}

function Node::removeChild(%this, %child)
{
   for (%i = 0; %i < %this.children; %i++)
      if (%this.child[%i] == %child)
      {
         %this.children--;
         %this.child[%i] = %this.child[%this.children];
         %this.child[%this.children] = "";
         return true;
      }
   return false;
}

function Node::place(%this, %px, %py, %depth)
{
   %this.wx = %px + %this.x;
   %this.wy = %py + %this.y;
   %total = %this.wx * 3 + %this.wy + %depth;
   for (%i = 0; %i < %this.children; %i++)
      %total += %this.child[%i].place(%this.wx, %this.wy, %depth + 1);
   return %total % 1000003;
}

function Node::isBelow(%this, %other)
{
   for (%n = %this; %n !$= ""; %n = %n.parent)
      if (%n == %other)
         return true;
   return false;
}

function Node::find(%this, %path)
{
   %path = strreplace(%path, "/", " ");
   %node = %this;
   %steps = getWordCount(%path);
   for (%s = 0; %s < %steps && %node !$= ""; %s++)
   {
      %name = getWord(%path, %s);
      %next = "";
      for (%i = 0; %i < %node.children; %i++)
         if (%node.child[%i].tag $= %name)
         {
            %next = %node.child[%i];
            break;
         }
      %node = %next;
   }
   return %node;
}

function run(%size)
{
   %count = 50 * %size;
   %root = new ScriptObject() { class = Node; tag = "root"; x = 0; y = 0; children = 0; };
   %nodes[0] = %root;
   for (%i = 1; %i < %count; %i++)
   {
      %nodes[%i] = new ScriptObject() { class = Node; children = 0; };
      %nodes[%i].tag = "n" @ (%i % 10);
      %nodes[%i].x = %i % 7 - 3;
      %nodes[%i].y = %i % 5;
      %nodes[(%i * 7 + 3) % %i].addChild(%nodes[%i]);
   }
   %sum = 0;
   %found = 0;
   for (%frame = 0; %frame < 60; %frame++)
   {
      %sum = (%sum + %root.place(0, 0, 0)) % 1000003;
      for (%m = 0; %m < 3; %m++)
      {
         %node = %nodes[1 + (%frame * 31 + %m * 17) % (%count - 1)];
         %to = %nodes[(%frame * 13 + %m * 29) % %count];
         if (!%to.isBelow(%node))
         {
            %node.parent.removeChild(%node);
            %to.addChild(%node);
         }
      }
      %target = %nodes[1 + (%frame * 11) % (%count - 1)];
      %path = "";
      for (%n = %target; %n != %root; %n = %n.parent)
         %path = %path $= "" ? %n.tag : %n.tag @ "/" @ %path;
      %hit = %root.find(%path);
      if (%hit !$= "")
         %found += %hit.x + 10;
   }
   for (%i = 0; %i < %count; %i++)
      %nodes[%i].delete();
   return %sum @ " " @ %found;
}

echo("checksum " @ run($size $= "" ? 1 : $size));
