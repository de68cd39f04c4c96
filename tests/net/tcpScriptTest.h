// tcpScriptTest.h -- test fixture: a Sim, the socket layer and script callbacks that record what TCP and HTTP objects see.
#pragma once

#include "console/simTestFixture.h"
#include "net/pythonPeer.h"

#include <string>

/// Every callback of a TCPObject (and so of an HTTPObject, whose namespace
/// sits below) appends "name[args]|" to $events, unless the object's own
/// namespace answers first.
class TcpScriptTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      netInit();
      Con::setVariable("$events", "");
      eval("function record(%text) { $events = $events @ %text @ \"|\"; }"
           "function TCPObject::onLine(%this, %line) { record(\"line[\" @ %line @ \"]\"); }"
           "function TCPObject::onConnected(%this) { record(\"connected\"); }"
           "function TCPObject::onConnectFailed(%this) { record(\"connectFailed\"); }"
           "function TCPObject::onDNSResolved(%this) { record(\"dnsResolved\"); }"
           "function TCPObject::onDNSFailed(%this) { record(\"dnsFailed\"); }"
           "function TCPObject::onDisconnect(%this) { record(\"disconnect\"); }");
   }
   void TearDown() override
   {
      SimTest::TearDown();
      netShutdown();
   }

   static std::string events() { return Con::getVariable("$events"); }

   /// Runs frames until `tail` shows in $events.
   bool pumpUntilEvent(const std::string& tail, int ms = 10000)
   {
      return pumpFrames(game, [&] { return events().find(tail) != std::string::npos; }, ms);
   }

   /// Runs a script text with the port put in for every "$port".
   static void evalWithPort(std::string text, S32 port)
   {
      for (size_t at; (at = text.find("$port")) != std::string::npos;)
         text.replace(at, 5, std::to_string(port));
      eval(text.c_str());
   }

   TcpRoutingGame game;
};
