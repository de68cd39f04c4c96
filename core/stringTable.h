// stringTable.h -- the global table of interned, case-insensitive names.
#pragma once

#include "core/blockAllocator.h"
#include "platform/types.h"

/// Every name in the engine (object, field, variable and function names,
/// paths, resource keys) is interned here once and then identified by its
/// pointer: two StringTableEntry values name the same text exactly when the
/// pointers are equal.
///
/// How code reaches it: the static functions below work on the one global
/// table, e.g.
///     StringTableEntry name = StringTable::insert("onAdd");
///     if (StringTable::lookup(text) == name) ...
/// StringTable::create() runs at library start-up (after the frame allocator)
/// and StringTable::destroy() late at shutdown; test executables get one from
/// the shared test main.  A call before create() creates the table.
///
/// Invariants:
///  - Interned pointers stay valid, and their text unchanged, until destroy();
///    nothing is ever removed.  destroy() frees every text at once.
///  - Matching ignores ASCII case unless caseSensitive is set: the first
///    spelling interned wins, so after insert("Alpha") a case-insensitive
///    insert("ALPHA") returns the "Alpha" pointer; a case-sensitive insert of
///    "ALPHA" adds a second text.  Bytes 0x80-0xFF compare exactly.
///  - Null text is treated as the empty text; the result is never null for
///    insert.
///  - Main thread only; no lock.
class StringTable
{
public:
   /// One interned text; the text bytes follow the node in the block allocator.
   struct Node
   {
      Node*       next;
      const char* text;
      U32         length;
   };

   /// A text looked up again and again, its length and hash worked out once
   /// (prepare); the text must outlive it.
   struct PreparedName
   {
      const char* text;
      U32         length;
      U32         hash;
   };

   /// The table itself.  The engine uses the one global instance through the
   /// static functions of StringTable; a private Table is useful only where a
   /// fresh, separate set of names is wanted (tests, tools).
   class Table
   {
   public:
      static constexpr U32 InitialSize = 29;
      static constexpr U32 BlockSize = 16376;

      Table();
      ~Table();
      Table(const Table&) = delete;
      Table& operator=(const Table&) = delete;

      const char* insert(const char* text, bool caseSensitive = false);
      const char* insertN(const char* text, U32 n, bool caseSensitive = false);
      const char* lookup(const char* text, bool caseSensitive = false) const;
      const char* lookupN(const char* text, U32 n, bool caseSensitive = false) const;
      const char* lookup(const PreparedName& name) const;
      void        resize(U32 newSize);
      U32         getCount() const { return mCount; }
      U32         getBucketCount() const { return mSize; }

      /// insert of exactly the first length bytes of text (which need not
      /// end there).
      const char* insertLength(const char* text, U32 length, bool caseSensitive = false);

   private:
      Node* find(const char* text, U32 length, U32 hash, bool caseSensitive) const;

      Node**         mBuckets = nullptr;
      U32            mCount = 0;
      U32            mSize = 0;
      BlockAllocator mMemory;
   };

   /// text's length and hash, for lookup(PreparedName).
   static PreparedName prepare(const char* text);
   /// lookup(name.text) without hashing it again.
   static StringTableEntry lookup(const PreparedName& name);

   /// Makes the global table (29 buckets).  A second create is ignored.
   static void create();
   /// Deletes the global table and every interned text.
   static void destroy();
   static bool isCreated();

   /// The interned pointer for text, adding it when missing.  When the count
   /// passes twice the bucket count the table grows to 4 x size - 1 buckets
   /// (29, 115, 459, 1835, 7339, ...); interned pointers are unaffected.
   static StringTableEntry insert(const char* text, bool caseSensitive = false);
   /// Interns the first n characters of text (fewer when it ends earlier);
   /// n is capped at 255.
   static StringTableEntry insertN(const char* text, U32 n, bool caseSensitive = false);
   /// Interns exactly the first length bytes of text (no end is looked
   /// for): for a name just written into a buffer of known length.
   static StringTableEntry insertLength(const char* text, U32 length, bool caseSensitive = false);
   /// The interned pointer for text, or null when it is not interned.
   static StringTableEntry lookup(const char* text, bool caseSensitive = false);
   /// The interned text that is exactly the first n characters of text (fewer
   /// when it ends earlier), or null.
   static StringTableEntry lookupN(const char* text, U32 n, bool caseSensitive = false);

   /// The table's hash: h = 2h XOR T[c] per byte, T[c] the low byte of the
   /// square of c with A-Z folded to a-z, so both cases hash alike.
   static U32 hashString(const char* text);
   /// hashString of at most n characters.
   static U32 hashStringN(const char* text, U32 n);

   /// Rehashes the global table into newSize buckets (at least 1).
   static void resize(U32 newSize);
   static U32  getCount();
   static U32  getBucketCount();
};
