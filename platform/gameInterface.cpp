// gameInterface.cpp -- the platform event queue with its two swapped lists, dispatch and the journal.
#include "platform/gameInterface.h"
#include "platform/log.h"

#include "platform/mutex.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformFile.h"
#include "platform/platformProcess.h"
#include "platform/platformTime.h"

#include <cstring>

// Carries events from any thread to the main thread's handlers, and can write that stream to a
// journal or play it back. queueEvent copies a record into the filling list, and
// dispatchQueuedEvents swaps the lists and passes each copy through dispatchEvent to its handler.
// During playback playNextJournalEvent calls dispatchEvent directly. Journal reads go through
// takeJournalBytes, where running out of data ends playback. One lock and one journal file serve
// the whole program, while the mode and the lists belong to each object.
GameInterface* Game = nullptr;

namespace
{
   /// One lock for the program's event queue, made by the first constructor.
   Mutex* gQueueMutex = nullptr;

   /// The one journal file; recording keeps it open until the program ends.
   /// Writes go straight to the file, so nothing recorded waits in a buffer.
   File* gJournal = nullptr;

   File& journal()
   {
      if (!gJournal)
         gJournal = new File;
      return *gJournal;
   }

   // The caller holds the queue lock and has checked that gJournal exists. Shifting fixes the byte
   // order whatever the machine: 0x01020304 is written as 04 03 02 01.
   void writeJournalU32(U32 value)
   {
      const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
      gJournal->writeBytes(4, bytes);
   }

   bool isValidRecordSize(U32 size)
   {
      return size >= sizeof(PlatformEvent) && size <= MaxPlatformEventSize;
   }
}

// mPreviousGlobal takes the old value of Game in the initializer list, before the body overwrites
// it; the destructor needs that value to restore it.
GameInterface::GameInterface()
   : mJournalMode(JournalOff), mRunning(true), mJournalBreak(false), mFilling(&mPendingA), mPreviousGlobal(Game)
{
   Game = this;
   if (!gQueueMutex)
      gQueueMutex = Mutex::create();
}

GameInterface::~GameInterface()
{
   // Both lists are walked because records may still wait in either one, whichever is filling.
   for (std::vector<PlatformEvent*>* list : {&mPendingA, &mPendingB})
      for (PlatformEvent* event : *list)
         Platform::free(event);
   if (Game == this)
      Game = mPreviousGlobal;
}

// ---- The queue ------------------------------------------------------------------

void GameInterface::queueEvent(const PlatformEvent* event)
{
   // Live input would mix with the replayed events, so it stops here; a quit request still passes
   // so that the user can end a playback.
   if (mJournalMode == JournalPlaying && event->type != QuitRequestEventType)
      return;
   if (!isValidRecordSize(event->size))
   {
      Log::errorf("GameInterface::queueEvent() - dropped an event of type %d with the bad size %d", event->type,
                  event->size);
      return;
   }

   MutexLock lock(gQueueMutex);
   // The journal write and the append below share one hold of the lock, so records from several
   // threads stand in the journal in the order they are dispatched.
   if (mJournalMode == JournalRecording && gJournal)
   {
      gJournal->writeBytes(event->size, reinterpret_cast<const char*>(event));
   }
   // The block is only as long as the record's size field, so a handler must not read a variable
   // record up to its full struct size.
   PlatformEvent* copy = static_cast<PlatformEvent*>(Platform::malloc(event->size));
   Platform::memcpy(copy, event, event->size);
   mFilling->push_back(copy);
}

void GameInterface::dispatchQueuedEvents()
{
   std::vector<PlatformEvent*>* ready;
   {
      // The lock covers only the swap. Afterwards producers append to the other list, so the loop
      // below can walk this one unlocked, and handlers can queue events without deadlock or
      // disturbing the iteration.
      MutexLock lock(gQueueMutex);
      ready = mFilling;
      mFilling = (mFilling == &mPendingA) ? &mPendingB : &mPendingA;
   }

   for (PlatformEvent* event : *ready)
   {
      // Game is read again for each event because a handler may change it. The copy is freed even
      // when nobody takes it.
      if (Game)
         Game->dispatchEvent(event);
      Platform::free(event);
   }
   ready->clear();
}

