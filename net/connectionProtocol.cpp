// connectionProtocol.cpp -- packet headers, acknowledgement masks and the delivered-or-lost notices.
#include "net/connectionProtocol.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "core/stream.h"

#include <cstring>
#include <initializer_list>

// Keeps both directions of the numbering in step: buildPacketHeader reports what has arrived so
// far, and receiveRawPacket uses the peer's report to settle packets sent earlier. The receiving
// side checks the whole header before it changes a member, then moves mAckMask, announces fates,
// stores the new numbers and reads the body last. mLastSeqRecvdAtSend ties the two together by
// remembering what each data header told the peer.
bool ConnectionProtocol::smLogging = false;

ConnectionProtocol::ConnectionProtocol()
   : mLastSeqRecvd(0), mHighestAckedSeq(0), mLastSendSeq(0), mAckMask(0), mProtocolSequence(0),
     mLastRecvAckAck(0), mFirstAckSeen(false)
{
   std::memset(mLastSeqRecvdAtSend, 0, sizeof(mLastSeqRecvdAtSend));
}

const char* ConnectionProtocol::packetTypeName(S32 packetType)
{
   static const char* const names[] = { "DataPacket", "PingPacket", "AckPacket" };
   return packetType >= 0 && packetType < InvalidPacketType ? names[packetType] : "InvalidPacket";
}

void ConnectionProtocol::buildPacketHeader(BitStream& stream, S32 packetType)
{
   if (packetType == DataPacket)
      mLastSendSeq++;

   // The peer's receive window is 32 wide, so at most four mask bytes are due.
   U32 ackBytes = (mLastSeqRecvd - mLastRecvAckAck + 7) / 8;
   // With mLastSeqRecvd 20 and mLastRecvAckAck 10 the rounding gives (10 + 7) / 8 = 2 bytes,
   // enough for the 10 packets the peer may not know about.
   if (ackBytes > U32(MaxAckMaskBytes))
      ackBytes = MaxAckMaskBytes;

   stream.writeInt(1, 1);
   stream.writeInt(S32(mProtocolSequence & 1), 1);
   stream.writeInt(S32(mLastSendSeq & SequenceMask), SequenceBits);
   stream.writeInt(S32(mLastSeqRecvd & SequenceMask), SequenceBits);
   stream.writeInt(packetType, 2);
   stream.writeInt(S32(ackBytes), 3);
   stream.writeInt(S32(mAckMask), S32(ackBytes * 8));

   if (packetType == DataPacket)
      mLastSeqRecvdAtSend[mLastSendSeq % SendWindow] = mLastSeqRecvd;
   if (smLogging)
      Con::printf("build hdr %u %d", mLastSendSeq, packetType);
}

void ConnectionProtocol::sendHeaderOnly(S32 packetType)
{
   U8 buffer[16];
   BitStream stream(buffer, sizeof(buffer));
   buildPacketHeader(stream, packetType);
   if (smLogging)
      Con::printf(packetType == PingPacket ? "send ping %u" : "send ack %u", mLastSendSeq);
   transmitPacket(stream);
}

void ConnectionProtocol::sendPingPacket()
{
   sendHeaderOnly(PingPacket);
}

void ConnectionProtocol::sendAckPacket()
{
   sendHeaderOnly(AckPacket);
}

