// netConnectionGhosts.cpp -- ghosting: scope, the ghost section of data packets, loss recovery and ghost-always rounds.
#include "net/netConnection.h"

#include "console/console.h"
#include "console/consoleCalls.h"
#include "console/objects/simGroup.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "core/freeListPool.h"
#include "core/resourceManager.h"
#include "net/connectionMessageEvent.h"
#include "net/ghostAlwaysObjectEvent.h"
#include "net/ghostInfo.h"
#include "net/netObject.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstdio>
#include <new>

// Counts every ghost entry read from packets, deletes included.
S32 NetConnection::smGhostUpdates = 0;
// True only while loadNextGhostAlwaysObject registers an object with hadNewFiles set; it is put
// back to false right after.
bool NetConnection::smFilesWereDownloaded = false;

/// Ghost section of a data packet (after the events; only a source writes
/// one and only a target reads one):
///
///   | bits   | field                                                      |
///   |--------|------------------------------------------------------------|
///   | 1      | ghosting; 0 ends the section                               |
///   | 4      | idBits - 3: idBits = max(3, bit length of the top index)   |
///   | then per ghost:                                                    |
///   | 1      | 1 (another ghost follows)                                  |
///   | idBits | ghost index                                                |
///   | 1      | delete                                                     |
///   | ...    | not deleted: class id when the client lacks the ghost,     |
///   |        | then the object's writeGhostUpdate for the mask sent       |
///   | 1      | 0 ends the list                                            |
///
/// A target has 4096 slots: an index of 4096 or more (the width field
/// allows 18 bits) makes the packet invalid.

namespace
{
   // Built on first use. It hands out raw memory, into which writePacketGhosts constructs its
   // GhostRef records.
   FreeListPool<sizeof(GhostRef)>& refPool()
   {
      static FreeListPool<sizeof(GhostRef)> pool(256);
      return pool;
   }

   void freeRef(GhostRef* ref) { refPool().free(ref); }

   // Number of bits needed to hold the value: 0 gives 0, 5 gives 3 and 4095 gives 12.
   U32 bitLength(U32 value)
   {
      U32 bits = 0;
      while (value)
      {
         bits++;
         value >>= 1;
      }
      return bits;
   }

   const CameraScopeQuery& standardQuery()
   {
      static const CameraScopeQuery query;
      return query;
   }
}

//-----------------------------------------------------------------------------
// Set-up and the three partitions

void NetConnection::setGhostFrom(bool on)
{
   // Passing false does not tear anything down, and a second call with true keeps the existing
   // records.
   if (!on || mGhostArray)
      return;
   mGhostRefs = new GhostInfo[MaxGhostCount];
   mGhostArray = new GhostInfo*[MaxGhostCount];
   mGhostLookupTable = new GhostInfo*[GhostLookupTableSize]();
   // Records stay put in mGhostRefs, and index is their fixed number on the wire. mGhostArray
   // holds the changing order, with arrayIndex as the way back from a record to its position.
   for (S32 i = 0; i < MaxGhostCount; i++)
   {
      mGhostRefs[i].index = U32(i);
      mGhostRefs[i].arrayIndex = i;
      mGhostArray[i] = &mGhostRefs[i];
   }
   // Positions below mGhostZeroUpdateIndex hold records with a non-zero updateMask, those from
   // there to mGhostFreeIndex hold records in use with nothing to send, and the rest are free.
   // Both at 0 means all are free.
   mGhostZeroUpdateIndex = mGhostFreeIndex = 0;
}

// An empty mLocalGhosts is how the reading code recognises a connection that is not a ghost
// target.
void NetConnection::setGhostTo(bool on)
{
   if (on && mLocalGhosts.empty())
      mLocalGhosts.resize(MaxGhostCount);
}

void NetConnection::freeGhostStructures()
{
   delete[] mGhostRefs;
   delete[] mGhostArray;
   delete[] mGhostLookupTable;
   mGhostRefs = nullptr;
   mGhostArray = nullptr;
   mGhostLookupTable = nullptr;
}

