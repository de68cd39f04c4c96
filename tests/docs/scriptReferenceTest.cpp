// scriptReferenceTest.cpp -- dumpScriptReference writes the registries the reference pages are made from.
#include "support/gameFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   typedef std::vector<std::string> Record;

   std::vector<Record> readRecords(const std::string& path)
   {
      std::vector<Record> records;
      std::ifstream in(path);
      std::string line;
      while (std::getline(in, line))
      {
         Record record;
         std::stringstream fields(line);
         std::string field;
         while (std::getline(fields, field, '\t'))
            record.push_back(field);
         if (!line.empty() && line.back() == '\t')
            record.push_back("");
         records.push_back(record);
      }
      return records;
   }

   /// The first record whose leading fields equal `start`; empty when none.
   Record find(const std::vector<Record>& records, const Record& start)
   {
      for (const Record& record : records)
         if (record.size() >= start.size() && std::equal(start.begin(), start.end(), record.begin()))
            return record;
      return Record();
   }
}

TEST(ScriptReference, DumpHoldsFunctionsClassesFieldsMethodsAndBoundGlobals)
{
   GameFolder game;
   game.eval("function refTestScriptOnly() {}");
   ASSERT_EQ(game.eval("return dumpScriptReference(\"ref/dump.tsv\");"), std::string("1"));
   std::vector<Record> records = readRecords(game.path("ref/dump.tsv"));
   ASSERT_FALSE(records.empty());

   // Every record has the number of fields of its kind: texts with tabs or
   // line ends (usage texts have both) are escaped, never split.
   const std::map<std::string, size_t> widths = {{"function", 8}, {"namespace", 4}, {"class", 5}, {"method", 8},
                                                 {"group", 4},    {"endgroup", 2},  {"field", 8}, {"variable", 4}};
   for (const Record& record : records)
   {
      ASSERT_FALSE(record.empty());
      auto width = widths.find(record[0]);
      ASSERT_NE(width, widths.end()) << record[0];
      EXPECT_EQ(record.size(), width->second) << record[0] << " " << (record.size() > 2 ? record[2] : "");
   }

   // Engine functions with their registered limits; the game's script functions are not the engine's.
   EXPECT_EQ(find(records, {"function", "", "strlen"}), (Record{"function", "", "strlen", "2", "2", "int", "0", "(text)"}));
   EXPECT_TRUE(find(records, {"function", "", "refTestScriptOnly"}).empty());
   EXPECT_FALSE(find(records, {"function", "BanList", "add", "4", "4", "void"}).empty());
   EXPECT_FALSE(find(records, {"namespace", "BanList"}).empty());

   // Classes with parent and kind, their own methods, grouped fields with type and count, enum labels.
   EXPECT_FALSE(find(records, {"class", "ConsoleLogger", "SimObject", "object"}).empty());
   EXPECT_FALSE(find(records, {"class", "SimDataBlock", "SimObject", "datablock"}).empty());
   EXPECT_FALSE(find(records, {"method", "ConsoleLogger", "attach", "2", "2", "bool"}).empty());
   EXPECT_TRUE(find(records, {"method", "ConsoleLogger", "getName"}).empty()) << "inherited methods stay with their class";
   EXPECT_FALSE(find(records, {"group", "ConsoleLogger", "Logging"}).empty());
   EXPECT_FALSE(find(records, {"field", "SimObject", "internalName", "string", "1"}).empty());
   Record tabs = find(records, {"field", "GuiTabBookCtrl", "TabPosition", "enumval", "1"});
   ASSERT_FALSE(tabs.empty());
   EXPECT_NE(tabs[6].find('|'), std::string::npos) << tabs[6];
   // A field's default is what a new object of its class reads, through the
   // class's own constructor (not its parent's).
   EXPECT_EQ(find(records, {"field", "UndoManager", "numLevels"}).at(7), "100");
   EXPECT_EQ(find(records, {"field", "GuiControl", "Extent"}).at(7), "64 64");
   EXPECT_EQ(find(records, {"field", "SimObject", "internalName"}).at(7), "");

   // Globals bound to engine memory, with their type; plain globals are not listed.
   EXPECT_EQ(find(records, {"variable", "$Con::printLevel"}), (Record{"variable", "$Con::printLevel", "int", ""}));
   game.eval("$refTestPlain = 1;");
   game.eval("dumpScriptReference(\"ref/again.tsv\");");
   EXPECT_TRUE(find(readRecords(game.path("ref/again.tsv")), {"variable", "$refTestPlain"}).empty());
}

TEST(ScriptReference, RefusesAFileOutsideTheGame)
{
   GameFolder game;
   EXPECT_EQ(game.eval("return dumpScriptReference(\"/proc/no/such/place.tsv\");"), std::string("0"));
   bool said = false;
   for (const std::string& line : GameFolder::lines())
      said = said || line.find("dumpScriptReference") != std::string::npos;
   EXPECT_TRUE(said);
}
