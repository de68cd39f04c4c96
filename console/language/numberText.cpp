// numberText.cpp -- "%d" and "%g" texts of numbers, and the numbers those texts read back as, without the C library.
#include "console/language/numberText.h"

#include "platform/platformString.h"

#include <cmath>
#include <cstring>
dsize_t scriptFormatInt(char* buffer, dsize_t size, S64 value)
{
   // Digits are written backwards, two at a time (this runs for every
   // number an expression turns into text).
   static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";
   char tmp[24];
   char* end = tmp + sizeof(tmp);
   char* p = end;
   U64 mag = value < 0 ? U64(0) - U64(value) : U64(value);
   // Script numbers nearly always fit 32 bits, whose division is cheaper.
   for (U32 small = U32(mag); mag < 0x100000000ull && small >= 100; mag = small)
   {
      U32 two = small % 100;
      small /= 100;
      p -= 2;
      p[0] = pairs[two * 2];
      p[1] = pairs[two * 2 + 1];
   }
   while (mag >= 100)
   {
      U32 two = U32(mag % 100);
      mag /= 100;
      p -= 2;
      p[0] = pairs[two * 2];
      p[1] = pairs[two * 2 + 1];
   }
   if (mag >= 10)
   {
      p -= 2;
      p[0] = pairs[mag * 2];
      p[1] = pairs[mag * 2 + 1];
   }
   else
      *--p = char('0' + mag);
   if (value < 0)
      *--p = '-';
   if (!size)
      return 0;
   dsize_t n = dsize_t(end - p);
   if (n > size - 1)
      n = size - 1;
   std::memcpy(buffer, p, n);
   buffer[n] = 0;
   return n;
}

namespace
{
   // Decimal powers as doubles: 10^0 .. 10^22 are exact; a negative power is
   // the correctly rounded 1 / 10^k (one rounding of exact operands).
   constexpr F64 kExactPowers[] = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
   constexpr F64 decimalPower(S32 power)
   {
      return power >= 0 ? kExactPowers[power] : 1.0 / kExactPowers[-power];
   }

   // The binary exponents whose numbers take the digit fast path: magnitudes
   // from 2^-50 (about 8.9e-16) below 2^67 (about 1.5e20), decimal exponents
   // -16 .. 20.
   constexpr S32 kLowestBinary = -50;
   constexpr S32 kBinaryCount = 117;

   // A binade [2^e, 2^(e+1)) spans at most two decimal exponents: the floor
   // of e * log10(2) ("low"), and one more from 10^(low + 1) up.  For each,
   // the power that scales a number to six digits before the point
   // (10^(5 - exponent)) and the one that takes those digits back
   // (10^(exponent - 5)).
   struct Binade
   {
      F64 nextPower;   // 10^(low + 1)
      F64 toSixDigits[2];
      F64 fromSixDigits[2];
      S32 lowExponent;
   };
   struct BinadeTable
   {
      Binade binades[kBinaryCount];
   };
   constexpr BinadeTable makeBinadeTable()
   {
      BinadeTable t{};
      for (S32 i = 0; i < kBinaryCount; i++)
      {
         // floor(e * log10(2)), exact over this range.
         S32 low = ((kLowestBinary + i) * 78913) >> 18;
         t.binades[i] = { decimalPower(low + 1),
                          { decimalPower(5 - low), decimalPower(4 - low) },
                          { decimalPower(low - 5), decimalPower(low - 4) },
                          low };
      }
      return t;
   }
   constexpr BinadeTable kBinades = makeBinadeTable();

