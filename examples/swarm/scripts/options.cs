// options.cs -- the game's own command-line arguments (after the entry script).

/// Reads "-autoquit <seconds>" and "-autoplay" from $Game::argv.
function Options::read()
{
   $Options::autoQuit = 0;
   $Options::autoPlay = false;
   for (%i = 1; %i < $Game::argc; %i++)
   {
      %arg = $Game::argv[%i];
      if (%arg $= "-autoquit")
      {
         %seconds = $Game::argv[%i + 1];
         if (%seconds > 0)
            $Options::autoQuit = %seconds;
         else
            echo("-autoquit needs a number of seconds; the game runs until you quit");
         %i++;
      }
      else if (%arg $= "-autoplay")
         $Options::autoPlay = true;
   }
}

/// With "-autoquit", quits once that many seconds have passed on the clock (from now).  Game time is no
/// measure of them: every frame advances it by 32 ms however long the frame took.  The clock is
/// read every tenth of a second of game time.
function Options::startAutoQuit()
{
   if ($Options::autoQuit <= 0)
      return;
   $Options::quitAt = getRealTime() + $Options::autoQuit * 1000;
   schedule(100, 0, "Options::checkAutoQuit");
}

function Options::checkAutoQuit()
{
   if (getRealTime() >= $Options::quitAt)
      quit();
   else
      schedule(100, 0, "Options::checkAutoQuit");
}
