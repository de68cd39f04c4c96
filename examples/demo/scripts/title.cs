// title.cs -- the title screen: Start and Quit buttons and a check box for the sound.
//
// With a window the game waits here.  A watcher who does nothing sees it
// start by itself after two seconds (the Start button is pressed for them),
// so a run with nobody at the keyboard still plays to the end.

function Title::build()
{
   // Button clicks play on channel 1, which the Sound box turns on and off.
   datablock AudioDescription(DemoClickDesc) { volume = 0.6; type = 1; };
   datablock AudioProfile(DemoClickSound) { fileName = "art/click.wav"; description = DemoClickDesc; };

   new GuiControlProfile(DemoButtonProfile)
   {
      border = 1;
      fillColor = "214 206 184";
      fillColorHL = "170 150 110";
      borderColor = "90 80 60";
      borderColorHL = "60 50 30";
      fontColor = "30 30 30";
      fontColorHL = "120 40 20";
      fontColorNA = "150 150 150";
      fontSize = 20;
      justify = "center";
      canKeyFocus = true;
      soundButtonDown = DemoClickSound;
   };
   new GuiControlProfile(DemoCheckProfile)
   {
      bitmap = "art/checkBox.png";
      fontColorHL = "120 40 20";
      soundButtonDown = DemoClickSound;
   };

   new GuiControl(DemoTitleScreen)
   {
      Profile = "DemoScreenProfile";
      Extent = "800 600";

      new GuiTextCtrl()
      {
         Profile = "DemoTitleProfile";
         HorizSizing = "width";
         Position = "0 120";
         Extent = "800 40";
         text = "Ombrastel example game";
      };
      new GuiTextCtrl()
      {
         Profile = "DemoNoteProfile";
         HorizSizing = "width";
         Position = "0 180";
         Extent = "800 30";
         text = "A few creatures wander a field of berries.";
      };
      new GuiButtonCtrl(DemoStartButton)
      {
         Profile = "DemoButtonProfile";
         HorizSizing = "center";
         Position = "320 290";
         Extent = "160 40";
         text = "Start";
         Command = "Title::start();";
      };
      new GuiButtonCtrl(DemoQuitButton)
      {
         Profile = "DemoButtonProfile";
         HorizSizing = "center";
         Position = "320 350";
         Extent = "160 40";
         text = "Quit";
         Command = "quit();";
      };
      new GuiCheckBoxCtrl(DemoSoundBox)
      {
         Profile = "DemoCheckProfile";
         HorizSizing = "center";
         Position = "355 410";
         Extent = "90 30";
         text = "Sound";
         Variable = "$pref::Demo::sound";
         Command = "Title::soundChanged();";
      };
      new GuiTextCtrl()
      {
         Profile = "DemoKeysProfile";
         HorizSizing = "width";
         VertSizing = "top";
         Position = "0 560";
         Extent = "800 24";
         text = "Mouse: click a button    Escape: quit";
      };
   };
}

function Title::show()
{
   if ($pref::Demo::sound $= "")
      $pref::Demo::sound = true;
   Title::soundChanged();
   Canvas.setContent(DemoTitleScreen);
   echo("title screen: Start, Quit and Sound (the game starts by itself in 2 seconds)");
   $Title::autoStart = schedule(2000, 0, "Title::autoStart");
}

function Title::autoStart()
{
   DemoStartButton.performClick();
}

function Title::start()
{
   if ($Title::started)
      return;
   $Title::started = true;
   cancel($Title::autoStart);
   Canvas.setContent(DemoScreen);
   Scene::build();
   echo("the game begins");
   beginTurns();
}

function Title::soundChanged()
{
   alxSetChannelVolume(1, $pref::Demo::sound ? 1 : 0);
}
