// simObject.cpp -- Sim objects: registration and deletion, notifications, static and dynamic fields, namespace links, dump.
#include "console/objects/simObject.h"
#include "console/objects/indexedFieldKey.h"

#include "console/language/compiler.h"
#include "console/consoleCalls.h"
#include "console/language/consoleDictionary.h"
#include "console/language/consoleNamespace.h"
#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "console/language/scriptScanner.h"
#include "console/objects/simGroup.h"
#include "console/objects/simManager.h"
#include "core/freeListPool.h"
#include "core/outOfMemory.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

IMPLEMENT_CONOBJECT(SimObject);

namespace
{
   /// Notify nodes come from one process-wide pool of 128000-byte blocks.
   FreeListPool<sizeof(SimObject::Notify)>& notifyPool()
   {
      static FreeListPool<sizeof(SimObject::Notify)> pool(128000 / sizeof(SimObject::Notify));
      return pool;
   }

   SimObject::Notify* allocNotify()
   {
      return static_cast<SimObject::Notify*>(notifyPool().alloc());
   }

   void freeNotify(SimObject::Notify* node)
   {
      node->type = SimObject::Notify::Invalid;
      notifyPool().free(node);
   }

   /// Dynamic field entries: 16376-byte blocks.  The pool is made as the
   /// program starts, so reaching it checks nothing (a new field is made
   /// inline where it is set), and is never destroyed: an object that
   /// outlives the statics still gives its entries back.
   using FieldEntryPool = FreeListPool<sizeof(DynamicFieldTable::Entry)>;
   union FieldEntryPoolHolder
   {
      FieldEntryPool pool;
      FieldEntryPoolHolder() : pool(16376 / sizeof(DynamicFieldTable::Entry)) {}
      ~FieldEntryPoolHolder() {}
   };
   FieldEntryPoolHolder gFieldEntryPool;

   FieldEntryPool& fieldEntryPool()
   {
      return gFieldEntryPool.pool;
   }

   /// Dynamic field tables, one per object that has dynamic fields (most
   /// script objects): made and freed with the object, without the heap.
   FreeListPool<sizeof(DynamicFieldTable)>& fieldTablePool()
   {
      static FreeListPool<sizeof(DynamicFieldTable)> pool(16376 / sizeof(DynamicFieldTable));
      return pool;
   }

   DynamicFieldTable* makeFieldTable()
   {
      return new (fieldTablePool().alloc()) DynamicFieldTable;
   }

   void freeFieldTable(DynamicFieldTable* table)
   {
      if (!table)
         return;
      table->~DynamicFieldTable();
      fieldTablePool().free(table);
   }

   const U32 FieldBufferSize = 2048;
   bool hasIndex(const char* index) { return index && *index; }

   bool isDataField(const AbstractClassRep::Field& f)
   {
      return f.type >= 0;
   }
}

// ---- DynamicFieldTable -------------------------------------------------------------------

namespace
{
   const dsize_t InlineTextSize = sizeof(DynamicFieldTable::Entry::inlineText);

   // A text too long for the entry lives in a block of its own, its room
   // (the bytes the text and its terminator may take) in the word before
   // it.
   using TextRoom = U32;
   TextRoom& roomOf(const char* text)
   {
      return *reinterpret_cast<TextRoom*>(const_cast<char*>(text) - sizeof(TextRoom));
   }
   char* newHeldText(dsize_t room)
   {
      char* block = new char[sizeof(TextRoom) + room];
      char* text = block + sizeof(TextRoom);
      roomOf(text) = TextRoom(room);
      return text;
   }

   void freeText(const DynamicFieldTable::Entry* entry)
   {
      if (entry->text != entry->inlineText)
         delete[] (entry->text - sizeof(TextRoom));
   }

   // Writes value over entry's text: inside the entry when short; in place
   // when its room holds it without keeping much more than it needs
   // (counters, flags, a list or a log changed a little at a time); else
   // in a fresh block, which a text that grew gets with half as much room
   // again, so that the next few steps of its growth fit in place.
   // memmove, since value may be a part of the old text itself.
   void replaceText(const DynamicFieldTable::Entry* entry, const char* value)
   {
      dsize_t length = std::strlen(value);
      entry->pending = DynamicFieldTable::Entry::Written;
      if (length < InlineTextSize)
      {
         std::memmove(entry->inlineText, value, length + 1);
         freeText(entry);
         entry->text = entry->inlineText;
         return;
      }
      dsize_t room = length + 1;
      if (entry->text != entry->inlineText)
      {
         const dsize_t held = roomOf(entry->text);
         if (length < held && held - length <= 64 + length / 2)
         {
            std::memmove(entry->text, value, length + 1);
            return;
         }
         if (length >= held)
            room += length / 2;
      }
      char* copy = newHeldText(room);
      std::memcpy(copy, value, length + 1);
      freeText(entry);
      entry->text = copy;
   }
}

namespace
{
   // A new entry of the key, not yet linked; its text is its inline buffer.
   __attribute__((always_inline)) inline DynamicFieldTable::Entry* makeFieldEntry(DynamicFieldTable::Key key,
                                                                                 void* room = fieldEntryPool().alloc())
   {
      auto* entry = static_cast<DynamicFieldTable::Entry*>(room);
      entry->stem = key.stem;
      entry->index = key.index;
      entry->bucket = U8(DynamicFieldTable::bucketOf(key));
      entry->text = entry->inlineText;
      return entry;
   }

   // A new entry of the key whose value the caller writes next (kept as a
   // number as a stored one's is), not yet linked.
   __attribute__((always_inline)) inline DynamicFieldTable::Entry* makeValueEntry(DynamicFieldTable::Key key,
                                                                                 void* room = fieldEntryPool().alloc())
   {
      DynamicFieldTable::Entry* entry = makeFieldEntry(key, room);
      entry->inlineText[0] = 0;
      entry->pending = DynamicFieldTable::Entry::Written;
      return entry;
   }
}

