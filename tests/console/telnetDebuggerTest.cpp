// telnetDebuggerTest.cpp -- the telnet script debugger driven by loopback peers: commands, breakpoints, stepping, evaluation, bad input.
#include "console/language/codeBlock.h"
#include "console/remote/telnetDebugger.h"
#include "consoleCapture.h"
#include "core/stringTable.h"
#include "telnetPeer.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
   // Line numbers matter: the tests set breakpoints on them.
   const char* const StepScript =
      "function dbgInner(%x)\n"          // 1
      "{\n"                              // 2
      "   %y = %x * 2;\n"                // 3
      "   return %y;\n"                  // 4
      "}\n"                              // 5
      "function dbgOuter(%a)\n"          // 6
      "{\n"                              // 7
      "   %b = %a + 1;\n"                // 8
      "   %c = dbgInner(%b);\n"          // 9
      "   %d = %c + 100;\n"              // 10
      "   return %d;\n"                  // 11
      "}\n";                             // 12

   // Calls run in the interpreter's loop, the innermost of which waits for
   // a peer (opening the port $dbgArrivePort names, when it names one).
   const char* const ArriveScript =
      "function dbgArriveWait(%n)\n"                                              // 1
      "{\n"                                                                       // 2
      "   if (%n > 0)\n"                                                          // 3
      "      return dbgArriveWait(%n - 1) + 1;\n"                                 // 4
      "   if ($dbgArrivePort)\n"                                                  // 5
      "      dbgSetParameters($dbgArrivePort, \"pw\", true);\n"                   // 6
      "   return 0;\n"                                                            // 7
      "}\n"                                                                       // 8
      "function dbgArriveOuter(%k)\n"                                             // 9
      "{\n"                                                                       // 10
      "   %r = dbgArriveWait(%k - 1);\n"                                          // 11
      "   %r = %r * 10 + %k;\n"                                                   // 12
      "   return %r;\n"                                                           // 13
      "}\n";                                                                      // 14

   class TelnetDebuggerTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         TelnetDebugger::create();
         telnetTestPrefs();
         port = telnetTestFreePort();
      }
      void TearDown() override { TelnetDebugger::destroy(); }

      static void frame() { TelDebugger->process(); }

      /// Loads script text as the named file (its block stays loaded while
      /// its functions exist).
      static void load(const char* fileName, const char* text) { Con::evaluate(text, false, fileName); }

      void login(TelnetPeer& peer)
      {
         TelDebugger->setParameters(port, "pw", false);
         ASSERT_TRUE(peer.connectTo(port));
         ASSERT_TRUE(pumpUntil(frame, { &peer }, [] { return TelDebugger->getState() == TelnetDebugger::PasswordTry; }));
         ASSERT_EQ(reply(peer, "pw\n"), "PASS Connected.");
         ASSERT_TRUE(TelDebugger->isConnected());
      }

      /// Sends a command while the engine runs frames; the next reply line
      /// ("" when none came within the wait).
      static std::string reply(TelnetPeer& peer, const std::string& text, int ms = 3000)
      {
         peer.send(text);
         std::string line;
         pumpUntil(frame, { &peer }, [&] {
            line = peer.nextLine(0);
            return !line.empty() || peer.closed;
         }, ms);
         return line;
      }

      static std::string noReply(TelnetPeer& peer, const std::string& text) { return reply(peer, text, 100); }

      /// Runs dbgArriveOuter(4) of ArriveScript (three times first, so that
      /// its calls run in the interpreter's loop) while a peer logs in from
      /// its innermost call and sends each step's text in turn, reading as
      /// many lines after it as the step says; the lines read.
      std::vector<std::string> arriveDuringCalls(const std::vector<std::pair<const char*, int>>& steps)
      {
         load("dbgArrive.cs", ArriveScript);
         Con::setVariable("$dbgArrivePort", "0");
         for (int i = 0; i < 3; i++)
            EXPECT_STREQ(Con::evaluate("return dbgArriveOuter(4);"), "34");
         std::vector<std::string> lines;
         std::thread arriving([&] {
            TelnetPeer peer;
            for (int i = 0; i < 200 && !peer.connectTo(port); i++)
            {
               peer.close();
               std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            for (const auto& step : steps)
            {
               peer.send(step.first);
               for (int i = 0; i < step.second; i++)
                  lines.push_back(peer.nextLine(5000));
            }
            peer.close();
         });
         Con::setVariable("$dbgArrivePort", std::to_string(port).c_str());
         EXPECT_STREQ(Con::evaluate("return dbgArriveOuter(4);"), "34");
         arriving.join();
         Con::setVariable("$dbgArrivePort", "0");
         return lines;
      }

      ConsoleCapture capture;
      LineRecordingGame game;
      U16 port = 0;
   };

   /// A peer on its own thread that answers every BREAK with CONTINUE and
   /// records the BREAK lines, until stopped.
   class ContinuingPeer
   {
   public:
      explicit ContinuingPeer(TelnetPeer& peer) : mPeer(peer)
      {
         mThread = std::thread([this] {
            while (!mStop && !mPeer.closed)
            {
               std::string line = mPeer.nextLine(20);
               if (line.rfind("BREAK", 0) == 0)
               {
                  breaks.push_back(line);
                  mPeer.send("CONTINUE\n");
               }
            }
         });
      }
      ~ContinuingPeer() { stop(); }
      void stop()
      {
         mStop = true;
         if (mThread.joinable())
            mThread.join();
      }

      std::vector<std::string> breaks;

   private:
      TelnetPeer& mPeer;
      std::atomic<bool> mStop{ false };
      std::thread mThread;
   };
}

