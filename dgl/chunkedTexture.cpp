// chunkedTexture.cpp -- cutting large bitmaps into chunk textures, their holds, and their rebuild around display resets.
#include "dgl/chunkedTexture.h"

#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/gPalette.h"

#include <cstring>

namespace
{
   // Head of the list every walk below starts from. registerChunkedTexture is the one place that
   // links an object and freeChunkedTexture the one that unlinks it. An object outside the list
   // would miss the rebuild after a display reset.
   ChunkedTextureObject* gChunkedList = nullptr;

   S32 chunkCount(U32 size)
   {
      // Rounds up: 256 gives 1, 257 gives 2, 600 gives (600 + 255) / 256 = 3. Size 0 would come
      // out as 0 chunks, so it is answered separately.
      return size == 0 ? 1 : S32((size + ChunkedTextureObject::ChunkSize - 1) / ChunkedTextureObject::ChunkSize);
   }

   void destroyChunks(ChunkedTextureObject* chunked)
   {
      delete[] chunked->textureHandles;   // each handle releases its chunk
      chunked->textureHandles = nullptr;
   }

   /// The grid of a bitmap: sizes (0 counts as 1) and chunk counts.
   void takeSize(ChunkedTextureObject* chunked, const GBitmap* bitmap)
   {
      chunked->width = bitmap->getWidth() ? bitmap->getWidth() : 1;
      chunked->height = bitmap->getHeight() ? bitmap->getHeight() : 1;
      chunked->texWidthCount = chunkCount(bitmap->getWidth());
      chunked->texHeightCount = chunkCount(bitmap->getHeight());
   }

   /// A single-level copy of the source's level-0 piece at (x, y).
   GBitmap* copyPiece(const GBitmap* source, U32 x, U32 y, U32 width, U32 height)
   {
      GBitmap* piece = new GBitmap(width, height, false, source->getFormat());
      // The copy goes row by row because a source row is usually longer than a piece's row; only
      // the piece's own bytes are taken from each.
      const U32 rowBytes = width * source->getBytesPerPixel();
      for (U32 row = 0; row < height; ++row)
         std::memcpy(piece->getAddress(0, S32(row)), source->getAddress(S32(x), S32(y + row)), rowBytes);
      // Each piece gets a palette object of its own, so no piece depends on the source's palette
      // or on another piece's.
      if (source->getPalette())
         piece->setPalette(new GPalette(*source->getPalette()));
      return piece;
   }
}

// ---- TextureManager ---------------------------------------------------------------------

namespace TextureManager
{
   ChunkedTextureObject* loadChunkedTexture(const char* textureName)
   {
      if (!textureName || !*textureName || !isCreated())
         return nullptr;
      // Names are interned, so comparing pointers in the walk below is enough to compare names.
      StringTableEntry name = StringTable::insert(textureName);
      for (ChunkedTextureObject* walk = gChunkedList; walk; walk = walk->next)
         if (walk->texFileName == name)
            return walk;
      GBitmap* bitmap = loadBitmapInstance(name, true);
      if (!bitmap)
         return nullptr;
      // The walk above found no object of this name, so this call makes a new one. Its bitmap is
      // dropped after the cut, and refreshAllChunked later goes back to the file by name.
      return registerChunkedTexture(name, bitmap, false);
   }

   ChunkedTextureObject* registerChunkedTexture(const char* textureName, GBitmap* bitmap, bool keepBitmap)
   {
      if (!bitmap)
         return nullptr;
      // The bitmap belongs to this function from the moment of the call, so it is deleted on this
      // failure path too.
      if (!isCreated())
      {
         delete bitmap;
         return nullptr;
      }
      StringTableEntry name = textureName && *textureName ? StringTable::insert(textureName) : nullptr;

      ChunkedTextureObject* chunked = nullptr;
      // Only an object that still keeps its bitmap is reused. One loaded from a file is left as it
      // is, and the new object goes in front of it, where loadChunkedTexture finds it first. A
      // nameless bitmap gets a new object each time.
      if (name)
         for (ChunkedTextureObject* walk = gChunkedList; walk && !chunked; walk = walk->next)
            if (walk->texFileName == name && walk->bitmap)
               chunked = walk;
      if (chunked)
      {
         // A caller may register the same bitmap again after changing its pixels; deleting it here
         // would leave the cut below reading freed memory.
         if (chunked->bitmap != bitmap)
            delete chunked->bitmap;
      }
      else
      {
         chunked = new ChunkedTextureObject;
         chunked->texFileName = name;
         chunked->next = gChunkedList;
         gChunkedList = chunked;
      }
      chunked->bitmap = bitmap;
      takeSize(chunked, bitmap);

      createChunks(chunked);
      if (!keepBitmap)
      {
         delete chunked->bitmap;
         chunked->bitmap = nullptr;
      }
      return chunked;
   }

