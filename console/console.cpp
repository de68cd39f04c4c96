// console.cpp -- console output, the in-memory log, "console.log" and the console's start and end.
#include "console/console.h"
#include "platform/log.h"

#include "console/language/consoleDictionary.h"
#include "console/consoleInternal.h"
#include "console/scriptRuntime.h"
#include "console/language/consoleNamespace.h"
#include "console/objects/consoleObject.h"
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "console/language/ast.h"
#include "console/language/scriptEval.h"
#include "console/language/scriptScanner.h"
#include "core/blockAllocator.h"
#include "core/fileStream.h"
#include "core/vector.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/mutex.h"
#include "platform/platformTime.h"
#include "platform/thread.h"

#include <atomic>
#include <cstring>

namespace
{
   const char* const LogFileName = "console.log";

   ConsoleOutputState& output() { return Script::runtime()->output; }
   // A consumer may add or remove consumers during a print, which takes this lock again on the
   // same thread, so the mutex has to allow that.
   Mutex* printLock() { return output().lock; }
   FileStream& logFile() { return output().logFile; }

   void closeLogFile()
   {
      logFile().close();
   }

   void writeLogText(const char* text, U32 len)
   {
      logFile().write(len, text);
   }

   void writeLogHeader()
   {
      CalendarTime local;
      Platform::localCalendarTime(&local);
      char header[128];
      // The month counts from zero and the year from 1900, so month 0, day 5, year 124 is written
      // as 1/5/2024.
      Platform::sprintf(header, sizeof(header), "//-------------------------- %d/%d/%d -- %02d:%02d:%02d -----\r\n",
                        local.month + 1, local.monthday, local.year + 1900, local.hour, local.min, local.sec);
      writeLogText(header, U32(Platform::strlen(header)));
   }

   /// Writes one line (without its line end) to "console.log" per the log mode.
   void writeLogLine(const char* line, U32 len)
   {
      if (output().logMode == 0)
         return;
      FileStream& file = logFile();
      // The low two bits choose how the file is held. With 1 it is opened and closed around each
      // line; with 2 it stays open from setLogMode on. Bit 4 asks for the lines already in memory
      // to be written once.
      bool appendMode = (output().logMode & 3) == 1;
      if (appendMode)
         file.open(LogFileName, FileStream::ReadWrite);
      // EOS is accepted because a stream standing at its end can still be appended to. If the file
      // could not be opened the line is skipped, and a pending header stays pending for a later
      // line.
      if (file.getStatus() == Stream::Ok || file.getStatus() == Stream::EOS)
      {
         file.setPosition(file.getStreamSize());
         if (output().logHeaderPending)
         {
            writeLogHeader();
            output().logHeaderPending = false;
         }
         if (output().logMode & 4)
         {
            // Clearing the bit makes this a one-time dump. The line being printed is not in the
            // in-memory log yet, because printAtLevel stores it after this call, so it is not
            // written twice.
            output().logMode &= ~4;
            // The flag may already be set by lockLog, so its old value is put back instead of
            // false.
            bool wasLocked = output().logLocked;
            output().logLocked = true;
            for (const Con::LogEntry& e : output().log)
            {
               writeLogText(e.text, U32(Platform::strlen(e.text)));
               writeLogText("\r\n", 2);
            }
            output().logLocked = wasLocked;
         }
         writeLogText(line, len);
         writeLogText("\r\n", 2);
         // Each line is on disk when the print returns.
         file.flush();
      }
      if (appendMode)
         closeLogFile();
   }

   // The trace indent, the formatted text and the closing zero share this space.
   const U32 PrintBufferSize = 4096;
}

// The console is the log sink of the layers below it: their messages reach
// the consumers, "console.log" and the in-memory log like its own.
static_assert(S32(Log::Normal) == S32(Con::LevelNormal) && S32(Log::Warning) == S32(Con::LevelWarning) &&
                 S32(Log::Error) == S32(Con::LevelError),
              "log levels are the console's output levels");
// The sink passes levels and kinds through as plain integers, so the two sets of values must
// match.
static_assert(S32(Log::General) == S32(Con::LogTypeGeneral) && S32(Log::Assert) == S32(Con::LogTypeAssert),
              "log kinds are the console's log entry types");
namespace
{
   struct InstallLogSink
   {
      // Runs during static initialization, so the layers below have their sink without waiting for
      // Con::init.
      InstallLogSink() { Log::setSink(&Con::printAtLevel, &Con::isActive); }
   } gInstallLogSink;
}

