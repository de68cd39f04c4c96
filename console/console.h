// console.h -- the console's public interface: output, the log, evaluation and script calls.
#pragma once

#include "platform/types.h"

#include <cstdarg>

class SimObject;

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

   void printf(const char* fmt, ...) CON_PRINTF_FORMAT(1, 2);
   void warnf(const char* fmt, ...) CON_PRINTF_FORMAT(1, 2);
   void errorf(const char* fmt, ...) CON_PRINTF_FORMAT(1, 2);
   void warnfType(S32 logType, const char* fmt, ...) CON_PRINTF_FORMAT(2, 3);
   void errorfType(S32 logType, const char* fmt, ...) CON_PRINTF_FORMAT(2, 3);
   /// The core of the five calls above.
   void printAtLevel(S32 level, S32 logType, const char* fmt, va_list args);

   /// Appends a consumer (a consumer may be added more than once).
   void addConsumer(ConsumerCallback consumer);
   /// Removes the first entry equal to `consumer`, keeping the order of the rest.
   void removeConsumer(ConsumerCallback consumer);

   /// A consumer that echoes each printed text and a line break to standard
   /// output (the terminal console and the tests use it).
   void stdoutConsumer(S32 level, const char* text);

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

   // ---- Evaluation and script calls -------------------------------------------
   //
   // Result texts are borrowed: they live in the interpreter's return buffers
   // and stay valid only until the next script call.  The empty result is one
   // shared empty text, never null (except `executeFunction` from another
   // thread when the hand-over fails, see below).

   /// Compiles and runs script text.  With `echo`, first prints the prompt and
   /// the text.  With a file name the text runs in a new local-variable frame,
   /// without one it shares the innermost active frame (so `eval` sees the
   /// caller's locals).
   const char* evaluate(const char* text, bool echo = false, const char* fileName = nullptr);
   /// Runs the whole text of the script file `fileName` in a new
   /// local-variable frame, but only when all of it compiles: on a syntax
   /// error nothing runs and the result is false (the parse report is
   /// printed).  The script's own result plays no part.
   bool evaluateFile(const char* text, const char* fileName);
   /// Formats into 4096 bytes and evaluates without echo and file name.
   const char* evaluatef(const char* fmt, ...) CON_PRINTF_FORMAT(1, 2);

   /// Calls the global function argv[0] with argc texts (argv[0] included).
   /// From a thread other than the main thread the call is handed to the main
   /// thread and waited for; the result is then a copy that stays valid on the
   /// calling thread until its next `executeFunction` call (null when the
   /// hand-over failed).
   const char* executeFunction(S32 argc, const char* argv[]);
   /// `executeFunction` with the function name and the arguments given
   /// directly; `count` includes the name and is at most 128.
   const char* executef(S32 count, ...);

   /// Calls the method argv[0] on `object`; argv[1] is a slot that receives the
   /// object's id for the call and is restored afterwards.  argc below 2 gives
   /// the empty text.
   const char* execute(SimObject* object, S32 argc, const char* argv[], bool ignoreComponents = false);
   /// `execute` with the method name and the arguments given directly;
   /// `count` counts the method name and the arguments (at most 127).
   const char* executefOnObject(SimObject* object, S32 count, ...);

   // ---- Return and argument buffers (the interpreter's string stack) ----------

   /// n bytes for a callback's text result, valid until the next script call.
   char* allocReturnBuffer(U32 n);
   /// A copy of text in a return buffer.
   char* copyToReturnBuffer(const char* text);
   /// n bytes for building call arguments, kept until the call frame is popped.
   char* getArgBuffer(U32 n);
   /// value printed "%d" / "%g" into a 32-byte argument buffer.
   char* getIntArg(S32 value);
   char* getFloatArg(F64 value);

   /// Expands "~/" (the running script's top folder) and "./" (its folder) in
   /// name into buffer.  False, with an error and an empty buffer, when the
   /// running script has no folder or the result does not fit.  Without a
   /// running script the name is copied unchanged (cut to the buffer).
   bool resolveScriptPath(char* buffer, U32 bufferSize, const char* name);

   /// Removes, in place, the colour and markup control bytes (1-7, 11, 12,
   /// 14-17) and every byte from 128 up.
   void stripColorCodes(char* line);

   // ---- Variables ----------------------------------------------------------------
   //
   // All on the global variables.  A name without its '$' gets one; names that
   // differ only in case are one variable.

   void setVariable(const char* name, const char* value);
   void setBoolVariable(const char* name, bool value);
   void setIntVariable(const char* name, S32 value);
   void setFloatVariable(const char* name, F32 value);

   /// The text of a global variable, "" when missing.  A name of the form
   /// object.field[.field...] (no '$', not a global function name) reads that
   /// field of that object.  The text is borrowed: valid until the variable
   /// changes or the next script call.
   const char* getVariable(const char* name);
   /// The default when the text is empty, else the text read as bool ("true"
   /// in any case or a non-zero number), integer or float.
   bool getBoolVariable(const char* name, bool def = false);
   S32 getIntVariable(const char* name, S32 def = 0);
   F32 getFloatVariable(const char* name, F32 def = 0.0f);

   /// Sets "%name" in the innermost call frame; the caller makes sure one exists.
   void setLocalVariable(const char* name, const char* value);

   /// Binds the global variable to program memory of console type `type`:
   /// reads and writes from scripts go through the type into *dataPtr.
   bool addVariable(const char* name, S32 type, void* dataPtr);
   /// addVariable for a secret such as a password: export leaves it out,
   /// so it is never printed or written into a preferences file.
   bool addSecretVariable(const char* name, S32 type, void* dataPtr);
   /// addVariable for a setting that scripts may leave unset (text that
   /// reads "" until set): export leaves it out while it reads "", as it
   /// leaves out a global that was never set.
   bool addOptionalVariable(const char* name, S32 type, void* dataPtr);
   /// Removes the global variable (a binding included); false when missing.
   bool removeVariable(const char* name);

   /// "$" + name / "%" + name in a buffer of the calling thread, valid until
   /// its next call.
   const char* prependDollar(const char* name);
   const char* prependPercent(const char* name);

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
