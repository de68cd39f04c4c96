// outOfMemory.cpp -- the one exit taken when the heap cannot give the core containers their storage.
#include "core/outOfMemory.h"

#include <cstdio>
#include <cstdlib>

void outOfMemory(const char* who, U64 bytes)
{
   // Plain stdio: the console itself may need the heap to print.
   std::fprintf(stderr, "%s: out of memory for %llu bytes.\n", who, (unsigned long long)bytes);
   std::fflush(stderr);
   std::abort();
}
