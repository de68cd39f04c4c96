// simComponent.h -- objects assembled from child components that publish named interfaces to their owners.
#pragma once

#include "components/componentList.h"
#include "components/componentMutex.h"
#include "components/inlineFirstList.h"
#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"
#include "core/vector.h"

#include <mutex>
#include <vector>

class SimComponent;
class ComponentInterfaceCache;

/// A service one component offers to the others of its tree.
///
/// The owner is the component that published it; it reads as null once that
/// component is removed.  A cache never keeps an interface that is
/// destroyed: the destructor takes it out of every cache that lists it.
class ComponentInterface
{
public:
   ComponentInterface() {}
   virtual ~ComponentInterface();
   ComponentInterface(const ComponentInterface&) = delete;
   ComponentInterface& operator=(const ComponentInterface&) = delete;

   /// True while the owner exists.
   virtual bool isValid() { return getOwner() != nullptr; }

   SimComponent* getOwner() const;
   void setOwner(SimComponent* owner);
   /// For an interface that is a member of its owner: the owner cannot be
   /// destroyed before it, so no delete notification watches it (one fewer
   /// record per component); it reads as gone once the owner's removal
   /// starts.  A later setOwner of another component watches that one.
   void setEnclosingOwner(SimComponent* owner);

private:
   friend class ComponentInterfaceCache;
   void addCache(ComponentInterfaceCache* cache);
   /// Takes one listing of the cache off (a cache dropped one entry of this interface).
   void dropCache(ComponentInterfaceCache* cache);
   void releaseOwner();

   /// Watched through an object reference (cleared when it is deleted)
   /// unless it encloses this interface.
   SimObject* mOwner = nullptr;
   /// The caches that list this interface, once per entry: the first here,
   /// the others in a block made at the second (most interfaces are in one).
   ComponentInterfaceCache* mFirstCache = nullptr;
   std::vector<ComponentInterfaceCache*>* mMoreCaches = nullptr;
   bool mOwnerEncloses = false;
};

/// The interfaces published to one component by itself and everything below it.
///
/// Entries keep the publishing component and the interned type and name
/// (either may be null).  A search pattern matches with '*' and '?' ignoring
/// case; an entry without type or name matches only a search without that
/// pattern.  An entry of the same type, name and owner is never added twice.
class ComponentInterfaceCache
{
public:
   typedef Vector<ComponentInterface*> InterfaceList;

   ComponentInterfaceCache() {}
   ~ComponentInterfaceCache();
   ComponentInterfaceCache(const ComponentInterfaceCache&) = delete;
   ComponentInterfaceCache& operator=(const ComponentInterfaceCache&) = delete;

   /// False when an equal entry exists (or the interface is null).
   bool add(const char* type, const char* name, const SimComponent* owner, ComponentInterface* iface);
   void clear();
   /// The number of matching entries; each match is appended to list when
   /// one is given.  owner null matches every entry; with notOwner the
   /// entries of other owners match, without it only owner's.
   U32 enumerate(InterfaceList* list, const char* type, const char* name, const SimComponent* owner,
                         bool notOwner) const;

   U32 size() const { return U32(mEntries.size()); }

private:
   friend class ComponentInterface;
   struct Entry
   {
      ComponentInterface* iface;
      StringTableEntry type;
      StringTableEntry name;
      const SimComponent* owner;
   };
   /// Drops every entry of the interface (it is being destroyed).
   void forget(ComponentInterface* iface);

   /// Most caches hold one entry (a behavior component's own list).
   InlineFirstList<Entry> mEntries;
};

