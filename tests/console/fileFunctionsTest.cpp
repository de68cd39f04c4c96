// fileFunctionsTest.cpp -- the file script functions against a real game folder: searching, testing, measuring, deleting, exporting.
#include "console/scriptPaths.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The script runs through exec, so a script is running while its three echoes expand their names:
// "~/" becomes the top folder "game", and "./" becomes the folder of main.cs, "game/scripts".
TEST(FileFunctions, ScriptPathsExpandAgainstTheRunningScript)
{
   GameFolder game;
   game.write("game/scripts/main.cs",
              "echo(expandFilename(\"~/data/a.png\")); echo(expandFilename(\"./b.cs\")); echo(getDSOPath(\"./b.cs\"));");
   game.eval("exec(\"game/scripts/main.cs\");");
   EXPECT_TRUE(game.saw("game/data/a.png"));
   EXPECT_TRUE(game.saw("game/scripts/b.cs"));
   // Unlike the two expanded names, which stay relative, the getDSOPath echo has to show the full
   // path of the script's folder on disk.
   EXPECT_TRUE(game.saw(game.path("game/scripts")));
   // From the console nothing expands.
   EXPECT_EQ(game.eval("return expandFilename(\"./b.cs\");"), "./b.cs");
}

TEST(FileFunctions, SearchesWalkMatchesInOneSharedPosition)
{
   GameFolder game;
   game.write("game/data/one.txt", "1");
   game.write("game/data/two.TXT", "22");
   game.write("game/data/three.png", "333");
   // findFirstFile starts the walk and each findNextFile moves it on by one, until an empty text
   // ends the loop. $all has no value yet in this game, so it begins as an empty text.
   std::string found = game.eval(
      "for ($f = findFirstFile(\"game/data/*.txt\"); $f !$= \"\"; $f = findNextFile(\"game/data/*.txt\")) $all = $all @ $f @ \";\"; return $all;");
   // Both text files, whatever their case, with the known root removed.
   EXPECT_NE(found.find("game/data/one.txt;"), std::string::npos);
   EXPECT_NE(found.find("game/data/two.TXT;"), std::string::npos);
   EXPECT_EQ(found.find("png"), std::string::npos);

   EXPECT_EQ(game.eval("return getFileCount(\"game/data/*.txt\");"), "2");
   EXPECT_EQ(game.eval("return getFileCount(\"game/none/*\");"), "0");
   // The "\t" puts a real tab into the script text, and that tab separates the patterns. Their
   // counts add up: one png and one "one.*" file give 2.
   EXPECT_EQ(game.eval("return getFileCountMultiExpr(\"game/data/*.png\tgame/data/one.*\");"), "2");
   EXPECT_EQ(game.eval("return findFirstFileMultiExpr(\"game/data/*.png\tgame/nothing\");"), "game/data/three.png");
   // The png was the only match of either pattern, so the step after it already gives the empty
   // text that ends a search.
   EXPECT_EQ(game.eval("return findNextFileMultiExpr(\"game/data/*.png\tgame/nothing\");"), "");
   EXPECT_EQ(game.eval("return findFirstFile(\"game/none/*\");"), "");
}

TEST(FileFunctions, PatternsMatchTheWholePath)
{
   GameFolder game;
   game.write("w/a.txt", "1");
   game.write("w/ab.txt", "2");
   game.write("w/b.txt", "3");
   game.write("x/w/a.cs", "4");
   struct Case
   {
      // Written into the script between quotes, so a pattern must hold no quote or backslash of
      // its own.
      std::string pattern;
      std::string found;   ///< every match, ';'-terminated, in search order
   };
   const std::vector<Case> cases = {
      {"*/w/a*", "w/a.txt;w/ab.txt;x/w/a.cs;"},   // '*' spans the folders above
      {"*/W/A*.TXT", "w/a.txt;w/ab.txt;"},
      {"w/a*", "w/a.txt;w/ab.txt;"},             // relative to the working folder, as before
      {game.root() + "/w/a*", "w/a.txt;w/ab.txt;"},
      {"*/none/*", ""},
   };
   // Puts a ';'-terminated list into byte order, dropping whatever follows the last ';'. Only the
   // found text goes through it, so the expected lists above must be written in that order:
   // "w/a.txt" before "w/ab.txt", as '.' sorts before 'b'.
   auto sorted = [](std::string list) {
      std::vector<std::string> parts;
      for (size_t start = 0, end; (end = list.find(';', start)) != std::string::npos; start = end + 1)
         parts.push_back(list.substr(start, end - start));
      std::sort(parts.begin(), parts.end());
      std::string joined;
      for (const std::string& part : parts)
         joined += part + ";";
      return joined;
   };
   for (const Case& c : cases)
   {
      const std::string p = "\"" + c.pattern + "\"";
      // $all is emptied first because each case runs in the same game, and the matches of the case
      // before would otherwise still be in it.
      std::string found = game.eval("$all = \"\"; for ($f = findFirstFile(" + p + "); $f !$= \"\"; $f = findNextFile(" + p +
                                    ")) $all = $all @ $f @ \";\"; return $all;");
      EXPECT_EQ(sorted(found), c.found) << c.pattern;
      EXPECT_EQ(game.eval("return getFileCount(" + p + ");"), std::to_string(std::count(c.found.begin(), c.found.end(), ';')))
         << c.pattern;
      // The pattern put in front matches nothing, so the result is empty exactly when the case's
      // own pattern finds nothing.
      EXPECT_EQ(game.eval("return findFirstFileMultiExpr(\"*/none\t" + c.pattern + "\");").empty(), c.found.empty())
         << c.pattern;
   }
   EXPECT_EQ(game.eval("return getFileCountMultiExpr(\"*/w/a.*\t*/b.txt\");"), "3");

   // removeResPath matches the same way.
   game.eval("removeResPath(\"*/w/a*\");");
   EXPECT_EQ(game.eval("return isFile(\"w/a.txt\") @ isFile(\"w/ab.txt\") @ isFile(\"x/w/a.cs\") @ isFile(\"w/b.txt\");"),
             "0001");
}

