// consoleDumpTest.cpp -- the documentation dumps of functions and classes.
#include "console/consoleLogger.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
   // Gives the position of the first recorded text equal to the line, or the size of the list when
   // there is none, so a result must be compared with lines().size() before it counts as found.
   std::size_t indexOf(const std::string& line)
   {
      auto& lines = GameFolder::lines();
      return std::size_t(std::find(lines.begin(), lines.end(), line) - lines.begin());
   }
}

TEST(ConsoleDump, FunctionsAndClassesPrintAsDeclarations)
{
   GameFolder game;
   game.eval("function dumpTestScript(%a) {} function DumpTestThing::act(%this) {}");
   game.clear();
   game.eval("dumpConsoleFunctions();");
   EXPECT_EQ(GameFolder::lines().front(), "namespace Global {");
   EXPECT_TRUE(game.saw("   virtual Script dumpTestScript() {}"));
   EXPECT_TRUE(game.saw("   /*! (text) */"));
   EXPECT_TRUE(game.saw("   virtual int strlen(text) {}"));
   game.clear();
   // With the first flag false the script function defined above is no longer listed.
   game.eval("dumpConsoleFunctions(false, true);");
   EXPECT_FALSE(game.saw("   virtual Script dumpTestScript() {}"));

   game.clear();
   game.eval("dumpConsoleClasses();");
   // Parents come before their children; fields are listed by group.
   std::size_t simObject = indexOf("class  SimObject {");
   std::size_t logger = indexOf("class  ConsoleLogger : public SimObject {");
   // A missing line yields the size of the list, so this proves the logger class was printed. The
   // next comparison then fails for a missing SimObject too, since its index would be that same
   // size, which is above the logger's.
   ASSERT_LT(logger, GameFolder::lines().size());
   EXPECT_LT(simObject, logger);
   EXPECT_TRUE(game.saw("   virtual bool attach() {}"));
   EXPECT_TRUE(game.saw("   /*! @name Logging"));
   EXPECT_TRUE(game.saw("class  DumpTestThing {"));
   EXPECT_TRUE(game.saw("   virtual Script act() {}"));

   // Without engine entries, classes that have only those are left out.
   game.clear();
   game.eval("dumpConsoleClasses(true, false);");
   EXPECT_TRUE(game.saw("class  DumpTestThing {"));
   EXPECT_FALSE(game.saw("class  ConsoleLogger : public SimObject {"));
}