/// The index of a large table.  The fields of a stem indexed from 0 up (an
/// array's, `c[0]`, `c[1]`, ...) sit in a row of entries by index (Row),
/// doubled when a field is added just past its end while it is at least half
/// full.  A key is in its stem's row when the row reaches its index, else in
/// an open hash of the other entries by key (linear probing, at most half
/// full, never a deleted marker: a removal moves the entries behind it back).
/// Beside them: the last entry of each bucket in table order (null for an
/// empty bucket), and where the last entryAt walk stopped.  The hash's
/// arrays come zeroed from calloc; a row's cells are cleared only as far as
/// its highest index written (an array filled in order clears none).
struct DynamicFieldTable::Index
{
   static constexpr U32 MaxRows = 4;
   /// A hole of InRow + r: row r's cell for the key.
   static constexpr U32 InRow = 0x80000000u;
   static constexpr U32 FirstRowSize = 16;

   Entry** slots = nullptr;
   U32 mask = 0;
   U32 hashed = 0;   ///< entries in slots
   U32 rowCount = 0;
   Row rows[MaxRows];
   Entry* bucketLast[HashTableSize] = {};
   mutable const Entry* cursor = nullptr;
   mutable U32 cursorIndex = 0;
   mutable U32 cursorStamp = 0;

   Index() { slots = allocSlots(64); }
   ~Index()
   {
      std::free(slots);
      for (U32 r = 0; r < rowCount; ++r)
         std::free(rows[r].at);
   }

   static Entry** allocSlots(U32 size)
   {
      auto* result = static_cast<Entry**>(std::calloc(size, sizeof(Entry*)));
      if (!result)
         outOfMemory("DynamicFieldTable", U64(size) * sizeof(Entry*));
      return result;
   }

   /// The row of stem, null when it has none.
   Row* rowOf(StringTableEntry stem)
   {
      for (U32 r = 0; r < rowCount; ++r)
         if (rows[r].stem == stem)
            return &rows[r];
      return nullptr;
   }
   const Row* rowOf(StringTableEntry stem) const { return const_cast<Index*>(this)->rowOf(stem); }

   /// Eight indices in a row of one stem have their homes side by side (one
   /// cache line), so a walk over an array's fields touches few lines.
   U32 home(StringTableEntry stem, U32 index) const
   {
      U64 stemHash = U64(uintptr_t(stem) >> 3);
      if (index == Key::NotIndexed)
         return U32((stemHash * 0x9E3779B97F4A7C15ull) >> 32) & mask;
      U32 group = U32(((stemHash + U64(index >> 3)) * 0x9E3779B97F4A7C15ull) >> 32);
      return ((group & ~7u) | (index & 7u)) & mask;
   }
   U32 home(const Entry* entry) const { return home(entry->stem, entry->index); }
   /// The hash slot holding key's entry, or the empty slot where it would go.
   U32 probe(Key key) const
   {
      for (U32 i = home(key.stem, key.index);; i = (i + 1) & mask)
         if (!slots[i] || (slots[i]->stem == key.stem && slots[i]->index == key.index))
            return i;
   }
   /// key's entry, null when absent; hole: where a new entry of key may go
   /// while nothing else is added: the empty hash slot, or InRow + r when
   /// row r reaches the key (NoHole: not known).
   Entry* find(Key key, U32& hole) const
   {
      if (key.index != Key::NotIndexed)
         for (U32 r = 0; r < rowCount; ++r)
            if (rows[r].stem == key.stem)
            {
               if (key.index >= rows[r].capacity)
                  break;
               hole = InRow + r;
               return rows[r].cell(key.index);
            }
      U32 i = probe(key);
      hole = NoHole;
      if (!slots[i])
         hole = i;
      return slots[i];
   }
   Entry* find(Key key) const
   {
      U32 hole;
      return find(key, hole);
   }
   /// find, also leaving in reached the row that reaches the key (as it was
   /// when no row does).
   Entry* find(Key key, U32& hole, const Row*& reached) const
   {
      Entry* found = find(key, hole);
      if (hole - InRow < MaxRows)
         reached = &rows[hole - InRow];
      return found;
   }

   /// The entry a new entry follows in table order (the last of its bucket
   /// or of an earlier one; null: none), the new entry becoming its
   /// bucket's last.
   Entry* lastUpTo(Entry* entry)
   {
      Entry* after = bucketLast[entry->bucket];
      for (S32 bucket = S32(entry->bucket) - 1; !after && bucket >= 0; --bucket)
         after = bucketLast[bucket];
      bucketLast[entry->bucket] = entry;
      return after;
   }

   /// Adds a new entry (its key absent); hole as find left it.
   __attribute__((always_inline)) void add(Entry* entry, U32 hole = NoHole)
   {
      if (hole - InRow < MaxRows)
      {
         rows[hole - InRow].put(entry);
         return;
      }
      if (hole == NoHole && entry->index != Key::NotIndexed)
         if (Row* row = rowOf(entry->stem); row && entry->index < row->capacity)
         {
            row->put(entry);
            return;
         }
      addPastRows(entry, hole);
   }
   void erase(Entry* entry)
   {
      if (entry->index != Key::NotIndexed)
         if (Row* row = rowOf(entry->stem))
         {
            if (entry->index < row->capacity)
            {
               row->at[entry->index] = nullptr;
               row->count--;
               return;
            }
            row->outside--;
         }
      eraseHashed(entry);
   }

private:
   // add for an entry no row reaches yet.
   __attribute__((noinline)) void addPastRows(Entry* entry, U32 hole)
   {
      if (entry->index != Key::NotIndexed)
         if (Row* row = rowFor(entry))
         {
            if (entry->index < row->capacity)
            {
               row->put(entry);
               return;
            }
            row->outside++;
         }
      addHashed(entry, hole);
   }
   /// The row entry's stem has or starts, grown to reach the entry's index
   /// when the entry comes just past its end and it is at least half full.
   /// Only a row that takes the entry changes.
   Row* rowFor(const Entry* entry)
   {
      Row* row = rowOf(entry->stem);
      if (!row)
      {
         if (rowCount == MaxRows || entry->index >= FirstRowSize)
            return nullptr;
         row = &rows[rowCount++];
         row->stem = entry->stem;
         grow(*row, FirstRowSize);
         return row;
      }
      if (entry->index >= row->capacity && entry->index < row->capacity * 2 && row->count * 2 >= row->capacity)
         grow(*row, row->capacity * 2);
      return row;
   }
   /// Widens row to capacity slots and takes its stem's entries from the hash
   /// that the row now reaches.
   void grow(Row& row, U32 capacity)
   {
      U32 from = row.capacity;
      auto* at = static_cast<Entry**>(std::realloc(row.at, U64(capacity) * sizeof(Entry*)));
      if (!at)
         outOfMemory("DynamicFieldTable", U64(capacity) * sizeof(Entry*));
      row.at = at;
      row.capacity = capacity;
      if (from == 0)
         for (U32 i = 0; i <= mask; ++i)   // a new row: the stem's entries so far are hashed
            if (slots[i] && slots[i]->stem == row.stem && slots[i]->index != Key::NotIndexed)
               row.outside++;
      for (U32 index = from; index < capacity && row.outside; ++index)
         if (Entry* moved = slots[probe({ row.stem, index })])
         {
            eraseHashed(moved);
            row.put(moved);
            row.outside--;
         }
   }
   void addHashed(Entry* entry, U32 hole)
   {
      if ((hashed + 1) * 2 > mask + 1)
      {
         rehash((mask + 1) * 2);
         hole = NoHole;
      }
      if (hole == NoHole)
         for (hole = home(entry); slots[hole]; hole = (hole + 1) & mask)
         {
         }
      slots[hole] = entry;
      hashed++;
   }
   void eraseHashed(Entry* entry)
   {
      U32 hole = home(entry);
      while (slots[hole] != entry)
         hole = (hole + 1) & mask;
      for (U32 next = (hole + 1) & mask; slots[next]; next = (next + 1) & mask)
      {
         // Move back an entry whose home is not between the hole and it.
         U32 want = home(slots[next]);
         bool stays = hole < next ? (want > hole && want <= next) : (want > hole || want <= next);
         if (!stays)
         {
            slots[hole] = slots[next];
            hole = next;
         }
      }
      slots[hole] = nullptr;
      hashed--;
   }
   void rehash(U32 size)
   {
      Entry** old = slots;
      U32 oldSize = mask + 1;
      slots = allocSlots(size);
      mask = size - 1;
      for (U32 i = 0; i < oldSize; ++i)
         if (old[i])
         {
            U32 at = home(old[i]);
            while (slots[at])
               at = (at + 1) & mask;
            slots[at] = old[i];
         }
      std::free(old);
   }
};

