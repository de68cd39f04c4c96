// platformAssertTest.cpp -- assertion handling, the message-box fallback and the debugger question.
#include "platform/platformAssert.h"
#include "platform/platformMessageBox.h"
#include "console/console.h"
#include "console/consoleCapture.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Checks assertion handling and message boxes by standing in for the user. A box shown while
// scriptedBox is installed is appended to gBoxes and takes the next answer from gAnswers, so a
// test queues answers, raises an assertion, then reads back what was shown. The fixture empties
// both lists beforehand and removes the box handler and the assertion handler afterwards. Cases
// that end the process run as death tests in a child, so they are judged by exit code and standard
// error.
struct BoxCall { std::string title, text; S32 buttons; bool handling; };
std::vector<BoxCall> gBoxes;
std::vector<S32> gAnswers;   ///< answers handed out in order, then Cancel

S32 scriptedBox(const char* title, const char* text, S32 buttons, S32 icon)
{
   // The handling flag is sampled here because it is down again once raise() has returned.
   gBoxes.push_back({ title, text, buttons, PlatformAssert::isHandling() });
   if (gAnswers.empty())
      return Platform::MRCancel;
   // The answer is copied before erase() destroys the front element; the rest move down, so the
   // next box gets the next answer.
   S32 answer = gAnswers.front();
   gAnswers.erase(gAnswers.begin());
   return answer;
}

/// Installs the scripted message boxes and the default assertion handler for one test.
class AssertFixture : public testing::Test
{
protected:
   void SetUp() override
   {
      // In this style the child process runs the test binary again up to the death statement,
      // instead of continuing from a fork of a possibly threaded parent.
      GTEST_FLAG_SET(death_test_style, "threadsafe");
      gBoxes.clear();
      gAnswers.clear();
   }
   void TearDown() override
   {
      // Both handlers outlive the test, and the message-box test without a display needs none
      // installed.
      Platform::setMessageBoxHandler(nullptr);
      PlatformAssert::uninstall();
   }
};

// Mirrors console lines to standard error, since that is the stream a death test matches.
void stderrConsumer(S32 level, const char* text)
{
   std::fprintf(stderr, "[console %d] %s\n", level, text);
}
} // namespace

TEST_F(AssertFixture, WithoutHandlerPrintsToStandardOutputAndAsksForBreak)
{
   testing::internal::CaptureStdout();
   // Nothing is installed yet, so raise() does the printing itself, and its true result asks the
   // caller to break.
   bool result = PlatformAssert::raise(PlatformAssert::FatalISV, "thing.cpp", 42, "it broke");
   EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nFatal-ISV: (thing.cpp @ 42) it broke\n");
   EXPECT_TRUE(result);
   EXPECT_FALSE(PlatformAssert::isHandling());
}

TEST_F(AssertFixture, KindNames)
{
   EXPECT_STREQ(PlatformAssert::kindName(0), "Unknown");
   EXPECT_STREQ(PlatformAssert::kindName(1), "Fatal-ISV");
   EXPECT_STREQ(PlatformAssert::kindName(2), "Fatal");
   EXPECT_STREQ(PlatformAssert::kindName(3), "Warning");
   EXPECT_STREQ(PlatformAssert::kindName(77), "Unknown");
}

TEST_F(AssertFixture, FatalIsvLogsShowsOnStandardErrorAndExitsWithOne)
{
   auto raiseWithConsole = [] {
      Con::init();
      Con::addConsumer(&stderrConsumer);
      PlatformAssert::install();
      AssertISV(1 + 1 == 3, "arithmetic is off");
      std::fprintf(stderr, "went on\n");
      // Reached only if the assertion returns; code 0 would then fail the expected exit code of 1.
      std::exit(0);
   };
   // The console line (error level), then the box text on standard error;
   // nothing runs after the assertion.
   EXPECT_EXIT(raiseWithConsole(), testing::ExitedWithCode(1),
               "\\[console 2\\] Fatal-ISV: \\(.*platformAssertTest.cpp @ [0-9]+\\) arithmetic is off\n"
               "Fatal-ISV: \\(.*platformAssertTest.cpp @ [0-9]+\\): arithmetic is off\n$");
}

TEST_F(AssertFixture, DisableAssertsEndsAtOnceWithoutABox)
{
   auto raiseDisabled = [] {
      Con::init();
      Con::addConsumer(&stderrConsumer);
      Con::setBoolVariable("$FP::DisableAsserts", true);
      Platform::setMessageBoxHandler(&scriptedBox);
      PlatformAssert::install();
      PlatformAssert::raise(PlatformAssert::FatalISV, "d.cpp", 3, "unattended");
      std::exit(0);
   };
   // The pattern is anchored at both ends, so the console line must be everything on standard
   // error.
   EXPECT_EXIT(raiseDisabled(), testing::ExitedWithCode(1), "^\\[console 2\\] Fatal-ISV: \\(d.cpp @ 3\\) unattended\n$");
}

