// scriptHostTest.cpp -- the platform layer's reach into the script system: through the console, and without one.
#include "platform/scriptHost.h"
#include "platform/terminalConsole.h"

#include "console/console.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
   class ScriptHostTest : public ::testing::Test
   {
   protected:
      // Runs before each test of the fixture, because the tests use console globals and script
      // functions from their first lines on.
      void SetUp() override { Con::init(); }
   };
}

TEST_F(ScriptHostTest, ReachesTheConsolesGlobalsAndFunctions)
{
   // Stops the test here when no hooks are installed: calls would then answer with defaults and
   // empty texts, and the checks below would fail for that one reason.
   ASSERT_NE(ScriptHost::installed(), nullptr);

   ScriptHost::setVariable("$pref::Video::resolution", "800 600 32");
   EXPECT_STREQ(Con::getVariable("$pref::Video::resolution"), "800 600 32");
   Con::setVariable("$pref::Video::windowedRes", "640 480 16");
   // The leading $ is optional when reading: the global was set with it and is found without it.
   EXPECT_STREQ(ScriptHost::getVariable("pref::Video::windowedRes"), "640 480 16");

   // An unset global answers the default; a set one its own value.
   EXPECT_TRUE(ScriptHost::getBoolVariable("$scriptHostTest::unset", true));
   // False is stored as the text 0. The read below passes true as its default, so a false answer
   // can come from nowhere but the stored value.
   ScriptHost::setBoolVariable("$scriptHostTest::flag", false);
   EXPECT_STREQ(Con::getVariable("$scriptHostTest::flag"), "0");
   EXPECT_FALSE(ScriptHost::getBoolVariable("$scriptHostTest::flag", true));

   // A bound global reads and writes the program's value.
   static bool bound = true;
   // The binding is by address, so the write of 0 below lands in the variable itself. The address
   // has to stay valid while the global exists, hence the static storage and the removal
   // afterwards.
   ScriptHost::bindBoolVariable("scriptHostTest::bound", &bound);
   EXPECT_STREQ(Con::getVariable("$scriptHostTest::bound"), "1");
   Con::setVariable("$scriptHostTest::bound", "0");
   EXPECT_FALSE(bound);
   Con::removeVariable("scriptHostTest::bound");

   EXPECT_FALSE(ScriptHost::isFunction("scriptHostTestEcho"));
   // The brackets make an empty argument visible: a call with x leaves [x], and a call without
   // arguments leaves []. The number 7 comes back from the call as text.
   ScriptHost::evaluate("function scriptHostTestEcho(%a) { $scriptHostTest::got = \"[\" @ %a @ \"]\"; return 7; }");
   EXPECT_TRUE(ScriptHost::isFunction("scriptHostTestEcho"));
   EXPECT_STREQ(ScriptHost::call("scriptHostTestEcho", "x"), "7");
   EXPECT_STREQ(Con::getVariable("$scriptHostTest::got"), "[x]");
   ScriptHost::call("scriptHostTestEcho");
   EXPECT_STREQ(Con::getVariable("$scriptHostTest::got"), "[]");
   EXPECT_STREQ(ScriptHost::evaluate("return 1 + 2;"), "3");

   EXPECT_STREQ(ScriptHost::copyToReturnBuffer("driver\tinfo"), "driver\tinfo");
}

TEST_F(ScriptHostTest, WithoutAScriptSystemEveryCallIsSafe)
{
   // Kept so that the same hooks can be put back at the end; install(nullptr) leaves ScriptHost
   // with none.
   const ScriptHost::Hooks* console = ScriptHost::installed();
   ScriptHost::install(nullptr);
   // Goes to the console directly, which still works without the hooks. The global therefore has a
   // value that ScriptHost must fail to see.
   Con::setVariable("$scriptHostTest::seen", "yes");

   EXPECT_STREQ(ScriptHost::getVariable("$scriptHostTest::seen"), "");
   // Asked with both defaults: each answer repeats the default, although the global holds yes.
   EXPECT_TRUE(ScriptHost::getBoolVariable("$scriptHostTest::seen", true));
   EXPECT_FALSE(ScriptHost::getBoolVariable("$scriptHostTest::seen", false));
   ScriptHost::setVariable("$scriptHostTest::seen", "no");
   ScriptHost::setBoolVariable("$scriptHostTest::seen", false);
   bool value = true;
   ScriptHost::bindBoolVariable("scriptHostTest::seen", &value);
   EXPECT_FALSE(ScriptHost::isFunction("echo"));
   EXPECT_STREQ(ScriptHost::call("echo", "hello"), "");
   EXPECT_STREQ(ScriptHost::evaluate("$scriptHostTest::seen = 1;"), "");
   const char* copy = ScriptHost::copyToReturnBuffer("kept text");
   EXPECT_STREQ(copy, "kept text");

   // The hooks go back in before the final checks, and later tests in the same process need them
   // too. The global still being yes shows that neither the two setters nor the evaluated script
   // changed it, and value still being true shows the same for the binding.
   ScriptHost::install(console);
   EXPECT_STREQ(Con::getVariable("$scriptHostTest::seen"), "yes");
   EXPECT_TRUE(value);
}

TEST(TerminalConsoleHooks, WithoutATerminalConsoleThePlatformRunsWithNone)
{
   // The hooks are saved and put back around the calls. Without them create opens nothing, so
   // isOpen stays false, and poll and destroy must cope with a terminal that was not opened.
   const TerminalConsole::Hooks* terminal = TerminalConsole::installed();
   ASSERT_NE(terminal, nullptr);
   TerminalConsole::install(nullptr);
   TerminalConsole::create();
   EXPECT_FALSE(TerminalConsole::isOpen());
   TerminalConsole::poll();
   TerminalConsole::destroy();
   TerminalConsole::install(terminal);
}
