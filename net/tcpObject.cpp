// tcpObject.cpp -- TCPObject: a script object that listens, connects, sends text and receives it line by line.
#include "net/tcpObject.h"

#include "console/console.h"
#include "console/objects/simGroup.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

#include <algorithm>
#include <vector>

IMPLEMENT_CONOBJECT(TCPObject);

namespace
{
   constexpr U32 TableSize = 256;
   TCPObject* gTable[TableSize];

   U32 bucketOf(NetSocket socket)
   {
      return U32(socket) & (TableSize - 1);
   }

   /// Connections accepted for a listening object and handed to its
   /// "onConnectRequest", not yet taken over: the only numbers a script may
   /// give "new TCPObject(name, socket)".  Any other number could be one of
   /// the engine's own descriptors (the console log, a save being written),
   /// which the object would then write to and close.  Kept here rather than
   /// asked of the socket layer so that a played-back journal, whose accepts
   /// come from the recording, gives the same answers.
   std::vector<NetSocket> gOffered;

   void offer(NetSocket socket)
   {
      if (std::find(gOffered.begin(), gOffered.end(), socket) == gOffered.end())
         gOffered.push_back(socket);
   }

   /// True (and no longer offered) when the socket was offered.
   bool takeOffered(NetSocket socket)
   {
      auto found = std::find(gOffered.begin(), gOffered.end(), socket);
      if (found == gOffered.end())
         return false;
      gOffered.erase(found);
      return true;
   }

   /// Keeps an object alive across script callbacks that may delete it.
   class PinGuard
   {
   public:
      explicit PinGuard(SimObject* object) : mObject(object) { mObject->incPin(); }
      ~PinGuard() { mObject->decPin(); }
      PinGuard(const PinGuard&) = delete;
      PinGuard& operator=(const PinGuard&) = delete;

   private:
      SimObject* mObject;
   };
}

TCPObject::TCPObject() = default;

TCPObject::~TCPObject()
{
   disconnect();
}

void TCPObject::initPersistFields()
{
   Parent::initPersistFields();
}

bool TCPObject::processArguments(S32 argc, const char** argv)
{
   if (argc == 0)
      return true;
   if (argc == 1)
   {
      const NetSocket socket = NetSocket(Platform::atoi(argv[0]));
      if (socket != InvalidSocket && !takeOffered(socket))
      {
         Con::errorf("TCPObject::processArguments() - '%s' is no connection offered by onConnectRequest; "
                     "the object is not created.",
                     argv[0]);
         return false;
      }
      adoptSocket(socket);
      return true;
   }
   return false;
}

bool TCPObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (SimGroup* group = Sim::getTCPGroup())
      group->addObject(this);
   return true;
}

void TCPObject::onRemove()
{
   disconnect();
   Parent::onRemove();
}

// ---- Socket table ---------------------------------------------------------------

TCPObject* TCPObject::find(NetSocket socket)
{
   if (socket == InvalidSocket)
      return nullptr;
   for (TCPObject* walk = gTable[bucketOf(socket)]; walk; walk = walk->mNextInBucket)
      if (walk->mSocket == socket)
         return walk;
   return nullptr;
}

void TCPObject::enterTable()
{
   TCPObject*& head = gTable[bucketOf(mSocket)];
   mNextInBucket = head;
   head = this;
}

void TCPObject::leaveTable()
{
   if (mSocket == InvalidSocket)
      return;
   for (TCPObject** link = &gTable[bucketOf(mSocket)]; *link; link = &(*link)->mNextInBucket)
      if (*link == this)
      {
         *link = mNextInBucket;
         break;
      }
   mNextInBucket = nullptr;
}

void TCPObject::adoptSocket(NetSocket socket)
{
   leaveTable();
   mSocket = socket;
   if (mSocket == InvalidSocket)
      return;
   // A tag the socket layer handed out again after its old owner lost it
   // (closed behind the owner's back): the newest holder wins the events.
   if (TCPObject* previous = find(mSocket))
   {
      previous->leaveTable();
      previous->mSocket = InvalidSocket;
   }
   enterTable();
}

