// serverQueryPackets.cpp -- query packet fields and the answers of a running server.
#include "net/serverQueryPackets.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleVariables.h"
#include "core/bitStream.h"
#include "net/gameConnection.h"
#include "net/masterServerList.h"
#include "net/netInterface.h"
#include "platform/platformProcessor.h"
#include "platform/platformString.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Builds and sends connection-less query packets and answers the requests that reach a running
// game server. An answer handler first decides whether to stay silent, then acquires the packet
// stream, writes a header with the request's flags and key, appends the body field by field, and
// passes the stream to serverQuerySend, which copies the bytes out and sends one datagram. Because
// the stream's buffer is shared, a handler must finish writing and sending before other code
// acquires it. The field readers mirror the writers, so both sides must keep the same order and
// the same flags.
U32 getAppVersionNumber()
{
   return 1430;
}

void serverQueryWriteHeader(BitStream& stream, U8 type, U8 flags, U32 key)
{
   stream.writeU8(type);
   stream.writeU8(flags);
   stream.writeU32(key);
}

void serverQueryWriteShortString(BitStream& stream, const char* text)
{
   // The wrapped length drives both the prefix and the body, so a reader stays in step: 300
   // characters go out as length 44 and the first 44 bytes.
   const U8 length = U8(std::strlen(text));
   stream.writeU8(length);
   stream.write(length, text);
}

void serverQueryReadShortString(BitStream& stream, char buffer[256])
{
   U8 length = 0;
   stream.readU8(&length);
   // A U8 length is at most 255, so the terminator below always fits in the 256 bytes; a failed
   // read yields an empty text.
   if (stream.hasError() || !stream.read(length, buffer))
      length = 0;
   buffer[length] = 0;
}

void serverQueryWriteLongString(BitStream& stream, const char* text)
{
   const size_t full = std::strlen(text);
   // Clamped rather than wrapped: 70000 characters are sent as the first 65535, where a bare cast
   // would leave 4464.
   const U16 length = U16(full > 0xFFFF ? 0xFFFF : full);
   stream.writeU16(length);
   stream.write(length, text);
}

void serverQueryReadLongString(BitStream& stream, char* buffer, U32 bufferSize)
{
   U16 length = 0;
   stream.readU16(&length);
   // bufferSize must be at least 1, or the subtraction wraps. With length 300 and a buffer of 256,
   // 255 bytes are kept and the loop below passes over 45.
   U32 kept = length < bufferSize ? length : bufferSize - 1;
   if (stream.hasError() || !stream.read(kept, buffer))
      kept = 0;
   buffer[kept] = 0;
   // The rest of an over-long text is passed over, so what follows stays in step.
   for (U32 skipped = kept; skipped < length && !stream.hasError(); skipped++)
   {
      U8 discard;
      stream.readU8(&discard);
   }
}

void serverQueryWriteText(BitStream& stream, U8 flags, const char* text)
{
   // The flags must be those written in the packet's header, since the reader picks the string
   // form from them.
   if (flags & NoStringCompress)
      serverQueryWriteShortString(stream, text);
   else
      stream.writeString(text);
}

void serverQueryReadText(BitStream& stream, U8 flags, char buffer[256])
{
   if (flags & NoStringCompress)
      serverQueryReadShortString(stream, buffer);
   else
   {
      stream.readString(buffer);
      // Empties the buffer so that the caller doesn't see text from a failed read.
      if (stream.hasError())
         buffer[0] = 0;
   }
}

void serverQuerySend(NetInterface& netInterface, const NetAddress& to, BitStream& stream)
{
   // The packet buffer is shared: the unused bits of a last, partly written
   // byte still hold an older packet's bits, which must not leave the host.
   U8 bytes[BitStream::PacketSize];
   const U32 size = stream.getPosition();
   // An empty packet, or one larger than the local copy, is dropped without a report.
   if (size == 0 || size > sizeof(bytes))
      return;
   std::memcpy(bytes, stream.getBuffer(), size);
   const U32 usedBits = U32(stream.getBitPosition()) & 7;
   // Zero means the last byte is full and must stay whole. At bit position 43 three bits are used,
   // so the mask is 7 and only the low three bits of the last byte survive.
   if (usedBits)
      bytes[size - 1] &= U8((1u << usedBits) - 1);
   netInterface.sendDatagram(to, bytes, size);
}

void serverQuerySendHeader(NetInterface& netInterface, U32 session, U8 type, const NetAddress& to, U32 sequence,
                           U8 flags)
{
   BitStream* stream = BitStream::acquirePacketStream();
   serverQueryWriteHeader(*stream, type, flags, serverQueryKey(session, sequence));
   serverQuerySend(netInterface, to, *stream);
}

//-----------------------------------------------------------------------------
// Answers

namespace
{
   U8 serverStatus()
   {
      U8 status = 0;
      if (Con::getBoolVariable("Server::Dedicated"))
         status |= ServerStatusDedicated;
      const char* password = Con::getVariable("Pref::Server::Password");
      // An unset and an empty password both count as none; a dedicated server with a password
      // reports 3.
      if (password && *password)
         status |= ServerStatusPassworded;
      return status;
   }

