// netSocketTest.cpp -- the socket layer over loopback: datagrams, TCP connects, accepts, data, closes and refusals.
#include "console/consoleCapture.h"
#include "platform/event.h"
#include "platform/net.h"
#include "platform/platformTime.h"
#include "support/eventRecorder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
   /// Binds a socket to 127.0.0.1 on a port the kernel picks; returns the port.
   U16 bindLoopback(int fd)
   {
      // Clearing the record leaves the port at 0, which asks the kernel to pick one. The number is
      // known only after the bind, so getsockname has to read it back.
      sockaddr_in in;
      std::memset(&in, 0, sizeof(in));
      in.sin_family = AF_INET;
      in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof(in));
      socklen_t length = sizeof(in);
      getsockname(fd, reinterpret_cast<sockaddr*>(&in), &length);
      return ntohs(in.sin_port);
   }

   /// A port nothing listens on right now.
   U16 freePort(int type)
   {
      // The type matters because UDP and TCP ports are separate sets. The probe socket is closed
      // before returning, or the test's own bind to this port would find it taken.
      int fd = socket(AF_INET, type, 0);
      U16 port = bindLoopback(fd);
      close(fd);
      return port;
   }

   /// A plain UDP socket on 127.0.0.1 that plays the remote peer.
   struct UdpPeer
   {
      // Must stay declared before port: members are initialised in declaration order, and port is
      // worked out from this descriptor.
      int fd;
      U16 port;

      UdpPeer() : fd(socket(AF_INET, SOCK_DGRAM, 0)), port(bindLoopback(fd)) {}
      ~UdpPeer() { close(fd); }

      void sendTo(U16 toPort, const std::string& bytes)
      {
         sockaddr_in to;
         std::memset(&to, 0, sizeof(to));
         to.sin_family = AF_INET;
         to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
         to.sin_port = htons(toPort);
         // A failed ASSERT leaves only this helper, which is why it returns void; the calling test
         // carries on.
         ASSERT_EQ(sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)),
                   ssize_t(bytes.size()));
      }
   };

   class NetSocketTest : public ::testing::Test
   {
   protected:
      ConsoleCapture console;
      // Fixture members outlive TearDown, so the recorder still exists while netShutdown runs.
      EventRecorder game;

      void SetUp() override
      {
         // Every socket of these tests stays on the loopback interface.
         Con::setVariable("Pref::Net::BindAddress", "127.0.0.1");
         ASSERT_TRUE(netInit());
      }
      void TearDown() override { netShutdown(); }

      /// Runs frames (netProcess, then dispatch) until `done` holds or 3 s pass.
      bool pumpUntil(const std::function<bool()>& done)
      {
         // The unsigned difference stays right even if the millisecond counter wraps round between
         // the two readings.
         U32 start = Platform::systemMilliseconds();
         while (Platform::systemMilliseconds() - start < 3000)
         {
            // netProcess queues what the sockets report and the dispatch hands it to the recorder,
            // so `done` sees this frame's events only when it comes third.
            netProcess();
            game.dispatchQueuedEvents();
            if (done())
               return true;
            Platform::sleepMilliseconds(2);
         }
         return false;
      }

      /// Runs a few frames, for checks that something does not arrive.
      void pumpFrames(U32 frames)
      {
         // Waits for a fixed number of frames instead of a condition, since there is no event to
         // wait for when nothing should arrive. Ten frames take at least about 20 ms.
         for (U32 i = 0; i < frames; i++)
         {
            netProcess();
            game.dispatchQueuedEvents();
            Platform::sleepMilliseconds(2);
         }
      }

      std::vector<ConnectionStateEvent> statesOf(NetSocket socket)
      {
         // Keeps the order of arrival, so index 0 is the first state the socket reported.
         // Filtering by tag matters because both ends of a connection report to the same recorder.
         std::vector<ConnectionStateEvent> out;
         for (const EventRecorder::Record& r : game.ofType(ConnectionStateEventType))
            if (r.as<ConnectionStateEvent>().tag == U32(socket))
               out.push_back(r.as<ConnectionStateEvent>());
         return out;
      }

      std::string receivedOn(NetSocket socket)
      {
         // TCP keeps no message boundaries: one send may arrive as several events, or several
         // sends as one. Tests therefore compare the joined bytes, not single events.
         std::string out;
         for (const EventRecorder::Record& r : game.ofType(ConnectedReceiveEventType))
         {
            ConnectedReceiveEvent e = r.as<ConnectedReceiveEvent>();
            if (e.tag == U32(socket))
               out.append(reinterpret_cast<const char*>(e.data), e.dataSize());
         }
         return out;
      }

      NetAddress loopback(U16 port)
      {
         NetAddress a;
         std::string text = "127.0.0.1:" + std::to_string(port);
         // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
         EXPECT_TRUE(netStringToAddress(text.c_str(), &a));
         return a;
      }
   };
}

