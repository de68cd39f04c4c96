// posixNetAddress.h -- conversions between NetAddress and POSIX IPv4 socket addresses (socket layer only).
#pragma once

#include "platform/netAddress.h"

#include <netinet/in.h>

/// Family AF_INET, the port in network order, netNum as the address.
void netAddressToSockAddr(const NetAddress& address, sockaddr_in* out);

/// Always type `IPAddress`, port in host order, nodeNum zeroed.
void sockAddrToNetAddress(const sockaddr_in& in, NetAddress* out);

/// Resolves a host name to its first IPv4 address (blocking).  `out` holds the
/// four bytes in dotted order.  False for names that do not resolve, empty
/// names included.
bool netResolveHostName(const char* name, U8 out[4]);

/// Parses a dotted IPv4 text in the classic inet_addr forms ("a.b.c.d", and the
/// shorter "a.b.c", "a.b", "a" with decimal, octal or hex parts) into four
/// bytes in dotted order.
bool netParseDottedAddress(const char* text, U8 out[4]);

/// Splits "[ip:]host[:port]" into the host (copied into `host`, 256 bytes) and
/// the port (decimal, `NetDefaultPort` when absent).  False when the text after
/// "ip:" holds 256 characters or more.  The "ip:" prefix matches in any case.
bool netSplitHostAndPort(const char* text, char* host, U16* port);
