// simSet.cpp -- sets of watched objects: membership, ordering, look-ups by path and internal name, and nested walks.
#include "console/objects/simSet.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <algorithm>
#include <mutex>

// Keeps an ordered list of objects without owning them, and pairs each entry with a delete
// notification so that a deleted member drops out. Adding and removing change the list and the
// watch together under the set's recursive lock; mayHold relies on that pairing to rule out
// non-members without a search. Look-ups resolve slash-separated paths one set at a time or search
// nested sets by internal name. The tree iterator walks nested sets with its own stack of
// positions.
IMPLEMENT_CONOBJECT(SimSet);

SimSet::SimSet() = default;

SimSet::~SimSet()
{
   // Stop watching members that outlive the set (a set never owns them).
   for (S32 i = S32(mObjectList.size()) - 1; i >= 0; --i)
      if (i < S32(mObjectList.size()))
         removeDeleteNotify(mObjectList[U32(i)]);
   mObjectList.clear();
   // Another thread still inside a list operation finishes it first.
   mLock.lock();
   mLock.unlock();
}

// Adding a member again changes nothing and keeps its place, unlike pushObject. The test and the
// append share one lock, so two threads cannot both append the same object.
void SimSet::addObject(SimObject* object)
{
   if (!object)
      return;
   std::lock_guard<SimSetLock> lock(mLock);
   if (holds(object))
      return;
   mObjectList.pushBack(object);
   addDeleteNotify(object);
}

bool SimSet::mayHold(SimObject* object) const
{
   // A set watches each of its members: an object it does not watch (the
   // common case when adding) is no member, without a walk over the list.
   // (A set being removed has stopped watching while it still lists them.)
   return object == mLeaving || isRemoved() || object->isWatchedBy(this);
}

bool SimSet::holds(SimObject* object) const
{
   // A true from mayHold is only a maybe, so the list search settles it.
   return mayHold(object) && mObjectList.contains(object);
}

S32 SimSet::positionOf(SimObject* object) const
{
   // The null test must come first, since mayHold calls into the object. It also lets removeObject
   // take null and do nothing.
   return object && mayHold(object) ? mObjectList.indexOf(object) : -1;
}

void SimSet::removeObject(SimObject* object)
{
   std::lock_guard<SimSetLock> lock(mLock);
   S32 index = positionOf(object);
   if (index < 0)
      return;
   mObjectList.erase(U32(index));
   removeDeleteNotify(object);
}

void SimSet::pushObject(SimObject* object)
{
   if (!object)
      return;
   std::lock_guard<SimSetLock> lock(mLock);
   S32 index = positionOf(object);
   // A member is already watched, so only its place changes: pushing A onto A, B, C gives B, C, A.
   if (index >= 0)
   {
      mObjectList.erase(U32(index));
      mObjectList.pushBack(object);
      return;
   }
   mObjectList.pushBack(object);
   addDeleteNotify(object);
}

void SimSet::popObject()
{
   std::lock_guard<SimSetLock> lock(mLock);
   if (mObjectList.empty())
      return;
   SimObject* object = mObjectList.last();
   mObjectList.popBack();
   removeDeleteNotify(object);
}

bool SimSet::reorderChild(SimObject* object, SimObject* target)
{
   std::lock_guard<SimSetLock> lock(mLock);
   S32 index = mObjectList.indexOf(object);
   if (index < 0)
      return false;
   if (object == target)
      return true;
   if (!target)
   {
      // Already last, so the list is left alone. The subtraction cannot wrap, as object was found
      // and the size is at least 1.
      if (U32(index) == mObjectList.size() - 1)
         return true;
      mObjectList.erase(U32(index));
      mObjectList.pushBack(object);
      return true;
   }
   // Tested before the erase, so a failed call leaves the order untouched.
   if (!mObjectList.contains(target))
      return false;
   mObjectList.erase(U32(index));
   // The target's position is looked up after the erase, which may have shifted it. Moving A
   // before C in A, B, C, D leaves B, C, D, finds C at 1 and gives B, A, C, D.
   mObjectList.insert(U32(mObjectList.indexOf(target)), object);
   return true;
}

void SimSet::clear()
{
   std::lock_guard<SimSetLock> lock(mLock);
   while (!mObjectList.empty())
   {
      U32 before = mObjectList.size();
      // Goes through the virtual removeObject, so a derived set's own removal runs for each
      // member; the lock is recursive, which lets that call take it again.
      removeObject(mObjectList.last());
      if (mObjectList.size() >= before)
         mObjectList.popBack();   // a removeObject that refused: do not loop forever
   }
}

SimObject* SimSet::objectAt(S32 index) const
{
   if (index < 0 || index >= S32(mObjectList.size()))
      return nullptr;
   return mObjectList[U32(index)];
}

