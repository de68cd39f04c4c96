// messageVectorTest.cpp -- the message vector: lines by position and tag, spectators catching up and leaving, the dump file byte by byte.
#include "support/gameFolder.h"

#include "gui/controls/messageVector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
   std::string run(const std::string& script) { return Con::evaluate(script.c_str(), false, "game/test.cs"); }

   // A spectator that records each call as a code name plus its argument, such as "ins0". Its own
   // address is the key it registers under, so it must stay alive until it is unregistered or the
   // vector is gone.
   struct Heard
   {
      std::vector<std::string> messages;
      static void callback(void* key, MessageVector::MessageCode code, U32 argument)
      {
         // Indexed by the message code, so the order here has to match the enum's values.
         static const char* const names[] = {"ins", "del", "gone"};
         static_cast<Heard*>(key)->messages.push_back(std::string(names[code]) + std::to_string(argument));
      }
      std::string all() const
      {
         std::string joined;
         for (const std::string& m : messages)
            joined += (joined.empty() ? "" : " ") + m;
         return joined;
      }
   };
}

TEST(MessageVector, LinesByPositionAndTagWithTheDocumentedErrors)
{
   GameFolder game;
   // "one" goes in front of "two" and moves it to position 1; inserting at 2, the current line
   // count, then appends "three". "one" gets no tag and reads back as 0.
   run("new MessageVector(Chat);"
       "Chat.pushBackLine(\"two\", 2); Chat.pushFrontLine(\"one\"); Chat.insertLine(2, \"three\", 3);");
   EXPECT_EQ(run("return Chat.getNumLines();"), "3");
   EXPECT_EQ(run("return Chat.getLineText(0) @ \",\" @ Chat.getLineTag(0) @ \",\" @ Chat.getLineText(2);"), "one,0,three");
   // With three lines, 0 to 3 are valid places to insert but only 0 to 2 can be deleted, hence 4
   // here and 3 below.
   EXPECT_EQ(run("return Chat.insertLine(4, \"x\");"), "0");
   EXPECT_EQ(run("return Chat.insertLine(-1, \"x\");"), "0") << "negative positions are out of range";
   EXPECT_EQ(run("return Chat.deleteLine(3);"), "0");
   EXPECT_EQ(run("return Chat.getLineTextByTag(3) @ \",\" @ Chat.getLineIndexByTag(2) @ \",\" @ Chat.getLineIndexByTag(9);"),
             "three,1,-1");
   EXPECT_EQ(run("return Chat.getLineText(3);"), "");
   EXPECT_TRUE(game.saw("MessageVector::getLineText(con): out of bounds line"));
   // 0 is also the tag of an untagged line, so only the console message tells the error apart.
   EXPECT_EQ(run("return Chat.getLineTag(-2);"), "0");
   EXPECT_TRUE(game.saw("MessageVector::getLineTag(con): out of bounds line"));

   // Three successes joined as text. They remove all three lines, which leaves the empty vector
   // that the underflow checks need.
   EXPECT_EQ(run("return Chat.deleteLine(1) @ Chat.popFrontLine() @ Chat.popBackLine();"), "111");
   EXPECT_EQ(run("return Chat.popBackLine() @ Chat.popFrontLine();"), "00");
   EXPECT_TRUE(game.saw("MessageVector::popBackLine(): underflow"));
   EXPECT_TRUE(game.saw("MessageVector::popFrontLine(): underflow"));
}

TEST(MessageVector, SpectatorsCatchUpHearEveryChangeAndTheDeletion)
{
   GameFolder game;
   auto* vector = new MessageVector;
   ASSERT_TRUE(vector->registerObject());
   vector->pushBackLine("a", 1);
   vector->pushBackLine("b", 2);
   vector->pushBackLine("c", 3);

   Heard early, late;
   vector->registerSpectator(&Heard::callback, &late);
   vector->registerSpectator(&Heard::callback, &late);
   EXPECT_EQ(late.all(), "ins0 ins1 ins2") << "a second registration of the same key is ignored";
   vector->registerSpectator(&Heard::callback, &early);
   // Drops the three catch-up inserts, so that only later changes are compared.
   early.messages.clear();

   vector->unregisterSpectator(&late);
   // Leaving replays the lines as deletions, last first, so each index is still valid for the
   // listener. The vector keeps its lines: the other spectator hears the same three go on clear().
   EXPECT_EQ(late.all(), "ins0 ins1 ins2 del2 del1 del0");
   vector->unregisterSpectator(&late);
   EXPECT_TRUE(game.saw("MessageVector::unregisterSpectator: tried to unregister a spectator that isn't subscribed!"));

   vector->clear();
   EXPECT_EQ(early.all(), "del2 del1 del0");
   vector->pushFrontLine("z", 0);
   early.messages.clear();
   // The line "z" is still there, so its deletion is reported before the vector's own end.
   vector->deleteObject();
   EXPECT_EQ(early.all(), "del0 gone0");
}

TEST(MessageVector, DumpWritesEveryMessageOnOneEscapedLine)
{
   GameFolder game;
   run("new MessageVector(Log);"
       "Log.pushBackLine(\"tab\\there \\\"quoted\\\"\", 7);"
       "Log.pushBackLine(\"\\c2red\", -1);"
       "Log.dump(\"~/log.txt\", \"header line\");"
       "Log.dump(\"~/bare.txt\");");
   EXPECT_TRUE(game.saw("Dumping message vector Log to ~/log.txt..."));
   // The optional header comes first, then the line count, then one "tag text" line per message,
   // all ending in CR LF. The tab, quotes and colour code held in the text come out as escape
   // sequences again, which keeps each message on one line.
   EXPECT_EQ(GameFolder::readAbsolute(game.prefsFolder() + "/game/log.txt"),
             "header line\r\n2\r\n7 tab\\there \\\"quoted\\\"\r\n-1 \\c2red\r\n");
   EXPECT_EQ(GameFolder::readAbsolute(game.prefsFolder() + "/game/bare.txt"),
             "2\r\n7 tab\\there \\\"quoted\\\"\r\n-1 \\c2red\r\n");

   // A place that cannot be written: a folder stands there.  Nothing is
   // written, the engine says so and goes on.
   std::filesystem::create_directories(game.prefsFolder() + "/game/taken.txt");
   run("Log.dump(\"~/taken.txt\");");
   EXPECT_TRUE(game.saw("MessageVector::dump: cannot write ~/taken.txt"));
   EXPECT_TRUE(std::filesystem::is_directory(game.prefsFolder() + "/game/taken.txt"));
}
