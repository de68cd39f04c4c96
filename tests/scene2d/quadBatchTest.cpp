// quadBatchTest.cpp -- the quad batch on a real GL context: corner and texture-area order, one draw per run of equal state, a full store.
#include "dgl/textureSceneSupport.h"

#include "scene2d/qelQuadBatch.h"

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
      /// An axis-aligned quad in pixels, corners in batch order.
      static void square(qelQuadBatch& batch, S32 x, S32 y, S32 size, const TextureHandle& texture,
                         const qelQuadBlend& blend = qelQuadBlend())
      {
         const Point2F corners[4] = {Point2F(F32(x), F32(y)), Point2F(F32(x + size), F32(y)),
                                     Point2F(F32(x + size), F32(y + size)), Point2F(F32(x), F32(y + size))};
         batch.addQuad(corners, texture, Point2F(0.0f, 0.0f), Point2F(1.0f, 1.0f), blend);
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
   qelQuadBatch batch;
   TextureHandle corners = cornersTexture();
   TextureHandle yellow = plainTexture("batch_yellow", glScene::Yellow);
   square(batch, 10, 10, 20, corners);
   square(batch, 40, 10, 20, corners);
   square(batch, 70, 10, 20, yellow);
   square(batch, 100, 10, 20, corners);
   qelQuadBlend halfAlpha;
   halfAlpha.colour = ColorF(1.0f, 1.0f, 1.0f, 0.5f);
   square(batch, 130, 10, 20, corners, halfAlpha);
   EXPECT_EQ(batch.getQuadCount(), 5u);
   EXPECT_EQ(batch.getRunCount(), 4u);   // corners x2 | yellow | corners | corners half alpha
   batch.flush(true);
   EXPECT_EQ(batch.getDrawCount(), 4u);
   EXPECT_EQ(batch.getQuadCount(), 0u);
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
   qelQuadBatch batch;
   TextureHandle red = plainTexture("batch_red", glScene::Red);
   TextureHandle green = plainTexture("batch_green", glScene::Green);
   FlushCounter flushes;
   for (U32 i = 0; i < qelQuadBatch::MaxQuads; i++)
      square(batch, 10, 10, 20, red);
   EXPECT_EQ(FlushCounter::count, 0u);
   square(batch, 10, 10, 20, green);   // finds the store full: the reds are drawn first
   EXPECT_EQ(batch.getDrawCount(), 1u);
   EXPECT_EQ(batch.getQuadCount(), 1u);
   // ... and handed to GL at once, so that a threaded driver draws them
   // while the next store fills; the end of a layer leaves that to the swap.
   EXPECT_EQ(FlushCounter::count, 1u);
   batch.flush(true);
   EXPECT_EQ(FlushCounter::count, 1u);
   EXPECT_EQ(batch.getDrawCount(), 2u);
   EXPECT_TRUE(sameRgb(glScene::readBack().at(20, 20), glScene::Green));
}

TEST_F(QuadBatchTest, AnEmptyFlushTouchesNothing)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   qelQuadBatch batch;
   square(batch, 10, 10, 20, TextureHandle());   // no texture: ignored
   glEnable(GL_BLEND);
   batch.flush(true);
   EXPECT_TRUE(glIsEnabled(GL_BLEND));
   glDisable(GL_BLEND);
   EXPECT_EQ(batch.getDrawCount(), 0u);
   EXPECT_EQ(batch.getRunCount(), 0u);
}
