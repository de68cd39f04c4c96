// codeBlockPrepare.cpp -- numbers the locals of the top-level code and of each function body and fuses common opcode runs (in memory only).
#include "console/language/codeBlock.h"

#include "console/language/compiler.h"
#include "console/language/fusedOps.h"
#include "console/language/globalArrayCache.h"
#include "console/objects/dynamicFieldKey.h"

#include <cstdint>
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

   // The file opcodes that a fused run can begin with (fuseRuns).
   bool beginsRun(U32 op)
   {
      switch (op)
      {
         case OP_TextAdvance: case OP_TextAdvanceWithNul: case OP_ArgumentFramePush:
         case OP_PushFloat: case OP_SelectVariable: case OP_SelectVariableForWrite: case OP_FloatToText:
         case OP_IntToText: case OP_PushText: case OP_PushIdentifier: case OP_TextTerminateRewind:
         case OP_IntToFloat: case OP_FloatToInt: case OP_FloatEqual: case OP_FloatGreater:
         case OP_FloatGreaterEqual: case OP_FloatLess: case OP_FloatLessEqual: case OP_FloatNotEqual:
         case OP_FloatAdd: case OP_FloatSubtract: case OP_FloatMultiply: case OP_FloatDivide:
            return true;
         default:
            return false;
      }
   }

   // Opcodes that only work the number stacks: an index made of them
   // leaves the text stack as the TextAdvance before it left it.
   bool onlyNumbers(U32 op)
   {
      return (op >= OP_FloatEqual && op <= OP_FloatNegate) || op == OP_SelectVariable || op == OP_LoadVariableInt ||
             op == OP_LoadVariableFloat || op == OP_FloatToInt || op == OP_IntToFloat || op == OP_PushInt ||
             op == OP_PushFloat;
   }

   U32 compareIndex(U32 op)
   {
      return op - OP_FloatEqual;   // Equal, Greater, GreaterEqual, Less, LessEqual, NotEqual
   }
}

