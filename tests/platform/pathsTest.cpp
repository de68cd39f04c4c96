// pathsTest.cpp -- path arithmetic, file tests and changes, case-insensitive lookups and directory walks.
#include "console/console.h"
#include "core/stringTable.h"
#include "core/vector.h"
#include "platform/platformPaths.h"
#include "platform/platformTestSupport.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
   // Gives each test a folder of its own and lets it name paths relative to that folder. The
   // helpers work through std::filesystem and TempFolder, so the tree is not built with the
   // Platform functions under test.
   class TempTree : public testing::Test
   {
   protected:
      TempFolder temp;
      // Reads `temp`, so it must stay declared after it; members are initialised in the order of
      // their declaration.
      std::string root = temp.path();

      // A fatal failure in SetUp keeps the test body from running, so no test works with an empty
      // root.
      void SetUp() override { ASSERT_FALSE(root.empty()); }

      std::string at(const std::string& relative) const { return temp.file(relative); }
      // Creates the missing parent folders first, so a test can name a nested file directly.
      void file(const std::string& relative, const std::string& contents = "x") const
      {
         fs::create_directories(fs::path(at(relative)).parent_path());
         temp.write(relative, contents);
      }
      void folder(const std::string& relative) const { fs::create_directories(at(relative)); }
   };

   /// Restores the working folder when the test ends.
   struct CwdGuard
   {
      // Taken when the guard is built, so the guard must be declared before the test changes the
      // working folder.
      fs::path old = fs::current_path();
      ~CwdGuard() { fs::current_path(old); }
   };

   // Turns each entry into "folder|name" with the prefix cut off: x.cs in root/sub becomes
   // "/sub|x.cs", and a file in the root itself "|A.cs". A folder outside the prefix stays whole
   // and so shows up in the comparison. The order is kept, which makes the order of the walk part
   // of what is tested.
   std::vector<std::string> listed(const std::vector<FileListEntry>& list, const std::string& prefix)
   {
      std::vector<std::string> names;
      for (const FileListEntry& entry : list)
      {
         std::string dir = entry.directory;
         names.push_back((dir.compare(0, prefix.size(), prefix) == 0 ? dir.substr(prefix.size()) : dir) + "|" + entry.fileName);
      }
      return names;
   }
}

