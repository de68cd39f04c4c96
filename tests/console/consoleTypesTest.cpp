// consoleTypesTest.cpp -- the general console types: text in and out, wrong counts, junk numbers.
#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "core/vector.h"
#include "math/color.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   /// Parses argv into the value, then formats it back.
   template <typename T>
   std::string roundTrip(S32 type, T& value, std::vector<const char*> argv, const EnumTable* table = nullptr, U32 flag = 0)
   {
      // The element index is 0 and the argument count is the length of argv. A count the type
      // refuses does not stop the second step, so the result then shows whatever the value holds
      // after the refused parse.
      Con::parseTypedValue(type, &value, 0, S32(argv.size()), argv.data(), table, flag);
      return Con::formatTypedValue(type, &value, 0, table, flag);
   }

   // Value 1 stands twice, as "warning" and "alsoWarning", so both labels parse to 1 while
   // formatting 1 has to pick one of them.
   const EnumTable::Enums gAliasedLevels[] = {{0, "normal"}, {1, "warning"}, {2, "error"}, {1, "alsoWarning"}};
   EnumTable gAliasedLevelTable(4, gAliasedLevels);
}

TEST(ConsoleTypes, RecordsAndIdTable)
{
   ConsoleCapture capture;
   ConsoleBaseType* s32 = ConsoleBaseType::getType(TypeS32);
   ASSERT_NE(s32, nullptr);
   EXPECT_EQ(s32->getTypeID(), TypeS32);
   EXPECT_STREQ(s32->getTypeName(), "TypeS32");
   EXPECT_STREQ(s32->getTypeClassName(), "int");
   EXPECT_EQ(s32->getTypeSize(), 4);
   EXPECT_FALSE(s32->isDatablockType());
   EXPECT_EQ(s32->getInspectorClassName(), nullptr);
   EXPECT_STREQ(ConsoleBaseType::getType(TypeColorF)->getTypeClassName(), "ColorF");
   EXPECT_EQ(ConsoleBaseType::getType(-1), nullptr);
   EXPECT_EQ(ConsoleBaseType::getType(100000), nullptr);
   // An unknown id must be turned away before the data is read, since the data pointer here is
   // null. The answer is empty text, not a null pointer.
   EXPECT_STREQ(Con::formatTypedValue(100000, nullptr, 0, nullptr, 0), "");

   // Element index addresses arrays of values.
   S32 values[3] = {1, 2, 3};
   const char* argv[] = {"9"};
   // The numbers after the data are the element index, 2, and the argument count, 1. The text goes
   // to values[2], and element 1 still reads as 2 afterwards.
   Con::parseTypedValue(TypeS32, values, 2, 1, argv, nullptr, 0);
   EXPECT_EQ(values[2], 9);
   EXPECT_STREQ(Con::formatTypedValue(TypeS32, values, 1, nullptr, 0), "2");
}

TEST(ConsoleTypes, ScalarsConvertBothWays)
{
   ConsoleCapture capture;
   U8 byte = 0;
   // The value is kept in eight unsigned bits, so it wraps: 300 - 256 = 44, and -1 comes back as
   // 255.
   EXPECT_EQ(roundTrip(TypeS8, byte, {"300"}), "44");
   EXPECT_EQ(roundTrip(TypeS8, byte, {"-1"}), "255");
   S32 i = 0;
   EXPECT_EQ(roundTrip(TypeS32, i, {"-17"}), "-17");
   EXPECT_EQ(roundTrip(TypeS32, i, {"12.9"}), "12");
   for (S32 value : {0, 7, -1, 100, 123456789, 2147483647, -2147483647 - 1})   // prints as "%d"
   {
      EXPECT_EQ(std::string(Con::formatTypedValue(TypeS32, &value, 0, nullptr, 0)), std::to_string(value));
      if (value < -1000000)
         continue;   // a script reads a literal this low as a float
      // Joining with empty text makes the script return the number in its text form, so the
      // script's own integer formatting is checked against std::to_string too.
      EXPECT_EQ(std::string(Con::evaluate((std::string("$ctInt = ") + std::to_string(value) + "; return $ctInt @ \"\";").c_str(),
                                          false, nullptr)),
                std::to_string(value));
   }
   F32 f = 0;
   EXPECT_EQ(roundTrip(TypeF32, f, {"1000000"}), "1e+06");
   EXPECT_EQ(roundTrip(TypeF32, f, {"0.5"}), "0.5");
   bool b = false;
   // The word true counts whatever its letter case. Other text is judged by its number: "abc"
   // reads as 0 and gives false, 2.5 is not zero and gives true.
   EXPECT_EQ(roundTrip(TypeBool, b, {"TRUE"}), "1");
   EXPECT_EQ(roundTrip(TypeBool, b, {"abc"}), "0");
   EXPECT_EQ(roundTrip(TypeBool, b, {"2.5"}), "1");

   const char* s = nullptr;
   EXPECT_EQ(roundTrip(TypeString, s, {"Hello"}), "Hello");
   // This compares pointers, not text, so it holds only if both spellings lead to the same table
   // entry.
   EXPECT_EQ(s, StringTable::insert("HELLO"));   // interned ignoring case
   const char* cs = nullptr;
   roundTrip(TypeCaseString, cs, {"CaseTest_Mixed"});
   EXPECT_EQ(cs, StringTable::insert("CaseTest_Mixed", true));
   const char* file = nullptr;
   EXPECT_EQ(roundTrip(TypeFilename, file, {"data/a.png"}), "data/a.png");
}

