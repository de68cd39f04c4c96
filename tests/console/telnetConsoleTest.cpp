// telnetConsoleTest.cpp -- the telnet remote console driven by loopback clients: prompts, access levels, echo and bad input.
#include "console/consoleRegistration.h"
#include "console/remote/telnetConsole.h"
#include "consoleCapture.h"
#include "telnetPeer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

ConsoleFunction(telnetTestPrint, void, 2, 2, "(text)")
{
   Con::printf("%s", argv[1]);
}

namespace
{
   const std::string Banner("Corvex Telnet Remote Console\r\n\r\nEnter Password:\0", 48);
   const std::string Nope = "Nope... try agian.\r\nEnter Password:";


   class TelnetConsoleTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         TelnetConsole::create();
         telnetTestPrefs();
         port = telnetTestFreePort();
         game.onLine = [](const char* text) { Con::evaluate(text); };
      }
      void TearDown() override { TelnetConsole::destroy(); }

      void frame()
      {
         TelConsole->process();
         game.dispatchQueuedEvents();
      }

      /// Runs frames until the peer has received `bytes` in all.
      bool waitForSize(TelnetPeer& peer, size_t bytes)
      {
         return pumpUntil([this] { frame(); }, { &peer }, [&] { return peer.received.size() >= bytes; });
      }

      /// Connects and reads the banner.
      void connect(TelnetPeer& peer)
      {
         ASSERT_TRUE(peer.connectTo(port));
         ASSERT_TRUE(waitForSize(peer, Banner.size()));
         ASSERT_EQ(peer.received, Banner);
      }

      /// Sends a line and returns what came back for it (waiting for at
      /// least `expect` bytes, or a short while when 0).
      std::string exchange(TelnetPeer& peer, const std::string& bytes, size_t expect)
      {
         size_t before = peer.received.size();
         peer.send(bytes);
         if (expect)
            waitForSize(peer, before + expect);
         else
            pumpUntil([this] { frame(); }, { &peer }, [] { return false; }, 50);
         return peer.received.substr(before);
      }

      /// Sends bytes and runs frames until what came back ends with `ending`
      /// (console output may come first).
      bool answers(TelnetPeer& peer, const std::string& bytes, const std::string& ending)
      {
         peer.send(bytes);
         return pumpUntil([this] { frame(); }, { &peer }, [&] {
            const std::string& text = peer.received;
            return text.size() >= ending.size() && !text.compare(text.size() - ending.size(), ending.size(), ending);
         });
      }

      ConsoleCapture capture;
      LineRecordingGame game;
      U16 port = 0;
   };
}

TEST_F(TelnetConsoleTest, FullAccessRunsLinesAndSendsOutput)
{
   Con::evaluate(("telnetSetParameters(" + std::to_string(port) + ", \"secret\", \"hear\");").c_str());
   ASSERT_TRUE(TelConsole->isListening());
   TelnetPeer peer;
   connect(peer);
   EXPECT_EQ(exchange(peer, "secret\r\n", 4), "\r\n% ");

   game.runLines = true;
   std::string line = "telnetTestPrint(\"hi\");";
   // The finished line comes back with CR LF, then the prompt, then the
   // output of the line once the frame runs it (text, its zero byte, CR LF).
   std::string expected = line + "\r\n% " + std::string("hi\0\r\n", 5);
   EXPECT_EQ(exchange(peer, line + "\n", expected.size()), expected);
   ASSERT_EQ(game.lines.size(), 1u);
   EXPECT_EQ(game.lines[0], line);
   EXPECT_EQ(game.sizes[0], 5 + line.size());

   // Backspace drops a character (and is echoed as a rub-out); CR is ignored.
   game.runLines = false;
   EXPECT_EQ(exchange(peer, "ab\bc\r\n", 10), "ab\b \bc\r\n% ");
   ASSERT_EQ(game.lines.size(), 2u);
   EXPECT_EQ(game.lines[1], "ac");

   // Without remote echo typed characters are not sent back as they arrive.
   EXPECT_EQ(exchange(peer, "zz", 0), "");
   EXPECT_EQ(exchange(peer, "\n", 4), "\r\n% ");
   EXPECT_EQ(game.lines.back(), "zz");
}

