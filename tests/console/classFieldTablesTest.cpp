// classFieldTablesTest.cpp -- the field tables the start-up pass builds: exactly what each class's routine registers.
#include "console/objects/consoleObject.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   // Classes whose "mode" entries are to be compared must use this one table, since sameEntry
   // compares tables by address.
   const EnumTable::Enums gModeValues[] = {{0, "off"}, {1, "on"}};
   EnumTable gModeTable(2, gModeValues);

   // A setter that turns down each value. No test here sets a field, so only its address matters,
   // as one part of the entry for "values".
   bool refuseAll(void*, const char*) { return false; }

   /// The suffix FtBuffer writes into its one name buffer.
   const char* gSlotSuffix = "a";
}

// Root of the test classes. Its routine registers six entries whose positions the tests rely on: 0
// the group's start, 1 count, 2 mode, 3 the group's end, 4 values, 5 oldName. The classes below
// differ in how they use this routine: first, late, twice, partly or not at all.
class FtBase : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   S32 mCount = 0;
   S32 mMode = 0;
   F32 mValues[3] = {};
   DECLARE_CONOBJECT(FtBase);
   /// The records FtPartial repeats before it goes its own way.
   static void addCommon()
   {
      addGroup("Shared Things", "things both have");
      addField("count", TypeS32, Offset(mCount, FtBase), 1, nullptr, "how many");
   }
   static void initPersistFields()
   {
      // The routines are static, so nothing calls the parent's by itself; each class has to do it,
      // and the place of the call decides where the parent's entries land.
      Parent::initPersistFields();
      addCommon();
      addField("mode", TypeEnum, Offset(mMode, FtBase), 1, &gModeTable);
      endGroup("Shared Things");
      addFieldWithAccessors("values", TypeF32, Offset(mValues, FtBase), &refuseAll, nullptr, 3);
      addDeprecatedField("oldName");
   }
};
IMPLEMENT_CONOBJECT(FtBase);

// Makes a registered class with no data of its own; the bodies therefore use offsets into FtBase.
// The body is a single macro argument, and braces do not protect commas, so a comma in it must
// stand inside parentheses. The closing semicolon comes from the place of use.
#define FT_CLASS(name, parent, body)         \
   class name : public parent                \
   {                                         \
      typedef parent Parent;                 \
                                             \
   public:                                   \
      DECLARE_CONOBJECT(name);               \
      static void initPersistFields() body   \
   };                                        \
   IMPLEMENT_CONOBJECT(name)

// Starts with the parent's table, then adds its own.
FT_CLASS(FtChild, FtBase, {
   Parent::initPersistFields();
   addField("extra", TypeBool, Offset(mCount, FtBase));
});
// Adds nothing.
FT_CLASS(FtSame, FtBase, { Parent::initPersistFields(); });
// A grandchild: two levels of shared tables, then more.
FT_CLASS(FtGrandChild, FtChild, {
   Parent::initPersistFields();
   addGroup("Late");
   addField("lateField", TypeS32, Offset(mCount, FtBase));
   endGroup("Late");
});
// Adds a field before its parent's.
FT_CLASS(FtFirst, FtBase, {
   addField("first", TypeS32, Offset(mCount, FtBase));
   Parent::initPersistFields();
});
// Never runs its parent's routine.
FT_CLASS(FtSkip, FtBase, { addField("alone", TypeS32, Offset(mCount, FtBase)); });
// Repeats the first records of its parent only.
FT_CLASS(FtPartial, FtBase, {
   addCommon();
   addField("mode", TypeS32, Offset(mMode, FtBase));
});
// Repeats its parent's records with other spellings, docs and types.
FT_CLASS(FtVariant, FtBase, {
   addGroup("SHARED THINGS", "things both have");
   addField("Count", TypeS32, Offset(mCount, FtBase), 1, nullptr, "how many");
   addField("mode", TypeEnum, Offset(mMode, FtBase), 1, &gModeTable, "now with docs");
});
// Repeats the start of its parent's records, then all of them, twice.
FT_CLASS(FtRestart, FtBase, {
   addCommon();
   Parent::initPersistFields();
   Parent::initPersistFields();
});
// Names made in a buffer whose text changes between runs.
FT_CLASS(FtBuffer, FtBase, {
   Parent::initPersistFields();
   static char name[32];
   std::snprintf(name, sizeof(name), "slot_%s", gSlotSuffix);
   addField(name, TypeS32, Offset(mCount, FtBase));
});
// The same parent routine registers slot_b here but slot_a for FtBuffer, and both names were made
// at the same buffer address. Having run the parent's routine therefore does not prove that its
// entries can be shared; the texts must be compared. The suffix is put back because routines run
// more than once, and a later run of FtBuffer must give slot_a again.
FT_CLASS(FtBufferChild, FtBuffer, {
   const char* saved = gSlotSuffix;
   gSlotSuffix = "b";
   Parent::initPersistFields();
   gSlotSuffix = saved;
});
#undef FT_CLASS