// Moving a record between partitions swaps it with the element at the
// boundary and moves the boundary by one.
namespace
{
   // Keeps arrayIndex in step with the array. It also works when both positions are the same.
   void swapPositions(GhostInfo** array, S32 a, S32 b)
   {
      GhostInfo* first = array[a];
      GhostInfo* second = array[b];
      array[a] = second;
      array[b] = first;
      second->arrayIndex = a;
      first->arrayIndex = b;
   }
}

// The record must be in the zero partition. With the boundary at 3 and the record at 5, positions
// 5 and 3 are swapped and the boundary becomes 4.
void NetConnection::ghostPushNonZero(GhostInfo* info)
{
   swapPositions(mGhostArray, info->arrayIndex, mGhostZeroUpdateIndex);
   mGhostZeroUpdateIndex++;
}

// The boundary moves first, since the partition's last element sits just below it. With the
// boundary at 4 and the record at 1, it becomes 3 and positions 1 and 3 are swapped.
void NetConnection::ghostPushToZero(GhostInfo* info)
{
   mGhostZeroUpdateIndex--;
   swapPositions(mGhostArray, info->arrayIndex, mGhostZeroUpdateIndex);
}

// The record must already be in the zero partition; taking one straight from the update partition
// would mix up the ranges. freeGhostInfo does both steps in order.
void NetConnection::ghostPushZeroToFree(GhostInfo* info)
{
   mGhostFreeIndex--;
   swapPositions(mGhostArray, info->arrayIndex, mGhostFreeIndex);
}

// The bits must not be 0: on a record with an empty mask that would put it in the update partition
// with nothing to send.
void NetConnection::setGhostUpdateBits(GhostInfo* info, U32 bits)
{
   if (!info->updateMask)
   {
      info->updateMask = bits;
      ghostPushNonZero(info);
   }
   else
      info->updateMask |= bits;
}

GhostInfo* NetConnection::findGhostInfo(NetObject* object) const
{
   if (!mGhostLookupTable)
      return nullptr;
   // Records are chained in buckets chosen by the low bits of the object id, so different ids can
   // share a bucket and the object itself has to be compared.
   for (GhostInfo* walk = mGhostLookupTable[object->getId() & (GhostLookupTableSize - 1)]; walk;
        walk = walk->nextLookupInfo)
      if (walk->obj == object)
         return walk;
   return nullptr;
}

//-----------------------------------------------------------------------------
// Scope

void NetConnection::objectInScope(NetObject* object)
{
   if (!mScoping || !mGhostArray)
      return;
   // Scope-local objects are ghosted only over a local connection.
   if (object->isScopeLocal() && !isLocalConnection())
      return;
   // For an object already tracked, setting the flag is enough to keep it through the scope test
   // in writePacketGhosts.
   if (GhostInfo* info = findGhostInfo(object))
   {
      info->flags |= GhostInfo::InScope;
      return;
   }
   // With all records in use the object is left out without an error.
   if (mGhostFreeIndex == MaxGhostCount)
      return;

   // Taking the first free record makes it the last of the zero partition, from where it can be
   // pushed on. With boundaries 2 and 5, record 5 is taken, the free boundary becomes 6, and
   // positions 5 and 2 are swapped, making the update boundary 3.
   GhostInfo* info = mGhostArray[mGhostFreeIndex++];
   info->obj = object;
   info->lastUpdateChain = nullptr;
   info->updateMask = 0xFFFFFFFF;
   ghostPushNonZero(info);
   info->flags = GhostInfo::InScope | GhostInfo::NotYetGhosted;
   if (object->isScopeAlways())
      info->flags |= GhostInfo::ScopeAlways;
   info->updateSkipCount = 0;
   info->connection = this;

   // The object heads a doubly linked list of the records that refer to it; the new one goes in
   // front.
   info->prevObjectRef = nullptr;
   info->nextObjectRef = object->mFirstObjectRef;
   if (object->mFirstObjectRef)
      object->mFirstObjectRef->prevObjectRef = info;
   object->mFirstObjectRef = info;

   GhostInfo*& bucket = mGhostLookupTable[object->getId() & (GhostLookupTableSize - 1)];
   info->nextLookupInfo = bucket;
   bucket = info;
}

void NetConnection::objectLocalScopeAlways(NetObject* object)
{
   if (!mGhostArray)
      return;
   objectInScope(object);
   // The lookup can still fail here, because objectInScope may have declined the object.
   if (GhostInfo* info = findGhostInfo(object))
      info->flags |= GhostInfo::ScopeLocalAlways;
}

