// connectionStringTable.cpp -- least-recently-used slots of tagged strings per connection.
#include "net/connectionStringTable.h"

#include "net/netConnection.h"
#include "net/netStringEvent.h"

// Hands out 32 string slots, found by hashing the string id and recycled from the least recently
// used end. The constructor links all slots into a circular list through the sentinel, so slot 0
// is reused first. checkString either refreshes a slot or takes over the oldest one and posts its
// announcement; confirmStringReceived later marks that announcement as arrived.
ConnectionStringTable::ConnectionStringTable(NetConnection* owner) : mOwner(owner)
{
   // All slots in index order from least to most recently used.
   mLruSentinel.nextLink = mLruSentinel.prevLink = &mLruSentinel;
   for (U32 i = 0; i < EntryCount; i++)
   {
      Entry& entry = mEntries[i];
      entry.index = i;
      entry.prevLink = mLruSentinel.prevLink;
      entry.nextLink = &mLruSentinel;
      mLruSentinel.prevLink->nextLink = &entry;
      mLruSentinel.prevLink = &entry;
   }
}

void ConnectionStringTable::moveToMostRecent(Entry* entry)
{
   // The list is circular through the sentinel, so neighbours are never null and no end needs
   // special handling.
   entry->prevLink->nextLink = entry->nextLink;
   entry->nextLink->prevLink = entry->prevLink;
   entry->prevLink = mLruSentinel.prevLink;
   entry->nextLink = &mLruSentinel;
   mLruSentinel.prevLink->nextLink = entry;
   mLruSentinel.prevLink = entry;
}

U32 ConnectionStringTable::checkString(const NetStringHandle& handle)
{
   const U32 id = handle.getIndex();
   // Ids that are equal modulo 32 share a chain: 5 and 37 both land in bucket 5.
   for (Entry* walk = mHash[id % EntryCount]; walk; walk = walk->nextHash)
   {
      if (walk->string.getIndex() == id)
      {
         moveToMostRecent(walk);
         return walk->index;
      }
   }

   Entry* entry = mLruSentinel.nextLink;
   moveToMostRecent(entry);
   if (!entry->string.isNull())
   {
      // Unlink the slot while it still holds its old string, since that string's id selects the
      // chain to search.
      for (Entry** walk = &mHash[entry->string.getIndex() % EntryCount]; *walk; walk = &(*walk)->nextHash)
      {
         if (*walk == entry)
         {
            *walk = entry->nextHash;
            break;
         }
      }
   }
   entry->string = handle;
   entry->receiveConfirmed = false;
   entry->nextHash = mHash[id % EntryCount];
   mHash[id % EntryCount] = entry;
   mOwner->postNetEvent(new NetStringEvent(entry->index, handle));
   return entry->index;
}

void ConnectionStringTable::confirmStringReceived(const NetStringHandle& handle, U32 index)
{
   Entry& entry = mEntries[index & (EntryCount - 1)];
   // The slot may have been reused while the announcement was in flight; a late confirmation for
   // the old string must not mark the new one.
   if (entry.string.getIndex() == handle.getIndex())
      entry.receiveConfirmed = true;
}