TEST(Paths, AbsolutePath)
{
   // `size` is the size of the result buffer including the closing zero: with 8, "/game/abcdefgh"
   // is cut to the seven characters "/game/a".
   struct Case { const char* path; const char* base; U32 size; const char* expected; };
   const Case cases[] = {
      {"../data/./x.cs", "/game/scripts", 1024, "/game/data/x.cs"},
      {"../../x", "/game/scripts", 1024, "/x"},
      {"../../../../x", "/game/scripts", 1024, "/x"},          // never above the root
      {"/tmp/a", "/game", 1024, "/tmp/a"},                     // absolute: unchanged, no drive letter
      {"\\tmp\\a", "/game", 1024, "/tmp/a"},
      {"a\\b\\c.cs", "/game", 1024, "/game/a/b/c.cs"},
      {"sub/", "/game", 1024, "/game/sub/"},
      {"x", "/game/", 1024, "/game/x"},
      {"", "/game", 1024, "/game"},
      {"./x", "/", 1024, "/x"},
      {"a//b", "/game", 1024, "/game/a/b"},
      {"x/..", "/game", 1024, "/game/x/.."},                   // the last component stays as it is
      {"abcdefgh", "/game", 8, "/game/a"},                     // cut to the buffer
      {"/abcdefgh", "/game", 4, "/ab"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(std::string(c.path) + " on " + c.base);
      // Filled with 'z' instead of zeros, so a result without its closing zero would not compare
      // equal by luck.
      std::vector<char> buffer(c.size, 'z');
      EXPECT_STREQ(c.expected, Platform::absolutePath(c.path, buffer.data(), c.size, c.base));
   }

   char buffer[1024];
   // Without a base the path is taken from the working folder.
   const std::string expected = std::string(Platform::workingDirectory()) + "/x.cs";
   EXPECT_EQ(expected, Platform::absolutePath("x.cs", buffer, sizeof(buffer)));
}

TEST(Paths, RelativePath)
{
   struct Case { const char* path; const char* base; const char* expected; };
   // The base counts as a folder with or without its trailing slash. Names are compared as whole
   // components: "dat" begins like "data" but is a sibling, so the result is "../dat". A trailing
   // slash on the path survives, which makes "/game/" give "./" where "/game" gives ".".
   const Case cases[] = {
      {"/game/data/file.cs", "/game/", "data/file.cs"},
      {"/game/data/file.cs", "/game", "data/file.cs"},
      {"/game/art/x.png", "/game/data/", "../art/x.png"},
      {"/game", "/game/", "."},
      {"/game/", "/game/", "./"},
      {"/game", "/game/data/", ".."},
      {"/game/dat", "/game/data/", "../dat"},
      {"/other/x", "/game/data/", "../../other/x"},
      {"/GAME/Data/f.cs", "/game/", "Data/f.cs"},             // letter case ignored
      {"scripts/x.cs", "/game/", "scripts/x.cs"},             // relative: unchanged
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(std::string(c.path) + " from " + c.base);
      EXPECT_STREQ(c.expected, Platform::relativePath(c.path, c.base));
   }
}

TEST(Paths, AbsoluteMeansALeadingSlash)
{
   EXPECT_TRUE(Platform::isAbsolutePath("/a"));
   EXPECT_TRUE(Platform::isAbsolutePath("\\a"));
   // A drive letter does not make a path absolute here; a leading slash of either kind does.
   EXPECT_FALSE(Platform::isAbsolutePath("c:/a"));
   EXPECT_FALSE(Platform::isAbsolutePath("a/b"));
   EXPECT_FALSE(Platform::isAbsolutePath(""));
   EXPECT_FALSE(Platform::isAbsolutePath(nullptr));

   char text[] = "a\\b/c";
   // Both conversions change the text in place, hence the array instead of a literal.
   Platform::backslashToSlash(text);
   EXPECT_STREQ("a/b/c", text);
   Platform::slashToBackslash(text);
   EXPECT_STREQ("a\\b\\c", text);
}

TEST_F(TempTree, LookupsIgnoreLetterCase)
{
   // The two spellings of exact.txt must exist side by side, so this test needs a file system that
   // tells upper from lower case.
   file("Data/Main.CS", "12345");
   file("Data/exact.txt");
   file("Data/EXACT.txt");
   folder("Art/Tiles");

   // `real` is expected in the buffer even when `exists` is false: folders that are found take
   // their spelling from the disk, and the rest stays as given, so "data/New.txt" becomes
   // "Data/New.txt".
   struct Case { std::string path; bool exists; std::string real; };
   const Case cases[] = {
      {at("Data/Main.CS"), true, at("Data/Main.CS")},
      {at("data/main.cs"), true, at("Data/Main.CS")},
      {at("DATA\\MAIN.cs"), true, at("Data/Main.CS")},
      {at("data/exact.txt"), true, at("Data/exact.txt")},      // an exact spelling wins
      {at("data/Exact.TXT"), true, at("Data/EXACT.txt")},      // else the first in byte order
      {at("art/tiles/"), true, at("Art/Tiles/")},
      {at("data/New.txt"), false, at("Data/New.txt")},         // a new name keeps its spelling
      {at("nothere/x/Y.cs"), false, at("nothere/x/Y.cs")},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.path);
      char buffer[1024];
      EXPECT_EQ(c.exists, Platform::resolveOnDiskPath(c.path.c_str(), buffer, sizeof(buffer)));
      EXPECT_EQ(c.real, buffer);
   }

   // Eight bytes cannot hold the path. The call fails although the file exists, and leaves seven
   // characters with a closing zero.
   char small[8];
   EXPECT_FALSE(Platform::resolveOnDiskPath(at("data/main.cs").c_str(), small, sizeof(small)));
   EXPECT_EQ(7u, std::strlen(small));
}

