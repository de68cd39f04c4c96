// netConnection_script.cpp -- the script face of connections: rate preferences, statistics, protocol logging and the NetConnection methods.
#include "net/netConnection.h"
#include "net/netInterface.h"
#include "net/netObject.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

namespace
{
   // Gives scripts their access to connections. The init hook ties script variables straight to
   // NetConnection's static rate and statistics fields, so a script that writes one changes the
   // field itself. The plain functions switch settings shared by the whole process, while the
   // methods act on the one connection they are called on. Each turns its text arguments into
   // numbers, an address or an object, forwards the call, and hands back a number or text.
   void bindConnectionVariables()
   {
      Con::addVariable("pref::Net::PacketRateToServer", TypeS32, &NetConnection::smPacketRateToServer);
      Con::addVariable("pref::Net::PacketRateToClient", TypeS32, &NetConnection::smPacketRateToClient);
      Con::addVariable("pref::Net::PacketSize", TypeS32, &NetConnection::smPacketSize);
      Con::addVariable("Stats::netBitsSent", TypeS32, &NetConnection::smBitsSent);
      Con::addVariable("Stats::netBitsReceived", TypeS32, &NetConnection::smBitsReceived);
      Con::addVariable("Stats::netGhostUpdates", TypeS32, &NetConnection::smGhostUpdates);
   }
   ConsoleInitHook gBindConnectionVariables(&bindConnectionVariables);
}

ConsoleFunction(DNetSetLogging, void, 2, 2, "(bool) Switches the packet protocol's log lines for every connection.")
{
   ConnectionProtocol::setLogging(Platform::atob(argv[1]));
}

ConsoleFunction(allowConnections, void, 2, 2, "(bool) Whether this instance answers connect requests.")
{
   netInterface().setAllowsConnections(Platform::atob(argv[1]));
}

// The argument counts include the method name and the object, so 3, 3 means exactly one script
// argument, which arrives in argv[2].
ConsoleMethod(NetConnection, connect, void, 3, 3, "(address) Starts connecting to a server.")
{
   NetAddress address;
   // The parse fills in address, so a failure has to return before connect can use it.
   if (!netStringToAddress(argv[2], &address))
   {
      Con::errorf("NetConnection::connect: invalid address - %s", argv[2]);
      return;
   }
   object->connect(address);
}

ConsoleMethod(NetConnection, connectLocal, const char*, 2, 2, "() Connects to a server half in this process; \"\" or the reason it failed.")
{
   const char* reason = object->connectLocal();
   // The extra byte holds the terminator: the empty string of a successful connect needs 1 byte, a
   // 10-character reason needs 11.
   char* out = Con::allocReturnBuffer(U32(Platform::strlen(reason)) + 1);
   Platform::strcpy(out, reason);
   return out;
}

ConsoleMethod(NetConnection, getAddress, const char*, 2, 2, "() \"local\", or the peer's address.")
{
   if (object->isLocalConnection())
      return "local";
   char* out = Con::allocReturnBuffer(NetAddressTextSize);
   netAddressToString(object->getNetAddress(), out);
   return out;
}

ConsoleMethod(NetConnection, getPing, S32, 2, 2, "() The round-trip time in ms.")
{
   return S32(object->getRoundTripTime());
}

ConsoleMethod(NetConnection, getPacketLoss, S32, 2, 2, "() Packet loss in percent (not measured: always 0).")
{
   return 0;
}

ConsoleMethod(NetConnection, setSimulatedNetParams, void, 4, 4, "(packetLoss, latency) Drops that share of data packets and holds the rest back by latency ms.")
{
   object->setSimulatedNetParams(Platform::atof(argv[2]), Platform::atoi(argv[3]));
}

ConsoleMethod(NetConnection, checkMaxRate, void, 2, 2, "() Clamps the rate preferences and takes them up.")
{
   object->checkMaxRate();
}

ConsoleMethod(NetConnection, resolveGhostID, S32, 3, 3, "(ghostIndex) The id of the client's ghost with that index; 0 when none.")
{
   NetObject* ghost = object->resolveGhost(Platform::atoi(argv[2]));
   // Scripts handle objects by id, so a missing ghost becomes 0 here instead of a null pointer
   // being dereferenced.
   return ghost ? S32(ghost->getId()) : 0;
}

ConsoleMethod(NetConnection, resolveObjectFromGhostIndex, S32, 3, 3, "(ghostIndex) The id of the server object ghosted under that index; 0 when none.")
{
   // This is the server side of the pair: resolveGhostID finds the client's copy, this lookup the
   // object it mirrors.
   NetObject* ghosted = object->resolveGhostParent(Platform::atoi(argv[2]));
   return ghosted ? S32(ghosted->getId()) : 0;
}

ConsoleMethod(NetConnection, getGhostID, S32, 3, 3, "(object) The object's ghost index on this connection; -1 when it has none.")
{
   NetObject* netObject = nullptr;
   // The lookup accepts only a NetObject. When it fails the result is -1, the same as for an
   // object without a ghost, so only the logged error tells the two cases apart.
   if (!Sim::findObject(argv[2], netObject))
   {
      Con::errorf("NetConnection::serverToGhostID - could not find specified object");
      return -1;
   }
   return object->getGhostIndex(netObject);
}

ConsoleMethod(NetConnection, getGhostsActive, S32, 2, 2, "() The number of ghosts this client holds.")
{
   return object->getGhostsActive();
}
