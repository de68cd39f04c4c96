// wildcardMatch.cpp -- "*" and "?" patterns for file and resource searches.
#include "core/wildcardMatch.h"

#include "core/asciiCase.h"
#include "platform/platformMemory.h"

#include <cstring>

namespace
{
   inline bool sameChar(char a, char b, bool caseSensitive)
   {
      return caseSensitive ? a == b : toUpperAscii(a) == toUpperAscii(b);
   }

   /// The first position from t whose character is d; with d = 0 the text's end.
   const char* findChar(const char* t, char d, bool caseSensitive)
   {
      if (!d)
         return t + std::strlen(t);
      for (; *t; t++)
         if (sameChar(*t, d, caseSensitive))
            return t;
      return nullptr;
   }

   /// Matches pattern [p, pEnd) against the NUL-terminated text.
   ///
   /// A star's choices are the occurrences of its next pattern character d,
   /// left to right.  Only the latest star is ever retried: starting an
   /// earlier star's remainder further right can only reach a subset of the
   /// states the latest star can still reach from where it stands, so the
   /// search is linear in the stars instead of exponential.
   bool matchRange(const char* p, const char* pEnd, const char* t, bool caseSensitive)
   {
      const char* starRest = nullptr;   // pattern just after the latest star
      const char* starText = nullptr;   // text position that star chose

      for (;;)
      {
         bool failed;
         if (p == pEnd || !*t)
         {
            if (p == pEnd && !*t)
               return true;
            failed = true;
         }
         else if (*p == '*')
         {
            char d = (p + 1 < pEnd) ? p[1] : 0;
            const char* at = findChar(t, d, caseSensitive);
            if (!at)
               return false;   // no later start can find d either
            starRest = p + 1;
            starText = at;
            p = starRest;
            t = at;
            continue;
         }
         else if (*p == '?' || sameChar(*p, *t, caseSensitive))
         {
            p++;
            t++;
            continue;
         }
         else
            failed = true;

         if (failed)
         {
            if (!starRest || starRest == pEnd)
               return false;   // no star to retry, or it already took the text's end
            const char* at = findChar(starText + 1, *starRest, caseSensitive);
            if (!at)
               return false;
            starText = at;
            p = starRest;
            t = at;
         }
      }
   }
}

bool WildcardMatch::matches(const char* pattern, const char* text, bool caseSensitive)
{
   pattern = pattern ? pattern : "";
   return matchRange(pattern, pattern + std::strlen(pattern), text ? text : "", caseSensitive);
}

bool WildcardMatch::matchesAny(const char* patterns, const char* text, bool caseSensitive)
{
   patterns = patterns ? patterns : "";
   text = text ? text : "";
   for (;;)
   {
      const char* end = std::strchr(patterns, '\t');
      if (!end)
         return matchRange(patterns, patterns + std::strlen(patterns), text, caseSensitive);
      if (matchRange(patterns, end, text, caseSensitive))
         return true;
      patterns = end + 1;
   }
}

WildcardMatch::WildcardMatch(const char* expression, U32 maximum)
   : mMaximum(maximum)
{
   setExpression(expression);
   mMatches.reserve(maximum);
}

WildcardMatch::~WildcardMatch()
{
   Platform::free(mExpression);
}

void WildcardMatch::setExpression(const char* expression)
{
   Platform::free(mExpression);
   mExpression = Platform::strdup(expression ? expression : "");
   for (char* c = mExpression; *c; c++)
      *c = toUpperAscii(*c);
}

bool WildcardMatch::findMatch(const char* name, bool caseSensitive)
{
   if (mMatches.size() >= mMaximum || !name)
      return false;
   // Matching the upper-cased expression against the name ignoring case is
   // what comparing it with an upper-cased copy of the name would give,
   // without a copy or a length limit.
   if (!matches(mExpression, name, false))
      return false;
   mMatches.pushBack(name);
   return true;
}
