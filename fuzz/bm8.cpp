// bm8.cpp -- fuzz target: the reader of the engine's paletted .bm8 bitmaps on arbitrary bytes.
#include "bitmapFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   return bitmapFuzz::readImage(data, size, &GBitmap::readBmp8);
}
