// gBitmap.cpp -- bitmap memory, mip chains, pixel access, finding and loading bitmap files.
#include "dgl/gBitmap.h"

#include "core/stream.h"
#include "core/stringTable.h"
#include "dgl/gPalette.h"
#include "dgl/mipFilters.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   // These three settings are shared by the whole process and have no lock. A new pixel limit is
   // seen by the next layoutLevels call; blocks that already exist are not measured again.
   U32 sJpegQuality = 90;
   U8  sPngScrambleKey = GBitmap::DefaultPngScrambleKey;
   U32 sMaxPixelBytes = GBitmap::DefaultMaxPixelBytes;
}

U32 GBitmap::getJpegQuality() { return sJpegQuality; }
void GBitmap::setJpegQuality(U32 quality) { sJpegQuality = quality; }
U8 GBitmap::getPngScrambleKey() { return sPngScrambleKey; }
void GBitmap::setPngScrambleKey(U8 key) { sPngScrambleKey = key; }
U32 GBitmap::getMaxPixelBytes() { return sMaxPixelBytes; }
void GBitmap::setMaxPixelBytes(U32 bytes) { sMaxPixelBytes = bytes; }

// The formats without a case of their own (Palettized, Intensity, Alpha and Luminance) take the
// default of 1 byte.
U32 GBitmap::bytesPerPixelOf(BitmapFormat format)
{
   switch (format)
   {
      case RGB:     return 3;
      case RGBA:    return 4;
      case RGB16:
      case RGB5551: return 2;
      default:      return 1;
   }
}

GBitmap::GBitmap()
   : mFormat(RGB),
     mBits(nullptr),
     mByteSize(0),
     mWidth(0),
     mHeight(0),
     mBytesPerPixel(0),
     mNumMipLevels(0),
     mPalette(nullptr)
{
   for (U32& offset : mMipLevelOffsets)
      offset = 0xFFFFFFFF;
}

GBitmap::GBitmap(U32 width, U32 height, bool mips, BitmapFormat format)
   : GBitmap()
{
   allocateBitmap(width, height, mips, format);
}

GBitmap::~GBitmap()
{
   deleteImage();
}

// Works on the caller's arrays only, so a refused size leaves the bitmap as it was. For 8x4 RGB
// with mips the levels are 8x4, 4x2, 2x1 and 1x1: 96, 24, 6 and 3 bytes at offsets 0, 96, 120 and
// 126, 129 bytes in all. Since each level has at least one pixel, a return of 0 can only mean that
// the limit was passed.
U64 GBitmap::layoutLevels(U32 width, U32 height, bool mips, U32 bytesPerPixel, U32 offsets[MaxMipLevels],
                          U32& levelCount) const
{
   for (U32 i = 0; i < MaxMipLevels; i++)
      offsets[i] = 0xFFFFFFFF;
   U64 total = 0;
   levelCount = 0;
   for (U32 level = 0; level < MaxMipLevels; level++)
   {
      const U32 w = levelSide(width, level);
      const U32 h = levelSide(height, level);
      // The cast loses nothing: total starts at 0 and has passed the 32-bit limit test of the
      // level before.
      offsets[level] = U32(total);
      total += U64(w) * h * bytesPerPixel;
      levelCount++;
      if (total > sMaxPixelBytes)
         return 0;
      if (!mips || (w == 1 && h == 1))
         break;
   }
   return total;
}

bool GBitmap::allocateBitmap(U32 width, U32 height, bool mips, BitmapFormat format)
{
   if (!isValidFormat(format))
      return false;
   const U32 bytesPerPixel = bytesPerPixelOf(format);
   U32 offsets[MaxMipLevels];
   U32 levelCount = 0;
   const U64 total = layoutLevels(width, height, mips, bytesPerPixel, offsets, levelCount);
   if (total == 0)
      return false;

   // The new block is complete before installPixels frees the old one, because the old bytes are
   // still needed for the copy and a failed allocation must leave the bitmap intact.
   U8* bits = static_cast<U8*>(Platform::malloc(dsize_t(total)));
   if (!bits)
      return false;
   Platform::memset(bits, 0xFF, dsize_t(total));
   // This is a raw byte copy with no conversion between formats or row widths. With the same size
   // and format, level 0 survives because it starts at offset 0 in both blocks; buildMipLevels
   // depends on that.
   if (mBits)
      Platform::memcpy(bits, mBits, mByteSize < total ? mByteSize : dsize_t(total));

   installPixels(bits, U32(total), format, width, height, levelCount, offsets);
   return true;
}

