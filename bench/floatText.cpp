// floatText.cpp -- speed of the engine's "%g" against the C library's, and a long sweep of random values checking
// that both write the same text (the unit test checks a smaller sample).
#include "console/language/numberText.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace
{
   // Values as scripts make them (fractions of a few digits, floats widened)
   // and random bits of every magnitude.
   std::vector<F64> sampleValues(bool gameValues)
   {
      std::mt19937_64 random(7);
      std::vector<F64> values(4096);
      for (F64& value : values)
      {
         U64 bits = random();
         if (gameValues)
            value = F64(F32(F64(S64(bits % 200000) - 100000) / 64.0 + 0.1));
         else
            std::memcpy(&value, &bits, sizeof(value));
      }
      return values;
   }

   void formatOurs(benchmark::State& state, bool gameValues)
   {
      std::vector<F64> values = sampleValues(gameValues);
      char text[40];
      size_t i = 0;
      for (auto _ : state)
      {
         scriptFormatFloat(text, sizeof(text), values[i++ & 4095]);
         benchmark::DoNotOptimize(text);
      }
   }

   void formatLibrary(benchmark::State& state, bool gameValues)
   {
      std::vector<F64> values = sampleValues(gameValues);
      char text[40];
      size_t i = 0;
      for (auto _ : state)
      {
         std::snprintf(text, sizeof(text), "%g", values[i++ & 4095]);
         benchmark::DoNotOptimize(text);
      }
   }

   // Ten million random doubles, floats and halfway points of the sixth
   // digit, each compared with the library; the run fails on a difference.
   void sweepAgainstLibrary(benchmark::State& state)
   {
      for (auto _ : state)
      {
         std::mt19937_64 random(U64(state.iterations()) + 99);
         U64 differing = 0;
         auto check = [&](F64 value) {
            char ours[40], library[40];
            scriptFormatFloat(ours, sizeof(ours), value);
            std::snprintf(library, sizeof(library), "%g", value);
            if (std::strcmp(ours, library) != 0 && ++differing <= 5)
               std::fprintf(stderr, "%.17g: %s where the library prints %s\n", value, ours, library);
         };
         for (int i = 0; i < 2000000; i++)
         {
            U64 bits = random();
            F64 value;
            std::memcpy(&value, &bits, sizeof(value));
            check(value);
            U32 floatBits = U32(bits >> 32);
            F32 single;
            std::memcpy(&single, &floatBits, sizeof(single));
            check(single);
            char halfway[40];
            std::snprintf(halfway, sizeof(halfway), "%llu5e%d", static_cast<unsigned long long>(100000 + bits % 900000),
                          int((bits >> 40) % 640) - 330);
            F64 point = std::strtod(halfway, nullptr);
            check(point);
            check(std::nextafter(point, 0.0));
            check(std::nextafter(point, HUGE_VAL));
         }
         if (differing)
            state.SkipWithError("texts differ from the library's");
      }
   }
}

BENCHMARK_CAPTURE(formatOurs, gameValues, true);
BENCHMARK_CAPTURE(formatLibrary, gameValues, true);
BENCHMARK_CAPTURE(formatOurs, anyBits, false);
BENCHMARK_CAPTURE(formatLibrary, anyBits, false);
BENCHMARK(sweepAgainstLibrary)->Iterations(1)->Unit(benchmark::kSecond);
