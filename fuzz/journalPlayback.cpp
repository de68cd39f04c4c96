// journalPlayback.cpp -- fuzz target: plays arbitrary bytes back as a journal, events, results and script entries.
#include "platform/gameInterface.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
   void check(bool ok)
   {
      if (!ok)
         std::abort();
   }

   /// Checks every record it is handed; what a record is followed by in the
   /// journal is steered by its type, so the input decides the item order:
   /// after an elapsed-time record a platform result is read, after a console
   /// line a script entry.
   class Player : public GameInterface
   {
   public:
      U16 lastType = 0xFFFF;

      void dispatchEvent(const PlatformEvent* event) override
      {
         check(event->size >= sizeof(PlatformEvent) && event->size <= MaxPlatformEventSize);
         lastType = event->type;
      }
   };

   std::string journalPath()
   {
      static std::string path = "/tmp/ombrastel_fuzz_journal." + std::to_string(getpid());
      return path;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   std::string path = journalPath();
   FILE* file = std::fopen(path.c_str(), "wb");
   if (!file)
      return 0;
   if (size)
      std::fwrite(data, 1, size, file);
   std::fclose(file);

   Player player;
   player.startJournalPlayback(path.c_str(), false);
   // Every step consumes at least one byte or ends playback.
   for (size_t step = 0; player.isJournalPlaying() && step <= size + 1; step++)
   {
      player.lastType = 0xFFFF;
      player.playNextJournalEvent();
      if (player.lastType == ElapsedTimeEventType)
      {
         U32 value = 0;
         player.replayPlatformResult(value);
      }
      else if (player.lastType == ConsoleLineEventType)
      {
         char name[256];
         bool found = false;
         char* text = nullptr;
         U32 length = 0;
         bool ok = player.readJournalScript(name, found, text, length);
         check(ok || (!found && !text));
         check(!text || (found && text[length] == 0));
         delete[] text;
      }
   }
   check(!player.isJournalPlaying());
   std::remove(path.c_str());
   return 0;
}