TEST_F(TempTree, FileTests)
{
   file("Data/Main.cs", "12345");
   folder("Empty");
   // A pipe exists but is neither a regular file nor a folder, so both tests must say no. Code
   // that opened it to find out would wait for a writer.
   mkfifo(at("pipe").c_str(), 0600);

   // A size of -1 marks whatever is not a regular file, folders included, which keeps it apart
   // from an empty file with size 0.
   struct Case { std::string path; bool isFile; bool isDirectory; S32 size; };
   const Case cases[] = {
      {at("Data/Main.cs"), true, false, 5},
      {at("DATA/main.CS"), true, false, 5},
      {at("data"), false, true, -1},
      {at("empty/"), false, true, -1},
      {at("missing"), false, false, -1},
      {at("pipe"), false, false, -1},
      {"", false, false, -1},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.path);
      EXPECT_EQ(c.isFile, Platform::pathIsFile(c.path.c_str()));
      EXPECT_EQ(c.isDirectory, Platform::pathIsDirectory(c.path.c_str()));
      EXPECT_EQ(c.size, Platform::fileSizeOf(c.path.c_str()));
   }
   EXPECT_FALSE(Platform::pathIsFile(nullptr));
   EXPECT_EQ(-1, Platform::fileSizeOf(nullptr));
}

TEST_F(TempTree, FileTimes)
{
   file("old.cs");
   file("new.cs");
   // Fixed times, 500 seconds apart, make the result independent of the clock and of how fast the
   // two files were written. Each pair sets the access time and the write time.
   const timespec oldTimes[2] = {{1000000000, 0}, {1000000000, 0}};
   const timespec newTimes[2] = {{1000000500, 0}, {1000000500, 0}};
   ASSERT_EQ(0, utimensat(AT_FDCWD, at("old.cs").c_str(), oldTimes, 0));
   ASSERT_EQ(0, utimensat(AT_FDCWD, at("new.cs").c_str(), newTimes, 0));

   U64 created = 0, oldWrite = 0, newWrite = 0;
   ASSERT_TRUE(Platform::fileTimesOf(at("OLD.cs").c_str(), &created, &oldWrite));
   // Either output may be null when the caller does not need it.
   ASSERT_TRUE(Platform::fileTimesOf(at("new.cs").c_str(), nullptr, &newWrite));
   // utimensat does not set this time, so the test can just ask that it was filled in.
   EXPECT_NE(0u, created);
   EXPECT_EQ(5000000000ull, newWrite - oldWrite);             // 500 s in 100-ns units
   EXPECT_EQ(1, Platform::orderFileTimes(newWrite, oldWrite));
   EXPECT_EQ(-1, Platform::orderFileTimes(oldWrite, newWrite));
   EXPECT_EQ(0, Platform::orderFileTimes(oldWrite, oldWrite));
   // The first value is 2^32 and has a low half of zero, while the second has a low half of all
   // ones. Comparing the low halves alone would give the wrong order.
   EXPECT_EQ(1, Platform::orderFileTimes(0x100000000ull, 0xFFFFFFFFull));
   EXPECT_FALSE(Platform::fileTimesOf(at("missing").c_str(), &created, nullptr));
}

