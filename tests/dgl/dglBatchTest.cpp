// dglBatchTest.cpp -- batched drawing against drawing at once: the same pixels, few draws, and raw GL flushed in between.
#include "textureSceneSupport.h"

#include "dgl/gFont.h"

#include <functional>

using glScene::TexturedSceneTest;

namespace
{
   using namespace glScene;

   const ColorI HalfRed(255, 0, 0, 128);
   const ColorI HalfGreen(0, 255, 0, 160);
   const ColorI HalfBlue(0, 0, 255, 96);
   const ColorI HalfWhite(255, 255, 255, 140);

   /// Counts every way GL is asked to draw while it lives.
   struct DrawCounter
   {
      inline static U32 draws = 0;
      inline static decltype(GLEntry::called_glDrawArrays) drawArrays = nullptr;
      inline static decltype(GLEntry::called_glBegin) begin = nullptr;
      inline static decltype(GLEntry::called_glRecti) recti = nullptr;
      DrawCounter()
      {
         draws = 0;
         drawArrays = GLEntry::called_glDrawArrays;
         begin = GLEntry::called_glBegin;
         recti = GLEntry::called_glRecti;
         GLEntry::called_glDrawArrays = [](GLenum mode, GLint first, GLsizei count) {
            ++draws;
            drawArrays(mode, first, count);
         };
         GLEntry::called_glBegin = [](GLenum mode) {
            ++draws;
            begin(mode);
         };
         GLEntry::called_glRecti = [](GLint x1, GLint y1, GLint x2, GLint y2) {
            ++draws;
            recti(x1, y1, x2, y2);
         };
      }
      ~DrawCounter()
      {
         GLEntry::called_glDrawArrays = drawArrays;
         GLEntry::called_glBegin = begin;
         GLEntry::called_glRecti = recti;
      }
   };

   class BatchTest : public TexturedSceneTest
   {
   protected:
      TextureHandle pattern;   ///< 16 x 16, linear filtering: colours and alpha that vary per texel
      Resource<GFont> font;

      void SetUp() override
      {
         TexturedSceneTest::SetUp();
         if (IsSkipped() || HasFatalFailure())
            return;
         pattern = TextureHandle("batchPattern", makeBitmap(16, 16, [](U32 x, U32 y) {
                                    return ColorI(U8(x * 16), U8(y * 16), U8(255 - x * 8), U8(64 + (x ^ y) * 12));
                                 }, GBitmap::RGBA));
         ASSERT_FALSE(pattern.isNull());
         font = GFont::create("DejaVu Sans", 14, folder.path().c_str());
         ASSERT_FALSE(font.isNull());
      }
      void TearDown() override
      {
         pattern = TextureHandle();
         font = Resource<GFont>();
         TexturedSceneTest::TearDown();
      }

      static void clear()
      {
         dglSetClipRect(RectI(0, 0, Width, Height));
         glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
         glClear(GL_COLOR_BUFFER_BIT);
      }

      /// Draws the scene at once and inside a batch; the pictures must be the same.
      void expectSamePixels(const std::function<void()>& scene)
      {
         clear();
         scene();
         const Picture atOnce = readBack();
         clear();
         dglBeginBatch();
         dglSetClipRect(RectI(0, 0, Width, Height));
         scene();
         dglEndBatch();
         const Picture batched = readBack();
         S32 differing = 0;
         for (S32 y = 0; y < Height; ++y)
            for (S32 x = 0; x < Width; ++x)
               if (atOnce.at(x, y) != batched.at(x, y) && ++differing <= 8)
                  ADD_FAILURE() << "pixel " << x << "," << y << ": at once " << rgb(atOnce.at(x, y)) << ", batched "
                                << rgb(batched.at(x, y));
         EXPECT_EQ(0, differing);
      }

      TextureObject* texture() { return pattern.getTextureObject(); }
   };

