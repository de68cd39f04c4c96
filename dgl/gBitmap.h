// gBitmap.h -- the engine's in-memory image: one pixel format, a size, a chain of mip levels, a palette.
#pragma once

#include "core/resourceManager.h"
#include "math/color.h"
#include "math/point.h"
#include "math/rect.h"
#include "platform/types.h"

class GPalette;
class Stream;

/// A bitmap: pixels of one format, level 0 first and its mip levels after it
/// in one block of memory.  Loaded bitmaps are resources (".jpg", ".png",
/// ".gif", ".bmp", ".bm8", ".dbm"); the texture manager uploads them, the
/// font cache packs glyphs into them, screenshots and converters write them.
///
/// Invariants:
///  - Level n is max(1, width >> n) x max(1, height >> n) pixels; a stored
///    side of 0 counts as 1 everywhere (it reads back as 1).
///  - Levels follow one another with no gap: offset(0) = 0 and offset(n + 1) =
///    offset(n) + size(n); offsets of levels that do not exist are 0xFFFFFFFF.
///  - bytesPerPixel follows from the format; the palette exists only for
///    Palettized bitmaps that were given one (the bitmap owns it).
///
/// A new bitmap is empty: format RGB, no pixels, no levels.
///
/// Readers never trust a size, count or index from a file: each is checked
/// against the data (and against the reader byte limit) before anything is
/// allocated or indexed.  Every failure prints a console error naming the
/// reader and returns false; nothing ends the program.
class GBitmap : public ResourceInstance
{
public:
   /// Pixel formats.  The numbers are stored in ".dbm" files.
   ///
   ///   | value | name       | bytes | layout                                          |
   ///   |-------|------------|-------|-------------------------------------------------|
   ///   | 0     | Palettized | 1     | index into the palette                          |
   ///   | 1     | Intensity  | 1     | one value                                       |
   ///   | 2     | RGB        | 3     | R, G, B                                         |
   ///   | 3     | RGBA       | 4     | R, G, B, A                                      |
   ///   | 4     | Alpha      | 1     | one value                                       |
   ///   | 5     | RGB16      | 2     | 16-bit, uploaded as 5-5-5-1; no filter, no reads |
   ///   | 6     | RGB5551    | 2     | red bits 11-15, green 6-10, blue 1-5, alpha 0   |
   ///   | 7     | Luminance  | 1     | one value                                       |
   enum BitmapFormat : S32
   {
      Palettized = 0,
      Intensity  = 1,
      RGB        = 2,
      RGBA       = 3,
      Alpha      = 4,
      RGB16      = 5,
      RGB5551    = 6,
      Luminance  = 7,
   };
   static constexpr S32 NumFormats = 8;

   /// Levels the chain can hold: sides up to 32768 pixels get a complete chain.
   static constexpr U32 MaxMipLevels = 16;
   /// Level offsets stored in ".bm8" and ".dbm" files (sides up to 2048).
   static constexpr U32 FileMipLevels = 12;

   GBitmap();
   /// Allocates at once (allocateBitmap).
   GBitmap(U32 width, U32 height, bool mips = false, BitmapFormat format = RGB);
   ~GBitmap() override;
   GBitmap(const GBitmap&) = delete;
   GBitmap& operator=(const GBitmap&) = delete;

   static U32 bytesPerPixelOf(BitmapFormat format);
   static bool isValidFormat(S32 format) { return format >= 0 && format < NumFormats; }

   // ---- Memory ---------------------------------------------------------------

   /// Sets format and size; with mips adds levels, halving each side (not
   /// below 1) until both are 1.  The new block is filled with 0xFF bytes and
   /// the old pixel bytes are copied into it (as many as fit) before the old
   /// block is freed; a palette is kept.  False (bitmap unchanged) when the
   /// block would pass the reader byte limit or cannot be allocated.
   bool allocateBitmap(U32 width, U32 height, bool mips = false, BitmapFormat format = RGB);
   /// Frees pixels and palette; size 0, no levels.  The format is kept.
   void deleteImage();

