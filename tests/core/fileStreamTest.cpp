// fileStreamTest.cpp -- FileStream: end-of-file sequence, block buffer, seeks, append, errors, saves that cannot be cut.
#include "core/fileStream.h"
#include "core/resourceTestSupport.h"
#include "support/diskFull.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{
   // The test framework builds a new fixture object for each test, so each one starts with its own
   // folder and file names can repeat. The ASSERT in SetUp keeps a test body from running when the
   // folder could not be made.
   class FileStreamTest : public testing::Test
   {
   protected:
      resourceTest::TempFolder temp;

      void SetUp() override { ASSERT_FALSE(temp.path().empty()); }

      std::string path(const char* name) const { return temp / name; }
      void makeFile(const char* name, const std::string& contents) const { resourceTest::writeFile(temp / name, contents); }
      std::string contentsOf(const char* name) const { return resourceTest::readFile(temp / name); }
   };

   std::string pattern(size_t size, U32 seed = 1)
   {
      std::string text(size, 0);
      // The i / 251 term keeps the bytes from simply repeating every 256: with seed 1, byte 0 is
      // 13 and byte 256 is 14. Data taken from the wrong block would therefore show up as a
      // mismatch. Another seed shifts the values, which sets written bytes apart from the initial
      // ones.
      for (size_t i = 0; i < size; i++)
         text[i] = char((i * 7 + seed * 13 + i / 251) & 0xFF);
      return text;
   }

   /// One step of a scripted session and what it must give.
   struct Step
   {
      enum Kind { Read, Write, Seek } kind;
      U32 value;              ///< byte count, or the position to seek to
      bool result;
      Stream::Status status;
      U32 position;           ///< position after the step
   };
}

