// telnetConsole.cpp -- the telnet remote console: connections, password checks, line input and output fan-out.
#include "console/remote/telnetConsole.h"

#include "console/console.h"
#include "platform/gameInterface.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

#include <cstring>
#include <string>

// Serves script console sessions over TCP by polling, without threads of its own. Each process
// call takes at most one new peer past the guard into a linked list, then lets serve feed waiting
// bytes to processInput, which moves a connection from password tries to full or listen-only
// access. Finished lines from full-access peers leave as game events, while console output goes
// the other way through sendOutput, which walks the same list. When serve returns false, process
// unlinks, closes and deletes that connection.
TelnetConsole* TelConsole = nullptr;

namespace
{
   const char BannerText[] = "Corvex Telnet Remote Console\r\n\r\nEnter Password:";
   // Upper limit for one receive. A longer burst stays in the socket for later frames, so one busy
   // peer cannot hold up the others.
   constexpr S32 ReceiveSize = 256;
   // Must not exceed FullAccess (4), because the try count shares the state field: with 5, the
   // fourth wrong password would leave the state at 4, which is full access.
   constexpr U32 MaxPasswordTries = 3;
}

void TelnetConsole::create()
{
   if (TelConsole)
      return;
   TelnetSettings::registerPrefs();
   TelConsole = new TelnetConsole();
   Con::addConsumer(&TelnetConsole::sendOutput);
}

void TelnetConsole::destroy()
{
   if (!TelConsole)
      return;
   // Unhooked first, because TelConsole stays set during the delete and output printed then would
   // walk a list that is being torn down.
   Con::removeConsumer(&TelnetConsole::sendOutput);
   delete TelConsole;
   TelConsole = nullptr;
}

TelnetConsole::TelnetConsole() = default;

TelnetConsole::~TelnetConsole()
{
   closeListenSocket();
   while (mConnectionList)
   {
      TelnetConnection* connection = mConnectionList;
      mConnectionList = connection->nextConnection;
      netCloseSocket(connection->socket);
      delete connection;
   }
}

void TelnetConsole::closeListenSocket()
{
   if (mListenSocket != InvalidSocket)
      netCloseSocket(mListenSocket);
   mListenSocket = InvalidSocket;
}

U32 TelnetConsole::getConnectionCount() const
{
   U32 count = 0;
   for (TelnetConnection* walk = mConnectionList; walk; walk = walk->nextConnection)
      count++;
   return count;
}

void TelnetConsole::setParameters(S32 port, const char* password, const char* listenPassword, bool remoteEcho)
{
   // To change only the passwords or the echo, close the port with -1 first and then open it again
   // with the new values.
   if (port == mAcceptPort)
      return;

   mRemoteEchoEnabled = remoteEcho;
   closeListenSocket();
   mAcceptPort = port;
   mTelnetPassword.set(password);
   mListenPassword.set(listenPassword);

   // Closing comes after the passwords are stored, so connections still logging in are checked
   // against the new ones from here on.
   if (port == -1 || port == 0)
      return;
   if (mTelnetPassword.isEmpty() && mListenPassword.isEmpty())
   {
      Con::warnf("telnetSetParameters: both passwords are empty; the telnet console stays closed.");
      return;
   }
   if (mTelnetPassword.isEmpty())
      Con::warnf("telnetSetParameters: the full-access password is empty; full access is disabled.");
   if (mListenPassword.isEmpty())
      Con::warnf("telnetSetParameters: the listen-only password is empty; listen-only access is disabled.");

   // Checked before the port is narrowed to U16, where 65537 would turn into port 1.
   if (port < 0 || port > 65535)
   {
      Con::warnf("telnetSetParameters: %d is not a port number.", port);
      return;
   }
   mListenSocket = netOpenTcpSocket();
   if (mListenSocket == InvalidSocket)
      return;
   // A port that cannot be bound leaves a socket that never accepts.
   bool bound = netBindAddress(mListenSocket, U16(port)) == NoError;
   netListen(mListenSocket, 4);
   // Accepting is polled from process; a blocking socket would stop the frame until somebody
   // connects.
   netSetBlocking(mListenSocket, false);
   if (bound)
      mGuard.warnIfListeningEverywhere(mListenSocket, port);
}

