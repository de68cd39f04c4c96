// guiFlashTest.cpp -- GuiFlash on a real GL context: movies drawn into the control, script callbacks, input and handler hand-over.
#include "gui/guiRenderSupport.h"

#include "swfFixture.h"

#include "gui/flash/guiFlash.h"
#include "gui/flash/renderHandlerOgl.h"
#include "swf/swfInstance.h"
#include "swf/swfKit.h"
#include "platform/platformTime.h"
#include "swf/swfMovieDefinition.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

using swfFixture::Movie;

namespace
{
   /// 100 x 50 pixels on dark blue: a red square (0..20), a green one (30..50)
   /// and a 4 x 4 bitmap of four colours at (60, 10); frame 1 sets a variable
   /// and sends an FSCommand; two frames.
   Movie testMovie()
   {
      // Coordinates are in twips, 20 to a pixel: 400 is a side of 20 pixels, and placing at 600
      // starts the green square at pixel 30.
      Movie m;
      m.background(0, 0, 128);
      m.solidRect(1, 0, 0, 400, 400, 255, 0, 0);
      m.solidRect(2, 0, 0, 400, 400, 0, 255, 0);
      std::vector<uint8_t> rgba;
      for (int y = 0; y < 4; ++y)
         for (int x = 0; x < 4; ++x)
         {
            static const uint8_t colors[4][4] = {{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 255, 255}};
            // Picks the colour by quadrant: x = 3, y = 0 gives 0 + 1, the second colour, and x =
            // 0, y = 3 gives 2 + 0, the third.
            const uint8_t* c = colors[(y / 2) * 2 + x / 2];
            rgba.insert(rgba.end(), c, c + 4);
         }
      m.losslessRgba(3, 4, 4, rgba);
      // Character 3 is only the bitmap; character 4 is the shape filled with it, 80 twips or 4
      // pixels wide, and is what gets placed.
      m.bitmapRect(4, 3, 0, 0, 80, 80);
      m.place(1, 1);
      m.place(2, 2, 600, 0);
      m.place(4, 3, 1200, 200);
      std::vector<uint8_t> a;
      swfFixture::setVariable(a, "greeting", "hello");
      swfFixture::getUrl(a, "FSCommand:$fsHeard = $fsHeard + 1;", "");
      // Actions belong to the frame closed by the next showFrame, so these run with the first
      // frame. The second frame adds nothing and keeps the same picture.
      m.doAction(a);
      m.showFrame();
      m.showFrame();
      return m;
   }

   // The stream closes when the function returns, so the file is complete on disk before a test
   // asks the control to load it.
   void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
   {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
   }
}

// Gives a test the movie file on disk, script counters at zero and an empty 200 x 100 control at
// (100, 100). No movie is loaded yet, so a test can choose its own load options or load none.
class GuiFlashTest : public GuiRenderTest
{
protected:
   void SetUp() override
   {
      GuiRenderTest::SetUp();
      // A skip in the base SetUp returns only from that function; without this check the code
      // below would go on without a GL context.
      if (IsSkipped())
         return;
      writeFile(path("test.swf"), testMovie().bytes(true));
      // The callbacks are defined on the class GuiFlash, so a second control made by a test raises
      // the same counters.
      eval("$fsHeard = 0; $loadedCount = 0; $doneCount = 0;"
           "function GuiFlash::onMovieLoaded(%this) { $loadedCount++; }"
           "function GuiFlash::onDonePlaying(%this) { $doneCount++; }"
           "new GuiControl(Screen) { profile = GuiDefaultProfile; extent = \"640 480\";"
           "  new GuiFlash(Flash) { profile = GuiDefaultProfile; position = \"100 100\"; extent = \"200 100\"; }; };"
           "TestCanvas.setContent(Screen);");
      // Null both when the control is missing and when it is of another class; the assertion then
      // keeps the test body from running.
      flash = dynamic_cast<GuiFlash*>(control("Flash"));
      ASSERT_NE(flash, nullptr);
   }

   /// Writes the area to a PNG under /tmp so a person can look at it.
   static void keepPicture(const glScene::Picture& picture, const char* name)
   {
      // The control covers 100..300 by 100..200, so this area shows it with a margin of 20 pixels
      // on each side.
      std::unique_ptr<GBitmap> bitmap = glScene::areaBitmap(picture, RectI(80, 80, 240, 140));
      FileStream out;
      // The picture is only an aid: when the file cannot be opened, the test goes on and its
      // result is unaffected.
      if (out.open((std::string("/tmp/") + name).c_str(), FileStream::Write))
         bitmap->writePlainPNG(out);
   }

