// netInterface.cpp -- datagram dispatch, the connect handshake, pending-connection time-outs and the send passes.
#include "net/netInterface.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "net/connectDigest.h"
#include "net/netConnection.h"
#include "net/netObject.h"
#include "platform/event.h"
#include "platform/net.h"
#include "platform/platformTime.h"

#include <cstring>
#include <random>
#include <vector>

// Sorts incoming datagrams by their first byte and carries connections from first request to
// time-out. A client connection waits in the pending list while it trades a challenge and then a
// connect request with the server; its state decides which reply is accepted and which packet is
// resent. The server stores nothing until a request returns the digest it can recompute from
// address, sequence and secret words. Once accepted, connections are found through NetConnection's
// own list, which the upkeep and the two send passes walk.
NetInterface::NetInterface()
   : mLastTimeoutCheckTime(0), mSecret(), mSecretDrawn(false), mAllowConnections(true)
{
}

NetInterface::~NetInterface() = default;

void NetInterface::sendDatagram(const NetAddress& to, const U8* data, U32 size)
{
   netSendTo(to, data, S32(size));
}

bool NetInterface::canSendDatagrams() const
{
   return netUdpPortIsOpen();
}

namespace
{
   /// A fresh packet stream for a handshake packet of the given type.
   BitStream* beginPacket(U8 type)
   {
      // The type byte must stay first and even, because receiveDatagram takes any packet with an
      // odd first byte for connection traffic.
      BitStream* stream = BitStream::acquirePacketStream();
      stream->writeU8(type);
      return stream;
   }
}

//-----------------------------------------------------------------------------
// Secret words and digests

void NetInterface::ensureSecret()
{
   // The words are drawn once and then kept. Drawing them again would invalidate each digest
   // already sent out, and a client still holding one would have its connect request ignored.
   if (mSecretDrawn)
      return;
   // The system's random source: a digest must not be guessable from the
   // time the server started.
   std::random_device source;
   for (U32& word : mSecret)
      word = U32(source());
   mSecretDrawn = true;
}

void NetInterface::computeDigest(const NetAddress& address, U32 sequence, U32 digest[4])
{
   ensureSecret();
   computeConnectDigest(address, sequence, mSecret, digest);
}

//-----------------------------------------------------------------------------
// Receiving

void NetInterface::receiveDatagram(const DatagramEvent* event)
{
   receiveDatagram(event->sourceAddress, event->data, event->dataSize());
}

void NetInterface::receiveDatagram(const NetAddress& from, const U8* data, U32 size)
{
   // The upper limit keeps the memcpy inside buffer, and an empty datagram has no first byte to
   // dispatch on.
   if (size == 0 || size > BitStream::PacketSize)
      return;
   U8 buffer[BitStream::PacketSize];
   std::memcpy(buffer, data, size);
   BitStream stream(buffer, S32(size));

   // Nothing has been read from the stream yet, so the connection receives the packet from its
   // first byte. Without a connection of this interface at that address the packet is dropped
   // without a reply.
   if (buffer[0] & 1)
   {
      NetConnection* connection = NetConnection::lookup(from);
      if (connection && connection->getInterface() == this)
      {
         NetConnection::smBitsReceived = S32(size);
         connection->receiveRawPacket(stream);
      }
      return;
   }

   U8 type = 0;
   stream.readU8(&type);
   // Only even types get this far. For example, 22 goes to the query handler, 26 to the switch
   // below, and 24 matches no case and is dropped.
   if (type <= MaxQueryPacketType)
   {
      handleQueryPacket(from, type, stream);
      return;
   }
   switch (type)
   {
   case ConnectChallengeRequest: handleChallengeRequest(from, stream); break;
   case ConnectChallengeResponse: handleChallengeResponse(from, stream); break;
   case ConnectRequest: handleConnectRequest(from, stream); break;
   case ConnectReject: handleConnectReject(from, stream); break;
   case ConnectAccept: handleConnectAccept(from, stream); break;
   case Disconnect: handleDisconnect(from, stream); break;
   default: break;
   }
}

NetConnection* NetInterface::findPendingConnection(const NetAddress& address, U32 sequence)
{
   for (NetConnection* connection : mPendingConnections)
      if (connection->getConnectSequence() == sequence && netCompareAddresses(connection->getNetAddress(), address))
         return connection;
   return nullptr;
}

//-----------------------------------------------------------------------------
// Client side

