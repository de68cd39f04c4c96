// guiButtonRenderTest.cpp -- the buttons' drawn states on a real GL context: push buttons, check boxes with their box indent, the bitmap fallback chain, icon and toolbox buttons.
#include "guiRenderSupport.h"

#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/controls/guiIconButtonCtrl.h"

using guiRender::sameRgb;

namespace
{
   using guiRender::Blue;
   using guiRender::Green;
   using guiRender::Red;
   using guiRender::Yellow;

   // Fixture for tests that draw a screen and probe single pixels. Each state gets a colour of its
   // own, so one pixel away from the caption tells which state was drawn. Golden pictures then
   // cover the whole row of controls, with a tolerance for text.
   class GuiButtonRenderTest : public GuiRenderTest
   {
   protected:
      void SetUp() override
      {
         GuiRenderTest::SetUp();
         // A skip in the base SetUp only returns from that function, so without this check the
         // code below would run on in a test that is already skipped.
         if (IsSkipped())
            return;
         // Normal, highlighted and inactive colours all differ, in border, fill and font. That
         // lets a test tell a hovered caption (255 255 0) from an inactive one (128 128 128) by
         // colour alone.
         eval("new GuiControlProfile(ButtonLook) { border = 1; borderColor = \"250 250 250\"; fillColor = \"60 60 120\";"
              "   borderColorHL = \"250 250 0\"; fillColorHL = \"120 60 60\"; fontColor = \"255 255 255\";"
              "   fontColorHL = \"255 255 0\"; fontColorNA = \"128 128 128\"; justify = \"center\"; modal = true;"
              "   borderColorNA = \"90 90 90\"; fillColorNA = \"40 40 40\"; bevelColorHL = \"200 200 200\";"
              "   bevelColorLL = \"20 20 20\"; };");
      }
      /// Writes a picture into the scratch folder and enters it into the resource tree.
      std::string picture(const char* name, const std::vector<Point2I>& sizes, const std::vector<ColorI>& colors,
                          bool plain = false)
      {
         const std::string file = path(name);
         // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
         // used in a function that returns a string.
         EXPECT_TRUE(guiRender::writePieces(file, sizes, colors, plain));
         // The folder is added after the file has been written, so that the new picture is there
         // to be found when the tree is filled.
         ResourceManager::get()->addResPath(folder.c_str());
         return file;
      }
      // Wraps the given controls in a 640 x 480 Screen and makes it the canvas content, which
      // wakes them. Script variables that the controls read, such as picture paths, must be set
      // before the call.
      void show(const std::string& controls)
      {
         eval(("new GuiControl(Screen) { Extent = \"640 480\"; " + controls + " };").c_str());
         canvas->setContent(control("Screen"));
      }
   };

   /// True when some pixel of the area has the colour, give or take a few
   /// steps per channel (the edges of glyphs blend).
   bool anyPixel(const glScene::Picture& picture, const RectI& area, const ColorI& color)
   {
      for (S32 y = area.point.y; y < area.point.y + area.extent.y; y++)
         for (S32 x = area.point.x; x < area.point.x + area.extent.x; x++)
         {
            const ColorI c = picture.at(x, y);
            // All three channels must be close at the same pixel. A target of 128 accepts 122 to
            // 134.
            if (std::abs(c.red - color.red) <= 6 && std::abs(c.green - color.green) <= 6 &&
                std::abs(c.blue - color.blue) <= 6)
               return true;
         }
      return false;
   }

   /// True when some pixel of the area is light in every channel (white text).
   bool anyLight(const glScene::Picture& picture, const RectI& area)
   {
      for (S32 y = area.point.y; y < area.point.y + area.extent.y; y++)
         for (S32 x = area.point.x; x < area.point.x + area.extent.x; x++)
         {
            const ColorI c = picture.at(x, y);
            // Testing all three channels keeps coloured pixels out: the yellow 255 255 0 fails on
            // blue.
            if (c.red > 200 && c.green > 200 && c.blue > 200)
               return true;
         }
      return false;
   }

   // Compares just the start of each captured console line, since the messages go on with details
   // such as a file name. A line shorter than the prefix does not match.
   bool sawPrefix(const std::string& prefix)
   {
      for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
         if (line.text.compare(0, prefix.size(), prefix) == 0)
            return true;
      return false;
   }
}

