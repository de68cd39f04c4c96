// simEventQueue.h -- the Sim manager's pending events, in firing order and found by sequence number and by object.
#pragma once

#include "platform/types.h"

#include <vector>

class SimEvent;
class SimObject;

/// The pending events, owned while queued.  Firing order is (time, posting
/// order): the earliest time first (unsigned comparison), equal times in the
/// order they were pushed.  Push, remove and the first event cost O(log n);
/// finding by sequence number and cancelling an object's k events cost
/// O(1) and O(k log n) on average.  Not locked: the Sim manager holds its
/// queue lock around every call.
///
/// Invariants: `mHeap` is a 4-ary min-heap on (time, order) and
/// `mHeap[i].event->queueSlot == i`; every queued event is in exactly one
/// chain of each table; both tables have a power-of-two bucket count of at
/// least the number of events (they grow together).
class SimEventQueue
{
public:
   SimEventQueue() = default;
   ~SimEventQueue();
   SimEventQueue(const SimEventQueue&) = delete;
   SimEventQueue& operator=(const SimEventQueue&) = delete;

   /// Queues the event after every queued event of an earlier or equal
   /// time.  Its time, sequence number and destination object are set.
   void push(SimEvent* event);
   /// The event that fires first; null when the queue is empty.
   SimEvent* front() const { return mHeap.empty() ? nullptr : mHeap[0].event; }
   /// Takes a queued event out; the caller owns it afterwards.
   void remove(SimEvent* event);
   /// The queued event with that sequence number (of several, after the
   /// number wrapped, the one that fires first); null when none.
   SimEvent* find(U32 sequence) const;
   /// Takes every event of the object out and deletes them, in firing order.
   void cancelObject(SimObject* object);
   /// Deletes every queued event, in firing order.
   void clear();
   U32 size() const { return U32(mHeap.size()); }

private:
   struct Slot
   {
      U32 time;
      U64 order;   ///< posting order, never wraps
      SimEvent* event;
      bool firesBefore(const Slot& other) const { return time != other.time ? time < other.time : order < other.order; }
   };

   void siftUp(U32 index);
   void siftDown(U32 index);
   void place(const Slot& slot, U32 index);
   bool firesBefore(const SimEvent* a, const SimEvent* b) const;

   U32 sequenceBucket(U32 sequence) const;
   U32 objectBucket(const SimObject* object) const;
   void link(SimEvent* event);
   void unlink(SimEvent* event);
   void growTables();
   /// Deletes events already taken out, in the order they would have fired.
   static void deleteInFiringOrder(std::vector<Slot>& doomed);

   std::vector<Slot> mHeap;
   U64 mNextOrder = 0;
   std::vector<SimEvent*> mBySequence;   ///< chained through SimEvent::nextInSequenceChain
   std::vector<SimEvent*> mByObject;     ///< chained both ways through SimEvent::prev/nextInObjectChain
   U32 mBucketMask = 0;
   U32 mBucketShift = 64;
};
