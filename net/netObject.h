// netObject.h -- the base of every object a server replicates to its clients: net flags, dirty bits and the object's ghost records.
#pragma once

#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"

class BitStream;
class NetConnection;
struct GhostInfo;

/// What a connection tells an object's scope and priority functions about
/// the viewer.  Nothing in the engine moves a camera, so the values are the
/// fixed ones of `CameraScopeQuery::standard()`.
struct CameraScopeQuery
{
   SimObject* camera = nullptr;
   F32 pos[3] = { 0, 0, 0 };
   F32 orientation[3] = { 0, 1, 0 };
   F32 fov = 0.785375f;
   F32 sinFov = 0.7071f;
   F32 cosFov = 0.7071f;
   F32 visibleDistance = 1.0f;
};

/// A replicated object.  On the server it may be in scope on any number of
/// connections (one ghost record per connection, linked through the object);
/// on a client it is a ghost (`IsGhost`) with the ghost index of its
/// connection.  Derived classes give their state bits a meaning by
/// overriding writeGhostUpdate / readGhostUpdate, and register with
/// IMPLEMENT_CO_NETOBJECT so the client can create them by class id.
///
/// Dirty bits: setMaskBits collects changed state between send passes; the
/// send pass (flushDirtyMasks) hands them to every ghost record of the
/// object, so one change reaches every client that ghosts it.
class NetObject : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(NetObject);

   enum NetFlags
   {
      IsGhost = 2,         ///< a client-side ghost
      ScopeAlways = 0x40,  ///< in scope for every client (a ghost-always object)
      ScopeLocal = 0x80,   ///< only scoped to local connections
      Ghostable = 0x100,   ///< may be ghosted at all
   };

   NetObject();
   ~NetObject() override;

   bool onAdd() override;
   /// Every ghost record of the object is detached: each connection deletes
   /// the client's ghost with its next packet.
   void onRemove() override;

   // ---- Replication, overridden by derived classes ------------------------------------
   /// Default: updateSkips x 0.1, so a ghost waiting longer goes first.
   virtual F32 ghostPriority(const CameraScopeQuery* query, U32 updateMask, U32 updateSkips);
   /// Writes the state named by the mask; returns the bits it could not
   /// write (they go out in a later packet).  Default: nothing, 0.
   virtual U32 writeGhostUpdate(NetConnection* connection, U32 mask, BitStream* stream);
   /// Reads what the writer wrote; a malformed update leaves the stream's
   /// error flag set or calls the connection's setLastError.
   virtual void readGhostUpdate(NetConnection* connection, BitStream* stream);
   /// Puts objects in scope for a connection whose scope object this is.
   /// Default: every Ghostable NetObject directly in the root group (last
   /// first) that is not ScopeAlways.
   virtual void queryScope(NetConnection* connection, const CameraScopeQuery* query);

   // ---- Flags and state ----------------------------------------------------------------
   U32 getNetFlags() const { return mNetFlags; }
   bool isGhost() const { return (mNetFlags & IsGhost) != 0; }
   bool isScopeAlways() const { return (mNetFlags & ScopeAlways) != 0; }
   bool isScopeLocal() const { return (mNetFlags & ScopeLocal) != 0; }
   bool isGhostable() const { return (mNetFlags & Ghostable) != 0; }
   void setNetFlags(U32 flags) { mNetFlags |= flags; }
   void clearNetFlags(U32 flags) { mNetFlags &= ~flags; }

   /// The ghost index on a client ghost; -1 on a server object.
   S32 getNetIndex() const { return mNetIndex; }
   void setNetIndex(S32 index) { mNetIndex = index; }

   /// A ghost of a local connection: the server object it mirrors.
   NetObject* getServerObject() const { return mServerObject; }
   void setServerObject(NetObject* object) { mServerObject = object; }

   /// Marks state bits changed; the object enters the dirty list once.
   void setMaskBits(U32 mask);
   U32 getDirtyMaskBits() const { return mDirtyMaskBits; }

   /// Only for a Ghostable object that is no ghost: ScopeAlways, membership
   /// of "GhostAlwaysSet" and scope on every ghosting connection of
   /// "ClientGroup".
   void setScopeAlways();

   /// Called at the start of both send passes: every dirty object's bits go
   /// to all its ghost records and the list empties.
   static void flushDirtyMasks();

   /// The head of the object's ghost records (one per connection).
   GhostInfo* getFirstGhostInfo() const { return mFirstObjectRef; }

private:
   friend class NetConnection;

   void leaveDirtyList();

   U32 mNetFlags = 0;
   S32 mNetIndex = -1;
   U32 mDirtyMaskBits = 0;
   NetObject* mPrevDirtyList = nullptr;
   NetObject* mNextDirtyList = nullptr;
   bool mInDirtyList = false;
   SimObjectPtr<NetObject> mServerObject;
   GhostInfo* mFirstObjectRef = nullptr;

   static NetObject* smDirtyList;   ///< newest first
};
