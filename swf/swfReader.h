// swfReader.h -- a bounded little-endian byte and bit reader over movie data.
#pragma once

#include "swf/swfTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace swf
{
   /// Reads [data, data + size).  A read past the end gives 0 (or an empty
   /// text) and sets the overrun flag, so a truncated record never reads
   /// outside its tag: callers check `overrun()` once after a record.
   /// Byte reads first drop any partly read bit byte (SWF aligns them).
   class Reader
   {
   public:
      Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

      uint8_t u8();
      uint16_t u16();
      uint32_t u32();
      int16_t s16() { return int16_t(u16()); }
      float f32();
      double f64();
      /// A fixed 8.8 number.
      float fixed8() { return s16() / 256.0f; }
      /// A NUL-terminated text (the NUL is consumed; a missing one is an overrun).
      std::string string();
      /// Advances n bytes (clamped at the end, which then counts as overrun).
      void skip(size_t n);

      uint32_t ubits(int n);
      int32_t sbits(int n);
      bool flag() { return ubits(1) != 0; }
      void align() { mBitCount = 0; }

      Rect rect();
      Matrix matrix();
      /// A CXFORM (withAlpha false) or CXFORMWITHALPHA record.
      ColorTransform colorTransform(bool withAlpha);
      Rgba rgb();
      Rgba rgba();

      size_t position() const { return mPos; }
      size_t size() const { return mSize; }
      size_t remaining() const { return mPos < mSize ? mSize - mPos : 0; }
      const uint8_t* current() const { return mData + mPos; }
      bool overrun() const { return mOverrun; }

   private:
      const uint8_t* mData;
      size_t mSize;
      size_t mPos = 0;
      uint8_t mBitByte = 0;
      int mBitCount = 0;   ///< bits of mBitByte not read yet
      bool mOverrun = false;
   };
}
