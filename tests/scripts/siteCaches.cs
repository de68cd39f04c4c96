// What one place of the code found last (the object a local's name names,
// a field's key for a text index, a method's entry) is found again when
// the object is deleted or renamed, the field is added or removed, or a
// package changes the method: each case runs at one site, turn after turn.
function ScT::m(%this, %j) { return %this @ ":" @ %this.tag @ ":" @ %j; }
function ScT::bye(%this, %j) { %this.delete(); return "bye " @ %j; }
package ScPackage
{
   function ScT::m(%this, %j) { return "pkg(" @ Parent::m(%this, %j) @ ")"; }
};

// A method called on a local holding a name: the object renamed, deleted
// by its own method, a new one taking the name, a package activated and
// deactivated between the calls.
function sc_calls()
{
   new ScriptObject(ScA) { class = ScT; tag = "a"; };
   %name = "ScA";
   for (%j = 0; %j < 9; %j++)
   {
      switch (%j)
      {
         case 2: activatePackage(ScPackage);
         case 3: deactivatePackage(ScPackage);
         case 4: ScA.setName("ScRenamed");
         case 5: new ScriptObject(ScA) { class = ScT; tag = "new a"; };
         case 7: echo("  ", %name.bye(%j));
      }
      echo(%j, " ", %name.m(%j), " ", %name.m(%j + 1));
   }
   ScRenamed.delete();
}
sc_calls();

// Fields indexed by a local's text, read and added to: the index changing,
// the field added after the site found another, removed, the object
// deleted in the middle of the statement, and texts that name fields of
// their own (digits after a stem, a leading zero, a blank, a long name).
function ScT::take(%this, %item) { %this.delete(); return 1; }
function sc_indexed()
{
   %inv = new ScriptObject() { class = ScT; };
   %inv.have["wood"] = 2;
   %items = "wood stone wood stone 07 7 a_b an_item_of_a_name_too_long_to_keep";
   for (%k = 0; %k < 9; %k++)
   {
      %item = %k < 8 ? getWord(%items, %k) : "x y";
      %before = %inv.have[%item];
      %inv.have[%item] += 1;
      %inv.have[%item] += %k;
      echo(%item, ": ", %before, " -> ", %inv.have[%item]);
      if (%k == 1)
         %inv.have["wood"] = "";
   }
   echo("fields: ", %inv.have07, " ", %inv.have7, " ", %inv.have["x y"]);
   %item = "stone";
   %inv.have[%item] += %inv.take(%item);
   echo("deleted: [", %inv.have[%item], "] ", isObject(%inv));
}
sc_indexed();

// A field naming an object by its name (`%unit.data.atk`), the object
// renamed and a new one given the name.
function sc_data()
{
   new ScriptObject(ScTemplate) { atk = 5; };
   %unit = new ScriptObject() { data = "ScTemplate"; };
   for (%j = 0; %j < 4; %j++)
   {
      if (%j == 2)
      {
         ScTemplate.setName("ScOld");
         new ScriptObject(ScTemplate) { atk = 9; };
      }
      echo("atk ", %unit.data.atk, " ", %unit.data.atk + %j);
   }
   ScOld.delete();
   ScTemplate.delete();
   echo("gone [", %unit.data.atk, "]");
   %unit.delete();
}
sc_data();

