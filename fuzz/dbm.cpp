// dbm.cpp -- fuzz target: the reader of the engine's .dbm bitmaps on arbitrary bytes.
#include "bitmapFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   return bitmapFuzz::readImage(data, size, &GBitmap::readDBM);
}
