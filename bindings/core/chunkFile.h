// chunkFile.h -- chunk files ("XCHK"): a tree of SimChunks saved with bit-packed headers, and loaded as resources.
#pragma once

#include "console/simObjectPtr.h"
#include "core/resourceManager.h"
#include "bindings/core/simChunk.h"

class BitStream;
class Stream;

/// File layout (little-endian):
///
///   | offset | size | field                     |
///   |--------|------|---------------------------|
///   | 0      | 4    | magic "XCHK"              |
///   | 4      | 4    | version, U32 = 2          |
///   | 8      | ...  | the root chunk            |
///
/// A chunk:
///
///   | size | field                                                         |
///   |------|---------------------------------------------------------------|
///   | 1    | header length h                                               |
///   | h    | header, a bit stream: version (var-int), data length d        |
///   |      | (var-int), fourCC (bit-stream string, at most 4 characters,   |
///   |      | no prefix compression), child count (var-int), CRC (32 bits)  |
///   | d    | the data, as SimChunk::writeChunk wrote it                    |
///   | ...  | the children, each a chunk, in child order                    |
///
/// The CRC is crc32Buffer over the d data bytes from 0xFFFFFFFF, stored
/// without final inversion; nothing checks it on load.
///
/// Loading trusts nothing in the file: a data length, a child count or a
/// header length larger than the bytes left, a header that does not read,
/// data that its class refuses, or chunks nested deeper than MaxDepth fail
/// the load with a message, and nothing of it stays.  Chunks of an unknown
/// fourCC, or of a version above their class's, load as UnknownChunks and
/// save back unchanged.
///
/// A var-int (inside a bit stream): one flag, true for 0 (nothing follows);
/// else a flag true when <= 15 and 4 bits; else a flag true when <= 255 and
/// 8 bits; else a flag true when <= 65535 and 16 bits; else a flag true when
/// <= 16777215 and 24 bits; else 31 bits.  Values must stay below 2^31.
void writeVarInt(BitStream& stream, U32 value);
/// 0 (with the stream's error flag) when the bits run out.
U32 readVarInt(BitStream& stream);

/// A loaded chunk file: a resource that points at its root chunk (which
/// belongs to "ChunkFileGroup"; the pointer clears itself when the root is
/// deleted, and dropping the resource leaves the root alone).
class ChunkFile : public ResourceInstance
{
public:
   static constexpr U32 FileMagic = makeFourCC('X', 'C', 'H', 'K');
   static constexpr U32 FileVersion = 2;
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
