// platformMemory.cpp -- heap blocks and raw memory operations over the C library.
#include "platform/platformMemory.h"

#include <cstdlib>
#include <cstring>

namespace Platform
{

void* malloc(dsize_t size)
{
   return std::malloc(size);
}

void* realloc(void* block, dsize_t size)
{
   return std::realloc(block, size);
}

void free(void* block)
{
   std::free(block);
}

char* strdup(const char* text, const char* file, S32 line)
{
   dsize_t size = std::strlen(text) + 1;
   char* copy = static_cast<char*>(std::malloc(size));
   if (copy)
      std::memcpy(copy, text, size);
   return copy;
}

void* memset(void* dest, S32 value, dsize_t count)
{
   return count ? std::memset(dest, value, count) : dest;
}

void* memcpy(void* dest, const void* src, dsize_t count)
{
   // A zero count may come with null pointers, which the C library forbids.
   return count ? std::memcpy(dest, src, count) : dest;
}

void* memmove(void* dest, const void* src, dsize_t count)
{
   return count ? std::memmove(dest, src, count) : dest;
}

S32 memcmp(const void* a, const void* b, dsize_t count)
{
   return count ? std::memcmp(a, b, count) : 0;
}

} // namespace Platform