TEST_F(TelnetDebuggerTest, CommandsAnswerAsTheProtocolSays)
{
   EXPECT_STREQ(Con::getVariable("$dbgVersion"), "2");
   TelnetPeer peer;
   login(peer);
   EXPECT_STREQ(Con::evaluate("return dbgIsConnected();"), "1");
   load("dbgCommands.cs", StepScript);

   std::string files = reply(peer, "FILELIST\n");
   EXPECT_EQ(files.rfind("FILELISTOUT ", 0), 0u);
   EXPECT_NE(files.find(" dbgCommands.cs"), std::string::npos) << files;

   // (skip, run) pairs of the line map; dbgInner's body starts it: skip 2, run 2.
   CodeBlock* block = CodeBlock::find(StringTable::insert("dbgCommands.cs"));
   ASSERT_TRUE(block);
   ASSERT_EQ(block->breakableRuns.size() % 2, 0u);
   std::string runs = "BREAKLISTOUT dbgCommands.cs " + std::to_string(block->breakableRuns.size() / 2);
   for (S32 value : block->breakableRuns)
      runs += " " + std::to_string(value);
   EXPECT_EQ(runs.rfind("BREAKLISTOUT dbgCommands.cs 4 2 2 ", 0), 0u) << runs;
   EXPECT_EQ(reply(peer, "BREAKLIST dbgCommands.cs\n"), runs);
   EXPECT_EQ(reply(peer, "BREAKLIST noSuchFile.cs\n"), "DBGERR No such file!");

   EXPECT_EQ(reply(peer, "BRKSET dbgCommands.cs 7 false 0 true\n"), "BRKMOV dbgCommands.cs 7 8");
   EXPECT_EQ(noReply(peer, "BRKSET dbgCommands.cs 8 true 2 true\n"), "");   // updates the one at 8
   EXPECT_EQ(reply(peer, "BRKSET dbgCommands.cs 7 false 0 true\n"), "BRKCLR dbgCommands.cs 7");   // 8 is taken
   EXPECT_EQ(reply(peer, "BRKSET dbgCommands.cs 40 false 0 true\n"), "BRKCLR dbgCommands.cs 40");
   EXPECT_EQ(noReply(peer, "BRKSET notLoadedYet.cs 3 false 0 true\n"), "");
   EXPECT_EQ(TelDebugger->getBreakpointCount(), 2u);
   EXPECT_EQ(noReply(peer, "BRKCLR dbgCommands.cs 8\n"), "");
   EXPECT_EQ(TelDebugger->getBreakpointCount(), 1u);
   EXPECT_EQ(noReply(peer, "BRKCLRALL\n"), "");
   EXPECT_EQ(TelDebugger->getBreakpointCount(), 0u);

   EXPECT_EQ(reply(peer, "BRKVARSET $x 1 true\n"), "addVariableBreakpoint");
   EXPECT_EQ(reply(peer, "BRKVARCLR $x\n"), "removeVariableBreakpoint");
   EXPECT_EQ(reply(peer, "EVAL t1 0 1 + 2\n"), "EVALOUT t1 3");
   EXPECT_EQ(reply(peer, "EVAL t2 5 \"\"\n"), "EVALOUT t2 \"\"");

   EXPECT_EQ(noReply(peer, "CEVAL $dbgCeval = 7;\r"), "");
   game.dispatchQueuedEvents();
   ASSERT_EQ(game.lines.size(), 1u);
   EXPECT_EQ(game.lines[0], "$dbgCeval = 7;");

   // Console output reaches the authenticated peer.
   size_t before = peer.received.size();
   Con::printf("hello peer");
   pumpUntil(frame, { &peer }, [&] { return peer.received.size() >= before + 17; });
   EXPECT_EQ(peer.received.substr(before), "COUT hello peer\r\n");
}