namespace Con
{
   U32 getTraceIndent()
   {
      // Only the main thread runs scripts; other threads never indent.
      if (!isMainThread() || !Script::runtime()->eval.traceOn)
         return 0;
      return Script::runtime()->eval.getStackDepth();
   }

   // Formats the message once, hands it to the consumers, then splits it into lines for the file
   // and the in-memory log. The lock is held throughout, so messages from different threads do not
   // mix.
   void printAtLevel(S32 level, S32 logType, const char* fmt, va_list args)
   {
      MutexLock guard(printLock());
      // Output counts as inactive while a message is being delivered. The earlier value is
      // restored rather than true, so a nested print or one after shutdown does not switch it on.
      bool wasActive = output().active;
      output().active = false;

      char buffer[PrintBufferSize];
      // Each level of call depth indents by three spaces, so depth 4 gives 12. The cap leaves at
      // least one byte for the closing zero, however deep the calls go.
      U32 offset = getTraceIndent() * 3;
      if (offset >= PrintBufferSize)
         offset = PrintBufferSize - 1;
      std::memset(buffer, ' ', offset);
      Platform::vsprintf(buffer + offset, PrintBufferSize - offset, fmt, args);

      // Copy the list: a consumer may add or remove consumers while it runs.
      Vector<ConsumerCallback> consumers = output().consumers;
      for (ConsumerCallback consumer : consumers)
         consumer(level, buffer);

      if (output().logBufferEnabled || output().logMode != 0)
      {
         // Done after the consumers have run, so they still see tabs while the file and the
         // in-memory log get '^'.
         for (char* p = buffer; *p; ++p)
            if (*p == '\t')
               *p = '^';
         char* line = buffer;
         // Goes round once per line. "a\nb" gives two entries, and "a\n" gives "a" followed by an
         // empty one.
         for (;;)
         {
            char* end = std::strchr(line, '\n');
            U32 len = end ? U32(end - line) : U32(std::strlen(line));
            writeLogLine(line, len);
            // While the log is locked, new lines still reach the file but are not kept in memory,
            // since growing the list could move entries a reader is using.
            if (output().logBufferEnabled && !output().logLocked)
            {
               LogEntry entry;
               entry.level = level;
               entry.type = logType;
               // The text belongs to the block allocator, not to the entry. It stays valid until
               // clearLog frees the blocks.
               char* copy = static_cast<char*>(output().logText.alloc(len + 1));
               std::memcpy(copy, line, len);
               copy[len] = 0;
               entry.text = copy;
               output().log.pushBack(entry);
            }
            if (!end)
               break;
            line = end + 1;
         }
      }

      output().active = wasActive;
   }

   void printf(const char* fmt, ...)
   {
      va_list args;
      va_start(args, fmt);
      printAtLevel(LevelNormal, LogTypeGeneral, fmt, args);
      va_end(args);
   }

   void warnf(const char* fmt, ...)
   {
      va_list args;
      va_start(args, fmt);
      printAtLevel(LevelWarning, LogTypeGeneral, fmt, args);
      va_end(args);
   }

   void errorf(const char* fmt, ...)
   {
      va_list args;
      va_start(args, fmt);
      printAtLevel(LevelError, LogTypeGeneral, fmt, args);
      va_end(args);
   }

   // The type is kept in the in-memory log entry. Consumers receive just the level and the text.
   void warnfType(S32 logType, const char* fmt, ...)
   {
      va_list args;
      va_start(args, fmt);
      printAtLevel(LevelWarning, logType, fmt, args);
      va_end(args);
   }

   void errorfType(S32 logType, const char* fmt, ...)
   {
      va_list args;
      va_start(args, fmt);
      printAtLevel(LevelError, logType, fmt, args);
      va_end(args);
   }

   // Duplicates are not checked, so a callback added twice is called twice per message. One added
   // from inside a consumer starts with the next message.
   void addConsumer(ConsumerCallback consumer)
   {
      MutexLock guard(printLock());
      output().consumers.pushBack(consumer);
   }

   // An unknown callback is ignored. One removed during a print can still be called for that
   // message, because the print works on its own copy of the list.
   void removeConsumer(ConsumerCallback consumer)
   {
      MutexLock guard(printLock());
      S32 index = output().consumers.indexOf(consumer);
      if (index >= 0)
         output().consumers.erase(U32(index));
   }

   void stdoutConsumer(S32 level, const char* text)
   {
      Platform::printfStdout("%s\n", text);
   }

   // A depth is counted instead of a flag being set, so leaving an inner scope does not end the
   // report of the outer one.
   ErrorReportScope::ErrorReportScope() { output().errorReportDepth++; }
   ErrorReportScope::~ErrorReportScope() { output().errorReportDepth--; }

