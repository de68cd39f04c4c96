// textUnits.cpp -- unit operations over separator sets for the word, field and record script functions.
#include "console/textUnits.h"

#include <cstring>
#include <string>

namespace
{
   std::string gResult;

   inline bool isSeparator(char c, const char* set)
   {
      return c && std::strchr(set, c);
   }

   const char* result(const char* begin, std::size_t length)
   {
      gResult.assign(begin, length);
      return gResult.c_str();
   }

   // Start of unit n, or null when the text ends before it.
   const char* unitStart(const char* text, S32 n, const char* set)
   {
      const char* p = text;
      for (S32 i = 0; i < n; i++)
      {
         while (*p && !isSeparator(*p, set))
            p++;
         if (!*p)
            return nullptr;
         p++;
      }
      return p;
   }

   const char* unitEnd(const char* p, const char* set)
   {
      while (*p && !isSeparator(*p, set))
         p++;
      return p;
   }
}

const char* TextUnits::get(const char* text, S32 n, const char* set)
{
   if (n < 0)
      return "";
   const char* start = unitStart(text, n, set);
   if (!start)
      return "";
   return result(start, std::size_t(unitEnd(start, set) - start));
}

const char* TextUnits::getRange(const char* text, S32 first, S32 last, const char* set)
{
   if (first < 0 || last < first || count(text, set) < U32(first) + 1)
      return "";
   const char* start = unitStart(text, first, set);
   if (!start)
      return "";
   const char* end = start;
   for (S32 i = first; i <= last; i++)
   {
      end = unitEnd(end, set);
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
   U32 n = 0;
   const char* p = text;
   for (; *p; p++)
      if (isSeparator(*p, set))
         n++;
   if (!isSeparator(p[-1], set))
      n++;
   return n;
}

const char* TextUnits::set(const char* text, S32 n, const char* unit, const char* set)
{
   if (n < 0)
      n = 0;
   std::string out;
   const char* p = text;
   S32 i = 0;
   for (; i < n; i++)
   {
      const char* end = unitEnd(p, set);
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
      const char* end = unitEnd(p, set);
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
   const char* end = unitEnd(start, set);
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
