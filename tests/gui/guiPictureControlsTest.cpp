// guiPictureControlsTest.cpp -- bitmaps wrapped, stretched, chunked and fading, bitmap borders, progress bars, bubble text and the colour picker, drawn on a real GL context.
#include "guiRenderSupport.h"

#include "gui/controls/guiBitmapCtrl.h"
#include "gui/controls/guiBubbleTextCtrl.h"
#include "gui/controls/guiChunkedBitmapCtrl.h"
#include "gui/controls/guiColorPickerCtrl.h"
#include "gui/controls/guiFadeinBitmapCtrl.h"
#include "gui/controls/guiProgressCtrl.h"

using guiRender::sameRgb;

namespace
{
   using guiRender::Blue;
   using guiRender::Green;
   using guiRender::Red;
   using guiRender::Yellow;

   // Fixture for the picture tests. Its helpers write small PNG files into the scratch folder and
   // hand back the path, which a test stores in a console variable so that the control script can
   // name the file. Sampled pixels then tell by colour which part of a picture landed where.
   class GuiPictureTest : public GuiRenderTest
   {
   protected:
      /// A solid picture in the scratch folder; its path.
      std::string solid(const char* name, Point2I size, ColorI color)
      {
         const std::string file = path(name);
         // The last argument drops the magenta separators, so the file is exactly `size` pixels of
         // one colour. EXPECT is used because gtest's ASSERT macros cannot stand in a function
         // that returns a value.
         EXPECT_TRUE(guiRender::writePieces(file, {size}, {color}, true));
         ResourceManager::get()->addResPath(folder.c_str());
         return file;
      }
      /// A picture of four quadrants (red, green / blue, yellow).
      std::string quadrants(const char* name, Point2I size)
      {
         GBitmap bitmap;
         bitmap.allocateBitmap(U32(size.x), U32(size.y), false, GBitmap::RGB);
         for (S32 y = 0; y < size.y; y++)
            for (S32 x = 0; x < size.x; x++)
            {
               // Halves use integer division: in a 64 x 64 picture x 0..31 is the left half and
               // 32..63 the right. With an odd size the right and lower quadrants get the extra
               // pixel.
               const ColorI& c = y < size.y / 2 ? (x < size.x / 2 ? Red : Green) : (x < size.x / 2 ? Blue : Yellow);
               U8* p = bitmap.getAddress(x, y);
               p[0] = c.red, p[1] = c.green, p[2] = c.blue;
            }
         const std::string file = path(name);
         FileStream stream;
         EXPECT_TRUE(stream.open(file.c_str(), FileStream::Write) && bitmap.writePNG(stream));
         // Closed before the path is handed out, so that the control loading the file later finds
         // it complete.
         stream.close();
         ResourceManager::get()->addResPath(folder.c_str());
         return file;
      }
      // Wraps the script of the controls in a 640 x 480 parent and puts it on the canvas. The
      // parent covers the whole display, so a child's Position can be used directly in
      // picture.at(). Profiles that `controls` names must have been created before this call.
      void show(const std::string& controls)
      {
         eval(("new GuiControl(Screen) { Extent = \"640 480\"; Profile = PassProfile; " + controls + " };").c_str());
         canvas->setContent(control("Screen"));
      }
      /// The picker's value as a colour.
      static ColorF picked(const char* picker)
      {
         ColorF c;
         // The script answers with four numbers parted by spaces, such as "0.000000 0.000000
         // 0.000000 1.000000".
         std::sscanf(Con::evaluate((std::string("return ") + picker + ".getValue();").c_str(), false, nullptr),
                     "%f %f %f %f", &c.red, &c.green, &c.blue, &c.alpha);
         return c;
      }
      // Null both when no control has this name and when it is of another class, so a caller must
      // know what it put on the screen.
      template <typename T> static T* find(const char* name) { return dynamic_cast<T*>(control(name)); }
   };
}

