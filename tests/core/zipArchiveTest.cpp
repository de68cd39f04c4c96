// zipArchiveTest.cpp -- zip archives against Info-ZIP and python zipfile: reading, writing, rewriting, encryption, bad input.
#include "core/fileStream.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipCryptStream.h"
#include "resourceTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace resourceTest;

namespace
{
   /// Verbose zip messages and a known password for one test; both reset after.
   struct ZipSettings
   {
      // Both setters are static, so the password and the verbose flag hold for whatever archive
      // runs while this object lives. The tests declare it ahead of their archives: it is then
      // destroyed after them, and the password is still in place while they read, write and close.
      explicit ZipSettings(const char* password = "")
      {
         Zip::ZipArchive::setVerbose(true);
         Zip::setPassword(password);
      }
      ~ZipSettings()
      {
         Zip::ZipArchive::setVerbose(false);
         Zip::setPassword("");
      }
   };

   // Gives the whole entry as a string. A missing entry comes back as "<missing>" so that a
   // comparison with an empty entry cannot pass by accident; `ok`, when given, tells a refused
   // open or a failed read from a good one. The stream belongs to the archive, so it goes back
   // through closeFile and is not deleted here.
   std::string readEntry(Zip::ZipArchive& archive, const char* name, bool* ok = nullptr)
   {
      Stream* stream = archive.openFile(name, Zip::ZipArchive::Read);
      if (!stream)
      {
         if (ok)
            *ok = false;
         return "<missing>";
      }
      std::string bytes = readAll(stream, ok);
      archive.closeFile(stream);
      return bytes;
   }

   // Creates one entry and tells whether both the write and the close worked. Empty bytes skip the
   // write call, yet opening and closing alone must still leave an entry of size 0.
   bool writeEntry(Zip::ZipArchive& archive, const char* name, const std::string& bytes, bool encrypt = false)
   {
      Stream* stream = archive.openFile(name, Zip::ZipArchive::Write, encrypt);
      if (!stream)
         return false;
      const bool wrote = bytes.empty() || stream->write(U32(bytes.size()), bytes.data());
      // closeFile stands first in the condition so that it runs even when the write failed; the
      // other way round, the short circuit would leave the entry open.
      return archive.closeFile(stream) && wrote;
   }

   U16 getU16(const std::string& bytes, size_t at)
   {
      // The U8 casts keep a signed char from spreading its sign bit: the bytes 14 C9 must give
      // 0xC914, and a negative second byte would spoil the result. Nothing checks the range, so
      // `at + 1` has to lie inside the string.
      return U16(U8(bytes[at]) | (U8(bytes[at + 1]) << 8));
   }
   U32 getU32(const std::string& bytes, size_t at)
   {
      // Low half first: the bytes 50 4B 01 02 give 0x4B50 and 0x0201, together 0x02014B50, the
      // signature centralRecordOf looks for. The upper half is widened to U32 before the shift,
      // since a U16 would be promoted to int and could overflow it.
      return U32(getU16(bytes, at)) | (U32(getU16(bytes, at + 2)) << 16);
   }
   // Overwrites in place and never changes the length, so offsets worked out on the undamaged
   // archive stay valid in a patched copy.
   void putU16(std::string& bytes, size_t at, U16 value)
   {
      bytes[at] = char(value & 0xFF);
      bytes[at + 1] = char(value >> 8);
   }
   void putU32(std::string& bytes, size_t at, U32 value)
   {
      putU16(bytes, at, U16(value));
      putU16(bytes, at + 2, U16(value >> 16));
   }

   // Searches from the back because the end record closes the archive, while the same four bytes
   // could also turn up earlier inside entry data. The result is npos when there is none, and
   // callers add field offsets to it unchecked, so pass only a complete archive.
   size_t endRecordOffset(const std::string& bytes)
   {
      return bytes.rfind(std::string("PK\x05\x06", 4));
   }

   /// Offset of the central record of name.
   size_t centralRecordOf(const std::string& bytes, const std::string& name)
   {
      // Offset 16 of the end record holds where the central directory starts. From there the walk
      // goes record by record and stops at the first place without the central signature, which
      // after the last record is normally the end record.
      size_t at = getU32(bytes, endRecordOffset(bytes) + 16);
      while (at + 46 <= bytes.size() && getU32(bytes, at) == 0x02014b50)
      {
         // Lengths of the name, the extra field and the record's comment, the three variable parts
         // behind the 46 fixed bytes. The comparison below covers all n name bytes, so "sub" does
         // not match the record "sub/".
         const U16 n = getU16(bytes, at + 28), m = getU16(bytes, at + 30), k = getU16(bytes, at + 32);
         if (bytes.compare(at + 46, n, name) == 0)
            return at;
         // A record with a 10-byte name, 24 bytes of extra field and no comment takes 46 + 10 + 24
         // = 80 bytes; leaving out any of the three lengths would land the walk in the middle of a
         // record.
         at += 46 + n + m + k;
      }
      return std::string::npos;
   }