void NetInterface::startConnection(NetConnection* connection)
{
   // Without a socket every request of the handshake is lost, and the only
   // sign would be a time-out seconds later, which a game may not handle.
   if (!canSendDatagrams())
      Con::errorf("NetConnection::connect: no network port is open, so nothing can reach the server; call "
                  "setNetPort(0) (any free port) or setNetPort(port) before connecting.");
   Con::printf("Adding a pending connection");
   connection->setInterface(this);
   mPendingConnections.pushBack(connection);
   connection->mConnectSendCount = 0;
   // Taking the clock as the sequence gives a later attempt a higher number, which
   // handleConnectRequest relies on to tell a reconnect from an old request.
   connection->setConnectSequence(Platform::getGameClock());
   connection->mConnectionState = AwaitingChallengeResponse;
   connection->setIsConnectionToServer();
   sendChallengeRequest(connection);
}

void NetInterface::sendChallengeRequest(NetConnection* connection)
{
   BitStream* stream = beginPacket(ConnectChallengeRequest);
   stream->writeU32(connection->getConnectSequence());
   // Counting and stamping each send here, resends included, is what lets checkPendingTimeouts
   // space the retries and give up.
   connection->mConnectSendCount++;
   connection->mConnectLastSendTime = Platform::getGameClock();
   sendDatagram(connection->getNetAddress(), stream->getBuffer(), stream->getPosition());
}

void NetInterface::handleChallengeResponse(const NetAddress& from, BitStream& stream)
{
   Con::printf("Got Connect challenge Response");
   U32 sequence = 0;
   stream.readU32(&sequence);
   NetConnection* connection = findPendingConnection(from, sequence);
   // The state check drops a repeated response. Without it, a second copy would reset the send
   // count and send another connect request.
   if (!connection || connection->mConnectionState != AwaitingChallengeResponse)
      return;
   U32 digest[4] = {};
   for (U32& word : digest)
      stream.readU32(&word);
   // A truncated response changes nothing, so the connection keeps waiting and the challenge
   // request is sent again by the upkeep.
   if (stream.hasError())
      return;
   connection->setConnectDigest(digest);
   // The connect request gets its own full set of sends, however many the challenge took.
   connection->mConnectSendCount = 0;
   connection->mConnectionState = AwaitingConnectResponse;
   Con::printf("Sending Connect Request");
   sendConnectRequest(connection);
}

void NetInterface::sendConnectRequest(NetConnection* connection)
{
   BitStream* stream = beginPacket(ConnectRequest);
   // handleConnectRequest reads these fields in the same order: sequence, digest, class name, then
   // the class's own data. A resend repeats the stored sequence and digest, so the server can
   // recognise it.
   stream->writeU32(connection->getConnectSequence());
   for (U32 i = 0; i < 4; i++)
      stream->writeU32(connection->getConnectDigest()[i]);
   stream->writeString(connection->getClassName());
   connection->packConnectRequest(stream);
   connection->mConnectSendCount++;
   connection->mConnectLastSendTime = Platform::getGameClock();
   sendDatagram(connection->getNetAddress(), stream->getBuffer(), stream->getPosition());
}

void NetInterface::handleConnectAccept(const NetAddress& from, BitStream& stream)
{
   U32 sequence = 0;
   stream.readU32(&sequence);
   NetConnection* connection = findPendingConnection(from, sequence);
   // A second accept finds nothing, because the first one took the connection off the pending
   // list.
   if (!connection || connection->mConnectionState != AwaitingConnectResponse)
      return;
   const char* reason = nullptr;
   const bool accepted = connection->unpackConnectAccept(&stream, &reason) && !stream.hasError();
   // The connection leaves the list on success and failure alike, so the upkeep neither resends
   // for it nor meets a deleted object.
   removePendingConnection(connection);
   if (!accepted)
   {
      connection->onAcceptReadFailed(reason ? reason : "Invalid packet.");
      connection->deleteObject();
      return;
   }
   // From here sendPass includes the connection; while it was pending it had no network flag and
   // was skipped.
   connection->setNetworkConnection(true);
   connection->onConnectionEstablished(true);
   connection->onConnectionReady();
   connection->setProtocolSequence(sequence);
}

void NetInterface::handleConnectReject(const NetAddress& from, BitStream& stream)
{
   U32 sequence = 0;
   stream.readU32(&sequence);
   NetConnection* connection = findPendingConnection(from, sequence);
   if (!connection || connection->mConnectionState == NotConnecting)
      return;
   char reason[256];
   stream.readString(reason);
   // An unreadable reason still counts as a rejection, only with empty text.
   if (stream.hasError())
      reason[0] = 0;
   removePendingConnection(connection);
   connection->onConnectRequestRejected(reason);
   connection->deleteObject();
}