TEST_F(GuiPictureTest, WrappedBitmapTilesFromItsStartOffsetAndStretchedBitmapFills)
{
   Con::setVariable("$tile", quadrants("tile.png", Point2I(64, 64)).c_str());
   show("new GuiBitmapCtrl(Tiles) { Profile = PassProfile; Position = \"0 0\"; Extent = \"100 100\"; bitmap = $tile;"
        "   wrap = true; };"
        "new GuiBitmapCtrl(Stretched) { Profile = PassProfile; Position = \"200 0\"; Extent = \"128 32\"; bitmap = $tile; };"
        "new GuiBitmapCtrl(Missing) { Profile = PassProfile; Position = \"400 0\"; Extent = \"20 20\";"
        "   bitmap = \"no/such/picture\"; };");
   glScene::Picture picture = frame();
   // Tiles repeat every 64 pixels: (70, 5) lies in the second tile's red quadrant.
   EXPECT_TRUE(sameRgb(picture.at(5, 5), Red));
   // Quadrants of a 64 pixel tile are 32 wide, so x = 40 is already in the right half.
   EXPECT_TRUE(sameRgb(picture.at(40, 5), Green));
   EXPECT_TRUE(sameRgb(picture.at(70, 5), Red));
   EXPECT_TRUE(sameRgb(picture.at(70, 70), Red));
   // 99 - 64 = 35 in both directions, which is past 32 and so in the second tile's lower right
   // quadrant.
   EXPECT_TRUE(sameRgb(picture.at(99, 99), Yellow));
   // Stretched: the left half of 128 pixels is red, the right half green.
   EXPECT_TRUE(sameRgb(picture.at(260, 4), Red));
   // The control starts at x = 200 and is 128 wide, so the colours meet at 264; 260 and 270 lie on
   // either side of it.
   EXPECT_TRUE(sameRgb(picture.at(270, 4), Green));
   EXPECT_TRUE(sameRgb(picture.at(290, 28), Yellow));
   // "setValue" 0 0 shifts the tiles by half a bitmap.
   eval("Tiles.setValue(0, 0);");
   // Half of the 64 pixel bitmap is added to the given 0 0.
   EXPECT_EQ(find<GuiBitmapCtrl>("Tiles")->getStartOffset(), Point2I(32, 32));
   picture = frame();
   // Screen pixel (5, 5) now shows bitmap pixel (37, 37), in the yellow quadrant.
   EXPECT_TRUE(sameRgb(picture.at(5, 5), Yellow));
   // Without a texture the start offset still wraps into 0 .. 255.
   eval("Missing.setValue(-1, 0);");
   // -1 + 256 = 255. The y part stays 0 because there is no bitmap whose half could be added.
   EXPECT_EQ(find<GuiBitmapCtrl>("Missing")->getStartOffset(), Point2I(255, 0));
}

TEST_F(GuiPictureTest, ChunkedBitmapOf600x300IsDrawnChunkByChunkStretchedOrTiled)
{
   Con::setVariable("$big", quadrants("big.png", Point2I(600, 300)).c_str());
   show("new GuiChunkedBitmapCtrl(Big) { Profile = PassProfile; Position = \"0 0\"; Extent = \"300 150\"; bitmap = $big; };"
        "new GuiChunkedBitmapCtrl(Var) { Profile = PassProfile; Position = \"320 0\"; Extent = \"60 30\";"
        "   useVariable = true; variable = \"$chunkFile\"; };");
   GuiChunkedBitmapCtrl* big = find<GuiChunkedBitmapCtrl>("Big");
   // ASSERT, since the chunk counts below are read through this texture.
   ASSERT_TRUE(big->getTexture());
   // With chunks of 256 pixels, 600 needs three columns (256 + 256 + 88) and 300 needs two rows
   // (256 + 44).
   EXPECT_EQ(big->getTexture().getTextureCountWidth(), 3);
   EXPECT_EQ(big->getTexture().getTextureCountHeight(), 2);
   // At half size the first column seam falls on x = 128, which is why the loop samples 127, 128
   // and 129.
   glScene::Picture picture = frame();
   // Halved: each quadrant is 150 x 75; the chunk seams leave no gap.
   for (S32 x : {2, 64, 127, 128, 129, 147})
      EXPECT_TRUE(sameRgb(picture.at(x, 70), Red)) << x;
   EXPECT_TRUE(sameRgb(picture.at(152, 70), Green));
   // y = 128 is the row seam at half size, so this pixel checks the vertical joint as well.
   EXPECT_TRUE(sameRgb(picture.at(200, 128), Yellow));
   EXPECT_TRUE(sameRgb(picture.at(20, 149), Blue));
   EXPECT_FALSE(find<GuiChunkedBitmapCtrl>("Var")->getTexture()) << "no variable, no picture";

   // Tiled: the bitmap at its own size from the top-left corner.
   eval("Big.tile = true;");
   picture = frame();
   // At its own size the red quadrant alone is 300 x 150 and fills the control. The same pixel
   // would be yellow if the bitmap were still stretched.
   EXPECT_TRUE(sameRgb(picture.at(299, 149), Red));

   // The variable names the file at wake time.
   Con::setVariable("$chunkFile", Con::getVariable("$big"));
   canvas->setContent(control("Screen"));
   eval("Screen.setVisible(false); Screen.setVisible(true);");
   eval("Var.setBitmap(\"\");");
   // The check comes after all the steps above, so it shows that the variable's file ends up
   // loaded, not which step loaded it.
   EXPECT_TRUE(find<GuiChunkedBitmapCtrl>("Var")->getTexture());
}

