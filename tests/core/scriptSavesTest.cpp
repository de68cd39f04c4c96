// scriptSavesTest.cpp -- every way scripts save files: a failed write keeps the old file, and a written file is found from its open on.
#include "bindings/core/scriptSave.h"
#include "console/language/codeBlock.h"
#include "console/language/scriptEval.h"
#include "console/language/stringStack.h"
#include "console/scriptRuntime.h"
#include "core/resourceTestSupport.h"
#include "dgl/screenShot.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace
{
   /// One way of saving: the script and the file it writes (below the game
   /// folder, or below the preferences folder when inPrefs).
   struct Writer
   {
      const char* name;
      const char* script;
      const char* file;
      bool inPrefs;
   };

   const Writer Writers[] = {
      {"export", "export(\"$saveTest::*\", \"~/prefs.cs\");", "game/prefs.cs", true},
      {"export appending", "export(\"$saveTest::*\", \"~/prefs.cs\", true);", "game/prefs.cs", true},
      {"FileObject", "%f = new FileObject(); %f.openForWrite(\"~/notes.txt\"); %f.writeLine($saveTest::text); %f.close(); %f.delete();",
       "game/notes.txt", true},
      {"FileObject appending", "%f = new FileObject(); %f.openForAppend(\"~/notes.txt\"); %f.writeLine($saveTest::text); %f.delete();",
       "game/notes.txt", true},
      {"FileStreamObject", "%s = new FileStreamObject(); %s.open(\"~/data.txt\", \"write\"); %s.writeLine($saveTest::text); %s.close(); %s.delete();",
       "game/data.txt", false},
      {"FileStreamObject readwrite", "%s = new FileStreamObject(); %s.open(\"~/data.txt\", \"readwrite\"); %s.setPosition(4); %s.writeLine($saveTest::text); %s.delete();",
       "game/data.txt", false},
      {"SimXMLDocument", "%x = new SimXMLDocument(); %x.addNewElement(\"saved\"); %x.addText($saveTest::text); %x.saveFile(\"~/doc.xml\"); %x.delete();",
       "game/doc.xml", true},
      {"ActionMap", "%m = new ActionMap(); %m.bind(keyboard, \"a\", saveTestCommand); %m.save(\"~/binds.cs\"); %m.delete();",
       "game/binds.cs", false},
      {"saveObject", "%o = new ScriptObject() { text = $saveTest::text; }; saveObject(%o, \"game/object.bin\"); %o.delete();",
       "game/object.bin", false},
      {"SimObject save", "%o = new ScriptObject() { text = $saveTest::text; }; %o.save(\"~/level.cs\"); %o.delete();",
       "game/level.cs", true},
      {"saveChunkFile", "%c = new TextChunk() { textData = $saveTest::text; }; saveChunkFile(%c, \"game/tree.chk\"); %c.delete();",
       "game/tree.chk", false},
      {"ZipObject", "%z = new ZipObject(); %z.openArchive(\"~/pack.zip\", \"write\"); %s = %z.openFileForWrite(\"a.txt\");"
                    "%s.writeLine($saveTest::text); %z.closeFile(%s); %z.delete();",
       "game/pack.zip", false},
   };

   /// True when a printed line names the file.
   bool mentioned(const std::string& file)
   {
      for (const std::string& line : GameFolder::lines())
         if (line.find(file) != std::string::npos)
            return true;
      return false;
   }

   std::string targetOf(const GameFolder& game, const Writer& writer)
   {
      return (writer.inPrefs ? game.prefsFolder() : game.root()) + "/" + writer.file;
   }
}

TEST(ScriptSaves, AFullDiskKeepsTheOldFileWithAMessage)
{
   GameFolder game;
   const std::string old = "the old contents\n";
   for (const Writer& writer : Writers)
   {
      SCOPED_TRACE(writer.name);
      const std::string target = targetOf(game, writer);
      game.writeAbsolute(target, old);
      runGameScript("$saveTest::text = \"" + std::string(300, 'x') + "\";");
      game.clear();
      {
         DiskFullAfter full(16);
         runGameScript(writer.script);
      }
      EXPECT_EQ(GameFolder::readAbsolute(target), old);
      EXPECT_TRUE(mentioned(writer.file)) << "no message names " << writer.file;
      EXPECT_EQ(resourceTest::tempFilesBelow(game.root()), std::vector<std::string>());

      // With room on the disk the same script does replace the file.
      runGameScript(writer.script);
      EXPECT_NE(GameFolder::readAbsolute(target), old);
      EXPECT_EQ(resourceTest::tempFilesBelow(game.root()), std::vector<std::string>());
   }
}

