// zipSelfChecksTest.cpp -- the compiled-in zip checks run through unitTest_runTests over a real baseline archive.
#include "core/resourceTestSupport.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
   // Builds a real baseline zip with Python, runs the program's own zip checks through the script
   // call and judges them by the lines they print. Each test sets up files in a GameFolder,
   // evaluates unitTest_runTests and reads GameFolder::lines(), where the summary is expected
   // last. The first test also opens the resulting archives with unzip, so the zip code is not
   // judged by its own reader alone. Clearing the lines just before the run keeps setup output out
   // of the result.
   std::vector<std::string> runZipChecks(GameFolder& game)
   {
      game.clear();
      game.eval("unitTest_runTests(\"zip\");");
      return GameFolder::lines();
   }

   bool contains(const std::vector<std::string>& lines, const std::string& line)
   {
      return std::find(lines.begin(), lines.end(), line) != lines.end();
   }
}

TEST(ZipSelfChecks, PassOnAGoodBaselineAndCleanUpEarlierRuns)
{
   GameFolder game;
   const std::string folder = game.path("unitTests/zip");
   // folder/OpenAL32.dll is the largest entry at 256 * 64 = 16384 bytes, against 5000 for
   // console.log and 520 for test.txt, so it is the one the misc check must pick.
   ASSERT_EQ(resourceTest::python("import os, zipfile\n"
                                  "os.makedirs('" + folder + "', exist_ok=True)\n"
                                  "with zipfile.ZipFile('" + folder + "/zipUnitTestBaseline.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                  "  z.writestr('test.txt', 'a test file\\r\\n' * 40)\n"
                                  "  z.writestr('console.log', 'log line\\r\\n' * 500)\n"
                                  "  z.writestr('folder/OpenAL32.dll', bytes(range(256)) * 64)\n"),
             0);
   // Left-overs of an earlier run that would break the checks if kept.
   game.write("unitTests/zip/zipUnitTest.zip", "not a zip archive");
   game.write("unitTests/zip/zipUnitTestWorking.zip", "not a zip archive either");

   const std::vector<std::string> lines = runZipChecks(game);
   std::vector<std::string> tested;
   // The prefix is 12 characters long, so substr(12) leaves the bare test name, such as Zip/Write.
   for (const std::string& line : lines)
      if (line.rfind("-- Testing: ", 0) == 0)
         tested.push_back(line.substr(12));
   EXPECT_EQ(tested, (std::vector<std::string>{"Zip/Write", "Zip/Read", "Zip/Misc"}));
   EXPECT_EQ(lines.back(), "-- No reported failures");
   for (const std::string& line : lines)
      EXPECT_EQ(line.find("** Failed"), std::string::npos) << line;

   // The misc check deleted the largest entry from the working copy after extracting it.
   EXPECT_TRUE(game.exists("unitTests/zip/OpenAL32.dll"));
   EXPECT_EQ(resourceTest::run("unzip -tq " + resourceTest::quoted(folder + "/zipUnitTestWorking.zip")), 0);
   // The two smaller entries must survive the deletion, in their original order.
   EXPECT_EQ(resourceTest::output("unzip -Z1 " + resourceTest::quoted(folder + "/zipUnitTestWorking.zip")), "test.txt\nconsole.log\n");
   // The big archive is a real one with every entry.
   EXPECT_EQ(resourceTest::run("unzip -tq " + resourceTest::quoted(folder + "/WriteTons.zip")), 0);
   EXPECT_EQ(resourceTest::output("unzip -Z1 " + resourceTest::quoted(folder + "/WriteTons.zip") + " | wc -l"), "5000\n");
}

TEST(ZipSelfChecks, AMissingBaselineIsReported)
{
   GameFolder game;
   // This file gives the game a zip test folder that holds everything but the baseline archive.
   game.write("unitTests/zip/readme.txt", "");
   game.clear();
   game.eval("unitTest_runTests(\"Zip/Misc\");");
   const std::vector<std::string>& lines = GameFolder::lines();
   EXPECT_TRUE(contains(lines, "** Failed: Failed to open baseline zip for read"));
   EXPECT_TRUE(contains(lines, "** Failed: Failed to create test zip"));
   EXPECT_EQ(lines.back(), "** 2 reported failures");
}
