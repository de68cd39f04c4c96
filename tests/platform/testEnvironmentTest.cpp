// testEnvironmentTest.cpp -- every variable of the test environment reaches a test ctest runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(TestEnvironment, EveryVariableReachesTheTest)
{
   if (!std::getenv("OMBRASTEL_TEST_RUNNER"))
      GTEST_SKIP() << "not started by ctest";
   // testMain.cpp fills in the two drivers when they are missing; the locale
   // is set there but never exported, so LC_ALL shows what ctest passed.
   const struct
   {
      const char* name;
      const char* value;
   } expected[] = {{"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "null"}, {"LC_ALL", "C"}};
   for (const auto& variable : expected)
   {
      const char* value = std::getenv(variable.name);
      EXPECT_STREQ(value ? value : "(unset)", variable.value) << variable.name;
   }
#if defined(__SANITIZE_ADDRESS__)
   const char* leakOptions = std::getenv("LSAN_OPTIONS");
   EXPECT_NE(std::string(leakOptions ? leakOptions : "").find("support/lsan.supp"), std::string::npos)
      << (leakOptions ? leakOptions : "(unset)");
#endif
}
