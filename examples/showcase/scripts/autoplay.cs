// autoplay.cs -- the showcase clicking through itself: the title's
// "Options", a new name, the hints box, both sliders, the list, the tree,
// "Save", and then a fresh read of what was saved, whose name it selects as
// a double-click would.

$AutoPlay::step = 0;

function AutoPlay::start()
{
   $AutoPlay::step = 0;
   // No pointer in the pictures: the clicks come from the script.
   Canvas.hideCursor();
   schedule(600, 0, "AutoPlay::next");
}

/// One step every 400 ms, so each change shows on screen for a moment.
function AutoPlay::next()
{
   // The step goes through a local: a switch works out its subject again
   // for each case, so "switch ($AutoPlay::step++)" would count up per case.
   %step = $AutoPlay::step;
   $AutoPlay::step++;
   switch (%step)
   {
      case 0:
         TitleOptionsButton.performClick();
      case 1:
         NameEdit.setValue("Ada");
      case 2:
         // Hints off, whatever the last run saved.  "Full screen" stays as it
         // is: a run that plays by itself never takes over the screen.
         if (HintsBox.getValue())
            HintsBox.performClick();
      case 3:
         MusicSlider.setValue(0.35);
         EffectsSlider.setValue(0.9);
      case 4:
         DifficultyList.setCurSel(2);
      case 5:
         LevelTree.expandItem(LevelTree.findItemByName("Meadow"), false);
         LevelTree.expandItem(LevelTree.findItemByName("Forest"));
         LevelTree.buildVisibleTree(false);
         LevelTree.selectItem(LevelTree.findItemByName("Forest 2"));
      case 6:
         SaveButton.performClick();
      case 7:
         AutoPlay::readBack();
         return;
   }
   schedule(400, 0, "AutoPlay::next");
}

/// Forgets the options, reads the saved file and shows what came back, the
/// name selected so that the last picture shows the selection's colours too.
function AutoPlay::readBack()
{
   Prefs::setDefaults();
   exec($Prefs::file);
   Screens::fillOptions();
   NameEdit.setFirstResponder();
   NameEdit.selectAllText();
   echo("autoplay finished: read back " @ Prefs::describe());
   Options::startAutoQuit();
}
