// simSetTest.cpp -- sets and groups: membership, ownership, ordering, cycles, walks, and deletion during walks.
#include "console/objects/simSet.h"
#include "simTestFixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace
{
   /// Journals group moves and removal; may delete another object from its onRemove.
   class SimJournalObject : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(SimJournalObject);
      void onGroupAdd() override { simTestJournal().push_back("groupAdd " + std::to_string(getId())); }
      void onGroupRemove() override { simTestJournal().push_back("groupRemove " + std::to_string(getId())); }
      void onRemove() override
      {
         simTestJournal().push_back("remove " + std::to_string(getId()));
         if (victim)
         {
            SimObject* v = victim;
            victim = nullptr;
            v->deleteObject();
         }
         Parent::onRemove();
      }
      SimObject* victim = nullptr;
   };
   IMPLEMENT_CONOBJECT(SimJournalObject);

   template <class T>
   T* make(SimGroup* group = nullptr, const char* name = nullptr)
   {
      T* object = new T;
      object->registerObjectWithName(name);
      (group ? group : Sim::getRootGroup())->addObject(object);
      return object;
   }

   std::vector<SimObjectId> ids(SimSet* set)
   {
      std::vector<SimObjectId> out;
      for (SimObject* member : set->objects())
         out.push_back(member->getId());
      return out;
   }
}

TEST_F(SimTest, SetsWatchMembersAndKeepOrder)
{
   SimSet* set = make<SimSet>();
   SimObject* a = make<SimObject>();
   SimObject* b = make<SimObject>();
   SimObject* c = make<SimObject>();
   set->addObject(a);
   set->addObject(b);
   set->addObject(a);   // once only
   set->addObject(c);
   EXPECT_EQ(ids(set), (std::vector<SimObjectId>{a->getId(), b->getId(), c->getId()}));

   EXPECT_TRUE(set->reorderChild(c, a));   // before a
   EXPECT_EQ(ids(set), (std::vector<SimObjectId>{c->getId(), a->getId(), b->getId()}));
   EXPECT_TRUE(set->reorderChild(c, nullptr));   // to the end
   EXPECT_TRUE(set->reorderChild(c, nullptr));   // already last
   EXPECT_FALSE(set->reorderChild(a, Sim::getRootGroup()));   // target no member: nothing moves
   EXPECT_EQ(ids(set), (std::vector<SimObjectId>{a->getId(), b->getId(), c->getId()}));
   set->pushObject(a);
   EXPECT_EQ(set->last(), a);
   set->popObject();
   EXPECT_EQ(set->size(), 2u);

   // A deleted member leaves every set; a set never deletes its members.
   SimSet* other = make<SimSet>();
   other->addObject(b);
   b->deleteObject();
   EXPECT_EQ(set->size(), 1u);
   EXPECT_EQ(other->size(), 0u);
   SimObjectId cId = c->getId();
   set->deleteObject();
   EXPECT_EQ(Sim::findObjectById(cId), c);

   // Script methods and their messages.
   SimSet* scripted = make<SimSet>(nullptr, "ScriptedSet");
   capture.clear();
   eval("ScriptedSet.add(RootGroup, NoSuchThing); $n = ScriptedSet.getCount(); $bad = ScriptedSet.getObject(-1);"
        "ScriptedSet.remove(GuiGroup); $member = ScriptedSet.isMember(RootGroup);");
   EXPECT_TRUE(capture.saw("Set::add: Object \"NoSuchThing\" doesn't exist"));
   EXPECT_TRUE(capture.saw("Set::getObject index out of range."));
   EXPECT_TRUE(capture.saw("Set::remove: Object \"GuiGroup\" does not exist in set"));
   EXPECT_STREQ(Con::getVariable("$n"), "1");
   EXPECT_STREQ(Con::getVariable("$bad"), "-1");
   EXPECT_STREQ(Con::getVariable("$member"), "1");
   capture.clear();
   scripted->listObjects();
   EXPECT_TRUE(capture.saw("   -1,\"RootGroup\": SimGroup (g)"));
}

