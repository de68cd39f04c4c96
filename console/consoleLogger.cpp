// consoleLogger.cpp -- ConsoleLogger objects: attach, detach, and the console consumer that feeds their files.
#include "console/consoleLogger.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "platform/platform.h"

// Copies console output into files, one stream per logger object. Creation arguments pass through
// processArguments() to attach(), which opens the stream and puts the logger on a shared list. A
// single console consumer, installed on first use, walks that list for each printed text and lets
// the loggers whose level admits it write. detach() undoes attach(), and scripts reach both
// through the console methods at the end.
IMPLEMENT_CONOBJECT(ConsoleLogger);

Vector<ConsoleLogger*> ConsoleLogger::smActiveLoggers;
bool ConsoleLogger::smInitialized = false;

namespace
{
   const EnumTable::Enums LevelEnums[] = {
      {ConsoleLogger::LevelNormal, "normal"},
      {ConsoleLogger::LevelWarning, "warning"},
      {ConsoleLogger::LevelError, "error"},
   };
   // The 3 is the number of entries above and has to change with them.
   const EnumTable LevelTable(3, LevelEnums);
}

ConsoleLogger::ConsoleLogger() {}

ConsoleLogger::~ConsoleLogger()
{
   // The active list holds raw pointers, so a logger must leave it before its memory goes; for an
   // unattached logger this does nothing.
   detach();
}

void ConsoleLogger::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Logging");
   addField("level", TypeEnum, Offset(mLevel, ConsoleLogger), 1, &LevelTable);
   endGroup("Logging");
}

bool ConsoleLogger::processArguments(S32 argc, const char** argv)
{
   if (argc == 0)
      return false;
   mFilename = StringTable::insert(argv[0]);
   // Without a second argument the flag is false and the file is replaced.
   mAppend = argc > 1 && Platform::atob(argv[1]);
   if (!initClass())
      return false;
   return attach();
}

bool ConsoleLogger::initClass()
{
   if (!smInitialized)
   {
      Con::addConsumer(&ConsoleLogger::logCallback);
      smInitialized = true;
   }
   return true;
}

bool ConsoleLogger::attach()
{
   if (!mFilename || !mFilename[0])
   {
      Con::errorf("ConsoleLogger failed to attach: no filename supplied.");
      return false;
   }
   if (!initClass())
   {
      Con::errorf("ConsoleLogger failed to initalize.");
      return false;
   }
   if (mAttached)
      return false;

   ResourceManager* manager = ResourceManager::get();
   char absolute[1024];
   Platform::absolutePath(mFilename, absolute, sizeof(absolute));
   // Both settings outlive a detach(), so attaching again reopens the same file in the same mode,
   // and a logger without the append flag starts it afresh.
   U32 mode = mAppend ? FileStream::WriteAppend : FileStream::Write;
   // A log is written in place: the lines before a crash are what it is for.
   if (!manager || !manager->openForWrite(mStream, absolute, mode, true))
   {
      Con::errorf("ConsoleLogger failed to attach: cannot open %s for writing.", mFilename);
      return false;
   }
   // Joins the list only once the stream is open, so logCallback() cannot reach a logger that has
   // no file.
   smActiveLoggers.pushBack(this);
   mAttached = true;
   return true;
}

bool ConsoleLogger::detach()
{
   if (!mAttached)
      return false;
   mStream.close();
   S32 index = smActiveLoggers.indexOf(this);
   if (index >= 0)
      smActiveLoggers.erase(U32(index));
   mAttached = false;
   return true;
}

void ConsoleLogger::logCallback(S32 level, const char* text)
{
   // A copy: a logger may be detached while the list is walked.
   Vector<ConsoleLogger*> loggers = smActiveLoggers;
   // A logger set to warning (1) takes levels 1 and 2 and skips 0.
   for (ConsoleLogger* logger : loggers)
      if (level >= logger->mLevel)
         logger->log(text);
}

void ConsoleLogger::log(const char* text)
{
   if (!smInitialized)
   {
      Con::errorf("I don't know how this happened, but log called on this without it being initialized");
      return;
   }
   mStream.write(U32(Platform::strlen(text)), text);
   mStream.write(2, "\r\n");
   // Flushed after each text, so that a crash does not lose lines still waiting in a buffer.
   mStream.flush();
}

ConsoleMethod(ConsoleLogger, attach, bool, 2, 2, "()")
{
   return object->attach();
}

ConsoleMethod(ConsoleLogger, detach, bool, 2, 2, "()")
{
   return object->detach();
}