TEST_F(TempTree, Changes)
{
   // makeDirectories creates the folders and leaves the file name alone.
   EXPECT_TRUE(Platform::makeDirectories(at("a/b/c/file.txt").c_str()));
   EXPECT_TRUE(fs::is_directory(at("a/b/c")));
   EXPECT_FALSE(fs::exists(at("a/b/c/file.txt")));
   // An existing folder of another case is used, not doubled.
   EXPECT_TRUE(Platform::makeDirectories(at("A/B/d/").c_str()));
   // The trailing slash makes "d" a folder as well; without it "d" would count as a file name and
   // be left out.
   EXPECT_TRUE(fs::is_directory(at("a/b/d")));
   EXPECT_FALSE(fs::exists(at("A")));
   // A plain file stands where a folder is needed, so the folders below it cannot be made.
   file("blocker");
   EXPECT_FALSE(Platform::makeDirectories(at("blocker/x/y.txt").c_str()));

   file("one.txt", "1");
   // The old name is found whatever its letter case, while the new name is used as written.
   EXPECT_TRUE(Platform::renamePath(at("ONE.txt").c_str(), at("two.txt").c_str()));
   EXPECT_TRUE(fs::exists(at("two.txt")));
   // The file system's own limits hold, not a foreign 259 characters: a
   // deep path is fine, a name longer than NAME_MAX is not.
   const std::string deep = at(std::string(120, 'd') + "/" + std::string(120, 'e') + "/" + std::string(200, 'f'));
   ASSERT_GT(deep.size(), 440u);
   // This makes the two folders of 120 characters each. The last 200 characters are the file name,
   // which the rename below then uses.
   EXPECT_TRUE(Platform::makeDirectories(deep.c_str()));
   EXPECT_TRUE(Platform::pathFitsFileSystem(deep.c_str()));
   EXPECT_TRUE(Platform::renamePath(at("two.txt").c_str(), deep.c_str()));
   // Moved back, because the checks below still work on two.txt.
   EXPECT_TRUE(Platform::renamePath(deep.c_str(), at("two.txt").c_str()));
   // One character more than the 255 a single name may have.
   const std::string longName = at(std::string(256, 'x'));
   EXPECT_FALSE(Platform::pathFitsFileSystem(longName.c_str()));
   EXPECT_FALSE(Platform::renamePath(at("two.txt").c_str(), longName.c_str()));
   EXPECT_FALSE(Platform::pathFitsFileSystem(("/" + std::string(2047, 'x')).c_str()));
   EXPECT_FALSE(Platform::renamePath(nullptr, at("x").c_str()));
   EXPECT_FALSE(Platform::renamePath(at("missing").c_str(), at("x").c_str()));

   EXPECT_TRUE(Platform::removePath(at("TWO.txt").c_str()));
   EXPECT_FALSE(fs::exists(at("two.txt")));
   // A folder goes just when it is empty: "a/b" still holds "c" and "d", while "a/b/c" holds
   // nothing.
   EXPECT_FALSE(Platform::removePath(at("a/b").c_str()));   // not empty
   EXPECT_TRUE(Platform::removePath(at("a/b/c").c_str()));
   EXPECT_FALSE(fs::exists(at("a/b/c")));
   EXPECT_FALSE(Platform::removePath(nullptr));
}

