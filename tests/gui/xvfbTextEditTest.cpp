// xvfbTextEditTest.cpp -- the text field in a real X window: characters arrive as the platform's text input, edit keys and the clipboard work end to end.
#include "xvfbSupport.h"

using namespace xvfb;

TEST_F(XvfbTest, TypingEditingAndTheClipboardInARealWindow)
{
   std::string window = launch("xvfbTextEdit", "Ombrastel text edit test");
   ASSERT_FALSE(window.empty()) << readText(output);

   x("xdotool mousemove --window " + window + " --sync 100 95");
   std::this_thread::sleep_for(std::chrono::milliseconds(300));
   x("xdotool click 1");
   std::this_thread::sleep_for(std::chrono::milliseconds(200));
   x("xdotool type --delay 30 'Hello q'");   // "q" is text here, not the quit key
   for (const char* keys : {"BackSpace", "BackSpace", "ctrl+a", "greater", "End", "shift+Home", "ctrl+c", "End",
                            "ctrl+v", "Escape"})
   {
      x(std::string("xdotool key --clearmodifiers ") + keys);
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
   }
   std::this_thread::sleep_for(std::chrono::milliseconds(500));
   std::string out = finish();
   EXPECT_NE(out.find("text: >Hello>Hello\n"), std::string::npos) << out;
}
