// textUnits.cpp -- unit operations over separator sets for the word, field and record script functions.
#include "console/textUnits.h"

#include <cstring>
#include <string>

namespace
{
   std::string gResult;

   /// A separator set as a bit per byte value (the terminator is never a
   /// separator).
   class Separators
   {
   public:
      explicit Separators(const char* set)
      {
         for (; *set; set++)
            mBits[U8(*set) >> 6] |= U64(1) << (U8(*set) & 63);
      }
      bool has(char c) const { return (mBits[U8(c) >> 6] >> (U8(c) & 63)) & 1; }

   private:
      U64 mBits[4] = {};
   };

   const char* result(const char* begin, std::size_t length)
   {
      gResult.assign(begin, length);
      return gResult.c_str();
   }

   const char* unitEnd(const char* p, const Separators& separators)
   {
      while (*p && !separators.has(*p))
         p++;
      return p;
   }

   // Start of unit n counted from p, the start of unit 0; null when the text
   // ends before it.
   const char* skipUnits(const char* p, S32 n, const Separators& separators)
   {
      for (S32 i = 0; i < n; i++)
      {
         p = unitEnd(p, separators);
         if (!*p)
            return nullptr;
         p++;
      }
      return p;
   }

   const char* unitStart(const char* text, S32 n, const char* set)
   {
      return skipUnits(text, n, Separators(set));
   }

   /// Where the last walk of a text with a set ended: scripts read a text's
   /// units in order (getWord(%text, %i) in a loop) and count them once a
   /// pass, so the next read starts from the unit found last instead of the
   /// text's start.  Valid for a text that is byte for byte the one it was
   /// made from (a copy is kept to tell), with the same set.
   struct WalkCache
   {
      std::string text;
      std::string set;
      /// Unit `unit` starts at byte `offset`.
      S32 unit = 0;
      std::size_t offset = 0;
      /// The count, or -1 while not known.
      S64 count = -1;

      /// True when text (length bytes) and set are the walk's own; else the
      /// walk starts over with them.
      bool take(const char* newText, std::size_t length, const char* newSet)
      {
         if (text.size() == length && set == newSet && std::memcmp(text.data(), newText, length) == 0)
            return true;
         text.assign(newText, length);
         set = newSet;
         unit = 0;
         offset = 0;
         count = -1;
         return false;
      }
   };
   WalkCache gWalk;

   /// Texts shorter than this are scanned from their start: the scan costs
   /// less than keeping the walk.
   constexpr std::size_t WalkedLength = 64;
}

const char* TextUnits::get(const char* text, S32 n, const char* set)
{
   if (n < 0)
      return "";
   Separators separators(set);
   std::size_t length = std::strlen(text);
   if (length < WalkedLength)
   {
      const char* start = skipUnits(text, n, separators);
      if (!start)
         return "";
      return result(start, std::size_t(unitEnd(start, separators) - start));
   }
   gWalk.take(text, length, set);
   const char* from = text;
   S32 skip = n;
   if (n >= gWalk.unit)
   {
      from = text + gWalk.offset;
      skip = n - gWalk.unit;
   }
   const char* start = skipUnits(from, skip, separators);
   if (!start)
      return "";
   gWalk.unit = n;
   gWalk.offset = std::size_t(start - text);
   const char* end = unitEnd(start, separators);
   // gResult is not the walk's copy: the text may be gResult itself.
   return result(start, std::size_t(end - start));
}

const char* TextUnits::getRange(const char* text, S32 first, S32 last, const char* set)
{
   if (first < 0 || last < first || count(text, set) < U32(first) + 1)
      return "";
   Separators separators(set);
   const char* start = skipUnits(text, first, separators);
   if (!start)
      return "";
   const char* end = start;
   for (S32 i = first; i <= last; i++)
   {
      end = unitEnd(end, separators);
      if (!*end)
         break;
      if (i < last)
         end++;
   }
   // A separator after unit last that ends the text belongs to the result.
   if (*end && !end[1])
      end++;
   return result(start, std::size_t(end - start));
}

U32 TextUnits::count(const char* text, const char* set)
{
   if (!*text)
      return 0;
   std::size_t length = std::strlen(text);
   bool walked = length >= WalkedLength;
   if (walked && gWalk.take(text, length, set) && gWalk.count >= 0)
      return U32(gWalk.count);
   Separators separators(set);
   U32 n = 0;
   for (const char* p = text; *p; p++)
      if (separators.has(*p))
         n++;
   if (!separators.has(text[length - 1]))
      n++;
   if (walked)
      gWalk.count = n;
   return n;
}

const char* TextUnits::set(const char* text, S32 n, const char* unit, const char* set)
{
   if (n < 0)
      n = 0;
   Separators separators(set);
   std::string out;
   const char* p = text;
   S32 i = 0;
   for (; i < n; i++)
   {
      const char* end = unitEnd(p, separators);
      if (!*end)
      {
         out.append(p, end - p);
         p = end;
         break;
      }
      out.append(p, end - p + 1);
      p = end + 1;
   }
   if (i < n)
   {
      // The text ran out: one separator per missing unit.
      for (; i < n; i++)
         out += set[0];
   }
   out += unit;
   if (*p || i == n)
   {
      const char* end = unitEnd(p, separators);
      out.append(end);
   }
   gResult.swap(out);
   return gResult.c_str();
}

const char* TextUnits::remove(const char* text, S32 n, const char* set)
{
   if (n < 0 || count(text, set) < U32(n) + 1)
      return text;
   const char* start = unitStart(text, n, set);
   if (!start)
      return text;
   const char* end = unitEnd(start, Separators(set));
   std::string out;
   if (*end)
   {
      out.append(text, std::size_t(start - text));
      out.append(end + 1);
   }
   else
   {
      // The last unit: drop the separator before it.
      out.append(text, start > text ? std::size_t(start - text - 1) : 0);
   }
   gResult.swap(out);
   return gResult.c_str();
}