TEST_F(TempTree, CollectFiles)
{
   // The three files in the root have different lengths, so the sizes checked at the end also tell
   // which entry is which.
   file("b.cs", "12");
   file("A.cs", "1");
   file("c.txt", "123");
   file("sub/x.cs");
   file("sub/deeper/y.cs");
   // A folder whose own name matches "*.cs", for the row that shows the pattern being applied to
   // folders.
   file("Sub2.cs/z.cs");
   file(".svn/entries");
   folder("empty");
   fs::create_directory_symlink(root, at("sub/loop"));         // a link back up must not loop

   // A depth of 0 stays in the root, 1 also enters its direct subfolders, and -1 has no limit.
   struct Case { const char* pattern; S32 depth; bool skipSvn; std::vector<std::string> expected; };
   // The expected order sorts each folder by name without regard to letter case and walks a
   // subfolder at its place in that order. That puts "sub" before "Sub2.cs", where byte order
   // would put the capital first, and the files of "sub/deeper" before "x.cs".
   const Case cases[] = {
      {"*", 0, false, {"|A.cs", "|b.cs", "|c.txt"}},
      {"*", 1, true, {"|A.cs", "|b.cs", "|c.txt", "/sub|x.cs", "/Sub2.cs|z.cs"}},
      {"*", -1, true, {"|A.cs", "|b.cs", "|c.txt", "/sub/deeper|y.cs", "/sub|x.cs", "/Sub2.cs|z.cs"}},
      {"*", -1, false, {"/.svn|entries", "|A.cs", "|b.cs", "|c.txt", "/sub/deeper|y.cs", "/sub|x.cs", "/Sub2.cs|z.cs"}},
      // The pattern filters folders too: only Sub2.cs is entered.
      {"*.CS", -1, false, {"|A.cs", "|b.cs", "/Sub2.cs|z.cs"}},
      {"?.cs", 0, false, {"|A.cs", "|b.cs"}},
      {"*.*", 0, false, {"|A.cs", "|b.cs", "|c.txt"}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.pattern << " depth " << c.depth);
      // The skip list is shared by the whole program, so each row adds its name and clears the
      // list right after the walk. A name left over would change the rows that follow.
      if (c.skipSvn)
         Platform::addSkippedDirName(".svn");
      std::vector<FileListEntry> list;
      EXPECT_TRUE(Platform::collectFilesMatching(root.c_str(), c.pattern, list, c.depth));
      Platform::clearSkippedDirNames();
      EXPECT_EQ(c.expected, listed(list, root));
   }

   std::vector<FileListEntry> list;
   ASSERT_TRUE(Platform::collectFiles((root + "/").c_str(), list, 0));
   EXPECT_STREQ(root.c_str(), list[0].directory);             // no doubled or trailing "/"
   // Compares pointers, not text: the folder name must be the string table's own entry, stored
   // with its letter case.
   EXPECT_EQ(StringTable::insert(root.c_str(), true), list[0].directory);
   EXPECT_EQ(1u, list[0].size);
   EXPECT_EQ(2u, list[1].size);

   list.clear();
   // A pattern that matches nothing gives false, while an empty folder walked without a pattern
   // gives true and no entries. A missing folder is false as well.
   EXPECT_FALSE(Platform::collectFilesMatching(root.c_str(), "*.none", list, -1));
   EXPECT_FALSE(Platform::collectFiles(at("missing").c_str(), list, -1));
   EXPECT_TRUE(Platform::collectFiles(at("EMPTY").c_str(), list, -1));
   EXPECT_EQ(0u, list.size());
}

namespace
{
   // The empty part between the two semicolons must not count as a name.
   const char* skipSvnAndCvs() { return ".svn;;CVS"; }
}

TEST_F(TempTree, CollectDirectories)
{
   folder("b");
   folder("a/deep/er");
   folder(".svn/x");
   folder("CVS");
   file("a/file.txt");
   // A link back to the root. It leads to a folder, yet "a/loop" is missing from each expected
   // list, so links are not walked.
   fs::create_directory_symlink(root, at("a/loop"));
   Platform::setSkipListSource(skipSvnAndCvs);

   // With a maxDepth of 0 the direct subfolders are listed, and each further level adds one below
   // them. withoutBase leaves out the base itself and gives the paths relative to it, so
   // root/a/deep becomes "a/deep".
   struct Case { std::string base; S32 maxDepth; bool withoutBase; std::vector<std::string> expected; };
   const Case cases[] = {
      {root, 0, false, {root, root + "/a", root + "/b"}},
      {root + "/", 0, true, {"a", "b"}},
      {root + "/", -1, true, {"a", "a/deep", "a/deep/er", "b"}},
      {root, 1, false, {root, root + "/a", root + "/a/deep", root + "/b"}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.base << " depth " << c.maxDepth);
      std::vector<StringTableEntry> list;
      // The skip list is empty again after each walk, yet ".svn" and "CVS" are missing from each
      // result, so every walk has to ask the source for its names anew.
      EXPECT_TRUE(Platform::collectDirectories(c.base.c_str(), list, c.maxDepth, c.withoutBase));
      std::vector<std::string> names(list.begin(), list.end());
      EXPECT_EQ(c.expected, names);
      EXPECT_FALSE(Platform::isSkippedDirName(".svn"));      // emptied after the walk
   }
   std::vector<StringTableEntry> list;
   EXPECT_FALSE(Platform::collectDirectories(at("missing").c_str(), list, -1, false));

   EXPECT_TRUE(Platform::containsSubdirectory(root.c_str()));
   EXPECT_FALSE(Platform::containsSubdirectory(at("b").c_str()));
   // The one subfolder is on the skip list, so "only" counts as having none.
   folder("only/.svn");
   EXPECT_FALSE(Platform::containsSubdirectory(at("only").c_str()));
   EXPECT_FALSE(Platform::containsSubdirectory(nullptr));
   // Without the source ".svn" is an ordinary folder, and the answer for "only" turns to true.
   // This also takes the source away from the tests that follow.
   Platform::setSkipListSource(nullptr);
   EXPECT_TRUE(Platform::containsSubdirectory(at("only").c_str()));

   EXPECT_TRUE(Platform::containsEntryNamed(root.c_str(), "a"));
   EXPECT_FALSE(Platform::containsEntryNamed(root.c_str(), "A"));   // exact name here
   // "a/file.txt" exists, but it is a file and is not reported.
   EXPECT_FALSE(Platform::containsEntryNamed(at("a").c_str(), "file.txt"));
   EXPECT_FALSE(Platform::containsEntryNamed(root.c_str(), ""));
   EXPECT_FALSE(Platform::containsEntryNamed(nullptr, "a"));
}

