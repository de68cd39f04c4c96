// netConnection.cpp -- packet pacing, rate negotiation, packet notices, the connection list and the address index.
#include "net/netConnection.h"

#include "console/console.h"
#include "console/objects/simEvent.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "net/connectionStringTable.h"
#include "net/netEvent.h"
#include "net/netInterface.h"
#include "net/netObject.h"
#include "platform/net.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "math/random.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Paces outgoing packets, agrees on rates with the peer and keeps a notice for each packet until
// its fate is known. sendPacketIfDue queues a PacketNotify, writes the rates and the body of
// events and ghosts, then hands the bytes to transmitPacket; readDataPacket reads them in the same
// order. notifyPacketFate takes notices from the head of the queue, so fates must be reported in
// the order of sending. Connections that are ready are linked into a global list, and network ones
// also into a hash index by address.
IMPLEMENT_CONOBJECT(NetConnection);

NetConnection* NetConnection::smConnectionList = nullptr;
U32 NetConnection::smPacketPeriodToServer = 32;
S32 NetConnection::smPacketRateToServer = 32;
S32 NetConnection::smPacketRateToClient = 10;
S32 NetConnection::smPacketSize = 200;
S32 NetConnection::smBitsSent = 0;
S32 NetConnection::smBitsReceived = 0;

namespace
{
   enum { AddressIndexBuckets = 127 };
   // Each bucket is a chain through mNextTableHash, newest connection first.
   NetConnection* gAddressIndex[AddressIndexBuckets];

   U32 addressBucket(const NetAddress& address)
   {
      const U32 key = U32(address.netNum[0]) | U32(address.netNum[1]) << 8 | U32(address.netNum[2]) << 16 |
                      U32(address.netNum[3]) << 24;
      return key % AddressIndexBuckets;
   }

   U32 clampU32(U32 value, U32 low, U32 high) { return value < low ? low : value > high ? high : value; }

   /// A written packet held back by the simulated latency.
   class NetDelayEvent : public SimEvent
   {
   public:
      // The packet stream is shared and will be reused before the event fires, so the bytes are
      // copied. The size must not exceed BitStream::PacketSize.
      NetDelayEvent(const U8* data, U32 size) : mSize(size) { std::memcpy(mData, data, size); }
      void process(SimObject* object) override
      {
         NetConnection* connection = dynamic_cast<NetConnection*>(object);
         if (!connection)
            return;
         BitStream stream(mData, S32(mSize));
         // transmitPacket takes the packet's size from the stream position, so the position is
         // moved to the end, as if the bytes had just been written.
         stream.setBitPosition(S32(8 * mSize));
         connection->transmitPacket(stream);
      }

   private:
      U8 mData[BitStream::PacketSize];
      U32 mSize;
   };
}

NetConnection::NetConnection()
{
   std::memset(&mNetAddress, 0, sizeof(mNetAddress));
   mCurRate = { DefaultUpdateDelay, DefaultPacketSize, false };
   mMaxRate = { DefaultUpdateDelay, DefaultPacketSize, false };
   mLastPingSendTime = Platform::getGameClock();
   mLastError[0] = 0;
   // Marks the maximum rate as changed when the current settings differ from the defaults above,
   // so that the first packet announces it.
   checkMaxRate();
}

NetConnection::~NetConnection()
{
   unlinkFromAddressIndex();
   unlinkFromConnectionList();
   // An object never registered still owns what it queued.
   while (mNotifyQueueHead)
      notifyPacketFate(false);
   // A packet's GhostRefs point to ghost records, so the notice queue has to be empty before the
   // records go.
   clearGhostInfo();
   freeGhostStructures();
   deleteGhostAlwaysWaiting();
   clearEventQueues();
   delete mStringTable;
}

bool NetConnection::onAdd()
{
   return Parent::onAdd();
}

void NetConnection::onRemove()
{
   getInterface()->removePendingConnection(this);
   deleteGhostAlwaysWaiting();
   unlinkFromConnectionList();
   // Packets still in flight count as lost, and their notices are settled while the ghost and
   // event data they refer to still exists.
   while (mNotifyQueueHead)
      notifyPacketFate(false);
   clearGhostInfo();
   clearEventQueues();
   Parent::onRemove();
}

NetInterface* NetConnection::getInterface() const
{
   // A connection without an interface of its own uses the global one.
   return mInterface ? mInterface : &netInterface();
}

