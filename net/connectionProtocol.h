// connectionProtocol.h -- the packet acknowledgement layer under every connection: headers, acks, sequence windows.
#pragma once

#include "platform/types.h"

class BitStream;
class Stream;

/// Numbers the data packets a connection sends, tells the peer in every
/// header which of its packets arrived, and turns the peer's acknowledgements
/// into exactly one delivered-or-lost notice per sent data packet, oldest
/// first.  Nothing is resent here: the layers above decide what a lost packet
/// means.
///
/// Connection packet header (bit stream order, each field least significant
/// bit first):
///
///   | bits | field                                                        |
///   |------|--------------------------------------------------------------|
///   | 1    | always 1 (handshake packets have an even first byte)         |
///   | 1    | protocolSequence & 1                                         |
///   | 9    | lastSendSeq modulo 512                                       |
///   | 9    | lastSeqRecvd modulo 512                                      |
///   | 2    | packet type (0 data, 1 ping, 2 ack; 3 invalid)               |
///   | 3    | k = (lastSeqRecvd - lastRecvAckAck + 7) / 8, at most 4       |
///   | 8k   | the low 8k bits of ackMask                                   |
///
/// Sequence numbers grow without bound in memory and travel as their low 9
/// bits; a received number is widened against the last one seen and a packet
/// more than 31 ahead is dropped, so an older packet arriving after a newer
/// one is dropped too.
class ConnectionProtocol
{
public:
   enum PacketType
   {
      DataPacket,
      PingPacket,
      AckPacket,
      InvalidPacketType,
   };

   enum
   {
      SequenceBits = 9,
      SequenceMask = (1 << SequenceBits) - 1,
      SendWindow = 32,          ///< entries of lastSeqRecvdAtSend
      MaxUnsettledPackets = 30, ///< sendWindowFull from this many on
      MaxAheadSequence = 31,    ///< farthest a received number may jump
      MaxAckMaskBytes = 4,
   };

   ConnectionProtocol();
   virtual ~ConnectionProtocol() {}

   /// Writes the header; a data packet first takes the next sequence number
   /// and remembers lastSeqRecvd for it.  Ping and ack packets carry the
   /// current lastSendSeq.
   void buildPacketHeader(BitStream& stream, S32 packetType);
   /// A header-only ping or ack packet handed to transmitPacket.
   void sendPingPacket();
   void sendAckPacket();

   /// True while 30 or more sent data packets have no known fate.
   bool sendWindowFull() const { return mLastSendSeq - mHighestAckedSeq >= U32(MaxUnsettledPackets); }

   /// The whole state as U32 values (firstAckSeen as a bool); reading always
   /// succeeds.
   virtual void writeProtocolState(Stream& stream);
   virtual void readProtocolState(Stream& stream);

   /// One received connection packet (the whole datagram).  Headers that do
   /// not fit this connection (parity, mask length, type, sequence out of
   /// window, acknowledgement of a packet never sent, truncated) are dropped
   /// without any change.  A repeated sequence number is never read twice.
   virtual void receiveRawPacket(BitStream& stream);

   /// Sends a finished packet.
   virtual void transmitPacket(BitStream& stream) = 0;
   /// A valid packet arrived.
   virtual void resetTimeout() = 0;
   /// The first own packet was acknowledged (once per connection).
   virtual void onFirstAcknowledgement() = 0;
   /// One call per sent data packet, oldest first.
   virtual void notifyPacketFate(bool delivered) = 0;
   /// The body of a data packet, the stream just past the header.
   virtual void readDataPacket(BitStream& stream) = 0;

   void setProtocolSequence(U32 sequence) { mProtocolSequence = sequence; }
   U32 getProtocolSequence() const { return mProtocolSequence; }
   U32 getLastSendSeq() const { return mLastSendSeq; }
   U32 getLastSeqRecvd() const { return mLastSeqRecvd; }
   U32 getHighestAckedSeq() const { return mHighestAckedSeq; }

   /// Protocol log lines for every connection (`DNetSetLogging`).
   static void setLogging(bool on) { smLogging = on; }
   static bool isLogging() { return smLogging; }
   static const char* packetTypeName(S32 packetType);

protected:
   U32 mLastSeqRecvdAtSend[SendWindow];
   U32 mLastSeqRecvd;
   U32 mHighestAckedSeq;
   U32 mLastSendSeq;
   U32 mAckMask;          ///< bit i: packet lastSeqRecvd - i arrived as data
   U32 mProtocolSequence; ///< agreed in the handshake; only bit 0 travels
   U32 mLastRecvAckAck;   ///< the peer knows we saw everything up to here
   bool mFirstAckSeen;

private:
   void sendHeaderOnly(S32 packetType);

   static bool smLogging;
};
