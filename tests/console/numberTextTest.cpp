// numberTextTest.cpp -- "%g" texts of numbers against the C library, and the numbers those texts read back as.
#include "console/language/numberText.h"
#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
   // Compares scriptFormatFloat with the C library's "%g", counting the
   // values that differ and reporting the first few.
   struct LibraryComparison
   {
      int mismatches = 0;
      void check(F64 value)
      {
         char ours[40], library[40];
         scriptFormatFloat(ours, sizeof(ours), value);
         std::snprintf(library, sizeof(library), "%g", value);
         if (std::strcmp(ours, library) != 0 && ++mismatches <= 10)
            ADD_FAILURE() << "%.17g: " << ours << " where the library prints " << library;
      }
      void checkWithNeighbours(F64 value)
      {
         check(value);
         check(std::nextafter(value, 0.0));
         check(std::nextafter(value, HUGE_VAL));
         check(-value);
      }
   };

   F64 fromBits(U64 bits)
   {
      F64 value;
      std::memcpy(&value, &bits, sizeof(value));
      return value;
   }

   F32 floatFromBits(U32 bits)
   {
      F32 value;
      std::memcpy(&value, &bits, sizeof(value));
      return value;
   }

   // The double nearest a decimal text (the library's correctly rounded reading).
   F64 decimal(const char* format, S64 digits, int power)
   {
      char text[64];
      std::snprintf(text, sizeof(text), format, static_cast<long long>(digits), power);
      return std::strtod(text, nullptr);
   }
}

// Numbers become text exactly as "%g" writes them, to the last character,
// across the whole range: the fast digits and the exact ones behind them.
TEST(NumberText, FloatTextIsWhatTheLibraryPrints)
{
   LibraryComparison compare;
   std::mt19937_64 random(12345);
   // Specials, zeros, the ends of the ranges, subnormals, the "%g" switches
   // between plain and exponent forms (1e-5 / 1e-4 below, 1e6 above) and the
   // values that round across them.
   const F64 edges[] = { 0.0,
                         1.0,
                         HUGE_VAL,
                         std::numeric_limits<F64>::quiet_NaN(),
                         std::numeric_limits<F64>::denorm_min(),
                         std::numeric_limits<F64>::min(),
                         fromBits(0x000fffffffffffffull),
                         std::numeric_limits<F64>::max(),
                         std::numeric_limits<F32>::denorm_min(),
                         std::numeric_limits<F32>::min(),
                         std::numeric_limits<F32>::max(),
                         1e-5,
                         0.00001,
                         0.0000099999949,
                         0.0000099999951,
                         0.0001,
                         0.000099999949,
                         0.000099999951,
                         0.00009999995,
                         99999.95,
                         999999.5,
                         999999.4999,
                         999999.5000001,
                         1e5,
                         1e6,
                         1234567.0,
                         0.1234565,
                         0.1234575,
                         2147483647.5,
                         1.0 / 3.0 };
   for (F64 value : edges)
      compare.checkWithNeighbours(value);
   compare.check(-std::numeric_limits<F64>::quiet_NaN());
   // Powers of ten and their neighbours, and the largest six digits below
   // each (9.99999e+NN, 9.999995e+NN rounding up to the next power).
   for (int power = -324; power <= 308; power++)
   {
      compare.checkWithNeighbours(decimal("%lld" "e%d", 1, power));
      compare.checkWithNeighbours(decimal("%lld" "e%d", 999999, power - 5));
      compare.checkWithNeighbours(decimal("%lld" "e%d", 9999995, power - 6));
   }
   // Halfway points of the sixth digit at every decimal exponent (the
   // nearest double, either side of the true point) and one bit away.
   for (int power = -329; power <= 303; power++)
      for (int i = 0; i < 16; i++)
         compare.checkWithNeighbours(decimal("%lld5e%d", S64(100000 + random() % 900000), power - 1));
   // Every binary exponent of doubles and of floats, random mantissas.
   for (U64 exponent = 0; exponent < 2047; exponent++)
      for (int i = 0; i < 60; i++)
         compare.check(fromBits((random() & 0x800fffffffffffffull) | (exponent << 52)));
   for (U32 exponent = 0; exponent < 255; exponent++)
   {
      compare.check(F64(floatFromBits(exponent << 23)));
      compare.check(F64(floatFromBits((exponent << 23) | 0x7fffffu)));
      for (int i = 0; i < 500; i++)
         compare.check(F64(floatFromBits((U32(random()) & 0x807fffffu) | (exponent << 23))));
   }
   // Random bits (every magnitude), floats of any bits, and numbers a game
   // makes: decimals of a few digits and exact ties of a few binary places
   // (12.34375 between 12.3437 and 12.3438).
   for (int i = 0; i < 100000; i++)
   {
      U64 bits = random();
      compare.check(fromBits(bits));
      compare.check(F64(floatFromBits(U32(bits >> 32))));
      S64 digits = S64(bits % 2000000) - 1000000;
      compare.check(F64(digits) * std::pow(10.0, int(bits >> 40) % 30 - 15));
      compare.check(std::ldexp(F64(digits), -int(bits >> 50) % 20));
   }
   EXPECT_EQ(compare.mismatches, 0);
}

