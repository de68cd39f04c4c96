// chunkedTextureTest.cpp -- large bitmaps cut into chunks of at most 256 x 256, shared by name, rebuilt around releases, drawn under llvmpipe.
#include "textureSceneSupport.h"

#include "dgl/chunkedTexture.h"

using glScene::TexturedSceneTest;

namespace
{
   /// A picture no two nearby pixels of which share a colour.
   ColorI pattern(U32 x, U32 y) { return ColorI(U8(x * 7), U8(y * 5), U8((x / 32) * 40 + (y / 32) * 13), 255); }

   class ChunkedTextureTest : public TexturedSceneTest
   {
   protected:
      /// Draws every chunk unscaled at its place from the origin.
      void drawChunks(const ChunkedTextureHandle& handle)
      {
         for (S32 row = 0; row < handle.getTextureCountHeight(); ++row)
            for (S32 column = 0; column < handle.getTextureCountWidth(); ++column)
            {
               // ASSERT in a void helper leaves only the helper, so after a missing chunk the test
               // goes on to its pixel comparison.
               TextureHandle chunk = handle.getSubTexture(column, row);
               ASSERT_FALSE(chunk.isNull()) << column << "," << row;
               // The step is a constant 256 because only the last column and the last row can hold
               // smaller chunks.
               dglDrawBitmap(chunk.getTextureObject(), Point2I(column * 256, row * 256));
            }
      }

      /// Every pixel of the drawn area equals the source picture; black around it.
      void expectPictureDrawn(U32 width, U32 height)
      {
         glScene::Picture picture = glScene::readBack();
         U32 wrong = 0;
         // The scan runs four pixels past the right and lower edges, so a chunk drawn too large is
         // caught as well as a gap inside. The x range also stops at the window's width.
         for (U32 y = 0; y < height + 4; ++y)
            for (U32 x = 0; x < width + 4 && x < U32(glScene::Width); ++x)
            {
               const bool inside = x < width && y < height;
               const std::string expected = inside ? glScene::rgb(pattern(x, y)) : "0,0,0";
               // The counter moves only on a mismatch, since && skips the rest otherwise. Every
               // wrong pixel is counted but just the first five are printed.
               if (glScene::rgb(picture.at(S32(x), S32(y))) != expected && wrong++ < 5)
                  ADD_FAILURE() << "pixel " << x << "," << y << " is " << glScene::rgb(picture.at(S32(x), S32(y)))
                                << ", expected " << expected;
            }
         EXPECT_EQ(wrong, 0u);
      }
   };
}

TEST_F(ChunkedTextureTest, A600By300BitmapIsThreeByTwoChunksThatDrawThePictureExactly)
{
   GBitmap* source = makeBitmap(600, 300, pattern, GBitmap::RGBA);
   writePNG("art/panorama.png", *source);
   delete source;
   scan();

   // Taken before loading, so that the count below measures only what this handle adds.
   const U32 texturesBefore = TextureManager::getObjectCount();
   ChunkedTextureHandle handle(path("art/panorama").c_str());
   ASSERT_FALSE(handle.isNull());
   EXPECT_EQ(handle.getTextureCountWidth(), 3);
   EXPECT_EQ(handle.getTextureCountHeight(), 2);
   EXPECT_EQ(handle.getWidth(), 600u);
   EXPECT_EQ(handle.getHeight(), 300u);
   EXPECT_EQ(handle.getObject()->bitmap, nullptr);   // not kept when loaded by name
   // One texture object for each of the 3 x 2 chunks.
   EXPECT_EQ(TextureManager::getObjectCount(), texturesBefore + 6);

   // The last column gets 600 - 2 * 256 = 88 pixels and the last row 300 - 256 = 44; chunks report
   // these sizes, not ones rounded up to a power of two.
   const U32 widths[3] = {256, 256, 88};
   const U32 heights[2] = {256, 44};
   for (S32 row = 0; row < 2; ++row)
      for (S32 column = 0; column < 3; ++column)
      {
         TextureHandle chunk = handle.getSubTexture(column, row);
         ASSERT_FALSE(chunk.isNull());
         TextureObject* object = chunk.getTextureObject();
         EXPECT_EQ(object->bitmapWidth, widths[column]);
         EXPECT_EQ(object->bitmapHeight, heights[row]);
         EXPECT_EQ(object->type, BitmapTexture);
         EXPECT_TRUE(object->clamp);
         EXPECT_EQ(object->texFileName, nullptr);
         EXPECT_NE(object->texGLName, 0u);
      }
   // Positions outside the grid, negative ones included, give a null handle, which callers have to
   // check for.
   EXPECT_TRUE(handle.getSubTexture(3, 0).isNull());
   EXPECT_TRUE(handle.getSubTexture(0, -1).isNull());

   // The grid checks above say nothing about content; drawing shows that each chunk holds its own
   // part of the picture and that the parts meet without a seam.
   drawChunks(handle);
   expectPictureDrawn(600, 300);
   glScene::expectFlatState();
}

