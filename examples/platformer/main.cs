// main.cs -- "Coin Meadow", a small side-view platform game.
//
// The hero runs and jumps along a tile-map level, collecting coins: each
// coin bursts into sparks, plays a sound and adds to the score shown at the
// top of the screen.  Keyboard: arrows or A/D to run, space, up or W to jump,
// Escape to quit.  Gamepad: left stick or d-pad to run, first button to jump.
//
// Arguments after the entry script:
//    -autoquit <seconds>   quit by itself after that many seconds (of the
//                          clock; with -autoplay, from the end of the autoplay)
//    -autoplay             the hero plays by himself (runs right, jumps over
//                          what is in his way), then the scene stops at
//                          "autoplay finished" so a picture can be taken
//
//    build/ombrastel -project examples/platformer main.cs -autoquit 20

enableWinConsole(true);

// Every frame advances the game by exactly 32 ms: runs repeat exactly.
$timeAdvance = 32;

exec("scripts/options.cs");
exec("scripts/assets.cs");
exec("scripts/level.cs");
exec("scripts/hero.cs");
exec("scripts/screen.cs");
exec("scripts/controls.cs");

Options::read();
echo("Coin Meadow -- " @ getVersionString());

if (Screen::open())
{
   Assets::load();
   Level::build();
   Hero::create();
   Screen::show();
   Controls::bind();
   if ($Options::autoPlay)
      Hero::startAutoPlay();
   // With -autoplay the seconds of -autoquit count from the end of the autoplay.
   if (!$Options::autoPlay)
      Options::startAutoQuit();
}
else
{
   // No display could be opened, so there is no window to play in. The
   // off-screen driver (SDL_VIDEODRIVER=offscreen) opens one without a screen,
   // and pictures load and screenshots are taken there too.
   echo("(no display: Coin Meadow needs a window to play; it stops here)");
   quit();
}

function onExit()
{
   if (isObject(LevelScene))
      echo("Score: " @ $Game::score @ " of " @ $Level::coinCount @ " coins.");
   enableWinConsole(false);
}

function resetCanvas()
{
   if (isObject(Canvas))
      Canvas.repaint();
}