void GBitmap::installPixels(U8* bits, U32 byteSize, BitmapFormat format, U32 width, U32 height, U32 levelCount,
                            const U32* offsets)
{
   Platform::free(mBits);
   mFormat = format;
   mBits = bits;
   mByteSize = byteSize;
   mWidth = width;
   mHeight = height;
   mBytesPerPixel = bytesPerPixelOf(format);
   mNumMipLevels = levelCount;
   for (U32 i = 0; i < MaxMipLevels; i++)
      mMipLevelOffsets[i] = i < levelCount ? offsets[i] : 0xFFFFFFFF;
}

// mBytesPerPixel stays along with mFormat, so the two still agree on an emptied bitmap.
void GBitmap::deleteImage()
{
   Platform::free(mBits);
   mBits = nullptr;
   delete mPalette;
   mPalette = nullptr;
   mByteSize = 0;
   mWidth = 0;
   mHeight = 0;
   mNumMipLevels = 0;
   for (U32& offset : mMipLevelOffsets)
      offset = 0xFFFFFFFF;
}

U32 GBitmap::getWidth(U32 level) const
{
   return levelSide(mWidth, level);
}

U32 GBitmap::getHeight(U32 level) const
{
   return levelSide(mHeight, level);
}

U32 GBitmap::getSurfaceSize(U32 level) const
{
   if (level >= mNumMipLevels)
      return 0;
   return getWidth(level) * getHeight(level) * mBytesPerPixel;
}

U8* GBitmap::getBits(U32 level)
{
   return level < mNumMipLevels ? mBits + mMipLevelOffsets[level] : nullptr;
}

const U8* GBitmap::getBits(U32 level) const
{
   return level < mNumMipLevels ? mBits + mMipLevelOffsets[level] : nullptr;
}

// Neither the coordinates nor the level are checked here, unlike in getBits: a missing level would
// add the offset 0xFFFFFFFF. Callers therefore make sure first that the level exists.
U8* GBitmap::getAddress(S32 x, S32 y, U32 level)
{
   return mBits + mMipLevelOffsets[level] + (x + y * getWidth(level)) * mBytesPerPixel;
}

const U8* GBitmap::getAddress(S32 x, S32 y, U32 level) const
{
   return mBits + mMipLevelOffsets[level] + (x + y * getWidth(level)) * mBytesPerPixel;
}

void GBitmap::setPalette(GPalette* palette)
{
   // Setting the palette the bitmap already has must do nothing, or the delete below would free
   // the object that is then stored again.
   if (palette == mPalette)
      return;
   delete mPalette;
   mPalette = palette;
}

bool GBitmap::getColor(U32 x, U32 y, ColorI& color) const
{
   // The test of mBits is not covered by the size tests: an empty bitmap reports 1x1, so pixel (0,
   // 0) would pass them.
   if (!mBits || x >= getWidth() || y >= getHeight())
      return false;
   const U8* p = getAddress(S32(x), S32(y));
   switch (mFormat)
   {
      case Palettized:
         if (!mPalette)
            return false;
         color = mPalette->getColor(p[0]);
         return true;
      case Intensity:
      case Alpha:
      case Luminance:
         color.set(p[0], p[0], p[0], p[0]);
         return true;
      case RGB:
         color.set(p[0], p[1], p[2], 255);
         return true;
      case RGBA:
         color.set(p[0], p[1], p[2], p[3]);
         return true;
      case RGB5551:
      {
         // The low byte comes first. Bytes 01 F8 give 0xF801: red 31, green 0, blue 0, and alpha
         // 255 from bit 0.
         const U16 v = U16(p[0] | (p[1] << 8));
         color.set(U8((v >> 11) & 0x1F), U8((v >> 6) & 0x1F), U8((v >> 1) & 0x1F), (v & 1) ? 255 : 0);
         return true;
      }
      default:
         return false;
   }
}

void GBitmap::copyRect(const GBitmap* source, const RectI& sourceRect, const Point2I& destination)
{
   // The rows are copied as plain bytes, so equal formats are a condition and not a convenience:
   // both sides must have the same pixel size and layout.
   if (!source || !source->mBits || !mBits || source->mFormat != mFormat)
      return;
   const S32 w = sourceRect.extent.x;
   const S32 h = sourceRect.extent.y;
   if (w <= 0 || h <= 0)
      return;
   // The sums below are done in 64 bits so that a position near the top of the S32 range plus an
   // extent cannot wrap round and pass as inside.
   const S64 sx = sourceRect.point.x;
   const S64 sy = sourceRect.point.y;
   if (sx < 0 || sy < 0 || sx + w > S64(source->getWidth()) || sy + h > S64(source->getHeight()))
      return;
   if (destination.x < 0 || destination.y < 0 || S64(destination.x) + w > S64(getWidth()) ||
       S64(destination.y) + h > S64(getHeight()))
      return;
   // memmove allows the two byte ranges of a row to overlap, as when a bitmap shifts a row of its
   // own sideways by one pixel.
   const U32 rowBytes = U32(w) * mBytesPerPixel;
   for (S32 row = 0; row < h; row++)
      Platform::memmove(getAddress(destination.x, destination.y + row),
                        source->getAddress(S32(sx), S32(sy) + row), rowBytes);
}

