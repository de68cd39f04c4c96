// textUnits.cpp -- unit operations over separator sets for the word, field and record script functions.
#include "console/textUnits.h"
#include "console/scriptRuntime.h"

#include "console/language/textLoans.h"

#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
   std::string gResult;

   /// A separator set as a table of the bytes a unit ends at: its
   /// separators and the terminator (which is never a separator).  Each set
   /// has an id: sets with one id have the same separators.
   class Separators
   {
   public:
      constexpr Separators(const char* set, U32 id) : mEnds(), mSpread(), mSpreadOn(false), mId(id) { fill(set); }
      constexpr void fill(const char* set)
      {
         for (bool& end : mEnds)
            end = false;
         mEnds[0] = true;
         U32 count = 0;
         for (; set[count]; count++)
            mEnds[U8(set[count])] = true;
         // Four rows of one separator each (the first again where the set
         // has fewer), for sets of one to four.
         mSpreadOn = count >= 1 && count <= 4;
         for (U32 row = 0; row < 4; row++)
            for (char& byte : mSpread[row])
               byte = mSpreadOn ? set[row < count ? row : 0] : 0;
      }
      bool endsUnit(char c) const { return mEnds[U8(c)]; }
      bool has(char c) const { return c && mEnds[U8(c)]; }
      /// Whether the set has one to four separators; then row i of spread()
      /// is sixteen copies of one of them, every separator in some row.
      bool spreadOn() const { return mSpreadOn; }
      const char* spread(U32 row) const { return mSpread[row]; }
      U32 id() const { return mId; }

      /// The table of a set: the script functions' sets are made once, any
      /// other set when it differs from the one asked for before.
      static const Separators& of(const char* set)
      {
         if (const Separators* separators = ofScriptSet(set))
            return *separators;
         return otherOf(set);
      }
      /// The table of one of the script functions' sets; null for any
      /// other set (so a caller that takes only these makes no call).
      static const Separators* ofScriptSet(const char* set)
      {
         static constexpr Separators word(TextUnits::WordSet, 1), field(TextUnits::FieldSet, 2),
            record(TextUnits::RecordSet, 3);
         if (set == TextUnits::WordSet)
            return &word;
         if (set == TextUnits::FieldSet)
            return &field;
         if (set == TextUnits::RecordSet)
            return &record;
         return nullptr;
      }

   private:
      // (Out of line: a script function's set needs no frame.)
      __attribute__((noinline)) static const Separators& otherOf(const char* set)
      {
         static Separators other("", 4);
         static std::string otherSet;
         if (otherSet != set)
         {
            otherSet = set;
            other.fill(set);
            other.mId++;
         }
         return other;
      }

   private:
      bool mEnds[256];
      alignas(16) char mSpread[4][16];
      bool mSpreadOn;
      U32 mId;
   };

   /// The separators of a text of known length, sixteen bytes at a time:
   /// a set of at most four separators is compared byte for byte with
   /// each of them.  Without SSE2, or for a larger set, the text is
   /// scanned a byte at a time.
   class Candidates
   {
   public:
      explicit Candidates(const Separators& separators) : mSeparators(separators)
      {
#if defined(__SSE2__)
         mOn = separators.spreadOn();
         for (U32 row = 0; row < 4; row++)
            mBytes[row] = _mm_load_si128(reinterpret_cast<const __m128i*>(separators.spread(row)));
#endif
      }
      /// Whether the sixteen bytes at p on are looked at in one step.
      bool on() const { return mOn; }
      /// Bit i for each byte p[i] (of sixteen) that is a separator.
      U32 at(const char* p) const
      {
#if defined(__SSE2__)
         return separatorsIn(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
#else
         (void)p;
         return 0;
#endif
      }
      /// at() of a text of length bytes, under sixteen, with the bits past
      /// it clear.  Its sixteen bytes are read where they lie when they lie
      /// in one page (the bytes past the text are masked off), else from a
      /// copy.
      U32 atShort(const char* text, U32 length) const
      {
         const U32 within = (1u << length) - 1;
#if defined(__SSE2__)
         if ((reinterpret_cast<std::uintptr_t>(text) & (PageSize - 1)) <= PageSize - 16)
            return separatorsIn(loadWithinPage(text)) & within;
#endif
         char copy[16] = {};
         std::memcpy(copy, text, length);
         return at(copy) & within;
      }
      const Separators& separators() const { return mSeparators; }

   private:
      /// A read never faults within a page, whatever of it the text owns.
      static constexpr std::uintptr_t PageSize = 4096;
#if defined(__SSE2__)
      U32 separatorsIn(__m128i bytes) const
      {
         const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, mBytes[0]), _mm_cmpeq_epi8(bytes, mBytes[1])),
                                            _mm_or_si128(_mm_cmpeq_epi8(bytes, mBytes[2]), _mm_cmpeq_epi8(bytes, mBytes[3])));
         return U32(_mm_movemask_epi8(found));
      }
      /// The sixteen bytes at p, which may run past the text's own within
      /// its page.  (The address sanitizer would take that for a fault:
      /// its builds read them out of line, unchecked.)
