// simGroup.h -- a set that owns its members, names them and deletes them with itself.
#pragma once

#include "console/objects/simSet.h"
#include "console/objects/simDictionary.h"

/// Every object belongs to at most one group.  A group never holds itself or
/// one of the groups above it (the Sim manager's "RootGroup" is the root of
/// every group tree).  Unregistering a group unregisters its members
/// (highest id first); destroying it destroys them.
class SimGroup : public SimSet
{
   typedef SimSet Parent;

public:
   DECLARE_CONOBJECT(SimGroup);

   SimGroup();
   ~SimGroup() override;

   /// Takes the object from its old group.  Refused with an error when the
   /// object is this group or a group above it.
   void addObject(SimObject* object) override;
   /// Only when the object's group is this group.
   void removeObject(SimObject* object) override;

   void onRemove() override;
   bool processArguments(S32 argc, const char** argv) override { return true; }

   ObjectNameDictionary& getNameDictionary() { return mNameDictionary; }

protected:
   /// Through the group's name dictionary.
   SimObject* findNamedMember(StringTableEntry name) override;
   /// A group does not watch its members: any object may be one.
   bool mayHold(SimObject* object) const override { return true; }

private:
   ObjectNameDictionary mNameDictionary;
};
