// writeSandboxTest.cpp -- scripts change files only below the game folder and the preferences folder, however a path is spelled or linked.
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "dgl/screenShot.h"
#include "platform/gameInterface.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
   /// A game folder, a folder beside it that scripts must leave alone, and
   /// links from the game folder into it: "out" (a folder), "victim.txt" (a
   /// file), "dangling.txt" (a file not there yet).  "up" links to the game's
   /// own folder a/b, so "up/../.." is the game folder on disk and its parent
   /// when taken as text.
   class WriteSandbox : public ::testing::Test
   {
   protected:
      GameFolder game;
      const std::string outside = game.root() + "-outside";
      /// Where "up/../../<base>-escape.txt" lands when read as text.
      const std::string escapeName = fs::path(game.root()).filename().string() + "-escape.txt";
      const std::string textEscape = fs::path(game.root()).parent_path().string() + "/" + escapeName;

      void SetUp() override
      {
         fs::create_directories(outside);
         game.writeAbsolute(outside + "/victim.txt", "precious");
         game.writeAbsolute(outside + "/pic.png", pngBytes());
         fs::create_directory_symlink(outside, game.path("out"));
         fs::create_symlink(outside + "/victim.txt", game.path("victim.txt"));
         fs::create_symlink(outside + "/absent.txt", game.path("dangling.txt"));
         fs::create_directories(game.path("a/b"));
         fs::create_directory_symlink(game.path("a/b"), game.path("up"));
         game.rescan();
         game.clear();
      }

      void TearDown() override
      {
         std::error_code ignored;
         fs::remove_all(outside, ignored);
         fs::remove(textEscape, ignored);
      }

      /// The names in the outside folder, and the text of its victim.
      std::string outsideState() const
      {
         std::vector<std::string> names;
         for (const auto& entry : fs::directory_iterator(outside))
            names.push_back(entry.path().filename().string());
         std::sort(names.begin(), names.end());
         std::string state;
         for (const std::string& name : names)
            state += name + " ";
         return state + GameFolder::readAbsolute(outside + "/victim.txt");
      }

      bool sawRefusal() const
      {
         for (const std::string& line : GameFolder::lines())
            if (line.find("lies outside the folders the game may") != std::string::npos)
               return true;
         return false;
      }

      static std::string pngBytes()
      {
         GBitmap picture(2, 2, false, GBitmap::RGB);
         // One name per process: the sandbox tests run side by side.
         std::string file =
            (fs::temp_directory_path() / ("ombrastel-sandbox-pic-" + std::to_string(::getpid()) + ".png")).string();
         {
            FileStream stream;
            stream.open(file.c_str(), FileStream::Write);
            picture.writePNG(stream);
         }
         std::string bytes = GameFolder::readAbsolute(file);
         fs::remove(file);
         return bytes;
      }
   };

   /// The least a game needs for journal recording.
   class JournalGame : public GameInterface
   {
   };

   /// Replaces every "%p" of pattern with path.
   std::string withPath(std::string pattern, const std::string& path)
   {
      for (size_t at = pattern.find("%p"); at != std::string::npos; at = pattern.find("%p", at + path.size()))
         pattern.replace(at, 2, path);
      return pattern;
   }
}

TEST_F(WriteSandbox, EveryWriterIsRefusedWhereverThePathLeads)
{
   JournalGame journalGame;
   const std::vector<std::string> writers = {
      "$sbx = new FileStreamObject(); $sbx.open(\"%p\", \"write\"); $sbx.writeLine(\"x\"); $sbx.close(); $sbx.delete();",
      "$sbx = new ZipObject(); $sbx.openArchive(\"%p\", \"write\"); $sbx.closeArchive(); $sbx.delete();",
      "$sbx = new ScriptObject(); saveObject($sbx, \"%p\"); $sbx.delete();",
      "fileDelete(\"%p\");",
      "saveJournal(\"%p\");",
   };
   const std::vector<std::string> paths = {
      "out/new.txt",                      // through a linked folder
      "victim.txt",                       // a linked file
      "dangling.txt",                     // a link to a file that does not exist yet
      "OUT/new.txt",                      // the link in another letter case
      "up/../../" + escapeName,           // the game folder on disk, its parent as text
      "a/../../" + fs::path(outside).filename().string() + "/new.txt",
      outside + "/new.txt",
   };
   const std::string before = outsideState();
   for (const std::string& writer : writers)
      for (const std::string& path : paths)
      {
         game.clear();
         game.eval(withPath(writer, path));
         EXPECT_TRUE(sawRefusal()) << writer << " on " << path;
         EXPECT_EQ(outsideState(), before) << writer << " on " << path;
         EXPECT_FALSE(fs::exists(textEscape)) << writer << " on " << path;
      }

   // The same writers still work inside, through a link that stays inside too.
   game.clear();
   game.eval(withPath(writers[0], "up/ok.txt"));
   EXPECT_TRUE(game.exists("a/b/ok.txt"));
   game.eval(withPath(writers[1], "a/ok.zip"));
   EXPECT_TRUE(game.exists("a/ok.zip"));
   EXPECT_EQ(game.eval("return fileDelete(\"up/ok.txt\");"), "1");
   EXPECT_FALSE(game.exists("a/b/ok.txt"));
   game.eval("saveJournal(\"game.jnl\");");
   EXPECT_TRUE(game.exists("game.jnl"));
   EXPECT_FALSE(sawRefusal());
}