   void createChunks(ChunkedTextureObject* chunked)
   {
      if (!chunked || !chunked->bitmap)
         return;
      // The old array goes before the grid changes, since textureHandles and the two counts must
      // describe the same grid.
      destroyChunks(chunked);
      const GBitmap* source = chunked->bitmap;
      // The grid always follows the bitmap it is cut from (a file reloaded
      // on restore may have changed size).
      takeSize(chunked, source);
      const S32 columns = chunked->texWidthCount;
      const S32 rows = chunked->texHeightCount;
      // Allocated before the test for an empty bitmap: such a bitmap ends with a 1 x 1 grid
      // holding one empty handle.
      chunked->textureHandles = new TextureHandle[size_t(columns) * size_t(rows)];
      if (source->getWidth() == 0 || source->getHeight() == 0)
         return;

      const U32 size = ChunkedTextureObject::ChunkSize;
      for (S32 row = 0; row < rows; ++row)
      {
         const U32 y = U32(row) * size;
         // The last row and column take what is left: a width of 600 is cut at 0, 256 and 512 into
         // 256, 256 and 88. The counts are rounded up, so y and x stay below the bitmap's size and
         // the subtraction cannot wrap.
         const U32 height = source->getHeight() - y < size ? source->getHeight() - y : size;
         for (S32 column = 0; column < columns; ++column)
         {
            const U32 x = U32(column) * size;
            const U32 width = source->getWidth() - x < size ? source->getWidth() - x : size;
            GBitmap* piece = copyPiece(source, x, y, width, height);
            chunked->textureHandles[row * columns + column] =
               TextureHandle::TextureHandleWithType(nullptr, piece, BitmapTexture, true);
         }
      }
   }

   void freeAllChunks()
   {
      // Only the chunk arrays go. The objects, their grids and reference counts stay, so existing
      // handles remain valid and refreshAllChunked can fill them again.
      for (ChunkedTextureObject* walk = gChunkedList; walk; walk = walk->next)
         destroyChunks(walk);
   }

   void refreshAllChunked()
   {
      for (ChunkedTextureObject* walk = gChunkedList; walk; walk = walk->next)
      {
         if (walk->bitmap)
         {
            createChunks(walk);
            continue;
         }
         // With neither a kept bitmap nor a name there is nothing to cut the chunks from.
         if (!walk->texFileName)
            continue;
         // The loaded bitmap is attached only because createChunks reads it from the object. If
         // the load fails the pointer is null: createChunks then returns at once and the delete
         // does nothing.
         walk->bitmap = loadBitmapInstance(walk->texFileName, true);
         createChunks(walk);
         delete walk->bitmap;
         walk->bitmap = nullptr;
      }
   }

   void freeChunkedTexture(ChunkedTextureObject* chunked)
   {
      if (!chunked)
         return;
      // Walking by the address of each link lets the head be unlinked in the same way as an object
      // further down.
      ChunkedTextureObject** walk = &gChunkedList;
      while (*walk && *walk != chunked)
         walk = &(*walk)->next;
      if (*walk)
         *walk = chunked->next;
      destroyChunks(chunked);
      delete chunked->bitmap;
      delete chunked;
   }

   void destroyAllChunked()
   {
      // Each call unlinks the head, which ends the loop. Reference counts are not consulted, so
      // handles may still point at freed objects; release checks isCreated for that reason.
      while (gChunkedList)
         freeChunkedTexture(gChunkedList);
   }

   U32 getChunkedCount()
   {
      U32 count = 0;
      for (ChunkedTextureObject* walk = gChunkedList; walk; walk = walk->next)
         ++count;
      return count;
   }
}

// ---- ChunkedTextureHandle ------------------------------------------------------------------

ChunkedTextureHandle::ChunkedTextureHandle(const char* textureName)
   : object(TextureManager::loadChunkedTexture(textureName))
{
   hold();
}

ChunkedTextureHandle::ChunkedTextureHandle(ChunkedTextureObject* chunked) : object(chunked)
{
   hold();
}

ChunkedTextureHandle::ChunkedTextureHandle(const ChunkedTextureHandle& other) : object(other.object)
{
   hold();
}

ChunkedTextureHandle& ChunkedTextureHandle::operator=(const ChunkedTextureHandle& other)
{
   if (object == other.object)
      return *this;
   // Hold the incoming object before letting go of the old one.
   ChunkedTextureObject* incoming = other.object;
   if (incoming)
      ++incoming->refCount;
   release();
   object = incoming;
   return *this;
}

void ChunkedTextureHandle::hold()
{
   if (object)
      ++object->refCount;
}

void ChunkedTextureHandle::release()
{
   // Once the manager is gone the object may be freed already, so the pointer is dropped without
   // being read.
   if (!TextureManager::isCreated())
   {
      object = nullptr;
      return;
   }
   if (!object)
      return;
   ChunkedTextureObject* dropped = object;
   object = nullptr;
   if (--dropped->refCount <= 0)
      TextureManager::freeChunkedTexture(dropped);
}

TextureHandle ChunkedTextureHandle::getSubTexture(S32 column, S32 row) const
{
   if (!object || !object->textureHandles || column < 0 || row < 0 || column >= object->texWidthCount ||
       row >= object->texHeightCount)
      return TextureHandle();
   // Row-major index, as createChunks fills it: with 3 columns, column 1 of row 2 is 2 * 3 + 1 =
   // 7.
   return object->textureHandles[row * object->texWidthCount + column];
}