   /// An Info-ZIP archive: a deflated text, a directory record, an empty
   /// file, a stored binary, extra fields (zip's defaults) and a comment.
   struct InfoZipFixture
   {
      // Must stay the first member: `archive` is initialised from it, and members are set up in
      // the order they are declared. It is also destroyed last.
      TempFolder folder;
      std::string archive = folder / "infozip.zip";
      std::string readme = sampleText(200, "readme");
      std::string data = noiseBytes(5000, 7);

      // The checks are EXPECT because gtest's ASSERT macros return from the function, which a
      // constructor does not allow. A failed zip command is therefore reported, but the test goes
      // on with whatever archive there is.
      InfoZipFixture()
      {
         writeFile(folder / "src/readme.txt", readme);
         writeFile(folder / "src/sub/data.bin", data);
         writeFile(folder / "src/sub/empty.txt", "");
         const std::string cd = "cd " + quoted(folder / "src") + " && ";
         // Without -r, naming `sub` adds just its directory record. The next command appends
         // data.bin with -0, which stores it unpacked, so the order is readme.txt, sub/,
         // sub/empty.txt, sub/data.bin. A later test compares a listing with this order, so
         // swapping the commands would break it.
         EXPECT_EQ(0, run(cd + "zip -q -9 ../infozip.zip readme.txt sub sub/empty.txt"));
         EXPECT_EQ(0, run(cd + "zip -q -0 ../infozip.zip sub/data.bin"));
         EXPECT_EQ(0, run(cd + "echo 'an archive comment' | zip -q -z ../infozip.zip"));
      }
   };
}

TEST(ZipArchiveRead, InfoZipArchiveWithExtrasDirectoriesAndComment)
{
   InfoZipFixture fixture;
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(fixture.archive.c_str(), Zip::ZipArchive::Read));

   // The directory record is a node of the tree, not an entry.
   EXPECT_EQ(3u, archive.getFileEntryCount());
   ASSERT_NE(nullptr, archive.findEntry("sub"));
   EXPECT_TRUE(archive.findEntry("sub")->mIsDirectory);
   EXPECT_EQ(nullptr, archive.findFileInfo("sub"));
   EXPECT_EQ(nullptr, archive.findFileInfo("SUB/data.bin"));   // names inside an archive keep their case

   // The backslash is deliberate: the lookup has to find the entry the archive holds as
   // sub/data.bin.
   const Zip::CentralDir* stored = archive.findFileInfo("sub\\data.bin");
   const Zip::CentralDir* deflated = archive.findFileInfo("readme.txt");
   ASSERT_NE(nullptr, stored);
   ASSERT_NE(nullptr, deflated);
   EXPECT_EQ(Zip::MethodStored, stored->mCompressMethod);
   EXPECT_EQ(Zip::MethodDeflated, deflated->mCompressMethod);
   EXPECT_LT(deflated->mCompressedSize, deflated->mUncompressedSize);

   bool ok = false;
   EXPECT_EQ(fixture.readme, readEntry(archive, "readme.txt", &ok));
   EXPECT_TRUE(ok);
   EXPECT_EQ(fixture.data, readEntry(archive, "sub/data.bin", &ok));
   EXPECT_TRUE(ok);
   EXPECT_EQ("", readEntry(archive, "sub/empty.txt", &ok));
   EXPECT_TRUE(ok);
   EXPECT_EQ(nullptr, archive.openFile("nothing.txt"));
   // Looks for the text within the comment instead of comparing the whole, so a line ending taken
   // over from echo does not matter.
   EXPECT_NE(nullptr, std::strstr(archive.getEndOfCentralDir().getComment(), "an archive comment"));
}

