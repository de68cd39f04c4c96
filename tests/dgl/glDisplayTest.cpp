// glDisplayTest.cpp -- the GL entry-point table and the OpenGL display device on SDL's off-screen driver (Mesa llvmpipe).
#include "../console/consoleCapture.h"

#include "dgl/gl/displayStartup.h"
#include "dgl/gl/glEntryPoints.h"
#include "dgl/gl/openGLDevice.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
   // Looks through the lines captured so far for one that begins with the given text. Used where
   // the rest of a line is not fixed, such as the loader's own error text; a line shorter than the
   // prefix does not match.
   bool sawPrefix(const std::string& prefix)
   {
      for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
         if (line.text.compare(0, prefix.size(), prefix) == 0)
            return true;
      return false;
   }

   /// Starts the display once per test and ends it again.
   class DisplayTest : public ::testing::Test
   {
   protected:
      // As a member it is built before SetUp runs and destroyed after TearDown, so TearDown can
      // still print the lines of a failed test.
      ConsoleCapture console;
      void SetUp() override
      {
         // The scene tests of this program leave their own window mode behind.
         Con::setVariable("$pref::Video::windowedRes", "");
      }
      // Ends windowing before the GL libraries are unloaded, so the display goes down while the
      // function table is still bound. Some tests have already ended windowing themselves, so this
      // call has to work a second time.
      void TearDown() override
      {
         if (HasFailure())
            for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
               std::printf("console: %s\n", line.text.c_str());
         Platform::terminateWindowing();
         OpenGLBinding::unloadLibraries();
      }
   };
}

TEST(GLEntryPoints, StubsNameTheirEntryPointAndReturnZero)
{
   ConsoleCapture console;
   // An earlier test in the same process may have left real functions bound, and glBegin would
   // then run without a context instead of reaching its stub.
   OpenGLBinding::unloadLibraries();
   glBegin(GL_TRIANGLES);
   EXPECT_TRUE(console.saw("Could not load this GL function: glBegin"));
   // The zero here is the stub's return value and says nothing about whether glBegin worked.
   EXPECT_EQ(glGetError(), 0u);
   EXPECT_EQ(glGetString(GL_VENDOR), nullptr);
   EXPECT_EQ(wglCreateContext(nullptr), nullptr);
   EXPECT_TRUE(console.saw("Could not load this WGLD3D function: wglCreateContext"));
   EXPECT_EQ(wglSwapIntervalEXT(1), 0);
   EXPECT_TRUE(console.saw("Could not load this WGLEXT function: wglSwapIntervalEXT"));
   EXPECT_EQ(wglSwapBuffers(nullptr), 0);
   EXPECT_TRUE(console.saw("Could not load this WGL function: wglSwapBuffers"));
}

TEST(GLEntryPoints, LoadBindsEveryFunctionWithoutMissingLines)
{
   ConsoleCapture console;
   ASSERT_TRUE(OpenGLBinding::loadLibraries("libGL.so.1", "libGLU.so.1"));
   EXPECT_FALSE(sawPrefix(" Missing"));
   EXPECT_NE(GLEntry::called_glClear, GLEntry::loaded_glGetError == nullptr ? nullptr : nullptr);
   EXPECT_EQ(GLEntry::called_glClear, GLEntry::loaded_glClear);

   // A second load with both libraries loaded keeps the called pointers as they are.
   auto saved = GLEntry::called_glDrawArrays;
   // Null serves as a marker: a load that bound the table again would overwrite it, and the check
   // after the load would find a real address.
   GLEntry::called_glDrawArrays = nullptr;
   EXPECT_TRUE(OpenGLBinding::loadLibraries("libGL.so.1", "libGLU.so.1"));
   EXPECT_EQ(GLEntry::called_glDrawArrays, nullptr);
   // Put back so that no later call goes through the null pointer.
   GLEntry::called_glDrawArrays = saved;

   OpenGLBinding::unloadLibraries();
   // The capture is emptied after the unload, so the line checked next must come from this glClear
   // call.
   console.clear();
   glClear(GL_COLOR_BUFFER_BIT);
   EXPECT_TRUE(console.saw("Could not load this GL function: glClear"));
}