TEST_F(GuiButtonRenderTest, PushButtonStates)
{
   // The buttons stand side by side without overlap, so a single frame shows all the states and
   // each can be probed by its own x range.
   show("new GuiButtonCtrl(Idle) { Profile = \"ButtonLook\"; Position = \"10 10\"; Extent = \"100 30\"; text = \"Idle\"; };"
        "new GuiButtonCtrl(On) { Profile = \"ButtonLook\"; Position = \"120 10\"; Extent = \"100 30\"; text = \"On\";"
        "   buttonType = \"ToggleButton\"; };"
        "new GuiButtonCtrl(Off) { Profile = \"ButtonLook\"; Position = \"230 10\"; Extent = \"100 30\"; text = \"Off\"; };"
        "new GuiButtonCtrl(Hover) { Profile = \"ButtonLook\"; Position = \"340 10\"; Extent = \"100 30\"; text = \"Hover\"; };"
        "new GuiBorderButtonCtrl(Frame) { Profile = \"ButtonLook\"; Position = \"450 10\"; Extent = \"100 30\"; };");
   // On has to be a ToggleButton for this, as setStateOn leaves a push button off.
   eval("On.setStateOn(true); Off.setActive(false);");
   mouseMove(350, 20);
   glScene::Picture shot = frame();
   EXPECT_TRUE(sameRgb(shot.at(10, 10), ColorI(250, 250, 250)));
   // Four pixels in from the corner is past the one-pixel border and still clear of the centred
   // caption, so this reads the plain fill.
   EXPECT_TRUE(sameRgb(shot.at(14, 14), ColorI(60, 60, 120)));
   EXPECT_TRUE(sameRgb(shot.at(120, 10), ColorI(250, 250, 0)));
   EXPECT_TRUE(sameRgb(shot.at(124, 14), ColorI(120, 60, 60)));
   EXPECT_TRUE(anyPixel(shot, RectI(230, 10, 100, 30), ColorI(128, 128, 128))) << "inactive caption";
   EXPECT_TRUE(anyPixel(shot, RectI(340, 10, 100, 30), ColorI(255, 255, 0))) << "hovered caption";
   EXPECT_FALSE(anyPixel(shot, RectI(450, 10, 100, 30), ColorI(255, 255, 0))) << "an idle border button is bare";
   glScene::expectGoldenPicture(shot, RectI(0, 0, 560, 50), glScene::goldenFile("pushButtons.png"), glScene::TextGoldenTolerance);

   // Held down: the caption moves one pixel right and down; the border button shows both frames.
   mouseMove(460, 20);
   button(KEY_BUTTON0, InputActionMake);
   mouseMove(20, 20);
   // The press began on Frame and ends over Idle. Frame held the mouse until now, so this release
   // fires no action and only lets go of the mouse.
   button(KEY_BUTTON0, InputActionBreak);
   // Repeats the same point on purpose: now that no button holds the mouse, Idle can become the
   // control under it and take the next press.
   mouseMove(20, 20);
   button(KEY_BUTTON0, InputActionMake);
   glScene::Picture pressed = frame();
   EXPECT_TRUE(sameRgb(pressed.at(14, 14), ColorI(120, 60, 60)));
   button(KEY_BUTTON0, InputActionBreak);
   // As a toggle that is on, Frame keeps its pressed look without the mouse, which is then moved
   // well away so that hovering plays no part.
   eval("Frame.buttonType = \"ToggleButton\"; Frame.setStateOn(true);");
   mouseMove(600, 300);
   glScene::Picture framed = frame();
   EXPECT_TRUE(sameRgb(framed.at(450, 10), ColorI(255, 255, 0)));
   EXPECT_TRUE(sameRgb(framed.at(451, 11), ColorI(255, 255, 0)));
   // The two frames are one pixel wide each, at 450 and 451, so 452 is already inside them.
   EXPECT_FALSE(sameRgb(framed.at(452, 12), ColorI(255, 255, 0)));
}

