// jpeg.cpp -- fuzz target: the JPEG reader on arbitrary bytes.
#include "bitmapFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   return bitmapFuzz::readImage(data, size, &GBitmap::readJPEG);
}
