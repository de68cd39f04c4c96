// sdlLibraryTest.cpp -- SDL opened on first use: a missing or foreign library is refused with a message, headless work never opens it.
#include "../console/consoleCapture.h"

#include "platform/platformTime.h"
#include "platform/platformWindow.h"
#include "platformSDL/sdlLibrary.h"

#include <gtest/gtest.h>

#include <string>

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