#if defined(__SANITIZE_ADDRESS__)
      __attribute__((noinline, no_sanitize_address))
#endif
      static __m128i loadWithinPage(const char* p)
      {
         return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      }
#endif
      const Separators& mSeparators;
      bool mOn = false;
#if defined(__SSE2__)
      __m128i mBytes[4];
#endif
   };

   const char* result(const char* begin, std::size_t length)
   {
      gResult.assign(begin, length);
      return gResult.c_str();
   }

   // The terminator ends a unit too: the scan stops at the text's end
   // without a test of its own.
   const char* unitEnd(const char* p, const Separators& separators)
   {
      while (!separators.endsUnit(*p))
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

   // The scans above over a text of known length (its terminator at end):
   // a text under sixteen bytes in one block, a longer one sixteen bytes at
   // a time while sixteen are left, and its last sixteen with the bytes
   // already seen masked off.
   // Each calls found(at) for every separator from p on, in order, until
   // it returns true; returns where that one is, or end.
   template <typename Found>
   __attribute__((always_inline)) inline const char* eachSeparator(const char* p, const char* text, const char* end, const Candidates& candidates,
                             Found found)
   {
      const Separators& separators = candidates.separators();
      if (candidates.on())
      {
         if (end - text < 16)
         {
            const U32 length = U32(end - text);
            const U32 mask = candidates.atShort(text, length) & ~((1u << (p - text)) - 1);
            for (U32 left = mask; left; left &= left - 1)
            {
               const char* at = text + __builtin_ctz(left);
               if (found(at))
                  return at;
            }
            return end;
         }
         for (; end - p >= 16; p += 16)
            for (U32 mask = candidates.at(p); mask; mask &= mask - 1)
            {
               const char* at = p + __builtin_ctz(mask);
               if (found(at))
                  return at;
            }
         if (p < end && end - text >= 16)
         {
            const char* last = end - 16;
            for (U32 mask = candidates.at(last) & ~((1u << (p - last)) - 1); mask; mask &= mask - 1)
            {
               const char* at = last + __builtin_ctz(mask);
               if (found(at))
                  return at;
            }
            return end;
         }
      }
      for (; p < end; p++)
         if (separators.endsUnit(*p) && found(p))
            return p;
      return end;
   }

   // Start of unit n counted from p, the start of unit 0; null when the
   // text ends before it.
   const char* skipKnownUnits(const char* p, S32 n, const char* text, const char* end, const Candidates& candidates)
   {
      if (n <= 0)
         return p;
      const char* last = eachSeparator(p, text, end, candidates, [&n](const char*) { return --n == 0; });
      return last == end ? nullptr : last + 1;
   }

   const char* knownUnitEnd(const char* p, const char* text, const char* end, const Candidates& candidates)
   {
      return eachSeparator(p, text, end, candidates, [](const char*) { return true; });
   }

   const char* unitStart(const char* text, S32 n, const char* set)
   {
      return skipUnits(text, n, Separators::of(set));
   }

   /// Where the last walk of a text with a set ended: scripts read a text's
   /// units in order (getWord(%text, %i) in a loop) and count them once a
   /// pass, so the next read starts from the unit found last instead of the
   /// text's start.  Valid for a text that is byte for byte the one it was
   /// made from, with the same set: a lent text (textLoans.h) is known by its
   /// stamp, any other by a copy kept to compare.
   struct WalkCache
   {
      U64 stamp = 0;
      std::string text;
      U32 set = 0;   // the set's id
      /// Unit `unit` starts at byte `offset` and ends at byte `end` (its
      /// separator's, or the text's length), -1 while not known: the next
      /// unit starts past it with no scan.
      S32 unit = 0;
      std::size_t offset = 0;
      S64 end = -1;
      /// The count, or -1 while not known.
      S64 count = -1;

      /// True when text (length bytes) and set are the walk's own; else the
      /// walk starts over with them.
      bool take(const char* newText, std::size_t length, U64 newStamp, const Separators& newSet)
      {
         bool same = newStamp ? stamp == newStamp
                              : !stamp && text.size() == length && std::memcmp(text.data(), newText, length) == 0;
         if (same && set == newSet.id())
            return true;
         stamp = newStamp;
         if (newStamp)
            text.clear();
         else
            text.assign(newText, length);
         set = newSet.id();
         unit = 0;
         offset = 0;
         end = -1;
         count = -1;
         return false;
      }
   };
   WalkCache gWalk;

   /// A text's length and the stamp of its loan (0 when it is not lent).
   struct Measured
   {
      std::size_t length;
      U64 stamp;
   };
   Measured measureText(const char* text)
   {
      const TextLoans::Table& loans = Script::runtime()->strings.loans();
      if (loans.liveCount())
         if (const TextLoans::Loan* loan = loans.find(text))
            return { loan->length, loan->stamp };
      return { std::strlen(text), 0 };
   }

   /// Texts shorter than this are scanned from their start: the scan costs
   /// less than keeping the walk.
   constexpr std::size_t WalkedLength = 64;

   /// Texts shorter than this are neither indexed nor walked: a scan of
   /// less than one block of sixteen bytes costs less than finding an index.
   constexpr std::size_t IndexedLength = 16;

   /// The eight bytes at `at`, as one number (a text of IndexedLength bytes
   /// or more has them at its start and its end).
   inline U64 wordAt(const char* at)
   {
      U64 word;
      std::memcpy(&word, at, sizeof(word));
      return word;
   }
   static_assert(IndexedLength >= 8, "a short text's first and last eight bytes are its own");

   /// Whether a and b hold the same length bytes (IndexedLength <= length
   /// < WalkedLength), compared sixteen at a time: the first and the last
   /// sixteen, and those between them, reading no byte past either.
   /// (Inline: a call of memcmp cost a short text's look-up more than the
   /// comparison.)
   inline bool sameShortBytes(const char* a, const char* b, U32 length)
   {
#if defined(__SSE2__)
      static_assert(IndexedLength >= 16 && WalkedLength <= 64, "one to four blocks of sixteen cover a short text");
      const auto at = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
      __m128i differ = _mm_or_si128(_mm_xor_si128(at(a), at(b)), _mm_xor_si128(at(a + length - 16), at(b + length - 16)));
      if (length > 32)
      {
         differ = _mm_or_si128(differ, _mm_xor_si128(at(a + 16), at(b + 16)));
         if (length > 48)
            differ = _mm_or_si128(differ, _mm_xor_si128(at(a + 32), at(b + 32)));
      }
      return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
#else
      return std::memcmp(a, b, length) == 0;
#endif
   }

   /// The separators of the short text (IndexedLength .. WalkedLength)
   /// counted or read twice in a row last: scripts count a text's units and
   /// then read them one by one, or read units of one list over and over,
   /// so a read of the same bytes with the same set finds its unit without
   /// a scan.
   struct ShortIndex
   {
      char text[WalkedLength];
      U32 length = U32(WalkedLength);   // none kept yet
      U32 set = 0;                      // the set's id
      U64 stamp = 0;                    // the text's stamp, 0 when it had none
      /// Where the units end: bounds[i + 1] is separator i's offset, in
      /// order, with the text's start before them (bounds[0], -1: one
      /// before unit 0) and its length after them, so unit n lies between
      /// bounds[n] and bounds[n + 1] whatever n is.
      S16 bounds[WalkedLength + 2];
      U32 separatorCount = 0;

      /// Whether the index is that of text (length bytes, with its stamp or
      /// 0) with separators: a text with the index's own stamp holds its
      /// bytes, any other is compared, and the index then goes by its
      /// stamp.  (The bytes are compared only at the index's own length, a
      /// short text's.)
      bool holds(const char* newText, U32 newLength, U64 newStamp, const Separators& separators)
      {
         if (newLength != length || separators.id() != set)
            return false;
         if (newStamp && newStamp == stamp)
            return true;
         if (!sameShortBytes(newText, text, newLength))
            return false;
         stamp = newStamp;
         return true;
      }

      /// Whether the index is that of the text with this stamp (not 0) and
      /// length, with separators.
      bool heldByStamp(U64 textStamp, U32 textLength, const Separators& separators) const
      {
         return textStamp == stamp && textStamp && textLength == length && separators.id() == set;
      }

      /// Unit n as find gives it; null when there is none (n negative
      /// included).
      const char* find(const char* at, S32 n, U32& unitLength) const
      {
         if (U32(n) > separatorCount)
            return nullptr;
         const S32 start = bounds[n] + 1;
         unitLength = U32(bounds[n + 1] - start);
         return at + start;
      }

      /// The unit count as count gives it (length above 0).
      U32 count() const
      {
         const bool endsInSeparator = separatorCount && U32(bounds[separatorCount]) == length - 1;
         return separatorCount + (endsInSeparator ? 0 : 1);
      }

      /// Makes the index that of text (length bytes, below WalkedLength)
      /// with separators.  (Out of line: a look-up that finds its index
      /// kept then needs no frame.)
      __attribute__((noinline)) void make(const char* newText, U32 newLength, U64 newStamp, const Separators& separators)
      {
         std::memcpy(text, newText, newLength);
         length = newLength;
         stamp = newStamp;
         set = separators.id();
         bounds[0] = -1;
         U32 n = 0;
         eachSeparator(newText, newText, newText + newLength, Candidates(separators), [this, &n, newText](const char* at) {
            bounds[++n] = S16(at - newText);
            return false;
         });
         separatorCount = n;
         bounds[n + 1] = S16(newLength);
      }
   };
   ShortIndex gShortIndex;

   /// The short text read last without its index, known by its place, its
   /// length and its last eight bytes: a second read of it in a
   /// row makes the index (reads of the units of one list in turn), where
   /// reads of a few texts taking turns, or of a variable whose text changes
   /// between reads, each scan in one pass as far as their unit.  (Only the
   /// choice rests on these: the index itself is taken for all its bytes.)
   struct LastScanned
   {
      const char* text = nullptr;
      U32 length = 0;
      U64 tail = 0;

      bool same(const char* newText, U32 newLength) const
      {
         return newText == text && newLength == length && wordAt(newText + newLength - 8) == tail;
      }
      void take(const char* newText, U32 newLength)
      {
         text = newText;
         length = newLength;
         tail = wordAt(newText + newLength - 8);
      }
   };
   LastScanned gLastScanned;

   /// find of a text scanned in one pass: unit n starts past separator
   /// n - 1 and ends at separator n.
   __attribute__((always_inline)) inline const char* findInOnePass(const TextUnits::Known& known, S32 n, const Separators& separators,
                                                                   U32& length)
   {
      const char* const text = known.text;
      S32 seen = 0;
      const char* start = n == 0 ? text : nullptr;
      const char* stop = eachSeparator(text, text, text + known.length, Candidates(separators),
                                       [&seen, &start, n](const char* at) {
                                          if (seen == n)
                                             return true;
                                          if (++seen == n)
                                             start = at + 1;
                                          return false;
                                       });
      if (!start)
         return nullptr;
      length = U32(stop - start);
      return start;
   }

   /// A views form's result: unit (length bytes), or "" when there is none.
   inline void setUnit(ViewCall::Result& result, const char* unit, U32 length)
   {
      ViewCall::setText(result, unit ? unit : "", unit ? length : 0);
   }

   /// find of a text under IndexedLength bytes, its separators found in
   /// one block: unit n starts past separator n - 1 and ends at separator
   /// n.
   __attribute__((always_inline)) inline const char* findInShortTextInline(const TextUnits::Known& known, S32 n,
                                                                         const Separators& separators, U32& length)
   {
      static_assert(IndexedLength <= 16, "a short text lies in one block");
      const Candidates candidates(separators);
      if (!candidates.on())
         return findInOnePass(known, n, separators, length);
      if (n < 0)
         return nullptr;
      const char* const text = known.text;
      U32 mask = candidates.atShort(text, known.length);
      const char* start = text;
      if (n > 0)
      {
         for (S32 i = 1; i < n && mask; i++)
            mask &= mask - 1;
         if (!mask)
            return nullptr;
         start = text + __builtin_ctz(mask) + 1;
         mask &= mask - 1;
      }
      const char* const stop = mask ? text + __builtin_ctz(mask) : text + known.length;
      length = U32(stop - start);
      return start;
   }

   // (Out of line, as find's and as a views form's: a look-up through the
   // index then takes none of their registers.)
   __attribute__((noinline)) const char* findInShortText(const TextUnits::Known& known, S32 n, const Separators& separators,
                                                        U32& length)
   {
      return findInShortTextInline(known, n, separators, length);
   }

   __attribute__((noinline)) void findInShortTextView(const ViewCall::Arg& text, S32 n, const Separators& separators,
                                                      ViewCall::Result& result)
   {
      U32 length;
      const char* unit = findInShortTextInline(TextUnits::Known{ text.text, text.length, 0 }, n, separators, length);
      setUnit(result, unit, length);
   }

   /// count of a text (length above 0) scanned whole: one per separator,
   /// and one for a last unit that no separator ends.
   U32 countInOnePass(const char* text, std::size_t length, const Separators& separators)
   {
      if (length < 16)
      {
         const Candidates candidates(separators);
         if (candidates.on())
         {
            U32 n = 0;
            for (U32 mask = candidates.atShort(text, U32(length)); mask; mask &= mask - 1)
               n++;
            return n + (separators.has(text[length - 1]) ? 0 : 1);
         }
      }
      U32 n = 0;
      eachSeparator(text, text, text + length, Candidates(separators), [&n](const char*) {
         n++;
         return false;
      });
      if (!separators.has(text[length - 1]))
         n++;
      return n;
   }

   /// count of a text of IndexedLength bytes or more the short index does
   /// not hold, or with a set other than the script functions'.
   __attribute__((noinline)) U32 countUnindexed(const TextUnits::Known& known, const char* set)
   {
      const char* const text = known.text;
      const std::size_t length = known.length;
      if (!length)
         return 0;
      const Separators& separators = Separators::of(set);
      if (length < IndexedLength)
         return countInOnePass(text, length, separators);
      if (length < WalkedLength)
      {
         // (find and count asked the index already for a script set.)
         if (Separators::ofScriptSet(set) || !gShortIndex.holds(text, U32(length), known.stamp, separators))
            gShortIndex.make(text, U32(length), known.stamp, separators);
         return gShortIndex.count();
      }
      if (gWalk.take(text, length, known.stamp, separators) && gWalk.count >= 0)
         return U32(gWalk.count);
      gWalk.count = countInOnePass(text, length, separators);
      return U32(gWalk.count);
   }

   /// find in a text of IndexedLength bytes or more the short index does
   /// not hold, or with a set other than the script functions'.
   inline const char* findUnindexed(const TextUnits::Known& known, S32 n, const char* set, U32& length)
   {
      if (n < 0)
         return nullptr;
      const Separators& separators = Separators::of(set);
      if (known.length < IndexedLength)
         return findInOnePass(known, n, separators, length);
      const char* const text = known.text;
      if (known.length < WalkedLength)
      {
         // (find and count asked the index already for a script set.)
         if (!Separators::ofScriptSet(set) && gShortIndex.holds(text, known.length, known.stamp, separators))
            return gShortIndex.find(text, n, length);
         if (gLastScanned.same(text, known.length))
         {
            gShortIndex.make(text, known.length, known.stamp, separators);
            return gShortIndex.find(text, n, length);
         }
         gLastScanned.take(text, known.length);
         return findInOnePass(known, n, separators, length);
      }
      const char* const end = text + known.length;
      const Candidates candidates(separators);
      gWalk.take(text, known.length, known.stamp, separators);
      const char* start;
      if (n == gWalk.unit + 1 && gWalk.end >= 0)
      {
         // The unit after the last one found: past its separator, or none
         // when the text ended it.
         if (std::size_t(gWalk.end) == known.length)
            return nullptr;
         start = text + gWalk.end + 1;
      }
      else
      {
         const char* from = text;
         S32 skip = n;
         if (n >= gWalk.unit)
         {
            from = text + gWalk.offset;
            skip = n - gWalk.unit;
         }
         start = skipKnownUnits(from, skip, text, end, candidates);
         if (!start)
            return nullptr;
      }
      const char* const stop = knownUnitEnd(start, text, end, candidates);
      gWalk.unit = n;
      gWalk.offset = std::size_t(start - text);
      gWalk.end = stop - text;
      length = U32(stop - start);
      return start;
   }
}

