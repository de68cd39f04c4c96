// dynamicTextureTest.cpp -- back-buffer capture textures and warp grids, drawn and read back under llvmpipe.
#include "textureSceneSupport.h"

#include "dgl/dynamicTexture.h"

#include <vector>

using glScene::Blue;
using glScene::Green;
using glScene::Picture;
using glScene::Red;
using glScene::TexturedSceneTest;
using glScene::White;

namespace
{
   // Fixture helpers that work as a chain: a test paints known colours, snapshots the screen,
   // captures it into a texture, wipes the screen and draws the texture elsewhere. The result is
   // then judged either coarsely, by the colour in the middle of each quadrant, or pixel by pixel
   // against the earlier snapshot.
   class DynamicTextureTest : public TexturedSceneTest
   {
   protected:
      /// Four quadrants of a w x h area at (x, y): red, green on top; blue, white below.
      static void drawQuadrants(S32 x, S32 y, S32 w, S32 h)
      {
         // The right and bottom parts take w - w / 2 and h - h / 2, so an odd size leaves no
         // uncovered strip: a width of 5 splits into 2 and 3.
         dglDrawRectFill(RectI(x, y, w / 2, h / 2), Red);
         dglDrawRectFill(RectI(x + w / 2, y, w - w / 2, h / 2), Green);
         dglDrawRectFill(RectI(x, y + h / 2, w / 2, h - h / 2), Blue);
         dglDrawRectFill(RectI(x + w / 2, y + h / 2, w - w / 2, h - h / 2), White);
      }

      /// The quadrant colours as seen at the centres of the quadrants of an
      /// area: top-left, top-right, bottom-left, bottom-right.
      static std::vector<std::string> quadrantsAt(const Picture& picture, S32 x, S32 y, S32 w, S32 h)
      {
         // Sampling at quarter points stays clear of the colour borders. For a 40 x 30 area at
         // (300, 200) the samples are x 310 and 330, y 207 and 222, with the borders at x 320 and
         // y 215. A shift of a pixel or two therefore goes unnoticed here; expectSameArea catches
         // that.
         return {glScene::rgb(picture.at(x + w / 4, y + h / 4)), glScene::rgb(picture.at(x + 3 * w / 4, y + h / 4)),
                 glScene::rgb(picture.at(x + w / 4, y + 3 * h / 4)),
                 glScene::rgb(picture.at(x + 3 * w / 4, y + 3 * h / 4))};
      }

      static void clearScreen()
      {
         // Tests leave narrower clip rectangles behind, so the full screen is set again for the
         // clear and for whatever is drawn next.
         dglSetClipRect(RectI(0, 0, glScene::Width, glScene::Height));
         glClear(GL_COLOR_BUFFER_BIT);
      }

      /// Every pixel of the area equals the source area's pixel mapped through the function.
      template <typename Map>
      static void expectSameArea(const Picture& before, const Picture& after, const RectI& area, Map map)
      {
         U32 wrong = 0;
         for (S32 y = 0; y < area.extent.y; ++y)
            for (S32 x = 0; x < area.extent.x; ++x)
            {
               // The map receives offsets inside the area but must return absolute coordinates in
               // the earlier picture.
               Point2I source = map(x, y);
               std::string expected = glScene::rgb(before.at(source.x, source.y));
               std::string got = glScene::rgb(after.at(area.point.x + x, area.point.y + y));
               // The increment runs only on a mismatch, so the first five are reported in detail
               // while the rest are still counted for the final check.
               if (expected != got && wrong++ < 5)
                  ADD_FAILURE() << "at " << x << "," << y << ": " << got << " expected " << expected;
            }
         EXPECT_EQ(wrong, 0u);
      }
   };

   const std::vector<std::string> kUpright = {"255,0,0", "0,255,0", "0,0,255", "255,255,255"};
   // Same order as quadrantsAt: upside down exchanges the two pairs, while mirrored swaps the
   // colours within each pair.
   const std::vector<std::string> kUpsideDown = {"0,0,255", "255,255,255", "255,0,0", "0,255,0"};
   const std::vector<std::string> kMirrored = {"0,255,0", "255,0,0", "255,255,255", "0,0,255"};
}