TEST_F(TelnetDebuggerTest, MalformedCommandsAreRejectedAndTheDebuggerGoesOn)
{
   TelnetPeer peer;
   login(peer);
   const std::string longName(300, 'f');
   struct Case
   {
      std::string sent;
      std::string answer;
   };
   const Case cases[] = {
      { "BRKSET x\n", "DBGERR Invalid command(BRKSET x\n)!" },
      { "BRKSET a.cs 3 true 1\n", "DBGERR Invalid command(BRKSET a.cs 3 true 1\n)!" },   // condition missing
      { "BRKSET a.cs three true 1 c\n", "DBGERR Invalid command(BRKSET a.cs three true 1 c\n)!" },
      { "BRKSET a.cs 99999999999 true 1 c\n", "DBGERR Invalid command(BRKSET a.cs 99999999999 true 1 c\n)!" },
      { "BREAKLIST " + longName + "\n", "DBGERR Invalid command(BREAKLIST " + longName + "\n)!" },
      { "EVAL " + longName + " 0 1\n", "DBGERR Invalid command(EVAL " + longName + " 0 1\n)!" },
      { "CONTINUEX\n", "DBGERR Invalid command(CONTINUEX\n)!" },
      { "BRKCLRALLX\n", "DBGERR Invalid command(BRKCLRALLX\n)!" },
      { std::string("NUL\0BYTE\n", 9), "DBGERR Invalid command(NUL_BYTE\n)!" },
      { "\xff\xfe\x01\n", "DBGERR Invalid command(\xff\xfe\x01\n)!" },
   };
   for (const Case& c : cases)
      EXPECT_EQ(reply(peer, c.sent), c.answer);
   // Empty lines are skipped.
   EXPECT_EQ(noReply(peer, "\r\n\n\r"), "");
   // Commands that need a paused or running program do nothing otherwise.
   EXPECT_EQ(TelDebugger->getBreakpointCount(), 0u);

   // A second peer is refused; the first one keeps working.
   TelnetPeer second;
   ASSERT_TRUE(second.connectTo(port));
   EXPECT_TRUE(pumpUntil(frame, { &second }, [&] { return second.closed; }));
   EXPECT_EQ(reply(peer, "EVAL t 0 40 + 2\n"), "EVALOUT t 42");

   // A line that fills the whole buffer without ending disconnects.
   peer.send(std::string(TelnetDebugger::MaxCommandSize, 'x'));
   EXPECT_TRUE(pumpUntil(frame, { &peer }, [&] { return peer.closed; }));
   EXPECT_EQ(TelDebugger->getState(), TelnetDebugger::NotConnected);

   // Anyone may connect again afterwards; a wrong password closes at once.
   TelnetPeer third;
   ASSERT_TRUE(third.connectTo(port));
   ASSERT_TRUE(pumpUntil(frame, { &third }, [] { return TelDebugger->getState() == TelnetDebugger::PasswordTry; }));
   EXPECT_EQ(reply(third, "PW\n"), "PASS WrongPassword.");
   EXPECT_TRUE(pumpUntil(frame, { &third }, [&] { return third.closed; }));
   EXPECT_EQ(TelDebugger->getState(), TelnetDebugger::NotConnected);
}

