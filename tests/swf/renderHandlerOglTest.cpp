// renderHandlerOglTest.cpp -- the Flash render handler on a real GL context: texture sizes, mip levels, background, bitmap fills.
#include "gui/guiRenderSupport.h"

#include "dgl/gl/glEntryPoints.h"
#include "gui/flash/renderHandlerOgl.h"

namespace
{
   // Drives the render handler directly, without a movie, and checks the textures and pixels it
   // leaves in GL. Images from solid become textures, and drawing goes between begin and end
   // before the window is read back. begin maps one twip to one pixel, so strip coordinates,
   // matrix offsets and probe points are the same numbers. The shape matrix, colour transform and
   // fill stay set in the handler from one strip to the next, so a test must set them anew when
   // they change.
   swf::Image solid(int w, int h, int bpp, uint8_t r, uint8_t g, uint8_t b)
   {
      swf::Image image;
      image.allocate(w, h, bpp);
      for (int y = 0; y < h; ++y)
         for (int x = 0; x < w; ++x)
         {
            uint8_t* p = image.row(y) + x * bpp;
            p[0] = r, p[1] = g, p[2] = b;
            // Three-byte pixels have no alpha; writing a fourth byte would run into the next pixel
            // or past the row.
            if (bpp == 4)
               p[3] = 255;
         }
      return image;
   }

   /// Width and height of a mip level of a texture (0 0 when the level is absent).
   std::pair<int, int> levelSize(unsigned texture, int level)
   {
      // Leaves the texture bound, so a caller that draws afterwards must bind its own.
      glBindTexture(GL_TEXTURE_2D, texture);
      GLint w = 0, h = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
      return {w, h};
   }
}

class RenderHandlerOglTest : public GuiRenderTest
{
protected:
   /// Draws into the whole window: frame rectangle 0..640 x 0..480 twips.
   void begin(swf::Rgba background)
   {
      dglSetClipRect(RectI(0, 0, glScene::Width, glScene::Height));
      // Starts from an identity projection, so nothing an earlier draw left there can enter the
      // mapping of twips to pixels.
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      handler.beginDisplay(background, 0, 0, 0, 0, 0, 640, 0, 480);
   }
   void end()
   {
      handler.endDisplay();
      // Puts the GL state back after the handler, so what is drawn next does not inherit its
      // settings.
      dglResetGLState();
   }
   render_handler_ogl handler;
};

TEST_F(RenderHandlerOglTest, TexturesGrowToPowersOfTwoButKeepTheirSourceSize)
{
   auto odd = handler.makeRgbTexture(solid(100, 50, 3, 10, 20, 30));
   auto* texture = static_cast<bitmap_info_ogl*>(odd.get());
   // Each side goes up to the next power of two by itself: 100 to 128, 50 to 64.
   EXPECT_EQ(texture->textureWidth(), 128);
   EXPECT_EQ(texture->textureHeight(), 64);
   EXPECT_EQ(texture->width(), 100);   // texture coordinates divide by these
   EXPECT_EQ(texture->height(), 50);
   EXPECT_EQ(levelSize(texture->textureName(), 0), std::make_pair(128, 64));

   auto square = handler.makeRgbaTexture(solid(64, 64, 4, 1, 2, 3));
   // Sides that are powers of two already stay as they are.
   EXPECT_EQ(levelSize(static_cast<bitmap_info_ogl*>(square.get())->textureName(), 0), std::make_pair(64, 64));
   EXPECT_EQ(static_cast<bitmap_info_ogl*>(square.get())->kind(), bitmap_info_ogl::Rgba);

   const uint8_t alpha[4] = {0, 64, 128, 255};
   auto glyphs = handler.makeAlphaTexture(4, 1, alpha);
   const unsigned name = static_cast<bitmap_info_ogl*>(glyphs.get())->textureName();
   EXPECT_EQ(levelSize(name, 0), std::make_pair(4, 1));
   // Each level halves the sides, but none falls below 1: 4 x 1, then 2 x 1, then 1 x 1.
   EXPECT_EQ(levelSize(name, 1), std::make_pair(2, 1));
   EXPECT_EQ(levelSize(name, 2), std::make_pair(1, 1));
}

