// prefs.cs -- the options a player keeps between runs.
//
// They live in $Pref::Showcase::* and are saved with export() to "prefs.cs"
// in the preferences folder (<data folder>/Ombrastel Examples/GUI Showcase),
// never among the game's own files.

$Prefs::file = "prefs.cs";

/// The options of a first run.
function Prefs::setDefaults()
{
   $Pref::Showcase::playerName = "Player One";
   $Pref::Showcase::fullScreen = false;
   $Pref::Showcase::showHints = true;
   $Pref::Showcase::musicVolume = 0.8;
   $Pref::Showcase::effectsVolume = 0.6;
   $Pref::Showcase::difficulty = "Normal";
   $Pref::Showcase::startLevel = "Meadow 1";
}

/// The defaults, then whatever the last "Save" kept.
function Prefs::load()
{
   setCompanyAndProduct("Ombrastel Examples", "GUI Showcase");
   Prefs::setDefaults();
   if (isFile($Prefs::file))
   {
      exec($Prefs::file);
      echo("Options read from the preferences folder.");
   }
}

function Prefs::save()
{
   export("$Pref::Showcase::*", $Prefs::file);
}

/// One line with every option, as the terminal shows it.
function Prefs::describe()
{
   return "name \"" @ $Pref::Showcase::playerName @ "\", full screen " @ ($Pref::Showcase::fullScreen ? "on" : "off")
      @ ", hints " @ ($Pref::Showcase::showHints ? "on" : "off") @ ", music " @ mFloatLength($Pref::Showcase::musicVolume, 2)
      @ ", effects " @ mFloatLength($Pref::Showcase::effectsVolume, 2) @ ", " @ $Pref::Showcase::difficulty
      @ ", start at " @ $Pref::Showcase::startLevel;
}
