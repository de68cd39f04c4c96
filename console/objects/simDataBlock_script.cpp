// simDataBlock_script.cpp -- script functions of datablocks.
#include "console/objects/simDataBlock.h"

#include "console/consoleRegistration.h"

ConsoleFunction(deleteDataBlocks, void, 1, 1, "()")
{
   deleteAllDataBlocks();
}