TEST_F(FileStreamTest, ScriptedSessions)
{
   struct Case
   {
      const char* name;
      size_t initialSize;
      FileStream::AccessMode mode;
      std::vector<Step> steps;
      size_t finalSize;
   };
   // The end of the file is reported in steps. A read that gets some bytes gives true and Ok even
   // when it is short, as 200 asked of 100 shows; the next one gets nothing but still gives true,
   // now with EOS; after that reads give false. Seeking to the exact size sets EOS at once, so the
   // very first read there is false. Callers have to look at the status or position, not at the
   // result alone.
   const Case cases[] = {
      {"read past the end: true/Ok, then true/EOS, then false", 100, FileStream::Read,
       {{Step::Read, 200, true, Stream::Ok, 100},
        {Step::Read, 10, true, Stream::EOS, 100},
        {Step::Read, 10, false, Stream::EOS, 100}}, 100},
      {"read exactly to the end", 100, FileStream::Read,
       {{Step::Read, 100, true, Stream::Ok, 100},
        {Step::Read, 1, true, Stream::EOS, 100},
        {Step::Read, 1, false, Stream::EOS, 100}}, 100},
      {"large reads go straight to the file", 20000, FileStream::Read,
       {{Step::Read, 10000, true, Stream::Ok, 10000},
        {Step::Read, 12000, true, Stream::Ok, 20000},
        {Step::Read, 5, true, Stream::EOS, 20000},
        {Step::Read, 5, false, Stream::EOS, 20000}}, 20000},
      {"reads across a block boundary", 9000, FileStream::Read,
       {{Step::Seek, 8190, true, Stream::Ok, 8190},
        {Step::Read, 4, true, Stream::Ok, 8194},
        {Step::Read, 1000, true, Stream::Ok, 9000},
        {Step::Read, 1, true, Stream::EOS, 9000}}, 9000},
      {"seeking to the exact size gives EOS", 100, FileStream::Read,
       {{Step::Seek, 100, true, Stream::EOS, 100},
        {Step::Read, 1, false, Stream::EOS, 100}}, 100},
      {"seeking back after the end reads again", 100, FileStream::Read,
       {{Step::Read, 150, true, Stream::Ok, 100},
        {Step::Read, 1, true, Stream::EOS, 100},
        {Step::Seek, 10, true, Stream::Ok, 10},
        {Step::Read, 20, true, Stream::Ok, 30},
        {Step::Seek, 95, true, Stream::Ok, 95},
        {Step::Read, 5, true, Stream::Ok, 100}}, 100},
      {"seeking inside the buffer", 5000, FileStream::Read,
       {{Step::Read, 10, true, Stream::Ok, 10},
        {Step::Seek, 4000, true, Stream::Ok, 4000},
        {Step::Read, 10, true, Stream::Ok, 4010},
        {Step::Seek, 2, true, Stream::Ok, 2},
        {Step::Read, 3, true, Stream::Ok, 5}}, 5000},
      {"a read-only stream refuses writes", 10, FileStream::Read,
       {{Step::Write, 1, false, Stream::IllegalCall, 0}}, 10},
      {"append keeps the old contents first", 10, FileStream::WriteAppend,
       {{Step::Write, 3, true, Stream::EOS, 13}}, 13},
      {"write-only refuses reads", 10, FileStream::Write,
       {{Step::Read, 1, false, Stream::IllegalCall, 0}}, 0},
      {"a large write goes straight to the file", 0, FileStream::Write,
       {{Step::Write, 10000, true, Stream::Ok, 10000}}, 10000},
      {"an overwrite inside the buffer keeps the size", 0, FileStream::Write,
       {{Step::Write, 10, true, Stream::Ok, 10},
        {Step::Seek, 4, true, Stream::Ok, 4},
        {Step::Write, 2, true, Stream::Ok, 6}}, 10},
      {"writes that fill a block and spill into the next", 0, FileStream::Write,
       {{Step::Write, 8000, true, Stream::Ok, 8000},
        {Step::Write, 300, true, Stream::Ok, 8300},
        {Step::Write, 10, true, Stream::Ok, 8310}}, 8310},
      {"the last buffered byte reads back after appending", 10, FileStream::ReadWrite,
       {{Step::Seek, 10, true, Stream::EOS, 10},
        {Step::Write, 3, true, Stream::EOS, 13},
        {Step::Seek, 12, true, Stream::Ok, 12},
        {Step::Read, 1, true, Stream::Ok, 13},
        {Step::Read, 1, true, Stream::EOS, 13}}, 13},
      {"read-write: written bytes read back before the flush", 0, FileStream::ReadWrite,
       {{Step::Write, 50, true, Stream::Ok, 50},
        {Step::Seek, 0, true, Stream::Ok, 0},
        {Step::Read, 80, true, Stream::Ok, 50},
        {Step::Read, 1, true, Stream::EOS, 50}}, 50},
   };

   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      const std::string initial = pattern(c.initialSize);
      makeFile("f.bin", initial);
      // Opening with Write empties the file, so its model starts empty; the other modes keep the
      // contents. Append also differs in where it starts, at the end instead of at 0.
      std::string model = c.mode == FileStream::Write ? std::string() : initial;

      FileStream stream;
      ASSERT_TRUE(stream.open(path("f.bin").c_str(), c.mode));
      U32 position = c.mode == FileStream::WriteAppend ? U32(model.size()) : 0;
      int index = 0;
      for (const Step& step : c.steps)
      {
         SCOPED_TRACE(testing::Message() << "step " << index++);
         bool result = false;
         if (step.kind == Step::Read)
         {
            std::vector<char> bytes(step.value, 0);
            result = stream.read(step.value, bytes.data());
            // The result of read does not tell how many bytes came, so the count is taken from how
            // far the position moved. The ASSERT after it stops the test if the stream claims to
            // have passed the end of the model.
            const U32 got = stream.getPosition() - position;
            ASSERT_LE(position + got, model.size());
            EXPECT_EQ(model.substr(position, got), std::string(bytes.data(), got));
         }
         else if (step.kind == Step::Write)
         {
            const std::string bytes = pattern(step.value, 99);
            result = stream.write(step.value, bytes.data());
            if (result)
            {
               // The model is extended first so that the range to overwrite exists, and it changes
               // only when the write succeeded. A refused write must therefore leave the file as
               // it was, which the final comparison checks.
               if (model.size() < position + bytes.size())
                  model.resize(position + bytes.size());
               model.replace(position, bytes.size(), bytes);
            }
         }
         else
            result = stream.setPosition(step.value);
         EXPECT_EQ(step.result, result);
         EXPECT_EQ(step.status, stream.getStatus());
         EXPECT_EQ(step.position, stream.getPosition());
         position = stream.getPosition();
      }
      // Written bytes may still wait in the block buffer, so the file is compared after the close.
      // The check of finalSize tests the table against the model; the one after it tests the real
      // file against the model.
      stream.close();
      EXPECT_EQ(Stream::Closed, stream.getStatus());
      EXPECT_EQ(c.finalSize, model.size());
      EXPECT_EQ(model, contentsOf("f.bin"));
   }
}