TEST_F(GuiPictureTest, FadeInCoversWithBlackThenClearsThenReportsDone)
{
   Con::setVariable("$pic", solid("pic.png", Point2I(16, 16), Green).c_str());
   show("new GuiFadeinBitmapCtrl(Splash) { Profile = PassProfile; Extent = \"32 32\"; bitmap = $pic; };");
   GuiFadeinBitmapCtrl* splash = find<GuiFadeinBitmapCtrl>("Splash");
   EXPECT_EQ(splash->coverAlpha(0), 255);
   // The cover goes from 255 to 0 over the first 1000 time units, stays clear until 3000 and
   // returns to 255 at 4000. Halfway, 127.5 is cut to 127: fading in gives 255 - 127 = 128, fading
   // out gives 127 at 3500.
   EXPECT_EQ(splash->coverAlpha(500), 128);
   EXPECT_EQ(splash->coverAlpha(1000), 0);
   EXPECT_EQ(splash->coverAlpha(2999), 0);
   EXPECT_EQ(splash->coverAlpha(3500), 127);
   // coverAlpha() also sets mDone once the time reaches the end, so this check must stay before
   // the call with 4000.
   EXPECT_FALSE(splash->mDone);
   EXPECT_EQ(splash->coverAlpha(4000), 255);
   EXPECT_TRUE(splash->mDone);
   // Right after the wake the picture is black; clicks reach the script.
   const glScene::Picture picture = frame();
   // The picture's green is 200, so a value below 40 means that the cover still hides more than
   // four fifths of it. A limit is used instead of zero because some time may pass between wake
   // and render.
   EXPECT_LT(picture.at(8, 8).green, 40);
   eval("$clicks = 0; function Splash::click(%this) { $clicks++; }");
   GuiEvent e;
   // The handlers are called directly. A mouse press and a key press both run Splash::click, hence
   // the count of 2.
   splash->onMouseDown(e);
   EXPECT_TRUE(splash->onKeyDown(e));
   EXPECT_EQ(Con::getIntVariable("$clicks"), 2);
}