TEST_F(RenderHandlerOglTest, BackgroundFillsTheFrameUnlessItsAlphaIsZero)
{
   // With alpha 0 the blue must leave no trace, so the window stays black.
   begin(swf::Rgba{0, 0, 255, 0});
   end();
   EXPECT_EQ(glScene::rgb(glScene::readBack().at(320, 240)), "0,0,0");
   begin(swf::Rgba{0, 0, 255, 255});
   end();
   const glScene::Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(320, 240)), "0,0,255");
   // Opposite corners show that the background covers the frame to its edges, not just the middle.
   EXPECT_EQ(glScene::rgb(picture.at(0, 0)), "0,0,255");
   EXPECT_EQ(glScene::rgb(picture.at(639, 479)), "0,0,255");
}

TEST_F(RenderHandlerOglTest, StripsDrawInColourOrBitmapThroughTheShapeMatrix)
{
   // Four points as x, y pairs in strip order, top left, top right, bottom left, bottom right: two
   // triangles that share a diagonal.
   const int16_t square[8] = {0, 0, 100, 0, 0, 100, 100, 100};
   begin(swf::Rgba{0, 0, 0, 0});
   swf::Matrix moved;
   // Moves the square to 200..300 by 100..200, clear of the bitmap square drawn later at the
   // origin.
   moved.m02 = 200, moved.m12 = 100;
   handler.setShapeMatrix(moved);
   handler.setColorTransform(swf::ColorTransform());
   handler.setFillColor(0, swf::Rgba{255, 128, 0, 255});
   handler.drawMeshStrip(square, 4);

   // A 2 x 2 bitmap stretched over a 100 x 100 square (50 twips a pixel), green plus an additive red.
   swf::Image image = solid(2, 2, 3, 0, 200, 0);
   auto bitmap = handler.makeRgbTexture(image);
   swf::Matrix toPixels;
   // Maps shape coordinates to bitmap pixels: 100 twips / 50 = 2, the full width of the image.
   toPixels.m00 = toPixels.m11 = 1.0f / 50;
   swf::ColorTransform add;
   add.m[1] = 2.0f;   // red add
   // Without this the bitmap square would inherit the move and cover the orange one.
   handler.setShapeMatrix(swf::Matrix());
   handler.setColorTransform(add);
   handler.setFillBitmap(0, bitmap.get(), toPixels, 1);
   EXPECT_TRUE(handler.fillStyle(0).hasAdditivePart);
   EXPECT_EQ(handler.fillStyle(0).mode, render_handler_ogl::Style::BitmapClamp);
   handler.drawMeshStrip(square, 4);
   end();
   const glScene::Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(250, 150)), "255,128,0");
   // Lies between the squares: right of the bitmap's edge at 100 and left of the orange one at
   // 200.
   EXPECT_EQ(glScene::rgb(picture.at(150, 150)), "0,0,0");
   const ColorI c = picture.at(50, 50);
   EXPECT_EQ(c.green, 200);
   EXPECT_EQ(c.red, 0);   // the additive pass multiplies the texel: 2/255 of green's red, nothing
}

TEST_F(RenderHandlerOglTest, MaskLimitsWhatIsDrawnUntilItIsDisabled)
{
   const int16_t small[8] = {0, 0, 100, 0, 0, 100, 100, 100};
   const int16_t large[8] = {0, 0, 400, 0, 0, 400, 400, 400};
   begin(swf::Rgba{0, 0, 0, 0});
   handler.setShapeMatrix(swf::Matrix());
   handler.setColorTransform(swf::ColorTransform());
   // Strips drawn from here to endMaskSubmit set the shape of the mask; later strips show only
   // inside it.
   handler.beginMaskSubmit();
   handler.setFillColor(0, swf::Rgba{255, 255, 255, 255});
   handler.drawMeshStrip(small, 4);
   handler.endMaskSubmit();
   handler.setFillColor(0, swf::Rgba{255, 0, 0, 255});
   handler.drawMeshStrip(large, 4);
   // Lifts the mask before the display ends, so it does not limit later drawing.
   handler.disableMask();
   end();
   const glScene::Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(50, 50)), "255,0,0");
   // Inside the large square but outside the small one: it would be red if the mask had not held.
   EXPECT_EQ(glScene::rgb(picture.at(200, 200)), "0,0,0");
}
