// codeBlockTextAppend.cpp -- finds the statements `v = v @ ...;` whose added text can be built apart from v's own.
//
// The fuser turns such a statement's first run and its store into
// BeginTextAppend and EndTextAppend (fusedOps.h): the begin writes nothing
// where v's text would lie, the code between builds what is added on the
// levels above it, and the end puts that onto the end of v's buffer.  That
// gives what the plain run gives only when the code between never looks
// at the level v's text lies on (it only adds to it and joins onto it),
// never changes a variable, never runs other code, and flows straight on
// to the store; these walks say when.
#include "console/language/codeBlock.h"

#include "console/language/fusedOps.h"

namespace
{
   // The longest code between a begin and its end that is looked through.
   constexpr U32 MaxAppendOpcodes = 256;
   // How far the text an end leaves is followed, in opcodes, and how many
   // branches at most.
   constexpr U32 MaxFollowOpcodes = 64;
   constexpr U32 MaxFollowBranches = 8;
}

U32 CodeBlock::textAppendEnd(U32 at, U32 end) const
{
   // SelectVariable v, LoadVariableText, TextAdvance[WithChar c]: the
   // levels counted from the one v's text lies on, the advance's first.
   const CodeWord name = code[at + 1];
   U32 pos = at + 3;
   if (pos >= end)
      return 0;
   pos += 1 + U32(scriptOpOperandCount(U32(code[pos])));
   U32 depth = 1;
   for (U32 steps = 0; steps < MaxAppendOpcodes && pos < end; steps++)
   {
      U32 op = U32(code[pos]);
      S32 operands = scriptOpOperandCount(op);
      if (operands < 0 || op >= OP_Breakpoint || isLinePosition(pos) || pos + U32(operands) >= end)
         return 0;
      switch (op)
      {
         case OP_TextAdvance:
         case OP_TextAdvanceWithChar:
         case OP_TextAdvanceWithUnderscore:
            depth++;
            break;
         case OP_TextAdvanceWithNul:
            if (!depth)
               return 0;
            depth++;
            break;
         case OP_TextRewind:
            if (!depth)
               return 0;
            depth--;
            break;
         case OP_TextTerminateRewind:
         case OP_TextCompare:
            // Both end with the level below as it was before the advance:
            // never v's own.
            if (depth < 2)
               return 0;
            depth--;
            break;
         case OP_SelectVariableForWrite:
         {
            // The store that ends the statement, into v itself.
            bool ends = !depth && code[pos + 1] == name && slotInfo[pos + 1] == slotInfo[at + 1] &&
                        pos + 3 < end && code[pos + 2] == OP_StoreVariableText && code[pos + 3] == OP_TextToNothing &&
                        !isLinePosition(pos + 2) && !isLinePosition(pos + 3);
            return ends ? pos : 0;
         }
         default:
            if (scriptOpOnlyNumbers(op) || (depth && scriptOpWorksCurrentText(op)))
               break;
            return 0;
      }
      pos += 1 + U32(operands);
   }
   return 0;
}

bool CodeBlock::currentTextUnread(U32 at, U32 start, U32 end) const
{
   U32 branches[MaxFollowBranches];
   U32 waiting = 0;
   branches[waiting++] = at;
   U32 steps = 0;
   while (waiting)
   {
      U32 pos = branches[--waiting];
      for (;;)
      {
         if (pos < start || pos >= end || ++steps > MaxFollowOpcodes)
            return false;
         // Code already passed may be fused: its first opcode tells.
         U32 op = scriptOpRunStart(U32(code[pos]));
         S32 operands = scriptOpOperandCount(op);
         if (operands < 0 || op >= OP_Breakpoint || pos + U32(operands) >= end)
            return false;
         if (scriptOpWritesNewText(op))
            break;
         if (op == OP_Jump)
         {
            pos = U32(code[pos + 1]);
            continue;
         }
         if (op >= OP_JumpIfFloatZero && op <= OP_JumpIfIntNonZeroKeep)
         {
            if (waiting == MaxFollowBranches)
               return false;
            branches[waiting++] = U32(code[pos + 1]);
         }
         else if (!scriptOpKeepsTexts(op))
            return false;
         pos += 1 + U32(operands);
      }
   }
   return true;
}