TEST_F(TelnetConsoleTest, RemoteEchoEchoesTypedCharactersOnceLoggedIn)
{
   TelConsole->setParameters(port, "secret", "hear", true);
   TelnetPeer peer;
   connect(peer);
   // The password is not echoed, even with remote echo on.
   EXPECT_EQ(exchange(peer, "secret\n", 4), "\r\n% ");
   EXPECT_EQ(exchange(peer, "ab\b", 5), "ab\b \b");
   EXPECT_EQ(exchange(peer, "x\n", 5), "x\r\n% ");
   EXPECT_EQ(peer.received.find("secret"), std::string::npos);
}

TEST_F(TelnetConsoleTest, ListenOnlyHearsOutputButNeverRunsLines)
{
   TelConsole->setParameters(port, "secret", "hear", false);
   TelnetPeer peer;
   connect(peer);
   // Output does not reach a connection that has not logged in.
   Con::printf("before");
   EXPECT_EQ(exchange(peer, "hear\n", 14), "\r\nConnected.\r\n");
   EXPECT_EQ(exchange(peer, "quit();\n", 2), "\r\n");
   EXPECT_TRUE(game.lines.empty());
   Con::printf("news");
   EXPECT_TRUE(waitForSize(peer, Banner.size() + 14 + 2 + 7));
   EXPECT_EQ(peer.received.substr(Banner.size() + 16), std::string("news\0\r\n", 7));
}

TEST_F(TelnetConsoleTest, ThreeWrongPasswordsCloseTheConnection)
{
   TelConsole->setParameters(port, "secret", "hear", false);
   TelnetPeer peer;
   connect(peer);
   EXPECT_EQ(exchange(peer, "guess\n", Nope.size()), Nope);
   EXPECT_EQ(exchange(peer, "Secret\n", Nope.size()), Nope);
   EXPECT_EQ(exchange(peer, "hear2\n", 22), "Too many tries... cya.");
   EXPECT_TRUE(pumpUntil([this] { frame(); }, { &peer }, [&] { return peer.closed; }));
   EXPECT_EQ(TelConsole->getConnectionCount(), 0u);
}

TEST_F(TelnetConsoleTest, PasswordRules)
{
   const std::string long32 = "abcdefghijklmnopqrstuvwxyz012345";
   struct Case
   {
      std::string password;
      std::string listenPassword;
      std::string typed;
      const char* reply;
   };
   const Case cases[] = {
      { "same", "same", "same", "\r\n% " },                           // full access wins
      { long32, "x", long32 + "EXTRA678", "\r\n% " },                  // compared over 32 characters
      { long32 + "tail", "x", long32, "\r\n% " },                     // kept cut at 32 characters
      { "", "hear", "", "Nope... try agian.\r\nEnter Password:" },   // an empty password grants nothing
      { "secret", "", "", "Nope... try agian.\r\nEnter Password:" },
      { "", "hear", "hear", "\r\nConnected.\r\n" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.typed);
      port = telnetTestFreePort();
      TelConsole->setParameters(port, c.password.c_str(), c.listenPassword.c_str(), false);
      TelnetPeer peer;
      connect(peer);
      EXPECT_EQ(exchange(peer, c.typed + "\n", std::strlen(c.reply)), c.reply);
   }
}

TEST_F(TelnetConsoleTest, EmptyPasswordsWarnAndBothEmptyKeepThePortClosed)
{
   TelConsole->setParameters(port, "", "hear", false);
   EXPECT_TRUE(TelConsole->isListening());
   EXPECT_TRUE(capture.saw("telnetSetParameters: the full-access password is empty; full access is disabled."));

   TelConsole->setParameters(telnetTestFreePort(), "", "", false);
   EXPECT_FALSE(TelConsole->isListening());
   EXPECT_TRUE(capture.saw("telnetSetParameters: both passwords are empty; the telnet console stays closed."));
}

