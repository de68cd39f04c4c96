// scriptCompile.cpp -- fuzz target: scanning, parsing and compiling arbitrary text into a compiled file.
//
// An input with two bytes 0x01 in it stands for a long text: the part between
// them repeated to about a megabyte, so that short inputs reach the chains
// and nestings many thousands deep that one line of script can hold
// ("\x01 @ 1\x01" is a chain of 100,000 concatenations).
#include "console/language/codeBlock.h"
#include "scriptFuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
   constexpr std::size_t RepeatedBytes = 1 << 20;
   constexpr std::size_t MostRepeats = 100000;

   std::string expandRepeat(const std::string& input)
   {
      const std::size_t open = input.find('\x01');
      const std::size_t close = open == std::string::npos ? open : input.find('\x01', open + 1);
      if (close == std::string::npos || close == open + 1)
         return input;
      const std::string part = input.substr(open + 1, close - open - 1);
      const std::size_t repeats = std::min(MostRepeats, RepeatedBytes / part.size() + 1);
      std::string text = input.substr(0, open);
      text.reserve(text.size() + repeats * part.size() + input.size());
      for (std::size_t i = 0; i < repeats; i++)
         text += part;
      text += input.substr(close + 1);
      return text;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   ScriptFuzz::start();
   std::string text = expandRepeat(std::string(reinterpret_cast<const char*>(data), size));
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
