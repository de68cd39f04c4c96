// consoleWindowTest.cpp -- the terminal console window's line editor: entered lines, history, limits, echo.
#include "bindings/platformSDL/consoleWindow.h"

#include "console/console.h"
#include "support/eventRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // Shared by every test and filled through capture; a test clears it just before the output it
   // wants to compare.
   std::string gWritten;

   void capture(const char* text, U32 length)
   {
      // Appends by length, so the text needs no terminating null.
      gWritten.append(text, length);
   }

   class ConsoleWindowTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         Con::init();
         Con::setVariable("$Con::Prompt", "% ");
         // Replacing the global window gives each test an empty history and no half-typed line
         // left from the test before.
         ConsoleWindow::destroyGlobal();
         ConsoleWindow::createGlobal();
         window = ConsoleWindow::get();
         window->setWriter(capture);
         window->setEnabled(true);
         window->setInteractive(true);
         // Cleared last, so anything written while the window is being set up stays out of a
         // test's comparison.
         gWritten.clear();
      }
      void TearDown() override { ConsoleWindow::destroyGlobal(); }

      void type(const std::string& keys) { window->processInput(keys.data(), U32(keys.size())); }

      std::vector<std::string> lines()
      {
         std::vector<std::string> out;
         // Entered lines arrive as queued events, so the recorder has nothing to show until the
         // queue is dispatched.
         game.dispatchQueuedEvents();
         for (const EventRecorder::Record& r : game.ofType(ConsoleLineEventType))
            out.push_back(r.as<ConsoleLineEvent>().data);
         return out;
      }

      EventRecorder game;
      ConsoleWindow* window = nullptr;
   };

   const std::string Up = "\033[A";
   const std::string Down = "\033[B";
}

TEST_F(ConsoleWindowTest, EnteredLinesBecomeConsoleLineEvents)
{
   type("echo(1);\r\n$x = 2;\n");
   // Traced: "ab" loses b, "ac" loses c, then d gives "ad". The literal is split because \x7f
   // would otherwise take the d as another hex digit.
   type("ab\bc\x7f" "d\r");   // backspace and delete both erase
   std::vector<std::string> got = lines();
   ASSERT_EQ(got.size(), 3u);   // CR LF ends one line, not two
   EXPECT_EQ(got[0], "echo(1);");
   EXPECT_EQ(got[1], "$x = 2;");
   EXPECT_EQ(got[2], "ad");
   EXPECT_EQ(game.ofType(ConsoleLineEventType)[0].size(), 4u + 8u + 1u);
}

TEST_F(ConsoleWindowTest, HistoryWalksBackAndForward)
{
   type(Up);
   EXPECT_STREQ(window->typedLine(), "");   // empty history: unchanged

   type("one\rtwo\rthree\r");
   type(Up);
   EXPECT_STREQ(window->typedLine(), "three");
   type(Up);
   EXPECT_STREQ(window->typedLine(), "two");
   type(Down);
   EXPECT_STREQ(window->typedLine(), "three");
   // Stepping down past the newest entry leaves an empty line.
   type(Down);
   EXPECT_STREQ(window->typedLine(), "");
   // An arrow split across two reads still counts as one key.
   type("\033");
   type("[A");
   EXPECT_STREQ(window->typedLine(), "three");
}

TEST_F(ConsoleWindowTest, LongLinesKeepTheFirst511Characters)
{
   // The last 9 of the 520 characters are dropped, yet the return still ends the line.
   type(std::string(520, 'x') + "\r");
   std::vector<std::string> got = lines();
   ASSERT_EQ(got.size(), 1u);
   EXPECT_EQ(got[0], std::string(511, 'x'));
}

TEST_F(ConsoleWindowTest, LogLinesReplaceThePromptAndRedrawThePartialLine)
{
   type("ech");
   gWritten.clear();
   Con::printf("hello\tw\x02orld");
   // The carriage return goes back over the prompt; the tab shows as ^, the \x02 vanishes, and
   // prompt and partial line follow again.
   EXPECT_EQ(gWritten, "\rhello^world\n% ech");

   // Piped: plain lines, no prompt and no echo of typed text.
   window->setInteractive(false);
   gWritten.clear();
   Con::printf("plain");
   type("x;\n");
   EXPECT_EQ(gWritten, "plain\n");

   window->setEnabled(false);
   gWritten.clear();
   Con::printf("silent");
   EXPECT_EQ(gWritten, "");
}
