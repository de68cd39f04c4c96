// platformString.h -- bounded formatting, string, character and number helpers every module calls.
#pragma once

#include "platform/types.h"

#include <cstdarg>

#if defined(__GNUC__)
#define OMBRASTEL_PRINTF_CHECK(fmt, first) __attribute__((format(printf, fmt, first)))
#define OMBRASTEL_SCANF_CHECK(fmt, first) __attribute__((format(scanf, fmt, first)))
#else
#define OMBRASTEL_PRINTF_CHECK(fmt, first)
#define OMBRASTEL_SCANF_CHECK(fmt, first)
#endif

namespace Platform
{
   // ---- Formatting ---------------------------------------------------------
   // The printf conversions of the C library ("C" locale, glibc forms such as
   // "1e+06"), bounded by the caller's buffer size: at most size - 1
   // characters are written and the buffer is always terminated; a text that
   // does not fit is cut, never overflowed.  A size of 0 writes nothing.
   // Both return the buffer.

   char* sprintf(char* buffer, dsize_t size, const char* format, ...) OMBRASTEL_PRINTF_CHECK(3, 4);
   char* vsprintf(char* buffer, dsize_t size, const char* format, va_list args) OMBRASTEL_PRINTF_CHECK(3, 0);

   /// Size of the buffer formatScratch writes into.
   constexpr dsize_t FormatScratchSize = 4096;

   /// Formats into a scratch buffer of FormatScratchSize bytes (cut to fit) and
   /// returns it.  The text stays valid until the next formatScratch call on
   /// the same thread; keep a copy when it must live longer.
   const char* formatScratch(const char* format, ...) OMBRASTEL_PRINTF_CHECK(1, 2);

   /// Formats to the process's standard output and flushes it.
   void printfStdout(const char* format, ...) OMBRASTEL_PRINTF_CHECK(1, 2);

   /// Largest number of conversions sscanf accepts in one format.
   constexpr S32 MaxScanTargets = 20;

   /// The C library's scanner.  A format with more than MaxScanTargets
   /// conversions ("%%" is a literal, not a conversion) converts nothing,
   /// touches no target and returns 0; otherwise returns the library's result
   /// (the number of targets filled, or -1 when the text ends first).
   S32 sscanf(const char* text, const char* format, ...) OMBRASTEL_SCANF_CHECK(2, 3);

   /// Number of conversions in a scanf format, as sscanf counts them.
   S32 countScanConversions(const char* format);

   // ---- Strings ------------------------------------------------------------
   // As the C library's functions of the same names unless noted.

   dsize_t strlen(const char* text);
   char* strcpy(char* dest, const char* src);
   /// Copies at most count characters; no terminator is added when src fills the count.
   char* strncpy(char* dest, const char* src, dsize_t count);
   char* strcat(char* dest, const char* src);
   char* strncat(char* dest, const char* src, dsize_t count);
   S32 strcmp(const char* a, const char* b);
   S32 strncmp(const char* a, const char* b, dsize_t count);
   /// Case-insensitive compare of ASCII letters.
   S32 stricmp(const char* a, const char* b);
   S32 strnicmp(const char* a, const char* b, dsize_t count);
   /// Compares two terminated UTF-16 texts unit by unit (units as unsigned numbers).
   S32 wcscmp(const UTF16* a, const UTF16* b);
   const char* strchr(const char* text, S32 c);
   char* strchr(char* text, S32 c);
   const char* strrchr(const char* text, S32 c);
   char* strrchr(char* text, S32 c);
   const char* strstr(const char* text, const char* find);
   char* strstr(char* text, const char* find);
   dsize_t strcspn(const char* text, const char* reject);
   /// One hidden position for the whole program: main thread only.
   char* strtok(char* text, const char* delimiters);
   /// Change ASCII letters in place; return the text.
   char* strupr(char* text);
   char* strlwr(char* text);

