// resourceManagerTest.cpp -- the resource tree over real folders and archives: precedence, locking, mods, matching, the write rule.
#include "core/crc.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "core/wildcardMatch.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipCryptStream.h"
#include "platform/platformPaths.h"
#include "resourceTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>

using namespace resourceTest;

namespace
{
   /// A loaded text file: the resource type these tests register.
   struct TextResource : ResourceInstance
   {
      std::string text;
      TextResource() { alive()++; }
      ~TextResource() override { alive()--; }
      // Constructor and destructor keep this count, so a test can see whether an instance was
      // really deleted. Tests compare it with a value taken at their start instead of assuming
      // zero.
      static int& alive()
      {
         static int count = 0;
         return count;
      }
   };

   // When readAll reports failure, null is returned before any TextResource exists, so a partial
   // text never becomes an instance and alive() does not move.
   ResourceInstance* createText(Stream& stream)
   {
      bool ok = false;
      std::string text = readAll(&stream, &ok);
      if (!ok)
         return nullptr;
      TextResource* made = new TextResource;
      made->text = text;
      return made;
   }

   // This registers once, at static initialisation, while SetUp creates a new manager for each
   // test; the registration therefore has to outlast any single manager.
   ResourceTypeRegistration gTextType(".rtxt", createText);

   // Reads the text without touching the lock count. Where a test passes the result of load()
   // straight in, the lock that load() took stays held, and the test must unlock the entry before
   // purge() can drop it. The cast is unchecked, so only entries made by createText may come here.
   std::string textOf(ResourceObject* entry)
   {
      if (!entry || !entry->instance)
         return "<none>";
      return static_cast<TextResource*>(entry->instance)->text;
   }

   /// A fresh global manager over a temporary game folder, the working
   /// folder restored afterwards.
   class ResourceTree : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         // Saved before anything else, because several tests move the working folder into the
         // temporary one.
         mOldWorkingDirectory = Platform::workingDirectory();
         ResourceManager::create();
         fs::create_directories(game);
      }
      void TearDown() override
      {
         // The fixture's members outlive TearDown, so the manager is gone and the working folder
         // has moved away before folder is destroyed. The password is global to the process and
         // would otherwise carry over into the next test.
         ResourceManager::destroy();
         Platform::changeWorkingDirectory(mOldWorkingDirectory.c_str());
         Zip::setPassword("");
      }

      ResourceManager* rm() { return ResourceManager::get(); }
      std::string at(const std::string& name) const { return game + "/" + name; }
      ResourceObject* find(const std::string& name) { return rm()->find(at(name).c_str()); }
      // Walks the whole entry list, where archived entries count like loose ones, so a repeated
      // scan that entered anything twice would raise the number.
      U32 entryCount()
      {
         U32 n = 0;
         for (ResourceObject* e = rm()->getFirstEntry(); e; e = rm()->getNextEntry(e))
            n++;
         return n;
      }
      /// A zip archive of the given (name, contents) pairs, made by python.
      void pythonZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files)
      {
         std::string script = "import zipfile\nz = zipfile.ZipFile('" + path + "', 'w', zipfile.ZIP_DEFLATED)\n";
         for (const auto& file : files)
            script += "z.writestr(" + quotedPython(file.first) + ", " + quotedPython(file.second) + ")\n";
         script += "z.close()\n";
         // Python's ZipFile creates the archive but not the folders above it.
         fs::create_directories(fs::path(path).parent_path());
         // A failed ASSERT leaves only this helper; the calling test goes on.
         ASSERT_EQ(0, python(script));
      }
      // Quotes and newlines are escaped, a backslash is passed through. A name such as
      // images\c.rtxt relies on Python keeping the unknown escape \c as two characters.
      static std::string quotedPython(const std::string& text)
      {
         std::string out = "'";
         for (char c : text)
            out += c == '\'' ? std::string("\\'") : c == '\n' ? std::string("\\n") : std::string(1, c);
         return out + "'";
      }

      // Must stay declared before game, whose initialiser uses it; members are initialised in
      // order of declaration.
      TempFolder folder;
      std::string game = folder / "Game";
      std::string mOldWorkingDirectory;
   };
}

