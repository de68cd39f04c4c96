// resourceManager.cpp -- speed of resource lookups and of reading deflated archive entries.
#include "core/frameAllocator.h"
#include "core/resourceManager.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "core/zip/zipArchive.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
   // Both populatedPaths() and ZipReadDeflatedEntry come through here, the latter on each run of
   // the benchmark function, so the frame allocator is set up only when it is not there yet.
   void ensureServices()
   {
      if (!FrameAllocator::isInitialized())
         FrameAllocator::init(FrameAllocator::DefaultCapacity);
      StringTable::create();
      ResourceManager::create();
   }

   /// 20000 in-memory entries spread over 200 folders.
   const std::vector<std::string>& populatedPaths()
   {
      // The list is filled on the first call and kept for the process, so the find benchmarks
      // share one set of entries and pay for it outside their timed loops.
      static std::vector<std::string> paths;
      if (paths.empty())
      {
         ensureServices();
         for (int i = 0; i < 20000; i++)
         {
            // The folder repeats every 200 files: entry 7919 becomes
            // /bench/game/folder119/file7919.dat.
            paths.push_back("/bench/game/folder" + std::to_string(i % 200) + "/file" + std::to_string(i) + ".dat");
            ResourceManager::get()->add(paths.back().c_str(), new ResourceInstance, true);
         }
      }
      return paths;
   }
}

static void ResourceFindHit(benchmark::State& state)
{
   const std::vector<std::string>& paths = populatedPaths();
   size_t i = 0;
   for (auto _ : state)
   {
      benchmark::DoNotOptimize(ResourceManager::get()->find(paths[i].c_str()));
      // 7919 is prime and shares no factor with 20000, so the walk meets every path once before it
      // repeats, in jumps: 0, 7919, 15838, 3757.
      i = (i + 7919) % paths.size();
   }
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ResourceFindHit);

static void ResourceFindMiss(benchmark::State& state)
{
   // The full table must exist first, or the miss would be timed against an empty manager.
   populatedPaths();
   for (auto _ : state)
      benchmark::DoNotOptimize(ResourceManager::get()->find("/bench/game/folder7/absent.dat"));
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ResourceFindMiss);

static void ZipReadDeflatedEntry(benchmark::State& state)
{
   ensureServices();
   char path[] = "/tmp/ombrastel-bench-XXXXXX.zip";
   // The 4 is the length of ".zip", which mkstemps keeps while it replaces the X's. The descriptor
   // is closed at once because the archive opens the file by its path.
   const int fd = ::mkstemps(path, 4);
   if (fd >= 0)
      ::close(fd);
   std::string data;
   for (int i = 0; data.size() < (1u << 20); i++)
      data += "line " + std::to_string(i) + " of an entry that deflates about as well as script text does\n";
   {
      // The inner block ends the writer's life before the same path is opened for reading.
      Zip::ZipArchive writer;
      writer.openArchive(path, Zip::ZipArchive::Write);
      Stream* entry = writer.openFile("data.txt", Zip::ZipArchive::Write);
      entry->write(U32(data.size()), data.data());
      writer.closeFile(entry);
      writer.closeArchive();
   }
   Zip::ZipArchive archive;
   archive.openArchive(path);
   std::vector<char> buffer(data.size());
   for (auto _ : state)
   {
      Stream* entry = archive.openFile("data.txt");
      entry->read(U32(buffer.size()), buffer.data());
      archive.closeFile(entry);
   }
   // Counts the inflated size, so the rate is for bytes delivered, not for compressed bytes read.
   state.SetBytesProcessed(state.iterations() * S64(data.size()));
   archive.closeArchive();
   std::remove(path);
}
BENCHMARK(ZipReadDeflatedEntry);
