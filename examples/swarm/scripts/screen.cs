// screen.cs -- the window: the scene window with a camera that follows the
// keeper inside the meadow, an aiming pointer, and the catch count above it.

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
   new GuiControlProfile(MeadowProfile)
   {
      opaque = true;
      fillColor = "40 70 30";
   };
   new GuiControlProfile(BannerProfile)
   {
      opaque = true;
      fillColor = "20 30 15 160";
   };
   new GuiControlProfile(CountProfile)
   {
      fontType = "DejaVu Sans";
      fontSize = 20;
      fontColor = "255 250 220";
      justify = "left";
   };
   new GuiControlProfile(HintProfile : CountProfile)
   {
      fontSize = 14;
      fontColor = "220 230 200";
      justify = "right";
   };

   // The display and sound start-ups report at length in the console log
   // only; the terminal keeps the game's own lines.
   enableWinConsole(false);
   %opened = createCanvas("Beetle Meadow");
   if (%opened)
      OpenALInitDriver();
   enableWinConsole(true);
   return %opened;
}

function Screen::show()
{
   // Neither the canvas nor a scene window clears the picture of the frame
   // before: the window draws only its sprites.  The opaque GameScreen
   // behind it fills the whole window with grass every frame, so the
   // beetles and the changing count leave no trails.
   new GuiControl(GameScreen)
   {
      Profile = "MeadowProfile";
      Position = "0 0";
      Extent = "640 480";
      HorizSizing = "width";
      VertSizing = "height";

      new qelSceneWindow(MeadowView)
      {
         Profile = "MeadowProfile";
         Position = "0 0";
         Extent = "640 480";
         HorizSizing = "width";
         VertSizing = "height";
         useWindowMouseEvents = true;
      };
      new GuiControl(Banner)
      {
         Profile = "BannerProfile";
         Position = "0 0";
         Extent = "640 34";
         HorizSizing = "width";

         new GuiTextCtrl(CountText)
         {
            Profile = "CountProfile";
            Position = "12 5";
            Extent = "236 26";
            Variable = "$Screen::countText";
         };
         new GuiTextCtrl(HintText)
         {
            Profile = "HintProfile";
            HorizSizing = "left";
            Position = "250 9";
            Extent = "378 20";
            text = "Arrows/WASD: walk   Click a beetle: catch it   Esc: quit";
         };
      };
   };
   Canvas.setContent(GameScreen);
   Canvas.setCursor(AimCursor);
   MeadowView.setSceneGraph(MeadowScene);
   // 160 x 120 world units on screen: four pixels a unit.
   MeadowView.setCurrentCameraPosition($Keeper::start SPC "160 120");
   MeadowView.setViewLimitOn(0, 0, $Meadow::width, $Meadow::height);
   MeadowView.mount(KeeperSprite, "0 0", 4, true);
   Screen::update();
   // One frame about every 32 ms, so game time keeps pace with the clock.
   $Pref::timeManagerProcessInterval = 32;
}

function Screen::update()
{
   $Screen::countText = "Caught: " @ $Game::caught @ "    Beetles: " @ Meadow::beetlesLeft();
}

// A click in the meadow: catch whatever beetle is under the pointer.
function MeadowView::onMouseDown(%this, %modifiers, %worldPoint, %clicks)
{
   Keeper::catchAt(%worldPoint);
}

/// Stops following: the camera stays over the keeper's whole-unit position, so
/// a picture taken now is the same on every run.
function Screen::holdCamera()
{
   MeadowView.dismount();
   MeadowView.setCurrentCameraPosition(mFloor(KeeperSprite.getPositionX()) SPC mFloor(KeeperSprite.getPositionY()) SPC "160 120");
}
