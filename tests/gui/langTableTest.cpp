// langTableTest.cpp -- language files and tables: ids, current and default languages, controls finding their table.
#include "guiTestSupport.h"

#include "core/resourceManager.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/utility/langTable.h"

#include <fstream>

namespace
{
   // Each string is stored as one length byte followed by its characters, with no terminator and
   // no count in front: "Yes" becomes 3, Y, e, s. Keep test strings under 256 bytes, or the length
   // byte wraps.
   void writeLangFile(const std::string& path, const std::vector<std::string>& strings)
   {
      std::ofstream out(path, std::ios::binary);
      for (const std::string& text : strings)
      {
         out.put(char(text.size()));
         out.write(text.data(), std::streamsize(text.size()));
      }
   }
}

/// Language files written into the test's scratch folder.
class LangTableTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      // English needs one string more than French: id 2 is what shows the fallback to the default
      // language.
      writeLangFile(path("english.lso"), {"Yes", "No", "Only in English"});
      writeLangFile(path("french.lso"), {"Oui", "Non"});
      // a string cut short by the end of the file is dropped
      writeLangFile(path("cut.lso"), {"whole"});
      // The length byte promises 9 characters but only the 4 of "part" follow. Append mode keeps
      // the "whole" record written just before.
      std::ofstream(path("cut.lso"), std::ios::binary | std::ios::app).write("\x09part", 5);
      ResourceManager::get()->addResPath(folder.c_str());
   }
};

TEST_F(LangTableTest, CurrentThenDefaultLanguage)
{
   LangTable* table = new LangTable;
   ASSERT_TRUE(table->registerObjectWithName("Strings"));
   EXPECT_EQ(table->addLanguage(path("english.lso").c_str(), "english"), 0);
   EXPECT_EQ(table->addLanguage(path("french.lso").c_str(), "french"), 1);
   EXPECT_EQ(table->addLanguage(path("missing.lso").c_str(), "none"), -1);
   EXPECT_STREQ(table->getString(0), "Yes");

   table->setCurrentLanguage(1);
   EXPECT_TRUE(capture.saw("Language french [" + path("french.lso") + "] activated."));
   EXPECT_STREQ(table->getString(1), "Non");
   EXPECT_STREQ(table->getString(2), "Only in English");   // from the default language
   // Id 3 is past the end of both languages, so the fallback finds nothing either and the result
   // is null, not an empty string.
   EXPECT_EQ(table->getString(3), nullptr);
   // Only ids 0 and 1 exist, since the failed load took none; an unknown id leaves French current.
   table->setCurrentLanguage(7);
   EXPECT_EQ(table->getCurrentLanguage(), 1);

   // A control finds its table through $I18N::<langTableMod>.
   eval("$I18N::main_menu = Strings.getId(); $sayNo = 1;"
        "new GuiControl(Content) { langTableMod = \"main menu\"; new GuiTextCtrl(Label) { textID = \"$sayNo\"; }; };");
   // The space in "main menu" matches the underscore in $I18N::main_menu. The textID names a
   // variable, whose value 1 selects "Non" because French is still current.
   canvas->setContent(control("Content"));
   EXPECT_STREQ(dynamic_cast<GuiTextCtrl*>(control("Label"))->getText(), "Non");

   LangTable* cut = new LangTable;
   ASSERT_TRUE(cut->registerObject());
   cut->addLanguage(path("cut.lso").c_str(), "cut");
   EXPECT_STREQ(cut->getString(0), "whole");
   EXPECT_EQ(cut->getString(1), nullptr);

   eval("setCoreLangTable(NotATable); $core = getCoreLangTable();");
   EXPECT_TRUE(capture.saw("setCoreLangTable - Unable to find LanTable 'NotATable'"));
   EXPECT_EQ(Con::getIntVariable("$core"), 0);
}
