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

   /// How many loans are live (0 nearly always: checked before anything
   /// else), and the owner of the innermost one.
   extern U32 gLiveCount;
   extern U32 gInnermostOwner;

   /// A stamp never given before.
   U64 newStamp();
   /// Lends text (length bytes and a terminator, stamped) for the text stack
   /// entry owner; false when too many loans are live (the caller copies).
   bool lend(const char* text, U32 length, U64 stamp, U32 owner);
   /// Ends the loans of entries owner and above.
   void endFrom(U32 owner);
   inline void endAbove(U32 depth)
   {
      if (gLiveCount && gInnermostOwner >= depth)
         endFrom(depth);
   }
   /// The live loan whose text starts at text; null when none.
   const Loan* find(const char* text);
   /// The live loan at a place (as lend numbered it: 0 first).
   const Loan& at(U32 index);
   /// True when buffer is lent now.
   inline bool isLent(const char* buffer) { return gLiveCount && find(buffer); }
   /// The owner of a lent buffer lets go of it (it frees it no more).
   void orphan(const char* buffer);

   /// The text's length: a lent text's is known, others are measured.
   U32 lengthOf(const char* text);
}
