// netStringTable.cpp -- tagged string table: reference-counted texts under small ids with a hash index and a free list.
#include "net/netStringTable.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

#include <cstring>

namespace
{
   // Null until createGlobal runs and again after destroyGlobal. The handle destructor tests it
   // directly, so a handle that outlives the table does not make a new one.
   NetStringTable* gGlobalTable = nullptr;

   // Tagged texts in scripts take their ids from the global table.
   const bool gTaggedStringsRegistered = (Con::setTaggedStringHook(&NetStringTable::addGlobalString), true);
}

NetStringTable::NetStringTable() : mText(65536)
{
   // A bucket holds the id of its chain's first entry, and 0 ends a chain, which is why entry 0 is
   // left out.
   mBuckets.assign(HashBuckets, 0);
   mEntries.resize(InitialEntries);
   // Free list 1, 2, ..., n-1 (entry 0 is never used).
   for (U32 i = 1; i + 1 < InitialEntries; i++)
      mEntries[i].next = i + 1;
   mFirstFree = 1;
}

NetStringTable::~NetStringTable() = default;

U32 NetStringTable::hashOf(const char* text) const
{
   return StringTable::hashString(text) % HashBuckets;
}

// Doubles the table and makes the new half the free list. The free list must be empty on entry,
// since mFirstFree is overwritten: from 16 entries, ids 16 to 31 are chained and mFirstFree
// becomes 16. The resize may move the entries, so references into mEntries do not survive it.
void NetStringTable::grow()
{
   U32 old = U32(mEntries.size());
   mEntries.resize(old * 2);
   for (U32 i = old; i + 1 < old * 2; i++)
      mEntries[i].next = i + 1;
   mEntries[old * 2 - 1].next = 0;
   mFirstFree = old;
}

U32 NetStringTable::addString(const char* text)
{
   if (!text)
      text = "";
   U32 bucket = hashOf(text);
   for (U32 id = mBuckets[bucket]; id; id = mEntries[id].next)
   {
      if (!std::strcmp(mEntries[id].text, text))
      {
         mEntries[id].refCount++;
         return id;
      }
   }
   if (!mFirstFree)
      grow();
   U32 id = mFirstFree;
   Entry& e = mEntries[id];
   mFirstFree = e.next;
   dsize_t length = std::strlen(text);
   char* copy = static_cast<char*>(mText.alloc(U32(length + 1)));
   // The table keeps its own copy, closing zero included, so the caller's buffer may change
   // afterwards.
   std::memcpy(copy, text, length + 1);
   e.text = copy;
   e.refCount = 1;
   e.scriptRefCount = 0;
   e.next = mBuckets[bucket];
   mBuckets[bucket] = id;
   e.prevLive = 0;
   e.nextLive = mFirstLive;
   if (mFirstLive)
      mEntries[mFirstLive].prevLive = id;
   mFirstLive = id;
   // Refills the free list as soon as it runs out: the fifteenth text in a new table takes id 15,
   // whose link is 0, and the table goes to 32 entries here. This comes after the last use of e,
   // which the resize can leave dangling.
   if (!mFirstFree)
      grow();
   return id;
}

void NetStringTable::incStringRef(U32 id)
{
   if (id && id < mEntries.size() && mEntries[id].text)
      mEntries[id].refCount++;
}

void NetStringTable::incStringRefScript(U32 id)
{
   if (id && id < mEntries.size() && mEntries[id].text)
      mEntries[id].scriptRefCount++;
}

const char* NetStringTable::lookupString(U32 id) const
{
   if (!id || id >= mEntries.size())
      return nullptr;
   const Entry& e = mEntries[id];
   return (e.refCount || e.scriptRefCount) ? e.text : nullptr;
}

