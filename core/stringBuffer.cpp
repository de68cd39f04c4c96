// stringBuffer.cpp -- editable UTF-16 text with a cached UTF-8 copy, for text editing.
#include "core/stringBuffer.h"

#include "core/frameAllocator.h"
#include "core/unicode.h"

#include <cstring>

// Keeps the text as UTF-16 units and makes every edit there; UTF-8 input is converted first and
// then stored as units. Each change to the units sets mDirty, and getUtf8 converts again only when
// it finds that flag set. Constructors start with no units at all, so each must go through a
// setter, which stores the final NUL, before length() is used: it subtracts one from the size and
// would wrap on an empty vector.
StringBuffer::StringBuffer()
   : mDirty(true), mUtf8Conversions(0)
{
   setEmpty();
}

StringBuffer::StringBuffer(const UTF16* units)
   : mDirty(true), mUtf8Conversions(0)
{
   setUtf16(units);
}

StringBuffer::StringBuffer(const UTF8* text)
   : mDirty(true), mUtf8Conversions(0)
{
   setUtf8(text);
}

StringBuffer::StringBuffer(const StringBuffer& other)
   : mDirty(true), mUtf8Conversions(0)
{
   set(other);
}

StringBuffer& StringBuffer::operator=(const StringBuffer& other)
{
   if (this != &other)
      set(other);
   return *this;
}

void StringBuffer::setEmpty()
{
   mUnits.setSize(1);
   mUnits[0] = 0;
   mUnits.compact();
   mDirty = true;
}

void StringBuffer::set(const StringBuffer& other)
{
   if (this == &other)
      return;
   setUtf16(other.mUnits.address());
}

void StringBuffer::setUtf16(const UTF16* units)
{
   const U32 n = utf16Length(units);
   mUnits.setSize(n + 1);
   // With n zero, units may be null, which memcpy must not be given even for zero bytes.
   if (n)
      std::memcpy(mUnits.address(), units, n * sizeof(UTF16));
   mUnits[n] = 0;
   mUnits.compact();
   mDirty = true;
}

void StringBuffer::setUtf8(const UTF8* text)
{
   const U32 bytes = text ? U32(std::strlen(text)) : 0;
   if (bytes == 0)
   {
      setEmpty();
      return;
   }
   // A UTF-8 sequence never yields more units than it has bytes, so bytes + 1 leaves room for the
   // NUL too.
   FrameScratch<UTF16> scratch(bytes + 1);
   const U32 n = utf8ToUtf16(text, scratch.get(), bytes + 1);
   if (n == 0)
   {
      setEmpty();
      return;
   }
   mUnits.setSize(n + 1);
   std::memcpy(mUnits.address(), scratch.get(), n * sizeof(UTF16));
   mUnits[n] = 0;
   mUnits.compact();
   mDirty = true;
}

void StringBuffer::append(const StringBuffer& other)
{
   if (this == &other)
   {
      // Growing mUnits may move its storage, leaving a pointer into this same buffer dangling, so
      // the source is copied first.
      const StringBuffer copy(other);
      appendUtf16(copy.mUnits.address(), copy.length());
      return;
   }
   appendUtf16(other.mUnits.address(), other.length());
}

void StringBuffer::appendUtf16(const UTF16* units)
{
   appendUtf16(units, utf16Length(units));
}

void StringBuffer::appendUtf16(const UTF16* units, U32 count)
{
   if (!units || count == 0)
      return;
   // Must be read before increment, because length() follows the size. Appending "cd" to "ab"
   // writes 'c' over the old NUL at index 2 and puts the new one at 4.
   const U32 oldLength = length();
   mUnits.increment(count);
   std::memcpy(mUnits.address() + oldLength, units, count * sizeof(UTF16));
   mUnits[oldLength + count] = 0;
   mDirty = true;
}

void StringBuffer::appendUtf8(const UTF8* text)
{
   UTF16* units = utf8ToUtf16Alloc(text);
   appendUtf16(units);
   delete[] units;
}