TEST_F(TelnetConsoleTest, SamePortKeepsTheOldPasswordsAndPortZeroCloses)
{
   TelConsole->setParameters(port, "old", "hear", false);
   TelConsole->setParameters(port, "new", "hear", false);
   TelnetPeer peer;
   connect(peer);
   EXPECT_EQ(exchange(peer, "new\n", Nope.size()), Nope);
   EXPECT_EQ(exchange(peer, "old\n", 4), "\r\n% ");

   // Closing the port keeps the connections that are open.
   TelConsole->setParameters(0, "old", "hear", false);
   EXPECT_FALSE(TelConsole->isListening());
   EXPECT_EQ(exchange(peer, "x\n", 5), "x\r\n% ");
}

TEST_F(TelnetConsoleTest, BadInputIsBoundedAndTheConsoleGoesOn)
{
   TelConsole->setParameters(port, "secret", "hear", false);
   TelnetPeer peer, other;
   connect(peer);
   ASSERT_TRUE(other.connectTo(port));
   EXPECT_EQ(exchange(peer, "secret\n", 4), "\r\n% ");

   // A long line keeps its first 511 characters.
   std::string longLine(600, 'x');
   std::string reply = exchange(peer, longLine + "\n", 4);
   EXPECT_EQ(reply.substr(reply.size() - 4), "\r\n% ");
   ASSERT_EQ(game.lines.size(), 1u);
   EXPECT_EQ(game.lines[0], std::string(511, 'x'));

   // Binary and zero bytes: echoed as they came; the queued text ends at the zero.
   std::string binary("ab\0\xff\x01\x7f" "cd\n", 9);
   EXPECT_EQ(exchange(peer, binary, 12), std::string("ab\0\xff\x01\x7f" "cd\r\n% ", 12));
   ASSERT_EQ(game.lines.size(), 2u);
   EXPECT_EQ(game.lines[1], "ab");

   // Abrupt disconnects in the middle of a line and before logging in.
   ASSERT_TRUE(pumpUntil([this] { frame(); }, { &other }, [&] { return other.received.size() >= Banner.size(); }));
   EXPECT_EQ(TelConsole->getConnectionCount(), 2u);
   peer.send("half a li");
   peer.close();
   other.close();
   EXPECT_TRUE(pumpUntil([this] { frame(); }, {}, [] { return TelConsole->getConnectionCount() == 0; }));

   TelnetPeer again;
   connect(again);
   EXPECT_EQ(exchange(again, "secret\n", 4), "\r\n% ");
}

TEST_F(TelnetConsoleTest, PasswordsNeverReachTheConsole)
{
   TelConsole->setParameters(port, "hushhush", "quietly", true);
   TelnetPeer peer;
   connect(peer);
   exchange(peer, "wrongpass\n", Nope.size());
   exchange(peer, "hushhush\n", 4);
   for (const ConsoleCapture::Line& line : capture.lines())
   {
      EXPECT_EQ(line.text.find("hushhush"), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find("quietly"), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find("wrongpass"), std::string::npos) << line.text;
   }
   EXPECT_TRUE(capture.saw("Telnet connection from 127.0.0.1"));
   EXPECT_EQ(peer.received.find("hushhush"), std::string::npos);
   EXPECT_EQ(peer.received.find("wrongpass"), std::string::npos);
}

