// netGhostPacket.cpp -- fuzz target: data packet bodies from a ghosting server into its client, between real packets of a local game connection pair.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "net/gameConnection.h"
#include "net/simpleNetObject.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
   std::vector<uint8_t> gBody;
   bool gBodyPending = false;

   /// The server half writes the fuzz input as its next packet body, so the
   /// packet is numbered and noted like any other.
   class FuzzGhostConnection : public GameConnection
   {
      typedef GameConnection Parent;

   public:
      DECLARE_CONOBJECT(FuzzGhostConnection);
      void writePacketBody(BitStream* stream, PacketNotify* notify) override
      {
         if (isConnectionToServer() || !gBodyPending)
            return Parent::writePacketBody(stream, notify);
         gBodyPending = false;
         stream->writeBits(S32(8 * gBody.size()), gBody.data());
      }
   };
   IMPLEMENT_CONOBJECT(FuzzGhostConnection);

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

   void exchange(SimObjectPtr<NetConnection>& client, SimObjectPtr<NetConnection>& server)
   {
      NetObject::flushDirtyMasks();
      if (server)
         server->sendPacketIfDue(true);
      if (client)
         client->sendPacketIfDue(true);
   }
}

// The input is a series of chunks, each a one-byte length and that many
// bytes: a length of 0 runs an ordinary exchange (a text changes and both
// halves send), any other length sends the bytes as the server's next
// packet body (rates, events, ghosts).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   setUp();
   FuzzGhostConnection* made = new FuzzGhostConnection;
   made->registerObject();
   if (made->connectLocal()[0])
      return 0;
   SimObjectPtr<NetConnection> client(made);
   SimObjectPtr<NetConnection> server(made->getRemoteConnection());

   std::vector<SimObjectPtr<SimpleNetObject>> objects;
   for (int i = 0; i < 3; i++)
   {
      SimpleNetObject* object = new SimpleNetObject;
      object->registerObject();
      objects.push_back(object);
   }
   server->activateGhosting();
   for (int i = 0; i < 3; i++)
      exchange(client, server);
   SimpleNetObject* late = new SimpleNetObject;   // an ordinary ghost
   late->registerObject();
   objects.push_back(late);

   size_t pos = 0;
   U32 round = 0;
   while (pos < size && client && server)
   {
      const size_t declared = data[pos++];
      const size_t length = std::min(declared, size - pos);
      if (length == 0)
      {
         if (SimpleNetObject* object = objects[round++ % objects.size()])
            object->setMessage(round & 1 ? "odd" : "even");
         exchange(client, server);
         continue;
      }
      gBody.assign(data + pos, data + pos + length);
      gBodyPending = true;
      server->sendPacketIfDue(true);
      gBodyPending = false;
      pos += length;
   }

   for (SimObjectPtr<SimpleNetObject>& object : objects)
      if (object)
         object->deleteObject();
   if (client)
      client->deleteObject();
   if (server)
      server->deleteObject();
   return 0;
}
