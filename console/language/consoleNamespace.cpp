// consoleNamespace.cpp -- namespaces: entries, parent links, look-up tables, packages and engine-side calls.
#include "console/language/consoleNamespace.h"

#include "console/console.h"
#include "console/language/consoleDictionary.h"
#include "console/consoleRegistration.h"
#include "console/language/numberText.h"
#include "core/blockAllocator.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <algorithm>
#include <unordered_map>
#include <vector>
#include <new>

namespace
{
   NamespaceState& namespaces() { return Script::runtime()->namespaces; }

   // Maps a name and package pair to one of 256 slots: the product's top byte, 0 to 255, is the
   // index. Shifting the package by one bit keeps a pair apart from its swapped form, and keeps
   // equal pointers from cancelling to zero.
   NamespaceState::Recent& recentNamespaceSlot(StringTableEntry name, StringTableEntry package)
   {
      U64 bits = (U64(uintptr_t(name)) ^ (U64(uintptr_t(package)) << 1)) * 0x9E3779B97F4A7C15ull;
      return namespaces().recent[bits >> 56];
   }

   const char* nameOf(const Namespace* ns)
   {
      return ns ? ns->getName() : "";
   }

   /// True when `target` is `from` or one of its ancestors.  Links are only
   /// ever made where this is false, so every chain ends.
   bool reaches(const Namespace* from, const Namespace* target)
   {
      for (const Namespace* walk = from; walk; walk = walk->getParent())
         if (walk == target)
            return true;
      return false;
   }
}

// ---- Namespace records and entries --------------------------------------------------

Namespace* Namespace::find(StringTableEntry name, StringTableEntry package)
{
   // Every plain function declaration asks for the global namespace.
   if (!name && !package && namespaces().global)
      return namespaces().global;
   NamespaceState::Recent& recent = recentNamespaceSlot(name, package);
   // Different pairs can share a slot, so both keys must match before the slot is used; a mismatch
   // falls through to the map and then overwrites the slot.
   if (recent.ns && recent.name == name && recent.package == package)
      return recent.ns;
   // A pair not seen before gets a null value in the map here. Since known is a reference,
   // assigning the new record to it below completes the map entry without a second look-up.
   Namespace*& known = namespaces().byName[NamespaceState::Key{ name, package }];
   if (known)
   {
      recent = NamespaceState::Recent{ name, package, known };
      return known;
   }

   Namespace* ns = new (namespaces().records.alloc(sizeof(Namespace))) Namespace;
   known = ns;
   ns->mName = name;
   ns->mPackage = package;
   // New records go to the head of the list, so a loop already walking the list is not disturbed
   // when find() creates one.
   ns->mNext = namespaces().list;
   namespaces().list = ns;
   if (!name && !package)
      namespaces().global = ns;
   recent = NamespaceState::Recent{ name, package, ns };
   return ns;
}

Namespace* Namespace::global()
{
   // The return value can be dropped because find() stores the record in the shared state when
   // both keys are null.
   if (!namespaces().global)
      find(nullptr, nullptr);
   return namespaces().global;
}

void Namespace::trashCache()
{
   // Tables are stamped with this sequence, so raising it makes each one stale at once, and
   // buildHashTable() replaces it before it is read again. Call this after any change to entry
   // lists or parent links, since the table memory itself is released here.
   ++namespaces().cacheSequence;
   namespaces().caches.freeBlocks();
}

void Namespace::Entry::clear()
{
   if (mCode)
   {
      Con::releaseCodeBlock(mCode);
      mCode = nullptr;
   }
   // Only script entries own their usage text, copied by addFunction(); engine commands borrow
   // theirs. The test therefore has to run before mType is reset below. The empty text is a
   // literal and must not reach delete[].
   if (mType == ScriptFunctionType && mUsage && mUsage[0])
      delete[] mUsage;
   mUsage = "";
   mType = ScriptFunctionType;
   mFunctionOffset = 0;
   mMinArgs = mMaxArgs = 0;
   mToolOnly = false;
   mNumberArguments = 0;
   mFloatsCallback = nullptr;
   mViewsForm = nullptr;
   mStringCallbackFunc = nullptr;
}