void NetConnection::connect(const NetAddress& address)
{
   mNetAddress = address;
   getInterface()->startConnection(this);
}

void NetConnection::disconnect(const char* reason)
{
   getInterface()->sendDisconnectPacket(this, reason);
}

void NetConnection::setNetworkConnection(bool on)
{
   if (on)
      mTypeFlags |= NetworkConnection;
   else
   {
      unlinkFromAddressIndex();
      mTypeFlags &= ~U32(NetworkConnection);
   }
}

void NetConnection::setConnectDigest(const U32 digest[4])
{
   std::memcpy(mConnectDigest, digest, sizeof(mConnectDigest));
}

//-----------------------------------------------------------------------------
// The connection list and the address index

void NetConnection::onConnectionReady()
{
   mEstablished = true;
   // May run again for the same connection: both links are guarded by flags, so it is never linked
   // twice.
   if (!mInConnectionList)
   {
      mInConnectionList = true;
      mPrevConnection = nullptr;
      mNextConnection = smConnectionList;
      if (smConnectionList)
         smConnectionList->mPrevConnection = this;
      smConnectionList = this;
   }
   if (isNetworkConnection())
      linkIntoAddressIndex();
}

void NetConnection::unlinkFromConnectionList()
{
   if (!mInConnectionList)
      return;
   mInConnectionList = false;
   // Without a predecessor this is the head of the list, and the global pointer has to move on
   // instead.
   if (mPrevConnection)
      mPrevConnection->mNextConnection = mNextConnection;
   else
      smConnectionList = mNextConnection;
   if (mNextConnection)
      mNextConnection->mPrevConnection = mPrevConnection;
   mNextConnection = mPrevConnection = nullptr;
}

void NetConnection::linkIntoAddressIndex()
{
   if (mInAddressIndex)
      return;
   // A reference to the bucket itself, so that storing `this` below changes the table.
   NetConnection*& bucket = gAddressIndex[addressBucket(mNetAddress)];
   mNextTableHash = bucket;
   bucket = this;
   mInAddressIndex = true;
}

void NetConnection::unlinkFromAddressIndex()
{
   if (!mInAddressIndex)
      return;
   // The bucket is computed from mNetAddress again, so the address must not change while the
   // connection is indexed, or the search looks in the wrong chain. Walking the links rather than
   // the connections lets the first entry be removed like any other.
   for (NetConnection** walk = &gAddressIndex[addressBucket(mNetAddress)]; *walk; walk = &(*walk)->mNextTableHash)
   {
      if (*walk == this)
      {
         *walk = mNextTableHash;
         break;
      }
   }
   mNextTableHash = nullptr;
   mInAddressIndex = false;
}

NetConnection* NetConnection::lookup(const NetAddress& address)
{
   for (NetConnection* walk = gAddressIndex[addressBucket(address)]; walk; walk = walk->mNextTableHash)
      if (netCompareAddresses(walk->mNetAddress, address))
         return walk;
   return nullptr;
}

//-----------------------------------------------------------------------------
// Rates and time-outs

void NetConnection::checkMaxRate()
{
   // Negative settings become 0 before the cast; otherwise -1 would turn into 4294967295 and be
   // clamped to the maximum instead of the minimum.
   smPacketRateToServer = S32(clampU32(U32(getMax(smPacketRateToServer, 0)), MinPacketRateToServer, MaxPacketRate));
   smPacketRateToClient = S32(clampU32(U32(getMax(smPacketRateToClient, 0)), MinPacketRate, MaxPacketRate));
   smPacketSize = S32(clampU32(U32(getMax(smPacketSize, 0)), MinPacketSize, MaxPacketSize));
   // The rate was clamped first, which also governs this divisor. 32 packets a second give a
   // period of 32 ms.
   smPacketPeriodToServer = 1024 / U32(smPacketRateToServer);

   // The slowest period, 1024 ms, does not fit the 10-bit field: ask for 1023.
   const U32 delay = getMin(1024 / U32(smPacketRateToClient), U32(MaxRateFieldValue));
   const U32 size = U32(smPacketSize);
   // Only a real difference sets the flag, so calling this repeatedly adds nothing to the packets.
   // A rate of 10 gives 1024 / 10 = 102 ms.
   if (delay != mMaxRate.updateDelay || size != mMaxRate.packetSize)
   {
      mMaxRate.updateDelay = delay;
      mMaxRate.packetSize = size;
      mMaxRate.changed = true;
   }
}

