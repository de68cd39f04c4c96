// quadBatchTest.cpp -- the scene's quads in dgl's batch on a real GL context: corner and texture-area order, one draw per run of equal state, a full store, GUI drawing around them.
#include "dgl/textureSceneSupport.h"

#include "dgl/dgl.h"

namespace
{
   using glScene::Picture;

   /// Counts glFlush calls while it lives.
   struct FlushCounter
   {
      static inline U32 count = 0;
      static inline decltype(GLEntry::called_glFlush) next = nullptr;
      FlushCounter()
      {
         count = 0;
         next = GLEntry::called_glFlush;
         GLEntry::called_glFlush = [] {
            count++;
            next();
         };
      }
      ~FlushCounter() { GLEntry::called_glFlush = next; }
   };

   class QuadBatchTest : public glScene::TexturedSceneTest
   {
   protected:
      void SetUp() override
      {
         glScene::TexturedSceneTest::SetUp();
         dglResetBatchDraws();
      }
      /// 2 x 2 texels: red, green on top; white, blue below.
      TextureHandle cornersTexture()
      {
         return texture("batch_corners", [](U32 x, U32 y) {
            static const ColorI texels[2][2] = {{glScene::Red, glScene::Green}, {glScene::White, glScene::Blue}};
            return texels[y][x];
         });
      }
      TextureHandle plainTexture(const char* name, const ColorI& colour)
      {
         return texture(name, [colour](U32, U32) { return colour; });
      }
      TextureHandle texture(const char* name, const std::function<ColorI(U32, U32)>& pixel)
      {
         TextureHandle handle(name, makeBitmap(2, 2, pixel));
         handle.setFilterNearest();
         return handle;
      }
      /// An axis-aligned quad in the current projection, corners in scene order.
      static void square(S32 x, S32 y, S32 size, const TextureHandle& texture, const DglBlend& blend = DglBlend())
      {
         const Point2F corners[4] = {Point2F(F32(x), F32(y)), Point2F(F32(x + size), F32(y)),
                                     Point2F(F32(x + size), F32(y + size)), Point2F(F32(x), F32(y + size))};
         dglQueueQuad(corners, texture, Point2F(0.0f, 0.0f), Point2F(1.0f, 1.0f), blend);
      }
      static bool sameRgb(const ColorI& a, const ColorI& b)
      {
         return a.red == b.red && a.green == b.green && a.blue == b.blue;
      }
   };
}

TEST_F(QuadBatchTest, CornersMeetTheirTexelsAndEqualStateSharesADraw)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   TextureHandle corners = cornersTexture();
   TextureHandle yellow = plainTexture("batch_yellow", glScene::Yellow);
   square(10, 10, 20, corners);
   square(40, 10, 20, corners);
   square(70, 10, 20, yellow);
   square(100, 10, 20, corners);
   DglBlend halfAlpha;
   halfAlpha.color = ColorF(1.0f, 1.0f, 1.0f, 0.5f);
   square(130, 10, 20, corners, halfAlpha);
   EXPECT_EQ(dglGetBatchStats().queuedQuads, 5u);
   EXPECT_EQ(dglGetBatchStats().queuedRuns, 4u);   // corners x2 | yellow | corners | corners half alpha
   dglFlush();
   EXPECT_EQ(dglGetBatchStats().draws, 4u);
   EXPECT_EQ(dglGetBatchStats().queuedQuads, 0u);
   glScene::expectFlatState();

   Picture picture = glScene::readBack();
   for (S32 x : {10, 40, 100})
   {
      EXPECT_TRUE(sameRgb(picture.at(x + 2, 12), glScene::Red)) << x;
      EXPECT_TRUE(sameRgb(picture.at(x + 17, 12), glScene::Green)) << x;
      EXPECT_TRUE(sameRgb(picture.at(x + 17, 27), glScene::Blue)) << x;
      EXPECT_TRUE(sameRgb(picture.at(x + 2, 27), glScene::White)) << x;
   }
   EXPECT_TRUE(sameRgb(picture.at(80, 20), glScene::Yellow));
   EXPECT_NEAR(picture.at(132, 12).red, 128, 2);   // blended with its own colour's alpha
   EXPECT_TRUE(sameRgb(picture.at(9, 9), ColorI(0, 0, 0)));
}

