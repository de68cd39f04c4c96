// processMemory.cpp -- the allocator settings every engine process starts with.
//
// Loading a game allocates and frees scratch buffers of a few megabytes (a
// compiled script file, its checking marks, texture data).  With the C
// library's defaults each such buffer is a fresh mapping whose pages fault
// in one by one and go back to the system when freed, so the next load
// faults them in again.  Keeping blocks below 32 MB in the heap, and up to
// 64 MB of freed memory with the process, lets later allocations reuse
// pages that are already mapped.
//
// The heap itself lies on large pages where the system gives them on
// request: a game that makes many small things (script objects, variables,
// sprites) would otherwise fault once per small page as its heap grows, and
// reach its objects through a page table many times larger.  At start the
// heap takes a reserve of address space at once (only pages touched take
// memory) and that span is marked for large pages; growth past it comes in
// small pages as before.
//
// Large tables that stay mostly zero (the side table of a loaded script) are
// mapped apart instead: their pages are the system's shared zero page until
// written, where a heap block would be cleared whole.
#include "platform/platformMemory.h"

#include <cstdint>
#include <cstdlib>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
   // The system's large page.
   constexpr dsize_t LargePage = dsize_t(2) << 20;
   constexpr size_t HeapReserve = size_t(256) << 20;
   // Freed memory at the heap's top kept with the process (beyond the reserve).
   constexpr size_t KeptFreeTop = size_t(64) << 20;

   // Grows the heap by HeapReserve (a block larger than what is free is
   // asked for with the reserve as top pad, and given back) and asks for
   // large pages over the new span.  Freed memory at the top is kept up to
   // the reserve and the usual 64 MB beyond it.
   void reserveLargePageHeap()
   {
      const uintptr_t before = uintptr_t(sbrk(0));
      mallopt(M_TRIM_THRESHOLD, int(HeapReserve + KeptFreeTop));
      mallopt(M_TOP_PAD, int(HeapReserve));
      // (Through a volatile pointer: a block freed unused may be left out.)
      void* volatile grow = std::malloc(1 << 20);
      std::free(grow);
      mallopt(M_TOP_PAD, 128 << 10);
      const uintptr_t after = uintptr_t(sbrk(0));
      const uintptr_t start = (before + LargePage - 1) & ~uintptr_t(LargePage - 1);
      if (after < before + HeapReserve || after < start + LargePage)
      {
         // No such reserve here (a memory limit, another allocator).
         mallopt(M_TRIM_THRESHOLD, int(KeptFreeTop));
         return;
      }
      ::madvise(reinterpret_cast<void*>(start), (after - start) & ~uintptr_t(LargePage - 1), MADV_HUGEPAGE);
   }

   struct AllocatorSettings
   {
      AllocatorSettings()
      {
         mallopt(M_MMAP_THRESHOLD, 32 << 20);
         reserveLargePageHeap();
      }
   } gAllocatorSettings;
}

namespace
{
   // Below this a table comes from the heap.
   constexpr dsize_t ZeroPagesFrom = 256 * 1024;

   // Gives back a block from the heap, or a mapping of mappedSize bytes.
   void releaseBlock(void* block, bool fromHeap, dsize_t mappedSize)
   {
      if (!block)
         return;
      if (fromHeap)
         std::free(block);
      else
         ::munmap(block, mappedSize);
   }
}

void* Platform::allocateZeroPages(dsize_t size)
{
   if (size < ZeroPagesFrom)
      return std::calloc(size ? size : 1, 1);
   void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
   return block == MAP_FAILED ? nullptr : block;
}

void Platform::freeZeroPages(void* block, dsize_t size)
{
   releaseBlock(block, size < ZeroPagesFrom, size);
}

namespace
{
   // Blocks from this size on lie on large pages where the system has them
   // (the block is rounded up to whole large pages: at worst just under one
   // large page more is mapped, cleared once instead of faulted page by page).
   constexpr dsize_t LargePagesFrom = dsize_t(1) << 20;

   dsize_t largePagesSpan(dsize_t size)
   {
      return (size + LargePage - 1) / LargePage * LargePage;
   }
}

void* Platform::allocateFilledBlock(dsize_t size)
{
   if (size < LargePagesFrom)
      return std::malloc(size ? size : 1);
   // Mapped one large page more than needed, then cut to a large page
   // boundary at both ends.
   const dsize_t span = largePagesSpan(size);
   void* mapped = ::mmap(nullptr, span + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
   if (mapped == MAP_FAILED)
      return nullptr;
   const uintptr_t start = uintptr_t(mapped);
   const uintptr_t aligned = (start + LargePage - 1) / LargePage * LargePage;
   if (aligned > start)
      ::munmap(mapped, aligned - start);
   if (const dsize_t after = LargePage - (aligned - start))
      ::munmap(reinterpret_cast<void*>(aligned + span), after);
   // Only a hint: without large pages the block fills page by page.
   ::madvise(reinterpret_cast<void*>(aligned), span, MADV_HUGEPAGE);
   return reinterpret_cast<void*>(aligned);
}

void Platform::freeFilledBlock(void* block, dsize_t size)
{
   releaseBlock(block, size < LargePagesFrom, largePagesSpan(size));
}

namespace
{
   /// The segments of the program file that are mapped without write access.
   struct ConstantSegments
   {
      enum { Max = 8 };
      uintptr_t begin[Max];
      uintptr_t end[Max];
      U32 count = 0;

      ConstantSegments()
      {
         dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
               // The program itself comes first; libraries may come and go.
               auto* self = static_cast<ConstantSegments*>(out);
               for (U32 i = 0; i < info->dlpi_phnum; ++i)
               {
                  const ElfW(Phdr)& header = info->dlpi_phdr[i];
                  if (header.p_type != PT_LOAD || (header.p_flags & PF_W) || self->count == Max)
                     continue;
                  self->begin[self->count] = uintptr_t(info->dlpi_addr + header.p_vaddr);
                  self->end[self->count] = self->begin[self->count] + header.p_memsz;
                  self->count++;
               }
               return 1;
            },
            this);
      }
   };
}

bool Platform::isProgramConstant(const void* address)
{
   static const ConstantSegments segments;
   uintptr_t at = uintptr_t(address);
   for (U32 i = 0; i < segments.count; ++i)
      if (at >= segments.begin[i] && at < segments.end[i])
         return true;
   return false;
}