void ConnectionProtocol::receiveRawPacket(BitStream& stream)
{
   stream.readInt(1);
   const U32 parity = U32(stream.readInt(1));
   const U32 seq = U32(stream.readInt(SequenceBits));
   const U32 ack = U32(stream.readInt(SequenceBits));
   const S32 packetType = stream.readInt(2);
   const U32 ackBytes = U32(stream.readInt(3));
   if (parity != (mProtocolSequence & 1) || ackBytes > U32(MaxAckMaskBytes) || packetType == InvalidPacketType)
      return;
   const U32 ackMask = U32(stream.readInt(S32(ackBytes * 8)));
   if (stream.hasError())
      return;   // shorter than its own header

   // Widens the 9-bit number from the last one seen: after 510, a received 3 becomes 3 + 512 =
   // 515, five ahead. A late 508 becomes 1020 and fails the window test below.
   U32 seqRecvd = seq | (mLastSeqRecvd & ~U32(SequenceMask));
   if (seqRecvd < mLastSeqRecvd)
      seqRecvd += SequenceMask + 1;
   if (seqRecvd > mLastSeqRecvd + MaxAheadSequence)
      return;

   U32 highestAck = ack | (mHighestAckedSeq & ~U32(SequenceMask));
   if (highestAck < mHighestAckedSeq)
      highestAck += SequenceMask + 1;
   if (highestAck > mLastSendSeq)
      return;

   if (smLogging)
   {
      for (U32 missed = mLastSeqRecvd + 1; missed < seqRecvd; missed++)
         Con::printf("Not recv %u", missed);
      Con::printf("Recv %u %s", seqRecvd, packetTypeName(packetType));
   }

   // A ping carries the sender's last data sequence number; when it overtakes
   // that data packet, the data arrives with a number already seen and is not
   // read, so it must not be acknowledged either.
   const U32 shift = seqRecvd - mLastSeqRecvd;
   // Bit 0 must stand for seqRecvd, so older bits move up: mask 1 and a data packet two ahead give
   // (1 << 2) | 1 = 5, whose clear bit 1 marks the skipped packet.
   mAckMask = shift >= 32 ? 0 : mAckMask << shift;
   if (packetType == DataPacket && shift > 0)
      mAckMask |= 1;

   // Settles the packets after the last settled one: from 9 to highestAck 12 with mask 5, packet
   // 10 (bit 2) arrived, 11 (bit 1) is lost and 12 (bit 0) arrived. Packets too old for the mask
   // count as lost.
   for (U32 sent = mHighestAckedSeq + 1; sent <= highestAck; sent++)
   {
      const U32 bit = highestAck - sent;
      const bool delivered = bit < 32 && (ackMask & (1u << bit)) != 0;
      if (smLogging)
         Con::printf("Ack %u %d", sent, delivered ? 1 : 0);
      // This packet's header told the peer how far we had received, so its arrival lets later
      // headers carry a shorter mask.
      if (delivered)
         mLastRecvAckAck = mLastSeqRecvdAtSend[sent % SendWindow];
      notifyPacketFate(delivered);
      if (delivered && !mFirstAckSeen)
      {
         mFirstAckSeen = true;
         onFirstAcknowledgement();
      }
   }

   if (seqRecvd - mLastRecvAckAck > 32)
      mLastRecvAckAck = seqRecvd - 32;
   mHighestAckedSeq = highestAck;

   // The mask has moved to the new number already, so the answer to a ping
   // must carry it too: an older number would shift every acknowledgement.
   const U32 previousSeq = mLastSeqRecvd;
   mLastSeqRecvd = seqRecvd;
   if (packetType == PingPacket)
      sendAckPacket();
   resetTimeout();

   // Compared with previousSeq because mLastSeqRecvd already holds the new number, which also lets
   // packets sent while reading the body acknowledge this one.
   if (packetType == DataPacket && seqRecvd != previousSeq)
      readDataPacket(stream);
}

void ConnectionProtocol::writeProtocolState(Stream& stream)
{
   for (U32 value : mLastSeqRecvdAtSend)
      stream.writeU32(value);
   for (U32 value : { mLastSeqRecvd, mHighestAckedSeq, mLastSendSeq, mAckMask, mProtocolSequence, mLastRecvAckAck })
      stream.writeU32(value);
   stream.writeBool(mFirstAckSeen);
}

void ConnectionProtocol::readProtocolState(Stream& stream)
{
   for (U32& value : mLastSeqRecvdAtSend)
      stream.readU32(&value);
   // The order must match writeProtocolState, since the values are stored without names.
   for (U32* value : { &mLastSeqRecvd, &mHighestAckedSeq, &mLastSendSeq, &mAckMask, &mProtocolSequence, &mLastRecvAckAck })
      stream.readU32(value);
   stream.readBool(&mFirstAckSeen);
}
