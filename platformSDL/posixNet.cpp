// posixNet.cpp -- the socket layer over POSIX sockets: UDP game socket, non-blocking TCP polled once per frame.
#include "platform/net.h"
#include "platform/log.h"

#include "core/vector.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platformSDL/asyncHostLookup.h"
#include "platformSDL/posixNetAddress.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
   constexpr S32 UdpBufferSize = 32768;
   constexpr S32 ListenBacklog = 4;
   /// Bounds the work one frame does for one busy socket; the rest waits for
   /// the next frame (poll is level-triggered, so nothing is lost).
   constexpr U32 MaxReceivesPerSocketPerFrame = 64;
   constexpr U32 MaxAcceptsPerFrame = 16;

   /// A host-name connect waiting for its worker thread's answer.
   struct NetHostLookup
   {
      U32 requestId;
      NetSocket socket;
      U16 port;
   };

   /// What `netProcess` waits for on a TCP socket.  Only sockets opened by
   /// `netOpenListenPort` and `netOpenConnectTo` (and connections accepted on
   /// them) are watched; the telnet services poll their own sockets.
   enum WatchKind
   {
      WatchListening,       ///< accept notices
      WatchConnecting,      ///< connect under way: connected or failed
      WatchConnectRefused,  ///< refused at once: report the failure next frame
      WatchConnected,       ///< data and close notices
   };

   struct WatchedSocket
   {
      NetSocket socket;
      WatchKind kind;
   };

   NetSocket gUdpSocket = InvalidSocket;
   S32 gBoundPort = 0;
   Vector<NetHostLookup> gLookups;
   Vector<WatchedSocket> gWatched;
   /// The TCP sockets made for the script objects (listening, connecting and
   /// accepted ones), from their opening until `netCloseSocket`.  A number
   /// outside this list may be any descriptor of the process -- a log, a save
   /// being written -- so `netSendToSocket` and `netCloseConnectTo` leave it alone.
   Vector<NetSocket> gScriptSockets;

   // ---- helpers ----

   NetError netGetLastError()
   {
      return (errno == EAGAIN || errno == EWOULDBLOCK) ? WouldBlock : UnknownError;
   }

   /// Failures a non-blocking connect may report at once on Linux that a
   /// connect notice would report later elsewhere; they go the same way as a
   /// connect that fails later, so that callers always see "connect failed".
   bool isDeferredConnectFailure(int error)
   {
      return error == ECONNREFUSED || error == ENETUNREACH || error == EHOSTUNREACH || error == ETIMEDOUT;
   }

   void postEvent(const PlatformEvent& event)
   {
      if (Game)
         Game->queueEvent(&event);
   }

   void postState(NetSocket socket, U32 state)
   {
      ConnectionStateEvent event;
      event.state = state;
      event.tag = U32(socket);
      postEvent(event);
   }

   bool journalPlaying()
   {
      return Game && Game->isJournalPlaying();
   }

   void journalRecord(S32 value)
   {
      if (Game && Game->isJournalRecording())
         Game->recordPlatformResult(U32(value));
   }

   /// The next recorded result; -1 when the journal is damaged or finished.
   S32 journalReplay()
   {
      U32 value = 0;
      if (!Game || !Game->replayPlatformResult(value))
         return -1;
      return S32(value);
   }

   WatchedSocket* findWatched(NetSocket socket)
   {
      for (WatchedSocket& w : gWatched)
         if (w.socket == socket)
            return &w;
      return nullptr;
   }

   void watch(NetSocket socket, WatchKind kind)
   {
      if (WatchedSocket* w = findWatched(socket))
         w->kind = kind;
      else
         gWatched.pushBack(WatchedSocket{socket, kind});
   }

   void unwatch(NetSocket socket)
   {
      for (U32 i = 0; i < gWatched.size(); i++)
         if (gWatched[i].socket == socket)
         {
            gWatched.erase(i);
            return;
         }
   }

   bool isScriptSocket(NetSocket socket)
   {
      for (NetSocket held : gScriptSockets)
         if (held == socket)
            return true;
      return false;
   }

   void forgetScriptSocket(NetSocket socket)
   {
      for (U32 i = 0; i < gScriptSockets.size(); i++)
         if (gScriptSockets[i] == socket)
         {
            gScriptSockets.erase(i);
            return;
         }
   }

   void forgetLookupsOf(NetSocket socket)
   {
      for (U32 i = 0; i < gLookups.size();)
         if (gLookups[i].socket == socket)
            gLookups.erase(i);
         else
            i++;
   }

   /// Starts a non-blocking connect.  Returns 0 when it is under way (or a
   /// refusal will be reported by the next frame), else the errno.
   int startConnect(NetSocket socket, const U8 address[4], U16 port)
   {
      NetAddress target;
      target.type = NetAddress::IPAddress;
      for (U32 i = 0; i < 4; i++)
         target.netNum[i] = address[i];
      target.port = port;
      sockaddr_in in;
      netAddressToSockAddr(target, &in);

      watch(socket, WatchConnecting);
      if (connect(socket, reinterpret_cast<sockaddr*>(&in), sizeof(in)) == 0 || errno == EINPROGRESS)
         return 0;
      int error = errno;
      if (isDeferredConnectFailure(error))
      {
         watch(socket, WatchConnectRefused);
         return 0;
      }
      unwatch(socket);
      return error;
   }

   /// A new non-blocking stream socket; prints "Connect error: %d" when none
   /// can be made.
   NetSocket openNonBlockingTcpSocket()
   {
      NetSocket socket = netOpenTcpSocket();
      if (socket == InvalidSocket)
         Log::printf("Connect error: %d", errno);
      else
      {
         netSetBlocking(socket, false);
         gScriptSockets.pushBack(socket);
      }
      return socket;
   }

   // ---- netProcess steps ----

   void drainDatagrams()
   {
      while (gUdpSocket != InvalidSocket)
      {
         DatagramEvent event;
         sockaddr_storage from;
         socklen_t fromLength = sizeof(from);
         // MSG_TRUNC makes the call return the real length of a datagram that
         // did not fit, so an oversized one is recognised and dropped.
         ssize_t received = recvfrom(gUdpSocket, event.data, MaxPacketDataSize, MSG_TRUNC,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
         if (received < 0)
            return;
         if (received > ssize_t(MaxPacketDataSize))
         {
            Log::warnf("netProcess - dropped a datagram of %d bytes (at most %u are accepted)", S32(received),
                       MaxPacketDataSize);
            return;
         }
         if (from.ss_family != AF_INET)
            continue;
         sockAddrToNetAddress(reinterpret_cast<const sockaddr_in&>(from), &event.sourceAddress);

         const U8* n = event.sourceAddress.netNum;
         bool fromSelf = n[0] == 127 && n[1] == 0 && n[2] == 0 && n[3] == 1 && event.sourceAddress.port == gBoundPort;
         if (fromSelf || received == 0)
            continue;
         event.size = U16(DatagramEvent::HeaderSize + received);
         postEvent(event);
      }
   }

   void finishHostLookups()
   {
      AsyncHostLookupResult result;
      while (asyncHostLookupTakeFinished(&result))
      {
         U32 i = 0;
         while (i < gLookups.size() && gLookups[i].requestId != result.requestId)
            i++;
         if (i == gLookups.size())
            continue;   // cancelled
         NetHostLookup lookup = gLookups[i];
         gLookups.erase(i);

         // A failed socket stays open: its owner still holds the number and
         // closes it with netCloseConnectTo.
         U32 state = ConnectionStateEvent::DNSFailed;
         if (result.found)
         {
            int error = startConnect(lookup.socket, result.address, lookup.port);
            if (error == 0)
               state = ConnectionStateEvent::DNSResolved;
            else
            {
               Log::printf("Connect error: %d", error);
               state = ConnectionStateEvent::ConnectFailed;
            }
         }
         postState(lookup.socket, state);
      }
   }

   void acceptConnections(NetSocket listenSocket)
   {
      for (U32 n = 0; n < MaxAcceptsPerFrame; n++)
      {
         ConnectionAcceptEvent event;
         NetSocket accepted = netAccept(listenSocket, &event.address);
         if (accepted == InvalidSocket)
            return;
         netSetBlocking(accepted, false);
         gScriptSockets.pushBack(accepted);
         watch(accepted, WatchConnected);
         event.portTag = U32(listenSocket);
         event.connectionTag = U32(accepted);
         postEvent(event);
      }
   }

   /// Delivers what arrived, then the close when the peer has gone.
   void receiveConnected(NetSocket socket)
   {
      for (U32 n = 0; n < MaxReceivesPerSocketPerFrame; n++)
      {
         ConnectedReceiveEvent event;
         ssize_t received = recv(socket, event.data, MaxPacketDataSize, 0);
         if (received > 0)
         {
            event.tag = U32(socket);
            event.size = U16(ConnectedReceiveEvent::HeaderSize + received);
            postEvent(event);
            continue;
         }
         if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
         // 0 bytes: the peer closed; any other failure (reset) ends it too.
         unwatch(socket);
         postState(socket, ConnectionStateEvent::Disconnected);
         return;
      }
   }

   void finishConnect(NetSocket socket)
   {
      int error = 0;
      socklen_t length = sizeof(error);
      if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
         error = errno;
      // A reset or a broken pipe here means the connection was made and
      // has already ended (the peer sent, then reset, before this frame
      // looked): it connected, and reading delivers what it sent, then the
      // disconnect.  Refusals and unreachable hosts have their own codes.
      if (error == 0 || error == ECONNRESET || error == EPIPE)
      {
         watch(socket, WatchConnected);
         postState(socket, ConnectionStateEvent::Connected);
      }
      else
      {
         unwatch(socket);
         postState(socket, ConnectionStateEvent::ConnectFailed);
      }
   }

   void pollWatchedSockets()
   {
      if (gWatched.empty())
         return;

      // Work on a snapshot: the handlers below add and remove entries.
      Vector<WatchedSocket> snapshot = gWatched;
      Vector<pollfd> fds;
      fds.setSize(snapshot.size());
      for (U32 i = 0; i < snapshot.size(); i++)
      {
         fds[i].fd = snapshot[i].socket;
         fds[i].events = snapshot[i].kind == WatchConnecting ? POLLOUT : POLLIN;
         fds[i].revents = 0;
      }
      if (poll(fds.address(), nfds_t(fds.size()), 0) < 0)
         return;

      for (U32 i = 0; i < snapshot.size(); i++)
      {
         NetSocket socket = snapshot[i].socket;
         WatchedSocket* current = findWatched(socket);
         if (!current || current->kind != snapshot[i].kind)
            continue;
         short revents = fds[i].revents;
         if (revents & POLLNVAL)
         {
            unwatch(socket);   // closed behind our back
            continue;
         }
         switch (current->kind)
         {
            case WatchListening:
               if (revents & POLLIN)
                  acceptConnections(socket);
               break;
            case WatchConnecting:
               if (revents & (POLLOUT | POLLERR | POLLHUP))
                  finishConnect(socket);
               break;
            case WatchConnectRefused:
               unwatch(socket);
               postState(socket, ConnectionStateEvent::ConnectFailed);
               break;
            case WatchConnected:
               if (revents & (POLLIN | POLLERR | POLLHUP))
                  receiveConnected(socket);
               break;
         }
      }
   }
}

