// consoleTypes.cpp -- the type record, its id table and the general console types.
#include "console/objects/consoleTypes.h"

#include "console/console.h"
#include "console/language/compiler.h"
#include "console/consoleInternal.h"
#include "console/consoleValidValues.h"
#include "console/language/numberText.h"
#include "console/language/scriptEval.h"
#include "core/stringTable.h"
#include "core/vector.h"
#include "math/color.h"
#include "platform/platform.h"

// Turns script text into typed memory and back through one handler object per console type.
// Handlers register themselves while being constructed: they take the next id and join a linked
// list, which initialize later turns into a table indexed by id. After that, parseTypedValue and
// formatTypedValue look a handler up by id, step to the wanted array element and call its setData
// or getData. The rest of the code supplies the handlers for text, numbers, lists, enumerations,
// flags, colours and object references. Lookups made before initialize find no type.
ConsoleBaseType* ConsoleBaseType::smListHead = nullptr;
S32 ConsoleBaseType::smTypeCount = 0;
ConsoleBaseType** ConsoleBaseType::smTypeTable = nullptr;

// Ids follow construction order: the first handler gets 0, the next 1. Static objects in different
// source files have no fixed construction order, so refer to a type through the variable behind
// idPtr and don't store the number anywhere lasting.
ConsoleBaseType::ConsoleBaseType(S32 size, S32* idPtr, const char* typeName, const char* inspectorClassName)
   : mTypeID(smTypeCount++), mTypeSize(size), mTypeName(typeName), mInspectorClassName(inspectorClassName)
{
   *idPtr = mTypeID;
   // The list holds the handler's own address, so a handler must live as long as lookups are made;
   // a static instance does.
   mListNext = smListHead;
   smListHead = this;
}

// Sizes the table from the count at the time of the call, so the handlers have to be constructed
// first. A second call returns at once and picks up nothing new.
void ConsoleBaseType::initialize()
{
   if (smTypeTable)
      return;
   // The trailing () sets the entries to null, and the extra slot keeps the array from being empty
   // when no type is registered. The list runs newest first, which does not matter because entries
   // are placed by id.
   smTypeTable = new ConsoleBaseType*[smTypeCount + 1]();
   for (ConsoleBaseType* walk = smListHead; walk; walk = walk->mListNext)
      smTypeTable[walk->mTypeID] = walk;
}

ConsoleBaseType* ConsoleBaseType::getType(S32 typeId)
{
   // The negative test also covers the field kinds of AbstractClassRep::Field (-1 to -3), which
   // share the type member with real ids and have no handler.
   if (!smTypeTable || typeId < 0 || typeId >= smTypeCount)
      return nullptr;
   return smTypeTable[typeId];
}

namespace Con
{
   // base is the address of element 0. The element is found by the type's size: with a 4-byte S32,
   // index 3 lands 12 bytes past base. The index is not compared with the field's element count
   // here, so the caller must keep it in range. An unknown type id leaves the memory untouched.
   void parseTypedValue(S32 typeId, void* base, S32 elementIndex, S32 argc, const char** argv, const EnumTable* table, U32 flag)
   {
      ConsoleBaseType* type = ConsoleBaseType::getType(typeId);
      if (!type)
         return;
      type->setData(static_cast<U8*>(base) + elementIndex * type->getTypeSize(), argc, argv, table, flag);
   }

   // Finds the element as parseTypedValue does. The text returned may be a literal, a stored
   // string or a return buffer depending on the type, so the caller must not free it.
   const char* formatTypedValue(S32 typeId, void* base, S32 elementIndex, const EnumTable* table, U32 flag)
   {
      ConsoleBaseType* type = ConsoleBaseType::getType(typeId);
      if (!type)
         return "";
      return type->getData(static_cast<U8*>(base) + elementIndex * type->getTypeSize(), table, flag);
   }
}

namespace
{
   /// The text of a StringTableEntry value, "" for null.
   const char* storedText(void* dptr)
   {
      const char* text = *static_cast<const char**>(dptr);
      return text ? text : "";
   }