void TelnetConsole::sendText(NetSocket socket, const char* text)
{
   netSend(socket, reinterpret_cast<const U8*>(text), S32(std::strlen(text)));
}

void TelnetConsole::process()
{
   U32 now = Platform::systemMilliseconds();
   if (mListenSocket != InvalidSocket)
      acceptConnection(now);

   // walk points at the link leading to the current node, either the list head or a nextConnection
   // field. A closed connection is cut out by overwriting that link, with no previous node to
   // remember, and walk then stays put because the link already names the next node.
   TelnetConnection** walk = &mConnectionList;
   while (*walk)
   {
      TelnetConnection* connection = *walk;
      if (serve(connection, now))
      {
         walk = &connection->nextConnection;
         continue;
      }
      *walk = connection->nextConnection;
      netCloseSocket(connection->socket);
      delete connection;
   }
}

void TelnetConsole::acceptConnection(U32 now)
{
   NetAddress address;
   NetSocket socket = netAccept(mListenSocket, &address);
   if (socket == InvalidSocket)
      return;
   Con::printf("Telnet connection from %i.%i.%i.%i", address.netNum[0], address.netNum[1], address.netNum[2],
               address.netNum[3]);
   // The count does not include this connection yet. Nothing is allocated or linked at this point,
   // so a refusal only has to close the socket.
   if (!mGuard.admit(address, socket, getConnectionCount(), TelnetSettings::current().maxConnections, now))
   {
      netCloseSocket(socket);
      return;
   }
   TelnetConnection* connection = new TelnetConnection;
   connection->socket = socket;
   connection->curPos = 0;
   connection->curLine[0] = 0;
   connection->state = PasswordTry0;
   connection->address = address;
   connection->acceptedAt = now;
   netSetBlocking(socket, false);
   // The banner goes out with its terminating zero byte.
   netSend(socket, reinterpret_cast<const U8*>(BannerText), S32(sizeof(BannerText)));
   connection->nextConnection = mConnectionList;
   mConnectionList = connection;
}

bool TelnetConsole::serve(TelnetConnection* connection, U32 now)
{
   if (!hasAccess(connection))
   {
      U32 timeout = TelnetSettings::current().loginTimeout;
      // The U32 difference stays right when the millisecond clock wraps: accepted at 0xFFFFFF00
      // and now 0x00000100 gives 512.
      if (now - connection->acceptedAt >= timeout)
      {
         mGuard.reportTimeout(connection->address, "no password", timeout);
         return false;
      }
      TelnetGuard::Verdict verdict = mGuard.check(connection->address, now);
      if (verdict == TelnetGuard::Refuse)
      {
         mGuard.report(connection->address, "closed: too many wrong passwords; try again later.");
         return false;
      }
      // Nothing is read while the address waits: its next password waits too.
      if (verdict == TelnetGuard::Wait)
         return true;
   }

   // Held bytes arrived before anything still in the socket, so they are served first and the next
   // receive waits for a later frame.
   if (!connection->heldInput.empty())
   {
      std::string held;
      // Moved into a local, because another wrong password makes processInput fill heldInput again
      // while it is still reading these bytes.
      held.swap(connection->heldInput);
      return processInput(connection, reinterpret_cast<const U8*>(held.data()), S32(held.size()), now);
   }

   U8 received[ReceiveSize];
   S32 count = -1;
   NetError error = netReceive(connection->socket, received, ReceiveSize, &count);
   if (error == WouldBlock)
      return true;
   // No bytes without WouldBlock counts as the end of the connection, the same as an error.
   if (error != NoError || count <= 0)
      return false;
   return processInput(connection, received, count, now);
}

