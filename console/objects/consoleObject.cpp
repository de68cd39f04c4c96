// consoleObject.cpp -- class records: the start-up pass, field registration and look-ups by name and network id.
#include "console/objects/consoleObject.h"

#include "console/console.h"
#include "console/language/consoleNamespace.h"
#include "core/blockAllocator.h"
#include "core/crc.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string_view>
#include <unordered_map>

AbstractClassRep* AbstractClassRep::smClassList = nullptr;
AbstractClassRep** AbstractClassRep::smClassTable[NetClassGroupsCount][NetClassTypesCount];
U32 (&AbstractClassRep::NetClassCount)[NetClassGroupsCount][NetClassTypesCount] = NetClassIds::count;
U32 (&AbstractClassRep::NetClassBitSize)[NetClassGroupsCount][NetClassTypesCount] = NetClassIds::bitSize;
U32 AbstractClassRep::smClassCRC[NetClassGroupsCount];
bool AbstractClassRep::smInitialized = false;

void AbstractClassRep::registerClassRep(AbstractClassRep* rep)
{
   rep->mNextClass = smClassList;
   smClassList = rep;
}

void AbstractClassRep::linkToParentNamespace() const
{
   if (mParentClass && mParentClass->mNamespace && mNamespace)
      Con::linkClassNamespaces(mParentClass->mNamespace, mNamespace);
}

AbstractClassRep* AbstractClassRep::findByName(const char* name)
{
   if (!name)
      return nullptr;
   // Names match exactly (case counts) and the record first in the list
   // wins.  Records are only ever added at the head, so a new head means
   // the index is stale.
   static std::unordered_map<std::string_view, AbstractClassRep*> byName;
   static const AbstractClassRep* indexedHead = nullptr;
   // The answer found last: scripts make many objects of one class in a row.
   static AbstractClassRep* lastFound = nullptr;
   if (indexedHead != smClassList)
   {
      byName.clear();
      for (AbstractClassRep* walk = smClassList; walk; walk = walk->mNextClass)
         if (walk->mClassName)
            byName.emplace(walk->mClassName, walk);
      indexedHead = smClassList;
      lastFound = nullptr;
   }
   if (lastFound && std::strcmp(lastFound->mClassName, name) == 0)
      return lastFound;
   auto found = byName.find(name);
   if (found == byName.end())
      return nullptr;
   lastFound = found->second;
   return lastFound;
}

AbstractClassRep* AbstractClassRep::findClassRep(U32 group, U32 type, U32 id)
{
   if (group >= NetClassGroupsCount || type >= NetClassTypesCount)
      return nullptr;
   if (!smClassTable[group][type] || id >= NetClassCount[group][type])
      return nullptr;
   return smClassTable[group][type][id];
}

namespace
{
   // Answers of findField by class and name: scripts ask for the same few
   // names of a class again and again, taking turns (a dynamic field
   // misses every time).  An answer holds while no class builds its field
   // list (fieldListsBuilt counts those).
   struct FieldAnswer
   {
      const AbstractClassRep* rep;
      StringTableEntry name;
      const AbstractClassRep::Field* field;
      U32 built;
   };
   FieldAnswer gFieldAnswers[256];
   U32 gFieldListsBuilt = 1;

   FieldAnswer& fieldAnswerSlot(const AbstractClassRep* rep, StringTableEntry name)
   {
      std::uintptr_t key = (reinterpret_cast<std::uintptr_t>(name) >> 3) ^ (reinterpret_cast<std::uintptr_t>(rep) >> 5);
      return gFieldAnswers[(key ^ (key >> 8)) & 255];
   }
}

const AbstractClassRep::Field* AbstractClassRep::findFieldAgain(StringTableEntry name) const
{
   if (!name)
      return nullptr;
   FieldAnswer& slot = fieldAnswerSlot(this, name);
   if (slot.rep == this && slot.name == name && slot.built == gFieldListsBuilt)
      return slot.field;
   const Field* found = nullptr;
   for (const Field& f : mFieldList)
      if (f.fieldName == name)
      {
         found = &f;
         break;
      }
   mLastFieldName = name;
   mLastField = found;
   slot = { this, name, found, gFieldListsBuilt };
   return found;
}