TEST_F(TelnetDebuggerTest, EmptyPasswordKeepsThePortClosed)
{
   // Would wait for a peer forever if the port were opened.
   TelDebugger->setParameters(port, "", true);
   EXPECT_FALSE(TelDebugger->isListening());
   EXPECT_TRUE(capture.saw("dbgSetParameters: the password is empty; the script debugger stays closed."));
   TelnetPeer peer;
   EXPECT_FALSE(peer.connectTo(port));
}

TEST_F(TelnetDebuggerTest, PendingBreakpointIsPlacedWhenTheFileLoads)
{
   TelnetPeer peer;
   login(peer);
   EXPECT_EQ(noReply(peer, "BRKSET dbgLate.cs 1 false 0 true\n"), "");
   EXPECT_EQ(noReply(peer, "BRKSET dbgLate.cs 30 false 0 true\n"), "");
   load("dbgLate.cs", StepScript);
   pumpUntil(frame, { &peer }, [&] { return peer.received.find("BRKMOV") != std::string::npos; });
   std::string first = peer.nextLine(0), second = peer.nextLine(0);
   // Newest breakpoint first.
   EXPECT_EQ(first, "BRKCLR dbgLate.cs 30");
   EXPECT_EQ(second, "BRKMOV dbgLate.cs 1 3");
   EXPECT_EQ(TelDebugger->getBreakpointCount(), 1u);

   ContinuingPeer continuing(peer);
   EXPECT_STREQ(Con::evaluate("return dbgInner(4);"), "8");
   continuing.stop();
   ASSERT_EQ(continuing.breaks.size(), 1u);
   EXPECT_EQ(continuing.breaks[0], "BREAK dbgLate.cs 3 dbgInner");
}

TEST_F(TelnetDebuggerTest, SteppingAndEvaluationInFrames)
{
   TelnetPeer peer;
   login(peer);
   load("dbgStep.cs", StepScript);
   ASSERT_EQ(noReply(peer, "BRKSET dbgStep.cs 8 false 0 true\n"), "");

   std::vector<std::string> transcript;
   std::thread debuggerUser([&] {
      auto expect = [&](const char* send) {
         if (send)
            peer.send(send);
         transcript.push_back(peer.nextLine(5000));
      };
      expect(nullptr);                 // BREAK at 8
      expect("EVAL a 0 %a\n");
      expect("STEPOVER\n");            // RUNNING
      expect(nullptr);                 // BREAK at 9
      expect("STEPIN\n");
      expect(nullptr);                 // BREAK in dbgInner
      expect("EVAL b 1 %b\n");         // the caller's frame
      expect("EVAL c 0 %x\n");
      expect("EVAL d 9 %b\n");         // past the outermost frame: the outermost
      expect("STEPOUT\n");
      expect(nullptr);                 // BREAK at 10, back in dbgOuter
      expect("EVAL e 0 %c\n");
      expect("STEPOVER\n");
      expect(nullptr);                 // BREAK at 11
      expect("CONTINUE\n");
   });
   EXPECT_STREQ(Con::evaluate("return dbgOuter(5);"), "112");
   debuggerUser.join();

   const std::vector<std::string> expected = {
      "BREAK dbgStep.cs 8 dbgOuter",
      "EVALOUT a 5",
      "RUNNING",
      "BREAK dbgStep.cs 9 dbgOuter",
      "RUNNING",
      "BREAK dbgStep.cs 3 dbgInner dbgStep.cs 9 dbgOuter",
      "EVALOUT b 6",
      "EVALOUT c 6",
      "EVALOUT d 6",
      "RUNNING",
      "BREAK dbgStep.cs 10 dbgOuter",
      "EVALOUT e 12",
      "RUNNING",
      "BREAK dbgStep.cs 11 dbgOuter",
      "RUNNING",
   };
   EXPECT_EQ(transcript, expected);
}

