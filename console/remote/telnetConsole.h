// telnetConsole.h -- the telnet remote console: password-checked TCP connections that read console output and type script lines.
//
// Wire protocol (bytes exactly as sent; no telnet option negotiation):
//
//   on accept        "Corvex Telnet Remote Console\r\n\r\nEnter Password:" and a zero byte
//   right password  the line's "\r\n", then the prompt ($Con::Prompt)       -> full access
//   listen password  "\r\nConnected.\r\n"                                   -> listen only
//   wrong password   "Nope... try agian.\r\nEnter Password:"  (1st, 2nd try)
//                    "Too many tries... cya." and the connection closes     (3rd try)
//   full access      each finished line: "\r\n", the line goes to the game as a
//                    ConsoleLineEvent, then the prompt
//   listen only      each finished line: "\r\n"; the line is dropped
//   console output   to full and listen-only connections: the text, a zero byte, "\r\n"
//
// Input: CR is ignored, LF ends a line, backspace (8) drops the last
// character; a line keeps at most 511 characters, the rest is dropped.
// Typed characters are echoed back at once only with remote echo on and only
// with full access; passwords are never echoed, printed or logged.
//
// An empty password disables its access level (it never matches); with both
// empty no port is opened.
//
// Guarding (see telnetGuard.h): after a wrong password, lines from that
// address are not read until its wait has passed; a locked-out address, a
// connection beyond $Pref::Telnet::MaxConnections or one that would leave
// too few descriptors is closed at once; a connection without a right
// password closes after $Pref::Telnet::LoginTimeout.  Each is a console
// warning; nothing extra goes over the wire.
#pragma once

#include "console/remote/telnetGuard.h"
#include "platform/event.h"
#include "platform/net.h"
#include "platform/types.h"

#include <string>

class TelnetConsole
{
public:
   /// Longest password kept; longer ones are cut.
   enum { PasswordLength = TelnetPasswordLength };
   /// A line holds at most LineLength - 1 characters.
   enum { LineLength = 512 };

   /// Makes the one global console (`TelConsole`) and adds its output
   /// consumer.  Nothing is opened until `setParameters`.
   static void create();
   /// Closes every connection and the listening socket, removes the consumer
   /// and deletes the global.  Safe when nothing was created.
   static void destroy();

   /// Opens the console on `port` (-1 or 0: closes it, connections stay).  The
   /// same port as now changes nothing, neither passwords nor echo.  Passwords
   /// are cut at PasswordLength characters; an empty one disables its level
   /// with a warning.
   void setParameters(S32 port, const char* password, const char* listenPassword, bool remoteEcho);

   /// Once per frame on the main thread: accepts at most one connection and
   /// serves the input of every connection.  Never waits.
   void process();

   /// The console output consumer: text, its zero byte and "\r\n" to every
   /// connection with access.  Output printed on other threads is not sent.
   static void sendOutput(S32 level, const char* text);

   /// True while the listening socket is open.
   bool isListening() const { return mListenSocket != InvalidSocket; }
   /// Connections open now (any state).
   U32 getConnectionCount() const;

private:
   TelnetConsole();
   ~TelnetConsole();

   enum State
   {
      PasswordTry0 = 0,   ///< 0, 1, 2: password attempts made so far
      FullAccess   = 4,
      ListenOnly   = 5,
   };

   struct TelnetConnection
   {
      NetSocket socket;
      char curLine[LineLength];
      U32 curPos;
      S32 state;
      NetAddress address;
      U32 acceptedAt;        ///< `Platform::systemMilliseconds` at accept
      /// Bytes received after a wrong password, served once the address's
      /// wait has passed.
      std::string heldInput;
      TelnetConnection* nextConnection;
   };

   static bool hasAccess(const TelnetConnection* connection)
   {
      return connection->state == FullAccess || connection->state == ListenOnly;
   }
   void acceptConnection(U32 now);
   /// One frame of one connection; false when it must close.
   bool serve(TelnetConnection* connection, U32 now);
   /// Serves received bytes; false when the connection must close.  Stops
   /// after a wrong password and holds the rest of the bytes.
   bool processInput(TelnetConnection* connection, const U8* bytes, S32 count, U32 now);
   void closeListenSocket();
   static void sendText(NetSocket socket, const char* text);

   NetSocket mListenSocket = InvalidSocket;
   S32 mAcceptPort = -1;
   bool mRemoteEchoEnabled = false;
   TelnetPassword mTelnetPassword;
   TelnetPassword mListenPassword;
   TelnetGuard mGuard{ "Telnet" };
   ConsoleLineEvent mPostEvent;
   /// Newest first.  Each connection owns its socket.
   TelnetConnection* mConnectionList = nullptr;
};

/// The one telnet console; null before `TelnetConsole::create`.
extern TelnetConsole* TelConsole;