namespace
{
   /// floor(log2(next power of two of n)).
   U32 idBitWidth(U32 count)
   {
      U32 n = count + 1;
      U32 pow2 = 1;
      U32 bits = 0;
      while (pow2 < n)
      {
         pow2 <<= 1;
         ++bits;
      }
      return bits;
   }
}

// ---- Field tables -------------------------------------------------------------------

AbstractClassRep::FieldList::FieldList(const Segment* segments, U32 segmentCount)
   : mSegments(segments), mSegmentCount(segmentCount)
{
   for (U32 i = 0; i < segmentCount; ++i)
      mCount += segments[i].count;
}

const AbstractClassRep::Field& AbstractClassRep::FieldList::operator[](U32 index) const
{
   const Segment* segment = mSegments;
   while (index >= segment->count)
      index -= segment++->count;
   return segment->first[index];
}

namespace
{
   typedef AbstractClassRep::Field Field;
   typedef AbstractClassRep::FieldList FieldList;

   /// Field tables and their segment runs: built once at start-up, kept for good.
   BlockAllocator& tableMemory()
   {
      static BlockAllocator memory(16376);
      return memory;
   }

   /// What a registration call adds: a field (or deprecated name), or the
   /// begin or end record of a group.
   enum class RecordKind
   {
      Entry,
      GroupBegin,
      GroupEnd,
   };

   StringTableEntry groupRecordNameOf(StringTableEntry group, const char* groupName, RecordKind kind);

   const char* internDocs(const char* docs)
   {
      return docs ? StringTable::insert(docs, true) : nullptr;
   }

   /// The texts an entry was registered from, when both lie in the program's
   /// constant data (name null otherwise): a later record passing the same
   /// pointers passes the same texts.  Kept right after the entries of each
   /// stored run, one per entry.
   struct Source
   {
      const char* name;
      const char* docs;
   };

   Source sourceOf(const char* name, const char* docs)
   {
      if (Platform::isProgramConstant(name) && (!docs || Platform::isProgramConstant(docs)))
         return Source{ name, docs };
      return Source{ nullptr, nullptr };
   }

   const Source* sourcesOf(const FieldList::Segment& segment)
   {
      return reinterpret_cast<const Source*>(segment.first + segment.count);
   }

   /// The table under construction while a class's routine runs.
   ///
   /// A routine runs its parent's (by convention first), so it repeats the
   /// parent's finished table record for record.  The builder checks each
   /// record against the parent's next entry (the entry the record would
   /// make): a run of records that repeats the parent's whole table becomes
   /// a reference to the parent's stored entries; a run that stops short is
   /// copied entry for entry; every other record is interned and appended.
   /// The table is therefore always exactly what the records make one by one.
   class FieldBuilder
   {
   public:
      /// parent: the finished table the routine may repeat, or null.
      void start(const FieldList* parent)
      {
         mOwn.clear();
         mOwnSources.clear();
         mParentAt.clear();
         mParent = parent && !parent->empty() ? parent : nullptr;
         rewind();
      }

      /// f holds everything but the names and docs, which come as text.
      void add(Field& f, RecordKind kind, const char* name, const char* docs)
      {
         // Most records repeat the parent's next entry from the same constant
         // texts: settle those here, in a few comparisons.
         if (mParent && sameRecord(f, kind) && sourcesOf(*mSegment)[mIndex].name == name && name &&
             sourcesOf(*mSegment)[mIndex].docs == docs)
            advance();
         else
            addRecord(f, kind, name ? name : "", docs);
      }

