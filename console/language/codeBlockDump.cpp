// codeBlockDump.cpp -- compiled code as text, one opcode a line, for looking at what the compiler and the fuser made.
#include "console/language/codeBlock.h"

#include "console/language/fusedOps.h"

std::string CodeBlock::disassemble() const
{
   std::string out;
   for (U32 ip = 0; ip < codeSize;)
   {
      U32 op = U32(code[ip]);
      // A fused opcode keeps the operands of the file opcode it replaced.
      U32 shape = scriptOpRunStart(op);
      S32 count = scriptOpOperandCount(shape);
      if (count < 0 && op != OP_Breakpoint)
      {
         out += std::to_string(ip) + " ?" + std::to_string(op) + "\n";
         break;
      }
      // A breakpoint stands over an opcode whose operands follow it.
      if (op == OP_Breakpoint)
      {
         U32 line, instruction;
         lineOfPosition(ip, line, instruction);
         count = scriptOpOperandCount(scriptOpRunStart(instruction));
         if (count < 0)
            count = 0;
         shape = instruction;
      }
      U32 operands = U32(count);
      if (shape == OP_DeclareFunction && ip + 6 < codeSize)
         operands += U32(code[ip + 6]);
      out += std::to_string(ip) + " " + scriptOpName(op);
      for (U32 i = 0; i < operands && ip + 1 + i < codeSize; i++)
      {
         CodeWord word = code[ip + 1 + i];
         // A resolved function call holds its call site where the namespace was.
         bool resolvedSite = shape == OP_Call && i == 1 && code[ip + 3] == CallFunction;
         bool name = scriptOpOperandKind(shape, i) == OperandIdent && !resolvedSite;
         out += " ";
         out += name ? (word ? reinterpret_cast<const char*>(word) : "<none>") : std::to_string(word);
      }
      out += "\n";
      ip += 1 + operands;
   }
   return out;
}
