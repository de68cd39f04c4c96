// unitTesting.h -- the compiled-in test framework: test classes registered by name, run from script by unitTest_runTests.
#pragma once

#include "platform/types.h"

/// Adding a check from any file (no edit here or in the runner):
///
///    #include "console/unitTesting.h"
///
///    namespace
///    {
///       class MyCheck : public UnitTesting::UnitTest
///       {
///       public:
///          void run() override
///          {
///             check(1 + 1 == 2, "Arithmetic is broken");
///             if (!somethingOptional())
///                warn("Optional part missing");
///          }
///       };
///       UnitTesting::TestRegistration<MyCheck> sMyCheck("Area/MyCheck");
///    }
///
/// The registration links itself into the one global list while static data
/// is initialised (every engine library is linked whole, so a registration in
/// any engine file is present).  The list runs from the last registered to
/// the first.  Names are "Area/Name"; the script function
/// unitTest_runTests([prefix]) runs every check whose name starts with the
/// prefix, ignoring case, with the script root as the working folder.
///
/// A check's counters: every check() is one sub-test; a false condition is
/// also a failure ("** Failed: %s"); warn() counts a warning
/// ("** Warning: %s").  A check that crashes is not caught.
namespace UnitTesting
{
   /// The base of every check.  Created fresh for one run and deleted after.
   class UnitTest
   {
   public:
      UnitTest() = default;
      virtual ~UnitTest() = default;
      UnitTest(const UnitTest&) = delete;
      UnitTest& operator=(const UnitTest&) = delete;

      /// The body of the check.
      virtual void run() = 0;

      /// Counts a sub-test; a false condition calls fail(message).  Returns
      /// the condition.
      bool check(bool condition, const char* message);
      /// Prints "** Failed: %s" and counts a failure.
      void fail(const char* message);
      /// Prints "** Warning: %s" and counts a warning.
      void warn(const char* message);

      U32 getCheckCount() const { return mChecks; }
      U32 getFailureCount() const { return mFailures; }
      U32 getWarningCount() const { return mWarnings; }

   private:
      U32 mChecks = 0;
      U32 mFailures = 0;
      U32 mWarnings = 0;
   };

   /// One entry of the global list of checks.  name must live for the whole
   /// run (a literal).
   class TestRegistry
   {
   public:
      explicit TestRegistry(const char* name);
      virtual ~TestRegistry() = default;
      TestRegistry(const TestRegistry&) = delete;
      TestRegistry& operator=(const TestRegistry&) = delete;

      /// A new check object; the caller deletes it.
      virtual UnitTest* create() const = 0;

      const char* getName() const { return mName; }
      TestRegistry* getNext() const { return mNext; }
      /// The head of the list (the last registration made); null when none.
      static TestRegistry* getFirst();

   private:
      TestRegistry* mNext;
      const char* mName;
   };

   /// The registration of check class T (default-constructible).
   template <class T>
   class TestRegistration : public TestRegistry
   {
   public:
      explicit TestRegistration(const char* name) : TestRegistry(name) {}
      UnitTest* create() const override { return new T; }
   };
} // namespace UnitTesting

/// Totals of one run of unitTest_runTests.
struct UnitTestRunSummary
{
   U32 testsRun = 0;
   U32 checks = 0;
   U32 failures = 0;
   U32 warnings = 0;

   /// Runs every registration whose name starts with prefix (ignoring case;
   /// all for null or "") in list order, each with the script root as working
   /// folder, prints progress and the summary, and restores the working
   /// folder.  True when nothing failed.
   bool runAll(const char* prefix);
   /// Prints "-- Testing: %s", runs one check and adds its counters.
   void runOne(const UnitTesting::TestRegistry* registration);
};
