// httpObjectTest.cpp -- HTTPObject: byte-exact requests, and replies from python3 -m http.server and scripted servers.
#include "console/telnetPeer.h"
#include "net/httpObject.h"
#include "net/tcpScriptTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// Checks the HTTP client at two levels: the text of a request as a pure function, and whole
// exchanges with local Python servers driven from script. The socket tests start a peer, run get()
// or post() on an HTTPObject, and pump until an expected event appears in $events. That string
// records the callbacks in order, so one comparison covers both the lines and their sequence.
// $events must be cleared before an object or a loop starts another fetch, or the wait would be
// met by the earlier one.
TEST(HttpRequest, IsByteExact)
{
   struct Case
   {
      const char* address;
      const char* path;
      const char* query;
      const char* post;
      std::string expected;
   };
   // An empty query still adds a bare "?", while a null one adds nothing. In the target "&" is
   // escaped but "=" and "?" are kept, and byte 0x7F passes through although 0x01 is escaped. The
   // port never reaches the Host line. The POST body is sent as given, so "name=x&y=1" counts as
   // 10 bytes.
   const Case cases[] = {
      {"example.org:80", "/a b", "x=1&y=2", nullptr, "GET /a%20b?x=1%26y=2 HTTP/1.1\r\nHost: example.org\r\n\r\n"},
      {"h:80", "/p", "", nullptr, "GET /p? HTTP/1.1\r\nHost: h\r\n\r\n"},
      {"h:80", "/p", nullptr, nullptr, "GET /p HTTP/1.1\r\nHost: h\r\n\r\n"},
      // The "ip:" prefix is not part of the host.
      {"IP:127.0.0.1:8000", "/", nullptr, nullptr, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
      {"h", "/\xE9/\"#$%&'+-_~\x01\x7F?=az09.", nullptr, nullptr,
       "GET /%E9/%22%23%24%25%26%27%2B%2D%5F%7E%01\x7F?=az09. HTTP/1.1\r\nHost: h\r\n\r\n"},
      {"h:8080", "/form", "a=b", "name=x&y=1",
       "POST /form?a=b HTTP/1.1\r\nHost: h\r\nContent-Type: application/x-www-form-urlencoded\r\n"
       "Content-Length: 10\r\n\r\nname=x&y=1"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(httpBuildRequest(c.address, c.path, c.query, c.post), c.expected) << c.path;
}

TEST(HttpRequest, CutsTheEscapedTargetToItsBuffer)
{
   // Each input byte needs four of the 8192 bytes free first.
   bool cut = false;
   // After 8188 bytes exactly four are free and one more "a" is written; after 8189 only three are
   // left and the loop stops. Input that ends right there is complete, so `cut` stays false.
   EXPECT_EQ(httpUrlEscape(std::string(8189, 'a').c_str(), &cut), std::string(8189, 'a'));
   EXPECT_FALSE(cut);
   EXPECT_EQ(httpUrlEscape(std::string(9000, 'a').c_str(), &cut), std::string(8189, 'a'));
   EXPECT_TRUE(cut);
   // An escape is never split: 2730 of them fill 8190 bytes.
   EXPECT_EQ(httpUrlEscape(std::string(3000, ' ').c_str()).size(), 8190u);

   ConsoleCapture capture;
   std::string request = httpBuildRequest("h", std::string(9000, '/').c_str(), nullptr, nullptr);
   // A cut target still gives a complete request, with one console message for it.
   EXPECT_EQ(request, "GET " + std::string(8189, '/') + " HTTP/1.1\r\nHost: h\r\n\r\n");
   EXPECT_EQ(capture.count(), 1u);
}

TEST_F(TcpScriptTest, FetchesAFileFromPythonHttpServer)
{
   // The process id in the name keeps test runs at the same time out of each other's folder.
   std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                  ("ombrastel_http_" + std::to_string(getpid()));
   std::filesystem::create_directories(folder);
   // The content mixes a CRLF, a bare LF, an empty line and a last line without an end, and each
   // must come out as one line event. The temporary stream closes at the end of the statement, so
   // the file is complete before the server starts.
   std::ofstream(folder / "hello.txt", std::ios::binary) << "one\r\ntwo\n\nthree";

   const U16 port = telnetTestFreePort();
   PythonPeer server;
   ASSERT_TRUE(server.start({"-m", "http.server", std::to_string(port), "--bind", "127.0.0.1", "--directory",
                             folder.string()}));
   // Wait until it accepts connections.
   bool up = false;
   // Python needs time to start listening; 500 tries with 10 ms pauses allow about five seconds.
   for (int i = 0; i < 500 && !up; i++)
   {
      TelnetPeer probe;
      up = probe.connectTo(port);
      if (!up)
         std::this_thread::sleep_for(std::chrono::milliseconds(10));
   }
   ASSERT_TRUE(up);

   evalWithPort("$h = new HTTPObject(); $h.get(\"127.0.0.1:$port\", \"/hello.txt\");", S32(port));
   ASSERT_TRUE(pumpUntilEvent("disconnect|")) << events();
   EXPECT_EQ(events(), "connected|line[one]|line[two]|line[]|line[three]|disconnect|");

   // The same object fetches again; a missing file's error page reaches onLine too.
   Con::setVariable("$events", "");
   evalWithPort("$h.get(\"127.0.0.1:$port\", \"/missing\");", S32(port));
   ASSERT_TRUE(pumpUntilEvent("disconnect|")) << events();
   // Looks just for the status number, because the wording of the page belongs to the Python
   // server.
   EXPECT_NE(events().find("404"), std::string::npos) << events();
   eval("$h.delete();");
   std::filesystem::remove_all(folder);
}

TEST_F(TcpScriptTest, SendsItsRequestAndDecodesAChunkedReplyInSmallWrites)
{
   PythonPeer peer;
   // The 7-byte chunk "first\nh" ends inside a line, and "alf\r\n" in the next one completes it to
   // "half". The ";note" after the size 5 is skipped. "hello" has no line end and is delivered
   // when the zero-size chunk ends the body.
   const std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-Other: 1\r\n\r\n"
                             "7\r\nfirst\nh\r\n5;note\r\nalf\r\n\r\n5\r\nhello\r\n0\r\n\r\n";
   S32 port = startScriptedServer(peer, {"request", "send:" + toHex(reply), "hold"});
   ASSERT_GT(port, 0);

   evalWithPort("$h = new HTTPObject(); $h.get(\"ip:127.0.0.1:$port\", \"/a b\", \"x=1&y=2\");", port);
   // Waits for the last line and not for a disconnect, since "hold" keeps the peer's socket open.
   ASSERT_TRUE(pumpUntilEvent("line[hello]|")) << events();
   EXPECT_EQ(fromHex(peer.readLine()), "GET /a%20b?x=1%26y=2 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
   // The chunked body ends at its last chunk; the connection stays open.
   EXPECT_EQ(events(), "connected|line[first]|line[half]|line[hello]|");

   // The object fetches again; the connection it held is closed first.
   PythonPeer next;
   port = startScriptedServer(next, {"request", "send:" + toHex("HTTP/1.1 200 OK\r\n\r\nagain\n")});
   ASSERT_GT(port, 0);
   Con::setVariable("$events", "");
   evalWithPort("$h.get(\"127.0.0.1:$port\", \"/next\");", port);
   ASSERT_TRUE(pumpUntilEvent("disconnect|")) << events();
   // Without a length or chunks the body runs until the server closes, hence the disconnect.
   // Closing the first connection adds no event of its own.
   EXPECT_EQ(events(), "connected|line[again]|disconnect|");
   EXPECT_EQ(peer.readLine(), "closed");
   eval("$h.delete();");
}

TEST_F(TcpScriptTest, PostSendsItsDataAsTheBody)
{
   PythonPeer peer;
   S32 port = startScriptedServer(peer, {"request", "send:" + toHex("HTTP/1.1 201 Created\r\n\r\nstored\n")});
   ASSERT_GT(port, 0);

   evalWithPort("$h = new HTTPObject(); $h.post(\"127.0.0.1:$port\", \"/submit\", \"\", \"a=1&b=two\");", port);
   ASSERT_TRUE(pumpUntilEvent("disconnect|")) << events();
   // The empty query passed from script adds no "?" here, unlike an empty string given directly to
   // httpBuildRequest().
   EXPECT_EQ(fromHex(peer.readLine()),
             "POST /submit HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
             "Content-Length: 9\r\n\r\na=1&b=two");
   EXPECT_EQ(events(), "connected|line[stored]|disconnect|");
   eval("$h.delete();");
}

TEST_F(TcpScriptTest, BadRepliesEndWithMessagesAndCallbacks)
{
   struct Case
   {
      const char* name;
      std::string reply;
      const char* events;
      const char* message;
   };
   // FFFFFFFF is 4294967295, above the limit of 2147483647, so "more" is not delivered. In the
   // second case 0x40 announces 64 bytes and 15 arrive. Both times the unfinished line is still
   // handed over before the disconnect.
   const Case cases[] = {
      {"chunk size beyond 2^31 - 1",
       "HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n2\r\nok\r\nFFFFFFFF\r\nmore\n",
       "connected|line[ok]|disconnect|", "bad chunk size"},
      {"closed in the middle of a chunk",
       "HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n40\r\nsome\nbut not al",
       "connected|line[some]|line[but not al]|disconnect|", "before the end of a chunk"},
   };
   for (const Case& c : cases)
   {
      PythonPeer peer;
      S32 port = startScriptedServer(peer, {"request", "send:" + toHex(c.reply)});
      ASSERT_GT(port, 0);
      Con::setVariable("$events", "");
      // Without this, a message from the previous case could satisfy the check below.
      capture.clear();
      evalWithPort("$h = new HTTPObject(); $h.get(\"127.0.0.1:$port\", \"/\");", port);
      ASSERT_TRUE(pumpUntilEvent("disconnect|")) << c.name << ": " << events();
      EXPECT_EQ(events(), c.events) << c.name;
      bool warned = false;
      for (const ConsoleCapture::Line& line : capture.lines())
         warned = warned || line.text.find(c.message) != std::string::npos;
      EXPECT_TRUE(warned) << c.name;
      eval("$h.delete();");
   }

   // A refused connection forgets the request and says so.
   Con::setVariable("$events", "");
   // The port was just found free and nothing listens on it, so the connection is refused and
   // neither "connected" nor "disconnect" is logged.
   evalWithPort("$h = new HTTPObject(); $h.get(\"127.0.0.1:$port\", \"/\");", telnetTestFreePort());
   ASSERT_TRUE(pumpUntilEvent("connectFailed|")) << events();
   EXPECT_EQ(events(), "connectFailed|");
   eval("$h.delete();");
}
