// processMemory.cpp -- the allocator settings every engine process starts with.
//
// Loading a game allocates and frees scratch buffers of a few megabytes (a
// compiled script file, its checking marks, texture data).  With the C
// library's defaults each such buffer is a fresh mapping whose pages fault
// in one by one and go back to the system when freed, so the next load
// faults them in again.  Keeping blocks below 32 MB in the heap, and up to
// 64 MB of freed memory with the process, lets later allocations reuse
// pages that are already mapped.
#include <malloc.h>

namespace
{
   struct AllocatorSettings
   {
      AllocatorSettings()
      {
         mallopt(M_MMAP_THRESHOLD, 32 << 20);
         mallopt(M_TRIM_THRESHOLD, 64 << 20);
      }
   } gAllocatorSettings;
}