TEST_F(AssertFixture, PassingConditionDoesNothing)
{
   PlatformAssert::install();
   Platform::setMessageBoxHandler(&scriptedBox);
   AssertISV(2 + 2 == 4, "fine");
   EXPECT_TRUE(gBoxes.empty());
}

TEST_F(AssertFixture, FatalOffersRetryThenAsksAboutTheDebuggerOnce)
{
   PlatformAssert::install();
   Platform::setMessageBoxHandler(&scriptedBox);
   // Retry answers the first assertion, Ok the debugger question, and the last Retry the second
   // assertion.
   gAnswers = { Platform::MRRetry, Platform::MROk, Platform::MRRetry };

   EXPECT_TRUE(PlatformAssert::raise(PlatformAssert::Fatal, "a.cpp", 5, "first"));
   ASSERT_EQ(gBoxes.size(), 2u);
   EXPECT_EQ(gBoxes[0].title, "Fatal: (a.cpp @ 5)");
   EXPECT_EQ(gBoxes[0].text, "first");
   EXPECT_EQ(gBoxes[0].buttons, Platform::MBRetryCancel);
   EXPECT_TRUE(gBoxes[0].handling) << "handling while the box is shown";
   EXPECT_EQ(gBoxes[1].title, "Use debugger?");
   EXPECT_EQ(gBoxes[1].buttons, Platform::MBOkCancel);
   EXPECT_EQ(gBoxes[1].text, "Corvex has encountered an assertion with message\n\nfirst\n\n"
                             "Would you like to use the debugger? If you cancel, you won't be asked again until you restart Corvex.");
   EXPECT_FALSE(PlatformAssert::isHandling());

   // The second time the remembered answer is used without asking.
   EXPECT_TRUE(PlatformAssert::raise(PlatformAssert::Fatal, "a.cpp", 6, "second"));
   // Two boxes from the first assertion plus one from the second; asking about the debugger again
   // would make four.
   EXPECT_EQ(gBoxes.size(), 3u);
}

TEST_F(AssertFixture, FatalCancelledExits)
{
   // With no box handler installed, the fallback answers a retry/cancel box with Cancel, and that
   // ends the process.
   EXPECT_EXIT({
      PlatformAssert::install();
      PlatformAssert::raise(PlatformAssert::Fatal, "b.cpp", 9, "cancelled");
      std::exit(0);
   }, testing::ExitedWithCode(1), "Fatal: \\(b.cpp @ 9\\): cancelled");
}

TEST_F(AssertFixture, WarningIsLoggedOnly)
{
   ConsoleCapture capture;
   PlatformAssert::install();
   Platform::setMessageBoxHandler(&scriptedBox);
   // False tells the caller to carry on without breaking.
   EXPECT_FALSE(PlatformAssert::raise(PlatformAssert::Warning, "c.cpp", 1, "careful"));
   EXPECT_TRUE(gBoxes.empty());
   EXPECT_FALSE(PlatformAssert::isHandling());
   ASSERT_EQ(capture.count(), 1u);
   EXPECT_EQ(ConsoleCapture::lines()[0].level, Con::LevelWarning);
   EXPECT_EQ(ConsoleCapture::lines()[0].text, "Warning: (c.cpp @ 1) careful");
}

TEST(PlatformMessageBox, WithoutDisplayWritesToStandardErrorAndNeverWaits)
{
   struct Case { S32 buttons; S32 answer; };
   const Case cases[] = {
      { Platform::MBOk, Platform::MROk },
      { Platform::MBOkCancel, Platform::MRCancel },
      { Platform::MBRetryCancel, Platform::MRCancel },
      { Platform::MBSaveDontSave, Platform::MRDontSave },
      { Platform::MBSaveDontSaveCancel, Platform::MRCancel },
   };
   for (const Case& c : cases)
   {
      testing::internal::CaptureStderr();
      EXPECT_EQ(Platform::showMessageBox("Title", "Text", c.buttons, Platform::MIWarning), c.answer);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "Title: Text\n");
   }
   testing::internal::CaptureStderr();
   EXPECT_FALSE(Platform::askOkCancel("Q", "?"));
   EXPECT_FALSE(Platform::askRetryCancel("Q", "?"));
   // Ends the capture and drops its text; googletest allows one capture of a stream at a time.
   testing::internal::GetCapturedStderr();
}

TEST(PlatformMessageBox, FixedBoxesCutTitleAndText)
{
   gBoxes.clear();
   Platform::setMessageBoxHandler(&scriptedBox);
   std::string title(600, 't'), text(2000, 'x');
   Platform::showInfoBox(title.c_str(), text.c_str());
   // Removed before the assertions, because a failing ASSERT_EQ leaves the test at once.
   Platform::setMessageBoxHandler(nullptr);
   ASSERT_EQ(gBoxes.size(), 1u);
   // 600 characters are cut to 511 and the text's 2000 to 1023, one short of 512 and 1024, which
   // leaves room for the terminator.
   EXPECT_EQ(gBoxes[0].title, std::string(511, 't'));
   EXPECT_EQ(gBoxes[0].text, std::string(1023, 'x'));
   EXPECT_EQ(gBoxes[0].buttons, Platform::MBOk);
}
