// simObjectTest.cpp -- Sim objects: registration and look-up, fields, notifications, namespaces, deletion while in use.
#include "console/language/compiler.h"
#include "console/language/consoleDictionary.h"
#include "console/language/consoleNamespace.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/scriptObject.h"
#include "console/objects/simObjectPtr.h"
#include "console/objects/simSet.h"
#include "core/stringTable.h"
#include "simTestFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace
{
   /// A class with a scalar and an array field that counts static field changes.
   class SimFieldTestObject : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(SimFieldTestObject);
      static void initPersistFields()
      {
         Parent::initPersistFields();
         addField("speed", TypeF32, Offset(mSpeed, SimFieldTestObject));
         addField("slots", TypeS32, Offset(mSlots, SimFieldTestObject), 3);
      }
      void onStaticFieldModified(const char* slotName, const char* value) override
      {
         modified.push_back(std::string(slotName) + "=" + value);
      }
      void onDeleteNotify(SimObject* object) override { deleteNotices.push_back(object->getId()); }

      F32 mSpeed = 1.5f;
      S32 mSlots[3] = {0, 0, 0};
      std::vector<std::string> modified;
      std::vector<SimObjectId> deleteNotices;
   };
   IMPLEMENT_CONOBJECT(SimFieldTestObject);

   /// A script object with more to it: a size of its own.
   class SimLargerScriptObject : public ScriptObject
   {
      typedef ScriptObject Parent;

   public:
      DECLARE_CONOBJECT(SimLargerScriptObject);
      char extra[200] = {};
   };
   IMPLEMENT_CONOBJECT(SimLargerScriptObject);

   SimObject* makeObject(const char* name = nullptr)
   {
      SimObject* object = new SimObject;
      if (name)
         object->assignName(name);
      object->registerObject();
      Sim::getRootGroup()->addObject(object);
      return object;
   }
}

TEST_F(SimTest, IdsNamesAndPathsFindObjects)
{
   SimObject* rootGroup = Sim::getRootGroup();
   EXPECT_EQ(rootGroup->getId(), 0xFFFFFFFFu);
   EXPECT_EQ(Sim::findObject("DataBlockGroup")->getId(), 1105u);
   EXPECT_EQ(Sim::findObject("ActiveActionMapSet")->getId(), 1091u);

   SimObject* fresh = new SimObject;
   EXPECT_EQ(fresh->getFlags(), 0xC0u);
   EXPECT_EQ(fresh->getNamespace(), nullptr);
   ASSERT_TRUE(fresh->registerObject());
   EXPECT_EQ(fresh->getId(), 1106u);
   EXPECT_TRUE(fresh->isProperlyAdded());
   EXPECT_EQ(fresh->getNamespace(), Con::lookupNamespace("SimObject"));

   // Names are found ignoring case; of two objects with one name the one named last wins.
   SimObject* first = makeObject("Twin");
   SimObject* second = makeObject("twin");
   EXPECT_EQ(Sim::findObject("TWIN"), second);
   second->assignName("");
   EXPECT_EQ(Sim::findObject("Twin"), first);

   struct Case
   {
      const char* text;
      SimObject* expected;
   };
   SimObject* gui = Sim::findObject("GuiGroup");
   const Case cases[] = {
      {"GuiGroup", gui},
      {"/GuiGroup", gui},
      {"1099", gui},
      {"4294967295", rootGroup},
      {"RootGroup/GuiGroup", gui},
      {"-1/GuiGroup", nullptr},          // a name, not an id
      {"1106", fresh},
      {"1106/anything", nullptr},        // plain objects have no children
      {"NeverInternedName1234", nullptr},
      {"", nullptr},
   };
   for (const Case& c : cases)
      EXPECT_EQ(Sim::findObject(c.text), c.expected) << c.text;
   // A path part that was never interned is not created by the look-up.
   U32 count = StringTable::getCount();
   EXPECT_EQ(Sim::findObject("GuiGroup/NotAnInternedName987"), nullptr);
   EXPECT_EQ(StringTable::getCount(), count);

   // An explicit id already held is refused; the object is not registered.
   SimObject* clash = new SimObject;
   EXPECT_FALSE(clash->registerObject(1106));
   EXPECT_EQ(Sim::findObjectById(1106), fresh);
   delete clash;

   // An id given ahead of the counter is passed over when the counter gets there.
   SimObjectId next = Sim::getNextObjectId();
   SimObject* ahead = new SimObject;
   ASSERT_TRUE(ahead->registerObject(next + 1));
   SimObject* atNext = makeObject();
   SimObject* pastAhead = makeObject();
   EXPECT_EQ(atNext->getId(), next);
   EXPECT_EQ(pastAhead->getId(), next + 2);
   EXPECT_EQ(Sim::findObjectById(next + 1), ahead);
   for (SimObject* object : {ahead, atNext, pastAhead})
      object->deleteObject();
   fresh->deleteObject();
}

