// serverQueryPackets.h -- the connection-less server-query packets: field forms, headers and a running server's answers.
#pragma once

#include "platform/netAddress.h"
#include "platform/types.h"

class BitStream;
class NetInterface;

/// Query packets travel beside connection packets on the game socket, at
/// most 1500 bytes each.  Every one starts with the same header:
///
///   | bytes | field | meaning                                              |
///   |-------|-------|------------------------------------------------------|
///   | 1     | type  | even, 4..22 (ServerQueryPacketType)                  |
///   | 1     | flags | ServerQueryFlags; an answer repeats the request's    |
///   | 4     | key   | (session << 16) | (sequence & 0xFFFF); repeated too  |
///
/// Integers are little-endian at the stream's position.  Text forms:
///   plain  -- U8 length (the text's length modulo 256), then the bytes;
///   long   -- U16 length, then the bytes;
///   stream -- the bit stream's own string form (at most 255 characters;
///             what follows need not start on a byte boundary).
///
/// Bodies after the header:
///   | type | from -> to       | body                                              |
///   |------|------------------|---------------------------------------------------|
///   | 4    | master -> client | U8 n, n plain game types, U8 m, m plain mission   |
///   |      |                  | types                                             |
///   | 6    | client -> master | U8 index (255 whole list), plain game type, plain |
///   |      |                  | mission type, U8 min players, U8 max players, U32 |
///   |      |                  | region mask, U32 version, U8 filter flags, U8 max |
///   |      |                  | bots, U16 min CPU, U8 buddies, buddies x U32      |
///   | 8    | master -> client | U8 index, U8 total, U16 n, n x (4 x U8 IPv4, U16  |
///   |      |                  | port)                                             |
///   | 10   | master -> server | header only                                       |
///   | 12   | server -> master | plain game type, plain mission type, U8 max       |
///   |      |                  | players, U32 region mask, U32 version, U8 status, |
///   |      |                  | U8 bots, U32 CPU MHz, U8 p, p x U32 player ids    |
///   | 14   | client -> server | header only (ping)                                |
///   | 16   | server -> client | text "VER1", U32 protocol, U32 lowest protocol,   |
///   |      |                  | U32 version, text name (24 characters at most)    |
///   | 18   | client -> server | header only (information request)                 |
///   | 20   | server -> client | text game type, text mission type, text mission   |
///   |      |                  | name, U8 status, U8 players, U8 max players, U8   |
///   |      |                  | bots, U16 CPU MHz, text info, long state text     |
///   | 22   | server -> master | header only (heartbeat)                           |
///
/// "text" is plain when the flags have NoStringCompress, else a stream string.
/// Status bits: 0x01 dedicated, 0x02 password.
enum ServerQueryPacketType
{
   MasterServerGameTypesResponse = 4,
   MasterServerListRequest = 6,
   MasterServerListResponse = 8,
   GameMasterInfoRequest = 10,
   GameMasterInfoResponse = 12,
   GamePingRequest = 14,
   GamePingResponse = 16,
   GameInfoRequest = 18,
   GameInfoResponse = 20,
   GameHeartbeat = 22,
};

enum ServerQueryFlags
{
   OnlineQuery = 0x01,        ///< the answering side keeps quiet
   NoStringCompress = 0x02,   ///< answer texts are plain strings
};

enum
{
   ServerQueryHeaderSize = 6,
   ServerStatusDedicated = 0x01,
   ServerStatusPassworded = 0x02,
   ServerNameMaxLength = 24,
   ServerQueryListAll = 255,
};

/// The application version that queries compare (scripts see it through
/// getVersionNumber).
U32 getAppVersionNumber();

/// The key of a request: (session << 16) | (sequence & 0xFFFF).
inline U32 serverQueryKey(U32 session, U32 sequence)
{
   return (session << 16) | (sequence & 0xFFFF);
}

void serverQueryWriteHeader(BitStream& stream, U8 type, U8 flags, U32 key);

/// Plain strings; the reader fills 256 bytes, always terminated.
void serverQueryWriteShortString(BitStream& stream, const char* text);
void serverQueryReadShortString(BitStream& stream, char buffer[256]);
/// Long strings.  The reader keeps at most bufferSize - 1 bytes and skips
/// the rest of what the length announces (a length past the packet end
/// leaves the stream in error).
void serverQueryWriteLongString(BitStream& stream, const char* text);
void serverQueryReadLongString(BitStream& stream, char* buffer, U32 bufferSize);
/// "text" fields: plain with NoStringCompress in the flags, else stream strings.
void serverQueryWriteText(BitStream& stream, U8 flags, const char* text);
void serverQueryReadText(BitStream& stream, U8 flags, char buffer[256]);

/// Sends the bytes written so far to the stream's start through the interface.
void serverQuerySend(NetInterface& netInterface, const NetAddress& to, BitStream& stream);
/// A header-only packet (types 14, 18 and 22).
void serverQuerySendHeader(NetInterface& netInterface, U32 session, U8 type, const NetAddress& to, U32 sequence,
                           U8 flags);

// ---- A running server's answers --------------------------------------------
// Each reads the script variables at the moment of answering and sends at
// most one datagram to the sender, through the interface that received the
// request.  None answers while the interface refuses connections.

/// Type 16; nothing with OnlineQuery or while $Server::ServerType is
/// "SinglePlayer" (any case).
void serverQueryHandlePingRequest(NetInterface& netInterface, const NetAddress& from, U8 flags, U32 key);
/// Type 20; nothing with OnlineQuery.  Runs "onServerInfoQuery();" anew.
void serverQueryHandleInfoRequest(NetInterface& netInterface, const NetAddress& from, U8 flags, U32 key);
/// Type 12, only to a configured master server (same IPv4 address).
void serverQueryHandleMasterInfoRequest(NetInterface& netInterface, const NetAddress& from, U8 flags, U32 key);