TEST(ScriptSaves, AStopAbandonsTheSaveItCutAndTheLastWholeOneStays)
{
   struct Saver
   {
      const char* name;
      const char* open;    ///< $w (and $e) opened
      const char* line;    ///< writes %l
      const char* close;
      const char* file;
      bool inPrefs;
   };
   const Saver savers[] = {
      {"FileObject", "$w = new FileObject(); $w.openForWrite(\"~/save.txt\");", "$w.writeLine(%l);", "$w.close(); $w.delete();",
       "game/save.txt", true},
      {"FileStreamObject", "$w = new FileStreamObject(); $w.open(\"~/save.txt\", \"write\");", "$w.writeLine(%l);",
       "$w.close(); $w.delete();", "game/save.txt", false},
      {"ZipObject", "$w = new ZipObject(); $w.openArchive(\"~/save.zip\", \"write\"); $e = $w.openFileForWrite(\"save.txt\");",
       "$e.writeLine(%l);", "$w.closeFile($e); $w.closeArchive(); $w.delete();", "game/save.zip", false},
      // The archive is the save: an entry closed before the stop goes too.
      {"ZipObject readwrite", "$w = new ZipObject(); $w.openArchive(\"~/save.zip\", \"readwrite\");"
                              "$e = $w.openFileForWrite(\"other.txt\"); $e.writeLine(\"other\"); $w.closeFile($e);"
                              "$e = $w.openFileForWrite(\"save.txt\");",
       "$e.writeLine(%l);", "$w.closeFile($e); $w.closeArchive(); $w.delete();", "game/save.zip", false},
   };
   StringStack& strings = Script::runtime()->strings;
   struct Stop
   {
      const char* name;
      const char* script;   ///< runs after the lines
      U64 loopBudget;       ///< set for the cut save alone
   };
   const Stop stops[] = {
      {"the string stack's limit", "%t = \"x\"; for (%i = 0; %i < 24; %i++) %t = %t @ %t;", 0},
      // Spent half way through the lines.
      {"the loop budget", "", 25},
   };
   for (const Stop& stop : stops)
      for (const Saver& saver : savers)
      {
         SCOPED_TRACE(std::string(stop.name) + ", " + saver.name);
         GameFolder game;
         game.write("game/main.cs", "");   // archives are made in an existing folder
         Writer where = {saver.name, "", saver.file, saver.inPrefs};
         const std::string target = targetOf(game, where);
         auto save = [&](int number, const char* then, const char* close) {
            const std::string n = std::to_string(number);
            return runGameScript(std::string(saver.open) + "%l = \"BEGIN " + n + "\";" + saver.line +
                                 "for (%n = 0; %n < 50; %n++) { %l = \"save " + n + " line \" @ %n; " + saver.line + " }" +
                                 then + "%l = \"END " + n + "\";" + saver.line + close);
         };
         save(1, "", saver.close);
         const std::string whole = GameFolder::readAbsolute(target);
         ASSERT_FALSE(whole.empty());
         game.clear();

         strings.setSizeLimit(1 << 20);
         ScriptEval::setLoopBudget(stop.loopBudget);
         save(2, stop.script, saver.close);
         ScriptEval::setLoopBudget(0);
         strings.setSizeLimit(StringStack::DefaultSizeLimit);
         EXPECT_EQ(ScriptSave::openCount(), 0u);
         // The deletion (at shutdown, say) puts nothing in place either.
         runGameScript("$w.delete();");
         EXPECT_EQ(GameFolder::readAbsolute(target), whole);
         int told = 0;
         for (const std::string& line : GameFolder::lines())
            told += line.find("was not saved") != std::string::npos &&
                    line.find(std::filesystem::path(saver.file).filename().string()) != std::string::npos;
         EXPECT_EQ(told, 1);
         for (const auto& item : std::filesystem::recursive_directory_iterator(game.root()))
            EXPECT_NE(item.path().extension(), ".tmp");

         // Whole saves are put in place again.
         save(3, "", saver.close);
         EXPECT_NE(GameFolder::readAbsolute(target), whole);
      }
}