// InScope is left alone, so the ghost is not removed here; a later scope test in writePacketGhosts
// decides.
void NetConnection::objectLocalClearAlways(NetObject* object)
{
   if (GhostInfo* info = findGhostInfo(object))
      info->flags &= ~U32(GhostInfo::ScopeLocalAlways);
}

void NetConnection::setScopeObject(NetObject* object)
{
   mScopeObject = object;
}

// Separates a record from its object and marks the ghost for deletion. The record stays in use,
// since the client still has to be told; freeGhostInfo releases it later.
void NetConnection::detachObject(GhostInfo* info)
{
   info->flags |= GhostInfo::KillGhost;
   // The full mask only gets the record into the update partition so that the delete is sent; no
   // object data is written for it.
   if (!info->updateMask)
   {
      info->updateMask = 0xFFFFFFFF;
      ghostPushNonZero(info);
   }
   NetObject* object = info->obj;
   if (!object)
      return;

   if (info->prevObjectRef)
      info->prevObjectRef->nextObjectRef = info->nextObjectRef;
   else
      object->mFirstObjectRef = info->nextObjectRef;
   if (info->nextObjectRef)
      info->nextObjectRef->prevObjectRef = info->prevObjectRef;
   info->nextObjectRef = info->prevObjectRef = nullptr;

   // The bucket is found through the object's id, so this has to run before obj is cleared.
   for (GhostInfo** walk = &mGhostLookupTable[object->getId() & (GhostLookupTableSize - 1)]; *walk;
        walk = &(*walk)->nextLookupInfo)
   {
      if (*walk == info)
      {
         *walk = info->nextLookupInfo;
         break;
      }
   }
   info->nextLookupInfo = nullptr;
   info->obj = nullptr;
}

// Expects detachObject to have unlinked the record already, or its object and bucket lists would
// keep pointing at a free record. A pending mask is cleared first, as a record reaches the free
// partition only through the zero one.
void NetConnection::freeGhostInfo(GhostInfo* info)
{
   if (info->updateMask)
   {
      info->updateMask = 0;
      ghostPushToZero(info);
   }
   ghostPushZeroToFree(info);
   info->flags = 0;
   info->lastUpdateChain = nullptr;
}

S32 NetConnection::getGhostIndex(NetObject* object)
{
   // Without ghost records of its own, the connection answers with the index the object was given
   // as a ghost.
   if (!mGhostArray)
      return object->getNetIndex();
   GhostInfo* info = findGhostInfo(object);
   // While the creation is still unconfirmed or a delete is under way, the client may not have the
   // ghost, so no index is given out.
   if (!info || (info->flags & (GhostInfo::NotYetGhosted | GhostInfo::Ghosting | GhostInfo::KillGhost |
                                GhostInfo::KillingGhost)))
      return -1;
   return S32(info->index);
}

NetObject* NetConnection::resolveGhost(S32 index) const
{
   if (index < 0 || index >= S32(mLocalGhosts.size()))
      return nullptr;
   return mLocalGhosts[size_t(index)];
}

// Gives the source's object for an index, where resolveGhost gives the target's ghost. The result
// is null for a detached record.
NetObject* NetConnection::resolveGhostParent(S32 index) const
{
   if (!mGhostRefs || index < 0 || index >= MaxGhostCount)
      return nullptr;
   return mGhostRefs[index].obj;
}

//-----------------------------------------------------------------------------
// Writing

