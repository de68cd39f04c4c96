// codeBlockPrepare.cpp -- numbers the locals of the top-level code and of each function body and fuses common opcode runs (in memory only).
#include "console/language/codeBlock.h"

#include "console/language/compiler.h"
#include "console/language/fusedMatch.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
   bool isLocalName(CodeWord word)
   {
      const char* name = reinterpret_cast<const char*>(word);
      return name && name[0] != '$';
   }

   // The slot of a name in a region's list, added when new.
   U32 slotOf(std::vector<StringTableEntry>& names, StringTableEntry name)
   {
      for (U32 i = 0; i < names.size(); i++)
         if (names[i] == name)
            return i;
      names.push_back(name);
      return U32(names.size() - 1);
   }
}

bool scriptFusionEnabled()
{
   static const bool enabled = [] {
      const char* off = std::getenv("OMBRASTEL_NO_FUSION");
      return !off || !off[0] || std::strcmp(off, "0") == 0;
   }();
   return enabled;
}

void CodeBlock::prepareForRun()
{
   slotInfo = decltype(slotInfo)(codeSize);   // zero, no page written
   fieldSites.clear();                        // their indices lived in slotInfo
   fieldSiteHints.clear();
   objectSites.clear();
   slotNames.clear();
   // A running frame keeps a pointer into slotNames, and functions are
   // prepared on their first call while others run: the names never move.
   // Every name comes from an operand of two words or more, so half the
   // code size bounds them (pages never written are never touched).
   slotNames.reserve(codeSize / 2 + 1);
   topLevelSlotCount = 0;
   topLevelSlots = false;

   // Opcode positions that must keep their own opcode word as the start of
   // what runs there: line positions (breakpoints and stepping land there).
   // A loaded file's loader marked them as it checked its line map.
   if (!mLoaded)
   {
      mWordMarks.assign(codeSize / 64 + 1, 0);
      for (U32 i = 0; i < lineEntryCount; i++)
         if (lineMap[i * 2 + 1] < codeSize)
            setWordMark(lineMap[i * 2 + 1]);
   }

   // The top-level code is numbered and fused now; each function body on
   // its first call (prepareFunction), so that loading a large file does
   // not walk code that may never run.
   std::vector<StringTableEntry> names;
   std::vector<std::pair<U32, U32>> segments;   // top-level runs between declarations
   U32 segmentStart = 0;
   std::size_t nextLooping = 0;
   U32 ip = 0;
   while (ip < codeSize)
   {
      U32 op = U32(code[ip]);
      S32 operands = scriptOpOperandCount(op);
      if (operands < 0 || op >= OP_Breakpoint)
         return;   // nothing past an opcode we cannot walk is touched
      if (op != OP_DeclareFunction)
      {
         if ((op == OP_SelectVariable || op == OP_SelectVariableForWrite) && operands >= 1 && ip + 1 < codeSize &&
             isLocalName(code[ip + 1]))
            slotInfo[ip + 1] = slotOf(names, reinterpret_cast<StringTableEntry>(code[ip + 1])) + 1;
         ip += 1 + U32(operands);
         continue;
      }
      if (ip + 6 >= codeSize)
         return;
      U32 params = U32(code[ip + 6]);
      U32 end = U32(code[ip + 5]);
      if (end > codeSize || end < ip + 7 + params)
         return;
      if (ip > segmentStart)
         segments.emplace_back(segmentStart, ip);
      // A loaded file's loader saw which bodies loop (compiled text is
      // prepared on a function's first call).
      if (mLoaded)
      {
         while (nextLooping < mLoopingBodies.size() && mLoopingBodies[nextLooping] < ip)
            nextLooping++;
         bool loops = nextLooping < mLoopingBodies.size() && mLoopingBodies[nextLooping] == ip;
         if (!loops)
            setWordMark(ip + 1);   // run as it is on its first call
      }
      ip = segmentStart = end;
   }
   if (codeSize > segmentStart)
      segments.emplace_back(segmentStart, codeSize);
   if (slotNames.size() + names.size() > slotNames.capacity())
      return;
   topLevelSlotCount = U32(names.size());
   topLevelSlotNames = U32(slotNames.size());
   slotNames.insert(slotNames.end(), names.begin(), names.end());
   topLevelSlots = true;
   for (const auto& segment : segments)
      fuseRuns(segment.first, segment.second, globalStrings, globalStringsSize);
}

