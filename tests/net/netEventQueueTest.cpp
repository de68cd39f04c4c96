// netEventQueueTest.cpp -- events between two connections: guarantees, order, the ordered window and malformed event sections.
#include "pipeConnection.h"
#include "console/simTestFixture.h"

#include "core/bitStream.h"
#include "net/netConnection.h"
#include "net/netEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
   struct Processed
   {
      S32 guarantee;
      U32 value;
   };
   // Both ends of a link run in this process and share these records: process() fills gProcessed
   // at the receiver, notifyDelivered() fills gOrderedConfirmed at the sender.
   std::vector<Processed> gProcessed;
   std::vector<U32> gOrderedConfirmed;
   S32 gLiveEvents = 0;

   /// Carries a number; records where it was processed and confirmed.
   class PipeTestEvent : public NetEvent
   {
      typedef NetEvent Parent;

   public:
      DECLARE_CONOBJECT(PipeTestEvent);
      PipeTestEvent(U32 value = 0, S32 guarantee = GuaranteedOrdered) : mValue(value)
      {
         mGuaranteeType = guarantee;
         gLiveEvents++;
      }
      ~PipeTestEvent() override { gLiveEvents--; }

      void packData(NetConnection*, BitStream* stream) override
      {
         // The body is 34 bits, 2 for the guarantee and 32 for the value; unpackData and the
         // hand-written packets below must keep the same order and widths.
         stream->writeInt(mGuaranteeType, 2);
         stream->writeInt(S32(mValue), 32);
      }
      void unpackData(NetConnection*, BitStream* stream) override
      {
         mGuaranteeType = stream->readInt(2);
         mValue = U32(stream->readInt(32));
      }
      void process(NetConnection*) override { gProcessed.push_back({ mGuaranteeType, mValue }); }
      void notifyDelivered(NetConnection*, bool madeIt) override
      {
         if (madeIt && mGuaranteeType == GuaranteedOrdered)
            gOrderedConfirmed.push_back(mValue);
      }

      U32 mValue;
   };
   IMPLEMENT_CO_NETEVENT(PipeTestEvent, NetEvent::DirAny);

   /// May only travel from a server to its client.
   class ServerOnlyTestEvent : public PipeTestEvent
   {
      typedef PipeTestEvent Parent;

   public:
      DECLARE_CONOBJECT(ServerOnlyTestEvent);
   };
   IMPLEMENT_CO_NETEVENT(ServerOnlyTestEvent, NetEvent::DirServerToClient);

   /// A data packet from the client whose event section is written by hand.
   void sendCraftedEvents(PipeLink& link, void (*writeEvents)(BitStream&))
   {
      U8 buffer[256] = {};
      BitStream stream(buffer, sizeof(buffer));
      link.client.buildPacketHeader(stream, ConnectionProtocol::DataPacket);
      stream.writeInt(0, 2);   // no rate blocks
      writeEvents(stream);
      // Covers only what was written, not all 256 bytes; otherwise the cut-short case would read
      // on into the zeroed rest instead of running out of data.
      BitStream received(buffer, S32(stream.getPosition()));
      link.server.receiveRawPacket(received);
   }

   U32 eventClassId(const char* name)
   {
      // The name must belong to a registered class. The 0 is the same first index that the
      // NetClassIds tables get below.
      return U32(AbstractClassRep::findByName(name)->getClassId(0));
   }
}

class NetEventQueue : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      gProcessed.clear();
      gOrderedConfirmed.clear();
   }
   void TearDown() override
   {
      SimTest::TearDown();
      // A PipeLink local to a test is gone before TearDown, so a count above 0 means an event that
      // was never released.
      EXPECT_EQ(gLiveEvents, 0);
   }
};

TEST_F(NetEventQueue, PostingWithEventsDisabledDropsTheEvent)
{
   PipeLink link;
   link.client.setEventsEnabled(false);
   // A refused event is destroyed by the call, so the caller must not use or delete it afterwards.
   EXPECT_FALSE(link.client.postNetEvent(new PipeTestEvent(1)));
   EXPECT_EQ(gLiveEvents, 0);
}

TEST_F(NetEventQueue, OrderedEventsRunAtMost126AheadOfTheLastAcknowledged)
{
   PipeLink link;
   for (U32 i = 0; i < 130; i++)
      link.client.postNetEvent(new PipeTestEvent(i));
   for (U32 i = 0; i < 20; i++)
   {
      // Forced sends, since the test does not advance the clock. With no acknowledgement coming
      // back, events 0 to 125 go out and 126 to 129 stay queued.
      link.client.sendPacketIfDue(true);
      deliver(link.toServer, link.server);   // the server never answers
   }
   ASSERT_EQ(gProcessed.size(), 126u);
   EXPECT_EQ(gProcessed.back().value, 125u);
   // Now packets go both ways, so the server's acknowledgements open the window for the last four
   // events.
   for (U32 i = 0; i < 3; i++)
      link.exchange();
   ASSERT_EQ(gProcessed.size(), 130u);
   for (U32 i = 0; i < 130; i++)
      ASSERT_EQ(gProcessed[i].value, i);
}

