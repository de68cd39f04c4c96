// loopbackInterface.h -- test helper: a network interface with its own UDP socket on 127.0.0.1, polled by hand.
#pragma once

#include "net/netInterface.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

/// Several of these live in one process, each on its own ephemeral port, so
/// a client and a server can shake hands over real sockets.
class LoopbackInterface : public NetInterface
{
public:
   LoopbackInterface()
   {
      mSocket = socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in local = {};
      local.sin_family = AF_INET;
      local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bind(mSocket, reinterpret_cast<sockaddr*>(&local), sizeof(local));
      socklen_t length = sizeof(local);
      getsockname(mSocket, reinterpret_cast<sockaddr*>(&local), &length);
      mAddress = toNetAddress(local);
   }
   ~LoopbackInterface() override { close(mSocket); }

   const NetAddress& address() const { return mAddress; }

   bool canSendDatagrams() const override { return true; }

   void sendDatagram(const NetAddress& to, const U8* data, U32 size) override
   {
      sockaddr_in target = {};
      target.sin_family = AF_INET;
      std::memcpy(&target.sin_addr.s_addr, to.netNum, 4);
      target.sin_port = htons(to.port);
      sendto(mSocket, data, size, 0, reinterpret_cast<sockaddr*>(&target), sizeof(target));
      mSent.push_back(std::vector<U8>(data, data + size));
   }

   /// Hands every datagram waiting on the socket to receiveDatagram; the
   /// number handled.
   U32 poll()
   {
      U32 count = 0;
      U8 buffer[1500];
      while (true)
      {
         sockaddr_in from = {};
         socklen_t length = sizeof(from);
         const ssize_t got = recvfrom(mSocket, buffer, sizeof(buffer), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
         if (got <= 0)
            return count;
         receiveDatagram(toNetAddress(from), buffer, U32(got));
         count++;
      }
   }

   static NetAddress toNetAddress(const sockaddr_in& in)
   {
      NetAddress address = {};
      address.type = NetAddress::IPAddress;
      std::memcpy(address.netNum, &in.sin_addr.s_addr, 4);
      address.port = ntohs(in.sin_port);
      return address;
   }

   std::vector<std::vector<U8>> mSent;

private:
   int mSocket;
   NetAddress mAddress;
};

/// Polls the interfaces until a round passes with no datagram (loopback
/// delivery is immediate, but give it a few tries).
inline void pump(std::initializer_list<LoopbackInterface*> interfaces)
{
   for (int idle = 0; idle < 3;)
   {
      U32 handled = 0;
      for (LoopbackInterface* netInterface : interfaces)
         handled += netInterface->poll();
      if (handled)
         idle = 0;
      else
      {
         idle++;
         usleep(2000);
      }
   }
}