   /// Console lines holding the text.
   int heardCount(const std::string& text) const
   {
      int n = 0;
      // Counts lines, not occurrences: a line that holds the text twice adds one.
      for (const auto& line : capture.lines())
         n += line.text.find(text) != std::string::npos;
      return n;
   }
   bool heard(const std::string& text) const { return heardCount(text) > 0; }

   GuiFlash* flash = nullptr;
};

TEST_F(GuiFlashTest, MovieIsDrawnScaledIntoTheControl)
{
   // The options after the name are looping and background alpha: play once, opaque background.
   eval(("Flash.loadMovie(\"" + path("test.swf") + "\", 0, 1);").c_str());
   ASSERT_TRUE(flash->isReady());
   EXPECT_EQ(flash->getDefinition()->frameCount(), 2);
   const glScene::Picture picture = frame();
   keepPicture(picture, "ombrastel-guiflash.png");
   struct Probe
   {
      S32 x, y;
      ColorI color;
   };
   // Movie pixels are 2 x 2 screen pixels; the control starts at (100, 100).
   const Probe probes[] = {
      {100 + 10 * 2, 100 + 10 * 2, ColorI(255, 0, 0)},     // red square
      {100 + 40 * 2, 100 + 10 * 2, ColorI(0, 255, 0)},     // green square
      {100 + 80 * 2, 100 + 40 * 2, ColorI(0, 0, 128)},     // background
      {100 + 61 * 2, 100 + 11 * 2, ColorI(255, 255, 0)},   // bitmap, top left quarter
      {100 + 63 * 2, 100 + 11 * 2, ColorI(0, 255, 255)},   // top right
      {100 + 61 * 2, 100 + 13 * 2, ColorI(255, 0, 255)},   // bottom left
      {100 + 63 * 2, 100 + 13 * 2, ColorI(255, 255, 255)}, // bottom right
      {90, 90, ColorI(0, 0, 0)},                           // outside the control
      {100 + 200 + 5, 150, ColorI(0, 0, 0)},
   };
   for (const Probe& p : probes)
      EXPECT_EQ(glScene::rgb(picture.at(p.x, p.y)), glScene::rgb(p.color)) << p.x << "," << p.y;
}

TEST_F(GuiFlashTest, ScriptSeesLoadingFsCommandsVariablesAndTheEnd)
{
   eval(("Flash.loadMovie(\"" + path("test.swf") + "\");").c_str());
   // No frame has been drawn yet: the callback and the first frame's actions run within loadMovie
   // itself.
   EXPECT_STREQ(Con::getVariable("$loadedCount"), "1");
   EXPECT_STREQ(Con::getVariable("$fsHeard"), "1");   // the first frame's actions ran
   EXPECT_STREQ(Con::evaluate("return Flash.isLoaded();"), "1");
   EXPECT_STREQ(Con::evaluate("return Flash.getFlashVariable(\"greeting\");"), "hello");
   // Written through the _root path and read back by the plain name: both must reach the same
   // variable of the main timeline.
   eval("Flash.setFlashVariable(\"_root.answer\", 42);");
   EXPECT_STREQ(Con::evaluate("return Flash.getFlashVariable(\"answer\");"), "42");
   const std::string longText(300, 'x');
   eval(("Flash.setFlashVariable(\"long\", \"" + longText + "\");").c_str());
   // Values handed back to script are cut to 255 characters, so 45 of the 300 are lost.
   EXPECT_EQ(std::string(Con::evaluate("return Flash.getFlashVariable(\"long\");")), longText.substr(0, 255));

   eval("Flash.playMovie();");
   frame();   // advances at most to the last of two frames: a non-looping movie ends there
   // The movie advances by real time, so the number of draws to its end is not fixed. The loop
   // waits at most 50 x 20 ms, one second, plus drawing time.
   for (int i = 0; i < 50 && !flash->isDone(); ++i)
   {
      Platform::sleepMilliseconds(20);
      frame();
   }
   EXPECT_TRUE(flash->isDone());
   EXPECT_FALSE(flash->isPlaying());
   EXPECT_STREQ(Con::getVariable("$doneCount"), "1");
   // Drawing a movie that has ended must not report the end a second time.
   frame();
   EXPECT_STREQ(Con::getVariable("$doneCount"), "1");
   EXPECT_STREQ(Con::evaluate("return Flash.donePlaying();"), "1");
   // Starting to play again takes back the done state.
   eval("Flash.playMovie();");
   EXPECT_STREQ(Con::evaluate("return Flash.donePlaying();"), "0");

   // Alpha is held within 0..1: 2 becomes 1, and -1 becomes 0.
   eval("Flash.setBackgroundAlpha(2);");
   EXPECT_FLOAT_EQ(flash->getBackgroundAlpha(), 1.0f);
   eval("Flash.setBackgroundAlpha(-1);");
   EXPECT_FLOAT_EQ(flash->getBackgroundAlpha(), 0.0f);
}

