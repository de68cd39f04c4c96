// simDataBlock.cpp -- datablock ids, modification keys and the datablock group.
#include "console/objects/simDataBlock.h"
#include "console/scriptRuntime.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/objects/simManager.h"

IMPLEMENT_CO_DATABLOCK(SimDataBlock);
IMPLEMENT_CONOBJECT(SimDataBlockGroup);


SimDataBlock::SimDataBlock() : SimObject(0) {}

void SimDataBlock::resetCounters()
{
   Script::runtime()->sim.nextDataBlockId = Sim::DataBlockObjectIdFirst;
   Script::runtime()->sim.nextDataBlockKey = 0;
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
      while (Script::runtime()->sim.nextDataBlockId <= Sim::DataBlockObjectIdLast)
      {
         SimObjectId candidate = Script::runtime()->sim.nextDataBlockId++;
         if (!Sim::findObjectById(candidate))
         {
            setId(candidate);
            return true;
         }
      }
      if (pass == 0)
         Script::runtime()->sim.nextDataBlockId = Sim::DataBlockObjectIdFirst;
   }
   Script::runtime()->sim.nextDataBlockId = Sim::DataBlockObjectIdLast + 1;
   Con::errorf("SimDataBlock::assignId - no datablock id left for %s: at most %d datablocks can exist.", getClassName(),
               S32(Sim::DataBlockObjectIdLast - Sim::DataBlockObjectIdFirst + 1));
   return false;
}

bool SimDataBlock::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mModifiedKey = ++Script::runtime()->sim.nextDataBlockKey;
   SimObjectId id = getId();
   if (id >= Sim::DataBlockObjectIdFirst && id <= Sim::DataBlockObjectIdLast)
      if (SimGroup* group = Sim::getDataBlockGroup())
         group->addObject(this);
   return true;
}

void SimDataBlock::onStaticFieldModified(const char* slotName, const char* newValue)
{
   mModifiedKey = Script::runtime()->sim.nextDataBlockKey++;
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

U32 SimDataBlock::getNextObjectId() { return Script::runtime()->sim.nextDataBlockId; }
U32 SimDataBlock::getNextModifiedKey() { return Script::runtime()->sim.nextDataBlockKey; }
