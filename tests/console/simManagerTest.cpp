// simManagerTest.cpp -- the Sim manager's event queue, datablock ids and keys, and calls handed over from other threads.
#include "console/objects/scriptObject.h"
#include "console/objects/simDataBlock.h"
#include "console/objects/simEvent.h"
#include "simTestFixture.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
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
         // Zero stands for no event to cancel, matching the id that postEvent returns when it
         // refuses an event.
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

   /// Runs a function when processed.
   class CallEvent : public SimEvent
   {
   public:
      explicit CallEvent(std::function<void()> call) : mCall(std::move(call)) {}
      void process(SimObject*) override { mCall(); }

   private:
      std::function<void()> mCall;
   };

   // A minimal datablock with one declared field, so that a write to "value" can be told apart
   // from a write to a field the class does not declare.
   class SimKeyTestData : public SimDataBlock
   {
      typedef SimDataBlock Parent;

   public:
      DECLARE_CONOBJECT(SimKeyTestData);
      static void initPersistFields()
      {
         // Adds the inherited fields first; without this call the class would offer only "value".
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
   // The id exists only once the victim is queued, so it is filled in afterwards. Both events are
   // due at 30, and the canceller was posted first, so it runs while the victim is still waiting.
   canceller->cancelOther = victim;
   // Posted last but due at the present time, 0, so it runs before all the others.
   Sim::postEvent(root, new JournalEvent("now"), Sim::CurrentTime);
   EXPECT_EQ(Sim::postEvent(nullptr, new JournalEvent("orphan"), 5), 0u);

   EXPECT_EQ(Sim::getScheduleDuration(victim), 30);
   EXPECT_EQ(Sim::getEventTimeLeft(victim), 30);
   // Stops between the events at 20 and those at 30, so the victim is still queued: 25 of its 30
   // ms have passed and 5 are left.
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
   // Times given to postEvent are absolute. The clock stands at 50, so the advance by 50 below
   // covers both 60 and 70, and the deletion at 60 must take the event at 70 out of the queue.
   Sim::postEvent(root, killer, 60);
   U32 pending = Sim::postEvent(doomed, new JournalEvent("never"), 70);
   simTestJournal().clear();
   Sim::advanceTime(50);
   EXPECT_EQ(simTestJournal(), (std::vector<std::string>{"killer@60"}));
   EXPECT_FALSE(Sim::isEventPending(pending));
}

// Fractions are cut off, so "99.9" gives 99. Negative values, nan and text that is no number give
// 0, and whatever is too large for a signed 32-bit delay gives 0x7FFFFFFF.
TEST_F(SimTest, ScheduleDelaysAreClamped)
{
   struct Case
   {
      const char* text;
      U32 delay;
   };
   const Case cases[] = {
      {"100", 100},       {"99.9", 99},        {"-5", 0},         {"-1e30", 0},       {"nan", 0},
      {"inf", 0x7FFFFFFF}, {"1e30", 0x7FFFFFFF}, {"4294967296", 0x7FFFFFFF}, {"", 0}, {"abc", 0},
   };
   for (const Case& c : cases)
      EXPECT_EQ(Sim::clampDelay(c.text), c.delay) << c.text;

   eval("function clampProbe() { $probed++; }");
   Con::setVariable("$probed", "0");
   // A delay of -1 becomes 0, so the call is due at once and an advance by zero must already run
   // it.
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
   // Datablock ids start at 3 and modification keys at 1; each assignId hands out the next of
   // both.
   EXPECT_EQ(first->getId(), 3u);
   EXPECT_EQ(first->getModifiedKey(), 1u);
   EXPECT_EQ(second->getId(), 4u);
   EXPECT_EQ(second->getModifiedKey(), 2u);
   EXPECT_EQ(second->getGroup(), Sim::getDataBlockGroup());

   second->setDataField(st("value"), nullptr, "5");   // no key taken in between: same key
   EXPECT_EQ(second->getModifiedKey(), 2u);
   second->setDataField(st("value"), nullptr, "6");
   EXPECT_EQ(second->getModifiedKey(), 3u);
   // The class declares no such field, so this is a dynamic one, and writing it leaves the key
   // alone.
   second->setDataField(st("dynamic"), nullptr, "x");
   EXPECT_EQ(second->getModifiedKey(), 3u);

   SimKeyTestData* explicitId = new SimKeyTestData;
   // An id already set is kept if it lies in the datablock range, as 500 does. 2000 lies outside,
   // so assignId replaces it with the next free id, 5.
   explicitId->setId(500);
   explicitId->assignId();
   EXPECT_EQ(explicitId->getId(), 500u);
   explicitId->setId(2000);
   explicitId->assignId();
   EXPECT_EQ(explicitId->getId(), 5u);
   // Never registered, so a plain delete is enough. Its id becomes free again: the loop below
   // still fills the whole range.
   delete explicitId;

   // The range holds 1024 datablocks; one more is refused and nothing else is lost.
   std::vector<SimKeyTestData*> blocks;
   for (;;)
   {
      SimKeyTestData* block = new SimKeyTestData;
      // Two blocks exist already, so 1022 more succeed before the refusal. The refused block was
      // not registered and is deleted directly.
      if (!block->assignId())
      {
         delete block;
         break;
      }
      block->registerObject();
      blocks.push_back(block);
      // Ends the test should assignId never refuse.
      ASSERT_LT(blocks.size(), 2000u);
   }
   EXPECT_EQ(Sim::getDataBlockGroup()->size(), 1024u);
   EXPECT_TRUE(capture.saw("SimDataBlock::assignId - no datablock id left for SimKeyTestData: at most 1024 datablocks can exist."));
   EXPECT_EQ(Sim::findObjectById(3), first);

   // Deleting all datablocks also starts the ids and keys afresh, so the next block gets 3 and 1
   // again.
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
      // The count includes the function's name. Off the main thread the call is queued as an event
      // and the worker blocks until the main thread has run it.
      const char* text = Con::executef(2, "threadProbe", "7");
      result = text ? text : "<null>";
      finished = true;
   });
   // The main thread has to keep advancing the Sim here; joining straight away would wait for a
   // worker that itself waits for this thread.
   for (U32 i = 0; i < 5000 && !finished; ++i)
   {
      Sim::advanceTime(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   }
   // The plain string is read only after the join, so it needs no lock.
   worker.join();
   EXPECT_EQ(result, "main:7");

   // A hand-over still queued when the Sim shuts down wakes its caller with no result.
   finished = false;
   std::thread late([&] {
      const char* text = Con::executef(1, "threadProbe");
      result = text ? text : "<null>";
      finished = true;
   });
   // Waits until the call is really in the queue, and deliberately does not advance the Sim, so
   // that shutdown meets it unprocessed.
   while (Sim::getEventCount() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   Sim::shutdown();
   late.join();
   EXPECT_EQ(result, "<null>");
   // Brings the Sim back up, since the test has shut down the one it was started with.
   Sim::init();
}

TEST_F(SimTest, CancellingAnyQueuedEventKeepsTheOthersInOrder)
{
   // Five events at 10, 10, 20, 30, 30 (relative); each case cancels one:
   // the first, a tie partner, the middle, the last, the last but one.
   const U32 times[] = {10, 10, 20, 30, 30};
   for (U32 victim : {0u, 1u, 2u, 4u, 3u})
   {
      SCOPED_TRACE(victim);
      std::vector<U32> fired;
      U32 ids[5];
      // Each case moves the clock on by 35, so the times are counted from the present one.
      U32 start = Sim::getCurrentTime();
      // The index is captured by value, because the event runs after the loop has ended; the list
      // is captured by reference and outlives the events.
      for (U32 i = 0; i < 5; ++i)
         ids[i] = Sim::postEvent(Sim::getRootGroup(), new CallEvent([&fired, i] { fired.push_back(i); }), start + times[i]);
      Sim::cancelEvent(ids[victim]);
      Sim::cancelEvent(ids[victim]);   // no longer queued: nothing
      EXPECT_EQ(Sim::getEventCount(), 4u);

      Sim::advanceTime(15);
      std::vector<U32> expected;
      for (U32 i = 0; i < 5; ++i)
      {
         // After 15 ms only the events at 20 and 30 still wait. The one at 20 reports 5 left, a
         // duration of 20 and 15 since its start; fired and cancelled events report 0 for all
         // three.
         bool queued = i != victim && times[i] > 15;
         EXPECT_EQ(Sim::isEventPending(ids[i]), queued) << i;
         EXPECT_EQ(Sim::getEventTimeLeft(ids[i]), queued ? S32(times[i]) - 15 : 0) << i;
         EXPECT_EQ(Sim::getScheduleDuration(ids[i]), queued ? S32(times[i]) : 0) << i;
         EXPECT_EQ(Sim::getTimeSinceStart(ids[i]), queued ? 15 : 0) << i;
         if (i != victim)
            expected.push_back(i);
      }
      // Reaches 35, past the last event at 30, so the queue must end up empty.
      Sim::advanceTime(20);
      EXPECT_EQ(fired, expected);
      EXPECT_EQ(Sim::getEventCount(), 0u);
   }
}

TEST_F(SimTest, EventsPostedWhileFiringJoinTheSameAdvance)
{
   SimObject* root = Sim::getRootGroup();
   std::vector<std::string> fired;
   // Only the pointer to the name is captured, which is enough for string literals.
   auto record = [&fired](const char* name) {
      return new CallEvent([&fired, name] { fired.push_back(std::string(name) + "@" + std::to_string(Sim::getCurrentTime())); });
   };
   U32 late = 0;
   // Capturing by reference works because the event fires inside advanceTime, while this test's
   // locals still exist.
   Sim::postEvent(root, new CallEvent([&] {
                     fired.push_back("a@" + std::to_string(Sim::getCurrentTime()));
                     Sim::postEvent(root, record("now"), Sim::CurrentTime);   // after b, which shares the time
                     Sim::postEvent(root, record("same"), 10);
                     Sim::postEvent(root, record("past"), 5);   // already due: runs next
                     Sim::postEvent(root, record("later"), 12);
                     late = Sim::postEvent(root, record("beyond"), 40);
                  }),
                  10);
   Sim::postEvent(root, record("b"), 10);
   Sim::postEvent(root, record("c"), 11);
   Sim::advanceTime(30);
   // "past" is due at 5, before everything else queued, so it runs next and the clock reads 5
   // while it does. "now" and "same" are both due at 10 but were posted after b, so they follow
   // it. "beyond" at 40 lies outside the advance to 30.
   EXPECT_EQ(fired, (std::vector<std::string>{"a@10", "past@5", "b@10", "now@10", "same@10", "c@11", "later@12"}));
   EXPECT_EQ(Sim::getCurrentTime(), 30u);
   // Posted at 10 for 40: at 30 it has 10 left of a duration of 30, with 20 gone by.
   EXPECT_EQ(Sim::getEventTimeLeft(late), 10);
   EXPECT_EQ(Sim::getScheduleDuration(late), 30);
   EXPECT_EQ(Sim::getTimeSinceStart(late), 20);
}

TEST_F(SimTest, ManyEventsFireInStableTimeOrder)
{
   // The queue against a plain model: the pending events in posting order,
   // due ones firing as their stable sort by time.  Many share a time; some
   // are cancelled, some go with their deleted object.
   struct Pending
   {
      U32 tag;   ///< what the event records when it fires
      U32 id;
      U32 time;
      U32 start;
      SimObject* object;
   };
   // A fixed seed makes every run draw the same events, so a failing round can be repeated.
   std::mt19937 rng(2024);
   std::vector<Pending> model;
   std::vector<U32> fired;
   // The root group stays at index 0 and is never replaced.
   std::vector<SimObject*> objects = {Sim::getRootGroup()};
   for (U32 i = 0; i < 4; ++i)
   {
      objects.push_back(new SimObject);
      objects.back()->registerObject();
   }

   for (U32 round = 0; round < 30; ++round)
   {
      SCOPED_TRACE(round);
      U32 now = Sim::getCurrentTime();
      for (U32 i = 0; i < 150; ++i)
      {
         SimObject* object = objects[rng() % objects.size()];
         bool atNow = rng() % 10 == 0;
         U32 time = atNow ? now : now + rng() % 50;
         // At most 150 events are posted per round, so the tags of different rounds cannot
         // collide.
         U32 tag = round * 1000 + i;
         U32 id = Sim::postEvent(object, new CallEvent([&fired, tag] { fired.push_back(tag); }), atNow ? Sim::CurrentTime : time);
         // An event posted with CurrentTime is modelled with the present time, which is when it is
         // due. Appending keeps the model in posting order, as the stable sort below needs.
         model.push_back({tag, id, time, now, object});
      }
      for (U32 i = 0; i < 30 && !model.empty(); ++i)
      {
         // Cancel the first, the last or any queued event.
         U32 pick = rng() % 3 == 0 ? 0 : rng() % 2 == 0 ? U32(model.size() - 1) : U32(rng() % model.size());
         Sim::cancelEvent(model[pick].id);
         model.erase(model.begin() + pick);
      }
      if (round % 5 == 4)
      {
         // Replace one object: its events go with it.
         U32 which = 1 + rng() % (objects.size() - 1);
         SimObject* doomed = objects[which];
         model.erase(std::remove_if(model.begin(), model.end(), [doomed](const Pending& p) { return p.object == doomed; }), model.end());
         doomed->deleteObject();
         objects[which] = new SimObject;
         objects[which]->registerObject();
      }

      // The target may equal the present time, and then only the events due right now fire. Events
      // can be due up to 49 ms ahead, so some wait across several rounds.
      U32 target = now + rng() % 60;
      std::vector<Pending> due;
      std::copy_if(model.begin(), model.end(), std::back_inserter(due), [target](const Pending& p) { return p.time <= target; });
      std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.time < b.time; });
      // remove_if keeps the remaining events in their order, so the model is still in posting
      // order next round.
      model.erase(std::remove_if(model.begin(), model.end(), [target](const Pending& p) { return p.time <= target; }), model.end());
      std::vector<U32> expected;
      for (const Pending& p : due)
         expected.push_back(p.tag);
      fired.clear();
      Sim::advanceToTime(target);
      // Stops at the first difference, since later rounds would compare a queue and a model that
      // no longer agree.
      ASSERT_EQ(fired, expected);

      EXPECT_EQ(Sim::getEventCount(), model.size());
      for (const Pending& p : model)
      {
         ASSERT_TRUE(Sim::isEventPending(p.id)) << p.id;
         EXPECT_EQ(Sim::getEventTimeLeft(p.id), S32(p.time - target)) << p.id;
         // The duration counts from the round that posted the event, not from this one, so the
         // model keeps each start time.
         EXPECT_EQ(Sim::getScheduleDuration(p.id), S32(p.time - p.start)) << p.id;
         EXPECT_EQ(Sim::getTimeSinceStart(p.id), S32(target - p.start)) << p.id;
      }
   }
}
