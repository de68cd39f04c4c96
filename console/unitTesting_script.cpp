// unitTesting_script.cpp -- the script function that runs the compiled-in checks.
#include "console/consoleRegistration.h"
#include "console/unitTesting.h"

ConsoleFunction(unitTest_runTests, void, 1, 2, "([prefix]) Runs the compiled-in unit tests whose names start with prefix (all without one).")
{
   UnitTestRunSummary summary;
   summary.runAll(argc > 1 ? argv[1] : "");
}
