// viewCalls.cpp -- marking a call of an engine function's views form, and turning its frame into a text frame.
#include "console/language/viewCalls.h"

#include "console/language/fusedOps.h"

#include <cstring>
#include <string>
#include <vector>

ViewCalls::Frame ViewCalls::gFrame;

namespace
{
   // Whether a file opcode only reads or works out a value: nothing it
   // does can change a variable or a field, start a script run or move the
   // code on.  (A text it reads or joins onto the text stack is there only
   // for the argument that pushes it or the select that reads it.)
   bool onlyReads(U32 op)
   {
      switch (op)
      {
         case OP_PushText:
         case OP_PushIdentifier:
         case OP_TextAdvance:
         case OP_TextAdvanceWithChar:
         case OP_TextRewind:
         case OP_IntToText:
         case OP_FloatToText:
         case OP_SelectVariable:
         case OP_SelectVariableByText:
         case OP_LoadVariableInt:
         case OP_LoadVariableFloat:
         case OP_LoadVariableText:
         case OP_SelectObjectByText:
         case OP_SelectField:
         case OP_LoadFieldInt:
         case OP_LoadFieldFloat:
         case OP_LoadFieldText:
         case OP_TextToInt:
         case OP_TextToFloat:
         case OP_PushInt:
         case OP_PushFloat:
         case OP_IntXor:
         case OP_IntRemainder:
         case OP_IntBitAnd:
         case OP_IntBitOr:
         case OP_IntLogicalNot:
         case OP_FloatLogicalNot:
         case OP_IntComplement:
         case OP_IntShiftRight:
         case OP_IntShiftLeft:
         case OP_FloatAdd:
         case OP_FloatSubtract:
         case OP_FloatMultiply:
         case OP_FloatDivide:
         case OP_FloatNegate:
         case OP_FloatEqual:
         case OP_FloatGreater:
         case OP_FloatGreaterEqual:
         case OP_FloatLess:
         case OP_FloatLessEqual:
         case OP_FloatNotEqual:
         case OP_FloatToInt:
         case OP_IntToFloat:
            return true;
         default:
            return false;
      }
   }

   // The views opcode an argument's opcode becomes (a global's stays
   // itself, marked); 0 for any other.
   U32 viewArgumentOp(U32 op)
   {
      switch (op)
      {
         case OP_GlobalTextArgument:
            return OP_GlobalTextArgument;
         case OP_LocalTextArgument:
            return OP_ViewLocalArgument;
         case OP_IntArgument:
            return OP_ViewIntArgument;
         case OP_FloatArgument:
            return OP_ViewFloatArgument;
         case OP_NumberTextArgument:
            return OP_ViewNumberTextArgument;
         case OP_TextArgument:
            return OP_ViewTextArgument;
         default:
            return 0;
      }
   }

   // The operands of a run beginning with op that only reads (a fused
   // one's first opcode's); -1 for a run that does anything else.
   S32 readRunOperands(U32 op)
   {
      // (An append's begin reads no text: its end, a store, would stop the
      // walk anyway.)
      if (op == OP_BeginTextAppend || op == OP_BeginTextAppendWithChar)
         return -1;
      const U32 start = scriptOpRunStart(op);
      return onlyReads(start) ? scriptOpOperandCount(start) : -1;
   }

   // Where the function call whose frame is pushed at `at` ends, its
   // arguments only reads, arithmetic and function calls of the same kind;
   // 0 for any other run.
   U32 functionCallEnd(const CodeBlock& block, const CodeWord* code, U32 wordCount, U32 at)
   {
      U32 depth = 0;
      for (U32 q = at; q < wordCount;)
      {
         if (q != at && block.isLinePosition(q))
            return 0;
         const U32 op = U32(code[q]);
         if (op == OP_ArgumentFramePush)
         {
            depth++;
            q++;
         }
         else if (op == OP_Call || op == OP_CallResolve)
         {
            if (!depth || q + 3 >= wordCount || code[q + 3] != CallFunction)
               return 0;
            q += 4;
            if (--depth == 0)
               return q;
         }
         else if (op == OP_ArgumentPush)
            q++;
         else if (viewArgumentOp(op))
         {
            const U32 end = q + fusedRunWords(op);
            while (++q < end)
               if (block.isLinePosition(q))
                  return 0;
         }
         else
         {
            const S32 operands = readRunOperands(op);
            if (operands < 0)
               return 0;
            q += 1 + U32(operands);
         }
      }
      return 0;
   }