void CodeBlock::prepareForRun()
{
   slotInfo = decltype(slotInfo)(codeSize);   // zero, no page written
   fieldSites.clear();                        // their indices lived in slotInfo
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
   constexpr std::size_t MaxRun = 12;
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
      U32 next = opAt(1), next2 = opAt(2), next3 = opAt(3), next4 = opAt(4);
      // $name[%local] or $name[$global] from the window's opcode k on:
      // PushIdentifier $name, TextAdvance, SelectVariable of a local (one
      // with a slot, when select is given) or of a global, LoadVariableText,
      // TextRewind, then the select by text it ends in (select: that opcode,
      // 0 for either).  slotInfo at the name holds its length, at the
      // TextAdvance the array's row in the element cache.
      auto globalElementByLocal = [&](std::size_t k, U32 select) {
         if (opAt(k) != OP_PushIdentifier || opAt(k + 1) != OP_TextAdvance || opAt(k + 2) != OP_SelectVariable ||
             opAt(k + 3) != OP_LoadVariableText || opAt(k + 4) != OP_TextRewind)
            return false;
         U32 indexAt = ops[k + 2].pos + 1;
         if (!slotInfo[indexAt] && (select || !isGlobalName(code[indexAt])))
            return false;
         U32 last = opAt(k + 5);
         if (select ? last != select : last != OP_SelectVariableByText && last != OP_SelectVariableByTextForWrite)
            return false;
         if (ops[k + 5].pos != ops[k].pos + 7)
            return false;
         U32 nameAt = ops[k].pos + 1;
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
      // A field of an object's body set to the current text, from the
      // window's opcode k on: TextAdvance, SelectNewObject, SelectField f,
      // TextTerminateRewind, StoreFieldText, TextToNothing.
      auto storesToNewObjectField = [&](std::size_t k) {
         return opAt(k) == OP_TextAdvance && opAt(k + 1) == OP_SelectNewObject && opAt(k + 2) == OP_SelectField &&
                opAt(k + 3) == OP_TextTerminateRewind && opAt(k + 4) == OP_StoreFieldText &&
                opAt(k + 5) == OP_TextToNothing;
      };
      switch (ops[0].op)
      {
         case OP_ArgumentFramePush:
            // new Class(name) with both written in the code and no other
            // argument: the object is made from the code's own texts.
            if (next == OP_PushIdentifier && next2 == OP_ArgumentPush &&
                (next3 == OP_PushText || next3 == OP_PushIdentifier) && next4 == OP_ArgumentPush &&
                opAt(5) == OP_CreateObject && ops[5].pos == at + 7 && code[at + 2] &&
                (next3 == OP_PushIdentifier || U32(code[at + 5]) < stringsSize))
               fused = OP_CreateObjectOfConstants, length = 6;
            break;
         case OP_PushFloat:
         {
            if (between(next, OP_FloatAdd, OP_FloatDivide))
            {
               fused = OP_ConstFloatAddTop + (next - OP_FloatAdd), length = 2;
               break;
            }
            bool localNext = (next == OP_SelectVariable || next == OP_SelectVariableForWrite) && slotInfo[ops[1].pos + 1];
            // $global++ and the like: the step selects the global by name.
            bool globalStep = next == OP_SelectVariableForWrite && !localNext && isGlobalName(code[ops[1].pos + 1]);
            if ((!localNext && !globalStep) || next2 != OP_LoadVariableFloat)
               break;
            if (next == OP_SelectVariableForWrite)
            {
               if ((next3 == OP_FloatAdd || next3 == OP_FloatSubtract) && next4 == OP_StoreVariableFloat &&
                   opAt(5) == OP_FloatToNothing)
               {
                  fused = next3 == OP_FloatAdd ? OP_AddToLocalFloat : OP_SubtractFromLocalFloat, length = 6;
                  // A counted loop's `%i++` and its back jump, `%i < %n` or `%i < c`.
                  bool stepsLocal = localNext && next3 == OP_FloatAdd;
                  if (stepsLocal && opAt(6) == OP_SelectVariable && slotInfo[ops[6].pos + 1] &&
                      opAt(7) == OP_LoadVariableFloat && opAt(8) == OP_SelectVariable &&
                      slotInfo[ops[8].pos + 1] && opAt(9) == OP_LoadVariableFloat && opAt(10) == OP_FloatLess &&
                      opAt(11) == OP_JumpIfIntNonZero && runIsFree(12))
                     fused = OP_StepLocalJumpIfLessLocal, length = 12;
                  else if (stepsLocal && opAt(6) == OP_PushFloat && opAt(7) == OP_SelectVariable &&
                           slotInfo[ops[7].pos + 1] && opAt(8) == OP_LoadVariableFloat && opAt(9) == OP_FloatLess &&
                           opAt(10) == OP_JumpIfIntNonZero && runIsFree(11))
                     fused = OP_StepLocalJumpIfLessConst, length = 11;
               }
            }
            else if (between(next3, OP_FloatEqual, OP_FloatNotEqual) &&
                     (next4 == OP_JumpIfIntNonZero || next4 == OP_JumpIfIntZero))
               fused = (next4 == OP_JumpIfIntNonZero ? OP_JumpIfLocalFloatEqual : OP_JumpUnlessLocalFloatEqual) +
                       compareIndex(next3),
               length = 5;
            else if (between(next3, OP_FloatEqual, OP_FloatNotEqual) &&
                     (next4 == OP_JumpIfIntNonZeroKeep || next4 == OP_JumpIfIntZeroKeep))
               fused = (next4 == OP_JumpIfIntNonZeroKeep ? OP_JumpKeepIfLocalFloatEqual
                                                         : OP_JumpKeepUnlessLocalFloatEqual) +
                       compareIndex(next3),
               length = 5;
            else if (between(next3, OP_FloatAdd, OP_FloatDivide))
               fused = OP_LocalFloatAddConst + (next3 - OP_FloatAdd), length = 4;
            break;
         }
         case OP_SelectVariable:
            if (!slotInfo[at + 1])
               break;
            if (next == OP_LoadVariableText && next2 == OP_TextAdvance && next3 == OP_SelectVariable &&
                slotInfo[ops[3].pos + 1] && next4 == OP_LoadVariableText && opAt(5) == OP_SelectObjectByText &&
                opAt(6) == OP_SelectField && opAt(7) == OP_TextTerminateRewind && opAt(8) == OP_SelectFieldIndex)
            {
               // %v.f[%i], read or stored: slotInfo at the TextAdvance
               // holds f's length and whether f takes an index as a key
               // (DynamicFieldKey::stemInfo).
               const char* field = reinterpret_cast<const char*>(code[ops[6].pos + 1]);
               bool store = opAt(9) == OP_TextTerminateRewind && opAt(10) == OP_StoreFieldText &&
                            opAt(11) == OP_TextToNothing;
               if (!field || std::strlen(field) >= 200 || (!store && !between(opAt(9), OP_LoadFieldInt, OP_LoadFieldText)))
                  break;
               slotInfo[at + 3] = DynamicFieldKey::stemInfo(field, U32(std::strlen(field)));
               fused = OP_SelectLocalObjectIndexedField, length = store ? 12 : 10;
            }
            else if (next == OP_LoadVariableText && next2 == OP_Return)
               fused = OP_ReturnLocal, length = 3;
            else if (next == OP_LoadVariableText && next2 == OP_ArgumentPush && runIsFree(3))
               fused = OP_LocalTextArgument, length = 3;
            else if (next == OP_LoadVariableText && next2 == OP_SelectObjectByText && next3 == OP_SelectField)
               fused = OP_SelectLocalObjectField, length = 4;
            else if (next == OP_LoadVariableFloat && next2 == OP_SelectVariable && next3 == OP_LoadVariableFloat &&
                     between(next4, OP_FloatEqual, OP_FloatNotEqual) &&
                     (opAt(5) == OP_JumpIfIntNonZero || opAt(5) == OP_JumpIfIntZero) && runIsFree(6))
               fused = (opAt(5) == OP_JumpIfIntNonZero ? OP_JumpIfLocalFloatEqualLocal
                                                        : OP_JumpUnlessLocalFloatEqualLocal) +
                       compareIndex(next4),
               length = 6;
            else if (next == OP_LoadVariableFloat && next2 == OP_SelectVariable && next3 == OP_LoadVariableFloat &&
                     next4 == OP_FloatMultiply && between(opAt(5), OP_FloatAdd, OP_FloatDivide) && runIsFree(6))
               fused = OP_LocalsProductFloatAdd + (opAt(5) - OP_FloatAdd), length = 6;
            else if (next == OP_LoadVariableFloat && next2 == OP_SelectVariable && next3 == OP_LoadVariableFloat &&
                     between(next4, OP_FloatAdd, OP_FloatDivide) && runIsFree(5))
               fused = OP_LocalFloatAddLocal + (next4 - OP_FloatAdd), length = 5;
            else if (next == OP_LoadVariableFloat && between(next2, OP_FloatAdd, OP_FloatDivide))
            {
               fused = OP_LocalFloatAddTop + (next2 - OP_FloatAdd), length = 3;
               if (next3 == OP_FloatToInt && next4 == OP_IntRemainder && runIsFree(5))
                  fused = OP_LocalFloatAddTopRemainder + (next2 - OP_FloatAdd), length = 5;
            }
            else if (between(next, OP_LoadVariableInt, OP_LoadVariableText))
               fused = OP_LoadLocalInt + (next - OP_LoadVariableInt), length = 2;
            break;
         case OP_SelectVariableForWrite:
            if (slotInfo[at + 1] && between(next, OP_StoreVariableInt, OP_StoreVariableText))
            {
               static const U32 drop[3] = { OP_IntToNothing, OP_FloatToNothing, OP_TextToNothing };
               U32 kind = next - OP_StoreVariableInt;
               if (next2 == drop[kind] && runIsFree(3))
                  fused = OP_StoreLocalIntPop + kind, length = 3;
               else
                  fused = OP_StoreLocalInt + kind, length = 2;
            }
            break;
         case OP_FloatToText:
            if (endsGlobalElementByNumber())
               fused = OP_SelectGlobalElementByFloat, length = 3;
            else if (next == OP_TextAdvance && next2 == OP_SelectVariable && slotInfo[ops[2].pos + 1] &&
                next3 == OP_LoadVariableText && next4 == OP_SelectObjectByText && opAt(5) == OP_SelectField &&
                opAt(6) == OP_TextTerminateRewind && opAt(7) == OP_StoreFieldText &&
                opAt(8) == OP_TextToNothing)
               fused = OP_StoreFloatToLocalObjectField, length = 9;
            else if (next == OP_Return)
               fused = OP_ReturnFloat, length = 2;
            else if (next == OP_ArgumentPush)
               fused = OP_FloatArgument, length = 2;
            break;
         case OP_IntToText:
            if (endsGlobalElementByNumber())
               fused = OP_SelectGlobalElementByInt, length = 3;
            else if (next == OP_ArgumentPush)
               fused = OP_IntArgument, length = 2;
            break;
         case OP_PushText:
            if (storesToNewObjectField(1) && U32(code[at + 1]) < stringsSize)
            {
               // A constant field of an object's body: one that reads as a
               // whole number is stored as that number.
               S32 value;
               if (scriptReadsAsWhole(strings + U32(code[at + 1]), value))
               {
                  slotInfo[at + 1] = U32(value);
                  fused = OP_StoreNumberTextToNewObjectField;
               }
               else
                  fused = OP_StoreConstTextToNewObjectField;
               length = 7;
            }
            else if (next == OP_Return)
            {
               S32 value;
               U32 offset = U32(code[at + 1]);
               if (offset < stringsSize && scriptReadsAsWhole(strings + offset, value))
               {
                  slotInfo[at + 1] = U32(value);
                  fused = OP_ReturnNumberText, length = 2;
               }
            }
            else if (next == OP_ArgumentPush)
            {
               // Pools end in a terminator (checked when loaded).
               S32 value;
               U32 offset = U32(code[at + 1]);
               if (offset >= stringsSize)
                  break;
               if (scriptReadsAsWhole(strings + offset, value))
               {
                  slotInfo[at + 1] = U32(value);
                  fused = OP_NumberTextArgument, length = 2;
               }
               else
               {
                  slotInfo[at + 1] = U32(std::strlen(strings + offset));
                  fused = OP_TextArgument, length = 2;
               }
            }
            break;
         case OP_PushIdentifier:
            if (storesToNewObjectField(1) && code[at + 1])
               fused = OP_StoreIdentifierToNewObjectField, length = 7;
            else if (globalElementByLocal(0, 0))
            {
               fused = opAt(5) == OP_SelectVariableByText ? OP_SelectGlobalElementByLocal
                                                          : OP_SelectGlobalElementByLocalForWrite;
               length = 6;
               if (fused == OP_SelectGlobalElementByLocal && opAt(6) == OP_LoadVariableFloat && runIsFree(7))
                  fused = OP_LoadGlobalElementFloatByLocal, length = 7;
            }
            else if (next == OP_ArgumentPush)
            {
               const char* name = reinterpret_cast<const char*>(code[at + 1]);
               slotInfo[at + 1] = name ? U32(std::strlen(name)) : 0;
               fused = OP_IdentifierArgument, length = 2;
            }
            else if (markGlobalElementByNumber())
               fused = OP_BeginGlobalElementByNumber, length = 2;
            break;
         case OP_TextAdvance:
            // $name[%local] = a text value: the value stays where it is.
            if (globalElementByLocal(1, OP_SelectVariableByTextForWrite) && opAt(7) == OP_TextTerminateRewind &&
                opAt(8) == OP_StoreVariableText)
               fused = OP_StoreTextToGlobalElementByLocal, length = 9;
            else if (storesToNewObjectField(0))
               fused = OP_StoreTextToNewObjectField, length = 6;
            break;
         case OP_TextAdvanceWithNul:
            // text $= "constant" (and !$=): the constant is never copied.
            if (next == OP_PushText && next2 == OP_TextCompare)
               fused = OP_CompareTextToConst, length = 3;
            break;
         case OP_TextTerminateRewind:
            if (next == OP_StoreFieldText && next2 == OP_TextToNothing)
               fused = OP_StoreFieldTextDone, length = 3;
            break;
         case OP_IntToFloat:
            if (next == OP_SelectVariable && slotInfo[ops[1].pos + 1] && next2 == OP_LoadVariableFloat &&
                between(next3, OP_FloatAdd, OP_FloatDivide))
            {
               fused = OP_LocalFloatAddIntTop + (next3 - OP_FloatAdd), length = 4;
               if (opAt(4) == OP_FloatToInt && opAt(5) == OP_IntRemainder && runIsFree(6))
                  fused = OP_LocalFloatAddIntTopRemainder + (next3 - OP_FloatAdd), length = 6;
            }
            break;
         case OP_FloatToInt:
            if (next == OP_IntRemainder)
               fused = OP_FloatToIntRemainder, length = 2;
            break;
         case OP_FloatAdd: case OP_FloatSubtract: case OP_FloatMultiply: case OP_FloatDivide:
            if (next == OP_SelectVariableForWrite && slotInfo[ops[1].pos + 1] && next2 == OP_StoreVariableFloat &&
                next3 == OP_FloatToNothing)
               fused = OP_FloatAddToLocal + (ops[0].op - OP_FloatAdd), length = 4;
            break;
         case OP_FloatEqual: case OP_FloatGreater: case OP_FloatGreaterEqual:
         case OP_FloatLess: case OP_FloatLessEqual: case OP_FloatNotEqual:
            if (next == OP_JumpIfIntNonZero || next == OP_JumpIfIntZero)
               fused = (next == OP_JumpIfIntNonZero ? OP_JumpIfFloatEqual : OP_JumpUnlessFloatEqual) +
                       compareIndex(ops[0].op),
               length = 2;
            else if (next == OP_JumpIfIntNonZeroKeep || next == OP_JumpIfIntZeroKeep)
               fused = (next == OP_JumpIfIntNonZeroKeep ? OP_JumpKeepIfFloatEqual : OP_JumpKeepUnlessFloatEqual) +
                       compareIndex(ops[0].op),
               length = 2;
            break;
      }
      if (fused && runIsFree(length))
         code[at] = fused;
      // %v.f[%i] = %w: the store's value, a local loaded and advanced just
      // before the run, goes with it (before[0] is this run's own start).
      if (code[at] == OP_SelectLocalObjectIndexedField && length == 12 && passed >= 4 && before[1] == at - 1 &&
          before[2] == at - 2 && code[at - 1] == OP_TextAdvance && code[at - 2] == OP_LoadVariableText &&
          before[3] == at - 4 && code[at - 4] == OP_LoadLocalText && !isLinePosition(at - 2) && !isLinePosition(at - 1) &&
          !isLinePosition(at))
         code[at - 4] = OP_StoreLocalToIndexedField;
      here += 1 + U32(scriptOpOperandCount(first));
   }
}
