// gameConnection_script.cpp -- the script face of game connections: password, connect arguments, delete with a reason, the server connection.
#include "net/gameConnection.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "core/resourceManager.h"

namespace
{
   S32 gLagThreshold = 0;

   // Binds smServerPassword by address, so unpackConnectRequest compares against whatever scripts
   // set last; a change affects later connect requests, not established connections.
   void bindGameConnectionVariables()
   {
      Con::addSecretVariable("Pref::Server::Password", TypeString, &GameConnection::smServerPassword);
      Con::addVariable("Pref::Net::LagThreshold", TypeS32, &gLagThreshold);
   }
   ConsoleInitHook gBindGameConnectionVariables(&bindGameConnectionVariables);
}

ConsoleMethod(GameConnection, setJoinPassword, void, 3, 3, "(password) The password sent with the connect request.")
{
   object->setJoinPassword(argv[2]);
}

ConsoleMethod(GameConnection, setConnectArgs, void, 3, 17, "(args...) Up to 16 texts sent with the connect request.")
{
   // argv[0] and argv[1] hold the method name and the object, so the texts start at argv[2]: an
   // argc of 5 passes three.
   object->setConnectArgs(argc - 2, argv + 2);
}

ConsoleMethod(GameConnection, activateGhosting, void, 2, 2, "() Starts a ghost-always round: the client receives the ghost-always objects, then normal ghosts.")
{
   object->activateGhosting();
}

ConsoleMethod(GameConnection, resetGhosting, void, 2, 2, "() Ends ghosting: the client deletes its ghosts.")
{
   object->resetGhosting();
}

ConsoleMethod(GameConnection, delete, void, 2, 3, "([reason]) Deletes the connection; the reason goes to the peer.")
{
   // The reason has to be stored before the deletion, because onRemove reads it for the disconnect
   // packet and "onDrop". Without an argument, a reason set earlier stays in force.
   if (argc == 3)
      object->setDisconnectReason(argv[2]);
   object->deleteObject();
}

ConsoleMethod(GameConnection, getServerConnection, S32, 2, 2, "() The id of this client's connection to its server; -1 when there is none.")
{
   // Looks up the shared server connection, so the result does not depend on which connection the
   // method is called on.
   GameConnection* server = GameConnection::getServerConnection();
   if (!server)
   {
      Con::errorf("GameConnection::getServerConnection - no connection available.");
      return -1;
   }
   return S32(server->getId());
}

ConsoleFunction(purgeResources, void, 1, 1, "() Frees the resources nothing holds.")
{
   // Without a resource manager the call does nothing.
   if (ResourceManager* manager = ResourceManager::get())
      manager->purge();
}
