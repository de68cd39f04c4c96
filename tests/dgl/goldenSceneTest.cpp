// goldenSceneTest.cpp -- small scenes drawn under llvmpipe and compared with golden PNG pictures; the screenShot script function.
//
// Golden pictures live in tests/dgl/data/golden (see goldenPicture.h); rewrite them with
//    OMBRASTEL_UPDATE_GOLDEN=1 build/tests/test_dgl --gtest_filter='GoldenScene*'
// and look at them before committing.
#include "textureSceneSupport.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/memStream.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "dglTestSupport.h"
#include "goldenPicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

using glScene::Picture;
using glScene::TexturedSceneTest;

namespace
{
   using namespace glScene;

   /// Each scene is drawn into this corner of the window.
   constexpr S32 SceneW = 96;
   // What a scene draws outside 96 x 64 is not compared. The golden files must have exactly this
   // size, so a change here means rewriting them.
   constexpr S32 SceneH = 64;

   // Reads the back buffer and compares its top-left corner with the named file. No tolerance is
   // passed on, so the default GoldenTolerance of 2 per channel applies.
   void expectGolden(const std::string& name)
   {
      glScene::expectGoldenPicture(goldenFile(name + ".png"), SceneW, SceneH);
   }

   /// A texture manager for the scenes' bitmaps and fonts.
   class GoldenScene : public TexturedSceneTest
   {
   protected:
      /// A 12x8 RGBA picture: red rising left to right, green top to bottom,
      /// blue 128, the right quarter half transparent, a white top-left texel.
      static TextureHandle makeTexture()
      {
         GBitmap* bitmap = new GBitmap(12, 8, false, GBitmap::RGBA);
         for (U32 y = 0; y < 8; ++y)
            for (U32 x = 0; x < 12; ++x)
            {
               U8* p = bitmap->getAddress(S32(x), S32(y));
               // The factors keep both ramps within a byte: the last column gives 11 * 21 = 231,
               // the last row 7 * 36 = 252.
               p[0] = U8(x * 21);
               p[1] = U8(y * 36);
               p[2] = 128;
               p[3] = x >= 9 ? 128 : 255;
            }
         // Has to follow the loop, which would overwrite it. The white texel marks one corner, so
         // a flipped or turned picture can be told from an upright one.
         std::memset(bitmap->getAddress(0, 0), 255, 4);
         TextureHandle handle("golden_texture", bitmap);
         // Nearest filtering keeps hard texel edges when the picture is stretched, without blended
         // colours between them.
         handle.setFilterNearest();
         return handle;
      }
   };
}

TEST_F(GoldenScene, LinesAndRectangles)
{
   dglDrawRectFill(RectI(2, 2, 40, 24), ColorI(40, 60, 90));
   dglDrawRect(RectI(2, 2, 40, 24), White);
   // Overlaps the first rectangle at x 30 to 41 and y 14 to 25 and lies on black elsewhere, so the
   // order of these calls shows in the picture.
   dglDrawRectFill(RectI(30, 14, 30, 20), ColorI(255, 0, 0, 128));   // blended over the fill
   dglDrawRectFillCorners(Point2I(64, 4), Point2I(90, 10), Green);
   dglDrawRectCorners(Point2I(64, 14), Point2I(90, 30), Yellow);
   dglDrawLine(4, 40, 90, 40, Blue);
   dglDrawLine(4, 44, 50, 60, White);   // shallow diagonal
   dglDrawLine(60, 60, 70, 34, Red);    // steep, upwards
   dglDrawLine(80, 50, 80, 50, Green);  // one pixel
   dglDrawLinePoints(Point2I(88, 62), Point2I(88, 44), Yellow);
   glScene::expectFlatState();
   expectGolden("linesAndRectangles");
}

TEST_F(GoldenScene, Bitmaps)
{
   TextureHandle texture = makeTexture();
   TextureObject* object = texture.getTextureObject();
   ASSERT_NE(object, nullptr);
   // A grey ground, so that the half transparent quarter of the texture blends with something
   // other than black.
   dglDrawRectFill(RectI(0, 0, SceneW, SceneH), ColorI(30, 30, 30));
   dglDrawBitmap(object, Point2I(2, 2));
   dglDrawBitmap(object, Point2I(16, 2), GFlip_X);
   dglDrawBitmap(object, Point2I(30, 2), GFlip_Y);
   dglDrawBitmapRegion(object, Point2I(44, 2), RectI(3, 2, 6, 5), GFlip_X | GFlip_Y);
   dglDrawBitmapStretch(object, RectI(2, 14, 36, 24));
   // Four texels spread over 20 pixels, five each way per texel, with the white corner texel
   // inside the region.
   dglDrawBitmapRegionStretched(object, RectI(42, 14, 20, 20), RectI(0, 0, 4, 4));
   dglDrawBitmapStretch(object, RectI(66, 16, 24, 16), GFlip_None, 30.0f);
   // The modulation stays in force until it is replaced or cleared; the next scene's SetUp clears
   // what this one leaves.
   dglSetBitmapModulation(ColorF(1.0f, 1.0f, 0.0f, 0.5f));
   dglDrawBitmapStretch(object, RectI(2, 42, 36, 16));   // whole scale factors: texel centres never tie
   dglSetBitmapModulation(ColorF(0.0f, 0.5f, 1.0f, 1.0f));
   dglDrawBitmapStretch(object, RectI(42, 42, 36, 18), GFlip_None, 0.0f, true);   // towards the colour
   glScene::expectFlatState();
   expectGolden("bitmaps");
}

