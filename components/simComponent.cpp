// simComponent.cpp -- SimComponent: the component tree, its interface caches, registration and saving.
#include "components/simComponent.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/objectScriptText.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "core/wildcardMatch.h"
#include "platform/platform.h"

// Holds components in a tree and lets them find each other's interfaces by type and name. When a
// component registers, onAdd first has its whole tree publish into the caches and then gives each
// descendant its turn to look interfaces up, so a component can find one added after it.
// Interfaces and caches point at each other, and whichever dies first takes itself out of the
// other. Children belong to their component and are deleted with it unless removed before.
// addComponent and removeComponent call script while holding mLock, so that lock has to be
// recursive.
IMPLEMENT_CONOBJECT(SimComponent);

// ---- ComponentInterface -------------------------------------------------------------------------

ComponentInterface::~ComponentInterface()
{
   // forget drops every entry of this interface in that cache, and dropCache then moves another
   // cache into mFirstCache, until none is left.
   while (mFirstCache)
      mFirstCache->forget(this);
   releaseOwner();
}

SimComponent* ComponentInterface::getOwner() const
{
   // An enclosing owner is held without an object reference, so its Removed flag has to tell when
   // it is gone.
   if (mOwnerEncloses && (mOwner->getFlags() & SimObject::Removed))
      return nullptr;
   return static_cast<SimComponent*>(mOwner);
}

void ComponentInterface::releaseOwner()
{
   if (mOwner && !mOwnerEncloses)
      mOwner->removeObjectReference(&mOwner);
   mOwner = nullptr;
   mOwnerEncloses = false;
}

void ComponentInterface::setOwner(SimComponent* owner)
{
   // registerCachedInterface calls this once for each cache on the way up with the same owner; the
   // reference must be added only once.
   if (owner == mOwner)
      return;
   releaseOwner();
   mOwner = owner;
   if (mOwner)
      mOwner->addObjectReference(&mOwner);
}

void ComponentInterface::setEnclosingOwner(SimComponent* owner)
{
   releaseOwner();
   mOwner = owner;
   mOwnerEncloses = owner != nullptr;
}

void ComponentInterface::addCache(ComponentInterfaceCache* cache)
{
   // A cache is listed once for each entry it holds for this interface, so the same pointer can
   // appear twice; dropCache takes out one.
   if (!mFirstCache)
      mFirstCache = cache;
   else
   {
      if (!mMoreCaches)
         mMoreCaches = new std::vector<ComponentInterfaceCache*>;
      mMoreCaches->push_back(cache);
   }
}

void ComponentInterface::dropCache(ComponentInterfaceCache* cache)
{
   // With A first and [B, C] behind it, dropping A moves C to the front and leaves [B]; dropping B
   // then empties the vector and frees it. While the vector exists mFirstCache is set, so nulling
   // cache after a hit keeps the next test from matching.
   if (mMoreCaches)
   {
      for (size_t i = 0; i < mMoreCaches->size(); ++i)
         if ((*mMoreCaches)[i] == cache)
         {
            mMoreCaches->erase(mMoreCaches->begin() + std::ptrdiff_t(i));
            cache = nullptr;
            break;
         }
      if (cache == mFirstCache)
      {
         mFirstCache = mMoreCaches->back();
         mMoreCaches->pop_back();
      }
      if (mMoreCaches->empty())
      {
         delete mMoreCaches;
         mMoreCaches = nullptr;
      }
   }
   else if (cache == mFirstCache)
      mFirstCache = nullptr;
}

// ---- ComponentInterfaceCache -------------------------------------------------------------------

namespace
{
   /// A null pattern matches everything; a pattern never matches a missing value.
   bool patternMatches(const char* pattern, StringTableEntry value)
   {
      if (!pattern)
         return true;
      return value && WildcardMatch::matches(pattern, value, false);
   }

   StringTableEntry internOrNull(const char* text)
   {
      return text ? StringTable::insert(text) : nullptr;
   }
}

ComponentInterfaceCache::~ComponentInterfaceCache()
{
   clear();
}

bool ComponentInterfaceCache::add(const char* type, const char* name, const SimComponent* owner, ComponentInterface* iface)
{
   if (!iface)
      return false;
   // A null list makes enumerate only count. The new type and name act as patterns, so a null type
   // clashes with any type under the same name and owner; the interface itself is not compared.
   if (!mEntries.empty() && enumerate(nullptr, type, name, owner, false) > 0)
      return false;
   mEntries.pushBack({iface, internOrNull(type), internOrNull(name), owner});
   iface->addCache(this);
   return true;
}

void ComponentInterfaceCache::clear()
{
   for (U32 i = 0; i < mEntries.size(); ++i)
      mEntries[i].iface->dropCache(this);
   mEntries.clear();
}

void ComponentInterfaceCache::forget(ComponentInterface* iface)
{
   for (U32 i = 0; i < mEntries.size();)
   {
      if (mEntries[i].iface == iface)
      {
         mEntries.erase(i);
         iface->dropCache(this);
      }
      else
         ++i;
   }
}

