// theoraSeekTableTest.cpp -- seek file lines read and written, and the look-ups seeks use.
#include "core/memStream.h"
#include "movie/theoraSeekTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   // Takes the text by value because the stream is given a pointer to writable memory; the copy
   // outlives the load.
   bool loadText(TheoraSeekTable& table, std::string text)
   {
      MemStream stream(U32(text.size()), text.data(), true, false);
      return table.load(stream);
   }

   // The buffer is fixed at 4096 bytes, enough for the short tables here. The stream position
   // after saving gives the length actually written, which cuts off the unused rest.
   std::string saveText(const TheoraSeekTable& table)
   {
      std::vector<char> buffer(4096);
      MemStream stream(U32(buffer.size()), buffer.data(), false, true);
      EXPECT_TRUE(table.save(stream));
      return std::string(buffer.data(), stream.getPosition());
   }

   TheoraSeekEntry entry(S32 frame, S32 key, F32 time)
   {
      TheoraSeekEntry e;
      e.frame = frame;
      e.keyFrame = key;
      e.time = time;
      // Derived from the frame to give each entry its own position, for example 10000 for frame
      // 10.
      e.pagePosition = 1000 * frame;
      return e;
   }
}

TEST(TheoraSeekTable, LineRoundTripsWithItsNumbers)
{
   TheoraSeekTable table;
   ASSERT_TRUE(loadText(table, "120 96 4.000000 31 70211 123456\r\n"));
   ASSERT_EQ(table.size(), 1u);
   EXPECT_EQ(table[0].frame, 120);
   EXPECT_EQ(table[0].keyFrame, 96);
   EXPECT_FLOAT_EQ(table[0].time, 4.0f);
   EXPECT_EQ(table[0].pageNumber, 31);
   EXPECT_EQ(table[0].pagePosition, 70211);
   EXPECT_EQ(table[0].granule, 123456);
   EXPECT_EQ(saveText(table), "120 96 4.000000 31 70211 123456\r\n");
}

TEST(TheoraSeekTable, ReadingStopsAtAnEmptyOrBrokenLine)
{
   struct Case
   {
      const char* text;
      U32 entries;
   };
   const Case cases[] = {
      {"", 0},
      {"1 0 0.1 1 10 5\n2 0 0.2 1 10 6", 2},          // no line end at the end
      {"1 0 0.1 1 10 5\r\n\r\n2 0 0.2 1 10 6\r\n", 1}, // empty line ends the table
      {"1 0 0.1 1 10 5\r\n2 0 zero 1 10 6\r\n3 0 0.3 1 10 7\r\n", 1},
      {"garbage\r\n", 0},
   };
   for (const Case& c : cases)
   {
      TheoraSeekTable table;
      // Loading succeeds exactly when at least one entry was read, so a bad line after a good one
      // is no failure. In the fourth case frame 3 is well formed but stays unread behind the
      // broken line.
      EXPECT_EQ(loadText(table, c.text), c.entries > 0) << c.text;
      EXPECT_EQ(table.size(), c.entries) << c.text;
   }
}

TEST(TheoraSeekTable, LookUpsFindTheEntryAtOrBeforeTheTarget)
{
   TheoraSeekTable table;
   for (S32 frame : {4, 5, 6, 10, 11})
      table.record(entry(frame, frame < 10 ? 5 : 10, F32(frame) / 20.0f));
   table.record(entry(8, 5, 0.4f));   // not above the last: ignored
   ASSERT_EQ(table.size(), 5u);

   struct Case
   {
      S32 target;
      S32 found;   // -1: none
   };
   // Target 8 falls in the gap and gets 6. A target before the first entry gets the first, 4,
   // while one past the last gets none.
   const Case cases[] = {{5, 5}, {0, 4}, {8, 6}, {10, 10}, {11, 11}, {12, -1}};
   for (const Case& c : cases)
   {
      const TheoraSeekEntry* byFrame = table.findFrame(c.target);
      // Computed in F32 and then widened, to match the stored time exactly. In F64, 11 / 20 lies
      // slightly below the stored F32 value and could select frame 10.
      const TheoraSeekEntry* byTime = table.findTime(F64(F32(c.target) / 20.0f));
      EXPECT_EQ(byFrame ? byFrame->frame : -1, c.found) << c.target;
      EXPECT_EQ(byTime ? byTime->frame : -1, c.found) << c.target;
   }
   EXPECT_EQ(table.findExactFrame(10)->frame, 10);
   EXPECT_EQ(table.findExactFrame(7), nullptr);
   EXPECT_EQ(TheoraSeekTable().findFrame(0), nullptr);
}
