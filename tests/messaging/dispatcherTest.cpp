// dispatcherTest.cpp -- message queues seen from engine code: listeners' lifetimes and unregistered message objects.
#include "console/simTestFixture.h"
#include "messaging/dispatcher.h"
#include "messaging/message.h"

#include <memory>

namespace
{
   /// Records what reaches it; answers with `accept`.
   class RecordingListener : public Dispatcher::IMessageListener
   {
   public:
      bool onMessageReceived(StringTableEntry queue, const char* event, const char* data) override
      {
         // Stores queue and event as one string, such as "A:one", so a single comparison covers
         // both the order and the origin of deliveries. The data argument is not recorded.
         received.push_back(std::string(queue) + ":" + event);
         return accept;
      }
      bool onMessageObjectReceived(StringTableEntry queue, Message* message) override
      {
         // Keeps the id and not the pointer, because a message nobody references is deleted once
         // its delivery ends.
         messageIds.push_back(message->getId());
         return accept;
      }
      // Reads the list kept in the listener base, which shows whether joining and leaving queues
      // is tracked on the listener's side too.
      U32 queueCount() const { return mQueues.size(); }

      bool accept = true;
      std::vector<std::string> received;
      std::vector<SimObjectId> messageIds;
   };
}

class DispatcherTest : public SimTest
{
};

TEST_F(DispatcherTest, ADestroyedListenerLeavesEveryQueueItJoined)
{
   // Held by pointer so that it can be destroyed in mid-test while the survivor stays registered.
   auto doomed = std::make_unique<RecordingListener>();
   RecordingListener survivor;
   for (const char* queue : {"A", "B", "C"})
   {
      ASSERT_TRUE(Dispatcher::registerMessageListener(queue, doomed.get()));
      ASSERT_TRUE(Dispatcher::registerMessageListener(queue, &survivor));
   }
   EXPECT_EQ(doomed->queueCount(), 3u);
   // The survivor still accepts, so the message travels on to this listener, whose refusal becomes
   // the result of the dispatch.
   doomed->accept = false;
   // The survivor registered later, so it hears first.
   EXPECT_FALSE(Dispatcher::dispatchMessage("A", "one", ""));
   doomed.reset();
   // True now that the refusing listener is gone; a queue still pointing to it would call into a
   // destroyed object.
   for (const char* queue : {"A", "B", "C"})
      EXPECT_TRUE(Dispatcher::dispatchMessage(queue, "two", ""));
   EXPECT_EQ(survivor.received, (std::vector<std::string>{"A:one", "A:two", "B:two", "C:two"}));
   for (const char* queue : {"A", "B", "C"})
      Dispatcher::unregisterMessageQueue(queue);
   EXPECT_EQ(survivor.queueCount(), 0u);
}

TEST_F(DispatcherTest, UnregisteredMessagesBorrowAMessageIdForTheDelivery)
{
   RecordingListener listener;
   Dispatcher::registerMessageListener("M", &listener);

   // Nobody else holds a reference: registered for the delivery, then deleted.
   EXPECT_TRUE(Dispatcher::dispatchMessageObject("M", new Message));
   ASSERT_EQ(listener.messageIds.size(), 1u);
   SimObjectId borrowed = listener.messageIds[0];
   EXPECT_EQ(borrowed, SimObjectId(Sim::MessageObjectIdFirst));
   // The id was only lent: once the delivery is over it no longer finds an object.
   EXPECT_EQ(Sim::findObjectById(borrowed), nullptr);

   // A held message stays.
   Message* kept = new Message;
   kept->addReference();
   EXPECT_TRUE(Dispatcher::dispatchMessageObject("M", kept));
   EXPECT_TRUE(kept->isProperlyAdded());
   // Back to the test's own reference, so the dispatch left none of its own behind.
   EXPECT_EQ(kept->getRefCount(), 1);

   // With every message id taken the message is refused and freed.
   for (SimObjectId id = Sim::MessageObjectIdFirst; id <= Sim::MessageObjectIdLast; ++id)
      if (!Sim::findObjectById(id))
         (new SimObject)->registerObject(id);
   // Drops earlier output, so the text looked for below must come from this dispatch.
   capture.clear();
   EXPECT_FALSE(Dispatcher::dispatchMessageObject("M", new Message));
   EXPECT_TRUE(capture.saw("dispatchMessageObject: Message was not registered and no more object IDs are available for messages"));
   // Still the two earlier deliveries: a refused message never reaches the listener.
   EXPECT_EQ(listener.messageIds.size(), 2u);

   kept->freeReference();
   Dispatcher::unregisterMessageQueue("M");
}