   // The six significant digits "%g" prints for magnitude (round to
   // nearest), as a whole number from 10^5 to 10^6 (10^6 when they round up
   // to the next power: "1" then five zeros at exponent + 1), the power of
   // ten of the first digit, and the power that takes the digits back to
   // the magnitude (10^(exponent - 5)).  Scaling by a power of ten (exact,
   // or a correctly rounded reciprocal) leaves the scaled value within 3e-10
   // of the true one, so its nearest whole number is the library's digits
   // unless it lies within 1e-7 of a halfway point (but an exact one): false then, and for
   // magnitudes off the table (zero, subnormal, non-finite, too small or
   // too large), which are left to the library.  The comparison with the
   // binade's next power picks the scaling by index, with no branch.
   inline bool sixDigitRound(F64 magnitude, F64& rounded, S32& exponent, F64& fromSixDigits)
   {
      U64 bits;
      std::memcpy(&bits, &magnitude, sizeof(bits));
      U32 binade = U32(bits >> 52) - U32(1023 + kLowestBinary);
      if (binade >= U32(kBinaryCount))
         return false;
      const Binade& b = kBinades.binades[binade];
      const bool upper = magnitude >= b.nextPower;
      exponent = b.lowExponent + (upper ? 1 : 0);
      const F64 scaled = magnitude * b.toSixDigits[upper];
      fromSixDigits = b.fromSixDigits[upper];
      // Adding and taking away 2^52 rounds a value below 2^51 to the nearest
      // whole number (ties are rejected just below).
      constexpr F64 kRounder = 4503599627370496.0;
      rounded = (scaled + kRounder) - kRounder;
      F64 off = std::fabs(scaled - rounded);
      if (off < 0.5 - 1e-7)
         return true;
      // A halfway point the product holds exactly (a fraction of a few
      // binary places, as 12.34375 is: game coordinates in sixteenths and
      // the like) is a true tie: the library rounds it to even, as the
      // rounding above did.  Exact only with a whole power of ten (exponent
      // at most 5) and a product without remainder.
      return off == 0.5 && exponent <= 5 && std::fma(magnitude, b.toSixDigits[upper ? 1 : 0], -scaled) == 0;
   }

   // sixDigitRound as the digits "%g" writes: 100000 .. 999999.
   bool sixDigitDecimal(F64 magnitude, U32& digitsValue, S32& exponent)
   {
      F64 rounded, fromSixDigits;
      if (!sixDigitRound(magnitude, rounded, exponent, fromSixDigits))
         return false;
      digitsValue = U32(rounded);
      if (digitsValue == 1000000)
      {
         digitsValue = 100000;
         exponent++;
      }
      return true;
   }

   // ---- Exact digits, for what the fast rounding leaves -------------------------------
   //
   // A whole number of up to 48 32-bit limbs, least significant first: room
   // for the largest product made below (a 53-bit mantissa times 10^329 for
   // the smallest subnormals, about 1150 bits, shifted by 24 in division).
   class ExactNumber
   {
   public:
      explicit ExactNumber(U64 value)
      {
         mLimbs[0] = U32(value);
         mLimbs[1] = U32(value >> 32);
         mCount = mLimbs[1] ? 2 : 1;
      }
      void multiply(U32 factor)
      {
         U64 carry = 0;
         for (U32 i = 0; i < mCount; i++)
         {
            U64 product = U64(mLimbs[i]) * factor + carry;
            mLimbs[i] = U32(product);
            carry = product >> 32;
         }
         if (carry)
            mLimbs[mCount++] = U32(carry);
      }
      void multiplyByPowerOfTen(S32 power)
      {
         for (; power >= 9; power -= 9)
            multiply(1000000000u);
         static constexpr U32 kSmallPowers[9] = { 1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000 };
         if (power > 0)
            multiply(kSmallPowers[power]);
      }
      void shiftLeft(U32 bits)
      {
         const U32 limbs = bits / 32, rest = bits % 32;
         if (rest)
         {
            U32 carry = 0;
            for (U32 i = 0; i < mCount; i++)
            {
               U32 next = mLimbs[i] >> (32 - rest);
               mLimbs[i] = (mLimbs[i] << rest) | carry;
               carry = next;
            }
            if (carry)
               mLimbs[mCount++] = carry;
         }
         if (limbs)
         {
            for (U32 i = mCount; i-- > 0;)
               mLimbs[i + limbs] = mLimbs[i];
            for (U32 i = 0; i < limbs; i++)
               mLimbs[i] = 0;
            mCount += limbs;
         }
      }
      /// -1, 0 or 1 as this is below, equal to or above other.
      S32 compare(const ExactNumber& other) const
      {
         if (mCount != other.mCount)
            return mCount < other.mCount ? -1 : 1;
         for (U32 i = mCount; i-- > 0;)
            if (mLimbs[i] != other.mLimbs[i])
               return mLimbs[i] < other.mLimbs[i] ? -1 : 1;
         return 0;
      }
      /// this -= other, other being at most this.
      void subtract(const ExactNumber& other)
      {
         S64 borrow = 0;
         for (U32 i = 0; i < mCount; i++)
         {
            S64 difference = S64(mLimbs[i]) - (i < other.mCount ? S64(other.mLimbs[i]) : 0) - borrow;
            borrow = difference < 0;
            mLimbs[i] = U32(difference + (borrow << 32));
         }
         while (mCount > 1 && !mLimbs[mCount - 1])
            mCount--;
      }