   /// A frame waiting for the call inside its last argument, with its run
   /// and its frame's opcode (which its last argument's mark leads back to).
   struct Waiting
   {
      /// Copies of fewer bytes than this stay in the frame itself.
      static constexpr U32 ShortCopy = 64;
      const void* run;
      U32 frameAt;
      Namespace::Entry* entry;
      ViewCall::Callback call;
      U32 count;
      U32 copied;   // bit i: args[i]'s text is its copy (copyOf)
      ViewCall::Arg args[ViewCall::MaxArgs];
      char scratch[ViewCall::MaxArgs][ViewCall::ScratchSize];
      char shortCopies[ViewCall::MaxArgs][ShortCopy];
      std::string copies[ViewCall::MaxArgs];

      /// Copies args[i]'s text (the frames move as the list grows: where
      /// the copy lies is asked for when it is read).
      void keepCopy(U32 i)
      {
         const ViewCall::Arg& arg = args[i];
         if (arg.length < ShortCopy)
         {
            std::memcpy(shortCopies[i], arg.text, arg.length);
            shortCopies[i][arg.length] = 0;
         }
         else
            copies[i].assign(arg.text, arg.length);
         copied |= 1u << i;
      }
      const char* copyOf(U32 i) const { return args[i].length < ShortCopy ? shortCopies[i] : copies[i].c_str(); }
   };
   std::vector<Waiting> gWaiting;
   std::size_t gWaitingCount = 0;
}

U32 ViewCalls::mark(const CodeBlock& block, CodeWord* code, U32* slotWords, U32 wordCount, U32 at)
{
   if (U32(code[at]) != OP_ArgumentFramePush)
      return 0;
   U32 args[ViewCall::MaxArgs];
   U32 count = 0;
   U32 argumentEnd = 0;   // where the last argument's run ends
   U32 fusedEnd = 0;      // where the last fused run walked through ends
   // A function call inside the last argument: the frame waits after the
   // argument before it until that argument ends (resumeArg).
   U32 resumeArg = 0;
   bool resumePending = false;
   U32 globals = 0;       // bit i: args[i] is a global's
   for (U32 q = at + 1; q < wordCount;)
   {
      if (block.isLinePosition(q))
         return 0;
      const U32 op = U32(code[q]);
      if (op == OP_Call || op == OP_CallResolve)
      {
         // A global function's call, its arguments ending where it begins,
         // whose function has a views form taking that many now.
         if (!count || argumentEnd != q || q + 3 >= wordCount || code[q + 3] != CallFunction || slotWords[q] ||
             resumePending || q - at >= (1u << (32 - DistanceShift)))
            return 0;
         StringTableEntry nameSpace =
            op == OP_Call ? reinterpret_cast<const CodeBlock::CallSite*>(code[q + 2])->nameSpace
                          : reinterpret_cast<StringTableEntry>(code[q + 2]);
         if (nameSpace)
            return 0;
         const Namespace::Entry* entry = Namespace::global()->lookup(reinterpret_cast<StringTableEntry>(code[q + 1]));
         if (!takes(entry, count))
            return 0;
         for (U32 i = 0; i < count; i++)
         {
            const U32 argumentOp = U32(code[args[i]]);
            if (argumentOp != OP_ArgumentPush && argumentOp != viewArgumentOp(argumentOp))
               rewriteOpcode(code[args[i]], viewArgumentOp(argumentOp));
            slotWords[args[i]] = i + 1 < count ? ArgumentMark : LastArgumentMark + ((q - args[i]) << DistanceShift);
         }
         if (resumeArg)
         {
            slotWords[args[resumeArg - 1]] = WaitMark;
            slotWords[args[resumeArg]] = LastArgumentMark + ResumeBit + ((args[resumeArg] - at) << DistanceShift);
         }
         rewriteOpcode(code[at], resumeArg ? OP_ViewWaitingFramePush : OP_ViewCallFramePush);
         slotWords[at] = FrameMark + (count << 3) + ((resumeArg ? globals : 0) << GlobalsShift) + ((q - at) << DistanceShift);
         return slotWords[at];
      }
      if (U32 viewOp = viewArgumentOp(op))
      {
         if (count == ViewCall::MaxArgs || slotWords[q] || resumeArg)
            return 0;
         if (resumePending)
         {
            // The argument holding the call ends as a number.
            if (op != OP_IntArgument && op != OP_FloatArgument)
               return 0;
            resumeArg = count;
            resumePending = false;
         }
         if (op == OP_GlobalTextArgument)
            globals |= 1u << count;
         args[count++] = q;
         q += fusedRunWords(op);
         argumentEnd = q;
         // A line position inside the run is found by the next look.
         for (U32 p = args[count - 1] + 1; p < q; p++)
            if (block.isLinePosition(p))
               return 0;
         (void)viewOp;
         continue;
      }
      if (op == OP_ArgumentPush)
      {
         // A text the reads before it left on the text stack; not one a
         // fused step pushes itself.
         if (count == ViewCall::MaxArgs || slotWords[q] || q < fusedEnd || resumePending || resumeArg)
            return 0;
         args[count++] = q;
         argumentEnd = ++q;
         continue;
      }
      if (op == OP_ArgumentFramePush)
      {
         // A function call inside an argument past the first (the texts
         // before it that it may change are kept apart while the frame
         // waits, waitCall; a local changed meanwhile by evaluated text,
         // keepWaitingTexts).
         if (!count || resumeArg || resumePending || q < fusedEnd)
            return 0;
         const U32 end = functionCallEnd(block, code, wordCount, q);
         if (!end)
            return 0;
         resumePending = true;
         q = end;
         continue;
      }
      const S32 operands = readRunOperands(op);
      if (operands < 0)
         return 0;
      if (op != scriptOpRunStart(op))
         fusedEnd = q + fusedRunWords(op);
      q += 1 + U32(operands);
   }
   return 0;
}

