// entryScriptTest.cpp -- what the real executable says when a game does not start: no entry script, "-project" without its folder, a parse error in main.cs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
   /// A game folder of its own, removed at the end.
   class GameFolder
   {
   public:
      GameFolder()
      {
         char folder[] = "entryScript.XXXXXX";
         if (mkdtemp(folder))
            mPath = std::filesystem::absolute(folder).string();
      }
      ~GameFolder()
      {
         std::error_code ignored;
         if (!mPath.empty())
            std::filesystem::remove_all(mPath, ignored);
      }
      const std::string& path() const { return mPath; }
      void write(const char* name, const char* text) const { std::ofstream(mPath + "/" + name) << text; }

   private:
      std::string mPath;
   };

   /// Runs the engine with the arguments (a shell-quoted text) and gives
   /// everything it wrote, standard output and errors together.
   std::string runEngine(const std::string& arguments)
   {
      const std::string command = std::string("'") + OMBRASTEL_ENGINE + "' " + arguments + " </dev/null 2>&1";
      std::string output;
      if (FILE* pipe = popen(command.c_str(), "r"))
      {
         char buffer[4096];
         size_t n;
         while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            output.append(buffer, n);
         pclose(pipe);
      }
      return output;
   }
}

TEST(EntryScript, MissingMainNamesTheFolderItLookedIn)
{
   GameFolder game;
   const std::string output = runEngine("-project '" + game.path() + "'");
   EXPECT_NE(output.find("Failed to open \"main.cs\"."), std::string::npos) << output;
   EXPECT_NE(output.find("No entry script in the game folder \"" + game.path()), std::string::npos) << output;
   EXPECT_NE(output.find("Failed to initialize game, shutting down."), std::string::npos) << output;
}

TEST(EntryScript, ProjectWithoutFolderSaysSo)
{
   const std::string output = runEngine("-project");
   EXPECT_NE(output.find("\"-project\" needs a folder"), std::string::npos) << output;
   EXPECT_EQ(output.find("Cannot open the entry script \"-project\""), std::string::npos) << output;
}

// A script name that cannot be read falls back to main.cs saying so; an
// option for the game in its place is passed on without a word.
TEST(EntryScript, AMissingScriptNameIsReportedAndAGameOptionIsNot)
{
   GameFolder game;
   game.write("main.cs", "enableWinConsole(true); echo(\"ran main \" @ $Game::argc); quit();");
   struct Case { const char* arguments; bool reported; };
   for (const Case& c : { Case{ "nosuch.cs", true }, Case{ "-autoquit 3", false } })
   {
      const std::string output = runEngine("-project '" + game.path() + "' " + c.arguments);
      EXPECT_NE(output.find("ran main"), std::string::npos) << c.arguments << "\n" << output;
      EXPECT_EQ(output.find("Cannot open the entry script") != std::string::npos, c.reported)
         << c.arguments << "\n" << output;
   }
}

// The whole report reaches the terminal before any script could open the
// console window, with the offending line and a caret; a ';' left out is
// reported on its own line.
TEST(EntryScript, ParseErrorInMainShowsTheReport)
{
   struct Case
   {
      const char* script;
      const char* lineMessage;
      const char* where;
      const char* caret;
   };
   const Case cases[] = {
      {"enableWinConsole(true);\necho(\"Hello\");\nfoo();\n$x = 1 +;\n", "main.cs Line: 4 - parse error",
       ">>> main.cs Line: 4, column 9:", "\n$x = 1 +;\n        ^\n"},
      {"echo(\"one\")\necho(\"two\");\n", "main.cs Line: 1 - parse error", ">>> main.cs Line: 1, column 12:",
       "\necho(\"one\")\n           ^\n"},
   };
   for (const Case& c : cases)
   {
      GameFolder game;
      game.write("main.cs", c.script);
      const std::string output = runEngine("-project '" + game.path() + "'");
      EXPECT_NE(output.find(c.lineMessage), std::string::npos) << output;
      EXPECT_NE(output.find(">>> Advanced script error report."), std::string::npos) << output;
      EXPECT_NE(output.find(">>> Some error context, with ## on sides of error halt:"), std::string::npos) << output;
      EXPECT_NE(output.find(c.where), std::string::npos) << output;
      EXPECT_NE(output.find(c.caret), std::string::npos) << output;
      EXPECT_NE(output.find(">>> Error report complete."), std::string::npos) << output;
   }
}