// A text cut to its buffer is the library's text cut the same way; a list
// joins the texts with single spaces.
TEST(NumberText, FloatTextsCutToTheirBuffer)
{
   const F64 values[] = { 123.456, -1.5e-300, 999999.5, 42.0, -0.0, HUGE_VAL };
   for (F64 value : values)
      for (dsize_t size : { 1, 2, 4, 6, 9, 16 })
      {
         char ours[16], library[16];
         std::memset(ours, '#', sizeof(ours));
         dsize_t length = scriptFormatFloat(ours, size, value);
         std::snprintf(library, size, "%g", value);
         EXPECT_STREQ(ours, library) << value << " in " << size;
         EXPECT_EQ(length, std::strlen(library));
      }
   char list[64];
   const F64 point[] = { 1.5, -0.1, 1e20 };
   EXPECT_EQ(scriptFormatFloats(list, sizeof(list), point, 3), 14u);
   EXPECT_STREQ(list, "1.5 -0.1 1e+20");
   EXPECT_EQ(scriptFormatFloats(list, 6, point, 3), 5u);
   EXPECT_STREQ(list, "1.5 -");
}

// A number stored as text hands the variable the numbers its text reads as,
// worked out from its digits: they must be exactly what reading the text
// gives (the library's correctly rounded conversion), for every number.  So
// must the float an engine function gets for a number argument.
TEST(NumberText, FloatTextNumbersAreWhatTheTextReadsAs)
{
   std::vector<F64> values = { 0.0,         -0.0,        0.5,         -0.5,       1.0 / 3.0,  2.0 / 3.0,  0.1,
                               999999.5,    -999999.5,   999999.4999, 9.9999951, 9.9999949,  1e6,        1e-5,
                               0.0001,      0.00009999995, 123456.5,  1234567.0,  -1234567.0, 2147483647.5,
                               1e-15,       9.99999e-16, 1e20,        9.999995e19, 1.5e-300,   1e-320,     1e38,
                               3.4028234663852886e38,     1.401298464324817e-45,  1.1754943508222875e-38, 16777217.0,
                               12.34375,    -12.34375,   0.1234567,   1e39 };
   values.push_back(std::numeric_limits<F64>::infinity());
   values.push_back(-std::numeric_limits<F64>::infinity());
   values.push_back(std::numeric_limits<F64>::quiet_NaN());
   std::mt19937_64 random(2024);
   for (int i = 0; i < 100000; i++)
   {
      U64 bits = random();
      U64 exponent = 1023 - 70 + (bits >> 20) % 150;
      U64 pattern = (bits & 0x800fffffffffffffull) | (exponent << 52);
      F64 any;
      std::memcpy(&any, &pattern, sizeof(any));
      values.push_back(any);
      values.push_back(F64(F32(any)));
      // Six-digit decimals and the halfway points between them, with neighbours.
      int power = int(random() % 44) - 22;
      values.push_back(F64(S64(random() % 2000000) - 1000000) * std::pow(10.0, power));
      F64 halfway = (F64(100000 + random() % 900000) + 0.5) * std::pow(10.0, power);
      values.push_back(F64(F32(halfway)));
      values.push_back(std::nextafter(halfway, 0.0));
      values.push_back(std::nextafter(halfway, 1e300));
   }
   for (S64 k = 1; k < 3000000; k += 37)
      for (F64 part : { 1.0 / 8, 1.0 / 64, 1.0 / 1024 })
         values.push_back(-F64(k) * part);
   // Fractions of one to nine binary places around the most digits a text
   // holds in full (n / 2^places with n * 5^places near 10^6), either sign.
   for (int places = 1; places <= 9; places++)
   {
      F64 limit = std::ceil(1e6 / std::pow(5.0, places));
      for (F64 n = std::max(1.0, limit - 6); n <= limit + 6; n++)
         for (F64 sign : { 1.0, -1.0 })
            values.push_back(sign * std::ldexp(n, -places));
   }
   int mismatches = 0, worked = 0;
   for (F64 value : values)
   {
      char text[40];
      scriptFormatFloat(text, sizeof(text), value);
      F32 argument = scriptFloatArgument(value), argumentRead = Platform::atof(text);
      if (std::memcmp(&argument, &argumentRead, sizeof(F32)) != 0 && ++mismatches <= 10)
         ADD_FAILURE() << "%.17g (" << text << "): argument " << argument << " where reading gives " << argumentRead;
      S32 intValue;
      F32 floatValue;
      if (!scriptFloatTextNumbers(value, intValue, floatValue))
         continue;
      worked++;
      S32 readInt;
      F32 readFloat;
      Platform::atoiAndAtof(text, readInt, readFloat);
      F32 library = Platform::narrowToF32(std::strtod(text, nullptr));
      bool same = intValue == readInt && std::memcmp(&floatValue, &readFloat, sizeof(F32)) == 0 &&
                  std::memcmp(&floatValue, &library, sizeof(F32)) == 0;
      if (!same && ++mismatches <= 10)
         ADD_FAILURE() << "%.17g (" << text << "): " << intValue << " " << floatValue << " where reading gives "
                       << readInt << " " << readFloat;
      // The double the text reads as, to the last bit.
      F64 read, reader = Platform::atod(text);
      if (scriptFloatTextValue(value, read) && std::memcmp(&read, &reader, sizeof(F64)) != 0 && ++mismatches <= 10)
         ADD_FAILURE() << "%.17g (" << text << "): " << read << " where reading gives " << reader;
   }
   EXPECT_EQ(mismatches, 0);
   // The digits give most of them (those past 1e-15 .. 1e20 are read).
   EXPECT_GT(worked, int(values.size() / 2));
}

