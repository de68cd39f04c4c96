// netObject_script.cpp -- the script face of net objects: scope to one client, scope always, the ghost index.
#include "net/netObject.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "net/netConnection.h"

// Lets scripts put a net object in scope and read its ghost index. The two methods that take a
// connection look it up among the sim objects and pass the object to that connection, while the
// other two act on the object alone. If the lookup fails, an error with the given text is printed
// and the object's scoping stays as it was.
ConsoleMethod(NetObject, scopeToClient, void, 3, 3, "(connection) Keeps the object in scope on that connection.")
{
   NetConnection* connection = nullptr;
   if (!Sim::findObject(argv[2], connection))
   {
      Con::errorf("NetObject::scopeToClient: Couldn't find connection %s", argv[2]);
      return;
   }
   connection->objectLocalScopeAlways(object);
}

ConsoleMethod(NetObject, clearScopeToClient, void, 3, 3, "(connection) Ends scopeToClient; the ghost goes with the object's next update.")
{
   NetConnection* connection = nullptr;
   if (!Sim::findObject(argv[2], connection))
   {
      Con::errorf("NetObject::clearScopeToClient: Couldn't find connection %s", argv[2]);
      return;
   }
   connection->objectLocalClearAlways(object);
}

ConsoleMethod(NetObject, setScopeAlways, void, 2, 2, "() Makes the object a ghost-always object, in scope for every client.")
{
   object->setScopeAlways();
}

ConsoleMethod(NetObject, getGhostID, S32, 2, 2, "() The ghost index of a client ghost; -1 on a server object.")
{
   return object->getNetIndex();
}