   /// Formats the elements of a vector "x y z" into a return buffer sized to them.
   template <typename T, typename Fmt>
   const char* formatList(const Vector<T>& vec, U32 perElement, Fmt formatOne)
   {
      // perElement must cover the longest element plus its blank. An S32 needs at most 12
      // characters (\"-2147483648 \"), so 15 is enough; the 16 spare bytes leave room for the
      // terminator, even for an empty list.
      U32 size = vec.size() * perElement + 16;
      char* buffer = Con::allocReturnBuffer(size);
      U32 len = 0;
      buffer[0] = 0;
      for (U32 i = 0; i < vec.size() && len + 1 < size; ++i)
      {
         // formatOne must end its text with a null, since the next position is found by measuring
         // what was written.
         formatOne(buffer + len, size - len, vec[i]);
         len += U32(Platform::strlen(buffer + len));
      }
      // Elements are written with a blank after them, so the last one is cut off: 1, 2, 3 gives
      // \"1 2 3 \" with length 6, and index 5 becomes the terminator. An empty list skips this and
      // returns \"\".
      if (len && buffer[len - 1] == ' ')
         buffer[len - 1] = 0;
      return buffer;
   }

   /// The one-text form of the list types: a number at the start and after
   /// each blank, until one cannot be read or no blank follows.
   template <typename ReadOne>
   void parseList(const char* text, ReadOne readOne)
   {
      const char* p = text;
      // readOne both reads and stores, and its false result ends the list while keeping what came
      // before: \"1 2 x 4\" yields 1 and 2, and the 4 is not reached.
      while (p && readOne(p))
      {
         p = Platform::strchr(p, ' ');
         if (p)
            ++p;
      }
   }
}

// ---- Text ---------------------------------------------------------------------------

ConsoleType(string, TypeString, sizeof(const char*))

ConsoleGetType(TypeString)
{
   return storedText(dptr);
}

ConsoleSetType(TypeString)
{
   if (argc == 1)
      *static_cast<const char**>(dptr) = StringTable::insert(argv[0]);
   else
      Con::printf("(TypeString) Cannot set multiple args to a single string.");
}

ConsoleType(caseString, TypeCaseString, sizeof(const char*))

ConsoleGetType(TypeCaseString)
{
   return storedText(dptr);
}

ConsoleSetType(TypeCaseString)
{
   if (argc == 1)
      *static_cast<const char**>(dptr) = StringTable::insert(argv[0], true);
   else
      Con::printf("(TypeCaseString) Cannot set multiple args to a single string.");
}

// TypeFilename also rewrites texts before they are set (prepareData), so it
// is written out instead of through the ConsoleType macro.
class ConsoleTypeTypeFilename : public ConsoleBaseType
{
public:
   ConsoleTypeTypeFilename() : ConsoleBaseType(sizeof(const char*), &TypeFilename, "TypeFilename") {}
   void setData(void* dptr, S32 argc, const char** argv, const EnumTable* table, U32 flag) override;
   const char* getData(void* dptr, const EnumTable* table, U32 flag) override;
   const char* getTypeClassName() override { return "filename"; }
   // The result is either buffer or the original data pointer, so callers must use the returned
   // pointer and not assume that buffer was filled.
   const char* prepareData(const char* data, char* buffer, U32 bufferLen) override
   {
      if (Con::resolveScriptPath(buffer, bufferLen, data))
         return buffer;
      Con::warnf("(TypeFilename) illegal filename detected: %s", data);
      return data;
   }
};
// A constant initial value is in place before constructors of static objects run, so it cannot
// overwrite the id that the instance below stores here.
S32 TypeFilename = -1;
static ConsoleTypeTypeFilename gConsoleTypeTypeFilenameInstance;

ConsoleGetType(TypeFilename)
{
   return storedText(dptr);
}

ConsoleSetType(TypeFilename)
{
   if (argc != 1)
   {
      Con::printf("(TypeFilename) Cannot set multiple args to a single filename.");
      return;
   }
   char buffer[1024];
   // The path is resolved into a local buffer first, so a refused filename leaves the field with
   // its previous value.
   if (Con::resolveScriptPath(buffer, sizeof(buffer), argv[0]))
      *static_cast<const char**>(dptr) = StringTable::insert(buffer);
   else
      Con::warnf("(TypeFilename) illegal filename detected: %s", argv[0]);
}