TEST_F(SimTest, GroupsOwnTheirMembers)
{
   SimGroup* groupA = make<SimGroup>(nullptr, "GroupA");
   SimGroup* groupB = make<SimGroup>(nullptr, "GroupB");
   SimJournalObject* member = make<SimJournalObject>(groupA, "Member");
   EXPECT_EQ(Sim::findObject("GroupA/Member"), member);

   simTestJournal().clear();
   groupB->addObject(member);   // moves: leaves A first
   std::string id = std::to_string(member->getId());
   EXPECT_EQ(simTestJournal(), (std::vector<std::string>{"groupRemove " + id, "groupAdd " + id}));
   EXPECT_EQ(Sim::findObject("GroupA/Member"), nullptr);
   EXPECT_EQ(Sim::findObject("GroupB/Member"), member);
   EXPECT_TRUE(member->isChildOfGroup(Sim::getRootGroup()));
   EXPECT_FALSE(member->isChildOfGroup(groupA));

   // clear takes members out without deleting them.
   groupB->clear();
   EXPECT_EQ(member->getGroup(), nullptr);
   EXPECT_TRUE(member->isProperlyAdded());
   groupA->addObject(member);

   // Adding a group to itself or below itself is refused: no cycle.
   SimGroup* inner = make<SimGroup>(groupA, "Inner");
   capture.clear();
   groupA->addObject(groupA);
   inner->addObject(groupA);
   EXPECT_TRUE(capture.saw("SimGroup::addObject - (" + std::to_string(groupA->getId()) + ") can't add self!"));
   EXPECT_EQ(groupA->getGroup(), Sim::getRootGroup());
   EXPECT_EQ(inner->size(), 0u);

   // Deleting a group unregisters the members, highest id first, then frees them.
   SimJournalObject* second = make<SimJournalObject>(groupA);
   simTestJournal().clear();
   SimObjectId memberId = member->getId(), secondId = second->getId();
   groupA->deleteObject();
   EXPECT_EQ(simTestJournal(), (std::vector<std::string>{"groupRemove " + std::to_string(secondId),
                                                         "remove " + std::to_string(secondId),
                                                         "groupRemove " + std::to_string(memberId),
                                                         "remove " + std::to_string(memberId)}));
   EXPECT_EQ(Sim::findObjectById(memberId), nullptr);
   EXPECT_EQ(Sim::findObject("Inner"), nullptr);
}

TEST_F(SimTest, MembersDeletingEachOtherWhileTheirGroupGoes)
{
   // Each member's onRemove deletes a sibling that the group has not reached
   // yet, or one it already unregistered.
   SimGroup* group = make<SimGroup>();
   SimJournalObject* low = make<SimJournalObject>(group);
   SimJournalObject* middle = make<SimJournalObject>(group);
   SimJournalObject* high = make<SimJournalObject>(group);
   SimSet* watcher = make<SimSet>();
   watcher->addObject(low);
   watcher->addObject(middle);
   high->victim = low;     // not reached yet
   middle->victim = high;  // already unregistered
   simTestJournal().clear();
   group->deleteObject();
   U32 removals = 0;
   for (const std::string& entry : simTestJournal())
      removals += entry.compare(0, 7, "remove ") == 0;
   EXPECT_EQ(removals, 3u);   // each removed once
   EXPECT_EQ(watcher->size(), 0u);
}

TEST_F(SimTest, WalksEndOnSetCycles)
{
   SimGroup* group = make<SimGroup>();
   SimSet* setA = make<SimSet>(group, "CycleA");
   SimSet* setB = make<SimSet>(group, "CycleB");
   SimObject* leaf = make<SimObject>(group);
   leaf->setInternalName("leaf");
   setA->addObject(setB);
   setB->addObject(setA);   // sets may hold each other
   setB->addObject(setB);   // and themselves
   setB->addObject(leaf);

   U32 visited = 0;
   SimSetTreeIterator walk(setA);
   for (SimObject* object = walk.current(); object; object = walk.next())
      ASSERT_LT(++visited, 100u);
   EXPECT_EQ(visited, 4u);   // B, A, B (held by itself), leaf
   EXPECT_EQ(setA->findObjectByInternalName(st("leaf"), true), leaf);
   EXPECT_EQ(setA->findObjectByInternalName(st("nothing"), true), nullptr);
}