// curLine and curPos keep the unfinished line between calls, so "ab" in one receive and "c\n" in
// the next give the single line "abc".
bool TelnetConsole::processInput(TelnetConnection* connection, const U8* bytes, S32 count, U32 now)
{
   std::string echo;
   for (S32 i = 0; i < count; i++)
   {
      U8 c = bytes[i];
      if (c == '\r')
         continue;
      if (c == '\n')
      {
         echo += "\r\n";
         // curPos is at most 511, so the terminator fits. Resetting it leaves the text readable
         // through line until the next character is stored.
         connection->curLine[connection->curPos] = 0;
         connection->curPos = 0;
         const char* line = connection->curLine;

         if (connection->state == FullAccess)
         {
            netSend(connection->socket, reinterpret_cast<const U8*>(echo.data()), S32(echo.size()));
            U32 length = U32(std::strlen(line));
            std::memcpy(mPostEvent.data, line, length + 1);
            // The size covers the header, the text and its zero byte: "quit" has length 4 and adds
            // 5 to HeaderSize.
            mPostEvent.size = U16(ConsoleLineEvent::HeaderSize + length + 1);
            if (Game)
               Game->queueEvent(&mPostEvent);
            sendText(connection->socket, Con::getVariable("$Con::Prompt"));
            echo.clear();
         }
         else if (connection->state == ListenOnly)
         {
            sendText(connection->socket, echo.c_str());
            echo.clear();
         }
         else
         {
            // The try is counted before it is judged, so the third wrong password brings the state
            // to 3 and closes the connection. A match replaces the count with an access state.
            connection->state++;
            // Compared over the first PasswordLength characters.
            size_t typed = strnlen(line, PasswordLength);
            bool wrong = false;
            // Full access is tested first, so a peer gets it when both passwords are the same.
            if (mTelnetPassword.matches(line, typed))
            {
               sendText(connection->socket, echo.c_str());
               sendText(connection->socket, Con::getVariable("$Con::Prompt"));
               connection->state = FullAccess;
               mGuard.noteSuccess(connection->address);
            }
            else if (mListenPassword.matches(line, typed))
            {
               sendText(connection->socket, echo.c_str());
               sendText(connection->socket, "Connected.\r\n");
               connection->state = ListenOnly;
            }
            else
               wrong = true;
            // The typed password is forgotten at once.
            std::memset(connection->curLine, 0, sizeof(connection->curLine));
            echo.clear();
            if (wrong)
            {
               mGuard.noteFailure(connection->address, now);
               if (U32(connection->state) >= MaxPasswordTries)
               {
                  sendText(connection->socket, "Too many tries... cya.");
                  return false;
               }
               sendText(connection->socket, "Nope... try agian.\r\nEnter Password:");
               // The rest waits until the address may try again.
               connection->heldInput.assign(reinterpret_cast<const char*>(bytes + i + 1), size_t(count - i - 1));
               return true;
            }
         }
      }
      else if (c == 8)
      {
         if (connection->curPos > 0)
         {
            connection->curPos--;
            if (connection->state == FullAccess)
               echo += "\b \b";
         }
      }
      else if (connection->curPos < LineLength - 1)
      {
         connection->curLine[connection->curPos++] = char(c);
         if (connection->state == FullAccess)
            echo += char(c);
      }
   }
   if (!echo.empty() && mRemoteEchoEnabled)
      netSend(connection->socket, reinterpret_cast<const U8*>(echo.data()), S32(echo.size()));
   return true;
}

void TelnetConsole::sendOutput(S32, const char* text)
{
   // The connection list has no lock, so only the main thread may walk it.
   if (!TelConsole || !Con::isMainThread())
      return;
   // The text goes out with its zero byte, then CR LF.
   S32 length = S32(std::strlen(text)) + 1;
   for (TelnetConnection* walk = TelConsole->mConnectionList; walk; walk = walk->nextConnection)
   {
      if (walk->state != FullAccess && walk->state != ListenOnly)
         continue;
      netSend(walk->socket, reinterpret_cast<const U8*>(text), length);
      netSend(walk->socket, reinterpret_cast<const U8*>("\r\n"), 2);
   }
}
