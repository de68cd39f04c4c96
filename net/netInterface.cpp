// netInterface.cpp -- the network interface the frame drives, before any connection kind exists.
#include "net/netInterface.h"

#include "platform/platformTime.h"

NetInterface::NetInterface() : mLastUpkeep(0), mUpkeepStarted(false), mUpkeepCount(0) {}

NetInterface::~NetInterface() = default;

void NetInterface::receiveDatagram(const DatagramEvent* event)
{
   // No connection or query can own the datagram yet.
}

void NetInterface::checkPendingTimeouts()
{
   U32 now = Platform::systemMilliseconds();
   if (mUpkeepStarted && now - mLastUpkeep < U32(UpkeepIntervalMs))
      return;
   mUpkeepStarted = true;
   mLastUpkeep = now;
   mUpkeepCount++;
}

NetInterface& netInterface()
{
   static NetInterface sInterface;
   return sInterface;
}

void netSendPacketsToClients()
{
}

void netSendPacketsToServer()
{
}
