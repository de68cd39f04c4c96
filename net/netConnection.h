// netConnection.h -- one end of a conversation between two instances: packet pacing, rates, packet notices and event queues.
#pragma once

#include "console/objects/simGroup.h"
#include "console/objects/simObjectPtr.h"
#include "net/connectionProtocol.h"
#include "net/fileTransferState.h"
#include "platform/netAddress.h"

#include <vector>

class BitStream;
struct CameraScopeQuery;
struct GhostInfo;
struct GhostRef;
class NetObject;
class ConnectionStringTable;
class NetEvent;
class NetStringHandle;
class NetInterface;

/// A connection is a `SimGroup` (objects added to it die with it) on top of
/// the packet protocol.  It decides when a data packet may go (the agreed
/// rate, a send-delay credit, a full send window), keeps one notice record per
/// data packet in flight so the layers above learn the fate of what they
/// wrote, and carries events in every data packet.
///
/// Data packet layout after the protocol header:
///
///   | bits | field                                                      |
///   |------|------------------------------------------------------------|
///   | 1    | rate block present                                         |
///   | 10+10| the sender's curRate updateDelay and packetSize (if set)   |
///   | 1    | max-rate block present                                     |
///   | 10+10| the sender's maxRate updateDelay and packetSize (if set)   |
///   | ...  | the event section (see writePacketEvents)                  |
///   | ...  | the ghost section (see writePacketGhosts), source only     |
///
/// Event section: unordered events as {1, class id, body} ended by 0, then
/// ordered events as {1, next-in-sequence bit, [7-bit number when clear],
/// class id, body} ended by 0.
class NetConnection : public ConnectionProtocol, public SimGroup
{
   typedef SimGroup Parent;

public:
   DECLARE_CONOBJECT(NetConnection);

   enum Flags
   {
      ConnectionToServer = 1,  ///< this side initiated the connection
      LocalConnection = 4,     ///< both ends in this process
      NetworkConnection = 8,   ///< the peer is reached through UDP
   };

   /// A packet rate: the period between data packets and their size.
   struct NetRate
   {
      U32 updateDelay;   ///< ms
      U32 packetSize;    ///< bytes
      bool changed;
   };

   /// Ranges of the rate preferences; a peer's rates are held to them too.
   enum
   {
      MinPacketRate = 1, MaxPacketRate = 32, MinPacketRateToServer = 8,
      MinPacketSize = 100, MaxPacketSize = 450,
      DefaultUpdateDelay = 102, DefaultPacketSize = 200,
      RateFieldBits = 10,
      MaxRateFieldValue = (1 << RateFieldBits) - 1,
      MaxSendDelayCredit = 1000,
      PingTimeoutMs = 4500,
      DefaultPingRetryCount = 15,
      LastErrorSize = 256,
      OrderedSequenceBits = 7,
      OrderedWindow = 126,   ///< ordered events sent ahead of the last acknowledged one
   };

   struct EventNote;

   /// One record per data packet sent and not yet settled, oldest first.
   struct PacketNotify
   {
      bool rateChanged = false;
      bool maxRateChanged = false;
      U32 sendTime = 0;
      EventNote* eventList = nullptr;   ///< the events of the packet, in written order
      GhostRef* ghostList = nullptr;    ///< the ghost updates of the packet
      PacketNotify* nextPacket = nullptr;
      virtual ~PacketNotify() {}
   };

   NetConnection();
   ~NetConnection() override;

   bool onAdd() override;
   void onRemove() override;

   // ---- Flags and identity ------------------------------------------------
   bool isConnectionToServer() const { return (mTypeFlags & ConnectionToServer) != 0; }
   bool isLocalConnection() const { return (mTypeFlags & LocalConnection) != 0; }
   bool isNetworkConnection() const { return (mTypeFlags & NetworkConnection) != 0; }
   void setIsConnectionToServer() { mTypeFlags |= ConnectionToServer; }
   void setIsLocalConnection() { mTypeFlags |= LocalConnection; }
   void setNetworkConnection(bool on);
   bool isEstablished() const { return mEstablished; }

   void setNetAddress(const NetAddress& address) { mNetAddress = address; }
   const NetAddress& getNetAddress() const { return mNetAddress; }
   void setConnectSequence(U32 sequence) { mConnectSequence = sequence; }
   U32 getConnectSequence() const { return mConnectSequence; }
   void setConnectDigest(const U32 digest[4]);
   const U32* getConnectDigest() const { return mConnectDigest; }
   void setRemoteConnection(NetConnection* other) { mRemoteConnection = other; }
   NetConnection* getRemoteConnection() const { return mRemoteConnection; }
   U32 getNetClassGroup() const { return mNetClassGroup; }
   /// The interface that carries this connection's datagrams (the global one
   /// unless set).
   NetInterface* getInterface() const;
   void setInterface(NetInterface* netInterface) { mInterface = netInterface; }