TEST_F(GuiButtonRenderTest, ThemedButtonsDrawTheNinePiecesOfTheirState)
{
   // 36 pieces: nine per state, normal, pressed, hover and inactive, one colour each.
   const ColorI stateColors[4] = {Red, Green, Blue, Yellow};
   std::vector<Point2I> sizes(36, Point2I(5, 5));
   std::vector<ColorI> colors;
   // Integer division gives nine pieces in a row the same colour: 0 to 8 red, 9 to 17 green, 18 to
   // 26 blue, 27 to 35 yellow.
   for (S32 i = 0; i < 36; i++)
      colors.push_back(stateColors[i / 9]);
   // The path reaches the script through a variable, so it needs no quoting inside the script
   // text. It must be set before the profile is made, which reads it at once.
   Con::setVariable("$theme", picture("theme.png", sizes, colors).c_str());
   eval("new GuiControlProfile(ThemeLook) { bitmap = $theme; fontColor = \"255 255 255\"; modal = true; };");
   show("new GuiButtonCtrl(Normal) { Profile = \"ThemeLook\"; Position = \"10 10\"; Extent = \"60 30\"; };"
        "new GuiButtonCtrl(On) { Profile = \"ThemeLook\"; Position = \"80 10\"; Extent = \"60 30\";"
        "   buttonType = \"ToggleButton\"; };"
        "new GuiButtonCtrl(Hover) { Profile = \"ThemeLook\"; Position = \"150 10\"; Extent = \"60 30\"; };"
        "new GuiButtonCtrl(Off) { Profile = \"ThemeLook\"; Position = \"220 10\"; Extent = \"60 30\"; };");
   eval("On.setStateOn(true); Off.setActive(false);");
   // Inside Hover, which spans 150 to 209 by 10 to 39, but away from the pixel probed at (180,
   // 25), because the software cursor is drawn at the mouse point.
   mouseMove(200, 35);
   glScene::Picture shot = frame();
   EXPECT_TRUE(sameRgb(shot.at(40, 25), Red));
   // A toggle that is on uses the pressed pieces, although nobody is holding it down.
   EXPECT_TRUE(sameRgb(shot.at(110, 25), Green));
   EXPECT_TRUE(sameRgb(shot.at(180, 25), Blue));
   EXPECT_TRUE(sameRgb(shot.at(250, 25), Yellow));
   EXPECT_TRUE(sameRgb(shot.at(10, 10), Red)) << "a corner piece";
}

TEST_F(GuiButtonRenderTest, CheckBoxPicturesAndBoxIndent)
{
   // Four 12 x 14 pieces: off, on, off pressed (also inactive), on pressed.
   Con::setVariable("$boxes", picture("boxes.png", {Point2I(12, 14), Point2I(12, 14), Point2I(12, 14), Point2I(12, 14)},
                                      {Red, Green, Blue, Yellow})
                                 .c_str());
   // One piece short of the four a check box needs, for the case where no box is drawn at all.
   Con::setVariable("$three", picture("three.png", {Point2I(12, 14), Point2I(12, 14), Point2I(12, 14)},
                                      {Red, Green, Blue})
                                 .c_str());
   eval("new GuiControlProfile(BoxLook) { bitmap = $boxes; fontColor = \"255 255 255\"; modal = true; };"
        "new GuiControlProfile(ThreeLook) { bitmap = $three; fontColor = \"255 255 255\"; modal = true; };");
   show("new GuiCheckBoxCtrl(Off) { Profile = \"BoxLook\"; Position = \"10 10\"; Extent = \"140 30\"; text = \"Sound\"; };"
        "new GuiCheckBoxCtrl(On) { Profile = \"BoxLook\"; Position = \"10 50\"; Extent = \"140 30\"; text = \"Sound\"; };"
        "new GuiCheckBoxCtrl(Dim) { Profile = \"BoxLook\"; Position = \"10 90\"; Extent = \"140 30\"; text = \"Sound\";"
        "   useInactiveState = true; };"
        "new GuiCheckBoxCtrl(Bare) { Profile = \"ThreeLook\"; Position = \"10 130\"; Extent = \"140 30\"; text = \"Sound\"; };");
   // With useInactiveState set, the state -1 selects the third piece, the same one as for off and
   // pressed.
   eval("On.setStateOn(true); Dim.setStateOn(-1);");
   // The box is 12 pixels wide, so an indent of 14 leaves a gap of two before the caption.
   EXPECT_EQ(dynamic_cast<GuiCheckBoxCtrl*>(control("Off"))->getBoxIndent(), 14);
   EXPECT_EQ(dynamic_cast<GuiCheckBoxCtrl*>(control("Bare"))->getBoxIndent(), 0);
   mouseMove(600, 400);
   glScene::Picture shot = frame();
   // The box is centred vertically at the left edge: (30 - 14) / 2 = 8.
   EXPECT_TRUE(sameRgb(shot.at(10, 18), Red));
   EXPECT_FALSE(sameRgb(shot.at(10, 17), Red));
   // The last column and first row of the box: 10 + 12 - 1 = 21 and 50 + 8 = 58.
   EXPECT_TRUE(sameRgb(shot.at(21, 58), Green));
   EXPECT_TRUE(sameRgb(shot.at(15, 100), Blue));
   EXPECT_FALSE(anyPixel(shot, RectI(10, 130, 140, 30), Red)) << "three pieces draw no box";
   // The caption starts at the box indent, or at the left edge without a box.
   EXPECT_FALSE(anyLight(shot, RectI(10, 10, 14, 30)));
   // The caption begins at 10 + 14 = 24, just where the strip checked above, 10 to 23, ends.
   EXPECT_TRUE(anyLight(shot, RectI(24, 10, 10, 30)));
   EXPECT_TRUE(anyLight(shot, RectI(10, 130, 6, 30)));
   glScene::expectGoldenPicture(shot, RectI(0, 0, 160, 170), glScene::goldenFile("checkBoxes.png"), glScene::TextGoldenTolerance);

   // Pressed: on + 2 is the "on and pressed" picture.
   mouseMove(20, 60);
   button(KEY_BUTTON0, InputActionMake);
   // On is piece 1, and pressing adds 2, which gives piece 3, yellow. The frame is taken before
   // the release, and the probe at x = 15 avoids the cursor at x = 20.
   EXPECT_TRUE(sameRgb(frame().at(15, 60), Yellow));
   button(KEY_BUTTON0, InputActionBreak);
}