TEST(FileFunctions, TestsAndMeasures)
{
   GameFolder game;
   // Nine bytes, which gives the size expected below, and also the usual check text for CRC-32.
   // Uninverted, its register reads 0x340bc6d9, or 873187033 as a signed number.
   game.write("game/a.txt", "123456789");
   game.writeAbsolute(game.prefsFolder() + "/game/saved.cs", "x");
   // With the preferences folder added as a search path, its file answers to "game/saved.cs", the
   // name relative to that folder.
   ResourceManager::get()->addPath(game.prefsFolder().c_str(), false, false);

   EXPECT_EQ(game.eval("return isFile(\"game/a.txt\") @ isFile(\"GAME/A.TXT\") @ isFile(\"game/b.txt\");"), "110");
   EXPECT_EQ(game.eval("return isFile(\"game/saved.cs\");"), "1");
   // A missing file and a folder both measure -1, which keeps them apart from an empty file.
   EXPECT_EQ(game.eval("return fileSize(\"game/a.txt\") SPC fileSize(\"game/b.txt\") SPC fileSize(\"game\");"), "9 -1 -1");
   // The CRC register without the final inversion: the check value of "123456789" is cbf43926.
   EXPECT_EQ(game.eval("return getFileCRC(\"game/a.txt\") SPC getFileCRC(\"game/b.txt\");"),
             std::to_string(S32(~0xcbf43926u)) + " -1");
   EXPECT_EQ(game.eval("return isWriteableFileName(\"game/new.cs\") @ isWriteableFileName(\"game/saved.cs\");"), "11");
   EXPECT_EQ(game.eval("return isWriteableFileName(\"../escape.cs\");"), "0");
}

TEST(FileFunctions, FilesAnotherProgramWritesLaterAreFound)
{
   GameFolder game;
   game.write("game/main.cs", "");
   // Written behind the engine's back, after the start's walk.
   auto writeLate = [](const std::string& file, const std::string& bytes) {
      std::filesystem::create_directories(std::filesystem::path(file).parent_path());
      // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
      // before a script asks for them.
      std::ofstream(file, std::ios::binary) << bytes;
   };
   writeLate(game.path("game/notes.txt"), "first line\n");
   writeLate(game.path("levels/Late.cs"), "$late = \"ran\";");
   writeLate(game.prefsFolder() + "/prefs.cs", "$pref::late = 7;");
   EXPECT_EQ(game.eval("return isFile(\"game/notes.txt\") @ isFile(\"prefs.cs\") @ isFile(\"game/none.txt\");"),
             "110");
   // The line is read into $r before the object is deleted, and the name differs in case from the
   // one on disk.
   EXPECT_EQ(game.eval("$f = new FileObject(); $r = $f.openForRead(\"game/NOTES.txt\") SPC $f.readLine(); "
                       "$f.delete(); return $r;"),
             "1 first line");
   EXPECT_EQ(game.eval("return exec(\"levels/late.cs\") SPC $late;"), "1 ran");
   EXPECT_EQ(game.eval("return exec(\"prefs.cs\") SPC $pref::late;"), "1 7");
}

