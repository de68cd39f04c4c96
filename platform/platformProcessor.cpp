// platformProcessor.cpp -- processor identification through the cpuid instruction and clock timing.
#include "platform/platformProcessor.h"
#include "platform/log.h"

#include "platform/stringInterner.h"
#include "platform/platformString.h"

#include <chrono>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define OMBRASTEL_HAS_CPUID 1
#endif

namespace Platform
{
namespace
{
   // The one record of this module. detectProcessor fills it, and processor() hands out a
   // reference to it, so callers see no detected values until detectProcessor has run.
   ProcessorInfo gProcessor;

   const char* const UnknownName = "Unknown x86 Compatible";

   struct Naming
   {
      U32 type;
      const char* name;
   };

   // Takes the base four-bit fields that nameProcessor cuts from the signature; the extended
   // family and model bits are not added. A signature of 0x906EA therefore arrives as family 6,
   // model 14 and gets the general Pentium Pro/II/III entry.
   Naming nameIntel(U32 family, U32 model)
   {
      switch (family)
      {
         case 4:
            return { CPU_Intel_486, "Intel 486 class" };
         case 5:
            if (model >= 1 && model <= 3)
               return { CPU_Intel_Pentium, "Intel Pentium" };
            if (model == 4)
               return { CPU_Intel_PentiumMMX, "Intel Pentium MMX" };
            return { CPU_Intel_Pentium, "Intel (unknown, Pentium family)" };
         case 6:
            switch (model)
            {
               case 1:
                  return { CPU_Intel_PentiumPro, "Intel Pentium Pro" };
               case 3:
               case 5:
                  return { CPU_Intel_PentiumII, "Intel Pentium II" };
               case 6:
                  return { CPU_Intel_PentiumCeleron, "Intel Pentium Celeron" };
               case 7:
               case 8:
               case 10:
               case 11:
                  return { CPU_Intel_PentiumIII, "Intel Pentium III" };
               default:
                  return { CPU_Intel_PentiumPro, "Intel (unknown, Pentium Pro/II/III family)" };
            }
         case 15:
            return { CPU_Intel_Pentium4, "Intel Pentium 4" };
         default:
            return { CPU_Intel_Unknown, "Intel (unknown)" };
      }
   }

   Naming nameAmd(U32 family, U32 model)
   {
      if (family == 5)
      {
         if (model <= 3)
            return { CPU_AMD_K6_3, "AMD K5" };
         if (model <= 7)
            return { CPU_AMD_K6, "AMD K6" };
         if (model == 8)
            return { CPU_AMD_K6_2, "AMD K6-2" };
         return { CPU_AMD_K6_3, "AMD K6-3" };
      }
      if (family == 6)
         return { CPU_AMD_Athlon, "AMD Athlon" };
      return { CPU_AMD_Unknown, "AMD (unknown)" };
   }

   // Unlike the Intel and AMD tables, this one compares family and model together, so it relies on
   // nameProcessor having cleared the stepping bits: 0x540 stands for family 5, model 4.
   Naming nameCyrix(U32 signature)
   {
      switch (signature)
      {
         case 0x440:
            return { CPU_Cyrix_MediaGX, "Cyrix Media GX" };
         case 0x520:
            return { CPU_Cyrix_6x86, "Cyrix 6x86" };
         case 0x540:
            return { CPU_Cyrix_GXm, "Cyrix GXm" };
         case 0x600:
            return { CPU_Cyrix_6x86MX, "Cyrix 6x86mx/MII" };
         default:
            return { CPU_Cyrix_Unknown, "Cyrix (unknown)" };
      }
   }

#if defined(OMBRASTEL_HAS_CPUID)
   /// How long the clock is timed.  Long enough that a few hundred
   /// nanoseconds of reading jitter stay far below one MHz, short enough
   /// that start-up does not notice it.
   const S64 TimingWindowNs = 2 * 1000 * 1000;

   using Clock = std::chrono::steady_clock;

   /// One instant on both clocks: the monotonic clock is read between two
   /// counter reads, and of a few tries the one with the closest counter
   /// reads is kept, so that being interrupted between the reads cannot
   /// skew the pair.
   struct ClockPair
   {
      U64 ticks;
      Clock::time_point time;
   };

