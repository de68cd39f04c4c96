// xvfbWindowTest.cpp -- the engine in a real X window (Xvfb) driven by xdotool; the picture is compared with a golden image.
#include "xvfbSupport.h"

using namespace xvfb;

TEST_F(XvfbTest, ClicksTypingTabAndTheFramesPicture)
{
   std::string window = launch("xvfbWindow", "Ombrastel GUI window test");
   ASSERT_FALSE(window.empty()) << readText(output);

   x("xdotool mousemove --window " + window + " --sync 60 160");
   std::this_thread::sleep_for(std::chrono::milliseconds(300));
   x("xdotool click 1");                      // taken by the GUI
   x("xdotool key --clearmodifiers h");       // not taken: reaches the action map
   x("xdotool key --clearmodifiers Tab");     // moves the focus: taken
   x("xdotool key --clearmodifiers ctrl+g");  // the accelerator
   std::this_thread::sleep_for(std::chrono::milliseconds(800));

   fs::path shot = folder / "shot.png";
   x("import -window " + window + " " + shot.string());
   ASSERT_TRUE(fs::exists(shot));
   std::string out = finish();

   EXPECT_NE(out.find("typed a key the GUI did not take\n"), std::string::npos) << out;
   EXPECT_NE(out.find("accelerator ran for Go\n"), std::string::npos) << out;
   EXPECT_NE(out.find("mouse over FieldB\n"), std::string::npos) << out;
   EXPECT_NE(out.find("cursor at 60 160\n"), std::string::npos) << out;
   EXPECT_EQ(out.find("tab reached the action map"), std::string::npos) << out;
   EXPECT_EQ(out.find("a click reached the action map"), std::string::npos) << out;

   expectLikeGolden(shot, "xvfbWindow");
}

TEST_F(XvfbTest, ButtonsPressHoverAndDragOff)
{
   std::string window = launch("xvfbButtons", "Ombrastel button window test");
   ASSERT_FALSE(window.empty()) << readText(output);

   moveTo(100, 60);   // hover Go
   step("xdotool click 1");
   moveTo(100, 140);  // press Drag, drag off, release: nothing
   step("xdotool mousedown 1");
   moveTo(400, 300);
   step("xdotool mouseup 1");
   step("xdotool mousedown 1");   // off the button: nothing either
   step("xdotool mouseup 1");
   moveTo(100, 140);  // press, off and back on, release: fires
   step("xdotool mousedown 1");
   moveTo(400, 300);
   moveTo(100, 140);
   step("xdotool mouseup 1");
   moveTo(60, 215);   // the check box
   step("xdotool click 1");
   moveTo(100, 60);   // Go held down for the picture
   step("xdotool mousedown 1");
   std::this_thread::sleep_for(std::chrono::milliseconds(500));

   fs::path shot = folder / "shot.png";
   x("import -window " + window + " " + shot.string());
   ASSERT_TRUE(fs::exists(shot));
   step("xdotool mouseup 1");
   std::string out = finish();

   EXPECT_NE(out.find("enter Go\nleave Go\n"), std::string::npos) << out;
   EXPECT_NE(out.find("Go fired 2 times\n"), std::string::npos) << out;
   EXPECT_NE(out.find("Drag fired 1 times\n"), std::string::npos) << out;
   EXPECT_NE(out.find("sound is 1\n"), std::string::npos) << out;
   expectLikeGolden(shot, "xvfbButtons");
}

