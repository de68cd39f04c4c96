// ghostingTest.cpp -- ghosting between two connections: scope, partial updates, loss recovery, deletion and malformed ghost sections.
#include "pipeConnection.h"
#include "console/simTestFixture.h"

#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "net/connectionMessageEvent.h"
#include "net/ghostInfo.h"
#include "net/netConnection.h"
#include "net/netObject.h"
#include "net/simpleNetObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   // One entry per update a ghost reads, in order of arrival across all ghosts. A value whose bit
   // is not in `bits` stays 0 here, although the ghost itself keeps its older value.
   struct Read
   {
      S32 index;
      U32 bits;
      U32 values[3];
   };
   std::vector<Read> gReads;

   /// Three state bits, each a 32-bit value.  `budget` limits how many of
   /// them one update may carry; the rest are returned as unwritten.
   class GhostProbe : public NetObject
   {
      typedef NetObject Parent;

   public:
      DECLARE_CONOBJECT(GhostProbe);
      enum { StateBits = 7 };

      GhostProbe() { setNetFlags(Ghostable); }

      // `which` is a mask, not an index: set(3, 5) stores 5 in values 0 and 1 and marks both bits
      // dirty. State bits and dirty bits are the same numbers, which lets the update functions use
      // the mask directly.
      void set(U32 which, U32 value)
      {
         for (U32 i = 0; i < 3; i++)
            if (which & (1u << i))
               mValues[i] = value;
         setMaskBits(which);
      }

      // Takes pending bits from the lowest up until the budget is spent and returns the rest for a
      // later update. With a budget of 1 and mask 7 it writes bit 1 and returns 6, then writes 2
      // and returns 4, then writes 4 and returns 0.
      U32 writeGhostUpdate(NetConnection*, U32 mask, BitStream* stream) override
      {
         // Bits outside the three states are dropped here. If they were returned as unwritten, the
         // object would never run out of things to send.
         const U32 pending = mask & StateBits;
         U32 written = 0, left = mBudget;
         for (U32 i = 0; i < 3 && left; i++)
            if (pending & (1u << i))
            {
               written |= 1u << i;
               left--;
            }
         // The 3-bit mask goes first because it tells the reader how many 32-bit values follow and
         // where they belong.
         stream->writeInt(S32(written), 3);
         for (U32 i = 0; i < 3; i++)
            if (written & (1u << i))
               stream->writeInt(S32(mValues[i]), 32);
         return pending & ~written;
      }

      // Mirrors writeGhostUpdate() bit for bit; a change of width or order in one must be made in
      // the other, or everything after it in the packet is misread.
      void readGhostUpdate(NetConnection*, BitStream* stream) override
      {
         Read read = { getNetIndex(), U32(stream->readInt(3)), { 0, 0, 0 } };
         for (U32 i = 0; i < 3; i++)
            if (read.bits & (1u << i))
               mValues[i] = read.values[i] = U32(stream->readInt(32));
         gReads.push_back(read);
      }

      U32 mValues[3] = { 0, 0, 0 };
      U32 mBudget = 3;
   };
   IMPLEMENT_CO_NETOBJECT(GhostProbe);

   /// Registered as a replicated class, but no NetObject.
   class NotANetObject : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(NotANetObject);
   };
   // Gives the class a network id in the object type, so a crafted packet can name it as the class
   // of a new ghost.
   IMPLEMENT_CO_CLASSREP(NotANetObject, NetClassGroupGameMask, NetClassTypeObject, 0);
}

/// A server connection ghosting to a client connection through two pipes,
/// with ghosting active (an empty ghost-always round done).
class GhostingTest : public SimTest
{
protected:
   void SetUp() override { SimTest::SetUp(); }
   // Null pointers are skipped because a test may have deleted its connections itself or never
   // linked. gReads is global and would otherwise carry entries into the next test.
   void TearDown() override
   {
      for (PipeConnection* connection : { client, server })
         if (connection)
            connection->deleteObject();
      gReads.clear();
      SimTest::TearDown();
   }

