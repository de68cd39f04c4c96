// consoleRegistrationTest.cpp -- registered functions, argument limits, class records and network class ids.
#include "console/console.h"
#include "console/language/consoleNamespace.h"
#include "console/objects/consoleObject.h"
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "core/crc.h"
#include "core/stringTable.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
   // Counts the runs of the functions below that raise it, so a refused call can be told from one
   // that ran and returned an empty text. Tests set it to 0 before they use it.
   S32 gCalls = 0;
}

// Returns the argument count as received, function name included, so a call with four arguments
// gives 5.
ConsoleFunction(regTestAtLeastOne, S32, 2, 0, "(value, ...)")
{
   gCalls++;
   return argc;
}

ConsoleFunction(regTestFloat, F32, 1, 1, "()")
{
   return 0.5f;
}

ConsoleFunction(regTestBool, bool, 1, 1, "()")
{
   return true;
}

// Returns the caller's own pointer and not a copy, so the result is valid no longer than the
// arguments. The thread test at the end builds on this.
ConsoleFunction(regTestEcho, const char*, 2, 2, "(text)")
{
   return argv[1];
}

ConsoleToolFunction(regTestToolOnly, void, 1, 1, "()")
{
   gCalls++;
}

ConsoleNamespaceFunction(RegTestSpace, twice, S32, 2, 2, "(n)")
{
   return 2 * std::atoi(argv[1]);
}

TEST(ConsoleRegistration, ArgumentLimitsCountTheFunctionName)
{
   ConsoleCapture capture;
   gCalls = 0;

   // Limits (2, 0): at least one argument, no upper limit.
   EXPECT_STREQ(Con::executef(1, "regTestAtLeastOne"), "");
   EXPECT_EQ(gCalls, 0);
   EXPECT_TRUE(capture.saw("::regTestAtLeastOne - wrong number of arguments."));
   EXPECT_TRUE(capture.saw("usage: (value, ...)"));

   EXPECT_STREQ(Con::executef(2, "regTestAtLeastOne", "a"), "2");
   EXPECT_STREQ(Con::executef(5, "regTestAtLeastOne", "a", "b", "c", "d"), "5");
   EXPECT_EQ(gCalls, 2);
}

TEST(ConsoleRegistration, ResultKindsAreFormatted)
{
   ConsoleCapture capture;
   EXPECT_STREQ(Con::executef(1, "regTestFloat"), "0.5");
   EXPECT_STREQ(Con::executef(1, "REGTESTBOOL"), "1");   // names ignore case
   EXPECT_STREQ(Con::executef(2, "regTestEcho", "hello"), "hello");
}

TEST(ConsoleRegistration, ToolsOnlyAndUnknownFunctionsAreRefused)
{
   ConsoleCapture capture;
   gCalls = 0;
   EXPECT_STREQ(Con::executef(1, "regTestToolOnly"), "");
   EXPECT_EQ(gCalls, 0);
   EXPECT_TRUE(capture.saw("::regTestToolOnly - attempting to call tools only function from outside of tools"));

   EXPECT_STREQ(Con::executef(1, "regTestNoSuchFunction"), "");
   EXPECT_TRUE(capture.saw("regTestNoSuchFunction: Unknown command."));
}

TEST(ConsoleRegistration, NamespaceFunctionsLandInTheirNamespace)
{
   ConsoleCapture capture;
   Namespace* ns = Con::lookupNamespace("RegTestSpace");
   Namespace::Entry* entry = ns->lookup(StringTable::insert("twice"));
   ASSERT_NE(entry, nullptr);
   const char* argv[] = {"twice", "21"};
   EXPECT_STREQ(entry->execute(2, argv, nullptr), "42");
   // isFunction() looks among the global functions, so one that was registered in a namespace does
   // not count.
   EXPECT_FALSE(Con::isFunction("twice"));
   EXPECT_TRUE(Con::isFunction("regTestEcho"));
}

// ---- Class records ---------------------------------------------------------------------