// Engine and script references are counted apart, and the entry is freed once both are zero.
// Dropping a reference of a kind that has none leaves the other count alone.
void NetStringTable::removeString(U32 id, bool script)
{
   if (!id || id >= mEntries.size() || !mEntries[id].text)
      return;
   Entry& e = mEntries[id];
   if (script)
   {
      if (!e.scriptRefCount)
      {
         if (e.refCount)
            Con::errorf("removeTaggedString failed!  Ref count is already 0 for string: %s", e.text);
         return;
      }
      e.scriptRefCount--;
   }
   else
   {
      if (!e.refCount)
         return;
      e.refCount--;
   }
   if (e.refCount || e.scriptRefCount)
      return;

   // Unlink from the hash chain and the live list; the id goes to the free list.
   U32 bucket = hashOf(e.text);
   // walk points at the link itself, either the bucket head or a next field, so the first entry
   // and a later one are unlinked the same way.
   for (U32* walk = &mBuckets[bucket]; *walk; walk = &mEntries[*walk].next)
   {
      if (*walk == id)
      {
         *walk = e.next;
         break;
      }
   }
   if (e.prevLive)
      mEntries[e.prevLive].nextLive = e.nextLive;
   else
      mFirstLive = e.nextLive;
   if (e.nextLive)
      mEntries[e.nextLive].prevLive = e.prevLive;
   e.text = nullptr;
   e.next = mFirstFree;
   mFirstFree = id;
}

void NetStringTable::expandString(U32 id, char* out, U32 size, S32 argc, const char** argv) const
{
   if (!size)
      return;
   const char* text = lookupString(id);
   if (!text)
   {
      Platform::sprintf(out, size, "<NULL>");
      return;
   }
   U32 pos = 0;
   // Drops characters once size - 1 are written, which leaves room for the closing zero at
   // out[pos].
   auto put = [&](char c) {
      if (pos + 1 < size)
         out[pos++] = c;
   };
   char head[24];
   Platform::sprintf(head, sizeof(head), "%c%d ", 1, S32(id));
   for (const char* h = head; *h; h++)
      put(*h);
   for (const char* p = text; *p; p++)
   {
      if (p[0] == '%' && p[1] >= '1' && p[1] <= '9')
      {
         S32 n = p[1] - '0';
         p++;
         // A placeholder without an argument disappears: with argc 2, %1 is replaced and %2 leaves
         // nothing.
         if (n < argc && argv[n])
         {
            const char* arg = argv[n];
            if (arg[0] == 1)
            {
               const char* blank = std::strchr(arg, ' ');
               arg = blank ? blank + 1 : "";
            }
            for (; *arg; arg++)
               put(*arg);
         }
         continue;
      }
      put(*p);
   }
   out[pos] = 0;
}

void NetStringTable::createGlobal()
{
   if (!gGlobalTable)
      gGlobalTable = new NetStringTable();
}

void NetStringTable::destroyGlobal()
{
   delete gGlobalTable;
   gGlobalTable = nullptr;
}

NetStringTable& NetStringTable::global()
{
   createGlobal();
   return *gGlobalTable;
}

U32 NetStringTable::addGlobalString(const char* text)
{
   return global().addString(text);
}

// ---- Handles --------------------------------------------------------------------

NetStringHandle::NetStringHandle(const char* text) : mId(NetStringTable::addGlobalString(text))
{
}

NetStringHandle NetStringHandle::fromId(U32 id)
{
   NetStringHandle handle;
   if (NetStringTable::global().lookupString(id))
   {
      NetStringTable::global().incStringRef(id);
      handle.mId = id;
   }
   return handle;
}

NetStringHandle::NetStringHandle(const NetStringHandle& other) : mId(other.mId)
{
   // A null handle passes 0, which incStringRef ignores.
   NetStringTable::global().incStringRef(mId);
}

NetStringHandle& NetStringHandle::operator=(const NetStringHandle& other)
{
   if (this != &other)
   {
      // Takes the new reference before dropping the old one, so the count does not dip when both
      // handles hold the same id.
      NetStringTable::global().incStringRef(other.mId);
      NetStringTable::global().removeString(mId);
      mId = other.mId;
   }
   return *this;
}

NetStringHandle::~NetStringHandle()
{
   if (mId && gGlobalTable)
      gGlobalTable->removeString(mId);
}

const char* NetStringHandle::getString() const
{
   return NetStringTable::global().lookupString(mId);
}
