// netInterface.h -- the network interface: received datagrams, the connect handshake, send passes and upkeep.
#pragma once

#include "core/vector.h"
#include "platform/netAddress.h"
#include "platform/types.h"

class BitStream;
class NetConnection;
struct DatagramEvent;

/// Receives every datagram of the program and turns the connection-less
/// ones into connections.  A client asks for a challenge; the server answers
/// with a digest of the client's address, port and connect sequence under
/// secret words (keeping no state); the client repeats the digest in its
/// connect request, naming the connection class to create.
///
/// Handshake packets start with an even type byte (connection packets have
/// an odd first byte); U32 fields are little-endian, strings are bit stream
/// strings:
///
///   | type | packet                   | fields after the type byte              |
///   |------|--------------------------|-----------------------------------------|
///   | 26   | ConnectChallengeRequest  | U32 connectSequence                     |
///   | 30   | ConnectChallengeResponse | U32 connectSequence, 4 x U32 digest     |
///   | 32   | ConnectRequest           | U32 sequence, 4 x U32 digest, class     |
///   |      |                          | name, the class's connect request data  |
///   | 34   | ConnectReject            | U32 connectSequence, reason             |
///   | 36   | ConnectAccept            | U32 connectSequence, accept data        |
///   | 38   | Disconnect               | U32 connectSequence, reason             |
///
/// Types 0..22 are server-query packets (handleQueryPacket).
class NetInterface
{
public:
   enum PacketType
   {
      MaxQueryPacketType = 22,
      ConnectChallengeRequest = 26,
      ConnectChallengeResponse = 30,
      ConnectRequest = 32,
      ConnectReject = 34,
      ConnectAccept = 36,
      Disconnect = 38,
   };

   /// The pending state of a connection that is connecting.
   enum PendingState
   {
      NotConnecting = 0,
      AwaitingChallengeResponse = 1,
      AwaitingConnectResponse = 3,
   };

   enum
   {
      UpkeepIntervalMs = 1500,
      ConnectRetryMs = 2500,
      MaxConnectSends = 5,
      SecretWords = 12,
   };

   NetInterface();
   virtual ~NetInterface();
   NetInterface(const NetInterface&) = delete;
   NetInterface& operator=(const NetInterface&) = delete;

   /// Handles one received datagram (main thread, from the frame's dispatch).
   virtual void receiveDatagram(const DatagramEvent* event);
   /// The same for a datagram given as bytes.
   void receiveDatagram(const NetAddress& from, const U8* data, U32 size);
   /// Server-query packets (types 0..22); the stream is past the type byte.
   virtual void handleQueryPacket(const NetAddress& from, U8 type, BitStream& stream) {}

   /// Sends one datagram of this interface (the program's UDP socket).
   virtual void sendDatagram(const NetAddress& to, const U8* data, U32 size);
   /// Whether `sendDatagram` has a socket to send on (the UDP port is open).
   virtual bool canSendDatagrams() const;

   /// Starts connecting: pending, state 1, a challenge request sent.
   void startConnection(NetConnection* connection);
   void sendDisconnectPacket(NetConnection* connection, const char* reason);
   /// A pending connection that goes away leaves the list.
   void removePendingConnection(NetConnection* connection);

   /// At most every 1500 ms of game clock: resends or times out pending
   /// requests (at most 5 sends, 2500 ms apart), then checks every
   /// established connection of this interface for a ping time-out.
   void checkPendingTimeouts();

   void setAllowsConnections(bool allow) { mAllowConnections = allow; }
   bool doesAllowConnections() const { return mAllowConnections; }

private:
   NetConnection* findPendingConnection(const NetAddress& address, U32 sequence);
   void ensureSecret();
   void computeDigest(const NetAddress& address, U32 sequence, U32 digest[4]);
   void sendChallengeRequest(NetConnection* connection);
   void sendConnectRequest(NetConnection* connection);
   void sendConnectAccept(NetConnection* connection);
   void sendConnectReject(const NetAddress& to, U32 sequence, const char* reason);
   void handleChallengeRequest(const NetAddress& from, BitStream& stream);
   void handleChallengeResponse(const NetAddress& from, BitStream& stream);
   void handleConnectRequest(const NetAddress& from, BitStream& stream);
   void handleConnectAccept(const NetAddress& from, BitStream& stream);
   void handleConnectReject(const NetAddress& from, BitStream& stream);
   void handleDisconnect(const NetAddress& from, BitStream& stream);

   Vector<NetConnection*> mPendingConnections;
   U32 mLastTimeoutCheckTime;
   U32 mSecret[SecretWords];
   bool mSecretDrawn;
   bool mAllowConnections;
};

/// The global interface (a DemoNetInterface); made on first use, lives until
/// program exit.
NetInterface& netInterface();

/// The packet-send check of every connection accepted from peers.
void netSendPacketsToClients();
/// The packet-send check of every connection this instance opened.
void netSendPacketsToServer();