TEST_F(SimTest, StaticAndDynamicFields)
{
   SimFieldTestObject* object = new SimFieldTestObject;
   object->registerObject();

   object->setDataField(st("speed"), nullptr, "2.5");
   EXPECT_FLOAT_EQ(object->mSpeed, 2.5f);
   EXPECT_STREQ(object->getDataField(st("speed"), nullptr), "2.5");
   EXPECT_STREQ(object->getDataField(st("speed"), "0"), "2.5");

   object->setDataField(st("slots"), "2", "7");
   EXPECT_EQ(object->mSlots[2], 7);
   EXPECT_STREQ(object->getDataField(st("slots"), "2"), "7");
   EXPECT_STREQ(object->getDataField(st("slots"), nullptr), "");   // an array needs its index
   EXPECT_STREQ(object->getDataField(st("slots"), "3"), "");
   object->modified.clear();
   object->setDataField(st("slots"), "9", "1");                     // outside: nothing stored, still reported
   EXPECT_EQ(object->modified, std::vector<std::string>{"slots=1"});
   EXPECT_EQ(object->getFieldType(st("speed")), TypeF32);
   EXPECT_EQ(object->getFieldType(st("nosuch")), 0);

   // Dynamic fields: any case, indexed names without brackets, empty removes.
   object->setDataField(st("Colour"), nullptr, "red");
   object->setDataField(st("item"), "4", "four");
   EXPECT_STREQ(object->getDataField(st("COLOUR"), nullptr), "red");
   EXPECT_STREQ(object->getDataField(st("item4"), nullptr), "four");
   EXPECT_EQ(object->getFieldDictionary()->getCount(), 2u);
   object->setDataField(st("colour"), nullptr, "");
   EXPECT_EQ(object->getFieldDictionary()->getCount(), 1u);
   EXPECT_STREQ(object->getDataField(st("colour"), nullptr), "");

   // Field access can be switched off.
   object->setModDynamicFields(false);
   object->setDataField(st("late"), nullptr, "x");
   EXPECT_STREQ(object->getDataField(st("late"), nullptr), "");
   object->setModDynamicFields(true);

   // Copies: same class copies static and dynamic fields.
   SimFieldTestObject* copy = new SimFieldTestObject;
   copy->copyFieldsFrom(object);
   EXPECT_FLOAT_EQ(copy->mSpeed, 2.5f);
   EXPECT_EQ(copy->mSlots[2], 7);
   EXPECT_STREQ(copy->getDataField(st("item4"), nullptr), "four");
   EXPECT_TRUE(copy->modified.empty());
   delete copy;

   // Script access to the same fields.
   Con::setVariable("$obj", object->getIdString());
   eval("$obj.speed = 4; $r = $obj.speed SPC $obj.slots[2] SPC $obj.item4; $obj.newField = \"n\";");
   EXPECT_STREQ(Con::getVariable("$r"), "4 7 four");
   EXPECT_STREQ(object->getDataField(st("newField"), nullptr), "n");
   object->deleteObject();
}

// Script code that reads and writes a field at the same place again and
// again sees the object's field access switched off and on in between.
TEST_F(SimTest, RepeatedFieldAccessSeesFieldAccessSwitched)
{
   SimObject* object = makeObject("SwitchedFields");
   object->setDataField(st("count"), nullptr, "1");
   eval("function sw_bump(%o) { %o.count = %o.count + 1; return %o.count; }");
   auto bump = [] { return std::string(Con::evaluate("return sw_bump(SwitchedFields);", false, "test.cs")); };
   EXPECT_EQ(bump(), "2");
   EXPECT_EQ(bump(), "3");
   object->setModDynamicFields(false);
   EXPECT_EQ(bump(), "");
   EXPECT_EQ(bump(), "");
   object->setModDynamicFields(true);
   EXPECT_EQ(bump(), "4");
   EXPECT_EQ(bump(), "5");
}