   BitmapFormat getFormat() const { return mFormat; }
   /// Level sides; 0 counts as 1.
   U32 getWidth(U32 level = 0) const;
   U32 getHeight(U32 level = 0) const;
   U32 getBytesPerPixel() const { return mBytesPerPixel; }
   U32 getNumMipLevels() const { return mNumMipLevels; }
   /// Bytes of all levels.
   U32 getByteSize() const { return mByteSize; }
   /// Bytes of one level; 0 for a level that does not exist.
   U32 getSurfaceSize(U32 level) const;
   U32 getMipLevelOffset(U32 level) const { return level < MaxMipLevels ? mMipLevelOffsets[level] : 0xFFFFFFFF; }

   /// First byte of a level; null for a level that does not exist.
   U8* getBits(U32 level = 0);
   const U8* getBits(U32 level = 0) const;
   /// offset(level) + (x + y * width(level)) * bytesPerPixel; the caller keeps
   /// x and y inside the level.
   U8* getAddress(S32 x, S32 y, U32 level = 0);
   const U8* getAddress(S32 x, S32 y, U32 level = 0) const;

   /// The palette (null when none).  setPalette takes ownership and frees the
   /// old one.
   GPalette* getPalette() const { return mPalette; }
   void setPalette(GPalette* palette);

   // ---- Pixels ---------------------------------------------------------------

   /// The colour of a level-0 pixel.  False, output untouched, outside the
   /// bitmap, for Palettized without a palette, for RGB16 and for an empty
   /// bitmap.  Intensity, Alpha and Luminance give the value in all four
   /// channels; RGB gives alpha 255; RGB5551 gives the 5-bit values unscaled
   /// (0..31) and alpha 255 or 0 by the alpha bit.
   bool getColor(U32 x, U32 y, ColorI& color) const;

   /// Copies a level-0 rectangle of source to destination (row by row).
   /// Nothing happens when the formats differ, when the rectangle does not lie
   /// inside the source or does not fit at the destination, or when it is empty.
   void copyRect(const GBitmap* source, const RectI& sourceRect, const Point2I& destination);

   /// Builds every level from level 0 (reallocating with mips when there is
   /// only one level).  RGB and RGBA average 2x2 blocks (rounded; 2 pixels
   /// when the level is 1 wide or high), RGB5551 averages the 5-bit channels
   /// (truncated) with alpha 0, Palettized levels become zero bytes, and the
   /// other formats keep the 0xFF fill.  With clearBorders every level from 1
   /// on gets a zero border one pixel wide (all zero below 3 pixels a side).
   void buildMipLevels(bool clearBorders = false);

   /// A new RGBA bitmap (no mips) whose colour comes from rgb (RGB) and whose
   /// alpha comes from alpha (1 byte per pixel) -- the ".alpha.jpg" companion of
   /// a JPEG.  Null unless both have level 0 of the same size.
   static GBitmap* combineWithAlpha(const GBitmap* rgb, const GBitmap* alpha);

   // ---- File formats (gBitmap readers and writers, one file each) ------------

   bool readBmp8(Stream& stream);
   bool readDBM(Stream& stream);
   bool readBMP(Stream& stream);
   bool readGIF(Stream& stream);
   /// Grayscale JPEGs become Alpha, RGB ones RGB; other colour spaces fail.
   bool readJPEG(Stream& stream);
   /// Plain or scrambled PNG (see the scramble key); at most MaxPngReadRows rows.
   bool readPNG(Stream& stream);

   /// RGB and Alpha only, fewer than MaxJpegWriteRows + 1 rows, at the JPEG
   /// quality setting.
   bool writeJPEG(Stream& stream) const;
   /// Scrambled PNG of level 0 (RGB, RGBA or Alpha).  Without compressHard:
   /// level 6, default strategy, all filters.  With it: the smallest of every
   /// level 0-9, strategy 0-1 and filter set, the first found on a tie.
   bool writePNG(Stream& stream, bool compressHard = false) const;
   /// Scrambled PNG with the given zlib level (0-9), zlib strategy and libpng
   /// filter set; RGB, RGBA and Alpha only, fewer than MaxPngWriteRows rows.
   bool writePNGWithOptions(Stream& stream, U32 zlibLevel, U32 zlibStrategy, U32 filterSet) const;
   /// An ordinary PNG any image viewer opens (level 6, all filters), for
   /// pictures made for people such as screenshots; the reader takes both.
   bool writePlainPNG(Stream& stream) const;