void NetConnection::resetTimeout()
{
   mPingSendCount = 0;
   mLastPingSendTime = Platform::getGameClock();
}

bool NetConnection::checkTimeout(U32 now)
{
   if (!isNetworkConnection())
      return false;
   // Each expired period costs one ping, and the connection has timed out when a period expires
   // with all pings used. With mPingRetryCount at 3 that is the fourth expiry in a row without a
   // resetTimeout.
   if (now > mLastPingSendTime + PingTimeoutMs)
   {
      if (mPingSendCount >= mPingRetryCount)
         return true;
      mLastPingSendTime = now;
      mPingSendCount++;
      sendPingPacket();
   }
   return false;
}

void NetConnection::setSimulatedNetParams(F32 packetLoss, S32 latency)
{
   mSimulatedPacketLoss = packetLoss;
   mSimulatedLatency = latency;
}

//-----------------------------------------------------------------------------
// Sending

void NetConnection::sendPacketIfDue(bool force)
{
   const U32 now = Platform::getGameClock();
   // Towards a server the local setting decides the pace; towards a client it is the negotiated
   // rate.
   const U32 period = isConnectionToServer() ? smPacketPeriodToServer : mCurRate.updateDelay;
   if (!force)
   {
      // Lateness of this send carries into the next period, up to a second.
      const U32 due = mLastUpdateTime + period - mSendDelayCredit;
      // The signed difference still orders the two times correctly when the millisecond clock
      // wraps around.
      if (S32(now - due) < 0)
         return;
      mSendDelayCredit = getMin(now - due, U32(MaxSendDelayCredit));
   }
   // Holds for forced sends too: `force` skips the pacing, not the window.
   if (sendWindowFull())
      return;

   BitStream* stream = BitStream::acquirePacketStream(mCurRate.packetSize);
   buildPacketHeader(*stream, DataPacket);
   mLastUpdateTime = now;

   PacketNotify* notify = newPacketNotify();
   notify->sendTime = now;
   // Noted before the loop below clears the flags, so that notifyPacketFate can set them again if
   // this packet is lost.
   notify->rateChanged = mCurRate.changed;
   notify->maxRateChanged = mMaxRate.changed;
   // Appended at the tail, which keeps the queue in the order of sending.
   if (mNotifyQueueTail)
      mNotifyQueueTail->nextPacket = notify;
   else
      mNotifyQueueHead = notify;
   mNotifyQueueTail = notify;

   // Current rate first, then maximum rate, each behind its own flag bit; readDataPacket depends
   // on this order.
   for (NetRate* rate : { &mCurRate, &mMaxRate })
   {
      if (stream->writeBool(rate->changed))
      {
         stream->writeInt(S32(getMin(rate->updateDelay, U32(MaxRateFieldValue))), RateFieldBits);
         stream->writeInt(S32(getMin(rate->packetSize, U32(MaxRateFieldValue))), RateFieldBits);
         rate->changed = false;
      }
   }
   writePacketBody(stream, notify);

   // The notice is already queued and the flags are cleared, so the rest of the code sees an
   // ordinary packet in flight.
   if (mSimulatedPacketLoss > 0 && Platform::randomUnit() < mSimulatedPacketLoss)
      return;   // counts as sent; never leaves
   if (mSimulatedLatency > 0)
   {
      Sim::postEvent(this, new NetDelayEvent(stream->getBuffer(), stream->getPosition()),
                     Sim::getCurrentTime() + U32(mSimulatedLatency));
      return;
   }
   transmitPacket(*stream);
}

void NetConnection::transmitPacket(BitStream& stream)
{
   smBitsSent = S32(stream.getStreamSize());
   const U32 size = stream.getPosition();
   // A local packet is delivered by a direct call: the peer processes it before this function
   // returns.
   if (isLocalConnection())
   {
      NetConnection* peer = mRemoteConnection;
      if (!peer)
         return;
      // The packet stream is shared: the peer reads its own copy.
      U8 copy[BitStream::PacketSize];
      std::memcpy(copy, stream.getBuffer(), size);
      BitStream received(copy, S32(size));
      peer->receiveRawPacket(received);
      return;
   }
   getInterface()->sendDatagram(mNetAddress, stream.getBuffer(), size);
}

//-----------------------------------------------------------------------------
// Receiving