TEST_F(GuiPictureTest, BitmapBorderDrawsEightPiecesOverItsChildrenAndNeedsThemAll)
{
   const std::vector<Point2I> sizes(8, Point2I(6, 6));
   Con::setVariable("$frame", path("frame.png").c_str());
   // The checks below find red pieces at the top left and bottom right corners and a green one
   // along the top, so a piece drawn in the wrong place shows up as the wrong colour.
   ASSERT_TRUE(guiRender::writePieces(path("frame.png"), sizes, {Red, Red, Green, Green, Green, Red, Green, Red}));
   Con::setVariable("$few", path("few.png").c_str());
   ASSERT_TRUE(guiRender::writePieces(path("few.png"), {Point2I(6, 6), Point2I(6, 6)}, {Red, Red}));
   ResourceManager::get()->addResPath(folder.c_str());
   // Both profiles must exist before show() creates the controls that name them.
   eval("new GuiControlProfile(FrameLook) { bitmap = $frame; opaque = true; fillColor = \"30 30 220\"; };"
        "new GuiControlProfile(FewLook) { bitmap = $few; };");
   show("new GuiBitmapBorderCtrl(Border) { Profile = FrameLook; Position = \"10 10\"; Extent = \"60 40\";"
        "   new GuiBitmapCtrl() { Profile = PassProfile; Position = \"0 0\"; Extent = \"60 40\"; }; };"
        "new GuiBitmapBorderCtrl(Few) { Profile = FewLook; Position = \"100 10\"; Extent = \"20 20\"; };");
   // With an unusable bitmap the control does not come into being at all: its name finds nothing.
   EXPECT_EQ(control("Few"), nullptr) << "two pieces are too few";
   const glScene::Picture picture = frame();
   EXPECT_TRUE(sameRgb(picture.at(11, 11), Red));
   EXPECT_TRUE(sameRgb(picture.at(40, 12), Green));
   // The border covers x 10..69 and y 10..49, so (68, 48) lies in the 6 x 6 piece at the bottom
   // right.
   EXPECT_TRUE(sameRgb(picture.at(68, 48), Red));
   // The fill colour 30 30 220 equals Blue. The child spans the whole border, so blue here means
   // that the fill is drawn after the children.
   EXPECT_TRUE(sameRgb(picture.at(40, 30), Blue)) << "the opaque fill covers the child";
}

TEST_F(GuiPictureTest, ProgressBarClampsFollowsItsVariableAndFillsItsShare)
{
   // The fill is the same colour as guiRender::Green, which lets sameRgb() tell filled pixels from
   // empty ones.
   eval("new GuiControlProfile(BarLook) { fillColor = \"30 200 30\"; modal = true; };");
   show("new GuiProgressCtrl(Bar) { Profile = BarLook; Position = \"0 0\"; Extent = \"100 10\"; };"
        "new GuiProgressCtrl(Bound) { Profile = BarLook; Position = \"0 20\"; Extent = \"100 10\";"
        "   variable = \"$loaded\"; };");
   const struct
   {
      // Values outside 0..1 are clamped, and text that is no number reads as 0.
      const char* given;
      const char* answer;
   } cases[] = {{"1.5", "1"}, {"-1", "0"}, {"0.25", "0.25"}, {"junk", "0"}};
   for (const auto& c : cases)
   {
      eval((std::string("Bar.setValue(\"") + c.given + "\");").c_str());
      EXPECT_EQ(std::string(Con::evaluate("return Bar.getValue();", false, nullptr)), c.answer) << c.given;
   }
   eval("Bar.setValue(0.5); $loaded = 0.75;");
   const glScene::Picture picture = frame();
   // 0.5 of 100 pixels fills up to x = 50. The samples at 49 and 51 leave out the boundary pixel
   // itself.
   EXPECT_TRUE(sameRgb(picture.at(49, 5), Green));
   EXPECT_FALSE(sameRgb(picture.at(51, 5), Green));
   // Read after frame(): $loaded was set from script once the bar was already on screen, and the
   // bar has to pick it up by itself.
   EXPECT_FLOAT_EQ(find<GuiProgressCtrl>("Bound")->getProgress(), 0.75f);
   EXPECT_TRUE(sameRgb(picture.at(74, 25), Green));
   EXPECT_FALSE(sameRgb(picture.at(76, 25), Green));
}