TEST_F(ResourceTree, LooseFilesWinOverArchivesWhichAppearAsFolders)
{
   writeFile(at("data/a.rtxt"), "loose a");
   // The archive appears as the folder "data" beside the real one, so both offer data/a.rtxt. The
   // third name uses a backslash, which has to act as a folder separator for data/images/c.rtxt to
   // be found.
   pythonZip(at("data.zip"), {{"a.rtxt", "zipped a"}, {"b.rtxt", "zipped b"}, {"images\\c.rtxt", "zipped c"}});
   ASSERT_TRUE(rm()->addResPath(game.c_str()));

   ResourceObject* a = find("data/a.rtxt");
   ASSERT_NE(nullptr, a);
   EXPECT_TRUE(a->isFile());
   ResourceObject* b = find("data/b.rtxt");
   ASSERT_NE(nullptr, b);
   EXPECT_TRUE(b->isArchiveEntry());
   // The size is that of the unpacked text: "zipped b" has eight characters.
   EXPECT_EQ(8u, b->fileSize);

   // Case-insensitive over the case-sensitive disk, and in normal form.
   EXPECT_EQ(find("data/images/c.rtxt"), rm()->find((game + "/DATA/Images/./x/../C.RTXT").c_str()));
   // This load and the next leave their locks held, which the removal steps below depend on.
   EXPECT_EQ("zipped c", textOf(rm()->load((game + "/data/IMAGES/c.rtxt").c_str())));
   EXPECT_EQ("loose a", textOf(rm()->load(at("data/a.rtxt").c_str())));

   // Scanning the same folder again adds nothing.
   const U32 count = entryCount();
   ASSERT_TRUE(rm()->addResPath(game.c_str()));
   EXPECT_EQ(count, entryCount());

   // The archive stays open for its entries while its own entry is gone.
   ResourceObject* c = find("data/images/c.rtxt");
   // Only the archive's own entry is removed. Unlocking and purging c then drops its text, so the
   // following load has to read from the archive again, which shows it is still open.
   rm()->removePath(at("data.zip").c_str());
   EXPECT_EQ(nullptr, find("data.zip"));
   rm()->unlock(c);
   rm()->purge();
   EXPECT_EQ(nullptr, c->instance);
   EXPECT_EQ("zipped c", textOf(rm()->load(at("data/images/c.rtxt").c_str())));

   // Removing a path forgets its unloaded entries, loose or archived.
   rm()->removePath(at("data/*").c_str());
   // Both loads above still hold instances, so the pattern passes over these two entries.
   EXPECT_EQ(c, find("data/images/c.rtxt"));   // loaded: kept
   EXPECT_EQ("loose a", textOf(find("data/a.rtxt")));
   // The order matters: unlock lets purge drop the instances, and only entries without an instance
   // are forgotten by removePath. After that, c no longer points to an entry of the tree.
   rm()->unlock(find("data/a.rtxt"));
   rm()->unlock(c);
   rm()->purge();
   rm()->removePath(at("data/*").c_str());
   EXPECT_EQ(nullptr, find("data/a.rtxt"));
   EXPECT_EQ(nullptr, find("data/b.rtxt"));
   EXPECT_EQ(nullptr, find("data/images/c.rtxt"));

   // Scanning again brings both back, the loose file in front.
   ASSERT_TRUE(rm()->addResPath(game.c_str()));
   EXPECT_TRUE(find("data/a.rtxt")->isFile());
   EXPECT_TRUE(find("data/b.rtxt")->isArchiveEntry());

   U64 created = 0, modified = 0;
   EXPECT_TRUE(find("data.zip")->getFileTimes(&created, &modified));
   EXPECT_NE(0u, modified);
   // File times exist for the archive itself, which is a file on disk, but not for an entry inside
   // it.
   EXPECT_FALSE(find("data/b.rtxt")->getFileTimes(&created, &modified));
}

