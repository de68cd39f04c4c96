// tcpObject.h -- TCPObject: a script object that listens, connects, sends text and receives it line by line.
#pragma once

#include "console/objects/simObject.h"
#include "net/lineCutter.h"
#include "platform/event.h"
#include "platform/net.h"

/// One TCP socket under script control.  The socket layer's events are routed
/// here by socket tag (`routeReceive`, `routeAccept`, `routeState`, called by
/// the game object's event handlers) and become script callbacks on the object:
///
///   onConnectRequest(%this, %address, %socket)  a listening object accepted a
///                                                connection; "new TCPObject(name,
///                                                %socket)" takes it over
///   onLine(%this, %line)                         a complete line arrived
///   onDNSResolved, onDNSFailed, onConnected, onConnectFailed, onDisconnect
///
/// An object with a name answers through functions of that name's namespace
/// (function MyConn::onLine(%this, %line)).  Every object joins "TCPGroup".
///
/// Socket table: 256 buckets of objects linked by `mNextInBucket`, keyed by
/// (socket AND 255); an object is in the table exactly while it holds a socket
/// other than -1, and two objects never hold the same socket.
class TCPObject : public SimObject, protected LineSink
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(TCPObject);

   TCPObject();
   ~TCPObject() override;

   static void initPersistFields();

   /// No argument, or one: a socket tag (decimal) the object takes over.  Only
   /// a tag offered by "onConnectRequest" and not yet taken (or -1, none) is
   /// accepted; any other number fails the creation with a console error.
   bool processArguments(S32 argc, const char** argv) override;
   bool onAdd() override;
   /// Disconnects (no callback).
   void onRemove() override;

   // ---- Script methods ---------------------------------------------------------

   /// One `netSendToSocket` of the bytes; nothing is reported when it fails.
   void send(const U8* bytes, U32 length);
   /// Closes the socket held (as `disconnect`), then adopts `netOpenListenPort(port)`.
   void listen(U16 port);
   /// Closes the socket held (as `disconnect`), then adopts
   /// `netOpenConnectTo(address)`; "[ip:]host[:port]".
   void connect(const char* address);
   /// Closes the socket held (if any) without a callback; the partial line stays.
   void disconnect();

   NetSocket getSocket() const { return mSocket; }
   /// The object holding a socket; null when none does.
   static TCPObject* find(NetSocket socket);

   // ---- Socket events, by tag --------------------------------------------------

   /// Feeds the bytes to the owner's `consumeReceivedBytes` until they are used
   /// up (or the owner lets the socket go); without an owner it prints "Got bad
   /// connected receive event.".
   static void routeReceive(const ConnectedReceiveEvent* event);
   /// Offers the accepted connection for adoption and calls `onConnectRequest`
   /// on the listening owner; no owner, no action.
   static void routeAccept(const ConnectionAcceptEvent* event);
   /// States 0 to 4 call onDNSResolved, onDNSFailed, onConnected,
   /// onConnectFailed, onDisconnect; others and sockets without an owner are ignored.
   static void routeState(const ConnectionStateEvent* event);

   // ---- Overridable steps -------------------------------------------------------

   /// Consumes part of a received block (at least one byte when `length` > 0)
   /// and returns how much: here, one line is cut and passed to `onLine`.
   virtual U32 consumeReceivedBytes(const U8* bytes, U32 length);
   /// Calls the script "onLine".
   virtual void onLine(const char* line);
   virtual void onDNSResolved();
   virtual void onDNSFailed();
   virtual void onConnected();
   virtual void onConnectFailed();
   virtual void onConnectRequest(const NetAddress& peer, NetSocket socket);
   /// Delivers the partial line unchanged (a trailing '\r' stays), then "onDisconnect".
   virtual void onDisconnect();

protected:
   /// Leaves the table, then holds `socket` (entering its bucket unless -1).
   void adoptSocket(NetSocket socket);

   /// The line sink of `mLines`: `onLine`.
   void takeLine(const char* line) override { onLine(line); }

   LineCutter mLines;

private:
   void enterTable();
   void leaveTable();

   NetSocket mSocket = InvalidSocket;
   TCPObject* mNextInBucket = nullptr;
};