   const char* text(const char* name)
   {
      const char* value = Con::getVariable(name);
      // Turns a null value into an empty text, because the callers pass the result to string
      // functions that need a valid pointer.
      return value ? value : "";
   }
}

void serverQueryHandlePingRequest(NetInterface& netInterface, const NetAddress& from, U8 flags, U32 key)
{
   if (!netInterface.doesAllowConnections() || Platform::stricmp(text("Server::ServerType"), "SinglePlayer") == 0 ||
       (flags & OnlineQuery))
      return;

   char name[ServerNameMaxLength + 1];
   std::strncpy(name, text("Pref::Server::Name"), ServerNameMaxLength);
   // strncpy adds no terminator when the name has 24 characters or more.
   name[ServerNameMaxLength] = 0;

   BitStream* stream = BitStream::acquirePacketStream();
   serverQueryWriteHeader(*stream, GamePingResponse, flags, key);
   serverQueryWriteText(*stream, flags, "VER1");
   stream->writeU32(GameConnection::CurrentProtocolVersion);
   stream->writeU32(GameConnection::MinRequiredProtocolVersion);
   stream->writeU32(getAppVersionNumber());
   serverQueryWriteText(*stream, flags, name);
   serverQuerySend(netInterface, from, *stream);
}

void serverQueryHandleInfoRequest(NetInterface& netInterface, const NetAddress& from, U8 flags, U32 key)
{
   if (!netInterface.doesAllowConnections() || (flags & OnlineQuery))
      return;

   // First: the script may send packets of its own through the packet stream.
   const std::string state = Con::evaluate("onServerInfoQuery();");

   BitStream* stream = BitStream::acquirePacketStream();
   serverQueryWriteHeader(*stream, GameInfoResponse, flags, key);
   serverQueryWriteText(*stream, flags, text("Server::GameType"));
   serverQueryWriteText(*stream, flags, text("Server::MissionType"));
   serverQueryWriteText(*stream, flags, text("Server::MissionName"));
   stream->writeU8(serverStatus());
   stream->writeU8(U8(Con::getIntVariable("Server::PlayerCount")));
   stream->writeU8(U8(Con::getIntVariable("Pref::Server::MaxPlayers")));
   stream->writeU8(U8(Con::getIntVariable("Server::BotCount")));
   stream->writeU16(U16(Platform::processor().mhz));
   serverQueryWriteText(*stream, flags, text("Pref::Server::Info"));
   // The script's state uses the long form, as it may exceed the 255 characters of the other text
   // forms.
   serverQueryWriteLongString(*stream, state.c_str());
   serverQuerySend(netInterface, from, *stream);
}

void serverQueryHandleMasterInfoRequest(NetInterface& netInterface, const NetAddress& from, U8 flags, U32 key)
{
   if (!netInterface.doesAllowConnections())
      return;
   const bool fromMaster = serverQueryIsMasterServer(from);
   char address[NetAddressTextSize];
   netAddressToString(from, address);
   // Logged before the sender is turned away, so requests from other machines show up in the
   // console too.
   Con::printf("Received info request from %s [%s].", fromMaster ? "a master server" : "a machine", address);
   if (!fromMaster)
      return;

   BitStream* stream = BitStream::acquirePacketStream();
   serverQueryWriteHeader(*stream, GameMasterInfoResponse, flags, key);
   // Plain strings whatever the flags say, unlike the ping and information answers.
   serverQueryWriteShortString(*stream, text("Server::GameType"));
   serverQueryWriteShortString(*stream, text("Server::MissionType"));
   stream->writeU8(U8(Con::getIntVariable("Pref::Server::MaxPlayers")));
   stream->writeU32(U32(Con::getIntVariable("Pref::Server::RegionMask")));
   stream->writeU32(getAppVersionNumber());
   stream->writeU8(serverStatus());
   stream->writeU8(U8(Con::getIntVariable("Server::BotCount")));
   stream->writeU32(Platform::processor().mhz);
   // Narrowed once and kept, so the count written and the number of ids that follow agree.
   const U8 players = U8(Con::getIntVariable("Server::PlayerCount"));
   stream->writeU8(players);
   // The ids of "Server::GuidList" (tab-separated) in order, zeros where it
   // runs short.
   const char* walk = text("Server::GuidList");
   for (U32 i = 0; i < players; i++)
   {
      U32 id = 0;
      if (*walk)
      {
         id = U32(std::strtol(walk, nullptr, 10));
         const char* tab = std::strchr(walk, '\t');
         // After the last id walk rests on the terminator, and further players get 0: "101", tab,
         // "202" with three players gives 101, 202, 0.
         walk = tab ? tab + 1 : walk + std::strlen(walk);
      }
      stream->writeU32(id);
   }
   serverQuerySend(netInterface, from, *stream);
}
