// sweepHarness.cs -- the fixed part of the script-argument sweep: the hostile values, the object under test and the call clock.
//
// scriptSweep.py appends the generated calls and runs the result as a game's
// entry script.  Every call is announced with "@<n>" first, so that a crash or
// a hang names the call that caused it; a call that took $Sweep::slowMs or
// longer is reported as "sweep: slow call <n>: <ms> ms".  The calls run in
// batches, one batch a frame, so that a window draws (and a scene steps)
// whatever state the calls before left behind.

// The in-memory copy of the console log is off: tens of thousands of error
// lines would only grow it (and the sanitizer's realloc copies it whole each
// time it grows).
enableWinConsole(true);
$Con::logBufferEnabled = false;
$pref::backgroundSleepTime = 0;

// The values every argument position receives besides "", "-1", "2147483648",
// "1e309" and "nan": a 100 KB text of numbers (a long text and a huge word
// count at once), a deleted object's id and a live object.
function sweepSetUp(%window)
{
   %big = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ";
   for (%i = 0; %i < 11; %i++)
      %big = %big @ %big;
   $Sweep::big = %big;
   %gone = new ScriptObject();
   $Sweep::dead = %gone.getId();
   %gone.delete();

   new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 14; };
   $Sweep::window = %window;
   if (%window)
   {
      $pref::Video::fullScreen = false;
      $pref::Video::windowedRes = "640 480 32";
      if (!createCanvas("Ombrastel script sweep"))
      {
         echo("sweep: no window");
         quit();
         return false;
      }
      sweepStage();
   }
   return true;
}

// The window's stage: a content control for the GUI objects under test and a
// scene window over the scene graph that takes the scene objects under test.
// Calls may delete or rearrange it, so it is checked before each unit.
function sweepStage()
{
   if (!$Sweep::window || !isObject(Canvas))
      return;
   if (!isObject($Sweep::content))
   {
      $Sweep::content = new GuiControl() { Profile = "GuiDefaultProfile"; Position = "0 0"; Extent = "640 480"; };
      $Sweep::scene = "";
   }
   if (!isObject($Sweep::scene) || !isObject($Sweep::sceneWindow))
   {
      $Sweep::scene = new qelSceneGraph();
      $Sweep::sceneWindow = new qelSceneWindow() { Profile = "GuiDefaultProfile"; Position = "0 0"; Extent = "640 480"; };
      $Sweep::content.add($Sweep::sceneWindow);
      $Sweep::sceneWindow.setSceneGraph($Sweep::scene);
      $Sweep::sceneWindow.setCurrentCameraPosition("0 0 100 75");
   }
   if (Canvas.getContent() != $Sweep::content.getId())
      Canvas.setContent($Sweep::content);
}

// Starts the calls on one class (or, for "", on the global functions, with a
// live ScriptObject as "the object itself"); %kind is "gui" or "scene" for the
// classes that take part in drawing.
function sweepUnit(%class, %kind)
{
   sweepClose();
   if (isObject($Sweep::obj))
      $Sweep::obj.delete();
   $Sweep::obj = "";
   $Sweep::class = %class $= "" ? "ScriptObject" : %class;
   $Sweep::kind = %kind;
   $Sweep::made = false;
   sweepStage();
}

// $Sweep::make[<class>] says how to make an object of a class that
// "new <Class>()" cannot make by design.
function sweepMake()
{
   // A class that cannot be made is said once; its calls then go to no object.
   if ($Sweep::made)
      return;
   $Sweep::made = true;
   %how = $Sweep::make[$Sweep::class];
   if (%how $= "")
      %how = "new " @ $Sweep::class @ "()";
   eval("$Sweep::obj = " @ %how @ ";");
   if (!isObject($Sweep::obj))
   {
      echo("sweep: cannot create " @ $Sweep::class);
      return;
   }
   if ($Sweep::kind $= "gui" && isObject($Sweep::content) && $Sweep::obj.getClassName() !$= "GuiCanvas")
      $Sweep::content.add($Sweep::obj);
   else if ($Sweep::kind $= "scene" && isObject($Sweep::scene))
      $Sweep::scene.addToScene($Sweep::obj);
   $Sweep::made = false;
}

function sweepClose()
{
   if ($Sweep::at $= "")
      return;
   %took = getRealTime() - $Sweep::t;
   if (%took >= $Sweep::slowMs)
      echo("sweep: slow call " @ $Sweep::at @ ": " @ %took @ " ms");
   $Sweep::at = "";
}

function sweepAt(%n)
{
   sweepClose();
   if (!isObject($Sweep::obj))
      sweepMake();
   echo("@" @ %n);
   $Sweep::at = %n;
   $Sweep::t = getRealTime();
}

// Puts back what a global function may have switched off or on for the whole
// program: the terminal console the sweep reports through, tracing, the log.
function sweepRestore()
{
   sweepClose();
   enableWinConsole(true);
   trace(false);
   setLogMode(0);
   $Con::logBufferEnabled = false;
   $pref::backgroundSleepTime = 0;
}

function sweepNext()
{
   sweepClose();
   if ($Sweep::batch >= $Sweep::batches)
   {
      sweepUnit("", "");
      echo("sweep: done");
      quit();
      return;
   }
   echo("sweep: batch " @ $Sweep::batch);
   %batch = $Sweep::batch;
   $Sweep::batch++;
   call("sweepBatch" @ %batch);
   sweepClose();
   schedule(0, 0, "sweepNext");
}

function sweepStart(%batches)
{
   $Sweep::batch = 0;
   $Sweep::batches = %batches;
   schedule(0, 0, "sweepNext");
}
