// consoleLogger.h -- ConsoleLogger: a script object that copies console output of a chosen level and above into a file of its own.
#pragma once

#include "console/objects/simObject.h"
#include "core/fileStream.h"
#include "core/vector.h"

/// Created from script as `new ConsoleLogger(name, file [, append])`: the
/// file name is required (without it the object refuses creation) and the logger
/// attaches at once.  Every text printed at `level` or above then goes to the
/// file whole (inner line breaks kept, no tab replacement) followed by CR LF.
///
/// The file is opened through the resource manager, so it may only lie where
/// the game may write; a file that cannot be opened is an error, and the
/// logger stays (or, at creation, the object is refused) unattached.
///
/// Invariant: a logger is in the attached list exactly while its attached
/// flag is set, and then its stream is open.  Main thread only.
class ConsoleLogger : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(ConsoleLogger);

   enum Level
   {
      LevelNormal = 0,
      LevelWarning = 1,
      LevelError = 2,
   };

   ConsoleLogger();
   ~ConsoleLogger() override;

   static void initPersistFields();
   bool processArguments(S32 argc, const char** argv) override;

   /// Opens the file (appending or replacing it) and joins the attached
   /// list.  False with a console error without a file name or when the
   /// file cannot be opened; false quietly when already attached.
   bool attach();
   /// Closes the file and leaves the list; false when not attached.
   bool detach();

   bool isAttached() const { return mAttached; }
   S32 getLevel() const { return mLevel; }

private:
   /// Installs the console consumer once for the whole program.
   static bool initClass();
   static void logCallback(S32 level, const char* text);
   void log(const char* text);

   bool mAttached = false;
   FileStream mStream;
   bool mAppend = false;
   StringTableEntry mFilename = nullptr;
   S32 mLevel = LevelNormal;

   static Vector<ConsoleLogger*> smActiveLoggers;
   static bool smInitialized;
};
