// connectionProtocolTest.cpp -- packet headers and acknowledgements between two ends over clean and lossy pipes.
#include "packetPipe.h"

#include "core/bitStream.h"
#include "net/connectionProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   /// One end: data packets carry the sender's sequence number as a payload,
   /// so the receiver can tell what it read; fates are recorded in order.
   class PipeEnd : public ConnectionProtocol
   {
   public:
      explicit PipeEnd(PacketPipe& out) : mOut(out) {}

      // Building the header takes the next sequence number, so getLastSendSeq() read after it is
      // this packet's own: the first packet carries 1. The payload holds 32 bits of it while the
      // header field has nine, so mRead shows the true number after a wrap.
      void sendData()
      {
         U8 buffer[64];
         BitStream stream(buffer, sizeof(buffer));
         buildPacketHeader(stream, DataPacket);
         stream.writeInt(S32(getLastSendSeq()), 32);
         transmitPacket(stream);
      }

      void transmitPacket(BitStream& stream) override
      {
         mOut.send(stream.getBuffer(), stream.getPosition());
         // A second stream reads the type back from bit 20 and leaves the sender's position alone,
         // so mSentTypes also shows packets the protocol sent by itself.
         BitStream header(stream.getBuffer(), S32(stream.getPosition()));
         header.setBitPosition(20);
         mSentTypes.push_back(header.readInt(2));
      }
      void resetTimeout() override { mResets++; }
      void onFirstAcknowledgement() override { mFirstAcks++; }
      // Fates come in sequence order from 1, so mFates[n - 1] belongs to packet n.
      void notifyPacketFate(bool delivered) override { mFates.push_back(delivered); }
      void readDataPacket(BitStream& stream) override { mRead.push_back(U32(stream.readInt(32))); }

      PacketPipe& mOut;
      std::vector<bool> mFates;
      std::vector<U32> mRead;
      std::vector<S32> mSentTypes;
      U32 mResets = 0, mFirstAcks = 0;
   };

   struct Link
   {
      // a writes into toB and b into toA; the pipes are declared first because the ends keep
      // references to them. The second seed keeps the two directions from drawing the same
      // mishaps.
      PacketPipe toB, toA;
      PipeEnd a{toB}, b{toA};
      Link() = default;
      Link(U32 seed, PacketPipe::Conditions conditions) : toB(seed, conditions), toA(seed + 1000, conditions) {}
   };
}

// Nine bits hold numbers up to 511, so packet 600 travels as 600 - 512 = 88, and both the reader
// and the acknowledgement must widen it back to 600.
TEST(ConnectionProtocol, SequenceNumbersSurviveTheNineBitWrap)
{
   Link link;
   for (U32 i = 0; i < 600; i++)
   {
      link.a.sendData();
      deliver(link.toB, link.b);
      link.b.sendData();
      deliver(link.toA, link.a);
   }
   EXPECT_EQ(link.b.mRead.size(), 600u);
   EXPECT_EQ(link.b.mRead.back(), 600u);
   EXPECT_EQ(link.a.getHighestAckedSeq(), 600u);
   EXPECT_EQ(link.a.mFates, std::vector<bool>(600, true));
   EXPECT_EQ(link.a.mFirstAcks, 1u);
}

TEST(ConnectionProtocol, AMissingPacketBetweenTwoIsSettledLostInOrder)
{
   Link link;
   std::vector<std::vector<U8>> sent(3);
   for (std::vector<U8>& packet : sent)
   {
      link.a.sendData();
      ASSERT_TRUE(link.toB.next(packet));
   }
   for (U32 i : { 0, 2 })   // the second packet never arrives
   {
      BitStream stream(sent[i].data(), S32(sent[i].size()));
      link.b.receiveRawPacket(stream);
   }
   // One ack must settle all three packets: its highest number is 3 and its mask tells that 2 did
   // not arrive. Fates are reported oldest first, with the gap in its place.
   link.b.sendAckPacket();
   deliver(link.toA, link.a);
   EXPECT_EQ(link.b.mRead, (std::vector<U32>{ 1, 3 }));
   EXPECT_EQ(link.a.mFates, (std::vector<bool>{ true, false, true }));
}

TEST(ConnectionProtocol, PingsAreAnsweredOnceAndAcksNever)
{
   Link link;
   link.a.sendPingPacket();
   deliver(link.toB, link.b);
   EXPECT_EQ(link.b.mSentTypes, (std::vector<S32>{ ConnectionProtocol::AckPacket }));
   deliver(link.toA, link.a);
   // a has sent its ping and nothing more. Answering an ack with an ack would keep the two ends
   // sending for ever.
   EXPECT_TRUE(link.a.mSentTypes.size() == 1 && link.toB.empty());
   EXPECT_EQ(link.a.mResets, 1u);
   EXPECT_TRUE(link.b.mRead.empty());
}

TEST(ConnectionProtocol, ARepeatedDataPacketIsReadOnceAndAStaleOneIsDropped)
{
   Link link;
   link.a.sendData();
   std::vector<U8> first;
   ASSERT_TRUE(link.toB.next(first));
   link.a.sendData();
   for (int i = 0; i < 2; i++)
   {
      BitStream stream(first.data(), S32(first.size()));
      link.b.receiveRawPacket(stream);
   }
   // Packet 2 moves b on, so the copy of packet 1 that follows is behind the last number received
   // rather than equal to it.
   deliver(link.toB, link.b);
   BitStream stale(first.data(), S32(first.size()));
   link.b.receiveRawPacket(stale);   // widens to 512 ahead
   EXPECT_EQ(link.b.mRead, (std::vector<U32>{ 1, 2 }));
   EXPECT_EQ(link.b.getLastSeqRecvd(), 2u);
}

