// platformString.cpp -- bounded formatting, string, character and number helpers.
#include "platform/platformString.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Platform
{

char* vsprintf(char* buffer, dsize_t size, const char* format, va_list args)
{
   if (size == 0)
      return buffer;
   // vsnprintf cuts at size - 1 and terminates; a format error leaves the
   // buffer unspecified, so fall back to the empty text.
   if (std::vsnprintf(buffer, size, format, args) < 0)
      buffer[0] = '\0';
   return buffer;
}

char* sprintf(char* buffer, dsize_t size, const char* format, ...)
{
   va_list args;
   va_start(args, format);
   vsprintf(buffer, size, format, args);
   va_end(args);
   return buffer;
}

const char* formatScratch(const char* format, ...)
{
   // One buffer per thread, so a worker thread formatting a text never
   // overwrites the main thread's.
   static thread_local char scratch[FormatScratchSize];
   va_list args;
   va_start(args, format);
   vsprintf(scratch, sizeof(scratch), format, args);
   va_end(args);
   return scratch;
}

void printfStdout(const char* format, ...)
{
   va_list args;
   va_start(args, format);
   std::vprintf(format, args);
   va_end(args);
   std::fflush(stdout);
}

S32 countScanConversions(const char* format)
{
   S32 count = 0;
   for (const char* p = format; *p; ++p)
   {
      if (*p != '%')
         continue;
      if (p[1] == '%')
      {
         ++p;
         continue;
      }
      if (p[1] != '\0')
         ++count;
   }
   return count;
}

S32 sscanf(const char* text, const char* format, ...)
{
   if (countScanConversions(format) > MaxScanTargets)
      return 0;
   va_list args;
   va_start(args, format);
   S32 result = std::vsscanf(text, format, args);
   va_end(args);
   return result;
}

dsize_t strlen(const char* text) { return std::strlen(text); }
char* strcpy(char* dest, const char* src) { return std::strcpy(dest, src); }
char* strncpy(char* dest, const char* src, dsize_t count) { return std::strncpy(dest, src, count); }
char* strcat(char* dest, const char* src) { return std::strcat(dest, src); }
char* strncat(char* dest, const char* src, dsize_t count) { return std::strncat(dest, src, count); }
S32 strcmp(const char* a, const char* b) { return std::strcmp(a, b); }
S32 strncmp(const char* a, const char* b, dsize_t count) { return std::strncmp(a, b, count); }

static inline S32 lowerAscii(unsigned char c)
{
   return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

S32 stricmp(const char* a, const char* b)
{
   for (;; ++a, ++b)
   {
      S32 ca = lowerAscii(U8(*a));
      S32 cb = lowerAscii(U8(*b));
      if (ca != cb || ca == 0)
         return ca - cb;
   }
}

S32 strnicmp(const char* a, const char* b, dsize_t count)
{
   for (; count > 0; --count, ++a, ++b)
   {
      S32 ca = lowerAscii(U8(*a));
      S32 cb = lowerAscii(U8(*b));
      if (ca != cb || ca == 0)
         return ca - cb;
   }
   return 0;
}

S32 wcscmp(const UTF16* a, const UTF16* b)
{
   for (; *a && *a == *b; ++a, ++b)
      ;
   return S32(*a) - S32(*b);
}

const char* strchr(const char* text, S32 c) { return std::strchr(text, c); }
char* strchr(char* text, S32 c) { return std::strchr(text, c); }
const char* strrchr(const char* text, S32 c) { return std::strrchr(text, c); }
char* strrchr(char* text, S32 c) { return std::strrchr(text, c); }
const char* strstr(const char* text, const char* find) { return std::strstr(text, find); }
char* strstr(char* text, const char* find) { return std::strstr(text, find); }
dsize_t strcspn(const char* text, const char* reject) { return std::strcspn(text, reject); }
char* strtok(char* text, const char* delimiters) { return std::strtok(text, delimiters); }

char* strupr(char* text)
{
   for (char* p = text; *p; ++p)
      if (*p >= 'a' && *p <= 'z')
         *p = char(*p - ('a' - 'A'));
   return text;
}

char* strlwr(char* text)
{
   for (char* p = text; *p; ++p)
      *p = char(lowerAscii(U8(*p)));
   return text;
}

char* strcpyCut(char* buffer, dsize_t size, const char* text)
{
   if (size == 0)
      return buffer;
   dsize_t length = 0;
   while (length < size - 1 && text[length])
      ++length;
   if (text[length] != '\0' && length > 0)
   {
      dsize_t start = length - 1;
      while (start > 0 && (U8(text[start]) & 0xC0) == 0x80)
         --start;   // back to the lead byte of the last character kept
      U8 lead = U8(text[start]);
      dsize_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (length - start < need)
         length = start;   // that character did not fit whole
   }
   std::memcpy(buffer, text, length);
   buffer[length] = '\0';
   return buffer;
}

char* strcatMany(char* buffer, dsize_t size, const char* text, ...)
{
   if (size == 0)
      return buffer;
   dsize_t used = 0;
   va_list args;
   va_start(args, text);
   for (const char* piece = text; piece && used < size - 1; piece = va_arg(args, const char*))
   {
      dsize_t length = std::strlen(piece);
      dsize_t room = size - 1 - used;
      if (length > room)
         length = room;
      std::memcpy(buffer + used, piece, length);
      used += length;
   }
   va_end(args);
   buffer[used] = '\0';
   return buffer;
}

bool isdigit(char c) { return c >= '0' && c <= '9'; }
bool isalpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isalnum(char c) { return isdigit(c) || isalpha(c); }
bool isspace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

static const char* skipBlanksAndSign(const char* p, bool& negative)
{
   while (isspace(*p))
      ++p;
   negative = false;
   if (*p == '+' || *p == '-')
      negative = *p++ == '-';
   return p;
}

S32 saturateS32(S64 value)
{
   return value > S64(INT_MAX) ? INT_MAX : (value < S64(INT_MIN) ? INT_MIN : S32(value));
}

S32 atofToS32(const char* text)
{
   return saturateS32FromFloat(atod(text));
}

S32 atoi(const char* text)
{
   bool negative;
   const char* p = skipBlanksAndSign(text, negative);
   // Accumulate as a negative number so that S32's minimum fits.
   S64 value = 0;
   for (; isdigit(*p); ++p)
   {
      value = value * 10 - (*p - '0');
      if (value < S64(INT_MIN))
      {
         value = S64(INT_MIN) - 1;
         break;
      }
   }
   return saturateS32(negative ? value : -value);
}

/// The words the number formatter writes for infinity ("inf", "-inf";
/// "infinity" too), ignoring case, so that such a text reads back as the value
/// that printed it.  A word must end there: "Infantry" is no number.  "nan"
/// stays text (it reads as 0), so no script text hands the engine a NaN.
/// Returns the end of the word, or null when `p` holds no such word.
static const char* scanInfinityWord(const char* p, bool negative, F64* value)
{
   for (U32 length : { 8u, 3u })
      if (strnicmp(p, "infinity", length) == 0 && !isalnum(p[length]) && p[length] != '_')
      {
         *value = negative ? -HUGE_VAL : HUGE_VAL;
         return p + length;
      }
   return nullptr;
}

namespace
{
   // Decimal powers 10^0 .. 10^22: exact doubles.
   const F64 kDecimalPowers[] = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

   // scanDecimal of every form but the short one it reads itself.
   __attribute__((noinline)) const char* scanDecimalInFull(const char* text, F64* value)
   {
      bool negative;
      const char* start = skipBlanksAndSign(text, negative);
      const char* p = start;
      // One pass gathers the digits (up to 19 significant ones fit the
      // mantissa; more only make the number take the slow way below).
      U64 mantissa = 0;
      S32 significant = 0, scale = 0;
      bool digits = false;
      for (; isdigit(*p); ++p)
      {
         digits = true;
         if (mantissa || *p != '0')
            ++significant;
         mantissa = mantissa * 10 + U64(*p - '0');
      }
      if (*p == '.')
      {
         for (++p; isdigit(*p); ++p, --scale)
         {
            digits = true;
            if (mantissa || *p != '0')
               ++significant;
            mantissa = mantissa * 10 + U64(*p - '0');
         }
      }
      if (!digits)
      {
         if (p == start)
            if (const char* end = scanInfinityWord(start, negative, value))
               return end;
         *value = 0.0;
         return nullptr;
      }
      bool exponent = false;
      if (*p == 'e' || *p == 'E')
      {
         const char* q = p + 1;
         if (*q == '+' || *q == '-')
            ++q;
         if (isdigit(*q))
         {
            while (isdigit(*q))
               ++q;
            p = q;
            exponent = true;
         }
      }
      // Up to 15 significant digits and a power of ten up to 22 are exact
      // doubles, so one multiplication or division rounds exactly as the
      // library's conversion would; script numbers are nearly always this short.
      if (!exponent && significant <= 15 && scale >= -22)
      {
         F64 result = scale ? F64(mantissa) / kDecimalPowers[-scale] : F64(mantissa);
         *value = negative ? -result : result;
         return p;
      }
      // The span is a plain decimal number, so the library's conversion (in the
      // "C" locale) cannot wander into hex, infinity or NaN forms.
      std::string number(start, p);
      F64 result = std::strtod(number.c_str(), nullptr);
      *value = negative ? -result : result;
      return p;
   }
}

const char* scanDecimal(const char* text, F64* value)
{
   // Numbers written by the engine and by scripts are nearly all short
   // plain decimals ("12", "-0.375", "1.5 2.25 0" word by word): read
   // here, with the arithmetic of the general path's short case (at most 15
   // digits, an exact power), so both give the same value.  Anything else
   // (other blanks, a "+", an exponent, words, long numbers) goes the whole
   // way.
   const char* p = text;
   while (*p == ' ')
      ++p;
   const bool negative = *p == '-';
   p += negative;
   const char* digits = p;
   U64 mantissa = 0;
   for (; U32(*p - '0') < 10; ++p)
      mantissa = mantissa * 10 + U64(*p - '0');
   S64 count = p - digits;
   S32 places = 0;
   if (*p == '.')
   {
      const char* fraction = ++p;
      for (; U32(*p - '0') < 10; ++p)
         mantissa = mantissa * 10 + U64(*p - '0');
      places = S32(p - fraction);
      count += places;
   }
   // (A mantissa of more digits may have wrapped: it is not used.)
   if (count <= 0 || count > 15 || (*p | 0x20) == 'e')
      return scanDecimalInFull(text, value);
   const F64 result = places ? F64(mantissa) / kDecimalPowers[places] : F64(mantissa);
   *value = negative ? -result : result;
   return p;
}

const char* scanInteger(const char* text, S32* value)
{
   bool negative;
   const char* p = skipBlanksAndSign(text, negative);
   if (!isdigit(*p))
   {
      *value = 0;
      return nullptr;
   }
   *value = atoi(text);
   while (isdigit(*p))
      ++p;
   return p;
}

F64 atod(const char* text)
{
   F64 value;
   scanDecimal(text, &value);
   return value;
}

F32 narrowToF32(F64 value)
{
   // Halfway between FLT_MAX and the next power of two: from here on the
   // nearest float is infinity.
   constexpr F64 overflow = 0x1.ffffffp+127;
   if (value >= overflow)
      return HUGE_VALF;
   if (value <= -overflow)
      return -HUGE_VALF;
   return F32(value);
}

F32 atof(const char* text)
{
   return narrowToF32(atod(text));
}

bool atoiAndAtof(const char* text, S32& intValue, F32& floatValue)
{
   // A count of at most nine digits, perhaps negative, and nothing else:
   // the text of nearly every index, id and word read back as a number.
   // Its value is exact in both forms, as the general way below finds it.
   const char* digits = text + (*text == '-');
   U32 count = 0, whole = 0;
   for (; count < 10 && U32(digits[count] - '0') < 10; count++)
      whole = whole * 10 + U32(digits[count] - '0');
   if (count && count < 10 && !digits[count])
   {
      const F64 read = digits == text ? F64(whole) : -F64(whole);
      floatValue = F32(read);
      intValue = S32(read);
      return digits == text && (count == 1 || digits[0] != '0');
   }
   F64 value;
   const char* end = scanDecimal(text, &value);
   floatValue = narrowToF32(value);
   if (!end)
   {
      intValue = 0;
      return false;
   }
   // A word for infinity (it ends in a letter, a written number in a digit)
   // gives the whole number infinity itself gives, the nearest limit; so a
   // copy of a variable holding one acts as the variable does.
   if (isalpha(end[-1]))
   {
      intValue = saturateS32FromFloat(value);
      return false;
   }
   // Without an exponent the whole part of the number is what atoi reads.
   bool exponent = false;
   for (const char* p = text; p < end; ++p)
      if (*p == 'e' || *p == 'E')
         exponent = true;
   if (!exponent && value > -2147483648.0 && value < 2147483648.0)
      intValue = S32(value);
   else
      intValue = atoi(text);
   return false;
}

S32 scanFloats(const char* text, F32* values, S32 max)
{
   S32 count = 0;
   const char* p = text;
   while (count < max)
   {
      F64 value;
      const char* end = scanDecimal(p, &value);
      if (!end)
         break;
      values[count++] = narrowToF32(value);
      p = end;
   }
   return count;
}

S32 scanInts(const char* text, S32* values, S32 max)
{
   S32 count = 0;
   const char* p = text;
   while (count < max)
   {
      S32 value;
      const char* end = scanInteger(p, &value);
      if (!end)
         break;
      values[count++] = value;
      p = end;
   }
   return count;
}

bool atob(const char* text)
{
   return stricmp(text, "true") == 0 || atof(text) != 0.0f;
}

void qsort(void* array, dsize_t count, dsize_t elementSize, S32 (*compare)(const void*, const void*))
{
   if (count > 1)
      std::qsort(array, count, elementSize, compare);
}

} // namespace Platform
