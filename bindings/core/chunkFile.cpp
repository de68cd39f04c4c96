// chunkFile.cpp -- chunk files: var-ints, loading and saving the chunk tree, and the ".chunk" resource type.
#include "bindings/core/chunkFile.h"
#include "platform/log.h"

#include "console/simManager.h"
#include "core/bitStream.h"
#include "core/crc.h"
#include "core/fileStream.h"
#include "core/stream.h"

#include <vector>

static ResourceTypeRegistration sChunkResourceType(".chunk", ChunkFile::createFromStream);

// ---- Var-ints ----------------------------------------------------------------------------

namespace
{
   struct VarIntStep
   {
      U32 max;
      S32 bits;
   };
   // Each step is a flag and, when it is set, the value in that many bits.
   const VarIntStep sVarIntSteps[] = {{15, 4}, {255, 8}, {65535, 16}, {16777215, 24}};
   constexpr S32 VarIntLastBits = 31;
   constexpr U32 VarIntMax = 0x7FFFFFFF;
}

void writeVarInt(BitStream& stream, U32 value)
{
   if (stream.writeBool(value == 0))
      return;
   for (const VarIntStep& step : sVarIntSteps)
   {
      if (stream.writeBool(value <= step.max))
      {
         stream.writeIntInRange(S32(value), 0, S32(step.max));
         return;
      }
   }
   stream.writeInt(S32(value > VarIntMax ? VarIntMax : value), VarIntLastBits);
}

U32 readVarInt(BitStream& stream)
{
   if (stream.readBool() || stream.hasError())
      return 0;
   for (const VarIntStep& step : sVarIntSteps)
   {
      if (stream.readBool())
         return U32(stream.readIntInRange(0, S32(step.max)));
   }
   return U32(stream.readInt(VarIntLastBits));
}

// ---- Shared streams -------------------------------------------------------------------------

namespace
{
   // Reused for every chunk saved instead of allocated per chunk.  Each
   // chunk is finished with them before its children are written.
   InfiniteBitStream& dataStream()
   {
      static InfiniteBitStream stream;
      return stream;
   }
   InfiniteBitStream& headerStream()
   {
      static InfiniteBitStream stream;
      return stream;
   }

   U32 bytesLeft(const Stream& stream)
   {
      const U32 size = stream.getStreamSize();
      const U32 position = stream.getPosition();
      return size > position ? size - position : 0;
   }

   /// Unregisters and deletes a chunk made during a failed load (its
   /// registered children go with it).
   void discard(SimChunk* chunk)
   {
      if (chunk->isProperlyAdded())
         chunk->deleteObject();
      else
         delete chunk;
   }
}

// ---- Loading ---------------------------------------------------------------------------------

ResourceInstance* ChunkFile::createFromStream(Stream& stream)
{
   ChunkFile* file = new ChunkFile;
   if (!file->load(stream))
   {
      delete file;
      return nullptr;
   }
   return file;
}

bool ChunkFile::load(Stream& stream)
{
   U32 magic = 0;
   U32 version = 0;
   if (!stream.readU32(&magic) || magic != FileMagic)
   {
      Log::errorf("ChunkFile::load - unexpected header value!");
      return false;
   }
   if (!stream.readU32(&version) || version < FileVersion)
   {
      Log::errorf("ChunkFile::load - encountered file header version from the past!");
      return false;
   }
   if (version > FileVersion)
   {
      Log::errorf("ChunkFile::load - encountered file header version from the future!");
      return false;
   }
   SimChunk* root = loadInner(stream);
   if (!root)
      return false;
   if (SimGroup* group = Sim::getChunkFileGroup())
      group->addObject(root);
   mRoot = root;
   return true;
}

