// log.h -- how code below the console reports: leveled messages handed to one installed sink.
#pragma once

#include "platform/platformString.h"
#include "platform/types.h"

#include <cstdarg>

namespace Log
{
   /// Levels, the same values as the console's output levels.
   enum Level : S32
   {
      Normal  = 0,
      Warning = 1,
      Error   = 2,
   };

   /// Kinds of message, the same values as the console's log entry types.
   enum Type : S32
   {
      General = 0,
      Assert  = 1,   ///< assertion reports
   };

   /// Receives every message: its level, its kind, and the format with its
   /// arguments (the sink formats; it may be called from any thread).
   typedef void (*Sink)(S32 level, S32 type, const char* fmt, va_list args);

   /// Whether the sink takes messages at this moment.
   typedef bool (*ReadyCheck)();

   /// Installs the sink (the console installs itself when it is linked in)
   /// with its ready check (null: always ready).  A null sink puts back the
   /// default sink, which writes warnings and errors to standard error, drops
   /// normal messages and is always ready.
   void setSink(Sink sink, ReadyCheck ready = nullptr);
   /// The installed sink's ready check (the console: started, and not in the
   /// middle of printing), for callers that must not report otherwise.
   bool isReady();

   void printf(const char* fmt, ...) OMBRASTEL_PRINTF_CHECK(1, 2);
   void warnf(const char* fmt, ...) OMBRASTEL_PRINTF_CHECK(1, 2);
   void errorf(const char* fmt, ...) OMBRASTEL_PRINTF_CHECK(1, 2);
   void warnfType(S32 type, const char* fmt, ...) OMBRASTEL_PRINTF_CHECK(2, 3);
   void errorfType(S32 type, const char* fmt, ...) OMBRASTEL_PRINTF_CHECK(2, 3);
   /// The core of the calls above.
   void printAtLevel(S32 level, S32 type, const char* fmt, va_list args);
}
