// guiRenderTest.cpp -- the canvas's frame on a real GL context (SDL off-screen, llvmpipe): fills, borders, clipping, text and the cursor.
#include "guiRenderSupport.h"

#include "dgl/glSceneSupport.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "gui/core/guiDefaultControlRender.h"
#include "gui/controls/guiTextCtrl.h"

using guiRender::GuiRenderTest;
using guiRender::sameRgb;

TEST_F(GuiRenderTest, LayersBordersClippingTextAndCursor)
{
   eval("new GuiControlProfile(BlueProfile) { opaque = true; fillColor = \"0 0 128\"; border = 1; borderColor = \"255 255 0\"; };"
        "new GuiControlProfile(GreenProfile) { opaque = true; fillColor = \"0 128 0\"; };"
        "new GuiControlProfile(RedProfile) { opaque = true; fillColor = \"128 0 0\"; };"
        "new GuiControlProfile(WhiteTextProfile) { fontColor = \"255 255 255\"; fontType = \"DejaVu Sans\"; fontSize = 20; };"
        "new GuiControl(Content) { Profile = \"BlueProfile\";"
        "   new GuiControl(Box) { Profile = \"GreenProfile\"; Position = \"10 10\"; Extent = \"20 20\";"
        "      new GuiControl(Spill) { Profile = \"RedProfile\"; Position = \"15 15\"; Extent = \"20 20\"; };"
        "   };"
        "   new GuiTextCtrl(Label) { Profile = \"WhiteTextProfile\"; Position = \"100 200\"; Extent = \"200 30\"; text = \"Hello\"; };"
        "   new GuiControl(Gone) { Profile = \"RedProfile\"; Position = \"300 300\"; Extent = \"20 20\"; Visible = false; };"
        "};");
   canvas->setContent(control("Content"));
   canvas->setCursorPos(Point2I(400, 100));
   glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
   glClear(GL_COLOR_BUFFER_BIT);
   canvas->renderFrame(false, false);

   // The content is kept window-sized.
   EXPECT_EQ(control("Content")->getExtent(), Point2I(glScene::Width, glScene::Height));
   glScene::Picture picture = glScene::readBack();
   const ColorI blue(0, 0, 128), yellow(255, 255, 0), green(0, 128, 0), red(128, 0, 0);
   EXPECT_TRUE(sameRgb(picture.at(0, 0), yellow));
   EXPECT_TRUE(sameRgb(picture.at(639, 479), yellow));
   EXPECT_TRUE(sameRgb(picture.at(5, 5), blue));
   EXPECT_TRUE(sameRgb(picture.at(12, 12), green));
   // The grandchild is clipped to its parent's rectangle.
   EXPECT_TRUE(sameRgb(picture.at(27, 27), red));
   EXPECT_TRUE(sameRgb(picture.at(32, 32), blue));
   EXPECT_TRUE(sameRgb(picture.at(305, 305), blue));
   // No cursor was set: a 2 x 2 red square marks the cursor point.
   EXPECT_TRUE(sameRgb(picture.at(400, 100), ColorI(255, 0, 0)));
   EXPECT_TRUE(sameRgb(picture.at(401, 101), ColorI(255, 0, 0)));
   EXPECT_TRUE(sameRgb(picture.at(402, 102), blue));

   // The text left some light pixels inside the label.
   S32 light = 0;
   for (S32 y = 200; y < 230; y++)
      for (S32 x = 100; x < 300; x++)
         if (picture.at(x, y).red > 200 && picture.at(x, y).blue > 200)
            light++;
   EXPECT_GT(light, 20);
}

namespace
{
   /// Writes a PNG whose rows are given as text: '#' the separator colour
   /// (magenta), anything else a piece colour.
   void writeArrayBitmap(const std::string& path, const std::vector<std::string>& rows)
   {
      GBitmap bitmap;
      bitmap.allocateBitmap(U32(rows[0].size()), U32(rows.size()), false, GBitmap::RGB);
      for (U32 y = 0; y < rows.size(); y++)
         for (U32 x = 0; x < rows[y].size(); x++)
         {
            U8* p = bitmap.getAddress(S32(x), S32(y));
            bool separator = rows[y][x] == '#';
            p[0] = separator ? 255 : 10;
            p[1] = separator ? 0 : 200;
            p[2] = separator ? 255 : 10;
         }
      FileStream stream;
      ASSERT_TRUE(stream.open(path.c_str(), FileStream::Write));
      ASSERT_TRUE(bitmap.writePNG(stream));
   }
}

TEST_F(GuiRenderTest, BitmapArrayIsCutAlongTheSeparatorColour)
{
   writeArrayBitmap(path("pieces.png"), {
                                           "#########",
                                           "aaa#bbbb#",
                                           "aaa#bbbb#",
                                           "aaa#bbbb#",
                                           "####bbbb#",
                                           "####bbbb#",
                                           "#########",
                                        });
   writeArrayBitmap(path("whole.png"), {"#...", "....", "...."});
   ResourceManager::get()->addResPath(folder.c_str());
   std::string script = "new GuiControlProfile(Pieces) { border = -2; bitmap = \"" + path("pieces.png") +
                        "\"; }; new GuiControlProfile(Whole) { border = -1; bitmap = \"" + path("whole.png") +
                        "\"; }; new GuiControlProfile(Missing) { border = -2; bitmap = \"" + path("nothere.png") +
                        "\"; };";
   eval(script.c_str());
   GuiControlProfile* pieces = nullptr;
   GuiControlProfile* whole = nullptr;
   GuiControlProfile* missing = nullptr;
   ASSERT_TRUE(Sim::findGuiProfile("Pieces", pieces));
   ASSERT_TRUE(Sim::findGuiProfile("Whole", whole));
   ASSERT_TRUE(Sim::findGuiProfile("Missing", missing));

   pieces->incRefCount();
   // Heights run down each piece's own left column; column 0 ends the band.
   EXPECT_EQ(pieces->mBitmapArrayRects, (Vector<RectI>{RectI(0, 1, 3, 3), RectI(4, 1, 4, 5)}));
   whole->incRefCount();
   EXPECT_EQ(whole->mBitmapArrayRects, (Vector<RectI>{RectI(0, 1, 4, 2)}));

   // Two pieces are too few for the nine-piece frame: it draws nothing.
   glClear(GL_COLOR_BUFFER_BIT);
   guiRenderBorder(RectI(10, 10, 50, 50), pieces);
   EXPECT_TRUE(sameRgb(glScene::readBack().at(10, 10), ColorI(0, 0, 0)));

   missing->incRefCount();
   EXPECT_TRUE(capture.saw("Failed to load profile bitmap (" + path("nothere.png") + ")"));
   EXPECT_TRUE(missing->mBitmapArrayRects.empty());

   // The last reference releases the bitmap; the rectangles stay cut.
   pieces->decRefCount();
   EXPECT_TRUE(pieces->mTextureHandle.isNull());
   EXPECT_EQ(pieces->mBitmapArrayRects.size(), 2u);
}