// The same for an indexed field reached through locals (one fused step),
// with the object named by its name and by its id.
TEST_F(SimTest, RepeatedIndexedFieldAccessSeesFieldAccessSwitched)
{
   SimObject* object = makeObject("SwitchedCells");
   eval("function sw_cell(%o, %i) { %o.c[%i] = %o.c[%i] + 1; return %o.c[%i]; }");
   int count = 0;
   for (const std::string& name : {std::string("SwitchedCells"), std::to_string(object->getId())})
   {
      const std::string call = "return sw_cell(" + name + ", 3);";
      auto bump = [&] { return std::string(Con::evaluate(call.c_str(), false, "test.cs")); };
      EXPECT_EQ(bump(), std::to_string(++count)) << name;
      EXPECT_EQ(bump(), std::to_string(++count)) << name;
      object->setModDynamicFields(false);
      EXPECT_EQ(bump(), "") << name;
      EXPECT_EQ(bump(), "") << name;
      object->setModDynamicFields(true);
      EXPECT_EQ(bump(), std::to_string(++count)) << name;
   }
   EXPECT_EQ(std::string(object->getDataField(st("c3"), nullptr)), std::to_string(count));
}

TEST_F(SimTest, DeletionClearsPointersAndTellsWatchers)
{
   SimFieldTestObject* watcher = new SimFieldTestObject;
   watcher->registerObject();
   SimObject* watched = makeObject();
   SimObjectId watchedId = watched->getId();

   SimObjectPtr<SimObject> ptr(watched);
   SimObjectPtr<SimObject> copy(ptr);
   SimObjectPtr<SimObject> moved;
   moved = watched;
   moved = watcher;   // moves its node to the other object
   watcher->addDeleteNotify(watched);
   watcher->addDeleteNotify(watched);   // two nodes: two notices

   watched->deleteObject();
   EXPECT_TRUE(ptr.isNull());
   EXPECT_TRUE(copy.isNull());
   EXPECT_EQ(moved.get(), watcher);
   EXPECT_EQ(watcher->deleteNotices, (std::vector<SimObjectId>{watchedId, watchedId}));
   EXPECT_EQ(Sim::findObjectById(watchedId), nullptr);

   watcher->deleteObject();
   EXPECT_TRUE(moved.isNull());
}

// Watches made and ended from either side, twice over for some pairs, in
// any order between long and short lists: each object is watched by whom
// the model says, a deletion tells each watcher once per watch, and a
// watcher deleted first leaves nothing behind on the objects it watched.
TEST_F(SimTest, WatchesEndFromEitherSide)
{
   std::vector<SimFieldTestObject*> watchers;
   std::vector<SimObject*> watched;
   for (U32 i = 0; i < 4; ++i)
   {
      watchers.push_back(new SimFieldTestObject);
      watchers.back()->registerObject();
   }
   for (U32 i = 0; i < 60; ++i)
      watched.push_back(makeObject());
   std::map<std::pair<U32, U32>, U32> model;   // (watcher, watched) -> watches
   std::mt19937 random(7);
   for (U32 step = 0; step < 3000; ++step)
   {
      // Watcher 0 watches most objects (a set's long list), the others few.
      U32 w = random() % 3 ? 0 : 1 + random() % 3;
      U32 o = random() % (w ? 6 : 60);
      if (random() % 2)
      {
         watchers[w]->addDeleteNotify(watched[o]);
         model[std::make_pair(w, o)]++;
      }
      else
      {
         watchers[w]->removeDeleteNotify(watched[o]);
         if (model[std::make_pair(w, o)])
            model[std::make_pair(w, o)]--;
      }
   }
   for (U32 w = 0; w < watchers.size(); ++w)
      for (U32 o = 0; o < watched.size(); ++o)
         ASSERT_EQ(watched[o]->isWatchedBy(watchers[w]), model[std::make_pair(w, o)] > 0) << w << " " << o;

   watchers[3]->deleteObject();
   std::vector<std::vector<SimObjectId>> expected(3);
   for (U32 o = 0; o < watched.size(); ++o)
   {
      for (U32 w = 0; w < 3; ++w)
         for (U32 n = 0; n < model[std::make_pair(w, o)]; ++n)
            expected[w].push_back(watched[o]->getId());
      watched[o]->deleteObject();
   }
   for (U32 w = 0; w < 3; ++w)
   {
      EXPECT_EQ(watchers[w]->deleteNotices, expected[w]) << w;
      watchers[w]->deleteObject();
   }
}