   private:
      U32 mLimbs[48];
      U32 mCount;   // at least 1; the top limb is not 0 unless the number is
   };

   // The six digits of a finite positive magnitude rounded to nearest, ties
   // to even, from its exact value: mantissa x 2^binary divided by
   // 10^(exponent - 5) in whole numbers, the remainder deciding the rounding.
   __attribute__((noinline)) void exactSixDigits(F64 magnitude, U32& digitsValue, S32& exponent)
   {
      U64 bits;
      std::memcpy(&bits, &magnitude, sizeof(bits));
      const S32 biased = S32(bits >> 52);
      const U64 mantissa = biased ? (bits & 0xFFFFFFFFFFFFFull) | (1ull << 52) : bits;
      const S32 binary = (biased ? biased : 1) - 1075;
      // floor(log10(magnitude)) or one below it; the quotient says which.
      const S32 topBit = binary + 63 - __builtin_clzll(mantissa);
      exponent = (topBit * 78913) >> 18;
      for (;;)
      {
         const S32 power = exponent - 5;
         ExactNumber remainder(mantissa), divisor(1);
         if (binary > 0)
            remainder.shiftLeft(U32(binary));
         else
            divisor.shiftLeft(U32(-binary));
         if (power > 0)
            divisor.multiplyByPowerOfTen(power);
         else
            remainder.multiplyByPowerOfTen(-power);
         // The quotient is below 10^7 < 2^24: one bit at a time.
         U32 quotient = 0;
         for (S32 bit = 23; bit >= 0; bit--)
         {
            ExactNumber shifted = divisor;
            shifted.shiftLeft(U32(bit));
            if (shifted.compare(remainder) <= 0)
            {
               remainder.subtract(shifted);
               quotient |= 1u << bit;
            }
         }
         if (quotient >= 1000000)
         {
            exponent++;
            continue;
         }
         if (quotient < 100000)
         {
            exponent--;
            continue;
         }
         remainder.shiftLeft(1);
         const S32 half = remainder.compare(divisor);
         if (half > 0 || (half == 0 && (quotient & 1)))
            quotient++;
         if (quotient == 1000000)
         {
            quotient = 100000;
            exponent++;
         }
         digitsValue = quotient;
         return;
      }
   }

   // "%g" of a finite nonzero value from its six digits (100000 .. 999999)
   // and decimal exponent, into out (room for 16); returns the length.
   // The digits are moved eight bytes at a time (what lies past the ones
   // wanted is overwritten or cut by the terminator).
   dsize_t writeSixDigits(char* out, bool negative, U32 digitsValue, S32 exponent)
   {
      static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                  "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                  "8081828384858687888990919293949596979899";
      char digits[16] = "00000000";
      const U32 first = digitsValue / 10000, rest = digitsValue % 10000;
      std::memcpy(digits, pairs + first * 2, 2);
      std::memcpy(digits + 2, pairs + rest / 100 * 2, 2);
      std::memcpy(digits + 4, pairs + rest % 100 * 2, 2);
      S32 significant = 6;
      while (digits[significant - 1] == '0')
         significant--;
      char* const start = out;
      *out = '-';
      out += negative;
      if (exponent >= 0 && exponent < 6)
      {
         // "123.456": the digits to the point, the point, the rest.
         std::memcpy(out, digits, 8);
         if (significant > exponent + 1)
         {
            out[exponent + 1] = '.';
            std::memcpy(out + exponent + 2, digits + exponent + 1, 8);
            out += significant + 1;
         }
         else
            out += exponent + 1;
      }
      else if (exponent < 0 && exponent >= -4)
      {
         // "0.000123": -exponent zeros (the point after the first), then the digits.
         std::memcpy(out, "0.000000", 8);
         std::memcpy(out + 1 - exponent, digits, 8);
         out += 1 - exponent + significant;
      }
      else
      {
         // "1.23456e+07".
         out[0] = digits[0];
         out[1] = '.';
         std::memcpy(out + 2, digits + 1, 8);
         out += significant > 1 ? significant + 1 : 1;
         *out++ = 'e';
         *out++ = exponent < 0 ? '-' : '+';
         U32 power = U32(exponent < 0 ? -exponent : exponent);
         if (power >= 100)
            *out++ = char('0' + power / 100);
         std::memcpy(out, pairs + power % 100 * 2, 2);
         out += 2;
      }
      *out = 0;
      return dsize_t(out - start);
   }