TEST_F(GoldenScene, Text)
{
   std::unique_ptr<GFont> font(new GFont);
   font->setPlatformFont(GFont::createPlatformFont("DejaVu Sans", 14, 0));
   // Stops here when the font cannot be made, before any text is drawn with it.
   ASSERT_TRUE(font->hasPlatformFont());
   const ColorI table[10] = {Red, Green, Blue, Yellow, White, Red, Green, Blue, Yellow, White};

   dglDrawText(font.get(), Point2I(2, 0), "Ombrastel 0.1");
   dglSetBitmapModulation(ColorF(0.6f, 0.8f, 1.0f, 1.0f));
   // A hex escape runs on as long as hex digits follow; these end because 'r', the space and 'x'
   // are not hex digits. Other text after them may need a split literal.
   dglDrawText(font.get(), Point2I(2, 16), "a\x01red\x0f and\t\x02x", table, 9);   // green stays on
   // Keeps rows 34 to 43 and columns 0 to 39. The text starts at row 32, so its top two rows are
   // cut off as well as what runs past the right edge.
   dglSetClipRect(RectI(0, 34, 40, 10));
   dglDrawText(font.get(), Point2I(2, 32), "clipped text");
   // The clip rectangle would otherwise cut away the two texts drawn at row 46.
   dglSetClipRect(RectI(0, 0, glScene::Width, glScene::Height));
   dglClearBitmapModulation();
   dglDrawText(font.get(), Point2I(78, 46), "up", nullptr, 9, 90.0f);
   // UTF-8 bytes: C3 84 is one two-byte character and E2 82 AC one three-byte character, so
   // decoding is tested along with drawing.
   dglDrawText(font.get(), Point2I(2, 46), "\xc3\x84gypten \xe2\x82\xac");
   glScene::expectFlatState();
   expectGolden("text");
}

// OpenGL returns rows bottom-up, so a picture saved without turning them over would have blue on
// top and red at the bottom. The different edge rows make that visible.
TEST_F(GoldenScene, ScreenShotSavesTheBackBufferUpright)
{
   dglDrawRectFill(RectI(0, 0, glScene::Width, 1), Red);                     // top row
   dglDrawRectFill(RectI(0, glScene::Height - 1, glScene::Width, 1), Blue);  // bottom row
   dglDrawRectFill(RectI(10, 10, 5, 5), Green);
   dglTest::TempFolder folder;
   const std::string png = folder / "shot.png";
   const std::string jpeg = folder / "shot.jpg";
   // No extension, so the format can come from the third argument alone; the file is read back as
   // a PNG at the end.
   const std::string lower = folder / "shot_lower";
   Con::executef(3, "screenShot", png.c_str(), "PNG");
   Con::executef(3, "screenShot", jpeg.c_str(), "JPEG");
   Con::executef(3, "screenShot", lower.c_str(), "jpeg");   // only "JPEG" makes a JPEG

   GBitmap shot;
   ASSERT_TRUE(dglTest::readWith(shot, dglTest::readBytes(png), &GBitmap::readPNG));
   ASSERT_EQ(shot.getWidth(), U32(glScene::Width));
   ASSERT_EQ(shot.getHeight(), U32(glScene::Height));
   ColorI c;
   ASSERT_TRUE(shot.getColor(3, 0, c));
   EXPECT_EQ(glScene::rgb(c), "255,0,0");
   ASSERT_TRUE(shot.getColor(3, glScene::Height - 1, c));
   EXPECT_EQ(glScene::rgb(c), "0,0,255");
   ASSERT_TRUE(shot.getColor(12, 12, c));
   EXPECT_EQ(glScene::rgb(c), "0,255,0");

   std::vector<U8> jpegBytes = dglTest::readBytes(jpeg);
   ASSERT_GE(jpegBytes.size(), 2u);
   // FF D8 is the marker that starts a JPEG stream.
   EXPECT_EQ(jpegBytes[0], 0xFF);
   EXPECT_EQ(jpegBytes[1], 0xD8);
   GBitmap fromJpeg;
   ASSERT_TRUE(dglTest::readWith(fromJpeg, jpegBytes, &GBitmap::readJPEG));
   ASSERT_TRUE(fromJpeg.getColor(12, 12, c));
   // JPEG is lossy, so the green square is checked with bounds and not for exact values.
   EXPECT_LT(c.red, 40);
   EXPECT_GT(c.green, 200);
   GBitmap fromLower;
   EXPECT_TRUE(dglTest::readWith(fromLower, dglTest::readBytes(lower), &GBitmap::readPNG));

   // Created after the successful shots, so the failure line is looked for among the output of the
   // next call.
   ConsoleCapture console;
   Con::executef(3, "screenShot", (folder / "no/such/folder/x.png").c_str(), "PNG");
   EXPECT_TRUE(dglTest::sawContaining(Con::LevelNormal, "Failed to open file '"));
}
