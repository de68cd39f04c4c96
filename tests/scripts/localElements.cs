// A function's local array elements (`%r[%i]`) read, written and called on
// at one place again and again: each place keeps the elements its counts
// found, so every change between two uses (the element set anew, emptied,
// holding a name or an id, its object deleted and another made in its
// place, a frame of another call at the same depth) must show as the
// element's joined name would find it.
enableWinConsole(true);
function onExit() {}
function LeUnit::who(%this) { return %this.tag; }
function LeUnit::add(%this, %n, %m) { %this.n += %n + %m; return %this.tag @ "=" @ %this.n; }
function LeOther::who(%this) { return "other " @ %this.tag; }
function le_unit(%tag) { return new ScriptObject() { class = LeUnit; tag = %tag; }; }

// Ids and names, changed between calls at one place; an empty element, a
// name of no object, a method missing on one target, an engine method.
function le_targets()
{
   new ScriptObject(LeNamed) { class = LeOther; tag = "named"; };
   %r[0] = le_unit("a");
   %r[1] = "LeNamed";
   %r[2] = "";
   %r[3] = "LeNobody";
   %r[4] = le_unit("b");
   for (%pass = 0; %pass < 2; %pass++)
   {
      for (%i = 0; %i < 5; %i++)
      {
         %n = %i * 10;
         echo(%pass, " ", %i, ": [", %r[%i].who(), "] [", %r[%i].add(%n, %pass), "] [", %r[%i].getClassName(), "]");
      }
      // Set anew between the passes: a name where an id was, and back.
      %keep = %r[0];
      %r[0] = %r[1];
      %r[1] = %keep;
   }
   for (%i = 0; %i < 5; %i++)
      if (isObject(%r[%i]) && %r[%i].getName() !$= "LeNamed")
         %r[%i].delete();
   LeNamed.delete();
}

// The object an element names deleted in the loop, another made in its
// place; an element emptied and filled again.
function le_deletes()
{
   for (%i = 0; %i < 3; %i++)
      %u[%i] = le_unit("u" @ %i);
   for (%round = 0; %round < 4; %round++)
   {
      %line = %round @ ":";
      for (%i = 0; %i < 3; %i++)
         %line = %line SPC %u[%i].who();
      echo(%line);
      %gone = %round % 3;
      %u[%gone].delete();
      %u[%gone] = %round == 1 ? "" : le_unit("n" @ %round);
   }
   for (%i = 0; %i < 3; %i++)
      if (isObject(%u[%i]))
         %u[%i].delete();
}

// Indices that look like counts and are not ("01", " 1", "-1", 1.5), a
// text index, and what writing through one place leaves for another.
function le_indices()
{
   %a[1] = "one";
   %a["01"] = "zero-one";
   %a[-1] = "minus";
   %a["x"] = "ex";
   %a[1.5] = "one and a half";
   %list = "1 01 -1 x 1.5 2";
   for (%k = 0; %k < getWordCount(%list); %k++)
   {
      %i = getWord(%list, %k);
      echo("[", %i, "] [", %a[%i], "] [", %a[%i] + 1, "]");
   }
   for (%i = 0; %i < 4; %i++)
      %a[%i] = %i * %i;
   %i = "01";
   %a[%i] = "set";
   for (%i = 0; %i < 4; %i++)
      echo(%i, ": ", %a[%i], " ", %a[%i] * 2, " ", %a1, " ", %a01);
}

// Each call has frames of its own: one call's elements never show in the
// next call's frame at the same depth, nor in a recursive call's.
function le_fresh(%fill, %i)
{
   if (%fill)
      %e[%i] = "filled " @ %i;
   return "[" @ %e[%i] @ "]";
}
function le_depth(%n, %i)
{
   %e[%i] = "depth " @ %n;
   %seen = %e[%i] @ le_fresh(0, %i);
   %inner = %n > 0 ? le_depth(%n - 1, %i) : "";
   return %seen @ " " @ %e[%i] @ (%inner $= "" ? "" : ", " @ %inner);
}
function le_frames()
{
   for (%i = 0; %i < 3; %i++)
      echo(le_fresh(%i != 1, 2), " ", le_fresh(0, 2));
   echo(le_depth(3, 1));
   echo(le_depth(2, 2));
}

// Fields read through an element's object at one place: ids and names,
// an empty element, a name of no object, a deleted object and one made
// in its place, a field missing, a field's own field and index, and the
// element set anew by a callee's frame of the same name in between.
function le_setInCallee(%i)
{
   %r[%i] = "LeFieldNamed";
   return %r[%i].cnt;
}
function le_fields()
{
   datablock SimDataBlock(LeTmpl) { atk = 7; };
   new ScriptObject(LeFieldNamed) { class = LeUnit; cnt = "named"; data = "LeTmpl"; };
   %r[0] = new ScriptObject() { class = LeUnit; cnt = 5; data = "LeTmpl"; };
   %r[1] = "LeFieldNamed";
   %r[2] = "";
   %r[3] = "LeNobody";
   %r[4] = new ScriptObject() { class = LeUnit; cnt = 2.5; };
   %r[0].have["wood"] = 3;
   for (%pass = 0; %pass < 3; %pass++)
   {
      for (%k = 0; %k < 6; %k++)
      {
         %i = getWord("0 1 2 3 4 01", %k);
         %a = %r[%i].cnt;
         %f = %r[%i].cnt + 1;
         echo(%pass, " ", %i, ": [", %a, "] [", %f, "] [", %r[%i].data.atk, "] [", %r[%i].have["wood"], "] [",
              %r[%i].none, "] [", le_setInCallee(%i), "]");
      }
      %r[0].cnt++;
      %r[4].delete();
      %r[4] = new ScriptObject() { class = LeUnit; cnt = "new " @ %pass; };
      %r[1] = %pass == 0 ? %r[0] : "LeFieldNamed";
   }
   %r[0].delete();
   %r[4].delete();
   LeFieldNamed.delete();
   LeTmpl.delete();
}

le_targets();
le_deletes();
le_indices();
le_frames();
le_fields();