// ---- Start, stop and the frame ------------------------------------------------

bool netInit()
{
   return true;
}

void netShutdown()
{
   gLookups.clear();
   gWatched.clear();
   netCloseUdpPorts();
}

void netProcess()
{
   drainDatagrams();
   finishHostLookups();
   pollWatchedSockets();
}

// ---- Datagrams ----------------------------------------------------------------

bool netOpenPort(S32 port)
{
   netCloseUdpPorts();

   gUdpSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
   if (gUdpSocket != InvalidSocket)
   {
      NetError error = netBindAddress(gUdpSocket, U16(port));
      if (error == NoError)
         error = netSetBufferSize(gUdpSocket, UdpBufferSize);
      if (error == NoError)
         error = netSetBroadcast(gUdpSocket, true);
      if (error == NoError)
         error = netSetBlocking(gUdpSocket, false);

      if (error == NoError)
         Log::printf("UDP initialized on port %d", port);
      else
      {
         close(gUdpSocket);
         gUdpSocket = InvalidSocket;
         Log::printf("Unable to initialize UDP - error %d", S32(error));
      }
   }
   gBoundPort = port;
   return gUdpSocket != InvalidSocket;
}

void netCloseUdpPorts()
{
   if (gUdpSocket != InvalidSocket)
      close(gUdpSocket);
   gUdpSocket = InvalidSocket;
}

