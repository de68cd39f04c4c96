// platformProcessor.h -- identification of the processor: vendor, model, clock speed and instruction-set extensions.
#pragma once

#include "platform/types.h"

namespace Platform
{
   /// Processor kinds, numbered as the engine reports them.
   enum ProcessorType : U32
   {
      CPU_X86Compatible       = 0,
      CPU_Intel_Unknown       = 1,
      CPU_Intel_486           = 2,
      CPU_Intel_Pentium       = 3,
      CPU_Intel_PentiumMMX    = 4,
      CPU_Intel_PentiumPro    = 5,
      CPU_Intel_PentiumII     = 6,
      CPU_Intel_PentiumCeleron = 7,
      CPU_Intel_PentiumIII    = 8,
      CPU_Intel_Pentium4      = 9,
      CPU_AMD_K6              = 10,
      CPU_AMD_K6_2            = 11,
      CPU_AMD_K6_3            = 12, ///< also the K5
      CPU_AMD_Athlon          = 13,
      CPU_AMD_Unknown         = 14,
      CPU_Cyrix_6x86          = 15,
      CPU_Cyrix_MediaGX       = 16,
      CPU_Cyrix_6x86MX        = 17,
      CPU_Cyrix_GXm           = 18,
      CPU_Cyrix_Unknown       = 19,
   };

   /// Property bits.  The math routine table picks its variants by the same bits.
   enum ProcessorProperty : U32
   {
      CPU_PROP_C     = 0x01, ///< x86 compatible: always set after detection
      CPU_PROP_FPU   = 0x02,
      CPU_PROP_MMX   = 0x04,
      CPU_PROP_3DNOW = 0x08, ///< AMD only
      CPU_PROP_SSE   = 0x10, ///< Intel and AMD only
      CPU_PROP_RDTSC = 0x20, ///< time-stamp counter
   };

   /// Feature bits of the identification instruction that detection reads.
   enum CpuidFeature : U32
   {
      CPUID_FPU   = 1u << 0,
      CPUID_TSC   = 1u << 4,
      CPUID_MMX   = 1u << 23,
      CPUID_SSE   = 1u << 25,
      CPUID_3DNOW = 1u << 31, ///< from the extended feature flags
   };

   /// The one processor record.  Before detection: type 0, the empty name,
   /// speed 0, no properties.
   struct ProcessorInfo
   {
      U32 type = CPU_X86Compatible;
      StringTableEntry name = "";  ///< interned
      U32 mhz = 0;
      U32 properties = 0;
   };

   /// The global record that detectProcessor fills.
   ProcessorInfo& processor();

   /// Logs "Processor Init:", identifies the processor, times its clock
   /// against the monotonic clock (a few milliseconds of busy waiting) and
   /// logs the name, speed and extensions.  Runs once at start-up; the
   /// process is never pinned to one processor.  The bitmap code picks its
   /// mip filters from the result afterwards.
   void detectProcessor();

   /// Vendor text (12 characters and a terminator), signature and feature
   /// flags with bit 31 of the extended flags merged in.  Outputs stay as
   /// they were when the processor (or the build target) has no
   /// identification instruction.
   void readCpuid(char vendor[13], U32& signature, U32& features);

   /// Sets the property bits, type and name from the identification data.
   /// The vendor compares without regard to case; the signature is masked
   /// with 0xff0 (family bits 8..11, model bits 4..7).
   void nameProcessor(ProcessorInfo& record, const char* vendor, U32 signature, U32 features);

   /// The advertised speed for a timed one: the nearer of the multiples of
   /// 50 MHz and of 200/3 MHz (a tie goes to 200/3), 666 shown as 667.
   U32 roundProcessorSpeed(U32 timedMhz);

   /// Sets record.mhz from a timed speed and logs the name and speed lines;
   /// timed 0 counts as unknown (200 MHz).
   void reportProcessorSpeed(ProcessorInfo& record, U32 timedMhz);
}
