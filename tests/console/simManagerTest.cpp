// simManagerTest.cpp -- the Sim manager's event queue, datablock ids and keys, and calls handed over from other threads.
#include "console/scriptObject.h"
#include "console/simDataBlock.h"
#include "console/simEvent.h"
#include "simTestFixture.h"

#include <atomic>
#include <thread>

namespace
{
   /// Journals "name@time" when it runs; may cancel or post other events.
   class JournalEvent : public SimEvent
   {
   public:
      explicit JournalEvent(std::string name) : mName(std::move(name)) {}
      void process(SimObject*) override
      {
         simTestJournal().push_back(mName + "@" + std::to_string(Sim::getCurrentTime()));
         if (cancelOther)
            Sim::cancelEvent(cancelOther);
         if (deleteTarget)
            deleteTarget->deleteObject();
      }
      U32 cancelOther = 0;
      SimObject* deleteTarget = nullptr;

   private:
      std::string mName;
   };

   class SimKeyTestData : public SimDataBlock
   {
      typedef SimDataBlock Parent;

   public:
      DECLARE_CONOBJECT(SimKeyTestData);
      static void initPersistFields()
      {
         Parent::initPersistFields();
         addField("value", TypeS32, Offset(mValue, SimKeyTestData));
      }
      S32 mValue = 0;
   };
   IMPLEMENT_CO_DATABLOCK(SimKeyTestData);
}

TEST_F(SimTest, EventsRunInTimeAndPostingOrder)
{
   SimObject* root = Sim::getRootGroup();
   simTestJournal().clear();
   Sim::postEvent(root, new JournalEvent("b"), 20);
   Sim::postEvent(root, new JournalEvent("c"), 20);   // same time: posting order
   Sim::postEvent(root, new JournalEvent("a"), 10);   // earlier time first
   JournalEvent* canceller = new JournalEvent("canceller");
   Sim::postEvent(root, canceller, 30);
   U32 victim = Sim::postEvent(root, new JournalEvent("cancelled"), 30);
   canceller->cancelOther = victim;
   Sim::postEvent(root, new JournalEvent("now"), Sim::CurrentTime);
   EXPECT_EQ(Sim::postEvent(nullptr, new JournalEvent("orphan"), 5), 0u);

   EXPECT_EQ(Sim::getScheduleDuration(victim), 30);
   EXPECT_EQ(Sim::getEventTimeLeft(victim), 30);
   Sim::advanceTime(25);
   EXPECT_EQ(Sim::getTimeSinceStart(victim), 25);
   EXPECT_EQ(Sim::getEventTimeLeft(victim), 5);
   Sim::advanceTime(25);
   EXPECT_EQ(simTestJournal(), (std::vector<std::string>{"now@0", "a@10", "b@20", "c@20", "canceller@30"}));
   EXPECT_FALSE(Sim::isEventPending(victim));
   EXPECT_EQ(Sim::getCurrentTime(), 50u);

   // Events of a deleted object never run, also when it is deleted by an
   // earlier event of the same advance.
   SimObject* doomed = new SimObject;
   doomed->registerObject();
   JournalEvent* killer = new JournalEvent("killer");
   killer->deleteTarget = doomed;
   Sim::postEvent(root, killer, 60);
   U32 pending = Sim::postEvent(doomed, new JournalEvent("never"), 70);
   simTestJournal().clear();
   Sim::advanceTime(50);
   EXPECT_EQ(simTestJournal(), (std::vector<std::string>{"killer@60"}));
   EXPECT_FALSE(Sim::isEventPending(pending));
}

