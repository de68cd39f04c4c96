// mathInitTest.cpp -- choosing the routine set by the processor's extensions.
#include "math/mathRoutines.h"
#include "platform/platformProcessor.h"

#include "support/printedLines.h"

#include <gtest/gtest.h>

namespace
{
   /// Pretends a processor with the given property bits, restoring the real
   /// record and the portable table afterwards.
   class FakeProcessor
   {
   public:
      // The record is copied in the initializer, before the body overwrites the properties;
      // Platform::processor() hands out the shared record itself.
      explicit FakeProcessor(U32 properties) : mSaved(Platform::processor())
      {
         Platform::processor().properties = properties;
      }
      ~FakeProcessor()
      {
         Platform::processor() = mSaved;
         // Restoring the record does not touch the routines already installed, so the table has to
         // be put back separately.
         mathInstallPortableRoutines();
      }

   private:
      Platform::ProcessorInfo mSaved;
   };

   const U32 AllBits = MathExtC | MathExtFPU | MathExtMMX | MathExt3DNow | MathExtSSE;
}

TEST(MathInstall, LogLinesFollowRequestAndProcessor)
{
   const std::string head[] = { "Math Init:", "   Installing Standard C extensions", "   Installing Assembly extensions" };
   struct Case
   {
      // An extension is installed when it is both present and requested, and a request of 0 asks
      // for everything present. 3DNow needs MMX to be requested too, so asking for C and 3DNow on
      // a full processor adds no line.
      U32 present, requested;
      std::vector<std::string> extra;
   };
   const Case cases[] = {
      { AllBits, 0, { "   Installing FPU extensions", "   Installing MMX extensions", "   Installing 3DNow extensions",
                      "   Installing SSE extensions" } },
      { MathExtC | MathExtFPU | MathExtMMX, MathExtC | MathExtSSE, {} },       // SSE asked, not present
      { AllBits, MathExtC | MathExt3DNow, {} },                               // 3DNow only with MMX
      { AllBits, MathExtC | MathExtMMX | MathExtSSE, { "   Installing MMX extensions", "   Installing SSE extensions" } },
      { MathExtC, 0, {} },
   };
   for (const Case& c : cases)
   {
      // Made anew for each case and destroyed at the end of the round, so every case starts from
      // the real record and the portable table.
      FakeProcessor fake(c.present);
      ConsoleCapture capture;
      Platform::installMathRoutines(c.requested);
      std::vector<std::string> expected(std::begin(head), std::end(head));
      expected.insert(expected.end(), c.extra.begin(), c.extra.end());
      expected.push_back(" ");
      EXPECT_EQ(printedTexts(), expected) << c.present << " " << c.requested;
      // The assembly set is always in: the product is formed in 64 bits.
      EXPECT_EQ(mathMulDivS(100000, 100000, 100000), 100000);
   }
}

TEST(MathInstall, ScriptChoosesExtensionsByName)
{
   const std::vector<std::string> head = { "Math Init:", "   Installing Standard C extensions",
                                           "   Installing Assembly extensions" };
   const std::string unknown = "Error: MathInit(): ignoring unknown math extension 'fast'";
   const std::string fpu = "   Installing FPU extensions", mmx = "   Installing MMX extensions",
                     amd = "   Installing 3DNow extensions", sse = "   Installing SSE extensions";
   struct Case
   {
      U32 present;
      // As in any console call, the first entry is the function's own name and the options start
      // at the second.
      std::vector<const char*> argv;
      std::vector<std::string> errors;    ///< printed before "Math Init:"
      std::vector<std::string> installed; ///< after the standard and assembly lines
   };
   // Option names ignore case. "detect" and an empty list both mean everything present. After
   // DETECT the word "bogus" draws no error, while "fast" before it does. "c" is a known name, but
   // it adds nothing beyond the lines that are printed in any case.
   const Case cases[] = {
      { MathExtC | MathExtFPU | MathExtMMX, { "mathInit", "sse" }, {}, {} }, // not present: nothing said
      { AllBits, { "mathInit", "3DNOW" }, {}, {} },                          // only together with MMX
      { AllBits, { "mathInit", "mmx", "3dNow" }, {}, { mmx, amd } },
      { AllBits, { "mathInit", "fast", "DETECT", "bogus" }, { unknown }, { fpu, mmx, amd, sse } },
      { AllBits, { "mathInit" }, {}, { fpu, mmx, amd, sse } },
      { AllBits, { "mathInit", "Fpu", "fast", "c" }, { unknown }, { fpu } },
   };
   for (const Case& c : cases)
   {
      FakeProcessor fake(c.present);
      ConsoleCapture capture;
      // The case is const, so the call gets a copy whose pointer array may be written to.
      std::vector<const char*> argv = c.argv;
      Con::executeFunction(S32(argv.size()), argv.data());
      // Errors come first because the names are read before the installation prints "Math Init:".
      // The closing line is a single blank, not an empty text.
      std::vector<std::string> expected = c.errors;
      expected.insert(expected.end(), head.begin(), head.end());
      expected.insert(expected.end(), c.installed.begin(), c.installed.end());
      expected.push_back(" ");
      EXPECT_EQ(printedTexts(), expected) << argv.size() << " " << argv.back();
   }
}