DynamicFieldTable::~DynamicFieldTable()
{
   // The entries go back to their pool together.
   Entry* last = nullptr;
   U32 count = 0;
   for (Entry* walk = mHead; walk;)
   {
      Entry* next = walk->next;
      freeText(walk);
      FieldEntryPool::chain(walk, next);
      last = walk;
      ++count;
      walk = next;
   }
   fieldEntryPool().freeChain(mHead, last, count);
   mHead = nullptr;
   delete mIndex;
}

namespace
{
   /// StringTable::hashString of an interned stem, remembered for the stems
   /// met last: a new field hashes its name's text once per run, not once per
   /// object.  (A slot names its stem, so a miss only hashes again.)
   struct StemHash
   {
      StringTableEntry stem;
      U32 hash;
   };
   StemHash gStemHashes[256];

   U32 stemTextHash(StringTableEntry stem)
   {
      StemHash& slot = gStemHashes[(uintptr_t(stem) >> 3) & 255];
      if (slot.stem != stem)
      {
         slot.hash = StringTable::hashString(stem);
         slot.stem = stem;
      }
      return slot.hash;
   }
}

U32 DynamicFieldTable::bucketOf(Key key)
{
   // From the name's text, not its interned address: the address moves from
   // run to run, and table order (getDynamicField, object streams, copies)
   // must not.  (hash % size + index % size) % size, in one step.
   U64 hash = stemTextHash(key.stem);
   if (key.index != Key::NotIndexed)
      hash += key.index;
   return U32(hash % HashTableSize);
}

// Inside the table's own setters too: a small table is walked in a few steps.
__attribute__((always_inline)) inline DynamicFieldTable::Entry* DynamicFieldTable::findEntry(Key key) const
{
   if (mIndex)
   {
      U32 hole;
      return mIndex->find(key, hole, mLastRow);
   }
   return findSmall(key);
}

DynamicFieldTable::Entry* DynamicFieldTable::findAgain(Key key) const
{
   return findEntry(key);
}

void DynamicFieldTable::buildIndex()
{
   mIndex = new Index;
   for (Entry* walk = mHead; walk; walk = walk->next)
   {
      mIndex->add(walk);
      mIndex->bucketLast[walk->bucket] = walk;
   }
}

// Inlined into the setters: adding a field is what they do most.
__attribute__((always_inline)) inline void DynamicFieldTable::link(Entry* entry, U32 hole)
{
   // After the last entry of the same or an earlier bucket.
   Entry* after = nullptr;
   if (mIndex)
   {
      after = mIndex->lastUpTo(entry);
      mIndex->add(entry, hole);
   }
   else
   {
      U32 at = 0;
      while (at < mCount && mSmall[at]->bucket <= entry->bucket)
         ++at;
      after = at ? mSmall[at - 1] : nullptr;
      // (A full array is left as it is: the index is built below.)
      if (mCount < IndexFrom)
      {
         std::memmove(&mSmall[at + 1], &mSmall[at], (mCount - at) * sizeof(Entry*));
         mSmall[at] = entry;
      }
   }
   linkAfter(entry, after);
   if (!mIndex && mCount > IndexFrom)
      buildIndex();
}

__attribute__((always_inline)) inline void DynamicFieldTable::linkAfter(Entry* entry, Entry* after)
{
   entry->prev = after;
   entry->next = after ? after->next : mHead;
   if (entry->next)
      entry->next->prev = entry;
   (after ? after->next : mHead) = entry;
   mCount++;
}

void DynamicFieldTable::unlink(Entry* entry)
{
   if (mIndex)
   {
      Entry*& last = mIndex->bucketLast[entry->bucket];
      if (last == entry)
         last = entry->prev && entry->prev->bucket == entry->bucket ? entry->prev : nullptr;
      mIndex->erase(entry);
   }
   else
   {
      U32 at = 0;
      while (mSmall[at] != entry)
         ++at;
      std::memmove(&mSmall[at], &mSmall[at + 1], (mCount - 1 - at) * sizeof(Entry*));
   }
   (entry->prev ? entry->prev->next : mHead) = entry->next;
   if (entry->next)
      entry->next->prev = entry->prev;
   mCount--;
}

const char* DynamicFieldTable::getFieldValue(Key key) const
{
   Entry* entry = findEntry(key);
   return entry ? entry->getValue() : nullptr;
}

