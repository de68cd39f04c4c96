// consoleOutputTest.cpp -- console output to consumers, the in-memory log and "console.log".
#include "console/console.h"
#include "console/scriptRuntime.h"
#include "console/language/consoleDictionary.h"
#include "core/stringTable.h"
#include "support/fileBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
   struct Received
   {
      S32 level;
      std::string text;
   };
   // Shared by all cases and emptied in SetUp. The consumer is a plain function without state of
   // its own, hence a variable outside the fixture. It is filled without a lock, so the worker
   // thread test relies on the console calling consumers one at a time.
   std::vector<Received> gReceived;

   void recordConsumer(S32 level, const char* text)
   {
      gReceived.push_back({level, text});
   }

   // Copies the texts into strings while the log is locked, so the result stays valid after
   // unlockLog(). Nothing may be printed in between, as such text would not enter the log.
   std::vector<std::string> logTexts()
   {
      const Con::LogEntry* entries;
      U32 count;
      Con::lockLog(entries, count);
      std::vector<std::string> out;
      for (U32 i = 0; i < count; ++i)
         out.push_back(entries[i].text);
      Con::unlockLog();
      return out;
   }

   class ConsoleOutput : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         // ctest runs the cases of this file as parallel processes: each gets
         // its own folder for "console.log".
         mOldDir = std::filesystem::current_path();
         mDir = std::filesystem::temp_directory_path() /
                ("ombrastel_console_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id())));
         std::filesystem::create_directories(mDir);
         std::filesystem::current_path(mDir);
         gReceived.clear();
         // Log mode and log contents belong to the process, so they are reset before the old file
         // is removed. Mode 0 writes no file.
         Con::setLogMode(0);
         Con::clearLog();
         std::remove("console.log");
         Con::addConsumer(recordConsumer);
      }
      void TearDown() override
      {
         Con::removeConsumer(recordConsumer);
         Con::setLogMode(0);
         // The working folder is left before it is removed, as some platforms refuse to delete a
         // folder in use.
         std::filesystem::current_path(mOldDir);
         std::filesystem::remove_all(mDir);
      }
      std::filesystem::path mOldDir, mDir;
   };
}

TEST_F(ConsoleOutput, LevelsReachConsumersWithRawText)
{
   Con::printf("plain %d", 1);
   Con::warnf("warn\tx");
   Con::errorf("error");
   Con::warnfType(Con::LogTypeScriptError, "typed");
   ASSERT_EQ(gReceived.size(), 4u);
   EXPECT_EQ(gReceived[0].level, 0);
   EXPECT_EQ(gReceived[0].text, "plain 1");
   EXPECT_EQ(gReceived[1].level, 1);
   EXPECT_EQ(gReceived[1].text, "warn\tx");
   EXPECT_EQ(gReceived[2].level, 2);
   EXPECT_EQ(gReceived[3].level, 1);

   const Con::LogEntry* entries;
   U32 count;
   Con::lockLog(entries, count);
   ASSERT_EQ(count, 4u);
   // The in-memory log stores a tab as "^", while the consumer above received the tab itself.
   EXPECT_STREQ(entries[1].text, "warn^x");
   EXPECT_EQ(entries[3].type, Con::LogTypeScriptError);
   EXPECT_EQ(entries[3].level, 1);
   Con::unlockLog();
}

TEST_F(ConsoleOutput, TabsAndLineBreaksSplitTheLogButNotTheConsumerText)
{
   Con::printf("a\tb\nc\n");
   ASSERT_EQ(gReceived.size(), 1u);
   EXPECT_EQ(gReceived[0].text, "a\tb\nc\n");
   // One print gives three log entries: each line break ends one, so the final break leaves an
   // empty entry behind it.
   EXPECT_EQ(logTexts(), (std::vector<std::string>{"a^b", "c", ""}));
}

TEST_F(ConsoleOutput, LongTextIsCutAt4095Bytes)
{
   std::string big(5000, 'x');
   Con::printf("%s", big.c_str());
   ASSERT_EQ(gReceived.size(), 1u);
   EXPECT_EQ(gReceived[0].text.size(), 4095u);
}

