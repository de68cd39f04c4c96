// netConnectionEvents.cpp -- a connection's event queues: posting, the event section of data packets, resending and ordering.
#include "net/netConnection.h"

#include "core/bitStream.h"
#include "core/freeListPool.h"
#include "net/connectionMessageEvent.h"
#include "net/netEvent.h"

#include <new>

/// One queued or in-flight event.  Ordered events carry their sequence
/// number, others -1.
struct NetConnection::EventNote
{
   // The note holds one counted reference to the event, taken in newNote and dropped in freeNote.
   NetEvent* event;
   S32 seqCount;
   // A note sits in one list at a time: a send queue, a packet's eventList, the acknowledged list
   // or the receive list. Moving it rewrites this link.
   EventNote* nextEvent;
};

namespace
{
   // Notes of every connection come from one pool, so steady traffic
   // allocates nothing.
   FreeListPool<sizeof(NetConnection::EventNote)>& notePool()
   {
      static FreeListPool<sizeof(NetConnection::EventNote)> pool;
      return pool;
   }

   NetConnection::EventNote* newNote(NetEvent* event, S32 seq)
   {
      event->incRef();
      return new (notePool().alloc()) NetConnection::EventNote{ event, seq, nullptr };
   }

   void freeNote(NetConnection::EventNote* note)
   {
      // The reference goes first, as the event pointer is read from the note. EventNote has no
      // destructor that would drop it.
      note->event->decRef();
      notePool().free(note);
   }

   /// Inserts a note into a list sorted by sequence number, behind every
   /// note with a smaller number.  A note whose number is already there is
   /// refused (false).
   bool insertBySequence(NetConnection::EventNote*& head, NetConnection::EventNote* note)
   {
      // Walking the address of each link lets an empty list, the front and the end share one
      // insertion path. A refused note is not linked and still belongs to the caller, who has to
      // free it.
      NetConnection::EventNote** walk = &head;
      while (*walk && (*walk)->seqCount < note->seqCount)
         walk = &(*walk)->nextEvent;
      if (*walk && (*walk)->seqCount == note->seqCount)
         return false;
      note->nextEvent = *walk;
      *walk = note;
      return true;
   }

   void append(NetConnection::EventNote*& head, NetConnection::EventNote*& tail, NetConnection::EventNote* note)
   {
      note->nextEvent = nullptr;
      if (tail)
         tail->nextEvent = note;
      else
         head = note;
      tail = note;
   }

   // The list must not be empty. The returned note keeps its old nextEvent until append or
   // insertBySequence sets it anew.
   NetConnection::EventNote* popFront(NetConnection::EventNote*& head, NetConnection::EventNote*& tail)
   {
      NetConnection::EventNote* note = head;
      head = note->nextEvent;
      if (!head)
         tail = nullptr;
      return note;
   }
}

bool NetConnection::postNetEvent(NetEvent* event)
{
   if (!mEventsEnabled)
   {
      event->incRef();
      event->decRef();   // gone unless someone else holds it
      return false;
   }
   // Ordered numbers are given out at posting, so the peer runs these events in posting order
   // whichever packets carry them.
   if (event->mGuaranteeType == NetEvent::GuaranteedOrdered)
      append(mOrderedSendHead, mOrderedSendTail, newNote(event, mNextSendEventSeq++));
   else
      append(mUnorderedSendHead, mUnorderedSendTail, newNote(event, -1));
   return true;
}

void NetConnection::postConnectionMessage(U32 type, U32 sequence, U32 count)
{
   postNetEvent(new ConnectionMessageEvent(type, sequence, count));
}

