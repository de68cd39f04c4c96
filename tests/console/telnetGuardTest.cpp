// telnetGuardTest.cpp -- the guard of the telnet services: password checks, waits and lockouts over time, admission, bind address.
#include "console/remote/telnetConsole.h"
#include "console/remote/telnetDebugger.h"
#include "console/remote/telnetGuard.h"
#include "consoleCapture.h"
#include "telnetPeer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace
{
   // Each test gets its own fixture, so the capture starts empty, and it exists before SetUp runs.
   class TelnetGuardTest : public ::testing::Test
   {
   protected:
      // Runs before every test body, so preferences that a test sets with Con::setVariable come
      // after these defaults and win.
      void SetUp() override
      {
         TelnetSettings::registerPrefs();
         telnetTestPrefs();
      }

      static NetAddress address(U8 last)
      {
         NetAddress out{};
         out.netNum[0] = 10;
         out.netNum[3] = last;
         return out;
      }

      ConsoleCapture capture;
   };
}

TEST_F(TelnetGuardTest, PasswordMatchesOnlyItsExactText)
{
   // Exactly 32 characters (26 letters and 6 digits), so one more character crosses the limit. The
   // cut applies to the stored password alone: a typed text of 33 characters must fail even though
   // its first 32 are right.
   const std::string long32 = "abcdefghijklmnopqrstuvwxyz012345";
   struct Case
   {
      std::string password;
      std::string typed;
      bool matches;
   };
   const Case cases[] = {
      { "secret", "secret", true },
      { "secret", "secreT", false },
      { "secret", "secre", false },
      { "secret", "secrets", false },
      { "secret", std::string("secret\0", 7), false },   // the length counts, not the zero
      { "", "", false },                                   // an empty password grants nothing
      { long32, long32, true },
      { long32 + "tail", long32, true },                   // kept cut at 32 characters
      { long32, long32 + "x", false },
      { long32, std::string(4000, 'a'), false },
   };
   for (const Case& c : cases)
   {
      // Shortened so that the 4000 character case does not flood a failure report.
      SCOPED_TRACE(c.typed.substr(0, 40));
      TelnetPassword password;
      password.set(c.password.c_str());
      // Passing data and size separately lets the typed text carry a zero byte; as a C string, the
      // seven-byte "secret" case would look like a right password.
      EXPECT_EQ(password.matches(c.typed.data(), c.typed.size()), c.matches);
   }
}

TEST_F(TelnetGuardTest, WaitsDoublePerAddressAndManyFailuresLockItOut)
{
   // With these values the waits after successive failures run 100, 200, then 350 instead of 400,
   // and the fifth failure within 10000 ms locks the address out for 2000 ms.
   Con::setVariable("$Pref::Telnet::FailDelay", "100");
   Con::setVariable("$Pref::Telnet::MaxFailDelay", "350");
   Con::setVariable("$Pref::Telnet::LockoutFailures", "5");
   Con::setVariable("$Pref::Telnet::LockoutWindow", "10000");
   Con::setVariable("$Pref::Telnet::LockoutTime", "2000");
   TelnetGuard guard("Telnet");
   enum Op { Check, Fail, Succeed };
   struct Step
   {
      Op op;
      U8 who;
      // Milliseconds after start. The offsets begin again at 0 for addresses 2 and 3, so their
      // results must depend on their own failures, not on the times already used for address 1.
      U32 at;
      TelnetGuard::Verdict expected = TelnetGuard::Allow;   // for Check
   };
   // Times are offsets from a start just before the millisecond counter wraps.
   const Step steps[] = {
      { Check, 1, 0, TelnetGuard::Allow },
      { Fail, 1, 0 },
      { Check, 1, 99, TelnetGuard::Wait },
      { Check, 2, 99, TelnetGuard::Allow },   // other addresses are not held
      { Check, 1, 100, TelnetGuard::Allow },
      { Fail, 1, 100 },                       // waits 200
      { Check, 1, 299, TelnetGuard::Wait },
      { Check, 1, 300, TelnetGuard::Allow },
      { Fail, 1, 300 },                       // 400, cut to 350
      { Check, 1, 649, TelnetGuard::Wait },
      { Check, 1, 650, TelnetGuard::Allow },
      { Fail, 1, 650 },
      { Fail, 1, 1000 },                      // the fifth: locked out for 2000
      { Check, 1, 1350, TelnetGuard::Refuse },
      { Check, 1, 2999, TelnetGuard::Refuse },
      { Check, 1, 3000, TelnetGuard::Allow },
      { Fail, 1, 3000 },                      // starts afresh: waits 100
      { Check, 1, 3099, TelnetGuard::Wait },
      { Check, 1, 3100, TelnetGuard::Allow },
      // A right password forgets the failures.
      { Fail, 2, 0 },
      { Fail, 2, 100 },
      { Succeed, 2, 300 },
      { Fail, 2, 300 },
      { Check, 2, 400, TelnetGuard::Allow },
      // A new window starts the count again.
      { Fail, 3, 0 },
      { Fail, 3, 100 },
      { Fail, 3, 10100 },
      { Check, 3, 10200, TelnetGuard::Allow },
   };
   // 512 below the wrap, so offset 512 becomes 0. The wait begun at offset 300 ends at 650, which
   // is counter value 138: a plain comparison of end and current time would get it wrong.
   const U32 start = 0xFFFFFE00u;
   // The steps share one guard and run in order, each building on the failures before it. Address
   // 2 is allowed at 400 only because the success cleared two failures; a third in a row would
   // hold it until 650. Likewise address 3 waits just 100 after its failure at 10100.
   for (const Step& step : steps)
   {
      SCOPED_TRACE(testing::Message() << "address " << int(step.who) << " at " << step.at);
      NetAddress who = address(step.who);
      if (step.op == Fail)
         guard.noteFailure(who, start + step.at);
      else if (step.op == Succeed)
         guard.noteSuccess(who);
      else
         EXPECT_EQ(guard.check(who, start + step.at), step.expected);
   }
   // The name given to the guard's constructor opens the message.
   EXPECT_TRUE(capture.saw("Telnet connection from 10.0.0.1 gave a wrong password."));
}