// ---- Script methods ---------------------------------------------------------------

void TCPObject::send(const U8* bytes, U32 length)
{
   netSendToSocket(mSocket, bytes, S32(length));
}

// A socket held before is closed first: nothing would own its events or close it.
void TCPObject::listen(U16 port)
{
   disconnect();
   adoptSocket(netOpenListenPort(port));
}

void TCPObject::connect(const char* address)
{
   disconnect();
   adoptSocket(netOpenConnectTo(address));
}

void TCPObject::disconnect()
{
   if (mSocket == InvalidSocket)
      return;
   netCloseConnectTo(mSocket);
   adoptSocket(InvalidSocket);
}

// ---- Socket events ----------------------------------------------------------------

void TCPObject::routeReceive(const ConnectedReceiveEvent* event)
{
   const NetSocket socket = NetSocket(event->tag);
   TCPObject* object = find(socket);
   if (!object)
   {
      Con::printf("Got bad connected receive event.");
      return;
   }

   PinGuard pin(object);
   const U8* bytes = event->data;
   U32 left = event->dataSize();
   // A callback may delete the object or make it let the socket go; the rest
   // of the block is then no longer its business.
   while (left > 0 && !object->isDeleted() && object->mSocket == socket)
   {
      U32 used = object->consumeReceivedBytes(bytes, left);
      if (used == 0 || used > left)
         used = left;
      bytes += used;
      left -= used;
   }
}

void TCPObject::routeAccept(const ConnectionAcceptEvent* event)
{
   if (TCPObject* object = find(NetSocket(event->portTag)))
   {
      offer(NetSocket(event->connectionTag));
      PinGuard pin(object);
      object->onConnectRequest(event->address, NetSocket(event->connectionTag));
   }
}

void TCPObject::routeState(const ConnectionStateEvent* event)
{
   TCPObject* object = find(NetSocket(event->tag));
   if (!object)
      return;
   PinGuard pin(object);
   switch (event->state)
   {
      case ConnectionStateEvent::DNSResolved:   object->onDNSResolved(); break;
      case ConnectionStateEvent::DNSFailed:     object->onDNSFailed(); break;
      case ConnectionStateEvent::Connected:     object->onConnected(); break;
      case ConnectionStateEvent::ConnectFailed: object->onConnectFailed(); break;
      case ConnectionStateEvent::Disconnected:  object->onDisconnect(); break;
      default: break;
   }
}

// ---- Overridable steps ---------------------------------------------------------------

U32 TCPObject::consumeReceivedBytes(const U8* bytes, U32 length)
{
   return mLines.cutLine(bytes, length, *this);
}

void TCPObject::onLine(const char* line)
{
   Con::executefOnObject(this, 2, "onLine", line);
}

void TCPObject::onDNSResolved()
{
   Con::executefOnObject(this, 1, "onDNSResolved");
}

void TCPObject::onDNSFailed()
{
   Con::executefOnObject(this, 1, "onDNSFailed");
}

void TCPObject::onConnected()
{
   Con::executefOnObject(this, 1, "onConnected");
}

void TCPObject::onConnectFailed()
{
   Con::executefOnObject(this, 1, "onConnectFailed");
}

void TCPObject::onConnectRequest(const NetAddress& peer, NetSocket socket)
{
   char address[NetAddressTextSize];
   netAddressToString(peer, address);
   char tag[16];
   Platform::sprintf(tag, sizeof(tag), "%d", socket);
   Con::executefOnObject(this, 3, "onConnectRequest", address, tag);
}

void TCPObject::onDisconnect()
{
   mLines.flushPartial(*this);
   Con::executefOnObject(this, 1, "onDisconnect");
}