void ViewCalls::Frame::addCurrentText()
{
   StringStack& strings = Script::runtime()->strings;
   const S64 number = strings.getNumber();
   if (number != StringStack::NoNumber)
   {
      addNumber(S32(number));
      return;
   }
   if (call == &waitCall)
   {
      // The waiting drops what the arguments left on the text stack: the
      // text goes from a copy.
      std::string& copy = kept[count];
      const char* text = strings.getStringValue();
      copy.assign(text, strings.getLength());
      addText(copy.c_str(), U32(copy.size()), 0);
      return;
   }
   if (textDepth == NoTexts)
   {
      textDepth = strings.startDepth();
      fromStack = 0;
      form = call;
      call = &callGivingBackTexts;
   }
   fromStack |= 1u << count;
   const char* text = strings.getStringValue();
   const U32 length = strings.getLength();
   // (Should the push move the buffer, the old one, with this text, stays
   // until no script runs.)
   strings.pushCurrentArgument();
   addText(text, length, 0);
}

void ViewCalls::Frame::addField(DynamicFieldTable::Entry* field)
{
   S32 whole;
   // (As the read onto the text stack, a whole number's text is kept as
   // the number.)
   if (field->readsAsWhole(whole))
      addNumber(whole);
   else if (field->pending == DynamicFieldTable::Entry::Fraction)
   {
      F64 source;
      std::memcpy(&source, field->inlineText, sizeof(source));
      addFloat(source);
   }
   else
      addText(field->text, U32(std::strlen(field->text)), 0);
}

void ViewCalls::Frame::callGivingBackTexts(const ViewCall::Arg* args, U32 count, ViewCall::Result& result)
{
   gFrame.form(args, count, result);
   gFrame.giveBackTexts(result);
}

void ViewCalls::Frame::giveBackTexts(ViewCall::Result& result)
{
   StringStack& strings = Script::runtime()->strings;
   if (result.kind == ViewCall::Result::TextForm)
      return;
   if (result.kind == ViewCall::Result::Text)
   {
      strings.dropTextsFor(textDepth, result.text, result.length);
      result.text = strings.getStringValue();
   }
   else
      strings.dropTextsFor(textDepth, "", 0);
   textDepth = NoTexts;
}

