// main.cs -- "Beetle Meadow", a small top-down game with a big swarm.
//
// Two thousand beetles wander a walled meadow, bumping into one another and
// into its edges.  You are the keeper: walk with the arrows or W/A/S/D (or a
// gamepad's left stick), and click a beetle to catch it with your net; the
// camera follows you and shakes at every catch.  Escape quits.
//
// Arguments after the entry script:
//    -autoquit <seconds>   quit by itself after that many seconds (of the
//                          clock; with -autoplay, from the end of the autoplay)
//    -autoplay             the keeper walks and catches by himself, then the
//                          scene stops at "autoplay finished" so a picture
//                          can be taken
//
//    build/ombrastel -project examples/swarm main.cs -autoquit 20

enableWinConsole(true);

// Every frame advances the game by exactly 32 ms: runs repeat exactly.
$timeAdvance = 32;

exec("scripts/options.cs");
exec("scripts/assets.cs");
exec("scripts/meadow.cs");
exec("scripts/keeper.cs");
exec("scripts/screen.cs");
exec("scripts/controls.cs");

Options::read();
echo("Beetle Meadow -- " @ getVersionString());

if (Screen::open())
{
   Assets::load();
   Meadow::build();
   Keeper::create();
   Screen::show();
   Controls::bind();
   if ($Options::autoPlay)
      Keeper::startAutoPlay();
   // With -autoplay the seconds of -autoquit count from the end of the autoplay.
   if (!$Options::autoPlay)
      Options::startAutoQuit();
}
else
{
   // No display could be opened, so there is no window to play in. The
   // off-screen driver (SDL_VIDEODRIVER=offscreen) opens one without a screen,
   // and pictures load and screenshots are taken there too.
   echo("(no display: Beetle Meadow needs a window to play; it stops here)");
   quit();
}

function onExit()
{
   if (isObject(MeadowScene))
      echo("Caught " @ $Game::caught @ " beetles; " @ Meadow::beetlesLeft() @ " still roam the meadow.");
   enableWinConsole(false);
}

function resetCanvas()
{
   if (isObject(Canvas))
      Canvas.repaint();
}
