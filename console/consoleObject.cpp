// consoleObject.cpp -- class records: the start-up pass, field registration and look-ups by name and network id.
#include "console/consoleObject.h"

#include "console/console.h"
#include "console/consoleNamespace.h"
#include "core/crc.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>

// Keeps the linked list of class records and turns it, once at start-up, into what scripts and the
// network look classes up by. Records enter through registerClassRep(); initialize() then gives
// each one its namespace, its field list and, per network group, an id. The field calls of
// ConsoleObject all append to one shared list, which initialize() empties before each class and
// copies into the record afterwards, so they have an effect only while a class is being
// initialized. Objects are created through the same records, by name or by network id.
AbstractClassRep* AbstractClassRep::smClassList = nullptr;
AbstractClassRep** AbstractClassRep::smClassTable[NetClassGroupsCount][NetClassTypesCount];
// These two are references to the arrays in NetClassIds, so what initialize() stores here is what
// users of those arrays read.
U32 (&AbstractClassRep::NetClassCount)[NetClassGroupsCount][NetClassTypesCount] = NetClassIds::count;
U32 (&AbstractClassRep::NetClassBitSize)[NetClassGroupsCount][NetClassTypesCount] = NetClassIds::bitSize;
U32 AbstractClassRep::smClassCRC[NetClassGroupsCount];
bool AbstractClassRep::smInitialized = false;

void AbstractClassRep::registerClassRep(AbstractClassRep* rep)
{
   // Adds at the front, which makes the list order the reverse of registration. The list head is
   // null before any constructor runs, so static objects in other source files can register safely
   // in any order.
   rep->mNextClass = smClassList;
   smClassList = rep;
}

void AbstractClassRep::linkToParentNamespace() const
{
   // Needs the namespaces that the first pass of initialize() assigns; a record without a parent,
   // or with either namespace still null, is left unlinked.
   if (mParentClass && mParentClass->mNamespace && mNamespace)
      Con::linkClassNamespaces(mParentClass->mNamespace, mNamespace);
}

AbstractClassRep* AbstractClassRep::findByName(const char* name)
{
   if (!name)
      return nullptr;
   for (AbstractClassRep* walk = smClassList; walk; walk = walk->mNextClass)
      if (Platform::strcmp(walk->mClassName, name) == 0)
         return walk;
   return nullptr;
}

AbstractClassRep* AbstractClassRep::findClassRep(U32 group, U32 type, U32 id)
{
   if (group >= NetClassGroupsCount || type >= NetClassTypesCount)
      return nullptr;
   // Ids can arrive that no class has, because the bit width leaves room for more: 4 classes are
   // sent in 3 bits, which can hold 0 to 7, and 4 to 7 end here.
   if (!smClassTable[group][type] || id >= NetClassCount[group][type])
      return nullptr;
   return smClassTable[group][type][id];
}

// Compares names by pointer, so the name must come from the string table; an equal text stored
// elsewhere is not found.
const AbstractClassRep::Field* AbstractClassRep::findField(StringTableEntry name) const
{
   if (!name)
      return nullptr;
   // Scripts ask for the same few names again and again (a dynamic field
   // misses every time): remember the last answer.
   if (name == mLastFieldName)
      return mLastField;
   const Field* found = nullptr;
   for (const Field& f : mFieldList)
      if (f.fieldName == name)
      {
         found = &f;
         break;
      }
   // A miss is remembered too, as a null field, so asking again for an unknown name skips the
   // search.
   mLastFieldName = name;
   mLastField = found;
   return found;
}

bool AbstractClassRep::isSubclassOf(const AbstractClassRep* other) const
{
   for (const AbstractClassRep* walk = this; walk; walk = walk->mParentClass)
      if (walk == other)
         return true;
   return false;
}