S32 GameInterface::run(S32 argc, const char** argv)
{
   if (initialize(argc, argv))
   {
      Platform::restartFrameTimer();
      while (mRunning)
         runFrame();
      shutdown();
   }
   return 0;
}

void GameInterface::dispatchEvent(const PlatformEvent* event)
{
   // Once a handler clears the running flag, the rest of the batch is ignored here, though
   // dispatchQueuedEvents still frees it.
   if (!mRunning || PlatformAssert::isHandling())
      return;

   switch (event->type)
   {
      case InputEventType:
         onInput(static_cast<const InputEvent*>(event));
         break;
      case MouseMoveEventType:
         onMouseMove(static_cast<const MouseMoveEvent*>(event));
         break;
      case DatagramEventType:
         onDatagram(static_cast<const DatagramEvent*>(event));
         break;
      case ElapsedTimeEventType:
         onElapsedTime(static_cast<const ElapsedTimeEvent*>(event));
         break;
      case QuitRequestEventType:
         onQuit();
         break;
      case ConsoleLineEventType:
         onConsoleLine(static_cast<const ConsoleLineEvent*>(event));
         break;
      case ConnectedReceiveEventType:
         onConnectedReceive(static_cast<const ConnectedReceiveEvent*>(event));
         break;
      case ConnectionAcceptEventType:
         onConnectionAccept(static_cast<const ConnectionAcceptEvent*>(event));
         break;
      case ConnectionStateEventType:
         onConnectionState(static_cast<const ConnectionStateEvent*>(event));
         break;
      default:
         break;
   }
}

// ---- The journal ----------------------------------------------------------------

bool GameInterface::startJournalRecording(const char* fileName)
{
   // Holding the lock across the mode change and the open keeps a producer from writing to the
   // file before it is open.
   MutexLock lock(gQueueMutex);
   mJournalMode = JournalRecording;
   return journal().openPath(fileName, File::Write) == File::Ok;
}

bool GameInterface::startJournalPlayback(const char* fileName, bool breakAtEnd)
{
   mJournalMode = JournalPlaying;
   mJournalBreak = breakAtEnd;
   return journal().openPath(fileName, File::Read) == File::Ok;
}

void GameInterface::endJournalPlayback()
{
   if (mJournalMode != JournalPlaying)
      return;
   // With the break flag the mode stays JournalPlaying, so live events are still dropped during
   // the final frame.
   if (mJournalBreak)
      mRunning = false;
   else
      mJournalMode = JournalOff;
}

bool GameInterface::takeJournalBytes(U32 count, void* bytes)
{
   if (mJournalMode != JournalPlaying)
      return false;
   // The bytes left are checked first: a damaged length never reads past
   // the journal.
   File& file = journal();
   const U64 position = file.tell();
   const U64 size = file.byteSize();
   // Testing position > size first keeps the unsigned subtraction from wrapping. With size 100 and
   // position 98, a request for 4 bytes finds 2 left and ends playback.
   if (file.getStatus() == File::Closed || position > size || size - position < count ||
       file.readBytes(count, static_cast<char*>(bytes)) != File::Ok)
   {
      endJournalPlayback();
      return false;
   }
   return true;
}

void GameInterface::playNextJournalEvent()
{
   if (mJournalMode != JournalPlaying)
      return;

   // The buffer holds the largest valid record and is aligned so that it can be read as an event
   // struct.
   alignas(8) U8 record[MaxPlatformEventSize];
   PlatformEvent* event = reinterpret_cast<PlatformEvent*>(record);
   if (!takeJournalBytes(sizeof(PlatformEvent), record))
      return;
   if (!isValidRecordSize(event->size))
   {
      Log::errorf("GameInterface::playNextJournalEvent() - damaged journal record (size %d); playback ends",
                  event->size);
      endJournalPlayback();
      return;
   }
   // The header is already in place, so only the rest is read: 12 more bytes for a 16-byte mouse
   // move.
   if (!takeJournalBytes(event->size - sizeof(PlatformEvent), record + sizeof(PlatformEvent)))
      return;

   File& file = journal();
   // Platform::debugBreak stops only when a debugger is attached: a journal
   // replayed unattended must not kill the process at its last event.
   if (mJournalBreak && file.tell() == file.byteSize())
      Platform::debugBreak();
   // After the last event the mode is still JournalPlaying; the next read finds no bytes left and
   // ends playback.
   dispatchEvent(event);
}