// ---- Datagrams ------------------------------------------------------------------

TEST_F(NetSocketTest, DatagramsBecomeEventsWithTheirSender)
{
   U16 port = freePort(SOCK_DGRAM);
   ASSERT_TRUE(netOpenPort(port));
   UdpPeer peer;

   peer.sendTo(port, "hello");
   peer.sendTo(port, "");                         // empty: never queued
   peer.sendTo(port, std::string(1500, 'x'));     // the largest accepted
   // Waits for two events although three datagrams were sent, because the empty one produces none.
   // The extra frames that follow give a wrong third event time to show up.
   ASSERT_TRUE(pumpUntil([&] { return game.ofType(DatagramEventType).size() == 2; }));
   pumpFrames(3);

   std::vector<EventRecorder::Record> got = game.ofType(DatagramEventType);
   ASSERT_EQ(got.size(), 2u);
   DatagramEvent first = got[0].as<DatagramEvent>();
   // The event size counts a 20-byte header as well as the data: 20 + 5 for "hello", and 20 + 1500
   // = 1520 for the largest one.
   EXPECT_EQ(first.size, 25);
   EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.data), 5), "hello");
   EXPECT_TRUE(netCompareAddresses(first.sourceAddress, loopback(peer.port)));
   EXPECT_EQ(got[1].size(), 1520);
}

TEST_F(NetSocketTest, OversizedDatagramIsDroppedAndTheNextStillArrives)
{
   U16 port = freePort(SOCK_DGRAM);
   ASSERT_TRUE(netOpenPort(port));
   UdpPeer peer;

   // 1501 is the first size over the limit; 9000 is far over it. Neither may stop the read loop,
   // or "after" would not arrive.
   peer.sendTo(port, std::string(1501, 'o'));
   peer.sendTo(port, std::string(9000, 'o'));
   peer.sendTo(port, "after");
   ASSERT_TRUE(pumpUntil([&] { return !game.ofType(DatagramEventType).empty(); }));
   pumpFrames(3);

   std::vector<EventRecorder::Record> got = game.ofType(DatagramEventType);
   ASSERT_EQ(got.size(), 1u);
   // Header plus "after", so the single event is the last datagram and not a shortened piece of a
   // large one.
   EXPECT_EQ(got[0].size(), 20 + 5);
   EXPECT_TRUE(console.saw("netProcess - dropped a datagram of 1501 bytes (at most 1500 are accepted)"));
}

TEST_F(NetSocketTest, OwnDatagramsFromLoopbackAreIgnored)
{
   U16 port = freePort(SOCK_DGRAM);
   ASSERT_TRUE(netOpenPort(port));
   const U8 bytes[] = {1, 2, 3};

   // Sent from our own socket: 127.0.0.1 on the bound port.
   EXPECT_EQ(netSendTo(loopback(port), bytes, 3), NoError);
   pumpFrames(10);
   EXPECT_TRUE(game.ofType(DatagramEventType).empty());

   // The same bytes from another port arrive.
   UdpPeer peer;
   peer.sendTo(port, "abc");
   // Shows that the silence above came from the sender check and not from a socket that receives
   // nothing.
   EXPECT_TRUE(pumpUntil([&] { return game.ofType(DatagramEventType).size() == 1; }));
}