TEST(ZipArchiveRead, PythonArchiveWithLongCommentAndRandomAccess)
{
   TempFolder folder;
   const std::string path = folder / "py.zip";
   // Entries made by a second tool: one stored, the ZipInfo default, and one deflated by explicit
   // request. The 100-byte comment puts the start of the end record 22 + 100 = 122 bytes before
   // the end of the file, so a reader that looks only at the last 22 bytes would miss it.
   ASSERT_EQ(0, python("import zipfile\n"
                       "z = zipfile.ZipFile('" + path + "', 'w')\n"
                       "z.writestr(zipfile.ZipInfo('s/stored.txt'), 'stored bytes ' * 40)\n"
                       "z.writestr('d/deflated.txt', 'deflated words ' * 900, compress_type=zipfile.ZIP_DEFLATED)\n"
                       "z.comment = b'c' * 100\n"
                       "z.close()\n"));
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str()));   // the end record is found behind the comment
   EXPECT_EQ(100, archive.getEndOfCentralDir().mCommentSize);

   std::string words;
   for (int i = 0; i < 900; i++)
      words += "deflated words ";
   bool ok = false;
   EXPECT_EQ(words, readEntry(archive, "d/deflated.txt", &ok));
   EXPECT_TRUE(ok);

   // Moving backwards restarts the inflation; forwards skips.
   Stream* stream = archive.openFile("d/deflated.txt");
   ASSERT_NE(nullptr, stream);
   char bytes[15];
   // The entry is 900 * 15 = 13500 bytes long, so 9000 lies well inside it. The read leaves the
   // stream at 9015, which makes the later move to 15 a backward one. The last request, 13501, is
   // one past the end position and has to be refused.
   ASSERT_TRUE(stream->setPosition(9000));
   ASSERT_TRUE(stream->read(15, bytes));
   EXPECT_EQ(words.substr(9000, 15), std::string(bytes, 15));
   ASSERT_TRUE(stream->setPosition(15));
   ASSERT_TRUE(stream->read(15, bytes));
   EXPECT_EQ(words.substr(15, 15), std::string(bytes, 15));
   EXPECT_FALSE(stream->setPosition(U32(words.size()) + 1));
   archive.closeFile(stream);
}

TEST(ZipArchiveRead, DamagedArchivesAreRefusedWithoutCrashing)
{
   ZipSettings settings;
   ConsoleLog log;
   InfoZipFixture fixture;
   const std::string good = readFile(fixture.archive);
   const std::string path = fixture.folder / "bad.zip";

   // Cut anywhere that loses the end record.
   for (size_t cut : {size_t(0), size_t(10), size_t(30), good.size() / 2, good.size() - 1, good.size() - 23})
   {
      // Cutting one byte leaves the end record's signature in place and only makes the archive
      // comment shorter than its stated length. Cutting 23 takes the comment and the tail of the
      // record's fixed part. Both must be refused, as must the empty file from a cut at 0.
      writeFile(path, good.substr(0, cut));
      Zip::ZipArchive archive;
      EXPECT_FALSE(archive.openArchive(path.c_str())) << "cut at " << cut;
   }

   // An end record that claims a second disk.
   std::string multiDisk = good;
   putU16(multiDisk, endRecordOffset(multiDisk) + 4, 1);
   writeFile(path, multiDisk);
   // Drops the messages of the cuts above, so the one checked below can only come from this
   // archive.
   log.clear();
   {
      Zip::ZipArchive archive;
      EXPECT_FALSE(archive.openArchive(path.c_str()));
   }
   EXPECT_TRUE(log.saw("ZipArchive::readCentralDirectory - " + path +
                       ": Zips that span multiple disks are not supported."));

   // A central directory that claims more entries than it holds.
   std::string tooMany = good;
   // Offsets 8 and 10 hold the entry count for this disk and for the whole archive. Both become 9
   // so that they still agree, and the refusal has to come from running out of records: the
   // fixture has four, the directory record included.
   putU16(tooMany, endRecordOffset(tooMany) + 8, 9);
   putU16(tooMany, endRecordOffset(tooMany) + 10, 9);
   writeFile(path, tooMany);
   {
      Zip::ZipArchive archive;
      EXPECT_FALSE(archive.openArchive(path.c_str()));
   }
   EXPECT_TRUE(log.saw("ZipArchive::readCentralDirectory - " + path + ": Error reading central directory."));
}

