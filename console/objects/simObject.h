// simObject.h -- the base of every object scripts can name, call and save: identity, fields, namespaces, notifications.
#pragma once

#include "console/language/numberText.h"
#include "console/objects/consoleObject.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/dynamicFieldKey.h"
#include "console/objects/simManager.h"
#include "core/vector.h"
#include "platform/platformString.h"
#include "platform/types.h"

#include <atomic>
#include <cstring>
#include <typeinfo>

class Stream;
class SimGroup;
class Namespace;

/// The dynamic fields of one object (owned by it): names made by assignment.
///
/// Entries are keyed by DynamicFieldKey (a name, or a stem and a whole
/// number), so an indexed field (`c[17]`) is found or made without its
/// joined name; the name is interned when something asks for it.
/// Table order: by bucket (bucketOf the key's text, 0 to 18), and within a
/// bucket in the order the fields were added; a removed field that comes
/// back goes last in its bucket.  So one history of names gives one order in
/// every run and build (the names' addresses play no part).  Entries sit in
/// one list in that order; a table of at most IndexFrom entries also keeps
/// them in that order in a small array (so a look-up may try a position
/// first, and a walk reads no links).  A table of more than IndexFrom
/// entries keeps an index instead (the fields of a stem indexed from 0 up
/// in a row by index, an open hash on the key for the others, and the last
/// entry of each bucket), so that finding, adding and removing a field cost
/// the same at any size.  Names are interned ignoring case, so names that
/// differ only in case are one field.  Entries never move while in the
/// table; values are owned copies, short ones inside the entry.
class DynamicFieldTable
{
public:
   enum { HashTableSize = 19, IndexFrom = 8 };
   using Key = DynamicFieldKey;

   struct Entry
   {
      StringTableEntry stem;       ///< the key's stem (the whole name when not indexed)
      /// What atod reads from the value, once known (scripts read counters
      /// and the like as numbers again and again).
      F64 number;
      bool numberKnown;
      /// How the value's text is kept until something reads it.
      enum Pending : U8
      {
         Written,    ///< text is the value
         Whole,      ///< the value is "%d" of number
         Fraction,   ///< the value is scriptFormatFloat of the float in inlineText
      };
      mutable U8 pending;
      U8 bucket;                   ///< bucketOf(key())
      U32 index;                   ///< the key's index (Key::NotIndexed: none)
      mutable char* text;          ///< inlineText or an owned heap copy; never null while in the table
      Entry* next;                 ///< table order; null at the end
      Entry* prev;
      /// Holds a value of up to 15 characters (counters, flags, names).
      mutable char inlineText[16];

      Key key() const { return { stem, index }; }
      /// The field's interned name ("c17" for stem "c" and index 17).
      StringTableEntry name() const { return index == Key::NotIndexed ? stem : key().name(); }

      /// The value's text.  A value stored as a number (setFieldNumber,
      /// writeFraction) has its digits written here when first read.
      const char* getValue() const
      {
         if (pending != Written)
            writePending();
         return text;
      }

      /// The value as a number (atod of its text, kept once read).
      F64 readNumber()
      {
         if (!numberKnown)
         {
            number = Platform::atod(getValue());
            numberKnown = true;
         }
         return number;
      }
      /// Sets the value to the "%d" text of value, written when first read.
      void writeNumber(S32 value)
      {
         number = F64(value);
         numberKnown = true;
         pending = Whole;
      }
      /// Whether the value is a whole number (given in whole): one stored as
      /// a number, or a written text that is its "%d", kept as that number
      /// from here on (its text reads the same).
      bool readsAsWhole(S32& whole)
      {
         if (pending == Whole)
         {
            whole = S32(number);
            return true;
         }
         if (pending != Written || !scriptReadsAsWhole(text, whole))
            return false;
         writeNumber(whole);
         return true;
      }
      /// Sets the value to a copy of value, a text that is not empty, as
      /// DynamicFieldTable::setFieldValue sets an existing field's without
      /// a number.
      void writeText(const char* value);
      /// Sets the value to scriptFormatFloat's text of source, written when
      /// first read; read is what atod gives for that text
      /// (scriptFloatTextValue).  Fields that move every frame hold
      /// fractions, and most are read back only as numbers.
      void writeFraction(F64 source, F64 read)
      {
         // The float waits in the inline buffer: its text always fits there.
         static_assert(sizeof(source) <= sizeof(inlineText), "the float fits the inline text");
         std::memcpy(inlineText, &source, sizeof(source));
         number = read;
         numberKnown = true;
         pending = Fraction;
         if (text != inlineText)   // (last: nothing waits on the call)
            dropHeldText();
      }