TEST(Paths, SkipList)
{
   // The separators at both ends must not add an empty name, which is checked below with "".
   Platform::addSkippedDirNames(";.svn;CVS;");
   EXPECT_TRUE(Platform::isSkippedDirName(".svn"));
   EXPECT_TRUE(Platform::isSkippedDirName("CVS"));
   // Skip names compare with their exact letter case, unlike the path lookups above.
   EXPECT_FALSE(Platform::isSkippedDirName("cvs"));
   EXPECT_FALSE(Platform::isSkippedDirName(""));
   Platform::clearSkippedDirNames();
   EXPECT_FALSE(Platform::isSkippedDirName(".svn"));
}

TEST_F(TempTree, Folders)
{
   // The working folder belongs to the whole process, so it must be put back for the tests that
   // follow.
   CwdGuard guard;
   folder("Work");
   EXPECT_TRUE(Platform::changeWorkingDirectory(at("work").c_str()));
   // The canonical form resolves links in the path of the temporary folder. It also carries the
   // spelling "Work" from the disk, although "work" was asked for.
   EXPECT_EQ(fs::canonical(at("Work")).string(), Platform::workingDirectory());
   EXPECT_FALSE(Platform::changeWorkingDirectory(at("missing").c_str()));
   EXPECT_FALSE(Platform::changeWorkingDirectory(nullptr));

   EXPECT_TRUE(Platform::pathIsDirectory(Platform::programDirectory()));
   EXPECT_EQ(Platform::programDirectory(), Platform::programDirectory());

   Platform::setScriptRootDirectory(at("Work").c_str());
   EXPECT_EQ(at("Work"), Platform::scriptRootDirectory());

   {
      ScopedEnv tmp("TMPDIR", (root + "/tmp/").c_str());
      EXPECT_EQ(root + "/tmp", Platform::tempDirectory());
      // The folder named by TMPDIR does not exist yet, so the working folder is given instead.
      // Once it is created below, the same call answers with it, which means the check is made on
      // each call.
      EXPECT_EQ(std::string(Platform::workingDirectory()), Platform::tempOrWorkingDirectory());
      folder("tmp");
      EXPECT_EQ(root + "/tmp", Platform::tempOrWorkingDirectory());
   }
   {
      ScopedEnv tmp("TMPDIR", nullptr);
      EXPECT_STREQ("/tmp", Platform::tempDirectory());
   }
}

