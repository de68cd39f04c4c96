// exampleGamesTest.cpp -- the example games in examples/ played by themselves ("-autoplay -autoquit"):
// off-screen, with no display at all, with a file missing, and in a real X window whose picture is
// compared with a golden image; every example, the small demo too, quits by itself with and without a
// window.
//
// The golden pictures live in tests/examples/data/<game>/golden.png; rewrite them with
//    OMBRASTEL_UPDATE_GOLDEN=1 build-test/tests/test_examples --gtest_filter='*Window*'
// and look at them before committing.
#include "gui/xvfbSupport.h"
#include "support/glRequirement.h"

#include <algorithm>
#include <fstream>

using namespace xvfb;

namespace
{
   struct Game
   {
      const char* name;
      const char* title;
      /// What the game prints when its autoplay ends: the same every run.
      const char* finished;
      /// What it prints as it quits.
      const char* goodbye;
      /// A click in the window after the autoplay (none when empty), what the game then says and
      /// what it says as it quits.
      const char* click;
      const char* clicked;
      const char* goodbyeAfterClick;
      /// The picture the missing-file test takes away.
      const char* picture;
   };

   const Game kGames[] = {
      { "platformer", "Coin Meadow", "autoplay finished: score 8, hero at 200 37\n", "Score: 8 of 26 coins.\n", "",
        "", "", "art/coin.png" },
      // The click lands on a green beetle right of the keeper in the golden picture.
      { "swarm", "Beetle Meadow", "autoplay finished: caught 13, keeper at 262 182\n",
        "Caught 13 beetles; 1987 still roam the meadow.\n", "410 232", "Caught beetle 14 at 284 180\n",
        "Caught 14 beetles; 1986 still roam the meadow.\n", "art/beetles.png" },
      // The click lands on "Back" of the options screen.
      { "showcase", "GUI Showcase",
        "autoplay finished: read back name \"Ada\", full screen off, hints off, music 0.35, effects 0.90, Hard, "
        "start at Forest 2\n",
        "GUI Showcase closed; options saved 1 time(s) this run.\n", "393 408", "Screen: title\n",
        "GUI Showcase closed; options saved 1 time(s) this run.\n", "art/checkbox.png" },
   };

   /// Test names and failure messages show the game by its folder.
   void PrintTo(const Game& game, std::ostream* out) { *out << game.name; }

   /// Seconds on the clock after the autoplay ends (however long a loaded machine takes to play it).
   const char* const kAutoQuit = "2";
   /// In a window the picture, the click and the key come after the autoplay, each as fast as a loaded
   /// machine lets them: the game then waits far longer, so a quit within the wait below is the key's.
   const char* const kWindowAutoQuit = "300";
   const double kQuitWaitSeconds = 60.0;

   fs::path enginePath() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "ombrastel"; }

   /// Copies an example into an empty folder (so the compiled scripts it writes stay out of the sources).
   void copyGame(const Game& game, const fs::path& to)
   {
      fs::remove_all(to);
      fs::create_directories(to);
      fs::copy(fs::path(OMBRASTEL_SOURCE_DIR) / "examples" / game.name, to, fs::copy_options::recursive);
   }

   /// Plays the game in folder; what it keeps in its preferences folder goes beside that folder, never to
   /// the user's own.
   pid_t startGame(const fs::path& folder, std::vector<std::string> env, const fs::path& output,
                   const char* autoQuit = kAutoQuit)
   {
      env.push_back("XDG_DATA_HOME=" + (folder.parent_path() / "data").string());
      return spawn({enginePath().string(), "-project", folder.string(), "main.cs", "-autoplay", "-autoquit", autoQuit},
                   env, output);
   }

   /// What the showcase keeps in the preferences folder beside the game folder.
   fs::path showcasePrefs(const fs::path& gameFolder)
   {
      return gameFolder.parent_path() / "data" / "Ombrastel Examples" / "GUI Showcase" / "prefs.cs";
   }

   bool exitedCleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

   class ExampleGameTest : public ::testing::TestWithParam<Game>
   {
   protected:
      void SetUp() override
      {
         folder = fs::temp_directory_path() / ("ombrastel-examples-" + std::to_string(::getpid()));
         fs::remove_all(folder);
         fs::create_directories(folder);
         copyGame(GetParam(), folder / "game");
      }

      void TearDown() override
      {
         std::error_code ignored;
         fs::remove_all(folder, ignored);
      }

      /// Plays the game copy with the environment changes given; its output.
      std::string play(const std::vector<std::string>& env)
      {
         fs::path output = folder / "engine.out";
         pid_t pid = startGame(folder / "game", env, output);
         int status = reap(pid, 240.0);
         std::string out = readText(output);
         EXPECT_TRUE(exitedCleanly(status)) << out;
         return out;
      }

      /// The off-screen driver of the tests' environment, no X or Wayland display.
      std::string playOffScreen()
      {
         std::string out = play({"DISPLAY=", "WAYLAND_DISPLAY="});
         if (out.find("(no display") != std::string::npos)
            noContext = true;
         return out;
      }

      fs::path folder;
      bool noContext = false;
   };
}