TEST_F(DynamicTextureTest, ACaptureCopiesTheBackBufferRectangleBottomRowFirst)
{
   DynamicTexture texture;
   texture.updateFromScreen();   // before any update: nothing
   EXPECT_TRUE(texture.getTextureHandle().isNull());
   EXPECT_FALSE(texture.isCaptured());

   drawQuadrants(100, 50, 40, 30);
   // The reference has to be read before clearScreen wipes the quadrants.
   const Picture source = glScene::readBack();
   texture.update(RectI(100, 50, 40, 30));
   EXPECT_TRUE(texture.isCaptured());
   // The capture position counts from the bottom of the screen, as GL does, so it is the screen
   // height less the rectangle's height and top. The update rectangle checked below keeps the
   // top-down 100, 50.
   EXPECT_EQ(texture.getCapturePosition(), Point2I(100, glScene::Height - 30 - 50));
   EXPECT_EQ(texture.getCaptureExtent(), Point2I(40, 30));
   EXPECT_EQ(texture.getTextureWidth(), 40u);
   // The fractions show storage of 64 x 32, the next powers of two above 40 x 30, although
   // getTextureWidth reports the 40 asked for.
   EXPECT_FLOAT_EQ(texture.getWidthFraction(), 40.0f / 64.0f);
   EXPECT_FLOAT_EQ(texture.getHeightFraction(), 30.0f / 32.0f);
   EXPECT_FLOAT_EQ(texture.getUpdateRectX(), 100.0f);
   EXPECT_FLOAT_EQ(texture.getUpdateRectY(), 50.0f);
   texture.updateFromScreen();
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

   // With the screen wiped, any quadrant colours found later can only have come from the texture.
   clearScreen();
   TextureHandle handle = texture.getTextureHandle();
   ASSERT_FALSE(handle.isNull());
   EXPECT_EQ(handle.getTextureObject()->type, BitmapKeepTexture);
   EXPECT_TRUE(handle.getTextureObject()->clamp);
   dglDrawBitmap(handle.getTextureObject(), Point2I(300, 200));
   dglDrawBitmap(handle.getTextureObject(), Point2I(400, 200), GFlip_Y);
   const Picture drawn = glScene::readBack();
   // The GL copies rows from the bottom up: drawn as a bitmap the capture is upside down.
   EXPECT_EQ(quadrantsAt(drawn, 300, 200, 40, 30), kUpsideDown);
   expectSameArea(source, drawn, RectI(400, 200, 40, 30), [](S32 x, S32 y) { return Point2I(100 + x, 50 + y); });
   glScene::expectFlatState();
}

TEST_F(DynamicTextureTest, SmallerCapturesKeepTheTextureAndLargerOnesMakeANewOne)
{
   DynamicTexture texture;
   texture.update(RectI(0, 0, 100, 60));
   TextureObject* first = texture.getTextureHandle().getTextureObject();
   ASSERT_NE(first, nullptr);

   texture.update(RectI(10, 10, 80, 50));
   // 80 x 50 fits inside the 100 x 60 texture, so the object is reused. Its bitmap size shrinks to
   // the captured part while getTextureWidth stays at 100.
   EXPECT_EQ(texture.getTextureHandle().getTextureObject(), first);
   EXPECT_EQ(first->bitmapWidth, 80u);
   EXPECT_EQ(first->bitmapHeight, 50u);
   EXPECT_EQ(texture.getTextureWidth(), 100u);

   texture.update(RectI(20, 20, 80, 50));   // same extent: only the position moves
   EXPECT_EQ(texture.getCapturePosition(), Point2I(20, glScene::Height - 50 - 20));

   // Only the width outgrows the 100 x 60 texture, and that is enough to replace it.
   texture.update(RectI(0, 0, 120, 60));
   TextureObject* second = texture.getTextureHandle().getTextureObject();
   EXPECT_EQ(texture.getTextureWidth(), 120u);
   EXPECT_EQ(second->bitmapWidth, 120u);

   texture.update(RectI(0, 0, 0, 10));   // an empty capture changes nothing
   EXPECT_EQ(texture.getCaptureExtent(), Point2I(120, 60));

   // Nor does one no bitmap can hold (a control resized to 2147483647 wide),
   // whether a texture exists or not.
   texture.update(RectI(0, 0, 0x7FFFFFFF, 0x7FFFFFFF));
   EXPECT_EQ(texture.getCaptureExtent(), Point2I(120, 60));
   EXPECT_EQ(texture.getTextureHandle().getTextureObject(), second);
   // The second case of the oversized request: with no earlier texture to keep, the object must
   // stay uncaptured and its handle null.
   DynamicTexture fresh;
   fresh.update(RectI(0, 0, 0x7FFFFFFF, 2));
   EXPECT_FALSE(fresh.isCaptured());
   EXPECT_TRUE(fresh.getTextureHandle().isNull());
}

