// textLoans.cpp -- the live loans of variable texts to argument frames, innermost last.
#include "console/language/textLoans.h"

#include <cstring>

namespace
{
   // Beyond this many live loans arguments are copied again.
   constexpr U32 MaxLoans = 32;
   TextLoans::Loan gLoans[MaxLoans];
   U64 gLastStamp = 0;
}

U32 TextLoans::gLiveCount = 0;
U32 TextLoans::gInnermostOwner = 0;

U64 TextLoans::newStamp()
{
   return ++gLastStamp;
}

bool TextLoans::lend(const char* text, U32 length, U64 stamp, U32 owner)
{
   if (gLiveCount == MaxLoans)
      return false;
   gLoans[gLiveCount++] = { text, length, stamp, owner, false };
   gInnermostOwner = owner;
   return true;
}

void TextLoans::endFrom(U32 owner)
{
   while (gLiveCount && gLoans[gLiveCount - 1].owner >= owner)
   {
      Loan& loan = gLoans[--gLiveCount];
      if (!loan.orphaned)
         continue;
      // Another live loan of the buffer keeps it.
      Loan* other = nullptr;
      for (U32 i = 0; i < gLiveCount && !other; i++)
         if (gLoans[i].text == loan.text)
            other = &gLoans[i];
      if (other)
         other->orphaned = true;
      else
         delete[] loan.text;
   }
   gInnermostOwner = gLiveCount ? gLoans[gLiveCount - 1].owner : 0;
}

const TextLoans::Loan* TextLoans::find(const char* text)
{
   for (U32 i = gLiveCount; i-- > 0;)
      if (gLoans[i].text == text)
         return &gLoans[i];
   return nullptr;
}

const TextLoans::Loan& TextLoans::at(U32 index)
{
   return gLoans[index];
}

void TextLoans::orphan(const char* buffer)
{
   // One loan carries the freeing; endFrom hands it on to the others.
   if (Loan* loan = const_cast<Loan*>(find(buffer)))
      loan->orphaned = true;
}

U32 TextLoans::lengthOf(const char* text)
{
   if (gLiveCount)
      if (const Loan* loan = find(text))
         return loan->length;
   return U32(std::strlen(text));
}