TEST_F(NetSocketTest, OpenPortReportsWhereItBound)
{
   U16 port = freePort(SOCK_DGRAM);
   // Removes what netInit printed, so the messages below can only come from netOpenPort.
   console.clear();
   ASSERT_TRUE(netOpenPort(port));
   EXPECT_TRUE(console.saw("Binding server port to 127.0.0.1"));
   EXPECT_TRUE(console.saw("UDP initialized on port " + std::to_string(port)));

   // Holds its port for the whole test, which makes the second netOpenPort fail.
   UdpPeer holder;
   console.clear();
   EXPECT_FALSE(netOpenPort(holder.port));   // taken
   EXPECT_TRUE(console.saw("Unable to initialize UDP - error 5"));
   const U8 bytes[] = {1};
   // A failed netOpenPort doesn't keep the port opened earlier: the old socket is given up first,
   // so sending now fails as well.
   EXPECT_EQ(netSendTo(loopback(holder.port), bytes, 1), UnknownError);   // the socket is gone
}

TEST_F(NetSocketTest, BindAddressFallsBackToAnyAddress)
{
   // An unusable setting changes only the message and its level; the bind must still succeed in
   // each row.
   struct Case
   {
      const char* setting;
      const char* message;
      S32 level;
   } cases[] = {
      {"", "Binding server port to default IP", 0},
      {"not an address", "inet_addr() failed for not an address while binding!", 1},
      {"127.0.0.1", "Binding server port to 127.0.0.1", 0},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.setting);
      Con::setVariable("Pref::Net::BindAddress", c.setting);
      // A socket can be bound only once, so each row opens its own. Port 0 below lets the kernel
      // choose, which keeps the rows from clashing.
      NetSocket s = netOpenTcpSocket();
      console.clear();
      EXPECT_EQ(netBindAddress(s, 0), NoError);
      // Exactly one line is required before lines()[0] is read, so an empty log ends the test
      // instead of being indexed.
      ASSERT_EQ(console.count(), 1u);
      EXPECT_EQ(ConsoleCapture::lines()[0].text, c.message);
      EXPECT_EQ(ConsoleCapture::lines()[0].level, c.level);
      netCloseSocket(s);
   }
}

TEST_F(NetSocketTest, SendToRefusesIpxAndAClosedSocket)
{
   const U8 bytes[] = {1};
   NetAddress ipx;
   ASSERT_TRUE(netStringToAddress("ipx:broadcast", &ipx));
   // Has to come before netOpenPort, as it checks the state without a UDP socket.
   EXPECT_EQ(netSendTo(loopback(9), bytes, 1), UnknownError);   // no port opened yet

   ASSERT_TRUE(netOpenPort(freePort(SOCK_DGRAM)));
   // The port is open by now, so this refusal is due to the IPX address alone; the send to the
   // peer below shows that the socket works.
   EXPECT_EQ(netSendTo(ipx, bytes, 1), UnknownError);
   UdpPeer peer;
   EXPECT_EQ(netSendTo(loopback(peer.port), bytes, 1), NoError);
}

// ---- TCP ------------------------------------------------------------------------

