// simTestFixture.h -- test helper: a running console and a fresh Sim manager for each test, and small test classes.
#pragma once

#include "console/console.h"
#include "console/objects/simGroup.h"
#include "console/objects/simManager.h"
#include "console/objects/simObject.h"
#include "core/stringTable.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Starts the Sim manager before each test and shuts it down after, with
/// console output recorded.
class SimTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      capture.clear();
      Sim::init();
   }
   void TearDown() override { Sim::shutdown(); }

   static StringTableEntry st(const char* text) { return StringTable::insert(text); }

   /// Evaluates script text with console output recorded.
   static void eval(const char* text) { Con::evaluate(text, false, "test.cs"); }

   ConsoleCapture capture;
};

/// Records what happens to objects, in order ("add 1106", "remove 1107", ...).
inline std::vector<std::string>& simTestJournal()
{
   static std::vector<std::string> journal;
   return journal;
}