   bool isInErrorReport()
   {
      return output().errorReportDepth > 0;
   }

   void setLogMode(S32 mode)
   {
      MutexLock guard(printLock());
      // Just the low two bits count as a change, so going from 2 to 6 returns here.
      if ((mode & 3) == (output().logMode & 3))
         return;
      // Turning logging on from off starts a new session in the file, marked by a header before
      // its first line.
      if (mode != 0 && output().logMode == 0)
         output().logHeaderPending = true;
      // Mode 2 keeps the file open between lines, so it is opened on entry and closed on leaving.
      // The check above ensures that the old and new modes are not both 2.
      if ((output().logMode & 3) == 2)
         closeLogFile();
      else if ((mode & 3) == 2)
         logFile().open(LogFileName, FileStream::Write);
      output().logMode = mode;
   }

   S32 getLogMode()
   {
      MutexLock guard(printLock());
      return output().logMode;
   }

   // Hands out a direct pointer into the log. The mutex is released on return; what protects the
   // entries afterwards is logLocked, which stops printAtLevel from appending and clearLog from
   // clearing. The caller must finish with unlockLog.
   void lockLog(const LogEntry*& entries, U32& count)
   {
      MutexLock guard(printLock());
      output().logLocked = true;
      entries = output().log.address();
      count = U32(output().log.size());
   }

   // The lock is a flag, not a count, so one call ends it however many times lockLog was called.
   void unlockLog()
   {
      MutexLock guard(printLock());
      output().logLocked = false;
   }

   // Entries point into logText, so both are emptied together. While the log is locked the request
   // is dropped, not put off.
   void clearLog()
   {
      MutexLock guard(printLock());
      if (output().logLocked)
         return;
      output().log.clear();
      output().logText.freeBlocks();
   }

   // Gives false until init has recorded a thread. Callers that must tell "not started" from
   // "another thread" test haveMainThread as well.
   bool isMainThread()
   {
      return output().haveMainThread && Thread::sameThreadIds(Thread::callerThreadId(), output().mainThread);
   }

   bool isActive()
   {
      return output().active;
   }

   // The calling thread becomes the main thread, the one on which script functions run, so this
   // must be called from the thread that will process posted calls. A second call does nothing.
   void init()
   {
      if (output().initialized)
         return;
      output().initialized = true;
      {
         MutexLock guard(printLock());
         gWarnUndefinedVariables = false;
         output().active = true;
         output().logHeaderPending = true;
         output().mainThread = Thread::callerThreadId();
         output().haveMainThread = true;
      }

      Namespace::global();
      ConsoleRegistration::registerAll();
      addScriptParser("cs", scriptGetCurrentFile, scriptGetCurrentLine, scriptParse, scriptLexRestart,
                      scriptSetScanBuffer, true);

      setVariable("Con::prompt", "% ");
      // These variables are tied to the addresses of the fields, so a script that sets
      // Con::logBufferEnabled changes what printAtLevel does next. The fields must stay in place
      // as long as the variables exist.
      addVariable("Con::logBufferEnabled", TypeBool, &output().logBufferEnabled);
      addVariable("Con::printLevel", TypeS32, &output().printLevel);
      addVariable("Con::warnUndefinedVariables", TypeBool, &gWarnUndefinedVariables);
      addVariable("Con::File", TypeString, &output().currentFile);
      addVariable("Con::Root", TypeString, &output().currentRoot);
      // The hooks run after the registrations and the console's own variables, and before the
      // types and classes are initialized.
      ConsoleInitHook::runAll();

      ConsoleBaseType::initialize();
      AbstractClassRep::initialize();
   }

   void shutdown()
   {
      {
         MutexLock guard(printLock());
         output().active = false;
         closeLogFile();
      }
      Namespace::shutdown();
   }

   // ---- Script calls ----------------------------------------------------------------------

   ThreadCall::ThreadCall(S32 argc, const char** argv) : done(0), mRefCount(2)
   {
      // The call owns copies of its arguments. A null becomes an empty text, because a std::string
      // cannot be built from null.
      for (S32 i = 0; i < argc; ++i)
         args.push_back(argv[i] ? argv[i] : "");
   }

   // Has to run on the main thread, where executeFunction calls the function directly; on another
   // thread it would post a further call. The result is stored before the signal, since the
   // waiting thread reads it as soon as it wakes.
   void ThreadCall::process()
   {
      std::vector<const char*> argv;
      for (const std::string& arg : args)
         argv.push_back(arg.c_str());
      result = executeFunction(S32(argv.size()), argv.data());
      done.signal();
      release();
   }

