// Extension containers and their iterators, as a game keeps an inventory and a board.
function dump(%it)
{
   %text = "";
   while (%it.hasNext())
      %text = %text @ "[" @ %it.getNext() @ "]";
   %it.delete();
   return %text;
}

%a = wzArrayCreate(3);
%a.setElem(1, "b");
echo("array ", %a.getSize(), " ", %a.isEmpty(0), %a.isEmpty(1), " ", %a.getElem(1), " ", dump(%a.getIterator()));
%a.setElem(0, "");
echo("empty text is held ", %a.isEmpty(0));
%a.removeElem(1);
echo("removed ", %a.isEmpty(1));
%a.setElem(3, "x");
echo("bad index read '", %a.getElem(-1), "' ", %a.isEmpty(7));
%two = wzArrayCreate(2);
%two.setElem(0, "p");
%two.setElem(1, "q");
%two.randomize();
echo("two slots keep their order ", dump(%two.getIterator()));

%l = wzListCreate();
%l.addTail("a");
%l.addTail("b");
%l.addHead("c");
echo("list ", %l.getHead(), %l.getTail(), " ", %l.getElement(1), %l.getElement(-5), " count ", %l.getCount());
echo("past the end '", %l.getElement(3), "'");
%l.addTail("a");
%l.removeElem("a");
echo("removeElem a ", dump(%l.getIterator()), " count ", %l.getCount());
%l.removeHead();
%l.removeHead();
echo("emptied ", %l.isEmpty(), " removeTail on empty ", %l.removeTail(), " head '", %l.getHead(), "'");

// A list iterator removes what it returned and goes on; the list grows behind it.
%l = wzListCreate();
for (%i = 1; %i <= 3; %i++)
   %l.addTail("item" @ %i);
%it = %l.getIterator();
%seen = "";
while (%it.hasNext())
{
   %v = %it.getNext();
   %seen = %seen SPC %v;
   if (%v $= "item2")
      %l.addTail("late");
   %it.remove();
   %it.remove();
}
%it.delete();
echo("drained", %seen, " count ", %l.getCount());

// Another hand removes the element an iterator would visit next: it stops instead of reading a freed node.
%l.addTail("p");
%l.addTail("q");
%it = %l.getIterator();
%l.removeHead();
echo("head removed under it: ", %it.hasNext(), " '", %it.getNext(), "'");
%it.delete();

// The shuffle follows the script generator.
%l = wzListCreate();
for (%i = 0; %i < 5; %i++)
   %l.addTail(getWord("a b c d e", %i));
setRandomSeed(1);
%l.shuffle();
echo("shuffled ", dump(%l.getIterator()));

// An iterator outliving its list.
%it = %l.getIterator();
echo("first ", %it.getNext());
%l.delete();
echo("after delete ", %it.hasNext(), " '", %it.getNext(), "'");
%it.delete();

%h = wzHashtableCreate(7);
%h.put("k", 1);
%h.put("k", 2);
%h.put("other", "x");
echo("hash ", %h.get("k"), " ", %h.contains("other"), " '", %h.get("none"), "'");
%h.remove("k");
echo("removed ", %h.contains("k"), " ", %h.get("other"));
echo("bad buckets ", wzHashtableCreate(0), " ", wzArrayCreate(-1), " ", wzMatrix2DCreate(-2, 3));
%bare = new wzHashtable();
%bare.put("k", "v");
echo("bare get '", %bare.get("k"), "'");
%bare.delete();

%m = wzMatrix2DCreate(2, 3);
%m.setElem(0, 2, "x");
%m.setElem(1, 0, "y");
echo("matrix ", %m.getRows(), "x", %m.getCols(), " ", %m.getElem(0, 2), " ", %m.isEmpty(1, 1), " ", dump(%m.getIterator()));
%m.setElem(2, 0, "z");
echo("no columns '", dump(wzMatrix2DCreate(3, 0).getIterator()), "'");