bool DynamicFieldTable::getFieldNumber(Key key, F64& number)
{
   Entry* entry = findEntry(key);
   if (!entry)
      return false;
   number = entry->readNumber();
   return true;
}

U32 DynamicFieldTable::sLastStamp = 0;

void DynamicFieldTable::Entry::writePending() const
{
   char digits[40];
   if (pending == Whole)
      scriptFormatInt(digits, sizeof(digits), S64(number));
   else
   {
      F64 source;
      std::memcpy(&source, inlineText, sizeof(source));
      scriptFormatFloat(digits, sizeof(digits), source);
   }
   replaceText(this, digits);
}

void DynamicFieldTable::Entry::writeText(const char* value)
{
   numberKnown = false;
   number = 0;
   replaceText(this, value);
}

void DynamicFieldTable::Entry::dropHeldText() const
{
   freeText(this);
   text = inlineText;
}

void DynamicFieldTable::setFieldValue(Key key, const char* value, const F64* number)
{
   bool empty = !value || !*value;
   if (Entry* entry = findEntry(key))
   {
      if (empty)
      {
         unlink(entry);
         freeText(entry);
         fieldEntryPool().free(entry);
         restamp();
         return;
      }
      entry->numberKnown = number != nullptr;
      entry->number = number ? *number : 0;
      replaceText(entry, value);
      return;
   }
   if (empty)
      return;
   Entry* entry = makeFieldEntry(key);
   replaceText(entry, value);
   entry->numberKnown = number != nullptr;
   entry->number = number ? *number : 0;
   link(entry);
   restamp();
}

__attribute__((always_inline)) inline DynamicFieldTable::Entry& DynamicFieldTable::findOrAdd(Key key)
{
   // An indexed table's probe leaves the slot a new entry goes to.
   U32 hole = NoHole;
   Entry* found;
   if (mIndex)
      found = mIndex->find(key, hole, mLastRow);
   else
      found = findEntry(key);
   if (found)
      return *found;
   Entry* entry = makeValueEntry(key);
   link(entry, hole);
   restamp();
   return *entry;
}

void DynamicFieldTable::setIndexedNumber(Key key, S32 value)
{
   // An array written in order adds each field to the row the last look-up
   // reached, without a look-up of its own.
   if (const Row* last = mLastRow; last && last->stem == key.stem && key.index < last->capacity)
   {
      Row& row = *const_cast<Row*>(last);
      Entry* entry = row.cell(key.index);
      if (!entry)
         if (void* room = fieldEntryPool().allocInBlock())
         {
            entry = makeValueEntry(key, room);
            linkAfter(entry, mIndex->lastUpTo(entry));
            row.put(entry);
            restamp();
         }
      if (entry)
      {
         entry->writeNumber(value);
         return;
      }
   }
   setFieldNumber(key, value);
}

void DynamicFieldTable::setFieldNumber(Key key, S32 value)
{
   findOrAdd(key).writeNumber(value);
}

void DynamicFieldTable::setFieldFraction(Key key, F64 source, F64 read)
{
   findOrAdd(key).writeFraction(source, read);
}

const DynamicFieldTable::Entry* DynamicFieldTable::entryAt(U32 index) const
{
   if (index >= mCount)
      return nullptr;
   if (!mIndex)
      return mSmall[index];
   const Entry* walk = mHead;
   U32 at = 0;
   if (mIndex->cursor && mIndex->cursorStamp == mStamp && mIndex->cursorIndex <= index)
   {
      walk = mIndex->cursor;
      at = mIndex->cursorIndex;
   }
   for (; at < index; ++at)
      walk = walk->next;
   mIndex->cursor = walk;
   mIndex->cursorIndex = index;
   mIndex->cursorStamp = mStamp;
   return walk;
}

void DynamicFieldTable::getEntries(Vector<const Entry*>& out) const
{
   out.reserve(out.size() + mCount);
   for (const Entry* walk = mHead; walk; walk = walk->next)
      out.pushBack(walk);
}

// ---- Construction and fields of the class -----------------------------------------------

SimObject::SimObject(U8 namespaceLinkMask)
   : nextNameObject(NotLinked), nextManagerNameObject(NotLinked), nextIdObject(nullptr),
     mFlags(ModStaticFields | ModDynamicFields), mNSLinkMask(namespaceLinkMask)
{
}

SimObject::~SimObject()
{
   freeFieldTable(mFieldDictionary);
   mFieldDictionary = nullptr;
   // Events posted for an object that was never registered, and a group
   // that took it before registration (a restore that failed half way).
   if (hadEventPosted())
      Sim::cancelPendingEvents(this);
   if (mGroup)
      mGroup->removeObject(this);
   // Objects destroyed without unregistering (never registered, or failed
   // registration) may still carry pointer slots and watchers.
   if (mNotifyList)
   {
      clearNotifications();
      notifyDeletion();
   }
}

bool SimObject::setParentGroup(void* object, const char* data)
{
   SimGroup* group = dynamic_cast<SimGroup*>(Sim::findObject(data));
   if (group)
      group->addObject(static_cast<SimObject*>(object));
   return false;
}

bool SimObject::setClassField(void* object, const char* data)
{
   static_cast<SimObject*>(object)->setClassNamespace(data);
   return false;
}

bool SimObject::setSuperClassField(void* object, const char* data)
{
   static_cast<SimObject*>(object)->setSuperClassNamespace(data);
   return false;
}

void SimObject::initPersistFields()
{
   addGroup("SimBase");
   addField("canSaveDynamicFields", TypeBool, Offset(mCanSaveFieldDictionary, SimObject));
   addField("internalName", TypeString, Offset(mInternalName, SimObject));
   addFieldWithAccessors("parentGroup", TypeSimObjectPtr, Offset(mGroup, SimObject), &setParentGroup,
                         &defaultProtectedGetFn, 1, nullptr, "Group hierarchy parent of the object.");
   endGroup("SimBase");

   addGroup("Namespace Linking");
   addFieldWithAccessors("superclass", TypeString, Offset(mSuperClassName, SimObject), &setSuperClassField,
                         &defaultProtectedGetFn);
   addFieldWithAccessors("class", TypeString, Offset(mClassName, SimObject), &setClassField, &defaultProtectedGetFn);
   endGroup("Namespace Linking");
}

// ---- Identity ------------------------------------------------------------------------------