TEST_F(ResourceTree, AmongArchivesTheOneScannedLastWins)
{
   // The walk is sorted ignoring case: folder "x" (holding y.zip) comes
   // before "x.zip", so x.zip is scanned last.
   pythonZip(at("x/y.zip"), {{"a.rtxt", "from x/y.zip"}});
   // Both archives offer the same path ignoring case: folder x/y with a.rtxt, and folder X with
   // y/a.rtxt.
   pythonZip(at("X.zip"), {{"y/a.rtxt", "from X.zip"}});
   ASSERT_TRUE(rm()->addResPath(game.c_str()));
   EXPECT_EQ("from X.zip", textOf(rm()->load(at("x/y/a.rtxt").c_str())));
}

TEST_F(ResourceTree, LoadLockUnlockAndPurge)
{
   writeFile(at("one.rtxt"), "one");
   ASSERT_TRUE(rm()->addResPath(game.c_str()));
   const int aliveBefore = TextResource::alive();

   ResourceObject* first = rm()->load(at("one.rtxt").c_str());
   // A second load of a loaded entry adds a lock to it instead of creating a second instance, so
   // alive() rises by one in total.
   ResourceObject* second = rm()->load(at("one.rtxt").c_str());
   ASSERT_NE(nullptr, first);
   EXPECT_EQ(first, second);
   EXPECT_EQ(2, first->lockCount);
   rm()->purge();   // locked: nothing happens
   EXPECT_EQ(aliveBefore + 1, TextResource::alive());
   rm()->unlock(first);
   rm()->unlock(first);
   EXPECT_EQ(0, first->lockCount);
   rm()->unlock(first);   // not below 0
   EXPECT_EQ(0, first->lockCount);
   rm()->purge();
   EXPECT_EQ(aliveBefore, TextResource::alive());
   EXPECT_EQ(first, find("one.rtxt"));   // the entry stays
   EXPECT_EQ(nullptr, first->instance);

   // Handles: adopting, copying and clearing move the lock count.
   {
      // The handle takes over the lock that load() took, so the count is 1 here. The copy adds its
      // own, making 2, and leaving the scope releases the last.
      Resource<TextResource> handle = rm()->load(at("one.rtxt").c_str());
      ASSERT_TRUE(handle.isValid());
      EXPECT_EQ("one", handle->text);
      ResourceHandle copy = handle;
      EXPECT_EQ(2, first->lockCount);
      copy.clear();
      EXPECT_TRUE(copy.isNull());
      EXPECT_EQ(1, first->lockCount);
      EXPECT_STREQ(at("one.rtxt").c_str(), handle.getFilePath());
   }
   EXPECT_EQ(0, first->lockCount);

   // A CRC on request: the standard CRC-32 from 0xFFFFFFFF, not inverted.
   ResourceObject* withCrc = rm()->load(at("one.rtxt").c_str(), true);
   EXPECT_EQ(crc32Buffer("one", 3, InitialCrc32), withCrc->crc);
   rm()->unlock(withCrc);

   // In-memory resources.
   TextResource* memory = new TextResource;
   memory->text = "in memory";
   // The last argument decides whether the new entry starts locked. Unlocked, it goes with the
   // next purge, and the entry itself vanishes too, unlike a file's entry, which stays and can be
   // loaded again.
   ASSERT_TRUE(rm()->add(at("memory.rtxt").c_str(), memory, false));
   EXPECT_EQ("in memory", textOf(find("memory.rtxt")));
   TextResource* other = new TextResource;
   // The name is taken, so the add is refused and the instance still belongs to the caller, who
   // must delete it.
   EXPECT_FALSE(rm()->add(at("memory.rtxt").c_str(), other, true));
   delete other;
   rm()->purge();
   EXPECT_EQ(nullptr, find("memory.rtxt"));

   TextResource* kept = new TextResource;
   ASSERT_TRUE(rm()->add(at("kept.rtxt").c_str(), kept, true));
   rm()->purge();
   EXPECT_EQ(kept, find("kept.rtxt")->instance);
   // The one survivor is kept: purge dropped the file's text and the unlocked memory resource, and
   // the test deleted the refused one.
   EXPECT_EQ(aliveBefore + 1, TextResource::alive());
}

