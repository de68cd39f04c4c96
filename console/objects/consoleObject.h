// consoleObject.h -- class records of script-visible classes, their field tables, and the ConsoleObject base.
#pragma once

#include "platform/types.h"
#include "core/netClassIds.h"
#include "core/vector.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

class Namespace;
class ConsoleObject;

/// A value-label table of an enumerated field (`TypeEnum`), in declaration
/// order.  The first entry with a value wins when formatting, the first label
/// (ignoring case) when parsing.
struct EnumTable
{
   struct Enums
   {
      S32 index;
      const char* label;
   };

   S32 size;
   const Enums* table;

   EnumTable(S32 size, const Enums* table) : size(size), table(table) {}
};

/// The class record of a script-visible class: name, parent, namespace, field
/// table and network class ids.  One static record per class, linked at the
/// head of one list during static initialisation; `initialize` (the last step
/// of `Con::init`) fills namespaces, field tables and network ids.  Records are
/// never removed.
class AbstractClassRep
{
public:
   /// Set callback of a field: (object, value text) -> false refuses the value.
   typedef bool (*SetDataNotify)(void* object, const char* data);
   /// Get callback of a field: (object, stored value text) -> the text to show.
   typedef const char* (*GetDataNotify)(void* object, const char* data);

   /// Field kinds besides console type ids (which are 0 and up).
   enum
   {
      DeprecatedFieldType = -1,
      EndGroupFieldType = -2,
      StartGroupFieldType = -3,
   };

   /// One entry of a class's field table.
   struct Field
   {
      StringTableEntry fieldName = nullptr;   ///< interned
      StringTableEntry groupName = nullptr;   ///< interned, group records only
      const char* docs = nullptr;             ///< interned or null
      const EnumTable* table = nullptr;       ///< `TypeEnum` fields only
      SetDataNotify setDataFn = nullptr;
      GetDataNotify getDataFn = nullptr;
      S32 type = 0;                           ///< console type id, or one of the kinds above
      U32 offset = 0;                         ///< byte offset of the value inside the object
      S32 elementCount = 0;                   ///< 1 for a scalar, n for an array field
      bool groupExpand = false;
   };

   /// A class's field table, read-only: its entries in registration order.
   /// A class whose routine begins with all of its parent's entries shares
   /// their storage, so the table is a short run of segments (the outermost
   /// ancestor's first); entries never move once the start-up pass is done.
   class FieldList
   {
   public:
      /// A run of consecutive entries (never empty).
      struct Segment
      {
         const Field* first;
         U32 count;
      };

      class const_iterator
      {
      public:
         const_iterator() {}
         const Field& operator*() const { return *mField; }
         const Field* operator->() const { return mField; }
         const_iterator& operator++()
         {
            if (++mField == mSegment->first + mSegment->count)
               mField = ++mSegment == mLastSegment ? nullptr : mSegment->first;
            return *this;
         }
         bool operator==(const const_iterator& other) const { return mField == other.mField; }
         bool operator!=(const const_iterator& other) const { return mField != other.mField; }

      private:
         friend class FieldList;
         const_iterator(const Segment* segment, const Segment* lastSegment)
            : mSegment(segment), mLastSegment(lastSegment), mField(segment != lastSegment ? segment->first : nullptr) {}
         const Segment* mSegment = nullptr;
         const Segment* mLastSegment = nullptr;
         const Field* mField = nullptr;   ///< null at the end
      };
      typedef const_iterator iterator;

      FieldList() {}
      FieldList(const Segment* segments, U32 segmentCount);

      U32 size() const { return mCount; }
      bool empty() const { return mCount == 0; }
      /// The index-th entry; index < size().
      const Field& operator[](U32 index) const;
      const_iterator begin() const { return const_iterator(mSegments, mSegments + mSegmentCount); }
      const_iterator end() const { return const_iterator(); }

      const Segment* getSegments() const { return mSegments; }
      U32 getSegmentCount() const { return mSegmentCount; }

   private:
      const Segment* mSegments = nullptr;
      U32 mSegmentCount = 0;
      U32 mCount = 0;
   };

   AbstractClassRep() {}
   virtual ~AbstractClassRep() {}
   /// A new instance of the class (heap), or null for abstract classes.
   virtual ConsoleObject* create() const = 0;
   /// Links the class namespace to the parent's and registers the fields.
   virtual void init() const = 0;
   /// Runs the class's field-registration routine (nothing else).
   virtual void registerFields() const = 0;

   const char* getClassName() const { return mClassName; }
   AbstractClassRep* getParentClass() const { return mParentClass; }
   AbstractClassRep* getNextClass() const { return mNextClass; }
   Namespace* getNameSpace() const { return mNamespace; }
   const FieldList& getFieldList() const { return mFieldList; }
   U32 getNetClassGroupMask() const { return mClassGroupMask; }
   S32 getNetClassType() const { return mClassType; }
   S32 getNetEventDir() const { return mNetEventDir; }
   /// The class id within group g, -1 when the class does not travel there.
   S32 getClassId(U32 group) const { return mClassId[group]; }

