// simSet.h -- an ordered set of objects that does not own its members, and the depth-first walk over nested sets.
#pragma once

#include "console/objects/simObject.h"
#include "console/objects/simObjectList.h"
#include "console/objects/simSetLock.h"

/// Members are watched through delete notifications: a deleted member
/// leaves every set that holds it.  Each list operation holds the set's
/// (recursive) lock.  A set may hold sets, even itself or a set that holds
/// it; every recursive walk over nested sets skips a set that is already
/// on its current path, so such cycles end.
class SimSet : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(SimSet);

   typedef SimObjectList ObjectList;

   SimSet();
   ~SimSet() override;

   // ---- Membership (virtual) ----
   /// Moves object just before target (to the end for a null target); false
   /// when object or target is no member.
   virtual bool reorderChild(SimObject* object, SimObject* target);
   /// Appends a non-member and watches it.
   virtual void addObject(SimObject* object);
   /// Removes the first occurrence (order kept) and stops watching it.
   virtual void removeObject(SimObject* object);
   /// Moves a member to the end, or appends a non-member.
   virtual void pushObject(SimObject* object);
   /// Removes the last member; nothing on an empty set.
   virtual void popObject();

   /// removeObject of the last member until the set is empty.
   void clear();

   U32 size() const { return mObjectList.size(); }
   bool empty() const { return mObjectList.empty(); }
   /// Null outside 0 .. size - 1.
   SimObject* objectAt(S32 index) const;
   SimObject* first() const { return mObjectList.empty() ? nullptr : mObjectList.first(); }
   SimObject* last() const { return mObjectList.empty() ? nullptr : mObjectList.last(); }
   bool isMember(SimObject* object) const { return object && holds(object); }
   const ObjectList& objects() const { return mObjectList; }
   ObjectList::iterator begin() { return mObjectList.begin(); }
   ObjectList::iterator end() { return mObjectList.end(); }

   /// The first member (list order) whose internal name is the interned
   /// name; with searchChildren, member sets are searched depth first before
   /// the next member.  Null when none.
   SimObject* findObjectByInternalName(StringTableEntry internalName, bool searchChildren = false);

   /// Prints one line per member.
   void listObjects();

   /// The lock every list operation holds (recursive).
   SimSetLock& getLock() const { return mLock; }

   // ---- SimObject ----
   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;
   /// The first path part (up to '/') names a member (a part never interned
   /// names none); the member resolves the rest.
   SimObject* findChild(const char* path) override;
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;
   bool writeObject(Stream* stream) override;
   bool readObject(Stream* stream) override;

protected:
   /// The first member (list order) with that interned name; null when none.
   virtual SimObject* findNamedMember(StringTableEntry name);
   /// False only when object (not null) is certainly no member.
   virtual bool mayHold(SimObject* object) const;
   /// Sorts the list by id ascending.
   void sortById();

   ObjectList mObjectList;
   mutable SimSetLock mLock;

private:
   /// The member whose deletion is being reported (no longer watched, still listed).
   SimObject* mLeaving = nullptr;

   /// True when object (not null) is a member.
   bool holds(SimObject* object) const;
   /// The member's position, -1 for a non-member or null.
   S32 positionOf(SimObject* object) const;
   SimObject* findByInternalName(StringTableEntry internalName, bool searchChildren, Vector<SimSet*>& path);
};

/// Depth-first pre-order walk over a set and all nested sets (a nested set
/// is visited before its members; a set already on the walk's path is
/// visited but not entered again).
class SimSetTreeIterator
{
public:
   explicit SimSetTreeIterator(SimSet* set);
   /// The current object, null when the walk is done.
   SimObject* current() const;
   /// Advances; returns the new current object or null.
   SimObject* next();

private:
   struct Level
   {
      SimSet* set;
      U32 index;
   };
   Vector<Level> mStack;
};
