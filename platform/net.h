// net.h -- the socket layer: the UDP game socket, non-blocking TCP and socket notices as platform events.
#pragma once

#include "platform/netAddress.h"
#include "platform/types.h"

/// The result of the socket functions.  No other value is produced.
enum NetError
{
   NoError      = 0,
   WouldBlock   = 3,   ///< a non-blocking call could not proceed now
   NotASocket   = 4,   ///< the handle given was -1
   UnknownError = 5,   ///< any other system failure
};

/// A socket handle, also the "socket tag" carried by the TCP event records;
/// -1 means none.
typedef S32 NetSocket;
constexpr NetSocket InvalidSocket = -1;

// ---- Start, stop and the frame ------------------------------------------------

/// Starts the socket layer.  True when it is usable.
bool netInit();

/// Forgets every pending host look-up (worker threads finish on their own and
/// their answers are dropped), stops watching TCP sockets, closes the UDP
/// socket.  TCP sockets stay with their owners.
void netShutdown();

/// Called once per frame on the main thread:
/// 1. drains the UDP socket: each non-empty datagram (at most 1500 bytes) is
///    queued as a `DatagramEvent`; datagrams from 127.0.0.1 on the bound port
///    (our own broadcasts) are dropped; a datagram longer than 1500 bytes is
///    dropped with a warning and ends the draining for this frame;
/// 2. finishes host look-ups whose worker threads have answered, connecting
///    their sockets (`ConnectionStateEvent` 0, 1 or 3);
/// 3. polls the TCP sockets opened by `netOpenListenPort` and
///    `netOpenConnectTo` and the connections accepted on them, queueing
///    `ConnectionAcceptEvent`, `ConnectedReceiveEvent` (pieces of at most
///    1500 bytes) and `ConnectionStateEvent` (2 connected, 3 connect failed,
///    4 disconnected, after the last data).
/// Every event goes through `GameInterface::queueEvent`.
void netProcess();

// ---- Datagrams ----------------------------------------------------------------

/// (Re)opens the UDP socket on a port: bound per `netBindAddress`, 32 KB
/// buffers, broadcast allowed, non-blocking.  Prints "UDP initialized on port
/// %d" or "Unable to initialize UDP - error %d".  The bound port becomes `port`
/// in every case.  True when the socket is open.
bool netOpenPort(S32 port);

/// Closes the UDP socket when it is open.
void netCloseUdpPorts();

/// Whether the UDP socket is open (the last `netOpenPort` succeeded).
bool netUdpPortIsOpen();

/// Sends one datagram.  IPX addresses fail with UnknownError (no IPX socket);
/// while a journal plays back nothing is sent and the result is NoError.
NetError netSendTo(const NetAddress& address, const U8* data, S32 size);

// ---- TCP, as used by the script TCP objects -------------------------------------
//
// "Journalled": while a journal plays back the function touches no socket and
// returns the next 32-bit result from the journal; while one is recorded it
// writes its result there.

/// Journalled.  A bound, listening (backlog 4), non-blocking stream socket whose
/// accepted connections are reported by `netProcess`.  The socket is returned
/// even when bind or listen failed (it then never accepts).
NetSocket netOpenListenPort(U16 port);

/// Opens a non-blocking connection to "[ip:]host[:port]" (port 28000 when
/// absent).  "ipx:" texts, the host "broadcast" and texts of 256 characters or
/// more after "ip:" give -1 before the journal is consulted.  Journalled
/// beyond that.  A dotted host connects at once (`netProcess` then reports 2 or
/// 3); any other host is looked up on a worker thread and `netProcess` reports
/// 0 (resolved, connecting) or 1 (look-up failed) first.  -1 when the socket or
/// the look-up cannot be started.
NetSocket netOpenConnectTo(const char* addressText);

/// Journalled `netSend` on a socket made by `netOpenConnectTo`,
/// `netOpenListenPort` or accepted on the latter; any other number (the
/// process's other descriptors among them) gives UnknownError, nothing sent.
NetError netSendToSocket(NetSocket socket, const U8* data, S32 size);

/// Closes a socket made by `netOpenConnectTo`, `netOpenListenPort` or accepted
/// on the latter, cancelling its pending host look-up; any other number is
/// left alone.  Nothing while a journal plays back.  A socket whose look-up or
/// connect failed stays open until this call, so that its number is never
/// reused under its owner.
void netCloseConnectTo(NetSocket socket);

// ---- Socket primitives (also used by the telnet console and debugger) --------------

/// A new IPv4 stream socket, -1 on failure.
NetSocket netOpenTcpSocket();

/// The address servers listen on, `$Pref::Net::BindAddress`: dotted IPv4
/// text, "" (every interface) until set; interned text or a literal.
StringTableEntry& netBindAddressSetting();

/// Binds to `port` on the address in `netBindAddressSetting` (dotted IPv4),
/// or on any address when that is empty or does not parse.  Prints "Binding
/// server port to %s", "Binding server port to default IP" or the warning
/// "inet_addr() failed for %s while binding!".
NetError netBindAddress(NetSocket socket, U16 port);

NetError netListen(NetSocket socket, S32 backlog);

/// Accepts one pending connection; -1 when none is pending or it fails.  The
/// peer address is filled when given.
NetSocket netAccept(NetSocket listenSocket, NetAddress* peer);

/// The address a socket is bound to (0.0.0.0 when bound to every interface).
NetError netGetLocalAddress(NetSocket socket, NetAddress* out);

/// True when a socket just opened or accepted leaves fewer than `reserve`
/// descriptors below the process's limit.  Descriptors are handed out lowest
/// first, so every number below the newest one is taken.
bool netDescriptorsRunningLow(NetSocket newest, U32 reserve);

/// Sets the receive buffer, then the send buffer.
NetError netSetBufferSize(NetSocket socket, S32 size);
NetError netSetBroadcast(NetSocket socket, bool broadcast);
/// Non-blocking mode is the inverse of the flag.
NetError netSetBlocking(NetSocket socket, bool blocking);

/// One send on a connected socket; a peer that went away gives an error, never
/// a signal.
NetError netSend(NetSocket socket, const U8* data, S32 size);

/// Receives up to `capacity` bytes; `*count` is the byte count, 0 when the peer
/// closed, -1 on failure (WouldBlock when nothing is there yet).
NetError netReceive(NetSocket socket, U8* buffer, S32 capacity, S32* count);

/// -1 gives NotASocket.  The socket is no longer watched by `netProcess`.
NetError netCloseSocket(NetSocket socket);