   /// Lines in every direction meeting at their ends, and outlines of every
   /// shape, translucent so that a pixel drawn twice shows.
   void linesAndOutlines()
   {
      dglDrawLine(10, 10, 30, 10, HalfRed);     // right
      dglDrawLine(30, 10, 30, 25, HalfGreen);   // down
      dglDrawLine(30, 25, 10, 25, HalfBlue);    // left
      dglDrawLine(10, 25, 10, 10, HalfWhite);   // up
      dglDrawLine(40, 12, 40, 12, HalfRed);     // one pixel
      dglDrawLine(45, 10, 60, 22, HalfGreen);   // slanted
      dglDrawLine(62, 22, 47, 10, HalfBlue);
      const RectI outlines[] = {{70, 10, 12, 9}, {90, 10, 1, 9}, {95, 10, 9, 1}, {110, 10, 1, 1},
                                {115, 10, 0, 0}, {120, 10, 2, 2}, {125, 20, 6, -5}};
      for (const RectI& r : outlines)
         dglDrawRect(r, HalfWhite);
      dglDrawRectCorners(Point2I(140, 20), Point2I(132, 10), HalfRed);   // corners given backwards
      // Cut by a control's clip rectangle, as borders of partly hidden controls are.
      dglSetClipRect(RectI(150, 10, 20, 15));
      dglDrawRect(RectI(145, 5, 30, 12), HalfGreen);
      dglDrawLine(140, 20, 180, 20, HalfRed);
      dglDrawLine(160, 0, 160, 40, HalfBlue);
   }

   void fills()
   {
      dglDrawRectFill(RectI(10, 40, 30, 20), HalfRed);
      dglDrawRectFill(RectI(20, 45, 30, 20), HalfGreen);
      dglDrawRectFillCorners(Point2I(70, 60), Point2I(55, 42), HalfBlue);   // backwards
      dglDrawRectFill(RectI(75, 40, 0, 10), HalfWhite);                     // empty
      dglSetClipRect(RectI(100, 45, 17, 11));
      dglDrawRectFill(RectI(90, 40, 40, 30), HalfWhite);
      dglSetClipRect(RectI(120, 40, 0, 10));   // an empty clip rectangle draws nothing
      dglDrawRectFill(RectI(110, 40, 40, 30), HalfRed);
      dglSetClipRect(RectI(-20, 380, 60, 200));   // past the window's edges
      dglDrawRectFill(RectI(-30, 400, 80, 100), HalfGreen);
   }

   void blits(TextureObject* texture)
   {
      dglSetBitmapModulation(ColorF(1.0f, 0.8f, 0.6f, 0.9f));
      dglDrawBitmap(texture, Point2I(10, 80));
      dglDrawBitmapRegion(texture, Point2I(30, 80), RectI(3, 2, 9, 7), GFlip_X);
      dglDrawBitmapStretch(texture, RectI(45, 80, 37, 23), GFlip_Y);
      dglDrawBitmapStretch(texture, RectI(90, 80, 30, 20), GFlip_None, 30.0f);
      dglDrawBitmapStretch(texture, RectI(125, 80, 20, 20), GFlip_X | GFlip_Y, 0.0f, true);
      dglClearBitmapModulation();
      dglSetClipRect(RectI(150, 85, 23, 13));   // cuts both blits
      dglDrawBitmap(texture, Point2I(145, 80));
      dglDrawBitmapStretch(texture, RectI(160, 82, 40, 40));
      dglSetClipRect(RectI(200, 80, 10, 10));   // outside it
      dglDrawBitmap(texture, Point2I(220, 80));
   }

   void text(GFont* font)
   {
      dglSetBitmapModulation(ColorF(1.0f, 1.0f, 0.5f, 0.8f));
      const ColorI table[10] = {HalfRed, HalfGreen, HalfBlue};
      dglDrawText(font, Point2I(10, 120), "Batched \x02text\x0f with \x03" "codes", table);
      dglDrawText(font, Point2I(10, 140), "Turned", nullptr, 9, 20.0f);
      dglSetClipRect(RectI(150, 122, 50, 10));   // cuts glyphs on every side
      dglDrawText(font, Point2I(140, 120), "Clipped glyphs");
      dglClearBitmapModulation();
   }
}