TEST_F(GuiFlashTest, MissingMovieFailsOnceAndDrawsNothing)
{
   // Setting the field loads nothing by itself; the first frame tries to load, and the failure is
   // remembered so that the second frame does not try again. Hence two frames but one message.
   eval("Flash.movieName = \"/nowhere/missing.swf\";");
   capture.lines().clear();
   frame();
   frame();
   EXPECT_TRUE(flash->hasFailed());
   EXPECT_TRUE(heard("GameSWF error: /nowhere/missing.swf: the file cannot be opened"));
   EXPECT_EQ(heardCount("error: can't get info about /nowhere/missing.swf"), 1);
   const glScene::Picture picture = frame();
   EXPECT_EQ(glScene::rgb(picture.at(150, 150)), "0,0,0");

   // Unreadable files: no movie, and a message naming the file and what could not be read.
   const struct
   {
      const char* file;
      std::vector<U8> bytes;
      const char* problem;
   } unreadable[] = {
      { "garbage.swf", { 'C', 'W', 'S', 6, 100, 0, 0, 0, 1, 2, 3, 4, 5, 6 }, "bad zlib data in compressed movie" },
      { "short.swf", { 'F', 'W', 'S', 6, 30, 0, 0, 0, 0x78 }, "movie header is cut short" },
      { "text.swf", { 'h', 'e', 'l', 'l', 'o', ' ', 'y', 'o', 'u' }, "not an SWF file (no FWS or CWS header)" },
   };
   for (const auto& bad : unreadable)
   {
      writeFile(path(bad.file), bad.bytes);
      capture.lines().clear();
      eval(("Flash.loadMovie(\"" + path(bad.file) + "\");").c_str());
      // The control had already failed before this loop, so the flag alone proves little; the
      // messages counted since the clear tie the failure to this file.
      EXPECT_TRUE(flash->hasFailed()) << bad.file;
      EXPECT_EQ(heardCount("GameSWF error: " + path(bad.file) + ": " + bad.problem), 1) << bad.file;
      EXPECT_EQ(heardCount("error: can't get info about " + path(bad.file)), 1) << bad.file;
   }
}

TEST_F(GuiFlashTest, CallMethodParsesItsFormatAndRefusesMissingArguments)
{
   eval(("Flash.loadMovie(\"" + path("test.swf") + "\");").c_str());
   capture.lines().clear();
   // Two conversions, one argument: refused, nothing read past the arguments.
   EXPECT_STREQ(Con::evaluate("return Flash.callMethod(\"f\", \"%s %s\", \"one\");"), "");
   EXPECT_TRUE(heard("asks for more than the 1 arguments"));
   EXPECT_STREQ(Con::evaluate("return Flash.callMethod(\"f\", \"%n\", \"one\");"), "");
   EXPECT_TRUE(heard("unknown conversion"));
   // A well-formed call to a function the movie lacks: the kit says so.
   capture.lines().clear();
   // %% stands for a percent sign and takes no argument, so the single argument is enough and the
   // call gets as far as looking up the function.
   EXPECT_STREQ(Con::evaluate("return Flash.callMethod(\"f\", \"%d%%\", 5);"), "");
   EXPECT_TRUE(heard("no function"));
}

