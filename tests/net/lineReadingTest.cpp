// lineReadingTest.cpp -- the line cutter and the HTTP reply reader on byte streams cut into blocks of every size.
#include "console/consoleCapture.h"
#include "net/httpReplyReader.h"
#include "net/lineCutter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   struct RecordingSink : LineSink
   {
      void takeLine(const char* line) override { lines.push_back(line); }
      std::vector<std::string> lines;
   };

   /// Feeds the blocks as the event routing does (one call per line until a
   /// block is used up), then ends the stream when asked.
   std::vector<std::string> cutBlocks(const std::vector<std::string>& blocks, bool flush)
   {
      LineCutter cutter;
      RecordingSink sink;
      for (const std::string& block : blocks)
         for (U32 at = 0; at < block.size();)
            at += cutter.cutLine(reinterpret_cast<const U8*>(block.data()) + at, U32(block.size() - at), sink);
      if (flush)
         cutter.flushPartial(sink);
      return sink.lines;
   }

   /// The stream cut into pieces of `size` bytes (0: one block).
   std::vector<std::string> split(const std::string& stream, size_t size)
   {
      if (size == 0)
         return {stream};
      std::vector<std::string> blocks;
      for (size_t at = 0; at < stream.size(); at += size)
         blocks.push_back(stream.substr(at, size));
      return blocks;
   }

   std::vector<std::string> readReply(const std::string& reply, size_t blockSize, bool finish,
                                      HttpReplyReader* readerOut = nullptr)
   {
      HttpReplyReader local;
      HttpReplyReader& reader = readerOut ? *readerOut : local;
      reader.reset();
      RecordingSink body;
      for (const std::string& block : split(reply, blockSize))
         for (U32 at = 0; at < block.size();)
         {
            U32 used = reader.consume(reinterpret_cast<const U8*>(block.data()) + at, U32(block.size() - at), body);
            EXPECT_GT(used, 0u);
            at += used ? used : U32(block.size());
         }
      if (finish)
         reader.finish(body);
      return body.lines;
   }

   using Lines = std::vector<std::string>;
}

TEST(LineCutter, CutsLinesAtEveryLineEndAcrossBlocks)
{
   struct Case
   {
      std::vector<std::string> blocks;
      bool flush;
      Lines expected;
   };
   const Case cases[] = {
      {{"ab\r\ncd", "e\n"}, false, {"ab", "cde"}},
      {{"\n\n"}, false, {"", ""}},
      {{std::string("a\0b\n", 4)}, false, {"a", "b"}},
      // A carriage return goes only right before the line feed.
      {{"a\rb\n", "\r\r\n"}, false, {"a\rb", "\r"}},
      {{"x\r", "\n"}, false, {"x"}},
      // The tail is delivered as it is when the stream ends.
      {{"x"}, true, {"x"}},
      {{"done\n", "x\r"}, true, {"done", "x\r"}},
      {{"done\n"}, true, {"done"}},
   };
   for (const Case& c : cases)
      EXPECT_EQ(cutBlocks(c.blocks, c.flush), c.expected);
}

TEST(LineCutter, DeliversAnEndlessLineInPiecesWithOneWarning)
{
   ConsoleCapture capture;
   const U32 max = LineCutter::MaxPartialLine;

   // Exactly the cap, then its line end: one whole line.
   Lines exact = cutBlocks(split(std::string(max, 'a') + "\n", 1500), false);
   ASSERT_EQ(exact.size(), 1u);
   EXPECT_EQ(exact[0].size(), max);
   EXPECT_EQ(capture.count(), 0u);

   // Beyond it: pieces of the cap, the rest at the line end, then lines as before.
   Lines cut = cutBlocks(split(std::string(2 * max + 10, 'b') + "\nnext\n", 1500), false);
   ASSERT_EQ(cut.size(), 4u);
   EXPECT_EQ(cut[0].size(), max);
   EXPECT_EQ(cut[1].size(), max);
   EXPECT_EQ(cut[2], std::string(10, 'b'));
   EXPECT_EQ(cut[3], "next");
   ASSERT_EQ(capture.count(), 1u);
   EXPECT_NE(capture.lines()[0].text.find("longer than 65536 bytes"), std::string::npos);
}

