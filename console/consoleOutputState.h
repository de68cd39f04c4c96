// consoleOutputState.h -- what console output keeps: consumers, the in-memory log, "console.log", tab completion.
#pragma once

#include "console/console.h"
#include "core/blockAllocator.h"
#include "core/fileStream.h"
#include "core/stringTable.h"
#include "core/vector.h"
#include "platform/mutex.h"
#include "platform/thread.h"

#include <atomic>

struct ConsoleOutputState
{
   /// The in-memory log keeps its line copies in blocks of this size that
   /// are freed together (a longer line gets a block of its own).
   static constexpr U32 LogPoolBlockSize = 16376;
   static constexpr U32 MaxCompletionLength = 4096;

   ConsoleOutputState() : lock(Mutex::create()), logText(LogPoolBlockSize) {}
   ConsoleOutputState(const ConsoleOutputState&) = delete;
   ConsoleOutputState& operator=(const ConsoleOutputState&) = delete;

   /// Guards everything below that output touches; printing is the only
   /// console path that worker threads use.  Recursive: a consumer may
   /// print.  Never freed: output stays possible to the very end.
   Mutex* lock;
   Vector<Con::ConsumerCallback> consumers;
   Vector<Con::LogEntry> log;
   BlockAllocator logText;          ///< the log's line copies
   bool logLocked = false;          ///< the log is being written out: lines are not added
   S32 logMode = 0;                 ///< "console.log": 0 none, 1 append per line, 2 kept open; +4 write the log first
   bool logHeaderPending = false;
   FileStream logFile;              ///< open only while mode 2 keeps it open, or during one line in mode 1
   std::atomic<bool> active{ false };
   bool haveMainThread = false;
   ThreadId mainThread = 0;
   bool logBufferEnabled = true;    ///< bound to $Con::logBufferEnabled by init
   S32 printLevel = 10;             ///< kept for scripts; the console itself never reads it
   /// The running code block's file name and top folder, kept by the interpreter.
   StringTableEntry currentFile = nullptr;
   StringTableEntry currentRoot = nullptr;
   bool initialized = false;
   S32 errorReportDepth = 0;
   /// Tab completion: the buffer as the last completion left it, and where its word starts.
   char tabBuffer[MaxCompletionLength] = { 0 };
   U32 completionBaseStart = 0;
   U32 completionBaseLen = 0;
};
