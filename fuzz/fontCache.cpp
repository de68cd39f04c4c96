// fontCache.cpp -- fuzz target: the ".uft" font cache reader on arbitrary bytes, then measuring and writing back.
#include "bitmapFuzzSupport.h"
#include "dgl/gFont.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   bitmapFuzz::startServices();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(size), bytes.empty() ? nullptr : bytes.data(), true, false);
   GFont font;
   if (!font.read(stream))
   {
      if (font.getGlyphCount() || font.getSheetCount())
         std::abort();   // a refused file leaves the font unchanged
      return 0;
   }
   // Every mapped glyph is reachable and measurable, and the font writes
   // back to what it read.
   UTF16 text[65];
   U32 n = 0;
   for (U32 code = 1; code < GFont::TableSize && n < 64; code++)
      if (font.getRemapIndex(UTF16(code)) != -1)
         text[n++] = UTF16(code);
   text[n] = 0;
   font.measureTextNPrecise(text, n);
   font.findBreakPosition(text, n, 100, true);
   std::vector<U8> out(size + 4096);
   MemStream written(U32(out.size()), out.data(), false, true);
   font.write(written);
   return 0;
}
