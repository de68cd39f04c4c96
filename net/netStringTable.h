// netStringTable.h -- the process-wide table of tagged strings shared by script literals and connections.
//
// A tagged value in script is the byte 1 followed by the decimal id of a text
// in this table.  Ids start at 1 (0 means no string); freed ids are reused,
// most recently freed first.  Texts are compared case-sensitively.
#pragma once

#include "core/blockAllocator.h"
#include "platform/types.h"

#include <vector>

class NetStringTable
{
public:
   static constexpr U32 HashBuckets = 2128;
   static constexpr U32 InitialEntries = 16;

   NetStringTable();
   ~NetStringTable();
   NetStringTable(const NetStringTable&) = delete;
   NetStringTable& operator=(const NetStringTable&) = delete;

   /// Id of an equal text with one more engine reference, or a new entry
   /// with one reference under the first free id.
   U32 addString(const char* text);
   void incStringRef(U32 id);
   void incStringRefScript(U32 id);
   /// The text while the id is referenced; null otherwise (also for ids
   /// outside the table).
   const char* lookupString(U32 id) const;
   /// Drops one script or engine reference; at zero of both the id is freed.
   /// Ids outside the table are ignored.
   void removeString(U32 id, bool script = false);
   /// The tagged form "\x01<id> " then the text with %1..%9 replaced by
   /// argv[1..9] (tagged arguments contribute what follows their first
   /// blank); "<NULL>" when the id is not live.  Cut at size - 1.
   void expandString(U32 id, char* out, U32 size, S32 argc, const char** argv) const;

   U32 getTableSize() const { return U32(mEntries.size()); }

   // ---- The global table ---------------------------------------------------
   static void createGlobal();
   static void destroyGlobal();
   /// The global table (made on first use).
   static NetStringTable& global();
   /// addString on the global table; used by tagged string literals.
   static U32 addGlobalString(const char* text);

private:
   struct Entry
   {
      const char* text = nullptr;
      U32 refCount = 0;
      U32 scriptRefCount = 0;
      U32 next = 0;        ///< hash chain, or free list while unused
      U32 prevLive = 0, nextLive = 0;
   };

   U32 hashOf(const char* text) const;
   void grow();

   std::vector<Entry> mEntries;
   std::vector<U32> mBuckets;
   U32 mFirstFree = 0;
   U32 mFirstLive = 0;
   BlockAllocator mText;
};

/// Holds one engine reference on a tagged string id (0 = none).
class NetStringHandle
{
public:
   NetStringHandle() = default;
   explicit NetStringHandle(const char* text);
   /// A reference on a live id of the global table; a null handle for an id
   /// that is not live.
   static NetStringHandle fromId(U32 id);
   NetStringHandle(const NetStringHandle& other);
   NetStringHandle& operator=(const NetStringHandle& other);
   ~NetStringHandle();

   U32 getIndex() const { return mId; }
   const char* getString() const;
   bool isNull() const { return mId == 0; }

private:
   U32 mId = 0;
};