TEST_F(GuiButtonRenderTest, BitmapButtonFallbackChain)
{
   // Only the _n and _h pictures exist. The control is given the bare name "btn" and has to fill
   // its pressed and inactive pictures from these two.
   picture("btn_n.png", {Point2I(8, 8)}, {Red}, true);
   picture("btn_h.png", {Point2I(8, 8)}, {Green}, true);
   Con::setVariable("$btn", path("btn").c_str());
   Con::setVariable("$none", path("none").c_str());
   show("new GuiBitmapButtonCtrl(Pic) { Profile = \"ButtonLook\"; Position = \"10 10\"; Extent = \"60 30\"; };"
        "new GuiBitmapButtonCtrl(Missing) { Profile = \"ButtonLook\"; Position = \"100 10\"; Extent = \"100 30\";"
        "   text = \"Plain\"; bitmap = $none; };"
        "new GuiBitmapButtonTextCtrl(Captioned) { Profile = \"ButtonLook\"; Position = \"220 10\"; Extent = \"100 30\";"
        "   text = \"Go\"; };");
   GuiBitmapButtonCtrl* pic = dynamic_cast<GuiBitmapButtonCtrl*>(control("Pic"));
   // Asleep, only the name is stored; awake it loads at once.
   eval("Pic.setBitmap($btn); Captioned.setBitmap($btn);");
   // Comparing texture objects proves that the fallback shares the picture already loaded: pressed
   // takes the highlighted one, inactive the normal one.
   EXPECT_EQ(pic->getHilight().getTextureObject(), pic->getDepressed().getTextureObject());
   EXPECT_EQ(pic->getNormal().getTextureObject(), pic->getInactive().getTextureObject());
   // This message comes from Missing, whose name was set while it was asleep and looked up when
   // the screen woke.
   EXPECT_TRUE(sawPrefix("GuiBitmapButtonCtrl::setBitmap() - no picture found for"));

   mouseMove(600, 400);
   glScene::Picture normal = frame();
   EXPECT_TRUE(sameRgb(normal.at(40, 25), Red));
   // All pictures missing: a plain button with its caption.
   EXPECT_TRUE(sameRgb(normal.at(100, 10), ColorI(250, 250, 250)));
   EXPECT_TRUE(anyLight(normal, RectI(100, 10, 100, 30)));
   // The captioned one draws its caption over the picture.
   EXPECT_TRUE(anyLight(normal, RectI(220, 10, 100, 30)));
   glScene::expectGoldenPicture(normal, RectI(0, 0, 330, 50), glScene::goldenFile("bitmapButtons.png"), glScene::TextGoldenTolerance);

   // (The software cursor marks the mouse point itself.)
   mouseMove(40, 25);
   // This point also shows that the 8 x 8 picture is spread over the button. Unscaled it would end
   // at x = 17 in the corner, or start at x = 36 if centred.
   EXPECT_TRUE(sameRgb(frame().at(30, 20), Green));
   button(KEY_BUTTON0, InputActionMake);
   EXPECT_TRUE(sameRgb(frame().at(30, 20), Green)) << "pressed falls back to the highlighted picture";
   button(KEY_BUTTON0, InputActionBreak);
   pic->setActive(false);
   // The mouse leaves first, so that the red pixel comes from the inactive state and not from the
   // cursor, which stood exactly on (40, 25).
   mouseMove(600, 400);
   EXPECT_TRUE(sameRgb(frame().at(40, 25), Red)) << "inactive falls back to the normal picture";

   // Asleep the name is only stored.
   control("Screen")->removeObject(pic);
   // The new name replaces the old one, and the pictures loaded for "btn" are gone as well, so the
   // normal picture is null.
   pic->setBitmap(path("other").c_str());
   EXPECT_STREQ(pic->getBitmap(), path("other").c_str());
   EXPECT_TRUE(pic->getNormal().isNull());
   // Once removed from Screen the button is no longer deleted along with it, so the test has to do
   // that itself. The pointer must not be used afterwards.
   pic->deleteObject();
}