const char* TextUnits::get(const char* text, S32 n, const char* set)
{
   U32 length;
   const char* unit = find(text, n, set, length);
   return unit ? result(unit, length) : "";
}

const char* TextUnits::find(const char* text, S32 n, const char* set, U32& length)
{
   if (n < 0)
      return nullptr;
   Measured measured = measureText(text);
   return find(Known{ text, U32(measured.length), measured.stamp }, n, set, length);
}

const char* TextUnits::find(const Known& known, S32 n, const char* set, U32& length)
{
   // A script function's set is known without a call, so a text under
   // IndexedLength and one the index holds are read with no frame.  (Neither
   // way finds a unit for a negative n.)
   if (const Separators* separators = Separators::ofScriptSet(set))
   {
      if (known.length < IndexedLength)
         return findInShortText(known, n, *separators, length);
      if (gShortIndex.holds(known.text, known.length, known.stamp, *separators))
         return gShortIndex.find(known.text, n, length);
   }
   return findUnindexed(known, n, set, length);
}

namespace
{
   /// A views form's argument as a text of known length.
   TextUnits::Known knownText(const ViewCall::Arg& arg)
   {
      U32 length;
      const char* text = ViewCall::textOf(arg, length);
      return { text, length, arg.text ? arg.stamp : 0 };
   }