TEST_F(TelnetDebuggerTest, PassCountsConditionsAndClearAfterHit)
{
   TelnetPeer peer;
   login(peer);
   load("dbgCount.cs", StepScript);
   ASSERT_EQ(noReply(peer, "BRKSET dbgCount.cs 3 true 3 true\n"), "");
   ASSERT_EQ(noReply(peer, "BRKSET dbgCount.cs 8 false 0 %a == 2\n"), "");
   // Reached right after the true condition above; a condition that does not
   // compile never pauses.
   ASSERT_EQ(noReply(peer, "BRKSET dbgCount.cs 4 false 0 (((\n"), "");

   ContinuingPeer continuing(peer);
   for (int i = 1; i <= 4; i++)
      Con::evaluate(("dbgInner(" + std::to_string(i) + ");").c_str());
   // Paused on the third hit only; cleared after it.
   EXPECT_EQ(TelDebugger->getBreakpointCount(), 2u);
   Con::evaluate("dbgOuter(1);");   // condition false: no pause
   Con::evaluate("dbgOuter(2);");   // condition true
   continuing.stop();
   const std::vector<std::string> expected = { "BREAK dbgCount.cs 3 dbgInner", "BREAK dbgCount.cs 8 dbgOuter" };
   EXPECT_EQ(continuing.breaks, expected);
}

TEST_F(TelnetDebuggerTest, LostPeerLetsThePausedScriptRunOn)
{
   TelnetPeer peer;
   login(peer);
   load("dbgLost.cs", StepScript);
   ASSERT_EQ(noReply(peer, "BRKSET dbgLost.cs 3 false 0 true\n"), "");
   ASSERT_EQ(noReply(peer, "BRKSET dbgLost.cs 10 false 0 true\n"), "");

   std::string seen;
   std::thread vanishing([&] {
      seen = peer.nextLine(5000);
      peer.close();
   });
   EXPECT_STREQ(Con::evaluate("return dbgOuter(1);"), "104");
   vanishing.join();
   EXPECT_EQ(seen, "BREAK dbgLost.cs 3 dbgInner dbgLost.cs 9 dbgOuter");
   EXPECT_EQ(TelDebugger->getState(), TelnetDebugger::NotConnected);
   EXPECT_EQ(TelDebugger->getBreakpointCount(), 0u);
   // No breakpoint opcode is left behind.
   EXPECT_STREQ(Con::evaluate("return dbgOuter(2);"), "106");
}