TEST_P(ExampleGameTest, PlaysOffScreenTheSameEveryRunAndQuitsByItself)
{
   const Game& game = GetParam();
   std::string out = playOffScreen();
   if (noContext)
      OMBRASTEL_WITHOUT_GL_CONTEXT("the off-screen driver made no window");
   EXPECT_NE(out.find(game.finished), std::string::npos) << out;
   EXPECT_NE(out.find(game.goodbye), std::string::npos) << out;
   EXPECT_EQ(out.find("missing asset"), std::string::npos) << out;
}

TEST_P(ExampleGameTest, WithoutAnyDisplaySaysSoAndStops)
{
   std::string out = play({"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
   // The last word: no score or count follows, for there was no game to sum up.
   std::string last = std::string("(no display: ") + GetParam().title + " needs a window to play; it stops here)\n";
   EXPECT_TRUE(out.size() >= last.size() && out.compare(out.size() - last.size(), last.size(), last) == 0) << out;
}

TEST_P(ExampleGameTest, AMissingPictureIsNamedAndTheGamePlaysOn)
{
   // The one picture every sprite of the game's crowd uses (the coins, the beetles), the check boxes.
   const char* picture = GetParam().picture;
   fs::remove(folder / "game" / picture);
   std::string out = playOffScreen();
   if (noContext)
      OMBRASTEL_WITHOUT_GL_CONTEXT("the off-screen driver made no window");
   EXPECT_NE(out.find(std::string("missing asset: ") + picture + " (run make-assets.sh to draw it again)\n"),
             std::string::npos)
      << out;
   EXPECT_NE(out.find(GetParam().finished), std::string::npos) << out;
}

TEST(ExampleShowcaseTest, TheNextStartShowsTheSavedOptions)
{
   const Game& showcase = *std::find_if(std::begin(kGames), std::end(kGames),
                                        [](const Game& game) { return std::string(game.name) == "showcase"; });
   fs::path folder = fs::temp_directory_path() / ("ombrastel-showcase-" + std::to_string(::getpid()));
   copyGame(showcase, folder / "game");
   std::string runs[2];
   for (std::string& out : runs)
   {
      fs::path output = folder / "engine.out";
      int status = reap(startGame(folder / "game", {"DISPLAY=", "WAYLAND_DISPLAY="}, output), 240.0);
      out = readText(output);
      EXPECT_TRUE(exitedCleanly(status)) << out;
   }
   std::error_code ignored;
   fs::remove_all(folder, ignored);
   if (runs[0].find("(no display") != std::string::npos)
      OMBRASTEL_WITHOUT_GL_CONTEXT("the off-screen driver made no window");
   // The first run starts from the defaults; the second from what the first saved.
   EXPECT_EQ(runs[0].find("Options read from the preferences folder."), std::string::npos) << runs[0];
   EXPECT_NE(runs[0].find("Screen: options -- name \"Player One\", full screen off, hints on"), std::string::npos)
      << runs[0];
   EXPECT_NE(runs[1].find("Options read from the preferences folder.\n"), std::string::npos) << runs[1];
   EXPECT_NE(runs[1].find("Screen: options -- name \"Ada\", full screen off, hints off, music 0.35"), std::string::npos)
      << runs[1];
   EXPECT_NE(runs[1].find(showcase.finished), std::string::npos) << runs[1];
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleGameTest, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& info) { return std::string(info.param.name); });

namespace
{
   class ExampleWindowTest : public XvfbTest, public ::testing::WithParamInterface<Game>
   {
   };
}

TEST_P(ExampleWindowTest, AutoplayPictureMatchesTheGolden)
{
   const Game& game = GetParam();
   copyGame(game, folder / "game");
   output = folder / "engine.out";
   engine = startGame(folder / "game", {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"}, output, kWindowAutoQuit);
   ASSERT_GT(engine, 0);
   ASSERT_TRUE(waitFor([&] { return readText(output).find(game.finished) != std::string::npos; }, 180.0))
      << readText(output);
   std::string window = x(std::string("xdotool search --name '") + game.title + "' | head -1");
   ASSERT_FALSE(window.empty()) << readText(output);
   x("xdotool windowfocus --sync " + window);

   fs::path shot = folder / "shot.png";
   x("import -window " + window + " " + shot.string());
   ASSERT_TRUE(fs::exists(shot));
   if (game.click[0])
   {
      x("xdotool mousemove --window " + window + " --sync " + game.click);
      x("xdotool click 1");
      EXPECT_TRUE(waitFor([&] { return readText(output).find(game.clicked) != std::string::npos; }, 10.0))
         << readText(output);
   }
   // Escape quits: long before "-autoquit" would.  The wait is generous because quitting a sanitized
   // build beside a full test run (2,000 beetles to delete) can take seconds.
   x("xdotool key --clearmodifiers Escape");
   int status = reap(engine, kQuitWaitSeconds);
   engine = -1;
   std::string out = readText(output);
   EXPECT_TRUE(exitedCleanly(status)) << "no quit on Escape\n" << out;
   EXPECT_NE(out.find(game.click[0] ? game.goodbyeAfterClick : game.goodbye), std::string::npos) << out;
   expectLikeGolden(shot, game.name);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleWindowTest, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& info) { return std::string(info.param.name); });

namespace
{
   /// Every example, the demo (which plays its story with or without a window, and has no autoplay)
   /// among them.
   const char* const kExamples[] = {"demo", "platformer", "swarm", "showcase"};

   /// A few seconds: less than the demo takes to end by itself.
   const char* const kShortAutoQuit = "3";

   class ExampleQuitTest : public XvfbTest, public ::testing::WithParamInterface<const char*>
   {
   protected:
      /// Plays the example with a short "-autoquit" and the environment given; how long it took, with a
      /// failure when it did not end by itself with code 0.
      double playUntilItQuits(const std::vector<std::string>& env)
      {
         fs::path game = folder / "game";
         fs::remove_all(game);
         fs::create_directories(game);
         fs::copy(fs::path(OMBRASTEL_SOURCE_DIR) / "examples" / GetParam(), game, fs::copy_options::recursive);
         output = folder / "engine.out";
         auto start = std::chrono::steady_clock::now();
         pid_t pid = startGame(game, env, output, kShortAutoQuit);
         int status = reap(pid, 180.0);
         std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
         EXPECT_TRUE(exitedCleanly(status)) << readText(output);
         return took.count();
      }
   };
}

TEST_P(ExampleQuitTest, QuitsByItselfInAWindowAndWithoutAnyDisplay)
{
   // The game's seconds are the clock's: not sooner (a game whose frames outrun the clock), however
   // long a loaded machine takes to start it.
   EXPECT_GE(playUntilItQuits({"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"}), 3.0) << readText(output);
   std::string out = readText(output);
   EXPECT_EQ(out.find("(no display"), std::string::npos) << out;
   EXPECT_EQ(out.find("missing asset"), std::string::npos) << out;
   EXPECT_EQ(out.find("bitmap pieces"), std::string::npos) << out;

   playUntilItQuits({"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
   EXPECT_NE(readText(output).find("(no display"), std::string::npos) << readText(output);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleQuitTest, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

namespace
{
   class ExampleFullScreenTest : public XvfbTest
   {
   };
}

// The saved "Full screen" starts the showcase on the whole screen, and it plays there as in a window
// (a new full-screen window once made new ones for ever, each taking the focus from the last).
TEST_F(ExampleFullScreenTest, TheShowcaseStartsOnTheWholeScreenAsSaved)
{
   const Game& showcase = *std::find_if(std::begin(kGames), std::end(kGames),
                                        [](const Game& game) { return std::string(game.name) == "showcase"; });
   copyGame(showcase, folder / "game");
   fs::create_directories(showcasePrefs(folder / "game").parent_path());
   {
      std::ofstream prefs(showcasePrefs(folder / "game"));
      prefs << "$Pref::Showcase::fullScreen = 1;\n";
   }
   output = folder / "engine.out";
   engine = startGame(folder / "game", {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"}, output, kWindowAutoQuit);
   ASSERT_GT(engine, 0);
   ASSERT_TRUE(waitFor([&] { return readText(output).find("autoplay finished: read back name \"Ada\", full screen on")
                                    != std::string::npos; },
                       180.0))
      << readText(output);
   std::string window = x(std::string("xdotool search --name '") + showcase.title + "' | head -1");
   ASSERT_FALSE(window.empty()) << readText(output);
   EXPECT_NE(x("xdotool getwindowgeometry " + window).find("Geometry: 1024x768"), std::string::npos);
   x("xdotool windowfocus --sync " + window);
   x("xdotool key --clearmodifiers Escape");
   int status = reap(engine, kQuitWaitSeconds);
   engine = -1;
   EXPECT_TRUE(exitedCleanly(status)) << readText(output);
}