TEST_F(NetEventQueue, EveryGuaranteeHoldsOverALossyLink)
{
   for (U32 seed : { 3u, 11u, 99u })
   {
      SCOPED_TRACE("seed " + std::to_string(seed));
      gProcessed.clear();
      gOrderedConfirmed.clear();
      PipeLink link(seed, { 0.25, 0.1, 0.2 });
      const S32 guarantees[] = { NetEvent::GuaranteedOrdered, NetEvent::Guaranteed, NetEvent::Unguaranteed };
      U32 posted = 0;
      // Posting three a round reaches 600 after 200 rounds; the other 200 rounds leave time to
      // resend what was lost.
      for (U32 round = 0; round < 400; round++)
      {
         for (U32 i = 0; i < 3 && posted < 600; i++, posted++)
            link.client.postNetEvent(new PipeTestEvent(posted, guarantees[posted % 3]));
         link.exchange();
      }
      std::vector<U32> ordered;
      std::map<U32, U32> seen;
      for (const Processed& p : gProcessed)
      {
         ASSERT_EQ(seen[p.value]++, 0u) << "event " << p.value << " processed twice";
         // Event 7 was posted with guarantees[1], Guaranteed. The comparison needs the three
         // constants to be 0, 1 and 2 in the array's order.
         ASSERT_EQ(S32(p.value % 3), p.guarantee);
         if (p.guarantee == NetEvent::GuaranteedOrdered)
            ordered.push_back(p.value);
      }
      for (U32 value = 0; value < posted; value++)
      {
         if (value % 3 != NetEvent::Unguaranteed)
         {
            ASSERT_EQ(seen.count(value), 1u) << "guaranteed event " << value << " lost";
         }
      }
      EXPECT_LT(seen.size(), size_t(posted));   // some unguaranteed ones were lost
      // Sorted order alone would allow gaps; the loop above has already shown that no ordered
      // event is missing.
      EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end()));
      EXPECT_EQ(gOrderedConfirmed, ordered);   // confirmed to the sender in order
   }
}

TEST_F(NetEventQueue, MalformedEventSectionsAreRefused)
{
   struct Case
   {
      const char* what;
      void (*write)(BitStream&);
      const char* error;
   };
   // The writers are plain function pointers, so their lambdas cannot capture; statics can be used
   // inside them without capture.
   static U32 testId, serverOnlyId;
   testId = eventClassId("PipeTestEvent");
   serverOnlyId = eventClassId("ServerOnlyTestEvent");
   const U32 bits = NetClassIds::bitSize[0][NetClassTypeEvent];
   static S32 idBits;
   idBits = S32(bits);
   // In each section a 1 bit announces an event, then come its class id and body. The error texts
   // are compared exactly, including the capital P in the second one.
   const Case cases[] = {
      { "class id past the event classes",
        [](BitStream& s) { s.writeInt(1, 1); s.writeInt((1 << idBits) - 1, idBits); },
        "Invalid packet." },
      { "server-to-client event at a server",
        [](BitStream& s) { s.writeInt(1, 1); s.writeInt(S32(serverOnlyId), idBits); s.writeInt(0, 34); s.writeInt(0, 1); },
        "Invalid Packet." },
      { "body cut short",
        [](BitStream& s) { s.writeInt(1, 1); s.writeInt(S32(testId), idBits); s.writeInt(0, 3); },
        "Invalid packet." },
   };
   // With 5 classes in 3 bits, the all-ones id 7 names no class. With 8 classes it would be valid,
   // and the first case would have nothing to refuse.
   ASSERT_LT(NetClassIds::count[0][NetClassTypeEvent], 1u << bits) << "every id is taken: no invalid id to send";
   for (const Case& c : cases)
   {
      PipeLink link;
      sendCraftedEvents(link, c.write);
      EXPECT_EQ(link.server.mErrors, std::vector<std::string>{ c.error }) << c.what;
      EXPECT_TRUE(gProcessed.empty()) << c.what;
   }
}

TEST_F(NetEventQueue, ARepeatedOrderedNumberIsProcessedOnce)
{
   static S32 idBits;
   static U32 testId;
   idBits = S32(NetClassIds::bitSize[0][NetClassTypeEvent]);
   testId = eventClassId("PipeTestEvent");
   PipeLink link;
   // Event 1 three times (0 missing, so they all wait), then event 0.
   sendCraftedEvents(link, [](BitStream& s) {
      // No events in the first part, which carries those without sequence numbers; the loop writes
      // the ordered part.
      s.writeInt(0, 1);
      for (S32 seq : { 1, 1, 1, 0 })
      {
         s.writeInt(1, 1);
         s.writeInt(0, 1);
         s.writeInt(seq, 7);
         s.writeInt(S32(testId), idBits);
         s.writeInt(NetEvent::GuaranteedOrdered, 2);
         s.writeInt(seq, 32);
      }
      s.writeInt(0, 1);
   });
   EXPECT_TRUE(link.server.mErrors.empty());
   // Event 0, sent last, releases event 1, which then runs once although three copies came.
   ASSERT_EQ(gProcessed.size(), 2u);
   EXPECT_EQ(gProcessed[0].value, 0u);
   EXPECT_EQ(gProcessed[1].value, 1u);
   // The link is still alive here, so a repeat left in its queues would keep the count above 0.
   EXPECT_EQ(gLiveEvents, 0) << "repeats still waiting in the receive list";
}
