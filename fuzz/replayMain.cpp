// replayMain.cpp -- runs one fuzz target over files and folders of inputs (no fuzzing engine needed):
//   fuzz_replay <target> <file or folder>...
#include "fuzzTargets.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Finds the named target, gathers the regular files under the remaining arguments into one sorted
// list and runs the target on each file's bytes in this same process, so an input that aborts ends
// the whole replay and the closing count appears only when all inputs got through.
int main(int argc, char** argv)
{
   const FuzzTarget* target = argc > 1 ? findFuzzTarget(argv[1]) : nullptr;
   if (!target)
   {
      std::fprintf(stderr, "usage: %s <target> <file or folder>...; the targets are:", argv[0]);
      // The table has no stored length: an entry with a null name ends it.
      for (const FuzzTarget* t = kFuzzTargets; t->name; t++)
         std::fprintf(stderr, " %s", t->name);
      std::fprintf(stderr, "\n");
      return 2;
   }
   namespace fs = std::filesystem;
   std::vector<fs::path> files;
   for (int i = 2; i < argc; i++)
   {
      fs::path p(argv[i]);
      if (fs::is_directory(p))
      {
         for (const auto& e : fs::recursive_directory_iterator(p))
            if (e.is_regular_file())
               files.push_back(e.path());
      }
      else if (fs::is_regular_file(p))
         files.push_back(p);
   }
   // Directory iteration has no specified order, so sorting makes two replays of the same inputs
   // run alike.
   std::sort(files.begin(), files.end());
   for (const auto& f : files)
   {
      std::ifstream in(f, std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // An empty file reaches the target as a null pointer with size 0.
      target->run(bytes.empty() ? nullptr : bytes.data(), bytes.size());
   }
   std::printf("replayed %zu inputs\n", files.size());
   return 0;
}