const char* SimObject::getIdString() const
{
   static char buffer[64];
   scriptFormatInt(buffer, sizeof(buffer), S32(mId));
   return buffer;
}

void SimObject::setId(SimObjectId id)
{
   if (!(mFlags & Added))
   {
      mId = id;
      return;
   }
   Sim::leaveIdDictionary(this);
   mId = id ? id : Sim::takeNextObjectId();
   Sim::enterIdDictionary(this);
}

void SimObject::assignName(const char* name)
{
   if (!name)
      name = "";
   if (*name && Platform::stricmp(getClassName(), name) == 0)
      Con::errorf("SimObject::assignName - Assigning name '%s' to instance of object with type '%s'. This can cause "
                  "namespace linking issues.",
                  name, getClassName());
   StringTableEntry newName = *name ? StringTable::insert(name) : nullptr;
   if (mGroup)
      mGroup->getNameDictionary().remove(this);
   if (mFlags & Added)
      Sim::leaveNameDictionary(this);
   mObjectName = newName;
   if (mGroup)
      mGroup->getNameDictionary().insert(this);
   if (mFlags & Added)
      Sim::enterNameDictionary(this);
}

void SimObject::setInternalName(const char* name)
{
   if (name)
      mInternalName = StringTable::insert(name);
}

void SimObject::setSelected(bool selected)
{
   if (selected)
      mFlags |= Selected;
   else
      mFlags &= ~U32(Selected);
}

bool SimObject::isChildOfGroup(SimGroup* group) const
{
   if (!group)
      return false;
   if (static_cast<const SimObject*>(group) == this)
      return true;
   for (SimGroup* walk = mGroup; walk; walk = walk->getGroup())
      if (walk == group)
         return true;
   return false;
}

// ---- Registration and deletion ---------------------------------------------------------------

bool SimObject::registerObject()
{
   if (!Sim::isInitialized())
   {
      Con::errorf("SimObject::registerObject - the Sim manager is not running; %s not registered.", getClassName());
      mFlags |= Removed;
      return false;
   }
   if (mId != 0)
   {
      SimObject* holder = Sim::findObjectById(mId);
      if (holder && holder != this)
      {
         Con::errorf("SimObject::registerObject - id %d is already held by %s (%s); %s not registered.", S32(mId),
                     holder->getName() ? holder->getName() : "an unnamed object", holder->getClassName(),
                     getClassName());
         mFlags |= Removed;   // counts as unregistered: deleting it only destroys it
         return false;
      }
   }
   mFlags &= ~U32(Deleted | Removed);
   mDeletePending = false;
   if (mId == 0)
      mId = Sim::takeNextObjectId();
   Sim::enterDictionaries(this);
   mRegistered = true;

   bool added;
   {
      // onAdd may run script code that deletes the object; the deletion then
      // finishes when this pin goes (and the caller, if it uses the object
      // afterwards, holds a pin of its own).
      SimObjectPin pin(this);
      added = onAdd();
      if (!added && !(mFlags & Removed))
         unregisterObject();
   }
   return added;
}

bool SimObject::registerObject(SimObjectId id)
{
   setId(id);
   return registerObject();
}

bool SimObject::registerObjectWithName(const char* name)
{
   assignName(name);
   return registerObject();
}

void SimObject::unregisterObject()
{
   if (mFlags & Removed)
      return;
   SimObjectPin pin(this);
   mFlags |= Removed;
   onRemove();
   clearNotifications();
   if (mGroup)
      mGroup->removeObject(this);
   notifyDeletion();
   Sim::leaveDictionaries(this);
   mRegistered = false;
   if (hadEventPosted())
      Sim::cancelPendingEvents(this);
}

void SimObject::deleteObject()
{
   if (mFlags & Deleted)
      return;
   if (deferDeletion())
      return;
   mFlags |= Deleted;
   if (mPinCount > 0)
   {
      mDeletePending = true;
      return;
   }
   finishDelete();
}

void SimObject::finishPendingDelete()
{
   mDeletePending = false;
   finishDelete();
}

void SimObject::finishDelete()
{
   if (!(mFlags & Removed))
   {
      // A never registered object is only destroyed.  Otherwise pin while
      // unregistering, so that script callbacks inside cannot finish the
      // deletion a second time.
      if (mRegistered)
      {
         mPinCount++;
         unregisterObject();
         mPinCount--;
      }
   }
   else if (mHeldByRemovedGroup)
   {
      // Unregistered by its group's removal: the group destroys it.
      return;
   }
   delete this;
}

// ---- Notification -------------------------------------------------------------------------------

SimObject::Notify* SimObject::addNotify(Notify::Type type, void* ptr)
{
   Notify* node = allocNotify();
   node->type = type;
   node->ptr = ptr;
   node->partner = nullptr;
   node->prev = nullptr;
   node->next = mNotifyList;
   if (mNotifyList)
      mNotifyList->prev = node;
   mNotifyList = node;
   return node;
}

void SimObject::unlinkNotify(Notify* node)
{
   (node->prev ? node->prev->next : mNotifyList) = node->next;
   if (node->next)
      node->next->prev = node->prev;
}

SimObject::Notify* SimObject::removeNotify(void* ptr, Notify::Type type)
{
   for (Notify* node = mNotifyList; node; node = node->next)
      if (node->ptr == ptr && node->type == type)
      {
         unlinkNotify(node);
         return node;
      }
   return nullptr;
}

void SimObject::addDeleteNotify(SimObject* object)
{
   if (!object)
      return;
   Notify* onWatched = object->addNotify(Notify::DeleteNotify, this);
   Notify* onWatcher = addNotify(Notify::ClearNotify, object);
   onWatched->partner = onWatcher;
   onWatcher->partner = onWatched;
}

bool SimObject::isWatchedBy(const SimObject* watcher) const
{
   for (const Notify* node = mNotifyList; node; node = node->next)
      if (node->ptr == watcher && node->type == Notify::DeleteNotify)
         return true;
   return false;
}

void SimObject::removeDeleteNotify(SimObject* object)
{
   if (!object)
      return;
   // Either node of the watch finds the other: both lists are walked in
   // step, and the shorter one (a member's, not its set's) ends the search,
   // as a watch has a node in each.
   Notify* mine = mNotifyList;
   Notify* theirs = object->mNotifyList;
   Notify* found = nullptr;
   while (!found && mine && theirs)
   {
      if (mine->ptr == object && mine->type == Notify::ClearNotify)
         found = mine;
      mine = mine->next;
      if (!found)
      {
         if (theirs->ptr == this && theirs->type == Notify::DeleteNotify)
            found = theirs->partner;
         theirs = theirs->next;
      }
   }
   if (!found)
      return;
   unlinkNotify(found);
   object->unlinkNotify(found->partner);
   freeNotify(found->partner);
   freeNotify(found);
}