namespace
{
   // Group 3 (mask 8) is used by no engine class, so the ids below are the
   // test's alone.
   const U32 TestGroup = 3;
   const U32 TestGroupMask = 1u << TestGroup;

   struct EnumHolder
   {
      static const EnumTable::Enums values[];
   };
   const EnumTable::Enums EnumHolder::values[] = {{0, "normal"}, {1, "warning"}, {2, "error"}};
   // The 3 is the number of rows in values and has to change together with them.
   EnumTable gDerivedLevelTable(3, EnumHolder::values);
}

class RegTestBase : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   S32 mCount = 0;
   F32 mScale = 1;
   DECLARE_CONOBJECT(RegTestBase);
   // The parent's fields must be added first: field tables begin with the ancestors' fields, and
   // the test below reads them by index. Opening and closing a group each add a record of their
   // own, so this class has four: group start, count, group end and scale.
   static void initPersistFields()
   {
      Parent::initPersistFields();
      addGroup("Namespace Linking", "links");
      addField("count", TypeS32, Offset(mCount, RegTestBase));
      endGroup("Namespace Linking");
      addScalarField("scale", TypeF32, Offset(mScale, RegTestBase));
   }
};
IMPLEMENT_CONOBJECT(RegTestBase);

class RegTestDerived : public RegTestBase
{
   typedef RegTestBase Parent;

public:
   S32 mLevel = 0;
   DECLARE_CONOBJECT(RegTestDerived);
   static void initPersistFields()
   {
      Parent::initPersistFields();
      // The 1 is the element count, and the table turns the stored number into one of its names.
      addField("level", TypeEnum, Offset(mLevel, RegTestDerived), 1, &gDerivedLevelTable);
      // Keeps the name known without any member behind it, so there is no offset to give.
      addDeprecatedField("oldThing");
   }
};
IMPLEMENT_CONOBJECT(RegTestDerived);

// Declares a class without fields that travels in the test group as a datablock. The mask and the
// type passed to IMPLEMENT_CO_CLASSREP are what give it a network id; the classes above use the
// plain macro and get none.
#define REG_TEST_DATABLOCK(name)                          \
   class name : public ConsoleObject                      \
   {                                                      \
      typedef ConsoleObject Parent;                       \
                                                          \
   public:                                                \
      DECLARE_CONOBJECT(name);                            \
   };                                                     \
   IMPLEMENT_CO_CLASSREP(name, TestGroupMask, NetClassTypeDataBlock, 0)

// The names tell sorting rules apart. By bytes the order is Crate, Tank, bird, since capitals come
// before small letters; ignoring case, bird would come first; by declaration, Tank would.
REG_TEST_DATABLOCK(Tank);
REG_TEST_DATABLOCK(bird);
REG_TEST_DATABLOCK(Crate);
#undef REG_TEST_DATABLOCK