TEST_F(GuiButtonRenderTest, IconAndToolboxButtons)
{
   Con::setVariable("$icon", picture("icon.png", {Point2I(10, 10)}, {Green}, true).c_str());
   Con::setVariable("$tool", picture("tool.png", {Point2I(16, 16)}, {Blue}, true).c_str());
   show("new GuiIconButtonCtrl(Icon) { Profile = \"ButtonLook\"; Position = \"10 10\"; Extent = \"140 30\";"
        "   text = \"Icon\"; iconBitmap = $icon; textLocation = \"Right\"; };"
        "new GuiIconButtonCtrl(NoText) { Profile = \"ButtonLook\"; Position = \"10 50\"; Extent = \"140 30\";"
        "   text = \"Hidden\"; iconBitmap = $icon; iconLocation = \"Right\"; };"
        "new GuiToolboxButtonCtrl(ToolA) { Profile = \"ButtonLook\"; Position = \"200 10\"; normalBitmap = $tool;"
        "   loweredBitmap = \"\"; hoverBitmap = \"\"; groupNum = 1; };"
        "new GuiToolboxButtonCtrl(ToolB) { Profile = \"ButtonLook\"; Position = \"260 10\"; text = \"B\";"
        "   loweredBitmap = \"\"; hoverBitmap = \"\"; groupNum = 1; };");
   mouseMove(600, 400);
   glScene::Picture shot = frame();
   // Icon at the button margin (4, 4); the caption to its right; the default "Left" text draws none.
   EXPECT_TRUE(sameRgb(shot.at(14, 14), Green));
   // The left edge adds up as control 10, margin 4, icon width 10 and margin 4, so the search
   // starts at x = 28, beyond the icon.
   EXPECT_TRUE(anyLight(shot, RectI(10 + 4 + 10 + 4, 10, 40, 30)));
   // The icon on the right sits in the bottom right corner. The control ends at 150 and 80, and
   // taking off the margin and one more gives its last pixel, (145, 75).
   EXPECT_TRUE(sameRgb(shot.at(150 - 4 - 1, 80 - 4 - 1), Green));
   EXPECT_FALSE(anyLight(shot, RectI(10, 50, 120, 30)));
   // The toolbox picture is centred unscaled: (48 - 16) / 2.
   EXPECT_TRUE(sameRgb(shot.at(200 + 16, 10 + 16), Blue));
   EXPECT_FALSE(sameRgb(shot.at(200 + 15, 10 + 15), Blue));
   EXPECT_TRUE(anyLight(shot, RectI(260, 10, 48, 48))) << "no picture: the caption";
   glScene::expectGoldenPicture(shot, RectI(0, 0, 320, 90), glScene::goldenFile("iconButtons.png"), glScene::TextGoldenTolerance);

   // Toolbox buttons are radio buttons of their group.
   GuiButtonBaseCtrl* a = dynamic_cast<GuiButtonBaseCtrl*>(control("ToolA"));
   GuiButtonBaseCtrl* b = dynamic_cast<GuiButtonBaseCtrl*>(control("ToolB"));
   a->onAction();
   // A second action on the same button must leave it on, which is where a radio button differs
   // from a toggle.
   a->onAction();
   EXPECT_TRUE(a->getStateOn());
   // Both buttons have groupNum 1 under the same parent, so turning B on turns A off.
   b->onAction();
   EXPECT_FALSE(a->getStateOn());
   EXPECT_TRUE(b->getStateOn());
}