TEST_F(XvfbTest, SceneObjectsHearTheRealMouse)
{
   std::string window = launch("xvfbScene", "Ombrastel scene window test");
   ASSERT_FALSE(window.empty()) << readText(output);
   // 100 x 75 world units over 640 x 480 pixels: 6.4 pixels a unit, the origin at (320, 240).
   auto moveToWorld = [&](double wx, double wy) { moveTo(int(320 + wx * 6.4), int(240 + wy * 6.4)); };

   moveToWorld(-40, -30);   // nothing there
   moveToWorld(-20, 2.5);   // over A
   step("xdotool click 1");
   moveToWorld(21, 11);     // over B
   moveToWorld(40, 30);     // off both

   fs::path shot = folder / "shot.png";
   x("import -window " + window + " " + shot.string());
   ASSERT_TRUE(fs::exists(shot));
   std::string out = finish();

   EXPECT_NE(out.find("enter A\ndown A at -20 2\nleave A\nenter B\nleave B\ndone\n"), std::string::npos) << out;
   expectLikeGolden(shot, "xvfbScene");
}

TEST_F(XvfbTest, WindowControlDragsResizesAndClosesUnderTheRealMouse)
{
   std::string window = launch("xvfbWindowCtrl", "Ombrastel window control test", {"window/windowFrame.png"});
   ASSERT_FALSE(window.empty()) << readText(output);
   auto drag = [&](int fromX, int fromY, int toX, int toY) {
      moveTo(fromX, fromY);
      step("xdotool mousedown 1");
      moveTo((fromX + toX) / 2, (fromY + toY) / 2);
      moveTo(toX, toY);
      step("xdotool mouseup 1");
   };

   drag(200, 106, 250, 156);   // the title bar: the window follows by (50, 50)
   step("xdotool key p");
   drag(448, 348, 498, 398);   // the bottom-right corner: 50 wider and higher
   step("xdotool key p");
   moveTo(600, 20);
   fs::path shot = folder / "shot.png";
   x("import -window " + window + " " + shot.string());
   ASSERT_TRUE(fs::exists(shot));
   moveTo(150 + 350 - 10, 158);   // the close button, at the right of the title bar
   step("xdotool click 1");
   std::string out = finish();

   EXPECT_NE(out.find("bounds 150 150 300 200\nbounds 150 150 350 250\nclosed\ndone\n"), std::string::npos) << out;
   expectLikeGolden(shot, "xvfbWindowCtrl");
}

TEST_F(XvfbTest, TheDefaultCursorIsDrawnWhereThePointerIsBeforeItMoves)
{
   // The pointer rests where the server starts it (the middle of the
   // screen); the window opens and is centred under it, and it never moves.
   std::string at = x("xdotool getmouselocation --shell | head -2 | cut -d= -f2 | tr '\\n' ' '");
   std::string window = launch("xvfbCursor", "Ombrastel cursor test");
   ASSERT_FALSE(window.empty()) << readText(output);
   std::string geometry = x("xdotool getwindowgeometry --shell " + window + " | grep -E '^(X|Y)=' | cut -d= -f2 | tr '\\n' ' '");
   int pointerX = 0, pointerY = 0, windowX = 0, windowY = 0;
   ASSERT_EQ(std::sscanf(at.c_str(), "%d %d", &pointerX, &pointerY), 2) << at;
   ASSERT_EQ(std::sscanf(geometry.c_str(), "%d %d", &windowX, &windowY), 2) << geometry;
   ASSERT_TRUE(windowX != 0 || windowY != 0) << "the window was not moved from the corner: nothing to show";
   const int inX = pointerX - windowX, inY = pointerY - windowY;
   std::this_thread::sleep_for(std::chrono::milliseconds(500));

   fs::path shot = folder / "shot.png";
   x("import -window " + window + " " + shot.string());
   ASSERT_TRUE(fs::exists(shot));
   std::string out = finish();
   EXPECT_NE(out.find("cursor at " + std::to_string(inX) + " " + std::to_string(inY) + "\n"), std::string::npos)
      << "the pointer is at " << inX << " " << inY << " in the window\n"
      << out;
   std::string red = capture("convert '" + shot.string() + "' -crop 2x2+" + std::to_string(inX) + "+" +
                             std::to_string(inY) + " -depth 8 txt:- | grep -c '#FF0000'");
   EXPECT_EQ(red, "4") << "the red square is not at the pointer";
}
