// netObject.cpp -- net flags, the global dirty list, scope-always objects and the default replication hooks.
#include "net/netObject.h"

#include "console/objects/simGroup.h"
#include "console/objects/simManager.h"
#include "net/ghostInfo.h"
#include "net/netConnection.h"

IMPLEMENT_CONOBJECT(NetObject);

NetObject* NetObject::smDirtyList = nullptr;

NetObject::NetObject() = default;

NetObject::~NetObject()
{
   leaveDirtyList();
   // Never registered, or removed: either way no record may point here.
   while (mFirstObjectRef)
      mFirstObjectRef->connection->detachObject(mFirstObjectRef);
}

bool NetObject::onAdd()
{
   // Scoping keys the ghost records by Sim id, so it waits for the id.
   if (!Parent::onAdd())
      return false;
   if (isScopeAlways())
      setScopeAlways();
   return true;
}

void NetObject::onRemove()
{
   while (mFirstObjectRef)
      mFirstObjectRef->connection->detachObject(mFirstObjectRef);
   Parent::onRemove();
}

F32 NetObject::ghostPriority(const CameraScopeQuery*, U32, U32 updateSkips)
{
   return F32(updateSkips) * 0.1f;
}

U32 NetObject::writeGhostUpdate(NetConnection*, U32, BitStream*)
{
   return 0;
}

void NetObject::readGhostUpdate(NetConnection*, BitStream*)
{
}

void NetObject::queryScope(NetConnection* connection, const CameraScopeQuery*)
{
   SimGroup* root = Sim::getRootGroup();
   if (!root)
      return;
   for (S32 i = S32(root->size()) - 1; i >= 0; i--)
   {
      NetObject* object = dynamic_cast<NetObject*>(root->objectAt(i));
      if (object && object->isGhostable() && !object->isScopeAlways())
         connection->objectInScope(object);
   }
}

//-----------------------------------------------------------------------------
// Dirty bits

void NetObject::setMaskBits(U32 mask)
{
   if (!mInDirtyList)
   {
      mInDirtyList = true;
      mPrevDirtyList = nullptr;
      mNextDirtyList = smDirtyList;
      if (smDirtyList)
         smDirtyList->mPrevDirtyList = this;
      smDirtyList = this;
   }
   mDirtyMaskBits |= mask;
}

void NetObject::leaveDirtyList()
{
   if (!mInDirtyList)
      return;
   if (mPrevDirtyList)
      mPrevDirtyList->mNextDirtyList = mNextDirtyList;
   else
      smDirtyList = mNextDirtyList;
   if (mNextDirtyList)
      mNextDirtyList->mPrevDirtyList = mPrevDirtyList;
   mPrevDirtyList = mNextDirtyList = nullptr;
   mInDirtyList = false;
}

void NetObject::flushDirtyMasks()
{
   while (NetObject* object = smDirtyList)
   {
      const U32 bits = object->mDirtyMaskBits;
      object->mDirtyMaskBits = 0;
      object->leaveDirtyList();
      if (!bits || object->isDeleted())
         continue;
      for (GhostInfo* info = object->mFirstObjectRef; info; info = info->nextObjectRef)
         info->connection->setGhostUpdateBits(info, bits);
   }
}

//-----------------------------------------------------------------------------
// Scope

void NetObject::setScopeAlways()
{
   if (!isGhostable() || isGhost())
      return;
   mNetFlags |= ScopeAlways;
   if (SimSet* ghostAlways = Sim::getGhostAlwaysSet())
      ghostAlways->addObject(this);
   SimGroup* clients = Sim::getClientGroup();
   if (!clients)
      return;
   // A connection in the middle of its ghost-always round (scoping, not yet
   // ghosting) has laid that round out already: the object joins it as an
   // ordinary ghost, sent once the client reports the round loaded.
   for (U32 i = 0; i < clients->size(); i++)
   {
      NetConnection* connection = dynamic_cast<NetConnection*>(clients->objectAt(S32(i)));
      if (connection && connection->isScoping())
         connection->objectInScope(this);
   }
}