TEST_F(ResourceTree, BadFilesGiveMessagesAndNulls)
{
   ConsoleLog log;
   writeFile(at("x.unknown"), "no type");
   writeFile(at("README"), "no extension");
   // It starts with the signature of a zip local header but has no archive structure after it, so
   // the first bytes alone do not decide.
   writeFile(at("broken.zip"), "PK\x03\x04 this is not really an archive");
   // The third name enters one folder and climbs two, so it ends outside although it begins
   // inside. The fourth merely contains a dot and becomes fine/inside.rtxt. That makes three
   // refusals and one usable entry.
   pythonZip(at("evil.zip"), {{"../escape.rtxt", "up"},
                              {"/absolute.rtxt", "root"},
                              {"ok/../../escape2.rtxt", "up"},
                              {"fine/./inside.rtxt", "inside"}});
   ASSERT_TRUE(rm()->addResPath(game.c_str()));

   EXPECT_EQ(nullptr, rm()->load(at("x.unknown").c_str()));
   EXPECT_TRUE(log.saw("ResourceObject::construct: NULL resource create function for 'x.unknown'."));
   EXPECT_EQ(nullptr, rm()->load(at("README").c_str()));
   EXPECT_TRUE(log.saw("ResourceObject::construct: NULL resource create function for 'README'."));
   // A failed load must not leave a lock behind, or the entry could never be purged.
   EXPECT_EQ(0, find("README")->lockCount);
   EXPECT_EQ(nullptr, rm()->load(at("missing.rtxt").c_str()));

   // The broken archive is a plain file of the tree; the evil one keeps its
   // entries inside its own folder.
   EXPECT_EQ(1, log.countContaining("broken.zip is not a readable zip archive", Con::LevelWarning));
   EXPECT_NE(nullptr, find("broken.zip"));
   EXPECT_EQ(3, log.countContaining("which names a place outside the archive", Con::LevelWarning));
   EXPECT_EQ("inside", textOf(rm()->load(at("evil/fine/inside.rtxt").c_str())));
   // Goes through all entries rather than looking up the bad names alone, so an escaped entry
   // under some other path would be noticed as well.
   for (ResourceObject* e = rm()->getFirstEntry(); e; e = rm()->getNextEntry(e))
      EXPECT_EQ(0, std::strncmp(e->path, game.c_str(), game.size())) << e->path << "/" << e->name;
   EXPECT_EQ(nullptr, rm()->find((folder / "escape.rtxt").c_str()));
   EXPECT_EQ(nullptr, rm()->find("/absolute.rtxt"));
}

TEST_F(ResourceTree, EncryptedArchivesNeedThePassword)
{
   ConsoleLog log;
   writeFile(folder / "src/secret.rtxt", "classified");
   // Changing into the source folder first stores the entry as plain secret.rtxt, without the
   // folders above it.
   ASSERT_EQ(0, run("cd " + quoted(folder / "src") + " && zip -q -P hunter2 " + quoted(at("vault.zip")) + " secret.rtxt"));
   ASSERT_TRUE(rm()->addResPath(game.c_str()));

   EXPECT_EQ(nullptr, rm()->load(at("vault/secret.rtxt").c_str()));
   EXPECT_EQ(1, log.countContaining("is encrypted, but no zip password is set", Con::LevelError));
   // No new scan follows: the same entry loads once the password is set, so the failed attempt
   // must leave it usable.
   Zip::setPassword("hunter2");
   EXPECT_EQ("classified", textOf(rm()->load(at("vault/secret.rtxt").c_str())));
}

