// chunkFile.cpp -- chunk files: loading and saving the chunk tree, and the ".chunk" resource type.
#include "bindings/core/chunkFile.h"
#include "platform/log.h"

#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "core/crc.h"
#include "core/fileStream.h"
#include "core/stream.h"

#include <vector>

// Turns chunk trees into files and back, depth first. On loading, the file header is checked, then
// loadInner reads one chunk's header and data, registers the chunk and calls itself once per child
// the header counts. Saving mirrors this: saveInner writes a chunk's record ahead of its
// children's, and the child count alone tells a reader where a subtree ends. Saves share one
// static bit stream, so two of them must not overlap.
static ResourceTypeRegistration sChunkResourceType(".chunk", ChunkFile::createFromStream);

// ---- Shared streams -------------------------------------------------------------------------

namespace
{
   // Reused for every chunk saved instead of allocated per chunk.  Each
   // chunk is finished with it before its children are written.
   InfiniteBitStream& dataStream()
   {
      static InfiniteBitStream stream;
      return stream;
   }

   /// Unregisters and deletes a chunk made during a failed load (its
   /// registered children go with it).
   void discard(SimChunk* chunk)
   {
      // A chunk is still unregistered when its data or its registration failed; it is registered
      // when one of its children failed.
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
   if (!ChunkFormat::readFileHeader(stream))
      return false;
   SimChunk* root = loadInner(stream);
   if (!root)
      return false;
   // The root joins the group only once the whole tree has loaded, so a failed load never shows
   // there.
   if (SimGroup* group = Sim::getChunkFileGroup())
      group->addObject(root);
   mRoot = root;
   return true;
}

SimChunk* ChunkFile::loadInner(Stream& stream, U32 depth)
{
   // The root has depth 0, so depths 0 to 255 pass and the 257th level fails. The test comes
   // before any read and bounds the recursion, which a damaged file could otherwise drive until
   // the stack runs out.
   if (depth >= MaxDepth)
   {
      Log::errorf("ChunkFile::loadInner - chunks nested deeper than %u; the file is damaged.", MaxDepth);
      return nullptr;
   }

   ChunkFormat::ChunkHeader header;
   if (!ChunkFormat::readChunkHeader(stream, header))
      return nullptr;
   const U32 version = header.version;
   const U32 dataLength = header.dataLength;
   const U32 fourCC = header.fourCC;
   const char* fourCCString = SimChunk::fourCCToString(fourCC);

   SimChunk* chunk = SimChunk::createChunkFromFourCC(fourCC);
   // An UnknownChunk is exempt, having no class version to hold the file to. With a class at
   // version 2, a version 3 chunk is replaced, while a version 1 chunk stays and readChunk is told
   // the older version. No data has been read yet, so the replacement gets all of it.
   if (!dynamic_cast<UnknownChunk*>(chunk) && chunk->getChunkVersion() < version)
   {
      Log::warnf("ChunkFile::loadInner - found a '%s' chunk with version %d; highest supported version is %d. Treating as unknown chunk...",
                 fourCCString, S32(version), S32(chunk->getChunkVersion()));
      delete chunk;
      chunk = new UnknownChunk;
   }

   // The data.
   std::vector<U8> data(dataLength);
   // The whole block leaves the stream before the class decodes it, so the stream stands at the
   // next chunk however little of the data readChunk uses. An empty block skips the read.
   bool ok = dataLength == 0 || stream.read(dataLength, data.data());
   if (ok)
   {
      BitStream dataBits(data.data(), S32(dataLength));
      ok = chunk->readChunk(dataBits, dataLength, version, header.crc, fourCC);
      if (!ok)
         Log::errorf("ChunkFile::loadInner - the data of a '%s' chunk does not read; the file is damaged.", fourCCString);
   }
   else
      Log::errorf("ChunkFile::loadInner - a chunk's data runs past the end of the file; the file is damaged.");
   // Registration is tried only after the data was read, so a chunk with refused data is never
   // registered.
   if (!ok || !chunk->registerObject())
   {
      discard(chunk);
      return nullptr;
   }

   // The children.
   for (U32 i = 0; i < header.childCount; i++)
   {
      // Children follow their parent's data directly, in order. A child that fails has already
      // discarded itself, so only this chunk is dropped here, along with the children added
      // before; the null then climbs level by level to load.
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
   ChunkFormat::writeFileHeader(file);
   // A missing root or a failed subtree passes false to finish, which drops the save and leaves
   // the file with its former contents.
   const bool ok = file.finish(mRoot && saveInner(file, mRoot));
   dataStream().rewind();
   dataStream().compact();
   return ok;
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
   // Thanks to the rewind before writeChunk, the position now is the length of this chunk's data
   // alone.
   const U32 dataLength = data.getPosition();
   // size() counts every object in the group, SimChunk or not, so the loop below must write one
   // record or subtree for each. With three objects, one of them no chunk, the header says 3 and
   // two subtrees and an empty record follow.
   ChunkFormat::writeChunkRecord(stream, chunk->getChunkVersion(), chunk->getFourCCString(), chunk->size(),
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
      ChunkFormat::writeChunkRecord(stream, 0, "", 0, 0, nullptr, 0);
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
