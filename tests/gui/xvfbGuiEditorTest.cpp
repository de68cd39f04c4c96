// xvfbGuiEditorTest.cpp -- the in-game GUI editor over the screen it edits, in a real X window: clicks select, drags move, arrows nudge, knobs resize, Delete trashes, knobs draw on top.
#include "xvfbSupport.h"

using namespace xvfb;

namespace
{
   /// "#RRGGBB" of one pixel of a picture file.
   std::string pixelAt(const fs::path& picture, int px, int py)
   {
      std::string line = capture("convert '" + picture.string() + "' -crop 1x1+" + std::to_string(px) + "+" +
                                 std::to_string(py) + " -depth 8 txt:- | tail -1");
      std::size_t hash = line.find('#');
      return hash == std::string::npos ? line : line.substr(hash, 7);
   }
}

TEST_F(XvfbTest, TheGuiEditorOverItsScreenTakesTheMouseAndKeys)
{
   std::string window = launch("xvfbGuiEditor", "Ombrastel GUI editor test");
   ASSERT_FALSE(window.empty()) << readText(output);

   moveTo(160, 120);   // Go, at 100 100 (120 x 40)
   step("xdotool click 1");
   step("xdotool mousedown 1");
   for (int dx = 20; dx <= 100; dx += 20)
      moveTo(160 + dx, 120);
   step("xdotool mouseup 1");
   for (int i = 0; i < 5; i++)
      step("xdotool key --clearmodifiers Right");
   // Go is now at 205 100; its bottom-right knob stands 4 pixels out from its last pixel.
   moveTo(205 + 119 + 4, 100 + 39 + 4);
   step("xdotool mousedown 1");
   moveTo(340, 150);
   moveTo(358, 163);
   step("xdotool mouseup 1");
   // The picture is taken once the engine has seen the whole resize.
   waitFor([&] { return readText(output).find("size 153 63\n") != std::string::npos; }, 30.0);
   std::this_thread::sleep_for(std::chrono::milliseconds(300));

   fs::path shot = folder / "shot.png";
   x("import -window " + window + " " + shot.string());
   ASSERT_TRUE(fs::exists(shot));
   step("xdotool key --clearmodifiers Delete");
   std::this_thread::sleep_for(std::chrono::milliseconds(300));
   std::string out = finish();

   EXPECT_NE(out.find("selected Go\n"), std::string::npos) << out;
   EXPECT_EQ(out.find("Go ran"), std::string::npos) << "a click in the editor ran the button\n" << out;
   EXPECT_NE(out.find("edited Go at 200 100 size 120 40\n"), std::string::npos) << out;
   EXPECT_NE(out.find("nudged Go to 205 100\n"), std::string::npos) << out;
   EXPECT_NE(out.find("edited Go at 205 100 size 153 63\n"), std::string::npos) << out;
   EXPECT_NE(out.find("trashed 1, the screen keeps 1\n"), std::string::npos) << out;

   // The knobs and guides lie over the edited screen's opaque fill (40 60 90):
   // the left knob's black square (the editor has the keys) in its white frame,
   // and the green guide running left from the top edge.
   EXPECT_EQ(pixelAt(shot, 205 - 4, 100 + 31), "#000000");
   EXPECT_EQ(pixelAt(shot, 205 - 8, 100 + 31), "#FFFFFF");
   std::string guide = pixelAt(shot, 50, 100);
   EXPECT_NE(guide, "#283C5A") << "no guide line over the screen at 50 100";
}
