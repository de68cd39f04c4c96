// vector.cpp -- the storage step shared by vectors of plain elements.
#include "core/vector.h"

#include "platform/platformMemory.h"

#include <cstdint>

bool vectorResize(U32* capacity, U32* count, void** array, U32 n, U32 elementSize)
{
   if (n == 0)
   {
      Platform::free(*array);
      *array = nullptr;
      *capacity = 0;
      *count = 0;
      return true;
   }
   // Beyond this limit the rounding below would wrap: 0xFFFFFFF1 + 15 is 0 in 32 bits.
   if (n > 0xFFFFFFF0u)
      outOfMemory("Vector", U64(n) * elementSize);
   U32 newCapacity = (n + 15u) & ~15u;
   // Counts that round to the same capacity keep their block: going from 17 to 32 elements stays
   // at 32 and only updates the count.
   if (newCapacity != *capacity)
   {
      U64 bytes = U64(newCapacity) * elementSize;
      if (bytes > SIZE_MAX)
         outOfMemory("Vector", bytes);
      void* grown = Platform::realloc(*array, dsize_t(bytes));
      if (!grown)
         outOfMemory("Vector", bytes);
      *array = grown;
      *capacity = newCapacity;
   }
   *count = n;
   return true;
}
