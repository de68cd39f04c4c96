// demoNetInterface.h -- the program's network interface: the connect handshake plus the server-query packets.
#pragma once

#include "net/netInterface.h"

/// The interface behind netInterface(): connection-less packets of types
/// 0..22 go to the server queries (serverQueryHandlePacket).
class DemoNetInterface : public NetInterface
{
public:
   void handleQueryPacket(const NetAddress& from, U8 type, BitStream& stream) override;
};
