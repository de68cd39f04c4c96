// fileChunkEvent.cpp -- packing file chunks and pacing the upload by their delivery.
#include "net/fileChunkEvent.h"

#include "core/bitStream.h"
#include "net/netConnection.h"

#include <cstring>

IMPLEMENT_CO_NETEVENT(FileChunkEvent, NetEvent::DirServerToClient);

FileChunkEvent::FileChunkEvent(const U8* data, U32 length) : mData(), mLength(length > ChunkSize ? U32(ChunkSize) : length)
{
   if (data && mLength)
      std::memcpy(mData, data, mLength);
}

void FileChunkEvent::packData(NetConnection*, BitStream* stream)
{
   stream->writeIntInRange(S32(mLength), 0, ChunkSize);
   stream->write(mLength, mData);
}

void FileChunkEvent::unpackData(NetConnection*, BitStream* stream)
{
   mLength = U32(stream->readIntInRange(0, ChunkSize));
   if (mLength > ChunkSize || !stream->read(mLength, mData))
      mLength = 0;
}

void FileChunkEvent::process(NetConnection* connection)
{
   connection->chunkReceived(mData, mLength);
}

void FileChunkEvent::notifyDelivered(NetConnection* connection, bool madeIt)
{
   // A connection on its way out (its queues are being emptied) sends nothing more.
   if (madeIt && connection->isProperlyAdded() && !connection->isRemoved())
      connection->sendNextFileChunk();
}