// Adds an entry to the chain of its name, at the end, so entries stay in the order they were
// created. An unused slot is claimed for the name first; mCount thus counts distinct names, not
// entries.
void NamespaceState::EntryIndex::append(Slot& slot, StringTableEntry name, NamespaceEntry* entry)
{
   Link* link = static_cast<Link*>(mLinks.alloc(sizeof(Link)));
   link->entry = entry;
   link->next = nullptr;
   if (!slot.name)
   {
      slot.name = name;
      slot.first = link;
      mCount++;
      return;
   }
   Link* walk = slot.first;
   while (walk->next)
      walk = walk->next;
   walk->next = link;
}

void NamespaceState::EntryIndex::grow()
{
   // The size stays a power of two so that size - 1 can serve as a mask. With 300 registrations
   // the first table is sized for 556 records: doubling from 1 until at least 1112 gives 2048
   // slots.
   U32 size = mSlots ? 2 * (mMask + 1) : 1;
   if (!mSlots)
   {
      // Sized for the engine's own functions, so that start-up
      // registration never grows it.
      U32 records = 256;
      for (ConsoleRegistration* walk = ConsoleRegistration::getList(); walk; walk = walk->getNext())
         records++;
      while (size < 2 * records)
         size *= 2;
   }
   // After the swap, old holds the previous slots and mStorage the empty new ones. References to
   // slots taken before this call are invalid once old is destroyed.
   std::vector<Slot> old(size, Slot{ nullptr, nullptr });
   old.swap(mStorage);
   mSlots = mStorage.data();
   mMask = size - 1;
   // Only the slots move to new places; the link chains they point to are kept, so mCount stays
   // right.
   for (const Slot& slot : old)
      if (slot.name)
         find(slot.name) = slot;
}

Namespace::Entry* Namespace::lookupLocal(StringTableEntry name)
{
   // The index is shared by all namespaces, so the chain holds every namespace's entry of this
   // name and the owner decides. Parents are not searched; lookup() does that.
   for (const NamespaceState::EntryIndex::Link* link = namespaces().entries.first(name); link; link = link->next)
      if (link->entry->mNamespace == this)
         return link->entry;
   return nullptr;
}

Namespace::Entry* Namespace::createLocalEntry(StringTableEntry name)
{
   // One probe of the index finds this namespace's entry or where a new one goes.
   NamespaceState::EntryIndex& index = namespaces().entries;
   NamespaceState::EntryIndex::Slot& slot = index.slotFor(name);
   Entry* entry = nullptr;
   for (const NamespaceState::EntryIndex::Link* link = slot.name ? slot.first : nullptr; link && !entry; link = link->next)
      if (link->entry->mNamespace == this)
         entry = link->entry;
   // A redefinition reuses the record, so pointers to the entry stay valid while its old code and
   // usage are let go.
   if (entry)
      entry->clear();
   else
   {
      entry = static_cast<Entry*>(namespaces().records.alloc(sizeof(Entry)));
      entry->mNamespace = this;
      entry->mFunctionName = name;
      // The allocator's memory is raw, and clear() reads mCode, mType and mUsage to decide what to
      // release. They need harmless values before it runs.
      entry->mCode = nullptr;
      entry->mType = Entry::ScriptFunctionType;
      entry->mUsage = "";
      entry->mStringCallbackFunc = nullptr;
      entry->clear();
      entry->mNext = mEntryList;
      mEntryList = entry;
      index.append(slot, name, entry);
   }
   entry->mPackage = mPackage;
   // Callers fill in the entry after this returns. That is fine, because the look-up tables hold
   // pointers to entries rather than copies.
   trashCache();
   return entry;
}

