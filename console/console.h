// console.h -- the whole console interface: output and its consumers, the log, tagged texts, calls, variables, lifecycle.
//
// Code that only prints, reads or sets globals, or calls scripts includes the
// narrower consoleOutput.h, consoleVariables.h or consoleCalls.h instead.
#pragma once

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleVariables.h"
#include "platform/types.h"

namespace Con
{
   // ---- Output consumers ---------------------------------------------------------
   //
   // The print calls (consoleOutput.h) hand each text to the consumers below.

   /// An output consumer: called with the level and the whole printed text.
   /// It runs under the print lock; it may print again (the lock is re-entrant)
   /// but must not wait for another thread that prints.
   typedef void (*ConsumerCallback)(S32 level, const char* text);

   /// One line of the in-memory log.  `text` is owned by the log's text pool and
   /// lives until the log is cleared.
   struct LogEntry
   {
      S32 level;
      S32 type;
      const char* text;
   };

   /// Appends a consumer (a consumer may be added more than once).
   void addConsumer(ConsumerCallback consumer);
   /// Removes the first entry equal to `consumer`, keeping the order of the rest.
   void removeConsumer(ConsumerCallback consumer);

   /// A consumer that echoes each printed text and a line break to standard
   /// output (the terminal console and the tests use it).
   void stdoutConsumer(S32 level, const char* text);

   /// Marks the lines printed while it lives as one error report (a parse
   /// error's context lines are warnings): a consumer that shows only errors
   /// shows the whole report.
   struct ErrorReportScope
   {
      ErrorReportScope();
      ~ErrorReportScope();
   };
   /// True while an `ErrorReportScope` lives.
   bool isInErrorReport();

   // ---- The log --------------------------------------------------------------

   /// Log file modes: bits 0-1 are 0 off, 1 open-append-close per line, 2 keep
   /// "console.log" open (emptied when switched on); +4 first dumps the
   /// in-memory log into the file before the next line.  A mode whose low two
   /// bits equal the current ones is ignored, its +4 included.  Switching from 0
   /// to a non-zero mode writes a header line before the next line.
   void setLogMode(S32 mode);
   S32 getLogMode();

   /// Hands out the in-memory log and locks it: lines printed while it is
   /// locked reach consumers and the file but are not appended.  The array
   /// stays valid until `unlockLog`.
   void lockLog(const LogEntry*& entries, U32& count);
   void unlockLog();
   /// Empties the in-memory log (text pool freed) unless it is locked.
   void clearLog();

   // ---- Tagged texts -------------------------------------------------------------

   /// Gives a tagged text ('text' in script) its id: equal texts get equal
   /// ids, never 0.  The table the network shares installs itself at start-up;
   /// without it the console numbers texts itself (1, 2, ... in order of first
   /// use, for the life of the program).
   typedef U32 (*TaggedStringHook)(const char* text);
   void setTaggedStringHook(TaggedStringHook hook);
   U32 tagString(const char* text);

   /// Removes, in place, the colour and markup control bytes (1-7, 11, 12,
   /// 14-17) and every byte from 128 up.
   void stripColorCodes(char* line);

   /// Console-line completion: completes the word before the cursor as a
   /// function, a "$" variable or (after "object.") a method of that object;
   /// repeated calls cycle through the candidates.  Returns the new cursor.
   U32 tabComplete(char* inputBuffer, U32 cursorPos, U32 maxResultLength, bool forward);

   // ---- State and lifecycle ---------------------------------------------------

   /// True when the calling thread is the one that ran `init`.
   bool isMainThread();
   /// False while a print is running (the platform assert checks it), and
   /// before `init` / after `shutdown`.
   bool isActive();

   void init();
   void shutdown();
}