void NetConnection::writePacketGhosts(BitStream* stream, PacketNotify* notify)
{
   if (!mGhostArray)
      return;
   if (!stream->writeBool(mGhosting))
      return;

   // Only records with something to send go through the scope test. Their InScope flag is cleared
   // here and must be set again by the scope query below; the two always flags exempt a record.
   for (S32 i = 0; i < mGhostZeroUpdateIndex; i++)
   {
      GhostInfo* info = mGhostArray[i];
      info->updateSkipCount++;
      if (!(info->flags & (GhostInfo::ScopeAlways | GhostInfo::ScopeLocalAlways)))
         info->flags &= ~U32(GhostInfo::InScope);
   }
   if (NetObject* scopeObject = mScopeObject)
      scopeObject->queryScope(this, &standardQuery());

   // Records in this range have a non-zero mask, so detachObject does not reorder the array during
   // the walk.
   for (S32 i = mGhostZeroUpdateIndex - 1; i >= 0; i--)
      if (!(mGhostArray[i]->flags & GhostInfo::InScope))
         detachObject(mGhostArray[i]);

   // Freeing swaps in the partition's last element, already visited when
   // walking down.
   U32 maxIndex = 0;
   for (S32 i = mGhostZeroUpdateIndex - 1; i >= 0; i--)
   {
      GhostInfo* info = mGhostArray[i];
      // The client never heard of this ghost, so the record can be freed without sending a delete.
      if ((info->flags & (GhostInfo::KillGhost | GhostInfo::NotYetGhosted)) ==
          (GhostInfo::KillGhost | GhostInfo::NotYetGhosted))
      {
         freeGhostInfo(info);
         continue;
      }
      // The order of these tests matters: a record being killed has no object any more, so
      // ghostPriority may only be asked in the last branch. Records waiting for the fate of a
      // create or delete get 0 and are skipped when writing.
      if (info->flags & (GhostInfo::Ghosting | GhostInfo::KillingGhost))
         info->priority = 0;
      else if (info->flags & GhostInfo::KillGhost)
         info->priority = 10000;
      else
         info->priority = info->obj->ghostPriority(&standardQuery(), info->updateMask, info->updateSkipCount);
      maxIndex = getMax(maxIndex, info->index);
   }

   // The order is ascending and the write loop starts at the end, so the highest priority goes
   // first when space runs out.
   std::sort(mGhostArray, mGhostArray + mGhostZeroUpdateIndex,
             [](const GhostInfo* a, const GhostInfo* b) { return a->priority < b->priority; });
   // The sort bypasses swapPositions, so the positions have to be written back before any record
   // is moved again.
   for (S32 i = 0; i < mGhostZeroUpdateIndex; i++)
      mGhostArray[i]->arrayIndex = i;

   // A top index of 300 needs 9 bits, so 6 is written and the reader adds 3 again. A top index of
   // 5 gives the minimum of 3 bits, written as 0.
   const S32 idBits = S32(getMax(3u, bitLength(maxIndex)));
   stream->writeInt(idBits - 3, 4);

   const S32 room = S32(8 * stream->getStreamSize());
   GhostRef* packetList = nullptr;
   // Walking down also lets ghostPushToZero swap during the loop: what lands at position i has
   // already been visited.
   for (S32 i = mGhostZeroUpdateIndex - 1; i >= 0 && stream->getBitPosition() < room && !stream->hasError(); i--)
   {
      GhostInfo* info = mGhostArray[i];
      if (info->flags & (GhostInfo::Ghosting | GhostInfo::KillingGhost))
         continue;

      stream->writeInt(1, 1);
      stream->writeInt(S32(info->index), idBits);
      // Each ref is in two lists: the packet's, which settles its fate, and the ghost's update
      // chain, newest first, which tells what later packets carried.
      GhostRef* ref = new (refPool().alloc()) GhostRef{ info->updateMask, 0, info, packetList, info->lastUpdateChain };
      packetList = ref;
      info->lastUpdateChain = ref;

      if (stream->writeBool((info->flags & GhostInfo::KillGhost) != 0))
      {
         // KillGhost turns into KillingGhost until the packet's fate is known: delivery frees the
         // record, loss brings KillGhost back.
         info->flags = (info->flags & ~U32(GhostInfo::KillGhost)) | GhostInfo::KillingGhost;
         ref->ghostInfoFlags = GhostInfo::KillingGhost;
         // The ref keeps the mask from before this line. Being non-zero, it makes ghostPacketLost
         // return the record to the update partition so that the delete is sent again.
         info->updateMask = 0;
         ghostPushToZero(info);
      }
      else
      {
         // The class id is sent only with the creating update; the reader expects it exactly when
         // its slot is empty.
         if (info->flags & GhostInfo::NotYetGhosted)
         {
            stream->writeNetClassId(U32(info->obj->getClassRep()->getClassId(mNetClassGroup)), NetClassTypeObject,
                                    mNetClassGroup);
            info->flags = (info->flags & ~U32(GhostInfo::NotYetGhosted)) | GhostInfo::Ghosting;
            ref->ghostInfoFlags = GhostInfo::Ghosting;
         }
         const U32 unwritten = info->obj->writeGhostUpdate(this, info->updateMask, stream);
         // Only bits really written are charged to this packet. With a mask of 7 and 4 returned as
         // unwritten, the ref records 3, and 4 stays pending in the update partition.
         ref->mask = info->updateMask & ~unwritten;
         info->updateMask = unwritten;
         if (!unwritten)
            ghostPushToZero(info);
      }
      info->updateSkipCount = 0;
   }
   stream->writeInt(0, 1);
   // Hands the refs to the packet's notify, where ghostPacketDelivered or ghostPacketLost picks
   // them up.
   notify->ghostList = packetList;
}