TEST_F(QuadBatchTest, AFullStoreDrawsWhatItHoldsAndKeepsArrivalOrder)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   TextureHandle red = plainTexture("batch_red", glScene::Red);
   TextureHandle green = plainTexture("batch_green", glScene::Green);
   FlushCounter flushes;
   for (U32 i = 0; i < DglBatchSceneQuads; i++)
      square(10, 10, 20, red);
   EXPECT_EQ(FlushCounter::count, 0u);
   square(10, 10, 20, green);   // finds the store full: the reds are drawn first
   EXPECT_EQ(dglGetBatchStats().draws, 1u);
   EXPECT_EQ(dglGetBatchStats().queuedQuads, 1u);
   // ... and handed to GL at once, so that a threaded driver draws them
   // while the next store fills; the end of a layer leaves that to the swap.
   EXPECT_EQ(FlushCounter::count, 1u);
   dglFlush();
   EXPECT_EQ(FlushCounter::count, 1u);
   EXPECT_EQ(dglGetBatchStats().draws, 2u);
   EXPECT_TRUE(sameRgb(glScene::readBack().at(20, 20), glScene::Green));
}

TEST_F(QuadBatchTest, AnEmptyFlushTouchesNothing)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   square(10, 10, 20, TextureHandle());   // no texture: ignored
   glEnable(GL_BLEND);
   dglFlush();
   EXPECT_TRUE(glIsEnabled(GL_BLEND));
   glDisable(GL_BLEND);
   EXPECT_EQ(dglGetBatchStats().draws, 0u);
   EXPECT_EQ(dglGetBatchStats().queuedRuns, 0u);
}

// In one canvas frame: a GUI fill, scene quads through the scene's own
// projection with their own blend, then GUI drawing again without the scene
// flushing.  The scene's quads go out before the GUI takes the GL state back,
// through the projection they were queued for, in their blend, and under
// what the GUI draws after them.
TEST_F(QuadBatchTest, GuiDrawingAroundSceneQuadsKeepsOrderProjectionAndBlend)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   TextureHandle green = plainTexture("batch_scene_green", glScene::Green);
   dglBeginBatch();
   dglSetClipRect(RectI(0, 0, glScene::Width, glScene::Height));
   dglDrawRectFill(RectI(16, 16, 32, 32), glScene::Red);

   // The scene window's part: its projection shows the world at twice the size.
   dglFlush();
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   glOrtho(0.0, glScene::Width / 2.0, glScene::Height / 2.0, 0.0, 0.0, 1.0);
   glMatrixMode(GL_MODELVIEW);
   DglBlend additive;
   additive.srcFactor = GL_ONE;
   additive.dstFactor = GL_ONE;
   square(10, 10, 10, green, additive);   // window pixels 20 to 40

   dglSetClipRect(RectI(0, 0, glScene::Width, glScene::Height));
   dglDrawRectFill(RectI(30, 30, 20, 20), ColorI(0, 0, 255, 128));
   dglEndBatch();
   glScene::expectFlatState();

   const Picture picture = glScene::readBack();
   const struct
   {
      S32 x, y;
      ColorI expected;
      const char* what;
   } cases[] = {
      {17, 17, glScene::Red, "the first GUI fill"},
      {25, 25, glScene::Yellow, "the scene quad added to the fill"},
      {12, 12, ColorI(0, 0, 0), "nothing: the scene quad was not drawn through the clip projection"},
      {35, 35, ColorI(127, 127, 128), "the later GUI fill half over the scene quad"},
      {45, 45, ColorI(127, 0, 128), "the later GUI fill half over the first fill"},
      {49, 49, ColorI(0, 0, 128), "the later GUI fill alone"},
   };
   for (const auto& c : cases)
   {
      const ColorI got = picture.at(c.x, c.y);
      EXPECT_NEAR(got.red, c.expected.red, 2) << c.what;
      EXPECT_NEAR(got.green, c.expected.green, 2) << c.what;
      EXPECT_NEAR(got.blue, c.expected.blue, 2) << c.what;
   }
}