   private:
      void writePending() const;
      /// Frees a text held on the heap; text becomes the inline buffer.
      void dropHeldText() const;
   };

   DynamicFieldTable() {}
   ~DynamicFieldTable();
   DynamicFieldTable(const DynamicFieldTable&) = delete;
   DynamicFieldTable& operator=(const DynamicFieldTable&) = delete;

   /// The bucket of a key: StringTable::hashString of the name's text
   /// (either case hashes alike) modulo HashTableSize, or for an indexed key
   /// of its stem's text plus the index.  Being the text's, it is the same
   /// in every run, so table order is too.
   static U32 bucketOf(Key key);

   /// The value of the field, null when absent.
   const char* getFieldValue(StringTableEntry slotName) const { return getFieldValue(Key::of(slotName)); }
   const char* getFieldValue(Key key) const;
   /// An empty or null value removes the entry; a new name appends one; an
   /// existing name gets a fresh copy of the value.  number, when given, is
   /// what atod reads from value (its writer knows it).
   void setFieldValue(StringTableEntry slotName, const char* value, const F64* number = nullptr)
   {
      setFieldValue(Key::of(slotName), value, number);
   }
   void setFieldValue(Key key, const char* value, const F64* number = nullptr);
   /// Sets the field to the "%d" text of value, whose digits are written
   /// only when something reads the text (scripts count in fields).
   void setFieldNumber(StringTableEntry slotName, S32 value) { setFieldNumber(Key::of(slotName), value); }
   void setFieldNumber(Key key, S32 value);
   /// setFieldNumber for a key with an index: an array written in order
   /// adds each field to the row its last look-up reached, without a
   /// look-up of its own.
   void setIndexedNumber(Key key, S32 value);
   /// Sets the field to scriptFormatFloat's text of source, written only
   /// when something reads the text; read is what atod gives for it
   /// (scriptFloatTextValue).
   void setFieldFraction(Key key, F64 source, F64 read);
   /// atod of the field's value (read once per value); false when absent.
   bool getFieldNumber(StringTableEntry slotName, F64& number) { return getFieldNumber(Key::of(slotName), number); }
   bool getFieldNumber(Key key, F64& number);
   U32 getCount() const { return mCount; }
   /// The index-th entry in table order, null past the end.  Walking the
   /// indices upwards costs one step each on an indexed table.
   const Entry* entryAt(U32 index) const;
   /// Every entry in table order.
   void getEntries(Vector<const Entry*>& out) const;
   Entry* find(StringTableEntry slotName) const { return find(Key::of(slotName)); }
   /// (The row of the stem found last answers inline, and a small table
   /// is walked here.)
   Entry* find(Key key) const
   {
      if (const Row* row = mLastRow; row && row->stem == key.stem && key.index < row->filled)
         return row->at[key.index];
      if (!mIndex)
         return findSmall(key);
      return findAgain(key);
   }
   /// find, trying first the entry at position in table order: a site that
   /// reaches one field on object after object of one shape finds it at the
   /// same place.  A small table leaves in position where the entry sits
   /// (position is a guess only: any value is safe).
   Entry* findAt(Key key, U32& position) const
   {
      if (mIndex)
         return findAgain(key);
      if (position < mCount)
         if (Entry* guess = mSmall[position]; guess->stem == key.stem && guess->index == key.index)
            return guess;
      return findSmall(key, &position);
   }