TEST_F(NetSocketTest, ListenConnectExchangeAndClose)
{
   U16 port = freePort(SOCK_STREAM);
   // The listener must exist before the connect, or the kernel would refuse the connection.
   NetSocket listener = netOpenListenPort(port);
   ASSERT_NE(listener, InvalidSocket);
   NetSocket client = netOpenConnectTo(("127.0.0.1:" + std::to_string(port)).c_str());
   ASSERT_NE(client, InvalidSocket);

   // The accept and the client's Connected notice may come in either order, so the wait asks for
   // both.
   ASSERT_TRUE(pumpUntil([&] {
      return !game.ofType(ConnectionAcceptEventType).empty() && !statesOf(client).empty();
   }));
   ConnectionAcceptEvent accept = game.ofType(ConnectionAcceptEventType)[0].as<ConnectionAcceptEvent>();
   // The accept event carries two sockets: portTag is the listener, connectionTag the new socket
   // that the server side talks through.
   EXPECT_EQ(accept.portTag, U32(listener));
   NetSocket server = NetSocket(accept.connectionTag);
   EXPECT_EQ(accept.address.netNum[0], 127);
   ASSERT_EQ(statesOf(client).size(), 1u);
   EXPECT_EQ(statesOf(client)[0].state, U32(ConnectionStateEvent::Connected));

   // More than one receive buffer each way: the pieces are at most 1500 bytes.
   std::string big(4000, 'b');
   // A repeating alphabet rather than one letter, so a lost or swapped piece changes the text. At
   // 1500 bytes a piece, 4000 bytes need at least three events.
   for (size_t i = 0; i < big.size(); i++)
      big[i] = char('a' + i % 26);
   EXPECT_EQ(netSendToSocket(client, reinterpret_cast<const U8*>(big.data()), S32(big.size())), NoError);
   EXPECT_EQ(netSendToSocket(server, reinterpret_cast<const U8*>("pong"), 4), NoError);
   // Only the length is compared while waiting; the full content is checked once afterwards.
   ASSERT_TRUE(pumpUntil([&] { return receivedOn(server).size() == big.size() && receivedOn(client) == "pong"; }));
   EXPECT_EQ(receivedOn(server), big);
   // The 8 is the event's header in front of its data, so no event carries more than 1500 bytes.
   for (const EventRecorder::Record& r : game.ofType(ConnectedReceiveEventType))
      EXPECT_LE(r.size(), 8 + 1500);

   // The client sends its last words and goes; the server sees them before
   // the disconnect.
   EXPECT_EQ(netSendToSocket(client, reinterpret_cast<const U8*>("bye"), 3), NoError);
   // Closing straight after the send must not lose "bye": TCP delivers bytes already sent before
   // it reports the end of the stream.
   netCloseConnectTo(client);
   ASSERT_TRUE(pumpUntil([&] { return !statesOf(server).empty(); }));
   EXPECT_EQ(receivedOn(server), big + "bye");
   EXPECT_EQ(statesOf(server)[0].state, U32(ConnectionStateEvent::Disconnected));
   // Finds the server's last data record and its disconnect among all records, because the
   // per-type lists don't show how different event types were ordered.
   size_t lastData = 0, disconnect = 0;
   for (size_t i = 0; i < game.records.size(); i++)
   {
      const EventRecorder::Record& r = game.records[i];
      if (r.type() == ConnectedReceiveEventType && r.as<ConnectedReceiveEvent>().tag == U32(server))
         lastData = i;
      if (r.type() == ConnectionStateEventType && r.as<ConnectionStateEvent>().tag == U32(server))
         disconnect = i;
   }
   EXPECT_LT(lastData, disconnect);

   // Writing to a peer that has gone reports an error, never a signal.
   NetError error = NoError;
   // The first writes may still succeed, since the kernel accepts bytes before it learns that the
   // peer has gone. The loop allows up to 50 tries for the error to surface.
   for (int i = 0; i < 50 && error == NoError; i++)
   {
      error = netSendToSocket(server, reinterpret_cast<const U8*>(big.data()), S32(big.size()));
      Platform::sleepMilliseconds(1);
   }
   EXPECT_EQ(error, UnknownError);
   netCloseConnectTo(server);
   netCloseConnectTo(listener);
}

TEST_F(NetSocketTest, RefusedConnectionReportsConnectFailed)
{
   U16 port = freePort(SOCK_STREAM);
   NetSocket client = netOpenConnectTo(("ip:127.0.0.1:" + std::to_string(port)).c_str());
   // The call hands out a socket even though nobody listens; the refusal arrives later as an
   // event.
   ASSERT_NE(client, InvalidSocket);
   ASSERT_TRUE(pumpUntil([&] { return !statesOf(client).empty(); }));
   // Extra frames after the first notice, so a failure reported again on each frame would break
   // the count of one.
   pumpFrames(3);
   ASSERT_EQ(statesOf(client).size(), 1u);
   EXPECT_EQ(statesOf(client)[0].state, U32(ConnectionStateEvent::ConnectFailed));
   // The failed socket is still ours until we close it.
   EXPECT_EQ(netCloseSocket(client), NoError);
}