void NetInterface::removePendingConnection(NetConnection* connection)
{
   for (U32 i = 0; i < mPendingConnections.size(); i++)
   {
      // A connection that is not in the list is left untouched, its state included.
      if (mPendingConnections[i] == connection)
      {
         mPendingConnections.erase(i);
         connection->mConnectionState = NotConnecting;
         return;
      }
   }
}

//-----------------------------------------------------------------------------
// Server side

void NetInterface::handleChallengeRequest(const NetAddress& from, BitStream& stream)
{
   char text[NetAddressTextSize];
   Con::printf("Got Connect challenge Request from %s", netAddressText(from, text));
   if (!mAllowConnections)
      return;
   U32 sequence = 0;
   stream.readU32(&sequence);
   if (stream.hasError())
      return;
   U32 digest[4];
   // The digest is sent and not stored. handleConnectRequest computes it again from the sender's
   // address and sequence, so a request from another address or with another sequence does not
   // match.
   computeDigest(from, sequence, digest);
   BitStream* out = beginPacket(ConnectChallengeResponse);
   out->writeU32(sequence);
   for (U32 word : digest)
      out->writeU32(word);
   sendDatagram(from, out->getBuffer(), out->getPosition());
}

void NetInterface::handleConnectRequest(const NetAddress& from, BitStream& stream)
{
   if (!mAllowConnections)
      return;
   Con::printf("Got Connect Request");
   U32 sequence = 0;
   stream.readU32(&sequence);

   NetConnection* existing = NetConnection::lookup(from);
   // A connection owned by another interface is treated as if there were none.
   if (existing && existing->getInterface() != this)
      existing = nullptr;
   // This must come before a new connection is made. If the accept was lost, the client resends
   // with the same sequence, and the connection it already has is simply confirmed again.
   if (existing && existing->getConnectSequence() == sequence)
   {
      sendConnectAccept(existing);   // the client missed the first one
      return;
   }

   U32 digest[4], expected[4];
   for (U32& word : digest)
      stream.readU32(&word);
   computeDigest(from, sequence, expected);
   if (stream.hasError() || std::memcmp(digest, expected, sizeof(digest)) != 0)
      return;

   if (existing)
   {
      // With an existing sequence of 5000, a request carrying 4000 is a late leftover and is
      // ignored, while 9000 replaces the connection. The digest was checked first, so an unproven
      // request cannot end a running connection.
      if (existing->getConnectSequence() > sequence)
         return;
      existing->deleteObject();   // the client has reconnected
   }

   // Only a connection class that may be made remotely is ever constructed:
   // the name comes from a sender nobody has authenticated yet.
   char className[256];
   stream.readString(className);
   AbstractClassRep* rep = stream.hasError() ? nullptr : AbstractClassRep::findByName(className);
   if (!rep || !rep->isSubclassOf(NetConnection::getStaticClassRep()))
      return;
   NetConnection* connection = dynamic_cast<NetConnection*>(rep->create());
   // Permission is asked of the instance, so the object has to be built first. It is not
   // registered yet, hence the plain delete; after registerObject succeeds, deleteObject is used
   // instead.
   if (!connection || !connection->allowsRemoteCreation())
   {
      delete connection;
      return;
   }
   if (!connection->registerObject())
   {
      delete connection;
      return;
   }

   // Interface, address and sequence are set before the class unpacks its request data, so an
   // override can already rely on them.
   connection->setInterface(this);
   connection->setNetAddress(from);
   connection->setNetworkConnection(true);
   connection->setConnectSequence(sequence);
   const char* reason = nullptr;
   // The stream's error flag is tested too, since unpacking may report success on data that ended
   // early.
   if (!connection->unpackConnectRequest(&stream, &reason) || stream.hasError())
   {
      if (!reason && stream.hasError())
         reason = "Invalid packet.";
      // When unpacking fails without a reason and the stream is intact, no reject goes out, and
      // the client keeps resending until it times out.
      if (reason)
         sendConnectReject(from, sequence, reason);
      connection->deleteObject();
      return;
   }
   connection->onConnectionEstablished(false);
   connection->onConnectionReady();
   // The client passes the same number in handleConnectAccept, so both ends work from one
   // sequence.
   connection->setProtocolSequence(sequence);
   sendConnectAccept(connection);
}