void SimObject::addObjectReference(SimObject** slot)
{
   addNotify(Notify::ObjectRef, slot);
}

void SimObject::removeObjectReference(SimObject** slot)
{
   if (Notify* node = removeNotify(slot, Notify::ObjectRef))
      freeNotify(node);
}

void SimObject::clearNotifications()
{
   for (Notify** link = &mNotifyList; *link;)
   {
      Notify* node = *link;
      if (node->type != Notify::ClearNotify)
      {
         link = &node->next;
         continue;
      }
      *link = node->next;
      if (node->next)
         node->next->prev = node->prev;
      static_cast<SimObject*>(node->ptr)->unlinkNotify(node->partner);
      freeNotify(node->partner);
      freeNotify(node);
   }
}

void SimObject::notifyDeletion()
{
   while (Notify* node = mNotifyList)
   {
      mNotifyList = node->next;
      if (mNotifyList)
         mNotifyList->prev = nullptr;
      if (node->type == Notify::DeleteNotify)
      {
         SimObject* watcher = static_cast<SimObject*>(node->ptr);
         watcher->unlinkNotify(node->partner);
         freeNotify(node->partner);
         watcher->onDeleteNotify(this);
      }
      else if (node->type == Notify::ObjectRef)
         *static_cast<SimObject**>(node->ptr) = nullptr;
      freeNotify(node);
   }
}

// ---- Fields ---------------------------------------------------------------------------------------

const char* SimObject::getDataField(StringTableEntry slotName, const char* index)
{
   if (!slotName)
      return "";
   if (mFlags & ModStaticFields)
   {
      if (const AbstractClassRep::Field* field = getClassRep()->findField(slotName))
      {
         if (!isDataField(*field))
            return "";
         S32 element = hasIndex(index) ? Platform::atoi(index) : -1;
         if (element == -1)
         {
            if (field->elementCount != 1)
               return "";
            element = 0;
         }
         if (element < 0 || element >= field->elementCount)
            return "";
         const char* value = Con::formatTypedValue(field->type, reinterpret_cast<U8*>(this) + field->offset, element,
                                                   field->table, 0);
         const char* shown = field->getDataFn ? field->getDataFn(this, value) : value;
         return shown ? shown : "";
      }
   }
   if ((mFlags & ModDynamicFields) && mFieldDictionary)
   {
      const char* value = mFieldDictionary->getFieldValue(indexedFieldKey(slotName, index));
      return value ? value : "";
   }
   return "";
}

F64 SimObject::getDataFieldNumber(StringTableEntry slotName, const char* index)
{
   if (!slotName)
      return 0;
   if ((mFlags & ModStaticFields) && getClassRep()->findField(slotName))
      return Platform::atod(getDataField(slotName, index));
   F64 number = 0;
   if ((mFlags & ModDynamicFields) && mFieldDictionary)
      mFieldDictionary->getFieldNumber(indexedFieldKey(slotName, index), number);
   return number;
}

void SimObject::setDataField(StringTableEntry slotName, const char* index, const char* value, const F64* number)
{
   if (!slotName)
      return;
   if (!value)
      value = "";
   if (mFlags & ModStaticFields)
   {
      if (const AbstractClassRep::Field* field = getClassRep()->findField(slotName))
      {
         if (!isDataField(*field))
            return;
         S32 element = hasIndex(index) ? Platform::atoi(index) : 0;
         if (element >= 0 && element < field->elementCount)
         {
            // Every script creation assigns fields this way: no heap, no clearing.
            char prepared[FieldBufferSize];
            prepared[0] = 0;
            const char* text = value;
            if (ConsoleBaseType* type = ConsoleBaseType::getType(field->type))
               text = type->prepareData(value, prepared, FieldBufferSize);
            char copy[FieldBufferSize];
            std::size_t length = strnlen(text, FieldBufferSize);
            if (length < FieldBufferSize)
               std::memcpy(copy, text, length + 1);   // fits whole: nothing to cut
            else
               Platform::strcpyCut(copy, FieldBufferSize, text);
            bool store = !field->setDataFn || field->setDataFn(this, copy);
            if (store)
               Con::parseTypedValue(field->type, reinterpret_cast<U8*>(this) + field->offset, element, 1, &value,
                                    field->table, 0);
         }
         onStaticFieldModified(slotName, value);
         return;
      }
   }
   if (mFlags & ModDynamicFields)
   {
      if (!mFieldDictionary)
         mFieldDictionary = makeFieldTable();
      mFieldDictionary->setFieldValue(indexedFieldKey(slotName, index), value, number);
   }
}

DynamicFieldTable& SimObject::makeFieldDictionary()
{
   if (!mFieldDictionary)
      mFieldDictionary = makeFieldTable();
   return *mFieldDictionary;
}

DynamicFieldTable::Entry* SimObject::findDynamicFieldAgain(StringTableEntry slotName, DynamicFieldNameHint& hint) const
{
   if (!slotName || !reachesDynamicFieldsAgain(slotName, hint))
      return nullptr;
   return mFieldDictionary->find(slotName);
}

bool SimObject::reachesDynamicFieldsAgain(StringTableEntry slotName, DynamicFieldNameHint& hint) const
{
   if (!reachesDynamicFields(slotName))
      return false;
   // A class whose field list is built keeps it: its answer holds from then on.
   const AbstractClassRep* rep = getClassRep();
   if (rep->fieldsBuilt() && !rep->findField(slotName))
      hint = { &typeid(*this), slotName, DynamicFieldKey::of(slotName) };
   return true;
}

void SimObject::setDataFieldNumber(StringTableEntry slotName, const char* index, S32 value)
{
   if (slotName && reachesDynamicFields(slotName))
   {
      if (!mFieldDictionary)
         mFieldDictionary = makeFieldTable();
      mFieldDictionary->setFieldNumber(indexedFieldKey(slotName, index), value);
      return;
   }
   setDataFieldDigits(slotName, index, value);
}