TEST_F(SimTest, ScheduleDelaysAreClamped)
{
   struct Case
   {
      const char* text;
      U32 delay;
   };
   const Case cases[] = {
      {"100", 100},       {"99.9", 99},        {"-5", 0},         {"-1e30", 0},       {"nan", 0},
      {"inf", 0},         {"1e30", 0x7FFFFFFF}, {"4294967296", 0x7FFFFFFF}, {"", 0}, {"abc", 0},
   };
   for (const Case& c : cases)
      EXPECT_EQ(Sim::clampDelay(c.text), c.delay) << c.text;

   eval("function clampProbe() { $probed++; }");
   Con::setVariable("$probed", "0");
   eval("$ev = schedule(-1, 0, clampProbe);");
   Sim::advanceTime(0);
   EXPECT_STREQ(Con::getVariable("$probed"), "1");
}

TEST_F(SimTest, DatablockIdsAndModificationKeys)
{
   SimKeyTestData* first = new SimKeyTestData;
   ASSERT_TRUE(first->assignId());
   first->registerObject();
   SimKeyTestData* second = new SimKeyTestData;
   second->assignId();
   second->registerObject();
   EXPECT_EQ(first->getId(), 3u);
   EXPECT_EQ(first->getModifiedKey(), 1u);
   EXPECT_EQ(second->getId(), 4u);
   EXPECT_EQ(second->getModifiedKey(), 2u);
   EXPECT_EQ(second->getGroup(), Sim::getDataBlockGroup());

   second->setDataField(st("value"), nullptr, "5");   // no key taken in between: same key
   EXPECT_EQ(second->getModifiedKey(), 2u);
   second->setDataField(st("value"), nullptr, "6");
   EXPECT_EQ(second->getModifiedKey(), 3u);
   second->setDataField(st("dynamic"), nullptr, "x");
   EXPECT_EQ(second->getModifiedKey(), 3u);

   SimKeyTestData* explicitId = new SimKeyTestData;
   explicitId->setId(500);
   explicitId->assignId();
   EXPECT_EQ(explicitId->getId(), 500u);
   explicitId->setId(2000);
   explicitId->assignId();
   EXPECT_EQ(explicitId->getId(), 5u);
   delete explicitId;

   // The range holds 1024 datablocks; one more is refused and nothing else is lost.
   std::vector<SimKeyTestData*> blocks;
   for (;;)
   {
      SimKeyTestData* block = new SimKeyTestData;
      if (!block->assignId())
      {
         delete block;
         break;
      }
      block->registerObject();
      blocks.push_back(block);
      ASSERT_LT(blocks.size(), 2000u);
   }
   EXPECT_EQ(Sim::getDataBlockGroup()->size(), 1024u);
   EXPECT_TRUE(capture.saw("SimDataBlock::assignId - no datablock id left for SimKeyTestData: at most 1024 datablocks can exist."));
   EXPECT_EQ(Sim::findObjectById(3), first);

   deleteAllDataBlocks();
   EXPECT_EQ(Sim::getDataBlockGroup()->size(), 0u);
   SimKeyTestData* again = new SimKeyTestData;
   again->assignId();
   again->registerObject();
   EXPECT_EQ(again->getId(), 3u);
   EXPECT_EQ(again->getModifiedKey(), 1u);
}

TEST_F(SimTest, CallsFromOtherThreadsRunOnTheMainThread)
{
   eval("function threadProbe(%x) { return \"main:\" @ %x; }");
   std::atomic<bool> finished(false);
   std::string result;
   std::thread worker([&] {
      const char* text = Con::executef(2, "threadProbe", "7");
      result = text ? text : "<null>";
      finished = true;
   });
   for (U32 i = 0; i < 5000 && !finished; ++i)
   {
      Sim::advanceTime(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   }
   worker.join();
   EXPECT_EQ(result, "main:7");

   // A hand-over still queued when the Sim shuts down wakes its caller with no result.
   finished = false;
   std::thread late([&] {
      const char* text = Con::executef(1, "threadProbe");
      result = text ? text : "<null>";
      finished = true;
   });
   while (Sim::getEventCount() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   Sim::shutdown();
   late.join();
   EXPECT_EQ(result, "<null>");
   Sim::init();
}