TEST_F(BatchTest, BatchedDrawingHasThePixelsOfDrawingAtOnce)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   const std::pair<const char*, std::function<void()>> scenes[] = {
      {"lines and outlines", linesAndOutlines},
      {"fills", fills},
      {"blits", [this] { blits(texture()); }},
      {"text", [this] { text(font); }},
      {"all of them interleaved, over and over", [this] {
          for (S32 i = 0; i < 3; ++i)
          {
             dglSetClipRect(RectI(0, 0, Width, Height));
             text(font);
             fills();
             dglSetClipRect(RectI(0, 0, Width, Height));
             blits(texture());
             dglSetClipRect(RectI(0, 0, Width, Height));
             linesAndOutlines();
             dglSetClipRect(RectI(5 * i, 3 * i, Width, Height));
          }
       }},
   };
   for (const auto& scene : scenes)
   {
      SCOPED_TRACE(scene.first);
      expectSamePixels(scene.second);
   }
}

TEST_F(BatchTest, RawGLAfterAFlushSeesTheClipRectangleAndDrawsInOrder)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // As a scene window does: queued drawing, then raw GL through the clip
   // rectangle's projection and a viewport and matrices of its own, with dgl
   // calls in its space, then controls again.
   expectSamePixels([this] {
      dglDrawRectFill(RectI(20, 20, 100, 60), HalfRed);
      dglDrawText(font, Point2I(25, 30), "under the raw quad");
      dglSetClipRect(RectI(40, 30, 100, 50));
      dglFlush();
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glColor4ub(0, 0, 255, 128);
      glBegin(GL_QUADS);   // clip-rectangle pixels: cut at its edges
      glVertex2f(30.0f, 20.0f);
      glVertex2f(90.0f, 20.0f);
      glVertex2f(90.0f, 60.0f);
      glVertex2f(30.0f, 60.0f);
      glEnd();
      glDisable(GL_BLEND);
      dglSetViewport(RectI(200, 100, 100, 100));
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      glLoadIdentity();
      glOrtho(0.0, 10.0, 10.0, 0.0, 0.0, 1.0);
      dglDrawRectFill(RectI(2, 2, 5, 5), HalfGreen);   // ten units across the viewport
      dglDrawBitmapStretch(texture(), RectI(5, 5, 4, 4));
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      dglSetClipRect(RectI(100, 30, 60, 60));
      dglDrawRectFill(RectI(90, 20, 40, 40), HalfWhite);
      dglDrawText(font, Point2I(100, 60), "over it");
   });
}

TEST_F(BatchTest, ControlsOfOneKindReachGLInOneDraw)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // A hundred text controls, then a hundred filled and outlined ones, each
   // drawn through its own clip rectangle as the canvas does.
   dglDrawText(font, Point2I(0, 0), "Label");   // the glyphs' first use changes the sheet
   DrawCounter counter;
   dglBeginBatch();
   for (S32 i = 0; i < 100; ++i)
   {
      dglSetClipRect(RectI(i % 10 * 60, i / 10 * 20, 58, 18));
      dglDrawText(font, Point2I(i % 10 * 60 + 2, i / 10 * 20 + 1), "Label");
   }
   EXPECT_EQ(0u, DrawCounter::draws);   // all still queued
   dglFlush();
   EXPECT_EQ(1u, DrawCounter::draws);
   for (S32 i = 0; i < 100; ++i)
   {
      const RectI r(i % 10 * 60, 240 + i / 10 * 20, 58, 18);
      dglSetClipRect(r);
      dglDrawRectFill(r, HalfBlue);
      dglDrawRect(r, HalfWhite);
   }
   dglEndBatch();
   EXPECT_EQ(2u, DrawCounter::draws);
}
