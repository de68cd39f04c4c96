// platformMemory.h -- the engine's heap blocks and raw memory operations.
#pragma once

#include "platform/types.h"

namespace Platform
{
   /// A block from the C library's heap (event copies, string copies,
   /// growable arrays); null when the heap is exhausted.  Free with Platform::free.
   void* malloc(dsize_t size);

   /// Grows or shrinks a block from Platform::malloc; null block allocates.
   /// On failure returns null and the old block stays valid.
   void* realloc(void* block, dsize_t size);

   /// Frees a block from Platform::malloc, Platform::realloc or
   /// Platform::strdup; null does nothing.
   void free(void* block);

   /// A new copy of text made with Platform::malloc (free with Platform::free).
   /// file and line name the caller for memory tracking and are not kept.
   char* strdup(const char* text, const char* file = nullptr, S32 line = 0);

   /// size zero bytes for a large table that stays mostly zero: its pages
   /// are mapped only when first touched (small sizes come from the heap).
   /// Null when none could be had.  Free with freeZeroPages(block, size).
   void* allocateZeroPages(dsize_t size);
   void freeZeroPages(void* block, dsize_t size);

   /// size bytes (contents undefined) for a large array the caller fills
   /// whole at once, such as a loaded script's code.  Where the system
   /// allows, a block of a megabyte or more lies on large pages, so that
   /// filling it faults a few times instead of once per small page.  Null
   /// when none could be had.  Free with freeFilledBlock(block, size).
   void* allocateFilledBlock(dsize_t size);
   void freeFilledBlock(void* block, dsize_t size);

   /// True when address lies in the program's own read-only data (its
   /// string literals, for one), whose bytes never change while it runs.
   bool isProgramConstant(const void* address);

   void* memset(void* dest, S32 value, dsize_t count);
   void* memcpy(void* dest, const void* src, dsize_t count);
   /// As memcpy, for overlapping ranges.
   void* memmove(void* dest, const void* src, dsize_t count);
   S32 memcmp(const void* a, const void* b, dsize_t count);
} // namespace Platform
