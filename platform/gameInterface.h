// gameInterface.h -- the application object: the platform event queue, event dispatch and the journal.
#pragma once

#include "platform/event.h"
#include "platform/types.h"

#include <vector>

/// The application object.  Producers on any thread hand platform event
/// records to the one global game interface (`Game`), which copies them into
/// a pending list under the queue lock; once per frame the main thread swaps
/// the pending lists and hands every record to the handler of its kind.
///
/// The same object can record everything queued into a journal file, together
/// with the results of non-deterministic platform calls and the texts of
/// executed scripts, and later play the journal back one event per frame.
///
/// Journal file: no header; the items in the order the program produced them:
///   - an event record, exactly as queued (header and `size` bytes, see event.h);
///   - a platform result: one U32, little-endian;
///   - a script entry: the script path as a counted string (U8 length, at most
///     255 characters), a found flag (U8, 1 when the source was read), and
///     when found the text length (U32) and the text bytes.
/// Playback reads event records in the frame's first step and the other items
/// when the replaying code asks for them, so a journal replays correctly only
/// while the program makes the same journalled calls in the same order.
///
/// Invariants: only the main thread dispatches and reads the journal; the
/// queue lock is held for the copy and append of a queued event and for every
/// journal write (queued events from any thread and the main thread's own
/// items alike), never while handlers run.
class GameInterface
{
public:
   enum JournalMode
   {
      JournalOff       = 0,
      JournalRecording = 1,
      JournalPlaying   = 2,
   };

   /// Stores `this` as the global game interface (the last one built wins).
   GameInterface();
   /// Frees queued copies.  When the global points here it goes back to the
   /// game interface that was global before this one was built (game
   /// interfaces end in the reverse order of their construction).
   virtual ~GameInterface();

   GameInterface(const GameInterface&) = delete;
   GameInterface& operator=(const GameInterface&) = delete;

   // ---- Overridden by the program's game object (the base does nothing) ----
   virtual void releaseTextures() {}
   virtual void restoreTextures() {}
   virtual void repaintWindow() {}

   /// Any thread.  While a journal plays back, every record except a
   /// `QuitRequestEvent` is dropped.  Otherwise the record (its `size` bytes,
   /// which must be at least the header and at most MaxPlatformEventSize) is
   /// copied into the pending list; while recording it is also written to the
   /// journal and flushed.
   virtual void queueEvent(const PlatformEvent* event);

   /// Main thread, once per frame: swaps the pending lists, then dispatches and
   /// frees every record queued before the swap, in order.  Records queued by
   /// the handlers are dispatched in the next call.
   virtual void dispatchQueuedEvents();

   /// `initialize`; when it succeeds, `runFrame` while running, then `shutdown`.
   /// The frame time is measured from the start of the loop, so the first
   /// frame does not count the start-up.  Always 0.
   virtual S32 run(S32 argc, const char** argv);
   virtual bool initialize(S32 argc, const char** argv) { return false; }
   virtual void runFrame() {}
   virtual void shutdown() {}

   /// Routes a record to the handler of its type; ignored while not running or
   /// while an assertion is being handled; unknown types are ignored.
   virtual void dispatchEvent(const PlatformEvent* event);

   virtual void onDatagram(const DatagramEvent* event) {}
   virtual void onMouseMove(const MouseMoveEvent* event) {}
   virtual void onInput(const InputEvent* event) {}
   virtual void onQuit() {}
   virtual void onElapsedTime(const ElapsedTimeEvent* event) {}
   virtual void onConsoleLine(const ConsoleLineEvent* event) {}
   virtual void onConnectionAccept(const ConnectionAcceptEvent* event) {}
   virtual void onConnectedReceive(const ConnectedReceiveEvent* event) {}
   virtual void onConnectionState(const ConnectionStateEvent* event) {}

   /// The frame-pacing preferences, which the script layer binds to
   /// `$Pref::backgroundSleepTime` (default 25 ms between frames while in the
   /// background) and `$Pref::timeManagerProcessInterval` (default 0: no wait
   /// in the foreground).  A negative value counts as no wait.
   static S32 smBackgroundSleepTime;
   static S32 smTimeManagerProcessInterval;
   /// The first of them.
   static S32 getBackgroundSleepTime();

   // ---- Running flag ----
   bool isRunning() const { return mRunning; }
   void setRunning(bool running) { mRunning = running; }

   // ---- The journal ----
   JournalMode getJournalMode() const { return mJournalMode; }
   bool isJournalRecording() const { return mJournalMode == JournalRecording; }
   bool isJournalPlaying() const { return mJournalMode == JournalPlaying; }

   /// Switches to recording and opens (creates or empties) the file.  The mode
   /// switches even when the file cannot be created (nothing reaches it then).
   /// Recording lasts until the program ends.
   bool startJournalRecording(const char* fileName);

   /// Switches to playback and opens the file.  With `breakAtEnd` the program
   /// ends when the journal does (a debugger, when attached, breaks at the last
   /// event); without, it returns to live input.  A file that cannot be opened
   /// ends playback at the first frame.
   bool startJournalPlayback(const char* fileName, bool breakAtEnd);

   /// Called first in every frame; only while playing.  Reads one event record
   /// and dispatches it directly, bypassing the queue.  A record that cannot
   /// be read whole, or whose size field is below 4 or above
   /// MaxPlatformEventSize, ends playback (see `endJournalPlayback`).
   void playNextJournalEvent();

   /// While recording: appends one 32-bit result.
   void recordPlatformResult(U32 value);
   /// While playing: reads the next 32-bit result.  A damaged or finished
   /// journal ends playback, sets `value` to 0 and returns false.
   bool replayPlatformResult(U32& value);

   /// Raw transfer.  A read of more bytes than the journal has left ends
   /// playback and returns false without reading.
   void writeJournalBytes(U32 count, const void* bytes);
   bool readJournalBytes(U32 count, void* bytes);

   /// Script entries (see the file layout above).  `text` may be null when not
   /// found; `length` is its byte count.
   void writeJournalScript(const char* path, const char* text, U32 length);

   /// Reads a script entry.  `path` receives the name (256 bytes).  When
   /// `found` is true, `text` receives a new NUL-terminated block the caller
   /// frees with `delete[]`, `length` its byte count.  A damaged entry (a
   /// length beyond the bytes left in the journal) ends playback and returns
   /// false with `text` null.
   bool readJournalScript(char* path, bool& found, char*& text, U32& length);

   /// Ends playback as a journal's end does: with the break flag set the
   /// running flag clears (the program ends after this frame), else the
   /// program continues on live input.
   void endJournalPlayback();

private:
   bool takeJournalBytes(U32 count, void* bytes);

   JournalMode mJournalMode;
   bool mRunning;
   bool mJournalBreak;

   /// Producers append to `*mFilling`; dispatch swaps it with the other list.
   /// Every entry is a block of exactly its record's size from Platform::malloc.
   std::vector<PlatformEvent*> mPendingA;
   std::vector<PlatformEvent*> mPendingB;
   std::vector<PlatformEvent*>* mFilling;
   GameInterface* mPreviousGlobal;
};

/// The global game interface every producer posts to; null when none exists.
extern GameInterface* Game;
