// tsShapeStreams.h -- the three word streams of a shape file (32-bit, 16-bit, 8-bit), read in order with bounds checks.
#pragma once

#include "platform/types.h"

#include <cstring>
#include <vector>

/// Read cursors over the three streams that assembly walks.  Every read is
/// checked against what is left of its stream: a read past the end returns
/// 0 (or null) and marks the streams failed, so a corrupt count or size can
/// never reach outside the file's bytes.  Callers check `ok()` before they
/// use what they read for indexing.
///
/// Guards: at fixed points one guard value is taken from each stream at
/// once (0, 1, 2 ... truncated to each width); a mismatch is ignored, as it
/// never told a valid file from another.
class TSShapeStreams
{
public:
   TSShapeStreams(const U8* bytes32, U32 size32, const U8* bytes16, U32 size16, const U8* bytes8, U32 size8)
      : m32(bytes32), mEnd32(size32 / 4), m16(bytes16), mEnd16(size16 / 2), m8(bytes8), mEnd8(size8)
   {
   }

   bool ok() const { return !mFailed; }
   void fail() { mFailed = true; }

   U32 left32() const { return mEnd32 - mPos32; }
   U32 left16() const { return mEnd16 - mPos16; }
   U32 left8() const { return mEnd8 - mPos8; }

   U32 readU32()
   {
      U32 v = 0;
      if (take(mPos32, mEnd32, 1))
         std::memcpy(&v, m32 + (mPos32 - 1) * 4, 4);
      return v;
   }
   S32 readS32() { return S32(readU32()); }
   F32 readF32()
   {
      const U32 bits = readU32();
      F32 f;
      std::memcpy(&f, &bits, 4);
      return f;
   }
   U16 readU16()
   {
      U16 v = 0;
      if (take(mPos16, mEnd16, 1))
         std::memcpy(&v, m16 + (mPos16 - 1) * 2, 2);
      return v;
   }
   S16 readS16() { return S16(readU16()); }
   U8 readU8() { return take(mPos8, mEnd8, 1) ? m8[mPos8 - 1] : U8(0); }

   /// A count from the 32-bit stream that must fit `perItem32` words of the
   /// rest of that stream per item (and the same for the other widths): a
   /// count no file of this size can hold fails the streams and reads as 0.
   S32 readCount(U32 perItem32, U32 perItem16 = 0, U32 perItem8 = 0)
   {
      const S32 n = readS32();
      if (!fits(n, perItem32, perItem16, perItem8))
      {
         mFailed = true;
         return 0;
      }
      return n;
   }
   /// Whether n items of the given widths fit what is left.
   bool fits(S32 n, U32 perItem32, U32 perItem16 = 0, U32 perItem8 = 0) const
   {
      if (n < 0)
         return false;
      return U64(n) * perItem32 <= left32() && U64(n) * perItem16 <= left16() && U64(n) * perItem8 <= left8();
   }
   /// Copies n 32-bit words into `out` (n words of storage); false when short.
   bool copy32(void* out, U32 n)
   {
      if (!take(mPos32, mEnd32, n))
         return false;
      std::memcpy(out, m32 + (mPos32 - n) * 4, size_t(n) * 4);
      return true;
   }
   /// The 8-bit stream from the cursor on (for names), and a skip over it.
   const U8* peek8() const { return m8 + mPos8; }
   void skip8(U32 n) { take(mPos8, mEnd8, n); }
   void skip32(U32 n) { take(mPos32, mEnd32, n); }

   void checkGuard()
   {
      readU32();
      readU16();
      readU8();
      ++mGuardCount;
   }

private:
   bool take(U32& pos, U32 end, U32 n)
   {
      if (mFailed || n > end - pos)
      {
         mFailed = true;
         return false;
      }
      pos += n;
      return true;
   }

   const U8* m32;
   U32 mEnd32;
   U32 mPos32 = 0;
   const U8* m16;
   U32 mEnd16;
   U32 mPos16 = 0;
   const U8* m8;
   U32 mEnd8;
   U32 mPos8 = 0;
   S32 mGuardCount = 0;
   bool mFailed = false;
};

/// The three word streams being written, in the same order the reader walks
/// them; guards count 0, 1, 2 ... as the reader expects.
class TSShapeOutStreams
{
public:
   void writeU32(U32 v) { put(m32, &v, 4); }
   void writeS32(S32 v) { put(m32, &v, 4); }
   void writeF32(F32 v) { put(m32, &v, 4); }
   void writeU16(U16 v) { put(m16, &v, 2); }
   void writeS16(S16 v) { put(m16, &v, 2); }
   void writeU8(U8 v) { m8.push_back(v); }
   /// n 32-bit words as they lie in memory (the mirror of copy32).
   void write32(const void* words, U32 n) { put(m32, words, size_t(n) * 4); }
   void writeGuard()
   {
      writeU32(mGuardCount);
      writeU16(U16(mGuardCount));
      writeU8(U8(mGuardCount));
      ++mGuardCount;
   }

   const std::vector<U8>& bytes32() const { return m32; }
   const std::vector<U8>& bytes16() const { return m16; }
   const std::vector<U8>& bytes8() const { return m8; }

private:
   static void put(std::vector<U8>& out, const void* v, size_t n)
   {
      const U8* p = static_cast<const U8*>(v);
      out.insert(out.end(), p, p + n);
   }

   std::vector<U8> m32, m16, m8;
   U32 mGuardCount = 0;
};
