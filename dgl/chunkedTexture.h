// chunkedTexture.h -- bitmaps larger than one texture, held as textures of at most 256 x 256 pixels under one name.
#pragma once

#include "dgl/textureManager.h"

class GBitmap;

/// One chunked texture, kept by the texture manager in a list of its own
/// (newest first).
///
/// Invariants: columns = ceil(width / 256) and rows = ceil(height / 256)
/// (at least 1 each); chunks is null or holds columns x rows handles, index
/// row x columns + column, each one hold on an unnamed clamped BitmapTexture
/// made from that piece of the source; chunks is null while the GL textures
/// are released.  refCount counts the ChunkedTextureHandles.
struct ChunkedTextureObject
{
   static constexpr U32 ChunkSize = 256;

   ChunkedTextureObject* next = nullptr;
   StringTableEntry texFileName = nullptr;
   S32 texWidthCount = 1;              ///< chunk columns
   S32 texHeightCount = 1;             ///< chunk rows
   U32 width = 1;
   U32 height = 1;
   TextureHandle* textureHandles = nullptr;
   S32 refCount = 0;
   GBitmap* bitmap = nullptr;          ///< the source, kept only when asked
};

/// Holds one chunked texture (one hold per non-empty handle); the object is
/// freed with its last handle.
class ChunkedTextureHandle
{
public:
   ChunkedTextureHandle() : object(nullptr) {}
   /// TextureManager::loadChunkedTexture, then hold; empty when nothing loads.
   explicit ChunkedTextureHandle(const char* textureName);
   /// Holds an object the manager returned (null gives an empty handle).
   explicit ChunkedTextureHandle(ChunkedTextureObject* chunked);
   ChunkedTextureHandle(const ChunkedTextureHandle& other);
   ChunkedTextureHandle& operator=(const ChunkedTextureHandle& other);
   ~ChunkedTextureHandle() { release(); }

   void hold();
   /// One hold less; at none the object is freed.  The handle becomes empty.
   /// Nothing happens after TextureManager::destroy.
   void release();

   /// A new held handle on the chunk at (column, row); empty for an empty
   /// handle, a position outside the grid, or while the chunks are absent.
   TextureHandle getSubTexture(S32 column, S32 row) const;

   bool isNull() const { return object == nullptr; }
   operator bool() const { return object != nullptr; }
   ChunkedTextureObject* getObject() const { return object; }
   S32 getTextureCountWidth() const { return object ? object->texWidthCount : 0; }
   S32 getTextureCountHeight() const { return object ? object->texHeightCount : 0; }
   U32 getWidth() const { return object ? object->width : 0; }
   U32 getHeight() const { return object ? object->height : 0; }
   StringTableEntry getName() const { return object ? object->texFileName : nullptr; }

private:
   ChunkedTextureObject* object;
};

namespace TextureManager
{
   /// The chunked texture of that name (the newest with it), else one built
   /// from the bitmap loadBitmapInstance finds (walking up folders), which is
   /// not kept.  Null for a null or empty name or when no bitmap loads.
   ChunkedTextureObject* loadChunkedTexture(const char* textureName);
   /// Makes or refreshes a chunked texture from a caller's bitmap, which the
   /// manager owns from now on: an object of that name that still keeps its
   /// bitmap takes the new one; otherwise a new object is made.  Without
   /// keepBitmap the bitmap is deleted once the chunks are built.  Null for a
   /// null bitmap (or before create).
   ChunkedTextureObject* registerChunkedTexture(const char* textureName, GBitmap* bitmap, bool keepBitmap);
   /// Rebuilds the chunk array from the object's bitmap (nothing without
   /// one); the grid follows the bitmap's size.
   void createChunks(ChunkedTextureObject* chunked);
   /// Destroys the chunk arrays of every chunked texture (before the GL
   /// textures are released, and again when they are restored).
   void freeAllChunks();
   /// After a restore: every chunked texture rebuilds its chunks from its
   /// kept bitmap, or from its file reloaded by name for the occasion.
   void refreshAllChunked();
   /// Unlinks the object and frees its chunks, bitmap and itself.
   void freeChunkedTexture(ChunkedTextureObject* chunked);
   /// Frees every chunked texture (the manager's destroy; handles still
   /// around become inert).
   void destroyAllChunked();
   /// Chunked textures in the list (for tests and statistics).
   U32 getChunkedCount();
}
