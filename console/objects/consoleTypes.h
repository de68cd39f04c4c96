// consoleTypes.h -- console data types: text <-> typed memory for fields and bound variables, and the general types.
#pragma once

#include "platform/types.h"
#include "console/objects/consoleObject.h"

/// A console data type converts between script text and a value in program
/// memory.  One static instance per type, linked at the head of one list
/// during static initialisation; each gets the next id (in construction
/// order) and writes it into its type-id variable, so code names a type as
/// `TypeS32` and so on.  `initialize` (during `Con::init`) builds the id
/// table, which never changes afterwards.
///
/// Text in: a type accepts one text with all components separated by blanks
/// or one argument per component; any other count prints the type's message
/// and leaves the value unchanged.  Unparsable numbers read as 0 (our decimal
/// reader: "inf", "nan" and hex forms are 0), never as infinity or NaN.
///
/// Text out: a fresh return buffer (`Con::allocReturnBuffer`), valid until the
/// next script call.
class ConsoleBaseType
{
public:
   /// The type with that id; null for an unknown id or before `initialize`.
   static ConsoleBaseType* getType(S32 typeId);
   static ConsoleBaseType* getListHead() { return smListHead; }
   ConsoleBaseType* getListNext() const { return mListNext; }
   /// Builds the id table; runs once, in `Con::init`.
   static void initialize();

   S32 getTypeID() const { return mTypeID; }
   S32 getTypeSize() const { return mTypeSize; }
   /// The declared name, such as "TypeS32".
   const char* getTypeName() const { return mTypeName; }

   /// Parses argc texts into the value at dptr.
   virtual void setData(void* dptr, S32 argc, const char** argv, const EnumTable* table, U32 flag) = 0;
   /// Formats the value at dptr into a fresh return buffer.
   virtual const char* getData(void* dptr, const EnumTable* table, U32 flag) = 0;
   /// The short class name shown to scripts and tools ("int", "ColorF", ...).
   virtual const char* getTypeClassName() = 0;
   /// True only for datablock pointer types.
   virtual bool isDatablockType() { return false; }
   /// May rewrite a text before `setData`; returns the text to use (the text
   /// itself or `buffer`).
   virtual const char* prepareData(const char* data, char* buffer, U32 bufferLen) { return data; }

   /// The class of the inspector row that edits fields of this type; null
   /// (the default) for the inspector's plain text row.
   const char* getInspectorClassName() const { return mInspectorClassName; }
   void setInspectorClassName(const char* className) { mInspectorClassName = className; }

   virtual ~ConsoleBaseType() {}

protected:
   ConsoleBaseType(S32 size, S32* idPtr, const char* typeName, const char* inspectorClassName = nullptr);

private:
   ConsoleBaseType* mListNext;
   S32 mTypeID;
   S32 mTypeSize;
   const char* mTypeName;
   const char* mInspectorClassName;

   static ConsoleBaseType* smListHead;
   static S32 smTypeCount;
   static ConsoleBaseType** smTypeTable;
};

namespace Con
{
   /// `setData` on base + elementIndex x type size; nothing for an unknown type.
   void parseTypedValue(S32 typeId, void* base, S32 elementIndex, S32 argc, const char** argv, const EnumTable* table, U32 flag);
   /// `getData` on base + elementIndex x type size; "" for an unknown type.
   const char* formatTypedValue(S32 typeId, void* base, S32 elementIndex, const EnumTable* table, U32 flag);
   /// Warns that `given` is none of the table's labels, listing them.
   void warnUnknownEnumValue(const char* given, const EnumTable& table);
}

// ---- Declaring console types -----------------------------------------------------
//
// In a header:   DefineConsoleType(TypePoint2I)
// In a .cpp:     ConsoleType(Point2I, TypePoint2I, sizeof(Point2I))
//                ConsoleGetType(TypePoint2I) { ... return buffer; }
//                ConsoleSetType(TypePoint2I) { ... }
// The bodies see dptr, argc, argv, table and flag.  ConsoleTypeWithInspector
// also names the class of the type's inspector row.

#define DefineConsoleType(type) extern S32 type;

#define ConsoleTypeWithInspector(className, type, size, inspectorClass)                                    \
   class ConsoleType##type : public ConsoleBaseType                                                         \
   {                                                                                                         \
   public:                                                                                                   \
      ConsoleType##type() : ConsoleBaseType(size, &type, #type, inspectorClass) {}                          \
      void setData(void* dptr, S32 argc, const char** argv, const EnumTable* table, U32 flag) override;      \
      const char* getData(void* dptr, const EnumTable* table, U32 flag) override;                            \
      const char* getTypeClassName() override { return #className; }                                        \
   };                                                                                                        \
   S32 type = -1;                                                                                            \
   static ConsoleType##type gConsoleType##type##Instance;

#define ConsoleType(className, type, size) ConsoleTypeWithInspector(className, type, size, nullptr)

#define ConsoleSetType(type) \
   void ConsoleType##type::setData(void* dptr, S32 argc, const char** argv, const EnumTable* table, U32 flag)
#define ConsoleGetType(type) const char* ConsoleType##type::getData(void* dptr, const EnumTable* table, U32 flag)

// ---- The general types ---------------------------------------------------------------

DefineConsoleType(TypeString)        ///< StringTableEntry, interned ignoring case
DefineConsoleType(TypeCaseString)    ///< StringTableEntry, interned case-sensitively
DefineConsoleType(TypeFilename)      ///< StringTableEntry, expanded script path
DefineConsoleType(TypeS8)            ///< one byte
DefineConsoleType(TypeS32)
DefineConsoleType(TypeS32Vector)     ///< Vector<S32>
DefineConsoleType(TypeF32)
DefineConsoleType(TypeF32Vector)     ///< Vector<F32>
DefineConsoleType(TypeBool)          ///< bool (one byte)
DefineConsoleType(TypeBoolVector)    ///< Vector<bool>
DefineConsoleType(TypeEnum)          ///< S32 value of an EnumTable
DefineConsoleType(TypeFlag)          ///< bits `flag` of an S32 word
DefineConsoleType(TypeColorF)
DefineConsoleType(TypeColorI)
DefineConsoleType(TypeSimObjectPtr)  ///< SimObject*: formats the name, else the id
DefineConsoleType(TypeSimObjectName) ///< SimObject*: formats the name only
