// scriptFileObjectsTest.cpp -- FileObject, StreamObject, FileStreamObject and ZipObject driven from scripts over a real game folder.
#include "core/resourceTestSupport.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

// A script name starting with "~/" resolves inside the game folder here, so "~/notes.txt" and
// "game/notes.txt" name the same file. The write goes to the preferences folder under that same
// relative path, and a later read prefers that copy over the one in the game folder.
TEST(FileObject, WritesLandInThePreferencesFolderAndReadBackFromThere)
{
   GameFolder game;
   game.write("game/notes.txt", "game copy\n");
   EXPECT_EQ(runGameScript("%f = new FileObject(); %ok = %f.openForWrite(\"~/notes.txt\"); %f.writeLine(\"prefs copy\");"
                           "%f.close(); %f.delete(); return %ok;"),
             "1");
   // writeLine ends each line with CR LF whatever the platform, which is why the expected bytes
   // hold "\r\n" while the file made by the test holds a plain "\n".
   EXPECT_EQ(GameFolder::readAbsolute(game.prefsFolder() + "/game/notes.txt"), "prefs copy\r\n");
   EXPECT_EQ(game.read("game/notes.txt"), "game copy\n");
   EXPECT_EQ(runGameScript("%f = new FileObject(); %f.openForRead(\"~/notes.txt\"); %l = %f.readLine(); %f.delete(); return %l;"),
             "prefs copy");

   // Appending continues the preferences copy.
   runGameScript("%f = new FileObject(); %f.openForAppend(\"game/notes.txt\"); %f.writeLine(\"more\"); %f.delete();");
   // The appending script deletes the object without calling close, so these bytes also show that
   // deleting a FileObject finishes its file.
   EXPECT_EQ(GameFolder::readAbsolute(game.prefsFolder() + "/game/notes.txt"), "prefs copy\r\nmore\r\n");

   // Names that climb out have no place there.
   EXPECT_EQ(runGameScript("%f = new FileObject(); %ok = %f.openForWrite(\"../up.txt\"); %f.delete(); return %ok;"), "0");
   EXPECT_TRUE(game.saw("getPrefsPath - Filename (../up.txt) cannot be relative."));
}

TEST(FileObject, ReadsEveryLineEndingAndPeeks)
{
   GameFolder game;
   // One file mixes CR LF, a lone LF, a lone CR and a last line with no ending at all.
   game.write("game/lines.txt", "crlf\r\nlf\ncr\rlast");
   std::string lines = runGameScript("%f = new FileObject(); %f.openForRead(\"~/lines.txt\"); %out = %f.peekLine() @ \"|\";"
                                     "while (!%f.isEOF()) %out = %out @ %f.readLine() @ \"|\";"
                                     "%out = %out @ %f.isEOF() @ \"[\" @ %f.readLine() @ \"]\"; %f.delete(); return %out;");
   // "crlf" comes twice because peekLine returns the line without moving on, so the loop's first
   // readLine returns it again. After "last", isEOF gives 1 and a further readLine gives an empty
   // string, hence "1[]".
   EXPECT_EQ(lines, "crlf|crlf|lf|cr|last|1[]");

   // A newline at the very end closes the last line and starts no empty third one: isEOF is
   // already 1 after two reads. The upper-case name also shows that the lookup ignores case.
   game.write("game/endsInNewline.txt", "one\ntwo\n");
   EXPECT_EQ(runGameScript("%f = new FileObject(); %f.openForRead(\"GAME/ENDSINNEWLINE.TXT\"); %a = %f.readLine(); %b = %f.readLine();"
                           "%e = %f.isEOF(); %f.delete(); return %a @ %b @ %e;"),
             "onetwo1");

   // Drops the console lines recorded so far, so that the check for an empty log below concerns
   // only the missing file. That open returns 0 without printing anything, and isEOF is 1, so a
   // script that loops until the end does not spin after a failed open.
   game.clear();
   EXPECT_EQ(runGameScript("%f = new FileObject(); %ok = %f.openForRead(\"~/missing.txt\"); %e = %f.isEOF(); %f.delete(); return %ok @ %e;"),
             "01");
   EXPECT_TRUE(GameFolder::lines().empty());
}

