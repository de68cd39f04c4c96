// netQueryPacket.cpp -- fuzz target: server-query packets into a running master or LAN query and into a running server's answers.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "net/netInterface.h"
#include "net/serverQuery.h"
#include "platform/platformTime.h"

#include <cstdint>

namespace
{
   /// Answers and requests go nowhere; query packets reach the queries.
   class SilentQueryInterface : public NetInterface
   {
   public:
      void sendDatagram(const NetAddress&, const U8*, U32) override {}
      void handleQueryPacket(const NetAddress& from, U8 type, BitStream& stream) override
      {
         serverQueryHandlePacket(*this, from, type, stream);
      }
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
      Con::evaluate("$Pref::Master0 = \"1:IP:10.1.1.1:28002\"; $pref::Net::RegionMask = 1;"
                    "$Server::ServerType = \"MultiPlayer\"; $Server::PlayerCount = 4; $Server::GuidList = \"1\t2\";");
   }

   NetAddress source(U8 selector)
   {
      NetAddress address = {};
      address.type = NetAddress::IPAddress;
      address.netNum[0] = 10;
      address.netNum[1] = selector % 4 == 0 ? 1 : 0;   // 0: the master, else a listed server
      address.netNum[2] = 0;
      address.netNum[3] = selector % 4 == 0 ? 1 : U8(selector % 4);
      address.port = selector % 4 == 0 ? 28002 : 28000;
      return address;
   }
}

// The input: one byte choosing the query (even: master, odd: LAN), then
// datagrams, each a source byte (low 2 bits: 0 the master, 1-3 the servers
// 10.0.0.1-3:28000), a length byte (0 = 256) and the bytes; the clocks move
// 100 ms after each.  The engine's first session is 1 and its sequences
// count from 1, so keys such as 0x00010001 reach the handlers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   setUp();
   static SilentQueryInterface netInterface;
   if (size < 1)
      return 0;
   ServerQuery& query = ServerQuery::get();
   query.reset();
   query.setInterface(&netInterface);
   if (data[0] & 1)
      Con::evaluate("queryLanServers(28000, 0, \"\", \"\", 0, 255, 255, 0, 0, 0, 0);");
   else
      Con::evaluate("queryMasterServer(0, \"Race\", \"Any\", 0, 255, 255, 0, 0, 0, 0);");

   size_t pos = 1;
   while (pos + 2 <= size)
   {
      const NetAddress from = source(data[pos]);
      size_t length = data[pos + 1];
      pos += 2;
      if (length == 0)
         length = 256;
      if (length > size - pos)
         length = size - pos;
      netInterface.receiveDatagram(from, data + pos, U32(length));
      pos += length;
      Platform::advanceGameClock(100);
      Sim::advanceTime(100);
   }
   query.cancel();
   query.reset();
   return 0;
}