   // The views forms' other ways, out of line: a read through the index
   // then needs no frame.  (A text of IndexedLength bytes or more the
   // index does not hold, read at a number with a script function's set.)
   __attribute__((noinline)) void findUnindexedView(const ViewCall::Arg& text, S32 n, const char* set,
                                                    ViewCall::Result& result)
   {
      U32 length;
      const char* unit = findUnindexed(TextUnits::Known{ text.text, text.length, text.stamp }, n, set, length);
      setUnit(result, unit, length);
   }

   /// Whether set holds none of the characters of a number's "%d" text.
   constexpr bool separatesNoDigits(const char* set)
   {
      for (; *set; set++)
         if (*set == '-' || (*set >= '0' && *set <= '9'))
            return false;
      return true;
   }
   static_assert(separatesNoDigits(TextUnits::WordSet) && separatesNoDigits(TextUnits::FieldSet) &&
                    separatesNoDigits(TextUnits::RecordSet),
                 "a number's text is one unit of the script functions' sets");

   /// find's views form of a number's text (never empty) with a script
   /// function's set: the number is its one unit, unit 0.
   void findInNumberView(S32 number, S32 n, ViewCall::Result& result)
   {
      if (n == 0)
         ViewCall::setNumber(result, number);
      else
         ViewCall::setText(result, "", 0);
   }

