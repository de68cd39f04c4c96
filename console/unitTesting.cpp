// unitTesting.cpp -- the compiled-in test framework: registration list, counters and the run with its summary.
#include "console/unitTesting.h"

#include "console/consoleOutput.h"
#include "platform/platform.h"

#include <cstring>
#include <string>

namespace UnitTesting
{
   namespace
   {
      // A function-local head, so registrations in any file may link in
      // whatever order static data is initialised.
      TestRegistry*& listHead()
      {
         static TestRegistry* head = nullptr;
         return head;
      }
   }

   bool UnitTest::check(bool condition, const char* message)
   {
      // The sub-test is counted whether it passes or not, while a direct fail() adds a failure
      // without a sub-test, so failures can exceed checks.
      mChecks++;
      if (!condition)
         fail(message);
      return condition;
   }

   void UnitTest::fail(const char* message)
   {
      Con::printf("** Failed: %s", message ? message : "");
      mFailures++;
   }

   void UnitTest::warn(const char* message)
   {
      Con::printf("** Warning: %s", message ? message : "");
      mWarnings++;
   }

   // mNext takes the old head before the body makes this entry the new one: registering A, then B
   // gives B, A, null. Nothing unlinks an entry, so it must outlive every walk of the list.
   TestRegistry::TestRegistry(const char* name) : mNext(listHead()), mName(name ? name : "")
   {
      listHead() = this;
   }

   TestRegistry* TestRegistry::getFirst()
   {
      return listHead();
   }
} // namespace UnitTesting

namespace
{
   const char* plural(U32 count)
   {
      return count == 1 ? "" : "s";
   }
}

// A registration whose create() gives null is announced but not counted in testsRun. The counters
// live in the test object, so they are read before the delete.
void UnitTestRunSummary::runOne(const UnitTesting::TestRegistry* registration)
{
   Con::printf("-- Testing: %s", registration->getName());
   UnitTesting::UnitTest* test = registration->create();
   if (!test)
      return;
   test->run();
   checks += test->getCheckCount();
   failures += test->getFailureCount();
   warnings += test->getWarningCount();
   testsRun++;
   delete test;
}

// Totals are added to and not reset here, so each run needs a fresh summary.
bool UnitTestRunSummary::runAll(const char* prefix)
{
   if (!prefix)
      prefix = "";
   // A check may change folders; the caller's folder comes back at the end.
   const std::string oldWorking = Platform::workingDirectory();
   if (prefix[0])
      Con::printf("-- Running %s tests", prefix);
   else
      Con::printf("-- Running all unit tests");

   const size_t prefixLength = std::strlen(prefix);
   for (UnitTesting::TestRegistry* reg = UnitTesting::TestRegistry::getFirst(); reg; reg = reg->getNext())
   {
      // With "core" only the first 4 characters are compared, so "Core/Bits" runs.
      if (prefixLength && Platform::strnicmp(reg->getName(), prefix, prefixLength) != 0)
         continue;
      // Set again for each check, since the one before may have changed the folder.
      Platform::changeWorkingDirectory(Platform::scriptRootDirectory());
      runOne(reg);
   }

   Con::printf("-- %d test%s run (with %d sub-test%s)", S32(testsRun), plural(testsRun), S32(checks), plural(checks));
   if (testsRun > 0)
   {
      // The warning total is printed only when nothing failed. Warnings do not affect the result,
      // and a prefix that matches no name returns true.
      if (failures)
         Con::printf("** %d reported failure%s", S32(failures), plural(failures));
      else if (!warnings)
         Con::printf("-- No reported failures");
      else
         Con::printf("** %d reported warning%s", S32(warnings), plural(warnings));
   }
   if (!oldWorking.empty())
      Platform::changeWorkingDirectory(oldWorking.c_str());
   return failures == 0;
}