   // The two directions get different seeds, so they do not share one pattern of losses. With
   // `waitForGhosting` false the function returns while the ghost-always round is still under way,
   // which lets a test look at the records before a packet is sent.
   void link(U32 seed = 1, PacketPipe::Conditions conditions = PacketPipe::Conditions(), bool waitForGhosting = true)
   {
      toServer = PacketPipe(seed, conditions);
      toClient = PacketPipe(seed + 7, conditions);
      client = new PipeConnection(toServer);
      server = new PipeConnection(toClient);
      client->registerObject();
      server->registerObject();
      Sim::getClientGroup()->addObject(server);   // where scope-always objects look
      client->setIsConnectionToServer();
      client->setGhostTo(true);
      // Each end gets its ghosting role before the round starts, because activateGhosting() begins
      // the exchange that depends on it.
      server->setGhostFrom(true);
      server->activateGhosting();
      if (!waitForGhosting)
         return;
      // The round needs an answer from the client, and on a lossy link several tries, hence a loop
      // with a limit. A failed ASSERT below leaves link() but not the calling test.
      for (int i = 0; i < 50 && !server->isGhosting(); i++)
         exchange();
      ASSERT_TRUE(server->isGhosting());
   }

   /// One exchange: the server writes a packet (after the send pass's flush),
   /// the client hears it and answers, so the server learns its fate.
   void exchange()
   {
      // Hands on the bits set since the last exchange, so that the packet written next can carry
      // them.
      NetObject::flushDirtyMasks();
      server->sendPacketIfDue(true);
      deliver(toClient, *client);
      client->sendPacketIfDue(true);
      deliver(toServer, *server);
   }

   // Needs link() first, since it scopes the object on `server`. The new object is ghosted by the
   // following exchange() without any set(), because a new ghost starts with all state bits
   // pending.
   GhostProbe* probe(U32 budget = 3)
   {
      GhostProbe* made = new GhostProbe;
      made->mBudget = budget;
      made->registerObject();
      Sim::getRootGroup()->addObject(made);
      server->objectLocalScopeAlways(made);
      return made;
   }

   // Both ends number a ghost alike, so the server's index for the object finds its copy on the
   // client.
   GhostProbe* ghostOf(NetObject* object)
   {
      return dynamic_cast<GhostProbe*>(client->resolveGhost(server->getGhostIndex(object)));
   }

   // Each pipe is named after its receiver: the client writes into toServer and the server into
   // toClient.
   PacketPipe toServer, toClient;
   PipeConnection* client = nullptr;
   PipeConnection* server = nullptr;
};

TEST_F(GhostingTest, AnUpdateTooBigForOnePacketGoesOutOverSeveral)
{
   link();
   GhostProbe* object = probe(1);   // one state bit per update
   // The creation and this change are not sent separately: nothing has left yet, so the three bits
   // wait together and need three packets at one bit each.
   object->set(7, 42);
   for (int i = 0; i < 3; i++)
      exchange();
   ASSERT_EQ(gReads.size(), 3u);
   // Three updates of one bit each can give 7 only if no bit was repeated.
   EXPECT_EQ(gReads[0].bits | gReads[1].bits | gReads[2].bits, 7u);
   GhostProbe* ghost = ghostOf(object);
   ASSERT_NE(ghost, nullptr);
   EXPECT_EQ(ghost->mValues[0] + ghost->mValues[1] + ghost->mValues[2], 3 * 42u);
   exchange();
   EXPECT_EQ(gReads.size(), 3u);   // nothing left to send
   EXPECT_EQ(client->getGhostsActive(), 1);
}

TEST_F(GhostingTest, ALostCreationIsSentAgainAndOnlyLostBitsReturn)
{
   link();
   GhostProbe* object = probe();
   server->mDropNext = 1;           // the creation is lost ...
   exchange();
   exchange();                      // (its loss is known from this packet's ack)
   exchange();                      // ... and sent again, class id and all
   ASSERT_EQ(gReads.size(), 1u);
   // The repeated creation carries the full state, as the client has nothing to build on.
   EXPECT_EQ(gReads[0].bits, 7u);
   ASSERT_NE(ghostOf(object), nullptr);

   // Two state bits go in a packet that is lost; the second changes again
   // and goes in a newer packet that arrives.  Only the first comes back.
   gReads.clear();
   object->set(3, 5);
   server->mDropNext = 1;
   // Written out instead of calling exchange(), since both packets must leave before the client
   // answers.
   NetObject::flushDirtyMasks();
   server->sendPacketIfDue(true);
   object->set(2, 6);
   NetObject::flushDirtyMasks();
   server->sendPacketIfDue(true);
   deliver(toClient, *client);
   client->sendPacketIfDue(true);
   deliver(toServer, *server);
   exchange();
   ASSERT_EQ(gReads.size(), 2u);
   // The lost packet held mask 3, but bit 2 had gone out again since then, so just 3 & ~2 = 1 is
   // sent once more. The lost packet's old value for bit 2 is not repeated.
   EXPECT_EQ(gReads[0].bits, 2u);
   EXPECT_EQ(gReads[1].bits, 1u);
   EXPECT_EQ(ghostOf(object)->mValues[0], 5u);
   EXPECT_EQ(ghostOf(object)->mValues[1], 6u);
}