void SimObject::setDataFieldDigits(StringTableEntry slotName, const char* index, S32 value)
{
   // (Out of line: a dynamic field's store above saves no registers for the digits.)
   char digits[16];
   scriptFormatInt(digits, sizeof(digits), value);
   F64 number = F64(value);
   setDataField(slotName, index, digits, &number);
}

void SimObject::setDataFieldFraction(StringTableEntry slotName, const char* index, F64 source, F64 read)
{
   if (slotName && reachesDynamicFields(slotName))
   {
      if (!mFieldDictionary)
         mFieldDictionary = makeFieldTable();
      mFieldDictionary->setFieldFraction(indexedFieldKey(slotName, index), source, read);
      return;
   }
   char digits[40];
   scriptFormatFloat(digits, sizeof(digits), source);
   setDataField(slotName, index, digits, &read);
}

S32 SimObject::getFieldType(StringTableEntry slotName)
{
   const AbstractClassRep::Field* field = slotName ? getClassRep()->findField(slotName) : nullptr;
   return field && isDataField(*field) ? field->type : 0;
}

void SimObject::copyFieldsFrom(SimObject* parent)
{
   if (!parent)
      return;
   if (parent->getClassRep() == getClassRep())
   {
      for (const AbstractClassRep::Field& field : getClassRep()->getFieldList())
      {
         if (!isDataField(field))
            continue;
         for (S32 element = 0; element < field.elementCount; ++element)
         {
            const char* formatted = Con::formatTypedValue(field.type, reinterpret_cast<U8*>(parent) + field.offset,
                                                          element, field.table, 0);
            const char* value = field.getDataFn ? field.getDataFn(this, formatted) : formatted;
            if (!value)
               continue;
            std::string held = value;   // the set callback may reuse return buffers
            std::vector<char> prepared(FieldBufferSize, 0);
            const char* text = held.c_str();
            if (ConsoleBaseType* type = ConsoleBaseType::getType(field.type))
               text = type->prepareData(held.c_str(), prepared.data(), FieldBufferSize);
            std::vector<char> copy(FieldBufferSize, 0);
            Platform::strcpyCut(copy.data(), FieldBufferSize, text);
            if (!field.setDataFn || field.setDataFn(this, copy.data()))
            {
               const char* argv[1] = {held.c_str()};
               Con::parseTypedValue(field.type, reinterpret_cast<U8*>(this) + field.offset, element, 1, argv,
                                    field.table, 0);
            }
         }
      }
   }
   copyDynamicFieldsFrom(parent);
}

void SimObject::copyDynamicFieldsFrom(SimObject* other)
{
   if (!other || !other->mFieldDictionary || other == this)
      return;
   if (!mFieldDictionary)
      mFieldDictionary = makeFieldTable();
   Vector<const DynamicFieldTable::Entry*> entries;
   other->mFieldDictionary->getEntries(entries);
   for (const DynamicFieldTable::Entry* entry : entries)
      mFieldDictionary->setFieldValue(entry->key(), entry->getValue());
}

bool SimObject::isLocked()
{
   const char* value = mFieldDictionary ? mFieldDictionary->getFieldValue(StringTable::insert("locked")) : nullptr;
   return value && Platform::atob(value);
}

bool SimObject::isHidden()
{
   const char* value = mFieldDictionary ? mFieldDictionary->getFieldValue(StringTable::insert("hidden")) : nullptr;
   return value && Platform::atob(value);
}

void SimObject::setLocked(bool locked)
{
   setDataField(StringTable::insert("locked"), nullptr, locked ? "true" : "false");
}

void SimObject::addFieldFilter(const char* fieldName)
{
   StringTableEntry name = StringTable::insert(fieldName ? fieldName : "");
   if (!mFieldFilter.contains(name))
      mFieldFilter.pushBack(name);
}

void SimObject::removeFieldFilter(const char* fieldName)
{
   StringTableEntry name = StringTable::insert(fieldName ? fieldName : "");
   S32 index = mFieldFilter.indexOf(name);
   if (index >= 0)
      mFieldFilter.erase(U32(index));
}

void SimObject::clearFieldFilters()
{
   mFieldFilter.clear();
}

bool SimObject::isFiltered(StringTableEntry fieldName) const
{
   return mFieldFilter.contains(fieldName);
}

// ---- Namespaces -------------------------------------------------------------------------------------

namespace
{
   // Objects declared one after another mostly name the same class: the
   // interned name of the same text, spelled the same, is the last one.
   StringTableEntry internNamespaceName(const char* name)
   {
      static StringTableEntry last = nullptr;
      if (!name || !*name)
         return nullptr;
      if (!last || std::strcmp(last, name) != 0)
         last = StringTable::insert(name);
      return last;
   }
}

void SimObject::setClassNamespace(const char* name)
{
   mClassName = internNamespaceName(name);
}

void SimObject::setSuperClassNamespace(const char* name)
{
   mSuperClassName = internNamespaceName(name);
}

namespace
{
   // Con::linkNamespaces and Con::unlinkNamespaces of names interned
   // already (none null): the same namespaces, found in the same order,
   // without interning the names again.
   // The child's namespace once linked to the parent, null when refused.
   Namespace* linkInterned(Namespace* parent, StringTableEntry childName)
   {
      Namespace* child = Namespace::find(childName);
      return child->setParent(parent) ? child : nullptr;
   }

   // One namespace has a given name and no package: one already in hand
   // with that name is the one Namespace::find would give.
   Namespace* findUnpackaged(StringTableEntry name, Namespace* known)
   {
      return known && known->mName == name && !known->mPackage ? known : Namespace::find(name);
   }

   // `known` are namespaces in hand (the object's own, its engine class's)
   // that may be the parent or the child, spared their look-up.
   bool unlinkInterned(StringTableEntry parentName, StringTableEntry childName, Namespace* knownParent,
                       Namespace* knownChild)
   {
      Namespace* parent = findUnpackaged(parentName, knownParent);
      Namespace* child = findUnpackaged(childName, knownChild);
      return child->unlinkClass(parent);
   }

   // The namespace of the object's engine class (named by the interned class
   // name): the class record's own once records are set up.
   Namespace* engineClassNamespace(const SimObject* object)
   {
      AbstractClassRep* rep = object->getClassRep();
      if (rep && rep->getNameSpace())
         return rep->getNameSpace();
      return Namespace::find(StringTable::insert(object->getClassName()));
   }
}