TEST_F(ChunkedTextureTest, HandlesOfOneNameShareAnObjectThatGoesWithTheLastHold)
{
   writeSolidPNG("big.png", 300, 20, ColorI(9, 9, 9));
   scan();
   // The baseline is read outside the inner block, whose closing brace destroys the handles and so
   // drops the last holds.
   const U32 texturesBefore = TextureManager::getObjectCount();
   {
      ChunkedTextureHandle first(path("big").c_str());
      ChunkedTextureHandle second(path("big").c_str());
      ASSERT_EQ(first.getObject(), second.getObject());
      EXPECT_EQ(first.getObject()->refCount, 2);
      EXPECT_EQ(TextureManager::getChunkedCount(), 1u);

      // Assigning a handle to itself or to its twin keeps the object alive.
      ChunkedTextureHandle& alias = first;
      // Through the reference this is a true self-assignment, and the next line assigns an equal
      // handle. Both must leave the count at 2: one gained hold too many would leak the object,
      // one lost would free it early.
      first = alias;
      second = first;
      EXPECT_EQ(first.getObject()->refCount, 2);

      ChunkedTextureHandle empty;
      // Assigning an empty handle gives up the old hold, which leaves only the first handle's.
      second = empty;
      EXPECT_EQ(first.getObject()->refCount, 1);
      EXPECT_TRUE(second.isNull());
   }
   EXPECT_EQ(TextureManager::getChunkedCount(), 0u);
   EXPECT_EQ(TextureManager::getObjectCount(), texturesBefore);

   // A name without a file and a null name both end in a null handle instead of an error.
   EXPECT_TRUE(ChunkedTextureHandle(path("nothing").c_str()).isNull());
   EXPECT_TRUE(ChunkedTextureHandle(static_cast<const char*>(nullptr)).isNull());
}

TEST_F(ChunkedTextureTest, ChunksAreAbsentWhileReleasedAndRebuiltOnRestore)
{
   GBitmap* source = makeBitmap(300, 270, pattern);
   writePNG("reloaded.png", *source);
   scan();

   // One kept (registered from memory), one loaded by name (reloaded from its file).
   ChunkedTextureHandle kept(TextureManager::registerChunkedTexture("memory/kept", source, true));
   ChunkedTextureHandle byName(path("reloaded").c_str());
   ASSERT_FALSE(kept.isNull());
   // The object keeps this very pointer, not a copy, so the test must not delete the bitmap as the
   // first test does.
   ASSERT_EQ(kept.getObject()->bitmap, source);
   ASSERT_FALSE(byName.isNull());

   // The chunks go but both chunked objects stay, held by their handles, and can be filled again
   // on restore.
   TextureManager::releaseGLTextures();
   EXPECT_TRUE(kept.getSubTexture(0, 0).isNull());
   EXPECT_TRUE(byName.getSubTexture(1, 1).isNull());

   TextureManager::restoreGLTextures();
   // Both ways back give the same grid: 300 x 270 is two by two chunks, with a corner of 300 - 256
   // = 44 by 270 - 256 = 14.
   for (const ChunkedTextureHandle* handle : {&kept, &byName})
   {
      EXPECT_EQ(handle->getTextureCountWidth(), 2);
      EXPECT_EQ(handle->getTextureCountHeight(), 2);
      TextureHandle corner = handle->getSubTexture(1, 1);
      ASSERT_FALSE(corner.isNull());
      EXPECT_EQ(corner.getWidth(), 44u);
      EXPECT_EQ(corner.getHeight(), 14u);
      EXPECT_NE(corner.getGLName(), 0u);
   }
   // The bitmap read again from the file for the restore is not left on the object.
   EXPECT_EQ(byName.getObject()->bitmap, nullptr);

   // The object loaded by name is the one drawn, so its pixels can only have come from reading the
   // file a second time.
   drawChunks(byName);
   expectPictureDrawn(300, 270);
}

TEST_F(ChunkedTextureTest, RegisteringAgainUnderANameWithAKeptBitmapTakesTheNewBitmapAndItsSize)
{
   ChunkedTextureObject* first =
      TextureManager::registerChunkedTexture("panel", makeBitmap(300, 10, pattern), true);
   ChunkedTextureHandle handle(first);
   ChunkedTextureObject* again =
      TextureManager::registerChunkedTexture("panel", makeBitmap(600, 520, pattern), true);
   // The first registration kept its bitmap, so the name leads back to the same object, and a
   // handle taken earlier sees the new grid: 600 wide needs 3 columns, and 520 = 2 * 256 + 8 needs
   // 3 rows, the last 8 high.
   EXPECT_EQ(again, first);
   EXPECT_EQ(handle.getTextureCountWidth(), 3);
   EXPECT_EQ(handle.getTextureCountHeight(), 3);
   EXPECT_EQ(handle.getSubTexture(2, 2).getHeight(), 8u);

   // Not kept this time: the next registration under the name makes a new object.
   TextureManager::registerChunkedTexture("panel", makeBitmap(20, 20, pattern), false);
   // This registration still reused the object, because a bitmap was kept until then; now it holds
   // none.
   EXPECT_EQ(handle.getObject()->bitmap, nullptr);
   ChunkedTextureHandle newer(TextureManager::registerChunkedTexture("panel", makeBitmap(20, 20, pattern), false));
   // The older object lives on through its handle, so two objects carry the name at once.
   EXPECT_NE(newer.getObject(), handle.getObject());
   // A lookup by name finds the newer of the two.
   EXPECT_EQ(TextureManager::loadChunkedTexture("panel"), newer.getObject());
}