TEST_F(GhostingTest, ScopeEndsAndDeletionsReachTheClient)
{
   link();
   GhostProbe* kept = probe();
   GhostProbe* dropped = probe();
   GhostProbe* neverSent = probe();
   neverSent->deleteObject();       // killed before it was ever sent: no packet
   exchange();
   EXPECT_EQ(gReads.size(), 2u);
   EXPECT_EQ(client->getGhostsActive(), 2);
   // Kept as a number because `kept` is deleted before the slot is looked at again.
   const S32 keptIndex = server->getGhostIndex(kept);
   ASSERT_GE(keptIndex, 0);
   EXPECT_EQ(client->resolveGhost(keptIndex)->getNetIndex(), keptIndex);
   // The server object has no index of its own; the number belongs to this connection's record of
   // it.
   EXPECT_EQ(kept->getNetIndex(), -1);

   // Out of scope: the ghost stays until the object's next update.
   server->objectLocalClearAlways(dropped);
   exchange();
   EXPECT_EQ(client->getGhostsActive(), 2);
   // The change gives the out-of-scope object an update, and that is what carries the removal to
   // the client.
   dropped->set(1, 9);
   exchange();
   EXPECT_EQ(client->getGhostsActive(), 1);
   EXPECT_EQ(server->getGhostIndex(dropped), -1);

   // A deleted server object takes its ghost with the next packet.
   kept->deleteObject();
   exchange();
   EXPECT_EQ(client->getGhostsActive(), 0);
   EXPECT_EQ(client->resolveGhost(keptIndex), nullptr);
   exchange();
   EXPECT_EQ(server->resolveGhostParent(keptIndex), nullptr);
}

TEST_F(GhostingTest, TheRecordTableHoldsAtMost4096Ghosts)
{
   link();
   std::vector<GhostProbe*> objects;
   // Records are taken as each object is scoped, before any packet is sent, so the limit shows up
   // here and not during the exchanges.
   for (int i = 0; i < NetConnection::MaxGhostCount + 1; i++)
      objects.push_back(probe());
   EXPECT_EQ(objects.back()->getFirstGhostInfo(), nullptr);   // the 4097th is ignored
   EXPECT_NE(objects[4095]->getFirstGhostInfo(), nullptr);
   // One packet holds only some of the creations. The 400 rounds suffice if they average a little
   // over 10 new ghosts each (4096 / 400 = 10.24).
   for (int i = 0; i < 400 && client->getGhostsActive() < NetConnection::MaxGhostCount; i++)
      exchange();
   EXPECT_EQ(client->getGhostsActive(), NetConnection::MaxGhostCount);
   EXPECT_NE(client->resolveGhost(4095), nullptr);
}

TEST_F(GhostingTest, AGhostAlwaysRoundTakesAtMost4096Objects)
{
   std::vector<GhostProbe*> objects;
   for (int i = 0; i < NetConnection::MaxGhostCount + 1; i++)
   {
      GhostProbe* object = new GhostProbe;
      // These objects are not scoped by hand as in probe(). The flag lets activateGhosting() find
      // them, so they must exist before link() is called.
      object->setNetFlags(NetObject::ScopeAlways);
      object->registerObject();
      Sim::getRootGroup()->addObject(object);
      objects.push_back(object);
   }
   link(1, PacketPipe::Conditions(), false);
   // The round fills the table completely, so object i holds slot i from 0 to 4095 and object 4096
   // gets no record.
   EXPECT_EQ(server->resolveGhostParent(0), objects[0]);
   EXPECT_EQ(server->resolveGhostParent(4095), objects[4095]);
   EXPECT_EQ(objects.back()->getFirstGhostInfo(), nullptr);
   exchange();
   EXPECT_TRUE(client->mErrors.empty());
}

TEST_F(GhostingTest, DirtyBitsSetTwiceReachEveryGhostTogether)
{
   link();
   GhostProbe* object = probe();
   exchange();
   // Removes the creation's own update, which has all three bits.
   gReads.clear();
   object->set(1, 3);
   object->set(4, 8);
   exchange();
   ASSERT_EQ(gReads.size(), 1u);
   // 1 | 4 = 5: both changes are merged into one update.
   EXPECT_EQ(gReads[0].bits, 5u);
}

