// chunkFile.h -- chunk files ("XCHK"): a tree of SimChunks saved with bit-packed headers, and loaded as resources.
#pragma once

#include "bindings/core/simChunk.h"
#include "console/objects/simObjectPtr.h"
#include "core/chunkFormat.h"
#include "core/resourceManager.h"

class Stream;

/// A loaded chunk file: a resource that points at its root chunk (which
/// belongs to "ChunkFileGroup"; the pointer clears itself when the root is
/// deleted, and dropping the resource leaves the root alone).  The bytes are
/// those of core/chunkFormat.h; each chunk's data is what its SimChunk class
/// writes (SimChunk::writeChunk).
///
/// Loading trusts nothing in the file: a data length, a child count or a
/// header length larger than the bytes left, a header that does not read,
/// data that its class refuses, or chunks nested deeper than MaxDepth fail
/// the load with a message, and nothing of it stays.  Chunks of an unknown
/// fourCC, or of a version above their class's, load as UnknownChunks and
/// save back unchanged.
class ChunkFile : public ResourceInstance
{
public:
   static constexpr U32 FileMagic = ChunkFormat::FileMagic;
   static constexpr U32 FileVersion = ChunkFormat::FileVersion;
   /// Chunks may nest this deep, in files read and in trees saved.
   static constexpr U32 MaxDepth = 256;

   ChunkFile() = default;
   explicit ChunkFile(SimChunk* root) : mRoot(root) {}

   SimChunk* getRoot() const { return mRoot; }
   void setRoot(SimChunk* root) { mRoot = root; }

   /// The resource create function of ".chunk": a filled ChunkFile or null.
   static ResourceInstance* createFromStream(Stream& stream);

   /// Reads the header and the tree; the root joins "ChunkFileGroup".  False,
   /// with an error message, for a wrong magic, a version other than 2 or a
   /// damaged tree.
   bool load(Stream& stream);
   /// The chunk at the stream's position with its subtree, registered; null
   /// (with a message, nothing left behind) when damaged.
   SimChunk* loadInner(Stream& stream, U32 depth = 0);
   /// Writes the tree under path (the write rule applies); false with a
   /// message when the file cannot be opened or the tree is too deep.
   bool save(const char* path);
   /// Writes chunk and its subtree; false when the tree is too deep.
   bool saveInner(Stream& stream, SimChunk* chunk, U32 depth = 0);

private:
   SimObjectPtr<SimChunk> mRoot;
};

/// Start-up: prints "Initializing chunk mappings..." and one line
/// "   o '%s' maps to %s" per registered chunk class (from the static
/// registrations; no object is made), and makes sure the resource manager
/// builds ".chunk" files.
void initChunkMappings();