TEST_F(SimTest, NamespacesLinkNameClassAndSuperClass)
{
   eval("function NsTestSuper::who(%this) { return \"super\"; }"
        "function NsTestClass::who(%this) { return \"class,\" @ Parent::who(%this); }"
        "function NsTestNamed::who(%this) { return \"named,\" @ Parent::who(%this); }");
   ScriptObject* object = new ScriptObject;
   object->setClassNamespace("NsTestClass");
   object->setSuperClassNamespace("NsTestSuper");
   object->registerObjectWithName("NsTestNamed");
   Con::setVariable("$obj", object->getIdString());
   eval("$r = $obj.who() @ \"|\" @ $obj.getClassName();");
   EXPECT_STREQ(Con::getVariable("$r"), "named,class,super|ScriptObject");
   EXPECT_TRUE(object->isMethod("who"));
   EXPECT_FALSE(object->isMethod(""));

   // A super class namespace that already has another parent is dropped; the rest still links.
   Con::lookupNamespace("NsTestTaken");
   Con::linkNamespaces("SimSet", "NsTestTaken");
   ScriptObject* second = new ScriptObject;
   second->setClassNamespace("NsTestClass2");
   second->setSuperClassNamespace("NsTestTaken");
   second->registerObject();
   EXPECT_EQ(second->getSuperClassNamespace(), nullptr);
   EXPECT_STREQ(second->getClassNamespace(), "NsTestClass2");
   EXPECT_EQ(second->getNamespace(), Con::lookupNamespace("NsTestClass2"));

   // Two objects of one name: deleting one keeps the other's methods.
   SimObject* a = makeObject("NsTestShared");
   SimObject* b = makeObject("NsTestShared");
   a->deleteObject();
   EXPECT_TRUE(b->isMethod("getId"));

   // Naming an object after its class reports it and still names it.
   capture.clear();
   b->assignName("simobject");
   EXPECT_TRUE(capture.saw("SimObject::assignName - Assigning name 'simobject' to instance of object with type "
                           "'SimObject'. This can cause namespace linking issues."));
   EXPECT_EQ(b->getName(), st("SimObject"));   // the name's first spelling
   object->deleteObject();
   second->deleteObject();
}

