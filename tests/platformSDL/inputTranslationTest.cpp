// inputTranslationTest.cpp -- key tables, window input posts and the display start-up's text and pixel-format rules.
#include "../console/consoleCapture.h"

#include "platform/gameInterface.h"
#include "platform/glWindowSystem.h"
#include "platform/inputCodes.h"
#include "platform/platformInput.h"
#include "platform/platformVideo.h"
#include "platformSDL/sdlPlatformState.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
   // Keeps a copy of each input event passed to onInput, in delivery order, so a test can index
   // them once dispatchQueuedEvents has returned.
   class RecordingGame : public GameInterface
   {
   public:
      std::vector<InputEvent> events;
      void onInput(const InputEvent* event) override { events.push_back(*event); }
   };
}

TEST(KeyTables, NamesCodesAndTheUsLayout)
{
   // A name need not survive the trip through its code: "Enter" finds KEY_RETURN, but looking up
   // KEY_RETURN must give "return".
   EXPECT_EQ(Platform::findKeyName("Enter")->code, U32(KEY_RETURN));
   EXPECT_STREQ(Platform::findKeyCode(KEY_RETURN)->name, "return");
   EXPECT_STREQ(Platform::findKeyCode(KEY_ALT)->name, "alt");
   EXPECT_EQ(Platform::scanCodeToKeyCode(30), U32(KEY_A));
   // 0 is the answer for a key without a scan code, so callers can't treat it as a real one.
   EXPECT_EQ(Platform::keyCodeToScanCode(KEY_HELP), 0u);

   // Start-up only schedules the fill; the first lookup reads the layout.
   setenv("XKB_DEFAULT_LAYOUT", "us", 1);
   // Drops a table that an earlier test may have filled; otherwise the look-ups below would answer
   // from the old layout, whatever the variable says now.
   Platform::clearCharacterTable();
   Platform::scheduleCharacterTable();
   EXPECT_EQ(Platform::keyCodeToCharacter(KEY_A, CharPlain), U16('a'));
   EXPECT_EQ(Platform::keyCodeToCharacter(KEY_A, CharShifted), U16('A'));
   // The US layout puts nothing on AltGr+A, and an empty place in the table reads as 0.
   EXPECT_EQ(Platform::keyCodeToCharacter(KEY_A, CharAltGr), 0);
   // The reverse look-up takes the shifted character too and gives only the key, not the shift
   // state.
   EXPECT_EQ(Platform::characterToKeyCode('A'), U32(KEY_A));
   EXPECT_EQ(Platform::keyCodeToCharacter(129, CharPlain), 0);

   // The French layout's circumflex key is a dead key.
   setenv("XKB_DEFAULT_LAYOUT", "fr", 1);
   // The table is already filled by now, so the changed variable has no effect until a rebuild.
   Platform::buildCharacterTable();
   // A dead key still reports its character here; isDeadKey is the separate question that tells it
   // from a key typing '^' at once.
   EXPECT_EQ(Platform::keyCodeToCharacter(KEY_LBRACKET, CharPlain), U16('^'));
   EXPECT_TRUE(Platform::isDeadKey(KEY_LBRACKET, CharPlain));
   unsetenv("XKB_DEFAULT_LAYOUT");
   // Rebuilt after the variable is gone, so later tests in this process don't inherit the French
   // table.
   Platform::buildCharacterTable();
}

TEST(WindowInput, WheelAccumulatesAndTypedCharactersMakeAndBreak)
{
   RecordingGame game;
   game.setRunning(true);
   Platform::postMouseWheelEvent(60);
   Platform::postMouseWheelEvent(60);
   Platform::postImeCharEvent(8);
   Platform::postMouseButtonEvent(InputActionMake, KEY_BUTTON0);
   game.dispatchQueuedEvents();
   // Five actions become four events: the two wheel posts of 60 merge into one of 120, character 8
   // gives a backspace make and break, and the button gives one make.
   ASSERT_EQ(game.events.size(), 4u);
   EXPECT_EQ(game.events[0].objType, SI_ZAXIS);
   EXPECT_EQ(game.events[0].value, 120.0f);
   EXPECT_EQ(game.events[1].objInst, KEY_BACKSPACE);
   EXPECT_EQ(game.events[1].action, InputActionMake);
   EXPECT_EQ(game.events[2].action, InputActionBreak);
   EXPECT_EQ(game.events[3].objInst, KEY_BUTTON0);
   EXPECT_EQ(game.events[3].value, 1.0f);
}

TEST(DisplayStartup, ModeTextsAndPixelFormatChoice)
{
   Resolution mode = Platform::parseModeText("1024x768 32");
   EXPECT_EQ(mode, Resolution(1024, 768, 32));
   EXPECT_EQ(Platform::parseModeText(""), Resolution(800, 600, 16));

   // The formats this platform's own window-system function describes.
   auto describe = reinterpret_cast<DescribePixelFormatFn>(Platform::lookUpWGLFunction("wglDescribePixelFormat"));
   // Stops here on null, because the chooser is handed this pointer to describe the formats.
   ASSERT_NE(describe, nullptr);
   PixelFormatDescriptor request;
   Platform::initPixelFormat(request, 32, 24, 8, false);
   S32 index = Platform::chooseBestPixelFormat(nullptr, request, describe);
   // Format indices count from 1, so 0 would mean that no format was chosen.
   EXPECT_GT(index, 0);
   EXPECT_EQ(request.colorBits, 32);
   EXPECT_EQ(request.depthBits, 24);
   EXPECT_EQ(request.stencilBits, 8);
   // Reuses the descriptor, so the stencil size of 8 from the first request must be overwritten
   // with 0.
   Platform::initPixelFormat(request, 16, 16, 0, false);
   Platform::chooseBestPixelFormat(nullptr, request, describe);
   EXPECT_EQ(request.colorBits, 16);
   EXPECT_EQ(request.depthBits, 16);
   EXPECT_EQ(request.stencilBits, 0);
}

TEST(DisplayStartup, HeadlessScriptsSeeNoDevice)
{
   ConsoleCapture console;
   // Script results come back as text, hence the comparisons with "" and "0" instead of false.
   EXPECT_STREQ(Con::evaluate("return getDisplayDeviceList();"), "");
   EXPECT_STREQ(Con::evaluate("return switchBitDepth();"), "0");
   EXPECT_TRUE(console.saw("Can only switch bit depth in full-screen mode!"));
   EXPECT_STREQ(Con::evaluate("return setScreenMode(0, 0, 0, false);"), "0");
   Con::evaluate("echoInputState();");
   EXPECT_TRUE(console.saw("DirectInput is not enabled."));
   EXPECT_STREQ(Con::evaluate("return getClipboard();"), "");
}