TEST(FileObject, WriteObjectPutsAnEmptyLineOrThePrefixFirst)
{
   GameFolder game;
   // Three calls in a row cover the three outcomes: no prefix writes an empty line before the
   // object, a given prefix takes the place of that empty line, and a name that matches no object
   // only prints an error.
   runGameScript("%o = new ScriptObject(Saved) { answer = 42; }; %f = new FileObject(); %f.openForWrite(\"game/objects.cs\");"
                 "%f.writeObject(%o); %f.writeObject(%o, \"// again\\r\\n\"); %f.writeObject(NoSuchObject); %f.delete(); %o.delete();");
   std::string text = GameFolder::readAbsolute(game.prefsFolder() + "/game/objects.cs");
   // rfind with start position 0 can match only at index 0, so this is a "starts with" test.
   EXPECT_EQ(text.rfind("\r\nnew ScriptObject(Saved) {", 0), 0u) << text;
   EXPECT_NE(text.find("answer = \"42\";"), std::string::npos) << text;
   EXPECT_NE(text.find("// again\r\nnew ScriptObject(Saved) {"), std::string::npos) << text;
   EXPECT_TRUE(game.saw("FileObject::writeObject - Invalid Object!"));
}

TEST(FileStreamObject, ModesTypedValuesAndTheWritePaths)
{
   GameFolder game;
   game.write("game/readme.txt", "");
   // The file has 37 bytes: "line one" with CR LF takes 10, "short" with its length byte 6, "cut"
   // with its length byte 4, and the long string a 4-byte length plus 13 characters. The long
   // string therefore starts at 10 + 6 + 4 = 20.
   EXPECT_EQ(runGameScript("%s = new FileStreamObject(); %ok = %s.open(\"~/data.bin\", \"Write\");"
                           "%s.writeLine(\"line one\"); %s.writeString(\"short\"); %s.writeString(\"cut to three\", 3);"
                           "%s.writeLongString(100, \"a longer text\"); %s.close(); %s.delete(); return %ok;"),
             "1");
   // The number given to readLongString is the most the script accepts. With 5, the stored 13
   // characters are too many: the result is empty and the status becomes IOError. Setting the
   // position back to 20 makes the stream usable again. A limit of -1 yields an empty string, and
   // a huge limit returns just the stored text. The closing "037" is isEOF 0 followed by the size
   // 37. Mode names, like file names, match in either case.
   EXPECT_EQ(runGameScript("%s = new FileStreamObject(); %s.open(\"~/DATA.BIN\", \"READ\"); %out = %s.getStatus() @ \"|\" @ %s.readLine();"
                           "%out = %out @ \"|\" @ %s.readString() @ \"|\" @ %s.readSTString() @ \"|\" @ %s.getPosition();"
                           "%p = %s.getPosition(); %out = %out @ \"|\" @ %s.readLongString(5) @ \"|\" @ %s.getStatus();"
                           "%s.setPosition(%p); %out = %out @ \"|\" @ %s.readLongString(-1) @ \"|\" @ %s.readLongString(2000000000);"
                           "%out = %out @ \"|\" @ %s.isEOF() @ %s.getStreamSize(); %s.delete(); return %out;"),
             "Ok|line one|short|cut|20||IOError||a longer text|037");

   // "append" is not accepted as a short form of WriteAppend; an unknown mode fails the open and
   // lists the valid ones.
   EXPECT_EQ(runGameScript("%s = new FileStreamObject(); %ok = %s.open(\"~/data.bin\", \"append\"); %s.delete(); return %ok;"), "0");
   EXPECT_TRUE(game.saw("FileStreamObject::open - Mode must be one of Read, Write, ReadWrite or WriteAppend."));
   // Writing outside the folders the game may change is refused; reading is not.
   std::string outside = "/proc/self/ombrastel-test.txt";
   EXPECT_EQ(runGameScript("%s = new FileStreamObject(); %ok = %s.open(\"" + outside + "\", \"write\"); %s.delete(); return %ok;"), "0");
   EXPECT_EQ(runGameScript("%s = new FileStreamObject(); %ok = %s.open(\"/proc/self/status\", \"read\"); %s.delete(); return %ok;"), "1");
}