void ViewCalls::Frame::toText()
{
   if (waited)
   {
      waited = false;
      return;
   }
   StringStack& strings = Script::runtime()->strings;
   // The texts left on the text stack go into the frame as the others do,
   // from copies: the frame is pushed where the first of them began.
   std::string copies[ViewCall::MaxArgs];
   if (textDepth != NoTexts)
   {
      for (U32 i = 0; i < count; i++)
         if ((fromStack >> i) & 1)
         {
            copies[i].assign(args[i].text, args[i].length);
            args[i].text = copies[i].c_str();
         }
      strings.dropTextsFor(textDepth, "", 0);
      textDepth = NoTexts;
   }
   strings.pushFrame();
   for (U32 i = 0; i < count; i++)
   {
      const ViewCall::Arg& arg = args[i];
      if (!arg.text)
         strings.pushNumberArgument(arg.number);
      // A long local's text goes on loan, as the text frame's own push
      // would lend it (its stamp says it is one).
      else if (!arg.stamp || !strings.pushLentArgument(arg.text, arg.length, arg.stamp))
         strings.pushTextArgument(arg.text, arg.length);
   }
   entry = nullptr;
   count = 0;
}

void ViewCalls::openWaiting(const CodeWord* code, U32 at, U32 frameMark, const void* run)
{
   Namespace::Entry* entry = run ? siteEntry(code, at, frameMark) : nullptr;
   if (!entry)
   {
      gFrame.entry = nullptr;
      Script::runtime()->strings.pushFrame();
      return;
   }
   gFrame.entry = entry;
   gFrame.count = 0;
   gFrame.form = entry->mViewsForm->callback;
   gFrame.call = &waitCall;
   gFrame.waitRun = run;
   gFrame.waitAt = at;
   gFrame.globals = waitingGlobals(frameMark);
}

void ViewCalls::waitCall(const ViewCall::Arg* args, U32 count, ViewCall::Result& result)
{
   if (gWaitingCount == gWaiting.size())
      gWaiting.emplace_back();
   Waiting& waiting = gWaiting[gWaitingCount++];
   waiting.run = gFrame.waitRun;
   waiting.frameAt = gFrame.waitAt;
   waiting.entry = gFrame.entry;
   waiting.call = gFrame.form;
   waiting.count = count;
   waiting.copied = 0;
   for (U32 i = 0; i < count; i++)
   {
      waiting.args[i] = args[i];
      if (args[i].text == gFrame.scratch[i])
         std::memcpy(waiting.scratch[i], gFrame.scratch[i], ViewCall::ScratchSize);
      // (The call inside the last argument may set a global or a field:
      // its text goes as it was.  A text without a stamp, a field's or a
      // constant, is copied too; a local's stays, keepWaitingTexts.)
      else if (args[i].text && (!args[i].stamp || ((gFrame.globals >> i) & 1)))
         waiting.keepCopy(i);
   }
   gFrame.waited = true;
   ViewCall::leaveToTextForm(result);
}

bool ViewCalls::resume(const void* run, U32 at, U32 argumentMark)
{
   if (!gWaitingCount)
      return false;
   Waiting& waiting = gWaiting[gWaitingCount - 1];
   if (waiting.run != run || waiting.frameAt != at - callDistance(argumentMark))
      return false;
   // (The copies stay where they are until the call: nothing before it
   // saves another frame.)
   gWaitingCount--;
   gFrame.entry = waiting.entry;
   gFrame.call = waiting.call;
   gFrame.count = waiting.count;
   for (U32 i = 0; i < waiting.count; i++)
   {
      ViewCall::Arg& arg = gFrame.args[i];
      arg = waiting.args[i];
      if (arg.text == gFrame.scratch[i])
         std::memcpy(gFrame.scratch[i], waiting.scratch[i], ViewCall::ScratchSize);
      else if ((waiting.copied >> i) & 1)
      {
         arg.text = waiting.copyOf(i);
         arg.stamp = 0;
      }
   }
   return true;
}

void ViewCalls::keepWaitingTexts()
{
   for (std::size_t w = 0; w < gWaitingCount; w++)
   {
      Waiting& waiting = gWaiting[w];
      for (U32 i = 0; i < waiting.count; i++)
      {
         const ViewCall::Arg& arg = waiting.args[i];
         if (arg.text && arg.text != arg.scratch && !((waiting.copied >> i) & 1))
            waiting.keepCopy(i);
      }
   }
}

void ViewCalls::dropWaiting()
{
   gWaitingCount = 0;
}