TEST(ClassRecords, FieldTablesBeginWithAncestorFields)
{
   ConsoleCapture capture;
   AbstractClassRep* rep = AbstractClassRep::findByName("RegTestDerived");
   ASSERT_NE(rep, nullptr);
   const AbstractClassRep::FieldList& fields = rep->getFieldList();
   // Four records from RegTestBase and two of its own, "level" and the deprecated one.
   ASSERT_EQ(fields.size(), 6u);
   // A group record gets a made-up field name: blanks become underscores and a suffix marks start
   // or end. The readable name stays in groupName.
   EXPECT_STREQ(fields[0].fieldName, "Namespace_Linking_begingroup");
   EXPECT_STREQ(fields[0].groupName, "Namespace Linking");
   EXPECT_STREQ(fields[0].docs, "links");
   EXPECT_EQ(fields[0].type, AbstractClassRep::StartGroupFieldType);
   EXPECT_STREQ(fields[1].fieldName, "count");
   EXPECT_EQ(fields[1].elementCount, 1);
   EXPECT_STREQ(fields[2].fieldName, "Namespace_Linking_endgroup");
   EXPECT_EQ(fields[2].type, AbstractClassRep::EndGroupFieldType);
   EXPECT_STREQ(fields[3].fieldName, "scale");
   EXPECT_STREQ(fields[4].fieldName, "level");
   EXPECT_EQ(fields[4].table, &gDerivedLevelTable);
   EXPECT_EQ(fields[5].type, AbstractClassRep::DeprecatedFieldType);

   // findField() takes a string table entry, so the name is inserted first. "LEVEL" finds "level"
   // because case is ignored.
   EXPECT_EQ(rep->findField(StringTable::insert("LEVEL")), &fields[4]);
   EXPECT_EQ(rep->findField(StringTable::insert("nothing here")), nullptr);
   // Asked again in turns and twice in a row (the name asked last answers
   // at once), and with no name: the same answers.
   const struct
   {
      const char* name;
      const AbstractClassRep::Field* field;
   } asks[] = { { "nothing here", nullptr }, { "scale", &fields[3] }, { "scale", &fields[3] },
                { "level", &fields[4] },     { nullptr, nullptr },     { "nothing here", nullptr },
                { "LEVEL", &fields[4] } };
   // The order of the rows matters: hits, misses and the null name follow each other, so an answer
   // remembered from the previous row would show up as a wrong field.
   for (const auto& ask : asks)
      EXPECT_EQ(rep->findField(ask.name ? StringTable::insert(ask.name) : nullptr), ask.field)
         << (ask.name ? ask.name : "(none)");
   EXPECT_EQ(AbstractClassRep::findByName("RegTestBase")->getFieldList().size(), 4u);
}

TEST(ClassRecords, NamesParentsAndCreation)
{
   ConsoleCapture capture;
   AbstractClassRep* base = AbstractClassRep::findByName("RegTestBase");
   AbstractClassRep* derived = AbstractClassRep::findByName("RegTestDerived");
   ASSERT_TRUE(base && derived);
   EXPECT_EQ(AbstractClassRep::findByName("regtestbase"), nullptr);   // case-sensitive
   EXPECT_EQ(AbstractClassRep::findByName("RegTestBas"), nullptr);
   EXPECT_EQ(AbstractClassRep::findByName(nullptr), nullptr);
   const std::string copied = "RegTestDerived";   // names match by their text, not their address
   EXPECT_EQ(AbstractClassRep::findByName(copied.c_str()), derived);
   EXPECT_TRUE(derived->isSubclassOf(base));
   EXPECT_TRUE(derived->isSubclassOf(derived));
   EXPECT_FALSE(base->isSubclassOf(derived));

   // Class namespaces are linked like the classes.
   EXPECT_EQ(derived->getNameSpace()->getParent(), base->getNameSpace());
   EXPECT_EQ(derived->getNameSpace()->mClassRep, derived);

   ConsoleObject* object = ConsoleObject::createByName("RegTestDerived");
   ASSERT_NE(object, nullptr);
   EXPECT_STREQ(object->getClassName(), "RegTestDerived");
   // The caller owns what createByName() returns.
   delete object;
   EXPECT_EQ(ConsoleObject::createByName("NoSuchClass"), nullptr);
}