void GBitmap::buildMipLevels(bool clearBorders)
{
   if (!mBits)
      return;
   // Growing the chain replaces the block, so pointers taken from getBits earlier are no longer
   // valid. A 1x1 bitmap still has one level afterwards and both loops below do nothing.
   if (mNumMipLevels == 1 && !allocateBitmap(mWidth, mHeight, true, mFormat))
      return;

   const MipFilterTable& filters = getMipFilters();
   // Levels are built in ascending order because each is filtered from the one just above it, not
   // from level 0. The sizes passed to the filters are those of the source level.
   for (U32 level = 1; level < mNumMipLevels; level++)
   {
      const U8* source = getBits(level - 1);
      U8* destination = getBits(level);
      const U32 w = getWidth(level - 1);
      const U32 h = getHeight(level - 1);
      switch (mFormat)
      {
         case RGB:
            (w >= 4 && h >= 2 ? filters.rgbWide : filters.rgb)(source, destination, w, h);
            break;
         case RGBA:
            filters.rgba(source, destination, w, h);
            break;
         case RGB5551:
            filters.rgb5551(source, destination, w, h);
            break;
         case Palettized:
            Platform::memset(destination, 0, getSurfaceSize(level));
            break;
         default:
            break;
      }
   }

   if (!clearBorders)
      return;
   // Borders are cleared in a second pass, after all filtering. Clearing them in the first loop
   // would average the zero pixels into the next smaller level.
   for (U32 level = 1; level < mNumMipLevels; level++)
   {
      const U32 w = getWidth(level);
      const U32 h = getHeight(level);
      // With fewer than 3 pixels on a side no inner pixel is left, so the whole level is border.
      if (w < 3 || h < 3)
      {
         Platform::memset(getBits(level), 0, getSurfaceSize(level));
         continue;
      }
      const U32 rowBytes = w * mBytesPerPixel;
      Platform::memset(getAddress(0, 0, level), 0, rowBytes);
      Platform::memset(getAddress(0, S32(h) - 1, level), 0, rowBytes);
      // The first and last rows are already zero; the rows between lose only their end pixels. A
      // 5x4 level keeps an inner area of 3x2.
      for (U32 y = 1; y + 1 < h; y++)
      {
         Platform::memset(getAddress(0, S32(y), level), 0, mBytesPerPixel);
         Platform::memset(getAddress(S32(w) - 1, S32(y), level), 0, mBytesPerPixel);
      }
   }
}

GBitmap* GBitmap::combineWithAlpha(const GBitmap* rgb, const GBitmap* alpha)
{
   // The mask is tested by pixel size, not by format, so any one-byte format passes and its raw
   // byte becomes the alpha. The caller owns the result and keeps both inputs.
   if (!rgb || !alpha || !rgb->mBits || !alpha->mBits || rgb->mFormat != RGB || alpha->mBytesPerPixel != 1 ||
       rgb->getWidth() != alpha->getWidth() || rgb->getHeight() != alpha->getHeight())
      return nullptr;
   GBitmap* result = new GBitmap;
   if (!result->allocateBitmap(rgb->mWidth, rgb->mHeight, false, RGBA))
   {
      delete result;
      return nullptr;
   }
   const U32 count = rgb->getWidth() * rgb->getHeight();
   const U8* colour = rgb->getBits();
   const U8* mask = alpha->getBits();
   U8* out = result->getBits();
   for (U32 i = 0; i < count; i++)
   {
      out[0] = colour[0];
      out[1] = colour[1];
      out[2] = colour[2];
      out[3] = mask[i];
      out += 4;
      colour += 3;
   }
   return result;
}

