// platformGlobalsTest.cpp -- the settings the platform layer keeps and their script globals are one value.
#include "platform/net.h"
#include "platform/platformInput.h"
#include "platform/platformLifecycle.h"
#include "platform/videoPrefs.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

// Checks that a platform setting and its script global are one value by writing on one side and
// reading on the other. Scripts run through GameFolder::eval, while the C++ side works on the
// setting itself. The settings outlive a test, so each test restores or resets values it changed.
TEST(PlatformGlobals, EngineAndScriptsShareEachValue)
{
   GameFolder game;
   struct Case
   {
      const char* global;
      // A reference, so writes through the table reach the live setting.
      StringTableEntry& value;
   };
   const Case cases[] = {
      {"$platform", Platform::scriptPlatformName()},
      {"$Pref::Net::BindAddress", netBindAddressSetting()},
      {"$enableDirectInput", Platform::inputSettings().enableDirectInput},
      {"$DisableSystemProfiling", Video::renderPrefs().disableSystemProfiling},
      {"$pref::Interior::lockArrays", Video::renderPrefs().interiorLockArrays},
      {"$pref::TS::skipFirstFog", Video::renderPrefs().skipFirstFog},
      {"$SwapIntervalSupported", Video::renderPrefs().swapIntervalSupported},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.global);
      StringTableEntry kept = c.value;
      Video::setPrefText(c.value, "");
      EXPECT_EQ(game.eval(std::string("return ") + c.global + ";"), "");
      Video::setPrefFlag(c.value, true);
      EXPECT_EQ(game.eval(std::string("return ") + c.global + ";"), "1");
      game.eval(std::string(c.global) + " = \"Word\";");
      EXPECT_STREQ(c.value, "Word");
      c.value = kept;
   }
}

TEST(PlatformGlobals, UnsetSettingsStayOutOfExport)
{
   GameFolder game;
   // Empty text counts as unset and is left out of the export, whereas a false flag is stored as
   // "0" and is written.
   Video::setPrefText(Video::renderPrefs().noEnvColor, "");
   Video::setPrefFlag(Video::renderPrefs().allowTexGen, false);
   game.clear();
   game.eval("export(\"$pref::OpenGL::*\");");
   EXPECT_EQ(game.lines(), std::vector<std::string>{"$pref::OpenGL::allowTexGen = \"0\";"});
   Video::setPrefText(Video::renderPrefs().allowTexGen, "");
}

TEST(PlatformGlobals, InputFlagsBecomeGlobalsOnceTheInputLayerPublishesThem)
{
   GameFolder game;
   // Holds only while nothing in this process has published the input settings yet.
   EXPECT_EQ(game.eval("return $pref::Input::MouseEnabled;"), "");
   Platform::publishInputSettings();
   EXPECT_EQ(game.eval("return $pref::Input::KeyboardEnabled SPC $pref::Input::MouseEnabled;"), "1 0");
   // Publishing links the global to the flag, so a script assignment changes the C++ value too.
   game.eval("$pref::Input::MouseEnabled = true;");
   EXPECT_TRUE(Platform::inputSettings().mouseEnabled);
   Platform::inputSettings().mouseEnabled = false;
}