TEST(StreamObject, ScriptsCannotCreateOneAndNoStreamMeansEmptyResults)
{
   GameFolder game;
   EXPECT_EQ(runGameScript("return isObject(new StreamObject());"), "0");
   EXPECT_TRUE(game.saw("StreamObject::onAdd - StreamObject can not be instantiated from script."));
   // A FileStreamObject that was never opened has no stream behind it. Status and line are empty,
   // then come isEOF 1, position 0, a refused setPosition 0, an empty long string and a failed
   // copyFrom 0, which join up to "||1000".
   EXPECT_EQ(runGameScript("%s = new FileStreamObject(); %out = %s.getStatus() @ \"|\" @ %s.readLine() @ \"|\" @ %s.isEOF() @ %s.getPosition()"
                           "@ %s.setPosition(3) @ %s.readLongString(4) @ %s.copyFrom(%s); %s.delete(); return %out;"),
             "||1000");
}

TEST(ZipObject, ReadsEntriesAndReportsThem)
{
   GameFolder game;
   game.write("game/readme.txt", "");
   ASSERT_EQ(resourceTest::python("import zipfile\n"
                                  "with zipfile.ZipFile('" + game.path("game/pack.zip") + "', 'w') as z:\n"
                                  "  z.writestr('a.txt', '0123456789')\n"
                                  "  z.writestr('dir/b.txt', 'line b\\nsecond\\n', zipfile.ZIP_DEFLATED)\n"),
             0);
   // Python put the archive on disk without going through the resource manager, so the folder is
   // scanned again before a script opens it.
   game.rescan();
   std::string entries = runGameScript("%z = new ZipObject(); %z.openArchive(\"~/pack.zip\"); %out = %z.getFileEntryCount();"
                                       "for (%i = 0; %i < %z.getFileEntryCount(); %i++) %out = %out @ \"|\" @ %z.getFileEntry(%i);"
                                       "%out = %out @ \"|[\" @ %z.getFileEntry(7) @ \"][\" @ %z.getFileEntry(-1) @ \"]\";"
                                       "%out = %out @ %z.deleteFile(\"a.txt\"); %z.delete(); return %out;");
   // The expected checksums come from Python's zlib rather than from the engine, printed as two
   // 8-digit hex numbers, so the second starts at index 9.
   std::string crcs = resourceTest::output(
      std::string(pythonInterpreter()) + " -c \"import zlib;print('%08x %08x' % (zlib.crc32(b'0123456789'), zlib.crc32(b'line b\\nsecond\\n')))\"");
   // An entry's tab-separated fields are name, full size, compressed size, method and CRC. "a.txt"
   // is stored (method 0, 10 and 10 bytes); "dir/b.txt" is deflated (method 8) and grows from 14
   // to 16 bytes. Indexes 7 and -1 give empty strings, and deleteFile returns 0 on an archive
   // opened for reading.
   EXPECT_EQ(entries, "2|a.txt\t10\t10\t0\t" + crcs.substr(0, 8) + "|dir/b.txt\t14\t16\t8\t" + crcs.substr(9, 8) + "|[][]0");

   // An unknown mode still opens the archive for reading, unlike FileStreamObject::open. After
   // closeFile the stream object stays alive with an empty status and is handed out again by the
   // next open, so %again equals %s.
   std::string read = runGameScript("%z = new ZipObject(); %z.openArchive(\"~/pack.zip\", \"nonsense\"); %s = %z.openFileForRead(\"dir/b.txt\");"
                                    "%out = %s.readLine() @ \"|\" @ %s.readLine(); %z.closeFile(%s); %out = %out @ \"|\" @ %s.getStatus();"
                                    "%again = %z.openFileForRead(\"a.txt\"); %out = %out @ \"|\" @ (%again == %s) @ %z.openFileForRead(\"none\");"
                                    "%z.closeFile(%z); %again.delete(); %z.closeArchive(); %out = %out @ isObject(%s) @ %z.getFileEntryCount(); %z.delete();"
                                    "return %out;");
   // The final "1000" reads: same object reused, no entry called "none", %s gone because %again
   // was deleted, and no entries after closeArchive.
   EXPECT_EQ(read, "line b|second||1000");
   EXPECT_TRUE(game.saw("ZipObject::closeFile - Invalid stream specified"));
}

