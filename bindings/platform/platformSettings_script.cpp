// platformSettings_script.cpp -- script functions of the system settings.
#include "console/consoleRegistration.h"
#include "platform/platformSettings.h"

ConsoleFunction(isKoreanBuild, bool, 1, 1, "()")
{
   return Platform::isKoreanBuild();
}