   // Ends a call that will not be run. The waiting thread wakes, sees failed and returns null.
   void ThreadCall::cancel()
   {
      failed = true;
      done.signal();
      release();
   }

   // The count starts at two, one for the waiting thread and one for the side that processes or
   // cancels. Whoever releases last deletes the call, so neither may touch it after its own
   // release.
   void ThreadCall::release()
   {
      if (--mRefCount == 0)
         delete this;
   }

   // After init, a call from another thread is posted to the main thread and waited for; otherwise
   // the function is looked up in the global namespace and run at once. Null means the posted call
   // failed, while an unknown function gives a warning and an empty text.
   const char* executeFunction(S32 argc, const char* argv[])
   {
      if (argc < 1)
         return "";
      if (output().haveMainThread && !isMainThread())
      {
         // The result is a copy owned by this thread, valid until its next call.
         thread_local std::string threadResult;
         ThreadCall* call = new ThreadCall(argc, argv);
         if (!postThreadCall(call))
         {
            // A refused call has no second holder, so it is deleted directly instead of being
            // released.
            delete call;
            return nullptr;
         }
         // Blocks until the main thread has processed or cancelled the call. The caller must not
         // hold a lock the main thread needs to get there.
         call->done.wait(true);
         bool failed = call->failed;
         // Copied before the release, which may delete the call together with its result.
         threadResult = call->result;
         call->release();
         return failed ? nullptr : threadResult.c_str();
      }
      Namespace::Entry* entry = nullptr;
      if (StringTableEntry name = StringTable::lookup(argv[0]))
         entry = Namespace::global()->lookup(name);
      if (!entry)
      {
         warnfType(LogTypeScriptError, "%s: Unknown command.", argv[0]);
         clearStringStackFunctionOffset();
         return "";
      }
      return entry->execute(argc, argv, Script::runtime()->eval.thisObject);
   }

   // Expects the method name in argv[0] and keeps argv[1] for the object's id, so at least two
   // arguments are needed even for a method that takes none.
   const char* execute(SimObject* object, S32 argc, const char* argv[], bool ignoreComponents)
   {
      if (argc < 2 || !object)
         return "";
      if (!ignoreComponents)
         callComponentsFirst(object, argc, argv);

      Namespace* ns = getObjectNamespace(object);
      if (!ns)
      {
         S32 id = getObjectId(object);
         if (id != 0)
            warnfType(LogTypeScriptError, "Con::execute - %d has no namespace: %s", id, argv[0]);
         return "";
      }
      Namespace::Entry* entry = nullptr;
      if (StringTableEntry name = StringTable::lookup(argv[0]))
         entry = ns->lookup(name);
      // Unlike executeFunction this gives no warning, so a method the object may or may not have
      // can be called freely.
      if (!entry)
      {
         clearStringStackFunctionOffset();
         return "";
      }

      // The id text lives on this function's stack, so the caller's pointer must be back in
      // argv[1] before returning. Sixteen bytes hold the longest 32-bit number with its sign and
      // closing zero.
      const char* oldArg1 = argv[1];
      char idText[16];
      Platform::sprintf(idText, sizeof(idText), "%d", getObjectId(object));
      argv[1] = idText;
      // Methods can call methods on other objects. Restoring the old value lets the outer one go
      // on with its own object.
      SimObject* oldThis = Script::runtime()->eval.thisObject;
      Script::runtime()->eval.thisObject = object;
      // Held for the call: the method may delete its own object.
      ScriptEval::holdObject(object);
      const char* result = entry->execute(argc, argv, object);
      result = ScriptEval::releaseObject(object, result);
      Script::runtime()->eval.thisObject = oldThis;
      argv[1] = oldArg1;
      return result;
   }

   const char* executefOnObject(SimObject* object, S32 count, ...)
   {
      const S32 MaxArgs = 128;
      const char* argv[MaxArgs];
      // One place in argv is needed for the object id, so at most 127 arguments fit and further
      // ones are dropped.
      if (count > MaxArgs - 1)
         count = MaxArgs - 1;
      if (count < 1)
         return "";
      va_list args;
      va_start(args, count);
      for (S32 i = 0; i < count; ++i)
         argv[i + 1] = va_arg(args, const char*);
      va_end(args);
      // The arguments start at index 1, so the method name is copied to the front and its old
      // place becomes the one for the id. "onHit", "5" turns into "onHit", "onHit", "5", and
      // execute then replaces the second with the id.
      argv[0] = argv[1];
      return execute(object, count + 1, argv, false);
   }