// An object named by a text at one place (a field's text in `%u.data.atk`,
// a built name in `("ScR_" @ %k).atk`): the text changed to another name,
// to an id, to the same name in other case, to nothing; the object deleted
// in the middle of the statement; a name given to another object.
function ScT::drop(%this) { %this.delete(); return "dropped"; }
function sc_objectTexts()
{
   new ScriptObject(ScR_0) { class = ScT; atk = 10; next = "ScR_1"; };
   new ScriptObject(ScR_1) { class = ScT; atk = 11; next = "ScR_0"; };
   %unit = new ScriptObject() { data = "ScR_0"; };
   %texts = "ScR_1 ScR_1 scr_1 id ScR_0 none ScR_0";
   for (%j = 0; %j < 7; %j++)
   {
      %text = getWord(%texts, %j);
      %unit.data = %text $= "id" ? ScR_1.getId() : (%text $= "none" ? "" : %text);
      echo(%j, " data ", %unit.data.atk, " ", %unit.data.next.atk, " ", ("ScR_" @ %j % 2).atk);
   }
   echo("mid-statement [", %unit.data.atk, " ", %unit.data.drop(), " ", %unit.data.atk, "]");
   %unit.data = "ScR_1";
   %old = ScR_1.getId();
   for (%j = 0; %j < 3; %j++)
   {
      if (%j == 1)
      {
         %old.setName("");
         new ScriptObject(ScR_1) { class = ScT; atk = 21; };
      }
      echo(%j, " renamed ", %unit.data.atk, " ", ("ScR_" @ 1).atk, " [", ("ScR_" @ %j).atk, "]");
   }
   %old.delete();
   ScR_1.delete();
   %unit.delete();
}
sc_objectTexts();

// A field text read at one place, kept as a number only when it is a whole
// number's own digits: others read back as written.
function sc_wholeTexts()
{
   %o = new ScriptObject();
   %texts = "15 0012 -0 -7 2147483648 1e3 +4 15";
   for (%j = 0; %j < 8; %j++)
   {
      %o.v = getWord(%texts, %j);
      %a = %o.v;
      %b = %o.v;
      echo(%a, " ", %b @ "|", %o.v + 1, " ", strlen(%o.v), " ", %o.v $= getWord(%texts, %j));
   }
   %o.delete();
}
sc_wholeTexts();

// Objects named by texts built at run time, the names taking turns at one
// call site and one field site while between turns one is deleted, one
// renamed, a new object takes a name and a name passes to another object;
// and one built name called again and again while its object is replaced.
function ScU::who(%this) { return %this.tag; }
function sc_who(%name) { return isObject(%name) ? %name.who() : "-"; }
function sc_builtNames()
{
   for (%k = 0; %k < 4; %k++)
      new ScriptObject("ScU" @ %k) { class = ScU; tag = "u" @ %k; };
   for (%turn = 0; %turn < 5; %turn++)
   {
      switch (%turn)
      {
         case 1: ScU1.delete();
         case 2:
            ScU2.setName("ScGone");
            new ScriptObject(ScU1) { class = ScU; tag = "new u1"; };
         case 3: ScU0.setName("ScU2");
         case 4:
            %unnamed = ScU3.getId();
            ScU3.setName("");
      }
      %line = %turn @ ":";
      for (%k = 0; %k < 4; %k++)
      {
         %name = "ScU" @ %k;
         %line = %line @ " " @ %name.tag @ "/" @ (isObject(%name) ? ("ScU" @ %k).who() : "-") @ "/" @
                 ("scu" @ %k).tag;
      }
      echo(%line);
   }
   for (%turn = 0; %turn < 4; %turn++)
   {
      if (%turn == 2)
      {
         ScU1.delete();
         new ScriptObject(ScU1) { class = ScU; tag = "newer u1"; };
      }
      echo("same text ", %turn, ": ", ("ScU" @ 1).who(), " ", sc_who("ScU" @ 1));
   }
   ScU1.delete();
   ScU2.delete();
   ScGone.delete();
   %unnamed.delete();
}
sc_builtNames();

// One index text under two field names, one field reached by two spellings
// of its index, and texts too long to be kept, at sites that see them in
// turn, by a local and by a call's result.
function sc_indexTexts()
{
   %o = new ScriptObject();
   %texts = "Wood wood WOOD a_name_of_twenty_chars a_name_of_twenty_chars_and_more Wood";
   for (%k = 0; %k < 6; %k++)
   {
      %t = getWord(%texts, %k);
      %o.have[%t] += 1;
      %o.got[getWord(%texts, %k)] += 10;
      echo(%t, ": ", %o.have[%t], " ", %o.got[%t], " ", %o.have[getWord(%texts, %k)]);
   }
   echo("fields ", %o.getDynamicFieldCount(), " ", %o.havewood, " ", %o.gotWOOD);
   %o.delete();
}
sc_indexTexts();
