// viewCalls.h -- calls of engine functions through their views form: the marks a call's first run makes, and the frame its arguments fill.
//
// A call of a global engine function with a views form (viewArguments.h)
// whose arguments are each a local, an int or float result, a whole
// constant, a text constant or a text read or joined onto the text stack (a
// field's, a global's, `%a @ ":" @ %b`), with nothing between its frame's
// opcode and the call but the arguments' own reads, arithmetic and joins (no
// store, no jump, no line position, and no call but function calls inside a
// last int or float argument past the first), is marked on its first run
// (mark, from markNumberCall): the frame's opcode and the arguments' become
// the View... opcodes of fusedOps.h, and an argument read onto the text
// stack keeps its plain ArgumentPush, marked.  When the call's site holds a
// function with a views form, the frame's opcode pushes no text frame; each
// argument goes into the one Frame as it lies, and the last one makes the
// call.  Nothing runs between the frame's opcode and the call that could
// start another script run but the call inside the last argument: the frame
// waits for it saved (waitCall, which copies the texts that call may change:
// a global's, a field's, one read onto the text stack) and is taken up again
// (resume) by the opcode ending that argument, so one Frame serves every
// run.  A text read onto the text stack stays there, pushed past as its
// ArgumentPush would push it but with no frame below it, until the call's
// result is delivered (nothing after it in the arguments can change it).
// When the site holds anything else the opcodes push their texts as the
// opcodes they were made from do, and the call runs as any call.
#pragma once

#include "console/language/codeBlock.h"
#include "console/language/consoleDictionary.h"
#include "console/language/consoleNamespace.h"
#include "console/language/numberText.h"
#include "console/language/stringStack.h"
#include "console/objects/simObject.h"
#include "console/scriptRuntime.h"
#include "console/viewArguments.h"

#include <string>

namespace ViewCalls
{
   /// The side table's marks (SCRIPT_OP_SIDE_TABLE): at the frame's opcode
   /// FrameMark + (argument count << 3) + (how far on the call is <<
   /// DistanceShift); at each argument's ArgumentMark, at the last one's
   /// LastArgumentMark (its run ends where the call begins).
   constexpr U32 FrameMark = 6;
   constexpr U32 ArgumentMark = 1;
   constexpr U32 LastArgumentMark = 2;
   /// A frame waiting for a call inside its last argument
   /// (ViewWaitingFramePush): at the argument before, WaitMark (so it makes
   /// the frame's call, which saves the frame); the last one's mark has
   /// ResumeBit, and how far back the frame's opcode is in place of how far
   /// on the call is.  Such a frame's mark has bit i of (mark >>
   /// GlobalsShift) set for a global at args[i], whose text the frame
   /// copies while it waits (the call may set the global).
   constexpr U32 WaitMark = 4;
   constexpr U32 ResumeBit = 8;
   constexpr U32 GlobalsShift = 8;
   constexpr U32 DistanceShift = 12;
   inline U32 argumentCount(U32 frameMark) { return (frameMark >> 3) & 31; }
   inline U32 callDistance(U32 frameMark) { return frameMark >> DistanceShift; }
   inline U32 waitingGlobals(U32 frameMark) { return (frameMark >> GlobalsShift) & ((1u << ViewCall::MaxArgs) - 1); }

   /// Whether entry is a function whose views form a call of count
   /// arguments takes (a count its text form would take too).
   inline bool takes(const Namespace::Entry* entry, U32 count)
   {
      return entry && entry->mViewsForm && (entry->mViewsForm->counts >> count) & 1;
   }

   /// The function the call whose frame is pushed at `at` (frameMark its
   /// mark) makes through its views form as the call's site stands; null
   /// when the site holds anything else.
   inline Namespace::Entry* siteEntry(const CodeWord* code, U32 at, U32 frameMark)
   {
      const U32 callAt = at + callDistance(frameMark);
      if (U32(code[callAt]) != OP_Call)
         return nullptr;
      const CodeBlock::CallSite* site = reinterpret_cast<const CodeBlock::CallSite*>(code[callAt + 2]);
      Namespace::Entry* entry = static_cast<Namespace::Entry*>(site->entry);
      return site->generation == Namespace::getGeneration() && takes(entry, argumentCount(frameMark)) ? entry : nullptr;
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
      /// A frame that waits calls waitCall (the form in form) at the
      /// argument before its last.
      ViewCall::Callback call = nullptr;
      ViewCall::Callback form = nullptr;
      U32 count = 0;
      /// The text stack's depth below the first argument left on it
      /// (addCurrentText), NoTexts when none is; fromStack: bit i for
      /// args[i] left there.
      static constexpr std::size_t NoTexts = ~std::size_t(0);
      std::size_t textDepth = NoTexts;
      U32 fromStack = 0;
      /// A frame that waits: its run and its frame's opcode, and whether
      /// the last call made was its wait (waitCall).
      const void* waitRun = nullptr;
      U32 waitAt = 0;
      bool waited = false;
      /// A frame that waits: bit i for a global's text at args[i] (stamped
      /// as a local's), which it keeps a copy of while the call inside its
      /// last argument runs, as it does of every text without a stamp (a
      /// field's as it lies, kept[i]: a copy of one read onto the text
      /// stack, a constant).
      U32 globals = 0;
      ViewCall::Arg args[ViewCall::MaxArgs];
      char scratch[ViewCall::MaxArgs][ViewCall::ScratchSize];
      std::string kept[ViewCall::MaxArgs];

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
      /// else pushed past as an argument is, with no frame below it (in a
      /// frame that waits, copied to kept, since the waiting drops it).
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
      /// far would have pushed is pushed, and no views call is under way
      /// (after a waitCall, nothing is pushed: the frame waits).
      void toText();
   };

   /// The one frame under way.
   extern Frame gFrame;

   /// ViewWaitingFramePush (frame's opcode at `at`, frameMark its mark;
   /// run null for a run without slots or calls): when the site holds a
   /// views form, the frame is under way, to call waitCall at the argument
   /// before its last; otherwise the text frame is pushed.
   void openWaiting(const CodeWord* code, U32 at, U32 frameMark, const void* run);
   /// The call of a waiting frame before its last argument: the frame is
   /// saved for that argument's opcode to take up again (resume), its
   /// changeable texts copied, and the result leaves it to the text form,
   /// whose toText then pushes nothing.
   void waitCall(const ViewCall::Arg* args, U32 count, ViewCall::Result& result);
   /// At the last argument of a waiting frame (at, with its mark), with no
   /// views call under way: whether the frame this run saved for it is
   /// under way again.
   bool resume(const void* run, U32 at, U32 argumentMark);
   /// Code that may set the locals of a waiting frame's run (evaluated
   /// text, a local set by name) is about to run: the waiting frames keep
   /// copies of their texts.
   void keepWaitingTexts();
   /// The outermost run has returned: no frame waits (a stopped run leaves
   /// its own).
   void dropWaiting();

   inline bool Frame::addLocal(Dictionary::Entry* e)
   {
      if (!e)
      {
         addText("", 0, 0);
         return true;
      }
      // (A text first: the common kind, tested before the others.)
      if (__builtin_expect(e->type == Dictionary::Entry::TypeInternalString, 1))
      {
         // The text carries its stamp, as a loan of a long one would: the
         // kept index of a short list then knows it without comparing
         // its bytes (textUnits.cpp).  (A short text is never lent: its
         // stamp only names it.)
         if (!e->textStamp)
            e->textStamp = Script::runtime()->strings.loans().newStamp();
         addText(e->sval, e->textLength, e->textStamp);
         return true;
      }
      switch (e->type)
      {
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
