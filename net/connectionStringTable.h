// connectionStringTable.h -- per-connection slots that map recently sent tagged strings to 5-bit indices.
#pragma once

#include "net/netStringTable.h"
#include "platform/types.h"

class NetConnection;

/// 32 slots, reused least recently used first.  The first use of a string
/// id posts a NetStringEvent that announces the text under the slot's
/// index; later uses send only the index.  The peer's announcements are
/// kept as remote handles by the peer's index.
class ConnectionStringTable
{
public:
   enum
   {
      EntryCount = 32,
      EntryBitSize = 5,
   };

   explicit ConnectionStringTable(NetConnection* owner);
   ConnectionStringTable(const ConnectionStringTable&) = delete;
   ConnectionStringTable& operator=(const ConnectionStringTable&) = delete;

   /// The slot of the handle's string, announcing it first when it has none.
   U32 checkString(const NetStringHandle& handle);
   /// Marks the slot received while it still maps the handle.
   void confirmStringReceived(const NetStringHandle& handle, U32 index);
   /// The string the peer announced under index (null handle when none).
   const NetStringHandle& lookupRemote(U32 index) const { return mRemote[index & (EntryCount - 1)]; }
   void mapRemote(U32 index, const NetStringHandle& handle) { mRemote[index & (EntryCount - 1)] = handle; }

private:
   struct Entry
   {
      NetStringHandle string;
      U32 index = 0;
      Entry* nextHash = nullptr;
      Entry* prevLink = nullptr;   ///< least recently used end is the head
      Entry* nextLink = nullptr;
      bool receiveConfirmed = false;
   };

   void moveToMostRecent(Entry* entry);

   NetConnection* mOwner;
   Entry mEntries[EntryCount];
   Entry* mHash[EntryCount] = {};
   Entry mLruSentinel;   ///< nextLink: least recent; prevLink: most recent
   NetStringHandle mRemote[EntryCount];
};