TEST(ConsoleTypes, JunkNumbersReadAsZero)
{
   ConsoleCapture capture;
   for (const char* junk : {"nan", "Infantry", "0x10", "", "  "})
   {
      // The values start at 7, so a parse that merely left them alone would fail. These words
      // matter because the C library's strtod would read "nan" as NaN, the start of "Infantry" as
      // infinity and "0x10" as 16.
      F32 f = 7;
      Con::parseTypedValue(TypeF32, &f, 0, 1, &junk, nullptr, 0);
      EXPECT_EQ(f, 0.0f) << junk;
      S32 i = 7;
      Con::parseTypedValue(TypeS32, &i, 0, 1, &junk, nullptr, 0);
      EXPECT_EQ(i, 0) << junk;
      ColorF color(9, 9, 9, 9);
      Con::parseTypedValue(TypeColorF, &color, 0, 1, &junk, nullptr, 0);
      // With no readable number the colour channels become 0 but alpha falls back to 1, so junk
      // gives opaque black, not a transparent colour.
      EXPECT_EQ(color, ColorF(0, 0, 0, 1)) << junk;
   }
   // What a float prints for infinity reads back as it; the whole-number types
   // read digits only.
   for (const char* text : {"inf", "-inf"})
   {
      F32 f = 7;
      Con::parseTypedValue(TypeF32, &f, 0, 1, &text, nullptr, 0);
      EXPECT_EQ(Con::formatTypedValue(TypeF32, &f, 0, nullptr, 0), std::string(text));
      S32 i = 7;
      Con::parseTypedValue(TypeS32, &i, 0, 1, &text, nullptr, 0);
      EXPECT_EQ(i, 0) << text;
   }
}