void GameInterface::recordPlatformResult(U32 value)
{
   // Every journal write takes the queue lock: another thread may be
   // journalling a queued event at the same moment.
   MutexLock lock(gQueueMutex);
   if (mJournalMode == JournalRecording && gJournal)
      writeJournalU32(value);
}

bool GameInterface::replayPlatformResult(U32& value)
{
   U8 bytes[4];
   if (!takeJournalBytes(4, bytes))
   {
      value = 0;
      return false;
   }
   // The inverse of writeJournalU32. The bytes are unsigned, so values from 0x80 up do not
   // sign-extend into the higher bits.
   value = U32(bytes[0]) | (U32(bytes[1]) << 8) | (U32(bytes[2]) << 16) | (U32(bytes[3]) << 24);
   return true;
}

void GameInterface::writeJournalBytes(U32 count, const void* bytes)
{
   MutexLock lock(gQueueMutex);
   if (mJournalMode == JournalRecording && gJournal)
      gJournal->writeBytes(count, static_cast<const char*>(bytes));
}

bool GameInterface::readJournalBytes(U32 count, void* bytes)
{
   return takeJournalBytes(count, bytes);
}

// Writes the fields in the order readJournalScript takes them, so the two must change together.
// The lock is held throughout, so no queued event can land inside an entry.
void GameInterface::writeJournalScript(const char* path, const char* text, U32 length)
{
   MutexLock lock(gQueueMutex);
   if (mJournalMode != JournalRecording || !gJournal)
      return;
   // The path as a counted string: one length byte, at most 255 characters.
   const size_t pathLength = path ? std::strlen(path) : 0;
   const char pathLengthByte = char(pathLength > 255 ? 255 : pathLength);
   gJournal->writeBytes(1, &pathLengthByte);
   // The cast to U8 recovers lengths above 127, which a signed char would hold as negative. A
   // 300-character path is stored as its first 255 characters.
   gJournal->writeBytes(U8(pathLengthByte), path);
   // Null text means not found and ends the entry here; an empty text is found, with length 0.
   const char found = text ? 1 : 0;
   gJournal->writeBytes(1, &found);
   if (text)
   {
      writeJournalU32(length);
      gJournal->writeBytes(length, text);
   }
}

bool GameInterface::readJournalScript(char* path, bool& found, char*& text, U32& length)
{
   text = nullptr;
   length = 0;
   found = false;
   path[0] = 0;

   U8 pathLength;
   if (!takeJournalBytes(1, &pathLength) || !takeJournalBytes(pathLength, path))
      return false;
   // The length byte is at most 255, so the terminator still fits in the caller's 256 bytes.
   path[pathLength] = 0;

   U8 foundFlag;
   if (!takeJournalBytes(1, &foundFlag))
      return false;
   // A script recorded as not found is a valid entry: the result is true with found false and text
   // null.
   if (foundFlag == 0)
      return true;

   U8 lengthBytes[4];
   if (!takeJournalBytes(4, lengthBytes))
      return false;
   U32 textLength = U32(lengthBytes[0]) | (U32(lengthBytes[1]) << 8) | (U32(lengthBytes[2]) << 16) |
                    (U32(lengthBytes[3]) << 24);
   File& file = journal();
   // Checked before the allocation, so a damaged length cannot request up to 4 GB.
   if (textLength > file.byteSize() - file.tell())
   {
      Log::errorf("GameInterface::readJournalScript() - damaged script entry for %s (%u bytes); playback ends", path,
                  textLength);
      endJournalPlayback();
      return false;
   }
   // Widening before adding 1 keeps the largest U32 length from wrapping to 0 where size_t is 64
   // bits.
   text = new char[std::size_t(textLength) + 1];
   if (!takeJournalBytes(textLength, text))
   {
      delete[] text;
      text = nullptr;
      return false;
   }
   text[textLength] = 0;
   length = textLength;
   found = true;
   return true;
}