TEST_F(ResourceTree, MissingFileLog)
{
   rm()->setLogMissingFiles(true);
   // The repeated miss is logged once; two different names are missing in all.
   EXPECT_EQ(nullptr, rm()->find("nope/a.png"));
   EXPECT_EQ(nullptr, rm()->find("nope/a.png"));
   EXPECT_EQ(nullptr, rm()->find("nope/b.png"));
   Vector<char*> list;
   // Entries of the list are released with Platform::free, so the one put in by hand must come
   // from Platform::strdup.
   list.pushBack(Platform::strdup("nope/b.png"));
   ASSERT_TRUE(rm()->takeMissingFiles(list));
   // Missing files are added behind what the list already holds, and names already in it are
   // skipped: b.png is there, so only a.png is appended.
   ASSERT_EQ(2u, list.size());
   EXPECT_STREQ("nope/b.png", list[0]);
   EXPECT_STREQ("nope/a.png", list[1]);
   // Taking the names empties the log, so a second call has nothing to add and returns false.
   EXPECT_FALSE(rm()->takeMissingFiles(list));
   for (char* path : list)
      Platform::free(path);

   rm()->find("nope/c.png");
   // Switching the log off also discards the miss recorded just before.
   rm()->setLogMissingFiles(false);
   Vector<char*> none;
   EXPECT_FALSE(rm()->takeMissingFiles(none));
}

