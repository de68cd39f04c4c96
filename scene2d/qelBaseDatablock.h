// qelBaseDatablock.h -- the base of every 2D datablock: a valid flag, the "defaultConfig" text and the shared 2D datablock set.
#pragma once

#include "console/objects/simDataBlock.h"

class SimSet;

/// Valid from the end of a successful onAdd until onRemove.  Every 2D
/// datablock is a member of the one 2D datablock set while it is added; the
/// set is registered while it has members.
class qelBaseDatablock : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   DECLARE_CONOBJECT(qelBaseDatablock);
   static void initPersistFields();

   bool onAdd() override;
   void onRemove() override;

   /// Not null and valid.
   static bool isValidDatablock(const qelBaseDatablock* datablock) { return datablock && datablock->mValid; }
   bool getIsValid() const { return mValid; }
   void setIsValid(bool valid) { mValid = valid; }
   const char* getDefaultConfig() const { return mDefaultConfig; }
   void setDefaultConfig(const char* name);

   /// The set of every added 2D datablock; its id is 0 until first registered.
   static SimSet* getDatablockSet();

protected:
   bool mValid = false;
   const char* mDefaultConfig;

public:
   qelBaseDatablock();
};