TEST_F(GhostingTest, EveryObjectArrivesWithItsLatestStateOverALossyLink)
{
   link(11, PacketPipe::Conditions(0.25, 0.1, 0.2));
   std::vector<GhostProbe*> objects;
   for (int i = 0; i < 60; i++)
      objects.push_back(probe(2));
   for (int round = 0; round < 40; round++)
   {
      // 7 and 60 have no common factor, so the 40 rounds touch 40 different objects. Round 35
      // picks 245 % 60 = 5, the object deleted in round 20, which is why the pointer is tested.
      if (GhostProbe* object = objects[size_t(round * 7 % 60)])
         object->set(U32(1 << (round % 3)), U32(round));
      if (round == 20)
      {
         objects[5]->deleteObject();
         objects[5] = nullptr;
      }
      exchange();
   }
   // Rounds without changes give lost updates time to be noticed and sent again before the states
   // are compared.
   for (int i = 0; i < 60; i++)
      exchange();
   EXPECT_EQ(client->getGhostsActive(), 59);
   for (GhostProbe* object : objects)
   {
      if (!object)
         continue;
      GhostProbe* ghost = ghostOf(object);
      ASSERT_NE(ghost, nullptr);
      for (U32 i = 0; i < 3; i++)
         EXPECT_EQ(ghost->mValues[i], object->mValues[i]);
   }
   EXPECT_TRUE(client->mErrors.empty());
}

TEST_F(GhostingTest, AResetEmptiesTheClientAndItsCount)
{
   link();
   probe();
   probe();
   exchange();
   ASSERT_EQ(client->getGhostsActive(), 2);
   server->resetGhosting();
   // The reset has to reach the client, so it takes effect there after some exchanges and not at
   // the call.
   for (int i = 0; i < 3; i++)
      exchange();
   EXPECT_EQ(client->getGhostsActive(), 0);
   EXPECT_EQ(client->resolveGhost(0), nullptr);
   EXPECT_FALSE(server->isGhosting());
   EXPECT_EQ(server->resolveGhostParent(0), nullptr);

   // A new round ghosts again from scratch.
   server->activateGhosting();
   for (int i = 0; i < 3; i++)
      exchange();
   EXPECT_TRUE(server->isGhosting());
   probe();
   exchange();
   // The count is 1 and not 3: the two earlier probes lost their scope with the reset and do not
   // come back with the new round.
   EXPECT_EQ(client->getGhostsActive(), 1);
}

TEST_F(GhostingTest, ASimpleNetObjectsTextCrossesALossyPipe)
{
   SimpleNetObject* early = new SimpleNetObject;   // a ghost-always object before the round
   early->registerObject();
   Sim::getRootGroup()->addObject(early);
   link(5, PacketPipe::Conditions(0.3, 0.1, 0.2));
   SimpleNetObject* late = new SimpleNetObject;    // joins while ghosting is on
   late->registerObject();
   Sim::getRootGroup()->addObject(late);
   for (int round = 0; round < 30; round++)
   {
      early->setMessage(("early " + std::to_string(round)).c_str());
      if (round % 3 == 0)
         late->setMessage(("late " + std::to_string(round)).c_str());
      exchange();
   }
   for (int i = 0; i < 30; i++)
      exchange();
   ASSERT_EQ(client->getGhostsActive(), 2);
   // The round's single object sits in the last slot, 4095, while `late` is looked up through its
   // record like any other object.
   SimpleNetObject* earlyGhost = dynamic_cast<SimpleNetObject*>(client->resolveGhost(NetConnection::MaxGhostCount - 1));
   SimpleNetObject* lateGhost = dynamic_cast<SimpleNetObject*>(client->resolveGhost(server->getGhostIndex(late)));
   ASSERT_TRUE(earlyGhost && lateGhost);
   EXPECT_STREQ(earlyGhost->getMessage(), "early 29");
   // `late` changes in every third round, so its last text dates from round 27, not 29.
   EXPECT_STREQ(lateGhost->getMessage(), "late 27");
   // The default text comes from `early`, which crossed during link(), before its first
   // setMessage(). `late` already held "late 0" at its first exchange.
   EXPECT_TRUE(capture.saw("Got message: Hello World!"));
   EXPECT_TRUE(capture.saw("Got message: late 27"));
   EXPECT_TRUE(client->mErrors.empty());
}