TEST_F(DynamicTextureTest, TheTextureFollowsReleaseAndRestoreAndChainedTexturesFollowUpdates)
{
   DynamicTexture* chained = new DynamicTexture;
   DynamicTexture texture;
   texture.setChainedTexture(chained);
   texture.update(RectI(0, 0, 64, 40));
   // Capturing less than the 64-wide texture makes the two widths differ, so the check after the
   // restore can tell 50 from 64.
   texture.update(RectI(0, 0, 50, 40));
   EXPECT_EQ(chained->getCaptureExtent(), Point2I(50, 40));

   TextureManager::releaseGLTextures();
   EXPECT_TRUE(texture.getTextureHandle().isNull());
   TextureManager::restoreGLTextures();
   TextureHandle restored = texture.getTextureHandle();
   ASSERT_FALSE(restored.isNull());
   EXPECT_NE(restored.getGLName(), 0u);
   EXPECT_EQ(restored.getTextureObject()->bitmapWidth, 50u);   // still just the captured part
   EXPECT_FALSE(chained->getTextureHandle().isNull());

   // Capturing after the restore works again, through the chain too.
   drawQuadrants(0, glScene::Height - 40, 50, 40);
   texture.update(RectI(0, glScene::Height - 40, 50, 40));
   texture.updateFromScreen();
   clearScreen();
   // Drawn from the chained texture, though update and updateFromScreen were called only on the
   // first one.
   dglDrawBitmap(chained->getTextureHandle().getTextureObject(), Point2I(200, 100), GFlip_Y);
   EXPECT_EQ(quadrantsAt(glScene::readBack(), 200, 100, 50, 40), kUpright);
}

// ---- Vector fields ----------------------------------------------------------------------

TEST(VectorField, GridStripsAndFlips)
{
   VectorField field(Point2I(3, 2), 2.0f, 1.0f);
   const U16* strip = field.getStripIndices();
   // Points are numbered row by row, x + 3 * y here, and the strip alternates between row 0 and
   // row 1 to join them.
   EXPECT_EQ(std::vector<U16>(strip, strip + 6), std::vector<U16>({0, 3, 1, 4, 2, 5}));
   EXPECT_EQ(field.getGridPoint(1, 1), Point2F(1.0f, 1.0f));
   EXPECT_EQ(field.getPoint(2, 0), Point2F(2.0f, 0.0f));

   // A single row has no vertical step to divide by; y must still come out as 0.
   VectorField flipped(Point2I(2, 1), 1.0f, 1.0f, VectorField::FlipX);
   EXPECT_EQ(flipped.getPoint(0, 0), Point2F(1.0f, 0.0f));
   EXPECT_EQ(flipped.getPoint(1, 0), Point2F(0.0f, 0.0f));
   EXPECT_EQ(flipped.getUnflippedPoint(0, 0), Point2F(0.0f, 0.0f));

   // Both flips mirror through the centre; the displacement runs before them.
   auto shift = [](S32, S32, VectorField*, F32, F32, Point2F* point) { point->x += 0.25f; };
   VectorField both(Point2I(2, 2), 1.0f, 1.0f, VectorField::FlipX | VectorField::FlipY, shift);
   EXPECT_EQ(both.getUnflippedPoint(0, 0), Point2F(0.25f, 0.0f));
   // A flip picks the opposite grid point with its displacement already applied; it does not
   // mirror the displaced coordinate. Point (0, 0) thus reads (1, 1), which is 1 + 0.25 = 1.25,
   // not 1 - 0.25 = 0.75.
   EXPECT_EQ(both.getPoint(0, 0), Point2F(1.25f, 1.0f));
   EXPECT_EQ(both.getPoint(1, 1), Point2F(0.25f, 0.0f));
}