TEST(ScriptSaves, NamesAreHeldToTheLimitsOfTheirFileSystemAndRefusedAtTheOpen)
{
   GameFolder game;
   // Long paths of short names are saved: a preferences folder of the
   // longest product name, a deep game folder.
   const std::string product(255, 'p');
   runGameScript("$Game::ProductName = \"" + product + "\";");
   EXPECT_EQ(runGameScript("%f = new FileObject(); %opened = %f.openForWrite(\"~/save.txt\"); %f.writeLine(\"kept\");"
                           "%f.close(); %f.delete(); return %opened;"),
             "1");
   EXPECT_EQ(GameFolder::readAbsolute(game.root() + "/xdg/Pinewick/" + product + "/game/save.txt"), "kept\r\n");
   runGameScript("$Game::ProductName = \"\";");
   const std::string deep = "~/" + std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c') + "/save.txt";
   EXPECT_EQ(runGameScript("%s = new FileStreamObject(); %opened = %s.open(\"" + deep + "\", \"write\"); %s.writeLine(\"kept\");"
                           "%s.delete(); return %opened;"),
             "1");
   EXPECT_EQ(game.read("game" + deep.substr(1)), "kept\r\n");

   // A name the file system takes but whose save's temporary file it would
   // not is refused at the open, not at the close.
   const std::string name = "~/" + std::string(240, 'n') + ".txt";
   const char* const opens[] = {"%w = new FileObject(); %opened = %w.openForWrite(\"" ,
                                "%w = new FileStreamObject(); %opened = %w.open(\""};
   const char* const modes[] = {"\");", "\", \"write\");"};
   for (int i = 0; i < 2; i++)
   {
      SCOPED_TRACE(opens[i]);
      game.clear();
      EXPECT_EQ(runGameScript(opens[i] + name + modes[i] + "%w.writeLine(\"lost\"); %w.delete(); return %opened;"), "0");
      EXPECT_TRUE(mentioned("too long for its file system"));
   }
   for (const auto& item : std::filesystem::recursive_directory_iterator(game.root()))
      EXPECT_EQ(item.path().filename().string().find(std::string(240, 'n')), std::string::npos) << item.path();
}

TEST(ScriptSaves, WrittenFilesAreFoundInTheSameRun)
{
   GameFolder game;
   // Preferences: exported, then found, run and read back under the name they were written with.
   EXPECT_EQ(runGameScript("$pref::SaveTest::volume = 7; export(\"$pref::SaveTest::*\", \"~/Prefs.cs\");"
                           "$pref::SaveTest::volume = 0; %found = isFile(\"~/Prefs.cs\"); %ran = exec(\"~/Prefs.cs\");"
                           "%f = new FileObject(); %read = %f.openForRead(\"~/Prefs.cs\"); %line = %f.readLine(); %f.delete();"
                           "return %found SPC %ran SPC $pref::SaveTest::volume SPC %read SPC %line;"),
             "1 1 7 1 $pref::SaveTest::volume = 7;");

   // The game folder: a script written through a stream object, and an archive.
   EXPECT_EQ(runGameScript("%s = new FileStreamObject(); %s.open(\"~/made.cs\", \"write\"); %s.writeLine(\"$saveTest::made = 42;\");"
                           "%before = isFile(\"~/made.cs\"); %s.delete(); return %before SPC isFile(\"~/made.cs\") SPC exec(\"~/made.cs\") SPC $saveTest::made;"),
             "1 1 1 42");
   EXPECT_EQ(runGameScript("%z = new ZipObject(); %z.openArchive(\"~/pack.zip\", \"write\"); %z.delete(); return isFile(\"~/pack.zip\");"), "1");
}