   /// Changes whenever a field is added or removed; never 0 and never the
   /// same for two tables, so an entry kept with the stamp of its table
   /// stays valid while the table (of the same object) shows that stamp.
   U32 getStamp() const { return mStamp; }
   void restamp() { mStamp = nextStamp(); }

private:
   struct Index;
   /// A large table's fields of one stem by index, from 0 to capacity - 1
   /// (null: none; none either from filled on, where the cells are not yet
   /// cleared).
   struct Row
   {
      StringTableEntry stem = nullptr;
      Entry** at = nullptr;
      U32 capacity = 0;
      U32 filled = 0;    ///< one past the highest cell written
      U32 count = 0;     ///< entries in the row
      U32 outside = 0;   ///< entries of the stem in the index's hash (indices past the row)

      Entry* cell(U32 index) const { return index < filled ? at[index] : nullptr; }
      /// Puts entry in its index's cell (below capacity).
      void put(Entry* entry)
      {
         U32 index = entry->index;
         if (index >= filled)
         {
            for (U32 i = filled; i < index; ++i)
               at[i] = nullptr;
            filled = index + 1;
         }
         at[index] = entry;
         count++;
      }
   };

   static U32 nextStamp()
   {
      if (++sLastStamp == 0)
         ++sLastStamp;
      return sLastStamp;
   }
   static U32 sLastStamp;
   Entry* findEntry(Key key) const;
   /// The entry of key, added (with an empty text) when missing.
   Entry& findOrAdd(Key key);
   Entry* findAgain(Key key) const;
   static constexpr U32 NoHole = 0xFFFFFFFFu;
   /// Links a new entry at its place in table order (and in the index;
   /// hole: the empty index slot a probe for its key ended at, if known).
   void link(Entry* entry, U32 hole = NoHole);
   /// Puts entry in table order after after (null: first) and counts it.
   void linkAfter(Entry* entry, Entry* after);
   void unlink(Entry* entry);
   void buildIndex();
   /// A table without an index: key's entry, its place left in position
   /// when given.
   Entry* findSmall(Key key, U32* position = nullptr) const
   {
      for (U32 i = 0; i < mCount; ++i)
         if (mSmall[i]->stem == key.stem && mSmall[i]->index == key.index)
         {
            if (position)
               *position = i;
            return mSmall[i];
         }
      return nullptr;
   }

   // (What a look-up reads first sits together at the front.)
   Index* mIndex = nullptr;
   U32 mCount = 0;
   U32 mStamp = nextStamp();
   /// Without an index: the mCount entries in table order (the cells past
   /// them are not cleared).  Unused once the index is built.
   Entry* mSmall[IndexFrom];
   Entry* mHead = nullptr;
   /// The index's row a look-up reached last (null: none).
   mutable const Row* mLastRow = nullptr;
};