// Script objects deleted and made again, mixed with a larger class derived
// from them, and again after every one of them was deleted: each new object
// starts clean (no fields, name, class or group of one before it) under an
// id of its own, and the objects kept keep their fields.
TEST_F(SimTest, ScriptObjectsMadeAgainStartClean)
{
   eval("function madeAgain(%n) { $made = \"\"; for (%i = 0; %i < %n; %i++) {"
        "   %o = new ScriptObject(\"Again\" @ %i) { class = AgainCls; a = %i; };"
        "   %l = new SimLargerScriptObject() { b = %i; };"
        "   $made = trim($made SPC %o SPC %l); } }"
        "function deleteWords(%first) { for (%i = %first; %i < getWordCount($made); %i += 2)"
        "   getWord($made, %i).delete(); }"
        "function keptFieldsRight() { for (%i = 1; %i < getWordCount($made); %i += 2)"
        "   if (getWord($made, %i).b !$= (%i - 1) / 2) return false; return true; }");
   std::vector<SimObjectId> seen;
   for (U32 round = 0; round < 3; ++round)
   {
      eval("madeAgain(300); deleteWords(0);");
      ScriptObject* fresh = new ScriptObject;
      EXPECT_EQ(fresh->getName(), nullptr);
      EXPECT_EQ(fresh->getClassNamespace(), nullptr);
      EXPECT_EQ(fresh->getGroup(), nullptr);
      EXPECT_FALSE(fresh->isProperlyAdded());
      fresh->registerObject();
      EXPECT_EQ(fresh->getNamespace(), Con::lookupNamespace("ScriptObject"));
      Con::setVariable("$fresh", fresh->getIdString());
      eval("$freshFields = $fresh.getDynamicFieldCount(); $keptRight = keptFieldsRight();");
      EXPECT_STREQ(Con::getVariable("$freshFields"), "0") << round;
      EXPECT_STREQ(Con::getVariable("$keptRight"), "1") << round;
      seen.push_back(fresh->getId());
      std::istringstream made(Con::getVariable("$made"));
      for (SimObjectId id; made >> id;)
         seen.push_back(id);
      fresh->deleteObject();
      eval("deleteWords(1);");
   }
   std::sort(seen.begin(), seen.end());
   EXPECT_EQ(seen.size(), 3u * 601u);
   EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST_F(SimTest, ScriptCallbacksMayDeleteTheirObject)
{
   // In onAdd, in a method called by the engine, in onRemove, twice over.
   eval("function SelfDel::onAdd(%this) { %this.delete(); %this.delete(); }"
        "function SelfDel::poke(%this) { %this.delete(); return isObject(%this); }"
        "function SelfDel::onRemove(%this) { %this.delete(); $removed++; }");
   Con::setVariable("$removed", "0");
   eval("$id = new ScriptObject() { class = SelfDel; };");
   EXPECT_STREQ(Con::getVariable("$id"), "0");
   EXPECT_STREQ(Con::getVariable("$removed"), "1");

   eval("function Keep::onAdd(%this) {}");
   ScriptObject* object = new ScriptObject;
   object->setClassNamespace("SelfDel");
   object->incPin();
   object->registerObject();   // onAdd deletes it: the deletion waits for the pin
   EXPECT_TRUE(object->isDeleted());
   SimObjectId id = object->getId();
   EXPECT_EQ(Sim::findObjectById(id), nullptr);   // hidden meanwhile
   object->decPin();
   EXPECT_STREQ(Con::getVariable("$removed"), "2");

   ScriptObject* poked = new ScriptObject;
   poked->registerObject();
   poked->setClassNamespace("SelfDel");
   poked->linkNamespaces();
   EXPECT_STREQ(Con::executefOnObject(poked, 1, "poke"), "0");
   EXPECT_STREQ(Con::getVariable("$removed"), "3");
}

// Dynamic fields keep their table order (bucket of the key, then the order
// names were added; a name removed and added again goes last in its bucket)
// at every size, through the index a large table keeps.  The names "f17"
// are keyed by stem and index, "g17x" by name.
TEST_F(SimTest, DynamicFieldOrderHoldsAtAnySize)
{
   SimObject* object = new SimObject;
   object->registerObject();
   std::mt19937 random(11);
   std::vector<StringTableEntry> model;   // names in table order
   auto bucketOf = [](StringTableEntry name) { return DynamicFieldTable::bucketOf(DynamicFieldKey::of(name)); };
   auto add = [&](StringTableEntry name) {
      auto at = model.begin();
      while (at != model.end() && bucketOf(*at) <= bucketOf(name))
         ++at;
      model.insert(at, name);
   };
   auto check = [&]() {
      DynamicFieldTable* table = object->getFieldDictionary();
      ASSERT_EQ(table->getCount(), model.size());
      Vector<const DynamicFieldTable::Entry*> entries;
      table->getEntries(entries);
      ASSERT_EQ(entries.size(), model.size());
      for (U32 i = 0; i < model.size(); ++i)
      {
         ASSERT_EQ(entries[i]->name(), model[i]) << i;
         ASSERT_EQ(table->entryAt(i), entries[i]) << i;   // a walk upwards
      }
      for (U32 i = 0; i < model.size(); i += 7)
         ASSERT_EQ(table->entryAt(U32(model.size()) - 1 - i), entries[U32(model.size()) - 1 - i]);   // downwards
      EXPECT_EQ(table->entryAt(U32(model.size())), nullptr);
      for (StringTableEntry name : model)
         ASSERT_STREQ(object->getDataField(name, nullptr), name);
   };
   auto set = [&](U32 n) {
      char name[32];
      std::snprintf(name, sizeof(name), n % 3 ? "f%u" : "g%ux", n);
      StringTableEntry field = st(name);
      bool present = std::find(model.begin(), model.end(), field) != model.end();
      if (present && random() % 2)
      {
         object->setDataField(field, nullptr, "");
         model.erase(std::find(model.begin(), model.end(), field));
      }
      else
      {
         object->setDataField(field, nullptr, field);   // the value is the name
         if (!present)
            add(field);
      }
   };
   for (U32 n : {3u, 1u, 4u, 1u, 5u, 9u, 2u, 6u})   // small: no index yet
   {
      set(n);
      check();
   }
   for (U32 step = 0; step < 3000; ++step)
   {
      set(random() % (step < 1500 ? 400 : 40));   // grows, then changes the first 40 names only
      if (step % 500 == 0)
         check();
   }
   check();
   object->deleteObject();
}

// A look-up told where a field sat in another table (findAt) finds the
// field of its key or none, never the entry at that place, in tables of any
// shape: other fields, other orders, fields removed and added back, indexed
// fields, a table past the small size; and it tells where a small table
// keeps the field.
TEST_F(SimTest, DynamicFieldPositionGuessesFindOnlyTheirField)
{
   const StringTableEntry stems[] = {st("a"), st("b"), st("c"), st("d"), st("f"), st("f3")};
   std::mt19937 random(7);
   for (U32 shape = 0; shape < 300; ++shape)
   {
      DynamicFieldTable table;
      U32 steps = 1 + random() % (shape < 200 ? 12 : 40);
      bool indexed = false;   // once past the small size (then for good)
      for (U32 step = 0; step < steps; ++step)
      {
         DynamicFieldKey key{stems[random() % 6], random() % 3 ? DynamicFieldKey::NotIndexed : U32(random() % 5)};
         table.setFieldValue(key, random() % 4 ? key.name() : "");
         indexed = indexed || table.getCount() > DynamicFieldTable::IndexFrom;
      }
      for (StringTableEntry stem : stems)
         for (U32 index : {DynamicFieldKey::NotIndexed, 0u, 3u, 4u})
            for (U32 guess : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 0xFFFFFFFFu})
            {
               DynamicFieldKey key{stem, index};
               U32 position = guess;
               const DynamicFieldTable::Entry* found = table.findAt(key, position);
               ASSERT_EQ(found, table.find(key)) << shape << " " << stem << " " << index << " at " << guess;
               if (!found)
                  continue;
               ASSERT_STREQ(found->getValue(), key.name());
               if (!indexed)
               {
                  ASSERT_EQ(table.entryAt(position), found) << shape << " " << stem << " " << index;
               }
            }
   }
}

