// stringBuffer.h -- editable UTF-16 text with a cached UTF-8 copy, for text editing.
#pragma once

#include "platform/types.h"
#include "core/vector.h"

/// Positions and counts are in UTF-16 units, and one unit is one character
/// (see unicode.h).  Positions past the end are clamped to the end: nothing
/// here reads or writes outside the text.
class StringBuffer
{
   // Invariant: mUnits holds the text and one final NUL, so it is never
   // empty; the length is its size minus one.
   Vector<UTF16> mUnits;
   // The UTF-8 copy with its NUL, valid while mDirty is false.
   Vector<UTF8> mUtf8;
   bool mDirty;
   U32 mUtf8Conversions;

public:
   StringBuffer();
   explicit StringBuffer(const UTF16* units);
   explicit StringBuffer(const UTF8* text);
   StringBuffer(const StringBuffer& other);
   StringBuffer& operator=(const StringBuffer& other);

   /// Units before the NUL.
   U32 length() const { return mUnits.size() - 1; }

   /// Replacing the text; null reads as empty.
   void set(const StringBuffer& other);
   void setUtf16(const UTF16* units);
   /// A text that converts to no units leaves the buffer empty.
   void setUtf8(const UTF8* text);

   void append(const StringBuffer& other);
   void appendUtf16(const UTF16* units);
   void appendUtf16(const UTF16* units, U32 count);
   void appendUtf8(const UTF8* text);

   /// A position at or after the end appends.
   void insert(U32 position, const StringBuffer& other);
   void insertUtf16(U32 position, const UTF16* units);
   void insertUtf16(U32 position, const UTF16* units, U32 count);
   void insertUtf8(U32 position, const UTF8* text);

   /// Removes up to count units from position on; a range running past the
   /// end stops at the end, a position past the end removes nothing.
   void erase(U32 position, U32 count);

   /// The unit at index; NUL at or past the end.
   UTF16 getChar(U32 index) const;

   /// At most count units from position on (never past the end); an empty
   /// buffer when position is not inside the text or count is 0.
   StringBuffer substring(U32 position, U32 count) const;
   /// The same as new UTF-8 text; the caller frees it with delete[].
   UTF8* substringUtf8(U32 position, U32 count) const;

   /// Copies up to capacity units and always stores a NUL at capacity - 1
   /// (so a full copy loses its last unit).  Capacity 0 writes nothing.
   void copyToUtf16(UTF16* units, U32 capacity) const;
   /// utf16ToUtf8 of the text into the caller's bytes.
   void copyToUtf8(UTF8* bytes, U32 capacity) const;

   /// The cached UTF-8 copy, converted only after a change; valid until the
   /// next change or destruction.  Never null.
   const UTF8* getUtf8();

   /// The text's units with their NUL; valid until the next change.
   const UTF16* getUtf16() const { return mUnits.address(); }

   /// How many times getUtf8 has converted, for checking the cache.
   U32 getUtf8Conversions() const { return mUtf8Conversions; }

private:
   void setEmpty();
};