U32 ComponentInterfaceCache::enumerate(InterfaceList* list, const char* type, const char* name, const SimComponent* owner,
                                       bool notOwner) const
{
   U32 count = 0;
   for (U32 i = 0; i < mEntries.size(); ++i)
   {
      const Entry& entry = mEntries[i];
      // With entries from A and B, owner A selects A's; adding notOwner selects B's. A null owner
      // selects both either way.
      bool ownerMatches = !owner || (notOwner ? entry.owner != owner : entry.owner == owner);
      if (!ownerMatches || !patternMatches(type, entry.type) || !patternMatches(name, entry.name))
         continue;
      if (list)
         list->pushBack(entry.iface);
      count++;
   }
   return count;
}

// ---- SimComponent: construction and fields -------------------------------------------------------

SimComponent::SimComponent() : SimObject(LinkClassName | LinkSuperClassName) {}

SimComponent::~SimComponent()
{
   // A component destroyed without removal (never registered) still owns
   // the children it was given.
   deleteChildren();
}

bool SimComponent::setEnabledField(void* object, const char* data)
{
   static_cast<SimComponent*>(object)->setEnabled(Platform::atob(data));
   return false;
}

void SimComponent::initPersistFields()
{
   addFieldWithAccessors("Enabled", TypeBool, Offset(mEnabled, SimComponent), &setEnabledField, &defaultProtectedGetFn);
   Parent::initPersistFields();
}

// ---- Tree ------------------------------------------------------------------------------------------

SimComponent* SimComponent::getComponent(S32 index) const
{
   if (index < 0 || index >= S32(mComponentList.size()))
      return nullptr;
   return mComponentList[index];
}

bool SimComponent::containsComponent(SimComponent* component) const
{
   if (component == this)
      return true;
   for (SimComponent* child : mComponentList)
      if (child->containsComponent(component))
         return true;
   return false;
}

StringTableEntry SimComponent::getComponentTypeName()
{
   return StringTable::insert(getClassName());
}

bool SimComponent::onComponentAdd(SimComponent* owner)
{
   char id[16];
   Platform::sprintf(id, sizeof(id), "%d", S32(owner ? owner->getId() : 0));
   Con::executefOnObject(this, 2, "onComponentAdd", id);
   return true;
}

void SimComponent::onComponentRemove(SimComponent* owner)
{
   char id[16];
   Platform::sprintf(id, sizeof(id), "%d", S32(owner ? owner->getId() : 0));
   Con::executefOnObject(this, 2, "onComponentRemove", id);
}

bool SimComponent::adoptDeclaredComponent(SimObject* object, bool& refused)
{
   SimComponent* component = dynamic_cast<SimComponent*>(object);
   // refused is set only when addComponent turned a component down; an object of another class
   // leaves it false.
   refused = component && !addComponent(component);
   return true;
}

bool SimComponent::addComponent(SimComponent* component)
{
   if (!component)
      return false;
   ComponentLock lock(mLock);
   if (isChild(component))
      return true;
   // A tree that held itself would forward, publish and delete forever.
   if (component->containsComponent(this))
   {
      Con::errorf("SimComponent::addComponent - %d cannot hold %d: it would contain itself.", S32(getId()),
                  S32(component->getId()));
      return false;
   }
   // Called before anything is linked, so a refusal leaves no link to undo.
   if (!component->onComponentAdd(this))
      return false;
   // The script callback may have changed the tree meanwhile.
   if (isChild(component) || component->containsComponent(this))
      return isChild(component);
   // Linking publishes nothing by itself; interfaces go out when this component or the child
   // registers. The delete notice lets onDeleteNotify take the child off the list when it is
   // deleted elsewhere.
   component->mOwner = this;
   mComponentList.pushBack(component);
   addDeleteNotify(component);
   return true;
}

void SimComponent::dropChild(SimComponent* component)
{
   for (U32 i = 0; i < mComponentList.size(); ++i)
      if (mComponentList[i] == component)
      {
         mComponentList.erase(i);
         break;
      }
   removeDeleteNotify(component);
}

bool SimComponent::removeComponent(SimComponent* component)
{
   ComponentLock lock(mLock);
   if (!component || !isChild(component))
      return false;
   component->onComponentRemove(this);
   component->mOwner = nullptr;
   dropChild(component);
   return true;
}

void SimComponent::deleteChildren()
{
   while (!mComponentList.empty())
   {
      // Unlinked before it is deleted, so the loop always moves on and onDeleteNotify has nothing
      // left to find. A registered child goes through deleteObject, one never registered is freed
      // directly, and one already marked removed is left alone.
      SimComponent* child = mComponentList.first();
      dropChild(child);
      if (child->isProperlyAdded())
         child->deleteObject();
      else if (!child->isRemoved())
         delete child;
   }
}

bool SimComponent::clearComponentList()
{
   ComponentLock lock(mLock);
   while (!mComponentList.empty())
      dropChild(mComponentList.last());
   return true;
}