TEST_F(TelnetDebuggerTest, BreakpointsInCodeThatAlreadyRanLeaveItRunningTheSame)
{
   // Runs before the peer comes patch the code: the tagged text becomes a
   // plain one, the call gets its site, the second call of a loaded body
   // fuses its runs.  Breakpoints placed and cleared afterwards (one by one
   // and all at once by stepping) must put back what runs there now.
   const char* const text =
      "function dbgPatched(%x)\n"       // 1
      "{\n"                             // 2
      "   %t = 'dbgTag';\n"             // 3
      "   %y = %x * 2 + 1;\n"           // 4
      "   %z = dbgPatchedInner(%y);\n"  // 5
      "   return %y + %z @ %t;\n"       // 6
      "}\n"                             // 7
      "function dbgPatchedInner(%v)\n"  // 8
      "{\n"                             // 9
      "   return %v - 3;\n"             // 10
      "}\n";                            // 11
   struct Way
   {
      const char* fileName;
      bool compiledFile;
   };
   for (const Way& way : { Way{ "dbgPatchedText.cs", false }, Way{ "dbgPatchedFile.cs", true } })
   {
      SCOPED_TRACE(way.fileName);
      if (way.compiledFile)
      {
         std::vector<U8> bytes;
         ASSERT_TRUE(CodeBlock::compileToBuffer(way.fileName, text, bytes));
         CodeBlock* block = new CodeBlock();
         ASSERT_TRUE(block->readFromMemory(StringTable::insert(way.fileName), bytes.data() + 4, U32(bytes.size() - 4)));
         block->exec(0, StringTable::insert(way.fileName), nullptr, 0, nullptr, false, nullptr, 0);
      }
      else
         load(way.fileName, text);
      const std::string first = Con::evaluate("return dbgPatched(4);");
      ASSERT_EQ(first, Con::evaluate("return dbgPatched(4);"));

      TelnetPeer peer;
      login(peer);
      for (const char* line : { "3", "4", "5", "6", "10" })
         ASSERT_EQ(noReply(peer, std::string("BRKSET ") + way.fileName + " " + line + " false 0 true\n"), "");
      ContinuingPeer continuing(peer);
      EXPECT_EQ(Con::evaluate("return dbgPatched(4);"), first);
      continuing.stop();
      const std::string f = way.fileName;
      const std::vector<std::string> expected = {
         "BREAK " + f + " 3 dbgPatched", "BREAK " + f + " 4 dbgPatched", "BREAK " + f + " 5 dbgPatched",
         "BREAK " + f + " 10 dbgPatchedInner " + f + " 5 dbgPatched", "BREAK " + f + " 6 dbgPatched",
      };
      EXPECT_EQ(continuing.breaks, expected);

      EXPECT_EQ(noReply(peer, "BRKCLRALL\n"), "");
      EXPECT_EQ(noReply(peer, "BRKNEXT\n"), "");
      ContinuingPeer stepping(peer);
      EXPECT_EQ(Con::evaluate("return dbgPatched(4);"), first);
      stepping.stop();
      EXPECT_EQ(stepping.breaks.size(), 1u);
      EXPECT_EQ(Con::evaluate("return dbgPatched(4);"), first);
      TelDebugger->disconnect();
   }
}

TEST_F(TelnetDebuggerTest, BreakpointsOverNumberCallsLeaveTheirResults)
{
   // A call whose arguments are all numbers has its frame's opcode and its
   // arguments' rewritten when it first runs (lines 5, 14 and 15 start with
   // such a frame).  Breakpoints over those lines placed after that run, or
   // placed before it (the bodies prepared, those lines not run yet; or
   // nothing run: the bodies are prepared under the breakpoints, their
   // locals by name) and cleared after, must leave every call giving what
   // it gave without a debugger, in nested runs and in the interpreter's
   // own loop alike.
   const char* const text =
      "function dbgNumFib(%n)\n"                                            // 1
      "{\n"                                                                 // 2
      "   if (%n < 2)\n"                                                    // 3
      "      return %n;\n"                                                  // 4
      "   return dbgNumFib(%n - 1) + dbgNumFib(%n - 2);\n"                  // 5
      "}\n"                                                                 // 6
      "function dbgNumScaled(%k, %m)\n"                                     // 7
      "{\n"                                                                 // 8
      "   return 1.5 * %k + %m;\n"                                          // 9
      "}\n"                                                                 // 10
      "function dbgNumCalls(%x)\n"                                          // 11
      "{\n"                                                                 // 12
      "   if (%x < 0) return \"none\";\n"                                    // 13
      "   %a = dbgNumFib(%x) + dbgNumFib(7);\n"                             // 14
      "   %b = dbgNumScaled(%x * 2, 5);\n"                                  // 15
      "   return %a SPC %b;\n"                                              // 16
      "}\n";                                                                // 17
   // fib(3) + fib(7), 1.5 * 6 + 5; a fraction goes down as text:
   // f(4.5) = f(3.5) + f(2.5) = 3.5 + 2 (f(1.5) = 1.5, f(0.5) = 0.5).
   struct Case
   {
      const char* call;
      const char* result;
   };
   const Case cases[] = { { "return dbgNumCalls(3);", "15 14" }, { "return dbgNumCalls(4.5);", "18.5 18.5" } };
   auto runAll = [&] {
      for (int turn = 0; turn < 3; turn++)
         for (const Case& c : cases)
            EXPECT_EQ(Con::evaluate(c.call), std::string(c.result)) << c.call;
   };
   enum Before { Ran, Prepared, Loaded };
   for (Before before : { Ran, Prepared, Loaded })
   {
      const char* names[] = { "dbgNumRan.cs", "dbgNumPrepared.cs", "dbgNumLoaded.cs" };
      const std::string f = names[before];
      SCOPED_TRACE(f);
      load(f.c_str(), text);
      if (before == Ran)
         runAll();
      else if (before == Prepared)
      {
         for (int i = 0; i < 3; i++)
            EXPECT_EQ(std::string(Con::evaluate("return dbgNumCalls(-1) @ dbgNumFib(1);")), "none1");
      }

      TelnetPeer peer;
      login(peer);
      for (const char* line : { "5", "14", "15" })
         ASSERT_EQ(noReply(peer, "BRKSET " + f + " " + line + " false 0 true\n"), "");
      ContinuingPeer continuing(peer);
      EXPECT_EQ(std::string(Con::evaluate(cases[0].call)), cases[0].result);
      continuing.stop();
      // Line 5 passes once for each call of fib(3) and fib(7) with n >= 2: 2 + 20.
      std::vector<std::string> expected = { "BREAK " + f + " 14 dbgNumCalls" };
      for (int i = 0; i < 22; i++)
         expected.push_back("BREAK " + f + " 5 dbgNumFib");
      expected.push_back("BREAK " + f + " 15 dbgNumCalls");
      ASSERT_EQ(continuing.breaks.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); i++)
         EXPECT_EQ(continuing.breaks[i].substr(0, expected[i].size()), expected[i]) << i;

      EXPECT_EQ(noReply(peer, "BRKCLRALL\n"), "");
      runAll();
      TelDebugger->disconnect();
      // Without a debugger the calls run in the interpreter's loop.
      TelnetDebugger::destroy();
      runAll();
      TelnetDebugger::create();
      telnetTestPrefs();
   }
}