//-----------------------------------------------------------------------------
// Reading

void NetConnection::readPacketGhosts(BitStream* stream)
{
   // No bit is read when there are no slots, matching the writer, which writes none without a
   // ghost array.
   if (mLocalGhosts.empty() || !stream->readBool())
      return;
   const S32 idBits = stream->readInt(4) + 3;
   // The first two tests come before the read, so an error set while an object read its update
   // ends the loop at once.
   while (!isDeleted() && !mLastError[0] && stream->readBool() && !stream->hasError())
   {
      smGhostUpdates++;
      const S32 index = stream->readInt(idBits);
      const bool kill = stream->readBool();
      if (stream->hasError())
         break;
      if (index >= MaxGhostCount)
      {
         setLastError("Invalid packet.");
         break;
      }

      SimObjectPtr<NetObject>& slot = mLocalGhosts[size_t(index)];
      if (kill)
      {
         // A delete for an empty slot is ignored. The slot is emptied before deleteObject, so code
         // run by the deletion no longer finds the ghost there.
         if (NetObject* ghost = slot)
         {
            slot = nullptr;
            mGhostsActive--;
            ghost->deleteObject();
         }
         continue;
      }
      if (NetObject* ghost = slot)
      {
         ghost->readGhostUpdate(this, stream);
         continue;
      }

      const S32 classId = stream->readNetClassId(NetClassTypeObject, mNetClassGroup);
      ConsoleObject* made =
         classId < 0 ? nullptr : ConsoleObject::createByNetId(mNetClassGroup, NetClassTypeObject, U32(classId));
      // The cast yields null both for an unknown class and for one that is not a NetObject; in the
      // second case the object made still has to be deleted.
      NetObject* ghost = dynamic_cast<NetObject*>(made);
      if (!ghost)
      {
         delete made;
         setLastError("Invalid packet.");
         break;
      }
      // Flag and index are set first so that reading the update and registering can already rely
      // on them.
      ghost->setNetFlags(NetObject::IsGhost);
      ghost->setNetIndex(index);
      ghost->readGhostUpdate(this, stream);
      // An object that failed to register is deleted directly, and an error already set is kept in
      // place of the general one.
      if (stream->hasError() || mLastError[0] || !ghost->registerObject())
      {
         delete ghost;
         if (!mLastError[0])
            setLastError("Invalid packet.");
         break;
      }
      // On a local connection the source is reachable directly, and the same index leads to the
      // object being ghosted.
      if (isLocalConnection())
         if (NetConnection* source = mRemoteConnection)
            ghost->setServerObject(source->resolveGhostParent(index));
      addObject(ghost);
      slot = ghost;
      mGhostsActive++;
   }
}

//-----------------------------------------------------------------------------
// Fate of a packet

void NetConnection::ghostPacketDelivered(PacketNotify* notify)
{
   GhostRef* ref = notify->ghostList;
   // With the list taken off the notify, handling the same packet again finds nothing.
   // clearGhostInfo depends on this, as it settles packets that are still queued.
   notify->ghostList = nullptr;
   while (ref)
   {
      GhostRef* next = ref->nextRef;
      GhostInfo* info = ref->ghost;
      // This update and every older one of the ghost have now landed.
      for (GhostRef** walk = &info->lastUpdateChain; *walk; walk = &(*walk)->updateChain)
      {
         if (*walk == ref)
         {
            *walk = nullptr;
            break;
         }
      }
      // A confirmed creation lets getGhostIndex give out the index; a confirmed delete makes the
      // record free for another object.
      if (ref->ghostInfoFlags & GhostInfo::Ghosting)
         info->flags &= ~U32(GhostInfo::Ghosting);
      else if (ref->ghostInfoFlags & GhostInfo::KillingGhost)
         freeGhostInfo(info);
      freeRef(ref);
      ref = next;
   }
}