void StringBuffer::insert(U32 position, const StringBuffer& other)
{
   if (this == &other)
   {
      const StringBuffer copy(other);
      insertUtf16(position, copy.mUnits.address(), copy.length());
      return;
   }
   insertUtf16(position, other.mUnits.address(), other.length());
}

void StringBuffer::insertUtf16(U32 position, const UTF16* units)
{
   insertUtf16(position, units, utf16Length(units));
}

void StringBuffer::insertUtf16(U32 position, const UTF16* units, U32 count)
{
   const U32 oldLength = length();
   // Past this branch position lies inside the text, so oldLength - position below cannot wrap.
   if (position >= oldLength)
   {
      appendUtf16(units, count);
      return;
   }
   if (!units || count == 0)
      return;
   mUnits.increment(count);
   // Taken only after increment, which may move the storage. Inserting "XY" at 1 in "abcd" shifts
   // four units, "bcd" and the NUL, from index 1 to 3.
   UTF16* base = mUnits.address();
   // Move the tail with its NUL up, then copy the new units into the gap.
   std::memmove(base + position + count, base + position, (oldLength - position + 1) * sizeof(UTF16));
   std::memcpy(base + position, units, count * sizeof(UTF16));
   mDirty = true;
}

void StringBuffer::insertUtf8(U32 position, const UTF8* text)
{
   UTF16* units = utf8ToUtf16Alloc(text);
   insertUtf16(position, units);
   delete[] units;
}

void StringBuffer::erase(U32 position, U32 count)
{
   const U32 oldLength = length();
   if (position >= oldLength || count == 0)
      return;
   // Comparing with the remaining length avoids position + count, which could overflow for a huge
   // count.
   count = getMin(count, oldLength - position);
   UTF16* base = mUnits.address();
   // The ranges can overlap, hence memmove. For "abcde", erase(1, 2) moves "de" and the NUL to
   // index 1, leaving size 4.
   std::memmove(base + position, base + position + count, (oldLength - position - count + 1) * sizeof(UTF16));
   mUnits.setSize(oldLength - count + 1);
   mUnits.compact();
   mDirty = true;
}

UTF16 StringBuffer::getChar(U32 index) const
{
   return index < length() ? mUnits[index] : UTF16(0);
}

StringBuffer StringBuffer::substring(U32 position, U32 count) const
{
   StringBuffer result;
   const U32 n = length();
   if (position < n && count > 0)
      result.appendUtf16(mUnits.address() + position, getMin(count, n - position));
   return result;
}

UTF8* StringBuffer::substringUtf8(U32 position, U32 count) const
{
   const StringBuffer part = substring(position, count);
   // The conversion gets no count, so it relies on the NUL that ends part.
   return utf16ToUtf8Alloc(part.mUnits.address());
}

void StringBuffer::copyToUtf16(UTF16* units, U32 capacity) const
{
   if (capacity == 0)
      return;
   // With capacity 10, "abc" copies four units and sets units[9]; those between stay untouched.
   std::memcpy(units, mUnits.address(), getMin(mUnits.size(), capacity) * sizeof(UTF16));
   units[capacity - 1] = 0;
}

void StringBuffer::copyToUtf8(UTF8* bytes, U32 capacity) const
{
   utf16ToUtf8(mUnits.address(), bytes, capacity);
}

const UTF8* StringBuffer::getUtf8()
{
   if (mDirty)
   {
      // Three bytes per unit and the NUL: the worst case of utf16ToUtf8,
      // which stops once fewer than four bytes of room remain.
      const U32 capacity = 3 * mUnits.size() - 2;
      // Two units give 3 * 3 - 2 = 7 bytes: after one three-byte character, four remain for the
      // second and the NUL.
      mUtf8.setSize(capacity);
      const U32 n = utf16ToUtf8(mUnits.address(), mUtf8.address(), capacity);
      // n leaves out the NUL, so one more byte is kept.
      mUtf8.setSize(n + 1);
      mUtf8.compact();
      mDirty = false;
      mUtf8Conversions++;
   }
   return mUtf8.address();
}