void Namespace::addFunction(StringTableEntry name, CodeBlock* code, U32 functionOffset, const char* usage)
{
   Entry* entry = createLocalEntry(name);
   if (usage && usage[0])
   {
      // The entry needs its own copy because clear() frees a script entry's usage with delete[].
      dsize_t len = Platform::strlen(usage);
      char* copy = new char[len + 1];
      std::memcpy(copy, usage, len + 1);
      entry->mUsage = copy;
   }
   entry->mCode = code;
   entry->mFunctionOffset = functionOffset;
   entry->mType = Entry::ScriptFunctionType;
   // This reference is the one clear() gives back when the entry is redefined or shut down.
   if (code)
      Con::retainCodeBlock(code);
}

// Defines one addCommand overload per callback type. The usage pointer is stored uncopied, so the
// text must outlive the entry. Setting a type other than script is also what stops clear() from
// deleting it.
#define NAMESPACE_ADD_COMMAND(CallbackType, typeId, member)                                                     \
   Namespace::Entry* Namespace::addCommand(StringTableEntry name, CallbackType cb, const char* usage, S32 minArgs, S32 maxArgs, \
                              bool toolOnly)                                                                    \
   {                                                                                                            \
      Entry* entry = createLocalEntry(name);                                                                    \
      entry->mUsage = usage ? usage : "";                                                                       \
      entry->mMinArgs = minArgs;                                                                                \
      entry->mMaxArgs = maxArgs;                                                                                \
      entry->mToolOnly = toolOnly;                                                                              \
      entry->mNumberArguments = 0;                                                                              \
      entry->mFloatsCallback = nullptr;                                                                         \
      entry->mViewsForm = nullptr;                                                                              \
      entry->mType = typeId;                                                                                    \
      entry->member = cb;                                                                                       \
      return entry;                                                                                             \
   }

NAMESPACE_ADD_COMMAND(StringCallback, Entry::StringCallbackType, mStringCallbackFunc)
NAMESPACE_ADD_COMMAND(IntCallback, Entry::IntCallbackType, mIntCallbackFunc)
NAMESPACE_ADD_COMMAND(FloatCallback, Entry::FloatCallbackType, mFloatCallbackFunc)
NAMESPACE_ADD_COMMAND(VoidCallback, Entry::VoidCallbackType, mVoidCallbackFunc)
NAMESPACE_ADD_COMMAND(BoolCallback, Entry::BoolCallbackType, mBoolCallbackFunc)

#undef NAMESPACE_ADD_COMMAND

const char* Namespace::Entry::execute(S32 argc, const char** argv, SimObject* thisObject)
{
   if (mType == ScriptFunctionType)
   {
      // Script functions skip the tool and argument count checks below. An entry without code or
      // with offset 0 has nothing to run and yields empty text.
      if (mFunctionOffset && mCode)
         return Con::runScriptFunction(this, argc, argv);
      return "";
   }

   if (mToolOnly)
   {
      Con::errorf("%s::%s - attempting to call tools only function from outside of tools", nameOf(mNamespace), mFunctionName);
      return "";
   }
   // A limit of 0 means no limit. With a minimum of 2 and a maximum of 3, counts 1 and 4 are
   // refused; with a maximum of 0, any count from 2 up passes.
   if ((mMinArgs && argc < mMinArgs) || (mMaxArgs && argc > mMaxArgs))
   {
      Con::warnfType(Con::LogTypeScriptError, "%s::%s - wrong number of arguments.", nameOf(mNamespace), mFunctionName);
      Con::warnfType(Con::LogTypeScriptError, "usage: %s", mUsage);
      return "";
   }

   // Integer, float and bool results share this buffer, so a returned pointer holds its text only
   // until the next such call. Callers that need it longer must copy it.
   static char returnBuffer[32];
   switch (mType)
   {
   case StringCallbackType:
   {
      const char* result = mStringCallbackFunc(thisObject, argc, argv);
      // A null result is turned into empty text, so callers need no null test.
      return result ? result : "";
   }
   case IntCallbackType:
      Platform::sprintf(returnBuffer, sizeof(returnBuffer), "%d", mIntCallbackFunc(thisObject, argc, argv));
      return returnBuffer;
   case FloatCallbackType:
      scriptFormatFloat(returnBuffer, sizeof(returnBuffer), F64(mFloatCallbackFunc(thisObject, argc, argv)));
      return returnBuffer;
   case VoidCallbackType:
      mVoidCallbackFunc(thisObject, argc, argv);
      return "";
   case BoolCallbackType:
      Platform::sprintf(returnBuffer, sizeof(returnBuffer), "%d", mBoolCallbackFunc(thisObject, argc, argv) ? 1 : 0);
      return returnBuffer;
   }
   return "";
}

