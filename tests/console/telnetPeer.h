// telnetPeer.h -- test helper: a loopback TCP peer with bounded waits, for driving the telnet console and debugger.
#pragma once

#include "console/console.h"
#include "platform/gameInterface.h"
#include "platform/types.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

/// A port nobody listens on now (the system's pick for a bound socket).
inline U16 telnetTestFreePort()
{
   int probe = ::socket(AF_INET, SOCK_STREAM, 0);
   sockaddr_in address;
   std::memset(&address, 0, sizeof(address));
   address.sin_family = AF_INET;
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   address.sin_port = 0;
   ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
   socklen_t length = sizeof(address);
   ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
   ::close(probe);
   return ntohs(address.sin_port);
}

/// Puts the telnet guard preferences where tests expect them: no waits and
/// no lockouts after wrong passwords, the usual limits.  Tests that exercise
/// the guard set their own values after this.
inline void telnetTestPrefs()
{
   Con::setVariable("$Pref::Telnet::FailDelay", "0");
   Con::setVariable("$Pref::Telnet::MaxFailDelay", "0");
   Con::setVariable("$Pref::Telnet::LockoutFailures", "0");
   Con::setVariable("$Pref::Telnet::LockoutWindow", "60000");
   Con::setVariable("$Pref::Telnet::LockoutTime", "300000");
   Con::setVariable("$Pref::Telnet::MaxConnections", "16");
   Con::setVariable("$Pref::Telnet::LoginTimeout", "30000");
   Con::setVariable("$Pref::Telnet::DebuggerIdleTimeout", "10000");
}

/// One client connection.  Everything it receives is kept in `received`;
/// `consumed` marks how far line readers have read.
class TelnetPeer
{
public:
   ~TelnetPeer() { close(); }

   bool connectTo(U16 port, const char* host = "127.0.0.1")
   {
      mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address;
      std::memset(&address, 0, sizeof(address));
      address.sin_family = AF_INET;
      ::inet_pton(AF_INET, host, &address.sin_addr);
      address.sin_port = htons(port);
      return ::connect(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
   }

   void send(const std::string& bytes)
   {
      if (mSocket >= 0)
         ::send(mSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
   }

   /// Waits up to `ms` for bytes; false once the other side has closed.
   bool poll(int ms)
   {
      if (mSocket < 0)
         return false;
      pollfd entry{ mSocket, POLLIN, 0 };
      if (::poll(&entry, 1, ms) <= 0)
         return !closed;
      char buffer[4096];
      ssize_t count = ::recv(mSocket, buffer, sizeof(buffer), 0);
      if (count <= 0)
         closed = true;
      else
         received.append(buffer, size_t(count));
      return !closed;
   }

   /// The next "\r\n"-ended line not yet consumed (without its line end),
   /// skipping "COUT " lines; waits up to `ms`.  Empty when none came.
   std::string nextLine(int ms = 5000)
   {
      auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
      for (;;)
      {
         size_t end = received.find("\r\n", consumed);
         if (end != std::string::npos)
         {
            std::string line = received.substr(consumed, end - consumed);
            consumed = end + 2;
            if (line.rfind("COUT ", 0) == 0)
               continue;
            return line;
         }
         if (closed || std::chrono::steady_clock::now() >= until)
            return "";
         poll(10);
      }
   }

   void close()
   {
      if (mSocket >= 0)
         ::close(mSocket);
      mSocket = -1;
   }

   std::string received;
   size_t consumed = 0;
   bool closed = false;

private:
   int mSocket = -1;
};

/// Records the console lines the telnet services queue; runs them as script
/// when asked, as the program's frame does.
class LineRecordingGame : public GameInterface
{
public:
   void onConsoleLine(const ConsoleLineEvent* event) override
   {
      lines.push_back(event->data);
      sizes.push_back(event->size);
      if (runLines && onLine)
         onLine(event->data);
   }

   std::vector<std::string> lines;
   std::vector<U32> sizes;
   bool runLines = false;
   std::function<void(const char*)> onLine;
};

/// Calls `frame` (the engine's per-frame work) and polls the peers until
/// `done` holds or `ms` pass.  True when done.
inline bool pumpUntil(const std::function<void()>& frame, std::vector<TelnetPeer*> peers,
                      const std::function<bool()>& done, int ms = 5000)
{
   auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
   while (std::chrono::steady_clock::now() < until)
   {
      frame();
      for (TelnetPeer* peer : peers)
         peer->poll(0);
      if (done())
         return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   }
   return false;
}