TEST(FileFunctions, DeleteKeepsToTheWritePaths)
{
   GameFolder game;
   game.write("game/old.txt", "x");
   game.write("game/keep.txt", "x");
   // The file sits beside the game root and carries the root's name: a root called g1 gives
   // g1-outside.txt.
   std::string outside = game.path("../" + std::filesystem::path(game.root()).filename().string() + "-outside.txt");
   game.writeAbsolute(outside, "precious");

   EXPECT_EQ(game.eval("return fileDelete(\"GAME/old.txt\");"), "1");
   EXPECT_FALSE(game.exists("game/old.txt"));
   EXPECT_EQ(game.eval("return isFile(\"game/old.txt\");"), "0");
   EXPECT_EQ(game.eval("return fileDelete(\"game/old.txt\");"), "0");

   // Paths that lead out of the write folders are refused, however spelled.
   EXPECT_EQ(game.eval("return fileDelete(\"" + outside + "\");"), "0");
   // "game/.." is the root again and the second ".." leaves it, so this names the same outside
   // file by a relative path.
   EXPECT_EQ(game.eval("return fileDelete(\"game/../../" + std::filesystem::path(outside).filename().string() + "\");"), "0");
   EXPECT_TRUE(std::filesystem::exists(outside));
   // The file lies outside the game root, so the test removes it itself.
   std::filesystem::remove(outside);

   // The file stays where it was and only the write folder moves, so the refusal below comes from
   // the path and not from a missing file.
   ResourceManager::get()->setWriteablePath(game.path("other").c_str());
   EXPECT_EQ(game.eval("return fileDelete(\"game/keep.txt\");"), "0");
   EXPECT_TRUE(game.exists("game/keep.txt"));
}

TEST(FileFunctions, DirectoryListsBelowAFolder)
{
   GameFolder game;
   game.write("game/a/deep/x.txt", "");
   game.write("game/b/y.txt", "");
   // Without a depth only the direct subfolders are listed; a depth of 1 adds the level below
   // them. Names are relative to the folder asked for, joined by tabs, and files are left out.
   EXPECT_EQ(game.eval("return getDirectoryList(\"game\");"), "a\tb");
   EXPECT_EQ(game.eval("return getDirectoryList(\"game\", 1);"), "a\ta/deep\tb");
   EXPECT_EQ(game.eval("return getDirectoryList(\"missing\");"), "");
}

TEST(FileFunctions, ExportWritesIntoThePreferencesFolder)
{
   GameFolder game;
   game.eval("$test::Video::width = 800; $test::Name = \"a \\\"b\\\"\"; $other = 1;");
   game.eval("export(\"$test::*\", \"game/prefs.cs\");");
   std::string file = game.prefsFolder() + "/game/prefs.cs";
   // Lines come out ordered by name, not by assignment: Name precedes Video::width. Numbers are
   // written bare, texts quoted with inner quotes escaped, and each line ends in "\r\n".
   EXPECT_EQ(GameFolder::readAbsolute(file), "$test::Name = \"a \\\"b\\\"\";\r\n$test::Video::width = 800;\r\n");
   // The third argument makes the export append, so the two earlier lines must survive.
   game.eval("export(\"$other\", \"game/prefs.cs\", true);");
   EXPECT_EQ(GameFolder::readAbsolute(file), "$test::Name = \"a \\\"b\\\"\";\r\n$test::Video::width = 800;\r\n$other = 1;\r\n");
   EXPECT_FALSE(game.exists("game/prefs.cs"));
   // A name that climbs out is refused by the preferences folder.
   game.eval("export(\"$other\", \"../up.cs\");");
   EXPECT_TRUE(game.saw("getPrefsPath - Filename (../up.cs) cannot be relative."));
}

TEST(ScriptPaths, ShortFormsModFoldersAndFolders)
{
   GameFolder game;
   char buffer[1024];
   Con::collapseScriptPath(buffer, sizeof(buffer), (game.root() + "/game/art/x.png").c_str());
   EXPECT_STREQ(buffer, "game/art/x.png");
   Con::collapseScriptPath(buffer, sizeof(buffer), "/elsewhere/y.png");
   EXPECT_STREQ(buffer, "/elsewhere/y.png");
   // A size of 5 leaves room for four characters and the closing zero, so the name is cut, not
   // refused.
   Con::collapseScriptPath(buffer, 5, "relative/name.cs");
   EXPECT_STREQ(buffer, "rela");

   EXPECT_STREQ(Con::modFolderOf((game.root() + "/game/art/x.png").c_str()), "game");
   // The extra "x" makes a sibling folder whose path merely begins with the root's text. Comparing
   // the leading characters alone would accept it; the root must end at a folder boundary.
   EXPECT_EQ(Con::modFolderOf((game.root() + "x/game/x.png").c_str()), nullptr);
   EXPECT_EQ(Con::modFolderOf("toplevel.cs"), nullptr);
   EXPECT_STREQ(Con::folderOf("a/B/c.cs"), "a/B");
   // A name without a folder gives null, not an empty text, so callers have to test for it before
   // using the result.
   EXPECT_EQ(Con::folderOf("c.cs"), nullptr);
}
