// fieldIndexText.h -- the text of a field's index (`c[17]`'s "17") as the interpreter's registers hold it.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <cstring>
#include <string>

/// An index text: a short one (nearly every index) in place, so that copying
/// a register or setting it from known digits is a few moves; a longer one
/// on the heap.  A count index (setCount) has its digits written only when
/// the text is read.
class FieldIndexText
{
public:
   /// The room of a short text, its nul included.
   static constexpr std::size_t ShortRoom = 24;

   FieldIndexText() = default;
   FieldIndexText(const FieldIndexText& other) { *this = other; }

   bool empty() const { return mLength == 0; }
   /// The text's length (a pending count's digits written first).
   std::size_t size() const
   {
      if (mCountPending)
         writeCount();
      return mLength;
   }
   const char* c_str() const
   {
      if (mCountPending)
         writeCount();
      return mOnHeap ? mHeap.c_str() : mShort;
   }
   void clear()
   {
      mLength = 0;
      mShort[0] = 0;
      mOnHeap = false;
      mCountPending = false;
   }
   void assign(const char* text, std::size_t length)
   {
      if (length < sizeof(mShort))
      {
         std::memmove(mShort, text, length);
         mShort[length] = 0;
         mOnHeap = false;
      }
      else
      {
         mHeap.assign(text, length);
         mOnHeap = true;
      }
      mLength = length;
      mCountPending = false;
   }
   /// assign of the first length bytes of a text of this register's short
   /// room (length less than that room), copied whole.
   void assignShort(const char (&text)[ShortRoom], std::size_t length)
   {
      std::memcpy(mShort, text, sizeof(mShort));
      mShort[length] = 0;
      mOnHeap = false;
      mLength = length;
      mCountPending = false;
   }
   /// The digits of count (written when read).
   void setCount(U64 count)
   {
      mCount = count;
      mLength = 1;
      mOnHeap = false;
      mCountPending = true;
   }
   /// previous takes this text, then this holds the digits of count (the
   /// index registers as a count index is selected): a pending count passes
   /// on as a count, without its digits or the rest of the text.
   void shiftInto(FieldIndexText& previous, U64 count)
   {
      // (A pending count's text is a placeholder of length 1 in place.)
      if (mCountPending)
      {
         previous.mCount = mCount;
         if (!previous.mCountPending)
            previous.setCount(mCount);
         mCount = count;
         return;
      }
      previous = *this;
      setCount(count);
   }
   FieldIndexText& operator=(const char* text)
   {
      assign(text, std::strlen(text));
      return *this;
   }
   FieldIndexText& operator=(const FieldIndexText& other)
   {
      if (other.mOnHeap)
         mHeap = other.mHeap;
      else if (!other.mCountPending)   // a pending count's digits are written from mCount
         std::memcpy(mShort, other.mShort, sizeof(mShort));
      mOnHeap = other.mOnHeap;
      mLength = other.mLength;
      mCount = other.mCount;
      mCountPending = other.mCountPending;
      return *this;
   }

private:
   void writeCount() const
   {
      char digits[24];
      std::size_t length = 0;
      U64 rest = mCount;
      do
      {
         digits[length++] = char('0' + rest % 10);
         rest /= 10;
      } while (rest);
      for (std::size_t i = 0; i < length; i++)
         mShort[i] = digits[length - 1 - i];
      mShort[length] = 0;
      mLength = length;
      mCountPending = false;
   }

   mutable char mShort[ShortRoom] = {};
   mutable std::size_t mLength = 0;
   U64 mCount = 0;
   bool mOnHeap = false;
   mutable bool mCountPending = false;
   std::string mHeap;
};