void NetInterface::sendConnectAccept(NetConnection* connection)
{
   BitStream* stream = beginPacket(ConnectAccept);
   stream->writeU32(connection->getConnectSequence());
   connection->packConnectAccept(stream);
   sendDatagram(connection->getNetAddress(), stream->getBuffer(), stream->getPosition());
}

void NetInterface::sendConnectReject(const NetAddress& to, U32 sequence, const char* reason)
{
   BitStream* stream = beginPacket(ConnectReject);
   stream->writeU32(sequence);
   stream->writeString(reason);
   sendDatagram(to, stream->getBuffer(), stream->getPosition());
}

//-----------------------------------------------------------------------------
// Either side

void NetInterface::sendDisconnectPacket(NetConnection* connection, const char* reason)
{
   Con::printf("Issuing Disconnect packet.");
   BitStream* stream = beginPacket(Disconnect);
   stream->writeU32(connection->getConnectSequence());
   stream->writeString(reason ? reason : "");
   sendDatagram(connection->getNetAddress(), stream->getBuffer(), stream->getPosition());
}

void NetInterface::handleDisconnect(const NetAddress& from, BitStream& stream)
{
   NetConnection* connection = NetConnection::lookup(from);
   if (!connection || connection->getInterface() != this)
      return;
   U32 sequence = 0;
   char reason[256];
   stream.readU32(&sequence);
   stream.readString(reason);
   // The sequence ties the packet to this very connection: a late disconnect from an earlier one
   // at the same address is ignored.
   if (stream.hasError() || sequence != connection->getConnectSequence())
      return;
   connection->onConnectionDropped(reason);
   connection->deleteObject();
}

//-----------------------------------------------------------------------------
// Upkeep

void NetInterface::checkPendingTimeouts()
{
   const U32 now = Platform::getGameClock();
   // The unsigned difference stays right when the clock wraps past its maximum.
   if (now - mLastTimeoutCheckTime < U32(UpkeepIntervalMs))
      return;

   // Looping over a copy is needed because removePendingConnection erases from the list during the
   // loop.
   std::vector<NetConnection*> pending(mPendingConnections.begin(), mPendingConnections.end());
   for (NetConnection* connection : pending)
   {
      const U32 state = connection->mConnectionState;
      if (state != AwaitingChallengeResponse && state != AwaitingConnectResponse)
         continue;
      if (now - connection->mConnectLastSendTime <= U32(ConnectRetryMs))
         continue;
      // The first send counts as one. With passes exactly 1500 ms apart, a request sent at 0 is
      // resent at 3000, 6000, 9000 and 12000, and times out at 15000.
      if (connection->mConnectSendCount < U32(MaxConnectSends))
      {
         if (state == AwaitingChallengeResponse)
            sendChallengeRequest(connection);
         else
            sendConnectRequest(connection);
         continue;
      }
      removePendingConnection(connection);
      connection->onConnectRequestTimedOut();
      connection->deleteObject();
   }

   mLastTimeoutCheckTime = now;
   std::vector<SimObjectPtr<NetConnection>> established;
   // The handlers below may delete connections, so they are collected first, and the object
   // pointers are tested for null before use.
   for (NetConnection* walk = NetConnection::getConnectionList(); walk; walk = walk->getNextConnection())
      if (walk->getInterface() == this)
         established.push_back(walk);
   for (NetConnection* connection : established)
   {
      if (connection && connection->checkTimeout(now))
      {
         connection->onConnectionTimedOut();
         connection->deleteObject();
      }
   }
}

//-----------------------------------------------------------------------------
// Send passes

namespace
{
   void sendPass(bool toServer)
   {
      // Flushing first moves the changed bits into the ghost records, so the packets built below
      // can carry them.
      NetObject::flushDirtyMasks();
      // A packet handed to a local peer may end either connection.
      std::vector<SimObjectPtr<NetConnection>> due;
      for (NetConnection* walk = NetConnection::getConnectionList(); walk; walk = walk->getNextConnection())
         if (walk->isConnectionToServer() == toServer && (walk->isLocalConnection() || walk->isNetworkConnection()))
            due.push_back(walk);
      for (NetConnection* connection : due)
         if (connection)
            connection->sendPacketIfDue();
   }
}

void netSendPacketsToClients()
{
   sendPass(false);
}

void netSendPacketsToServer()
{
   sendPass(true);
}
