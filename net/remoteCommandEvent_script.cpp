// remoteCommandEvent_script.cpp -- the script functions commandToServer and commandToClient.
#include "net/remoteCommandEvent.h"

#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "net/gameConnection.h"

// Lets scripts send remote commands, passing on argv without the function name and, for
// commandToClient, without the client. The argc limits leave at most 20 strings for the event.
// Without a matching connection nothing is sent.
ConsoleFunction(commandToServer, void, 2, 21, "(command, args...) Calls serverCmd<command> on this client's server.")
{
   if (NetConnection* server = GameConnection::getServerConnection())
      RemoteCommandEvent::sendRemoteCommand(server, argc - 1, argv + 1);
}

ConsoleFunction(commandToClient, void, 3, 22, "(client, command, args...) Calls clientCmd<command> on that client.")
{
   NetConnection* client = nullptr;
   if (Sim::findObject(argv[1], client))
      RemoteCommandEvent::sendRemoteCommand(client, argc - 2, argv + 2);
}
