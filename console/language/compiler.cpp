// compiler.cpp -- the compiler's global tables: node arena, constant pools, identifier fix-ups, opcode operand table.
#include "console/language/compiler.h"
#include "console/scriptRuntime.h"

#include "core/blockAllocator.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

#include <cmath>
#include <cstring>

namespace
{
   /// Everything one compile works on: one instance, emptied by reset() at
   /// the start and at the end of every compile and nowhere else.
   ///
   ///  - The syntax tree, the texts the scanner copies and the texts of the
   ///    pools all live in the arena: they go together, and nothing that
   ///    outlives a compile points into it (a code block copies the pools).
   ///  - Writing the code fills the pools and fix-ups as it goes.
   ///  - functionPools is true only while a function body is written.
   Compiler::State& state() { return Script::runtime()->compiler; }
}

void Compiler::reset()
{
   state().reset();
}

void Compiler::beginCompile(bool recordFixups)
{
   state().reset();
   state().recordFixups = recordFixups;
}

void* Compiler::arenaAlloc(dsize_t size)
{
   return state().arena.alloc(U32(size));
}

char* Compiler::arenaCopyN(const char* text, dsize_t length)
{
   char* copy = static_cast<char*>(arenaAlloc(length + 1));
   std::memcpy(copy, text, length);
   copy[length] = 0;
   return copy;
}

char* Compiler::arenaCopy(const char* text)
{
   return arenaCopyN(text, std::strlen(text));
}

StringTableEntry Compiler::intern(const char* name)
{
   return StringTable::insert(name, false);
}

// ---- Pools ---------------------------------------------------------------------------

namespace
{
   std::string poolKey(const char* text, bool tagged, bool lowered)
   {
      std::string key(1, tagged ? '1' : '0');
      key += text;
      if (lowered)
         for (std::size_t i = 1; i < key.size(); i++)
            if (key[i] >= 'A' && key[i] <= 'Z')
               key[i] = char(key[i] + ('a' - 'A'));
      return key;
   }
}

U32 Compiler::TextPool::add(const char* text, bool caseSensitive, bool tagged)
{
   std::string exact = poolKey(text, tagged, false);
   std::string lowered = poolKey(text, tagged, true);
   if (caseSensitive)
   {
      auto found = mExact.find(exact);
      if (found != mExact.end())
         return found->second;
   }
   else
   {
      auto found = mNoCase.find(lowered);
      if (found != mNoCase.end())
         return found->second;
   }
   Entry e;
   U32 length = U32(std::strlen(text));
   e.text = Compiler::arenaCopyN(text, length);
   e.offset = mTotal;
   e.length = length + 1;
   if (tagged && e.length < 7)
      e.length = 7;
   e.tagged = tagged;
   mTotal += e.length;
   mEntries.push_back(e);
   mExact.emplace(std::move(exact), e.offset);
   mNoCase.emplace(std::move(lowered), e.offset);   // keeps an earlier entry
   return e.offset;
}

S32 Compiler::TextPool::find(const char* text) const
{
   auto found = mNoCase.find(poolKey(text, false, true));
   return found == mNoCase.end() ? -1 : S32(found->second);
}

void Compiler::TextPool::reset()
{
   mEntries.clear();
   mExact.clear();
   mNoCase.clear();
   mTotal = 0;
}

void Compiler::TextPool::build(char* out) const
{
   std::memset(out, 0, mTotal);
   for (const Entry& e : mEntries)
      std::memcpy(out + e.offset, e.text, std::strlen(e.text) + 1);
}

U32 Compiler::FloatPool::add(F64 value)
{
   // Equal values share an index; 0 and -0 differ, NaN equals nothing.
   U64 bits;
   std::memcpy(&bits, &value, sizeof(bits));
   bool isNaN = value != value;
   if (!isNaN)
   {
      auto found = mIndexByBits.find(bits);
      if (found != mIndexByBits.end())
         return found->second;
   }
   mValues.push_back(value);
   U32 index = U32(mValues.size() - 1);
   if (!isNaN)
      mIndexByBits.emplace(bits, index);
   return index;
}

void Compiler::IdentFixupTable::add(U32 poolOffset, U32 codePosition)
{
   auto found = mIndexByOffset.find(poolOffset);
   if (found != mIndexByOffset.end())
   {
      mEntries[found->second].positions.push_back(codePosition);
      return;
   }
   mIndexByOffset.emplace(poolOffset, U32(mEntries.size()));
   mEntries.push_back(Entry{ poolOffset, { codePosition } });
}

Compiler::TextPool& Compiler::globalTextPool() { return state().globalText; }
Compiler::TextPool& Compiler::functionTextPool() { return state().functionText; }
Compiler::FloatPool& Compiler::globalFloatPool() { return state().globalFloat; }
Compiler::FloatPool& Compiler::functionFloatPool() { return state().functionFloat; }
Compiler::IdentFixupTable& Compiler::identFixups() { return state().fixups; }

Compiler::TextPool& Compiler::currentTextPool()
{
   Compiler::State& s = state();
   return s.functionPools ? s.functionText : s.globalText;
}

