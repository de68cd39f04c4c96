// codeBlockPrepare.cpp -- numbers the locals of the top-level code and of each function body and fuses common opcode runs (in memory only).
#include "console/language/codeBlock.h"

#include "console/language/compiler.h"
#include "console/language/fusedOps.h"
#include "console/language/globalArrayCache.h"
#include "console/objects/dynamicFieldKey.h"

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

   bool isGlobalName(CodeWord word)
   {
      const char* name = reinterpret_cast<const char*>(word);
      return name && name[0] == '$';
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

   // The file opcodes that a fused run can begin with (fuseRuns), from
   // the runs' rows.
   struct RunBeginnings
   {
      bool begins[OP_NoConversion];
      constexpr RunBeginnings() : begins()
      {
         for (U32 op = OP_FusedFirst; op < OP_FusedEnd; op++)
            begins[fusedRunOp(op, 0)] = true;
      }
   };
   constexpr RunBeginnings kRunBeginnings{};

   bool beginsRun(U32 op)
   {
      return op < OP_NoConversion && kRunBeginnings.begins[op];
   }

   // Opcodes that only work the number stacks: an index made of them
   // leaves the text stack as the TextAdvance before it left it.
   bool onlyNumbers(U32 op)
   {
      return (op >= OP_FloatEqual && op <= OP_FloatNegate) || op == OP_SelectVariable || op == OP_LoadVariableInt ||
             op == OP_LoadVariableFloat || op == OP_FloatToInt || op == OP_IntToFloat || op == OP_PushInt ||
             op == OP_PushFloat;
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
   // Fusing: the opcode at each position and the ones that follow it
   // (the longest run looks MaxRun ahead) are read from the code before
   // that position is rewritten; rewrites only touch positions already
   // passed, so a rewrite never hides the start of a later run.
   if (!scriptFusionEnabled())
      return;
   constexpr std::size_t MaxRun = 12;
   static_assert(fusedRunLength(OP_StepLocalJumpIfLessLocal) == MaxRun, "the window holds the longest run it takes");
   struct OpAt
   {
      U32 pos;
      U32 op;
   } ops[MaxRun];
   std::size_t seen = 0;   // ops[0..seen) are the opcodes from the current position on
   // The run of the window's first count opcodes crosses no line position.
   auto runIsFree = [&](std::size_t count) {
      if (count > seen)
         return false;
      for (std::size_t k = 1; k < count; k++)
         if (isLinePosition(ops[k].pos))
            return false;
      return true;
   };
   auto opAt = [&](std::size_t k) { return k < seen ? ops[k].op : U32(OP_NoConversion); };
   auto between = [](U32 op, U32 low, U32 high) { return op >= low && op <= high; };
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
      if (!beginsRun(first))
      {
         here += 1 + U32(scriptOpOperandCount(first));
         continue;
      }
      // Slide the window on to here (or start it again there) and fill it up.
      std::size_t drop = 0;
      while (drop < seen && ops[drop].pos < here)
         drop++;
      if (drop == seen)
      {
         seen = 0;
         ahead = here;
      }
      else if (drop)
      {
         for (std::size_t k = drop; k < seen; k++)
            ops[k - drop] = ops[k];
         seen -= drop;
      }
      for (; ahead < end && seen < MaxRun; ahead += 1 + U32(scriptOpOperandCount(U32(code[ahead]))))
         ops[seen++] = { ahead, U32(code[ahead]) };
      U32 at = ops[0].pos;
      U32 fused = 0;
      std::size_t length = 0;
      U32 next = opAt(1), next2 = opAt(2), next3 = opAt(3);
      // The run of the fused opcode op's row (scriptOpList.h) lies in the
      // window from its k-th opcode on.
      auto rowAt = [&](U32 op, std::size_t k) {
         U32 n = fusedRunLength(op);
         if (k + n > seen)
            return false;
         for (U32 i = 0; i < n; i++)
         {
            if (!FusedRuns::listedAs(fusedRunOp(op, i), ops[k + i].op))
               return false;
         }
         return true;
      };
      // The word of operand `operand` of the nth opcode runOp in the row of
      // op, for a run of op's row that begins at the window's opcode k.
      auto operandOf = [&](U32 op, U32 runOp, U32 nth, std::size_t k = 0) {
         return ops[k].pos + 1 + fusedOperandAt(op, FusedRuns::find(op, runOp, nth));
      };
      // The slot of the nth local of the run of op's row at the window's start.
      auto localSlot = [&](U32 op, U32 nth) { return slotInfo[operandOf(op, FusedRuns::SelectVariable, nth)]; };
      // $name[%local] or $name[$global] from the window's opcode k on: the
      // row of SelectGlobalElementByLocal (ForWrite only, when forWrite),
      // its SelectVariable of a local (one with a slot, when forWrite) or of
      // a global.  slotInfo at the name holds its length, at the
      // TextAdvance the array's row in the element cache.
      auto globalElementByLocal = [&](std::size_t k, bool forWrite) {
         constexpr U32 Row = OP_SelectGlobalElementByLocal;
         static_assert(fusedRunsAlike(Row, 2), "reading and writing select alike");
         if (!rowAt(Row + 1, k) && (forWrite || !rowAt(Row, k)))
            return false;
         U32 indexAt = operandOf(Row, FusedRuns::SelectVariable, 0, k);
         if (!slotInfo[indexAt] && (forWrite || !isGlobalName(code[indexAt])))
            return false;
         U32 nameAt = operandOf(Row, FusedRuns::PushIdentifier, 0, k);
         const char* name = reinterpret_cast<const char*>(code[nameAt]);
         if (!name || name[0] != '$')
            return false;
         slotInfo[nameAt] = U32(std::strlen(name));
         slotInfo[nameAt + 1] = globalArrayCache().rowOf(reinterpret_cast<StringTableEntry>(code[nameAt]));
         return true;
      };
      // $name[number expression] from the window's PushIdentifier on:
      // TextAdvance, opcodes that only work numbers, then {Float,Int}ToText,
      // TextRewind and a select by text, these three at no line position
      // (a breakpoint there would find the name unwritten).  slotInfo at the
      // name holds its length, at the TextAdvance the array's row, and at
      // the TextRewind how far back the name is (the {Float,Int}ToText is
      // fused when the walk reaches it).
      auto markGlobalElementByNumber = [&]() {
         U32 nameAt = at + 1;
         const char* name = reinterpret_cast<const char*>(code[nameAt]);
         if (next != OP_TextAdvance || !name || name[0] != '$' || !runIsFree(2))
            return false;
         U32 pos = ops[1].pos + 1;
         for (U32 steps = 0; pos < end && steps < 32 && onlyNumbers(U32(code[pos])); steps++)
            pos += 1 + U32(scriptOpOperandCount(U32(code[pos])));
         U32 convert = pos < end ? U32(code[pos]) : 0;
         if ((convert != OP_FloatToText && convert != OP_IntToText) || pos + 2 >= end ||
             code[pos + 1] != OP_TextRewind || isLinePosition(pos) || isLinePosition(pos + 1) ||
             isLinePosition(pos + 2) ||
             (code[pos + 2] != OP_SelectVariableByText && code[pos + 2] != OP_SelectVariableByTextForWrite))
            return false;
         slotInfo[nameAt] = U32(std::strlen(name));
         slotInfo[nameAt + 1] = globalArrayCache().rowOf(reinterpret_cast<StringTableEntry>(code[nameAt]));
         slotInfo[pos + 1] = pos - nameAt;
         return true;
      };
      auto endsGlobalElementByNumber = [&]() {
         return next == OP_TextRewind && slotInfo[ops[1].pos] && slotInfo[ops[1].pos] < at &&
                (next2 == OP_SelectVariableByText || next2 == OP_SelectVariableByTextForWrite);
      };
      // The fused opcode's run from the table (scriptOpList.h) lies in the
      // window: take it (its length too); false otherwise.
      auto take = [&](U32 op) {
         if (!rowAt(op, 0))
            return false;
         fused = op, length = fusedRunLength(op);
         return true;
      };
      // Lets go of what take took (the run's other conditions failed).
      auto untake = [&]() {
         fused = 0, length = 0;
         return false;
      };
      // The first of count fused opcodes from first whose run lies in the window.
      auto takeOneOf = [&](U32 first, U32 count) {
         for (U32 k = 0; k < count; k++)
            if (take(first + k))
               return true;
         return false;
      };
      // `v = v @ ...;` (and v SPC, TAB, NL ...) from the window's start: its
      // begin and end (codeBlockTextAppend.cpp).  slotInfo at the begin
      // holds the end's position, at the end 1, or 2 when the code after
      // it may read the text the store leaves.
      auto beginsTextAppend = [&]() {
         U32 advance = opAt(2);
         if (next != OP_LoadVariableText || (advance != OP_TextAdvance && advance != OP_TextAdvanceWithChar) ||
             !runIsFree(3))
            return false;
         U32 endAt = textAppendEnd(at, end);
         if (!endAt || !take(advance == OP_TextAdvance ? OP_BeginTextAppend : OP_BeginTextAppendWithChar))
            return false;
         slotInfo[at] = endAt;
         slotInfo[endAt] = currentTextUnread(endAt + kFusedRunWords<OP_EndTextAppend>, start, end) ? 1 : 2;
         return true;
      };
      // $name[%i, c] from the window's start, c a count written in the
      // code at textAt (a text that a count's text would be): slotInfo at
      // the name holds its length, at the TextAdvance its pair row in the
      // element cache, at c's text its number.
      auto globalPairConstant = [&](U32 textAt) {
         const char* name = reinterpret_cast<const char*>(code[at + 1]);
         S32 count;
         if (!name || name[0] != '$' || U32(code[textAt]) >= stringsSize ||
             !scriptReadsAsWhole(strings + U32(code[textAt]), count) || count < 0)
            return false;
         slotInfo[at + 1] = U32(std::strlen(name));
         slotInfo[at + 2] = globalArrayCache().pairRowOf(reinterpret_cast<StringTableEntry>(code[at + 1]));
         slotInfo[textAt] = U32(count);
         return true;
      };
      // The code after the run taken never reads the text it leaves.
      auto textUnreadAfterRun = [&]() { return currentTextUnread(at + fusedRunWords(fused), start, end); };
      constexpr U32 Arithmetic = 4, Comparisons = 6;   // the Float{Add,...} and Float{Equal,...} families
      switch (ops[0].op)
      {
         case OP_ArgumentFramePush:
            // new Class(name) with both written in the code and no other
            // argument: the object is made from the code's own texts.
            // (The class's name is never empty; a text's offset lies in the pool.)
            if (take(OP_CreateObjectOfConstants) &&
                !(code[operandOf(fused, FusedRuns::PushIdentifier, 0)] &&
                  (next3 == OP_PushIdentifier || U32(code[operandOf(fused, FusedRuns::AnyPushName, 0)]) < stringsSize)))
               fused = 0;
            break;
         case OP_PushFloat:
         {
            if (takeOneOf(OP_ConstFloatAddTop, Arithmetic))
               break;
            bool localNext = (next == OP_SelectVariable || next == OP_SelectVariableForWrite) && slotInfo[ops[1].pos + 1];
            // $global++ and the like: the step selects the global by name.
            bool globalStep = next == OP_SelectVariableForWrite && !localNext && isGlobalName(code[ops[1].pos + 1]);
            if (!localNext && !globalStep)
               break;
            if (take(OP_AddToLocalFloat) || take(OP_SubtractFromLocalFloat))
            {
               // A counted loop's `%i++` and its back jump, `%i < %n` or `%i < c`.
               bool stepsLocal = localNext && fused == OP_AddToLocalFloat;
               U32 step = fused, stepLength = length;
               if (!(stepsLocal && take(OP_StepLocalJumpIfLessLocal) && localSlot(fused, 1) && localSlot(fused, 2) &&
                     runIsFree(length)) &&
                   !(stepsLocal && take(OP_StepLocalJumpIfLessConst) && localSlot(fused, 1) && runIsFree(length)))
                  fused = step, length = stepLength;
            }
            else if (localNext && next == OP_SelectVariable)
               takeOneOf(OP_JumpIfLocalFloatEqual, Comparisons) || takeOneOf(OP_JumpUnlessLocalFloatEqual, Comparisons) ||
                  takeOneOf(OP_JumpKeepIfLocalFloatEqual, Comparisons) ||
                  takeOneOf(OP_JumpKeepUnlessLocalFloatEqual, Comparisons) ||
                  takeOneOf(OP_LocalFloatAddConst, Arithmetic) || take(OP_JumpOnLocalObjectFieldFloat);
            break;
         }
         case OP_SelectVariable:
            if (beginsTextAppend())
               break;
            // A global handed to a call: a long text is lent as a local's is
            // (a call's number marks take locals with slots only).
            if (!slotInfo[at + 1])
            {
               if (isGlobalName(code[at + 1]) && !(take(OP_GlobalTextArgument) && runIsFree(length)))
                  untake();
               break;
            }
            if ((take(OP_SelectLocalObjectIndexedField) && localSlot(fused, 1)) || untake())
            {
               // %v.f[%i], read or stored, which the step takes too (the
               // row of StoreFieldTextDone or a load follows the run):
               // slotInfo at the TextAdvance holds f's length and whether f
               // takes an index as a key (DynamicFieldKey::stemInfo).
               constexpr U32 Row = OP_SelectLocalObjectIndexedField;
               const char* field = reinterpret_cast<const char*>(code[operandOf(Row, FusedRuns::SelectField, 0)]);
               bool store = rowAt(OP_StoreFieldTextDone, fusedRunLength(Row));
               if (!field || std::strlen(field) >= 200 ||
                   (!store && !between(opAt(fusedRunLength(Row)), OP_LoadFieldInt, OP_LoadFieldText)))
               {
                  untake();
                  break;
               }
               slotInfo[ops[FusedRuns::find(Row, FusedRuns::TextAdvance, 0)].pos] =
                  DynamicFieldKey::stemInfo(field, U32(std::strlen(field)));
               length += store ? fusedRunLength(OP_StoreFieldTextDone) : 1;
            }
            else if (take(OP_ReturnLocal))
               ;
            else if ((take(OP_LocalTextArgument) && runIsFree(length)) || untake())
               ;
            else if ((take(OP_ArithmeticToLocalObjectField) && runIsFree(length)) || untake())
               ;
            else if (take(OP_SelectLocalObjectField))
               ;
            else if (((takeOneOf(OP_JumpIfLocalFloatEqualLocal, Comparisons) ||
                       takeOneOf(OP_JumpUnlessLocalFloatEqualLocal, Comparisons)) &&
                      runIsFree(length)) ||
                     untake())
               ;
            else if ((takeOneOf(OP_LocalsProductFloatAdd, Arithmetic) && runIsFree(length)) || untake())
               ;
            else if ((take(OP_LocalsArithmeticToLocal) && localSlot(fused, 1) && localSlot(fused, 2) &&
                      runIsFree(length)) ||
                     untake())
               ;
            else if ((takeOneOf(OP_LocalFloatAddLocal, Arithmetic) && runIsFree(length)) || untake())
               ;
            else if (takeOneOf(OP_LocalFloatAddTop, Arithmetic))
            {
               U32 top = fused;
               if (!(take(OP_LocalFloatAddTopRemainder + (top - OP_LocalFloatAddTop)) && runIsFree(length)))
                  fused = top, length = fusedRunLength(top);
            }
            else if ((take(OP_CopyLocal) && localSlot(fused, 1) && runIsFree(length) && textUnreadAfterRun()) ||
                     untake())
               ;
            // $a[%i] = %w: the row of SelectGlobalElementByLocalForWrite
            // from the window's fourth opcode on.
            else if ((take(OP_StoreLocalToGlobalElementByLocal) && runIsFree(length) &&
                      globalElementByLocal(FusedRuns::find(fused, FusedRuns::PushIdentifier, 0), true) &&
                      textUnreadAfterRun()) ||
                     untake())
               ;
            else
               take(OP_LoadLocalInt) || take(OP_LoadLocalFloat) || take(OP_LoadLocalText);
            break;
         case OP_LoadVariableText:
            // `%v = <the variable just selected>;`
            if (next == OP_SelectVariableForWrite && slotInfo[ops[1].pos + 1] &&
                !(take(OP_StoreVariableToLocal) && runIsFree(length) && textUnreadAfterRun()))
               untake();
            break;
         case OP_SelectVariableForWrite:
            // The store ending a `v = v @ ...;` whose begin was taken.
            if (slotInfo[at] && take(OP_EndTextAppend))
               break;
            if (slotInfo[at + 1])
            {
               for (U32 kind = 0; kind < 3 && !fused; kind++)
                  if (!(take(OP_StoreLocalIntPop + kind) && runIsFree(length)))
                  {
                     fused = 0;
                     take(OP_StoreLocalInt + kind);
                  }
            }
            break;
         case OP_FloatToText:
            if (endsGlobalElementByNumber())
               take(OP_SelectGlobalElementByFloat);
            else if (take(OP_StoreFloatToLocalObjectField) && localSlot(fused, 0))
               ;
            else
            {
               fused = 0;
               take(OP_ReturnFloat) || take(OP_FloatArgument);
            }
            break;
         case OP_IntToText:
            if (endsGlobalElementByNumber())
               take(OP_SelectGlobalElementByInt);
            else
               take(OP_IntArgument);
            break;
         case OP_PushText:
            if (take(OP_StoreConstTextToNewObjectField) && U32(code[at + 1]) < stringsSize)
            {
               // A constant field of an object's body: one that reads as a
               // whole number is stored as that number.
               S32 value;
               if (scriptReadsAsWhole(strings + U32(code[at + 1]), value))
               {
                  slotInfo[at + 1] = U32(value);
                  fused = OP_StoreNumberTextToNewObjectField;
               }
            }
            else if (fused)
               fused = 0;
            else if (take(OP_ReturnNumberText))
            {
               S32 value;
               U32 offset = U32(code[at + 1]);
               if (offset < stringsSize && scriptReadsAsWhole(strings + offset, value))
                  slotInfo[at + 1] = U32(value);
               else
                  fused = 0;
            }
            else if (take(OP_TextArgument))
            {
               // Pools end in a terminator (checked when loaded).
               S32 value;
               U32 offset = U32(code[at + 1]);
               if (offset >= stringsSize)
                  fused = 0;
               else if (scriptReadsAsWhole(strings + offset, value))
               {
                  slotInfo[at + 1] = U32(value);
                  fused = OP_NumberTextArgument;
               }
               else
                  slotInfo[at + 1] = U32(std::strlen(strings + offset));
            }
            break;
         case OP_PushIdentifier:
            if (take(OP_StoreIdentifierToNewObjectField) && code[at + 1])
               ;
            else if ((fused = 0, globalElementByLocal(0, false)))
            {
               take(OP_SelectGlobalElementByLocal) || take(OP_SelectGlobalElementByLocalForWrite);
               U32 element = fused;
               if (!(fused == OP_SelectGlobalElementByLocal && take(OP_LoadGlobalElementFloatByLocal) &&
                     runIsFree(length)))
                  fused = element, length = fusedRunLength(element);
            }
            else if (((fused = 0, take(OP_SelectGlobalElementByLocalPair)) && slotInfo[ops[2].pos + 1] &&
                      slotInfo[ops[5].pos + 1] && code[at + 1] && reinterpret_cast<const char*>(code[at + 1])[0] == '$') ||
                     untake())
            {
               // $name[%i, %j]: slotInfo at the name holds its length, at the
               // TextAdvance the array's pair row in the element cache.
               StringTableEntry name = reinterpret_cast<StringTableEntry>(code[at + 1]);
               slotInfo[at + 1] = U32(std::strlen(name));
               slotInfo[at + 2] = globalArrayCache().pairRowOf(name);
            }
            else if ((take(OP_SelectGlobalElementByLocalAndConstant) && slotInfo[ops[2].pos + 1] &&
                      globalPairConstant(operandOf(fused, FusedRuns::PushText, 0))) ||
                     untake())
               ;
            else if (take(OP_IdentifierArgument))
            {
               const char* name = reinterpret_cast<const char*>(code[at + 1]);
               slotInfo[at + 1] = name ? U32(std::strlen(name)) : 0;
            }
            else if (markGlobalElementByNumber())
               take(OP_BeginGlobalElementByNumber);
            break;
         case OP_TextAdvance:
            // $name[%local] = a text value: the value stays where it is.
            if (globalElementByLocal(1, true) && take(OP_StoreTextToGlobalElementByLocal))
               ;
            else
               take(OP_StoreTextToNewObjectField);
            break;
         case OP_TextAdvanceWithUnderscore:
            // $name[index, %local] after an index that may leave a number's
            // text: the local needs a slot.
            if (take(OP_SelectGlobalElementByNumberAndLocal) && !slotInfo[ops[1].pos + 1])
               untake();
            break;
         case OP_TextAdvanceWithNul:
            // text $= "constant" (and !$=): the constant is never copied.
            take(OP_CompareTextToConst);
            break;
         case OP_TextTerminateRewind:
            take(OP_StoreFieldTextDone);
            break;
         case OP_IntToFloat:
            if ((takeOneOf(OP_LocalFloatAddIntTop, Arithmetic) && localSlot(fused, 0)) || untake())
            {
               U32 top = fused;
               if (!(take(OP_LocalFloatAddIntTopRemainder + (top - OP_LocalFloatAddIntTop)) && runIsFree(length)))
                  fused = top, length = fusedRunLength(top);
            }
            break;
         case OP_FloatToInt:
            take(OP_FloatToIntRemainder);
            break;
         case OP_FloatAdd: case OP_FloatSubtract: case OP_FloatMultiply: case OP_FloatDivide:
            if (next == OP_SelectVariableForWrite && slotInfo[ops[1].pos + 1])
               takeOneOf(OP_FloatAddToLocal, Arithmetic);
            break;
         case OP_FloatEqual: case OP_FloatGreater: case OP_FloatGreaterEqual:
         case OP_FloatLess: case OP_FloatLessEqual: case OP_FloatNotEqual:
            takeOneOf(OP_JumpIfFloatEqual, Comparisons) || takeOneOf(OP_JumpUnlessFloatEqual, Comparisons) ||
               takeOneOf(OP_JumpKeepIfFloatEqual, Comparisons) || takeOneOf(OP_JumpKeepUnlessFloatEqual, Comparisons);
            break;
      }
      if (fused && runIsFree(length))
         rewriteOpcode(code[at], fused);
      // %v.f[%i] = %w: the store's value, a local loaded and advanced just
      // before the run, goes with it (before[0] is this run's own start):
      // the row of StoreLocalToIndexedField is LoadLocalText's, a
      // TextAdvance, then this run's, storing.
      constexpr U32 Stored = OP_StoreLocalToIndexedField, Indexed = OP_SelectLocalObjectIndexedField;
      static_assert(FusedRuns::spells(Stored, { OP_LoadLocalText, OP_TextAdvance, Indexed, OP_StoreFieldTextDone }),
                    "the value's load and advance, then the indexed field's run, storing");
      constexpr U32 loadAt = fusedRunWords(Stored, 1), advanceAt = fusedRunWords(Stored, 2),
                    indexedAt = fusedRunWords(Stored, 3);   // from the value's LoadLocalText
      if (code[at] == Indexed && length == fusedRunLength(Indexed) + fusedRunLength(OP_StoreFieldTextDone) &&
          passed >= 4 && before[1] == at - indexedAt + advanceAt && before[2] == at - indexedAt + loadAt &&
          code[before[1]] == OP_TextAdvance && code[before[2]] == OP_LoadVariableText && before[3] == at - indexedAt &&
          code[before[3]] == OP_LoadLocalText && !isLinePosition(before[2]) && !isLinePosition(before[1]) &&
          !isLinePosition(at))
         rewriteOpcode(code[before[3]], Stored);
      here += 1 + U32(scriptOpOperandCount(first));
   }
}
