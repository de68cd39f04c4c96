// processorTest.cpp -- processor naming, speed rounding and the detection log.
#include "platform/platformProcessor.h"

#include "support/printedLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

// Each test opens the processor names itself: a using-directive here would
// reach every file compiled after this one in a unity batch.
namespace
{
   // Checks how a processor is named from its identification values, how its timed speed is
   // rounded and reported, and what detection logs on the machine running the test. The first two
   // tests feed made-up values to nameProcessor and reportProcessorSpeed, so their results are
   // exact. The last runs detectProcessor on real hardware and can check only the shape of the log
   // and its agreement with the record.
   const U32 FpuTscMmx = Platform::CPUID_FPU | Platform::CPUID_TSC | Platform::CPUID_MMX;
}

// The signature is read by its hex digits: 0x652 is family 6, model 5, stepping 2. Masking with
// 0xff0 turns 0x906EA into 0x6E0, family 6 with a model that has no name of its own, hence the
// generic family entry.
TEST(Processor, NamesByVendorAndSignature)
{
   using namespace Platform;
   struct Case
   {
      const char* vendor;
      U32 signature;
      U32 features;
      U32 type;
      const char* name;
      // Only the bits that nameProcessor should add; CPU_PROP_C is joined in at the comparison.
      U32 properties;
   };
   const Case cases[] = {
      { "GenuineIntel", 0x480, CPUID_FPU, CPU_Intel_486, "Intel 486 class", CPU_PROP_FPU },
      { "GenuineIntel", 0x543, FpuTscMmx, CPU_Intel_PentiumMMX, "Intel Pentium MMX",
        CPU_PROP_FPU | CPU_PROP_RDTSC | CPU_PROP_MMX },
      { "GenuineIntel", 0x570, 0, CPU_Intel_Pentium, "Intel (unknown, Pentium family)", 0 },
      { "GenuineIntel", 0x652, 0, CPU_Intel_PentiumII, "Intel Pentium II", 0 },
      { "GenuineIntel", 0x6B1, FpuTscMmx | CPUID_SSE, CPU_Intel_PentiumIII, "Intel Pentium III",
        CPU_PROP_FPU | CPU_PROP_RDTSC | CPU_PROP_MMX | CPU_PROP_SSE },
      // Extended family bits above 0xff0 are masked away.
      { "GenuineIntel", 0x906EA, 0, CPU_Intel_PentiumPro, "Intel (unknown, Pentium Pro/II/III family)", 0 },
      { "genuineintel", 0xF27, 0, CPU_Intel_Pentium4, "Intel Pentium 4", 0 },  // vendor case ignored
      { "GenuineIntel", 0x300, 0, CPU_Intel_Unknown, "Intel (unknown)", 0 },
      { "AuthenticAMD", 0x520, 0, CPU_AMD_K6_3, "AMD K5", 0 },
      { "AuthenticAMD", 0x580, CPUID_MMX | CPUID_3DNOW, CPU_AMD_K6_2, "AMD K6-2", CPU_PROP_MMX | CPU_PROP_3DNOW },
      { "AuthenticAMD", 0x5D0, 0, CPU_AMD_K6_3, "AMD K6-3", 0 },
      { "AuthenticAMD", 0x642, CPUID_SSE, CPU_AMD_Athlon, "AMD Athlon", CPU_PROP_SSE },
      { "AuthenticAMD", 0xA20F10, 0, CPU_AMD_Unknown, "AMD (unknown)", 0 },
      { "CyrixInstead", 0x449, CPUID_SSE | CPUID_3DNOW, CPU_Cyrix_MediaGX, "Cyrix Media GX", 0 }, // no SSE/3DNow bits for Cyrix
      { "CyrixInstead", 0x600, 0, CPU_Cyrix_6x86MX, "Cyrix 6x86mx/MII", 0 },
      { "CyrixInstead", 0x610, 0, CPU_Cyrix_Unknown, "Cyrix (unknown)", 0 },
      { "", 0, 0, CPU_X86Compatible, "Unknown x86 Compatible", 0 },
      { "HygonGenuine", 0x900, CPUID_MMX | CPUID_SSE, CPU_X86Compatible, "Unknown x86 Compatible", CPU_PROP_MMX },
   };
   for (const Case& c : cases)
   {
      ProcessorInfo record;
      // Set beforehand to show that naming adds property bits to the record and keeps those
      // already there.
      record.properties = CPU_PROP_C;
      nameProcessor(record, c.vendor, c.signature, c.features);
      EXPECT_EQ(record.type, c.type) << c.vendor << " " << std::hex << c.signature;
      EXPECT_STREQ(record.name, c.name) << c.vendor << " " << std::hex << c.signature;
      EXPECT_EQ(record.properties, CPU_PROP_C | c.properties) << c.vendor << " " << std::hex << c.signature;
   }
}

