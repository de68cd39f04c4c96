// netDatagram.cpp -- fuzz target: datagrams into the receive path: handshake packets and connection packets of an established game connection.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "net/gameConnection.h"
#include "net/netInterface.h"

#include <cstdint>
#include <cstring>

namespace
{
   /// Answers go nowhere.
   class SilentInterface : public NetInterface
   {
   public:
      void sendDatagram(const NetAddress&, const U8*, U32) override {}
   };

   void setUp()
   {
      static bool done = false;
      if (done)
         return;
      done = true;
      FrameAllocator::init(FrameAllocator::DefaultCapacity);
      StringTable::create();
      Con::init();
      Sim::init();
   }

   NetAddress peerAddress()
   {
      NetAddress address = {};
      address.type = NetAddress::IPAddress;
      address.netNum[0] = 10;
      address.netNum[3] = 7;
      address.port = 28000;
      return address;
   }
}

// The input is a series of datagrams, each a one-byte length (0 = 256) and
// that many bytes, all from one peer that holds an established connection.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   setUp();
   static SilentInterface netInterface;
   GameConnection* connection = new GameConnection;
   connection->registerObject();
   connection->setInterface(&netInterface);
   connection->setNetAddress(peerAddress());
   connection->setNetworkConnection(true);
   connection->onConnectionEstablished(false);
   connection->onConnectionReady();
   SimObjectPtr<GameConnection> alive(connection);

   size_t pos = 0;
   while (pos < size)
   {
      size_t length = data[pos++];
      if (length == 0)
         length = 256;
      if (length > size - pos)
         length = size - pos;
      netInterface.receiveDatagram(peerAddress(), data + pos, U32(length));
      pos += length;
   }
   // Whatever the datagrams made or left, the connections go with the input.
   for (NetConnection* walk = NetConnection::getConnectionList(); walk; walk = NetConnection::getConnectionList())
      walk->deleteObject();
   if (alive)
      alive->deleteObject();
   return 0;
}