/// A registered script object.
///
/// Life cycle: constructed (id 0, flags ModStaticFields | ModDynamicFields,
/// no name, group or namespace) -> `registerObject` (an id, entered in the Sim
/// dictionaries, `onAdd`) -> `unregisterObject` -> destroyed.  A registered
/// object ends only through `deleteObject`; destroying it any other way is
/// only for objects that were never registered (or whose registration failed).
///
/// Deletion while engine code still uses the object is safe: code that calls
/// out to scripts about an object holds a pin on it (`SimObjectPin`), and a
/// `deleteObject` of a pinned object only marks it `Deleted` -- from then on
/// no look-up finds it and its timed events no longer run -- and finishes
/// (unregistration with its onRemove, destruction) when the last pin goes.  A second
/// `deleteObject` of the same object does nothing.
class SimObject : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   DECLARE_CONOBJECT(SimObject);

   /// Flag bits.
   enum
   {
      Deleted = 0x01,           ///< deleteObject ran; its timed events are dropped
      Removed = 0x02,           ///< unregistering started
      Added = 0x08,             ///< between onAdd and onRemove
      Selected = 0x10,          ///< editor selection; "selected only" saves honour it
      Expanded = 0x20,          ///< shown expanded in a tree view that mirrors it
      ModStaticFields = 0x40,   ///< field access by name may reach static fields
      ModDynamicFields = 0x80,  ///< field access by name may reach or create dynamic fields
   };

   /// Namespace link mask bits given to the constructor.
   enum
   {
      LinkClassName = 1,
      LinkSuperClassName = 2,
   };

   /// A notify node.  Kinds: `ClearNotify` (on the watcher, names the watched
   /// object), `DeleteNotify` (on the watched object, names the watcher),
   /// `ObjectRef` (names a pointer slot cleared on deletion).  A watch is a
   /// pair of nodes, one on each object, that know each other (partner), and
   /// a list is linked both ways: ending a watch takes both nodes out without
   /// a walk over the other object's list (a set watches every member, so
   /// its list is as long as the set).
   struct Notify
   {
      enum Type
      {
         ClearNotify = 0,
         DeleteNotify = 1,
         ObjectRef = 2,
         Invalid = 3,
      };
      Type type;
      void* ptr;
      Notify* next;
      Notify* prev;
      Notify* partner;   ///< the other node of a watch; null for ObjectRef
   };

   explicit SimObject(U8 namespaceLinkMask = 0);
   ~SimObject() override;

   static void initPersistFields();

   // ---- Identity and lifetime ------------------------------------------------------

   SimObjectId getId() const { return mId; }
   /// The id printed "%d" into one shared 64-byte buffer (valid until the next call).
   const char* getIdString() const;
   /// Not `Added`: stores the id.  `Added`: leaves the id dictionary, takes the
   /// next object id when id is 0, stores it and enters the dictionary again.
   void setId(SimObjectId id);

   StringTableEntry getName() const { return mObjectName; }
   /// An empty text (or null) clears the name.  The object leaves and re-enters
   /// its group's and (registered) the Sim's name dictionaries.  A name equal
   /// to the class name (ignoring case) prints an error and is assigned anyway.
   void assignName(const char* name);

   StringTableEntry getInternalName() const { return mInternalName; }
   /// Interns and stores the text; null changes nothing.
   void setInternalName(const char* name);

   /// Takes an id (the next free one when 0), enters the dictionaries and runs
   /// onAdd.  False when onAdd refused (the object is then fully unregistered;
   /// the caller decides whether to destroy it) or when an explicit id is
   /// already held by another registered object (error printed, nothing done).
   bool registerObject();
   bool registerObject(SimObjectId id);
   bool registerObjectWithName(const char* name);
   /// Reverses registration: onRemove, notifications, group, dictionaries,
   /// pending timed events.
   void unregisterObject();
   /// Marks `Deleted`, unregisters and destroys the object (deferred while it
   /// is pinned; nothing on an object already deleted).
   void deleteObject();

   /// Pins: while the count is above 0 a deleteObject is deferred.
   void incPin() { mPinCount++; }
   void decPin()
   {
      if (mPinCount > 0)
         mPinCount--;
      if (mPinCount == 0 && mDeletePending)
         finishPendingDelete();
   }

   U32 getFlags() const { return mFlags; }
   bool isProperlyAdded() const { return (mFlags & Added) != 0; }
   bool isDeleted() const { return (mFlags & Deleted) != 0; }
   bool isRemoved() const { return (mFlags & (Deleted | Removed)) != 0; }
   /// Deleted while still in use: hidden from every look-up until it ends.
   bool isDeletePending() const { return mDeletePending; }
   /// Whether an event was ever posted for this object (set by
   /// Sim::postEvent under the queue lock, never cleared): an object without
   /// one has nothing to cancel when it goes, and its deletion skips the lock.
   bool hadEventPosted() const { return mEventPosted.load(std::memory_order_acquire); }
   void noteEventPosted() { mEventPosted.store(true, std::memory_order_release); }
   bool isSelected() const { return (mFlags & Selected) != 0; }
   bool isExpanded() const { return (mFlags & Expanded) != 0; }
   void setExpanded(bool on) { mFlags = on ? (mFlags | Expanded) : (mFlags & ~U32(Expanded)); }
   void setSelected(bool selected);
   void setModStaticFields(bool on) { setFieldAccess(ModStaticFields, on); }
   void setModDynamicFields(bool on) { setFieldAccess(ModDynamicFields, on); }

   SimGroup* getGroup() const { return mGroup; }
   /// True when this object is the group, or the group is its group or any group above it; false for null.
   bool isChildOfGroup(SimGroup* group) const;

   U32 getType() const { return mTypeMask; }
   Namespace* getNamespace() const { return mNameSpace; }

   // ---- Notification ----------------------------------------------------------------

   /// This object watches `object`: onDeleteNotify(object) is called here when it is deleted.
   void addDeleteNotify(SimObject* object);
   /// True when watcher watches this object (cost: this object's watchers and references).
   bool isWatchedBy(const SimObject* watcher) const;
   /// Removes one such pair (the first matching node on each list).
   void removeDeleteNotify(SimObject* object);
   /// A pointer slot set to null when this object is deleted.
   void addObjectReference(SimObject** slot);
   void removeObjectReference(SimObject** slot);
   /// Stops watching every object this one watches.
   void clearNotifications();
   /// Tells the watchers and clears the pointer slots; the list ends empty.
   void notifyDeletion();

   // ---- Fields -------------------------------------------------------------------------

   /// The value of a static or dynamic field (slotName interned); index null (or "") for none.
   /// Never null: "" when there is no such field.  The text is borrowed
   /// (a return buffer or the table's copy): copy it before the next call.
   const char* getDataField(StringTableEntry slotName, const char* index);
   /// atod of getDataField, without reading the text again while a dynamic
   /// field keeps its value.
   F64 getDataFieldNumber(StringTableEntry slotName, const char* index);
   /// Sets a static field through its type (set callback may refuse), or a
   /// dynamic field (an empty value removes it).  Static assignments always
   /// reach onStaticFieldModified.
   void setDataField(StringTableEntry slotName, const char* index, const char* value, const F64* number = nullptr);
   /// setDataField of the "%d" text of value; a dynamic field that exists
   /// writes the digits only when its text is read.
   void setDataFieldNumber(StringTableEntry slotName, const char* index, S32 value);
   /// setDataField of scriptFormatFloat's text of source, read being what
   /// atod gives for that text; a dynamic field writes the text only when
   /// it is read.
   void setDataFieldFraction(StringTableEntry slotName, const char* index, F64 source, F64 read);
   /// True when a field access by name reaches the dynamic fields for
   /// slotName (no static field answers it, and dynamic fields are on).
   bool reachesDynamicFields(StringTableEntry slotName) const
   {
      return (mFlags & ModDynamicFields) && !((mFlags & ModStaticFields) && getClassRep()->findField(slotName));
   }
   /// The same for a code site that asks for one name on object after
   /// object: hint (as findDynamicField keeps it) answers without asking
   /// the class again.
   bool reachesDynamicFields(StringTableEntry slotName, DynamicFieldNameHint& hint) const
   {
      if (hint.name == slotName && hint.objectType == &typeid(*this))
         return (mFlags & ModDynamicFields) != 0;
      return reachesDynamicFieldsAgain(slotName, hint);
   }
   /// The console type id of a static field, 0 when there is none.
   S32 getFieldType(StringTableEntry slotName);
   DynamicFieldTable* getFieldDictionary() const { return mFieldDictionary; }
   /// The dynamic field table, made when the object has none yet.
   DynamicFieldTable& makeFieldDictionary();
   /// The dynamic field a field access without index on slotName reaches
   /// now: null when a static field answers the name, dynamic fields are
   /// off or the object has no such field.  The answer holds while
   /// fieldStamp() stays the same.  For a code site that asks for one name
   /// on object after object: what hint keeps of the name on this object's
   /// class answers without asking the class again.
   /// position: where in table order the site found the field last
   /// (DynamicFieldTable::findAt).
   DynamicFieldTable::Entry* findDynamicField(StringTableEntry slotName, DynamicFieldNameHint& hint, U32& position) const
   {
      if (!mFieldDictionary || !(mFlags & ModDynamicFields))
         return nullptr;
      if (hint.name != slotName || hint.objectType != &typeid(*this))
         return findDynamicFieldAgain(slotName, hint);
      return mFieldDictionary->findAt(hint.key, position);
   }
   /// Changes when a dynamic field is added or removed or the field access
   /// flags change; no other object ever shows the same stamp (0: no
   /// dynamic field table).
   U32 fieldStamp() const { return mFieldDictionary ? mFieldDictionary->getStamp() : 0; }

   /// Same class: every static element passed through; always the dynamic fields.
   void copyFieldsFrom(SimObject* parent);
   void copyDynamicFieldsFrom(SimObject* other);

   bool isLocked();
   bool isHidden();
   void setLocked(bool locked);

   bool getCanSaveDynamicFields() const { return mCanSaveFieldDictionary; }
   void setCanSaveDynamicFields(bool on) { mCanSaveFieldDictionary = on; }

   // Field filters: names skipped by object streams.
   void addFieldFilter(const char* fieldName);
   void removeFieldFilter(const char* fieldName);
   void clearFieldFilters();
   bool isFiltered(StringTableEntry fieldName) const;

   // ---- Namespaces ----------------------------------------------------------------------

   StringTableEntry getClassNamespace() const { return mClassName; }
   StringTableEntry getSuperClassNamespace() const { return mSuperClassName; }
   /// Store the interned name (null or "" clears); the link changes at the next linkNamespaces.
   void setClassNamespace(const char* name);
   void setSuperClassNamespace(const char* name);
   /// Links object name -> class -> super class -> engine class.
   void linkNamespaces();
   void unlinkNamespaces();
   /// Completion over the methods visible from the object's namespace.
   const char* tabComplete(const char* prevText, S32 baseLen, bool forward);

   /// Prints member fields, tagged fields and methods.
   void dump();

   // ---- Virtual operations -----------------------------------------------------------

   /// Saves this object as script text between the delimiter lines of the
   /// file, keeping the file's other text.  False when it cannot be written
   /// (the old file is then unchanged).
   virtual bool save(const char* fileName, bool onlySelected = false);
   virtual bool isMethod(const char* methodName);
   virtual void dumpClassHierarchy();
   /// Constructor arguments of a script creation; true only for none.
   virtual bool processArguments(S32 argc, const char** argv);
   virtual bool onAdd();
   virtual void onRemove();
   virtual void onGroupAdd() {}
   virtual void onGroupRemove() {}
   virtual void onStaticFieldModified(const char* slotName, const char* newValue) {}
   virtual void inspectPreApply() {}
   virtual void inspectPostApply() {}
   virtual void onDeleteNotify(SimObject* object) {}
   /// The object named by a slash-separated path below this one; null here.
   virtual SimObject* findChild(const char* path) { return nullptr; }
   /// True when the value is not empty and the field is not "parentGroup".
   virtual bool shouldWriteField(StringTableEntry fieldName, const char* value);
   /// Script text: the new-object statement at tabStop; flags bit 1 = selected only.
   virtual void write(Stream& stream, U32 tabStop, U32 flags = 0);
   virtual void writeFields(Stream& stream, U32 tabStop);
   /// Stream form (without the class name, which `Sim::saveObjectStream` writes).
   virtual bool writeObject(Stream* stream);
   /// False at the first read that fails.
   virtual bool readObject(Stream* stream);
   /// Calls the script method "buildFilterList".
   virtual void buildFilterList();
   /// Copies class and super class names to object and relinks its namespaces.
   virtual void copyTo(SimObject* object);
   /// Components answer true for methods they route; false here.
   virtual bool canHandleMethod(const char* methodName, S32& routing) { return false; }
   /// Passes a method call (argv[0] the name, argv[1] the object) to the
   /// object's components before the object itself takes it; false for an
   /// object that has no components to pass it to.
   virtual bool passMethodToComponents(S32 argc, const char** argv) { return false; }
   /// Offers an object declared inside this one's script block to this
   /// object's components.  False when this object keeps no components (the
   /// declared object then joins this object as a set or group would take
   /// it); true otherwise, with `refused` set when `object` is a component
   /// that could not be added.
   virtual bool adoptDeclaredComponent(SimObject* object, bool& refused) { return false; }
   /// Asked by deleteObject first: true when the object takes its deletion
   /// over and deletes itself later (a scene object while its scene steps).
   virtual bool deferDeletion() { return false; }

   /// Link fields of the dictionaries (`ObjectNameDictionary`, `ObjectIdDictionary`).
   SimObject* nextNameObject;
   SimObject* nextManagerNameObject;
   SimObject* nextIdObject;
   /// The id dictionary's number of this object's insert (rising).
   U32 idSequence = 0;