TEST_F(TempTree, AppDataFolderFollowsXdg)
{
   {
      ScopedEnv xdg("XDG_DATA_HOME", (root + "/xdg/data/").c_str());
      // Asking for the folder also creates it, with the missing levels above it, as the next check
      // shows.
      EXPECT_EQ(root + "/xdg/data", Platform::appDataDirectory());
      EXPECT_TRUE(fs::is_directory(at("xdg/data")));
   }
   {
      // A relative XDG_DATA_HOME is ignored, as the convention asks.
      ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
      ScopedEnv home("HOME", at("home").c_str());
      EXPECT_EQ(root + "/home/.local/share", Platform::appDataDirectory());
      EXPECT_TRUE(fs::is_directory(at("home/.local/share")));
   }
   {
      ScopedEnv xdg("XDG_DATA_HOME", nullptr);
      file("home2");                                            // HOME names a file: no folder
      ScopedEnv home("HOME", at("home2").c_str());
      // An empty string, not null, reports that no folder could be had.
      EXPECT_STREQ("", Platform::appDataDirectory());
   }
}

namespace
{
   // The console takes a plain function, which cannot carry a list of its own, so the lines are
   // kept here for the whole program. A test has to clear them before it counts messages.
   std::vector<std::string>& printed()
   {
      static std::vector<std::string> lines;
      return lines;
   }
   void recordPrinted(S32, const char* text) { printed().push_back(text); }
}

TEST_F(TempTree, PreferencesFolder)
{
   Con::init();
   Con::addConsumer(&recordPrinted);
   ScopedEnv xdg("XDG_DATA_HOME", at("data").c_str());
   // Empty names select the built-in pair of folder names. The variables are global, so they are
   // also set back to empty at the end.
   Con::setVariable("$Game::CompanyName", "");
   Con::setVariable("$Game::ProductName", "");
   EXPECT_EQ(at("data/Pinewick/Ombrastel"), getPrefsPath());
   EXPECT_EQ(at("data/Pinewick/Ombrastel/prefs.cs"), getPrefsPath("prefs.cs"));

   Con::setVariable("$Game::CompanyName", "Acme");
   Con::setVariable("$Game::ProductName", "Rocket");
   // The file name may contain folders of its own, as long as no component is ".", ".." or "~".
   EXPECT_EQ(at("data/Acme/Rocket/keys/bind.cs"), getPrefsPath("keys/bind.cs"));

   for (const char* relative : {"../x", "a/./b", "~/prefs.cs", "a/../../etc"})
   {
      SCOPED_TRACE(relative);
      // Emptied for each path, so exactly one message per refusal can be demanded.
      printed().clear();
      EXPECT_EQ(nullptr, getPrefsPath(relative));
      ASSERT_EQ(1u, printed().size());
      EXPECT_EQ(std::string("getPrefsPath - Filename (") + relative + ") cannot be relative.", printed()[0]);
   }

   // The known roots: script root, working folder, preferences folder.
   CwdGuard guard;
   folder("game/scripts");
   // The script root lies inside the working folder, so a script path fits both. The expected
   // "main.cs" instead of "scripts/main.cs" shows that the script root wins.
   fs::current_path(at("game"));
   Platform::setScriptRootDirectory(at("game/scripts").c_str());
   struct Case { std::string path; std::string expected; };
   const Case cases[] = {
      {at("game/scripts/main.cs"), "main.cs"},
      {at("GAME/Scripts/ui/x.gui"), "ui/x.gui"},
      {at("game/art/a.png"), "art/a.png"},
      {at("data/Acme/Rocket/prefs.cs"), "prefs.cs"},
      {at("games/other.cs"), at("games/other.cs")},            // a longer folder name is no root
      {"relative/x.cs", "relative/x.cs"},
   };
   // Roots are matched without regard to letter case, but what remains keeps the spelling it was
   // given: "GAME/Scripts/ui/x.gui" becomes "ui/x.gui".
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.path);
      EXPECT_EQ(c.expected, Platform::trimKnownRoot(c.path.c_str()));
   }

   Con::setVariable("$Game::CompanyName", "");
   Con::setVariable("$Game::ProductName", "");
   // The consumer must go, or the console would keep adding the output of later tests to the list.
   Con::removeConsumer(&recordPrinted);
}

