// gameConnection.h -- the connection class game scripts use: identity and version checks, join password, connect arguments and script notices.
#pragma once

#include "net/netConnection.h"

#include <string>
#include <vector>

/// Fills the connect request with the game's identity, protocol version,
/// join password and free connect arguments, and checks them on the server,
/// where the script callback "onConnectRequest" has the last word.
///
/// Connect request data (after the NetConnection part):
///
///   | field                      | encoding                   |
///   |----------------------------|----------------------------|
///   | game string                | bit stream string          |
///   | current protocol version   | U32 (12)                   |
///   | minimum protocol version   | U32 (12)                   |
///   | join password              | bit stream string          |
///   | argument count             | U32 (at most 16)           |
///   | arguments                  | that many strings          |
///
/// Connect accept data: U32 protocol version.
///
/// Passwords and connect arguments are never printed.
class GameConnection : public NetConnection
{
   typedef NetConnection Parent;

public:
   DECLARE_CONOBJECT(GameConnection);

   enum
   {
      CurrentProtocolVersion = 12,
      MinRequiredProtocolVersion = 12,
      MaxConnectArgs = 16,
      DisconnectReasonSize = 256,
   };
   static const char* const GameString;

   GameConnection();

   void onRemove() override;

   bool allowsRemoteCreation() override { return true; }
   void onConnectionTimedOut() override;
   void onConnectRequestTimedOut() override;
   void onConnectionDropped(const char* reason) override;
   void onConnectRequestRejected(const char* reason) override;
   void onConnectionEstablished(bool isInitiator) override;
   void onAcceptReadFailed(const char* reason) override { onConnectRequestRejected(reason); }
   void packConnectRequest(BitStream* stream) override;
   bool unpackConnectRequest(BitStream* stream, const char** errorOut) override;
   void packConnectAccept(BitStream* stream) override;
   bool unpackConnectAccept(BitStream* stream, const char** errorOut) override;
   /// A packet could not be read: the connection is deleted.
   void onConnectionError(const char* message) override;
   /// The strings of one packet body are prefix-compressed against the
   /// previous string of the same packet.
   void readPacketBody(BitStream* stream) override;
   void writePacketBody(BitStream* stream, PacketNotify* notify) override;

   void setJoinPassword(const char* password) { mJoinPassword = password ? password : ""; }
   /// Keeps at most 16 arguments.
   void setConnectArgs(S32 argc, const char** argv);
   /// Sent to the peer in the disconnect packet (at most 255 characters).
   void setDisconnectReason(const char* reason);
   const char* getDisconnectReason() const { return mDisconnectReason; }
   U32 getProtocolVersion() const { return mProtocolVersion; }

   /// The connection this instance, as a client, established with its
   /// server; null when there is none.
   static GameConnection* getServerConnection();

   /// $Pref::Server::Password: empty means none.
   static const char* smServerPassword;

private:
   /// Calls a script method on this connection with the connect arguments
   /// after the given leading ones.
   const char* callWithConnectArgs(const char* callback, const char* leading);

   char mDisconnectReason[DisconnectReasonSize];
   char mLastPacketString[256];   ///< the packet stream's last-string buffer
   char mRejectReason[DisconnectReasonSize];
   std::vector<std::string> mConnectArgs;
   std::string mJoinPassword;
   U32 mProtocolVersion = 0;
};