void SimComponent::onDeleteNotify(SimObject* object)
{
   ComponentLock lock(mLock);
   for (U32 i = 0; i < mComponentList.size(); ++i)
      if (mComponentList[i] == object)
      {
         mComponentList.erase(i);
         break;
      }
   Parent::onDeleteNotify(object);
}

bool SimComponent::onComponentRegister(SimComponent* owner)
{
   mOwner = owner;
   return true;
}

void SimComponent::onComponentUnregister()
{
   mOwner = nullptr;
}

// ---- Interfaces -----------------------------------------------------------------------------------

bool SimComponent::registerCachedInterface(const char* type, const char* name, SimComponent* component,
                                           ComponentInterface* iface)
{
   // Every cache refuses a second equal entry, so the walk ends even on an
   // owner chain that loops.
   for (SimComponent* owner = this; owner; owner = owner->getOwner())
   {
      // The entry goes into this cache and those of all owners above. A refusal ends the walk, and
      // entries already made lower down stay.
      if (!owner->mInterfaceCache.add(type, name, component, iface))
         return false;
      iface->setOwner(component);
   }
   return true;
}

bool SimComponent::findInterfaces(InterfaceList* list, const char* type, const char* name, const SimComponent* owner,
                                  bool notOwner)
{
   return mInterfaceCache.enumerate(list, type, name, owner, notOwner) > 0;
}

// ---- Registration -----------------------------------------------------------------------------------

void SimComponent::publishBelow(SimComponent* top)
{
   for (U32 i = 0; i < mComponentList.size(); ++i)
   {
      SimComponent* child = mComponentList[i];
      // For the length of the call getOwner() gives top, so a child that starts from its own cache
      // still reaches top's. The lasting owner is set later, by onComponentRegister.
      child->mOwner = top;
      child->registerInterfaces(top);
      child->mOwner = nullptr;
      child->publishBelow(top);
   }
}

bool SimComponent::registerBelow(SimComponent* top)
{
   for (U32 i = 0; i < mComponentList.size(); ++i)
   {
      SimComponent* child = mComponentList[i];
      // top and not the direct parent is passed at every depth, so the base class records top as
      // the owner of a grandchild too. The first refusal ends the walk and fails top's onAdd.
      if (!child->onComponentRegister(top) || !child->registerBelow(top))
         return false;
   }
   return true;
}

void SimComponent::unregisterBelow()
{
   for (U32 i = 0; i < mComponentList.size(); ++i)
   {
      SimComponent* child = mComponentList[i];
      child->onComponentUnregister();
      child->unregisterBelow();
   }
}

bool SimComponent::processArguments(S32 argc, const char** argv)
{
   for (S32 i = 0; i < argc; ++i)
   {
      SimComponent* component = dynamic_cast<SimComponent*>(Sim::findObject(argv[i]));
      if (component)
         addComponent(component);
      else
         Con::printf("SimComponent::processArguments - Invalid Component Object \"%s\"", argv[i]);
   }
   return true;
}

bool SimComponent::onAdd()
{
   if (!Parent::onAdd())
      return false;
   ComponentLock lock(mLock);
   registerInterfaces(this);
   publishBelow(this);
   return registerBelow(this);
}

void SimComponent::onRemove()
{
   {
      // The block ends the lock before Parent::onRemove runs. Descendants are told of the end
      // before any child is deleted.
      ComponentLock lock(mLock);
      unregisterBelow();
      deleteChildren();
   }
   Parent::onRemove();
}

// ---- Saving ---------------------------------------------------------------------------------------

bool SimComponent::shouldWriteField(StringTableEntry fieldName, const char* value)
{
   if (!Parent::shouldWriteField(fieldName, value))
      return false;
   // The nesting of the saved text already tells who owns a component. stricmp ignores case, so
   // "Owner" is left out too.
   return Platform::stricmp(fieldName, "owner") != 0;
}

void SimComponent::write(Stream& stream, U32 tabStop, U32 flags)
{
   using namespace ObjectScriptText;
   ComponentLock lock(mLock);
   // Bit 0 asks for selected objects only: an unselected component writes nothing of its own, and
   // its children take its indent. The flag goes down with them, so a selected component still
   // leaves out its unselected children.
   if ((flags & 1) && !isSelected())
   {
      for (U32 i = 0; i < mComponentList.size(); ++i)
         mComponentList[i]->write(stream, tabStop, flags);
      return;
   }
   writeHead(stream, tabStop, this);
   writeFields(stream, tabStop + 1);
   writeContents(stream, tabStop, flags);
   writeEnd(stream, tabStop);
}

void SimComponent::writeContents(Stream& stream, U32 tabStop, U32 flags)
{
   using namespace ObjectScriptText;
   // Without children nothing is written, not even the note.
   if (!mComponentList.empty())
   {
      writeText(stream, "\r\n");
      writeIndent(stream, tabStop + 1);
      writeText(stream, "// Note: This is a list of behaviors, not arbitrary SimObjects as in a SimGroup or SimSet.\r\n");
      writeText(stream, "\r\n");
      for (U32 i = 0; i < mComponentList.size(); ++i)
         mComponentList[i]->write(stream, tabStop + 1, flags);
   }
}
