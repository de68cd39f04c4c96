// queryTestInterface.h -- test helper: an interface that records what it sends and hands query packets to the queries, and a little-endian packet builder.
#pragma once

#include "core/bitStream.h"
#include "net/netInterface.h"
#include "net/serverQuery.h"

#include <cstring>
#include <string>
#include <vector>

/// Datagrams "sent" stay in `sent`; received ones go through
/// receiveDatagram as on the game socket.
class QueryTestInterface : public NetInterface
{
public:
   struct Datagram
   {
      NetAddress to;
      std::vector<U8> bytes;
   };

   void sendDatagram(const NetAddress& to, const U8* data, U32 size) override
   {
      sent.push_back({ to, std::vector<U8>(data, data + size) });
   }
   void handleQueryPacket(const NetAddress& from, U8 type, BitStream& stream) override
   {
      serverQueryHandlePacket(*this, from, type, stream);
   }
   void receive(const NetAddress& from, const std::vector<U8>& bytes)
   {
      receiveDatagram(from, bytes.data(), U32(bytes.size()));
   }
   /// The datagrams sent to an address whose first byte is type.
   std::vector<Datagram> sentOfType(U8 type) const
   {
      std::vector<Datagram> out;
      for (const Datagram& datagram : sent)
         if (!datagram.bytes.empty() && datagram.bytes[0] == type)
            out.push_back(datagram);
      return out;
   }

   std::vector<Datagram> sent;
};

/// Builds query packets byte by byte, little-endian.
class PacketBytes
{
public:
   PacketBytes& u8(U32 value)
   {
      bytes.push_back(U8(value));
      return *this;
   }
   PacketBytes& u16(U32 value) { return u8(value).u8(value >> 8); }
   PacketBytes& u32(U32 value) { return u16(value).u16(value >> 16); }
   PacketBytes& header(U8 type, U8 flags, U32 key) { return u8(type).u8(flags).u32(key); }
   /// A plain string: U8 length and the bytes.
   PacketBytes& text(const std::string& value)
   {
      u8(U32(value.size()));
      bytes.insert(bytes.end(), value.begin(), value.end());
      return *this;
   }
   PacketBytes& longText(const std::string& value)
   {
      u16(U32(value.size()));
      bytes.insert(bytes.end(), value.begin(), value.end());
      return *this;
   }

   std::vector<U8> bytes;
};

inline NetAddress testAddress(U8 a, U8 b, U8 c, U8 d, U16 port)
{
   NetAddress address = {};
   address.type = NetAddress::IPAddress;
   address.netNum[0] = a;
   address.netNum[1] = b;
   address.netNum[2] = c;
   address.netNum[3] = d;
   address.port = port;
   return address;
}