      /// The finished table, its new entries stored for good.
      FieldList finish()
      {
         if (mRepeated)
            stopRun();
         if (mOwn.empty() && mParentAt.size() <= 1)
            return mParentAt.empty() ? FieldList() : *mParent;

         // Runs of own entries between the places of the parent's table.
         U32 segmentCount = 0;
         U32 from = 0;
         for (U32 at : mParentAt)
         {
            segmentCount += (at > from ? 1 : 0) + mParent->getSegmentCount();
            from = at;
         }
         segmentCount += mOwn.size() > from ? 1 : 0;

         auto* segments = static_cast<FieldList::Segment*>(tableMemory().alloc(U32(sizeof(FieldList::Segment)) * segmentCount));
         U32 used = 0;
         from = 0;
         for (U32 i = 0; i <= mParentAt.size(); ++i)
         {
            U32 to = i < mParentAt.size() ? mParentAt[i] : mOwn.size();
            if (to > from)
               segments[used++] = storeOwn(from, to);
            if (i < mParentAt.size())
               for (U32 s = 0; s < mParent->getSegmentCount(); ++s)
                  segments[used++] = mParent->getSegments()[s];
            from = to;
         }
         return FieldList(segments, used);
      }

      /// Every record since start, in order (start with no parent for this).
      const Vector<Field>& records() const { return mOwn; }

   private:
      __attribute__((noinline)) void addRecord(Field& f, RecordKind kind, const char* name, const char* docs)
      {
         if (mParent)
         {
            bool repeats = repeatsNext(f, kind, name, docs);
            if (!repeats && mRepeated)
            {
               // The run stopped short; this record may start a new one.
               stopRun();
               repeats = repeatsNext(f, kind, name, docs);
            }
            if (repeats)
            {
               advance();
               return;
            }
         }
         if (kind == RecordKind::Entry)
            f.fieldName = StringTable::insert(name);
         else
         {
            f.groupName = StringTable::insert(name);
            f.fieldName = groupRecordNameOf(f.groupName, name, kind);
         }
         f.docs = internDocs(docs);
         mOwn.pushBack(f);
         mOwnSources.pushBack(sourceOf(name, docs));
      }

      /// True when the record's kind and every value but the texts match the parent's next entry.
      bool sameRecord(const Field& f, RecordKind kind) const
      {
         const Field& p = mSegment->first[mIndex];
         return p.type == f.type && p.offset == f.offset && p.elementCount == f.elementCount && p.table == f.table &&
                p.setDataFn == f.setDataFn && p.getDataFn == f.getDataFn && p.groupExpand == f.groupExpand &&
                (kind != RecordKind::Entry) == (p.groupName != nullptr);
      }

      /// True when the record would make exactly the parent's next entry.
      bool repeatsNext(const Field& f, RecordKind kind, const char* name, const char* docs) const
      {
         if (!sameRecord(f, kind))
            return false;
         const Field& p = mSegment->first[mIndex];
         const Source& source = sourcesOf(*mSegment)[mIndex];
         if (source.name && source.name == name && source.docs == docs)
            return true;
         // Names intern ignoring case (the first spelling stays), docs exactly.
         const char* interned = kind != RecordKind::Entry ? p.groupName : p.fieldName;
         if (Platform::strcmp(interned, name) != 0 && Platform::stricmp(interned, name) != 0)
            return false;
         if (!docs || !p.docs)
            return docs == p.docs;
         return Platform::strcmp(p.docs, docs) == 0;
      }

      /// One more entry of the parent's repeated; a whole table is kept as a
      /// reference to the parent's entries.
      void advance()
      {
         if (++mIndex == mSegment->count)
         {
            ++mSegment;
            mIndex = 0;
         }
         if (++mRepeated == mParent->size())
         {
            mParentAt.pushBack(mOwn.size());
            rewind();
         }
      }

      /// The next entry to repeat becomes the parent's first.
      void rewind()
      {
         mSegment = mParent ? mParent->getSegments() : nullptr;
         mIndex = 0;
         mRepeated = 0;
      }

      /// A run that stopped short: its entries become own entries.
      void stopRun()
      {
         U32 left = mRepeated;
         for (const FieldList::Segment* segment = mParent->getSegments(); left; ++segment)
            for (U32 i = 0; i < segment->count && left; ++i, --left)
            {
               mOwn.pushBack(segment->first[i]);
               mOwnSources.pushBack(sourcesOf(*segment)[i]);
            }
         rewind();
      }