// A key's bucket is its stem's text hash (never its address) modulo 19,
// plus for an indexed key its index modulo 19, modulo 19 again; a number stored into a new field takes
// the same place, name and value as its digits stored as text, through
// every growth of a large table's index.
TEST_F(SimTest, DynamicFieldNumbersTakeTheTextsPlaces)
{
   for (const char* stem : {"c", "abc", "longerStem"})
      for (U32 index : {0u, 5u, 18u, 19u, 37u, 1000u, 0xFFFFFFFEu, DynamicFieldKey::NotIndexed})
      {
         StringTableEntry name = st(stem);
         U32 hash = StringTable::hashString(stem);
         U32 expected = index == DynamicFieldKey::NotIndexed ? hash % 19 : (hash % 19 + index % 19) % 19;
         EXPECT_EQ(DynamicFieldTable::bucketOf({name, index}), expected) << stem << " " << index;
      }

   DynamicFieldTable byNumber, byText;
   std::vector<U32> indices(3000);
   for (U32 i = 0; i < indices.size(); ++i)
      indices[i] = i * 7 % 3001;
   std::shuffle(indices.begin(), indices.end(), std::mt19937(5));
   StringTableEntry stem = st("c");
   for (U32 index : indices)
   {
      char digits[16];
      std::snprintf(digits, sizeof(digits), "%d", S32(index) - 1500);
      byNumber.setFieldNumber({stem, index}, S32(index) - 1500);
      byText.setFieldValue({stem, index}, digits);
   }
   byNumber.setFieldNumber({stem, indices[10]}, 42);   // an existing field
   byText.setFieldValue({stem, indices[10]}, "42");
   ASSERT_EQ(byNumber.getCount(), byText.getCount());
   Vector<const DynamicFieldTable::Entry*> numbers, texts;
   byNumber.getEntries(numbers);
   byText.getEntries(texts);
   for (U32 i = 0; i < numbers.size(); ++i)
   {
      ASSERT_EQ(numbers[i]->key(), texts[i]->key()) << i;
      ASSERT_STREQ(numbers[i]->getValue(), texts[i]->getValue()) << i;
      ASSERT_EQ(byNumber.find(texts[i]->key()), numbers[i]) << i;
   }
}

