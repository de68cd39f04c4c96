// gameConnection.cpp -- connect request checks, establishment and every end of a game connection reported to scripts.
#include "net/gameConnection.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "platform/platformString.h"

#include <cstring>

// Runs the game's part of the connect handshake and reports connection events to scripts. The
// client packs identity, versions, password and arguments; the server reads them in the same
// order, refuses at the first failed check and then asks the scripts. Once established,
// isConnectionToServer() selects the handling: a client notifies scripts directly, while a server
// half stores a reason that onRemove sends to the peer and passes to "onDrop".
IMPLEMENT_CONOBJECT(GameConnection);

const char* const GameConnection::GameString = "Corvex Game Engine Demo";
const char* GameConnection::smServerPassword = "";

namespace
{
   // The function-local static is constructed on first use, so it does not depend on the
   // initialisation order of other source files.
   SimObjectPtr<GameConnection>& serverConnection()
   {
      static SimObjectPtr<GameConnection> connection;
      return connection;
   }

   bool refuse(const char** errorOut, const char* reason)
   {
      *errorOut = reason;
      return false;
   }
}

GameConnection::GameConnection()
{
   // The arrays have no initialisers; a leading zero makes each a valid empty string before
   // anything reads it.
   mDisconnectReason[0] = 0;
   mRejectReason[0] = 0;
   mLastPacketString[0] = 0;
}

GameConnection* GameConnection::getServerConnection()
{
   return serverConnection();
}

void GameConnection::setConnectArgs(S32 argc, const char** argv)
{
   // Replaces the earlier list; an argc of 0 leaves it empty.
   mConnectArgs.clear();
   for (S32 i = 0; i < argc && i < MaxConnectArgs; i++)
      mConnectArgs.push_back(argv[i]);
}

void GameConnection::setDisconnectReason(const char* reason)
{
   Platform::strcpyCut(mDisconnectReason, sizeof(mDisconnectReason), reason ? reason : "");
}

const char* GameConnection::callWithConnectArgs(const char* callback, const char* leading)
{
   // The second entry is reserved for the object, so script arguments start at argv[2]. An address
   // plus two connect arguments gives five entries. The pointers refer into mConnectArgs, which
   // must not change while the array is in use.
   std::vector<const char*> argv = { callback, nullptr };
   if (leading)
      argv.push_back(leading);
   for (const std::string& arg : mConnectArgs)
      argv.push_back(arg.c_str());
   return Con::execute(this, S32(argv.size()), argv.data());
}

//-----------------------------------------------------------------------------
// Connect request and accept

void GameConnection::packConnectRequest(BitStream* stream)
{
   // The parent's part comes first, and the field order must match unpackConnectRequest, because
   // the fields carry no tags.
   Parent::packConnectRequest(stream);
   stream->writeString(GameString);
   stream->writeU32(CurrentProtocolVersion);
   stream->writeU32(MinRequiredProtocolVersion);
   stream->writeString(mJoinPassword.c_str());
   stream->writeU32(U32(mConnectArgs.size()));
   for (const std::string& arg : mConnectArgs)
      stream->writeString(arg.c_str());
}

bool GameConnection::unpackConnectRequest(BitStream* stream, const char** errorOut)
{
   if (!Parent::unpackConnectRequest(stream, errorOut))
      return false;

   char text[256];
   stream->readString(text);
   if (std::strcmp(text, GameString) != 0)
      return refuse(errorOut, "CHR_GAME");

   U32 current = 0, minimum = 0;
   stream->readU32(&current);
   stream->readU32(&minimum);
   // Each side states the oldest version it accepts. With 12 here, a peer at 11 gets
   // CHR_PROTOCOL_LESS, and one at 13 that demands at least 13 gets CHR_PROTOCOL_GREATER; one at
   // 13 that accepts 12 passes, and 12 is used.
   if (current < MinRequiredProtocolVersion)
      return refuse(errorOut, "CHR_PROTOCOL_LESS");
   if (minimum > CurrentProtocolVersion)
      return refuse(errorOut, "CHR_PROTOCOL_GREATER");
   mProtocolVersion = CurrentProtocolVersion;

   // The password is read even when the server has none set, to keep the stream positioned at the
   // argument count.
   stream->readString(text);
   if (smServerPassword && smServerPassword[0] && std::strcmp(text, smServerPassword) != 0)
      return refuse(errorOut, "CHR_PASSWORD");

   U32 argc = 0;
   stream->readU32(&argc);
   // Checked before the loop, so the peer's number cannot make the server store more than 16
   // arguments.
   if (argc > U32(MaxConnectArgs))
      return refuse(errorOut, "CR_INVALID_ARGS");
   mConnectArgs.clear();
   for (U32 i = 0; i < argc; i++)
   {
      stream->readString(text);
      mConnectArgs.push_back(text);
   }
   // Covers the reads above, so a truncated request is refused before the script callback runs.
   if (stream->hasError())
      return refuse(errorOut, "Invalid packet.");

   char address[NetAddressTextSize];
   netAddressToString(getNetAddress(), address);
   // Scripts get the address followed by the connect arguments; a null or empty result accepts,
   // and any other text becomes the reject reason.
   const char* verdict = callWithConnectArgs("onConnectRequest", address);
   if (verdict && verdict[0])
   {
      // The interface sends the reason after this returns: keep a copy.
      Platform::strcpyCut(mRejectReason, sizeof(mRejectReason), verdict);
      *errorOut = mRejectReason;
      return false;
   }
   return true;
}