bool netUdpPortIsOpen()
{
   return gUdpSocket != InvalidSocket;
}

NetError netSendTo(const NetAddress& address, const U8* data, S32 size)
{
   if (journalPlaying())
      return NoError;
   if (address.type != NetAddress::IPAddress || gUdpSocket == InvalidSocket || size < 0)
      return UnknownError;   // there is no IPX socket

   sockaddr_in to;
   netAddressToSockAddr(address, &to);
   if (sendto(gUdpSocket, data, size_t(size), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof(to)) < 0)
      return netGetLastError();
   return NoError;
}

// ---- TCP ----------------------------------------------------------------------

NetSocket netOpenListenPort(U16 port)
{
   if (journalPlaying())
      return journalReplay();

   NetSocket socket = openNonBlockingTcpSocket();
   if (socket != InvalidSocket)
   {
      // Listening on an unbound socket would pick a random port here; a socket
      // whose bind failed must simply never accept.
      if (netBindAddress(socket, port) == NoError)
         netListen(socket, ListenBacklog);
      watch(socket, WatchListening);
   }
   journalRecord(socket);
   return socket;
}

NetSocket netOpenConnectTo(const char* addressText)
{
   if (!addressText || Platform::strnicmp(addressText, "ipx:", 4) == 0)
      return InvalidSocket;
   char host[NetAddressTextSize];
   U16 port;
   if (!netSplitHostAndPort(addressText, host, &port) || Platform::stricmp(host, "broadcast") == 0)
      return InvalidSocket;

   if (journalPlaying())
      return journalReplay();

   NetSocket socket = openNonBlockingTcpSocket();
   if (socket != InvalidSocket)
   {
      U8 address[4];
      if (netParseDottedAddress(host, address))
      {
         int error = startConnect(socket, address, port);
         if (error != 0)
         {
            Log::printf("Connect error: %d", error);
            netCloseSocket(socket);
            socket = InvalidSocket;
         }
      }
      else
      {
         U32 requestId = asyncHostLookupStart(host);
         if (requestId == 0)
         {
            netCloseSocket(socket);
            socket = InvalidSocket;
         }
         else
            gLookups.pushFront(NetHostLookup{requestId, socket, port});
      }
   }
   // Failures are recorded too: playback reads a result for every call that
   // got this far.
   journalRecord(socket);
   return socket;
}