TEST_F(TelnetDebuggerTest, APeerArrivingDuringCallsInTheLoopFollowsThem)
{
   // A debugger that only listens (the game makes one at start) watches
   // nothing: prepared calls run in the interpreter's own loop.  A peer that
   // logs in while such calls are under way (here from the innermost of
   // three, waiting for it) gets breakpoints in their callers and the
   // results they gave without it.
   EXPECT_FALSE(scriptDebuggerAttached());
   std::vector<std::string> lines =
      arriveDuringCalls({ { "pw\n", 1 }, { "BRKSET dbgArrive.cs 12 false 0 true\nCONTINUE\n", 1 }, { "CONTINUE\n", 1 } });
   ASSERT_EQ(lines.size(), 3u);
   EXPECT_EQ(lines[0], "PASS Connected.");
   EXPECT_EQ(lines[1].rfind("BREAK dbgArrive.cs 12 dbgArriveOuter", 0), 0u) << lines[1];
   EXPECT_EQ(lines[2], "RUNNING");
   for (int i = 0; i < 20 && TelDebugger->getState() != TelnetDebugger::NotConnected; i++)
   {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   }
   EXPECT_FALSE(scriptDebuggerAttached());
   EXPECT_STREQ(Con::evaluate("return dbgArriveOuter(5);"), "45");
}

TEST_F(TelnetDebuggerTest, StepOutOfACallInTheLoopBreaksInItsCaller)
{
   // A peer that logs in from the innermost of calls run in the
   // interpreter's loop steps in, then out: the return of that call (in
   // the loop) is where breaking resumes.
   std::vector<std::string> lines = arriveDuringCalls({ { "pw\n", 1 }, { "STEPIN\n", 1 }, { "STEPOUT\n", 2 }, { "CONTINUE\n", 1 } });
   const std::vector<std::string> expected = {
      "PASS Connected.",
      "BREAK dbgArrive.cs 7 dbgArriveWait dbgArrive.cs 4 dbgArriveWait dbgArrive.cs 4 dbgArriveWait dbgArrive.cs 4 "
      "dbgArriveWait dbgArrive.cs 11 dbgArriveOuter",
      "RUNNING",
      "BREAK dbgArrive.cs 12 dbgArriveOuter",
      "RUNNING",
   };
   EXPECT_EQ(lines, expected);
}