// Each case damages one thing in a copy of a good archive. The archive itself must still open,
// since its directory stays readable; the damage has to show either when the entry is opened or
// when it is read.
TEST(ZipArchiveRead, DamagedEntriesFailTheirReads)
{
   ZipSettings settings;
   ConsoleLog log;
   InfoZipFixture fixture;
   const std::string good = readFile(fixture.archive);
   const std::string path = fixture.folder / "bad.zip";
   const size_t readme = centralRecordOf(good, "readme.txt");
   const size_t data = centralRecordOf(good, "sub/data.bin");
   const size_t empty = centralRecordOf(good, "sub/empty.txt");
   ASSERT_NE(std::string::npos, readme);
   const U32 readmeLocal = getU32(good, readme + 42);
   // The data starts behind the 30 fixed bytes of the local header, its name and its extra field.
   // The lengths are taken from the local header, not the central record, because the two extra
   // fields may differ in size.
   const U32 readmeDataStart = readmeLocal + 30 + getU16(good, readmeLocal + 26) + getU16(good, readmeLocal + 28);
   const U32 readmeCompressed = getU32(good, readme + 20);

   struct Case
   {
      const char* what;
      const char* entry;
      std::string bytes;
      // True when openFile must still give a stream and only the read fails; false when openFile
      // itself must return null.
      bool opens;
   };
   std::vector<Case> cases;
   {
      std::string b = good;   // damaged deflate data
      // XOR with a nonzero value changes every byte it touches, so the damage is certain. Sizes
      // and headers stay as they were, which is why the entry still opens.
      for (U32 i = readmeDataStart + 5; i < readmeDataStart + readmeCompressed - 5; i += 7)
         b[i] = char(b[i] ^ 0x5A);
      cases.push_back({"garbled deflate data", "readme.txt", b, true});
   }
   {
      std::string b = good;   // the deflate data stops early
      // Only the central record is changed; the local header is left alone. The read must fail all
      // the same, so the size that counts is the one in the central directory.
      putU32(b, readme + 20, readmeCompressed / 2);
      cases.push_back({"deflate data cut short", "readme.txt", b, true});
   }
   {
      std::string b = good;   // sizes that pass the end of the archive
      // About 2 GB in a file of a few kilobytes: the size has to be held against the archive's
      // length at open, before any data is read.
      putU32(b, readme + 20, 0x7FFFFFFF);
      cases.push_back({"compressed size past the end", "readme.txt", b, false});
   }
   {
      std::string b = good;
      // Flipping one bit guarantees a different CRC while the data stays intact, so nothing but
      // the checksum comparison can notice. The next case does the same for a deflated entry.
      putU32(b, data + 16, getU32(b, data + 16) ^ 1);
      cases.push_back({"stored entry with the wrong CRC", "sub/data.bin", b, true});
   }
   {
      std::string b = good;
      putU32(b, readme + 16, getU32(b, readme + 16) ^ 0x100);
      cases.push_back({"deflated entry with the wrong CRC", "readme.txt", b, true});
   }
   {
      std::string b = good;
      // The deflate data ends properly, 100 bytes before the claimed size. Coming up short has to
      // count as an error and not as an ordinary end of the entry.
      putU32(b, readme + 24, getU32(b, readme + 24) + 100);
      cases.push_back({"uncompressed size larger than the data", "readme.txt", b, true});
   }
   {
      std::string b = good;
      putU32(b, readme + 42, U32(b.size() + 10));
      cases.push_back({"local header offset past the end", "readme.txt", b, false});
   }
   {
      std::string b = good;
      // Replaces the P of the local header's signature. The central directory does not show this,
      // so it comes to light when the entry is opened.
      b[readmeLocal] = 'X';
      cases.push_back({"local header without signature", "readme.txt", b, false});
   }
   {
      std::string b = good;
      putU16(b, readme + 10, 12);
      cases.push_back({"unknown compression method", "readme.txt", b, false});
   }

   for (const Case& c : cases)
   {
      writeFile(path, c.bytes);
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str())) << c.what;
      Stream* stream = archive.openFile(c.entry);
      EXPECT_EQ(c.opens, stream != nullptr) << c.what;
      if (!stream)
         continue;
      // Starts as true so that the check below passes only if readAll reports the failure. The
      // stream's status has to show it as well, for callers that look there.
      bool ok = true;
      readAll(stream, &ok);
      EXPECT_FALSE(ok) << c.what;
      EXPECT_NE(Stream::Ok, stream->getStatus()) << c.what;
      archive.closeFile(stream);
   }
   EXPECT_TRUE(log.saw("ZipArchive::openFile - " + path + ": Unsupported compression method (12) for file readme.txt"));

   // A method other than stored with both sizes 0 reads as an empty stored entry.
   std::string b = good;
   // Zero bytes are not a valid deflate stream, so inflating by the method field would fail. The
   // record handed out by findFileInfo already says stored, so the correction is made before the
   // entry is opened.
   putU16(b, empty + 10, Zip::MethodDeflated);
   writeFile(path, b);
   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str()));
   EXPECT_EQ(Zip::MethodStored, archive.findFileInfo("sub/empty.txt")->mCompressMethod);
   bool ok = false;
   EXPECT_EQ("", readEntry(archive, "sub/empty.txt", &ok));
   EXPECT_TRUE(ok);
}