   static constexpr U32 MaxPngReadRows = 2048;
   static constexpr U32 MaxPngWriteRows = 4096;   ///< exclusive
   static constexpr U32 MaxJpegWriteRows = 4095;  ///< inclusive

   // ---- Settings -----------------------------------------------------------

   /// JPEG quality of writeJPEG, 90 at start.
   static U32 getJpegQuality();
   static void setJpegQuality(U32 quality);

   /// The one-byte key XORed with every byte of the PNG files the engine
   /// writes; the reader tries it when a file is not a plain PNG.
   static constexpr U8 DefaultPngScrambleKey = 0x9E;
   static U8 getPngScrambleKey();
   static void setPngScrambleKey(U8 key);

   /// The largest pixel block allocateBitmap makes (all levels), 256 MB by
   /// default: a file header cannot make the engine allocate more.
   static constexpr U32 DefaultMaxPixelBytes = 256u * 1024 * 1024;
   static U32 getMaxPixelBytes();
   static void setMaxPixelBytes(U32 bytes);

   // ---- Finding and loading ----------------------------------------------------

   /// The resource entry of name as given, else of name + ".jpg", ".png",
   /// ".gif", ".bmp", in that order; null when none exists.
   static ResourceObject* findBitmapFile(const char* name);
   /// A fresh bitmap (owned by the caller) from findBitmapFile's entry; when
   /// none, the path one folder up ("a/b/c/x" -> "a/b/x") is tried, until no
   /// folder is left.  Null when nothing loads.
   static GBitmap* load(const char* path);

private:
   bool writePNGFile(Stream& stream, U32 zlibLevel, U32 zlibStrategy, U32 filterSet, bool plain) const;
   /// A level's side: side >> level, at least 1.
   static U32 levelSide(U32 side, U32 level)
   {
      const U32 s = level < 32 ? side >> level : 0;
      return s ? s : 1;
   }
   /// Lays out the chain for the current format and sizes; returns the bytes
   /// of all levels, or 0 when they pass the limit.
   U64 layoutLevels(U32 width, U32 height, bool mips, U32 bytesPerPixel, U32 offsets[MaxMipLevels],
                    U32& levelCount) const;
   /// Frees the old pixels and takes bits (owned from now on) with its
   /// layout; the palette stays.
   void installPixels(U8* bits, U32 byteSize, BitmapFormat format, U32 width, U32 height, U32 levelCount,
                      const U32* offsets);
   /// Takes a pixel block read from an engine file (".bm8", ".dbm") when its
   /// level table fits it: 1..FileMipLevels levels, each level's bytes inside
   /// the block.  On success the bitmap owns bits; on failure the caller still
   /// does and the bitmap is unchanged.
   bool adoptFileLevels(U8* bits, U32 byteSize, BitmapFormat format, U32 width, U32 height, U32 levelCount,
                        const U32* offsets);
   /// Reads byteSize pixel bytes into a new block after checking the size
   /// against the stream and the byte limit; null (with a console error
   /// naming reader) when it cannot.  The caller frees with Platform::free.
   static U8* readPixelBlock(Stream& stream, U32 byteSize, const char* reader);

   BitmapFormat mFormat;
   U8*       mBits;                              ///< owned, all levels
   U32       mByteSize;
   U32       mWidth;
   U32       mHeight;
   U32       mBytesPerPixel;
   U32       mNumMipLevels;
   U32       mMipLevelOffsets[MaxMipLevels];
   GPalette* mPalette;                           ///< owned; Palettized only
};

/// Packs count 3-byte RGB pixels in place into 16-bit 5551 values (the top 5
/// bits of each channel, alpha bit set).  The first 2 x count bytes hold the result.
void bitmapConvertRGBTo5551(U8* pixels, U32 count);