// Long lists keep the order the operations give, wherever members leave
// (front, back, middle) and however they move, in sets and in groups.
TEST_F(SimTest, LongListsKeepOrderThroughRemovalsAndMoves)
{
   std::mt19937 random(5);
   SimSet* set = make<SimSet>();
   SimGroup* group = make<SimGroup>();
   std::vector<SimObjectId> setModel;
   std::vector<SimObjectId> groupModel;
   auto pick = [&](const std::vector<SimObjectId>& model) -> SimObject* {
      if (model.empty())
         return nullptr;
      U32 r = random() % 4;
      U32 at = r == 0 ? 0 : r == 1 ? U32(model.size()) - 1 : U32(random() % model.size());
      return Sim::findObjectById(model[at]);
   };
   auto drop = [](std::vector<SimObjectId>& model, SimObject* object) {
      model.erase(std::find(model.begin(), model.end(), object->getId()));
   };
   for (U32 step = 0; step < 4000; ++step)
   {
      U32 op = random() % 8;
      if (op < 3 || setModel.size() < 20)
      {
         SimObject* object = make<SimObject>(group);
         groupModel.push_back(object->getId());
         set->addObject(object);
         setModel.push_back(object->getId());
      }
      else if (op == 3)
      {
         SimObject* object = pick(setModel);
         set->removeObject(object);   // stays in the group
         drop(setModel, object);
      }
      else if (op == 4)
      {
         SimObject* object = pick(groupModel);
         if (std::find(setModel.begin(), setModel.end(), object->getId()) != setModel.end())
            drop(setModel, object);
         drop(groupModel, object);
         object->deleteObject();   // leaves both
      }
      else if (op == 5)
      {
         SimObject* object = pick(setModel);
         set->pushObject(object);   // to the end
         drop(setModel, object);
         setModel.push_back(object->getId());
      }
      else if (op == 6)
      {
         SimObject* object = pick(groupModel);
         group->pushObject(object);
         drop(groupModel, object);
         groupModel.push_back(object->getId());
      }
      else
      {
         SimObject* object = pick(setModel);
         SimObject* target = pick(setModel);
         set->reorderChild(object, target);   // just before target
         if (object != target)
         {
            drop(setModel, object);
            auto at = std::find(setModel.begin(), setModel.end(), target->getId());
            setModel.insert(at, object->getId());
         }
      }
      if (step % 97 == 0 || step > 3990)
      {
         ASSERT_EQ(ids(set), setModel) << step;
         ASSERT_EQ(ids(group), groupModel) << step;
         for (U32 i = 0; i < setModel.size(); i += 13)
            ASSERT_EQ(set->objectAt(S32(i))->getId(), setModel[i]);
      }
   }
   EXPECT_FALSE(set->isMember(group));
   EXPECT_TRUE(group->isMember(Sim::findObjectById(groupModel[0])));
   EXPECT_TRUE(set->isMember(Sim::findObjectById(setModel.back())));
   while (!setModel.empty())   // empties from the front, as a script loop over getObject(0) would
   {
      set->removeObject(set->first());
      setModel.erase(setModel.begin());
      ASSERT_EQ(set->size(), setModel.size());
   }
   EXPECT_EQ(ids(group), groupModel);
}

// Runs of removals in list order (the next member to leave sits where the
// last one left), against the order and against other sets holding the same
// members: from the front, a run from the middle, from the back, and every
// other member.
TEST_F(SimTest, RunsOfRemovalsKeepTheRestInOrder)
{
   struct Run
   {
      const char* name;
      U32 first;
      U32 count;
      S32 step;
   };
   const Run runs[] = {
      {"front", 0, 12, 1}, {"middle", 20, 10, 1}, {"back", 39, 8, -1}, {"every other", 1, 15, 2},
   };
   for (const Run& run : runs)
   {
      SimGroup* group = make<SimGroup>();
      SimSet* other = make<SimSet>();
      std::vector<SimObject*> members;
      for (U32 i = 0; i < 40; ++i)
      {
         members.push_back(make<SimObject>(group));
         other->addObject(members.back());
      }
      // The other set lists them backwards, so its removals fall elsewhere.
      for (auto member = members.rbegin(); member != members.rend(); ++member)
         other->pushObject(*member);
      std::vector<SimObjectId> model = ids(group);
      std::vector<SimObjectId> otherModel = ids(other);
      for (U32 k = 0; k < run.count; ++k)
      {
         SimObject* leaving = members[U32(S32(run.first) + S32(k) * run.step)];
         SimObjectId id = leaving->getId();
         model.erase(std::find(model.begin(), model.end(), id));
         otherModel.erase(std::find(otherModel.begin(), otherModel.end(), id));
         leaving->deleteObject();
         ASSERT_EQ(ids(group), model) << run.name << " " << k;
         ASSERT_EQ(ids(other), otherModel) << run.name << " " << k;
      }
      group->deleteObject();
      other->deleteObject();
   }
}

TEST_F(SimTest, SetLockIsRecursiveAndHoldsOffOtherThreads)
{
   SimSet* set = make<SimSet>();
   SimObject* a = make<SimObject>();
   SimObject* b = make<SimObject>();
   SimSetLock& lock = set->getLock();
   lock.lock();
   lock.lock();
   set->addObject(a);   // its own operation takes the lock a third time
   EXPECT_EQ(set->size(), 1u);

   std::atomic<bool> added{false};
   std::thread other([&] {
      lock.unlock();   // not its holder: nothing happens
      set->addObject(b);
      added = true;
   });
   lock.unlock();
   std::this_thread::sleep_for(std::chrono::milliseconds(50));
   EXPECT_FALSE(added);   // still held once
   EXPECT_EQ(set->size(), 1u);
   lock.unlock();
   other.join();
   EXPECT_TRUE(added);
   EXPECT_EQ(ids(set), (std::vector<SimObjectId>{a->getId(), b->getId()}));
   lock.unlock();   // free already: nothing happens
   set->removeObject(a);
   EXPECT_EQ(ids(set), (std::vector<SimObjectId>{b->getId()}));
}
