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
      static constexpr U32 InitialSlots = 64;
      /// The global table's first size: room for the names the engine's
      /// start-up interns (about 3,700).
      static constexpr U32 GlobalSlots = 8192;
      static constexpr U32 BlockSize = 16376;

      /// One slot of the table: an interned text with its hash and length,
      /// so that a probe past a different name never reads that name's text.
      /// A null text marks an empty slot.
      struct Slot
      {
         const char* text;
         U32         hash;
         U32         length;
      };

      /// A table of initialSlots slots (rounded up to a power of two), from
      /// the heap, or the caller's emptySlots (exactly initialSlots of them,
      /// a power of two, all empty), which the table leaves to the caller
      /// when it grows out of them or goes.
      explicit Table(U32 initialSlots = InitialSlots, Slot* emptySlots = nullptr);
      ~Table();
      Table(const Table&) = delete;
      Table& operator=(const Table&) = delete;

      const char* insert(const char* text, bool caseSensitive = false);
      const char* insertN(const char* text, U32 n, bool caseSensitive = false);
      const char* lookup(const char* text, bool caseSensitive = false) const;
      const char* lookupN(const char* text, U32 n, bool caseSensitive = false) const;
      const char* lookup(const PreparedName& name) const;
      /// Rehashes into the least power of two of slots that is at least
      /// newSize and keeps the table at most half full.
      void        resize(U32 newSize);
      U32         getCount() const { return mCount; }
      U32         getSlotCount() const { return mMask + 1; }

      /// insert of exactly the first length bytes of text (which need not
      /// end there).
      const char* insertLength(const char* text, U32 length, bool caseSensitive = false);

   private:
      const char* find(const char* text, U32 length, U32 hash, bool caseSensitive) const;
      U32         home(U32 hash) const { return U32(hash * 0x9E3779B9u) >> mShift; }

      Slot*          mSlots = nullptr;
      Slot*          mCallersSlots = nullptr;   ///< emptySlots of the constructor
      U32            mMask = 0;    ///< slot count - 1 (the count is a power of two)
      U32            mShift = 0;   ///< 32 - log2(slot count)
      U32            mCount = 0;
      BlockAllocator mMemory;
   };

   /// text's length and hash, for lookup(PreparedName).
   static PreparedName prepare(const char* text);
   /// lookup(name.text) without hashing it again.
   static StringTableEntry lookup(const PreparedName& name);

   /// Makes the global table.  A second create is ignored.
   static void create();
   /// Deletes the global table and every interned text.
   static void destroy();
   static bool isCreated();

   /// The interned pointer for text, adding it when missing.  The table is an
   /// open-addressed array of slots, a power of two of them,
   /// searched from the slot its hash picks to the first empty one; when the
   /// count passes half the slots the table doubles.  Interned pointers are
   /// unaffected.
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

   /// Rehashes the global table (see Table::resize).
   static void resize(U32 newSize);
   static U32  getCount();
   static U32  getSlotCount();
};
