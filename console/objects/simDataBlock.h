// simDataBlock.h -- datablocks: shared static descriptions with ids from a reserved range, and their group.
#pragma once

#include "console/objects/simGroup.h"

class BitStream;

/// A datablock takes an id from 3 .. 1026 (`assignId`), joins
/// "DataBlockGroup" when added, and carries a modification key taken from a
/// global counter when it is added and whenever a static field is assigned.
class SimDataBlock : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(SimDataBlock);

   SimDataBlock();

   /// An id outside 3 .. 1026 is replaced by the next free datablock id.
   /// False, with an error, when all 1024 datablock ids are taken.
   bool assignId();
   U32 getModifiedKey() const { return mModifiedKey; }

   bool onAdd() override;
   void onStaticFieldModified(const char* slotName, const char* newValue) override;

   /// Network transfer of the description; empty here.
   virtual void packData(BitStream* stream) {}
   virtual void unpackData(BitStream* stream) {}
   /// Loads what the datablock needs; false with a message in errorBuffer
   /// (256 bytes) refuses it.  True here.
   virtual bool preload(bool server, char errorBuffer[256]) { return true; }

   /// The counters as at start: next id 3, modification counter 0.
   static void resetCounters();
   static U32 getNextObjectId();
   static U32 getNextModifiedKey();

private:
   U32 mModifiedKey = 0;

   friend void deleteAllDataBlocks();
};

/// "DataBlockGroup".
class SimDataBlockGroup : public SimGroup
{
   typedef SimGroup Parent;

public:
   DECLARE_CONOBJECT(SimDataBlockGroup);
};

/// Deletes every member of "DataBlockGroup" from the last to the first and
/// resets the counters (ids start again at 3).
void deleteAllDataBlocks();
