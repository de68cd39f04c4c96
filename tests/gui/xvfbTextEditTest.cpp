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

// Every row of the text entry's key table in the reference, pressed in a real
// window.  Each row starts from "abcdef" with the cursor after "c"; a typed
// "x" shows where the cursor is and replaces the selection, if any.
TEST_F(XvfbTest, TheTextEntryKeysDoWhatTheReferenceSays)
{
   struct Row
   {
      const char* keys;
      const char* text;
      int cursor;   ///< -1: not checked
   };
   const Row rows[] = {
      // Home, End, Left, Right move the cursor, dropping the selection.
      { "Home x", "xabcdef", 1 },
      { "End x", "abcdefx", 7 },
      { "Left x", "abxcdef", 3 },
      { "Right x", "abcdxef", 5 },
      { "shift+Home End x", "abcdefx", 7 },
      { "shift+End Home x", "xabcdef", 1 },
      // shift Home and shift End select to the start or the end; shift Left
      // and shift Right grow or shrink the selection by a letter.
      { "shift+Home x", "xdef", 1 },
      { "shift+End x", "abcx", 4 },
      { "shift+Left shift+Left x", "axdef", 2 },
      { "shift+Right shift+Right x", "abcxf", 4 },
      { "shift+Left shift+Left shift+Right x", "abxdef", 3 },
      { "shift+Right shift+Right shift+Left x", "abcxef", 4 },
      // ctrl a, e, b, f are Home, End, Left, Right.
      { "ctrl+a x", "xabcdef", 1 },
      { "ctrl+e x", "abcdefx", 7 },
      { "ctrl+b x", "abxcdef", 3 },
      { "ctrl+f x", "abcdxef", 5 },
      // ctrl d, Delete, Backspace: the selection, else the letter after (before).
      { "ctrl+d", "abcef", 3 },
      { "Delete", "abcef", 3 },
      { "BackSpace", "abdef", 2 },
      { "shift+Home ctrl+d", "def", 0 },
      { "shift+Home Delete", "def", 0 },
      { "shift+Home BackSpace", "def", 0 },
      // ctrl u and ctrl Delete erase the whole text.
      { "ctrl+u", "", 0 },
      { "ctrl+Delete", "", 0 },
      // ctrl c, x, v: the clipboard.
      { "shift+Home ctrl+c End ctrl+v", "abcdefabc", 9 },
      { "shift+End ctrl+x Home ctrl+v", "defabc", 3 },
      // ctrl z undoes the last change (a letter typed or erased, a cut, a
      // paste); pressed again it puts the change back: one level only.
      { "BackSpace BackSpace ctrl+z", "abdef", 2 },
      { "BackSpace BackSpace ctrl+z ctrl+z", "adef", 1 },
      { "x y ctrl+z", "abcxdef", 4 },
      { "ctrl+u ctrl+z", "abcdef", 3 },
      // Up and Down (ctrl p, ctrl n) step through the texts entered with Return.
      { "ctrl+u o n e Return ctrl+u t w o Return Up", "two", -1 },
      { "Up Up", "one", -1 },
      { "ctrl+p ctrl+p ctrl+n", "two", -1 },
      { "Up Up Down", "two", -1 },
   };

   std::string window = launch("xvfbTextEditKeys", "Ombrastel text edit keys");
   ASSERT_FALSE(window.empty()) << readText(output);
   x("xdotool mousemove --window " + window + " --sync 100 95");
   std::this_thread::sleep_for(std::chrono::milliseconds(300));
   x("xdotool click 1");
   std::this_thread::sleep_for(std::chrono::milliseconds(200));
   x("xdotool key --clearmodifiers Escape");   // the cursor where the rows expect it
   for (const Row& row : rows)
   {
      x(std::string("xdotool key --clearmodifiers --delay 40 ") + row.keys + " Escape");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
   }
   x("xdotool key --clearmodifiers ctrl+u s t o p Escape");   // the field goes inactive, so that "q" quits
   std::this_thread::sleep_for(std::chrono::milliseconds(500));
   std::string out = finish();

   std::vector<std::string> reports;
   for (std::size_t at = out.find("text: ["); at != std::string::npos; at = out.find("text: [", at + 1))
      reports.push_back(out.substr(at, out.find('\n', at) - at));
   ASSERT_EQ(reports.size(), std::size(rows) + 1) << out;
   for (std::size_t i = 0; i < std::size(rows); i++)
   {
      const Row& row = rows[i];
      const std::string& seen = reports[i + 1];
      std::string expected = std::string("text: [") + row.text + "] cursor: ";
      EXPECT_EQ(seen.substr(0, std::min(seen.size(), expected.size())), expected) << row.keys;
      if (row.cursor >= 0)
      {
         EXPECT_EQ(seen, expected + std::to_string(row.cursor)) << row.keys;
      }
   }
}