TEST(ZipArchiveWrite, NewArchivePassesUnzipAndPython)
{
   ZipSettings settings("Tr4ditional");
   TempFolder folder;
   const std::string path = folder / "made.zip";
   const std::string text = sampleText(300, "made");
   const std::string noise = noiseBytes(100000, 3);
   const std::string secret = sampleText(50, "secret");
   {
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::Write));
      ASSERT_TRUE(writeEntry(archive, "a.txt", text));
      // Written with a backslash, but the Python check below expects the name dir/b.bin:
      // separators are turned into slashes on the way into the archive.
      ASSERT_TRUE(writeEntry(archive, "dir\\b.bin", noise));
      ASSERT_TRUE(writeEntry(archive, "dir/sub/c.txt", secret, true));
      ASSERT_TRUE(writeEntry(archive, "empty.txt", ""));
      // Reading needs the archive written first in write mode.
      EXPECT_EQ(nullptr, archive.openFile("a.txt"));
      // The archive has to be closed before the outside tools look at it, because closing is what
      // puts the finished file in place.
      EXPECT_TRUE(archive.closeArchive());
   }

   EXPECT_EQ(0, run("unzip -t -P Tr4ditional " + quoted(path)));
   EXPECT_EQ(secret, output("unzip -p -P Tr4ditional " + quoted(path) + " dir/sub/c.txt"));
   // One encrypted entry is enough to make unzip fail with the wrong password; the other three are
   // not encrypted.
   EXPECT_NE(0, run("unzip -t -P wrong " + quoted(path)));
   writeFile(folder / "secret.txt", secret);
   writeFile(folder / "noise.bin", noise);
   // testzip returns None when each entry's CRC holds. Bit 0 of the flags marks encryption and
   // type 8 is deflate, so the secret must have been compressed as well as encrypted. The name
   // list also pins the order, which is the order of writing.
   EXPECT_EQ(0, python("import zipfile, sys\n"
                       "z = zipfile.ZipFile('" + path + "')\n"
                       "z.setpassword(b'Tr4ditional')\n"
                       "assert z.namelist() == ['a.txt', 'dir/b.bin', 'dir/sub/c.txt', 'empty.txt'], z.namelist()\n"
                       "assert z.testzip() is None\n"
                       "assert z.read('dir/sub/c.txt') == open('" + folder / "secret.txt" + "', 'rb').read()\n"
                       "assert z.read('dir/b.bin') == open('" + folder / "noise.bin" + "', 'rb').read()\n"
                       "info = z.getinfo('dir/sub/c.txt')\n"
                       "assert info.flag_bits & 1 and info.compress_type == 8\n"
                       "assert z.read('empty.txt') == b''\n"));

   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str()));
   EXPECT_EQ(text, readEntry(archive, "a.txt"));
   EXPECT_EQ(noise, readEntry(archive, "dir/b.bin"));
   EXPECT_EQ(secret, readEntry(archive, "dir/sub/c.txt"));
   EXPECT_EQ("", readEntry(archive, "empty.txt"));
}

