// platformPaths_script.cpp -- $Game::CompanyName and $Game::ProductName, the names of the preferences folder.
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "console/consoleVariables.h"
#include "platform/platformPaths.h"

// Text bound to one of the names: refused unless it is a single folder name.
DefineConsoleType(TypePrefsFolderName)
ConsoleType(prefsFolderName, TypePrefsFolderName, sizeof(const char*))

ConsoleGetType(TypePrefsFolderName)
{
   StringTableEntry name = *static_cast<StringTableEntry*>(dptr);
   return name ? name : "";
}

ConsoleSetType(TypePrefsFolderName)
{
   if (argc != 1)
      Con::printf("(TypePrefsFolderName) Cannot set multiple args to a single string.");
   else
      assignPrefsFolderName(*static_cast<StringTableEntry*>(dptr), argv[0]);
}

namespace
{
   void bindPrefsFolderNames()
   {
      Con::addVariable("$Game::CompanyName", TypePrefsFolderName, prefsFolderNameSlot(false));
      Con::addVariable("$Game::ProductName", TypePrefsFolderName, prefsFolderNameSlot(true));
   }

   ConsoleInitHook gBindPrefsFolderNames(&bindPrefsFolderNames);
}
