// screens.cs -- the window, the two screens and what their controls do.
//
// The options screen shows the $Pref::Showcase::* values; "Save" takes the
// controls' values back into them and writes them out.

$Screens::difficulties = "Easy Normal Hard";
$Screens::saveCount = 0;

function Screens::open()
{
   // A 640 x 480 window, or the whole screen when the saved options say so.
   $pref::Video::fullScreen = $Pref::Showcase::fullScreen;
   $pref::Video::windowedRes = "640 480 32";
   // The display's start-up reports at length in the console log only.
   enableWinConsole(false);
   %opened = createCanvas("GUI Showcase");
   enableWinConsole(true);
   // One frame about every 32 ms, as each frame advances the game by 32 ms: a still screen
   // leaves the processor alone, and game time keeps pace with the clock.
   $Pref::timeManagerProcessInterval = 32;
   return %opened;
}

// An action map calls global functions: Escape quits from either screen.
function Screens::bindKeys()
{
   new ActionMap(ShowcaseMap);
   ShowcaseMap.bind(keyboard, "escape", "onQuitKey");
   ShowcaseMap.push();
}

function onQuitKey(%down)
{
   if (%down)
      quit();
}

function Screens::showTitle()
{
   Canvas.setContent(TitleScreen);
   echo("Screen: title");
}

function Screens::showOptions()
{
   // The tree fills once awake: waking starts it afresh.
   Canvas.setContent(OptionsScreen);
   Screens::fillOptions();
   StatusText.setText("");
   echo("Screen: options -- " @ Prefs::describe());
}

/// Sets every control of the options screen from the preferences.
function Screens::fillOptions()
{
   NameEdit.setValue($Pref::Showcase::playerName);
   FullScreenBox.setStateOn($Pref::Showcase::fullScreen);
   HintsBox.setStateOn($Pref::Showcase::showHints);
   MusicSlider.setValue($Pref::Showcase::musicVolume);
   EffectsSlider.setValue($Pref::Showcase::effectsVolume);

   DifficultyList.clearItems();
   for (%i = 0; %i < getWordCount($Screens::difficulties); %i++)
      DifficultyList.addItem(getWord($Screens::difficulties, %i));
   %chosen = DifficultyList.findItemText($Pref::Showcase::difficulty);
   DifficultyList.setCurSel(%chosen >= 0 ? %chosen : 1);

   Screens::fillLevels();
}

/// The levels, world by world; the world of the chosen level stands open.
function Screens::fillLevels()
{
   LevelTree.clear();
   %worlds = "Meadow Forest Caves";
   for (%w = 0; %w < getWordCount(%worlds); %w++)
   {
      %world = getWord(%worlds, %w);
      %parent = LevelTree.insertItem(0, %world);
      for (%n = 1; %n <= (%w == 2 ? 2 : 3); %n++)
         LevelTree.insertItem(%parent, %world SPC %n);
      if (getWord($Pref::Showcase::startLevel, 0) $= %world)
         LevelTree.expandItem(%parent);
   }
   LevelTree.buildVisibleTree(false);
   %level = LevelTree.findItemByName($Pref::Showcase::startLevel);
   if (%level > 0)
      LevelTree.selectItem(%level);
}

/// Plain rows: no pictures beside the names.
function LevelTree::onDefineIcons(%this)
{
   return true;
}

/// Only a level (an item without children) is a place to start.
function LevelTree::onSelect(%this, %id)
{
   if (%this.getChild(%id) <= 0)
      $Screens::chosenLevel = %this.getItemText(%id);
}

function Screens::saveOptions()
{
   %name = trim(NameEdit.getValue());
   $Pref::Showcase::playerName = %name !$= "" ? %name : "Player One";
   $Pref::Showcase::fullScreen = FullScreenBox.getValue() ? true : false;
   $Pref::Showcase::showHints = HintsBox.getValue() ? true : false;
   $Pref::Showcase::musicVolume = mFloatLength(MusicSlider.getValue(), 2);
   $Pref::Showcase::effectsVolume = mFloatLength(EffectsSlider.getValue(), 2);
   %index = DifficultyList.getSelectedItem();
   if (%index >= 0)
      $Pref::Showcase::difficulty = DifficultyList.getItemText(%index);
   if ($Screens::chosenLevel !$= "")
      $Pref::Showcase::startLevel = $Screens::chosenLevel;
   Prefs::save();
   Screens::applyScreenMode();
   $Screens::saveCount++;
   StatusText.setText("Saved for " @ $Pref::Showcase::playerName @ ".");
   echo("Options saved: " @ Prefs::describe());
}

/// "Full screen" takes effect as it is saved: the whole screen, or the window again.
function Screens::applyScreenMode()
{
   if (isFullScreen() != $Pref::Showcase::fullScreen)
      setScreenMode(640, 480, 32, $Pref::Showcase::fullScreen);
}
