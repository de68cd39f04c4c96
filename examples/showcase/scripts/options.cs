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
            echo("-autoquit needs a number of seconds; the showcase runs until you quit");
         %i++;
      }
      else if (%arg $= "-autoplay")
         $Options::autoPlay = true;
   }
}
