// guiTheoraCtrlTest.cpp -- the movie control on a real GL context: a movie made by ffmpeg plays with frame and loop callbacks; no, missing and corrupt movies show the background colour.
#include "guiRenderSupport.h"

#include "gui/controls/guiTheoraCtrl.h"
#include "platform/platformTime.h"

#include <cstdlib>
#include <fstream>

using guiRender::sameRgb;

namespace
{
   // The movie plays in real time, so the tests render until a condition holds, with a time limit,
   // and do not count on a fixed number of frames.
   class GuiTheoraTest : public GuiRenderTest
   {
   protected:
      void SetUp() override
      {
         GuiRenderTest::SetUp();
         // A skip in the base class only returns from its own SetUp, so it has to be checked here
         // before going on.
         if (IsSkipped())
            return;
         // A red movie: 32 x 32, 6 frames at 20 fps, video only.  Temporal
         // noise makes every frame differ, so no frame is coded as a repeat.
         movie = path("red.ogv");
         const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i "
                                     "\"color=c=red:size=32x32:rate=20:duration=0.3,noise=alls=12:allf=t\" -c:v libtheora -q:v 7 \"" +
                                     movie + "\" > /dev/null 2>&1";
         // A missing ffmpeg and one that cannot encode Theora both give a non-zero status, and the
         // test is skipped, not failed.
         if (std::system(command.c_str()) != 0)
            GTEST_SKIP() << "ffmpeg could not make the movie";
         // The file begins with the Ogg page marker but has no valid page after it. The temporary
         // stream closes at the end of the statement, so the file is complete before a test opens
         // it.
         std::ofstream(path("corrupt.ogv")) << "OggS this is no movie at all";
         // Makes the movies in the test's folder available to the resource manager.
         ResourceManager::get()->addResPath(folder.c_str());
         eval("$frames = 0; $loops = 0;"
              "new GuiControlProfile(MovieLook) { modal = true; };");
      }
      // The name decides which script callbacks the control finds, since they are looked up in its
      // namespace. The blue background is easy to tell from the red movie.
      GuiTheoraCtrl* show(const std::string& fields, const char* name = "Movie")
      {
         eval(("new GuiControl(Screen) { Extent = \"640 480\"; Profile = PassProfile;"
               "   new GuiTheoraCtrl(" + std::string(name) + ") { Profile = MovieLook; Position = \"0 0\"; Extent = \"64 64\";"
               "      backgroundColor = \"0 0 255 255\"; " +
               fields + " }; };")
                 .c_str());
         canvas->setContent(control("Screen"));
         return dynamic_cast<GuiTheoraCtrl*>(control(name));
      }
      /// Renders frames for up to ms milliseconds, until done() holds.
      template <typename Done> bool renderUntil(Done done, U32 ms)
      {
         const U32 start = Platform::systemMilliseconds();
         while (!done())
         {
            // The unsigned difference stays right even if the millisecond counter wraps around.
            // The condition is tested before the first frame, so one that already holds renders
            // nothing.
            if (Platform::systemMilliseconds() - start > ms)
               return false;
            frame();
            Platform::sleepMilliseconds(5);
         }
         return true;
      }
      std::string movie;
   };
}

TEST_F(GuiTheoraTest, AMoviePlaysWithFrameAndLoopCallbacksAndStopsAndRestarts)
{
   // The callbacks are defined before the control is shown, because waking it already opens the
   // movie.
   eval("function Movie::onMovieFrame(%this, %frame, %time) { $frames++; $lastFrame = %frame; }"
        "function Movie::onMovieLoop(%this) { $loops++; }");
   // Passing the path in a variable avoids quoting it inside the script text.
   Con::setVariable("$movie", movie.c_str());
   GuiTheoraCtrl* control = show("theoraFile = $movie;");
   ASSERT_TRUE(control->getTheora().isReady()) << "waking opens the movie";
   EXPECT_TRUE(renderUntil([] { return Con::getIntVariable("$frames") >= 2; }, 5000));
   const glScene::Picture picture = frame();
   // Noise and lossy coding shift the colours, so the centre pixel is checked against limits and
   // not for exact red.
   EXPECT_GT(picture.at(32, 32).red, 200);
   EXPECT_LT(picture.at(32, 32).blue, 60);
   EXPECT_TRUE(renderUntil([] { return Con::getIntVariable("$loops") >= 1; }, 5000)) << "the movie wraps around";
   // Wrapping around does not count as the end of the movie.
   EXPECT_FALSE(control->mDone);

   eval("Movie.stop();");
   frame();
   EXPECT_TRUE(control->mDone);
   eval("Movie.play();");
   EXPECT_FALSE(control->mDone);
   EXPECT_TRUE(control->getTheora().isPlaying());
   // The count is taken after the restart, so only frames played from here on can satisfy the
   // wait.
   const S32 before = Con::getIntVariable("$frames");
   EXPECT_TRUE(renderUntil([&] { return Con::getIntVariable("$frames") > before; }, 5000));
   // The first character must not sort below '0', which rules out both an empty answer and a
   // negative time.
   EXPECT_GE(Con::evaluate("return Movie.getCurrentTime();", false, nullptr)[0], '0');
}

TEST_F(GuiTheoraTest, WithoutAFrameCallbackTheScriptHearsNothing)
{
   Con::setVariable("$movie", movie.c_str());
   // Callbacks written for Movie do not apply to a control named Silent.
   GuiTheoraCtrl* control = show("theoraFile = $movie;", "Silent");
   // Waiting for the player's own frame count proves that the movie ran; otherwise zero callbacks
   // would mean nothing.
   EXPECT_TRUE(renderUntil([&] { return control->getTheora().getFramesShown() >= 3; }, 5000));
   EXPECT_EQ(Con::getIntVariable("$frames"), 0);
}

TEST_F(GuiTheoraTest, NoMissingOrCorruptMovieShowsTheBackgroundColour)
{
   // A null message means that no console line is looked for: having no movie at all is an
   // ordinary state.
   const struct
   {
      const char* fields;
      const char* message;
   } cases[] = {
      {"", nullptr},
      {"theoraFile = \"no/such/movie.ogv\";", "movie.ogv"},
      {"theoraFile = $corrupt;", "corrupt.ogv"},
   };
   Con::setVariable("$corrupt", path("corrupt.ogv").c_str());
   for (const auto& c : cases)
   {
      // Lines from an earlier case must not satisfy the search below.
      capture.lines().clear();
      GuiTheoraCtrl* control = show(c.fields);
      EXPECT_FALSE(control->getTheora().isReady()) << c.fields;
      const glScene::Picture picture = frame();
      EXPECT_TRUE(sameRgb(picture.at(10, 10), ColorI(0, 0, 255))) << c.fields;
      EXPECT_FALSE(control->mDone) << c.fields;
      if (c.message)
      {
         bool named = false;
         for (const auto& line : ConsoleCapture::lines())
            named = named || line.text.find(c.message) != std::string::npos;
         EXPECT_TRUE(named) << "a message names " << c.message;
      }
      // Removes the screen with its movie control, so the next case can create both names afresh.
      eval("Screen.delete();");
   }
}
