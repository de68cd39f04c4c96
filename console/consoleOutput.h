// consoleOutput.h -- the console's print calls and output levels, for code that only reports.
#pragma once

#include "platform/types.h"

#include <cstdarg>

#if defined(__GNUC__)
#define CON_PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define CON_PRINTF_FORMAT(fmtIndex, firstArg)
#endif

namespace Con
{
   // ---- Output ---------------------------------------------------------------
   //
   // Every message of the program goes through the print calls below.  A call
   // formats into at most 4096 bytes (longer output is cut), indents by three
   // blanks per call frame while tracing is on, and hands the text unchanged,
   // without any level prefix, to every output consumer in the order they were
   // added.  When the in-memory log is on (`$Con::logBufferEnabled`) or a log
   // mode is set, the text is also split at '\n' into lines, tabs shown as '^',
   // and each line goes to "console.log" and to the in-memory log.
   //
   // Printing is safe from any thread: one lock serialises the whole path, so
   // consumers run one at a time and lines of two threads never interleave.

   /// Output levels.
   enum
   {
      LevelNormal  = 0,
      LevelWarning = 1,
      LevelError   = 2,
   };

   /// In-memory log entry types; the console keeps them but never reads them.
   enum
   {
      LogTypeGeneral     = 0,
      LogTypeAssert      = 1,   ///< platform assertion reports
      LogTypeScriptError = 2,   ///< unknown functions, wrong argument counts, exec errors
   };

   void printf(const char* fmt, ...) CON_PRINTF_FORMAT(1, 2);
   void warnf(const char* fmt, ...) CON_PRINTF_FORMAT(1, 2);
   void errorf(const char* fmt, ...) CON_PRINTF_FORMAT(1, 2);
   void warnfType(S32 logType, const char* fmt, ...) CON_PRINTF_FORMAT(2, 3);
   void errorfType(S32 logType, const char* fmt, ...) CON_PRINTF_FORMAT(2, 3);
   /// The core of the five calls above.
   void printAtLevel(S32 level, S32 logType, const char* fmt, va_list args);
}
