// tcpObjectTest.cpp -- TCPObject against python3 peers that write in 3-byte pieces: connect, listen, lines, failures.
#include "console/telnetPeer.h"
#include "net/tcpScriptTest.h"
#include "net/tcpObject.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

TEST_F(TcpScriptTest, ConnectsSendsAndCutsLinesSplitAcrossReads)
{
   PythonPeer peer;
   const std::string stream = std::string("ab\r\ncd") + "e\n\n\n" + std::string("a\0b\n", 4) + "x\ry\nlast";
   S32 port = startScriptedServer(peer, {"read:5", "send:" + toHex(stream)});
   ASSERT_GT(port, 0);

   // Callbacks written in the namespace of the object's name win over the class's.
   eval("function MyConn::onConnected(%this) { record(\"MyConn connected \" @ %this.getName());"
        "   %this.send(\"GET\", \" \", \"/\"); }");
   evalWithPort("new TCPObject(MyConn); MyConn.connect(\"127.0.0.1:$port\");", port);
   SimObject* conn = Sim::findObject("MyConn");
   ASSERT_NE(conn, nullptr);
   EXPECT_EQ(conn->getGroup(), Sim::getTCPGroup());

   ASSERT_TRUE(pumpUntilEvent("disconnect|")) << events();
   // The three sends went out as five bytes, nothing between or after them.
   EXPECT_EQ(fromHex(peer.readLine()), "GET /");
   EXPECT_EQ(events(), "MyConn connected MyConn|line[ab]|line[cde]|line[]|line[]|line[a]|line[b]|line[x\ry]|"
                       "line[last]|disconnect|");
}

TEST_F(TcpScriptTest, ListensAndHandsAcceptedConnectionsToNewObjects)
{
   // The port is taken from the listening socket itself, so no other
   // process can take it between a probe and the listen.
   eval("new TCPObject(Server); Server.listen(0);");
   TCPObject* server = dynamic_cast<TCPObject*>(Sim::findObject("Server"));
   ASSERT_NE(server, nullptr);
   NetAddress local;
   ASSERT_EQ(netGetLocalAddress(server->getSocket(), &local), NoError);

   eval("function Server::onConnectRequest(%this, %address, %socket) {"
        "   record(\"request \" @ getSubStr(%address, 0, 12));"
        "   new TCPObject(Client, %socket); }"
        "function Client::onLine(%this, %line) { record(\"line[\" @ %line @ \"]\"); %this.send(\"echo:\" @ %line @ \"\\n\"); }");

   PythonPeer client;
   ASSERT_TRUE(client.start({"-c",
                             "import socket, sys, time\n"
                             "c = socket.create_connection(('127.0.0.1', int(sys.argv[1])), timeout=20)\n"
                             "c.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)\n"
                             "for i in range(0, 10, 3):\n"
                             "    c.sendall(b'one\\ntwo\\n'[i:i + 3]); time.sleep(0.003)\n"
                             "got = b''\n"
                             "while got.count(b'\\n') < 2:\n"
                             "    got += c.recv(100)\n"
                             "print(got.decode().replace('\\n', '/'), flush=True)\n",
                             std::to_string(local.port)}));
   ASSERT_TRUE(pumpFrames(game, [] { return Con::getVariable("$events") == std::string("request IP:127.0.0.1|line[one]|line[two]|"); }))
      << events();
   EXPECT_EQ(client.readLine(), "echo:one/echo:two/");
   EXPECT_EQ(Sim::findObject("Client")->getGroup(), Sim::getTCPGroup());
}

TEST_F(TcpScriptTest, RefusedConnectionsReportThroughCallbacks)
{
   // A port nobody listens on; "localhost" goes through the name look-up first.
   const std::string port = std::to_string(telnetTestFreePort());
   struct Case
   {
      std::string address;
      const char* expected;
   };
   const Case cases[] = {
      {"127.0.0.1:" + port, "connectFailed|"},
      {"ip:localhost:" + port, "dnsResolved|connectFailed|"},
   };
   for (const Case& c : cases)
   {
      Con::setVariable("$events", "");
      eval(("$c = new TCPObject(); $c.connect(\"" + c.address + "\");").c_str());
      EXPECT_TRUE(pumpUntilEvent("connectFailed|")) << c.address << ": " << events();
      EXPECT_EQ(events(), c.expected) << c.address;
      eval("$c.delete();");
   }
}

TEST_F(TcpScriptTest, AResetConnectionDeliversTheHeldLineThenDisconnects)
{
   PythonPeer peer;
   S32 port = startScriptedServer(peer, {"send:" + toHex("full\npart"), "reset"});
   ASSERT_GT(port, 0);
   // Once while the engine watches, and once with the whole exchange over
   // before it first looks (a busy frame): the data still arrives.
   for (bool lateLook : {false, true})
   {
      if (lateLook)
      {
         Con::setVariable("$events", "");
         peer.stop();
         port = startScriptedServer(peer, {"send:" + toHex("full\npart"), "reset"});
         ASSERT_GT(port, 0);
      }
      evalWithPort("$c = new TCPObject(); $c.connect(\"127.0.0.1:$port\");", port);
      if (lateLook)
      {
         EXPECT_EQ(peer.readLine(), "");   // the peer has sent, reset and ended
      }
      ASSERT_TRUE(pumpUntilEvent("disconnect|")) << events();
      EXPECT_EQ(events(), "connected|line[full]|line[part]|disconnect|") << (lateLook ? "late look" : "");
      eval("$c.delete();");
   }
}