void bitmapConvertRGBTo5551(U8* pixels, U32 count)
{
   U16* out = reinterpret_cast<U16*>(pixels);
   for (U32 i = 0; i < count; i++)
   {
      // Read the three bytes before the 16-bit store can overwrite them: pixel
      // i's bytes start at 3i, its result lands at 2i <= 3i.
      const U32 r = pixels[i * 3] >> 3;
      const U32 g = pixels[i * 3 + 1] >> 3;
      const U32 b = pixels[i * 3 + 2] >> 3;
      // For example (255, 128, 8) shrinks to 31, 16 and 1, which pack with the alpha bit to
      // 0xFC03.
      const U16 value = U16((r << 11) | (g << 6) | (b << 1) | 1);
      Platform::memcpy(out + i, &value, sizeof(value));
   }
}

//-----------------------------------------------------------------------------
// Finding and loading

ResourceObject* GBitmap::findBitmapFile(const char* name)
{
   ResourceManager* manager = ResourceManager::get();
   if (!manager || !name || !*name)
      return nullptr;
   // The exact name wins over the extensions, so a resource stored under the bare name is returned
   // whatever its type. That is why load checks the type of what it constructs.
   if (ResourceObject* entry = manager->find(name))
      return entry;
   static const char* const extensions[] = { ".jpg", ".png", ".gif", ".bmp" };
   char buffer[1024];
   for (const char* extension : extensions)
   {
      // The >= leaves room for the terminator: with a 4-character extension the longest name that
      // fits has 1019 characters.
      if (Platform::strlen(name) + Platform::strlen(extension) >= sizeof(buffer))
         return nullptr;
      Platform::strcpyCut(buffer, sizeof(buffer), name);
      Platform::strcat(buffer, extension);
      if (ResourceObject* entry = manager->find(buffer))
         return entry;
   }
   return nullptr;
}

GBitmap* GBitmap::load(const char* path)
{
   if (!path || !*path)
      return nullptr;
   char buffer[1024];
   Platform::strcpyCut(buffer, sizeof(buffer), path);
   // Each round that finds no entry removes one folder, so the loop ends at the latest when no
   // slash is left. The first entry found decides: if it does not give a bitmap, the folders above
   // are not tried.
   for (;;)
   {
      if (ResourceObject* entry = findBitmapFile(buffer))
      {
         // The name as given may be any resource; only a bitmap is an answer.
         ResourceInstance* instance = entry->construct(false);
         // The cast also gives null for a null instance, and deleting null does nothing, so a
         // failed construct and a resource of another type share one path.
         GBitmap* bitmap = dynamic_cast<GBitmap*>(instance);
         if (!bitmap)
            delete instance;
         return bitmap;
      }

      // a/b/c/x -> a/b/x: drop the folder right above the file name.
      char* name = Platform::strrchr(buffer, '/');
      if (!name)
         return nullptr;
      *name = 0;
      // The string is ended at the last slash for a moment so that this search finds the slash
      // before it; the slash is then put back.
      char* folder = Platform::strrchr(buffer, '/');
      *name = '/';
      // For "a/b/c/x" the tail "/x" moves over "/c/x" and leaves "a/b/x". For "c/x" there is no
      // earlier slash, so "x" moves to the start without its slash. The + 1 takes the terminator
      // along, and memmove is needed because the two ranges can overlap.
      char* cut = folder ? folder : buffer;
      Platform::memmove(cut, folder ? name : name + 1, Platform::strlen(folder ? name : name + 1) + 1);
   }
}

//-----------------------------------------------------------------------------
// Resource types: one create function per extension.

namespace
{
   // The reader is a template argument, so each extension gets a plain function of the same
   // signature to register. A bitmap whose reader fails is deleted, never handed out half filled.
   template <bool (GBitmap::*Reader)(Stream&)>
   ResourceInstance* constructBitmap(Stream& stream)
   {
      GBitmap* bitmap = new GBitmap;
      if ((bitmap->*Reader)(stream))
         return bitmap;
      delete bitmap;
      return nullptr;
   }

   // findBitmapFile appends only ".jpg", ".png", ".gif" and ".bmp". The types ".bm8" and ".dbm"
   // are registered here but are not among the endings it tries.
   ResourceTypeRegistration sJpgType(".jpg", &constructBitmap<&GBitmap::readJPEG>);
   ResourceTypeRegistration sPngType(".png", &constructBitmap<&GBitmap::readPNG>);
   ResourceTypeRegistration sBm8Type(".bm8", &constructBitmap<&GBitmap::readBmp8>);
   ResourceTypeRegistration sBmpType(".bmp", &constructBitmap<&GBitmap::readBMP>);
   ResourceTypeRegistration sGifType(".gif", &constructBitmap<&GBitmap::readGIF>);
   ResourceTypeRegistration sDbmType(".dbm", &constructBitmap<&GBitmap::readDBM>);
}