TEST(ScriptSaves, AFileBeingWrittenIsKnownFromItsOpen)
{
   GameFolder game;
   game.write("game/old.txt", "old line\n");
   game.writeAbsolute(game.prefsFolder() + "/game/kept.txt", "kept line\n");
   // Until the save is complete the name reads as it stood: an old file's
   // contents, or a new file that is still empty.
   struct Case
   {
      const char* open;
      const char* file;
      const char* midway;
      const char* after;   ///< the first line once closed
   };
   const Case cases[] = {
      {"%w = new FileStreamObject(); %w.open(\"~/fresh.txt\", \"write\");", "fresh.txt", "1 1 1 ", "new line"},
      {"%w = new FileStreamObject(); %w.open(\"~/old.txt\", \"write\");", "old.txt", "1 1 1 old line", "new line"},
      {"%w = new FileStreamObject(); %w.open(\"~/old.txt\", \"writeAppend\");", "old.txt", "1 1 1 old line", "old line"},
      {"%w = new FileObject(); %w.openForWrite(\"~/notes.txt\");", "notes.txt", "1 1 1 ", "new line"},
      {"%w = new FileObject(); %w.openForWrite(\"~/kept.txt\");", "kept.txt", "1 1 1 kept line", "new line"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.open);
      const std::string file = std::string("\"~/") + c.file + "\"";
      const std::string pattern = std::string("\"*/") + c.file + "\"";
      EXPECT_EQ(runGameScript(std::string(c.open) + "%w.writeLine(\"new line\");"
                              "%r = new FileObject(); %read = %r.openForRead(" + file + "); %line = %r.readLine(); %r.delete();"
                              "%midway = isFile(" + file + ") SPC getFileCount(" + pattern + ") SPC %read SPC %line;"
                              "%w.delete(); return %midway;"),
                c.midway);
      EXPECT_EQ(runGameScript("%r = new FileObject(); %r.openForRead(" + file + "); %line = %r.readLine(); %r.delete();"
                              "return %line;"),
                c.after);
      runGameScript("%w = new FileStreamObject(); %w.open(\"~/old.txt\", \"write\"); %w.writeLine(\"old line\"); %w.delete();");
   }
}

TEST(ScriptSaves, EveryFileTheEngineWritesIsFoundAtOnce)
{
   GameFolder game;
   game.write("game/main.cs", "");
   // Writers that open their files themselves: a picture, a converted
   // picture, the console log.
   const U8 rows[2 * 2 * 3] = {};
   ASSERT_TRUE(writeScreenShot(game.path("game/shot.png").c_str(), "PNG", 2, 2, rows));
   runGameScript("png2jpg(\"game/shot.png\"); setLogMode(2); echo(\"logged\"); setLogMode(0);");
   for (const char* file : {"game/shot.png", "game/shot.jpg", "console.log"})
   {
      SCOPED_TRACE(file);
      const std::string name = std::string("\"") + file + "\"";
      const std::string pattern = std::string("\"*") + file + "\"";
      EXPECT_EQ(runGameScript("return isFile(" + name + ") SPC getFileCount(" + pattern + ") SPC findFirstFile(" + pattern + ");"),
                std::string("1 1 ") + file);
   }
   // A compiled script written outside exec is run by exec at once.
   ASSERT_TRUE(CodeBlock().compile(game.path("game/made.cs.dso").c_str(), "game/made.cs", "$saveTest::compiled = 5;"));
   EXPECT_EQ(runGameScript("return exec(\"game/made.cs\") SPC $saveTest::compiled;"), "1 5");
}

TEST(ScriptSaves, BareNamesAreSavedInTheGameFolder)
{
   GameFolder game;
   game.write("source.txt", "zipped");
   // Each script returns whether it saved; the file lands beside the game's other files.
   const std::pair<const char*, const char*> writers[] = {
      {"%s = new FileStreamObject(); %ok = %s.open(\"save.dat\", \"Write\"); %s.writeLine(\"saved\"); %s.delete(); return %ok;",
       "save.dat"},
      {"%s = new FileStreamObject(); %ok = %s.open(\"both.dat\", \"ReadWrite\"); %s.delete(); return %ok;", "both.dat"},
      {"%s = new FileStreamObject(); %ok = %s.open(\"log.txt\", \"WriteAppend\"); %s.delete(); return %ok;", "log.txt"},
      {"%o = new ScriptObject(); %ok = saveObject(%o, \"object.bin\"); %o.delete(); return %ok;", "object.bin"},
      {"%c = new TextChunk() { textData = \"x\"; }; %ok = saveChunkFile(%c, \"tree.chk\"); %c.delete(); return %ok;", "tree.chk"},
      {"%m = new ActionMap(); %m.bind(keyboard, \"a\", doIt); %m.save(\"binds.cs\"); %m.delete(); return 1;", "binds.cs"},
      {"%z = new ZipObject(); %ok = %z.openArchive(\"pack.zip\", \"write\") && %z.addFile(\"source.txt\", \"a.txt\");"
       "%z.delete(); return %ok;",
       "pack.zip"},
      {"%z = new ZipObject(); %ok = %z.openArchive(\"pack.zip\") && %z.extractFile(\"a.txt\", \"copy.txt\"); %z.delete();"
       "return %ok;",
       "copy.txt"},
   };
   for (const auto& [script, file] : writers)
   {
      game.clear();
      EXPECT_EQ(runGameScript(script), "1") << script;
      EXPECT_TRUE(game.exists(file)) << script;
      EXPECT_FALSE(mentioned(file)) << script;
   }
   EXPECT_EQ(game.read("copy.txt"), "zipped");
   EXPECT_EQ(runGameScript("%s = new FileStreamObject(); %s.open(\"save.dat\", \"Read\"); %l = %s.readLine(); %s.delete(); return %l;"),
             "saved");
}