TEST_F(TelnetDebuggerTest, WaitingStartReturnsOnceThePeerContinues)
{
   std::string answers;
   std::thread starter([&] {
      TelnetPeer peer;
      for (int i = 0; i < 200 && !peer.connectTo(port); i++)
      {
         peer.close();
         std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      peer.send("pw\n");
      answers += peer.nextLine(5000);
      peer.send("BRKSET dbgNothing.cs 1 false 0 true\nCONTINUE\n");
      // Nothing comes back for the first CONTINUE.
      answers += "|" + peer.nextLine(200);
      peer.close();
   });
   Con::evaluate(("dbgSetParameters(" + std::to_string(port) + ", \"pw\", true);").c_str());
   EXPECT_TRUE(TelDebugger->isConnected());
   starter.join();
   EXPECT_EQ(answers, "PASS Connected.|");
}

TEST_F(TelnetDebuggerTest, OnlyALoggedInPeerHoldsTheSlot)
{
   Con::setVariable("$Pref::Telnet::DebuggerIdleTimeout", "200");
   Con::setVariable("$Pref::Telnet::LoginTimeout", "600");
   TelDebugger->setParameters(port, "pw", false);
   auto waitClosed = [](TelnetPeer& peer) { return pumpUntil(frame, { &peer }, [&] { return peer.closed; }); };

   // A silent peer holds the slot only until its idle time runs out.
   TelnetPeer silent, second;
   ASSERT_TRUE(silent.connectTo(port));
   ASSERT_TRUE(pumpUntil(frame, { &silent }, [] { return TelDebugger->getState() == TelnetDebugger::PasswordTry; }));
   ASSERT_TRUE(second.connectTo(port));
   EXPECT_TRUE(waitClosed(second));
   EXPECT_TRUE(capture.saw("Debugger connection from 127.0.0.1 refused: a debugger is already connected."));
   EXPECT_TRUE(waitClosed(silent));
   EXPECT_EQ(TelDebugger->getState(), TelnetDebugger::NotConnected);
   EXPECT_TRUE(capture.saw("Debugger connection from 127.0.0.1 closed: nothing sent within 0.2 seconds."));

   // Sending a byte now and then never logs in: the login time ends it.
   TelnetPeer trickle;
   ASSERT_TRUE(trickle.connectTo(port));
   EXPECT_TRUE(pumpUntil(frame, { &trickle }, [&] {
      trickle.send("p");
      return trickle.closed;
   }));
   EXPECT_TRUE(capture.saw("Debugger connection from 127.0.0.1 closed: no password within 0.6 seconds."));

   // A wrong password frees the slot at once, and the address waits before
   // its next password is read.
   Con::setVariable("$Pref::Telnet::FailDelay", "300");
   Con::setVariable("$Pref::Telnet::MaxFailDelay", "300");
   TelnetPeer wrong;
   ASSERT_TRUE(wrong.connectTo(port));
   EXPECT_EQ(reply(wrong, "nope\n"), "PASS WrongPassword.");
   auto failedAt = std::chrono::steady_clock::now();
   EXPECT_TRUE(waitClosed(wrong));
   EXPECT_EQ(TelDebugger->getState(), TelnetDebugger::NotConnected);
   EXPECT_TRUE(capture.saw("Debugger connection from 127.0.0.1 gave a wrong password."));
   TelnetPeer right;
   ASSERT_TRUE(right.connectTo(port));
   EXPECT_EQ(reply(right, "pw\n"), "PASS Connected.");
   EXPECT_GE(std::chrono::steady_clock::now() - failedAt, std::chrono::milliseconds(200));

   // Once logged in, silence is fine.
   std::this_thread::sleep_for(std::chrono::milliseconds(250));
   EXPECT_EQ(reply(right, "EVAL t 0 1 + 1\n"), "EVALOUT t 2");
}
