// viewCalls.h -- calls of engine functions through their views form: the marks a call's first run makes, and the frame its arguments fill.
//
// A call of a global engine function with a views form (viewArguments.h)
// whose arguments are each a local, an int or float result, a whole
// constant, a text constant or a text read onto the text stack (a field's, a
// global's), with nothing between its frame's opcode and the call but the
// arguments' own reads and arithmetic (no store, no call, no jump, no line
// position), is marked on its first run (mark, from markNumberCall): the
// frame's opcode and the arguments' become the View... opcodes of
// fusedOps.h, and an argument read onto the text stack keeps its plain
// ArgumentPush, marked.  When the call's site holds a function with a views form, the
// frame's opcode pushes no text frame; each argument goes into the one
// Frame as it lies, and the last one makes the call.  Nothing runs between
// the frame's opcode and the call that could start another script run, so
// one Frame serves every run.  A text read onto the text stack stays there,
// pushed past as its ArgumentPush would push it but with no frame below
// it, until the call's result is delivered (nothing after it in the
// arguments can change it).  When the site holds anything else the
// opcodes push their texts as the opcodes they were made from do, and the
// call runs as any call.
#pragma once

#include "console/language/codeBlock.h"
#include "console/language/consoleDictionary.h"
#include "console/language/consoleNamespace.h"
#include "console/language/numberText.h"
#include "console/language/stringStack.h"
#include "console/objects/simObject.h"
#include "console/scriptRuntime.h"
#include "console/viewArguments.h"

namespace ViewCalls
{
   /// The side table's marks (SCRIPT_OP_SIDE_TABLE): at the frame's opcode
   /// FrameMark + (argument count << 3) + (how far on the call is << 8);
   /// at each argument's ArgumentMark, at the last one's LastArgumentMark
   /// (its run ends where the call begins).
   constexpr U32 FrameMark = 6;
   constexpr U32 ArgumentMark = 1;
   constexpr U32 LastArgumentMark = 2;
   inline U32 argumentCount(U32 frameMark) { return (frameMark >> 3) & 31; }
   inline U32 callDistance(U32 frameMark) { return frameMark >> 8; }

   /// Whether entry is a function whose views form a call of count
   /// arguments takes (a count its text form would take too).
   inline bool takes(const Namespace::Entry* entry, U32 count)
   {
      return entry && entry->mViewsForm && (entry->mViewsForm->counts >> count) & 1;
   }

   /// Looks at the call whose frame is pushed at `at` (code of a prepared
   /// run) and, when it is such a call of a function that has a views form
   /// now, marks it and rewrites its opcodes; returns the frame's mark, 0
   /// (nothing changed) otherwise.
   U32 mark(const CodeBlock& block, CodeWord* code, U32* slotWords, U32 wordCount, U32 at);

   /// The arguments of the views call under way.
   struct Frame
   {
      /// The function called; null when no views call is under way.
      Namespace::Entry* entry = nullptr;
      /// What the call runs: the function's views form, or, once an
      /// argument is left on the text stack, callGivingBackTexts, which
      /// runs the form (form) and then giveBackTexts.
      ViewCall::Callback call = nullptr;
      ViewCall::Callback form = nullptr;
      U32 count = 0;
      /// The text stack's depth below the first argument left on it
      /// (addCurrentText), NoTexts when none is; fromStack: bit i for
      /// args[i] left there.
      static constexpr std::size_t NoTexts = ~std::size_t(0);
      std::size_t textDepth = NoTexts;
      U32 fromStack = 0;
      ViewCall::Arg args[ViewCall::MaxArgs];
      char scratch[ViewCall::MaxArgs][ViewCall::ScratchSize];

      Frame()
      {
         for (U32 i = 0; i < ViewCall::MaxArgs; i++)
            args[i].scratch = scratch[i];
      }
      ViewCall::Arg& next() { return args[count++]; }
      void addNumber(S32 number)
      {
         ViewCall::Arg& arg = next();
         arg.text = nullptr;
         arg.number = number;
      }
      void addText(const char* text, U32 length, U64 stamp)
      {
         ViewCall::Arg& arg = next();
         arg.text = text;
         arg.length = length;
         arg.stamp = stamp;
      }
      /// A float as the text frame would get it: a whole number's digits
      /// unwritten, else its "%g".
      void addFloat(F64 value)
      {
         S32 whole;
         if (scriptPrintsAsWhole(value, whole))
         {
            addNumber(whole);
            return;
         }
         ViewCall::Arg& arg = next();
         arg.length = U32(scriptFormatFloat(arg.scratch, ViewCall::ScratchSize, value));
         arg.text = arg.scratch;
         arg.stamp = 0;
      }
      /// A local's value as its text would go (e null: an empty local);
      /// false, with nothing added, for a kind kept otherwise.
      bool addLocal(Dictionary::Entry* e);
      /// The text stack's current text, a number's without its digits, or
      /// else pushed past as an argument is, with no frame below it.
      void addCurrentText();
      /// A dynamic field's value as it lies (nothing before the call can
      /// change it), as reading it onto the text stack would give it.
      void addField(DynamicFieldTable::Entry* field);
      /// The call of a frame with texts left on the text stack.
      static void callGivingBackTexts(const ViewCall::Arg* args, U32 count, ViewCall::Result& result);
      /// After the call: the texts addCurrentText left go; a text or
      /// number result becomes the current text where the first of them
      /// began (result.text then shows it there).  A result left to the
      /// text form keeps them for toText.
      void giveBackTexts(ViewCall::Result& result);
      /// The call turns into a text frame call: the frame its arguments so
      /// far would have pushed is pushed, and no views call is under way.
      void toText();
   };

   /// The one frame.
   extern Frame gFrame;

   inline bool Frame::addLocal(Dictionary::Entry* e)
   {
      if (!e)
      {
         addText("", 0, 0);
         return true;
      }
      switch (e->type)
      {
         case Dictionary::Entry::TypeInternalString:
         {
            // A long text carries its stamp, as a loan of it would.
            U64 stamp = 0;
            if (e->textLength >= TextLoans::MinLength)
            {
               if (!e->textStamp)
                  e->textStamp = Script::runtime()->strings.loans().newStamp();
               stamp = e->textStamp;
            }
            addText(e->sval, e->textLength, stamp);
            return true;
         }
         case Dictionary::Entry::TypeInternalInt:
            addNumber(S32(e->ival));
            return true;
         case Dictionary::Entry::TypeInternalFloat:
            addFloat(F64(e->fval));
            return true;
         case Dictionary::Entry::TypeInternalFloatText:
            addFloat(e->textSource);
            return true;
         default:
            return false;
      }
   }
}