void NetConnection::readDataPacket(BitStream& stream)
{
   // What the packet runs (events, their scripts, an error) may delete this
   // connection: that waits until the packet is done.
   SimObjectPin pin(isProperlyAdded() ? this : nullptr);
   // An error left from an earlier packet must not be blamed on this one.
   mLastError[0] = 0;
   smBitsReceived = S32(stream.getStreamSize());

   if (stream.readBool())
   {
      // The peer's choice is adopted, but only inside the ranges this side
      // would itself allow.
      mCurRate.updateDelay = clampU32(U32(stream.readInt(RateFieldBits)), 1024 / MaxPacketRate, MaxRateFieldValue);
      mCurRate.packetSize = clampU32(U32(stream.readInt(RateFieldBits)), MinPacketSize, MaxPacketSize);
   }
   if (stream.readBool())
   {
      // The slower delay and the smaller size of the two sides win. If the peer asks for 102 ms
      // and 200 bytes and this side allows 50 ms and 400 bytes, the result is 102 ms and 200
      // bytes.
      const U32 delay = getMax(U32(stream.readInt(RateFieldBits)), mMaxRate.updateDelay);
      const U32 size = clampU32(getMin(U32(stream.readInt(RateFieldBits)), mMaxRate.packetSize), MinPacketSize,
                                MaxPacketSize);
      // The flag makes the next packet tell the peer the new rate; an unchanged result is not sent
      // again.
      if (delay != mCurRate.updateDelay || size != mCurRate.packetSize)
      {
         mCurRate.updateDelay = delay;
         mCurRate.packetSize = size;
         mCurRate.changed = true;
      }
   }
   if (!stream.hasError())
      readPacketBody(&stream);
   // The general text is used only when the reading code has not set a more precise one.
   if (stream.hasError() && !mLastError[0])
      setLastError("Invalid packet.");
   // Comes last, after all reading, because the handler may delete the connection; the pin above
   // keeps it alive until the return.
   if (mLastError[0])
      onConnectionError(mLastError);
}

void NetConnection::setLastError(const char* format, ...)
{
   va_list args;
   va_start(args, format);
   // Longer texts are cut to the buffer. An error counts as set when its first character is not
   // NUL, so an empty text reports nothing.
   std::vsnprintf(mLastError, sizeof(mLastError), format, args);
   va_end(args);
}

void NetConnection::notifyPacketFate(bool delivered)
{
   PacketNotify* notify = mNotifyQueueHead;
   if (!notify)
      return;
   // Unlinked before the handlers run, so they find a queue that no longer holds this packet.
   mNotifyQueueHead = notify->nextPacket;
   if (!mNotifyQueueHead)
      mNotifyQueueTail = nullptr;

   if (delivered)
   {
      // Averages the old value with the new sample: 100 ms and a sample of 60 ms give 80 ms.
      mRoundTripTime = (mRoundTripTime + F32(Platform::getGameClock() - notify->sendTime)) * 0.5f;
      onPacketDelivered(notify);
   }
   else
   {
      // The next packet then carries the rate as it is at that time, not the values that were
      // lost.
      if (notify->rateChanged)
         mCurRate.changed = true;
      if (notify->maxRateChanged)
         mMaxRate.changed = true;
      onPacketLost(notify);
   }
   // The handlers receive this notice, so it can be freed only after they return.
   delete notify;
}

void NetConnection::readPacketBody(BitStream* stream)
{
   readPacketEvents(stream);
   // Ghost data follows the events in the same stream. After an error the read position can't be
   // relied on, and an event may have deleted the connection.
   if (!mLastError[0] && !stream->hasError() && !isDeleted())
      readPacketGhosts(stream);
}

void NetConnection::writePacketBody(BitStream* stream, PacketNotify* notify)
{
   // Events are written before ghosts, the order in which readPacketBody takes them, and so have
   // first use of the packet's space.
   writePacketEvents(stream, notify);
   writePacketGhosts(stream, notify);
}

void NetConnection::onPacketDelivered(PacketNotify* notify)
{
   eventPacketDelivered(notify);
   ghostPacketDelivered(notify);
}

void NetConnection::onPacketLost(PacketNotify* notify)
{
   eventPacketLost(notify);
   ghostPacketLost(notify);
}

//-----------------------------------------------------------------------------
// Connect request data

