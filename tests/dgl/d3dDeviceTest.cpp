// d3dDeviceTest.cpp -- the Direct3D wrapper device: its probe, mode choice, lost-device swaps and profile defaults; activation over a stand-in library.
#include "../console/consoleCapture.h"

#include "dgl/gl/d3dDevice.h"
#include "dgl/gl/displayStartup.h"
#include "dgl/gl/glEntryPoints.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
   /// The mode list and desktop of the mode-choice cases.
   void fillModes(D3DDevice& device)
   {
      // This is the device's own list, emptied first so that each case chooses among exactly these
      // five modes.
      std::vector<Resolution>& modes = device.getResolutions();
      modes.clear();
      for (Resolution mode : {Resolution(640, 480, 16), Resolution(640, 480, 32), Resolution(800, 600, 32),
                              Resolution(1024, 768, 32), Resolution(1280, 1024, 32)})
         modes.push_back(mode);
   }

   // The entry points are plain function pointers and cannot carry state, so answers and call
   // counts live in globals that the test sets and reads.
   S32 gSwapAnswer = 0;
   S32 gLostAnswer = 0;
   U32 gSwaps = 0;
   U32 gCopies = 0;
   // The device reads the answer as a loss report: 0 means the swap went well, nonzero that the
   // Direct3D device is gone.
   WGLBool fakeSwap(GLDeviceContext)
   {
      ++gSwaps;
      return gSwapAnswer;
   }
   // The device polls a lost wrapper through this call with null contexts and an empty mask.
   // Nonzero means still lost, 0 means it is back.
   WGLBool fakeCopyContext(GLRenderContext source, GLRenderContext destination, GLuint mask)
   {
      ++gCopies;
      EXPECT_EQ(source, nullptr);
      EXPECT_EQ(destination, nullptr);
      EXPECT_EQ(mask, 0u);
      return gLostAnswer;
   }
}

TEST(D3DDevice, WithoutTheWrapperLibrariesTheProbeFindsNothingQuietly)
{
   ConsoleCapture console;
   // Without a display nothing is probed; with one, the wrapper's absence
   // (the normal case on this platform) is not an error.
   EXPECT_EQ(D3DDevice::create(), nullptr);
   EXPECT_STREQ(D3DDevice::glLibraryName(), "libopengl2d3d.so");
   EXPECT_STREQ(D3DDevice::gluLibraryName(), "libglu2d3d.so");

   // Built directly, without a probe or a window, so these answers must not depend on a display.
   D3DDevice device(true);
   EXPECT_STREQ(device.getName(), "D3D");
   EXPECT_TRUE(device.isFullScreenOnly());
   EXPECT_TRUE(device.setGammaCorrection(1.5f));
   // Vertical sync is refused while gamma is accepted, so callers cannot treat the two settings
   // alike.
   EXPECT_FALSE(device.setVerticalSync(true));
   for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
      EXPECT_NE(line.level, 2) << line.text;
}