TEST_F(FileStreamTest, ClosedStreamHasNoCapabilities)
{
   makeFile("a.txt", "hello");
   FileStream stream;
   EXPECT_EQ(Stream::Closed, stream.getStatus());
   ASSERT_TRUE(stream.open(path("a.txt").c_str(), FileStream::Read));
   EXPECT_TRUE(stream.supports(Stream::StreamRead | Stream::StreamPosition));
   EXPECT_FALSE(stream.supports(Stream::StreamWrite));
   stream.close();
   EXPECT_EQ(Stream::Closed, stream.getStatus());
   char c;
   EXPECT_FALSE(stream.read(1, &c));
   EXPECT_EQ(Stream::IllegalCall, stream.getStatus());
   EXPECT_FALSE(stream.supports(Stream::StreamRead));
}

TEST_F(FileStreamTest, OpenFailuresGiveIOError)
{
   fs::create_directory(path("folder"));
   makeFile("locked.txt", "secret");
   fs::permissions(path("locked.txt"), fs::perms::none);
   // Permission bits do not stop root from reading, so the open of locked.txt would succeed there
   // and that case has to be skipped.
   const bool runningAsRoot = geteuid() == 0;

   struct Case { std::string path; FileStream::AccessMode mode; bool skip; };
   const Case cases[] = {
      {path("missing.txt"), FileStream::Read, false},
      {path("no/such/folder/x.txt"), FileStream::Write, false},
      {path("folder"), FileStream::Read, false},
      {path("folder"), FileStream::ReadWrite, false},
      {"", FileStream::Read, false},
      {"/dev/null", FileStream::Read, false},
      {std::string(3000, 'a'), FileStream::Read, false},
      {path("locked.txt"), FileStream::Read, runningAsRoot},
   };
   for (const Case& c : cases)
   {
      if (c.skip)
         continue;
      SCOPED_TRACE(c.path.substr(0, 80));
      FileStream stream;
      EXPECT_FALSE(stream.open(c.path.c_str(), c.mode));
      EXPECT_EQ(Stream::IOError, stream.getStatus());
      char c1;
      EXPECT_FALSE(stream.read(1, &c1));
      EXPECT_FALSE(stream.write(1, "x"));
      // The 77 is a marker: a typed read that fails must leave the caller's variable unchanged.
      U32 value = 77;
      EXPECT_FALSE(stream.readU32(&value));
      EXPECT_EQ(77u, value);
   }
}

TEST_F(FileStreamTest, OpenFindsTheFileWhateverTheCase)
{
   fs::create_directory(path("Data"));
   makeFile("Data/Main.CS", "echo();");
   FileStream stream;
   ASSERT_TRUE(stream.open(path("data/main.cs").c_str(), FileStream::Read));
   char text[8] = {};
   EXPECT_TRUE(stream.read(7, text));
   EXPECT_STREQ("echo();", text);

   // A new file in a folder spelled in another case lands in that folder.
   ASSERT_TRUE(stream.open(path("DATA/new.txt").c_str(), FileStream::Write));
   stream.writeLine("x");
   stream.close();
   EXPECT_EQ("x\r\n", contentsOf("Data/new.txt"));
}

TEST_F(FileStreamTest, ReopeningFlushesPendingWrites)
{
   FileStream stream;
   ASSERT_TRUE(stream.open(path("one.txt").c_str(), FileStream::Write));
   stream.writeLine("first");
   // There is no close before this open. The first line may still be in the buffer, and open must
   // send it to one.txt before it turns to the new file.
   ASSERT_TRUE(stream.open(path("two.txt").c_str(), FileStream::Write));
   stream.writeLine("second");
   stream.close();
   EXPECT_EQ("first\r\n", contentsOf("one.txt"));
   EXPECT_EQ("second\r\n", contentsOf("two.txt"));
}