TEST_F(TelnetGuardTest, AdmissionRefusesLockedFullOrStarved)
{
   // One wrong password is enough to lock an address, so the single noteFailure below prepares the
   // refusal of address 9.
   Con::setVariable("$Pref::Telnet::LockoutFailures", "1");
   TelnetGuard guard("Debugger");
   // A real descriptor with a low number, well away from the process limit, so the other cases are
   // not refused for lack of descriptors.
   int socket = dup(0);
   rlimit limit;
   ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
   struct Case
   {
      U8 who;
      NetSocket socket;
      U32 open;
      const char* message;   // null: taken
   };
   guard.noteFailure(address(9), 0);
   // Each refusal has one cause: the second case differs from the first only in its open count,
   // which reaches the maximum of 1 passed to admit. The last socket is just a number computed
   // from the limit; no descriptor is opened for it.
   const Case cases[] = {
      { 1, socket, 0, nullptr },
      { 1, socket, 1, "Debugger connection from 10.0.0.1 refused: too many connections." },
      { 9, socket, 0, "Debugger connection from 10.0.0.9 refused: too many wrong passwords; try again later." },
      { 2, NetSocket(limit.rlim_cur - TelnetDescriptorReserve),
        0, "Debugger connection from 10.0.0.2 refused: too few file descriptors left." },
   };
   for (const Case& c : cases)
   {
      if (c.who == 2 && limit.rlim_cur == RLIM_INFINITY)
         continue;   // no limit: never starved
      // Drops the output of noteFailure and of earlier cases, so a count of zero proves that this
      // admission logged nothing.
      capture.clear();
      EXPECT_EQ(guard.admit(address(c.who), c.socket, c.open, 1, 10), c.message == nullptr);
      if (c.message)
         EXPECT_TRUE(capture.saw(c.message)) << c.message;
      else
         EXPECT_EQ(capture.count(), 0u);
   }
   ::close(socket);
}

TEST_F(TelnetGuardTest, BothServicesListenWhereTheBindAddressSays)
{
   TelnetConsole::create();
   TelnetDebugger::create();
   telnetTestPrefs();
   struct Case
   {
      const char* bindAddress;
      bool reachableElsewhere;   // through 127.0.0.2, as from another interface
   };
   const Case cases[] = { { "127.0.0.1", false }, { "", true } };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.bindAddress);
      // Must be set before setParameters, which opens the ports under the address in force at that
      // time.
      Con::setVariable("Pref::Net::BindAddress", c.bindAddress);
      capture.clear();
      U16 consolePort = telnetTestFreePort(), debuggerPort = telnetTestFreePort();
      TelConsole->setParameters(consolePort, "secret", "hear", false);
      TelDebugger->setParameters(debuggerPort, "pw", false);
      std::string warning = " is open on every network interface; set $Pref::Net::BindAddress to \"127.0.0.1\" "
                            "before opening it to keep it on this machine.";
      // Compares both ways: the warning has to appear when the port is open everywhere and has to
      // be absent when it is bound to 127.0.0.1.
      EXPECT_EQ(capture.saw("Telnet port " + std::to_string(consolePort) + warning), c.reachableElsewhere);
      EXPECT_EQ(capture.saw("Debugger port " + std::to_string(debuggerPort) + warning), c.reachableElsewhere);
      for (U16 port : { consolePort, debuggerPort })
      {
         TelnetPeer local, elsewhere;
         EXPECT_TRUE(local.connectTo(port));
         EXPECT_EQ(elsewhere.connectTo(port, "127.0.0.2"), c.reachableElsewhere);
      }
      TelConsole->setParameters(0, "", "", false);
      TelDebugger->setParameters(0, "", false);
   }
   // Console variables are global and outlive this test, so the address is put back before the
   // services are destroyed in reverse order of creation.
   Con::setVariable("Pref::Net::BindAddress", "");
   TelnetDebugger::destroy();
   TelnetConsole::destroy();
}
