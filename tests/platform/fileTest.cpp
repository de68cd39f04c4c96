// fileTest.cpp -- the platform File: open modes, statuses at the end of the file, seeks and errors.
#include "platform/platformFile.h"
#include "platform/platformTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// Drives File through its open modes, through reads and seeks around the end of a four-byte file,
// and through writes and failures. Each test works in its own temporary folder and compares the
// returned status with the capabilities, position, size or contents that go with it. The calls
// within a test depend on one another, because a status outlives the call that caused it: after
// EOS a read does nothing until a seek lands inside the file again, and after IOError even a seek
// fails until the file is opened anew.
TEST(File, OpenModes)
{
   TempFolder temp;
   // `existing` puts ten digits into the file before the open. `after` is what the disk holds once
   // the file is closed, and is compared just for rows that open with Ok.
   struct Case { File::AccessMode mode; bool existing; File::Status status; bool read; bool write; std::string after; };
   const Case cases[] = {
      {File::Read, true, File::Ok, true, false, "0123456789"},
      {File::Read, false, File::IOError, false, false, ""},
      {File::Write, true, File::Ok, false, true, ""},              // emptied
      {File::Write, false, File::Ok, false, true, ""},             // created
      {File::ReadWrite, true, File::Ok, true, true, "0123456789"}, // kept
      {File::ReadWrite, false, File::Ok, true, true, ""},
      {File::WriteAppend, true, File::Ok, false, true, "0123456789"},
      {File::ReadWriteNew, true, File::IOError, false, false, ""},  // never an existing file
      {File::ReadWriteNew, false, File::Ok, true, true, ""},
   };
   int index = 0;
   for (const Case& c : cases)
   {
      SCOPED_TRACE(index);
      // The index grows here, after the trace took it, so trace 3 belongs to file f3. A fresh name
      // per row keeps `existing == false` true, as no earlier row can have created the file.
      const std::string name = "f" + std::to_string(index++);
      const std::string path = temp.file(name);
      if (c.existing)
         temp.write(name, "0123456789");
      File file;
      EXPECT_EQ(File::Closed, file.getStatus());
      EXPECT_EQ(c.status, file.openPath(path.c_str(), c.mode));
      EXPECT_EQ(c.read, file.hasCapability(File::FileRead));
      EXPECT_EQ(c.write, file.hasCapability(File::FileWrite));
      // The position is 0 after each open, also for WriteAppend on a file that already holds ten
      // bytes.
      EXPECT_EQ(0u, file.tell());
      EXPECT_EQ(File::Closed, file.closeHandle());
      // A second close must answer Closed again, also in the rows where the open failed and there
      // was nothing to close.
      EXPECT_EQ(File::Closed, file.closeHandle());
      if (c.status == File::Ok)
      {
         EXPECT_EQ(c.after, readWholeFile(path));
      }
   }

   // A link planted under a temporary file's name is never followed.
   const std::string target = temp.write("target", "keep");
   const std::string link = temp.file("planted");
   ASSERT_EQ(0, ::symlink(target.c_str(), link.c_str()));
   File file;
   EXPECT_NE(File::Ok, file.openPath(link.c_str(), File::ReadWriteNew));
   EXPECT_EQ("keep", readWholeFile(target));
}

TEST(File, ReadsAndSeeksAtTheEnd)
{
   TempFolder temp;
   const std::string path = temp.write("four.bin", "abcd");
   File file;
   ASSERT_EQ(File::Ok, file.openPath(path.c_str(), File::Read));
   EXPECT_EQ(4u, file.byteSize());

   char buffer[16] = {};
   // Starts at 99 so that the 0 expected below has to come from the call.
   U32 got = 99;
   EXPECT_EQ(File::Ok, file.readBytes(0, buffer, &got));
   EXPECT_EQ(0u, got);
   // Ten bytes are asked for and four are there: the four arrive, and the short read reports EOS
   // instead of an error.
   EXPECT_EQ(File::EOS, file.readBytes(10, buffer, &got));
   EXPECT_EQ(4u, got);
   EXPECT_EQ("abcd", std::string(buffer, 4));
   // Reads do nothing once the status is not Ok.
   EXPECT_EQ(File::EOS, file.readBytes(10, buffer, &got));
   EXPECT_EQ(0u, got);

   struct Case { U32 position; bool absolute; File::Status status; U32 tell; };
   // The rows share one open file and build on each other, so their order counts. From position 1,
   // two forward gives 3; U32(-3) is 4294967293 and works as three back, giving 0. The last row
   // leads from EOS back to Ok.
   const Case seeks[] = {
      {1, true, File::Ok, 1},
      {2, false, File::Ok, 3},
      {U32(-3), false, File::Ok, 0},
      {4, true, File::EOS, 4},          // exactly the size
      {9, true, File::EOS, 9},
      {3, true, File::Ok, 3},
   };
   for (const Case& c : seeks)
   {
      SCOPED_TRACE(testing::Message() << c.position << (c.absolute ? " absolute" : " relative"));
      EXPECT_EQ(c.status, file.seekTo(c.position, c.absolute));
      EXPECT_EQ(c.tell, file.tell());
   }
   // The last seek left position 3, so this takes the final byte. Reading exactly up to the end is
   // still Ok; EOS needs a read that comes up short or a seek to the end.
   EXPECT_EQ(File::Ok, file.readBytes(1, buffer, &got));
   EXPECT_EQ('d', buffer[0]);
}

TEST(File, WritesAndErrors)
{
   TempFolder temp;
   const std::string path = temp.file("w.bin");
   File file;
   ASSERT_EQ(File::Ok, file.openPath(path.c_str(), File::Write));
   U32 written = 0;
   EXPECT_EQ(File::Ok, file.writeBytes(5, "hello", &written));
   EXPECT_EQ(5u, written);
   EXPECT_EQ(5u, file.byteSize());
   // Reading a write-only file is an error, and the file then stays in it.
   char c;
   EXPECT_EQ(File::Ok, file.readBytes(0, &c));
   EXPECT_EQ(File::IOError, file.readBytes(1, &c));
   EXPECT_EQ(File::IOError, file.writeBytes(1, "x"));
   EXPECT_EQ(File::IOError, file.seekTo(0));
   // In the error state the size reads as 0, although the five bytes are on the disk, as the next
   // open shows.
   EXPECT_EQ(0u, file.byteSize());
   // Opening again starts afresh.
   EXPECT_EQ(File::Ok, file.openPath(path.c_str(), File::Read));
   EXPECT_EQ(5u, file.byteSize());

   struct Case { std::string path; File::AccessMode mode; };
   const Case failures[] = {
      {temp.path(), File::Read},                    // a folder
      {temp.file("none/x"), File::Write},
      {std::string(File::MaxPathLength + 1, 'a'), File::Write},
      {"", File::Read},
   };
   for (const Case& f : failures)
   {
      // One path is longer than MaxPathLength, so the trace shows its first 60 characters at most.
      SCOPED_TRACE(f.path.substr(0, 60));
      File bad;
      EXPECT_EQ(File::IOError, bad.openPath(f.path.c_str(), f.mode));
      EXPECT_FALSE(bad.hasCapability(File::FileRead));
      EXPECT_EQ(0u, bad.byteSize());
   }
   // The null path stands apart from the table because a std::string cannot be built from a null
   // pointer.
   File none;
   EXPECT_EQ(File::IOError, none.openPath(nullptr, File::Read));
}
