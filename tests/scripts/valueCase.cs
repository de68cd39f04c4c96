// Values keep their exact case wherever they go, even when a name of other case is known ("Y", "Abc"); only names ignore case.
$Y = 1; $Abc = 2; %q = Y; %r = Abc;
$a[1] = "y"; $i = 1; echo("global by global ", $a[$i]);
$a[2] = "abc"; $i = 2; echo("global by global ", $a[$i]);
$c[1, 2] = "abc"; $j = 2; echo("pair ", $c[$i - 1, $j]);
function valueCase()
{
   %i = 1; %j = 2;
   $a[%i] = "y"; echo("global by local ", $a[%i], " ", $a1);
   $a[%j] = "abc"; echo("global by local ", $a[%j], " ", $a2);
   $c[%i, %j] = "y"; echo("pair by locals ", $c[%i, %j], " ", $c1_2);
   %l[%i] = "abc"; echo("local array ", %l[%i], " ", %l1);
   %o = new ScriptObject();
   %o.f = "y"; echo("field ", %o.f);
   %o.f[%i] = "abc"; echo("indexed field ", %o.f[%i], " ", %o.f1);
   %s = %o.f[%i]; echo("field to local ", %s);
   %x = "y"; %x = %x @ "abc"; echo("append ", %x);
   %n = new ScriptObject() { h = "abc"; k = "y"; };
   echo("body fields ", %n.h, " ", %n.k);
   for (%m = 1; %m < 3; %m++)
      echo("loop ", $a[%m]);
   %o.delete();
   %n.delete();
}
valueCase();
// A saved object's field values come back as they were written.
%saved = new ScriptObject(CaseSaved) { k = "y"; h = "abc"; };
echo("saved ", saveObject(%saved, "valueCase.bin"));
%saved.delete();
%loaded = loadObject("valueCase.bin");
echo("loaded ", %loaded.k, " ", %loaded.h);