TEST_F(TcpScriptTest, AnObjectDeletedByItsOwnCallbackGetsNoMoreLines)
{
   PythonPeer peer;
   S32 port = startScriptedServer(peer, {"send:" + toHex("a\nb\nc\n"), "hold"});
   ASSERT_GT(port, 0);
   eval("function Doomed::onLine(%this, %line) { record(\"line[\" @ %line @ \"]\"); %this.delete(); }");
   evalWithPort("new TCPObject(Doomed); Doomed.connect(\"127.0.0.1:$port\");", port);
   ASSERT_TRUE(pumpUntilEvent("line[a]|")) << events();
   // Whatever else arrives finds no owner.
   pumpFrames(game, [] { return false; }, 100);
   EXPECT_EQ(events(), "connected|line[a]|");
   EXPECT_EQ(Sim::findObject("Doomed"), nullptr);
}

TEST_F(TcpScriptTest, EventsFindTheirOwnerByTheFullSocketTag)
{
   // Tags far above any open descriptor that share one bucket (they differ by
   // 256), offered as connections accepted for a listening object.
   eval("new TCPObject(Server); Server.listen(0);"
        "function Server::onConnectRequest(%this, %address, %socket) { $offered = $offered @ %socket @ \" \"; }");
   TCPObject* server = dynamic_cast<TCPObject*>(Sim::findObject("Server"));
   ASSERT_NE(server, nullptr);
   ConnectionAcceptEvent accept;
   accept.portTag = U32(server->getSocket());
   for (U32 tag : {100005u, 100261u})
   {
      accept.connectionTag = tag;
      game.queueEvent(&accept);
   }
   game.dispatchQueuedEvents();
   EXPECT_EQ(std::string(Con::getVariable("$offered")), "100005 100261 ");

   // Taken over after the callback has returned; each only once.
   eval("new TCPObject(Low, 100005); new TCPObject(High, 100261); new TCPObject(Again, 100005);"
        "function Low::onConnected(%this) { record(\"low\"); }"
        "function High::onConnected(%this) { record(\"high\"); }");
   EXPECT_EQ(Sim::findObject("Again"), nullptr);
   ConnectionStateEvent state;
   state.state = ConnectionStateEvent::Connected;
   for (U32 tag : {100261u, 100005u, 100517u})
   {
      state.tag = tag;
      game.queueEvent(&state);
   }
   ConnectedReceiveEvent stray;
   stray.tag = 100517;
   stray.data[0] = 'x';
   stray.size = U16(ConnectedReceiveEvent::HeaderSize + 1);
   game.queueEvent(&stray);
   game.dispatchQueuedEvents();

   EXPECT_EQ(events(), "high|low|");
   EXPECT_TRUE(capture.saw("Got bad connected receive event."));

   // More than one creation argument is refused.
   eval("$bad = new TCPObject(Twice, 1, 2);");
   EXPECT_EQ(Sim::findObject("Twice"), nullptr);
}

TEST_F(TcpScriptTest, NumbersNotOfferedByOnConnectRequestAreRefused)
{
   // Descriptors of the engine's own, standard ones and a pipe standing for
   // a log or a save being written: an object that took one over would
   // write into it, and close it when disconnected or deleted.
   int pipeEnds[2];
   ASSERT_EQ(::pipe(pipeEnds), 0);
   for (const std::string& number : {std::string("0"), std::string("1"), std::string("2"), std::to_string(pipeEnds[0]),
                                     std::to_string(pipeEnds[1]), std::string("100005"), std::string("junk")})
   {
      SCOPED_TRACE(number);
      capture.clear();
      eval(("$t = new TCPObject(Thief, \"" + number + "\"); if (isObject($t)) { $t.send(\"x\"); $t.delete(); }").c_str());
      EXPECT_EQ(Sim::findObject("Thief"), nullptr);
      EXPECT_TRUE(capture.saw("TCPObject::processArguments() - '" + number +
                              "' is no connection offered by onConnectRequest; the object is not created."));
   }
   // -1 is no socket: an unconnected object, as with no argument.
   eval("$t = new TCPObject(Nobody, -1);");
   TCPObject* nobody = dynamic_cast<TCPObject*>(Sim::findObject("Nobody"));
   ASSERT_NE(nobody, nullptr);
   EXPECT_EQ(nobody->getSocket(), InvalidSocket);

   // The pipe is still open and holds only what its owner writes.
   ASSERT_EQ(::write(pipeEnds[1], "ok", 2), 2);
   char got[8] = {};
   EXPECT_EQ(::read(pipeEnds[0], got, sizeof(got)), 2);
   EXPECT_STREQ(got, "ok");
   ::close(pipeEnds[0]);
   ::close(pipeEnds[1]);
}