TEST(ZipTempFiles, LeftoversGoAtShutdownAndAtTheNextStart)
{
   namespace fs = std::filesystem;
   resourceTest::TempFolder temp;
   const char* oldTemp = std::getenv("TMPDIR");
   const std::string keptTemp = oldTemp ? oldTemp : "";
   ::setenv("TMPDIR", temp.path().c_str(), 1);

   // Left by earlier runs: a crashed run's file, one another instance is just
   // making, one another instance holds open, and a file that only looks alike.
   const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
   resourceTest::writeFile(temp / "vqm.0000abcd.01.tmp", "crashed");
   fs::last_write_time(temp / "vqm.0000abcd.01.tmp", old);
   resourceTest::writeFile(temp / "vqm.0000abce.02.tmp", "being made");
   File held;
   ASSERT_EQ(held.openPath((temp / "vqm.0000abcf.03.tmp").c_str(), File::ReadWriteNew), File::Ok);
   fs::last_write_time(temp / "vqm.0000abcf.03.tmp", old);
   resourceTest::writeFile(temp / "vqm.notours.tmp", "someone else's");
   fs::last_write_time(temp / "vqm.notours.tmp", old);
   {
      GameFolder game;   // the start of a run
      EXPECT_FALSE(fs::exists(temp / "vqm.0000abcd.01.tmp"));
      EXPECT_TRUE(fs::exists(temp / "vqm.0000abce.02.tmp"));
      EXPECT_TRUE(fs::exists(temp / "vqm.0000abcf.03.tmp"));
      EXPECT_TRUE(fs::exists(temp / "vqm.notours.tmp"));

      // An archive left open with an entry half written when the run ends.
      game.write("game/readme.txt", "");
      runGameScript("$saveTest::zip = new ZipObject(); $saveTest::zip.openArchive(\"~/open.zip\", \"write\");"
                    "$saveTest::zip.openFileForWrite(\"entry.txt\").writeLine(\"unfinished\");");
      const auto tempFiles = [&temp] {
         size_t count = 0;
         for (const fs::directory_entry& entry : fs::directory_iterator(temp.path()))
            count += entry.path().filename().string().rfind("vqm.", 0) == 0;
         return count;
      };
      EXPECT_EQ(tempFiles(), 4u);
      ResourceManager::destroy();
      EXPECT_EQ(tempFiles(), 3u);
      runGameScript("$saveTest::zip.delete();");
   }
   if (oldTemp)
      ::setenv("TMPDIR", keptTemp.c_str(), 1);
   else
      ::unsetenv("TMPDIR");
}