// ---- Parent links ------------------------------------------------------------------------

Namespace* Namespace::lastPackageCopy()
{
   // An active package puts its copy, under the same name, between a namespace and its real
   // parent: Foo, then Foo of the package, then Bar. The last copy is the one whose parent link
   // leads to the class parent, so linking has to work on that one.
   Namespace* walk = this;
   while (walk->mParent && walk->mParent->mName == mName)
      walk = walk->mParent;
   return walk;
}

bool Namespace::setParent(Namespace* parent)
{
   Namespace* walk = lastPackageCopy();
   // Linked to parent already: no chain has a cycle, so parent cannot reach walk.
   if (walk->mParent != parent && (walk->mParent || reaches(parent, walk)))
   {
      Con::errorf("Error: cannot change namespace parent linkage of %s from %s to %s.", getName(), nameOf(walk->mParent), nameOf(parent));
      return false;
   }
   // Counts links, not parents: each successful call needs its own unlinkClass() before the parent
   // is let go.
   walk->mRefCountToParent++;
   // Every object of a class links its namespace again: only a new parent
   // changes what look-ups find.
   if (walk->mParent != parent)
   {
      walk->mParent = parent;
      trashCache();
   }
   return true;
}

bool Namespace::unlinkClass(Namespace* parent)
{
   Namespace* walk = lastPackageCopy();
   if (walk->mParent && walk->mParent != parent)
   {
      Con::errorf("Namespace::unlinkClass - cannot unlink namespace parent linkage for %s for %s.", getName(), nameOf(walk->mParent));
      return false;
   }
   // The count stops at zero, so an extra unlink cannot drive it negative.
   if (walk->mRefCountToParent > 0)
      walk->mRefCountToParent--;
   // Only the last unlink cuts the chain. If three objects linked the class, the first two unlinks
   // lower the count to 1 and the third clears the parent.
   if (walk->mRefCountToParent == 0 && walk->mParent)
   {
      walk->mParent = nullptr;
      trashCache();
   }
   return true;
}

// ---- Look-up tables ---------------------------------------------------------------------

namespace
{
   U32 probeStart(StringTableEntry name, U32 size)
   {
      // Names interned one after another lie at evenly spaced addresses:
      // mixed, they spread over the table instead of forming the long runs
      // a linear probe walks.
      return U32((U64(uintptr_t(name) >> 3) * 0x9E3779B97F4A7C15ull) >> 32) % size;
   }

   /// Puts the entry at its slot unless a nearer definition of the name is there.
   void insertEntry(Namespace::Entry** table, U32 size, Namespace::Entry* entry)
   {
      // Must probe exactly as lookup() does, with the same start and step, or stored entries would
      // not be found. The loop relies on the table having a free slot.
      U32 index = probeStart(entry->mFunctionName, size);
      while (table[index])
      {
         if (table[index]->mFunctionName == entry->mFunctionName)
            return;
         index = (index + 1) % size;
      }
      table[index] = entry;
   }
}

