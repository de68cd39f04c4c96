// coreContainers.cpp -- speed of interning, vector growth and frame scratch memory.
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "core/vector.h"
#include "core/wildcardMatch.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace
{
   // Multiplying by 7919 spreads the numbers but keeps the names distinct: SceneObject_0,
   // SceneObject_7919, SceneObject_15838. The product is an int, so count must stay below about
   // 271000; the largest used here is 100000.
   std::vector<std::string> makeNames(int count)
   {
      std::vector<std::string> names;
      for (int i = 0; i < count; i++)
         names.push_back("SceneObject_" + std::to_string(i * 7919));
      return names;
   }
}

static void StringTableInsertNew(benchmark::State& state)
{
   std::vector<std::string> names = makeNames(int(state.range(0)));
   for (auto _ : state)
   {
      // A new table per pass makes every insert meet an unknown string. Building and destroying
      // the table is timed too.
      StringTable::Table table;
      for (const std::string& n : names)
         benchmark::DoNotOptimize(table.insert(n.c_str()));
   }
   state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(StringTableInsertNew)->Arg(1000)->Arg(100000);

static void StringTableLookupExisting(benchmark::State& state)
{
   std::vector<std::string> names = makeNames(10000);
   StringTable::Table table;
   // Filled before timing starts, so each insert in the loop finds its string already there.
   for (const std::string& n : names)
      table.insert(n.c_str());
   size_t i = 0;
   for (auto _ : state)
      benchmark::DoNotOptimize(table.insert(names[i++ % names.size()].c_str()));
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StringTableLookupExisting);

static void VectorPushBackWords(benchmark::State& state)
{
   for (auto _ : state)
   {
      // Starts empty with no space reserved, so the time includes each regrowth on the way to the
      // full count.
      Vector<U32> v;
      for (U32 i = 0; i < U32(state.range(0)); i++)
         v.pushBack(i);
      benchmark::DoNotOptimize(v.address());
   }
   state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(VectorPushBackWords)->Arg(1000)->Arg(100000);

static void VectorPushBackStrings(benchmark::State& state)
{
   for (auto _ : state)
   {
      Vector<std::string> v;
      // At 42 characters the text doesn't fit inside the std::string object of the common
      // libraries, so each element owns heap memory and growth has to relocate real objects, not
      // plain words.
      for (int i = 0; i < state.range(0); i++)
         v.emplaceBack("a name longer than the small-string buffer");
      benchmark::DoNotOptimize(v.address());
   }
   state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(VectorPushBackStrings)->Arg(1000)->Arg(10000);

static void FrameScratchTake(benchmark::State& state)
{
   // Must come before the first FrameScratch. Each buffer's scope ends within its pass, so none is
   // left when destroy() runs.
   FrameAllocator::init();
   for (auto _ : state)
   {
      FrameScratch<char> buffer(1024);
      benchmark::DoNotOptimize(buffer.get());
   }
   FrameAllocator::destroy();
}
BENCHMARK(FrameScratchTake);

static void WildcardMatchFileNames(benchmark::State& state)
{
   std::vector<std::string> names = makeNames(1000);
   for (std::string& n : names)
      n = "game/data/images/" + n + ".png";
   // No name ends in .jpg, so the first pattern can't settle the match; the second differs from
   // the names' ".png" only in letter case.
   for (auto _ : state)
      for (const std::string& n : names)
         benchmark::DoNotOptimize(WildcardMatch::matchesAny("*.jpg\t*/images/*.PNG", n.c_str()));
   // Each pass tests all 1000 names, so the rate is per name, not per pass.
   state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(WildcardMatchFileNames);
