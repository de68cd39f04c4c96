// screen.cs -- the window: the scene window with a camera that follows the
// hero inside the level, and the score in GUI text above it.

function Screen::open()
{
   $pref::Video::fullScreen = false;
   $pref::Video::windowedRes = "640 480 32";
   new GuiControlProfile(GuiDefaultProfile)
   {
      fontType = "DejaVu Sans";
      fontSize = 16;
      fontColor = "30 30 30";
      modal = true;
   };
   new GuiControlProfile(SkyProfile)
   {
      opaque = true;
      fillColor = "135 206 235";
   };
   new GuiControlProfile(ScoreProfile)
   {
      fontType = "DejaVu Sans";
      fontSize = 22;
      fontColor = "255 255 255";
      justify = "left";
   };
   new GuiControlProfile(BannerProfile)
   {
      opaque = true;
      fillColor = "30 50 80 150";
   };
   new GuiControlProfile(KeysProfile : ScoreProfile)
   {
      fontSize = 14;
      justify = "right";
   };

   // The display and sound start-ups report at length in the console log
   // only; the terminal keeps the game's own lines.
   enableWinConsole(false);
   %opened = createCanvas("Coin Meadow");
   if (%opened)
      OpenALInitDriver();
   enableWinConsole(true);
   return %opened;
}

function Screen::show()
{
   // Neither the canvas nor a scene window clears the picture of the frame
   // before: the window draws only its sprites.  The opaque GameScreen
   // behind it fills the whole window with sky every frame, so a moving
   // sprite and the changing score text leave no trails.
   new GuiControl(GameScreen)
   {
      Profile = "SkyProfile";
      Position = "0 0";
      Extent = "640 480";
      HorizSizing = "width";
      VertSizing = "height";

      new qelSceneWindow(LevelView)
      {
         Profile = "SkyProfile";
         Position = "0 0";
         Extent = "640 480";
         HorizSizing = "width";
         VertSizing = "height";
      };
      new GuiControl(Banner)
      {
         Profile = "BannerProfile";
         Position = "12 10";
         Extent = "220 34";

         new GuiTextCtrl(ScoreText)
         {
            Profile = "ScoreProfile";
            Position = "12 3";
            Extent = "200 28";
            Variable = "$Screen::scoreText";
         };
      };
      new GuiControl(KeysBanner)
      {
         Profile = "BannerProfile";
         HorizSizing = "left";
         Position = "298 10";
         Extent = "330 28";

         new GuiTextCtrl()
         {
            Profile = "KeysProfile";
            Position = "8 4";
            Extent = "314 20";
            text = "Arrows/AD: run   Space/W: jump   Esc: quit";
         };
      };
   };
   Canvas.setContent(GameScreen);
   // The mouse plays no part: no pointer over the level.
   Canvas.hideCursor();
   LevelView.setSceneGraph(LevelScene);
   // 80 x 60 world units on screen: a tile is 32 pixels, twice its picture.
   LevelView.setCurrentCameraPosition(40, 30, 80, 60);
   LevelView.setViewLimitOn(0, 0, $Level::width, $Level::height);
   LevelView.mount(HeroSprite, "0 0", 6, true);
   Screen::update();
   // One frame about every 32 ms, so game time keeps pace with the clock.
   $Pref::timeManagerProcessInterval = 32;
}

function Screen::update()
{
   $Screen::scoreText = "Coins: " @ $Game::score @ " / " @ $Level::coinCount;
   if ($Game::score == $Level::coinCount)
      $Screen::scoreText = "Every coin found!";
}

/// Stops following: the camera stays over the hero's whole-unit position, so
/// a picture taken now is the same on every run.
function Screen::holdCamera()
{
   LevelView.dismount();
   LevelView.setCurrentCameraPosition(mFloor(HeroSprite.getPositionX()) SPC mFloor(HeroSprite.getPositionY()) SPC "80 60");
}