TEST_F(TelnetConsoleTest, WrongPasswordsSlowTheAddressDownThenLockItOut)
{
   Con::setVariable("$Pref::Telnet::FailDelay", "300");
   Con::setVariable("$Pref::Telnet::MaxFailDelay", "300");
   Con::setVariable("$Pref::Telnet::LockoutFailures", "2");
   Con::setVariable("$Pref::Telnet::LockoutTime", "400");
   TelConsole->setParameters(port, "secret", "hear", false);
   TelnetPeer peer, other;
   connect(peer);
   connect(other);

   // The wrong answer comes at once; the next password from that address,
   // on any connection, is read only once the wait has passed.
   EXPECT_EQ(exchange(peer, "bad\n", Nope.size()), Nope);
   auto failedAt = std::chrono::steady_clock::now();
   EXPECT_TRUE(capture.saw("Telnet connection from 127.0.0.1 gave a wrong password."));
   peer.send("secret\n");
   other.send("hear\n");
   EXPECT_EQ(exchange(peer, "", 0), "");
   EXPECT_TRUE(waitForSize(peer, Banner.size() + Nope.size() + 4));
   EXPECT_GE(std::chrono::steady_clock::now() - failedAt, std::chrono::milliseconds(200));
   EXPECT_TRUE(waitForSize(other, Banner.size() + 14));
   EXPECT_EQ(other.received.substr(Banner.size()), "\r\nConnected.\r\n");

   // Two failures in the window lock the address out (the full-access login
   // above forgot the first): its connections without access are closed, new
   // ones refused before the banner.
   Con::setVariable("$Pref::Telnet::FailDelay", "0");
   TelnetPeer guesser;
   connect(guesser);
   EXPECT_EQ(exchange(guesser, "x\n", Nope.size()), Nope);
   EXPECT_EQ(exchange(guesser, "y\n", Nope.size()), Nope);
   EXPECT_TRUE(pumpUntil([this] { frame(); }, { &guesser }, [&] { return guesser.closed; }));
   TelnetPeer refused;
   ASSERT_TRUE(refused.connectTo(port));
   EXPECT_TRUE(pumpUntil([this] { frame(); }, { &refused }, [&] { return refused.closed; }));
   EXPECT_EQ(refused.received, "");
   EXPECT_TRUE(capture.saw("Telnet connection from 127.0.0.1 refused: too many wrong passwords; try again later."));
   // Connections that had logged in go on (and hear the console warnings).
   EXPECT_TRUE(answers(peer, "x\n", "x\r\n% "));

   // Once the lockout has run out the address may log in again.
   std::this_thread::sleep_for(std::chrono::milliseconds(450));
   TelnetPeer later;
   connect(later);
   EXPECT_EQ(exchange(later, "secret\n", 4), "\r\n% ");
}

TEST_F(TelnetConsoleTest, ConnectionsAreLimitedAndIdleOnesTimeOut)
{
   Con::setVariable("$Pref::Telnet::MaxConnections", "2");
   Con::setVariable("$Pref::Telnet::LoginTimeout", "300");
   TelConsole->setParameters(port, "secret", "hear", false);
   TelnetPeer user, idle;
   connect(user);
   EXPECT_EQ(exchange(user, "secret\n", 4), "\r\n% ");
   connect(idle);

   TelnetPeer third;
   ASSERT_TRUE(third.connectTo(port));
   EXPECT_TRUE(pumpUntil([this] { frame(); }, { &third }, [&] { return third.closed; }));
   EXPECT_EQ(third.received, "");
   EXPECT_TRUE(capture.saw("Telnet connection from 127.0.0.1 refused: too many connections."));

   // Without a password in time the connection closes; a logged-in one stays.
   EXPECT_TRUE(pumpUntil([this] { frame(); }, { &idle }, [&] { return idle.closed; }));
   EXPECT_TRUE(capture.saw("Telnet connection from 127.0.0.1 closed: no password within 0.3 seconds."));
   EXPECT_TRUE(answers(user, "x\n", "x\r\n% "));

   // A connection that would eat into the engine's reserve of descriptors is
   // refused; with room again it is taken.
   rlimit saved;
   ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
   int lowestFree = dup(0);
   ::close(lowestFree);
   rlimit tight = saved;
   tight.rlim_cur = rlim_t(lowestFree) + TelnetDescriptorReserve;
   ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
   TelnetPeer starved;
   bool connected = starved.connectTo(port);
   EXPECT_TRUE(pumpUntil([this] { frame(); }, { &starved }, [&] { return starved.closed; }));
   ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
   EXPECT_TRUE(connected);
   EXPECT_TRUE(capture.saw("Telnet connection from 127.0.0.1 refused: too few file descriptors left."));
   TelnetPeer roomy;
   connect(roomy);
}
