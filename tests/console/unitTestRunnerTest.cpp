// unitTestRunnerTest.cpp -- unitTest_runTests: prefix selection, progress lines and the summary wording.
#include "console/unitTesting.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

namespace
{
   // Checks that exist only in this executable, under a prefix of their own.
   class OneCheck : public UnitTesting::UnitTest
   {
   public:
      // Adds one passed check to the sub-test count; the text given to a check appears in the
      // output only when the check fails.
      void run() override { check(true, "never printed"); }
   };
   class WarnsOnly : public UnitTesting::UnitTest
   {
   public:
      void run() override
      {
         // This check alone makes the "1 sub-test" of the summary, as a warning is counted apart
         // and adds no sub-test.
         check(true, "never printed");
         warn("optional part missing");
      }
   };
   class FailsAndWarns : public UnitTesting::UnitTest
   {
   public:
      void run() override
      {
         // A failed check counts as both a sub-test and a failure, while fail() adds only a
         // failure: hence 1 sub-test but 2 reported failures.
         check(false, "first failure");
         fail("second failure");
         warn("a warning too");
      }
   };
   // Carries the folder seen inside run() out to the test body; each run of NotesFolder overwrites
   // it.
   std::string sFolderSeen;
   class NotesFolder : public UnitTesting::UnitTest
   {
   public:
      void run() override { sFolderSeen = Platform::workingDirectory(); }
   };
   // The order of these four lines matters: statics in one file are constructed top to bottom, and
   // the runner goes from the last registered to the first.
   UnitTesting::TestRegistration<NotesFolder> sFolder("RunnerSelfFolder/Notes");
   UnitTesting::TestRegistration<OneCheck> sOne("RunnerSelf/One");
   UnitTesting::TestRegistration<WarnsOnly> sWarns("RunnerSelfWarn/Only");
   UnitTesting::TestRegistration<FailsAndWarns> sFails("RunnerSelfFail/Both");

   // Returns the console lines of this run alone, since earlier ones are cleared first. The prefix
   // is pasted unescaped into a script string, so it must hold no quote or backslash.
   std::vector<std::string> runTests(GameFolder& game, const std::string& prefix)
   {
      game.clear();
      game.eval(prefix.empty() ? "unitTest_runTests();" : "unitTest_runTests(\"" + prefix + "\");");
      return GameFolder::lines();
   }
}

TEST(UnitTestRunner, SummaryWordingFollowsTheCounts)
{
   GameFolder game;
   typedef std::vector<std::string> Lines;
   // A prefix that matches nothing: the heading and the zero summary only.
   EXPECT_EQ(runTests(game, "NoSuchArea"), (Lines{"-- Running NoSuchArea tests", "-- 0 tests run (with 0 sub-tests)"}));
   // One test with one check: no plural on either count; case is ignored.
   EXPECT_EQ(runTests(game, "runnerself/"),
             (Lines{"-- Running runnerself/ tests", "-- Testing: RunnerSelf/One", "-- 1 test run (with 1 sub-test)",
                    "-- No reported failures"}));
   EXPECT_EQ(runTests(game, "RunnerSelfWarn"),
             (Lines{"-- Running RunnerSelfWarn tests", "-- Testing: RunnerSelfWarn/Only", "** Warning: optional part missing",
                    "-- 1 test run (with 1 sub-test)", "** 1 reported warning"}));
   // Failures and warnings: only the failure line.
   EXPECT_EQ(runTests(game, "RunnerSelfFail"),
             (Lines{"-- Running RunnerSelfFail tests", "-- Testing: RunnerSelfFail/Both", "** Failed: first failure",
                    "** Failed: second failure", "** Warning: a warning too", "-- 1 test run (with 1 sub-test)",
                    "** 2 reported failures"}));
   // Prefix "RunnerSelf" takes all four, from the last registered to the first.
   Lines all = runTests(game, "RunnerSelf");
   std::vector<std::string> order;
   // Keeps what follows the 12 characters of "-- Testing: ", so "-- Testing: RunnerSelf/One" gives
   // "RunnerSelf/One".
   for (const std::string& line : all)
      if (line.rfind("-- Testing: ", 0) == 0)
         order.push_back(line.substr(12));
   EXPECT_EQ(order, (Lines{"RunnerSelfFail/Both", "RunnerSelfWarn/Only", "RunnerSelf/One", "RunnerSelfFolder/Notes"}));
   // Both failures come from FailsAndWarns; the two warnings of this run go unmentioned once there
   // is a failure.
   EXPECT_EQ(all.back(), "** 2 reported failures");
}

TEST(UnitTestRunner, ChecksRunInTheScriptRootAndTheWorkingFolderComesBack)
{
   GameFolder game;
   const std::string before = Platform::workingDirectory();
   // Starting from "/" makes the runner's move to the script root, and its return, visible.
   ASSERT_TRUE(Platform::changeWorkingDirectory("/"));
   EXPECT_EQ(runTests(game, "types/vector"),
             (std::vector<std::string>{"-- Running types/vector tests", "-- Testing: Types/Vector",
                                       "-- 1 test run (with 2 sub-tests)", "-- No reported failures"}));
   runTests(game, "RunnerSelfFolder");
   EXPECT_EQ(sFolderSeen, std::string(Platform::scriptRootDirectory()));
   EXPECT_STREQ(Platform::workingDirectory(), "/");
   // The working folder belongs to the whole process, so later tests would otherwise start in "/".
   Platform::changeWorkingDirectory(before.c_str());
}
