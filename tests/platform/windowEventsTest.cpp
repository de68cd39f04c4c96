// windowEventsTest.cpp -- the window's and the display devices' events reach the game's script callbacks, or nothing.
#include "platform/windowEvents.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

TEST(WindowEvents, RaiseTheGamesCallbacksOnlyWhenItDefinesThem)
{
   GameFolder game;
   // Taken before the script functions exist and used again after they are defined, so the events
   // must look up a callback at the time of the call.
   const Platform::WindowEvents& events = Platform::windowEvents();

   // Undefined callbacks: nothing runs, and the close button is not handled.
   EXPECT_FALSE(events.closePressed());
   events.focusChanged(true);
   events.deviceRestoring();
   EXPECT_EQ(game.eval("return $seen;"), "");

   // Each function appends its own word, so the final text shows which callbacks ran and in what
   // order. The focus flag false arrives as 0.
   game.eval("$seen = \"\";"
             "function onWindowFocusChange(%a) { $seen = $seen @ \"focus\" @ %a @ \" \"; }"
             "function playBGM() { $seen = $seen @ \"bgm \"; }"
             "function onClosePressed() { $seen = $seen @ \"close \"; }"
             "function detachMenuBars() { $seen = $seen @ \"detach \"; }"
             "function attachMenuBars() { $seen = $seen @ \"attach \"; }"
             "function resetCanvas() { $seen = $seen @ \"reset \"; }");
   events.focusChanged(false);
   events.focusGained();
   // Defining the callback is enough for the press to count as handled; the function has no return
   // statement.
   EXPECT_TRUE(events.closePressed());
   events.deviceRestoring();
   events.deviceRestored();
   events.canvasReset();
   events.runProfileScript("$seen = $seen @ \"profile\";");
   EXPECT_EQ(game.eval("return $seen;"), "focus0 bgm close detach attach reset profile");

   game.eval("$seen = \"\";");
}

TEST(WindowEvents, UninstalledEventsDoNothingAndCloseIsNotHandled)
{
   GameFolder game;
   // A copy, not a reference, because it must still hold the script events after the next line
   // replaces them.
   const Platform::WindowEvents script = Platform::windowEvents();
   Platform::setWindowEvents(Platform::WindowEvents{});
   // Both functions and the profile script would set the same global, so one empty read at the end
   // covers them together.
   game.eval("function onClosePressed() { $closed = 1; } function resetCanvas() { $closed = 1; }");

   const Platform::WindowEvents& events = Platform::windowEvents();
   EXPECT_FALSE(events.closePressed());
   events.canvasReset();
   events.focusChanged(true);
   events.runProfileScript("$closed = 1;");
   EXPECT_EQ(game.eval("return $closed;"), "");

   // The events are shared by the whole process, so later tests need the script ones back.
   Platform::setWindowEvents(script);
}