Compiler::FloatPool& Compiler::currentFloatPool()
{
   Compiler::State& s = state();
   return s.functionPools ? s.functionFloat : s.globalFloat;
}

void Compiler::setFunctionPoolsCurrent(bool functionPools) { state().functionPools = functionPools; }

void Compiler::addIdentifier(StringTableEntry name)
{
   if (name)
      state().globalText.add(name, false);
}

CodeWord Compiler::identToCodeWord(StringTableEntry name, U32 codePosition)
{
   if (!name)
      return 0;
   Compiler::State& s = state();
   if (!s.recordFixups)
      return reinterpret_cast<CodeWord>(name);
   S32 offset = s.globalText.find(name);
   if (offset >= 0)
      s.fixups.add(U32(offset), codePosition);
   return 0;
}

std::vector<StmtNode*>& Compiler::parseResults() { return state().parseResults; }

// ---- Number texts --------------------------------------------------------------------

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
   // too large), which are left to the library.  Branch-free on the way: a
   // store in a loop waits for all of it, so both scalings are made and the
   // comparison with the binade's next power picks one.
   inline bool sixDigitRound(F64 magnitude, F64& rounded, S32& exponent, F64& fromSixDigits)
   {
      U64 bits;
      std::memcpy(&bits, &magnitude, sizeof(bits));
      U32 binade = U32(bits >> 52) - U32(1023 + kLowestBinary);
      if (binade >= U32(kBinaryCount))
         return false;
      const Binade& b = kBinades.binades[binade];
      bool upper = magnitude >= b.nextPower;
      exponent = b.lowExponent + (upper ? 1 : 0);
#if defined(__SSE2__)
      const __m128d m = _mm_set_sd(magnitude);
      const __m128d pick = _mm_cmple_sd(_mm_load_sd(&b.nextPower), m);
      const __m128d low = _mm_mul_sd(m, _mm_load_sd(&b.toSixDigits[0]));
      const __m128d high = _mm_mul_sd(m, _mm_load_sd(&b.toSixDigits[1]));
      F64 scaled = _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(pick, high), _mm_andnot_pd(pick, low)));
#else
      F64 scaled = magnitude * b.toSixDigits[upper];
#endif
      // (Wanted only after the rounding: the choice by index is in time.)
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

   // "%g" of value (six significant digits, trailing zeros dropped) when
   // sixDigitDecimal finds its digits; false leaves it to the library.
   bool formatSixDigits(char* buffer, dsize_t size, F64 value)
   {
      U32 digitsValue;
      S32 exponent;
      if (size < 16 || !sixDigitDecimal(value < 0 ? -value : value, digitsValue, exponent))
         return false;
      char digits[6];
      for (int i = 5; i >= 0; i--)
      {
         digits[i] = char('0' + digitsValue % 10);
         digitsValue /= 10;
      }
      int significant = 6;
      while (significant > 1 && digits[significant - 1] == '0')
         significant--;
      char* out = buffer;
      if (value < 0)
         *out++ = '-';
      if (exponent >= -4 && exponent < 6)
      {
         if (exponent >= 0)
         {
            for (int i = 0; i <= exponent; i++)
               *out++ = digits[i];
            if (significant > exponent + 1)
            {
               *out++ = '.';
               for (int i = exponent + 1; i < significant; i++)
                  *out++ = digits[i];
            }
         }
         else
         {
            *out++ = '0';
            *out++ = '.';
            for (int i = -1; i > exponent; i--)
               *out++ = '0';
            for (int i = 0; i < significant; i++)
               *out++ = digits[i];
         }
      }
      else
      {
         *out++ = digits[0];
         if (significant > 1)
         {
            *out++ = '.';
            for (int i = 1; i < significant; i++)
               *out++ = digits[i];
         }
         *out++ = 'e';
         *out++ = exponent < 0 ? '-' : '+';
         U32 power = U32(exponent < 0 ? -exponent : exponent);
         if (power >= 100)
            *out++ = char('0' + power / 100);
         *out++ = char('0' + power / 10 % 10);
         *out++ = char('0' + power % 10);
      }
      *out = 0;
      return true;
   }
}

void scriptFormatFloat(char* buffer, dsize_t size, F64 value)
{
   // "%g" prints whole numbers below 1e6 as plain integers: skip the library.
   S32 whole;
   if (scriptPrintsAsWhole(value, whole))
   {
      scriptFormatInt(buffer, size, whole);
      return;
   }
   if (!formatSixDigits(buffer, size, value))
      Platform::sprintf(buffer, size, "%g", value);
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

// ---- Opcode operands -------------------------------------------------------------------

ScriptOp scriptConversionOp(ValueKind from, ValueKind to)
{
   static const ScriptOp table[4][4] = {
      { OP_NoConversion, OP_NoConversion, OP_NoConversion, OP_NoConversion },
      { OP_IntToNothing, OP_NoConversion, OP_IntToFloat, OP_IntToText },
      { OP_FloatToNothing, OP_FloatToInt, OP_NoConversion, OP_FloatToText },
      { OP_TextToNothing, OP_TextToInt, OP_TextToFloat, OP_NoConversion },
   };
   return table[from][to];
}
