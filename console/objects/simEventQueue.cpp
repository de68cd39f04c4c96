// simEventQueue.cpp -- the Sim manager's pending events: a 4-ary heap on (time, posting order) and two intrusive hash tables.
#include "console/objects/simEventQueue.h"

#include "console/objects/simEvent.h"

#include <algorithm>
#include <cstdint>

// Keeps each pending event in a heap ordered by firing time and in two hash tables, chained
// through the events themselves, that find it by sequence number and by destination object. Every
// move in the heap updates the event's queueSlot, through which the tables' events lead back to
// their heap entries. Adding and removing have to change heap and tables together. Removing many
// takes the events out first and only then deletes them, earliest first.
SimEventQueue::~SimEventQueue()
{
   clear();
}

// ---- Heap -----------------------------------------------------------------------------
// Four children a node: half the levels of a binary heap, and the children
// of a node share a cache line or two.  Every level moved writes the moved
// event's slot, a likely cache miss, so fewer levels matter most.

namespace
{
   constexpr U32 kHeapArity = 4;
   // Node 1 has the children 5 to 8, and (8 - 1) / 4 leads back to 1. The root has no parent:
   // index 0 would wrap around.
   U32 heapParent(U32 index) { return (index - 1) / kHeapArity; }
   U32 heapFirstChild(U32 index) { return kHeapArity * index + 1; }
}

void SimEventQueue::place(const Slot& slot, U32 index)
{
   mHeap[index] = slot;
   slot.event->queueSlot = index;
}

void SimEventQueue::siftUp(U32 index)
{
   // The moving slot is held aside while later-firing parents drop into the gap, so each level
   // costs one write instead of a swap.
   Slot moving = mHeap[index];
   while (index > 0)
   {
      U32 parent = heapParent(index);
      if (!moving.firesBefore(mHeap[parent]))
         break;
      place(mHeap[parent], index);
      index = parent;
   }
   // Needed even when nothing moved: for a newly pushed event this is what sets queueSlot.
   place(moving, index);
}

void SimEventQueue::siftDown(U32 index)
{
   Slot moving = mHeap[index];
   U32 count = size();
   for (;;)
   {
      U32 first = heapFirstChild(index);
      if (first >= count)
         break;
      // The last parent may have fewer than four children.
      U32 end = first + kHeapArity < count ? first + kHeapArity : count;
      U32 child = first;
      // The earliest child has to be the one that rises, or it would end up below a later sibling.
      for (U32 other = first + 1; other < end; ++other)
         if (mHeap[other].firesBefore(mHeap[child]))
            child = other;
      if (!mHeap[child].firesBefore(moving))
         break;
      place(mHeap[child], index);
      index = child;
   }
   place(moving, index);
}

bool SimEventQueue::firesBefore(const SimEvent* a, const SimEvent* b) const
{
   return mHeap[a->queueSlot].firesBefore(mHeap[b->queueSlot]);
}

void SimEventQueue::push(SimEvent* event)
{
   // Done before the event enters the heap, because growing links every event found there and this
   // one would be linked twice. The 65th pending event takes the tables from 64 to 128 buckets.
   if (size() >= mBySequence.size())
      growTables();
   mHeap.push_back(Slot{event->time, mNextOrder++, event});
   siftUp(size() - 1);
   link(event);
}

void SimEventQueue::remove(SimEvent* event)
{
   // The event must be queued. It is only taken out, not deleted, so the caller owns it
   // afterwards.
   unlink(event);
   U32 index = event->queueSlot;
   U32 last = size() - 1;
   if (index != last)
   {
      place(mHeap[last], index);
      mHeap.pop_back();
      // The moved slot may belong above or below its new place.
      if (index > 0 && mHeap[index].firesBefore(mHeap[heapParent(index)]))
         siftUp(index);
      else
         siftDown(index);
   }
   else
      mHeap.pop_back();
}

// ---- Tables ---------------------------------------------------------------------------

U32 SimEventQueue::sequenceBucket(U32 sequence) const
{
   // Numbers are handed out in a row, so the low bits spread them evenly.
   return sequence & mBucketMask;
}

