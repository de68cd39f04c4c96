// serverQuery.cpp -- LAN and master-server queries: the script settings they read.
#include "net/serverQuery.h"

#include "console/console.h"
#include "console/consoleTypes.h"

namespace
{
   const char* gMasterServerAddress = "";
}

void serverQueryInit()
{
   Con::addVariable("MasterServerAddress", TypeString, &gMasterServerAddress);
}
