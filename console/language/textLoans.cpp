// textLoans.cpp -- the live loans of variable texts to argument frames, innermost last.
#include "console/language/textLoans.h"

#include "console/scriptRuntime.h"

#include <cstring>

namespace TextLoans
{
   // The count returned is the loan's place plus one, which leaves 0 free to mean refusal; the
   // text stack keeps it and reads the loan back with at(loan - 1).
   U32 Table::lend(const char* text, U32 length, U64 stamp, U32 owner)
   {
      if (mLiveCount == MaxLoans)
         return 0;
      mLoans[mLiveCount++] = { text, length, stamp, owner, false };
      mInnermostOwner = owner;
      return mLiveCount;
   }

   void Table::endFrom(U32 owner)
   {
      // pushLentArgument numbers owners by stack depth, so they rise along the table and the first
      // one below owner ends the walk.
      while (mLiveCount && mLoans[mLiveCount - 1].owner >= owner)
      {
         Loan& loan = mLoans[--mLiveCount];
         if (!loan.orphaned)
            continue;
         // Another live loan of the buffer keeps it.
         Loan* other = nullptr;
         // With an orphaned buffer lent at entries 5 and 9, endFrom(9) moves the mark to the loan
         // of 5, and endFrom(5) then deletes the buffer.
         for (U32 i = 0; i < mLiveCount && !other; i++)
            if (mLoans[i].text == loan.text)
               other = &mLoans[i];
         if (other)
            other->orphaned = true;
         else
            delete[] loan.text;
      }
      mInnermostOwner = mLiveCount ? mLoans[mLiveCount - 1].owner : 0;
   }

   const Loan* Table::find(const char* text) const
   {
      for (U32 i = mLiveCount; i-- > 0;)
         if (mLoans[i].text == text)
            return &mLoans[i];
      return nullptr;
   }

   void Table::orphan(const char* buffer)
   {
      // One loan carries the freeing; endFrom hands it on to the others.
      if (Loan* loan = const_cast<Loan*>(find(buffer)))
         loan->orphaned = true;
   }

   U32 Table::lengthOf(const char* text) const
   {
      // Only a pointer to the start of a lent text matches; one further in is measured by strlen.
      if (mLiveCount)
         if (const Loan* loan = find(text))
            return loan->length;
      return U32(std::strlen(text));
   }

   bool isLent(const char* buffer) { return Script::runtime()->strings.loans().isLent(buffer); }
   void orphan(const char* buffer) { Script::runtime()->strings.loans().orphan(buffer); }
   U32 lengthOf(const char* text) { return Script::runtime()->strings.loans().lengthOf(text); }
}