namespace
{
   /// floor(log2(next power of two of n)).
   U32 idBitWidth(U32 count)
   {
      // Finds the smallest width that can hold the count itself, not just the highest id: 3
      // classes give n = 4 and 2 bits, 4 classes give n = 5, a power of 8 and 3 bits.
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

void AbstractClassRep::initialize()
{
   if (smInitialized)
      return;

   // A pass of its own, so that every class has its namespace before the first init() runs; the
   // list order says nothing about whether parents come before their children.
   for (AbstractClassRep* walk = smClassList; walk; walk = walk->mNextClass)
   {
      walk->mNamespace = Con::lookupNamespace(StringTable::insert(walk->mClassName));
      walk->mNamespace->mClassRep = walk;
   }

   for (AbstractClassRep* walk = smClassList; walk; walk = walk->mNextClass)
   {
      // Fields left over from the class before would otherwise be copied into this one as well.
      ConsoleObject::sgFieldList().clear();
      walk->init();
      walk->mFieldList = ConsoleObject::sgFieldList();
      // The remembered field points into the old contents of the field list, so the memory is
      // cleared whenever the list is replaced.
      walk->mLastFieldName = nullptr;
      walk->mLastField = nullptr;
   }
   ConsoleObject::sgFieldList().clear();

   for (U32 group = 0; group < NetClassGroupsCount; ++group)
   {
      // Runs on through all types of the group, so the result depends on each class name and on
      // the order of the ids; a group without classes keeps this start value.
      U32 crc = 0xFFFFFFFF;
      for (U32 type = 0; type < NetClassTypesCount; ++type)
      {
         Vector<AbstractClassRep*> members;
         // A class has one type but may be in several groups: mask 5 puts it in groups 0 and 2,
         // with a separate id in each. A class whose type matches none of the types gets no id.
         for (AbstractClassRep* walk = smClassList; walk; walk = walk->mNextClass)
            if (walk->mClassType == S32(type) && (walk->mClassGroupMask & (1u << group)))
               members.pushBack(walk);
         NetClassCount[group][type] = members.size();
         NetClassBitSize[group][type] = 0;
         smClassTable[group][type] = nullptr;
         if (members.empty())
            continue;

         // Sorting by name makes the ids independent of registration order, so two programs with
         // the same classes number them alike. All members share one type here, so the names
         // decide.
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
   // The base class has no record; getClassName() turns this null into an empty string.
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

AbstractClassRep::FieldList& ConsoleObject::sgFieldList()
{
   // Being local to the function, the list is constructed on first use, whichever source file asks
   // for it first.
   static AbstractClassRep::FieldList list;
   return list;
}

namespace
{
   StringTableEntry groupRecordName(const char* groupName, const char* suffix)
   {
      // groupName + suffix, cut to the buffer, spaces made underscores.
      char buffer[1024];
      dsize_t length = 0;
      // Group "My Group" with "_begingroup" gives "My_Group_begingroup".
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

   const GroupRecordNames& groupRecordNames(StringTableEntry interned, const char* groupName)
   {
      static std::unordered_map<StringTableEntry, GroupRecordNames> known;
      auto found = known.find(interned);
      if (found == known.end())
         found = known.emplace(interned, GroupRecordNames{ groupRecordName(groupName, "_begingroup"),
                                                           groupRecordName(groupName, "_endgroup") }).first;
      // The reference stays valid as more groups are added, since an unordered_map does not move
      // its elements when it grows.
      return found->second;
   }

   const char* internDocs(const char* docs)
   {
      return docs ? StringTable::insert(docs, true) : nullptr;
   }
}

void ConsoleObject::addGroup(const char* groupName, const char* docs)
{
   AbstractClassRep::Field f;
   f.groupName = StringTable::insert(groupName);
   // Groups are stored as records among the fields, so the position in the list decides which
   // fields belong to them: those added between addGroup() and endGroup(). An element count of 0
   // marks a record that holds no data.
   f.fieldName = groupRecordNames(f.groupName, groupName).begin;
   f.docs = internDocs(docs);
   f.type = AbstractClassRep::StartGroupFieldType;
   f.elementCount = 0;
   sgFieldList().pushBack(f);
}

void ConsoleObject::endGroup(const char* groupName)
{
   AbstractClassRep::Field f;
   f.groupName = StringTable::insert(groupName);
   f.fieldName = groupRecordNames(f.groupName, groupName).end;
   f.type = AbstractClassRep::EndGroupFieldType;
   f.elementCount = 0;
   sgFieldList().pushBack(f);
}

void ConsoleObject::addFieldWithAccessors(const char* fieldName, S32 type, U32 offset, AbstractClassRep::SetDataNotify setDataFn, AbstractClassRep::GetDataNotify getDataFn, S32 elementCount, const EnumTable* table, const char* docs)
{
   AbstractClassRep::Field f;
   f.fieldName = StringTable::insert(fieldName);
   f.docs = internDocs(docs);
   f.type = type;
   f.offset = offset;
   f.elementCount = elementCount;
   f.table = table;
   // A null accessor is replaced by the default one, so records made here have both functions set.
   f.setDataFn = setDataFn ? setDataFn : &defaultProtectedSetFn;
   f.getDataFn = getDataFn ? getDataFn : &defaultProtectedGetFn;
   sgFieldList().pushBack(f);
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
   f.fieldName = StringTable::insert(fieldName);
   // The name stays in the field list and findField() still finds it, but the record has no
   // elements and no offset is set; code that reads or writes fields must check the type first.
   f.type = AbstractClassRep::DeprecatedFieldType;
   f.elementCount = 0;
   sgFieldList().pushBack(f);
}