TEST(D3DDevice, ScreenModeRequestsEndInAListedOrDesktopMode)
{
   // The full-screen flag is both input and output of chooseMode, hence two columns for it. A null
   // warning means that the console must stay empty.
   struct Case
   {
      const char* what;
      bool fullScreenOnly, sixteenBit;
      U32 w, h, bpp;
      bool fullScreen;
      bool ok;
      Resolution mode;
      bool fullScreenAfter;
      const char* warning;
   };
   const Resolution desktop(1280, 1024, 32);
   const Point2I workArea(1280, 984);
   // A window must be smaller than the desktop: 1280x1024 falls back to 1024x768, while 900x700 is
   // accepted without being listed. Windows take the display's depth, so a request for 16 bits
   // becomes 32. Full screen ends in a listed mode: 1000x740 becomes 1024x768, and 1600x1200 drops
   // to 640x480x16.
   const Case cases[] = {
      {"window of the desktop's size", false, false, 1280, 1024, 32, false, true, Resolution(1024, 768, 32), false,
       "D3DDevice::setScreenMode -- can't switch to resolution larger than desktop in windowed mode!"},
      {"window below the desktop", false, false, 900, 700, 16, false, true, Resolution(900, 700, 32), false, nullptr},
      {"window on a 16-bit only display", false, true, 800, 600, 32, false, true, Resolution(800, 600, 16), false,
       nullptr},
      {"full screen, depth not listed", false, false, 800, 600, 16, true, true, Resolution(800, 600, 32), true, nullptr},
      {"full screen, listed", false, false, 640, 480, 16, true, true, Resolution(640, 480, 16), true, nullptr},
      {"full screen beyond the work area", false, false, 1600, 1200, 32, true, true, Resolution(640, 480, 16), true,
       nullptr},
      {"full screen, near a listed mode", false, false, 1000, 740, 32, true, true, Resolution(1024, 768, 32), true,
       nullptr},
      {"full-screen-only device asked for a window", true, false, 800, 600, 32, false, true,
       Resolution(800, 600, 32), true,
       "D3DDevice::setScreenMode - device or desktop color depth does not allow windowed mode!"},
      {"too small", false, false, 320, 200, 32, true, false, Resolution(), true,
       "D3DDevice::setScreenMode -- can't go smaller than 640x480!"},
   };
   for (const Case& c : cases)
   {
      // Each case gets a new capture and a new device, so a warning from one case cannot satisfy
      // or spoil the next.
      ConsoleCapture console;
      D3DDevice device(c.fullScreenOnly);
      fillModes(device);
      // A copy, because chooseMode may overwrite it, as it does when a full-screen-only device is
      // asked for a window.
      bool fullScreen = c.fullScreen;
      Resolution mode;
      EXPECT_EQ(device.chooseMode(c.sixteenBit, desktop, workArea, c.w, c.h, c.bpp, fullScreen, mode), c.ok)
         << c.what;
      // For a refused request only the return value and the warning are checked; the mode and the
      // flag in that row mean nothing.
      if (c.ok)
      {
         EXPECT_EQ(mode, c.mode) << c.what << ": " << mode.w << " " << mode.h << " " << mode.bpp;
         EXPECT_EQ(fullScreen, c.fullScreenAfter) << c.what;
      }
      if (c.warning)
         EXPECT_TRUE(console.saw(c.warning)) << c.what;
      else
         EXPECT_TRUE(ConsoleCapture::lines().empty()) << c.what;
   }
}

TEST(D3DDevice, ALostDeviceStopsSwapsUntilTheWrapperReportsItBack)
{
   ConsoleCapture console;
   // The script functions append their names to one variable, so its text proves the order of the
   // calls and not just that they happened.
   Con::evaluate("function detachMenuBars() { $menuTrace = $menuTrace @ \"detach \"; }"
                 "function attachMenuBars() { $menuTrace = $menuTrace @ \"attach\"; }",
                 false, "d3d.cs");
   Con::setVariable("$menuTrace", "");
   // The device calls through this table, so swapping the pointers puts the fakes under it without
   // a window or a context.
   GLEntry::called_wglSwapBuffers = &fakeSwap;
   GLEntry::called_wglCopyContext = &fakeCopyContext;
   gSwaps = gCopies = 0;

   D3DDevice device(false);
   // The lost flag belongs to the class, not to one device, so it is set to a known state before
   // the first swap.
   D3DDevice::setDeviceLost(false);
   gSwapAnswer = 0;
   device.swapBuffers();
   EXPECT_FALSE(D3DDevice::isDeviceLost());

   gSwapAnswer = 1;   // the wrapper lost its Direct3D device during this swap
   device.swapBuffers();
   EXPECT_TRUE(D3DDevice::isDeviceLost());
   // The loss is learned from the swap's own answer, so that swap has already been counted.
   EXPECT_EQ(gSwaps, 2u);

   gLostAnswer = 1;   // still lost: nothing is swapped or rebuilt
   device.swapBuffers();
   // While the flag is set, swapBuffers asks the wrapper once per call and does not reach the
   // swap: swaps stay at 2 and the question is counted once.
   EXPECT_EQ(gSwaps, 2u);
   EXPECT_EQ(gCopies, 1u);
   EXPECT_STREQ(Con::getVariable("$menuTrace"), "");

   gLostAnswer = 0;   // back: the display is rebuilt between the menu-bar calls
   device.swapBuffers();
   EXPECT_FALSE(D3DDevice::isDeviceLost());
   // The call that finds the device back spends itself on the rebuild; swapping starts again with
   // the next call.
   EXPECT_EQ(gSwaps, 2u);
   EXPECT_STREQ(Con::getVariable("$menuTrace"), "detach attach");

   gSwapAnswer = 0;
   device.swapBuffers();
   EXPECT_EQ(gSwaps, 3u);

   // The loaded pointers go back, or later tests in this process would run into the fakes.
   GLEntry::called_wglSwapBuffers = GLEntry::loaded_wglSwapBuffers;
   GLEntry::called_wglCopyContext = GLEntry::loaded_wglCopyContext;
}

