// gPalette.h -- the 256-colour palette of paletted bitmaps.
#pragma once

#include "math/color.h"
#include "platform/types.h"

class Stream;

/// 256 RGBA colours and a type word.  Owned by the GBitmap that uses it.
///
/// Stored layout (inside ".bm8" and ".dbm" files):
///
///   | field  | type           | meaning                                     |
///   |--------|----------------|---------------------------------------------|
///   | unused | U32            | written as 0, ignored when read             |
///   | type   | U32            | non-zero: the colours carry alpha (RGBA)    |
///   | colors | 256 x 4 bytes  | R, G, B, A                                  |
class GPalette
{
public:
   static constexpr U32 NumColors = 256;

   /// All colours opaque black, type 0 (RGB).
   GPalette();

   /// Non-zero: uploaded as RGBA; zero: as RGB.
   U32 getPaletteType() const { return mPaletteType; }
   void setPaletteType(U32 type) { mPaletteType = type; }

   const ColorI* getColors() const { return mColors; }
   ColorI* getColors() { return mColors; }
   /// index is a byte, so every index is valid.
   const ColorI& getColor(U8 index) const { return mColors[index]; }
   ColorI& getColor(U8 index) { return mColors[index]; }

   /// True when all 1032 bytes were read; the palette is unchanged otherwise.
   bool read(Stream& stream);
   bool write(Stream& stream) const;

private:
   U32    mPaletteType;
   ColorI mColors[NumColors];
};