SimChunk* ChunkFile::loadInner(Stream& stream, U32 depth)
{
   if (depth >= MaxDepth)
   {
      Log::errorf("ChunkFile::loadInner - chunks nested deeper than %u; the file is damaged.", MaxDepth);
      return nullptr;
   }

   // The header.
   U8 headerLength = 0;
   U8 header[256];
   if (!stream.readU8(&headerLength) || headerLength > bytesLeft(stream) ||
       (headerLength && !stream.read(headerLength, header)))
   {
      Log::errorf("ChunkFile::loadInner - a chunk header runs past the end of the file; the file is damaged.");
      return nullptr;
   }
   BitStream headerBits(header, headerLength);
   const U32 version = readVarInt(headerBits);
   const U32 dataLength = readVarInt(headerBits);
   char fourCCText[Stream::StringBufferSize];
   headerBits.readString(fourCCText);
   const U32 childCount = readVarInt(headerBits);
   const U32 crc = U32(headerBits.readInt(32));
   if (headerBits.hasError())
   {
      Log::errorf("ChunkFile::loadInner - a chunk header does not read; the file is damaged.");
      return nullptr;
   }
   char code[4] = {0, 0, 0, 0};
   for (U32 i = 0; i < 4 && fourCCText[i]; i++)
      code[i] = fourCCText[i];
   const U32 fourCC = makeFourCC(code[0], code[1], code[2], code[3]);
   const char* fourCCString = SimChunk::fourCCToString(fourCC);

   // Counts and lengths never exceed what the file still holds: every child
   // takes at least its header-length byte.
   if (dataLength > bytesLeft(stream))
   {
      Log::errorf("ChunkFile::loadInner - a '%s' chunk claims %u data bytes with %u left; the file is damaged.", fourCCString,
                  dataLength, bytesLeft(stream));
      return nullptr;
   }
   if (childCount > bytesLeft(stream) - dataLength)
   {
      Log::errorf("ChunkFile::loadInner - a '%s' chunk claims %u children with %u bytes left; the file is damaged.", fourCCString,
                  childCount, bytesLeft(stream) - dataLength);
      return nullptr;
   }

   SimChunk* chunk = SimChunk::createChunkFromFourCC(fourCC);
   if (!dynamic_cast<UnknownChunk*>(chunk) && chunk->getChunkVersion() < version)
   {
      Log::warnf("ChunkFile::loadInner - found a '%s' chunk with version %d; highest supported version is %d. Treating as unknown chunk...",
                 fourCCString, S32(version), S32(chunk->getChunkVersion()));
      delete chunk;
      chunk = new UnknownChunk;
   }

   // The data.
   std::vector<U8> data(dataLength);
   bool ok = dataLength == 0 || stream.read(dataLength, data.data());
   if (ok)
   {
      BitStream dataBits(data.data(), S32(dataLength));
      ok = chunk->readChunk(dataBits, dataLength, version, crc, fourCC);
      if (!ok)
         Log::errorf("ChunkFile::loadInner - the data of a '%s' chunk does not read; the file is damaged.", fourCCString);
   }
   else
      Log::errorf("ChunkFile::loadInner - a chunk's data runs past the end of the file; the file is damaged.");
   if (!ok || !chunk->registerObject())
   {
      discard(chunk);
      return nullptr;
   }

   // The children.
   for (U32 i = 0; i < childCount; i++)
   {
      SimChunk* child = loadInner(stream, depth + 1);
      if (!child)
      {
         discard(chunk);
         return nullptr;
      }
      chunk->addObject(child);
   }
   return chunk;
}

// ---- Saving -----------------------------------------------------------------------------------

bool ChunkFile::save(const char* path)
{
   ResourceManager* manager = ResourceManager::get();
   dataStream().rewind();
   FileStream file;
   if (!path || !manager || !manager->openForWrite(file, path, FileStream::Write))
   {
      Log::errorf("ChunkFile::save - cannot open '%s' for write.", path ? path : "");
      return false;
   }
   file.writeU32(FileMagic);
   file.writeU32(FileVersion);
   const bool ok = file.finish(mRoot && saveInner(file, mRoot));
   dataStream().rewind();
   dataStream().compact();
   return ok;
}

namespace
{
   /// One chunk's header and data bytes, from the shared streams.
   void writeChunkRecord(Stream& stream, U32 version, const char* fourCC, U32 childCount, U32 crc, const U8* data, U32 dataLength)
   {
      InfiniteBitStream& header = headerStream();
      header.rewind();
      writeVarInt(header, version);
      writeVarInt(header, dataLength);
      header.writeString(fourCC, 4);
      writeVarInt(header, childCount);
      header.writeInt(S32(crc), 32);
      const U32 headerLength = header.getPosition();
      stream.writeU8(U8(headerLength));
      stream.write(headerLength, header.getBuffer());
      if (dataLength)
         stream.write(dataLength, data);
      header.rewind();
   }
}

bool ChunkFile::saveInner(Stream& stream, SimChunk* chunk, U32 depth)
{
   if (depth >= MaxDepth)
   {
      Log::errorf("ChunkFile::saveInner - chunks nested deeper than %u can not be saved.", MaxDepth);
      return false;
   }
   InfiniteBitStream& data = dataStream();
   data.rewind();
   chunk->writeChunk(data);
   const U32 dataLength = data.getPosition();
   writeChunkRecord(stream, chunk->getChunkVersion(), chunk->getFourCCString(), chunk->size(),
                    crc32Buffer(data.getBuffer(), dataLength, InitialCrc32), data.getBuffer(), dataLength);
   data.rewind();

   for (U32 i = 0; i < chunk->size(); i++)
   {
      SimObject* object = chunk->objectAt(S32(i));
      if (SimChunk* child = dynamic_cast<SimChunk*>(object))
      {
         if (!saveInner(stream, child, depth + 1))
            return false;
         continue;
      }
      // A placeholder keeps the parent's child count true.
      Log::errorf("ChunkFile::saveInner - got unexpected class '%s' as child of object %d!", object->getClassName(),
                  S32(chunk->getId()));
      writeChunkRecord(stream, 0, "", 0, 0, nullptr, 0);
   }
   return true;
}

// ---- Start-up -----------------------------------------------------------------------------------

void initChunkMappings()
{
   Log::printf("Initializing chunk mappings...");
   for (const SimChunkRegistration* record = SimChunkRegistration::getFirst(); record; record = record->getNext())
      Log::printf("   o '%s' maps to %s", SimChunk::fourCCToString(record->getFourCC()), record->getClassRep()->getClassName());
   if (ResourceManager* manager = ResourceManager::get())
      manager->registerExtension(".chunk", ChunkFile::createFromStream);
}
