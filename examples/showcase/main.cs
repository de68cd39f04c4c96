// main.cs -- "GUI Showcase", the stock GUI controls at work in two screens.
//
// A title screen (a picture, tagged text, buttons) leads to an options
// screen: buttons, check boxes, sliders, a text edit, a list and a tree.
// "Save" writes the options to the preferences folder; the next start reads
// them back.  Mouse and keyboard; Escape quits.
//
// Arguments after the entry script:
//    -autoquit <seconds>   quit by itself after that many seconds (of the
//                          clock; with -autoplay, from the end of the autoplay)
//    -autoplay             the showcase clicks through its screens by itself,
//                          changes every option, saves them, reads them back
//                          and stops on the options screen for a picture
//
//    build/ombrastel -project examples/showcase main.cs -autoquit 20

enableWinConsole(true);

// Every frame advances by exactly 32 ms: runs repeat exactly.
$timeAdvance = 32;

exec("scripts/options.cs");
exec("scripts/assets.cs");
exec("scripts/prefs.cs");
exec("scripts/profiles.cs");
exec("scripts/screens.cs");
exec("scripts/autoplay.cs");

Options::read();
echo("GUI Showcase -- " @ getVersionString());
Prefs::load();

if (Screens::open())
{
   Assets::check($Assets::pictures);
   Profiles::create();
   exec("gui/titleScreen.gui");
   exec("gui/optionsScreen.gui");
   Screens::bindKeys();
   Screens::showTitle();
   if ($Options::autoPlay)
      AutoPlay::start();
   // With -autoplay the seconds of -autoquit count from the end of the autoplay.
   if (!$Options::autoPlay)
      Options::startAutoQuit();
}
else
{
   // The showcase is its window: without a display there is nothing to show.
   echo("(no display: GUI Showcase needs a window to play; it stops here)");
   quit();
}

function onExit()
{
   if (isObject(Canvas))
      echo("GUI Showcase closed; options saved " @ $Screens::saveCount @ " time(s) this run.");
   enableWinConsole(false);
}

function resetCanvas()
{
   if (isObject(Canvas))
      Canvas.repaint();
}
