// simGroup.cpp -- groups: owned members, the group name dictionary, removal and destruction of whole subtrees.
#include "console/objects/simGroup.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <algorithm>
#include <mutex>

IMPLEMENT_CONOBJECT(SimGroup);

SimGroup::SimGroup() : mNameDictionary(&SimObject::nextNameObject, false) {}

SimGroup::~SimGroup()
{
   // Members unregistered by onRemove are destroyed here, highest id first.
   // A group destroyed while members are still registered (one that was
   // never registered itself, such as a failed restore) deletes those
   // properly, so that no dictionary keeps a freed object.
   sortById();
   Vector<SimObject*> members = mObjectList;
   for (S32 i = S32(members.size()) - 1; i >= 0; --i)
   {
      SimObject* member = members[U32(i)];
      if (!mObjectList.contains(member))
         continue;   // gone already (deleted by another member's destruction)
      mNameDictionary.remove(member);
      mObjectList.remove(member);
      member->mGroup = nullptr;
      member->mHeldByRemovedGroup = false;
      if (!(member->mFlags & Removed))
         member->deleteObject();
      else if (member->mPinCount > 0)
      {
         // Still in use (a script method of it is running): it ends when its last pin goes.
         member->mFlags |= Deleted;
         member->mDeletePending = true;
      }
      else
         delete member;
   }
   mObjectList.clear();
}

void SimGroup::addObject(SimObject* object)
{
   if (!object)
      return;
   if (object == this)
   {
      Con::errorf("SimGroup::addObject - (%d) can't add self!", S32(getId()));
      return;
   }
   // (The class record tells a group more cheaply than dynamic_cast.)
   if (object->getClassRep()->isSubclassOf(getStaticClassRep()))
   {
      SimGroup* group = static_cast<SimGroup*>(object);
      if (isChildOfGroup(group))
      {
         Con::errorf("SimGroup::addObject - (%d) can't add group (%d) that holds it!", S32(getId()),
                     S32(group->getId()));
         return;
      }
   }
   // Leaving the old group may run script (a control's onSleep) that
   // deletes the object: the pin keeps it until this is done, and a deleted
   // object joins no group.
   SimObjectPin pin(object);
   std::lock_guard<SimSetLock> lock(mLock);
   if (object->mGroup == this)
      return;
   if (object->mGroup)
      object->mGroup->removeObject(object);
   if (object->isRemoved() || object->mGroup)
      return;
   if (object->getName())   // (an unnamed object is never entered)
      mNameDictionary.insert(object);
   object->mGroup = this;
   mObjectList.pushBack(object);
   object->onGroupAdd();
}

void SimGroup::removeObject(SimObject* object)
{
   if (!object)
      return;
   std::lock_guard<SimSetLock> lock(mLock);
   if (object->mGroup != this)
      return;
   object->onGroupRemove();
   if (object->getName())
      mNameDictionary.remove(object);
   mObjectList.remove(object);
   object->mGroup = nullptr;
}

void SimGroup::onRemove()
{
   mLock.lock();
   sortById();
   // Ids rather than pointers: a member's script callbacks may delete other
   // members while this runs.
   Vector<SimObjectId> ids;
   for (SimObject* member : mObjectList)
      ids.pushBack(member->getId());
   for (S32 i = S32(ids.size()) - 1; i >= 0; --i)
   {
      SimObject* member = Sim::findObjectById(ids[U32(i)]);
      if (!member || member->mGroup != this || (member->mFlags & Removed))
         continue;
      member->onGroupRemove();
      member->mHeldByRemovedGroup = true;
      member->mGroup = nullptr;
      member->unregisterObject();
      member->mGroup = this;
   }
   mLock.unlock();
   SimObject::onRemove();
}

SimObject* SimGroup::findNamedMember(StringTableEntry name)
{
   return mNameDictionary.find(name);
}