TEST_F(FileStreamTest, TypedReadsAtTheEndFailInsteadOfGivingStaleData)
{
   // The length is given because the text contains zero bytes, which would end a plain C string
   // early. The first four bytes are a little-endian 1. Two bytes remain, so the next U32 is half
   // there: a plain read would call that a success, but readU32 must fail and leave value at 1.
   makeFile("short.bin", std::string("\x01\x00\x00\x00\x02\x00", 6));
   FileStream stream;
   ASSERT_TRUE(stream.open(path("short.bin").c_str(), FileStream::Read));
   U32 value = 0;
   EXPECT_TRUE(stream.readU32(&value));
   EXPECT_EQ(1u, value);
   EXPECT_FALSE(stream.readU32(&value));
   EXPECT_EQ(1u, value);
   EXPECT_NE(Stream::Ok, stream.getStatus());
}

TEST_F(FileStreamTest, LinesAcrossBlocks)
{
   std::string text;
   std::vector<std::string> lines;
   // Line lengths run from 0 to 96 and both line endings occur, over more than three buffers of
   // text, so lines are cut by buffer edges at varying places. The longest line and its terminator
   // fit in the 128 bytes used for reading.
   for (int i = 0; text.size() < 3 * FileStream::BufferSize; i++)
   {
      lines.push_back(std::string(size_t(i % 97), char('a' + i % 26)));
      text += lines.back() + (i % 3 ? "\r\n" : "\n");
   }
   makeFile("lines.txt", text);
   FileStream stream;
   ASSERT_TRUE(stream.open(path("lines.txt").c_str(), FileStream::Read));
   char buffer[128];
   for (const std::string& line : lines)
   {
      stream.readLine(buffer, sizeof(buffer));
      ASSERT_EQ(line, buffer);
   }
   // An empty result does not by itself mean the end, since the first line of this file is empty
   // too. It is the EOS status that tells the two apart.
   stream.readLine(buffer, sizeof(buffer));
   EXPECT_STREQ("", buffer);
   EXPECT_EQ(Stream::EOS, stream.getStatus());
}

TEST_F(FileStreamTest, RandomSessionMatchesAMemoryModel)
{
   // Random reads, writes and seeks over several blocks, checked against the
   // same operations on a string.
   std::mt19937 random(1234);
   std::string model = pattern(30000);
   makeFile("r.bin", model);
   FileStream stream;
   ASSERT_TRUE(stream.open(path("r.bin").c_str(), FileStream::ReadWrite));

   for (int i = 0; i < 3000; i++)
   {
      SCOPED_TRACE(i);
      // The position can lie up to 19 bytes past the end, and seeking there must succeed. Three
      // counts out of four are at most 64, which stay mostly inside the buffer; the others reach
      // 20000 and span several blocks. The fixed seed repeats the same session in each run.
      const U32 position = U32(random() % (model.size() + 20));
      const bool small = random() % 4 != 0;
      const U32 count = 1 + U32(random() % (small ? 64 : 20000));
      ASSERT_TRUE(stream.setPosition(position));
      ASSERT_EQ(position, stream.getPosition());
      if (random() % 2)
      {
         std::vector<char> bytes(count, 0);
         // The result is ignored because it may be false at the end of the file; the bytes
         // received are what counts. Past the end that is 0, and the substr below then starts at
         // 0, since a start beyond the string would throw.
         stream.read(count, bytes.data());
         const U32 got = stream.getPosition() - position;
         const U32 expected = position < model.size() ? U32(std::min<size_t>(count, model.size() - position)) : 0;
         ASSERT_EQ(expected, got);
         ASSERT_EQ(model.substr(position < model.size() ? position : 0, got), std::string(bytes.data(), got));
      }
      else
      {
         const std::string bytes = pattern(count, U32(i));
         ASSERT_TRUE(stream.write(count, bytes.data()));
         // A write that starts past the end leaves a gap, which must read as zeros. For a file of
         // 100 bytes and a position of 110, bytes 100 to 109 become 0.
         if (model.size() < position + count)
            model.resize(position + count, '\0');
         model.replace(position, count, bytes);
         ASSERT_EQ(position + count, stream.getPosition());
      }
      ASSERT_EQ(model.size(), stream.getStreamSize());
   }
   stream.close();
   EXPECT_EQ(model, contentsOf("r.bin"));
}

