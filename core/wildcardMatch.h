// wildcardMatch.h -- "*" and "?" patterns for file and resource searches.
#pragma once

#include "core/vector.h"
#include "platform/types.h"

/// Matches names against one pattern and collects up to a maximum of matching
/// names (the caller's pointers, not copies: they must outlive the matcher).
///
/// Pattern rules (matches):
///  - '?' matches any one character.
///  - '*' followed by the pattern character d consumes text up to an
///    occurrence of d (d taken literally, even when it is '?' or '*'); a '*'
///    at the pattern's end consumes the rest of the text.
///  - Any other character matches itself, ASCII letters ignoring case unless
///    caseSensitive is set (the search for d follows the same rule).
///  - Whenever the text runs out the pattern must be at its end too, so a '*'
///    needs at least one character: "a*" matches "ab" but not "a", and "*"
///    does not match the empty text.
/// Matching takes time proportional to pattern length x text length at worst
/// (no exponential backtracking), whatever the number of stars.
class WildcardMatch
{
public:
   /// Copies the expression (null reads as empty) and reserves room for maximum matches.
   WildcardMatch(const char* expression, U32 maximum);
   ~WildcardMatch();
   WildcardMatch(const WildcardMatch&) = delete;
   WildcardMatch& operator=(const WildcardMatch&) = delete;

   /// Replaces the expression; the matches found so far are kept.
   void setExpression(const char* expression);

   /// False when the list already holds the maximum or the name does not
   /// match; otherwise appends the name pointer and returns true.  The
   /// expression is stored upper-cased, so names compare ignoring ASCII case
   /// whatever caseSensitive says (the flag is kept for callers' symmetry).
   bool findMatch(const char* name, bool caseSensitive = false);

   const Vector<const char*>& getMatches() const { return mMatches; }
   U32 getMatchCount() const { return mMatches.size(); }
   U32 getMaximum() const { return mMaximum; }

   /// Whether text matches pattern (rules above).  Null reads as empty text.
   static bool matches(const char* pattern, const char* text, bool caseSensitive = false);
   /// Whether text matches any of the tab-separated patterns.
   static bool matchesAny(const char* patterns, const char* text, bool caseSensitive = false);

private:
   char*               mExpression = nullptr;
   U32                 mMaximum;
   Vector<const char*> mMatches;
};
