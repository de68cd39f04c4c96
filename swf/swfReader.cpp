// swfReader.cpp -- the bounded byte and bit reader.
#include "swf/swfReader.h"

#include <cstring>

namespace swf
{
   // Turns movie bytes into numbers, texts and small records, all from one shared position. The
   // wider byte reads are built on u8, so its end check covers them too. Bit reads load one byte
   // at a time into mBitByte and use it from the high bit down, and align drops what is left of
   // it. Once set, the overrun flag stays set, so one check can cover a whole run of reads.
   uint8_t Reader::u8()
   {
      align();
      if (mPos >= mSize)
      {
         mOverrun = true;
         return 0;
      }
      return mData[mPos++];
   }

   uint16_t Reader::u16()
   {
      // Read in its own statement because C++ does not fix which side of | is evaluated first.
      // Bytes 34 12 give 0x1234.
      const uint16_t lo = u8();
      return uint16_t(lo | (u8() << 8));
   }

   uint32_t Reader::u32()
   {
      const uint32_t lo = u16();
      return lo | (uint32_t(u16()) << 16);
   }

   float Reader::f32()
   {
      const uint32_t bits = u32();
      float f;
      std::memcpy(&f, &bits, 4);
      return f;
   }

   double Reader::f64()
   {
      // Action records keep the two 32-bit halves high word first.
      const uint64_t hi = u32();
      const uint64_t lo = u32();
      const uint64_t bits = (hi << 32) | lo;
      double d;
      std::memcpy(&d, &bits, 8);
      return d;
   }

   std::string Reader::string()
   {
      align();
      std::string out;
      while (mPos < mSize)
      {
         const char c = char(mData[mPos++]);
         if (c == 0)
            return out;
         out.push_back(c);
      }
      mOverrun = true;
      return out;
   }

   void Reader::skip(size_t n)
   {
      align();
      if (n > remaining())
      {
         mOverrun = true;
         mPos = mSize;
         return;
      }
      mPos += n;
   }

   // Carries on in mid-byte: ubits(5) on 0x68 gives 13 (01101) and leaves three bits for the next
   // call. Running out midway discards the bits gathered and gives 0.
   uint32_t Reader::ubits(int n)
   {
      uint32_t value = 0;
      for (int i = 0; i < n; ++i)
      {
         if (mBitCount == 0)
         {
            if (mPos >= mSize)
            {
               mOverrun = true;
               return 0;
            }
            mBitByte = mData[mPos++];
            mBitCount = 8;
         }
         --mBitCount;
         value = (value << 1) | ((mBitByte >> mBitCount) & 1u);
      }
      return value;
   }

   int32_t Reader::sbits(int n)
   {
      if (n <= 0)
         return 0;
      uint32_t v = ubits(n);
      // Extends the sign: the 5-bit value 11110 is 30, its top bit is set, and filling the bits
      // above gives -2. A shift by 32 would be undefined, hence the n < 32 test.
      if (n < 32 && (v & (1u << (n - 1))))
         v |= ~0u << n;
      return int32_t(v);
   }

   Rect Reader::rect()
   {
      align();
      const int bits = int(ubits(5));
      Rect r;
      r.x0 = float(sbits(bits));
      r.x1 = float(sbits(bits));
      r.y0 = float(sbits(bits));
      r.y1 = float(sbits(bits));
      align();
      return r;
   }

   Matrix Reader::matrix()
   {
      align();
      Matrix m;
      if (flag())
      {
         // The pair is 16.16 fixed point, so a raw 98304 is 1.5. An absent pair keeps Matrix's
         // defaults.
         const int bits = int(ubits(5));
         m.m00 = sbits(bits) / 65536.0f;
         m.m11 = sbits(bits) / 65536.0f;
      }
      if (flag())
      {
         const int bits = int(ubits(5));
         m.m10 = sbits(bits) / 65536.0f;
         m.m01 = sbits(bits) / 65536.0f;
      }
      const int bits = int(ubits(5));
      m.m02 = float(sbits(bits));
      m.m12 = float(sbits(bits));
      align();
      return m;
   }

   ColorTransform Reader::colorTransform(bool withAlpha)
   {
      align();
      ColorTransform cx;
      const bool hasAdd = flag();
      const bool hasMult = flag();
      const int bits = int(ubits(4));
      const int channels = withAlpha ? 4 : 3;
      // Multipliers are stored before the added terms although their flag comes second. A raw 128
      // is a factor of 0.5.
      if (hasMult)
         for (int c = 0; c < channels; ++c)
            cx.m[c * 2] = sbits(bits) / 256.0f;
      if (hasAdd)
         for (int c = 0; c < channels; ++c)
            cx.m[c * 2 + 1] = float(sbits(bits));
      align();
      return cx;
   }

   Rgba Reader::rgb()
   {
      Rgba c;
      c.r = u8();
      c.g = u8();
      c.b = u8();
      return c;
   }

   Rgba Reader::rgba()
   {
      Rgba c = rgb();
      c.a = u8();
      return c;
   }
}
