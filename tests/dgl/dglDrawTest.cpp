// dglDrawTest.cpp -- the drawing library drawn under llvmpipe: lines, rectangles, blits, clipping, projection and colour state.
#include "glSceneSupport.h"

#include "dgl/textureManager.h"

#include <cstring>

using glScene::GLSceneTest;
using glScene::Picture;

namespace
{
   using namespace glScene;

   /// A 4x3 texture made straight through GL (no texture manager), each texel
   /// its own colour, with nearest filtering so that blits copy texels exactly:
   ///   R G B W
   ///   G B W R
   ///   B W R Y
   struct TestTexture
   {
      TextureObject object;
      TestTexture()
      {
         // Only the GL name and the four sizes are filled in below, so every other field of the
         // object stays zero.
         std::memset(&object, 0, sizeof(object));
         static const char rows[3][5] = {"RGBW", "GBWR", "BWRY"};
         // Sixteen texels of four bytes. The fourth row's alpha stays zero as well as its colour.
         U8 texels[4 * 4 * 4] = {};   // 4x4 storage; the fourth row stays black
         for (S32 y = 0; y < 3; ++y)
            for (S32 x = 0; x < 4; ++x)
            {
               ColorI c;
               // Looks the letter up in the same key that turns pictures back into text, so a
               // texel copied exactly reads as its own letter.
               for (const auto& entry : Key)
                  if (entry.first == rows[y][x])
                     c = entry.second;
               // Byte offset of the texel in a tightly packed image: x 1, y 2 gives (2 * 4 + 1) *
               // 4 = 36.
               U8* p = texels + (y * 4 + x) * 4;
               p[0] = c.red;
               p[1] = c.green;
               p[2] = c.blue;
               p[3] = 255;
            }
         glGenTextures(1, &object.texGLName);
         glBindTexture(GL_TEXTURE_2D, object.texGLName);
         glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
         glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
         // GL's default minifying filter wants mipmaps. With only level 0 uploaded the texture
         // would be incomplete and could not be sampled.
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
         object.texWidth = 4;
         object.texHeight = 4;
         object.bitmapWidth = 4;
         // One less than the storage height: a whole-bitmap blit must stop after three rows and
         // leave the black fourth one out.
         object.bitmapHeight = 3;
      }
      // Needs the GL context still current. The tests hold the texture as a local, so it goes
      // before the fixture is torn down.
      ~TestTexture() { glDeleteTextures(1, &object.texGLName); }
   };

   std::vector<std::string> cut(const Picture& picture, S32 x, S32 y, S32 w, S32 h)
   {
      return glScene::asText(picture, RectI(x, y, w, h), Key);
   }
}

TEST_F(GLSceneTest, LinesDrawBothEndPixels)
{
   // Both ends count: x 2 to 6 gives five pixels, and the green line must cover the same columns
   // although it runs backwards.
   dglDrawLine(2, 1, 6, 1, Red);          // left to right
   dglDrawLine(6, 3, 2, 3, Green);        // right to left
   dglDrawLinePoints(Point2I(1, 5), Point2I(1, 8), Blue);
   dglDrawLine(4, 6, 4, 6, White);        // zero length: one pixel
   glScene::expectFlatState();

   Picture picture = glScene::readBack();
   EXPECT_EQ(cut(picture, 0, 0, 8, 10), (Rows{
      "........",
      "..RRRRR.",
      "........",
      "..GGGGG.",
      "........",
      ".B......",
      ".B..W...",
      ".B......",
      ".B......",
      "........"}));
}

TEST_F(GLSceneTest, RectanglesOutlineAndFillTheirPixels)
{
   dglDrawRect(RectI(1, 1, 5, 4), Red);
   dglDrawRectFill(RectI(8, 1, 3, 2), Green);
   // The second corner lies outside the fill: (8, 4) to (10, 5) covers two pixels in one row. The
   // outline call below includes both its corners, so equal corners still give one pixel.
   dglDrawRectFillCorners(Point2I(8, 4), Point2I(10, 5), Blue);
   dglDrawRectCorners(Point2I(12, 1), Point2I(12, 1), White);   // one pixel
   glScene::expectFlatState();

   Picture picture = glScene::readBack();
   EXPECT_EQ(cut(picture, 0, 0, 14, 7), (Rows{
      "..............",
      ".RRRRR..GGG.W.",
      ".R...R..GGG...",
      ".R...R........",
      ".RRRRR..BB....",
      "..............",
      ".............."}));
}