// Moves notes from the send queues into one packet list, which ends up on the notify. From there
// eventPacketDelivered or eventPacketLost settles them.
void NetConnection::writePacketEvents(BitStream* stream, PacketNotify* notify)
{
   // Room is left until the position passes the packet size; the last event
   // may run past it, up to the stream's own write limit.
   const S32 room = S32(8 * stream->getStreamSize());
   EventNote* packetHead = nullptr;
   EventNote* packetTail = nullptr;

   while (mUnorderedSendHead && stream->getBitPosition() < room)
   {
      EventNote* note = popFront(mUnorderedSendHead, mUnorderedSendTail);
      stream->writeInt(1, 1);
      stream->writeNetClassId(U32(note->event->getClassRep()->getClassId(mNetClassGroup)), NetClassTypeEvent,
                              mNetClassGroup);
      note->event->packData(this, stream);
      append(packetHead, packetTail, note);
   }
   // Written even when no unordered event went out, since the reader switches to the ordered block
   // on this bit.
   stream->writeInt(0, 1);

   // No event has the number -1, so the first ordered event of a packet spells out its number. For
   // 7, 8, 10 the packet holds 7 in full, a set bit for 8, and 10 in full.
   S32 previousSeq = -2;
   // With nothing acknowledged (-1) numbers 0 to 125 may go, and 126 waits until 0 is
   // acknowledged. The window stays under 128, the span that 7 bits can tell apart.
   while (mOrderedSendHead && stream->getBitPosition() < room &&
          mOrderedSendHead->seqCount <= mLastAckedEventSeq + OrderedWindow)
   {
      EventNote* note = popFront(mOrderedSendHead, mOrderedSendTail);
      stream->writeInt(1, 1);
      if (!stream->writeBool(note->seqCount == previousSeq + 1))
         stream->writeInt(note->seqCount, OrderedSequenceBits);
      previousSeq = note->seqCount;
      stream->writeNetClassId(U32(note->event->getClassRep()->getClassId(mNetClassGroup)), NetClassTypeEvent,
                              mNetClassGroup);
      note->event->packData(this, stream);
      append(packetHead, packetTail, note);
   }
   for (EventNote* note = packetHead; note; note = note->nextEvent)
      note->event->notifySent(this);
   notify->eventList = packetHead;
   stream->writeInt(0, 1);
}

// Unordered events run as soon as they are read. Ordered ones are only queued here, and those that
// are due run after the whole section has been read.
void NetConnection::readPacketEvents(BitStream* stream)
{
   bool unorderedBlock = true;
   S32 previousSeq = -2;
   while (!isDeleted())
   {
      const bool more = stream->readBool();
      if (stream->hasError())
         break;   // the reader reports the truncated packet
      if (unorderedBlock && !more)
      {
         unorderedBlock = false;
         continue;
      }
      if (!more)
         break;

      S32 seq = -1;
      if (!unorderedBlock)
      {
         // The mask wraps the short number as the sender's 7-bit field does: after 127 comes 0.
         if (stream->readBool())
            seq = (previousSeq + 1) & 0x7F;
         else
            seq = stream->readInt(OrderedSequenceBits);
         previousSeq = seq;
      }

      const S32 classId = stream->readNetClassId(NetClassTypeEvent, mNetClassGroup);
      ConsoleObject* made = classId < 0 ? nullptr : ConsoleObject::createByNetId(mNetClassGroup, NetClassTypeEvent, U32(classId));
      // The cast gives null both for an unknown class id and for an object that is no NetEvent, so
      // one error path serves both.
      NetEvent* event = dynamic_cast<NetEvent*>(made);
      if (!event)
      {
         delete made;
         setLastError("Invalid packet.");
         break;
      }
      const S32 direction = event->getClassRep()->getNetEventDir();
      // A server-to-client event is accepted only on the side that connected to a server, and a
      // client-to-server event only on the other side. Any other direction value passes on both.
      if ((direction == NetEvent::DirServerToClient && !isConnectionToServer()) ||
          (direction == NetEvent::DirClientToServer && isConnectionToServer()))
      {
         delete event;
         setLastError("Invalid Packet.");
         break;
      }

      event->mSourceId = S32(getId());
      event->unpackData(this, stream);
      // An error already set by unpackData is more specific, so it is kept.
      if (stream->hasError() && !mLastError[0])
         setLastError("Invalid packet.");
      if (mLastError[0])
      {
         delete event;
         break;
      }

      if (unorderedBlock)
      {
         // Holds the event through process, so that a reference taken and dropped inside it cannot
         // destroy the event while it runs.
         event->incRef();
         event->process(this);
         event->decRef();
         if (mLastError[0])
            break;
         continue;
      }

      // Widen the 7-bit number against the next one due.
      S32 full = seq | (mNextRecvEventSeq & ~0x7F);
      // With 130 due, a received 5 becomes 133. With 126 due, a received 1 first gives 1, which
      // lies behind, so 128 is added and it becomes 129.
      if (full < mNextRecvEventSeq)
         full += 0x80;
      EventNote* note = newNote(event, full);
      if (!insertBySequence(mOrderedReceiveList, note))
         freeNote(note);   // a number already waiting: a repeat, never processed twice
   }

   // Runs the unbroken sequence from the number due. With 4 due and 5 and 6 waiting nothing runs;
   // once 4 arrives all three do. An error or the deletion of the connection stops the loop
   // between events.
   while (!mLastError[0] && !isDeleted() && mOrderedReceiveList && mOrderedReceiveList->seqCount == mNextRecvEventSeq)
   {
      // The counter and the list are updated before process runs, so code called from there,
      // clearEventQueues included, no longer finds this note in the list.
      mNextRecvEventSeq++;
      EventNote* note = mOrderedReceiveList;
      mOrderedReceiveList = note->nextEvent;
      note->event->process(this);
      freeNote(note);
   }
}