void NetConnection::packConnectRequest(BitStream* stream)
{
   // Group and class checksum let the other side refuse a peer whose network classes differ from
   // its own.
   stream->writeU32(mNetClassGroup);
   stream->writeU32(AbstractClassRep::getClassCRC(mNetClassGroup));
}

bool NetConnection::unpackConnectRequest(BitStream* stream, const char** errorOut)
{
   U32 group = 0, crc = 0;
   stream->readU32(&group);
   stream->readU32(&crc);
   // The stream error is tested as well, so a request that is too short is refused like a
   // mismatch.
   if (stream->hasError() || group != mNetClassGroup || crc != AbstractClassRep::getClassCRC(mNetClassGroup))
   {
      *errorOut = "CHR_INVALID";
      return false;
   }
   return true;
}

//-----------------------------------------------------------------------------
// Local connections

const char* NetConnection::connectLocal()
{
   const char* reason = nullptr;
   // The server end is a second object of this connection's own class.
   ConsoleObject* made = ConsoleObject::createByName(getClassName());
   NetConnection* server = dynamic_cast<NetConnection*>(made);
   if (!server || !server->allowsRemoteCreation())
   {
      // `made` may be null here, which delete accepts; a created object of an unsuitable class is
      // freed.
      delete made;
      server = nullptr;
   }
   else if (!server->registerObject())
   {
      // Registration failed, so the object is deleted directly rather than through deleteObject,
      // which the failure path below uses for a registered one.
      delete server;
      server = nullptr;
   }

   if (server)
   {
      setIsLocalConnection();
      server->setIsLocalConnection();
      setIsConnectionToServer();
      mConnectSequence = server->mConnectSequence = 0;
      setProtocolSequence(0);
      server->setProtocolSequence(0);
      // Each end points to the other; transmitPacket delivers through this pointer.
      mRemoteConnection = server;
      server->mRemoteConnection = this;

      BitStream* stream = BitStream::acquirePacketStream();
      packConnectRequest(stream);
      // The handshake passes through one stream, so it is rewound between each write and the read
      // that follows.
      stream->rewind();
      if (server->unpackConnectRequest(stream, &reason))
      {
         stream->rewind();
         server->packConnectAccept(stream);
         stream->rewind();
         if (unpackConnectAccept(stream, &reason))
         {
            // Both ends are established before either becomes ready.
            onConnectionEstablished(true);
            server->onConnectionEstablished(false);
            onConnectionReady();
            server->onConnectionReady();
            server->assignName("LocalClientConnection");
            return "";
         }
      }
   }

   // The reason may live in either object: copy it before they go.
   static char failure[LastErrorSize];
   // The buffer is static, so the returned text stays valid until the next failed call.
   std::snprintf(failure, sizeof(failure), "%s", reason && reason[0] ? reason : "Unknown Error");
   if (server)
      server->deleteObject();
   // The connection deletes itself on failure, so after a non-empty result the caller must not use
   // it again.
   deleteObject();
   return failure;
}

//-----------------------------------------------------------------------------
// Tagged strings

void NetConnection::setTranslatesStrings(bool on)
{
   // The table is created once; turning translation on again keeps the existing one and its
   // mappings.
   if (on && !mStringTable)
      mStringTable = new ConnectionStringTable(this);
}

U32 NetConnection::mapString(const NetStringHandle& string)
{
   // Without a table the result is 0.
   return mStringTable ? mStringTable->checkString(string) : 0;
}

void NetConnection::checkString(const char* text)
{
   // A tagged string is a byte of value 1 followed by a decimal id: after that byte, "42" names
   // string 42. Other texts are ignored.
   if (mStringTable && text && text[0] == 1)
   {
      NetStringHandle string = NetStringHandle::fromId(U32(Platform::atoi(text + 1)));
      if (!string.isNull())
         mStringTable->checkString(string);
   }
}

NetStringHandle NetConnection::translateRemoteString(U32 index) const
{
   // Without a table the caller gets a null handle.
   return mStringTable ? mStringTable->lookupRemote(index) : NetStringHandle();
}

void NetConnection::mapRemoteString(U32 index, const NetStringHandle& string)
{
   if (mStringTable)
      mStringTable->mapRemote(index, string);
}

void NetConnection::confirmStringReceived(const NetStringHandle& string, U32 index)
{
   // Confirmations can still come in while onRemove settles the notice queue; once the object is
   // removed they are dropped.
   if (mStringTable && !isRemoved())
      mStringTable->confirmStringReceived(string, index);
}
