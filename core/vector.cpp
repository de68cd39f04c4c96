// vector.cpp -- the storage step shared by vectors of plain elements.
#include "core/vector.h"

#include <cstdio>
#include <cstdlib>

void vectorOutOfMemory(U64 bytes)
{
   std::fprintf(stderr, "Vector: out of memory growing to %llu bytes.\n", (unsigned long long)bytes);
   std::abort();
}

bool vectorResize(U32* capacity, U32* count, void** array, U32 n, U32 elementSize)
{
   if (n == 0)
   {
      std::free(*array);
      *array = nullptr;
      *capacity = 0;
      *count = 0;
      return true;
   }
   if (n > 0xFFFFFFF0u)
      vectorOutOfMemory(U64(n) * elementSize);
   U32 newCapacity = (n + 15u) & ~15u;
   if (newCapacity != *capacity)
   {
      U64 bytes = U64(newCapacity) * elementSize;
      if (bytes > SIZE_MAX)
         vectorOutOfMemory(bytes);
      void* grown = std::realloc(*array, size_t(bytes));
      if (!grown)
         vectorOutOfMemory(bytes);
      *array = grown;
      *capacity = newCapacity;
   }
   *count = n;
   return true;
}