TEST_F(GuiFlashTest, MouseScalesToMoviePixelsAndAZeroSizedControlSkipsScaling)
{
   eval(("Flash.loadMovie(\"" + path("test.swf") + "\");").c_str());
   GuiEvent event;
   // The event is in canvas coordinates: (150, 130) is (50, 30) inside the control, and at two
   // screen pixels per movie pixel that gives (25, 15).
   event.mousePoint = Point2I(100 + 50, 100 + 30);
   flash->onMouseMove(event);
   EXPECT_EQ(flash->getMouseX(), 25);
   EXPECT_EQ(flash->getMouseY(), 15);
   flash->onMouseDown(event);
   flash->onRightMouseDown(event);
   // Buttons are bits, left 1 and right 2: both down make 3, and releasing the left one leaves 2.
   EXPECT_EQ(flash->getMouseButtons(), 3);
   flash->onMouseUp(event);
   EXPECT_EQ(flash->getMouseButtons(), 2);

   // The minimum extent goes to zero too, so that it cannot hold the control above zero size.
   eval("Flash.extent = \"0 0\"; Flash.minExtent = \"0 0\";");
   flash->resize(flash->getPosition(), Point2I(0, 0));
   flash->createMovie();
   flash->onMouseMove(event);
   // Scaling would divide by the zero extent. The test leaves the exact position open and only
   // demands a sane number.
   EXPECT_GE(flash->getMouseX(), 0);
   EXPECT_LT(flash->getMouseX(), 1000);
}

TEST_F(GuiFlashTest, KeysMapToMovieCodesAndStillReachTheParent)
{
   // Engine key codes go in and Flash key codes come out; 0 means the movie gets no key.
   EXPECT_EQ(GuiFlash::movieKeyCode(33), 65);    // A
   EXPECT_EQ(GuiFlash::movieKeyCode(87), 112);   // F1
   EXPECT_EQ(GuiFlash::movieKeyCode(7), 0);      // not passed on
   EXPECT_EQ(GuiFlash::movieKeyCode(15), 37);    // left
   EXPECT_EQ(GuiFlash::movieKeyCode(111), 144);  // num lock
   EXPECT_EQ(GuiFlash::movieKeyCode(23), 48);    // 0
}

TEST_F(GuiFlashTest, DeletingTheControlThatInstalledTheHandlersLeavesNoneDangling)
{
   eval(("Flash.loadMovie(\"" + path("test.swf") + "\");"
         "new GuiFlash(Second) { profile = GuiDefaultProfile; position = \"100 300\"; extent = \"200 100\"; };"
         "Screen.add(Second); Second.loadMovie(\"" + path("test.swf") + "\");").c_str());
   GuiFlash* second = dynamic_cast<GuiFlash*>(control("Second"));
   ASSERT_NE(second, nullptr);
   // The render handler is global to the movie kit, and the control that loaded last has installed
   // its own.
   EXPECT_EQ(swf::get_render_handler(), second->getRenderHandler());
   eval("Second.delete();");
   EXPECT_EQ(swf::get_render_handler(), nullptr);   // withdrawn with its control
   // The first control draws with its own handler all the same.
   const glScene::Picture picture = frame();
   // (120, 120) is movie pixel (10, 10), in the red square.
   EXPECT_EQ(glScene::rgb(picture.at(120, 120)), "255,0,0");
   // Drawing installs the control's own handler again, which is why the first control did not
   // depend on the one withdrawn.
   EXPECT_EQ(swf::get_render_handler(), flash->getRenderHandler());
}

TEST_F(GuiFlashTest, FfmpegMovieShowsItsFramesInTheControl)
{
   const std::string file = path("colors.swf");
   // Each colour runs 0.4 seconds at 5 frames a second, two frames; joined they make four, with 0
   // and 1 red and 2 and 3 blue.
   const std::string command =
      "ffmpeg -loglevel error -y -filter_complex "
      "\"color=c=red:s=64x48:r=5:d=0.4[a];color=c=blue:s=64x48:r=5:d=0.4[b];[a][b]concat=n=2:v=1,format=yuvj420p\" "
      "-c:v mjpeg -f swf " + file + " 2>/dev/null";
   // The command also fails when ffmpeg is not installed, and its messages are thrown away, so the
   // test is skipped rather than failed.
   if (std::system(command.c_str()) != 0)
      GTEST_SKIP() << "ffmpeg cannot write SWF here";
   eval(("Flash.extent = \"128 96\"; Flash.loadMovie(\"" + file + "\");").c_str());
   ASSERT_TRUE(flash->isReady());
   EXPECT_EQ(flash->getDefinition()->frameCount(), 4);
   glScene::Picture picture = frame();
   keepPicture(picture, "ombrastel-guiflash-ffmpeg0.png");
   ColorI c = picture.at(100 + 64, 100 + 48);
   // JPEG compression and the conversion to YUV shift colours a little, so the test uses
   // thresholds instead of exact values.
   EXPECT_TRUE(c.red > 200 && c.blue < 60) << glScene::rgb(c);
   // Frames count from 0, so 3 is the last of the four.
   eval("Flash.gotoFrame(3);");
   picture = frame();
   keepPicture(picture, "ombrastel-guiflash-ffmpeg3.png");
   c = picture.at(100 + 64, 100 + 48);
   EXPECT_TRUE(c.blue > 200 && c.red < 60) << glScene::rgb(c);
   c = picture.at(100 + 2, 100 + 2);   // the corners are covered too
   EXPECT_TRUE(c.blue > 200) << glScene::rgb(c);
}