   /// Stores the address and starts the handshake through the interface.
   void connect(const NetAddress& address);
   /// Sends the peer a disconnect packet with the reason.
   void disconnect(const char* reason);

   /// The established connection with that address, or null.
   static NetConnection* lookup(const NetAddress& address);
   /// Established connections, newest first.
   static NetConnection* getConnectionList() { return smConnectionList; }
   NetConnection* getNextConnection() const { return mNextConnection; }

   // ---- Sending and receiving -----------------------------------------------
   /// One data packet when it is due (always when forced): see the pacing
   /// rules in the .cpp.
   void sendPacketIfDue(bool force = false);
   /// Locally: straight into the other end; over the network: one datagram.
   void transmitPacket(BitStream& stream) override;
   void readDataPacket(BitStream& stream) override;
   void notifyPacketFate(bool delivered) override;
   void resetTimeout() override;
   void onFirstAcknowledgement() override {}

   /// A layer that finds a packet malformed sets the error and stops reading;
   /// the connection then reports it through onConnectionError.
   void setLastError(const char* format, ...);
   const char* getLastError() const { return mLastError; }

   // ---- Rates and time-outs -------------------------------------------------
   /// Clamps the rate preferences (writing them back), recomputes the period
   /// to a server and this side's maxRate.
   void checkMaxRate();
   /// True once the peer missed pingRetryCount pings; sends those pings.
   bool checkTimeout(U32 now);
   const NetRate& getCurRate() const { return mCurRate; }
   const NetRate& getMaxRate() const { return mMaxRate; }
   F32 getRoundTripTime() const { return mRoundTripTime; }
   void setSimulatedNetParams(F32 packetLoss, S32 latency);

   /// Makes a second connection of this class as the server half, joined to
   /// this one in memory, and runs the connect data through both.  "" on
   /// success; otherwise both halves are deleted (this one too) and the
   /// reason ("Unknown Error" when none was given) is returned.
   const char* connectLocal();

   // ---- Events --------------------------------------------------------------
   /// Posts an event; with events disabled it is released and false returned.
   bool postNetEvent(NetEvent* event);
   void setEventsEnabled(bool on) { mEventsEnabled = on; }
   bool eventsEnabled() const { return mEventsEnabled; }

   // ---- Tagged strings --------------------------------------------------------
   /// On: the connection gets its string table (once).
   void setTranslatesStrings(bool on);
   /// The slot of the string on this connection, announcing it to the peer
   /// first when needed; 0 without a string table.
   U32 mapString(const NetStringHandle& string);
   /// A tagged value ("\x01<id>") gets a slot when strings are translated.
   void checkString(const char* text);
   /// The string the peer announced under its index (null handle when none).
   NetStringHandle translateRemoteString(U32 index) const;
   void mapRemoteString(U32 index, const NetStringHandle& string);
   /// Nothing while the connection is being removed.
   void confirmStringReceived(const NetStringHandle& string, U32 index);

   // ---- File transfer (netConnectionFiles.cpp) ---------------------------------
   // A client fetches the resource files it lacks from its server, a round at
   // a time; the server sends each file in chunks paced by their delivery.
   /// Client: starts a round for the paths: the last error is kept as the
   /// file error and cleared, the count of saved files starts at 0, and the
   /// first request goes out.
   void beginFileDownloads(const std::vector<std::string>& paths);
   /// Client: drops leading paths that now exist (all of them with
   /// $NetConnection::neverDownloadFiles) and every path that may not be
   /// saved, then asks for the first 31, or ends the round (updateGhostAlways).
   void sendNextFileDownloadRequest();
   /// Server: starts sending the file (true), or answers that it cannot.
   bool handleFileDownloadRequest(const char* path);
   /// Server: the next chunk of the file being sent, if any is left.
   void sendNextFileChunk();
   /// Client: a chunk arrived (length 0: the server has no such file).
   void chunkReceived(const U8* data, U32 length);
   /// Message types 4 (the server is done with the request) and 5 (a file of
   /// `sequence` bytes follows); only a client acts on them.
   void handleFileTransferMessage(U32 type, U32 sequence);
   /// Client: the file now received whole is saved under the first path.
   void saveDownloadedFile();
   const FileDownloadState& getDownloadState() const { return mDownload; }

