// posixNetAddress.cpp -- NetAddress text forms, comparison and POSIX IPv4 conversions.
#include "platformSDL/posixNetAddress.h"

#include "platform/platform.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>

namespace
{
   // Room for 255 characters of host text and the terminator; netSplitHostAndPort refuses longer
   // text, so its strcpy stays inside a buffer of this size.
   constexpr U32 HostTextSize = 256;

   bool isBroadcastWord(const char* text)
   {
      return Platform::stricmp(text, "broadcast") == 0;
   }

   // Takes the text after "ipx:" as a broadcast word, a broadcast word with a port, or 8 hex
   // digits of network, a colon and 12 of node with an optional port. The record is filled before
   // the text is checked, so after false it holds a half-built address.
   bool parseIpxAddress(const char* rest, NetAddress* out)
   {
      // The broadcast forms name no network: zero it, or whatever the
      // caller's record held would print as one.
      out->type = NetAddress::IPXAddress;
      std::memset(out->netNum, 0, sizeof(out->netNum));
      for (U8& b : out->nodeNum)
         b = 0xFF;

      if (isBroadcastWord(rest))
      {
         out->port = NetDefaultPort;
         return true;
      }

      S32 port = 0;
      if (Platform::sscanf(rest, "broadcast:%d", &port) == 1)
      {
         out->port = U16(port);
         return true;
      }

      U32 bytes[10];
      // Preset because the port is optional: sscanf leaves it alone when the text ends after the
      // node.
      port = NetDefaultPort;
      S32 matched = Platform::sscanf(rest, "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x:%d", &bytes[0], &bytes[1],
                                     &bytes[2], &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7],
                                     &bytes[8], &bytes[9], &port);
      // Ten matches are the 4 network and 6 node bytes; an eleventh is the port.
      if (matched < 10)
         return false;
      for (U32 i = 0; i < 4; i++)
         out->netNum[i] = U8(bytes[i]);
      for (U32 i = 0; i < 6; i++)
         out->nodeNum[i] = U8(bytes[i + 4]);
      out->port = U16(port);
      return true;
   }
}

bool netCompareAddresses(const NetAddress& a, const NetAddress& b)
{
   if (a.type != b.type || a.port != b.port || std::memcmp(a.netNum, b.netNum, sizeof(a.netNum)) != 0)
      return false;
   // An IP address does not use nodeNum, so differing bytes there must not make two equal
   // addresses differ.
   return a.type == NetAddress::IPAddress || std::memcmp(a.nodeNum, b.nodeNum, sizeof(a.nodeNum)) == 0;
}

bool netSplitHostAndPort(const char* text, char* host, U16* port)
{
   if (Platform::strnicmp(text, "ip:", 3) == 0)
      text += 3;
   if (Platform::strlen(text) >= HostTextSize)
      return false;
   Platform::strcpy(host, text);

   *port = NetDefaultPort;
   if (char* colon = Platform::strchr(host, ':'))
   {
      *colon = 0;
      *port = U16(Platform::atoi(colon + 1));
   }
   return true;
}

bool netParseDottedAddress(const char* text, U8 out[4])
{
   in_addr parsed;
   if (inet_aton(text, &parsed) == 0)
      return false;
   std::memcpy(out, &parsed.s_addr, 4);
   return true;
}

bool netResolveHostName(const char* name, U8 out[4])
{
   if (!name || !name[0])
      return false;

   addrinfo hints;
   std::memset(&hints, 0, sizeof(hints));
   hints.ai_family = AF_INET;
   // Naming one socket type keeps getaddrinfo from listing the same address once per type.
   hints.ai_socktype = SOCK_STREAM;
   addrinfo* results = nullptr;
   if (getaddrinfo(name, nullptr, &hints, &results) != 0 || !results)
      return false;

   bool found = false;
   for (addrinfo* r = results; r && !found; r = r->ai_next)
   {
      if (r->ai_family == AF_INET && r->ai_addrlen >= sizeof(sockaddr_in))
      {
         const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(r->ai_addr);
         std::memcpy(out, &in->sin_addr.s_addr, 4);
         found = true;
      }
   }
   // The address was copied into out by now, so the list can go whether or not an entry fitted.
   freeaddrinfo(results);
   return found;
}

bool netStringToAddress(const char* text, NetAddress* out)
{
   if (!text)
      return false;
   if (Platform::strnicmp(text, "ipx:", 4) == 0)
      return parseIpxAddress(text + 4, out);

   char host[HostTextSize];
   U16 port;
   if (!netSplitHostAndPort(text, host, &port))
      return false;

   out->type = NetAddress::IPAddress;
   std::memset(out->nodeNum, 0, sizeof(out->nodeNum));
   out->port = port;
   if (isBroadcastWord(host))
   {
      std::memset(out->netNum, 0xFF, sizeof(out->netNum));
      return true;
   }
   // Numeric text is tried first, so a dotted address never waits for a name lookup.
   return netParseDottedAddress(host, out->netNum) || netResolveHostName(host, out->netNum);
}

// out needs room for NetAddressTextSize bytes. The IP broadcast form reads back through
// netStringToAddress, which ignores the case of the prefix and the word.
void netAddressToString(const NetAddress& address, char* out)
{
   const U8* n = address.netNum;
   if (address.type != NetAddress::IPAddress)
   {
      const U8* node = address.nodeNum;
      Platform::sprintf(out, NetAddressTextSize, "IPX:%.2X%.2X%.2X%.2X:%.2X%.2X%.2X%.2X%.2X%.2X:%d", n[0], n[1], n[2],
                        n[3], node[0], node[1], node[2], node[3], node[4], node[5], address.port);
   }
   else if (n[0] == 255 && n[1] == 255 && n[2] == 255 && n[3] == 255)
      Platform::sprintf(out, NetAddressTextSize, "IP:Broadcast:%d", address.port);
   else
      Platform::sprintf(out, NetAddressTextSize, "IP:%d.%d.%d.%d:%d", n[0], n[1], n[2], n[3], address.port);
}

void netAddressToSockAddr(const NetAddress& address, sockaddr_in* out)
{
   std::memset(out, 0, sizeof(*out));
   out->sin_family = AF_INET;
   // Only the port is swapped; netNum already lies in network order.
   out->sin_port = htons(address.port);
   std::memcpy(&out->sin_addr.s_addr, address.netNum, 4);
}

void sockAddrToNetAddress(const sockaddr_in& in, NetAddress* out)
{
   std::memset(out, 0, sizeof(*out));
   out->type = NetAddress::IPAddress;
   std::memcpy(out->netNum, &in.sin_addr.s_addr, 4);
   out->port = ntohs(in.sin_port);
}
