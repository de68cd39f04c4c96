// scriptRoundTrip.cpp -- fuzz target: text compiled in memory and text compiled to a file and loaded give the same code and the same run.
#include "console/language/codeBlock.h"
#include "scriptFuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   // Runs a block's top level with calls disabled: the output and result.
   std::string run(CodeBlock* block)
   {
      ScriptFuzz::start();
      std::string result = block->exec(0, nullptr, nullptr, 0, nullptr, true, nullptr, -1);
      return ScriptFuzz::output() + "=>" + result;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   ScriptFuzz::start();
   std::string text(reinterpret_cast<const char*>(data), size);
   std::vector<U8> bytes;
   if (!CodeBlock::compileToBuffer("fuzz.cs", text.c_str(), bytes))
      return 0;

   CodeBlock* memory = new CodeBlock();
   if (!memory->compileInMemory(text.c_str(), "fuzz.cs"))
   {
      delete memory;
      return 0;
   }
   CodeBlock* loaded = new CodeBlock();
   if (!loaded->readFromMemory(StringTable::insert("fuzz.cs"), bytes.data() + 4, U32(bytes.size() - 4)))
      __builtin_trap();

   // The same words (identifiers interned alike), pools and line map.
   if (memory->codeSize != loaded->codeSize || std::memcmp(memory->code, loaded->code, sizeof(CodeWord) * memory->codeSize) ||
       memory->globalStringsSize != loaded->globalStringsSize || memory->functionStringsSize != loaded->functionStringsSize ||
       std::memcmp(memory->globalStrings, loaded->globalStrings, memory->globalStringsSize) ||
       std::memcmp(memory->functionStrings, loaded->functionStrings, memory->functionStringsSize) ||
       memory->globalFloatCount != loaded->globalFloatCount || memory->functionFloatCount != loaded->functionFloatCount ||
       memory->lineEntryCount != loaded->lineEntryCount ||
       std::memcmp(memory->lineMap, loaded->lineMap, sizeof(U32) * 2 * memory->lineEntryCount))
      __builtin_trap();

   // Global variables outlive a run, so only texts without them must give
   // the same run twice.
   bool comparable = text.find('$') == std::string::npos;
   std::string a = run(memory);
   std::string b = run(loaded);
   if (comparable && a != b)
      __builtin_trap();
   return 0;
}
