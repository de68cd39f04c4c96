// qelBaseDatablock.h -- the base of every 2D datablock: a valid flag, the "defaultConfig" text and the shared 2D datablock set.
#pragma once

#include "console/objects/simDataBlock.h"

#include <string>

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

   /// What a refusal of the datablock looked up by `name` adds to its message, so that a game
   /// maker finds the typo: ": " and why it is not usable ("imageName is empty", the fields the
   /// class does not know, where a misspelt field lands; "no object has that name"), or "" for
   /// a valid datablock.  `found` is the object of that name as the caller's class, null when
   /// there is none of that class.
   static std::string invalidDetail(const char* name, const qelBaseDatablock* found);

protected:
   /// Appends to `why` ("; " between reasons) the required fields this datablock lacks or
   /// that did not load; nothing by default.
   virtual void describeLackingFields(std::string& why) const;
   /// Appends one reason to a list of them.
   static void addReason(std::string& why, const std::string& reason);

   bool mValid = false;
   const char* mDefaultConfig;

public:
   qelBaseDatablock();
};