TEST_F(WriteSandbox, PreferenceWritersFollowNoLinkOut)
{
   fs::create_directories(game.prefsFolder());
   fs::create_directory_symlink(outside, game.prefsFolder() + "/linked");
   const std::vector<std::string> writers = {
      "$sbx = new FileObject(); $sbx.openForWrite(\"linked/new.txt\"); $sbx.writeLine(\"x\"); $sbx.close(); $sbx.delete();",
      "$x = 1; export(\"$x\", \"linked/new.cs\");",
      "$sbx = new ScriptObject(); $sbx.save(\"linked/new.cs\"); $sbx.delete();",
   };
   const std::string before = outsideState();
   for (const std::string& writer : writers)
   {
      game.clear();
      game.eval(writer);
      EXPECT_TRUE(sawRefusal()) << writer;
      EXPECT_EQ(outsideState(), before) << writer;
   }
}

TEST_F(WriteSandbox, ImageWritersKeepToTheWriteFolders)
{
   // png2jpg writes beside its source: a readable picture outside stays alone.
   const std::string before = outsideState();
   for (const std::string& source : {outside + "/pic.png", std::string("out/pic.png")})
   {
      game.clear();
      EXPECT_EQ(game.eval("return png2jpg(\"" + source + "\");"), "-1") << source;
      EXPECT_TRUE(sawRefusal()) << source;
      EXPECT_EQ(outsideState(), before) << source;
   }

   const U8 rows[3] = {1, 2, 3};
   for (const std::string& target : {outside + "/shot.png", game.path("out/shot.png")})
   {
      game.clear();
      EXPECT_FALSE(writeScreenShot(target.c_str(), "PNG", 1, 1, rows)) << target;
      EXPECT_TRUE(sawRefusal()) << target;
   }
   EXPECT_EQ(outsideState(), before);
   EXPECT_TRUE(writeScreenShot(game.path("shot.png").c_str(), "PNG", 1, 1, rows));
   EXPECT_TRUE(game.exists("shot.png"));
}

TEST_F(WriteSandbox, CompanyAndProductNamesAreSingleFolderNames)
{
   const std::string prefs = game.prefsFolder();
   const std::vector<std::string> refused = {"..", ".", "a/b", "..\\\\..", "/", "x\\ny", "../../.."};
   for (const std::string& name : refused)
   {
      for (const char* variable : {"$Game::CompanyName", "$Game::ProductName"})
      {
         game.clear();
         game.eval(std::string(variable) + " = \"" + name + "\";");
         EXPECT_STREQ(Con::getVariable(variable), "") << variable << " " << name;
         EXPECT_EQ(std::string(getPrefsPath()), prefs) << variable << " " << name;
         EXPECT_FALSE(game.lines().empty()) << "a refusal is reported: " << name;
      }
      game.clear();
      game.eval("setCompanyAndProduct(\"Acme\", \"" + name + "\");");
      EXPECT_STREQ(Con::getVariable("$Game::CompanyName"), "") << name;
      EXPECT_EQ(std::string(getPrefsPath()), prefs) << name;
      EXPECT_FALSE(game.lines().empty()) << name;
   }
   // Nothing escaped through a preferences folder moved out.
   game.eval("$x = 1; export(\"$x\", \"escaped.cs\");");
   EXPECT_TRUE(fs::exists(prefs + "/escaped.cs"));

   game.eval("setCompanyAndProduct(\"Acme Games\", \"Rocket-2\");");
   EXPECT_EQ(std::string(getPrefsPath()), game.root() + "/xdg/Acme Games/Rocket-2");
   game.eval("$Game::ProductName = \"..\";");
   EXPECT_STREQ(Con::getVariable("$Game::ProductName"), "Rocket-2");
   game.eval("$Game::CompanyName = \"\";");
   EXPECT_EQ(std::string(getPrefsPath()), game.root() + "/xdg/Pinewick/Rocket-2");
   game.eval("setCompanyAndProduct(\"\", \"\");");
}