void CodeBlock::prepareFunction(U32 entry)
{
   // The word before the entry point is the declaration's opcode.
   U32 ip = entry - 1;
   setWordMark(entry + 1);   // bodyPrepared
   if (ip + 6 >= codeSize)
      return;
   U32 params = U32(code[ip + 6]);
   U32 bodyStart = ip + 7 + params;
   U32 end = U32(code[ip + 5]);
   if (end > codeSize || end < bodyStart)
      return;

   // The local operands: parameters first, then every local the body
   // selects.  A body we cannot walk is left as it is (its locals go by
   // name); nothing is written before the walk is through.
   std::vector<U32>& sites = mSiteScratch;
   sites.clear();
   for (U32 i = bodyStart - params; i < bodyStart; i++)
      if (isLocalName(code[i]))
         sites.push_back(i);
   for (U32 at = bodyStart; at < end;)
   {
      U32 bodyOp = U32(code[at]);
      S32 count = scriptOpOperandCount(bodyOp);
      if (count < 0 || bodyOp == OP_DeclareFunction || bodyOp >= OP_Breakpoint || at + U32(count) >= end)
         return;
      if ((bodyOp == OP_SelectVariable || bodyOp == OP_SelectVariableForWrite) && isLocalName(code[at + 1]))
         sites.push_back(at + 1);
      at += 1 + U32(count);
   }
   std::vector<StringTableEntry>& names = mNameScratch;
   names.clear();
   std::vector<U32>& numbers = mSlotScratch;
   numbers.clear();
   for (U32 site : sites)
      numbers.push_back(slotOf(names, reinterpret_cast<StringTableEntry>(code[site])) + 1);
   if (slotNames.size() + names.size() > slotNames.capacity())
      return;
   for (std::size_t i = 0; i < sites.size(); i++)
      slotInfo[sites[i]] = numbers[i];
   slotInfo[entry] = U32(names.size());
   slotInfo[entry + 1] = U32(slotNames.size());
   slotNames.insert(slotNames.end(), names.begin(), names.end());
   fuseRuns(bodyStart, end, functionStrings, functionStringsSize);
}

void CodeBlock::fuseRuns(U32 start, U32 end, const char* strings, U32 stringsSize)
{
   // Fusing: the opcode at each position and the ones that follow it (the
   // window) are read from the code before that position is rewritten;
   // rewrites only touch positions already passed, so a rewrite never hides
   // the start of a later run.  The rows choose what is written
   // (fusedMatch.h).
   if (!scriptFusionEnabled())
      return;
   FusedMatch::Window window{ *this, start, end, strings, stringsSize, &CodeBlock::textAppendEnd,
                              &CodeBlock::currentTextUnread, {}, 0 };
   auto& ops = window.ops;
   U32& seen = window.seen;
   U32 ahead = start;   // where the next opcode to read into the window starts
   // The starts of the last four opcodes passed, the latest first (valid
   // while passed says so).
   U32 before[4] = { 0, 0, 0, 0 };
   U32 passed = 0;
   for (U32 here = start; here < end;)
   {
      // Most opcodes begin no run: step over them without the window.
      U32 first = U32(code[here]);
      before[3] = before[2], before[2] = before[1], before[1] = before[0], before[0] = here, passed++;
      if (!FusedMatch::beginsRun(first))
      {
         here += 1 + U32(scriptOpOperandCount(first));
         continue;
      }
      // Slide the window on to here (or start it again there) and fill it up.
      U32 drop = 0;
      while (drop < seen && ops[drop].pos < here)
         drop++;
      if (drop == seen)
      {
         seen = 0;
         ahead = here;
      }
      else if (drop)
      {
         for (U32 k = drop; k < seen; k++)
            ops[k - drop] = ops[k];
         seen -= drop;
      }
      for (; ahead < end && seen < FusedMatch::kWindow; ahead += 1 + U32(scriptOpOperandCount(U32(code[ahead]))))
         ops[seen++] = { ahead, U32(code[ahead]) };
      U32 at = ops[0].pos;
      FusedMatch::Match match = FusedMatch::matchFusedRun(window);
      if (match.op)
         rewriteOpcode(code[at], match.op);
      // %v.f[%i] = %w: the store's value, a local loaded and advanced just
      // before the run, goes with it (before[0] is this run's own start):
      // the row of StoreLocalToIndexedField is LoadLocalText's, a
      // TextAdvance, then this run's, storing.
      constexpr U32 Stored = OP_StoreLocalToIndexedField, Indexed = OP_SelectLocalObjectIndexedField;
      static_assert(FusedRuns::spells(Stored, { OP_LoadLocalText, OP_TextAdvance, Indexed, OP_StoreFieldTextDone }),
                    "the value's load and advance, then the indexed field's run, storing");
      constexpr U32 loadAt = fusedRunWords(Stored, 1), advanceAt = fusedRunWords(Stored, 2),
                    indexedAt = fusedRunWords(Stored, 3);   // from the value's LoadLocalText
      if (code[at] == Indexed && match.length == fusedRunLength(Indexed) + fusedRunLength(OP_StoreFieldTextDone) &&
          passed >= 4 && before[1] == at - indexedAt + advanceAt && before[2] == at - indexedAt + loadAt &&
          code[before[1]] == OP_TextAdvance && code[before[2]] == OP_LoadVariableText && before[3] == at - indexedAt &&
          code[before[3]] == OP_LoadLocalText && !isLinePosition(before[2]) && !isLinePosition(before[1]) &&
          !isLinePosition(at))
         rewriteOpcode(code[before[3]], Stored);
      here += 1 + U32(scriptOpOperandCount(first));
   }
}