   __attribute__((noinline)) void findViewOtherwise(const ViewCall::Arg* args, const char* set, ViewCall::Result& result)
   {
      U32 length;
      const char* unit = TextUnits::find(knownText(args[0]), ViewCall::numberOf(args[1]), set, length);
      setUnit(result, unit, length);
   }

   __attribute__((noinline)) void countViewOtherwise(const ViewCall::Arg* args, const char* set, ViewCall::Result& result)
   {
      ViewCall::setNumber(result, S32(TextUnits::count(knownText(args[0]), set)));
   }
}

void TextUnits::findView(const ViewCall::Arg* args, const char* set, ViewCall::Result& result)
{
   // A text read at a number with a script function's set: one under
   // IndexedLength scanned, or the list the index holds known by its stamp.
   const Separators* separators = Separators::ofScriptSet(set);
   const ViewCall::Arg& text = args[0];
   if (separators && !text.text && !args[1].text)
      return findInNumberView(text.number, args[1].number, result);
   if (separators && text.text && !args[1].text)
   {
      if (text.length < IndexedLength)
         return findInShortTextView(text, args[1].number, *separators, result);
      if (gShortIndex.holds(text.text, text.length, text.stamp, *separators))
      {
         U32 length;
         const char* unit = gShortIndex.find(text.text, args[1].number, length);
         setUnit(result, unit, length);
         return;
      }
      return findUnindexedView(text, args[1].number, set, result);
   }
   findViewOtherwise(args, set, result);
}

