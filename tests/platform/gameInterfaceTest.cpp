// gameInterfaceTest.cpp -- the event queue, dispatch by kind, and journal recording, playback and damaged journals.
#include "platform/gameInterface.h"
#include "support/eventRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
   /// Records which handler each event reached.
   class RoutingGame : public GameInterface
   {
   public:
      std::vector<int> calls;
      // Borrowed, not owned: the event must outlive the dispatch that queues it. Null means that
      // onElapsedTime just records its call.
      PlatformEvent* queueOnElapsed = nullptr;

      void onInput(const InputEvent*) override { calls.push_back(0); }
      void onMouseMove(const MouseMoveEvent*) override { calls.push_back(1); }
      void onDatagram(const DatagramEvent*) override { calls.push_back(2); }
      // Queues from inside a running dispatch, which is the case the next-frame test needs. It
      // does so again for each elapsed-time event while the pointer is set.
      void onElapsedTime(const ElapsedTimeEvent*) override
      {
         calls.push_back(3);
         if (queueOnElapsed)
            queueEvent(queueOnElapsed);
      }
      void onQuit() override { calls.push_back(4); }
      void onConsoleLine(const ConsoleLineEvent*) override { calls.push_back(5); }
      void onConnectedReceive(const ConnectedReceiveEvent*) override { calls.push_back(6); }
      void onConnectionAccept(const ConnectionAcceptEvent*) override { calls.push_back(7); }
      void onConnectionState(const ConnectionStateEvent*) override { calls.push_back(8); }
   };

   // The names are fixed, so a test that uses the same name again meets the file of the earlier
   // run and has to overwrite it.
   std::string tempPath(const char* name)
   {
      return ::testing::TempDir() + "ombrastel_" + name;
   }

   // Truncation matters because the damaged-journal test writes all its cases to one path; bytes
   // left from a longer case would fill up a record that is meant to be cut short.
   void writeFile(const std::string& path, const std::vector<U8>& bytes)
   {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
   }

   // Low byte first, whatever the byte order of the machine: 5000 is 0x1388 and becomes 0x88,
   // 0x13.
   void appendU16(std::vector<U8>& out, U16 v)
   {
      out.push_back(U8(v));
      out.push_back(U8(v >> 8));
   }

   // Four bytes, lowest first: 1000 is 0x3E8 and becomes E8 03 00 00.
   void appendU32(std::vector<U8>& out, U32 v)
   {
      for (int i = 0; i < 4; i++)
         out.push_back(U8(v >> (8 * i)));
   }

   /// A well-formed elapsed-time record of `ms`.
   void appendElapsed(std::vector<U8>& out, U32 ms)
   {
      appendU16(out, ElapsedTimeEventType);
      // The size counts the whole record: two bytes of type, two of size and four of milliseconds.
      appendU16(out, 8);
      appendU32(out, ms);
   }

   // The size covers header, text and the closing zero, so it varies with the text: "eightchr"
   // gives 4 + 8 + 1 = 13. The text must fit into `data`, as strcpy does not check.
   ConsoleLineEvent consoleLine(const char* text)
   {
      ConsoleLineEvent e;
      std::strcpy(e.data, text);
      e.size = U16(ConsoleLineEvent::HeaderSize + std::strlen(text) + 1);
      return e;
   }
}

// ---- The queue ------------------------------------------------------------------

