// gPalette.cpp -- palette storage and its stored form.
#include "dgl/gPalette.h"

#include "core/stream.h"
#include "dgl/bitmapStreamIO.h"

// Converts a palette to and from its stored bytes through a local buffer of four bytes per colour,
// where reading changes the members only after all three stream reads have succeeded.
GPalette::GPalette()
   : mPaletteType(0)
{
   for (ColorI& color : mColors)
      color.set(0, 0, 0, 255);
}

bool GPalette::read(Stream& stream)
{
   U32 unused = 0;
   U32 type = 0;
   U8 bytes[NumColors * 4];
   if (!stream.readU32(&unused) || !stream.readU32(&type) || !bitmapStreamReadExact(stream, bytes, sizeof(bytes)))
      return false;
   mPaletteType = type;
   for (U32 i = 0; i < NumColors; i++)
      mColors[i].set(bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]);
   return true;
}

bool GPalette::write(Stream& stream) const
{
   U8 bytes[NumColors * 4];
   for (U32 i = 0; i < NumColors; i++)
   {
      bytes[i * 4] = mColors[i].red;
      bytes[i * 4 + 1] = mColors[i].green;
      bytes[i * 4 + 2] = mColors[i].blue;
      bytes[i * 4 + 3] = mColors[i].alpha;
   }
   // A failed write stops the chain, so false can mean that part of the palette is already in the
   // stream.
   return stream.writeU32(0) && stream.writeU32(mPaletteType) && stream.write(sizeof(bytes), bytes);
}
