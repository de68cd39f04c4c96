// wholeStreamTest.cpp -- whole-stream reads: memory that follows the bytes that come, refusals with one message, and files of 4 GiB and more at every reader that reads a file whole.
#include "core/fileStream.h"
#include "core/memStream.h"
#include "core/resourceTestSupport.h"
#include "core/wholeStream.h"
#include "platform/platformFile.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   /// A stream that claims more bytes than it holds.  Once what it holds is
   /// gone, a read finds nothing and ends the way `end` says: EOS and true
   /// (a file that ended), or IOError and false (data that broke off).
   class ClaimingStream : public Stream
   {
   public:
      ClaimingStream(U32 claimed, std::string held, Status end) : mClaimed(claimed), mHeld(std::move(held)), mEnd(end)
      {
         setStatus(Ok);
      }

      bool read(U32 size, void* buffer) override
      {
         mLargestRequest = std::max(mLargestRequest, size);
         const U32 n = std::min<U32>(size, U32(mHeld.size()) - mPosition);
         std::memcpy(buffer, mHeld.data() + mPosition, n);
         mPosition += n;
         if (n > 0 || size == 0)
            return true;
         setStatus(mEnd);
         return mEnd == EOS;
      }
      bool write(U32, const void*) override { return false; }
      bool supports(U32 capability) const override { return (capability & ~(StreamRead | StreamPosition)) == 0; }
      U32 getPosition() const override { return mPosition; }
      bool setPosition(U32) override { return false; }
      U32 getStreamSize() const override { return mClaimed; }

      U32 largestRequest() const { return mLargestRequest; }

   private:
      U32 mClaimed;
      std::string mHeld;
      Status mEnd;
      U32 mPosition = 0;
      U32 mLargestRequest = 0;
   };

   /// A sparse file of size bytes (no disk blocks) with "tail" as its last four bytes.
   void makeSparseFile(const std::string& path, U64 size)
   {
      resourceTest::writeFile(path, "");
      ASSERT_EQ(::truncate(path.c_str(), off_t(size - 4)), 0);
      FILE* file = std::fopen(path.c_str(), "ab");
      ASSERT_NE(file, nullptr);
      std::fputs("tail", file);
      std::fclose(file);
   }
}

TEST(WholeStream, MemoryFollowsTheBytesThatComeNotTheSizeClaimed)
{
   GameFolder game;
   const std::string held = resourceTest::noiseBytes(300000, 7);
   struct Case
   {
      const char* what;
      U32 claimed;
      U32 heldBytes;
      Stream::Status end;
      bool ok;
      const char* message;
   };
   const Case cases[] = {
      { "as claimed", 300000, 300000, Stream::EOS, true, nullptr },
      { "claims 3 GB, holds 100 bytes", 0xC0000000u, 100, Stream::EOS, true, nullptr },
      { "claims 3 GB, breaks off", 0xC0000000u, 100, Stream::IOError, false, "Test - reading thing failed." },
      { "claims the whole 32-bit range", 0xFFFFFFFFu, 100, Stream::EOS, false,
        "Test - thing is too large to read whole (4294967295 bytes or more)." },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      game.clear();
      ClaimingStream stream(c.claimed, held.substr(0, c.heldBytes), c.end);
      std::string text = "old";
      EXPECT_EQ(readWholeStream(stream, "Test", "thing", text), c.ok);
      EXPECT_EQ(text, c.ok ? held.substr(0, c.heldBytes) : "");
      // Never more than one piece beyond what has come.
      EXPECT_LE(stream.largestRequest(), std::max<U32>(64 * 1024, c.heldBytes));
      EXPECT_EQ(GameFolder::lines(), c.message ? std::vector<std::string>{ c.message } : std::vector<std::string>{});
   }

   // From the stream's position to its end; a short read at the end keeps what came.
   std::string bytes = "0123456789";
   MemStream memory(U32(bytes.size()), &bytes[0], true, false);
   ASSERT_TRUE(memory.setPosition(4));
   std::string text;
   EXPECT_TRUE(readWholeStream(memory, "Test", "memory", text));
   EXPECT_EQ(text, "456789");
}

TEST(WholeStream, FilesOf4GiBAndMoreKeepTheirSizeAndAreNotReadWhole)
{
   resourceTest::TempFolder folder;
   GameFolder game;
   struct Case
   {
      const char* what;
      U64 size;
   };
   // 2^32 - 1 bytes wrapped a buffer of size + 1 to nothing; 2^32 + 10 read as 10 bytes.
   const Case cases[] = { { "2^32 - 1", 0xFFFFFFFFull }, { "2^32 + 10", 0x10000000Aull } };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      game.clear();
      const std::string path = folder / "big.bin";
      makeSparseFile(path, c.size);

      File file;
      ASSERT_EQ(file.openPath(path.c_str(), File::Read), File::Ok);
      EXPECT_EQ(file.byteSize(), c.size);
      FileStream stream;
      ASSERT_TRUE(stream.open(path.c_str(), FileStream::Read));
      EXPECT_EQ(stream.getStreamSize(), 0xFFFFFFFFu);
      std::string text;
      EXPECT_FALSE(readWholeStream(stream, "Test", path.c_str(), text));
      EXPECT_TRUE(text.empty());
      EXPECT_TRUE(game.saw("Test - " + path + " is too large to read whole (4294967295 bytes or more)."));
   }
}

TEST(WholeStream, EveryReaderOfWholeFilesRefusesOneOf4GiB)
{
   GameFolder game;
   makeSparseFile(game.path("game/big.txt"), 0x10000000Aull);
   game.rescan();
   struct Case
   {
      const char* reader;
      const char* script;
      const char* result;
   };
   const Case cases[] = {
      { "FileObject", "%f = new FileObject(); %r = %f.openForRead(\"~/big.txt\"); %f.delete(); return %r;", "0" },
      { "SimXMLDocument", "%x = new SimXMLDocument(); %r = %x.loadFile(\"~/big.txt\"); %x.delete(); return %r;", "0" },
      { "wzXPath", "%x = wzXPathCreate(); %x.loadFromFile(\"~/big.txt\"); %r = %x.xpath(\"1 = 1\"); %x.delete(); return %r;",
        "true" },
      { "exec", "return exec(\"~/big.txt\");", "0" },
      { "BehaviorTemplate", "%t = new BehaviorTemplate() { description = \"game/big.txt\"; }; %r = %t.description;"
                            "%t.delete(); return %r;", "" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.reader);
      game.clear();
      EXPECT_EQ(runGameScript(c.script), c.result);
      EXPECT_EQ(std::count_if(GameFolder::lines().begin(), GameFolder::lines().end(),
                              [](const std::string& line) {
                                 return line.find("big.txt is too large to read whole (4294967295 bytes or more).") !=
                                        std::string::npos;
                              }),
                1);
   }
}
