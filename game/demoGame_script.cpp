// demoGame_script.cpp -- script functions of the application frame: journals, clocks, versions, the network port.
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "net/serverQueryPackets.h"
#include "platform/gameInterface.h"
#include "platform/net.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "platform/platformWindow.h"

// Gives scripts access to the application frame through console functions: they turn string
// arguments into engine values, pass them to the platform, the game object or the simulation, and
// hand back times or version texts. They keep no state here; a journal that cannot start is
// reported on the console, not to the calling script.
ConsoleFunction(lockMouse, void, 2, 2, "(locked)")
{
   Platform::confineMouse(Platform::atob(argv[1]));
}

ConsoleFunction(setNetPort, bool, 2, 2, "(port)")
{
   return netOpenPort(Platform::atoi(argv[1]));
}

ConsoleFunction(saveJournal, void, 2, 2, "(fileName)")
{
   // A refused path ends the call here, before the game object is asked to record.
   if (!ResourceManager::checkWrite("saveJournal", argv[1]))
      return;
   if (Game && !Game->startJournalRecording(argv[1]))
      Con::errorf("saveJournal() - cannot create the journal \"%s\"", argv[1]);
}

ConsoleFunction(playJournal, void, 2, 3, "(fileName, [break])")
{
   // argc counts the function name too, so a call with only the file name has argc 2; argv[2] is
   // then not read and the flag stays false.
   bool breakAtEnd = argc > 2 && Platform::atob(argv[2]);
   if (Game && !Game->startJournalPlayback(argv[1], breakAtEnd))
      Con::errorf("playJournal() - cannot open the journal \"%s\"", argv[1]);
}

ConsoleFunction(getSimTime, S32, 1, 1, "()")
{
   return S32(Sim::getCurrentTime());
}

ConsoleFunction(getRealTime, S32, 1, 1, "()")
{
   // Scripts get a signed 32-bit number, which holds milliseconds up to 2147483647, about 24.8
   // days.
   return S32(Platform::systemMilliseconds());
}

ConsoleFunction(setCompanyAndProduct, void, 3, 3, "(company, product)")
{
   // The resource manager follows the folder's names: its files join the search.
   setPrefsFolderNames(argv[1], argv[2]);
}

ConsoleFunction(getVersionNumber, S32, 1, 1, "()")
{
   return S32(getAppVersionNumber());
}

ConsoleFunction(getVersionString, const char*, 1, 1, "()")
{
   return "Ombrastel 1.1.5 (VQN 1.4.2)";
}

ConsoleFunction(getCompileTimeString, const char*, 1, 1, "()")
{
   return "Mar 20 2009 at 04:34:15";
}

ConsoleFunction(getBuildString, const char*, 1, 1, "()")
{
   return "Release";
}