// ---- Saves that cannot be cut ------------------------------------------------------------

namespace
{
   /// The files of the folder other than name (temporary files of saves).
   std::vector<std::string> othersThan(const std::string& folder, const std::string& name)
   {
      // Searching the target's own folder is enough, because a save keeps its temporary file right
      // beside the target.
      std::vector<std::string> others;
      for (const fs::directory_entry& entry : fs::directory_iterator(folder))
         if (entry.path().filename() != name)
            others.push_back(entry.path().filename().string());
      return others;
   }
}

TEST_F(FileStreamTest, SavesReachTheFileOnlyWhenFinished)
{
   struct Case
   {
      FileStream::AccessMode mode;
      bool existing;          ///< "old bytes|" is there before
      const char* finished;   ///< the file after writing "new" and finishing
   };
   // The modes differ in what the new file starts from. Write starts empty, append puts "new"
   // behind the old bytes, and ReadWrite starts at 0 on a copy of them, so "new" replaces "old"
   // and " bytes|" stays. Without an old file the three letters are the whole result.
   const Case cases[] = {
      {FileStream::Write, true, "new"},
      {FileStream::WriteAppend, true, "old bytes|new"},
      {FileStream::ReadWrite, true, "new bytes|"},
      {FileStream::WriteAppend, false, "new"},
      {FileStream::ReadWrite, false, "new"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.existing ? " over a file" : " new"));
      fs::remove(path("save.txt"));
      if (c.existing)
         makeFile("save.txt", "old bytes|");

      FileStream stream;
      // An existing file is found whatever the case; a new one takes the name as given.
      ASSERT_TRUE(stream.openReplacing(path(c.existing ? "SAVE.TXT" : "save.txt").c_str(), c.mode));
      EXPECT_TRUE(stream.isReplacing());
      ASSERT_TRUE(stream.write(3, "new"));
      ASSERT_TRUE(stream.flush());
      // The stream itself must already show the finished contents, old bytes included, while the
      // target on disk does not. The zeroed array ends the text, since the stream holds at most 10
      // bytes here.
      if (c.mode == FileStream::ReadWrite)
      {
         char back[32] = {};
         ASSERT_TRUE(stream.setPosition(0));
         ASSERT_TRUE(stream.read(stream.getStreamSize(), back));
         EXPECT_STREQ(back, c.finished);
      }
      // Mid-save, as a crash would find it: the file is as it was (a new
      // one is there, empty, from the open on) and the bytes wait beside it.
      EXPECT_TRUE(fs::exists(path("save.txt")));
      EXPECT_EQ(contentsOf("save.txt"), c.existing ? "old bytes|" : "");
      // ... in a file whose name the start-up sweep knows as a save's.
      const std::vector<std::string> waiting = othersThan(temp.path(), "save.txt");
      ASSERT_EQ(waiting.size(), 1u);
      EXPECT_TRUE(FileStream::isSaveTempName(waiting[0].c_str())) << waiting[0];

      EXPECT_TRUE(stream.finish());
      EXPECT_EQ(stream.getStatus(), Stream::Closed);
      EXPECT_EQ(contentsOf("save.txt"), c.finished);
      EXPECT_TRUE(othersThan(temp.path(), "save.txt").empty());
   }
}

