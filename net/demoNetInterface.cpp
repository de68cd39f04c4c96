// demoNetInterface.cpp -- the program's network interface and its query-packet dispatch.
#include "net/demoNetInterface.h"

#include "net/serverQuery.h"

void DemoNetInterface::handleQueryPacket(const NetAddress& from, U8 type, BitStream& stream)
{
   serverQueryHandlePacket(*this, from, type, stream);
}

NetInterface& netInterface()
{
   static DemoNetInterface sInterface;
   return sInterface;
}
