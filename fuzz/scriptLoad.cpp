// scriptLoad.cpp -- fuzz target: the compiled-file loader on arbitrary bytes; what loads runs with calls disabled.
#include "console/language/codeBlock.h"
#include "scriptFuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   ScriptFuzz::start();
   // The input is a whole file; its version word is skipped like exec does.
   if (size < 4)
      return 0;
   CodeBlock* block = new CodeBlock();
   if (!block->readFromMemory(StringTable::insert("fuzz.cs"), data + 4, U32(size - 4)))
   {
      delete block;
      return 0;
   }
   block->exec(0, nullptr, nullptr, 0, nullptr, true, nullptr, -1);
   return 0;
}
