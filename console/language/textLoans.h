// textLoans.h -- long variable texts handed to a call as they lie, without a copy.
//
// A call's argument that is a long text held by a local variable is not
// copied onto the text stack: the argument points at the variable's own
// buffer for as long as the argument frame lives (a loan).  While a buffer
// is on loan its bytes never change: a variable about to write into or free
// a lent buffer lets go of it instead (orphan) and takes a new one, and the
// buffer is freed when its last loan ends.  So a lent text reads exactly as
// a copy made at the push would.
//
// Loans end in the order they were made (they belong to text stack entries,
// which are popped innermost first).  Each lent text carries its length and
// a stamp naming its contents: a variable's text gets a stamp when first
// lent and loses it on every change, and stamps never repeat, so two loans
// with one stamp hold the same bytes.
#pragma once

#include "platform/types.h"

namespace TextLoans
{
   /// Texts shorter than this are copied: a loan would cost more.
   constexpr U32 MinLength = 64;
   /// Beyond this many live loans arguments are copied again.
   constexpr U32 MaxLoans = 32;

   struct Loan
   {
      const char* text;
      U32 length;
      U64 stamp;
      /// The text stack entry the loan belongs to.
      U32 owner;
      /// Its variable let go of the buffer: freed when the last loan of it ends.
      bool orphaned;
   };

   /// The live loans, innermost last (the text stack keeps the one table).
   class Table
   {
   public:
      /// A stamp never given before.
      U64 newStamp() { return ++mLastStamp; }
      /// Lends text (length bytes and a terminator, stamped) for the text
      /// stack entry owner; returns how many loans are live with it, 0 when
      /// too many are live already (the caller copies).
      U32 lend(const char* text, U32 length, U64 stamp, U32 owner);
      /// Ends the loans of entries owner and above.
      void endFrom(U32 owner);
      void endAbove(U32 depth)
      {
         if (mLiveCount && mInnermostOwner >= depth)
            endFrom(depth);
      }
      /// The live loan whose text starts at text; null when none.
      const Loan* find(const char* text) const;
      /// The live loan at a place (as lend numbered it: 0 first).
      const Loan& at(U32 index) const { return mLoans[index]; }
      /// True when buffer is lent now.
      bool isLent(const char* buffer) const { return mLiveCount && find(buffer); }
      /// The owner of a lent buffer lets go of it (it frees it no more).
      void orphan(const char* buffer);
      /// The text's length: a lent text's is known, others are measured.
      U32 lengthOf(const char* text) const;
      /// How many loans are live (0 nearly always: checked before anything else).
      U32 liveCount() const { return mLiveCount; }

   private:
      Loan mLoans[MaxLoans];
      U32 mLiveCount = 0;
      U32 mInnermostOwner = 0;   ///< the owner of the innermost loan
      U64 mLastStamp = 0;
   };

   /// The running engine's table (the text stack's): for code outside the
   /// interpreter, which knows no text stack.
   bool isLent(const char* buffer);
   void orphan(const char* buffer);
   U32 lengthOf(const char* text);
}