   // ---- Notices (empty here) ------------------------------------------------
   virtual bool allowsRemoteCreation() { return false; }
   virtual void onConnectionTimedOut() {}
   virtual void onConnectRequestTimedOut() {}
   virtual void onConnectionDropped(const char* reason) {}
   virtual void onConnectRequestRejected(const char* reason) {}
   virtual void onConnectionEstablished(bool isInitiator) {}
   virtual void onAcceptReadFailed(const char* reason) {}
   /// Net class group and its class-list check value.
   virtual void packConnectRequest(BitStream* stream);
   /// False with *errorOut = "CHR_INVALID" when group or check value differ.
   virtual bool unpackConnectRequest(BitStream* stream, const char** errorOut);
   virtual void packConnectAccept(BitStream* stream) {}
   virtual bool unpackConnectAccept(BitStream* stream, const char** errorOut) { return true; }
   /// Established: joins the global list (and the address index).
   virtual void onConnectionReady();
   virtual PacketNotify* newPacketNotify() { return new PacketNotify; }
   virtual void readPacketBody(BitStream* stream);
   virtual void writePacketBody(BitStream* stream, PacketNotify* notify);
   virtual void onPacketDelivered(PacketNotify* notify);
   virtual void onPacketLost(PacketNotify* notify);
   virtual void onConnectionError(const char* message) {}
   /// A ConnectionMessageEvent arrived: the ghosting phases (types 0 to 3;
   /// 0, 2 and 3 only on a ghost target, else "Invalid packet.").
   virtual void handleConnectionMessage(U32 type, U32 sequence, U32 count);
   /// Posts a ConnectionMessageEvent.
   void postConnectionMessage(U32 type, U32 sequence, U32 count);

   // ---- Event queues (netConnectionEvents.cpp) --------------------------------
   void writePacketEvents(BitStream* stream, PacketNotify* notify);
   void readPacketEvents(BitStream* stream);
   void eventPacketDelivered(PacketNotify* notify);
   void eventPacketLost(PacketNotify* notify);
   void clearEventQueues();

   // ---- Ghosting (netConnectionGhosts.cpp) -------------------------------------
   enum
   {
      MaxGhostCount = 4096,   ///< ghost records per source, slots per target
      GhostIdBitSize = 12,    ///< bits of an index below MaxGhostCount
      GhostLookupTableSize = 4096,
   };
   /// On: this side replicates objects to the peer (allocated once).
   void setGhostFrom(bool on);
   /// On: this side receives ghosts (4096 slots, allocated once).
   void setGhostTo(bool on);
   bool isGhostingFrom() const { return mGhostArray != nullptr; }
   bool isGhostingTo() const { return !mLocalGhosts.empty(); }
   bool isGhosting() const { return mGhosting; }
   bool isScoping() const { return mScoping; }
   U32 getGhostingSequence() const { return mGhostingSequence; }
   S32 getGhostsActive() const { return mGhostsActive; }

   /// Puts the object in scope for the coming packet, making a ghost record
   /// when it has none (nothing when all 4096 are used).
   void objectInScope(NetObject* object);
   /// Scope that stays until objectLocalClearAlways (scopeToClient).
   void objectLocalScopeAlways(NetObject* object);
   void objectLocalClearAlways(NetObject* object);
   /// Marks the ghost for deletion on the client and cuts it from its object.
   void detachObject(GhostInfo* info);
   /// Dirty bits of the record's object: OR-ed into its update mask.
   void setGhostUpdateBits(GhostInfo* info, U32 bits);
   /// The object's index on this connection, or -1 while the client does not
   /// hold it (on a target: the object's own netIndex).
   S32 getGhostIndex(NetObject* object);
   /// Target: the ghost in that slot; null outside 0..4095.
   NetObject* resolveGhost(S32 index) const;
   /// Source: the object ghosted under that index; null outside 0..4095.
   NetObject* resolveGhostParent(S32 index) const;
   /// Its queryScope is asked before every ghost write (nothing sets it by
   /// default; scope then comes from ghost-always objects and scopeToClient).
   void setScopeObject(NetObject* object);

   /// Starts a ghost-always round (source only).
   void activateGhosting();
   /// Ends ghosting: the client deletes its ghosts (source only).
   void resetGhosting();
   /// Settles the ghosts of every packet in flight and frees every record.
   void clearGhostInfo();
   void ghostAlwaysObjectReceived(NetObject* object, S32 index);
   /// Registers the waiting ghost-always objects in order.  One that fails
   /// for want of resource files (hadNewFiles: the missing-file log is kept)
   /// starts a download round for them and is tried again at its end; a
   /// failure with no new files is the error that started the round.
   void loadNextGhostAlwaysObject(bool hadNewFiles);
   /// A download round ended: go on loading the ghost-always objects (with
   /// the missing-file log only when the round saved files).
   virtual void updateGhostAlways();

   void writePacketGhosts(BitStream* stream, PacketNotify* notify);
   void readPacketGhosts(BitStream* stream);
   void ghostPacketDelivered(PacketNotify* notify);
   void ghostPacketLost(PacketNotify* notify);