TEST(ZipArchiveWrite, EncryptionNeedsTheConfiguredPassword)
{
   ConsoleLog log;
   TempFolder folder;
   const std::string secret = sampleText(40, "hidden");
   const std::string noise = noiseBytes(3000, 11);
   writeFile(folder / "src/hidden.txt", secret);
   writeFile(folder / "src/stored.bin", noise);
   // One entry is deflated and then encrypted, the other encrypted as it is, so reading covers
   // decryption both with and without inflation behind it.
   ASSERT_EQ(0, run("cd " + quoted(folder / "src") + " && zip -q -P s3cret ../enc.zip hidden.txt"));
   ASSERT_EQ(0, run("cd " + quoted(folder / "src") + " && zip -q -0 -P s3cret ../enc.zip stored.bin"));
   const std::string path = folder / "enc.zip";

   {
      ZipSettings none;
      Zip::ZipArchive archive;
      // Opening works without a password because the directory is not encrypted. The refusal comes
      // per entry, at openFile, and applies to writing an encrypted entry too.
      ASSERT_TRUE(archive.openArchive(path.c_str()));
      EXPECT_EQ(nullptr, archive.openFile("hidden.txt"));
      EXPECT_TRUE(log.saw("ZipArchive::openFile - " + path + ": File hidden.txt is encrypted, but no zip password is set."));
      Zip::ZipArchive writer;
      ASSERT_TRUE(writer.openArchive((folder / "w.zip").c_str(), Zip::ZipArchive::Write));
      EXPECT_EQ(nullptr, writer.openFile("x.txt", Zip::ZipArchive::Write, true));
   }
   {
      ZipSettings right("s3cret");
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str()));
      bool ok = false;
      EXPECT_EQ(secret, readEntry(archive, "hidden.txt", &ok));
      EXPECT_TRUE(ok);
      EXPECT_EQ(noise, readEntry(archive, "stored.bin", &ok));
      EXPECT_TRUE(ok);

      // Random access inside a stored encrypted entry.
      Stream* stream = archive.openFile("stored.bin");
      ASSERT_NE(nullptr, stream);
      char bytes[10];
      // In traditional zip encryption the key state depends on all the bytes before it. Reading at
      // 2000 therefore needs the first 2000 bytes decrypted, and going back from 2010 to 5 needs a
      // fresh start from the password.
      ASSERT_TRUE(stream->setPosition(2000));
      ASSERT_TRUE(stream->read(10, bytes));
      EXPECT_EQ(noise.substr(2000, 10), std::string(bytes, 10));
      ASSERT_TRUE(stream->setPosition(5));
      ASSERT_TRUE(stream->read(10, bytes));
      EXPECT_EQ(noise.substr(5, 10), std::string(bytes, 10));
      archive.closeFile(stream);
   }
   {
      // A wrong password shows as bad data: the read fails (CRC or inflate).
      ZipSettings wrong("not it");
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str()));
      // readEntry clears `ok` both when the open is refused and when the read fails, so the check
      // holds whichever way the wrong password shows. The returned bytes are ignored, as they may
      // be garbage.
      bool ok = true;
      readEntry(archive, "hidden.txt", &ok);
      EXPECT_FALSE(ok);
   }
}

TEST(ZipArchiveWrite, ReadWriteRewritesInPlaceKeepingOtherToolsEntries)
{
   ZipSettings settings("pw");
   ConsoleLog log;
   InfoZipFixture fixture;
   const std::string& path = fixture.archive;
   // Add an entry made from a pipe (data descriptor) and an encrypted one.
   const std::string piped = sampleText(30, "piped");
   writeFile(fixture.folder / "src/piped.txt", piped);
   writeFile(fixture.folder / "src/locked.txt", "locked text\n");
   const std::string cd = "cd " + quoted(fixture.folder / "src") + " && ";
   // Input from a pipe is stored under the name "-", which is why unzip is asked for "-" further
   // down. Its sizes follow the data in a descriptor, and the rewrite has to carry that over in a
   // form unzip accepts.
   ASSERT_EQ(0, run(cd + "cat piped.txt | zip -q ../infozip.zip -"));
   ASSERT_EQ(0, run(cd + "zip -q -P pw ../infozip.zip locked.txt"));
   const auto sizeBefore = fs::file_size(path);

   {
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
      // The archive may be open for both reading and writing, but a single entry may not: each
      // stream is either Read or Write.
      EXPECT_EQ(nullptr, archive.openFile("readme.txt", Zip::ZipArchive::ReadWrite));
      EXPECT_TRUE(archive.deleteFile("readme.txt"));
      ASSERT_TRUE(writeEntry(archive, "new.txt", "fresh entry"));
      EXPECT_EQ("fresh entry", readEntry(archive, "new.txt"));   // from its temporary file

      // Left open on purpose. While this stream writes, a second open of the same name must fail
      // for writing and for reading, and the first must still work afterwards.
      Stream* first = archive.openFile("second.txt", Zip::ZipArchive::Write);
      ASSERT_NE(nullptr, first);
      log.clear();
      EXPECT_EQ(nullptr, archive.openFile("second.txt", Zip::ZipArchive::Write));
      EXPECT_TRUE(log.saw("ZipArchive::openFile - File second.txt is already open"));
      EXPECT_EQ(nullptr, archive.openFile("second.txt", Zip::ZipArchive::Read));
      ASSERT_TRUE(first->write(6, "second"));
      EXPECT_TRUE(archive.closeFile(first));
      EXPECT_TRUE(archive.closeArchive());
   }
   EXPECT_FALSE(fs::exists(path + ".new"));
   // unzip tests all entries, including the piped and encrypted ones the rewrite copied without
   // having made them.
   EXPECT_EQ(0, run("unzip -t -P pw " + quoted(path)));
   EXPECT_EQ("locked text\n", output("unzip -p -P pw " + quoted(path) + " locked.txt"));
   EXPECT_EQ(piped, output("unzip -p " + quoted(path) + " -"));

   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(path.c_str()));
   EXPECT_EQ(nullptr, archive.findFileInfo("readme.txt"));
   EXPECT_EQ("fresh entry", readEntry(archive, "new.txt"));
   EXPECT_EQ("second", readEntry(archive, "second.txt"));
   EXPECT_EQ(fixture.data, readEntry(archive, "sub/data.bin"));
   EXPECT_EQ("locked text\n", readEntry(archive, "locked.txt"));
   archive.closeArchive();

   // Deleting alone makes the archive smaller.
   ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
   // Measured after the reopen and before closing, since the rewrite happens in closeArchive.
   // Removing data.bin takes at least its 5000 stored bytes out of the file.
   const auto sizeMiddle = fs::file_size(path);
   EXPECT_TRUE(archive.deleteFile("sub/data.bin"));
   EXPECT_TRUE(archive.closeArchive());
   EXPECT_LT(fs::file_size(path), sizeMiddle);
   EXPECT_NE(sizeBefore, 0u);
}

