// ghostAlwaysObjectEvent.cpp -- packing a ghost-always object and handing the received one to its connection.
#include "net/ghostAlwaysObjectEvent.h"

#include "console/console.h"
#include "console/consoleCalls.h"
#include "core/bitStream.h"
#include "net/netConnection.h"
#include "net/netObject.h"

// Moves one complete object from server to client. The server keeps only an id and looks the
// object up when packing; the client builds its copy in unpackData, and process passes it on to
// the connection.
IMPLEMENT_CO_NETEVENT(GhostAlwaysObjectEvent, NetEvent::DirServerToClient);

GhostAlwaysObjectEvent::~GhostAlwaysObjectEvent()
{
   delete mObject;
}

void GhostAlwaysObjectEvent::packData(NetConnection* connection, BitStream* stream)
{
   stream->writeInt(mIndex, NetConnection::GhostIdBitSize);
   // The object may have been deleted since the event was created; the lookup then gives null and
   // only the index and a false bit are sent.
   NetObject* object = dynamic_cast<NetObject*>(Sim::findObjectById(mObjectId));
   if (stream->writeBool(object != nullptr))
   {
      stream->writeNetClassId(U32(object->getClassRep()->getClassId(connection->getNetClassGroup())),
                              NetClassTypeObject, connection->getNetClassGroup());
      object->writeGhostUpdate(connection, 0xFFFFFFFF, stream);
   }
}

void GhostAlwaysObjectEvent::unpackData(NetConnection* connection, BitStream* stream)
{
   mIndex = stream->readInt(NetConnection::GhostIdBitSize);
   if (!stream->readBool())
   {
      // A placeholder still fills this index, so the connection receives an object for it.
      mObject = new NetObject;
      return;
   }
   const U32 group = connection->getNetClassGroup();
   const S32 classId = stream->readNetClassId(NetClassTypeObject, group);
   ConsoleObject* made = classId < 0 ? nullptr : ConsoleObject::createByNetId(group, NetClassTypeObject, U32(classId));
   mObject = dynamic_cast<NetObject*>(made);
   if (!mObject)
   {
      // A created object that is not a NetObject is freed here, since mObject cannot hold it.
      delete made;
      connection->setLastError("Invalid packet.");
      return;
   }
   // Flag and index are set first, so readGhostUpdate already sees the object as a ghost.
   mObject->setNetFlags(NetObject::IsGhost);
   mObject->setNetIndex(mIndex);
   mObject->readGhostUpdate(connection, stream);
}

void GhostAlwaysObjectEvent::process(NetConnection* connection)
{
   Con::executef(1, "onGhostAlwaysObjectReceived");
   NetObject* object = mObject;
   // Ownership passes to the connection; clearing the member keeps the destructor from deleting
   // the object.
   mObject = nullptr;
   connection->ghostAlwaysObjectReceived(object, mIndex);
}