TEST_F(GLSceneTest, FillsBlendWithTheirAlpha)
{
   dglDrawRectFill(RectI(0, 0, 4, 4), White);
   // Source alpha over white: green and blue keep 255 * (1 - 128 / 255) = 127, while red gets 128
   // + 127 = 255. The tolerance of 1 allows for rounding.
   dglDrawRectFill(RectI(0, 0, 2, 2), ColorI(255, 0, 0, 128));
   Picture picture = glScene::readBack();
   ColorI blended = picture.at(0, 0);
   EXPECT_EQ(blended.red, 255);
   EXPECT_NEAR(blended.green, 127, 1);
   EXPECT_NEAR(blended.blue, 127, 1);
   EXPECT_EQ(glScene::rgb(picture.at(3, 3)), "255,255,255");
}

TEST_F(GLSceneTest, ClipRectangleMapsWindowPixelsAndClips)
{
   dglSetClipRect(RectI(10, 20, 30, 10));
   GLint viewport[4];
   glGetIntegerv(GL_VIEWPORT, viewport);
   EXPECT_EQ(viewport[0], 10);
   // GL measures the viewport from the window's bottom edge and dgl from the top, so the lower
   // edge of the rectangle, 20 + 10, is taken from the height.
   EXPECT_EQ(viewport[1], glScene::Height - 20 - 10);
   EXPECT_EQ(viewport[2], 30);
   EXPECT_EQ(viewport[3], 10);
   EXPECT_EQ(dglGetClipRect(), RectI(10, 20, 30, 10));

   // Coordinates stay window pixels; everything outside the rectangle is cut.
   dglDrawRectFill(RectI(0, 0, glScene::Width, glScene::Height), Green);
   dglDrawRectFill(RectI(12, 22, 2, 2), Red);
   Picture picture = glScene::readBack();
   for (S32 y = 0; y < glScene::Height; ++y)
      for (S32 x = 0; x < glScene::Width; ++x)
      {
         // Half-open ranges: 10 + 30 and 20 + 10 are the first column and row outside the clip
         // rectangle.
         bool inside = x >= 10 && x < 40 && y >= 20 && y < 30;
         bool red = x >= 12 && x < 14 && y >= 22 && y < 24;
         std::string expected = red ? "255,0,0" : inside ? "0,255,0" : "0,0,0";
         // Asserts rather than expects, so a wrong picture stops at its first bad pixel instead of
         // reporting thousands.
         ASSERT_EQ(glScene::rgb(picture.at(x, y)), expected) << x << "," << y;
      }
}

TEST_F(GLSceneTest, BitmapsCopyTexelsUnscaledFlippedAndInRegions)
{
   TestTexture texture;
   dglDrawBitmap(&texture.object, Point2I(1, 1));
   dglDrawBitmap(&texture.object, Point2I(6, 1), GFlip_X);
   dglDrawBitmap(&texture.object, Point2I(11, 1), GFlip_Y);
   dglDrawBitmap(&texture.object, Point2I(16, 1), GFlip_X | GFlip_Y);
   // Takes columns 1 and 2 of rows 1 and 2: BW out of GBWR and WR out of BWRY.
   dglDrawBitmapRegion(&texture.object, Point2I(1, 6), RectI(1, 1, 2, 2));
   glScene::expectFlatState();

   Picture picture = glScene::readBack();
   EXPECT_EQ(cut(picture, 0, 0, 21, 9), (Rows{
      ".....................",
      ".RGBW.WBGR.BWRY.YRWB.",
      ".GBWR.RWBG.GBWR.RWBG.",
      ".BWRY.YRWB.RGBW.WBGR.",
      ".....................",
      ".....................",
      ".BW..................",
      ".WR..................",
      "....................."}));
}

TEST_F(GLSceneTest, StretchedAndRotatedBitmaps)
{
   TestTexture texture;
   // Exactly twice the 4x3 bitmap, so with nearest filtering each texel becomes a 2x2 block.
   dglDrawBitmapStretch(&texture.object, RectI(1, 1, 8, 6));
   // The turned edges fall on pixel centres, so the rasteriser's tie rule picks the pixels:
   // columns 11 to 14 and rows 2 to 4, which is why the first row of the cut below is empty.
   dglDrawBitmapRegionStretched(&texture.object, RectI(12, 1, 3, 4), RectI(0, 0, 3, 4), GFlip_None, 90.0f);
   glScene::expectFlatState();

   Picture picture = glScene::readBack();
   EXPECT_EQ(cut(picture, 0, 0, 10, 8), (Rows{
      "..........",
      ".RRGGBBWW.",
      ".RRGGBBWW.",
      ".GGBBWWRR.",
      ".GGBBWWRR.",
      ".BBWWRRYY.",
      ".BBWWRRYY.",
      ".........."}));
   // A quarter turn (counter-clockwise on the y-down screen) of the 3x4
   // source about the centre of (12, 1, 3, 4): a 4x3 picture on (11.5 .. 15.5,
   // 1.5 .. 4.5) whose rows are the source's columns, right column first, read
   // downwards (the fourth, black source row last).
   EXPECT_EQ(cut(picture, 11, 1, 5, 4), (Rows{
      ".....",
      "BWR..",
      "GBW..",
      "RGB.."}));
}