TEST(ConnectionProtocol, TheSendWindowFillsAtThirtyAndOneAckReopensIt)
{
   Link link;
   for (U32 i = 0; i < 30; i++)
   {
      EXPECT_FALSE(link.a.sendWindowFull());
      link.a.sendData();
   }
   EXPECT_TRUE(link.a.sendWindowFull());
   // b heard only the first packet: its ack settles exactly that one.
   std::vector<U8> packet;
   ASSERT_TRUE(link.toB.next(packet));
   BitStream stream(packet.data(), S32(packet.size()));
   link.b.receiveRawPacket(stream);
   link.b.sendAckPacket();
   deliver(link.toA, link.a);
   EXPECT_EQ(link.a.mFates, std::vector<bool>{ true });
   EXPECT_FALSE(link.a.sendWindowFull());
}

TEST(ConnectionProtocol, HeadersThatDoNotFitChangeNothing)
{
   struct Case
   {
      const char* what;
      // Overwrites one header field in place: the sequence number at bit 2 and the ack at bit 11,
      // nine bits each, the type at bit 20, the mask byte count at bit 22. b has sent nothing, so
      // an ack of 1 is impossible.
      void (*spoil)(BitStream&);
   };
   // Each header is a valid data packet from a fresh peer, then spoiled.
   const Case cases[] = {
      { "parity", [](BitStream& s) { s.setBitPosition(1); s.writeInt(1, 1); } },
      { "mask bytes 5", [](BitStream& s) { s.setBitPosition(22); s.writeInt(5, 3); } },
      { "mask bytes 7", [](BitStream& s) { s.setBitPosition(22); s.writeInt(7, 3); } },
      { "type 3", [](BitStream& s) { s.setBitPosition(20); s.writeInt(3, 2); } },
      { "acks a packet never sent", [](BitStream& s) { s.setBitPosition(11); s.writeInt(1, 9); } },
      { "too far ahead", [](BitStream& s) { s.setBitPosition(2); s.writeInt(40, 9); } },
   };
   for (const Case& c : cases)
   {
      Link link;
      link.a.sendData();
      std::vector<U8> packet;
      ASSERT_TRUE(link.toB.next(packet));
      BitStream spoiler(packet.data(), S32(packet.size()));
      c.spoil(spoiler);
      BitStream stream(packet.data(), S32(packet.size()));
      link.b.receiveRawPacket(stream);
      // A refused header must not count as a sign of life either, hence the check that the
      // time-out was not reset.
      EXPECT_TRUE(link.b.mRead.empty() && link.b.mFates.empty() && link.b.mResets == 0) << c.what;
      EXPECT_EQ(link.b.getLastSeqRecvd(), 0u) << c.what;
   }

   // A header cut short is dropped as well.
   Link link;
   link.a.sendData();
   std::vector<U8> packet;
   ASSERT_TRUE(link.toB.next(packet));
   // Two bytes are 16 bits, which ends inside the ack field at bits 11 to 19.
   BitStream cut(packet.data(), 2);
   link.b.receiveRawPacket(cut);
   EXPECT_EQ(link.b.mResets, 0u);
}

TEST(ConnectionProtocol, APingThatOvertakesItsDataPacketDoesNotAckIt)
{
   Link link;
   link.a.sendData();
   link.a.sendPingPacket();   // same sequence number as the data packet
   std::vector<U8> data, ping;
   ASSERT_TRUE(link.toB.next(data));
   ASSERT_TRUE(link.toB.next(ping));
   // The ping brings number 1 to b first, and b's answer reports no data under it. The data packet
   // is then no longer new and must be dropped: reading it would contradict the fate a is told.
   for (std::vector<U8>* packet : { &ping, &data })
   {
      BitStream stream(packet->data(), S32(packet->size()));
      link.b.receiveRawPacket(stream);
   }
   deliver(link.toA, link.a);
   EXPECT_TRUE(link.b.mRead.empty());
   EXPECT_EQ(link.a.mFates, std::vector<bool>{ false });
}

TEST(ConnectionProtocol, EverySentPacketGetsOneTrueFateOverALossyLink)
{
   for (U32 seed : { 1u, 7u, 42u, 1234u })
   {
      Link link(seed, { 0.2, 0.1, 0.15 });
      for (U32 round = 0; round < 2000; round++)
      {
         if (!link.a.sendWindowFull())
            link.a.sendData();
         // A full window stops the data, and only an ack reopens it, so a ping has to ask for one.
         if (round % 3 == 0 || link.a.sendWindowFull())
            link.a.sendPingPacket();   // keeps acks flowing while b sends nothing
         deliver(link.toB, link.b);
         deliver(link.toA, link.a);
      }
      SCOPED_TRACE("seed " + std::to_string(seed));
      // Packets above this number are still undecided and have no fate yet; b may have read some
      // of them, so the comparison below stops here.
      const U32 settled = link.a.getHighestAckedSeq();
      ASSERT_EQ(link.a.mFates.size(), settled);
      EXPECT_GT(settled, 1000u);
      std::vector<bool> wasRead(link.a.getLastSendSeq() + 1, false);
      for (U32 seq : link.b.mRead)
      {
         ASSERT_FALSE(wasRead[seq]) << "packet " << seq << " read twice";
         wasRead[seq] = true;
      }
      // Checks both ways: reported delivered means read, reported lost means not read.
      for (U32 seq = 1; seq <= settled; seq++)
         ASSERT_EQ(link.a.mFates[seq - 1], wasRead[seq]) << "packet " << seq;
   }
}