// A fraction stored as its float (its text written when read) takes the
// place, text and number its six-digit text stored as text does, through
// numbers, short and long texts and removals in one field over time; a
// static field takes the text itself.
TEST_F(SimTest, DynamicFieldFractionsReadAsTheirTexts)
{
   const F64 fractions[] = {0.1, 1.0 / 3, 2.5, 123456.5, 1234565, 0.0000125, 1e-5, -1e-5, -0.0, 999999.5,
                            0.1234565, 3.000001, 6.02e23, -1.5, 1e-16};
   const StringTableEntry names[] = {st("x"), st("y"), st("vx"), st("vy"), st("life"), st("c7"), st("extra")};
   DynamicFieldTable byFloat, byText;
   std::mt19937 random(3);
   for (U32 step = 0; step < 2000; ++step)
   {
      DynamicFieldKey key = DynamicFieldKey::of(names[random() % std::size(names)]);
      F64 value = fractions[random() % std::size(fractions)];
      char text[40];
      scriptFormatFloat(text, sizeof(text), value);
      switch (random() % 5)
      {
         case 0:
         case 1:
         {
            F64 read = 0;
            if (scriptFloatTextValue(value, read))
               byFloat.setFieldFraction(key, value, read);
            else
               byFloat.setFieldValue(key, text);
            byText.setFieldValue(key, text);
            break;
         }
         case 2:
            byFloat.setFieldNumber(key, S32(step) - 1000);
            std::snprintf(text, sizeof(text), "%d", S32(step) - 1000);
            byText.setFieldValue(key, text);
            break;
         case 3:
         {
            std::string longer = std::string(text) + " is a text longer than a field's own room";
            const char* written = random() % 2 ? text : longer.c_str();
            byFloat.setFieldValue(key, written);
            byText.setFieldValue(key, written);
            break;
         }
         default:
            byFloat.setFieldValue(key, "");
            byText.setFieldValue(key, "");
            break;
      }
      Vector<const DynamicFieldTable::Entry*> floats, texts;
      byFloat.getEntries(floats);
      byText.getEntries(texts);
      ASSERT_EQ(floats.size(), texts.size()) << step;
      for (U32 i = 0; i < floats.size(); ++i)
      {
         auto* entry = const_cast<DynamicFieldTable::Entry*>(floats[i]);
         ASSERT_EQ(entry->key(), texts[i]->key()) << step;
         // Read as a number first, then as text, then as a number again.
         F64 number = entry->readNumber();
         ASSERT_STREQ(entry->getValue(), texts[i]->getValue()) << step;
         F64 expected = Platform::atod(texts[i]->getValue());
         ASSERT_TRUE(number == expected && std::signbit(number) == std::signbit(expected))
            << step << " " << texts[i]->getValue();
         ASSERT_EQ(entry->readNumber(), number) << step;
      }
   }

   SimFieldTestObject* object = new SimFieldTestObject;
   object->registerObject();
   object->setDataFieldFraction(st("speed"), nullptr, 1.0 / 3, 0.333333);
   EXPECT_FLOAT_EQ(object->mSpeed, 0.333333f);
   EXPECT_STREQ(object->getDataField(st("speed"), nullptr), "0.333333");
   object->setDataFieldFraction(st("speed2"), nullptr, 1.0 / 3, 0.333333);
   EXPECT_STREQ(object->getDataField(st("speed2"), nullptr), "0.333333");
   EXPECT_EQ(object->getDataFieldNumber(st("speed2"), nullptr), 0.333333);
   object->deleteObject();
}

