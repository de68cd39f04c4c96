// netInterface.h -- the network interface the frame drives: received datagrams, connection send passes and upkeep.
#pragma once

#include "platform/types.h"

struct DatagramEvent;

/// The one network interface of the program.  Connections, the handshake and
/// ghosting build on it; until they exist it owns no connection, so a received
/// datagram is dropped and the send passes have nothing to send.
class NetInterface
{
public:
   /// Resends or times out pending connection attempts and drops timed-out
   /// connections; acts at most every `UpkeepIntervalMs` by its own clock
   /// (the system tick count).  Called on every elapsed-time event.
   enum { UpkeepIntervalMs = 1500 };

   NetInterface();
   virtual ~NetInterface();

   /// Handles one received datagram (main thread, from the frame's dispatch).
   virtual void receiveDatagram(const DatagramEvent* event);

   void checkPendingTimeouts();

   /// How many times the upkeep has acted (tests watch the 1500 ms gate).
   U32 getUpkeepCount() const { return mUpkeepCount; }

   NetInterface(const NetInterface&) = delete;
   NetInterface& operator=(const NetInterface&) = delete;

private:
   U32 mLastUpkeep;
   bool mUpkeepStarted;
   U32 mUpkeepCount;
};

/// The global interface; made on first use, lives until program exit.
NetInterface& netInterface();

/// The packet-send check of every connection accepted from peers (the frame
/// runs it once 32 ms of scaled time have passed since start).
void netSendPacketsToClients();
/// The packet-send check of every connection this instance opened (the frame
/// runs it on every elapsed-time event, after the fixed ticks).
void netSendPacketsToServer();
