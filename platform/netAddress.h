// netAddress.h -- the network address record shared by sockets, events and journals.
#pragma once

#include "platform/types.h"

/// A network address.  It is stored byte for byte inside the datagram and
/// connection event records, and therefore inside journal files:
///
/// | offset | width   | field   | meaning                                          |
/// |--------|---------|---------|--------------------------------------------------|
/// | 0      | U32     | type    | 0 `IPAddress`, 1 `IPXAddress`                    |
/// | 4      | 4 bytes | netNum  | IPv4 bytes in dotted order a.b.c.d; IPX network  |
/// | 8      | 6 bytes | nodeNum | IPX node number; unused by IP addresses          |
/// | 14     | U16     | port    | port in host byte order                          |
///
/// An IP broadcast address is an `IPAddress` with netNum 255.255.255.255; an IPX
/// broadcast address is an `IPXAddress` whose nodeNum is six 0xFF bytes.
struct NetAddress
{
   enum Type
   {
      IPAddress  = 0,
      IPXAddress = 1,
   };

   U32 type;
   U8  netNum[4];
   U8  nodeNum[6];
   U16 port;
};

static_assert(sizeof(NetAddress) == 16, "NetAddress is a 16-byte record in events and journals");

/// The port used wherever an address text carries none.
constexpr U16 NetDefaultPort = 28000;

/// True when type, netNum and port are equal and, for a type other than
/// `IPAddress`, the six nodeNum bytes are equal too.
bool netCompareAddresses(const NetAddress& a, const NetAddress& b);

/// Parses an address text:
/// - "ipx:broadcast" (port 28000), "ipx:broadcast:<port>" (both with netNum 0),
///   or "ipx:" + 8 hex digits + ":" + 12 hex digits [+ ":" + port];
/// - otherwise an optional "ip:", then a host and an optional ":<port>"
///   (decimal, 28000 when absent).  The host is "broadcast", a dotted IPv4
///   address or a host name resolved here (blocking), first IPv4 address.
/// Prefixes and "broadcast" match in any case.  Texts of 256 characters or
/// more after "ip:" and names that do not resolve fail; `out` is then partly
/// written and must not be used.
bool netStringToAddress(const char* text, NetAddress* out);

/// Size of the buffer `netAddressToString` fills.
constexpr U32 NetAddressTextSize = 256;

/// Prints "IP:a.b.c.d:port", "IP:Broadcast:port" or
/// "IPX:XXXXXXXX:XXXXXXXXXXXX:port" into `out` (NetAddressTextSize bytes,
/// always terminated).  Every printed form parses back to the same address.
void netAddressToString(const NetAddress& address, char* out);

/// `netAddressToString` into `out`, which is returned: for printing an
/// address in the middle of a message.
inline const char* netAddressText(const NetAddress& address, char (&out)[NetAddressTextSize])
{
   netAddressToString(address, out);
   return out;
}
