// sdlLibraryTest.cpp -- SDL opened on first use: a missing or foreign library is refused with a message, headless work never opens it.
#include "../console/consoleCapture.h"

#include "platform/platformInput.h"
#include "platform/platformTime.h"
#include "platform/platformWindow.h"
#include "platformSDL/sdlLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   bool printedLineWith(const std::string& part)
   {
      for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
         if (line.level == Con::LevelError && line.text.find(part) != std::string::npos)
            return true;
      return false;
   }
}

TEST(SDLLibrary, MissingOrForeignLibraryIsRefusedWithAMessage)
{
   ConsoleCapture console;
   bool wasLoaded = gSDLLibrary.isLoaded();

   EXPECT_FALSE(gSDLLibrary.open("libOmbrastelNoSuchSDL.so.0"));
   EXPECT_TRUE(printedLineWith("SDL could not be loaded (libOmbrastelNoSuchSDL.so.0"));

   // A real library without SDL's functions is closed again, the table untouched.
   console.clear();
   EXPECT_FALSE(gSDLLibrary.open("libz.so.1"));
   EXPECT_TRUE(printedLineWith("SDL could not be loaded: libz.so.1 has no SDL_CaptureMouse."));
   EXPECT_EQ(gSDLLibrary.isLoaded(), wasLoaded);
}

TEST(SDLLibrary, HeadlessScriptsNeverOpenIt)
{
   // ctest runs every test in a process of its own; a whole-executable run
   // may have opened SDL in an earlier test.
   if (gSDLLibrary.isLoaded())
      GTEST_SKIP() << "an earlier test of this process opened SDL";
   ConsoleCapture console;
   Con::evaluate("echo(\"headless\"); setClipboard(\"text\"); getClipboard(); getDesktopResolution();"
                 "inputPushCursor(\"ibeam\"); inputPopCursor(); minimizeWindow(); isJoystickDetected();");
   Platform::frameStep();
   Platform::waitForInputOrTimeout(1);
   EXPECT_TRUE(console.saw("headless"));
   EXPECT_FALSE(gSDLLibrary.isLoaded());
}

TEST(SDLLibrary, AvailabilityIsTheFileUntilAnOpeningFailed)
{
   ConsoleCapture console;
   const char* const names[] = {"SDL_CaptureMouse"};
   auto bind = [](void* const*) {};

   // A missing file is opened at once, which prints the failure.
   LazyLibrary missing("libOmbrastelNoSuchSDL.so.0", "SDL", "nothing", "", names, 1, bind);
   EXPECT_FALSE(missing.isAvailable());
   EXPECT_TRUE(printedLineWith("SDL could not be loaded (libOmbrastelNoSuchSDL.so.0"));

   // A file the loader finds is available without being opened, until an
   // opening fails.
   console.clear();
   LazyLibrary foreign("libz.so.1", "SDL", "nothing", "", names, 1, bind);
   EXPECT_TRUE(foreign.isAvailable());
   EXPECT_FALSE(foreign.isLoaded());
   EXPECT_EQ(console.count(), 0u);
   EXPECT_FALSE(foreign.load());
   EXPECT_FALSE(foreign.isAvailable());
}

TEST(SDLLibrary, TheInputManagerOpensItOnTheFirstQuestionAboutDevices)
{
   if (gSDLLibrary.isLoaded())
      GTEST_SKIP() << "an earlier test of this process opened SDL";
   ConsoleCapture console;
   Platform::initInputDevices();
   std::vector<std::string> printed;
   for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
      printed.push_back(line.text);
   EXPECT_EQ(printed, (std::vector<std::string>{"Input Init:", "   DirectInput enabled.", ""}));
   Con::evaluate("echoInputState();");
   EXPECT_TRUE(console.saw("DirectInput is enabled but inactive."));
   EXPECT_FALSE(gSDLLibrary.isLoaded());

   // The devices are enumerated when first asked for; the answer is SDL's.
   EXPECT_STREQ(Con::evaluate("return isJoystickDetected();"), "0");
   EXPECT_TRUE(gSDLLibrary.isLoaded());
   EXPECT_EQ(Platform::inputDeviceCount(), 0u);
   Platform::destroyInputDevices();
}