void NetConnection::ghostPacketLost(PacketNotify* notify)
{
   GhostRef* ref = notify->ghostList;
   notify->ghostList = nullptr;
   while (ref)
   {
      GhostRef* next = ref->nextRef;
      GhostInfo* info = ref->ghost;

      // Bits a newer packet in flight carries again are not lost.
      U32 lost = ref->mask;
      GhostRef** walk = &info->lastUpdateChain;
      // The chain runs from newest to oldest, so the refs before this one are the newer packets.
      // If this ref carried 7 and a newer one 2, only 5 is sent again.
      while (*walk && *walk != ref)
      {
         lost &= ~(*walk)->mask;
         walk = &(*walk)->updateChain;
      }
      // Only this ref is taken out; older ones stay chained until their own packets are settled.
      if (*walk)
         *walk = ref->updateChain;

      // setGhostUpdateBits must not be called with 0, see there.
      if (lost)
         setGhostUpdateBits(info, lost);
      // Going back to NotYetGhosted makes the next write include the class id again.
      if (ref->ghostInfoFlags & GhostInfo::Ghosting)
         info->flags = (info->flags & ~U32(GhostInfo::Ghosting)) | GhostInfo::NotYetGhosted;
      else if (ref->ghostInfoFlags & GhostInfo::KillingGhost)
         info->flags = (info->flags & ~U32(GhostInfo::KillingGhost)) | GhostInfo::KillGhost;
      freeRef(ref);
      ref = next;
   }
}

//-----------------------------------------------------------------------------
// Ghost-always rounds and resets

void NetConnection::activateGhosting()
{
   if (!mGhostArray)
      return;
   // The array is rebuilt from scratch below, which is only possible while every record is free.
   if (mScoping || mGhostFreeIndex != 0)
   {
      Con::errorf("NetConnection::activateGhosting - ghosting is already active on %d; reset it first.",
                  S32(getId()));
      return;
   }
   // The new number makes a ReadyForNormalGhosts reply to an earlier round fail the comparison in
   // handleConnectionMessage.
   mGhostingSequence++;

   // Ghost-always objects take the highest indices, others start at 0.
   SimSet* ghostAlways = Sim::getGhostAlwaysSet();
   const S32 setSize = ghostAlways ? S32(ghostAlways->size()) : 0;
   const S32 count = getMin(setSize, S32(MaxGhostCount));
   // With 3 objects and 4096 records, positions 0 to 2 get records 4093 to 4095, and positions 3
   // to 4095 get records 0 to 4092. As objectInScope takes free records in array order, the
   // objects scoped first receive the top indices.
   for (S32 i = 0; i < count; i++)
   {
      mGhostArray[i] = &mGhostRefs[MaxGhostCount - count + i];
      mGhostArray[i]->arrayIndex = i;
   }
   for (S32 i = count; i < MaxGhostCount; i++)
   {
      mGhostArray[i] = &mGhostRefs[i - count];
      mGhostArray[i]->arrayIndex = i;
   }
   // Has to be set before the loop, because objectInScope does nothing while scoping is off.
   mScoping = true;

   for (S32 i = 0; i < count; i++)
   {
      NetObject* object = dynamic_cast<NetObject*>(ghostAlways->objectAt(i));
      if (object && object->isGhostable())
         objectInScope(object);
   }

   postConnectionMessage(ConnectionMessageEvent::GhostAlwaysStarting, mGhostingSequence, U32(setSize));
   // The events go between the starting and done messages. They stand in for the first update, so
   // the mask is cleared, and GhostAlwaysPending marks the record until the client reports ready.
   for (S32 i = 0; i < mGhostZeroUpdateIndex; i++)
   {
      GhostInfo* info = mGhostArray[i];
      info->updateMask = 0;
      info->flags = (info->flags & ~U32(GhostInfo::NotYetGhosted)) | GhostInfo::GhostAlwaysPending;
      postNetEvent(new GhostAlwaysObjectEvent(info->obj->getId(), S32(info->index)));
   }
   mGhostZeroUpdateIndex = 0;   // the whole update partition turned to zero
   postConnectionMessage(ConnectionMessageEvent::GhostAlwaysDone, mGhostingSequence, 0);
}