   // Each argument after count must be a const char*, since that is how it is read back. A count
   // below one ends in executeFunction's empty result.
   const char* executef(S32 count, ...)
   {
      const S32 MaxArgs = 128;
      const char* argv[MaxArgs];
      if (count > MaxArgs)
         count = MaxArgs;
      va_list args;
      va_start(args, count);
      for (S32 i = 0; i < count; ++i)
         argv[i] = va_arg(args, const char*);
      va_end(args);
      return executeFunction(count, argv);
   }

   // ---- Tab completion ----------------------------------------------------------------------

   namespace
   {
      const U32 MaxCompletionLength = ConsoleOutputState::MaxCompletionLength;

      bool isWordSeparator(char c) { return c == ' ' || c == '(' || c == '.'; }
   }

   // Completes the word before the cursor in place and returns the new cursor position. Repeated
   // calls on an unchanged line step through the candidates for the letters first typed.
   U32 tabComplete(char* inputBuffer, U32 cursorPos, U32 maxResultLength, bool forward)
   {
      if (!inputBuffer[0])
         return cursorPos;
      if (maxResultLength > MaxCompletionLength)
         maxResultLength = MaxCompletionLength;
      U32 length = U32(Platform::strlen(inputBuffer));
      if (cursorPos > length)
         cursorPos = length;

      // tabBuffer holds the line as the last completion left it. A different line means the user
      // typed, so the word is measured anew; the same line keeps the old start and length. After
      // "ec" became "echo", the search still uses two letters.
      if (Platform::strcmp(output().tabBuffer, inputBuffer) != 0)
      {
         // For "foo(ba" with the cursor at 6, the walk stops behind the bracket, giving start 4
         // and length 2.
         U32 start = cursorPos;
         while (start > 0 && !isWordSeparator(inputBuffer[start - 1]))
            start--;
         output().completionBaseStart = start;
         output().completionBaseLen = cursorPos - start;
      }
      U32 start = output().completionBaseStart;
      // The remembered start can lie behind the cursor if the cursor was moved back while the text
      // stayed the same.
      if (start > cursorPos)
         return cursorPos;

      // An "object." before the word completes that object's methods.
      bool objectCompletion = start > 0 && inputBuffer[start - 1] == '.';
      char objectName[MaxCompletionLength];
      if (objectCompletion)
      {
         // Dots do not end the object name, so for "a.b.c" the object looked up is "a.b".
         U32 nameStart = start - 1;
         while (nameStart > 0 && inputBuffer[nameStart - 1] != ' ' && inputBuffer[nameStart - 1] != '(')
            nameStart--;
         U32 nameLen = start - 1 - nameStart;
         if (nameLen >= MaxCompletionLength)
            nameLen = MaxCompletionLength - 1;
         std::memcpy(objectName, inputBuffer + nameStart, nameLen);
         objectName[nameLen] = 0;
      }

      // Ends the word at the cursor. Text after the cursor is given up here, whether or not a
      // candidate is found.
      inputBuffer[cursorPos] = 0;
      const char* word = inputBuffer + start;
      const char* candidate = nullptr;
      if (objectCompletion)
      {
         SimObject* object = ScriptEval::findObject(objectName);
         Namespace* ns = object ? getObjectNamespace(object) : nullptr;
         if (!ns)
            return cursorPos;
         // The word may already hold the previous candidate, so the length of the typed part is
         // passed along to say how much of it must match.
         candidate = ns->tabComplete(word, S32(output().completionBaseLen), forward);
      }
      else if (word[0] == '$')
         candidate = Script::runtime()->eval.globalVars.tabComplete(word, S32(output().completionBaseLen), forward);
      else
         candidate = Namespace::global()->tabComplete(word, S32(output().completionBaseLen), forward);

      if (candidate)
      {
         // Leaves space for the text before the word and for the closing zero. With a limit of 20
         // and start 4, 15 characters fit and the zero goes to index 19.
         U32 room = maxResultLength > start + 1 ? maxResultLength - start - 1 : 0;
         U32 len = U32(Platform::strlen(candidate));
         if (len > room)
            len = room;
         std::memcpy(inputBuffer + start, candidate, len);
         inputBuffer[start + len] = 0;
         cursorPos = start + len;
      }
      // Saved without a candidate too, so the next call on the same line keeps the same word start
      // and length.
      Platform::sprintf(output().tabBuffer, sizeof(output().tabBuffer), "%s", inputBuffer);
      return cursorPos;
   }
}