      /// Own entries [from, to) stored for good, their sources after them.
      FieldList::Segment storeOwn(U32 from, U32 to)
      {
         U32 count = to - from;
         Field* own = static_cast<Field*>(tableMemory().alloc(U32(sizeof(Field) + sizeof(Source)) * count));
         Source* sources = reinterpret_cast<Source*>(own + count);
         for (U32 i = 0; i < count; ++i)
         {
            new (own + i) Field(mOwn[from + i]);
            sources[i] = mOwnSources[from + i];
         }
         return FieldList::Segment{ own, count };
      }

      Vector<Field> mOwn;
      Vector<Source> mOwnSources;
      /// Where the parent's whole table sits: the number of own entries before it.
      Vector<U32> mParentAt;
      /// The parent's table (null when it has none) and its next entry to repeat.
      const FieldList* mParent = nullptr;
      const FieldList::Segment* mSegment = nullptr;
      U32 mIndex = 0;
      U32 mRepeated = 0;
   };

   FieldBuilder& fieldBuilder()
   {
      static FieldBuilder builder;
      return builder;
   }
}

void AbstractClassRep::initializeOnce()
{
   if (mFieldsBuilt)
      return;
   mFieldsBuilt = true;
   // Parents first, so that a routine repeating its parent's finds that table done.
   if (mParentClass)
      mParentClass->initializeOnce();
   fieldBuilder().start(mParentClass ? &mParentClass->mFieldList : nullptr);
   init();
   mFieldList = fieldBuilder().finish();
   mFieldNameMask = 0;
   for (const Field& f : mFieldList)
      mFieldNameMask |= fieldNameBits(f.fieldName);
   mLastFieldName = nullptr;
   mLastField = nullptr;
   gFieldListsBuilt++;
}

Vector<AbstractClassRep::Field> AbstractClassRep::collectFieldsPlainly() const
{
   fieldBuilder().start(nullptr);
   registerFields();
   return fieldBuilder().records();
}

void AbstractClassRep::initialize()
{
   if (smInitialized)
      return;

   for (AbstractClassRep* walk = smClassList; walk; walk = walk->mNextClass)
   {
      walk->mNamespace = Con::lookupNamespace(StringTable::insert(walk->mClassName));
      walk->mNamespace->mClassRep = walk;
   }

   for (AbstractClassRep* walk = smClassList; walk; walk = walk->mNextClass)
      walk->initializeOnce();

   for (U32 group = 0; group < NetClassGroupsCount; ++group)
   {
      U32 crc = 0xFFFFFFFF;
      for (U32 type = 0; type < NetClassTypesCount; ++type)
      {
         Vector<AbstractClassRep*> members;
         for (AbstractClassRep* walk = smClassList; walk; walk = walk->mNextClass)
            if (walk->mClassType == S32(type) && (walk->mClassGroupMask & (1u << group)))
               members.pushBack(walk);
         NetClassCount[group][type] = members.size();
         NetClassBitSize[group][type] = 0;
         smClassTable[group][type] = nullptr;
         if (members.empty())
            continue;

         std::sort(members.begin(), members.end(), [](const AbstractClassRep* a, const AbstractClassRep* b) {
            if (a->mClassType != b->mClassType)
               return a->mClassType < b->mClassType;
            return Platform::strcmp(a->mClassName, b->mClassName) < 0;
         });
         smClassTable[group][type] = new AbstractClassRep*[members.size()];
         for (U32 i = 0; i < members.size(); ++i)
         {
            smClassTable[group][type][i] = members[i];
            members[i]->mClassId[group] = S32(i);
            // The name with its terminator, so that "ab"+"c" differs from "a"+"bc".
            crc = crc32Buffer(members[i]->mClassName, U32(Platform::strlen(members[i]->mClassName)) + 1, crc);
         }
         NetClassBitSize[group][type] = idBitWidth(members.size());
      }
      smClassCRC[group] = crc;
   }

   smInitialized = true;
}

// ---- ConsoleObject ----------------------------------------------------------------

AbstractClassRep* ConsoleObject::getClassRep() const
{
   return nullptr;
}

const char* ConsoleObject::getClassName() const
{
   AbstractClassRep* rep = getClassRep();
   return rep ? rep->getClassName() : "";
}