void Namespace::buildHashTable()
{
   if (mHashSequence == namespaces().cacheSequence)
      return;

   // A namespace without entries finds just what its parent finds, so it borrows the parent's
   // table instead of building one. The parent is brought up to date first, as its old table may
   // be released memory.
   if (!mEntryList && mParent)
   {
      mParent->buildHashTable();
      mHashTable = mParent->mHashTable;
      mHashSize = mParent->mHashSize;
      mHashSequence = namespaces().cacheSequence;
      return;
   }

   // Sized by every entry up the chain: a name a nearer definition hides
   // only leaves its share of the table empty.
   U32 total = 0;
   for (Namespace* ns = this; ns; ns = ns->mParent)
      for (Entry* walk = ns->mEntryList; walk; walk = walk->mNext)
         total++;
   // Always larger than the entry count, so a probe for a missing name reaches a null slot and
   // stops. Ten entries give 16, made odd as 17; no entries give 1.
   mHashSize = total + total / 2 + 1;
   if ((mHashSize & 1) == 0)
      mHashSize++;
   mHashTable = static_cast<Entry**>(namespaces().caches.alloc(U32(sizeof(Entry*)) * mHashSize));
   for (U32 i = 0; i < mHashSize; ++i)
      mHashTable[i] = nullptr;
   // The walk goes from this namespace outwards and insertEntry() keeps the first entry of a name,
   // so a child's definition hides its parent's.
   for (Namespace* ns = this; ns; ns = ns->mParent)
      for (Entry* walk = ns->mEntryList; walk; walk = walk->mNext)
         insertEntry(mHashTable, mHashSize, walk);
   mHashSequence = namespaces().cacheSequence;
}

Namespace::Entry* Namespace::lookup(StringTableEntry name)
{
   buildHashTable();
   if (!mHashSize)
      return nullptr;
   U32 index = probeStart(name, mHashSize);
   while (mHashTable[index])
   {
      // Names are compared by address, so the caller must pass an interned name.
      if (mHashTable[index]->mFunctionName == name)
         return mHashTable[index];
      index = (index + 1) % mHashSize;
   }
   return nullptr;
}

void Namespace::getEntryList(Vector<Entry*>* list)
{
   // The table holds one entry per name, so inherited functions are listed but hidden ones are
   // not.
   buildHashTable();
   for (U32 i = 0; i < mHashSize; ++i)
      if (mHashTable[i])
         list->pushBack(mHashTable[i]);
   // Table order depends on the addresses of names, so it is sorted to be readable, ignoring case.
   // The sort covers the whole list, including anything the caller had in it.
   std::sort(list->begin(), list->end(), [](const Entry* a, const Entry* b) {
      return Platform::stricmp(a->mFunctionName, b->mFunctionName) < 0;
   });
}

const char* Namespace::tabComplete(const char* prevText, S32 baseLen, bool forward)
{
   buildHashTable();
   // Starts with no candidate; each name is judged against the best so far, so the result does not
   // depend on a sorted table.
   const char* best = nullptr;
   for (U32 i = 0; i < mHashSize; ++i)
      if (mHashTable[i] && Con::isBetterCompletion(mHashTable[i]->mFunctionName, best, prevText, baseLen, forward))
         best = mHashTable[i]->mFunctionName;
   return best;
}

void Namespace::shutdown()
{
   // Gives back the code references and usage copies held by entries. The records themselves stay
   // linked in their lists.
   for (Namespace* ns = namespaces().list; ns; ns = ns->mNext)
      for (Entry* walk = ns->mEntryList; walk; walk = walk->mNext)
         walk->clear();
   trashCache();
}

// ---- Packages ------------------------------------------------------------------------------

void Namespace::swapEntryLists(Namespace* other)
{
   // Only the list heads trade places, but each entry must then name its new owner, because
   // lookupLocal() and the error messages go by mNamespace.
   std::swap(mEntryList, other->mEntryList);
   for (Entry* walk = mEntryList; walk; walk = walk->mNext)
      walk->mNamespace = this;
   for (Entry* walk = other->mEntryList; walk; walk = walk->mNext)
      walk->mNamespace = other;
}

bool Namespace::isPackage(StringTableEntry name)
{
   // Base namespaces have a null package, so without this test a null name would match them.
   if (!name)
      return false;
   for (Namespace* walk = namespaces().list; walk; walk = walk->mNext)
      if (walk->mPackage == name)
         return true;
   return false;
}