TEST_F(ConsoleOutput, LockedLogStillReachesConsumersAndFile)
{
   Con::setLogMode(2);
   const Con::LogEntry* entries;
   U32 count;
   Con::lockLog(entries, count);
   Con::printf("while locked");
   Con::unlockLog();
   // Text printed under the lock is not added later either: the log is still empty after
   // unlocking.
   EXPECT_TRUE(logTexts().empty());
   EXPECT_EQ(gReceived.size(), 1u);
   Con::setLogMode(0);
   std::string file = readFileBytes("console.log");
   EXPECT_NE(file.find("while locked\r\n"), std::string::npos);
}

TEST_F(ConsoleOutput, RemoveConsumerTakesOnlyTheFirstEqualEntry)
{
   // SetUp added the same function already, so it is registered twice here. Removing both would
   // give no text below, removing none would give two.
   Con::addConsumer(recordConsumer);
   Con::removeConsumer(recordConsumer);
   Con::printf("once");
   EXPECT_EQ(gReceived.size(), 1u);
}

TEST_F(ConsoleOutput, ModeOneAppendsWithHeaderAndCrLf)
{
   Con::setLogMode(1);
   Con::printf("first");
   Con::printf("second");
   std::string file = readFileBytes("console.log");
   ASSERT_EQ(file.compare(0, 29, "//-------------------------- "), 0) << file;
   size_t headerEnd = file.find("-----\r\n");
   ASSERT_NE(headerEnd, std::string::npos);
   // The 7 skips the five dashes, the carriage return and the line feed that were searched for, so
   // the rest begins with the first printed line.
   EXPECT_EQ(file.substr(headerEnd + 7), "first\r\nsecond\r\n");
}

TEST_F(ConsoleOutput, SameLowBitsIgnoredIncludingDump)
{
   Con::printf("before");
   Con::setLogMode(1);
   Con::setLogMode(5);   // same low bits: ignored, no dump
   Con::printf("after");
   std::string file = readFileBytes("console.log");
   EXPECT_EQ(file.find("before"), std::string::npos);
   EXPECT_NE(file.find("after\r\n"), std::string::npos);
}

TEST_F(ConsoleOutput, ModeFiveDumpsTheInMemoryLogAfterTheHeader)
{
   Con::printf("old one");
   Con::printf("old two");
   // 5 is mode 1 plus 4, and the added 4 asks for the dump. It takes effect here because the low
   // bits change from 0 to 1.
   Con::setLogMode(5);
   Con::printf("new");
   std::string file = readFileBytes("console.log");
   size_t headerEnd = file.find("-----\r\n");
   ASSERT_NE(headerEnd, std::string::npos);
   EXPECT_EQ(file.substr(headerEnd + 7), "old one\r\nold two\r\nnew\r\n");
}

TEST_F(ConsoleOutput, SwitchingToModeTwoEmptiesTheFile)
{
   Con::setLogMode(1);
   Con::printf("kept in mode one");
   // Drops all that mode 1 wrote, its header included.
   Con::setLogMode(2);
   Con::printf("fresh");
   Con::setLogMode(0);
   std::string file = readFileBytes("console.log");
   EXPECT_EQ(file, "fresh\r\n");   // header already written by the switch from 0 to 1
}

TEST_F(ConsoleOutput, WorkerThreadsPrintWithoutInterleaving)
{
   std::vector<std::thread> threads;
   for (int t = 0; t < 4; ++t)
      threads.emplace_back([t] {
         for (int i = 0; i < 100; ++i)
            Con::printf("thread %d line %d", t, i);
      });
   for (std::thread& th : threads)
      th.join();
   // Four threads with 100 prints each give 400. Both counts are read after the joins; a lost text
   // would lower them.
   EXPECT_EQ(gReceived.size(), 400u);
   EXPECT_EQ(logTexts().size(), 400u);
}

TEST_F(ConsoleOutput, TracingIndentsByThreeBlanksPerFrame)
{
   Con::init();
   Script::runtime()->setTrace(true);
   // Two frames at three blanks each give the six blanks expected before "x". The indent is part
   // of the text consumers receive. Each push needs its pop, or the frames would stay on the
   // shared runtime.
   Script::runtime()->eval.pushFrame(StringTable::insert("one"), nullptr);
   Script::runtime()->eval.pushFrame(StringTable::insert("two"), nullptr);
   Con::printf("x");
   Script::runtime()->eval.popFrame();
   Script::runtime()->eval.popFrame();
   Script::runtime()->setTrace(false);
   Con::printf("y");
   ASSERT_EQ(gReceived.size(), 2u);
   EXPECT_EQ(gReceived[0].text, "      x");
   EXPECT_EQ(gReceived[1].text, "y");
}