// ---- Numbers --------------------------------------------------------------------------

ConsoleType(char, TypeS8, sizeof(U8))

ConsoleGetType(TypeS8)
{
   // The byte is read as unsigned, so the text is 0 to 255 and fits easily in 8 characters.
   char* buffer = Con::allocReturnBuffer(8);
   Platform::sprintf(buffer, 8, "%d", S32(*static_cast<U8*>(dptr)));
   return buffer;
}

ConsoleSetType(TypeS8)
{
   // The cast keeps the low eight bits: 300 is stored as 44 and -1 as 255.
   if (argc == 1)
      *static_cast<U8*>(dptr) = U8(Platform::atoi(argv[0]));
   else
      Con::printf("(TypeU8) Cannot set multiple args to a single S32.");
}

ConsoleType(int, TypeS32, sizeof(S32))

ConsoleGetType(TypeS32)
{
   char* buffer = Con::allocReturnBuffer(16);
   scriptFormatInt(buffer, 16, *static_cast<S32*>(dptr));   // "%d": ids held in variables print here
   return buffer;
}

ConsoleSetType(TypeS32)
{
   if (argc == 1)
      *static_cast<S32*>(dptr) = Platform::atoi(argv[0]);
   else
      Con::printf("(TypeS32) Cannot set multiple args to a single S32.");
}

ConsoleType(float, TypeF32, sizeof(F32))

ConsoleGetType(TypeF32)
{
   char* buffer = Con::allocReturnBuffer(32);
   scriptFormatFloat(buffer, 32, F64(*static_cast<F32*>(dptr)));
   return buffer;
}

ConsoleSetType(TypeF32)
{
   if (argc == 1)
      *static_cast<F32*>(dptr) = Platform::atof(argv[0]);
   else
      Con::printf("(TypeF32) Cannot set multiple args to a single F32.");
}

ConsoleType(bool, TypeBool, sizeof(bool))

ConsoleGetType(TypeBool)
{
   return *static_cast<bool*>(dptr) ? "1" : "0";
}

ConsoleSetType(TypeBool)
{
   if (argc == 1)
      *static_cast<bool*>(dptr) = Platform::atob(argv[0]);
   else
      Con::printf("(TypeBool) Cannot set multiple args to a single bool.");
}

// ---- Lists ------------------------------------------------------------------------------

ConsoleType(intList, TypeS32Vector, sizeof(Vector<S32>))

ConsoleGetType(TypeS32Vector)
{
   return formatList(*static_cast<Vector<S32>*>(dptr), 15, [](char* out, U32 room, S32 v) {
      Platform::sprintf(out, room, "%d ", v);
   });
}

ConsoleSetType(TypeS32Vector)
{
   Vector<S32>* vec = static_cast<Vector<S32>*>(dptr);
   // The old list is dropped before the new text is read, so a text with no readable number leaves
   // the list empty, not unchanged.
   vec->clear();
   if (argc == 1)
      parseList(argv[0], [vec](const char* p) {
         S32 value;
         if (!Platform::scanInteger(p, &value))
            return false;
         vec->pushBack(value);
         return true;
      });
   else if (argc > 1)
      for (S32 i = 0; i < argc; ++i)
         vec->pushBack(Platform::atoi(argv[i]));
   else
      Con::printf("Vector<S32> must be set as { a, b, c, ... } or \"a b c ...\"");
}

ConsoleType(floatList, TypeF32Vector, sizeof(Vector<F32>))

ConsoleGetType(TypeF32Vector)
{
   return formatList(*static_cast<Vector<F32>*>(dptr), 15, [](char* out, U32 room, F32 v) {
      // (The blank after the number, as the int list writes it.)
      dsize_t length = scriptFormatFloat(out, room, v);
      // scriptFormatFloat adds no separator, so without this step neighbouring numbers would run
      // together. The test keeps both the blank and the terminator inside the room left.
      if (length + 1 < room)
      {
         out[length] = ' ';
         out[length + 1] = 0;
      }
   });
}