TEST(ZipArchiveWrite, FailedRewriteKeepsTheOriginal)
{
   ZipSettings settings;
   InfoZipFixture fixture;
   const std::string& path = fixture.archive;
   const std::string original = readFile(path);

   // The disk fills while the new archive is written.
   {
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
      ASSERT_TRUE(writeEntry(archive, "new.txt", "x"));
      // Declared after writeEntry so that the entry itself succeeds and the failure falls on
      // closeArchive. The rewrite must copy the 5000 stored bytes of data.bin, far past the limit
      // of 1000.
      DiskFullAfter full(1000);
      EXPECT_FALSE(archive.closeArchive());
   }
   EXPECT_EQ(original, readFile(path));
   EXPECT_EQ(tempFilesBelow(fixture.folder.path()), std::vector<std::string>());

   // Write mode replaces the whole archive, yet opening it cuts nothing and
   // a failed write leaves the old archive whole.
   {
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::Write));
      EXPECT_EQ(original, readFile(path));
      ASSERT_TRUE(writeEntry(archive, "new.txt", sampleText(100, "new")));
      DiskFullAfter full(100);
      EXPECT_FALSE(archive.closeArchive());
   }
   EXPECT_EQ(original, readFile(path));
   EXPECT_EQ(tempFilesBelow(fixture.folder.path()), std::vector<std::string>());

   // A kept entry cannot be copied: nothing is replaced, nothing is left over.
   std::string damaged = original;
   const size_t record = centralRecordOf(damaged, "sub/data.bin");
   // Breaks the signature of the local header of an entry that is to be kept. The central
   // directory is still good, so the archive opens; the damage is met only when closeArchive
   // copies the entry. The file must then equal the damaged bytes, not the original ones.
   damaged[getU32(damaged, record + 42)] = 'X';
   writeFile(path, damaged);
   {
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
      ASSERT_TRUE(writeEntry(archive, "new.txt", "x"));
      EXPECT_FALSE(archive.closeArchive());
   }
   EXPECT_EQ(damaged, readFile(path));
   EXPECT_EQ(tempFilesBelow(fixture.folder.path()), std::vector<std::string>());

   // A file that is not an archive is not opened for rewriting (it would be
   // replaced by an empty archive).
   const std::string text = fixture.folder / "notes.txt";
   writeFile(text, "just some notes, not a zip archive\n");
   {
      Zip::ZipArchive archive;
      EXPECT_FALSE(archive.openArchive(text.c_str(), Zip::ZipArchive::ReadWrite));
   }
   EXPECT_EQ("just some notes, not a zip archive\n", readFile(text));

   // An empty file opens as an empty archive.
   const std::string fresh = fixture.folder / "fresh.zip";
   {
      Zip::ZipArchive archive;
      // Nothing has been written to this path before, so ReadWrite starts a new archive here,
      // whereas the text file above, which has content but no end record, was refused.
      ASSERT_TRUE(archive.openArchive(fresh.c_str(), Zip::ZipArchive::ReadWrite));
      ASSERT_TRUE(writeEntry(archive, "only.txt", "only"));
      EXPECT_TRUE(archive.closeArchive());
   }
   EXPECT_EQ("only", output("unzip -p " + quoted(fresh) + " only.txt"));
}