TEST(ZipObject, WritesArchivesOnlyWhereTheGameMayWrite)
{
   GameFolder game;
   game.write("game/source.txt", "from a file");
   // The archive is filled in two ways, through a stream that closeFile must finish and by copying
   // a file with addFile. "11" is the result of openArchive followed by that of addFile.
   EXPECT_EQ(runGameScript("%z = new ZipObject(); %ok = %z.openArchive(\"~/made.zip\", \"Write\"); %s = %z.openFileForWrite(\"new.txt\");"
                           "%s.writeLine(\"written\"); %z.closeFile(%s); %ok = %ok @ %z.addFile(\"game/source.txt\", \"copy.txt\");"
                           "%z.closeArchive(); %z.delete(); return %ok;"),
             "11");
   // Unlike FileObject's writes, the archive lands in the game folder itself and not in the
   // preferences folder.
   ASSERT_TRUE(game.exists("game/made.zip"));
   game.rescan();
   EXPECT_EQ(runGameScript("%z = new ZipObject(); %z.openArchive(\"~/made.zip\"); %ok = %z.extractFile(\"copy.txt\", \"game/out/copy.txt\");"
                           "%z.delete(); return %ok;"),
             "1");
   EXPECT_EQ(game.read("game/out/copy.txt"), "from a file");
   // The unzip tool reads the entry back, so a mistake shared by the engine's own writer and
   // reader would still show.
   EXPECT_EQ(resourceTest::output("unzip -p " + game.path("game/made.zip") + " new.txt"), "written\r\n");

   EXPECT_EQ(runGameScript("%z = new ZipObject(); %ok = %z.openArchive(\"/proc/self/made.zip\", \"write\"); %z.delete(); return %ok;"), "0");
}

// A failed read must also set the end of the stream, or a script looping on isEOF would never
// finish. The bad entry fails at its first byte: 0xff selects block type 3, which deflate
// reserves.
TEST(StreamObject, AReadErrorEndsAReadingLoopWithOneMessage)
{
   GameFolder game;
   game.write("game/readme.txt", "");
   // A deflated entry of 180 bytes whose 4 bytes of data are no deflate data.
   ASSERT_EQ(resourceTest::python("import struct\n"
                                  "name = b'bad.txt'\n"
                                  "local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 8, 0, 0, 0, 4, 180, len(name), 0) + name\n"
                                  "local += b'\\xff\\xff\\xff\\xff'\n"
                                  "central = struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 8, 0, 0, 0, 4, 180,"
                                  " len(name), 0, 0, 0, 0, 0, 0) + name\n"
                                  "end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 1, 1, len(central), len(local), 0)\n"
                                  "open('" + game.path("game/bad.zip") + "', 'wb').write(local + central + end)\n"),
             0);
   game.rescan();
   // A loop that never ended would stop at 100 reads.
   const std::string loop = "%n = 0; while (!%s.isEOF() && %n < 100) { %s.readLine(); %n++; }"
                            "%out = %n @ %s.isEOF() @ %s.isEOS() @ %s.getStatus();";
   std::string zip = runGameScript("%z = new ZipObject(); %z.openArchive(\"~/bad.zip\"); %s = %z.openFileForRead(\"bad.txt\");" +
                                   loop + "%z.delete(); return %out;");
   // One read, isEOF 1, isEOS 1, then the status: the error stays visible although the stream
   // reports its end.
   EXPECT_EQ(zip, "111IOError");
   std::string zipMessage = "StreamObject - reading game/bad.zip, entry bad.txt failed (IOError); it ends here.";
   // Reading from the start of /proc/self/mem fails: the address is not mapped.
   std::string file = runGameScript("%s = new FileStreamObject(); %s.open(\"/proc/self/mem\", \"read\");" + loop +
                                    "%s.delete(); return %out;");
   EXPECT_EQ(file, "111IOError");
   std::string fileMessage = "StreamObject - reading /proc/self/mem failed (IOError); it ends here.";
   // Whole lines are compared and counted, so a message repeated by the later isEOF, isEOS or
   // getStatus calls would fail the test.
   EXPECT_EQ(std::count(GameFolder::lines().begin(), GameFolder::lines().end(), zipMessage), 1);
   EXPECT_EQ(std::count(GameFolder::lines().begin(), GameFolder::lines().end(), fileMessage), 1);

   // A FileObject reads the whole file as it opens: a read error fails the
   // open, and there is nothing to loop over.
   EXPECT_EQ(runGameScript("%f = new FileObject(); %ok = %f.openForRead(\"~/bad/bad.txt\"); %e = %f.isEOF(); %f.delete();"
                           "return %ok @ %e;"),
             "01");
   // Entries of game/bad.zip can be opened as files below game/bad, which is how a FileObject
   // reaches the broken entry without a ZipObject.
   EXPECT_TRUE(game.saw("FileObject::openForRead - reading game/bad/bad.txt failed."));
}