void Namespace::activatePackage(StringTableEntry name)
{
   if (!name)
      return;
   if (namespaces().numActivePackages == MaxActivePackages)
   {
      Con::printf("ActivatePackage(%s) failed - Max package limit reached: %d", name, MaxActivePackages);
      return;
   }
   // Activating twice would corrupt the chain: base already points to the package copy, so the
   // copy would become its own parent.
   for (U32 i = 0; i < namespaces().numActivePackages; ++i)
      if (namespaces().activePackages[i] == name)
         return;

   for (Namespace* walk = namespaces().list; walk; walk = walk->mNext)
   {
      if (walk->mPackage != name)
         continue;
      Namespace* base = find(walk->mName, nullptr);
      // With Foo under Bar, the chain becomes Foo, package copy, Bar. Swapping the entries then
      // puts the package's functions in Foo itself and the originals in the copy, so pointers to
      // Foo keep working and find the package's versions first.
      walk->mParent = base->mParent;
      base->mParent = walk;
      walk->swapEntryLists(base);
   }
   namespaces().activePackages[namespaces().numActivePackages++] = name;
   trashCache();
}

void Namespace::deactivatePackage(StringTableEntry name)
{
   U32 position = namespaces().numActivePackages;
   for (U32 i = 0; i < namespaces().numActivePackages; ++i)
      if (namespaces().activePackages[i] == name)
      {
         position = i;
         break;
      }
   if (position == namespaces().numActivePackages)
      return;

   // Undone from the newest back, since restoring base's parent is right only while the copy sits
   // directly below base. With A, B and C active, deactivating B removes C, then B, and leaves
   // only A.
   for (U32 j = namespaces().numActivePackages; j-- > position;)
   {
      StringTableEntry package = namespaces().activePackages[j];
      for (Namespace* walk = namespaces().list; walk; walk = walk->mNext)
      {
         if (walk->mPackage != package)
            continue;
         Namespace* base = find(walk->mName, nullptr);
         base->mParent = walk->mParent;
         walk->mParent = nullptr;
         walk->swapEntryLists(base);
      }
   }
   namespaces().numActivePackages = position;
   trashCache();
}

void Namespace::unlinkPackages()
{
   // Deactivating the first package undoes them all. Their names stay in the array beyond the new
   // count, and the saved count tells relinkPackages() how many to read.
   namespaces().oldNumActivePackages = namespaces().numActivePackages;
   if (namespaces().numActivePackages)
      deactivatePackage(namespaces().activePackages[0]);
}

void Namespace::relinkPackages()
{
   U32 count = namespaces().oldNumActivePackages;
   // Each activation writes its name back to the slot it was read from, as the active count climbs
   // from 0 along with i. Activating another package between unlinking and relinking would
   // overwrite a saved name.
   for (U32 i = 0; i < count; ++i)
      activatePackage(namespaces().activePackages[i]);
}

// ---- Con ------------------------------------------------------------------------------------

namespace Con
{
   Namespace* lookupNamespace(const char* name)
   {
      if (!name)
         return Namespace::global();
      // Interning gives equal names one address, which find() needs as it compares pointers.
      return Namespace::find(StringTable::insert(name));
   }

   bool linkNamespaces(const char* parentName, const char* childName)
   {
      // Both namespaces are created if they do not exist yet, so a class can be linked before any
      // function is defined in it.
      Namespace* parent = lookupNamespace(parentName);
      Namespace* child = lookupNamespace(childName);
      return child->setParent(parent);
   }

   bool unlinkNamespaces(const char* parentName, const char* childName)
   {
      Namespace* parent = lookupNamespace(parentName);
      Namespace* child = lookupNamespace(childName);
      return child->unlinkClass(parent);
   }

   bool linkClassNamespaces(Namespace* parent, Namespace* child)
   {
      if (!parent || !child)
         return false;
      return child->setParent(parent);
   }

   bool isFunction(const char* name)
   {
      // A name that was never interned cannot belong to a function, so the search ends here
      // without adding it to the string table.
      StringTableEntry interned = StringTable::lookup(name);
      if (!interned)
         return false;
      return Namespace::global()->lookup(interned) != nullptr;
   }
}