void TextUnits::countView(const ViewCall::Arg* args, const char* set, ViewCall::Result& result)
{
   // As findView.
   const Separators* separators = Separators::ofScriptSet(set);
   const ViewCall::Arg& text = args[0];
   if (separators && !text.text)
      return ViewCall::setNumber(result, 1);   // a number's text: one unit (separatesNoDigits)
   if (separators && text.text)
   {
      if (text.length < IndexedLength)
      {
         ViewCall::setNumber(result, text.length ? S32(countInOnePass(text.text, text.length, *separators)) : 0);
         return;
      }
      if (gShortIndex.holds(text.text, text.length, text.stamp, *separators))
      {
         ViewCall::setNumber(result, S32(gShortIndex.count()));
         return;
      }
      return ViewCall::setNumber(result, S32(countUnindexed(Known{ text.text, text.length, text.stamp }, set)));
   }
   countViewOtherwise(args, set, result);
}

const char* TextUnits::getRange(const char* text, S32 first, S32 last, const char* set)
{
   if (first < 0 || last < first || count(text, set) < U32(first) + 1)
      return "";
   const Separators& separators = Separators::of(set);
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
   Measured measured = measureText(text);
   return count(Known{ text, U32(measured.length), measured.stamp }, set);
}

U32 TextUnits::count(const Known& known, const char* set)
{
   // As find.
   if (const Separators* separators = Separators::ofScriptSet(set))
   {
      if (known.length < IndexedLength)
         return known.length ? countInOnePass(known.text, known.length, *separators) : 0;
      if (gShortIndex.holds(known.text, known.length, known.stamp, *separators))
         return gShortIndex.count();
   }
   return countUnindexed(known, set);
}

