// log.cpp -- the log sink and the leveled print calls of the lower layers.
#include "platform/log.h"

#include <atomic>
#include <cstdio>

namespace
{
   // Passes leveled messages to one replaceable sink. Each print call wraps its arguments in a
   // va_list and goes through printAtLevel to whatever gSink holds. Until setSink installs
   // another, that is this function, which drops normal messages and writes the rest to stderr
   // with a newline added, formatted in a fixed-size stack buffer.
   void stderrSink(S32 level, S32, const char* fmt, va_list args)
   {
      if (level == Log::Normal)
         return;
      char buffer[Platform::FormatScratchSize];
      Platform::vsprintf(buffer, sizeof(buffer), fmt, args);
      std::fprintf(stderr, "%s\n", buffer);
   }

   bool alwaysReady() { return true; }

   std::atomic<Log::Sink> gSink{&stderrSink};
   std::atomic<Log::ReadyCheck> gReady{&alwaysReady};
}

namespace Log
{
   void setSink(Sink sink, ReadyCheck ready)
   {
      // A check given with a null sink is ignored, so the default sink is always ready.
      gReady.store(sink && ready ? ready : &alwaysReady);
      gSink.store(sink ? sink : &stderrSink);
   }

   bool isReady() { return gReady.load()(); }

   void printAtLevel(S32 level, S32 type, const char* fmt, va_list args) { gSink.load()(level, type, fmt, args); }

#define LOG_FORWARD(level, type)      \
   va_list args;                      \
   va_start(args, fmt);               \
   printAtLevel(level, type, fmt, args); \
   va_end(args)

   void printf(const char* fmt, ...) { LOG_FORWARD(Normal, General); }
   void warnf(const char* fmt, ...) { LOG_FORWARD(Warning, General); }
   void errorf(const char* fmt, ...) { LOG_FORWARD(Error, General); }
   void warnfType(S32 type, const char* fmt, ...) { LOG_FORWARD(Warning, type); }
   void errorfType(S32 type, const char* fmt, ...) { LOG_FORWARD(Error, type); }
#undef LOG_FORWARD
}