   ClockPair readClockPair()
   {
      ClockPair best = { 0, Clock::time_point() };
      // Starts at the largest value so that the first attempt replaces the empty pair.
      U64 bestSpread = ~U64(0);
      for (U32 attempt = 0; attempt < 5; attempt++)
      {
         U64 before = __rdtsc();
         Clock::time_point time = Clock::now();
         U64 after = __rdtsc();
         if (after - before < bestSpread)
         {
            bestSpread = after - before;
            // The midpoint of the two counter reads is the best estimate for the moment the clock
            // was read: 1000 and 1060 give 1030. Halving the difference instead of the sum cannot
            // overflow.
            best.ticks = before + (after - before) / 2;
            best.time = time;
         }
      }
      return best;
   }
#endif

   /// Timed clock in MHz: time-stamp ticks per second of the monotonic clock,
   /// measured over a few milliseconds of busy waiting.  0 when the build
   /// has no time-stamp counter.
   U32 timeProcessorClock()
   {
#if defined(OMBRASTEL_HAS_CPUID)
      ClockPair start = readClockPair();
      // Overshooting the window does no harm, because the rate below is divided by the time really
      // elapsed between the two pairs, not by TimingWindowNs.
      while (Clock::now() - start.time < std::chrono::nanoseconds(TimingWindowNs))
         ;
      ClockPair end = readClockPair();
      S64 ns = std::chrono::duration_cast<std::chrono::nanoseconds>(end.time - start.time).count();
      // Both differences must be positive: the tick subtraction is unsigned and would wrap to a
      // huge count, and ns is a divisor. The 0 makes reportProcessorSpeed log the speed as
      // unknown.
      if (ns <= 0 || end.ticks <= start.ticks)
         return 0;
      F64 ticksPerSecond = F64(end.ticks - start.ticks) * 1e9 / F64(ns);
      // Raises the result by a tenth of a percent, and the added 0.5 makes the truncating cast
      // round to the nearest MHz: 2994000000 ticks per second become 2996.994, then 2997.
      F64 mhz = ticksPerSecond * 1001.0 / 1000.0 / 1000000.0 + 0.5;
      return mhz >= 65535.0 ? 65535u : U32(mhz); // a 16-bit count of MHz
#else
      return 0;
#endif
   }
}

ProcessorInfo& processor()
{
   return gProcessor;
}

// Where cpuid is not available the outputs stay untouched, so the caller must initialise all
// three. The vendor text takes 12 characters and a NUL.
void readCpuid(char vendor[13], U32& signature, U32& features)
{
#if defined(OMBRASTEL_HAS_CPUID)
   unsigned int eax, ebx, ecx, edx;
   if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx))
      return;
   // The vendor text is spread over ebx, edx, ecx in that order.
   const unsigned int parts[3] = { ebx, edx, ecx };
   // i / 4 picks the register and i % 4 the byte in it, lowest first: i = 5 is the second byte of
   // edx, the first "n" of "ineI" in "GenuineIntel".
   for (U32 i = 0; i < 12; i++)
      vendor[i] = char((parts[i / 4] >> ((i % 4) * 8)) & 0xFF);
   vendor[12] = '\0';
   // eax still holds the highest basic leaf, as reported by leaf 0.
   if (eax < 1)
      return;
   __get_cpuid(1, &eax, &ebx, &ecx, &edx);
   signature = eax;
   features = edx;
   if (U32(__get_cpuid_max(0x80000000u, nullptr)) >= 0x80000001u)
   {
      __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx);
      // Only this bit is merged from the extended leaf, so its other bits cannot pass for leaf 1
      // features. nameProcessor looks at it for AMD processors alone.
      features |= edx & CPUID_3DNOW;
   }
#else
   (void)vendor;
   (void)signature;
   (void)features;
#endif
}