TEST_F(DynamicTextureTest, AFieldDrawsTheCaptureUprightAndAFlippedOneMirrorsIt)
{
   // 64 x 64 is already a power of two, so the field spans the whole texture and each texel falls
   // on one pixel.
   drawQuadrants(20, 20, 64, 64);
   const Picture source = glScene::readBack();
   DynamicTexture texture;
   texture.update(RectI(20, 20, 64, 64));
   texture.updateFromScreen();
   TextureHandle handle = texture.getTextureHandle();
   // Blended texels would break the exact comparison below.
   handle.setFilterNearest();

   clearScreen();
   VectorField identity(Point2I(5, 4), texture.getWidthFraction(), texture.getHeightFraction());
   VectorField mirror(Point2I(5, 4), texture.getWidthFraction(), texture.getHeightFraction(), VectorField::FlipX);
   for (S32 i = 0; i < 2; ++i)
   {
      // The clip rectangle decides where the field lands and how large it is: identity at x 200,
      // mirror at x 300.
      dglSetClipRect(RectI(200 + 100 * i, 100, 64, 64));
      // The caller enables and binds the texture around renderField, and disables texturing again
      // so that expectFlatState holds.
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, handle.getGLName());
      (i == 0 ? identity : mirror).renderField(true);
      glDisable(GL_TEXTURE_2D);
   }
   glScene::expectFlatState();
   const Picture drawn = glScene::readBack();
   // No GFlip_Y is needed here, unlike with dglDrawBitmap: the field itself puts the bottom row
   // first.
   expectSameArea(source, drawn, RectI(200, 100, 64, 64), [](S32 x, S32 y) { return Point2I(20 + x, 20 + y); });
   EXPECT_EQ(quadrantsAt(drawn, 300, 100, 64, 64), kMirrored);
}

TEST_F(DynamicTextureTest, VisualisingAFieldDrawsItsGridAndRestoresThePolygonMode)
{
   auto pull = [](S32, S32, VectorField*, F32, F32, Point2F* point) { point->y *= 0.5f; };
   VectorField field(Point2I(3, 3), 1.0f, 1.0f, VectorField::FlipNone, pull);
   // An odd size gives the 3 x 3 grid an exact middle pixel, 100 + 50 = 150.
   dglSetClipRect(RectI(100, 100, 101, 101));
   field.visualizeField(1.0f);
   glScene::expectFlatState();
   // GL returns a front and a back mode. Starting from zero, a failed query cannot pass for
   // GL_FILL.
   GLint modes[2] = {0, 0};
   glGetIntegerv(0x0B40, modes);   // GL_POLYGON_MODE
   EXPECT_EQ(modes[0], GLint(GL_FILL));
   EXPECT_EQ(modes[1], GLint(GL_FILL));

   const Picture drawn = glScene::readBack();
   // The grid's middle point is a red dot; grid lines run through the area;
   // outside the viewport nothing is drawn.
   EXPECT_EQ(glScene::rgb(drawn.at(150, 150)), "255,0,0");
   // Counts the pixels with any red or green down the middle column; more than 50 of its 101 rows
   // must be lit.
   U32 lit = 0;
   for (S32 y = 100; y < 201; ++y)
      lit += drawn.at(150, y).red != 0 || drawn.at(150, y).green != 0;
   EXPECT_GT(lit, 50u);
   // The area covers 100 to 200, so these two probes lie 10 pixels left and 20 pixels right of it.
   EXPECT_EQ(glScene::rgb(drawn.at(90, 150)), "0,0,0");
   EXPECT_EQ(glScene::rgb(drawn.at(220, 150)), "0,0,0");
}