namespace
{
   // Text for failure messages only. Null names are replaced because %s must not be given a null
   // pointer, and snprintf cuts whatever does not fit into the buffer.
   std::string describe(const AbstractClassRep::Field& f)
   {
      char text[512];
      std::snprintf(text, sizeof(text), "%s/%s/%s type %d offset %u count %d table %p set %p get %p expand %d",
                    f.fieldName ? f.fieldName : "(null)", f.groupName ? f.groupName : "(null)",
                    f.docs ? f.docs : "(null)", f.type, f.offset, f.elementCount, static_cast<const void*>(f.table),
                    reinterpret_cast<void*>(f.setDataFn), reinterpret_cast<void*>(f.getDataFn), int(f.groupExpand));
      return text;
   }

   /// Names and docs compare by pointer: interned texts are the same text
   /// exactly when the pointers are equal.
   bool sameEntry(const AbstractClassRep::Field& a, const AbstractClassRep::Field& b)
   {
      // Compares ten members one by one. A member added to Field has to be added here too, or the
      // tests will not notice when it differs.
      return a.fieldName == b.fieldName && a.groupName == b.groupName && a.docs == b.docs && a.type == b.type &&
             a.offset == b.offset && a.elementCount == b.elementCount && a.table == b.table &&
             a.setDataFn == b.setDataFn && a.getDataFn == b.getDataFn && a.groupExpand == b.groupExpand;
   }

   // The class must exist and its entries must have names: neither pointer is checked before use.
   std::vector<std::string> namesOf(const char* className)
   {
      std::vector<std::string> names;
      for (const AbstractClassRep::Field& f : AbstractClassRep::findByName(className)->getFieldList())
         names.push_back(f.fieldName);
      return names;
   }
}

TEST(ClassFieldTables, EveryClassHasExactlyWhatItsRoutineRegisters)
{
   ConsoleCapture capture;
   U32 classes = 0;
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass(), ++classes)
   {
      SCOPED_TRACE(rep->getClassName());
      const AbstractClassRep::FieldList& table = rep->getFieldList();
      // A second list of the same class, collected without the table under test, serves as the
      // reference.
      Vector<AbstractClassRep::Field> plain = rep->collectFieldsPlainly();
      // Stops the test when the sizes differ, because the loop below uses its counter as an index
      // into plain.
      ASSERT_EQ(table.size(), plain.size());
      U32 i = 0;
      for (const AbstractClassRep::Field& f : table)
      {
         EXPECT_TRUE(sameEntry(f, plain[i])) << "entry " << i << ": " << describe(f) << " vs " << describe(plain[i]);
         // A table can consist of the parent's entries and its own, stored apart. Index and
         // iteration are two ways through these pieces and must arrive at the same entry.
         EXPECT_EQ(&table[i], &f);
         ++i;
      }
      EXPECT_EQ(i, table.size());
   }
   // Guards against a class list that is empty or cut short, which would let the loop pass without
   // checking much. The classes of this test alone are eleven.
   EXPECT_GT(classes, 10u);
}