TEST(GLEntryPoints, ContextFunctionsBindUnderTheLibrarysPrefix)
{
   ConsoleCapture console;
   // A library whose name holds "d3d" binds the context functions as wd3d...,
   // which this platform does not have.
   OpenGLBinding::bindWGL([](const char*) -> void* { return nullptr; }, "wd3d");
   // The prefix takes the place of "wgl" in the context functions' names, while wglSwapBuffers is
   // looked up under its own name whatever the prefix. The lookup above answers null each time, so
   // both are reported as missing.
   EXPECT_TRUE(console.saw(" Missing WGL function 'wd3dCreateContext'"));
   EXPECT_TRUE(console.saw(" Missing WGL function 'wglSwapBuffers'"));
   // The table was just bound from a lookup that found nothing; the stubs go back in so later
   // tests can call these functions.
   OpenGLBinding::resetWGLStubs();
}

TEST(GLEntryPoints, MissingLibraryFailsTheLoad)
{
   ConsoleCapture console;
   EXPECT_FALSE(OpenGLBinding::loadLibraries("libNoSuchGL.so.1", "libGLU.so.1"));
   EXPECT_TRUE(sawPrefix("OpenGLBinding::loadLibraries - could not load libNoSuchGL.so.1"));
   OpenGLBinding::unloadLibraries();
}

TEST(GLEntryPoints, AFailedGLULeavesTheGLLibraryOpenAndTheNextLoadBindsIt)
{
   ConsoleCapture console;
   OpenGLBinding::unloadLibraries();
   EXPECT_FALSE(OpenGLBinding::loadLibraries("libGL.so.1", "libNoSuchGLU.so.1"));
   EXPECT_TRUE(sawPrefix("OpenGLBinding::loadLibraries - could not load libNoSuchGLU.so.1"));
   // True with the GL library alone open, so it does not tell whether the table has been bound.
   EXPECT_TRUE(OpenGLBinding::isLoaded());
   // The address taken straight from the open library is the reference: the table must differ from
   // it after the half-finished load and equal it after the complete one.
   void* libraryClear = Platform::glLibrarySymbol("glClear");
   ASSERT_NE(libraryClear, nullptr);
   EXPECT_NE(reinterpret_cast<void*>(GLEntry::called_glClear), libraryClear);

   // Only the GLU library is still missing: this load opens it and binds the table.
   ASSERT_TRUE(OpenGLBinding::loadLibraries("libGL.so.1", "libGLU.so.1"));
   EXPECT_EQ(reinterpret_cast<void*>(GLEntry::called_glClear), libraryClear);
   OpenGLBinding::unloadLibraries();
   EXPECT_FALSE(OpenGLBinding::isLoaded());
}

TEST_F(DisplayTest, StartVideoOpensTheOpenGLDeviceAndClearsThroughTheTable)
{
   ASSERT_TRUE(DisplayStartup::startVideo(800, 600, "Display test"));
   EXPECT_TRUE(console.saw("Video Init:"));
   EXPECT_TRUE(console.saw("   Accelerated OpenGL display device detected."));
   EXPECT_TRUE(console.saw("   Accelerated D3D device not detected."));
   EXPECT_TRUE(console.saw("   Voodoo 2 display device not detected."));
   EXPECT_TRUE(console.saw("OpenGL Init: Enabled Extensions"));
   EXPECT_TRUE(sawPrefix("Max Texture Size reported as: "));
   EXPECT_STREQ(Con::getVariable("$pref::Video::displayDevice"), "OpenGL");
   // An empty windowed mode preference opens 800 x 600 with the desktop depth.
   EXPECT_STREQ(Con::getVariable("$pref::Video::windowedRes"), "800 600 32");
   Resolution mode = Video::getResolution();
   EXPECT_EQ(mode.w, 800);
   EXPECT_EQ(mode.h, 600);
   EXPECT_FALSE(Video::isFullScreen());

   glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
   glClear(GL_COLOR_BUFFER_BIT);
   U8 pixel[4] = {0, 0, 0, 0};
   // The pixel is read before swapBuffers, since the back buffer's content is undefined after a
   // swap. The clear to 1, 0, 0 must come back as 255, 0, 0.
   glReadBuffer(GL_BACK);
   glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
   EXPECT_EQ(glGetError(), GL_NO_ERROR);
   EXPECT_EQ(pixel[0], 255);
   EXPECT_EQ(pixel[1], 0);
   EXPECT_EQ(pixel[2], 0);

   const char* info = Video::getDriverInfo();
   EXPECT_NE(std::strchr(info, '\t'), nullptr);
   Video::swapBuffers();
}