TEST_F(TempTree, PreferencesFolderNamesThatCannotBeFoldersAreRefusedWhenSet)
{
   Con::init();
   Con::addConsumer(&recordPrinted);
   ScopedEnv xdg("XDG_DATA_HOME", at("data").c_str());
   Con::setVariable("$Game::CompanyName", "Acme");
   Con::setVariable("$Game::ProductName", "Rocket");
   // One name at the limit of 255 bytes and one just above it, so an error by one in the check
   // would show on either side.
   const std::string longest(255, 'n');
   const std::string tooLong(256, 'n');

   // The longest name one folder level may have is taken, and the folder can be made.
   Con::setVariable("$Game::ProductName", longest.c_str());
   EXPECT_EQ(at("data/Acme/" + longest), getPrefsPath());
   // Really makes the folder: the parents of x.cs include the name of 255 characters, which proves
   // that the file system accepts what the check lets through.
   EXPECT_TRUE(Platform::makeDirectories(getPrefsPath("x.cs")));
   // Back to a short name, because the cases below expect the path to stay Acme/Rocket.
   Con::setVariable("$Game::ProductName", "Rocket");

   struct Case
   {
      std::string name;
      std::string message;
   };
   // The refused name is printed with its control characters and backslashes escaped: a line break
   // appears as \n and the escape byte as \x1b. The message thus stays on one line and cannot
   // change the terminal's colours.
   const Case cases[] = {
      {tooLong, "'" + tooLong + "' is too long to name the preferences folder (256 bytes, at most 255); the name stays 'Acme'."},
      {"Bad\nName", "'Bad\\nName' is not a single folder name, so it cannot name the preferences folder; the name stays 'Acme'."},
      {"\x1b[31mRed", "'\\x1b[31mRed' is not a single folder name, so it cannot name the preferences folder; the name stays 'Acme'."},
      {"a\\b", "'a\\\\b' is not a single folder name, so it cannot name the preferences folder; the name stays 'Acme'."},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.message);
      printed().clear();
      Con::setVariable("$Game::CompanyName", c.name.c_str());
      ASSERT_EQ(1u, printed().size());
      EXPECT_EQ(c.message, printed()[0]);
      // The variable itself goes back to the last good name, so a script that reads it sees the
      // name in use.
      EXPECT_STREQ("Acme", Con::getVariable("$Game::CompanyName"));

      // setCompanyAndProduct refuses the pair, with the same message.
      printed().clear();
      // The pair is taken or refused as a whole: "Other" would be a valid product name, yet the
      // path below still ends in Rocket.
      EXPECT_FALSE(setPrefsFolderNames(c.name.c_str(), "Other"));
      ASSERT_EQ(1u, printed().size());
      EXPECT_EQ(c.message, printed()[0]);
      EXPECT_EQ(at("data/Acme/Rocket"), getPrefsPath());
   }

   Con::setVariable("$Game::CompanyName", "");
   Con::setVariable("$Game::ProductName", "");
   Con::removeConsumer(&recordPrinted);
}

TEST_F(TempTree, TempFileNames)
{
   ScopedEnv tmp("TMPDIR", root.c_str());
   const std::string name = Platform::newTempFileName();
   // The 20 characters after the root are "/vqm." with 5, eight more, a dot, two more and ".tmp"
   // with 4.
   ASSERT_EQ(root.size() + 20, name.size());
   EXPECT_EQ(root + "/vqm.", name.substr(0, root.size() + 5));
   EXPECT_EQ(".tmp", name.substr(name.size() - 4));
   EXPECT_EQ('.', name[root.size() + 13]);
   // The call picks a name and does not create the file; that is left to the caller.
   EXPECT_FALSE(fs::exists(name));

   // Names in use are never handed out again.
   for (int i = 0; i < 20; i++)
   {
      // Each name is taken at once by creating its file, so a name handed out twice would already
      // exist at the next check. Twenty quick calls also show that the names do not depend on time
      // passing between them.
      const std::string next = Platform::newTempFileName();
      EXPECT_FALSE(fs::exists(next));
      std::ofstream(next) << "taken";
   }
}
