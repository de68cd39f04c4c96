// netEvent.h -- the base of the small message objects a connection carries, with their delivery guarantees.
#pragma once

#include "console/objects/consoleObject.h"

class BitStream;
class NetConnection;

/// A message one end of a connection posts and the other end unpacks and
/// processes.  Shared between connections by reference count: every queue
/// note holding the event adds one, and the release that brings the count to
/// 0 deletes the event.  A new event has count 0.
class NetEvent : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   enum GuaranteeType
   {
      GuaranteedOrdered = 0,  ///< resent until it arrives; processed in posting order
      Guaranteed = 1,         ///< resent until it arrives; any order
      Unguaranteed = 2,       ///< sent once
   };

   /// Which connections may receive the class (its class record's direction).
   enum Direction
   {
      DirAny = 0,
      DirServerToClient = 1,  ///< only a connection that has ConnectionToServer
      DirClientToServer = 2,  ///< only a connection without it
   };

   NetEvent() = default;
   ~NetEvent() override = default;
   NetEvent(const NetEvent&) = delete;
   NetEvent& operator=(const NetEvent&) = delete;

   void incRef() { mRefCount++; }
   /// Deletes the event when no holder is left (also for a fresh event).
   void decRef()
   {
      if (--mRefCount <= 0)
         delete this;
   }

   /// The traffic-recording form; the wire form unless an event differs.
   virtual void writeRecorded(NetConnection* connection, BitStream* stream) { packData(connection, stream); }
   virtual void packData(NetConnection* connection, BitStream* stream) = 0;
   /// A malformed body calls the connection's setLastError and stops.
   virtual void unpackData(NetConnection* connection, BitStream* stream) = 0;
   virtual void process(NetConnection* connection) = 0;
   /// The event went out in a packet.
   virtual void notifySent(NetConnection* connection) {}
   /// The event arrived (madeIt), or was sent once and lost (Unguaranteed).
   virtual void notifyDelivered(NetConnection* connection, bool madeIt) {}

   S32 mRefCount = 0;
   S32 mGuaranteeType = GuaranteedOrdered;
   S32 mSourceId = 0;   ///< Sim id of the connection that received it
};
