// videoPrefsTest.cpp -- the $pref::Video globals and the video layer share one value; a new device resets the canvas;
// the nearest listed mode of any request.
#include "platform/platformVideo.h"
#include "platform/videoPrefs.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

namespace
{
   class FakeDevice : public DisplayDevice
   {
   public:
      FakeDevice() { mDeviceName = "Fake"; }
      void initDevice() override {}
      bool activate(U32 width, U32 height, U32 bpp, bool fullScreen) override
      {
         Video::setCurrentMode(Resolution(S32(width), S32(height), S32(bpp)), fullScreen);
         return true;
      }
      void shutdown() override {}
      bool setScreenMode(U32, U32, U32, bool, bool, bool) override { return true; }
      void swapBuffers() override {}
      const char* getDriverInfo() override { return ""; }
      bool getGammaCorrection(F32&) override { return false; }
      bool setGammaCorrection(F32) override { return false; }
      bool setVerticalSync(bool) override { return false; }

      void setModes(std::initializer_list<Resolution> modes) { mResolutionList = modes; }
   };
}

TEST(VideoPrefs, ScriptGlobalsAndTheVideoLayerShareOneValue)
{
   GameFolder game;
   FakeDevice* device = new FakeDevice;
   device->setModes({Resolution(640, 480, 16), Resolution(800, 600, 32), Resolution(1280, 1024, 32)});
   Video::installDevice(device);

   // Set by script, read by the engine; the global reads back as written.
   game.eval("$pref::Video::clipHigh = \"True\"; $pref::Video::only16 = \"\";");
   EXPECT_TRUE(Video::prefFlag(Video::prefs().clipHigh));
   EXPECT_FALSE(Video::prefFlag(Video::prefs().only16));
   EXPECT_TRUE(Video::prefFlag(Video::prefs().only16, true));   // unset: the fallback
   EXPECT_EQ(game.eval("return $pref::Video::clipHigh;"), "True");
   EXPECT_EQ(game.eval("return getResolutionList(\"Fake\");"), "640 480 16\t800 600 32");

   // Set by the engine, read by script; a device that came up resets the canvas.
   game.eval("$resets = 0; function resetCanvas() { $resets++; }");
   EXPECT_TRUE(Video::setDevice("Fake", 640, 480, 16, false));
   EXPECT_EQ(game.eval("return $pref::Video::appliedPref SPC $resets;"), "1 1");

   Video::destroy();
   game.eval("$pref::Video::clipHigh = \"\"; $pref::Video::appliedPref = \"\";");
}

TEST(VideoModes, NearestModeOfARequestAtTheIntLimits)
{
   // Scripts may ask for any size up to the int limits: the distances to the
   // listed modes must not overflow on the way to the nearest one.
   FakeDevice device;
   device.setModes({Resolution(640, 480, 16), Resolution(800, 600, 32), Resolution(1280, 1024, 32)});
   const S32 most = 2147483647, least = -2147483647 - 1;
   EXPECT_EQ(device.nearestMode(Resolution(most, most, most), true), Resolution(1280, 1024, 32));
   EXPECT_EQ(device.nearestMode(Resolution(least, least, least), true), Resolution(640, 480, 16));
}

TEST(VideoPrefs, ExportListsOnlyThePrefsThatWereSet)
{
   // Like globals a game never set, the engine-held prefs stay out of an
   // exported preferences file until they hold a value.
   GameFolder game;
   game.eval("$pref::Video::only16 = \"\"; $pref::Video::clipHigh = \"\"; $FP::DisableAsserts = \"\";");
   game.eval("$pref::Video::clipHigh = \"1\";");
   game.clear();
   game.eval("export(\"$pref::Video::*\"); export(\"$FP::*\");");
   EXPECT_EQ(game.lines(), std::vector<std::string>{"$pref::Video::clipHigh = \"1\";"});
   game.eval("$pref::Video::clipHigh = \"\";");
}