//-----------------------------------------------------------------------------
// Malformed ghost sections

namespace
{
   // `what` labels a failing case. `write` is a plain function pointer, so the lambdas given to it
   // cannot capture anything.
   struct Malformed
   {
      const char* what;
      void (*write)(BitStream&);
   };

   // Puts a hand-written ghost section behind a genuine header and empty rate and event sections,
   // so the receiver gets as far as the ghosts before it finds anything wrong.
   void sendCraftedGhosts(PipeConnection* from, PipeConnection* to, void (*writeGhosts)(BitStream&))
   {
      U8 buffer[256] = {};
      BitStream stream(buffer, sizeof(buffer));
      from->buildPacketHeader(stream, ConnectionProtocol::DataPacket);
      stream.writeInt(0, 2);   // no rate blocks
      stream.writeInt(0, 2);   // no events
      writeGhosts(stream);
      // Ends the packet where writing stopped. With the whole 256-byte buffer, its trailing zeros
      // would supply the data that the truncated case leaves out.
      BitStream received(buffer, S32(stream.getPosition()));
      to->receiveRawPacket(received);
   }

   // The index width is sent as idBits - 3 in 4 bits, so widths from 3 to 18 can be expressed. The
   // index 4096 needs 13 bits and is sent with width code 10. The single bit before the index says
   // that an entry follows.
   void writeIndex(BitStream& stream, S32 idBits, S32 index)
   {
      stream.writeInt(1, 1);       // ghosting
      stream.writeInt(idBits - 3, 4);
      stream.writeInt(1, 1);
      stream.writeInt(index, idBits);
   }
}

TEST_F(GhostingTest, MalformedGhostSectionsAreInvalidPackets)
{
   // Index 4096 is the first one past the slots 0 to 4095, and 0x3FFFF is the largest that 18 bits
   // can hold. The bit after the index is 0 where a class id follows and 1 for a removal, so a bad
   // index is tried on both paths. The truncated case announces all three values with mask 7 and
   // then sends none of their 96 bits.
   const Malformed cases[] = {
      { "index 4096 (past the slot table)", [](BitStream& s) { writeIndex(s, 13, 4096); s.writeInt(0, 1); s.writeInt(0, 8); } },
      { "index of 18 bits", [](BitStream& s) { writeIndex(s, 18, 0x3FFFF); s.writeInt(1, 1); s.writeInt(0, 1); } },
      { "a class that is no NetObject", [](BitStream& s) { writeIndex(s, 3, 1); s.writeInt(0, 1);
           s.writeNetClassId(U32(NotANetObject::getStaticClassRep()->getClassId(0)), NetClassTypeObject, 0); } },
      { "truncated update", [](BitStream& s) { writeIndex(s, 3, 2); s.writeInt(0, 1);
           s.writeNetClassId(U32(GhostProbe::getStaticClassRep()->getClassId(0)), NetClassTypeObject, 0);
           s.writeInt(7, 3); } },
   };
   for (const Malformed& c : cases)
   {
      link();
      sendCraftedGhosts(server, client, c.write);
      ASSERT_EQ(client->mErrors.size(), 1u) << c.what;
      EXPECT_EQ(client->mErrors[0], "Invalid packet.") << c.what;
      EXPECT_EQ(client->getGhostsActive(), 0) << c.what;
      // Looks at the whole table, since a ghost created before the error was found must not stay
      // behind.
      for (U32 i = 0; i < NetConnection::MaxGhostCount; i++)
         ASSERT_EQ(client->resolveGhost(S32(i)), nullptr) << c.what;
      client->deleteObject();
      server->deleteObject();
      // Keeps TearDown() from deleting the same connections again.
      client = server = nullptr;
   }
}

TEST_F(GhostingTest, GhostingMessagesNeedAGhostTarget)
{
   link();
   // The client sends the server what only a client may receive.
   for (U32 type : { ConnectionMessageEvent::GhostAlwaysDone, ConnectionMessageEvent::GhostingReset,
                     ConnectionMessageEvent::GhostAlwaysStarting })
   {
      // Each type must cause exactly one error of its own, so the previous one is removed.
      server->mErrors.clear();
      client->postConnectionMessage(type, 1, 0);
      // The message travels in the second half of the exchange, when the client's packet is
      // delivered to the server.
      exchange();
      ASSERT_EQ(server->mErrors.size(), 1u) << type;
      EXPECT_EQ(server->mErrors[0], "Invalid packet.");
   }
}