TEST(ClassFieldTables, RoutinesThatLeaveTheConventionKeepTheirOwnOrder)
{
   ConsoleCapture capture;
   typedef std::vector<std::string> Names;
   // A group adds entries of its own to the list: "Shared Things" becomes Shared_Things_begingroup
   // and Shared_Things_endgroup, with the space replaced.
   const Names base = {"Shared_Things_begingroup", "count", "mode", "Shared_Things_endgroup", "values", "oldName"};
   auto with = [&](Names before, Names after) {
      Names all = before;
      all.insert(all.end(), base.begin(), base.end());
      all.insert(all.end(), after.begin(), after.end());
      return all;
   };
   EXPECT_EQ(namesOf("FtBase"), base);
   EXPECT_EQ(namesOf("FtSame"), base);
   EXPECT_EQ(namesOf("FtChild"), with({}, {"extra"}));
   EXPECT_EQ(namesOf("FtGrandChild"), with({}, {"extra", "Late_begingroup", "lateField", "Late_endgroup"}));
   EXPECT_EQ(namesOf("FtFirst"), with({"first"}, {}));
   EXPECT_EQ(namesOf("FtSkip"), Names{"alone"});
   // Repeated records are kept, not merged: 2 from addCommon and 6 from each of the two parent
   // calls make 14 entries.
   EXPECT_EQ(namesOf("FtRestart"), with({"Shared_Things_begingroup", "count"}, base));
   // The parentheses are needed because the macro would split the braced list at its commas.
   EXPECT_EQ(namesOf("FtPartial"), (Names{"Shared_Things_begingroup", "count", "mode"}));
   EXPECT_EQ(namesOf("FtBuffer"), with({}, {"slot_a"}));
   EXPECT_EQ(namesOf("FtBufferChild"), with({}, {"slot_b"}));

   // Other spellings intern to the first one; other docs or types are other entries.
   const AbstractClassRep::FieldList& variant = AbstractClassRep::findByName("FtVariant")->getFieldList();
   const AbstractClassRep::FieldList& parent = AbstractClassRep::findByName("FtBase")->getFieldList();
   ASSERT_EQ(variant.size(), 3u);
   // "SHARED THINGS" and "Count" were interned after the spellings of FtBase, so they give the
   // same pointers and the entries are equal.
   EXPECT_TRUE(sameEntry(variant[0], parent[0]));
   EXPECT_TRUE(sameEntry(variant[1], parent[1]));
   EXPECT_STREQ(variant[2].docs, "now with docs");
   // Same name and offset as the parent's "mode", but registered as TypeS32 and not TypeEnum, so
   // the parent's entry must not take its place.
   EXPECT_EQ(AbstractClassRep::findByName("FtPartial")->getFieldList()[2].type, TypeS32);
}

TEST(ClassFieldTables, ChildrenShareTheEntriesOfTheirParents)
{
   ConsoleCapture capture;
   const AbstractClassRep::FieldList& base = AbstractClassRep::findByName("FtBase")->getFieldList();
   const AbstractClassRep::FieldList& same = AbstractClassRep::findByName("FtSame")->getFieldList();
   const AbstractClassRep::FieldList& grand = AbstractClassRep::findByName("FtGrandChild")->getFieldList();
   // Equal addresses, not just equal contents: the child has no copy of what it shares.
   EXPECT_EQ(&same[0], &base[0]);
   // FtFirst puts one field of its own in front, so the parent's entries begin at index 1 and are
   // shared all the same.
   EXPECT_EQ(&AbstractClassRep::findByName("FtFirst")->getFieldList()[1], &base[0]);
   // The ten entries of the grandchild come from three places: 0 to 5 from FtBase, 6 from FtChild
   // and 7 to 9 its own. The checks lie on both sides of the first seam and at the very end.
   EXPECT_EQ(&grand[5], &base[5]);
   EXPECT_EQ(&grand[6], &AbstractClassRep::findByName("FtChild")->getFieldList()[6]);
   EXPECT_STREQ(grand[9].fieldName, "Late_endgroup");

   // Interning "MODE" returns the pointer of the earlier spelling "mode". The field is then found
   // through two levels of parents, at the base's own entry.
   const AbstractClassRep::Field* found = AbstractClassRep::findByName("FtGrandChild")->findField(StringTable::insert("MODE"));
   EXPECT_EQ(found, &base[2]);
}

TEST(ClassFieldTables, FindFieldAnswersEveryFieldOfEveryClassAndNoOtherName)
{
   ConsoleCapture capture;
   // Names that are no field of any class must miss, whatever their
   // addresses; every field of every class is found (the first of its name).
   std::vector<StringTableEntry> others;
   // Many interned names give many different addresses, so a lookup that relies on part of an
   // address will meet values close to those of real fields.
   for (int i = 0; i < 2000; i++)
      others.push_back(StringTable::insert(("ftNoSuchField" + std::to_string(i)).c_str()));
   U32 classes = 0;
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      classes++;
      for (const AbstractClassRep::Field& field : rep->getFieldList())
      {
         if (!field.fieldName)
            continue;
         // The reference is a plain search for the first entry with this name. FtRestart has
         // "count" at 1, 3 and 9, and findField must return the one at 1 for each of them.
         const AbstractClassRep::Field* first = nullptr;
         for (const AbstractClassRep::Field& walk : rep->getFieldList())
            if (!first && walk.fieldName == field.fieldName)
               first = &walk;
         EXPECT_EQ(rep->findField(field.fieldName), first) << rep->getClassName() << "." << field.fieldName;
      }
      // ASSERT ends the test at the first wrong hit; otherwise one broken lookup could report
      // thousands of failures.
      for (StringTableEntry name : others)
         ASSERT_EQ(rep->findField(name), nullptr) << rep->getClassName() << "." << name;
      // Null must find nothing, even in a class that has entries without a name.
      EXPECT_EQ(rep->findField(nullptr), nullptr);
   }
   EXPECT_GT(classes, 1u);
}