   // "%g" of a value that is not a whole number below 1e6, into out (room
   // for 16); returns the length.
   dsize_t formatFraction(char* out, F64 value)
   {
      U64 bits;
      std::memcpy(&bits, &value, sizeof(bits));
      const bool negative = bits >> 63;
      const F64 magnitude = std::fabs(value);
      U32 digitsValue;
      S32 exponent;
      if (sixDigitDecimal(magnitude, digitsValue, exponent))
         return writeSixDigits(out, negative, digitsValue, exponent);
      const char* special = nullptr;
      if (magnitude == 0)
         special = negative ? "-0" : "0";
      else if (magnitude != magnitude)
         special = negative ? "-nan" : "nan";
      else if (magnitude > 1.7976931348623157e308)
         special = negative ? "-inf" : "inf";
      if (special)
      {
         const dsize_t length = dsize_t(std::strlen(special));
         std::memcpy(out, special, length + 1);
         return length;
      }
      exactSixDigits(magnitude, digitsValue, exponent);
      return writeSixDigits(out, negative, digitsValue, exponent);
   }
}

dsize_t scriptFormatFloat(char* buffer, dsize_t size, F64 value)
{
   // Whole numbers below 1e6 print as plain integers.
   S32 whole;
   if (scriptPrintsAsWhole(value, whole))
      return scriptFormatInt(buffer, size, whole);
   if (size >= 16)
      return formatFraction(buffer, value);
   char text[16];
   dsize_t length = formatFraction(text, value);
   if (!size)
      return 0;
   if (length > size - 1)
      length = size - 1;
   std::memcpy(buffer, text, length);
   buffer[length] = 0;
   return length;
}

dsize_t scriptFormatFloats(char* buffer, dsize_t size, const F64* values, U32 count)
{
   if (!size)
      return 0;
   dsize_t length = 0;
   buffer[0] = 0;
   for (U32 i = 0; i < count && length + 1 < size; i++)
   {
      if (i)
      {
         buffer[length++] = ' ';
         buffer[length] = 0;
      }
      length += scriptFormatFloat(buffer + length, size - length, values[i]);
   }
   return length;
}

dsize_t scriptFormatFixed(char* buffer, dsize_t size, F64 value)
{
   // value x 10^6 is product + error exactly (an fma gives the error), and
   // with the product below 2^52 its distance to the nearest whole number
   // is exact: a halfway product is decided by the error's sign, a true
   // tie (no error) goes to the even neighbour as the rounding did.
   const F64 product = value * 1e6;
   if (!(std::fabs(product) < 4503599627370496.0))
      return dsize_t(std::strlen(Platform::sprintf(buffer, size, "%f", value)));
   const F64 error = std::fma(value, 1e6, -product);
   F64 rounded = std::nearbyint(product);
   const F64 off = product - rounded;
   if (off == 0.5 && error > 0)
      rounded += 1;
   else if (off == -0.5 && error < 0)
      rounded -= 1;
   U64 scaled = U64(std::fabs(rounded));
   char text[32];
   char* end = text + sizeof(text);
   char* p = end;
   for (int i = 0; i < 6; i++)
   {
      *--p = char('0' + scaled % 10);
      scaled /= 10;
   }
   *--p = '.';
   do
   {
      *--p = char('0' + scaled % 10);
      scaled /= 10;
   } while (scaled);
   if (std::signbit(value))
      *--p = '-';
   dsize_t length = dsize_t(end - p);
   if (!size)
      return 0;
   if (length > size - 1)
      length = size - 1;
   std::memcpy(buffer, p, length);
   buffer[length] = 0;
   return length;
}