const char* TextUnits::set(const char* text, S32 n, const char* unit, const char* set)
{
   if (n < 0)
      n = 0;
   const Separators& separators = Separators::of(set);
   // Unit n starts at p, or the text runs out before it, `missing` units short.
   const char* p = text;
   S32 missing = 0;
   for (S32 i = 0; i < n; i++)
   {
      const char* end = unitEnd(p, separators);
      if (!*end)
      {
         p = end;
         missing = n - i;
         break;
      }
      p = end + 1;
   }
   // What follows unit n: from the separator that ends it on.
   const char* rest = missing ? p : unitEnd(p, separators);
   const std::size_t restLength = missing ? 0 : std::strlen(rest);
   const std::size_t unitLength = std::strlen(unit);
   // Built apart from the result buffer (the text may lie in it), in a
   // buffer that keeps its room from call to call.
   static std::string built;
   built.clear();
   built.reserve(std::size_t(p - text) + std::size_t(missing) + unitLength + restLength);
   built.append(text, std::size_t(p - text));
   built.append(std::size_t(missing), set[0]);
   built.append(unit, unitLength);
   built.append(rest, restLength);
   gResult.swap(built);
   return gResult.c_str();
}

const char* TextUnits::remove(const char* text, S32 n, const char* set)
{
   if (n < 0 || count(text, set) < U32(n) + 1)
      return text;
   const char* start = unitStart(text, n, set);
   if (!start)
      return text;
   const char* end = unitEnd(start, Separators::of(set));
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