void NetConnection::resetGhosting()
{
   if (!mGhostArray)
      return;
   mGhosting = false;
   mScoping = false;
   // The message carries the old number; the increment after it makes a late reply to that round
   // count as stale.
   postConnectionMessage(ConnectionMessageEvent::GhostingReset, mGhostingSequence, 0);
   mGhostingSequence++;
   clearGhostInfo();
}

void NetConnection::clearGhostInfo()
{
   if (!mGhostArray)
      return;
   // Packets in flight are settled first, as if delivered, so that no ref still points at a record
   // when it is freed for reuse.
   for (PacketNotify* walk = mNotifyQueueHead; walk; walk = walk->nextPacket)
      ghostPacketDelivered(walk);
   // Records never move, while detaching and freeing reorder the array.
   for (S32 i = 0; i < MaxGhostCount; i++)
   {
      GhostInfo* info = &mGhostRefs[i];
      if (info->arrayIndex >= mGhostFreeIndex)
         continue;
      // Detaching comes first because it unlinks the object. It may move the record into the
      // update partition, and freeGhostInfo takes it out again.
      detachObject(info);
      freeGhostInfo(info);
   }
}

void NetConnection::deleteLocalGhosts()
{
   for (SimObjectPtr<NetObject>& slot : mLocalGhosts)
   {
      if (NetObject* ghost = slot)
      {
         slot = nullptr;
         ghost->deleteObject();
      }
   }
   mGhostsActive = 0;
}

void NetConnection::deleteGhostAlwaysWaiting()
{
   // The list is emptied before the objects are deleted, so code run by a destructor finds nothing
   // waiting. The null end marker can be deleted like any entry.
   std::vector<GhostAlwaysWaiting> waiting;
   waiting.swap(mGhostAlwaysWaiting);
   for (const GhostAlwaysWaiting& entry : waiting)
      delete entry.object;
}

void NetConnection::handleConnectionMessage(U32 type, U32 sequence, U32 count)
{
   const bool needsTarget = type == ConnectionMessageEvent::GhostAlwaysDone ||
                            type == ConnectionMessageEvent::GhostingReset ||
                            type == ConnectionMessageEvent::GhostAlwaysStarting;
   // These three messages make sense only for a target; on any other connection they are an error.
   if (needsTarget && mLocalGhosts.empty())
   {
      setLastError("Invalid packet.");
      return;
   }
   switch (type)
   {
   case ConnectionMessageEvent::GhostAlwaysDone:
      // The source's number is kept because the ReadyForNormalGhosts reply must carry it back.
      mGhostingSequence = sequence;
      // The null entry marks the end of the round and waits its turn behind the objects.
      mGhostAlwaysWaiting.push_back({ nullptr, -1 });
      // A size of 1 means nothing was queued ahead, so loading must be started here. Otherwise the
      // load in progress or waiting for files will reach the entry.
      if (mGhostAlwaysWaiting.size() == 1)
         loadNextGhostAlwaysObject(true);
      break;
   case ConnectionMessageEvent::ReadyForNormalGhosts:
      if (sequence != mGhostingSequence || !mGhostArray)
         break;
      Con::executefOnObject(this, 1, "onGhostAlwaysObjectsReceived");
      Con::printf("Ghost Always objects received.");
      mGhosting = true;
      // The range covers both the update and the zero partition, so a record that gained new bits
      // meanwhile is found too.
      for (S32 i = 0; i < mGhostFreeIndex; i++)
      {
         GhostInfo* info = mGhostArray[i];
         if (info->flags & GhostInfo::GhostAlwaysPending)
            info->flags &= ~U32(GhostInfo::GhostAlwaysPending | GhostInfo::Ghosting);
      }
      break;
   case ConnectionMessageEvent::GhostingReset:
      deleteLocalGhosts();
      deleteGhostAlwaysWaiting();
      break;
   case ConnectionMessageEvent::GhostAlwaysStarting:
   {
      char text[16];
      std::snprintf(text, sizeof(text), "%u", count);
      Con::executef(2, "onGhostAlwaysStarted", text);
      break;
   }
   default:
      break;
   }
}