ConsoleObject* ConsoleObject::createByName(const char* name)
{
   AbstractClassRep* rep = AbstractClassRep::findByName(name);
   return rep ? rep->create() : nullptr;
}

ConsoleObject* ConsoleObject::createByNetId(U32 group, U32 type, U32 id)
{
   AbstractClassRep* rep = AbstractClassRep::findClassRep(group, type, id);
   return rep ? rep->create() : nullptr;
}

namespace
{
   StringTableEntry groupRecordName(const char* groupName, const char* suffix)
   {
      // groupName + suffix, cut to the buffer, spaces made underscores.
      char buffer[1024];
      dsize_t length = 0;
      for (const char* part : {groupName ? groupName : "", suffix})
         for (; *part && length < sizeof(buffer) - 1; ++part)
            buffer[length++] = *part == ' ' ? '_' : *part;
      buffer[length] = 0;
      return StringTable::insert(buffer);
   }

   /// The begin and end record names of a group, by its interned name: every
   /// class repeats its parents' groups.  Spellings of one name differ only
   /// in case, and so do their record names, which therefore intern alike.
   struct GroupRecordNames
   {
      StringTableEntry begin, end;
   };

   StringTableEntry groupRecordNameOf(StringTableEntry interned, const char* groupName, RecordKind kind)
   {
      static std::unordered_map<StringTableEntry, GroupRecordNames> known;
      auto found = known.find(interned);
      if (found == known.end())
         found = known.emplace(interned, GroupRecordNames{ groupRecordName(groupName, "_begingroup"),
                                                           groupRecordName(groupName, "_endgroup") }).first;
      return kind == RecordKind::GroupBegin ? found->second.begin : found->second.end;
   }
}

void ConsoleObject::addGroup(const char* groupName, const char* docs)
{
   AbstractClassRep::Field f;
   f.type = AbstractClassRep::StartGroupFieldType;
   f.elementCount = 0;
   fieldBuilder().add(f, RecordKind::GroupBegin, groupName, docs);
}

void ConsoleObject::endGroup(const char* groupName)
{
   AbstractClassRep::Field f;
   f.type = AbstractClassRep::EndGroupFieldType;
   f.elementCount = 0;
   fieldBuilder().add(f, RecordKind::GroupEnd, groupName, nullptr);
}

void ConsoleObject::addFieldWithAccessors(const char* fieldName, S32 type, U32 offset, AbstractClassRep::SetDataNotify setDataFn, AbstractClassRep::GetDataNotify getDataFn, S32 elementCount, const EnumTable* table, const char* docs)
{
   AbstractClassRep::Field f;
   f.type = type;
   f.offset = offset;
   f.elementCount = elementCount;
   f.table = table;
   f.setDataFn = setDataFn ? setDataFn : &defaultProtectedSetFn;
   f.getDataFn = getDataFn ? getDataFn : &defaultProtectedGetFn;
   fieldBuilder().add(f, RecordKind::Entry, fieldName, docs);
}

void ConsoleObject::addField(const char* fieldName, S32 type, U32 offset, S32 elementCount, const EnumTable* table, const char* docs)
{
   addFieldWithAccessors(fieldName, type, offset, &defaultProtectedSetFn, &defaultProtectedGetFn, elementCount, table, docs);
}

void ConsoleObject::addScalarField(const char* fieldName, S32 type, U32 offset, const char* docs)
{
   addField(fieldName, type, offset, 1, nullptr, docs);
}

void ConsoleObject::addScalarFieldWithAccessors(const char* fieldName, S32 type, U32 offset, AbstractClassRep::SetDataNotify setDataFn, AbstractClassRep::GetDataNotify getDataFn, const char* docs)
{
   addFieldWithAccessors(fieldName, type, offset, setDataFn, getDataFn, 1, nullptr, docs);
}

void ConsoleObject::addDeprecatedField(const char* fieldName)
{
   AbstractClassRep::Field f;
   f.type = AbstractClassRep::DeprecatedFieldType;
   f.elementCount = 0;
   fieldBuilder().add(f, RecordKind::Entry, fieldName, nullptr);
}