NetError netSendToSocket(NetSocket socket, const U8* data, S32 size)
{
   if (journalPlaying())
   {
      S32 recorded = journalReplay();
      return (recorded == NoError || recorded == WouldBlock || recorded == NotASocket) ? NetError(recorded)
                                                                                       : UnknownError;
   }

   NetError error = isScriptSocket(socket) ? netSend(socket, data, size) : UnknownError;
   journalRecord(error);
   return error;
}

void netCloseConnectTo(NetSocket socket)
{
   if (journalPlaying() || !isScriptSocket(socket))
      return;
   netCloseSocket(socket);
}

// ---- Socket primitives --------------------------------------------------------

NetSocket netOpenTcpSocket()
{
   NetSocket socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
   if (socket != InvalidSocket)
   {
      // A restarted program may listen again at once on a port whose old
      // connections are still winding down.
      int on = 1;
      setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
   }
   return socket;
}

StringTableEntry& netBindAddressSetting()
{
   static StringTableEntry address = "";
   return address;
}

NetError netBindAddress(NetSocket socket, U16 port)
{
   sockaddr_in address;
   std::memset(&address, 0, sizeof(address));
   address.sin_family = AF_INET;
   address.sin_port = htons(port);
   address.sin_addr.s_addr = htonl(INADDR_ANY);

   const char* bindText = netBindAddressSetting();
   if (!bindText || !bindText[0])
      Log::printf("Binding server port to default IP");
   else
   {
      U8 parsed[4];
      if (netParseDottedAddress(bindText, parsed))
      {
         std::memcpy(&address.sin_addr.s_addr, parsed, 4);
         Log::printf("Binding server port to %s", bindText);
      }
      else
         Log::warnf("inet_addr() failed for %s while binding!", bindText);
   }

   if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
      return netGetLastError();
   return NoError;
}