TEST(ConsoleTypes, WrongArgumentCountsPrintAndChangeNothing)
{
   ConsoleCapture capture;
   const char* two[] = {"1", "2"};
   struct Case
   {
      S32 type;
      const char* message;
   };
   // The messages are compared whole, so these texts must follow any change in the type code, down
   // to the name each type reports: TypeS8 answers as TypeU8.
   const Case cases[] = {
      {TypeString, "(TypeString) Cannot set multiple args to a single string."},
      {TypeCaseString, "(TypeCaseString) Cannot set multiple args to a single string."},
      {TypeFilename, "(TypeFilename) Cannot set multiple args to a single filename."},
      {TypeS8, "(TypeU8) Cannot set multiple args to a single S32."},
      {TypeS32, "(TypeS32) Cannot set multiple args to a single S32."},
      {TypeF32, "(TypeF32) Cannot set multiple args to a single F32."},
      {TypeBool, "(TypeBool) Cannot set multiple args to a single bool."},
   };
   for (const Case& c : cases)
   {
      // Eight bytes are enough for the largest of these types, a 64-bit pointer. The pattern has
      // no byte of 0 or 1, so even a one-byte write of a parsed value shows up.
      U64 storage = 0x5A5A5A5A5A5A5A5Aull;
      capture.clear();
      Con::parseTypedValue(c.type, &storage, 0, 2, two, nullptr, 0);
      EXPECT_EQ(storage, 0x5A5A5A5A5A5A5A5Aull) << c.message;
      ASSERT_EQ(capture.count(), 1u) << c.message;
      EXPECT_EQ(ConsoleCapture::lines()[0].text, c.message);
      EXPECT_EQ(ConsoleCapture::lines()[0].level, Con::LevelNormal);
   }

   const char* five[] = {"1", "2", "3", "4", "5"};
   ColorI ci(1, 2, 3, 4);
   capture.clear();
   // Two and five components are both refused, while the Colours test has one, three and four
   // accepted. The colour must come through both calls unchanged.
   Con::parseTypedValue(TypeColorI, &ci, 0, 2, two, nullptr, 0);
   Con::parseTypedValue(TypeColorI, &ci, 0, 5, five, nullptr, 0);
   EXPECT_EQ(ci, ColorI(1, 2, 3, 4));
   EXPECT_TRUE(capture.saw("Color must be set as { r, g, b [,a] }"));

   Vector<S32> list;
   list.pushBack(5);
   capture.clear();
   // A count of 0 is what triggers the message, as one text or several values make a valid list.
   // No argument array is needed then, hence the null.
   Con::parseTypedValue(TypeS32Vector, &list, 0, 0, nullptr, nullptr, 0);
   EXPECT_TRUE(capture.saw("Vector<S32> must be set as { a, b, c, ... } or \"a b c ...\""));
}

TEST(ConsoleTypes, ListsReadUntilTheFirstNonNumber)
{
   ConsoleCapture capture;
   Vector<S32> ints;
   // A single text is split at the spaces and reading ends at "x", so the 4 after it is lost and
   // two elements remain.
   EXPECT_EQ(roundTrip(TypeS32Vector, ints, {"1 2 x 4"}), "1 2");
   EXPECT_EQ(ints.size(), 2u);
   EXPECT_EQ(roundTrip(TypeS32Vector, ints, {"1", "2", "3"}), "1 2 3");
   EXPECT_EQ(roundTrip(TypeS32Vector, ints, {""}), "");

   Vector<F32> floats;
   EXPECT_EQ(roundTrip(TypeF32Vector, floats, {"0.5 1e+06 nan 2"}), "0.5 1e+06");
   EXPECT_EQ(roundTrip(TypeF32Vector, floats, {"-inf 2"}), "-inf 2");
   // Separate arguments are converted one by one, so junk becomes a 0 element here, whereas inside
   // a single text it would have ended the list.
   EXPECT_EQ(roundTrip(TypeF32Vector, floats, {"-1.5", "junk"}), "-1.5 0");

   Vector<bool> bools;
   EXPECT_EQ(roundTrip(TypeBoolVector, bools, {"1 0 7"}), "1 0 1");
   EXPECT_EQ(roundTrip(TypeBoolVector, bools, {"true", "false"}), "1 0");

   // Long lists are written whole.
   std::string many;
   for (int i = 0; i < 1000; ++i)
      many += "1 ";
   many.pop_back();
   EXPECT_EQ(roundTrip(TypeBoolVector, bools, {many.c_str()}), many);
   EXPECT_EQ(bools.size(), 1000u);
}