void SimSet::onDeleteNotify(SimObject* object)
{
   // The object has already dropped this set from its watchers: mLeaving
   // lets removeObject find it all the same.
   SimObject* outer = mLeaving;
   mLeaving = object;
   removeObject(object);
   // Puts back the earlier value instead of null, so a notification nested inside another does not
   // wipe the outer one's mark.
   mLeaving = outer;
   Parent::onDeleteNotify(object);
}

// Takes no lock itself; onRemove calls it with mLock held.
void SimSet::sortById()
{
   std::stable_sort(mObjectList.begin(), mObjectList.end(),
                    [](const SimObject* a, const SimObject* b) { return a->getId() < b->getId(); });
}

void SimSet::onRemove()
{
   mLock.lock();
   sortById();
   // Watches are dropped from the highest id to the lowest while the list stays filled, which is
   // why mayHold cannot rely on watches once the set is removed.
   for (S32 i = S32(mObjectList.size()) - 1; i >= 0; --i)
      removeDeleteNotify(mObjectList[U32(i)]);
   mLock.unlock();
   Parent::onRemove();
}

SimObject* SimSet::findChild(const char* path)
{
   if (!path)
      return nullptr;
   const char* slash = Platform::strchr(path, '/');
   // For "a/b/c" the length is 1, so "a" is looked up here and "b/c" goes to that member's
   // findChild. Without a slash the whole path is the name.
   U32 len = slash ? U32(slash - path) : U32(Platform::strlen(path));
   StringTableEntry name = StringTable::lookupN(path, len);   // never interned here
   SimObject* member = name ? findNamedMember(name) : nullptr;
   if (!member)
      return nullptr;
   return slash ? member->findChild(slash + 1) : member;
}

SimObject* SimSet::findNamedMember(StringTableEntry name)
{
   std::lock_guard<SimSetLock> lock(mLock);
   // Names are interned, so comparing pointers is enough. A member awaiting deletion is passed
   // over, and a later one with the same name can still be found.
   for (SimObject* member : mObjectList)
      if (member->getName() == name && !member->isDeletePending())
         return member;
   return nullptr;
}

SimObject* SimSet::findObjectByInternalName(StringTableEntry internalName, bool searchChildren)
{
   Vector<SimSet*> path;
   return findByInternalName(internalName, searchChildren, path);
}

SimObject* SimSet::findByInternalName(StringTableEntry internalName, bool searchChildren, Vector<SimSet*>& path)
{
   // Refusing null matters because members without an internal name would otherwise match it.
   if (!internalName || path.contains(this))
      return nullptr;
   path.pushBack(this);
   SimObject* found = nullptr;
   for (U32 i = 0; i < mObjectList.size() && !found; ++i)
   {
      SimObject* member = mObjectList[i];
      if (member->getInternalName() == internalName)
         found = member;
      else if (searchChildren)
         if (SimSet* set = dynamic_cast<SimSet*>(member))
            found = set->findByInternalName(internalName, true, path);
   }
   // Leaving a set takes it off the path, so the path stops cycles only: a set reachable through
   // two branches is searched in both.
   path.popBack();
   return found;
}

void SimSet::listObjects()
{
   std::lock_guard<SimSetLock> lock(mLock);
   for (SimObject* member : mObjectList)
   {
      const char* suffix = dynamic_cast<SimSet*>(member) ? "(g)" : "";
      if (member->getName())
         Con::printf("   %d,\"%s\": %s %s", S32(member->getId()), member->getName(), member->getClassName(), suffix);
      else
         Con::printf("   %d: %s %s", S32(member->getId()), member->getClassName(), suffix);
   }
}

// ---- SimSetTreeIterator ------------------------------------------------------------------------

SimSetTreeIterator::SimSetTreeIterator(SimSet* set)
{
   if (set && !set->empty())
      mStack.pushBack({set, 0});
}

SimObject* SimSetTreeIterator::current() const
{
   if (mStack.empty())
      return nullptr;
   const Level& top = mStack.last();
   // The index is checked again here because the set may have shrunk since the last step.
   return top.index < top.set->size() ? top.set->objectAt(S32(top.index)) : nullptr;
}

SimObject* SimSetTreeIterator::next()
{
   SimObject* object = current();
   if (!object)
      return nullptr;
   // Descend into a non-empty set that is not already on the path.
   if (SimSet* set = dynamic_cast<SimSet*>(object))
   {
      bool onPath = false;
      for (const Level& level : mStack)
         if (level.set == set)
            onPath = true;
      if (!onPath && !set->empty())
      {
         mStack.pushBack({set, 0});
         return current();
      }
   }
   while (!mStack.empty())
   {
      Level& top = mStack.last();
      // A parent's index still points at the nested set while its members are visited, so it
      // advances only after that level is popped. For A, T holding B and C, then D, the order is
      // A, T, B, C, D.
      top.index++;
      if (top.index < top.set->size())
         return current();
      mStack.popBack();
   }
   return nullptr;
}