TEST(GameInterface, DispatchRoutesEachKindToItsHandler)
{
   RoutingGame game;
   InputEvent input;
   MouseMoveEvent move;
   DatagramEvent datagram;
   // Datagrams vary in length, so the size is set by hand; here the record carries one byte of
   // data.
   datagram.size = DatagramEvent::HeaderSize + 1;
   ElapsedTimeEvent elapsed;
   QuitRequestEvent quit;
   ConsoleLineEvent line = consoleLine("echo(1);");
   ConnectedReceiveEvent received;
   received.size = ConnectedReceiveEvent::HeaderSize + 1;
   ConnectionAcceptEvent accepted;
   ConnectionStateEvent state;
   // Type 99 belongs to no handler. It is queued last and must leave no entry in `calls`.
   PlatformEvent unknown(99, 4);

   const PlatformEvent* all[] = {&input, &move, &datagram, &elapsed, &quit, &line, &received, &accepted, &state, &unknown};
   for (const PlatformEvent* e : all)
      game.queueEvent(e);
   game.dispatchQueuedEvents();
   EXPECT_EQ(game.calls, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

   game.calls.clear();
   // Once the game is stopped, an event queued afterwards must not reach its handler, even though
   // dispatch is called.
   game.setRunning(false);
   game.queueEvent(&input);
   game.dispatchQueuedEvents();
   EXPECT_TRUE(game.calls.empty());
}

// The first dispatch handles the elapsed time, whose handler queues the quit. A dispatch that ran
// until the queue was empty would give {3, 4} at once; {3} shows that it takes just the events
// present at its start. The third dispatch finds nothing left.
TEST(GameInterface, EventsQueuedByAHandlerWaitForTheNextFrame)
{
   RoutingGame game;
   QuitRequestEvent quit;
   game.queueOnElapsed = &quit;
   ElapsedTimeEvent elapsed;
   game.queueEvent(&elapsed);

   game.dispatchQueuedEvents();
   EXPECT_EQ(game.calls, (std::vector<int>{3}));
   game.dispatchQueuedEvents();
   EXPECT_EQ(game.calls, (std::vector<int>{3, 4}));
   game.dispatchQueuedEvents();
   EXPECT_EQ(game.calls.size(), 2u);
}

// Four producers queue 250 numbered events each while the main thread dispatches. No event may be
// lost or doubled, and each producer's own numbers must arrive in order; how the producers
// interleave is left open.
TEST(GameInterface, QueueTakesEventsFromManyThreads)
{
   EventRecorder game;
   const U32 threads = 4, perThread = 250;
   std::vector<std::thread> producers;
   for (U32 t = 0; t < threads; t++)
      producers.emplace_back([t, &game] {
         for (U32 i = 0; i < perThread; i++)
         {
            // The event is a local that ends with each turn of the loop, so queueEvent must have
            // taken its contents by the time it returns.
            ConnectionStateEvent e;
            e.tag = t;
            e.state = i;
            game.queueEvent(&e);
         }
      });
   // The main thread dispatches while the producers run.
   for (int frame = 0; frame < 20; frame++)
      game.dispatchQueuedEvents();
   for (std::thread& t : producers)
      t.join();
   // Producers may still be queueing after the twentieth frame. This last dispatch, made after the
   // joins, collects the rest; without it the count could fall short of 1000.
   game.dispatchQueuedEvents();

   ASSERT_EQ(game.records.size(), threads * perThread);
   // next[t] is the state expected next from producer t, so a gap, a repeat or a swap shows at the
   // event where it happens.
   std::vector<U32> next(threads, 0);
   for (const EventRecorder::Record& r : game.records)
   {
      ConnectionStateEvent e = r.as<ConnectionStateEvent>();
      EXPECT_EQ(e.state, next[e.tag]++);   // each producer's order is kept
   }
}

TEST(GameInterface, RefusesRecordsOfImpossibleSize)
{
   EventRecorder game;
   // Two bytes cannot even hold the four-byte header of type and size.
   PlatformEvent tooSmall(ElapsedTimeEventType, 2);
   game.queueEvent(&tooSmall);
   ConsoleLineEvent line;
   line.size = MaxPlatformEventSize + 1;
   game.queueEvent(&line);
   // The dispatch is needed to tell a refused event from one that is still waiting in the queue.
   game.dispatchQueuedEvents();
   EXPECT_TRUE(game.records.empty());
}

// ---- The journal ----------------------------------------------------------------

TEST(GameInterface, JournalRecordsEventsResultsAndScriptsAndPlaysThemBack)
{
   std::string path = tempPath("journal_roundtrip.jrn");
   {
      // The inner scope ends the recorder before the player opens the same journal.
      EventRecorder recorder;
      ASSERT_TRUE(recorder.startJournalRecording(path.c_str()));
      DatagramEvent datagram;
      datagram.size = DatagramEvent::HeaderSize + MaxPacketDataSize;
      // The data repeats every 256 bytes, so byte 1499 holds 219. Checking a byte that far back
      // shows that the long record came through whole.
      for (U32 i = 0; i < MaxPacketDataSize; i++)
         datagram.data[i] = U8(i);
      ConsoleLineEvent line = consoleLine("eightchr");
      EXPECT_EQ(line.size, 13);
      ElapsedTimeEvent elapsed;
      elapsed.elapsedTime = 33;

      // Playback has to ask for the entries in the order of these calls. queueEvent writes its
      // event at once: the datagram comes back ahead of the 42, although the dispatch runs after
      // everything else.
      recorder.queueEvent(&datagram);
      recorder.recordPlatformResult(42);
      // The text has eleven characters, so the length leaves out the closing zero.
      recorder.writeJournalScript("game/main.cs", "echo(\"hi\");", 11);
      // A null text records that the script was not found, so playback can repeat the miss.
      recorder.writeJournalScript("game/missing.cs", nullptr, 0);
      recorder.queueEvent(&line);
      recorder.queueEvent(&elapsed);
      recorder.dispatchQueuedEvents();
      // Recording does not take the events from the handlers; all three still arrive.
      ASSERT_EQ(recorder.records.size(), 3u);
   }

   EventRecorder player;
   ASSERT_TRUE(player.startJournalPlayback(path.c_str(), false));
   EXPECT_TRUE(player.isJournalPlaying());

   // Live events are dropped during playback; a quit request still comes through.
   InputEvent live;
   QuitRequestEvent quit;
   player.queueEvent(&live);
   player.queueEvent(&quit);
   player.dispatchQueuedEvents();
   ASSERT_EQ(player.records.size(), 1u);
   EXPECT_EQ(player.records[0].type(), QuitRequestEventType);
   // Emptied so that the counts below cover played events and no longer the live quit.
   player.records.clear();

   // One call plays one event and dispatches it too. The next entry is a platform result, so it
   // must be fetched before another event is played.
   player.playNextJournalEvent();
   ASSERT_EQ(player.records.size(), 1u);
   EXPECT_EQ(player.records[0].size(), 1520);
   EXPECT_EQ(player.records[0].as<DatagramEvent>().data[1499], U8(1499 & 0xFF));

   U32 result = 0;
   EXPECT_TRUE(player.replayPlatformResult(result));
   EXPECT_EQ(result, 42u);

   char name[256];
   bool found = false;
   char* text = nullptr;
   U32 length = 0;
   ASSERT_TRUE(player.readJournalScript(name, found, text, length));
   EXPECT_STREQ(name, "game/main.cs");
   EXPECT_TRUE(found);
   // The string compare relies on a closing zero that readJournalScript adds, as the recorded
   // length of 11 does not include one.
   EXPECT_STREQ(text, "echo(\"hi\");");
   EXPECT_EQ(length, 11u);
   // The caller owns the text and frees it as an array.
   delete[] text;
   // A script recorded as missing is a valid entry: the call returns true, and `found` and the
   // null text carry the miss.
   ASSERT_TRUE(player.readJournalScript(name, found, text, length));
   EXPECT_STREQ(name, "game/missing.cs");
   EXPECT_FALSE(found);
   EXPECT_EQ(text, nullptr);

   player.playNextJournalEvent();
   player.playNextJournalEvent();
   ASSERT_EQ(player.records.size(), 3u);
   EXPECT_STREQ(player.records[1].as<ConsoleLineEvent>().data, "eightchr");
   EXPECT_EQ(player.records[2].as<ElapsedTimeEvent>().elapsedTime, 33u);

   // The end of the journal hands the program back to live input.
   player.playNextJournalEvent();
   EXPECT_FALSE(player.isJournalPlaying());
   EXPECT_TRUE(player.isRunning());
   // The same input event that was dropped during playback now counts as the fourth record.
   player.queueEvent(&live);
   player.dispatchQueuedEvents();
   EXPECT_EQ(player.records.size(), 4u);
}

TEST(GameInterface, BreakFlagDispatchesTheLastEventThenEndsTheProgram)
{
   std::string path = tempPath("journal_break.jrn");
   std::vector<U8> bytes;
   appendElapsed(bytes, 10);
   appendElapsed(bytes, 20);
   writeFile(path, bytes);

   EventRecorder player;
   ASSERT_TRUE(player.startJournalPlayback(path.c_str(), true));
   player.playNextJournalEvent();
   // The last record: no debugger is attached, so the break must not stop us.
   player.playNextJournalEvent();
   ASSERT_EQ(player.records.size(), 2u);
   EXPECT_TRUE(player.isRunning());
   // The third call finds the end of the journal. With the break flag set this stops the program,
   // whereas playback started without the flag goes on with live input.
   player.playNextJournalEvent();
   EXPECT_FALSE(player.isRunning());
}

TEST(GameInterface, MissingJournalEndsPlaybackAtTheFirstFrame)
{
   EventRecorder player;
   // A failed start still enters playback. The first call for an event then finds nothing to read
   // and ends it, so a game loop passes to live input the same way as at the end of a good
   // journal.
   EXPECT_FALSE(player.startJournalPlayback(tempPath("no_such_journal.jrn").c_str(), false));
   EXPECT_TRUE(player.isJournalPlaying());
   player.playNextJournalEvent();
   EXPECT_FALSE(player.isJournalPlaying());
   EXPECT_TRUE(player.isRunning());
   EXPECT_TRUE(player.records.empty());
}

TEST(GameInterface, DamagedJournalsEndPlaybackWithoutHarm)
{
   // Each journal starts with one good record, which plays; then the damage.
   struct Damage
   {
      const char* name;
      std::vector<U8> tail;
      bool readsScript;   ///< the damage sits where a script entry is read
      bool readsResult;   ///< the damage sits where a platform result is read
   };
   std::vector<Damage> cases;
   {
      std::vector<U8> t;
      appendU16(t, ElapsedTimeEventType);
      appendU16(t, 2);   // smaller than the header
      cases.push_back({"size below 4", t, false, false});
   }
   {
      std::vector<U8> t;
      appendU16(t, DatagramEventType);
      appendU16(t, 5000);   // larger than any record
      // The 5000 bytes really follow, so the size alone is at fault and not a shortage of data.
      t.resize(t.size() + 5000, 0);
      cases.push_back({"size above the record buffer", t, false, false});
   }
   {
      std::vector<U8> t;
      appendU16(t, InputEventType);
      appendU16(t, 24);
      t.resize(t.size() + 10, 0);   // 20 bytes promised, 10 there
      cases.push_back({"record cut short", t, false, false});
   }
   // Two of the four header bytes: a type without a size.
   cases.push_back({"header cut short", {3, 0}, false, false});
   {
      // A script entry is a name length, the name, a found flag and a U32 text length, followed by
      // the text.
      std::vector<U8> t = {4, 'a', '.', 'c', 's', 1};
      appendU32(t, 1000);   // 1000 bytes promised, 5 there
      t.insert(t.end(), {'e', 'c', 'h', 'o', '('});
      cases.push_back({"script longer than the bytes left", t, true, false});
   }
   {
      std::vector<U8> t = {4, 'a', '.', 'c', 's', 1};
      // Adding 1 for a closing zero would wrap this length to 0 in a U32, so it has to be compared
      // with the bytes left before it is used in a sum.
      appendU32(t, 0xFFFFFFFFu);
      cases.push_back({"script length at the U32 limit", t, true, false});
   }
   cases.push_back({"script name cut short", {200, 'a', 'b'}, true, false});
   cases.push_back({"script flag missing", {1, 'a'}, true, false});
   // The name and the flag are whole, but just two of the four length bytes follow.
   cases.push_back({"script length cut short", {4, 'a', '.', 'c', 's', 1, 'x', 'x'}, true, false});
   cases.push_back({"platform result cut short", {1, 2}, false, true});

   for (const Damage& c : cases)
   {
      SCOPED_TRACE(c.name);
      std::string path = tempPath("journal_damaged.jrn");
      std::vector<U8> bytes;
      appendElapsed(bytes, 5);
      bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
      writeFile(path, bytes);

      EventRecorder player;
      ASSERT_TRUE(player.startJournalPlayback(path.c_str(), false));
      // The good record has to play first, so that the damage is met while playback is under way.
      player.playNextJournalEvent();
      ASSERT_EQ(player.records.size(), 1u);

      if (c.readsScript)
      {
         char name[256];
         // The outputs start with wrong values, so the checks below prove that a failed read
         // resets them. The pointer made from 1 is a marker and is not followed.
         bool found = true;
         char* text = reinterpret_cast<char*>(1);
         U32 length = 7;
         EXPECT_FALSE(player.readJournalScript(name, found, text, length));
         EXPECT_FALSE(found);
         EXPECT_EQ(text, nullptr);
         EXPECT_EQ(length, 0u);
      }
      else if (c.readsResult)
      {
         U32 value = 9;
         EXPECT_FALSE(player.replayPlatformResult(value));
         EXPECT_EQ(value, 0u);
      }
      else
         player.playNextJournalEvent();

      // Common to all cases: the damage adds no event, ends the playback and leaves the program
      // running.
      EXPECT_EQ(player.records.size(), 1u);
      EXPECT_FALSE(player.isJournalPlaying());
      EXPECT_TRUE(player.isRunning());
   }
}