/// An object that owns child components.
///
/// Invariants:
///  - a component owns its children: removing it deletes them (registered
///    ones through deleteObject, never registered ones directly);
///  - the tree never contains itself: addComponent refuses a component that
///    is this one or lies above it;
///  - a child deleted elsewhere leaves every list that holds it (the owner
///    list watches its children through delete notifications);
///  - the list operations and the method forwarding hold the component's
///    (recursive) lock.
class SimComponent : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(SimComponent);
   typedef ComponentInterfaceCache::InterfaceList InterfaceList;

   SimComponent();
   ~SimComponent() override;
   static void initPersistFields();

   // ---- Tree -----------------------------------------------------------------------

   /// Stores the owner; true.  Components that need a service of their owner
   /// look it up here and refuse (false) without it, which fails the
   /// registration of the whole tree.
   virtual bool onComponentRegister(SimComponent* owner);
   /// Clears the owner.
   virtual void onComponentUnregister();
   /// Publishes this component's interfaces on owner (registerCachedInterface).
   virtual void registerInterfaces(SimComponent* owner) {}
   /// The class name, interned.
   virtual StringTableEntry getComponentTypeName();
   /// True at once for a child; false when the child's onComponentAdd refuses
   /// or the child would contain this component; else appended, owner set.
   virtual bool addComponent(SimComponent* component);
   /// Adds a component declared inside this one's script block; an object
   /// that is no component is left alone.
   bool adoptDeclaredComponent(SimObject* object, bool& refused) override;
   /// False for a non-child; else onComponentRemove, owner cleared, removed (order kept).
   virtual bool removeComponent(SimComponent* component);
   /// Forgets every child without telling or deleting it; true.
   virtual bool clearComponentList();
   /// Calls the script "onComponentAdd" (owner id); true.
   virtual bool onComponentAdd(SimComponent* owner);
   /// Calls the script "onComponentRemove" (owner id).
   virtual void onComponentRemove(SimComponent* owner);
   virtual void setEnabled(bool enabled) { mEnabled = enabled; }
   /// True when at least one interface matched (see ComponentInterfaceCache::enumerate).
   virtual bool findInterfaces(InterfaceList* list, const char* type, const char* name,
                               const SimComponent* owner = nullptr, bool notOwner = false);

   /// Adds the interface to this component's cache and to the cache of every
   /// owner above it, with component as the interface's owner.  False at the
   /// first cache that refuses it.
   bool registerCachedInterface(const char* type, const char* name, SimComponent* component, ComponentInterface* iface);

   bool isEnabled() const { return mEnabled; }
   SimComponent* getOwner() const { return mOwner.get(); }
   U32 getComponentCount() const { return mComponentList.size(); }
   /// Null outside 0 .. count - 1.
   SimComponent* getComponent(S32 index) const;
   bool isChild(SimComponent* component) const { return mComponentList.contains(component); }
   /// True when component is this one or lies anywhere below it.
   bool containsComponent(SimComponent* component) const;

   // ---- SimObject --------------------------------------------------------------------

   /// Each argument names a component to add; others print a message.  True.
   bool processArguments(S32 argc, const char** argv) override;
   bool onAdd() override;
   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;
   /// Also refuses "owner".
   bool shouldWriteField(StringTableEntry fieldName, const char* value) override;
   /// Under the lock: with flags bit 1 and the component not selected, each
   /// child at the same tab stop; else the head, the fields, writeContents
   /// and the end.
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;

protected:
   /// What follows the fields: here the children, as the members of a set,
   /// after a note line.
   virtual void writeContents(Stream& stream, U32 tabStop, U32 flags);
   /// Deletes every child (registered ones through deleteObject).
   void deleteChildren();
   /// Takes the child off the list and stops watching it.
   void dropChild(SimComponent* component);

   typedef std::lock_guard<ComponentMutex> ComponentLock;
   bool mEnabled = true;   ///< first: it fills the byte the base object leaves at its end
   /// Held by the list operations and the method forwarding.
   mutable ComponentMutex mLock;
   ComponentList mComponentList;
   SimObjectPtr<SimComponent> mOwner;
   ComponentInterfaceCache mInterfaceCache;

private:
   /// Depth-first over the components below this one.
   void publishBelow(SimComponent* top);
   bool registerBelow(SimComponent* top);
   void unregisterBelow();

   static bool setEnabledField(void* object, const char* data);
};
