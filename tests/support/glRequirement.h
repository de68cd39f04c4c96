// glRequirement.h -- test helper: what a test that needs a GL context does on a machine that cannot make one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testSupport
{
   /// True when the CI environment variable is "true": the build machine
   /// promises a GL context (SDL off-screen with llvmpipe), so a missing one
   /// is a fault of the machine, not a reason to skip.
   inline bool runByCI()
   {
      const char* ci = std::getenv("CI");
      return ci && std::strcmp(ci, "true") == 0;
   }
}

/// Skips the test when no GL context could be made; fails it in a CI run.
/// Use it where GTEST_SKIP may go (a test body, SetUp).
#define OMBRASTEL_WITHOUT_GL_CONTEXT(why)                                 \
   do                                                                     \
   {                                                                      \
      if (testSupport::runByCI())                                         \
         GTEST_FAIL() << why << " (a CI run requires a GL context)";      \
      else                                                                \
         GTEST_SKIP() << why;                                             \
   } while (0)
