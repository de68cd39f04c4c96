// console.cpp -- console output, the in-memory log, "console.log" and the console's start and end.
#include "console/console.h"

#include <cstdio>
#include <cstring>
#include <atomic>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
   // The in-memory log keeps its line copies in blocks of this size that are
   // freed together; a line longer than a block gets a block of its own.
   const U32 LogPoolBlockSize = 16376;

   class LogTextPool
   {
   public:
      ~LogTextPool() { freeAll(); }

      char* copy(const char* text, U32 len)
      {
         U32 need = len + 1;
         if (mBlocks.empty() || mUsed + need > LogPoolBlockSize)
         {
            U32 size = need > LogPoolBlockSize ? need : LogPoolBlockSize;
            mBlocks.push_back(new char[size]);
            mUsed = 0;
            if (need > LogPoolBlockSize)
            {
               // A private block: the next line starts a fresh block.
               char* dst = mBlocks.back();
               std::memcpy(dst, text, len);
               dst[len] = 0;
               mUsed = LogPoolBlockSize;
               return dst;
            }
         }
         char* dst = mBlocks.back() + mUsed;
         std::memcpy(dst, text, len);
         dst[len] = 0;
         mUsed += need;
         return dst;
      }

      void freeAll()
      {
         for (char* block : mBlocks)
            delete[] block;
         mBlocks.clear();
         mUsed = 0;
      }

   private:
      std::vector<char*> mBlocks;
      U32 mUsed = 0;
   };

   // All of the output state is guarded by gPrintLock; printing is the only
   // console path that worker threads use.
   std::recursive_mutex gPrintLock;

   std::vector<Con::ConsumerCallback> gConsumers;

   std::vector<Con::LogEntry> gLog;
   LogTextPool gLogText;
   bool gLogLocked = false;

   S32 gLogMode = 0;
   bool gLogHeaderPending = false;
   std::FILE* gLogFile = nullptr;
   const char* const LogFileName = "console.log";

   std::atomic<bool> gActive(false);
   bool gHaveMainThread = false;
   std::thread::id gMainThread;

   // Bound to $Con::logBufferEnabled once the variable layer starts.
   bool gLogBufferEnabled = true;

   void closeLogFile()
   {
      if (gLogFile)
      {
         std::fclose(gLogFile);
         gLogFile = nullptr;
      }
   }

   void writeLogHeader(std::FILE* file)
   {
      std::time_t now = std::time(nullptr);
      std::tm local;
      localtime_r(&now, &local);
      char header[128];
      std::snprintf(header, sizeof(header), "//-------------------------- %d/%d/%d -- %02d:%02d:%02d -----\r\n",
                    local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
      std::fputs(header, file);
   }

   /// Writes one line (without its line end) to "console.log" per the log mode.
   void writeLogLine(const char* line, U32 len)
   {
      if (gLogMode == 0)
         return;
      bool appendMode = (gLogMode & 3) == 1;
      if (appendMode)
         gLogFile = std::fopen(LogFileName, "ab");
      if (gLogFile && !std::ferror(gLogFile))
      {
         if (gLogHeaderPending)
         {
            writeLogHeader(gLogFile);
            gLogHeaderPending = false;
         }
         if (gLogMode & 4)
         {
            gLogMode &= ~4;
            bool wasLocked = gLogLocked;
            gLogLocked = true;
            for (const Con::LogEntry& e : gLog)
            {
               std::fputs(e.text, gLogFile);
               std::fputs("\r\n", gLogFile);
            }
            gLogLocked = wasLocked;
         }
         std::fwrite(line, 1, len, gLogFile);
         std::fputs("\r\n", gLogFile);
         std::fflush(gLogFile);
      }
      if (appendMode)
         closeLogFile();
   }

   const U32 PrintBufferSize = 4096;
}

namespace Con
{
   // The tracing indent (call depth while tracing is on) of the running call.
   U32 getTraceIndent() { return 0; }