TEST(D3DDevice, ProfileDefaultsApplyOncePerVendorAndRenderer)
{
   ConsoleCapture console;
   Con::setVariable("$DisableSystemProfiling", "0");
   // A stored pair unlike the one passed below is what makes the defaults apply; the two settings
   // after it start at 0 so that a change shows.
   Con::setVariable("$pref::Video::profiledVendor", "Old Vendor");
   Con::setVariable("$pref::Video::profiledRenderer", "Old Renderer");
   Con::setVariable("$pref::OpenGL::noEnvColor", "0");
   Con::setVariable("$pref::Video::safeModeOn", "0");

   EXPECT_TRUE(D3DDevice::applyProfileDefaults("Wrapper Inc.", "D3D HAL"));
   EXPECT_TRUE(Con::getBoolVariable("$pref::OpenGL::noEnvColor"));
   EXPECT_TRUE(Con::getBoolVariable("$pref::Video::safeModeOn"));
   EXPECT_TRUE(Con::getBoolVariable("$pref::Interior::lockArrays"));
   // The second argument is the fallback for an unset variable. With true as fallback, false can
   // only come from a value the defaults wrote.
   EXPECT_FALSE(Con::getBoolVariable("$pref::OpenGL::disableEXTFogCoord", true));
   EXPECT_STREQ(Con::getVariable("$pref::Video::profiledVendor"), "Wrapper Inc.");
   EXPECT_STREQ(Con::getVariable("$pref::Video::profiledRenderer"), "D3D HAL");

   // The scripts change a setting; the same card again leaves it alone.
   Con::setVariable("$pref::OpenGL::noEnvColor", "0");
   // The names stored by the first call match now, so the result is false and the user's setting
   // survives.
   EXPECT_FALSE(D3DDevice::applyProfileDefaults("Wrapper Inc.", "D3D HAL"));
   EXPECT_FALSE(Con::getBoolVariable("$pref::OpenGL::noEnvColor"));

   Con::setVariable("$DisableSystemProfiling", "1");
   // The switch wins even over an unknown card, and the stored names stay as they were, so the
   // card still counts as new once profiling is allowed again.
   EXPECT_FALSE(D3DDevice::applyProfileDefaults("Another", "Card"));
   EXPECT_STREQ(Con::getVariable("$pref::Video::profiledVendor"), "Wrapper Inc.");
   // The activation test below expects the defaults to apply, which this variable would prevent if
   // left at 1.
   Con::setVariable("$DisableSystemProfiling", "0");
}

// ---- On a display, with the system GL standing in for the wrapper ------------------------

namespace
{
   class D3DDisplayTest : public ::testing::Test
   {
   protected:
      ConsoleCapture console;
      void TearDown() override
      {
         // Printed while the capture member is still alive, and before the shutdown below can add
         // lines of its own.
         if (HasFailure())
            for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
               std::printf("console: %s\n", line.text.c_str());
         // Windowing ends before the libraries are unloaded, since closing the window and its
         // context still needs their code.
         Platform::terminateWindowing();
         OpenGLBinding::unloadLibraries();
         // The names are shared by the whole class; without this a later probe would find the
         // system GL instead of no wrapper.
         D3DDevice::setLibraryNames("libopengl2d3d.so", "libglu2d3d.so");
      }
   };
}

