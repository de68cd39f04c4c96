// A field read or written on an object again and again at one place of the
// code: what changes between the accesses must show.
new ScriptObject(FsA) { count = 1; };
new ScriptObject(FsB) { count = 100; };
function FsCounter::bump(%this, %n)
{
   %this.count = %this.count + %n;
   return %this.count;
}
function fs_bump(%obj, %n)
{
   %obj.count = %obj.count + %n;
   return %obj.count;
}

// Two objects taking turns at the same sites.
for (%i = 0; %i < 3; %i++)
   echo("turns ", fs_bump(FsA, 1), " ", fs_bump(FsB, 10));

// The field removed and added again between calls, then other fields added
// before it comes back.
fs_bump(FsA, 1);
FsA.count = "";
echo("removed [", FsA.count, "] ", fs_bump(FsA, 5));
FsA.count = "";
FsA.extra1 = 1;
FsA.extra2 = 2;
FsA.count = 40;
echo("re-added ", fs_bump(FsA, 2), " ", fs_bump(FsA, 2));

// Text written into the field between calls, and read back as text.
FsA.count = "7.5";
echo("text ", fs_bump(FsA, 1), " [", FsA.count, "]");
FsA.count = "12abc";
echo("text prefix ", fs_bump(FsA, 1));

// An object deleted and a new one taking its name (perhaps its memory).
FsB.delete();
new ScriptObject(FsB) { count = 3; };
echo("renewed ", fs_bump(FsB, 1), " ", fs_bump(FsB, 1));
FsB.delete();
new ScriptObject(FsB);
echo("renewed without field ", fs_bump(FsB, 1), " ", fs_bump(FsB, 1));

// A method whose %this is reassigned inside it.
new ScriptObject(FsC) { class = FsCounter; count = 0; };
new ScriptObject(FsD) { count = 500; };
function FsCounter::swap(%this, %other)
{
   %this.count = %this.count + 1;
   %this = %other;
   %this.count = %this.count + 1;
   return %this.count;
}
for (%i = 0; %i < 3; %i++)
   echo("swap ", FsC.swap(FsD), " ", FsC.count);
echo("method ", FsC.bump(2), " ", FsC.bump(2));

// A field name that an engine field answers stays the engine's.
new ScriptObject(FsE) { class = FsCounter; };
function fs_readName(%obj) { %obj.internalName = %obj.internalName + 1; return %obj.internalName; }
echo("engine field ", fs_readName(FsE), " ", fs_readName(FsE));

// A fraction stored into a field reads back, as text and as a number, as
// its six-digit text does: thirds, sixteenths (exact halfway points of six
// digits), large and tiny values, and the sum building on them.
function fs_fractions(%obj)
{
   %obj.f = 1 / 3;
   %a = %obj.f * 3;
   %obj.g = 12.34375;
   %obj.g += 0.03125;
   %obj.h = 1234567.5;
   %obj.k = -0.0001234565;
   %obj.m = %obj.k * 2;
   %obj.t = 12.34375;
   return %obj.f SPC %a SPC %obj.g SPC %obj.g * 64 SPC %obj.h SPC %obj.h - 1234560 SPC %obj.k SPC %obj.m SPC
          %obj.t SPC %obj.t * 16;
}
echo("fractions ", fs_fractions(FsA));
echo("fractions ", fs_fractions(FsB));
