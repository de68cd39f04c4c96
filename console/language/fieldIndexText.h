// fieldIndexText.h -- the text of a field's index (`c[17]`'s "17") as the interpreter's registers hold it.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

/// An index text: a short one (nearly every index) in place, so that copying
/// a register or setting it from known digits is a few moves; a longer one
/// on the heap.
class FieldIndexText
{
public:
   FieldIndexText() = default;
   FieldIndexText(const FieldIndexText& other) { *this = other; }

   bool empty() const { return mLength == 0; }
   const char* c_str() const { return mOnHeap ? mHeap.c_str() : mShort; }
   void clear()
   {
      mLength = 0;
      mShort[0] = 0;
      mOnHeap = false;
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
      else
         std::memcpy(mShort, other.mShort, sizeof(mShort));
      mOnHeap = other.mOnHeap;
      mLength = other.mLength;
      return *this;
   }

private:
   char mShort[24] = {};
   std::size_t mLength = 0;
   bool mOnHeap = false;
   std::string mHeap;
};