TEST(FileObject, ArchiveEntriesThatClaimMoreThanTheirDataHoldsAreRefused)
{
   GameFolder game;
   const std::string text = resourceTest::sampleText(40, "entry");
   // Looks for part of a line, because some expected messages below stop before the line's end.
   const auto sawPart = [](const std::string& part) {
      return std::any_of(GameFolder::lines().begin(), GameFolder::lines().end(),
                         [&](const std::string& line) { return line.find(part) != std::string::npos; });
   };
   struct Case
   {
      const char* what;
      // These are wider than the 32-bit zip fields, so 0xFFFFFFFF stays a positive claim and -1 is
      // free to mean "leave the field as made".
      long long uncompressed, compressed;
      const char* message;
   };
   // In "both" the two sizes are false, and the message about the compressed size is the one
   // expected. "twice" gets past these size checks and fails only while its data is read, so its
   // message comes from FileObject.
   const Case cases[] = {
      // The whole 4 GiB range: a buffer of size + 1 bytes would wrap to one byte.
      { "wrap", 0xFFFFFFFFll, -1, "game/wrap.zip: File inner.txt claims 4294967295 bytes, more than its " },
      { "half", 0x7FFFFFFFll, -1, "game/half.zip: File inner.txt claims 2147483647 bytes, more than its " },
      { "both", 0xFFFFFFFFll, 0xFFFFFFFFll,
        "game/both.zip: File inner.txt claims 4294967295 compressed bytes, more than the archive holds." },
      // Believable, but the data ends long before: nothing half-read is kept.
      { "twice", 2 * (long long)text.size(), -1, "FileObject::openForRead - reading game/twice/inner.txt failed." },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      // Forgets the lines of the previous case, so that each message must come from its own
      // archive.
      game.clear();
      const std::string archive = std::string("game/") + c.what + ".zip";
      ASSERT_EQ(resourceTest::zipWithClaimedSizes(game.path(archive), "inner.txt", text, c.uncompressed, c.compressed), 0);
      game.rescan();
      // Each refusal looks the same to the script: the open returns 0, isEOF is 1 and readLine
      // gives nothing, not even the part that could be unpacked.
      EXPECT_EQ(runGameScript(std::string("%f = new FileObject(); %ok = %f.openForRead(\"~/") + c.what + "/inner.txt\");"
                              "%out = %ok @ %f.isEOF() @ \"[\" @ %f.readLine() @ \"]\"; %f.delete(); return %out;"),
                "01[]");
      EXPECT_TRUE(sawPart(c.message));
   }

   // An archive with honest sizes reads whole.
   ASSERT_EQ(resourceTest::zipWithClaimedSizes(game.path("game/pack.zip"), "inner.txt", text, -1), 0);
   game.rescan();
   EXPECT_EQ(runGameScript("%f = new FileObject(); %f.openForRead(\"~/pack/inner.txt\"); %n = 0;"
                           "while (!%f.isEOF()) { %l = %f.readLine(); %n++; } %f.delete(); return %n @ \"|\" @ %l;"),
             "40|entry line 39 of the sample text, with some words to compress.");
}