TEST(ConsoleTypes, EnumsAndFlags)
{
   ConsoleCapture capture;
   S32 level = 0;
   EXPECT_EQ(roundTrip(TypeEnum, level, {"ERROR"}, &gAliasedLevelTable), "error");
   EXPECT_EQ(level, 2);
   EXPECT_EQ(roundTrip(TypeEnum, level, {"alsoWarning"}, &gAliasedLevelTable), "warning");   // first label of the value
   EXPECT_EQ(capture.count(), 0u);
   // An unknown label still stores 0, and the warning names it and the labels.
   EXPECT_EQ(roundTrip(TypeEnum, level, {"none of these"}, &gAliasedLevelTable), "normal");
   EXPECT_EQ(level, 0);
   ASSERT_EQ(capture.count(), 1u);
   EXPECT_EQ(capture.lines()[0].level, Con::LevelWarning);
   EXPECT_EQ(capture.lines()[0].text,
             "'none of these' is not a valid value; the valid ones are: normal, warning, error, alsoWarning.");
   capture.clear();
   EXPECT_EQ(roundTrip(TypeEnum, level, {""}, &gAliasedLevelTable), "normal");   // the unset value, no warning
   // No entry in the table has the value 9, so it formats as empty text. That it is still 9
   // afterwards shows that two arguments stored nothing.
   level = 9;
   EXPECT_EQ(roundTrip(TypeEnum, level, {"error", "x"}, &gAliasedLevelTable), "");   // other counts ignored
   EXPECT_EQ(level, 9);
   EXPECT_EQ(capture.count(), 0u);

   S32 word = 0x10;
   // Only the bits of the mask change: 0x10 | 0x3 = 0x13, then clearing 0x1 gives 0x12, with bit
   // 0x10 kept throughout.
   EXPECT_EQ(roundTrip(TypeFlag, word, {"true"}, nullptr, 0x3), "true");
   EXPECT_EQ(word, 0x13);
   EXPECT_EQ(roundTrip(TypeFlag, word, {"0"}, nullptr, 0x1), "false");
   EXPECT_EQ(word, 0x12);
   // The wrong count prints a message but still changes the word: bit 0x1 was clear in 0x12, so
   // reading "true" through that mask means it has been set, although both arguments are "0".
   EXPECT_EQ(roundTrip(TypeFlag, word, {"0", "0"}, nullptr, 0x1), "true");
   EXPECT_TRUE(capture.saw("flag must be true or false"));
}

TEST(ConsoleTypes, Colours)
{
   ConsoleCapture capture;
   ColorI ci;
   EXPECT_EQ(roundTrip(TypeColorI, ci, {"255 128 0"}), "255 128 0 255");
   // Missing colour channels are filled with 0 and a missing alpha with 255; ColorF does the same
   // with an alpha of 1.
   EXPECT_EQ(roundTrip(TypeColorI, ci, {"10"}), "10 0 0 255");
   EXPECT_EQ(roundTrip(TypeColorI, ci, {"1", "2", "3"}), "1 2 3 255");
   EXPECT_EQ(roundTrip(TypeColorI, ci, {"1", "2", "3", "4"}), "1 2 3 4");

   ColorF cf;
   EXPECT_EQ(roundTrip(TypeColorF, cf, {"0.5 0.5 0.5 0.5"}), "0.5 0.5 0.5 0.5");
   EXPECT_EQ(roundTrip(TypeColorF, cf, {"0.25"}), "0.25 0 0 1");
   EXPECT_EQ(roundTrip(TypeColorF, cf, {"1", "0", "0"}), "1 0 0 1");
}

TEST(ConsoleTypes, ObjectReferencesToMissingObjects)
{
   ConsoleCapture capture;
   // Starts as a non-null address, so the null check below proves that the failed lookup really
   // stored null.
   SimObject* object = reinterpret_cast<SimObject*>(&capture);   // overwritten, never used
   EXPECT_EQ(roundTrip(TypeSimObjectPtr, object, {"noSuchObjectAnywhere"}), "");
   EXPECT_EQ(object, nullptr);
   EXPECT_EQ(roundTrip(TypeSimObjectName, object, {"noSuchObjectAnywhere"}), "");
   EXPECT_STREQ(ConsoleBaseType::getType(TypeSimObjectName)->getTypeClassName(), "SimObjectPtr");

   capture.clear();
   const char* two[] = {"a", "b"};
   Con::parseTypedValue(TypeSimObjectPtr, &object, 0, 2, two, nullptr, 0);
   Con::parseTypedValue(TypeSimObjectName, &object, 0, 2, two, nullptr, 0);
   EXPECT_TRUE(capture.saw("(TypeSimObjectPtr) Cannot set multiple args to a single S32."));
   EXPECT_TRUE(capture.saw("(TypeSimObjectName) Cannot set multiple args to a single S32."));

   // A field path whose object does not exist reads as empty text; so do
   // calls on no object.
   EXPECT_STREQ(Con::getVariable("noSuchObjectAnywhere.position"), "");
   const char* argv[] = {"method", ""};
   EXPECT_STREQ(Con::execute(nullptr, 2, argv), "");
   EXPECT_STREQ(Con::executefOnObject(nullptr, 1, "method"), "");
}