private:
   // Beside idSequence, in the room before the next pointer: the object's
   // last bytes stay free for the members of the classes derived from it.
   std::atomic<bool> mEventPosted{ false };

protected:
   // Ordered by size, so that no padding sits between them.
   StringTableEntry mObjectName = nullptr;
   SimGroup* mGroup = nullptr;
   Notify* mNotifyList = nullptr;
   Vector<StringTableEntry> mFieldFilter;
   Namespace* mNameSpace = nullptr;
   DynamicFieldTable* mFieldDictionary = nullptr;
   StringTableEntry mInternalName = nullptr;
   StringTableEntry mClassName = nullptr;
   StringTableEntry mSuperClassName = nullptr;
   U32 mFlags;
   SimObjectId mId = 0;
   U32 mTypeMask = 0;
   bool mCanSaveFieldDictionary = true;
   U8 mNSLinkMask;

private:
   friend class SimGroup;
   friend class SimSet;

   /// The end of deleteObject: unregister (unless already done) and destroy.
   void finishDelete();
   void finishPendingDelete();
   /// setDataFieldNumber of a field the dynamic fields do not take: its digits go to setDataField.
   __attribute__((noinline)) void setDataFieldDigits(StringTableEntry slotName, const char* index, S32 value);
   /// findDynamicField's look-up by a hint that does not fit; the hint is
   /// set for the object's class when that class has its fields built.
   DynamicFieldTable::Entry* findDynamicFieldAgain(StringTableEntry slotName, DynamicFieldNameHint& hint) const;
   bool reachesDynamicFieldsAgain(StringTableEntry slotName, DynamicFieldNameHint& hint) const;
   Notify* removeNotify(void* ptr, Notify::Type type);
   Notify* addNotify(Notify::Type type, void* ptr);
   /// Takes node out of this object's list.
   void unlinkNotify(Notify* node);
   /// Sets or clears one of the field access flags; a field table's kept
   /// look-ups are stamped stale.
   void setFieldAccess(U32 flag, bool on)
   {
      mFlags = on ? (mFlags | flag) : (mFlags & ~flag);
      if (mFieldDictionary)
         mFieldDictionary->restamp();
   }

   U32 mPinCount = 0;
   bool mDeletePending = false;
   /// In the Sim dictionaries (from registration until unregistration).
   bool mRegistered = false;
   /// Unregistered by its group's removal: the group's destructor destroys it.
   bool mHeldByRemovedGroup = false;

   static bool setParentGroup(void* object, const char* data);
   static bool setClassField(void* object, const char* data);
   static bool setSuperClassField(void* object, const char* data);
};

/// Holds a pin on an object for a scope (null is allowed).
class SimObjectPin
{
public:
   explicit SimObjectPin(SimObject* object) : mObject(object)
   {
      if (mObject)
         mObject->incPin();
   }
   ~SimObjectPin()
   {
      if (mObject)
         mObject->decPin();
   }
   SimObjectPin(const SimObjectPin&) = delete;
   SimObjectPin& operator=(const SimObjectPin&) = delete;

private:
   SimObject* mObject;
};