void NetConnection::eventPacketDelivered(PacketNotify* notify)
{
   EventNote* note = notify->eventList;
   notify->eventList = nullptr;
   while (note)
   {
      // Saved first, because insertBySequence relinks the note and freeNote releases it.
      EventNote* next = note->nextEvent;
      if (note->seqCount == -1)
      {
         note->event->notifyDelivered(this, true);
         freeNote(note);
      }
      else if (!insertBySequence(mAckedOrderedList, note))
         freeNote(note);
      note = next;
   }
   // Ordered events are reported as delivered strictly by number. If 5 is acknowledged while 3 is
   // the last settled one, it waits here until 4 is in, then both are reported. Each step also
   // moves the send window on.
   while (mAckedOrderedList && mAckedOrderedList->seqCount == mLastAckedEventSeq + 1)
   {
      mLastAckedEventSeq++;
      EventNote* done = mAckedOrderedList;
      mAckedOrderedList = done->nextEvent;
      done->event->notifyDelivered(this, true);
      freeNote(done);
   }
}

// Returns the events of a lost packet to the send queues, or gives them up, according to their
// guarantee type.
void NetConnection::eventPacketLost(PacketNotify* notify)
{
   EventNote* note = notify->eventList;
   notify->eventList = nullptr;
   EventNote** guaranteedSlot = &mUnorderedSendHead;   // keeps the packet's own order
   while (note)
   {
      EventNote* next = note->nextEvent;
      switch (note->event->mGuaranteeType)
      {
      case NetEvent::GuaranteedOrdered:
         // The event keeps its number, so it goes back ahead of later ones. The tail moves only
         // when the note landed at the end.
         if (!insertBySequence(mOrderedSendHead, note))
            freeNote(note);
         else if (!note->nextEvent)
            mOrderedSendTail = note;
         break;
      case NetEvent::Guaranteed:
         // Ahead of everything posted later.
         note->nextEvent = *guaranteedSlot;
         *guaranteedSlot = note;
         // The next guaranteed event of this packet goes behind this one: losing A and B with C
         // queued gives A, B, C.
         guaranteedSlot = &note->nextEvent;
         if (!note->nextEvent)
            mUnorderedSendTail = note;
         break;
      default:
         // An event without a guarantee is not sent again; it learns of the loss and is released.
         note->event->notifyDelivered(this, false);
         freeNote(note);
         break;
      }
      note = next;
   }
}

// Empties the four lists kept on the connection. Notes hanging on a PacketNotify are not in them
// and are settled through the packet's fate.
void NetConnection::clearEventQueues()
{
   for (EventNote** list : { &mAckedOrderedList, &mUnorderedSendHead, &mOrderedSendHead })
   {
      while (*list)
      {
         EventNote* note = *list;
         *list = note->nextEvent;
         // True is passed whether or not the event was ever sent, so this call is no proof that
         // the peer received it.
         note->event->notifyDelivered(this, true);
         freeNote(note);
      }
   }
   mUnorderedSendTail = mOrderedSendTail = nullptr;
   // Received events still waiting for a predecessor never run.
   while (mOrderedReceiveList)
   {
      EventNote* note = mOrderedReceiveList;
      mOrderedReceiveList = note->nextEvent;
      freeNote(note);
   }
}
