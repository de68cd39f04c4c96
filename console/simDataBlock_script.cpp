// simDataBlock_script.cpp -- script functions of datablocks.
#include "console/simDataBlock.h"

#include "console/consoleRegistration.h"

ConsoleFunction(deleteDataBlocks, void, 1, 1, "()")
{
   deleteAllDataBlocks();
}