// The speed snaps to a nearby nominal value: 664 becomes 667 because ten steps of 200/3 make
// 666.7. The "timed at" line appears only when rounding changed the number. The unit is chosen for
// each printed value separately, so 987 is reported as 1.00 Ghz but timed at 987 Mhz. A timing of
// 0 prints as unknown, yet the record still gets a nonzero speed of 200.
TEST(Processor, SpeedRoundingAndReport)
{
   using namespace Platform;
   struct Case
   {
      U32 timed;
      U32 speed;
      std::vector<std::string> lines;
   };
   const Case cases[] = {
      { 1995, 2000, { "   Test CPU, ~2.00 Ghz", "     (timed at roughly 2.00 Ghz)" } },
      { 664, 667, { "   Test CPU, ~667 Mhz", "     (timed at roughly 664 Mhz)" } },
      { 450, 450, { "   Test CPU, ~450 Mhz" } },
      { 1733, 1733, { "   Test CPU, ~1.73 Ghz" } },          // a multiple of 200/3
      { 987, 1000, { "   Test CPU, ~1.00 Ghz", "     (timed at roughly 987 Mhz)" } },
      { 3412, 3400, { "   Test CPU, ~3.40 Ghz", "     (timed at roughly 3.41 Ghz)" } },
      { 0, 200, { "   Test CPU, (Unknown) Mhz" } },
   };
   for (const Case& c : cases)
   {
      ProcessorInfo record;
      record.name = "Test CPU";
      // A new capture for each case, because the comparison below covers the complete log.
      ConsoleCapture capture;
      reportProcessorSpeed(record, c.timed);
      EXPECT_EQ(record.mhz, c.speed) << c.timed;
      EXPECT_EQ(printedTexts(), c.lines) << c.timed;
   }
}

TEST(Processor, DetectionLogsAndFillsTheRecord)
{
   using namespace Platform;
   ConsoleCapture capture;
   // Every start pays for the timing: it once busy-waited a whole second.
   auto start = std::chrono::steady_clock::now();
   detectProcessor();
   EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
   const ProcessorInfo& record = processor();
   const std::vector<std::string> lines = printedTexts();
   // Must stop the test on failure, since the lines after it index into the list.
   ASSERT_GE(lines.size(), 3u);
   EXPECT_EQ(lines.front(), "Processor Init:");
   // Searching backwards from position 0 can match only at the start, so this is a prefix test.
   // The text after the name depends on the machine.
   EXPECT_EQ(lines[1].rfind(std::string("   ") + record.name + ", ", 0), 0u) << lines[1];
   EXPECT_EQ(lines.back(), " ");
   EXPECT_TRUE(record.properties & CPU_PROP_C);
   EXPECT_GT(record.mhz, 0u);
   // Checked in one direction only: a processor with the SSE bit must have the matching log line,
   // and one without it skips the check.
   if (record.properties & CPU_PROP_SSE)
   {
      EXPECT_NE(std::find(lines.begin(), lines.end(), "   SSE detected"), lines.end());
   }
}