TEST_F(GuiPictureTest, BubbleOpensAtTheMouseAndTheNextClickClosesIt)
{
   eval("new GuiControlProfile(GuiModelessDialogProfile) { modal = false; };"
        "new GuiControlProfile(GuiBubblePopupProfile) { opaque = true; fillColor = \"230 220 40\"; };"
        "new GuiControlProfile(GuiBubbleTextProfile) { };");
   show("new GuiBubbleTextCtrl(Bubble) { Profile = GuiDefaultProfile; Position = \"10 10\"; Extent = \"80 20\";"
        "   text = \"Hello\"; };");
   GuiBubbleTextCtrl* bubble = find<GuiBubbleTextCtrl>("Bubble");
   // Counted before the popup opens, so the checks below hold whatever the canvas already
   // contains.
   const S32 children = canvas->size();
   GuiEvent e;
   e.mousePoint.set(600, 20);
   bubble->onMouseDown(e);
   // ASSERT, because the popup is dereferenced below.
   ASSERT_TRUE(bubble->isPopped());
   EXPECT_EQ(S32(canvas->size()), children + 1);
   // At x = 600 a popup 300 wide runs to 900, past the 640 pixel screen, and its position is still
   // the mouse point.
   EXPECT_EQ(bubble->getPopup()->getPosition(), Point2I(600, 20)) << "not moved back inside the screen";
   EXPECT_EQ(bubble->getPopup()->getExtent(), Point2I(300, 55));
   // While the mouse is locked, events go to the bubble wherever the pointer is, so the closing
   // click need not hit the popup.
   EXPECT_TRUE(bubble->isMouseLocked());
   bubble->onMouseDown(e);
   EXPECT_FALSE(bubble->isPopped());
   EXPECT_EQ(S32(canvas->size()), children);
   EXPECT_EQ(bubble->getPopup(), nullptr);
}

TEST_F(GuiPictureTest, ColorPickerReadsThePickedPixelBackAndClampsItsSelector)
{
   show("new GuiColorPickerCtrl(Hue) { Profile = PassProfile; Position = \"0 0\"; Extent = \"140 30\";"
        "   DisplayMode = \"HorizColor\"; };"
        "new GuiColorPickerCtrl(Blend) { Profile = PassProfile; Position = \"0 40\"; Extent = \"100 100\";"
        "   DisplayMode = \"BlendColor\"; ActionOnMove = true; command = \"$moved++;\"; };"
        "new GuiColorPickerCtrl(Swatch) { Profile = PassProfile; Position = \"200 0\"; };"
        "new GuiColorPickerCtrl(Drop) { Profile = PassProfile; Position = \"200 40\"; DisplayMode = \"Dropper\"; };");
   eval("Hue.setSelectorPos(\"500 500\"); Drop.setSelectorPos(\"500 500\");");
   // For a 140 x 30 bar, 500 500 is pulled back to three less than the width and two less than the
   // height.
   EXPECT_EQ(std::string(Con::evaluate("return Hue.getSelectorPos();", false, nullptr)), "137 28");
   // The script gives Drop no Extent, so this answer also depends on the control's default size.
   EXPECT_EQ(std::string(Con::evaluate("return Drop.getSelectorPos();", false, nullptr)), "139 29");

   // The first colour of the hue bar is magenta.
   eval("Hue.setSelectorPos(\"1 10\");");
   // A frame has to be drawn between moving the selector and asking for the colour, because the
   // value is read back from the rendered pixel.
   frame();
   const ColorF magenta = picked("Hue");
   // Limits instead of exact values: one pixel into the gradient the colour is no longer quite
   // pure.
   EXPECT_GT(magenta.red, 0.9f);
   EXPECT_LT(magenta.green, 0.1f);
   EXPECT_GT(magenta.blue, 0.9f);

   // The blend square shows its base colour, set through setValue, at the top right.
   eval("$moved = 0; Blend.setValue(\"0 0 1 1\"); Blend.setSelectorPos(\"97 2\");");
   frame();
   const ColorF corner = picked("Blend");
   EXPECT_LT(corner.red, 0.15f);
   EXPECT_GT(corner.blue, 0.85f);
   EXPECT_EQ(corner.alpha, 1.0f);
   EXPECT_EQ(Con::getIntVariable("$moved"), 1) << "the command runs once, at the render after the move";
   // A second frame without a move must not run the command again.
   frame();
   EXPECT_EQ(Con::getIntVariable("$moved"), 1);

   // In "Pallet" mode a click moves nothing and nothing is read.
   GuiColorPickerCtrl* swatch = find<GuiColorPickerCtrl>("Swatch");
   GuiEvent e;
   // Swatch starts at (200, 0), so this is (50, 20) inside it; a selector that followed the click
   // could not stay at (0, 0).
   e.mousePoint.set(250, 20);
   swatch->onMouseDown(e);
   swatch->onMouseUp(e);
   frame();
   EXPECT_EQ(swatch->getSelectorPos(), Point2I(0, 0));
   EXPECT_EQ(std::string(swatch->getValue()), "0.000000 0.000000 0.000000 1.000000");
}
