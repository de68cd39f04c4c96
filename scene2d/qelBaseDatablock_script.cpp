// qelBaseDatablock_script.cpp -- script methods of the 2D datablock base and the set look-up.
#include "console/consoleRegistration.h"
#include "console/objects/simSet.h"
#include "scene2d/qelBaseDatablock.h"

ConsoleMethod(qelBaseDatablock, setDefaultConfigDatablock, void, 3, 3, "(name)")
{
   object->setDefaultConfig(argv[2]);
}

ConsoleMethod(qelBaseDatablock, getDefaultConfigDatablock, const char*, 2, 2, "()")
{
   return object->getDefaultConfig();
}

ConsoleMethod(qelBaseDatablock, getDatablockClassName, const char*, 2, 2, "()")
{
   return object->getClassName();
}

ConsoleMethod(qelBaseDatablock, getIsValid, bool, 2, 2, "()")
{
   return object->getIsValid();
}

ConsoleFunction(getQELDatablockSet, S32, 1, 1, "() - the id of the set of every 2D datablock, 0 while there is none")
{
   // The set leaves the Sim with the last datablock; its old id names nothing then.
   const SimSet* set = qelBaseDatablock::getDatablockSet();
   return set->isProperlyAdded() ? S32(set->getId()) : 0;
}