ConsoleSetType(TypeF32Vector)
{
   Vector<F32>* vec = static_cast<Vector<F32>*>(dptr);
   vec->clear();
   if (argc == 1)
      parseList(argv[0], [vec](const char* p) {
         F64 value;
         if (!Platform::scanDecimal(p, &value))
            return false;
         // The number is scanned as F64 and narrowed afterwards, because the list stores F32.
         vec->pushBack(Platform::narrowToF32(value));
         return true;
      });
   else if (argc > 1)
      for (S32 i = 0; i < argc; ++i)
         vec->pushBack(Platform::atof(argv[i]));
   else
      Con::printf("Vector<F32> must be set as { a, b, c, ... } or \"a b c ...\"");
}

ConsoleType(boolList, TypeBoolVector, sizeof(Vector<bool>))

ConsoleGetType(TypeBoolVector)
{
   // Two characters per element: the whole list is written, however long.
   return formatList(*static_cast<Vector<bool>*>(dptr), 2, [](char* out, U32 room, bool v) {
      Platform::sprintf(out, room, "%d ", v ? 1 : 0);
   });
}

ConsoleSetType(TypeBoolVector)
{
   Vector<bool>* vec = static_cast<Vector<bool>*>(dptr);
   vec->clear();
   if (argc == 1)
      parseList(argv[0], [vec](const char* p) {
         S32 value;
         if (!Platform::scanInteger(p, &value))
            return false;
         // In the single-text form elements are read as integers and a nonzero one counts as true,
         // so \"2 0 1\" gives true, false, true. Separate arguments go through atob instead.
         vec->pushBack(value != 0);
         return true;
      });
   else if (argc > 1)
      for (S32 i = 0; i < argc; ++i)
         vec->pushBack(Platform::atob(argv[i]));
   else
      Con::printf("Vector<bool> must be set as { a, b, c, ... } or \"a b c ...\"");
}

// ---- Enumerations and flags ---------------------------------------------------------------

ConsoleType(enumval, TypeEnum, sizeof(S32))

ConsoleGetType(TypeEnum)
{
   // Without a table there are no labels to show. A value missing from the table also gives \"\",
   // which the setter takes back silently.
   if (!table)
      return "";
   S32 value = *static_cast<S32*>(dptr);
   for (S32 i = 0; i < table->size; ++i)
      if (table->table[i].index == value)
         return table->table[i].label;
   return "";
}

ConsoleSetType(TypeEnum)
{
   if (argc != 1 || !table)
      return;
   S32 value = 0;
   S32 i = 0;
   // i is declared outside the loop because i == table->size afterwards is the sign that no label
   // matched.
   for (; i < table->size; ++i)
      if (Platform::stricmp(table->table[i].label, argv[0]) == 0)
      {
         value = table->table[i].index;
         break;
      }
   // An empty text is the unset value that saves write back; anything else
   // unknown is a mistake worth naming.
   if (i == table->size && argv[0][0])
      Con::warnUnknownEnumValue(argv[0], *table);
   *static_cast<S32*>(dptr) = value;
}

void Con::warnUnknownEnumValue(const char* given, const EnumTable& table)
{
   // The labels are handed over by index through a callback, so no joined string has to be built
   // here.
   Con::warnInvalidValue(given, U32(table.size), [&](U32 i) { return table.table[i].label; });
}

void Con::warnInvalidValue(const char* given, const char* valid)
{
   Con::warnf("'%s' is not a valid value; the valid ones are: %s.", given ? given : "", valid);
}

ConsoleType(flag, TypeFlag, sizeof(S32))

ConsoleGetType(TypeFlag)
{
   // flag is a bit mask, and one matching bit is enough to read as true.
   return (U32(*static_cast<S32*>(dptr)) & flag) ? "true" : "false";
}

ConsoleSetType(TypeFlag)
{
   bool set = true;
   if (argc == 1)
      set = Platform::atob(argv[0]);
   else
      Con::printf("flag must be true or false");
   // Several flag fields can share one word, so just the bits in flag change. With word 5 and flag
   // 4, false leaves 1 and true leaves 5.
   U32& word = *static_cast<U32*>(dptr);
   if (set)
      word |= flag;
   else
      word &= ~flag;
}

// ---- Colours --------------------------------------------------------------------------------

ConsoleType(ColorF, TypeColorF, sizeof(ColorF))