bool scriptFloatTextNumbers(F64 value, S32& intValue, F32& floatValue)
{
   S32 whole;
   if (scriptPrintsAsWhole(value, whole))
   {
      intValue = whole;
      floatValue = F32(whole);
      return true;
   }
   return scriptFractionTextNumbers(value, intValue, floatValue);
}

bool scriptFloatTextValue(F64 value, F64& read)
{
   if (scriptFractionReadsAsItself(value))
   {
      read = value;
      return true;
   }
   S32 whole;
   if (scriptPrintsAsWhole(value, whole))
   {
      read = F64(whole);
      return true;
   }
   F64 rounded, fromSixDigits;
   S32 exponent;
   if (!sixDigitRound(std::fabs(value), rounded, exponent, fromSixDigits))
      return false;
   // The text is the digits x 10^(exponent - 5): the reader divides or
   // multiplies its exact digits by an exact power once, as here (a
   // mantissa the text writes without its trailing zeros is the same
   // quotient), and a text with an exponent is read by the library,
   // correctly rounded, which one rounding of exact values is too.
   S32 power = exponent - 5;
   if (power < -22 || power > 22)
      return false;
   F64 magnitude = power < 0 ? rounded / kExactPowers[-power] : rounded * kExactPowers[power];
   read = value < 0 ? -magnitude : magnitude;
   return true;
}

namespace
{
   // scriptFloatArgument by writing and reading the text: kept out of the
   // common path, which then needs no frame for the text.
   __attribute__((noinline, cold)) F32 floatArgumentByText(F64 value)
   {
      char text[40];
      scriptFormatFloat(text, sizeof(text), value);
      return Platform::atof(text);
   }
}

F32 scriptFloatArgument(F64 value)
{
   S32 whole;
   if (scriptPrintsAsWhole(value, whole))
      return F32(whole);
   F64 rounded, fromSixDigits;
   S32 exponent;
   if (sixDigitRound(std::fabs(value), rounded, exponent, fromSixDigits))
      return F32(rounded * std::copysign(fromSixDigits, value));
   return floatArgumentByText(value);
}

bool scriptFractionTextNumbers(F64 value, S32& intValue, F32& floatValue)
{
   // Positions stepped by halves and quarters mostly print in full: the
   // text reads back as value, a float (at most 18 significant bits), and
   // its whole part (below 1e6, with no exponent) as value truncated.
   if (scriptFractionReadsAsItself(value))
   {
      floatValue = F32(value);
      intValue = S32(value);
      return true;
   }
   F64 rounded, fromSixDigits;
   S32 exponent;
   if (!sixDigitRound(std::fabs(value), rounded, exponent, fromSixDigits))
      return false;
   // The text is the digits x 10^(exponent - 5).  The reader's conversion
   // rounds that once to a double and then to a float; the product by the
   // power (exact, or for negative powers the rounded reciprocal) narrows to
   // the same float for every six-digit mantissa and power of the table
   // (checked over all of them).  The sign rides on the factor, off the way
   // from value to the float (and without a branch: signs come mixed).
   F64 factor = std::copysign(fromSixDigits, value);
   floatValue = F32(rounded * factor);
   // With an exponent ("1.5e+06", "5e-05") the integer reading stops at the
   // point or the "e": the first digit; without one it is the whole part,
   // which the float keeps (the fraction digits left are at least 10^-5 of
   // the value, far over the float's rounding).
   bool roundedUp = rounded == 1e6;
   S32 textExponent = exponent + (roundedUp ? 1 : 0);
   if (textExponent < -4 || textExponent >= 6)
      intValue = S32(roundedUp ? 1 : U32(rounded) / 100000) * (value < 0 ? -1 : 1);
   else
      intValue = S32(floatValue);
   return true;
}