// A valid name is a non-empty target name, the save marker between dots, exactly eight lower-case
// hex digits, a dash, a decimal number without leading zeros, and ".tmp" at the very end. The
// number may be a plain 0 and goes up to 4294967295, the largest 32-bit value. The comparison
// minds upper and lower case throughout.
TEST(FileStreamNames, OnlyTheExactFormOfASavesTemporaryFileCounts)
{
   // What a sweep of crashed saves may remove: nothing that merely looks alike.
   const std::pair<const char*, bool> names[] = {
      {"save.txt.ombrastel-save.0000abcd-1.tmp", true},
      {"a.ombrastel-save.ffffffff-4294967295.tmp", true},
      {"prefs.cs.ombrastel-save.0123abcd-0.tmp", true},
      {"report.deadbeef-1.tmp", false},                         // another program's file of a like form
      {"save.txt.0000abcd-1.tmp", false},
      {".ombrastel-save.0000abcd-1.tmp", false},                // no target name
      {"ombrastel-save.0000abcd-1.tmp", false},
      {"save.txtombrastel-save.0000abcd-1.tmp", false},
      {"save.txt.Ombrastel-save.0000abcd-1.tmp", false},
      {"save.txt.ombrastel-save.0000ABCD-1.tmp", false},        // the engine writes lower case
      {"save.txt.ombrastel-save.000abcd-1.tmp", false},         // 7 clock digits
      {"save.txt.ombrastel-save.00000abcd-1.tmp", false},       // 9
      {"save.txt.ombrastel-save.0000abcg-1.tmp", false},
      {"save.txt.ombrastel-save.0000abcd-01.tmp", false},       // leading zero
      {"save.txt.ombrastel-save.0000abcd-.tmp", false},
      {"save.txt.ombrastel-save.0000abcd-42949672950.tmp", false},   // 11 digits
      {"save.txt.ombrastel-save.0000abcd_1.tmp", false},
      {"save.txt.ombrastel-save.0000abcd-1.TMP", false},
      {"save.txt.ombrastel-save.0000abcd-1.tmp.bak", false},
      {"vqm.0000abcd.01.tmp", false},                           // a zip entry's temporary file
      {"notes.tmp", false},
      {"", false},
   };
   for (const auto& [name, isSave] : names)
      EXPECT_EQ(FileStream::isSaveTempName(name), isSave) << name;
   EXPECT_FALSE(FileStream::isSaveTempName(nullptr));
}

TEST_F(FileStreamTest, AFailedSaveKeepsTheOldFileAndLeavesNothingBehind)
{
   const std::string target = path("save.txt");
   makeFile("save.txt", "old");
   fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
   const std::string big = pattern(50000);
   {
      // The disk fills part way through.
      FileStream stream;
      // The limit is set after the open, so the save starts normally and the trouble comes in the
      // first write of 25000 bytes. The results of both writes are ignored on purpose here: finish
      // alone has to report that something went wrong earlier, and must then drop the temporary
      // file instead of putting it in place of the target.
      ASSERT_TRUE(stream.openReplacing(target.c_str(), FileStream::Write));
      DiskFullAfter full(20000);
      stream.write(U32(big.size() / 2), big.data());
      stream.write(U32(big.size() / 2), big.data() + big.size() / 2);
      EXPECT_FALSE(stream.finish());
   }
   {
      // The writer gives up on its own.
      FileStream stream;
      ASSERT_TRUE(stream.openReplacing(target.c_str(), FileStream::WriteAppend));
      ASSERT_TRUE(stream.write(U32(big.size()), big.data()));
      // Passing false gives the save up even though its writes succeeded. The result is false as
      // well, because the target was not replaced.
      EXPECT_FALSE(stream.finish(false));
   }
   EXPECT_EQ(contentsOf("save.txt"), "old");
   EXPECT_TRUE(othersThan(temp.path(), "save.txt").empty());

   // No temporary file can be made, or the mode writes nothing: refused.
   FileStream refused;
   EXPECT_FALSE(refused.openReplacing(path("missing/save.txt").c_str(), FileStream::Write));
   EXPECT_FALSE(refused.openReplacing(target.c_str(), FileStream::Read));
   EXPECT_FALSE(refused.isReplacing());

   // Closing (here by the destructor) completes a save; the file keeps its
   // access rights, and a new file gets the usual ones.
   {
      FileStream stream;
      ASSERT_TRUE(stream.openReplacing(target.c_str(), FileStream::Write));
      ASSERT_TRUE(stream.write(5, "whole"));
   }
   EXPECT_EQ(contentsOf("save.txt"), "whole");
   EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
   // The mask is set to a known value, as the rights of a new file depend on it: 0666 without 027
   // is 0640, the rights checked below. It belongs to the whole process, so it is put back once
   // the stream's destructor has finished the save. The file exists although nothing was written
   // to it.
   const mode_t oldMask = ::umask(027);
   {
      FileStream stream;
      ASSERT_TRUE(stream.openReplacing(path("fresh.txt").c_str(), FileStream::Write));
   }
   ::umask(oldMask);
   EXPECT_EQ(fs::status(path("fresh.txt")).permissions(),
             fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
