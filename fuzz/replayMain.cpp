// replayMain.cpp -- runs a fuzz target over every file of its corpus folders (no fuzzing engine needed).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
   namespace fs = std::filesystem;
   std::vector<fs::path> files;
   for (int i = 1; i < argc; i++)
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
   std::sort(files.begin(), files.end());
   for (const auto& f : files)
   {
      std::ifstream in(f, std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(bytes.empty() ? nullptr : bytes.data(), bytes.size());
   }
   std::printf("replayed %zu inputs\n", files.size());
   return 0;
}
