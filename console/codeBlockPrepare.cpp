// codeBlockPrepare.cpp -- numbers the locals of each function body and fuses common opcode runs (in memory only).
#include "console/codeBlock.h"

#include "console/fusedOps.h"

#include <cstring>
#include <vector>

namespace
{
   // One opcode of the original code: where it starts and what it is.
   struct OpAt
   {
      // Index of the opcode word in the code array. Its operands, if it has some, follow from pos
      // + 1.
      U32 pos;
      U32 op;
   };

   // Takes the word as a pointer to a name. A null word or a name starting with '$' gets no slot.
   bool isLocalName(CodeWord word)
   {
      const char* name = reinterpret_cast<const char*>(word);
      return name && name[0] != '$';
   }

   // The result is added to the first opcode of a fused compare-and-jump group, so each group must
   // keep this same order. Less has index 3 and so becomes OP_JumpIfFloatEqual + 3. Callers check
   // the range first, since a lower opcode would wrap around.
   U32 compareIndex(U32 op)
   {
      return op - OP_FloatEqual;   // Equal, Greater, GreaterEqual, Less, LessEqual, NotEqual
   }
}

void CodeBlock::prepareForRun()
{
   // Runs parallel to the code words. At a name operand it holds the slot number plus one, so zero
   // means no slot. The two words after OP_DeclareFunction use it differently, for the slot count
   // and the start in slotNames.
   slotInfo.assign(codeSize, 0);
   slotNames.clear();

   // Opcode positions that must keep their own opcode word as the start of
   // what runs there: line positions (breakpoints and stepping land there).
   std::vector<bool> linePosition(codeSize, false);
   for (U32 i = 0; i < lineEntryCount; i++)
      if (lineMap[i * 2 + 1] < codeSize)
         linePosition[lineMap[i * 2 + 1]] = true;

   // Walk the code once, collecting each function body's opcodes.
   U32 ip = 0;
   // Here ip stands on an opcode outside function bodies. Such code is stepped over and gets
   // neither slots nor fused opcodes.
   while (ip < codeSize)
   {
      U32 op = U32(code[ip]);
      S32 operands = scriptOpOperandCount(op);
      if (operands < 0 || op >= OP_Breakpoint)
         return;   // nothing past an opcode we cannot walk is touched
      if (op != OP_DeclareFunction)
      {
         ip += 1 + U32(operands);
         continue;
      }
      // The header keeps the end at ip + 5, the parameter count at ip + 6 and the parameter names
      // from ip + 7. With ip 10 and two parameters, the names are at 17 and 18 and the body starts
      // at 19.
      U32 params = U32(code[ip + 6]);
      U32 entry = ip + 1;
      U32 bodyStart = ip + 7 + params;
      U32 end = U32(code[ip + 5]);
      // The end is exclusive, so an end equal to bodyStart is a valid empty body.
      if (end > codeSize || end < bodyStart)
         return;

      // Slots: parameters first, then every other local the body selects.
      std::vector<StringTableEntry> names;
      // Names are matched by pointer, which relies on equal names sharing one string table entry.
      // A name seen before returns its first slot; a new one takes the next number.
      auto slotOf = [&names](StringTableEntry name) {
         for (U32 i = 0; i < names.size(); i++)
            if (names[i] == name)
               return i;
         names.push_back(name);
         return U32(names.size() - 1);
      };
      for (U32 i = 0; i < params; i++)
         if (isLocalName(code[bodyStart - params + i]))
            slotInfo[bodyStart - params + i] = slotOf(reinterpret_cast<StringTableEntry>(code[bodyStart - params + i])) + 1;

      std::vector<OpAt> ops;
      for (U32 at = bodyStart; at < end;)
      {
         U32 bodyOp = U32(code[at]);
         S32 count = scriptOpOperandCount(bodyOp);
         // The last operand must lie before the end. An opcode at 30 with one operand needs an end
         // of at least 32. A function declared inside a body also stops the walk.
         if (count < 0 || bodyOp == OP_DeclareFunction || bodyOp >= OP_Breakpoint || at + U32(count) >= end)
         {
            // With ops empty the fusing loop below has nothing to match, and with names empty the
            // slot count is recorded as zero.
            ops.clear();   // a body we cannot walk is left as it is
            names.clear();
            break;
         }
         ops.push_back({ at, bodyOp });
         if ((bodyOp == OP_SelectVariable || bodyOp == OP_SelectVariableForWrite) && isLocalName(code[at + 1]))
            slotInfo[at + 1] = slotOf(reinterpret_cast<StringTableEntry>(code[at + 1])) + 1;
         at += 1 + U32(count);
      }
      // The start index must be taken before the names are appended. If the first function has
      // three locals and the second two, they record 3 and 0, then 2 and 3.
      slotInfo[entry] = U32(names.size());
      slotInfo[entry + 1] = U32(slotNames.size());
      slotNames.insert(slotNames.end(), names.begin(), names.end());

      // Fusing: match on the original opcodes first, rewrite afterwards.
      std::vector<std::pair<U32, U32>> rewrites;
      // The first opcode of a run may begin a source line, because the fused opcode sits exactly
      // there. A line start further in would be jumped over, so it blocks the fusing.
      auto runIsFree = [&](std::size_t first, std::size_t count) {
         if (first + count > ops.size())
            return false;
         for (std::size_t k = first + 1; k < first + count; k++)
            if (linePosition[ops[k].pos])
               return false;
         return true;
      };
      auto opIs = [&](std::size_t k, U32 op) { return k < ops.size() && ops[k].op == op; };
      // Moves on by one opcode even after a match, so the middle of a run can get its own rewrite.
      // PushFloat, SelectVariable, LoadVariableFloat, FloatAdd is fused at the first opcode and
      // again at the second, if the variable is a local.
      for (std::size_t k = 0; k < ops.size(); k++)
      {
         U32 at = ops[k].pos;
         U32 first = ops[k].op;
         bool local = (first == OP_SelectVariable || first == OP_SelectVariableForWrite) && slotInfo[at + 1];
         // The first matching branch wins. The three-opcode select, load and arithmetic run must
         // be tested before the plain select and load, which would otherwise claim it.
         if (first == OP_PushFloat && opIs(k + 1, OP_SelectVariableForWrite) && slotInfo[ops[k + 1].pos + 1] &&
             opIs(k + 2, OP_LoadVariableFloat) && (opIs(k + 3, OP_FloatAdd) || opIs(k + 3, OP_FloatSubtract)) &&
             opIs(k + 4, OP_StoreVariableFloat) && opIs(k + 5, OP_FloatToNothing) && runIsFree(k, 6))
            rewrites.push_back({ at, ops[k + 3].op == OP_FloatAdd ? OP_AddToLocalFloat : OP_SubtractFromLocalFloat });
         else if (first == OP_PushFloat && opIs(k + 1, OP_SelectVariable) && slotInfo[ops[k + 1].pos + 1] &&
                  opIs(k + 2, OP_LoadVariableFloat) && k + 3 < ops.size() && ops[k + 3].op >= OP_FloatEqual &&
                  ops[k + 3].op <= OP_FloatNotEqual && (opIs(k + 4, OP_JumpIfIntNonZero) || opIs(k + 4, OP_JumpIfIntZero)) &&
                  runIsFree(k, 5))
            rewrites.push_back({ at, (ops[k + 4].op == OP_JumpIfIntNonZero ? OP_JumpIfLocalFloatEqual : OP_JumpUnlessLocalFloatEqual) +
                                        compareIndex(ops[k + 3].op) });
         else if (first == OP_PushFloat && opIs(k + 1, OP_SelectVariable) && slotInfo[ops[k + 1].pos + 1] &&
                  opIs(k + 2, OP_LoadVariableFloat) && k + 3 < ops.size() && ops[k + 3].op >= OP_FloatAdd &&
                  ops[k + 3].op <= OP_FloatDivide && runIsFree(k, 4))
            rewrites.push_back({ at, OP_LocalFloatAddConst + (ops[k + 3].op - OP_FloatAdd) });
         else if (local && first == OP_SelectVariable && opIs(k + 1, OP_LoadVariableFloat) && k + 2 < ops.size() &&
                  ops[k + 2].op >= OP_FloatAdd && ops[k + 2].op <= OP_FloatDivide && runIsFree(k, 3))
            rewrites.push_back({ at, OP_LocalFloatAddTop + (ops[k + 2].op - OP_FloatAdd) });
         else if (local && first == OP_SelectVariable && k + 1 < ops.size() && ops[k + 1].op >= OP_LoadVariableInt &&
                  ops[k + 1].op <= OP_LoadVariableText && runIsFree(k, 2))
            rewrites.push_back({ at, OP_LoadLocalInt + (ops[k + 1].op - OP_LoadVariableInt) });
         else if (local && first == OP_SelectVariableForWrite && k + 1 < ops.size() &&
                  ops[k + 1].op >= OP_StoreVariableInt && ops[k + 1].op <= OP_StoreVariableText && runIsFree(k, 2))
         {
            // Zero, one and two stand for int, float and text. The number indexes drop and is
            // added to both fused store groups, so these must agree in order.
            U32 kind = ops[k + 1].op - OP_StoreVariableInt;
            static const U32 drop[3] = { OP_IntToNothing, OP_FloatToNothing, OP_TextToNothing };
            // When the dropping opcode begins a source line, the three-opcode run is refused and
            // the two-opcode store is used, leaving the drop to run by itself.
            if (opIs(k + 2, drop[kind]) && runIsFree(k, 3))
               rewrites.push_back({ at, OP_StoreLocalIntPop + kind });
            else
               rewrites.push_back({ at, OP_StoreLocalInt + kind });
         }
         else if (first == OP_FloatToInt && opIs(k + 1, OP_IntRemainder) && runIsFree(k, 2))
            rewrites.push_back({ at, OP_FloatToIntRemainder });
         else if ((first == OP_FloatToText || first == OP_IntToText) && opIs(k + 1, OP_ArgumentPush) && runIsFree(k, 2))
            rewrites.push_back({ at, first == OP_FloatToText ? OP_FloatArgument : OP_IntArgument });
         else if (first >= OP_FloatEqual && first <= OP_FloatNotEqual &&
                  (opIs(k + 1, OP_JumpIfIntNonZero) || opIs(k + 1, OP_JumpIfIntZero)) && runIsFree(k, 2))
            rewrites.push_back(
               { at, (ops[k + 1].op == OP_JumpIfIntNonZero ? OP_JumpIfFloatEqual : OP_JumpUnlessFloatEqual) + compareIndex(first) });
      }
      // Replaces just the opcode word at the start of each run. Operands and code length stay the
      // same, so jump targets and line positions remain valid.
      for (auto& rewrite : rewrites)
         code[rewrite.first] = rewrite.second;
      ip = end;
   }
}