// Takes over the object: it is deleted here or queued. Only the entry that makes the queue
// non-empty starts loading, which keeps registration in order of arrival.
void NetConnection::ghostAlwaysObjectReceived(NetObject* object, S32 index)
{
   if (mLocalGhosts.empty())
   {
      delete object;
      setLastError("Invalid packet.");
      return;
   }
   object->setNetFlags(NetObject::IsGhost);
   object->setNetIndex(index);
   if (isLocalConnection())
      if (NetConnection* source = mRemoteConnection)
         object->setServerObject(source->resolveGhostParent(index));
   mGhostAlwaysWaiting.push_back({ object, index });
   if (mGhostAlwaysWaiting.size() == 1)
      loadNextGhostAlwaysObject(true);
}

// Registers the queued objects in order until the end marker, an error or a failed registration. A
// failure with files missing starts a download round and leaves the object at the head, to be
// tried again. hadNewFiles tells whether a failure may start such a round.
void NetConnection::loadNextGhostAlwaysObject(bool hadNewFiles)
{
   ResourceManager* manager = ResourceManager::get();
   // The resource manager notes the paths it could not find while the log is
   // on; logging stops on every way out of here.
   struct MissingFileLog
   {
      ResourceManager* manager;
      ~MissingFileLog()
      {
         if (manager)
            manager->setLogMissingFiles(false);
      }
   } log{ manager };

   while (!mGhostAlwaysWaiting.empty() && !mLastError[0])
   {
      if (hadNewFiles && manager)
      {
         manager->setLogMissingFiles(true);
         manager->clearMissingFiles();
      }
      // A copy, since the entry is erased before its object is used for the last time.
      GhostAlwaysWaiting head = mGhostAlwaysWaiting.front();
      if (!head.object)
      {
         mGhostAlwaysWaiting.erase(mGhostAlwaysWaiting.begin());
         postConnectionMessage(ConnectionMessageEvent::ReadyForNormalGhosts, mGhostingSequence, 0);
         return;
      }
      // An index already in use would orphan the ghost there.
      SimObjectPtr<NetObject>& slot = mLocalGhosts[size_t(head.index)];
      if (!slot.isNull())
      {
         setLastError("Invalid packet.");
         return;
      }
      smFilesWereDownloaded = hadNewFiles;
      const bool registered = head.object->registerObject();
      smFilesWereDownloaded = false;
      if (!registered)
      {
         if (!mLastError[0])
            setLastError("Invalid packet.");
         // Stopping here prevents an endless loop of asking for the same files after a round that
         // brought none.
         if (!hadNewFiles)
         {
            // A round fetched nothing: what made it start is the error.
            if (mDownload.lastFileError[0])
               setLastError("%s", mDownload.lastFileError);
            return;
         }
         Vector<char*> logged;
         if (!manager || !manager->takeMissingFiles(logged))
            return;
         std::vector<std::string> missing;
         for (char* path : logged)
         {
            missing.push_back(path);
            // The paths taken over from the manager are released here, once copied into strings.
            Platform::free(path);
         }
         manager->setLogMissingFiles(false);
         // This also moves the registration error aside, without which the loop could not run
         // again. If no path needs a request, updateGhostAlways calls back into this function
         // before the call returns, so the queue must not be touched afterwards.
         beginFileDownloads(missing);   // the round's end comes back through updateGhostAlways
         return;
      }
      if (manager)
         manager->setLogMissingFiles(false);
      mGhostAlwaysWaiting.erase(mGhostAlwaysWaiting.begin());
      addObject(head.object);
      slot = head.object;
      mGhostsActive++;
      // The next object has not been tried yet, so it gets its own chance to download files even
      // if this call came from a round without any.
      hadNewFiles = true;
   }
}

// Called at the end of a download round to try the head of the queue again. A count of 0 makes
// another failure final.
void NetConnection::updateGhostAlways()
{
   if (!mGhostAlwaysWaiting.empty())
      loadNextGhostAlwaysObject(mDownload.filesDownloaded != 0);
}