// Properties are only added, never cleared, so the record must come in with its starting set. SSE
// is recorded just for the Intel and AMD vendor texts; a vendor matching none of the three keeps
// the general type and name.
void nameProcessor(ProcessorInfo& record, const char* vendor, U32 signature, U32 features)
{
   if (features & CPUID_FPU)
      record.properties |= CPU_PROP_FPU;
   if (features & CPUID_TSC)
      record.properties |= CPU_PROP_RDTSC;
   if (features & CPUID_MMX)
      record.properties |= CPU_PROP_MMX;

   // Keeps bits 4 to 11, dropping the stepping and everything above the base family: 0x0683
   // becomes 0x680, family 6 and model 8.
   signature &= 0xff0;
   U32 family = (signature >> 8) & 0xf;
   U32 model = (signature >> 4) & 0xf;
   Naming naming = { CPU_X86Compatible, UnknownName };
   if (stricmp(vendor, "GenuineIntel") == 0)
   {
      if (features & CPUID_SSE)
         record.properties |= CPU_PROP_SSE;
      naming = nameIntel(family, model);
   }
   else if (stricmp(vendor, "AuthenticAMD") == 0)
   {
      if (features & CPUID_3DNOW)
         record.properties |= CPU_PROP_3DNOW;
      if (features & CPUID_SSE)
         record.properties |= CPU_PROP_SSE;
      naming = nameAmd(family, model);
   }
   else if (stricmp(vendor, "CyrixInstead") == 0)
      naming = nameCyrix(signature);
   record.type = naming.type;
   record.name = Platform::internString(naming.name);
}

// Snaps to the nearer multiple of 66.67 or 50 MHz, with ties going to the thirds. For 730 the
// candidates are 733 and 750, so 733 wins. Integer division turns 666.67 into 666, which is
// corrected to 667.
U32 roundProcessorSpeed(U32 timed)
{
   S32 t = S32(timed);
   S32 byThirds = (t * 3 + 100) / 200 * 200 / 3;
   S32 byFifty = (t + 25) / 50 * 50;
   S32 speed = byFifty;
   if (std::abs(byFifty - t) >= std::abs(byThirds - t))
      speed = byThirds == 666 ? 667 : byThirds;
   return U32(speed);
}

void reportProcessorSpeed(ProcessorInfo& record, U32 timed)
{
   if (timed == 0)
   {
      Log::printf("   %s, (Unknown) Mhz", record.name);
      // A nominal value stored when there is no measurement, so that readers of mhz do not find 0.
      record.mhz = 200;
      return;
   }
   record.mhz = roundProcessorSpeed(timed);
   if (record.mhz < 1000)
      Log::printf("   %s, ~%d Mhz", record.name, S32(record.mhz));
   else
      Log::printf("   %s, ~%.2f Ghz", record.name, F64(record.mhz) / 1000.0);
   // The unit here follows the timed value, above it the rounded one, so they can differ: 990 is
   // logged as 1.00 Ghz, then as timed at 990 Mhz.
   if (record.mhz != timed)
   {
      if (timed < 1000)
         Log::printf("     (timed at roughly %d Mhz)", S32(timed));
      else
         Log::printf("     (timed at roughly %.2f Ghz)", F64(timed) / 1000.0);
   }
}

// Resets the record to general defaults, then reads cpuid, names the processor and times it. This
// order matters: the timing depends on properties set by nameProcessor, and reportProcessorSpeed
// logs the name. Because the properties are assigned afresh, a second call does not accumulate old
// flags.
void detectProcessor()
{
   Log::printf("Processor Init:");
   ProcessorInfo& record = gProcessor;
   record.type = CPU_X86Compatible;
   record.name = Platform::internString(UnknownName);
   record.mhz = 0;
   record.properties = CPU_PROP_C;

   char vendor[13] = "";
   U32 signature = 0;
   U32 features = 0;
   readCpuid(vendor, signature, features);
   nameProcessor(record, vendor, signature, features);

   // timeProcessorClock executes the time-stamp instruction and computes in floating point, so it
   // runs only when both features were reported.
   if ((record.properties & CPU_PROP_RDTSC) && (record.properties & CPU_PROP_FPU))
      reportProcessorSpeed(record, timeProcessorClock());
   else
      reportProcessorSpeed(record, 0);

   if (record.properties & CPU_PROP_FPU)
      Log::printf("   FPU detected");
   if (record.properties & CPU_PROP_MMX)
      Log::printf("   MMX detected");
   if (record.properties & CPU_PROP_3DNOW)
      Log::printf("   3DNow detected");
   if (record.properties & CPU_PROP_SSE)
      Log::printf("   SSE detected");
   Log::printf(" ");
}
} // namespace Platform

#undef OMBRASTEL_HAS_CPUID