   void printAtLevel(S32 level, S32 logType, const char* fmt, va_list args)
   {
      std::lock_guard<std::recursive_mutex> guard(gPrintLock);
      bool wasActive = gActive;
      gActive = false;

      char buffer[PrintBufferSize];
      U32 offset = getTraceIndent() * 3;
      if (offset >= PrintBufferSize)
         offset = PrintBufferSize - 1;
      std::memset(buffer, ' ', offset);
      std::vsnprintf(buffer + offset, PrintBufferSize - offset, fmt, args);

      // Copy the list: a consumer may add or remove consumers while it runs.
      std::vector<ConsumerCallback> consumers = gConsumers;
      for (ConsumerCallback consumer : consumers)
         consumer(level, buffer);

      if (gLogBufferEnabled || gLogMode != 0)
      {
         for (char* p = buffer; *p; ++p)
            if (*p == '\t')
               *p = '^';
         char* line = buffer;
         for (;;)
         {
            char* end = std::strchr(line, '\n');
            U32 len = end ? U32(end - line) : U32(std::strlen(line));
            writeLogLine(line, len);
            if (gLogBufferEnabled && !gLogLocked)
            {
               LogEntry entry;
               entry.level = level;
               entry.type = logType;
               entry.text = gLogText.copy(line, len);
               gLog.push_back(entry);
            }
            if (!end)
               break;
            line = end + 1;
         }
      }

      gActive = wasActive;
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

   void addConsumer(ConsumerCallback consumer)
   {
      std::lock_guard<std::recursive_mutex> guard(gPrintLock);
      gConsumers.push_back(consumer);
   }

   void removeConsumer(ConsumerCallback consumer)
   {
      std::lock_guard<std::recursive_mutex> guard(gPrintLock);
      for (size_t i = 0; i < gConsumers.size(); ++i)
         if (gConsumers[i] == consumer)
         {
            gConsumers.erase(gConsumers.begin() + i);
            return;
         }
   }

   void stdoutConsumer(S32 level, const char* text)
   {
      std::fputs(text, stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
   }

   void setLogMode(S32 mode)
   {
      std::lock_guard<std::recursive_mutex> guard(gPrintLock);
      if ((mode & 3) == (gLogMode & 3))
         return;
      if (mode != 0 && gLogMode == 0)
         gLogHeaderPending = true;
      if ((gLogMode & 3) == 2)
         closeLogFile();
      else if ((mode & 3) == 2)
         gLogFile = std::fopen(LogFileName, "wb");
      gLogMode = mode;
   }

   S32 getLogMode()
   {
      std::lock_guard<std::recursive_mutex> guard(gPrintLock);
      return gLogMode;
   }

   void lockLog(const LogEntry*& entries, U32& count)
   {
      std::lock_guard<std::recursive_mutex> guard(gPrintLock);
      gLogLocked = true;
      entries = gLog.data();
      count = U32(gLog.size());
   }

   void unlockLog()
   {
      std::lock_guard<std::recursive_mutex> guard(gPrintLock);
      gLogLocked = false;
   }

   void clearLog()
   {
      std::lock_guard<std::recursive_mutex> guard(gPrintLock);
      if (gLogLocked)
         return;
      gLog.clear();
      gLogText.freeAll();
   }

   bool isMainThread()
   {
      return gHaveMainThread && std::this_thread::get_id() == gMainThread;
   }

   bool isActive()
   {
      return gActive;
   }

   void init()
   {
      std::lock_guard<std::recursive_mutex> guard(gPrintLock);
      gActive = true;
      gLogHeaderPending = true;
      gMainThread = std::this_thread::get_id();
      gHaveMainThread = true;
   }

   void shutdown()
   {
      std::lock_guard<std::recursive_mutex> guard(gPrintLock);
      gActive = false;
      closeLogFile();
   }
}
