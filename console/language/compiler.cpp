// compiler.cpp -- the compiler's global tables: node arena, constant pools, identifier fix-ups, opcode operand table.
#include "console/language/compiler.h"
#include "console/scriptRuntime.h"

#include "core/blockAllocator.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

#include <cmath>
#include <cstring>

namespace
{
   /// Everything one compile works on: one instance, emptied by reset() at
   /// the start and at the end of every compile and nowhere else.
   ///
   ///  - The syntax tree, the texts the scanner copies and the texts of the
   ///    pools all live in the arena: they go together, and nothing that
   ///    outlives a compile points into it (a code block copies the pools).
   ///  - Writing the code fills the pools and fix-ups as it goes.
   ///  - functionPools is true only while a function body is written.
   Compiler::State& state() { return Script::runtime()->compiler; }
}

void Compiler::reset()
{
   state().reset();
}

void Compiler::beginCompile(bool recordFixups)
{
   state().reset();
   state().recordFixups = recordFixups;
}

void* Compiler::arenaAlloc(dsize_t size)
{
   return state().arena.alloc(U32(size));
}

char* Compiler::arenaCopyN(const char* text, dsize_t length)
{
   char* copy = static_cast<char*>(arenaAlloc(length + 1));
   std::memcpy(copy, text, length);
   copy[length] = 0;
   return copy;
}

char* Compiler::arenaCopy(const char* text)
{
   return arenaCopyN(text, std::strlen(text));
}

StringTableEntry Compiler::intern(const char* name)
{
   return StringTable::insert(name, false);
}

// ---- Pools ---------------------------------------------------------------------------

namespace
{
   std::string poolKey(const char* text, bool tagged, bool lowered)
   {
      std::string key(1, tagged ? '1' : '0');
      key += text;
      if (lowered)
         for (std::size_t i = 1; i < key.size(); i++)
            if (key[i] >= 'A' && key[i] <= 'Z')
               key[i] = char(key[i] + ('a' - 'A'));
      return key;
   }
}

U32 Compiler::TextPool::add(const char* text, bool caseSensitive, bool tagged)
{
   std::string exact = poolKey(text, tagged, false);
   std::string lowered = poolKey(text, tagged, true);
   if (caseSensitive)
   {
      auto found = mExact.find(exact);
      if (found != mExact.end())
         return found->second;
   }
   else
   {
      auto found = mNoCase.find(lowered);
      if (found != mNoCase.end())
         return found->second;
   }
   Entry e;
   U32 length = U32(std::strlen(text));
   e.text = Compiler::arenaCopyN(text, length);
   e.offset = mTotal;
   e.length = length + 1;
   if (tagged && e.length < 7)
      e.length = 7;
   e.tagged = tagged;
   mTotal += e.length;
   mEntries.push_back(e);
   mExact.emplace(std::move(exact), e.offset);
   mNoCase.emplace(std::move(lowered), e.offset);   // keeps an earlier entry
   return e.offset;
}

S32 Compiler::TextPool::find(const char* text) const
{
   auto found = mNoCase.find(poolKey(text, false, true));
   return found == mNoCase.end() ? -1 : S32(found->second);
}

void Compiler::TextPool::reset()
{
   mEntries.clear();
   mExact.clear();
   mNoCase.clear();
   mTotal = 0;
}

void Compiler::TextPool::build(char* out) const
{
   std::memset(out, 0, mTotal);
   for (const Entry& e : mEntries)
      std::memcpy(out + e.offset, e.text, std::strlen(e.text) + 1);
}

U32 Compiler::FloatPool::add(F64 value)
{
   // Equal values share an index; 0 and -0 differ, NaN equals nothing.
   U64 bits;
   std::memcpy(&bits, &value, sizeof(bits));
   bool isNaN = value != value;
   if (!isNaN)
   {
      auto found = mIndexByBits.find(bits);
      if (found != mIndexByBits.end())
         return found->second;
   }
   mValues.push_back(value);
   U32 index = U32(mValues.size() - 1);
   if (!isNaN)
      mIndexByBits.emplace(bits, index);
   return index;
}

void Compiler::IdentFixupTable::add(U32 poolOffset, U32 codePosition)
{
   auto found = mIndexByOffset.find(poolOffset);
   if (found != mIndexByOffset.end())
   {
      mEntries[found->second].positions.push_back(codePosition);
      return;
   }
   mIndexByOffset.emplace(poolOffset, U32(mEntries.size()));
   mEntries.push_back(Entry{ poolOffset, { codePosition } });
}

Compiler::TextPool& Compiler::globalTextPool() { return state().globalText; }
Compiler::TextPool& Compiler::functionTextPool() { return state().functionText; }
Compiler::FloatPool& Compiler::globalFloatPool() { return state().globalFloat; }
Compiler::FloatPool& Compiler::functionFloatPool() { return state().functionFloat; }
Compiler::IdentFixupTable& Compiler::identFixups() { return state().fixups; }

Compiler::TextPool& Compiler::currentTextPool()
{
   Compiler::State& s = state();
   return s.functionPools ? s.functionText : s.globalText;
}

Compiler::FloatPool& Compiler::currentFloatPool()
{
   Compiler::State& s = state();
   return s.functionPools ? s.functionFloat : s.globalFloat;
}

void Compiler::setFunctionPoolsCurrent(bool functionPools) { state().functionPools = functionPools; }

void Compiler::addIdentifier(StringTableEntry name)
{
   if (name)
      state().globalText.add(name, false);
}

CodeWord Compiler::identToCodeWord(StringTableEntry name, U32 codePosition)
{
   if (!name)
      return 0;
   Compiler::State& s = state();
   if (!s.recordFixups)
      return reinterpret_cast<CodeWord>(name);
   S32 offset = s.globalText.find(name);
   if (offset >= 0)
      s.fixups.add(U32(offset), codePosition);
   return 0;
}

std::vector<StmtNode*>& Compiler::parseResults() { return state().parseResults; }

// ---- Opcode operands -------------------------------------------------------------------

ScriptOp scriptConversionOp(ValueKind from, ValueKind to)
{
   static const ScriptOp table[4][4] = {
      { OP_NoConversion, OP_NoConversion, OP_NoConversion, OP_NoConversion },
      { OP_IntToNothing, OP_NoConversion, OP_IntToFloat, OP_IntToText },
      { OP_FloatToNothing, OP_FloatToInt, OP_NoConversion, OP_FloatToText },
      { OP_TextToNothing, OP_TextToInt, OP_TextToFloat, OP_NoConversion },
   };
   return table[from][to];
}