TEST_F(NetSocketTest, HostNamesAreLookedUpOffTheMainThread)
{
   U16 port = freePort(SOCK_STREAM);
   NetSocket listener = netOpenListenPort(port);
   // "localhost" is not a dotted address, so it needs a look-up. The socket number is returned at
   // once and its connection starts only when the answer is in.
   NetSocket resolved = netOpenConnectTo(("localhost:" + std::to_string(port)).c_str());
   NetSocket failed = netOpenConnectTo("bad name!:80");
   ASSERT_NE(resolved, InvalidSocket);
   ASSERT_NE(failed, InvalidSocket);

   // A name that resolves gives two notices, DNSResolved and then Connected; one that doesn't
   // gives DNSFailed alone. No order between the two sockets is assumed.
   ASSERT_TRUE(pumpUntil([&] { return statesOf(resolved).size() == 2 && statesOf(failed).size() == 1; }));
   EXPECT_EQ(statesOf(resolved)[0].state, U32(ConnectionStateEvent::DNSResolved));
   EXPECT_EQ(statesOf(resolved)[1].state, U32(ConnectionStateEvent::Connected));
   EXPECT_EQ(statesOf(failed)[0].state, U32(ConnectionStateEvent::DNSFailed));

   netCloseConnectTo(failed);
   netCloseConnectTo(resolved);
   netCloseConnectTo(listener);
}

TEST_F(NetSocketTest, ClosingDuringALookUpDropsItsAnswer)
{
   NetSocket socket = netOpenConnectTo("localhost:1");
   ASSERT_NE(socket, InvalidSocket);
   // Closed before any frame has run, so the answer can only come back to a socket that is already
   // gone.
   netCloseConnectTo(socket);
   // Fifty frames take at least about 100 ms, which gives a late answer time to turn up.
   pumpFrames(50);
   EXPECT_TRUE(statesOf(socket).empty());
}

TEST_F(NetSocketTest, UnconnectableTextsGiveMinusOne)
{
   std::string tooLong(256, 'h');
   // Broadcast and IPX addresses parse well but can't be the target of a TCP connect, so they are
   // refused at once, with no socket and no later notice. Overlong texts fail the same way.
   for (const std::string& text :
        {std::string("broadcast"), std::string("ip:BROADCAST:28000"), std::string("ipx:broadcast"),
         std::string("IPX:0102030a:0b0c0d0e0f10:80"), tooLong, "ip:" + tooLong})
   {
      SCOPED_TRACE(text);
      EXPECT_EQ(netOpenConnectTo(text.c_str()), InvalidSocket);
   }
   EXPECT_EQ(netOpenConnectTo(nullptr), InvalidSocket);
}

TEST_F(NetSocketTest, PrimitivesOnBadSockets)
{
   EXPECT_EQ(netCloseSocket(InvalidSocket), NotASocket);
   // Starts at 7 so that the -1 checked below must have been written by the failed receive.
   S32 count = 7;
   U8 buffer[4];
   EXPECT_EQ(netReceive(InvalidSocket, buffer, 4, &count), UnknownError);
   EXPECT_EQ(count, -1);
   EXPECT_EQ(netSendToSocket(InvalidSocket, buffer, 4), UnknownError);
   EXPECT_EQ(netAccept(InvalidSocket, nullptr), InvalidSocket);

   // A descriptor the layer did not open for the script objects (here a pipe,
   // as a log or a save would be) is neither written nor closed.
   int pipeEnds[2];
   ASSERT_EQ(::pipe(pipeEnds), 0);
   EXPECT_EQ(netSendToSocket(pipeEnds[1], reinterpret_cast<const U8*>("x"), 1), UnknownError);
   // Has to leave the pipe open; the write that follows would fail on a closed descriptor.
   netCloseConnectTo(pipeEnds[1]);
   ASSERT_EQ(::write(pipeEnds[1], "ok", 2), 2);
   char got[8] = {};
   // Exactly 2 bytes: had the refused "x" gone into the pipe, it would come out first and make 3.
   EXPECT_EQ(::read(pipeEnds[0], got, sizeof(got)), 2);
   EXPECT_STREQ(got, "ok");
   ::close(pipeEnds[0]);
   ::close(pipeEnds[1]);
}