TEST_F(DisplayTest, VerticalSyncSwitchesThroughTheWindowLayer)
{
   ASSERT_TRUE(DisplayStartup::startVideo(800, 600, "Vertical sync"));
   ASSERT_TRUE(Platform::hasSwapControl());
   EXPECT_STREQ(Con::getVariable("$SwapIntervalSupported"), "1");
   EXPECT_TRUE(console.saw("  WGL_EXT_swap_control"));
   EXPECT_TRUE(Video::setVerticalSync(false));
   // Asks the driver for the interval in force, so the check covers what reached the window layer
   // and not just the return value of setVerticalSync.
   EXPECT_EQ(wglGetSwapIntervalEXT(), 0);
   EXPECT_TRUE(Video::setVerticalSync(true));
   EXPECT_EQ(wglGetSwapIntervalEXT(), 1);
   Platform::terminateWindowing();
   EXPECT_FALSE(Platform::hasSwapControl());
}

TEST_F(DisplayTest, NoGLLibraryLeavesTheEngineHeadless)
{
   // The names outlive this test, so they must be set before startVideo and put back at the end,
   // or later tests could not open the display. The checks between are EXPECTs, which do not
   // return early, so the last line is reached even when one fails.
   OpenGLDevice::setLibraryNames("libNoSuchGL.so.1", "libGLU.so.1");
   EXPECT_FALSE(DisplayStartup::startVideo(800, 600, "No GL"));
   EXPECT_TRUE(console.saw("   Accelerated OpenGL display device not detected."));
   EXPECT_TRUE(sawPrefix("OpenGLDevice::create - no OpenGL library (libNoSuchGL.so.1)"));
   EXPECT_EQ(Video::getDevice(), nullptr);
   EXPECT_FALSE(Platform::hasGameWindow());
   OpenGLDevice::setLibraryNames("libGL.so.1", "libGLU.so.1");
}

TEST_F(DisplayTest, NoDisplayMeansNoWindowUnlessADriverIsChosen)
{
   // Without a display SDL would fall back to its off-screen driver; only a
   // driver chosen on purpose may give a window nobody sees.
   struct Case
   {
      // In the three variable fields null and "" are different cases: null removes the variable,
      // "" sets it to an empty value. The first two rows expect the same message for both.
      const char* driver;   ///< SDL_VIDEODRIVER, null for unset
      const char* x11;      ///< DISPLAY
      const char* wayland;  ///< WAYLAND_DISPLAY
      bool window;
      const char* why;      ///< the reason in the message when there is no window
   };
   const Case cases[] = {
      {nullptr, nullptr, nullptr, false, "(neither DISPLAY nor WAYLAND_DISPLAY is set)"},
      {"", "", "", false, "(neither DISPLAY nor WAYLAND_DISPLAY is set)"},
      // A display that names no server: SDL would settle for off-screen.
      {nullptr, ":4711", nullptr, false, "("},
      {"offscreen", nullptr, nullptr, true, nullptr},
   };
   // The order must match that of the values array in the loop below, since both are indexed by
   // the same i.
   const char* names[3] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
   std::string saved[3];
   // Kept beside the saved text because an empty string alone cannot tell an unset variable from
   // one set to "".
   bool had[3];
   for (int i = 0; i < 3; i++)
   {
      const char* value = std::getenv(names[i]);
      had[i] = value != nullptr;
      // Copied into a string at once, since the pointer from getenv may become invalid when setenv
      // or unsetenv changes the variable.
      saved[i] = value ? value : "";
   }
   for (const Case& c : cases)
   {
      SCOPED_TRACE(std::string(c.driver ? c.driver : "-") + " " + (c.x11 ? c.x11 : "-"));
      const char* values[3] = {c.driver, c.x11, c.wayland};
      for (int i = 0; i < 3; i++)
         values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
      // Without this, a message left by the previous case could satisfy the prefix check of this
      // one.
      console.clear();
      EXPECT_EQ(DisplayStartup::startVideo(800, 600, "Display choice"), c.window);
      EXPECT_EQ(Platform::hasGameWindow(), c.window);
      if (c.why)
      {
         std::string message = std::string("Video Init: no display is available ") + c.why;
         EXPECT_TRUE(sawPrefix(message)) << message;
      }
      // Each case must start without a window, or hasGameWindow could answer for the case before
      // it.
      Platform::terminateWindowing();
   }
   // Restores the environment for the tests that follow; the loop above uses EXPECT and not
   // ASSERT, so a failed case still gets here.
   for (int i = 0; i < 3; i++)
      had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
}