// A large table keeps the fields of a stem indexed from 0 up in a row by
// index and the others in a hash; every field is found, and every absent
// one missed, however it came: far past a row first (then reached as the
// row grows), upwards, downwards, removed and set again, with more stems
// than rows, plain names that are also stems, by number and by text.
TEST_F(SimTest, IndexedDynamicFieldsAreFoundWhereverTheySit)
{
   DynamicFieldTable table;
   std::map<std::pair<StringTableEntry, U32>, S32> model;
   const StringTableEntry stems[] = {st("a"), st("b"), st("c"), st("d"), st("e"), st("f")};
   const U32 indices = 700;
   auto set = [&](StringTableEntry stem, U32 index, S32 value) {
      if (value % 2)
         table.setFieldNumber({stem, index}, value);
      else
      {
         char digits[16];
         std::snprintf(digits, sizeof(digits), "%d", value);
         table.setFieldValue({stem, index}, digits);
      }
      model[{stem, index}] = value;
   };
   auto remove = [&](StringTableEntry stem, U32 index) {
      table.setFieldValue({stem, index}, "");
      model.erase({stem, index});
   };
   auto check = [&]() {
      ASSERT_EQ(table.getCount(), model.size());
      for (StringTableEntry stem : stems)
         for (U32 at = 0; at <= indices; ++at)
         {
            U32 index = at < indices ? at : DynamicFieldKey::NotIndexed;
            const DynamicFieldTable::Entry* entry = table.find({stem, index});
            auto expected = model.find({stem, index});
            if (expected == model.end())
               ASSERT_EQ(entry, nullptr) << stem << " " << index;
            else
            {
               ASSERT_NE(entry, nullptr) << stem << " " << index;
               ASSERT_EQ(std::atoi(entry->getValue()), expected->second) << stem << " " << index;
            }
         }
      Vector<const DynamicFieldTable::Entry*> entries;
      table.getEntries(entries);
      for (U32 i = 1; i < entries.size(); ++i)
         ASSERT_LE(entries[i - 1]->bucket, entries[i]->bucket) << i;
   };

   for (StringTableEntry stem : stems)   // past any row first
   {
      set(stem, 600, 1);
      set(stem, 300, 2);
      set(stem, DynamicFieldKey::NotIndexed, 3);
   }
   check();
   for (U32 index = 0; index < 512; ++index)   // upwards: rows grow over 300
      for (StringTableEntry stem : {stems[0], stems[1], stems[2], stems[5]})
         set(stem, index, S32(index) + 10);
   for (U32 index = 512; index-- > 0;)   // downwards
      set(stems[3], index, S32(index) + 20);
   check();
   std::mt19937 random(3);
   for (U32 step = 0; step < 6000; ++step)
   {
      StringTableEntry stem = stems[random() % 6];
      U32 index = random() % 8 == 0 ? DynamicFieldKey::NotIndexed : random() % indices;
      if (random() % 3 == 0)
         remove(stem, index);
      else
         set(stem, index, S32(random() % 1000));
      if (step % 1000 == 999)
         check();
   }
   for (U32 index = 0; index < indices; ++index)   // emptied, then set again
      remove(stems[0], index);
   check();
   for (U32 index = indices; index-- > 0;)
      set(stems[0], index, S32(index));
   check();
}

// Numbers written into a stem's row take the table order, the values and
// the count that the same writes as texts give: an array filled upwards
// (over many pool blocks), overwritten, holes removed and set again below
// the row's end, cells skipped inside the row, with a second table's writes
// in between (each keeps the row its own look-ups reached).
TEST_F(SimTest, IndexedNumbersTakeTheOrderTheirTextsTake)
{
   DynamicFieldTable numbers, texts, other;
   const StringTableEntry stem = st("c");
   auto set = [&](U32 index, S32 value) {
      numbers.setIndexedNumber({stem, index}, value);
      char digits[16];
      std::snprintf(digits, sizeof(digits), "%d", value);
      texts.setFieldValue({stem, index}, digits);
      if (index % 97 == 0)
         other.setIndexedNumber({stem, index}, value);
   };
   auto remove = [&](U32 index) {
      numbers.setFieldValue({stem, index}, "");
      texts.setFieldValue({stem, index}, "");
   };
   auto check = [&]() {
      ASSERT_EQ(numbers.getCount(), texts.getCount());
      Vector<const DynamicFieldTable::Entry*> got, expected;
      numbers.getEntries(got);
      texts.getEntries(expected);
      ASSERT_EQ(got.size(), expected.size());
      for (U32 i = 0; i < got.size(); ++i)
      {
         ASSERT_EQ(got[i]->name(), expected[i]->name()) << i;
         ASSERT_STREQ(got[i]->getValue(), expected[i]->getValue()) << i;
      }
   };
   for (U32 index = 0; index < 3000; ++index)
      set(index, S32(index));
   check();
   for (U32 index = 0; index < 3000; index += 3)
      set(index, -S32(index));
   for (U32 index = 5; index < 3000; index += 7)
      remove(index);
   check();
   for (U32 index = 5; index < 3000; index += 14)
      set(index, 7);
   for (U32 index = 3000; index < 4000; index += 5)   // skipping cells
      set(index, S32(index));
   check();
}