   /// Copies text into buffer, cut to at most size - 1 bytes and terminated
   /// (size 0 writes nothing).  A cut never ends inside a UTF-8 character:
   /// a character that does not fit whole is left out.  Returns buffer.
   char* strcpyCut(char* buffer, dsize_t size, const char* text);

   /// Copies the texts, up to a terminating null pointer, one after another
   /// into buffer: at most size - 1 characters in all, then a terminator.
   /// Texts that do not fit are cut.  Returns buffer.
   char* strcatMany(char* buffer, dsize_t size, const char* text, ...);

   // ---- Characters and numbers ---------------------------------------------
   // Character classes of the "C" locale; bytes above 127 are never digits,
   // letters or blanks.

   bool isdigit(char c);
   bool isalnum(char c);
   bool isalpha(char c);
   bool isspace(char c);

   /// Decimal integer: leading blanks, an optional sign, then digits; stops at
   /// the first other character.  Out-of-range values saturate at the S32
   /// limits; no digits read as 0.
   S32 atoi(const char* text);

   /// The engine's one rule for a number that must become an S32 (script
   /// arguments, script values, sizes and positions worked out from them):
   /// truncated toward zero; values past the S32 range saturate at its
   /// limits; NaN gives 0.  A bare C++ conversion is undefined for these.
   S32 saturateS32(S64 value);
   /// (Inline: the math functions giving ints call it once a call.)
   inline S32 saturateS32FromFloat(F64 value)
   {
      // Inside the range (false for NaN) the cast truncates.
      if (value > -2147483649.0 && value < 2147483648.0)
         return S32(value);
      if (value != value)
         return 0;
      return value > 0 ? 2147483647 : -2147483647 - 1;
   }
   /// atod of the text made an S32 by that rule: the reading of script
   /// arguments given as "a number, truncated" ("1e23" gives 2147483647).
   S32 atofToS32(const char* text);

   /// Plain decimal number: leading blanks, an optional sign, digits with an
   /// optional point and an optional exponent.  Anything else ends the number,
   /// so "nan", "Infantry" and "0x1A" read as 0 (the last as "0").  The words
   /// the formatter writes for infinity read back as it: "inf", "-inf" and
   /// "infinity" (any case, the word ending there).
   /// The nearest float; overflow gives +-infinity.
   F32 atof(const char* text);

   /// As atof with double precision.
   F64 atod(const char* text);
   /// The float nearest a double, as atof gives it: past the float range
   /// +-infinity (converting such a double directly is undefined).
   F32 narrowToF32(F64 value);
   /// atoi and atof of one text, read in one pass when it is a plain decimal.
   /// True when the text is a count as "%d" writes it (one to nine digits,
   /// no sign, no leading zero), which that pass tells at no cost.
   bool atoiAndAtof(const char* text, S32& intValue, F32& floatValue);

   /// Reads one number as atod does and returns the position just after it;
   /// null (value 0) when no digits are there.  For reading lists of numbers.
   const char* scanDecimal(const char* text, F64* value);
   /// Reads one integer as atoi does and returns the position just after its
   /// digits; null (value 0) when no digits are there.
   const char* scanInteger(const char* text, S32* value);

   /// Reads up to `max` numbers one after another, each after optional
   /// blanks, as scanf's "%g %g ..." does but with the grammar of atof; stops
   /// at the first text that is not a number.  Returns how many were read;
   /// the values past that keep what they held.
   S32 scanFloats(const char* text, F32* values, S32 max);
   /// The same for integers with the grammar of atoi ("%d %d ...").
   S32 scanInts(const char* text, S32* values, S32 max);

   /// True for "true" in any case, or when atof of the text is non-zero;
   /// so "1", "2.5" and "TRUE" are true and "false", "0", "" and "abc" false.
   bool atob(const char* text);

   void qsort(void* array, dsize_t count, dsize_t elementSize, S32 (*compare)(const void*, const void*));
} // namespace Platform
