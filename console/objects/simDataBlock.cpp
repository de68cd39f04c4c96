// simDataBlock.cpp -- datablock ids, modification keys and the datablock group.
#include "console/objects/simDataBlock.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/objects/simManager.h"

IMPLEMENT_CO_DATABLOCK(SimDataBlock);
IMPLEMENT_CONOBJECT(SimDataBlockGroup);

U32 SimDataBlock::sNextObjectId = Sim::DataBlockObjectIdFirst;
U32 SimDataBlock::sNextModifiedKey = 0;

SimDataBlock::SimDataBlock() : SimObject(0) {}

void SimDataBlock::resetCounters()
{
   sNextObjectId = Sim::DataBlockObjectIdFirst;
   sNextModifiedKey = 0;
}

bool SimDataBlock::assignId()
{
   SimObjectId id = getId();
   if (id >= Sim::DataBlockObjectIdFirst && id <= Sim::DataBlockObjectIdLast)
      return true;
   // The counter walks up the range; ids held by datablocks that were given
   // explicitly are skipped.  Past the end the range is searched once from
   // its start for ids freed by deleted datablocks.
   for (U32 pass = 0; pass < 2; ++pass)
   {
      while (sNextObjectId <= Sim::DataBlockObjectIdLast)
      {
         SimObjectId candidate = sNextObjectId++;
         if (!Sim::findObjectById(candidate))
         {
            setId(candidate);
            return true;
         }
      }
      if (pass == 0)
         sNextObjectId = Sim::DataBlockObjectIdFirst;
   }
   sNextObjectId = Sim::DataBlockObjectIdLast + 1;
   Con::errorf("SimDataBlock::assignId - no datablock id left for %s: at most %d datablocks can exist.", getClassName(),
               S32(Sim::DataBlockObjectIdLast - Sim::DataBlockObjectIdFirst + 1));
   return false;
}

bool SimDataBlock::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mModifiedKey = ++sNextModifiedKey;
   SimObjectId id = getId();
   if (id >= Sim::DataBlockObjectIdFirst && id <= Sim::DataBlockObjectIdLast)
      if (SimGroup* group = Sim::getDataBlockGroup())
         group->addObject(this);
   return true;
}

void SimDataBlock::onStaticFieldModified(const char* slotName, const char* newValue)
{
   mModifiedKey = sNextModifiedKey++;
}

void deleteAllDataBlocks()
{
   if (SimGroup* group = Sim::getDataBlockGroup())
   {
      while (group->size() > 0)
      {
         SimObject* last = group->last();
         U32 before = group->size();
         last->deleteObject();
         if (group->size() >= before)
            group->removeObject(last);   // still in use: it ends with its last pin
      }
   }
   SimDataBlock::resetCounters();
}