TEST(ZipArchiveWrite, RewriteIsNotMixedWithANewFileLeftByACrash)
{
   ZipSettings settings;
   InfoZipFixture fixture;
   const std::string& path = fixture.archive;
   // A larger archive under the name an older rewrite used for its work file.
   ASSERT_EQ(0, python("import zipfile, os\n"
                       "with zipfile.ZipFile('" + path + ".new', 'w') as z:\n"
                       "  z.writestr('stale.txt', os.urandom(100000))\n"));
   {
      Zip::ZipArchive archive;
      ASSERT_TRUE(archive.openArchive(path.c_str(), Zip::ZipArchive::ReadWrite));
      ASSERT_TRUE(writeEntry(archive, "new.txt", "fresh"));
      EXPECT_TRUE(archive.closeArchive());
   }
   // Kept entries come first in their old order and the new one last; the sub/ directory record is
   // not carried over. The leftover holds 100000 random bytes, more than the whole new archive, so
   // reusing it without cutting it would leave a tail or stale.txt behind.
   EXPECT_EQ(output("unzip -Z1 " + quoted(path)), "readme.txt\nsub/empty.txt\nsub/data.bin\nnew.txt\n");
   EXPECT_EQ(0, run("unzip -tq " + quoted(path)));
}

TEST(ZipArchiveWrite, ExtractAndAddGoThroughTheResourceManager)
{
   ZipSettings settings;
   ConsoleLog log;
   InfoZipFixture fixture;
   ManagerScope manager;
   const std::string game = fixture.folder / "game";
   fs::create_directories(game);
   // Needed before the first extraction: this folder is the one place below which the test expects
   // extractFile to be allowed to write.
   manager->setWriteablePath(game.c_str());

   Zip::ZipArchive archive;
   ASSERT_TRUE(archive.openArchive(fixture.archive.c_str()));
   // Starts as true so that a successful extraction has to clear it. The target's `out` folder
   // does not exist yet either, so extraction must create it.
   bool crcFailed = true;
   EXPECT_TRUE(archive.extractFile("sub/data.bin", (game + "/out/data.bin").c_str(), &crcFailed));
   EXPECT_FALSE(crcFailed);
   EXPECT_EQ(fixture.data, readFile(game + "/out/data.bin"));
   EXPECT_TRUE(manager->exists((game + "/out/data.bin").c_str()));

   // The write rule holds for extraction.
   const std::string outside = fixture.folder / "outside.bin";
   EXPECT_FALSE(archive.extractFile("sub/data.bin", outside.c_str(), &crcFailed));
   EXPECT_FALSE(fs::exists(outside));
   // This path begins with the writable folder and then leaves it through "..", so comparing
   // prefixes without resolving the path would let it pass.
   EXPECT_FALSE(archive.extractFile("sub/data.bin", (game + "/../escape.bin").c_str(), &crcFailed));
   EXPECT_FALSE(fs::exists(fixture.folder / "escape.bin"));
   archive.closeArchive();

   // A CRC that does not match the data.
   std::string bytes = readFile(fixture.archive);
   const size_t record = centralRecordOf(bytes, "sub/data.bin");
   // Changes the CRC in the central record and leaves the data alone. The archive was closed
   // above, so the reopen below reads the patched record.
   putU32(bytes, record + 16, getU32(bytes, record + 16) ^ 0x80000000u);
   writeFile(fixture.archive, bytes);
   ASSERT_TRUE(archive.openArchive(fixture.archive.c_str()));
   EXPECT_FALSE(archive.extractFile("sub/data.bin", (game + "/out/bad.bin").c_str(), &crcFailed));
   EXPECT_TRUE(crcFailed);
   EXPECT_TRUE(log.saw("ZipArchive::extractFile - CRC failure extracting file sub/data.bin"));
   archive.closeArchive();

   // addFile takes a file the resource manager knows.
   writeFile(game + "/notes.txt", "notes to add");
   ASSERT_TRUE(manager->addResPath(game.c_str()));
   const std::string made = fixture.folder / "added.zip";
   ASSERT_TRUE(archive.openArchive(made.c_str(), Zip::ZipArchive::Write));
   EXPECT_TRUE(archive.addFile((game + "/notes.txt").c_str(), "docs/notes.txt"));
   // With false as the last argument an existing entry is not replaced, so the second add under
   // the same name fails. Neither this refusal nor the missing source below may spoil the archive,
   // which still has to close and hold the first entry.
   EXPECT_FALSE(archive.addFile((game + "/notes.txt").c_str(), "docs/notes.txt", false));
   EXPECT_FALSE(archive.addFile((game + "/missing.txt").c_str(), "docs/missing.txt"));
   EXPECT_TRUE(archive.closeArchive());
   EXPECT_EQ("notes to add", output("unzip -p " + quoted(made) + " docs/notes.txt"));
}