void SimObject::linkNamespaces()
{
   if (mNameSpace)
      unlinkNamespaces();

   Namespace* parent = engineClassNamespace(this);
   if ((mNSLinkMask & LinkSuperClassName) && mSuperClassName)
   {
      if (Namespace* linked = linkInterned(parent, mSuperClassName))
         parent = linked;
      else
         mSuperClassName = nullptr;
   }
   if ((mNSLinkMask & LinkClassName) && mClassName)
   {
      if (Namespace* linked = linkInterned(parent, mClassName))
         parent = linked;
      else
         mClassName = nullptr;
   }
   if (mObjectName)
      if (Namespace* linked = linkInterned(parent, mObjectName))
         parent = linked;
   mNameSpace = parent;
}

void SimObject::unlinkNamespaces()
{
   if (!mNameSpace)
      return;
   Namespace* engineNs = engineClassNamespace(this);
   StringTableEntry className = engineNs->mName;
   StringTableEntry child = mObjectName;
   if (!child)
   {
      child = mClassName;
      if (!child)
      {
         if ((mNSLinkMask & LinkSuperClassName) && mSuperClassName)
            unlinkInterned(className, mSuperClassName, engineNs, mNameSpace);
         mNameSpace = nullptr;
         return;
      }
   }
   if (mObjectName && (mNSLinkMask & LinkClassName) && mClassName &&
       unlinkInterned(mClassName, child, nullptr, mNameSpace))
      child = mClassName;
   if ((mNSLinkMask & LinkSuperClassName) && mSuperClassName &&
       unlinkInterned(mSuperClassName, child, nullptr, mNameSpace))
      child = mSuperClassName;
   unlinkInterned(className, child, engineNs, mNameSpace);
   mNameSpace = nullptr;
}

const char* SimObject::tabComplete(const char* prevText, S32 baseLen, bool forward)
{
   return mNameSpace ? mNameSpace->tabComplete(prevText, baseLen, forward) : nullptr;
}

// ---- Virtual operations -------------------------------------------------------------------------------

bool SimObject::isMethod(const char* methodName)
{
   if (!methodName || !*methodName || !mNameSpace)
      return false;
   StringTableEntry name = StringTable::lookup(methodName);
   return name && mNameSpace->lookup(name) != nullptr;
}

void SimObject::dumpClassHierarchy()
{
   for (AbstractClassRep* rep = getClassRep(); rep; rep = rep->getParentClass())
      Con::warnf("%s ->", rep->getClassName());
}

bool SimObject::processArguments(S32 argc, const char** argv)
{
   return argc == 0;
}

bool SimObject::onAdd()
{
   mFlags |= Added;
   // Linking starts from the class namespace.  (Taking it as the object's
   // namespace first would make linkNamespaces unlink the name's link that
   // another object of the same name still uses.)
   linkNamespaces();
   return true;
}

void SimObject::onRemove()
{
   mFlags &= ~U32(Added);
   unlinkNamespaces();
}

bool SimObject::shouldWriteField(StringTableEntry fieldName, const char* value)
{
   return value && *value && Platform::stricmp(fieldName, "parentGroup") != 0;
}

void SimObject::buildFilterList()
{
   Con::executefOnObject(this, 1, "buildFilterList");
}

void SimObject::copyTo(SimObject* object)
{
   if (!object)
      return;
   object->mClassName = mClassName;
   object->mSuperClassName = mSuperClassName;
   object->linkNamespaces();
}

// ---- Dump -------------------------------------------------------------------------------------------------

void SimObject::dump()
{
   const U32 LineSize = 4096;
   std::vector<char> line(LineSize);
   auto printField = [&](const char* prefix, const char* value) {
      std::vector<char> escaped(Platform::strlen(value) * 4 + 1);
      Con::expandEscape(escaped.data(), value);
      Platform::sprintf(line.data(), LineSize, "%s%s\"", prefix, escaped.data());
      Con::printf("%s", line.data());
   };

   Con::printf("Member Fields:");
   Vector<const AbstractClassRep::Field*> fields;
   for (const AbstractClassRep::Field& f : getClassRep()->getFieldList())
      if (isDataField(f) && f.elementCount >= 1)
         fields.pushBack(&f);
   std::stable_sort(fields.begin(), fields.end(), [](const AbstractClassRep::Field* a, const AbstractClassRep::Field* b) {
      return Platform::stricmp(a->fieldName, b->fieldName) < 0;
   });
   for (const AbstractClassRep::Field* f : fields)
   {
      for (S32 element = 0; element < f->elementCount; ++element)
      {
         const char* formatted =
            Con::formatTypedValue(f->type, reinterpret_cast<U8*>(this) + f->offset, element, f->table, 0);
         const char* value = f->getDataFn ? f->getDataFn(this, formatted) : formatted;
         if (!value)
            continue;
         std::string held = value;
         char prefix[512];
         if (f->elementCount == 1)
            Platform::sprintf(prefix, sizeof(prefix), "  %s = \"", f->fieldName);
         else
            Platform::sprintf(prefix, sizeof(prefix), "  %s[%d] = \"", f->fieldName, element);
         printField(prefix, held.c_str());
      }
   }

   Con::printf("Tagged Fields:");
   if (mFieldDictionary)
   {
      Vector<const DynamicFieldTable::Entry*> entries;
      mFieldDictionary->getEntries(entries);
      std::stable_sort(entries.begin(), entries.end(),
                       [](const DynamicFieldTable::Entry* a, const DynamicFieldTable::Entry* b) {
                          return Platform::stricmp(a->name(), b->name()) < 0;
                       });
      for (const DynamicFieldTable::Entry* entry : entries)
      {
         if (getClassRep()->findField(entry->name()))
            continue;
         char prefix[512];
         Platform::sprintf(prefix, sizeof(prefix), "  %s = \"", entry->name());
         printField(prefix, entry->getValue());
      }
   }

   Con::printf("Methods:");
   if (mNameSpace)
   {
      Vector<Namespace::Entry*> methods;
      mNameSpace->getEntryList(&methods);
      for (Namespace::Entry* entry : methods)
      {
         Platform::sprintf(line.data(), LineSize, "  %s() - %s", entry->mFunctionName,
                           entry->mUsage ? entry->mUsage : "");
         Con::printf("%s", line.data());
      }
   }
}
