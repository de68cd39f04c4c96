// theoraTextureGLTest.cpp -- movie frames uploaded to their GL texture and drawn under llvmpipe, read back against ffmpeg's decode.
#include "dgl/glSceneSupport.h"
#include "movie/theoraTexture.h"
#include "videoTestSupport.h"

using namespace videoTest;

namespace
{
   /// Where the picture is drawn, 1:1.
   constexpr S32 DrawX = 10;
   constexpr S32 DrawY = 20;

   class TheoraTextureGLTest : public glScene::GLSceneTest
   {
   protected:
      void SetUp() override
      {
         glScene::GLSceneTest::SetUp();
         if (IsSkipped() || HasFatalFailure())
            return;
         ResourceManager::create();
         ASSERT_TRUE(ResourceManager::get()->addPath(OMBRASTEL_TEST_DATA, false, true));
         TextureManager::create();
         mManagers = true;
      }
      void TearDown() override
      {
         if (!mManagers)
            return;
         TextureManager::preDestroy();
         TextureManager::destroy();
         ResourceManager::destroy();
         if (HasFailure())
            printConsole();
      }

      /// Uploads the movie's bitmap, draws its picture at (DrawX, DrawY) on a
      /// black back buffer and reads the picture back as RGB rows.
      std::vector<U8> drawPicture(TheoraTexture& movie)
      {
         glClear(GL_COLOR_BUFFER_BIT);
         movie.refreshTexture();
         EXPECT_NE(movie.getTexture()->getGLName(), 0u);
         dglDrawBitmapRegion(movie.getTexture()->getTextureObject(), Point2I(DrawX, DrawY),
                             RectI(0, 0, S32(Width), S32(Height)));
         const glScene::Picture screen = glScene::readBack();
         std::vector<U8> out;
         for (S32 y = DrawY; y < DrawY + S32(Height); y++)
            for (S32 x = DrawX; x < DrawX + S32(Width); x++)
            {
               const ColorI c = screen.at(x, y);
               out.insert(out.end(), {c.red, c.green, c.blue});
            }
         // Nothing beyond the picture: its corners' neighbours stay black.
         for (const Point2I& p : {Point2I(DrawX - 1, DrawY), Point2I(DrawX + S32(Width), DrawY),
                                  Point2I(DrawX, DrawY - 1), Point2I(DrawX, DrawY + S32(Height))})
            EXPECT_EQ(glScene::rgb(screen.at(p.x, p.y)), "0,0,0") << p.x << "," << p.y;
         glScene::expectFlatState();
         return out;
      }

      /// The drawn picture is the frame: the engine's own conversion within
      /// llvmpipe's rounding, and ffmpeg's RGB within the conversions' difference.
      void expectFrame(const std::vector<U8>& drawn, S32 frame)
      {
         const Reference reference(Layouts[0]);
         const Difference own = compare(drawn, reference.converted(U32(frame)), 2);
         EXPECT_LE(own.largest, 2) << "frame " << frame;
         const Difference ffmpeg = compare(drawn, reference.ffmpegRgb(U32(frame)), 3);
         EXPECT_LE(ffmpeg.largest, 8) << "frame " << frame;
         EXPECT_LE(ffmpeg.over, drawn.size() / 100) << "frame " << frame;
      }

      ConsoleCapture mConsole;
      bool mManagers = false;
   };
}

TEST_F(TheoraTextureGLTest, DrawnFramesMatchTheDecodedMovie)
{
   if (IsSkipped())
      return;
   TheoraTexture movie;
   ASSERT_TRUE(movie.setFile(dataPath("video420.ogv").c_str(), false));
   ASSERT_NE(movie.getTexture(), nullptr);
   // Before any frame the texture is black.
   const std::vector<U8> before = drawPicture(movie);
   EXPECT_EQ(before, std::vector<U8>(before.size(), 0));

   // The last frame, after playing to the end.
   movie.setLooping(false);
   ASSERT_TRUE(movie.play());
   ASSERT_TRUE(waitFor([&] { return !movie.isPlaying(); }, 8000));
   ASSERT_EQ(movie.getShownFrame(), S32(Frames - 1));
   expectFrame(drawPicture(movie), S32(Frames - 1));

   // Uploads while the thread decodes do not tear or stop it; an earlier
   // frame, caught after a seek, replaces the last one on the screen.
   movie.seekToFrame(5);
   ASSERT_TRUE(movie.play());
   ASSERT_TRUE(waitFor(
      [&] {
         drawPicture(movie);
         return movie.getShownFrame() >= 5 && movie.getShownFrame() < S32(Frames - 1);
      },
      5000));
   movie.stopThread();
   const S32 shown = movie.getShownFrame();
   ASSERT_GE(shown, 5);
   expectFrame(drawPicture(movie), shown);
}
