// fuzzMain.cpp -- libFuzzer's entry for the one fuzz program: OMBRASTEL_FUZZ_TARGET names the target to fuzz.
#include "fuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace
{
   // Set once by LLVMFuzzerInitialize, which libFuzzer calls before the first input, and not
   // changed afterwards.
   const FuzzTarget* gTarget = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
   const char* name = std::getenv("OMBRASTEL_FUZZ_TARGET");
   // An unset variable gives a null name, which findFuzzTarget answers with nullptr, just like an
   // unknown one.
   gTarget = findFuzzTarget(name);
   if (!gTarget)
   {
      std::fprintf(stderr, "OMBRASTEL_FUZZ_TARGET=%s names no fuzz target; the targets are:", name ? name : "");
      for (const FuzzTarget* t = kFuzzTargets; t->name; t++)
         std::fprintf(stderr, " %s", t->name);
      std::fprintf(stderr, "\n");
      std::exit(2);
   }
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   // Needs no null check, since initialization exits when no target matches.
   return gTarget->run(data, size);
}