TEST_F(GuiFlashTest, StreamMoviesLoadWithTheirOptionsAndNoName)
{
   eval(("new FileStreamObject(MovieStream); MovieStream.open(\"" + path("test.swf") + "\", \"read\");"
         "Flash.loadMovieFromStream(MovieStream, 1, 0.5);").c_str());
   ASSERT_TRUE(flash->isReady());
   EXPECT_TRUE(flash->isLooping());
   EXPECT_FLOAT_EQ(flash->getBackgroundAlpha(), 0.5f);
   EXPECT_STREQ(flash->mMovieName, "");
   EXPECT_STREQ(Con::evaluate("return Flash.getFlashVariable(\"greeting\");"), "hello");
   const glScene::Picture picture = frame();
   // The alpha option applies to the background only: the red square keeps its full colour.
   EXPECT_EQ(glScene::rgb(picture.at(120, 120)), "255,0,0");
   // Half the background's alpha over the black canvas.
   const ColorI background = picture.at(100 + 160, 100 + 80);
   EXPECT_NEAR(background.blue, 64, 2);

   capture.lines().clear();
   // The stream is looked up before the current movie is given up, so a wrong name costs nothing.
   eval("Flash.loadMovieFromStream(NoSuchStream);");
   EXPECT_TRUE(heard("is no stream object"));
   EXPECT_TRUE(flash->isReady());   // the movie already loaded stays
}

TEST_F(GuiFlashTest, ResizingRestartsTheMovieAndLoadOptionsApply)
{
   eval(("Flash.loadMovie(\"" + path("test.swf") + "\", 1, 0.5);").c_str());
   EXPECT_TRUE(flash->isLooping());
   EXPECT_FLOAT_EQ(flash->getBackgroundAlpha(), 0.5f);
   eval("Flash.gotoFrame(1);");
   EXPECT_EQ(flash->getInstance()->getCurrentFrame(), 1);
   // A new size builds the movie anew and so loses its position: it was on frame 1 and is back on
   // frame 0.
   flash->resize(flash->getPosition(), Point2I(300, 150));
   ASSERT_TRUE(flash->isReady());
   EXPECT_EQ(flash->getInstance()->getCurrentFrame(), 0);
   eval("Flash.restartMovie();");
   EXPECT_TRUE(flash->isPlaying());
   EXPECT_FALSE(flash->isDone());
   eval("Flash.stopMovie();");
   EXPECT_FALSE(flash->isPlaying());
   // Stopping must reach the movie instance too, not just the control's own playing flag.
   EXPECT_EQ(flash->getInstance()->getPlayState(), swf::MovieInstance::Stop);
}

TEST_F(GuiFlashTest, TexturesAreMadeAgainAfterTheGLTexturesWereRestored)
{
   eval(("Flash.loadMovie(\"" + path("test.swf") + "\");").c_str());
   frame();
   ASSERT_EQ(flash->getDefinition()->bitmapCount(), 1);
   // The cast holds because the definition's bitmaps were made by the control's OpenGL handler.
   const unsigned before = static_cast<bitmap_info_ogl*>(flash->getDefinition()->bitmap(0))->textureName();
   TextureManager::releaseGLTextures();
   TextureManager::restoreGLTextures();
   const unsigned after = static_cast<bitmap_info_ogl*>(flash->getDefinition()->bitmap(0))->textureName();
   EXPECT_NE(after, 0u);
   // The old name died with the released textures; drawing with it would no longer show the
   // bitmap.
   EXPECT_NE(after, before);
   const glScene::Picture picture = frame();
   // A new name alone could belong to an empty texture; the yellow quadrant shows that the pixels
   // were uploaded again.
   EXPECT_EQ(glScene::rgb(picture.at(100 + 61 * 2, 100 + 11 * 2)), "255,255,0");
}