   /// $Stats::netGhostUpdates: ghost records read by targets.
   static S32 smGhostUpdates;
   /// Holds hadNewFiles while a ghost-always object registers, for whatever
   /// its loading consults (false otherwise).
   static bool smFilesWereDownloaded;

   static U32 getPacketPeriodToServer() { return smPacketPeriodToServer; }

   /// The rate preferences ($pref::Net::PacketRateToServer, ...ToClient,
   /// ...PacketSize), clamped by checkMaxRate, and the traffic statistics
   /// ($Stats::netBitsSent, $Stats::netBitsReceived: bytes, despite the names).
   static S32 smPacketRateToServer;
   static S32 smPacketRateToClient;
   static S32 smPacketSize;
   static S32 smBitsSent;
   static S32 smBitsReceived;

protected:
   U32 mTypeFlags = 0;
   bool mEstablished = false;
   U32 mNetClassGroup = 0;
   NetAddress mNetAddress;
   SimObjectPtr<NetConnection> mRemoteConnection;
   U32 mConnectSequence = 0;
   U32 mConnectDigest[4] = {0, 0, 0, 0};

public:
   /// The handshake's state of a pending connection (see netInterface.h).
   U32 mConnectSendCount = 0;
   U32 mConnectLastSendTime = 0;
   U32 mConnectionState = 0;

protected:
   U32 mLastUpdateTime = 0;
   U32 mSendDelayCredit = 0;
   F32 mRoundTripTime = 0;
   F32 mPacketLoss = 0;
   S32 mSimulatedLatency = 0;
   F32 mSimulatedPacketLoss = 0;
   NetRate mCurRate;
   NetRate mMaxRate;
   U32 mPingSendCount = 0;
   U32 mPingRetryCount = DefaultPingRetryCount;
   U32 mLastPingSendTime = 0;

   PacketNotify* mNotifyQueueHead = nullptr;
   PacketNotify* mNotifyQueueTail = nullptr;
   char mLastError[LastErrorSize];
   FileDownloadState mDownload;
   FileUploadState mUpload;

   // Event state.  Ordered notes carry their sequence number, others -1.
   bool mEventsEnabled = true;
   EventNote* mUnorderedSendHead = nullptr;   ///< Guaranteed and Unguaranteed, FIFO
   EventNote* mUnorderedSendTail = nullptr;
   EventNote* mOrderedSendHead = nullptr;     ///< GuaranteedOrdered, by number
   EventNote* mOrderedSendTail = nullptr;
   EventNote* mAckedOrderedList = nullptr;    ///< acknowledged out of order, by number
   EventNote* mOrderedReceiveList = nullptr;  ///< received ordered events waiting their turn
   S32 mNextSendEventSeq = 0;
   S32 mLastAckedEventSeq = -1;
   S32 mNextRecvEventSeq = 0;

   // Ghost source: records by index, the array of three partitions
   // [0, zeroUpdate) with updates, [zeroUpdate, free) without, [free, 4096)
   // free records, and the lookup table keyed by Sim id & 0xFFF.
   GhostInfo* mGhostRefs = nullptr;
   GhostInfo** mGhostArray = nullptr;
   GhostInfo** mGhostLookupTable = nullptr;
   S32 mGhostZeroUpdateIndex = 0;
   S32 mGhostFreeIndex = 0;
   bool mScoping = false;
   bool mGhosting = false;
   U32 mGhostingSequence = 0;
   SimObjectPtr<NetObject> mScopeObject;

   // Ghost target: the ghosts by index and the ghost-always objects waiting
   // to be registered (a null object ends a round).
   struct GhostAlwaysWaiting
   {
      NetObject* object;
      S32 index;
   };
   std::vector<SimObjectPtr<NetObject>> mLocalGhosts;
   std::vector<GhostAlwaysWaiting> mGhostAlwaysWaiting;
   S32 mGhostsActive = 0;

private:
   void ghostPushNonZero(GhostInfo* info);
   void ghostPushToZero(GhostInfo* info);
   void ghostPushZeroToFree(GhostInfo* info);
   void freeGhostInfo(GhostInfo* info);
   GhostInfo* findGhostInfo(NetObject* object) const;
   void deleteLocalGhosts();
   void deleteGhostAlwaysWaiting();
   void freeGhostStructures();

   void linkIntoAddressIndex();
   void unlinkFromAddressIndex();
   void unlinkFromConnectionList();

   NetInterface* mInterface = nullptr;
   ConnectionStringTable* mStringTable = nullptr;
   NetConnection* mNextConnection = nullptr;
   NetConnection* mPrevConnection = nullptr;
   NetConnection* mNextTableHash = nullptr;
   bool mInAddressIndex = false;
   bool mInConnectionList = false;

   static NetConnection* smConnectionList;
   static U32 smPacketPeriodToServer;
};