TEST(ClassRecords, NetworkIdsSortedByteWisePerGroupAndType)
{
   ConsoleCapture capture;
   const U32 type = NetClassTypeDataBlock;
   EXPECT_EQ(AbstractClassRep::NetClassCount[TestGroup][type], 3u);
   // Three classes have the ids 0 to 2. One bit could tell two of them apart, so two bits are
   // needed.
   EXPECT_EQ(AbstractClassRep::NetClassBitSize[TestGroup][type], 2u);
   EXPECT_EQ(AbstractClassRep::findByName("Crate")->getClassId(TestGroup), 0);
   EXPECT_EQ(AbstractClassRep::findByName("Tank")->getClassId(TestGroup), 1);
   EXPECT_EQ(AbstractClassRep::findByName("bird")->getClassId(TestGroup), 2);
   // Ids are given per group, and the mask of 8 names group 3 alone, so the class has no id in
   // group 0.
   EXPECT_EQ(AbstractClassRep::findByName("Tank")->getClassId(0), -1);

   ConsoleObject* crate = ConsoleObject::createByNetId(TestGroup, type, 0);
   ASSERT_NE(crate, nullptr);
   EXPECT_STREQ(crate->getClassName(), "Crate");
   delete crate;
   // The id 3 fits in the two bits but belongs to no class, so reading an id of the right width is
   // not enough: the result must be checked for null.
   EXPECT_EQ(ConsoleObject::createByNetId(TestGroup, type, 3), nullptr);
   EXPECT_EQ(ConsoleObject::createByNetId(TestGroup, NetClassTypeObject, 0), nullptr);

   // A class that does not travel keeps every id at -1.
   AbstractClassRep* plain = AbstractClassRep::findByName("RegTestBase");
   for (U32 g = 0; g < NetClassGroupsCount; ++g)
      EXPECT_EQ(plain->getClassId(g), -1);

   // The class-list check value covers the sorted names, terminators included.
   U32 crc = 0xFFFFFFFF;
   // Each result is the start value for the next name, so the order counts as well as the text.
   // The + 1 takes in the terminator, which keeps the borders between names in the value.
   for (const char* name : {"Crate", "Tank", "bird"})
      crc = crc32Buffer(name, U32(std::strlen(name)) + 1, crc);
   EXPECT_EQ(AbstractClassRep::getClassCRC(TestGroup), crc);
}

TEST(ClassRecords, ScriptParsersByExtension)
{
   ConsoleCapture capture;
   // Parsers stay registered for the life of the process, so the flag keeps a repeated run of this
   // test from adding "txt" twice.
   static bool registered = false;
   if (!registered)
   {
      registered = true;
      // The functions can be null because the parser is looked up here and not used to compile or
      // run anything.
      Con::addScriptParser("txt", nullptr, nullptr, nullptr, nullptr, nullptr, false);
   }
   ConsoleParser* txt = Con::findScriptParser("notes.TXT");
   ASSERT_NE(txt, nullptr);
   EXPECT_STREQ(txt->ext, "txt");
   ConsoleParser* cs = Con::findScriptParser("main.CS");
   ASSERT_NE(cs, nullptr);
   EXPECT_STREQ(cs->ext, "cs");
   // With no name, no extension or an unknown one, the "cs" parser is the fallback.
   EXPECT_EQ(Con::findScriptParser(nullptr), cs);
   EXPECT_EQ(Con::findScriptParser("noextension"), cs);
   EXPECT_EQ(Con::findScriptParser("gui.unknownExt"), cs);
}

// ---- Calls from other threads -------------------------------------------------------------

#include "console/consoleInternal.h"

#include <thread>

TEST(ConsoleThreadCalls, HandOverOwnsItsResult)
{
   ConsoleCapture capture;
   // The main thread runs the call (as the Sim event does); the worker reads
   // the result only after the main thread has moved on to other calls.
   const char* argv[] = {"regTestEcho", "from worker"};
   // Both threads use the call, and the worker ends its use with release(). The main thread
   // therefore must not touch it after process(), as the worker may have released it by then.
   Con::ThreadCall* call = new Con::ThreadCall(2, argv);
   std::string seen;
   std::thread worker([&] {
      // Blocks until process() signals the end. The result is copied into a string before
      // release(), because it belongs to the call.
      call->done.wait(true);
      seen = call->result;
      call->release();
   });
   call->process();
   // May run before or after the worker reads its result. If the result still pointed into buffers
   // of the main thread, this call could change it under the worker.
   Con::executef(2, "regTestEcho", "overwrites the main thread's buffers");
   // The join comes before seen is read, so the two threads do not race for it.
   worker.join();
   EXPECT_EQ(seen, "from worker");

   Con::ThreadCall* dropped = new Con::ThreadCall(2, argv);
   bool failed = false;
   std::thread waiter([&] {
      dropped->done.wait(true);
      failed = dropped->failed;
      dropped->release();
   });
   // Ends the wait as process() does, but with failed set, so a waiting thread is not left hanging
   // when its call is dropped.
   dropped->cancel();
   waiter.join();
   EXPECT_TRUE(failed);
}