TEST_F(NetSocketTest, TelnetStylePrimitives)
{
   // The way the telnet services use the primitives: their own listening
   // socket, polled by hand with non-blocking accept and receive.
   U16 port = freePort(SOCK_STREAM);
   NetSocket listener = netOpenTcpSocket();
   ASSERT_NE(listener, InvalidSocket);
   ASSERT_EQ(netBindAddress(listener, port), NoError);
   ASSERT_EQ(netListen(listener, 4), NoError);
   // Set before the first accept, which would otherwise wait for a client that doesn't exist yet
   // and hang the test.
   ASSERT_EQ(netSetBlocking(listener, false), NoError);
   NetAddress peer;
   EXPECT_EQ(netAccept(listener, &peer), InvalidSocket);   // nothing pending

   NetSocket client = netOpenTcpSocket();
   // The client blocks on purpose, so connect returns only when the connection is made and needs
   // no polling.
   ASSERT_EQ(netSetBlocking(client, true), NoError);
   sockaddr_in to;
   std::memset(&to, 0, sizeof(to));
   to.sin_family = AF_INET;
   to.sin_port = htons(port);
   to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&to), sizeof(to)), 0);

   NetSocket server = InvalidSocket;
   // The accept may lag behind the client's connect, so it is polled up to 1000 times with a
   // millisecond between tries.
   for (int i = 0; i < 1000 && server == InvalidSocket; i++)
   {
      server = netAccept(listener, &peer);
      Platform::sleepMilliseconds(1);
   }
   ASSERT_NE(server, InvalidSocket);
   EXPECT_EQ(peer.netNum[0], 127);
   EXPECT_EQ(peer.netNum[3], 1);
   // The accepted socket gets its own setting, so this doesn't depend on whether it inherits the
   // listener's mode.
   ASSERT_EQ(netSetBlocking(server, false), NoError);

   U8 buffer[256];
   S32 count = 0;
   // No data yet is WouldBlock with a count of -1. It must differ from a closed peer, which gives
   // NoError with a count of 0 further down.
   EXPECT_EQ(netReceive(server, buffer, sizeof(buffer), &count), WouldBlock);
   EXPECT_EQ(count, -1);
   ASSERT_EQ(netSend(client, reinterpret_cast<const U8*>("line\n"), 5), NoError);
   NetError error = WouldBlock;
   for (int i = 0; i < 1000 && error == WouldBlock; i++)
   {
      error = netReceive(server, buffer, sizeof(buffer), &count);
      Platform::sleepMilliseconds(1);
   }
   EXPECT_EQ(error, NoError);
   EXPECT_EQ(count, 5);

   EXPECT_EQ(netCloseSocket(client), NoError);
   // Reset because the last receive left NoError here, and the loop runs only while the value is
   // WouldBlock.
   error = WouldBlock;
   for (int i = 0; i < 1000 && error == WouldBlock; i++)
   {
      error = netReceive(server, buffer, sizeof(buffer), &count);
      Platform::sleepMilliseconds(1);
   }
   EXPECT_EQ(error, NoError);
   EXPECT_EQ(count, 0);   // the peer closed
   EXPECT_EQ(netCloseSocket(server), NoError);
   EXPECT_EQ(netCloseSocket(listener), NoError);
   // The telnet services never get notices for their sockets.
   pumpFrames(2);
   // Sockets made with these primitives are not watched by netProcess, so connecting, sending and
   // closing left no events at all.
   EXPECT_TRUE(game.records.empty());
}

// ---- Journal ------------------------------------------------------------------