TEST(HttpReplyReader, DecodesRepliesWhateverTheBlockSizes)
{
   struct Case
   {
      const char* name;
      std::string reply;
      bool finish;
      Lines expected;
   };
   const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n";
   const Case cases[] = {
      {"one chunk without a line end, delivered at the last chunk", head + "5\r\nhello\r\n0\r\n\r\n", false, {"hello"}},
      {"a line continues across chunks", head + "4;ext=1\r\nab\nc\r\n3\r\nd\r\n\r\n0\r\n\r\n", false, {"ab", "cd"}},
      {"bytes after the last chunk are dropped", head + "2\r\nx\n\r\n0\r\n\r\ngarbage\n", true, {"x"}},
      {"no blank after the colon: not chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding:chunked\r\n\r\n5\r\nhello\r\n", true, {"5", "hello"}},
      {"unterminated last line comes with the close", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nl1\nl2", true,
       {"l1", "l2"}},
      {"error status bodies are read too", "HTTP/1.1 404 Not Found\r\n\r\nmissing\n", true, {"missing"}},
      {"upper-case chunk sizes", head + "A\r\n0123456789\r\n0\r\n\r\n", false, {"0123456789"}},
   };
   for (const Case& c : cases)
      for (size_t blockSize : {size_t(0), size_t(1), size_t(3), size_t(7)})
         EXPECT_EQ(readReply(c.reply, blockSize, c.finish), c.expected) << c.name << ", blocks of " << blockSize;
}

TEST(HttpReplyReader, RefusesBogusChunkSizesWithAWarning)
{
   const std::string head = "HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n";
   struct Case
   {
      std::string reply;
      Lines expected;
   };
   const Case cases[] = {
      // Above 2^31 - 1: it would overflow the byte count.
      {head + "3\r\nab\n\r\n80000000\r\nxyz\n", {"ab"}},
      {head + "2\r\nab\r\nFFFFFFFFFFFFFFFFF\r\nxyz\n", {"ab"}},
      // No hex digit at all; the partial line is still delivered.
      {head + "2\r\nab\r\nzz\r\nxyz\n", {"ab"}},
   };
   for (const Case& c : cases)
   {
      ConsoleCapture capture;
      HttpReplyReader reader;
      EXPECT_EQ(readReply(c.reply, 3, true, &reader), c.expected) << c.reply;
      EXPECT_EQ(reader.getState(), HttpReplyReader::Done);
      ASSERT_EQ(capture.count(), 1u) << c.reply;
      EXPECT_NE(capture.lines()[0].text.find("bad chunk size"), std::string::npos);
   }

   // The largest size that fits is taken.
   HttpReplyReader reader;
   readReply(head + "7fffffff\r\nabc", 0, false, &reader);
   EXPECT_EQ(reader.getState(), HttpReplyReader::Body);
}

TEST(HttpReplyReader, AServerClosingMidChunkDeliversWhatCameWithAWarning)
{
   ConsoleCapture capture;
   EXPECT_EQ(readReply("HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n10\r\nfirst\nsec", 3, true),
             (Lines{"first", "sec"}));
   ASSERT_EQ(capture.count(), 1u);
   EXPECT_NE(capture.lines()[0].text.find("before the end of a chunk"), std::string::npos);

   // Closed right after a chunk that ended mid-line: the line is not lost.
   capture.clear();
   EXPECT_EQ(readReply("HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n3\r\nabc\r\n", 1, true),
             (Lines{"abc"}));
   EXPECT_EQ(capture.count(), 0u);
}