void GameConnection::packConnectAccept(BitStream* stream)
{
   Parent::packConnectAccept(stream);
   stream->writeU32(mProtocolVersion);
}

bool GameConnection::unpackConnectAccept(BitStream* stream, const char** errorOut)
{
   if (!Parent::unpackConnectAccept(stream, errorOut))
      return false;
   U32 version = 0;
   stream->readU32(&version);
   // The client requires an exact match with its own version, unlike the range test on the server.
   if (stream->hasError() || version != U32(CurrentProtocolVersion))
   {
      *errorOut = "CHR_PROTOCOL";
      return false;
   }
   mProtocolVersion = version;
   return true;
}

//-----------------------------------------------------------------------------
// Packet bodies

void GameConnection::readPacketBody(BitStream* stream)
{
   // Both directions start each body with an empty buffer, so compression depends only on strings
   // within the same packet. The buffer is detached afterwards so that later use of the stream
   // does not touch it.
   mLastPacketString[0] = 0;
   stream->setLastStringBuffer(mLastPacketString);
   Parent::readPacketBody(stream);
   stream->setLastStringBuffer(nullptr);
}

void GameConnection::writePacketBody(BitStream* stream, PacketNotify* notify)
{
   mLastPacketString[0] = 0;
   stream->setLastStringBuffer(mLastPacketString);
   Parent::writePacketBody(stream, notify);
   stream->setLastStringBuffer(nullptr);
}

//-----------------------------------------------------------------------------
// Establishment and ends

void GameConnection::onConnectionEstablished(bool isInitiator)
{
   setEventsEnabled(true);
   setTranslatesStrings(true);
   // The server ghosts to the client.
   setGhostFrom(!isInitiator);
   setGhostTo(isInitiator);
   if (isInitiator)
   {
      // Set before the script callback, since the timeout, drop and error handlers choose their
      // branch by this flag.
      setIsConnectionToServer();
      serverConnection() = this;
      Con::printf("Connection established %d", S32(getId()));
      Con::executefOnObject(this, 1, "onConnectionAccepted");
   }
   else
   {
      // Joins the client group first, so the connection is already listed there when "onConnect"
      // runs.
      if (SimGroup* clients = Sim::getClientGroup())
         clients->addObject(this);
      callWithConnectArgs("onConnect", nullptr);
   }
}

void GameConnection::onConnectionTimedOut()
{
   if (isConnectionToServer())
   {
      Con::printf("Connection to server timed out");
      Con::executefOnObject(this, 1, "onConnectionTimedOut");
   }
   else
   {
      Con::printf("Client %d timed out.", S32(getId()));
      // No script call here: the stored reason reaches scripts through "onDrop" when the
      // connection is removed.
      setDisconnectReason("TimedOut");
   }
}

void GameConnection::onConnectRequestTimedOut()
{
   Con::executefOnObject(this, 1, "onConnectRequestTimedOut");
}

void GameConnection::onConnectionDropped(const char* reason)
{
   if (isConnectionToServer())
   {
      Con::printf("Connection with server lost.");
      Con::executefOnObject(this, 2, "onConnectionDropped", reason);
   }
   else
   {
      Con::printf("Client %d disconnected.", S32(getId()));
      setDisconnectReason(reason);
   }
}

void GameConnection::onConnectRequestRejected(const char* reason)
{
   Con::executefOnObject(this, 2, "onConnectRequestRejected", reason);
}

void GameConnection::onConnectionError(const char* message)
{
   if (isConnectionToServer())
   {
      Con::printf("Connection error: %s.", message);
      Con::executefOnObject(this, 2, "onConnectionError", message);
   }
   else
   {
      Con::printf("Client %d packet error: %s.", S32(getId()), message);
      // The peer and "onDrop" get this general text; the detailed message goes only to the local
      // console.
      setDisconnectReason("Packet Error.");
   }
   // Must stay last, as the connection is not to be used after its deletion.
   deleteObject();
}

void GameConnection::onRemove()
{
   // A server half that was refused during the handshake was never offered
   // to scripts ("onConnect"), so it is not dropped from them either.
   if (isNetworkConnection() && isEstablished())
      disconnect(mDisconnectReason);
   // Only server halves report "onDrop", and they do so before the parent's removal work.
   if (!isConnectionToServer() && isEstablished())
      Con::executefOnObject(this, 2, "onDrop", mDisconnectReason);
   Parent::onRemove();
}