U32 SimEventQueue::objectBucket(const SimObject* object) const
{
   // The shift keeps just the top bits of the product: with 64 buckets it is 58, leaving 6 bits, 0
   // to 63.
   return U32((U64(reinterpret_cast<uintptr_t>(object)) * 0x9E3779B97F4A7C15ull) >> mBucketShift);
}

void SimEventQueue::link(SimEvent* event)
{
   SimEvent*& sequenceHead = mBySequence[sequenceBucket(event->sequenceCount)];
   event->nextInSequenceChain = sequenceHead;
   sequenceHead = event;

   SimEvent*& objectHead = mByObject[objectBucket(event->destObject)];
   event->prevInObjectChain = nullptr;
   event->nextInObjectChain = objectHead;
   if (objectHead)
      objectHead->prevInObjectChain = event;
   objectHead = event;
}

void SimEventQueue::unlink(SimEvent* event)
{
   SimEvent** walk = &mBySequence[sequenceBucket(event->sequenceCount)];
   // This chain has no back links, so the predecessor is searched for; the walk relies on the
   // event being in it. The object chain is linked both ways and needs no search.
   while (*walk != event)
      walk = &(*walk)->nextInSequenceChain;
   *walk = event->nextInSequenceChain;

   if (event->prevInObjectChain)
      event->prevInObjectChain->nextInObjectChain = event->nextInObjectChain;
   else
      mByObject[objectBucket(event->destObject)] = event->nextInObjectChain;
   if (event->nextInObjectChain)
      event->nextInObjectChain->prevInObjectChain = event->prevInObjectChain;
}

void SimEventQueue::growTables()
{
   U32 buckets = mBySequence.empty() ? 64 : U32(mBySequence.size()) * 2;
   mBucketMask = buckets - 1;
   mBucketShift = 64;
   // One step less for each halving: 64 buckets take six, giving 64 - 6 = 58.
   for (U32 n = buckets; n > 1; n /= 2)
      mBucketShift--;
   mBySequence.assign(buckets, nullptr);
   mByObject.assign(buckets, nullptr);
   // Linking overwrites all the chain fields, so the old chains need no undoing.
   for (const Slot& slot : mHeap)
      link(slot.event);
}

SimEvent* SimEventQueue::find(U32 sequence) const
{
   if (mBySequence.empty())
      return nullptr;
   SimEvent* found = nullptr;
   // Chain order says nothing about firing order, so among events with the same number the
   // earliest is picked by comparison.
   for (SimEvent* walk = mBySequence[sequenceBucket(sequence)]; walk; walk = walk->nextInSequenceChain)
      if (walk->sequenceCount == sequence && (!found || firesBefore(walk, found)))
         found = walk;
   return found;
}

// ---- Removing many --------------------------------------------------------------------

void SimEventQueue::cancelObject(SimObject* object)
{
   if (mByObject.empty())
      return;
   std::vector<Slot> doomed;
   // Other objects can share the bucket, hence the test. The slots are copied because their order
   // is still needed for sorting once they have left the heap.
   for (SimEvent* walk = mByObject[objectBucket(object)]; walk; walk = walk->nextInObjectChain)
      if (walk->destObject == object)
         doomed.push_back(mHeap[walk->queueSlot]);
   if (doomed.empty())
      return;
   // All out before any destructor runs: a destructor may post or cancel.
   for (const Slot& slot : doomed)
      remove(slot.event);
   deleteInFiringOrder(doomed);
}

void SimEventQueue::clear()
{
   std::vector<Slot> doomed;
   // The heap is emptied before any event is deleted, so a destructor that calls back finds no
   // event about to go.
   doomed.swap(mHeap);
   std::fill(mBySequence.begin(), mBySequence.end(), nullptr);
   std::fill(mByObject.begin(), mByObject.end(), nullptr);
   deleteInFiringOrder(doomed);
}

void SimEventQueue::deleteInFiringOrder(std::vector<Slot>& doomed)
{
   // Sorts by the copied slots, since queueSlot no longer refers to a valid heap entry here.
   std::sort(doomed.begin(), doomed.end(), [](const Slot& a, const Slot& b) { return a.firesBefore(b); });
   for (const Slot& slot : doomed)
      delete slot.event;
}
