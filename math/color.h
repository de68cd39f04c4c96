// color.h -- 8-bit and float RGBA colours.
#pragma once

#include "math/mathFn.h"

class ColorF;

class ColorI
{
public:
   U8 red = 0;
   U8 green = 0;
   U8 blue = 0;
   U8 alpha = 255;

   constexpr ColorI() = default;
   constexpr ColorI(U8 r, U8 g, U8 b, U8 a = 255) : red(r), green(g), blue(b), alpha(a) {}

   void set(U8 r, U8 g, U8 b, U8 a = 255) { red = r; green = g; blue = b; alpha = a; }
   /// Each channel divided by 255.
   ColorF toColorF() const;

   bool operator==(const ColorI& c) const
   {
      return red == c.red && green == c.green && blue == c.blue && alpha == c.alpha;
   }
   bool operator!=(const ColorI& c) const { return !(*this == c); }
};

/// Channels are nominally 0..1 but may leave that range in arithmetic;
/// clamp() before converting values that came from outside.
class ColorF
{
public:
   F32 red = 0.0f;
   F32 green = 0.0f;
   F32 blue = 0.0f;
   F32 alpha = 1.0f;

   constexpr ColorF() = default;
   constexpr ColorF(F32 r, F32 g, F32 b, F32 a = 1.0f) : red(r), green(g), blue(b), alpha(a) {}

   void set(F32 r, F32 g, F32 b, F32 a = 1.0f) { red = r; green = g; blue = b; alpha = a; }
   /// Each channel clamped to 0..1.
   void clamp()
   {
      red = mathClampF(red, 0.0f, 1.0f);
      green = mathClampF(green, 0.0f, 1.0f);
      blue = mathClampF(blue, 0.0f, 1.0f);
      alpha = mathClampF(alpha, 0.0f, 1.0f);
   }
   /// Each channel x 255 + 0.5, truncated; the channel is clamped to 0..1
   /// first so that out-of-range values cannot wrap the byte.
   ColorI toColorI() const;

   bool operator==(const ColorF& c) const
   {
      return red == c.red && green == c.green && blue == c.blue && alpha == c.alpha;
   }
   bool operator!=(const ColorF& c) const { return !(*this == c); }
   ColorF operator+(const ColorF& c) const { return ColorF(red + c.red, green + c.green, blue + c.blue, alpha + c.alpha); }
   ColorF operator-(const ColorF& c) const { return ColorF(red - c.red, green - c.green, blue - c.blue, alpha - c.alpha); }
   ColorF operator*(F32 s) const { return ColorF(red * s, green * s, blue * s, alpha * s); }
};

static_assert(sizeof(ColorI) == 4 && sizeof(ColorF) == 16, "colours are four plain channels");

inline ColorF ColorI::toColorF() const
{
   return ColorF(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
}

inline ColorI ColorF::toColorI() const
{
   auto channel = [](F32 v) { return U8(mathClampF(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
   return ColorI(channel(red), channel(green), channel(blue), channel(alpha));
}