TEST_F(NetSocketTest, PlaybackReturnsRecordedResultsWithoutTouchingTheNetwork)
{
   std::string path = ::testing::TempDir() + "ombrastel_net_journal.jrn";
   U16 port = freePort(SOCK_STREAM);
   std::string target = "127.0.0.1:" + std::to_string(port);
   // Results in call order: listen, connect, failing look-up, failing send. Playback has to ask
   // for them in this same order.
   S32 recorded[4];
   {
      // Lives only in this block, so it is destroyed before the player opens the same file.
      EventRecorder recorder;
      ASSERT_TRUE(recorder.startJournalRecording(path.c_str()));
      recorded[0] = netOpenListenPort(port);
      recorded[1] = netOpenConnectTo(target.c_str());
      EXPECT_EQ(netOpenConnectTo("broadcast:80"), InvalidSocket);   // refused before the journal
      recorded[2] = netOpenConnectTo("bad name!");
      recorded[3] = netSendToSocket(InvalidSocket, reinterpret_cast<const U8*>("x"), 1);
      EXPECT_EQ(recorded[3], S32(UnknownError));
      // Let the socket notices happen: they are journalled as they are queued.
      U32 start = Platform::systemMilliseconds();
      // Waits for the accept and two states: Connected for the good target and the failed look-up
      // of the bad name. Leaving earlier could keep them out of the journal.
      while (recorder.ofType(ConnectionAcceptEventType).empty() ||
             recorder.ofType(ConnectionStateEventType).size() < 2)
      {
         ASSERT_LT(Platform::systemMilliseconds() - start, 3000u);
         netProcess();
         recorder.dispatchQueuedEvents();
         Platform::sleepMilliseconds(2);
      }
      QuitRequestEvent last;
      // Queued after everything else, so it marks the end of the journal; seeing it in playback
      // shows that the notices before it were read too.
      recorder.queueEvent(&last);
      netCloseConnectTo(recorded[1]);
      netCloseConnectTo(recorded[2]);
      // Closes the listener as well, so a real connect during playback could not succeed by
      // chance.
      netCloseConnectTo(recorded[0]);
   }

   EventRecorder player;
   ASSERT_TRUE(player.startJournalPlayback(path.c_str(), false));
   // Nothing listens on the port now; the recorded values come back all the same.
   EXPECT_EQ(netOpenListenPort(port), recorded[0]);
   // Refused before the journal is consulted, so it uses up no entry and the next connect still
   // gets the right result.
   EXPECT_EQ(netOpenConnectTo("ipx:broadcast"), InvalidSocket);
   EXPECT_EQ(netOpenConnectTo(target.c_str()), recorded[1]);
   // A different text from the one recorded: the result goes by position in the journal, not by
   // the argument.
   EXPECT_EQ(netOpenConnectTo("elsewhere:1"), recorded[2]);
   // Takes the fourth entry, the recorded error, although this call names another socket.
   EXPECT_EQ(netSendToSocket(recorded[1], reinterpret_cast<const U8*>("x"), 1), UnknownError);
   const U8 bytes[] = {1};
   // No UDP port was opened here, so outside playback this would be UnknownError.
   EXPECT_EQ(netSendTo(loopback(9), bytes, 1), NoError);   // nothing is sent
   netCloseConnectTo(recorded[1]);                          // nothing is closed
   pumpFrames(5);
   // The live frames above must add nothing, or each notice would appear twice once the journal
   // delivers its own.
   EXPECT_TRUE(player.ofType(ConnectionStateEventType).empty());
   EXPECT_TRUE(player.ofType(ConnectionAcceptEventType).empty());

   // The socket notices of the recorded run come from the journal instead.
   for (int frame = 0; frame < 20 && player.isJournalPlaying(); frame++)
      player.playNextJournalEvent();
   // The loop gives up after 20 steps, so this check tells a finished journal from one that is
   // stuck.
   EXPECT_FALSE(player.isJournalPlaying());
   EXPECT_FALSE(player.ofType(ConnectionAcceptEventType).empty());
   EXPECT_FALSE(player.ofType(QuitRequestEventType).empty());
}