TEST_F(ResourceTree, WriteRuleJudgesTheNormalFormAndWholeFolderNames)
{
   const std::string prefs = getPrefsPath();
   const std::string other = folder / "other";
   struct Case
   {
      std::string path;
      bool writable;
   };
   // The comparison needs the path in normal form and a whole folder name: game +
   // "/deeper/../../a.txt" begins with game but ends outside it, and game + "x/a.txt" shares only
   // the leading characters.
   const Case cases[] = {
      {game + "/save.txt", true},
      {game + "/deeper/save.txt", true},
      {game + "/./deeper/../save.txt", true},
      {game + "/savefolder", false},          // no extension: not a file name
      {other + "/a.txt", false},
      {game + "/../a.txt", false},            // leaves the folder
      {game + "/deeper/../../a.txt", false},
      {game + "x/a.txt", false},              // a sibling whose name begins the same
      {game, false},
      {prefs + "/prefs.cs", true},
      {prefs + "/../prefs.cs", false},
      {prefs + "x/prefs.cs", false},
   };

   // An empty writable path lifts the restriction, so even the unrelated folder is accepted.
   rm()->setWriteablePath("");
   EXPECT_TRUE(rm()->isWritablePath((other + "/a.txt").c_str()));

   rm()->setWriteablePath(game.c_str());
   for (const Case& c : cases)
      EXPECT_EQ(c.writable, rm()->isWritablePath(c.path.c_str())) << c.path;

   // Semicolons separate several writable folders; game is second here, so the search has to go
   // beyond the first.
   rm()->setWriteablePath((folder / "first;" + game).c_str());
   EXPECT_TRUE(rm()->isWritablePath((game + "/x.txt").c_str()));
   EXPECT_FALSE(rm()->isWritablePath((other + "/x.txt").c_str()));

   // Writing: inside creates the folders and enters the file; outside
   // touches nothing.
   rm()->setWriteablePath(game.c_str());
   FileStream stream;
   ASSERT_TRUE(rm()->openForWrite(stream, (game + "/new/dir/out.txt").c_str(), FileStream::Write));
   ASSERT_TRUE(stream.write(5, "hello"));
   stream.close();
   EXPECT_EQ("hello", readFile(game + "/new/dir/out.txt"));
   // Found in another letter case without a scan, because openForWrite itself entered the new file
   // in the tree.
   EXPECT_NE(nullptr, rm()->find((game + "/NEW/dir/out.txt").c_str()));

   for (const std::string& path : {other + "/out.txt", game + "/../out.txt", game + "x/out.txt"})
   {
      EXPECT_FALSE(rm()->openForWrite(stream, path.c_str(), FileStream::Write)) << path;
   }
   // A refusal has to come before any folder is created, so neither the folders nor the file may
   // exist now. The path through game/.. would have put out.txt directly in folder.
   EXPECT_FALSE(fs::exists(other));
   EXPECT_FALSE(fs::exists(folder / "out.txt"));
   EXPECT_FALSE(fs::exists(game + "x"));

   // A request in another letter case lands in the existing folder.
   std::string upper = folder.path() + "/GAME/upper.txt";
   // The disk distinguishes GAME from Game, so the request has to be matched to the existing
   // folder before the file is opened.
   ASSERT_TRUE(rm()->openForWrite(stream, upper.c_str(), FileStream::Write));
   stream.close();
   EXPECT_TRUE(fs::exists(game + "/upper.txt"));

   // A folder that cannot be made (a file stands in its place) fails cleanly.
   writeFile(game + "/plain.txt", "a file");
   EXPECT_FALSE(rm()->openForWrite(stream, (game + "/plain.txt/inside.txt").c_str(), FileStream::Write));
   EXPECT_EQ("a file", readFile(game + "/plain.txt"));

   // An unwritable folder fails cleanly.
   fs::create_directories(game + "/locked");
   fs::permissions(game + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
   // Root ignores permission bits and could write here, so the check is limited to other users.
   if (::geteuid() != 0)
   {
      EXPECT_FALSE(rm()->openForWrite(stream, (game + "/locked/x.txt").c_str(), FileStream::Write));
   }
   fs::permissions(game + "/locked", fs::perms::owner_all);
}

TEST_F(ResourceTree, ModPaths)
{
   ConsoleLog log;
   writeFile(at("main.rtxt"), "main");
   writeFile(at("modA/a.rtxt"), "mod a");
   writeFile(at(".svn/hidden.rtxt"), "skipped");
   pythonZip(at("packs/modB.zip"), {{"b.rtxt", "mod b"}});
   // Mod names are looked up from the working folder, so it has to be the game folder before
   // setModPaths is called.
   ASSERT_TRUE(Platform::changeWorkingDirectory(game.c_str()));
   ASSERT_TRUE(rm()->addResPath(game.c_str()));
   EXPECT_EQ(nullptr, find(".svn/hidden.rtxt"));
   EXPECT_NE(nullptr, find("main.rtxt"));

   // No valid name: an error, and the tree stays whole (also after a purge).
   const U32 count = entryCount();
   // The first name does not exist; the second exists on disk but is a folder the scan skips, so
   // it does not count as a mod either.
   const char* invalid[] = {"nosuch", ".svn"};
   EXPECT_FALSE(rm()->setModPaths(2, invalid));
   EXPECT_EQ(2, log.countContaining("setModPaths: invalid mod path directory name", Con::LevelError));
   EXPECT_STREQ("", rm()->getModPaths());
   rm()->purge();
   EXPECT_EQ(count, entryCount());
   EXPECT_NE(nullptr, find("main.rtxt"));

   // One valid, one invalid: one error line; the tree keeps only the mod.
   log.clear();
   // The log was cleared first, since the two errors above would otherwise be counted here.
   const char* names[] = {"modA", "missing"};
   EXPECT_TRUE(rm()->setModPaths(2, names));
   EXPECT_EQ(1, log.countAtLevel(Con::LevelError));
   EXPECT_TRUE(log.saw("setModPaths: invalid mod path directory name: 'missing'"));
   EXPECT_STREQ("modA", rm()->getModPaths());
   // The lock from this load stays held, which is why the entry is still in the tree after the
   // next change of mods.
   EXPECT_EQ("mod a", textOf(rm()->load(at("modA/a.rtxt").c_str())));
   EXPECT_EQ(nullptr, find("main.rtxt"));

   // A mod given as an archive found anywhere below the working folder.
   const char* zipped[] = {"MODB"};
   EXPECT_TRUE(rm()->setModPaths(1, zipped));
   // The name is reported as it was given, not in the spelling of the archive on disk.
   EXPECT_STREQ("MODB", rm()->getModPaths());
   EXPECT_EQ("mod b", textOf(rm()->load(at("packs/modB/b.rtxt").c_str())));
   EXPECT_NE(nullptr, find("modA/a.rtxt"));   // it holds an instance, so it stays
}

TEST_F(ResourceTree, MatchingSizesAndCrc)
{
   writeFile(at("s/a.cs"), "a script");
   writeFile(at("s/b.cs"), "b script");
   writeFile(at("t/c.txt"), "text");
   pythonZip(at("z.zip"), {{"d.cs", "zipped script"}});
   ASSERT_TRUE(Platform::changeWorkingDirectory(game.c_str()));
   ASSERT_TRUE(rm()->addResPath(game.c_str()));

   std::vector<std::string> found;
   const char* path = nullptr;
   // The search is resumed by passing in the entry found last; null starts it. path is set anew
   // for each match and is relative to the working folder. The results are sorted because the test
   // does not depend on the order of the entries.
   for (ResourceObject* e = rm()->findMatch("*.cs", &path, nullptr); e; e = rm()->findMatch("*.cs", &path, e))
      found.push_back(path);
   std::sort(found.begin(), found.end());
   EXPECT_EQ((std::vector<std::string>{"s/a.cs", "s/b.cs", "z/d.cs"}), found);

   found.clear();
   // A tab separates the alternatives: t/c.txt matches the first pattern and s/b.cs the second,
   // ignoring case.
   for (ResourceObject* e = rm()->findMatchAny("t/*\t*/B.CS", &path, nullptr); e;
        e = rm()->findMatchAny("t/*\t*/B.CS", &path, e))
      found.push_back(path);
   std::sort(found.begin(), found.end());
   EXPECT_EQ((std::vector<std::string>{"s/b.cs", "t/c.txt"}), found);
   EXPECT_EQ(nullptr, rm()->findMatch("*.nothing", &path, nullptr));

   WildcardMatch match((game + "/s/*").c_str(), 10);
   // This pattern names the full path, unlike those given to findMatch above, and matches the two
   // scripts in s.
   EXPECT_EQ(2, rm()->findMatches(&match));

   EXPECT_EQ(8u, rm()->getSize("s/a.cs"));
   // An unknown name gives 0, so the size alone cannot tell a missing file from an empty one.
   EXPECT_EQ(0u, rm()->getSize("s/none.cs"));
   // The folder of an archived entry is the archive's path without its extension.
   EXPECT_STREQ((game + "/z").c_str(), rm()->getDirectoryOf("z/d.cs"));

   U32 crc = 0;
   ASSERT_TRUE(rm()->computeCrc("s/a.cs", crc));
   EXPECT_EQ(crc32Buffer("a script", 8, InitialCrc32), crc);
   // The third argument is the initial value; left out, as in the call above, it equals
   // InitialCrc32.
   ASSERT_TRUE(rm()->computeCrc("z/d.cs", crc, 0));
   EXPECT_EQ(crc32Buffer("zipped script", 13, 0), crc);
   EXPECT_FALSE(rm()->computeCrc("s/none.cs", crc));
   TextResource* memory = new TextResource;
   ASSERT_TRUE(rm()->add("s/memory.rtxt", memory, true));
   EXPECT_FALSE(rm()->computeCrc("s/memory.rtxt", crc));   // locked and not a file
}

TEST_F(ResourceTree, ScriptFunctionsAndPreferences)
{
   ConsoleLog log;
   writeFile(at("keep/a.rtxt"), "kept");
   writeFile(at("skipme/b.rtxt"), "skipped");
   writeFile(at("modA/x.rtxt"), "mod");
   ASSERT_TRUE(Platform::changeWorkingDirectory(game.c_str()));

   // The exclusions have to be set before addResPath, because they are applied while the folders
   // are walked.
   Con::evaluate("$Pref::ResourceManager::excludedDirectories = \"skipme;.svn\";");
   EXPECT_STREQ("skipme;.svn", rm()->getExcludedDirectories());
   Con::evaluate(("addResPath(\"" + game + "\");").c_str());
   EXPECT_NE(nullptr, find("keep/a.rtxt"));
   EXPECT_EQ(nullptr, find("skipme/b.rtxt"));

   // The pattern is relative to the working folder, whereas addResPath was given the full path.
   Con::evaluate("removeResPath(\"keep/*\");");
   EXPECT_EQ(nullptr, find("keep/a.rtxt"));

   // The list is split at semicolons. Neither the empty name between them nor the unknown one
   // appears in the returned paths.
   Con::evaluate("setModPaths(\"modA;;nosuch\"); $mods = getModPaths(); $vfs = isUsingVFS();");
   EXPECT_STREQ("modA", Con::getVariable("$mods"));
   EXPECT_STREQ("0", Con::getVariable("$vfs"));
   EXPECT_TRUE(log.saw("setModPaths: invalid mod path directory name: 'nosuch'"));
   EXPECT_NE(nullptr, find("modA/x.rtxt"));

   // Assigning the script variable takes effect at once in the archive class, with no further
   // call.
   Con::evaluate("$Pref::Zip::Verbose = true;");
   EXPECT_TRUE(Zip::ZipArchive::isVerbose());
   Con::evaluate("$Pref::Zip::Verbose = false;");
   EXPECT_FALSE(Zip::ZipArchive::isVerbose());
}

TEST_F(ResourceTree, FilesOthersMakeAfterTheWalkAreFoundByTheirOwnName)
{
   const std::string data = folder / "xdg";
   const char* oldData = std::getenv("XDG_DATA_HOME");
   // Copied because setenv may invalidate the pointer from getenv; afterwards oldData only tells
   // whether the variable was set.
   const std::string keptData = oldData ? oldData : "";
   ::setenv("XDG_DATA_HOME", data.c_str(), 1);
   writeFile(at("main.rtxt"), "main");
   ASSERT_TRUE(Platform::changeWorkingDirectory(game.c_str()));
   ASSERT_TRUE(rm()->addResPath(game.c_str()));
   // Asked for after the variable was changed, so that the preferences land in the temporary
   // folder and not in the user's own.
   const std::string prefs = getPrefsPath();

   // Written by another program once the tree was walked.
   writeFile(at("Levels/Late.rtxt"), "late");
   writeFile(prefs + "/saved.rtxt", "saved");
   writeFile(at(".svn/late.rtxt"), "skipped");
   writeFile(folder / "outside/late.rtxt", "outside");
   // No scan has run since the file was written: a lookup that misses in the tree goes on to the
   // disk, ignoring case, with full and relative paths alike.
   EXPECT_EQ("late", textOf(rm()->load(at("levels/LATE.rtxt").c_str())));
   EXPECT_EQ("late", textOf(rm()->load("Levels/Late.rtxt")));
   EXPECT_EQ("saved", textOf(rm()->load((prefs + "/SAVED.rtxt").c_str())));
   // The late lookup keeps the limits of the walk: skipped folders stay skipped, and places
   // outside the game and preferences folders are not searched.
   EXPECT_EQ(nullptr, find(".svn/late.rtxt"));
   EXPECT_EQ(nullptr, rm()->find((folder / "outside/late.rtxt").c_str()));
   EXPECT_EQ(nullptr, find("Levels"));     // a folder is no file
   EXPECT_EQ(nullptr, find("levels/none.rtxt"));

   // What removeResPath took stays out, also when it is still on the disk.
   writeFile(at("Levels/gone.rtxt"), "gone");
   // The file was never entered in the tree, so the removed pattern itself has to be remembered to
   // keep the late lookup from finding it.
   rm()->removePath("levels/*");
   EXPECT_EQ(nullptr, find("Levels/gone.rtxt"));
   // A mod restricts late files to its folder.
   writeFile(at("modA/a.rtxt"), "mod a");
   const char* mods[] = {"modA"};
   ASSERT_TRUE(rm()->setModPaths(1, mods));
   // Both files are written after the mod was set, so neither can come from the scan; only the one
   // inside modA may be found.
   writeFile(at("modA/b.rtxt"), "mod b");
   writeFile(at("other.rtxt"), "other");
   EXPECT_EQ("mod b", textOf(rm()->load(at("modA/b.rtxt").c_str())));
   EXPECT_EQ(nullptr, find("other.rtxt"));
   // A variable that was not set before is removed again, since an empty value is not the same as
   // none.
   if (oldData)
      ::setenv("XDG_DATA_HOME", keptData.c_str(), 1);
   else
      ::unsetenv("XDG_DATA_HOME");
}
