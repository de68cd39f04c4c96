// swfTypes.h -- the value types of the SWF player kit: matrices, colour transforms, colours, rectangles, images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace swf
{
   /// An 8-bit RGBA colour.
   struct Rgba
   {
      uint8_t r = 255, g = 255, b = 255, a = 255;
   };

   /// A rectangle in twips (x0 <= x1 and y0 <= y1 when read from a movie).
   struct Rect
   {
      float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
   };

   /// A 2 x 3 affine matrix:  x' = m00 x + m01 y + m02,  y' = m10 x + m11 y + m12.
   struct Matrix
   {
      float m00 = 1, m01 = 0, m02 = 0;
      float m10 = 0, m11 = 1, m12 = 0;

      /// this * other: other is applied first.
      Matrix concat(const Matrix& other) const;
      /// The inverse; the identity for a singular matrix.
      Matrix inverse() const;
      void apply(float x, float y, float& outX, float& outY) const;
   };

   /// A colour transform: c' = c * mult + add per channel (add in 0..255 units).
   /// Stored in the order red mult, red add, green mult, green add, ...
   struct ColorTransform
   {
      float m[8] = {1, 0, 1, 0, 1, 0, 1, 0};

      /// this * other: other is applied first.
      ColorTransform concat(const ColorTransform& other) const;
      Rgba apply(const Rgba& c) const;
   };

   /// A decoded image: rows top first, `pitch` bytes apart; 3 (RGB) or 4 (RGBA) bytes a pixel.
   struct Image
   {
      int width = 0;
      int height = 0;
      int bytesPerPixel = 3;
      int pitch = 0;
      std::vector<uint8_t> pixels;

      void allocate(int w, int h, int bpp)
      {
         width = w, height = h, bytesPerPixel = bpp, pitch = w * bpp;
         pixels.assign(size_t(pitch) * size_t(h), 0);
      }
      uint8_t* row(int y) { return pixels.data() + size_t(y) * size_t(pitch); }
      const uint8_t* row(int y) const { return pixels.data() + size_t(y) * size_t(pitch); }
   };

   /// The largest side of an image the kit decodes; bigger ones are refused.
   constexpr int MaxImageSide = 8192;
   /// The most pixels of an image the kit decodes.
   constexpr size_t MaxImagePixels = 16u * 1024u * 1024u;
}
