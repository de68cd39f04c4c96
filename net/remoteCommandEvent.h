// remoteCommandEvent.h -- client and server scripts calling each other: commandToServer / commandToClient.
#pragma once

#include "net/netEvent.h"
#include "net/netStringTable.h"

#include <string>

class BitStream;

/// Size of the buffer one unpacked argument needs (at most 255 characters).
constexpr U32 RemoteArgumentSize = 256;

/// One argument in the wire form below: its 2-bit code and data.
void packRemoteArgument(BitStream* stream, const char* text);
/// The text packRemoteArgument was given: plain texts hold at most 255
/// characters; a tagged argument reads as byte 1 and the sender's index.
void unpackRemoteArgument(BitStream* stream, char (&text)[RemoteArgumentSize]);

/// A tagged command name and its arguments.  The receiver calls
/// "clientCmd<name>"(args...) on a client, "serverCmd<name>"(connection id,
/// args...) on a server.
///
/// Wire form: 5 bits argc, then each string as a 2-bit code and its data:
///
///   | code | meaning      | followed by                                      |
///   |------|--------------|--------------------------------------------------|
///   | 0    | empty string | nothing                                          |
///   | 1    | plain text   | bit stream string                                |
///   | 2    | tagged       | 5 bits: the sender's connection string index     |
///   | 3    | integer      | 1 bit sign; 1 bit "fits 7 bits", when clear     |
///   |      |              | 1 bit "fits 15 bits"; magnitude in 7, 15 or 31   |
///
/// Texts that print back the same under "%d" (12, -5; not 012 or +5) and
/// whose magnitude fits 31 bits travel as integers; every other text
/// (-2147483648 among them) as text, so each argument arrives as sent.
class RemoteCommandEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   DECLARE_CONOBJECT(RemoteCommandEvent);

   enum
   {
      MaxRemoteCommandArgs = 20,
      CommandArgsBits = 5,
   };

   RemoteCommandEvent() = default;

   /// Sends argv (the tagged command first) over the connection; the error
   /// "Remote Command Error - command must be a tag." when it is not tagged.
   static void sendRemoteCommand(NetConnection* connection, S32 argc, const char** argv);

   void packData(NetConnection* connection, BitStream* stream) override;
   /// A count above what an event holds is a malformed packet.
   void unpackData(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

private:
   S32 mArgc = 0;
   std::string mArgv[MaxRemoteCommandArgs];
   NetStringHandle mTagged[MaxRemoteCommandArgs];
};