TEST(SaveTempFiles, CrashedSavesInTheFoldersWrittenGoAtTheNextStart)
{
   namespace fs = std::filesystem;
   GameFolder game;
   ResourceManager* manager = ResourceManager::get();
   // Saves go below "game" and the preferences folder; "other" is only read.
   manager->setWriteablePath(game.path("game").c_str());
   const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
   const auto place = [&old](const std::string& file, bool aged) {
      resourceTest::writeFile(file, "half a save");
      if (aged)
         fs::last_write_time(file, old);
   };

   struct Case
   {
      std::string file;
      bool aged;
      bool removed;
   };
   const Case cases[] = {
      {game.path("game/prefs.cs.ombrastel-save.0000abcd-1.tmp"), true, true},
      {game.path("game/levels/one.mis.ombrastel-save.7fffffff-12.tmp"), true, true},
      {game.prefsFolder() + "/config.cs.ombrastel-save.0000abcd-2.tmp", true, true},
      {game.path("game/fresh.cs.ombrastel-save.0000abcd-3.tmp"), false, false},   // another instance is saving just now
      {game.path("game/notes.txt.ombrastel-save.0000ABCD-4.tmp"), true, false},   // only looks alike
      {game.path("game/notes.txt.tmp"), true, false},
      {game.path("game/report.deadbeef-1.tmp"), true, false},                      // a user's own file of a like form
      {game.path("other/data.cs.ombrastel-save.0000abcd-5.tmp"), true, false},    // outside the folders written
   };
   for (const Case& c : cases)
      place(c.file, c.aged);
   // Another instance has held its save open, under its lock, for minutes.
   const std::string held = game.path("game/held.cs.ombrastel-save.0000abcd-6.tmp");
   File holder;
   ASSERT_EQ(holder.openPath(held.c_str(), File::ReadWriteNew), File::Ok);
   fs::last_write_time(held, old);
   // A link of that name is not followed: neither it nor what it names goes.
   const std::string linked = game.path("game/keep.txt");
   place(linked, true);
   const std::string link = game.path("game/link.cs.ombrastel-save.0000abcd-7.tmp");
   fs::create_symlink(linked, link);
   // Another user's file (only root can make one here).
   const std::string foreign = game.path("game/theirs.cs.ombrastel-save.0000abcd-8.tmp");
   place(foreign, true);
   const bool haveForeign = ::chown(foreign.c_str(), 4242, gid_t(-1)) == 0;

   // The start: the game folder is walked, the preferences folder at the first lookup.
   manager->addResPath(game.path("game").c_str());
   manager->addResPath(game.path("other").c_str());
   manager->addPrefsFolder();
   EXPECT_EQ(manager->find(cases[0].file.c_str()), nullptr);   // gone, and no entry either

   for (const Case& c : cases)
      EXPECT_EQ(fs::exists(c.file), !c.removed) << c.file;
   EXPECT_NE(manager->find(cases[3].file.c_str()), nullptr);
   EXPECT_TRUE(fs::exists(held));
   EXPECT_TRUE(fs::is_symlink(link));
   EXPECT_TRUE(fs::exists(linked));
   if (haveForeign)
   {
      EXPECT_TRUE(fs::exists(foreign));
   }
}

TEST(ZipPassword, AGameSetsItAsAPreferenceThatIsNeverExported)
{
   GameFolder game;
   game.write("game/plain.txt", "the secret text\n");
   ASSERT_EQ(resourceTest::run("cd " + resourceTest::quoted(game.path("game")) + " && zip -q -P Hunter2 locked.zip plain.txt"), 0);
   game.rescan();
   const std::string read = "%z = new ZipObject(); %z.openArchive(\"~/locked.zip\"); %s = %z.openFileForRead(\"plain.txt\");"
                            "%line = isObject(%s) ? %s.readLine() : \"<refused>\"; %z.delete(); return %line;";
   EXPECT_EQ(runGameScript(read), "<refused>");

   // Letter case counts, both for reading other tools' archives and for writing.
   runGameScript("$Pref::Zip::Password = \"Hunter2\";");
   EXPECT_EQ(runGameScript(read), "the secret text");
   runGameScript("%z = new ZipObject(); %z.openArchive(\"~/sealed.zip\", \"write\"); %s = %z.openFileForWrite(\"note.txt\", true);"
                 "%s.writeLine(\"sealed\"); %z.closeFile(%s); %z.delete();");
   EXPECT_EQ(resourceTest::output("unzip -p -P Hunter2 " + resourceTest::quoted(game.path("game/sealed.zip"))), "sealed\r\n");
   EXPECT_NE(resourceTest::run("unzip -p -P hunter2 " + resourceTest::quoted(game.path("game/sealed.zip"))), 0);

   // Exporting the preferences neither prints nor writes it.
   game.clear();
   runGameScript("export(\"$Pref::*\"); export(\"$Pref::*\", \"~/prefs.cs\");");
   for (const std::string& line : GameFolder::lines())
      EXPECT_EQ(line.find("Hunter2"), std::string::npos) << line;
   EXPECT_EQ(GameFolder::readAbsolute(game.prefsFolder() + "/game/prefs.cs").find("Hunter2"), std::string::npos);
   runGameScript("$Pref::Zip::Password = \"\";");
   EXPECT_EQ(runGameScript(read), "<refused>");
}