   /// True once the class's field list is built (it never changes after).
   bool fieldsBuilt() const { return mFieldsBuilt; }
   /// The field named `name` (an interned name: compared by pointer), null when none.
   /// The last name asked answers here, without a call; most names that no
   /// field has (dynamic fields) are told by the mask of the field names.
   const Field* findField(StringTableEntry name) const
   {
      if (name == mLastFieldName)
         return mLastField;
      U64 bits = fieldNameBits(name);
      if (!name || (mFieldNameMask & bits) != bits)
         return nullptr;
      return findFieldAgain(name);
   }
   /// Runs the class's routine again and returns every entry it registers,
   /// each made afresh (no table is shared): what the start-up pass must have
   /// built.  For checks; call it only after the start-up pass.
   Vector<Field> collectFieldsPlainly() const;
   /// True when `other` is this record or one of its ancestors.
   bool isSubclassOf(const AbstractClassRep* other) const
   {
      for (const AbstractClassRep* walk = this; walk; walk = walk->mParentClass)
         if (walk == other)
            return true;
      return false;
   }

   static AbstractClassRep* getClassList() { return smClassList; }
   /// The first record in list order whose class name equals name
   /// (case-sensitive); null when none.
   static AbstractClassRep* findByName(const char* name);
   /// The id-th record of (group, type); null for an empty slot or an id past
   /// its count.
   static AbstractClassRep* findClassRep(U32 group, U32 type, U32 id);

   /// Start-up pass: namespaces, field tables, network ids.  Runs once.
   static void initialize();
   static bool isInitialized() { return smInitialized; }

   /// A 32-bit value over the sorted class names of network group g that every
   /// instance of the program with the same classes computes alike; the
   /// connect handshake compares it.
   static U32 getClassCRC(U32 group) { return smClassCRC[group]; }

   /// Classes per (group, type) and the bit width of their ids:
   /// floor(log2(next power of two of count + 1)), 0 for an empty slot.
   /// (The tables of core/netClassIds.h, which bit streams read.)
   static U32 (&NetClassCount)[NetClassGroupsCount][NetClassTypesCount];
   static U32 (&NetClassBitSize)[NetClassGroupsCount][NetClassTypesCount];

protected:
   static void registerClassRep(AbstractClassRep* rep);
   /// Links this class's namespace to the parent's when both exist.
   void linkToParentNamespace() const;
   /// The start-up step of one class: its parent's first, then its own
   /// namespace link and field table.
   void initializeOnce();

   U32 mClassGroupMask = 0;
   S32 mClassType = NetClassTypeNone;
   S32 mNetEventDir = 0;
   S32 mClassId[NetClassGroupsCount] = {-1, -1, -1, -1};
   const char* mClassName = nullptr;
   AbstractClassRep* mNextClass = nullptr;
   AbstractClassRep* mParentClass = nullptr;
   Namespace* mNamespace = nullptr;
   FieldList mFieldList;

private:
   /// Two bits of an interned name's address; a class's field names set theirs
   /// in mFieldNameMask.
   static U64 fieldNameBits(StringTableEntry name)
   {
      U64 h = U64(reinterpret_cast<std::uintptr_t>(name)) * 0x9E3779B97F4A7C15ull;
      return (U64(1) << (h >> 58)) | (U64(1) << ((h >> 52) & 63));
   }

   /// The bits of every name in mFieldList: a name whose bits are not all
   /// here is no field of the class.
   U64 mFieldNameMask = 0;
   /// findField's last question and answer (cleared when the list is set).
   mutable StringTableEntry mLastFieldName = nullptr;
   mutable const Field* mLastField = nullptr;
   const Field* findFieldAgain(StringTableEntry name) const;
   bool mFieldsBuilt = false;

   static AbstractClassRep* smClassList;
   static AbstractClassRep** smClassTable[NetClassGroupsCount][NetClassTypesCount];
   static U32 smClassCRC[NetClassGroupsCount];
   static bool smInitialized;

   friend class ConsoleObject;
};

/// The base of every script-visible class.
class ConsoleObject
{
public:
   virtual AbstractClassRep* getClassRep() const;
   virtual ~ConsoleObject() {}

   const char* getClassName() const;

   /// A new object of the named class (case-sensitive), null when no record has
   /// that name or the class is abstract.
   static ConsoleObject* createByName(const char* name);
   /// A new object of the id-th class of (group, type), null for an empty slot
   /// or an id past its count.
   static ConsoleObject* createByNetId(U32 group, U32 type, U32 id);

   static AbstractClassRep* getStaticClassRep() { return nullptr; }
   static AbstractClassRep* getParentStaticClassRep() { return nullptr; }

   /// The class's field-registration routine; each class calls its parent's
   /// first, so a field table begins with the outermost ancestor's fields.
   static void initPersistFields() {}