// Fractions of a few binary places with at most six digits (what games
// step positions by) read back as themselves; at the edges of that (a
// seventh digit, a ninth binary place, zero and -0, whole, huge, tiny,
// non-dyadic values) the value is what reading the text gives, or left to
// reading.
TEST(NumberText, FloatTextValueAtTheEdgesOfExactFractions)
{
   const F64 exact[] = { 0.5,       -0.5,       0.25,      12.375,    -12.375, 99999.5,    -99999.5,
                         9999.75,   999.875,    99.9375,   9.96875,   0.984375, 0.0078125, 0.00390625,
                         -0.00390625, 0.0234375, 0.0859375, 123.5 };
   for (F64 value : exact)
   {
      F64 read = 0;
      EXPECT_TRUE(scriptFloatTextValue(value, read)) << value;
      EXPECT_EQ(std::memcmp(&read, &value, sizeof(F64)), 0) << value;
   }
   const F64 edges[] = { 99999.75,  -99999.75, 999999.5,  123456.5, 9999.875,   0.01171875, 0.001953125,
                         511.9921875, 0.1,     -0.1,      0.3,        1.0 / 3,    0.0,
                         -0.0,      1.0,        -2.0,     1e300,     -1e300,     5e-324,     1e-5,
                         2.5e-4,    1e20,       1.5e-15,  65536.125, 1048576.5 };
   for (F64 value : edges)
   {
      char text[40];
      scriptFormatFloat(text, sizeof(text), value);
      F64 read = 0, reader = Platform::atod(text);
      if (scriptFloatTextValue(value, read))
      {
         EXPECT_EQ(std::memcmp(&read, &reader, sizeof(F64)), 0) << text << ": " << read;
      }
   }
}

// The float of a six-digit decimal comes from its digits times a power of
// ten, which for negative powers is a rounded reciprocal: for every mantissa
// and every power the digits are worked out for, it must narrow to the float
// of the correctly rounded decimal.  So must a value that rounds up to the
// next power of ten (mantissa 1000000 before it is written as 1e+NN).
// Every third mantissa runs here; OMBRASTEL_EVERY_MANTISSA=1 runs them all
// (after a change to the digit tables).
TEST(NumberText, EverySixDigitDecimalReadsAsItsCorrectlyRoundedFloat)
{
   const U32 step = std::getenv("OMBRASTEL_EVERY_MANTISSA") ? 1 : 3;
   const F64 powers[] = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
   int mismatches = 0;
   auto expect = [&](F64 value, F64 decimal, S32 wholePart) {
      S32 intValue;
      F32 floatValue;
      F32 wanted = F32(decimal);
      bool worked = scriptFractionTextNumbers(value, intValue, floatValue);
      // (Past 2^-50 .. 2^67 the digits are left to the library.)
      if (!worked && (std::fabs(value) < 0x1p-50 || std::fabs(value) >= 0x1p67))
         return;
      if (!worked || std::memcmp(&floatValue, &wanted, sizeof(F32)) != 0 || intValue != wholePart)
      {
         if (++mismatches <= 10)
            ADD_FAILURE() << "%.17g: " << floatValue << " " << intValue << " where reading gives " << wanted << " "
                          << wholePart;
      }
   };
   // Decimal exponents (the first digit's power) from below 2^-50 to past 2^67.
   for (S32 exponent = -16; exponent <= 20; exponent++)
   {
      S32 power = exponent - 5;
      for (U32 digits = 100000 + U32(exponent + 16) % step; digits < 1000000; digits += step)
      {
         F64 decimal = power >= 0 ? F64(digits) * powers[power] : F64(digits) / powers[-power];
         // "%g" writes an exponent outside -4 .. 5; the integer reading then
         // stops after the first digit.
         S32 whole = exponent < -4 || exponent >= 6 ? S32(digits / 100000) : S32(decimal);
         expect(decimal, decimal, whole);
         if (digits % 89 == 0)
            expect(-decimal, -decimal, -whole);
      }
      F64 next = power + 6 >= 0 ? powers[power + 6] : 1.0 / powers[-(power + 6)];
      expect(std::nextafter(next, 0.0), next, exponent + 1 < -4 || exponent + 1 >= 6 ? 1 : S32(next));
   }
   EXPECT_EQ(mismatches, 0);
}