TEST_F(D3DDisplayTest, WithoutTheWrapperOnlyTheOtherDevicesAreInstalled)
{
   ASSERT_TRUE(DisplayStartup::startVideo(800, 600, "D3D test"));
   EXPECT_TRUE(console.saw("   Accelerated D3D device not detected."));
   EXPECT_EQ(Video::findDevice("D3D"), nullptr);
   // With the preference on, the refusal below can only come from the device not being installed.
   Con::setVariable("$pref::Video::allowD3D", "1");
   EXPECT_FALSE(Video::setDevice("D3D", 800, 600, 32, false));
   EXPECT_TRUE(console.saw("\"D3D\" display device not found!"));
}

TEST_F(D3DDisplayTest, AStandInLibraryIsProbedActivatedAndDrawsThroughTheTable)
{
   // The system GL offers the same entry points the wrapper would: the
   // device's probe, activation and screen modes run over it.
   D3DDevice::setLibraryNames("libGL.so.1", "libGLU.so.1");
   // Startup goes to OpenGL on purpose: the D3D device is then only installed, and its activation
   // can be watched on its own further down.
   Con::setVariable("$pref::Video::displayDevice", "OpenGL");
   Con::setVariable("$pref::Video::windowedRes", "800 600 32");
   Con::setVariable("$pref::Video::fullScreen", "0");
   Con::setVariable("$pref::Video::allowD3D", "1");
   Con::setVariable("$pref::Video::allowOpenGL", "1");
   Con::setVariable("$pref::Video::preferOpenGL", "1");
   ASSERT_TRUE(DisplayStartup::startVideo(800, 600, "D3D test"));
   EXPECT_TRUE(console.saw("   Accelerated D3D device detected."));
   DisplayDevice* device = Video::findDevice("D3D");
   ASSERT_NE(device, nullptr);
   EXPECT_FALSE(device->isFullScreenOnly());

   Con::setVariable("$pref::Video::profiledVendor", "");
   // Dropping the startup output makes sure that the messages checked below come from this
   // activation.
   console.clear();
   ASSERT_TRUE(Video::setDevice("D3D", 800, 600, 32, false));
   EXPECT_EQ(Video::getDevice(), device);
   EXPECT_TRUE(console.saw("Setting screen mode to 800x600x32 (w)..."));
   EXPECT_TRUE(console.saw("Creating a new window..."));
   EXPECT_TRUE(console.saw("Making the new rendering context current..."));
   EXPECT_TRUE(console.saw("OpenGL driver information:"));
   EXPECT_STREQ(Con::getVariable("$pref::Video::displayDevice"), "D3D");
   EXPECT_STREQ(Con::getVariable("$pref::Video::windowedRes"), "800 600 32");
   // True is the fallback here and in the next check, so both variables must really have been set
   // to false.
   EXPECT_FALSE(Con::getBoolVariable("$pref::OpenGL::allowTexGen", true));
   EXPECT_FALSE(Con::getBoolVariable("$SwapIntervalSupported", true));
   EXPECT_TRUE(Con::getBoolVariable("$pref::OpenGL::noEnvColor"));   // a new card: the Direct3D defaults

   // The same mode again without a forced reset changes nothing.
   console.clear();
   // The last argument is the forced reset. Without it, a request for the current mode reports
   // success but builds nothing, which the missing console line shows.
   EXPECT_TRUE(device->setScreenMode(800, 600, 32, false, false, false));
   EXPECT_FALSE(console.saw("Setting screen mode to 800x600x32 (w)..."));

   glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
   glClear(GL_COLOR_BUFFER_BIT);
   U8 pixel[4] = {0, 0, 0, 0};
   // Nothing has been swapped since the clear, so the blue is still in the back buffer and has to
   // be read from there.
   glReadBuffer(GL_BACK);
   glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
   // Checked before the pixel, so a failed read shows up as a GL error and not only as a wrong
   // colour.
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
   EXPECT_EQ(pixel[2], 255);
   EXPECT_EQ(pixel[0], 0);
}
