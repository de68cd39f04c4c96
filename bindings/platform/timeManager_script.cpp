// timeManager_script.cpp -- the frame-pacing preferences as script globals.
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "console/consoleVariables.h"
#include "platform/gameInterface.h"

namespace
{
   // Registers the addresses of the GameInterface statics, so a script assignment changes the
   // value C++ reads. Both must stay S32 to match TypeS32.
   void bindFramePacingPrefs()
   {
      Con::addVariable("Pref::backgroundSleepTime", TypeS32, &GameInterface::smBackgroundSleepTime);
      Con::addVariable("Pref::timeManagerProcessInterval", TypeS32, &GameInterface::smTimeManagerProcessInterval);
   }

   ConsoleInitHook gBindFramePacingPrefs(&bindFramePacingPrefs);
}
