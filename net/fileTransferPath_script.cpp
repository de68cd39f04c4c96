// fileTransferPath_script.cpp -- the file-transfer preferences as script variables.
#include "net/fileTransferPath.h"

#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "console/consoleVariables.h"

namespace
{
   // Binds the statics by address, so a value set from script is the one the transfer code reads
   // next, with no copy to keep in step.
   void bindFileTransferSettings()
   {
      Con::addVariable("pref::Net::MaxDownloadSize", TypeS32, &FileTransferSettings::maxDownloadSize);
      Con::addVariable("pref::Net::AllowScriptTransfer", TypeBool, &FileTransferSettings::allowScriptTransfer);
   }
   ConsoleInitHook gBindFileTransferSettings(&bindFileTransferSettings);
}