TEST_F(GLSceneTest, ModulationColoursBlitsAndEmptyDestinationsDrawNothing)
{
   TestTexture texture;
   dglSetBitmapModulation(ColorF(1.0f, 0.0f, 0.0f, 1.0f));
   dglDrawBitmap(&texture.object, Point2I(1, 1));
   // The modulation persists between calls. Clearing it lets the empty blits below run in plain
   // white and keeps the red out of later drawing.
   dglClearBitmapModulation();
   dglDrawBitmapStretch(&texture.object, RectI(8, 1, 0, 5));
   dglDrawBitmapStretch(&texture.object, RectI(8, 1, 5, -1));
   glScene::expectFlatState();

   Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(1, 1)), "255,0,0");   // red x red
   EXPECT_EQ(glScene::rgb(picture.at(2, 1)), "0,0,0");     // green x red
   EXPECT_EQ(glScene::rgb(picture.at(4, 1)), "255,0,0");   // white x red
   for (S32 x = 8; x < 14; ++x)
      EXPECT_EQ(glScene::rgb(picture.at(x, 2)), "0,0,0");
}

TEST_F(GLSceneTest, MatricesRoundTripAndFrustumSetsScales)
{
   MatrixF matrix(true);
   matrix(0, 3) = 5.0f;   // translation in the fourth column
   matrix(1, 3) = -2.0f;
   // Matrix loads act on the current matrix mode, and the matrix is read back from the modelview,
   // so that mode has to be selected first.
   glMatrixMode(GL_MODELVIEW);
   dglLoadMatrix(&matrix);
   MatrixF back;
   dglGetModelview(&back);
   for (U32 i = 0; i < 16; ++i)
      EXPECT_FLOAT_EQ(back[i], matrix[i]) << i;

   // The viewport comes before the frustums because its 320 pixel width enters both scales checked
   // below.
   dglSetViewport(RectI(0, 0, 320, 240));
   EXPECT_FLOAT_EQ(dglGetPixelScale(), 0.5f);
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   dglSetFrustum(-10.0, 10.0, -5.0, 5.0, 1.0, 100.0, true);
   EXPECT_TRUE(dglIsOrtho());
   // Orthographic: 320 pixels over a width of 20 units gives 16 pixels a unit, at any depth.
   EXPECT_FLOAT_EQ(dglGetWorldToScreenScale(), 16.0f);
   dglSetFrustum(-2.0, 2.0, -1.5, 1.5, 0.5, 100.0, false);
   // Perspective also counts the near distance: 0.5 * 320 / 4 = 40, to be divided by an object's
   // depth.
   EXPECT_FLOAT_EQ(dglGetWorldToScreenScale(), 40.0f);
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
   glMatrixMode(GL_MODELVIEW);
}

TEST(DglColourState, ModulationClampsAndTheAnchorFollowsOnlyTheSetter)
{
   // Out-of-range channels clamp to 255 and 0, and 0.5 becomes 127.5, which rounds up to 128.
   dglSetBitmapModulation(ColorF(2.0f, -1.0f, 0.5f, 1.0f));
   ColorI modulation;
   dglGetBitmapModulation(&modulation);
   EXPECT_EQ(modulation, ColorI(255, 0, 128, 255));
   ColorF asFloat;
   dglGetBitmapModulationF(&asFloat);
   // The float getter answers from the stored bytes, so blue comes back as 128 / 255, about 0.502,
   // and not the 0.5 that was set.
   EXPECT_FLOAT_EQ(asFloat.blue, 128.0f / 255.0f);

   dglClearBitmapModulation();
   dglGetBitmapModulation(&modulation);
   EXPECT_EQ(modulation, ColorI(255, 255, 255, 255));

   EXPECT_TRUE(isPow2(1));
   EXPECT_TRUE(isPow2(256));
   // Zero needs its own check: the usual test, n & (n - 1) == 0, would accept it.
   EXPECT_FALSE(isPow2(0));
   EXPECT_FALSE(isPow2(100));

   DglQuadric* quadric = dglNewQuadric();
   // Asserts because the lines below dereference the pointer. The caller owns the quadric and
   // hands it back to dglDeleteQuadric.
   ASSERT_NE(quadric, nullptr);
   EXPECT_EQ(quadric->normals, U32(DglQuadric::Smooth));
   EXPECT_EQ(quadric->drawStyle, U32(DglQuadric::Fill));
   dglDeleteQuadric(quadric);
}