NetError netListen(NetSocket socket, S32 backlog)
{
   return listen(socket, backlog) == 0 ? NoError : netGetLastError();
}

NetSocket netAccept(NetSocket listenSocket, NetAddress* peer)
{
   sockaddr_storage from;
   socklen_t length = sizeof(from);
   NetSocket socket = accept4(listenSocket, reinterpret_cast<sockaddr*>(&from), &length, SOCK_CLOEXEC);
   if (socket == InvalidSocket)
      return InvalidSocket;
   if (peer)
   {
      if (from.ss_family == AF_INET)
         sockAddrToNetAddress(reinterpret_cast<const sockaddr_in&>(from), peer);
      else
         std::memset(peer, 0, sizeof(*peer));
   }
   return socket;
}

NetError netGetLocalAddress(NetSocket socket, NetAddress* out)
{
   sockaddr_storage local;
   socklen_t length = sizeof(local);
   std::memset(out, 0, sizeof(*out));
   if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
      return socket == InvalidSocket ? NotASocket : netGetLastError();
   if (local.ss_family != AF_INET)
      return UnknownError;
   sockAddrToNetAddress(reinterpret_cast<const sockaddr_in&>(local), out);
   return NoError;
}

bool netDescriptorsRunningLow(NetSocket newest, U32 reserve)
{
   rlimit limit;
   if (newest < 0 || getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
      return false;
   return U64(newest) + 1 + reserve > U64(limit.rlim_cur);
}

NetError netSetBufferSize(NetSocket socket, S32 size)
{
   if (setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size)) != 0)
      return netGetLastError();
   if (setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size)) != 0)
      return netGetLastError();
   return NoError;
}

NetError netSetBroadcast(NetSocket socket, bool broadcast)
{
   int on = broadcast ? 1 : 0;
   return setsockopt(socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) == 0 ? NoError : netGetLastError();
}

NetError netSetBlocking(NetSocket socket, bool blocking)
{
   int flags = fcntl(socket, F_GETFL, 0);
   if (flags < 0)
      return netGetLastError();
   flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
   return fcntl(socket, F_SETFL, flags) == 0 ? NoError : netGetLastError();
}

NetError netSend(NetSocket socket, const U8* data, S32 size)
{
   if (size < 0)
      return UnknownError;
   return send(socket, data, size_t(size), MSG_NOSIGNAL) < 0 ? netGetLastError() : NoError;
}

NetError netReceive(NetSocket socket, U8* buffer, S32 capacity, S32* count)
{
   if (capacity < 0)
   {
      *count = -1;
      return UnknownError;
   }
   ssize_t received = recv(socket, buffer, size_t(capacity), 0);
   *count = S32(received);
   return received < 0 ? netGetLastError() : NoError;
}

NetError netCloseSocket(NetSocket socket)
{
   if (socket == InvalidSocket)
      return NotASocket;
   unwatch(socket);
   forgetLookupsOf(socket);
   forgetScriptSocket(socket);
   return close(socket) == 0 ? NoError : netGetLastError();
}
