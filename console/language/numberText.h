// numberText.h -- the texts of numbers: "%d" and "%g" written, and the numbers such texts read back as.
#pragma once

#include "platform/platformTruncate.h"
#include "platform/types.h"

#include <cstdint>
#include <cstring>

/// "%d" of value into buffer (cut to size - 1 characters, nothing written
/// when size is 0); returns the length written.
dsize_t scriptFormatInt(char* buffer, dsize_t size, S64 value);
/// The engine's one "%g": exactly what printf("%g", value) writes (six
/// significant digits rounded to nearest, ties to even, trailing zeros
/// dropped; "inf", "-inf", "nan", "-nan", "-0"), with no call to the C
/// library.  Cut to size - 1 characters like scriptFormatInt (at most 13
/// are ever written); returns the length written.
dsize_t scriptFormatFloat(char* buffer, dsize_t size, F64 value);
/// The "%g" texts of count values joined by single spaces ("%g %g %g"),
/// cut to size - 1 characters; returns the length written.
dsize_t scriptFormatFloats(char* buffer, dsize_t size, const F64* values, U32 count);
/// Exactly what printf("%f", value) writes (six decimals, rounded to
/// nearest, ties to even), cut to size - 1 characters; returns the length
/// written.  Magnitudes below 4e9 are written here, others by the library.
dsize_t scriptFormatFixed(char* buffer, dsize_t size, F64 value);
/// The int and float that reading scriptFormatFloat's text of value gives
/// (Platform::atoiAndAtof), worked out from its digits without writing or
/// reading the text; false when only reading the text tells (zero, -0,
/// non-finite values, magnitudes past 1e-15 .. 1e20, halfway digits).
bool scriptFloatTextNumbers(F64 value, S32& intValue, F32& floatValue);
/// scriptFloatTextNumbers of a value that does not print as a whole number
/// (scriptPrintsAsWhole false).  Both numbers are left untouched when it
/// returns false.
bool scriptFractionTextNumbers(F64 value, S32& intValue, F32& floatValue);
/// Platform::atof of scriptFormatFloat's text of value: the float an engine
/// function reading its argument as a float gets from a number passed to it.
F32 scriptFloatArgument(F64 value);
/// What reading scriptFormatFloat's text of value gives (Platform::atod, to
/// the last bit), worked out without the text; false leaves it to reading.
bool scriptFloatTextValue(F64 value, F64& read);
namespace scriptNumberTextDetail
{
/// scriptPrintsAsWhole in value's own width (Bits: an unsigned int as wide).
template <typename Float, typename Bits>
inline bool printsAsWhole(Float value, S32& whole)
{
   // Out of the int range (or NaN) the truncation is INT_MIN, which is out
   // of the whole range; -0 comes back as 0, whose bits differ.
   const S32 truncatedValue = Platform::truncateS32OrLowest(value);
   const Float back = Float(truncatedValue);
   Bits valueBits, backBits;
   std::memcpy(&valueBits, &value, sizeof(value));
   std::memcpy(&backBits, &back, sizeof(back));
   whole = truncatedValue;
   return valueBits == backBits && U32(truncatedValue) + 999999u <= 1999998u;
}
}
/// True when "%g" of value prints exactly what "%d" of whole does: a whole
/// number of magnitude below 1e6 (and not -0).
inline bool scriptPrintsAsWhole(F64 value, S32& whole)
{
   return scriptNumberTextDetail::printsAsWhole<F64, std::uint64_t>(value, whole);
}
/// scriptPrintsAsWhole of a float's value, worked out in its own width.
inline bool scriptPrintsAsWhole(F32 value, S32& whole)
{
   return scriptNumberTextDetail::printsAsWhole<F32, std::uint32_t>(value, whole);
}
/// True when value is a fraction of one to eight binary places (halves,
/// quarters, sixteenths: what games step positions by) with at most six
/// significant decimal digits: "%g" prints it in full, so its text reads
/// back as value itself (scriptFloatTextValue gives value).  Zero, whole,
/// non-finite and subnormal values are not such fractions.
inline bool scriptFractionReadsAsItself(F64 value)
{
   // 10^6 / 5^places rounded up: n / 2^places (n odd) has places decimal
   // places, n * 5^places its digits, below 10^6 when n is below this.
   static constexpr U32 kNumeratorLimits[9] = { 0, 200000, 40000, 8000, 1600, 320, 64, 13, 3 };
   std::uint64_t bits;
   std::memcpy(&bits, &value, sizeof(bits));
   // Every such numerator is below 2^18: the mantissa's low 35 bits are
   // clear (most other values, floats widened included, fail here).
   if (bits & ((1ull << 35) - 1))
      return false;
   const std::uint64_t mantissa = (bits & 0xFFFFFFFFFFFFFull) | (1ull << 52);
   const S32 trailing = __builtin_ctzll(mantissa);
   // value = (mantissa >> trailing) / 2^places.
   const S32 places = 1075 - S32((bits >> 52) & 0x7FF) - trailing;
   return U32(places - 1) < 8u && (mantissa >> trailing) < kNumeratorLimits[places];
}
/// True when text is a count as "%d" writes it (one to nine digits, no
/// sign, no leading zero), the way an array element's index is written;
/// value is its number.
inline bool scriptCountText(const char* text, S64& value)
{
   if (text[0] < '0' || text[0] > '9' || (text[0] == '0' && text[1]))
      return false;
   // (Unsigned: a long run of digits, no count, wraps harmlessly.)
   U64 read = 0;
   U32 n = 0;
   for (; text[n] >= '0' && text[n] <= '9'; n++)
      read = read * 10 + U64(text[n] - '0');
   if (text[n] || n > 9)
      return false;
   value = S64(read);
   return true;
}
/// True when text is exactly what "%d" prints for some S32 (no sign but a
/// leading "-", no leading zero, no "-0"): such a text and its number stand
/// for each other (they read, print and convert alike).
inline bool scriptReadsAsWhole(const char* text, S32& whole)
{
   const char* p = text;
   bool negative = *p == '-';
   if (negative)
      p++;
   if (*p < '0' || *p > '9' || (*p == '0' && (p[1] || negative)))
      return false;
   S64 magnitude = 0;
   for (; *p; p++)
   {
      if (*p < '0' || *p > '9' || p - text > 11)
         return false;
      magnitude = magnitude * 10 + (*p - '0');
   }
   S64 signedValue = negative ? -magnitude : magnitude;
   if (signedValue < S64(INT32_MIN) || signedValue > S64(INT32_MAX))
      return false;
   whole = S32(signedValue);
   return true;
}
