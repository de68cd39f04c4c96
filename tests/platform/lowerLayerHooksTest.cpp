// lowerLayerHooksTest.cpp -- what the platform layer asks of the layers above: interning of its texts and the log's ready check.
#include "console/console.h"
#include "core/stringTable.h"
#include "platform/log.h"
#include "platform/stringInterner.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>

TEST(StringInterner, PlatformTextsAreEngineNamesAndTheDefaultKeepsTheSameRules)
{
   // Installed by the string table: platform texts compare by pointer with names.
   EXPECT_EQ(Platform::internString("Platform/InternedName"), StringTable::insert("platform/internedname"));

   Platform::setStringInterner(nullptr);
   const char* first = Platform::internString("Own/Copy", true);
   EXPECT_EQ(Platform::internString("Own/Copy", true), first);
   const char* otherCase = Platform::internString("OWN/copy", true);
   EXPECT_NE(otherCase, first);
   EXPECT_STREQ(otherCase, "OWN/copy");
   EXPECT_EQ(Platform::internString("own/COPY"), first);   // the first spelling wins
   EXPECT_STREQ(Platform::internString(nullptr), "");
   Platform::setStringInterner(&StringTable::insert);
}

namespace
{
   bool gReadyWhilePrinting = true;
   void noteReadiness(S32, const char*) { gReadyWhilePrinting = Log::isReady(); }
}

TEST(LogSink, TheConsoleIsNotReadyWhileItPrints)
{
   GameFolder game;
   EXPECT_TRUE(Log::isReady());
   Con::addConsumer(&noteReadiness);
   Log::printf("a message");
   Con::removeConsumer(&noteReadiness);
   // A report raised while the console prints (an assertion) must not print again.
   EXPECT_FALSE(gReadyWhilePrinting);

   Log::setSink(nullptr);
   EXPECT_TRUE(Log::isReady());
   Log::setSink(&Con::printAtLevel, &Con::isActive);
}