   // Field registration: only from an initPersistFields routine.
   /// Opens a field group; the record is named name with blanks as '_' plus
   /// "_begingroup".
   static void addGroup(const char* groupName, const char* docs = nullptr);
   /// Closes a field group; the record is named name with blanks as '_' plus "_endgroup".
   static void endGroup(const char* groupName);
   static void addField(const char* fieldName, S32 type, U32 offset, S32 elementCount = 1, const EnumTable* table = nullptr, const char* docs = nullptr);
   static void addScalarField(const char* fieldName, S32 type, U32 offset, const char* docs = nullptr);
   static void addFieldWithAccessors(const char* fieldName, S32 type, U32 offset, AbstractClassRep::SetDataNotify setDataFn, AbstractClassRep::GetDataNotify getDataFn, S32 elementCount = 1, const EnumTable* table = nullptr, const char* docs = nullptr);
   static void addScalarFieldWithAccessors(const char* fieldName, S32 type, U32 offset, AbstractClassRep::SetDataNotify setDataFn, AbstractClassRep::GetDataNotify getDataFn, const char* docs = nullptr);
   /// A name that objects accept and ignore.
   static void addDeprecatedField(const char* fieldName);

   /// Default field callbacks: accept every value / show the stored value.
   static bool defaultProtectedSetFn(void* object, const char* data) { return true; }
   static const char* defaultProtectedGetFn(void* object, const char* data) { return data; }
};

/// The class record of class T.
template <class T>
class ConcreteClassRep : public AbstractClassRep
{
public:
   ConcreteClassRep(const char* name, U32 groupMask, S32 classType, S32 netEventDir, AbstractClassRep* parent)
   {
      mClassName = name;
      mClassGroupMask = groupMask;
      mClassType = classType;
      mNetEventDir = netEventDir;
      mParentClass = parent;
      for (U32 g = 0; g < NetClassGroupsCount; ++g)
         mClassId[g] = -1;
      registerClassRep(this);
   }

   ConsoleObject* create() const override { return createInstance<T>(0); }

   void init() const override
   {
      linkToParentNamespace();
      registerFields();
   }

   void registerFields() const override { T::initPersistFields(); }

private:
   // Abstract classes keep a record but cannot be created.
   template <class U>
   static typename std::enable_if<!std::is_abstract<U>::value, ConsoleObject*>::type createInstance(int) { return new U; }
   template <class U>
   static typename std::enable_if<std::is_abstract<U>::value, ConsoleObject*>::type createInstance(long) { return nullptr; }
};

/// The byte offset of a field inside its class, for field registration:
///    addField("count", TypeS32, Offset(mCount, Foo));
/// (offsetof on classes with virtual functions, which every script class has.)
#define Offset(member, className)                                                                  \
   ([]() -> U32 {                                                                                  \
      _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")        \
      return U32(offsetof(className, member));                                                     \
      _Pragma("GCC diagnostic pop")                                                                \
   }())

// ---- Declaring script-visible classes ------------------------------------------
//
//    class Foo : public SimObject
//    {
//       typedef SimObject Parent;
//    public:
//       DECLARE_CONOBJECT(Foo);
//       static void initPersistFields();
//    };
//
//    IMPLEMENT_CONOBJECT(Foo);        // in Foo's .cpp
//
// The class must have a `Parent` typedef naming its script-visible base.

#define DECLARE_CONOBJECT(className)                                                              \
   static ConcreteClassRep<className> dynClassRep;                                                \
   static AbstractClassRep* getParentStaticClassRep() { return Parent::getStaticClassRep(); }     \
   static AbstractClassRep* getStaticClassRep() { return &dynClassRep; }                          \
   AbstractClassRep* getClassRep() const override { return &className::dynClassRep; }

#define IMPLEMENT_CLASSREP_(className, groupMask, classType, eventDir)                            \
   ConcreteClassRep<className> className::dynClassRep(#className, groupMask, classType, eventDir, \
                                                      className::getParentStaticClassRep())

/// A class that does not travel over the network.
#define IMPLEMENT_CONOBJECT(className) IMPLEMENT_CLASSREP_(className, 0, NetClassTypeNone, 0)
/// A replicated object class of the game group.
#define IMPLEMENT_CO_NETOBJECT(className) IMPLEMENT_CLASSREP_(className, NetClassGroupGameMask, NetClassTypeObject, 0)
/// A datablock class of the game group.
#define IMPLEMENT_CO_DATABLOCK(className) IMPLEMENT_CLASSREP_(className, NetClassGroupGameMask, NetClassTypeDataBlock, 0)
/// A network event class of the game group; dir 0 either way, 1 server to
/// client, 2 client to server.
#define IMPLEMENT_CO_NETEVENT(className, dir) IMPLEMENT_CLASSREP_(className, NetClassGroupGameMask, NetClassTypeEvent, dir)
/// Any group mask and type.
#define IMPLEMENT_CO_CLASSREP(className, groupMask, classType, eventDir) IMPLEMENT_CLASSREP_(className, groupMask, classType, eventDir)