ConsoleGetType(TypeColorF)
{
   const ColorF* color = static_cast<ColorF*>(dptr);
   char* buffer = Con::allocReturnBuffer(64);
   const F64 values[4] = { color->red, color->green, color->blue, color->alpha };
   scriptFormatFloats(buffer, 64, values, 4);
   return buffer;
}

ConsoleSetType(TypeColorF)
{
   ColorF* color = static_cast<ColorF*>(dptr);
   if (argc == 1)
   {
      // These defaults stand in for components the text does not supply: black, with full alpha.
      // Argument counts other than 1, 3 and 4 leave the colour as it was.
      F32 values[4] = {0, 0, 0, 1};
      Platform::scanFloats(argv[0], values, 4);
      color->set(values[0], values[1], values[2], values[3]);
   }
   else if (argc == 3)
      color->set(Platform::atof(argv[0]), Platform::atof(argv[1]), Platform::atof(argv[2]), 1.0f);
   else if (argc == 4)
      color->set(Platform::atof(argv[0]), Platform::atof(argv[1]), Platform::atof(argv[2]), Platform::atof(argv[3]));
   else
      Con::printf("Color must be set as { r, g, b [,a] }");
}

ConsoleType(ColorI, TypeColorI, sizeof(ColorI))

ConsoleGetType(TypeColorI)
{
   const ColorI* color = static_cast<ColorI*>(dptr);
   char* buffer = Con::allocReturnBuffer(64);
   Platform::sprintf(buffer, 64, "%d %d %d %d", color->red, color->green, color->blue, color->alpha);
   return buffer;
}

ConsoleSetType(TypeColorI)
{
   ColorI* color = static_cast<ColorI*>(dptr);
   if (argc == 1)
   {
      // Same scheme as TypeColorF, but full alpha is 255 here. Components are cut to eight bits,
      // not clamped, so 256 becomes 0.
      S32 values[4] = {0, 0, 0, 255};
      Platform::scanInts(argv[0], values, 4);
      color->set(U8(values[0]), U8(values[1]), U8(values[2]), U8(values[3]));
   }
   else if (argc == 3)
      color->set(U8(Platform::atoi(argv[0])), U8(Platform::atoi(argv[1])), U8(Platform::atoi(argv[2])), 255);
   else if (argc == 4)
      color->set(U8(Platform::atoi(argv[0])), U8(Platform::atoi(argv[1])), U8(Platform::atoi(argv[2])), U8(Platform::atoi(argv[3])));
   else
      Con::printf("Color must be set as { r, g, b [,a] }");
}

// ---- Object references ----------------------------------------------------------------

ConsoleType(SimObjectPtr, TypeSimObjectPtr, sizeof(SimObject*))

ConsoleGetType(TypeSimObjectPtr)
{
   SimObject* object = *static_cast<SimObject**>(dptr);
   if (!object)
      return "";
   // The name is preferred, and the numeric id is the fallback that keeps an unnamed object
   // distinguishable from a null reference.
   if (StringTableEntry name = Con::getObjectName(object))
      return name;
   char* buffer = Con::allocReturnBuffer(16);
   Platform::sprintf(buffer, 16, "%d", Con::getObjectId(object));
   return buffer;
}

ConsoleSetType(TypeSimObjectPtr)
{
   if (argc == 1)
      *static_cast<SimObject**>(dptr) = ScriptEval::findObject(argv[0]);
   else
      Con::printf("(TypeSimObjectPtr) Cannot set multiple args to a single S32.");
}

// Shown to scripts under the same class name as TypeSimObjectPtr.
ConsoleType(SimObjectPtr, TypeSimObjectName, sizeof(SimObject*))

ConsoleGetType(TypeSimObjectName)
{
   SimObject* object = *static_cast<SimObject**>(dptr);
   // There is no fallback to the id here, unlike TypeSimObjectPtr: an unnamed object and a null
   // reference both read as \"\".
   StringTableEntry name = object ? Con::getObjectName(object) : nullptr;
   return name ? name : "";
}

ConsoleSetType(TypeSimObjectName)
{
   if (argc == 1)
      *static_cast<SimObject**>(dptr) = ScriptEval::findObject(argv[0]);
   else
      Con::printf("(TypeSimObjectName) Cannot set multiple args to a single S32.");
}
