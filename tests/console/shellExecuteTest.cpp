// shellExecuteTest.cpp -- shellExecute: a finished program reports to "onExecuteDone" on the main thread.
#include "simTestFixture.h"

#include <chrono>
#include <thread>

TEST_F(SimTest, ShellExecuteReportsTheEndOfItsProgram)
{
   // The "done " prefix keeps the variable non-empty whatever %ok is, and that is what the loop
   // below waits for.
   eval("function onExecuteDone(%ok) { $executeDone = \"done \" @ %ok; }");
   Con::setVariable("$executeDone", "");
   eval("$started = shellExecute(\"/bin/true\");");
   ASSERT_STREQ(Con::getVariable("$started"), "1");
   // Gives up after 1000 passes of 10 ms; advancing the Sim is what lets the callback run.
   for (U32 i = 0; i < 1000 && !*Con::getVariable("$executeDone"); ++i)
   {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Sim::advanceTime(10);
   }
   EXPECT_STREQ(Con::getVariable("$executeDone"), "done 1");

   eval("$started = shellExecute(\"/no/such/program/anywhere\", \"-x\", \"/tmp\");");
   EXPECT_STREQ(Con::getVariable("$started"), "0");
}
