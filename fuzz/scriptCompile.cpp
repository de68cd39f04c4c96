// scriptCompile.cpp -- fuzz target: scanning, parsing and compiling arbitrary text into a compiled file.
#include "console/language/codeBlock.h"
#include "scriptFuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   ScriptFuzz::start();
   std::string text(reinterpret_cast<const char*>(data), size);
   std::vector<U8> bytes;
   if (CodeBlock::compileToBuffer("fuzz.cs", text.c_str(), bytes))
   {
      // What compiles must load.
      CodeBlock* block = new CodeBlock();
      if (bytes.size() < 4 || !block->readFromMemory(StringTable::insert("fuzz.cs"), bytes.data() + 4, U32(bytes.size() - 4)))
         __builtin_trap();
      delete block;
   }
   return 0;
}
