// compiledEval.cpp -- the interpreter: runs the code words of a code block on the text, int and float stacks.
#include "console/language/codeBlock.h"
#include "console/objects/indexedFieldKey.h"
#include "console/scriptRuntime.h"

#include "console/language/compiler.h"
#include "console/language/computedCalls.h"
#include "console/console.h"
#include "console/language/consoleDictionary.h"
#include "console/language/consoleNamespace.h"
#include "console/language/fieldIndexText.h"
#include "console/language/fusedOps.h"
#include "console/language/globalArrayCache.h"
#include "console/language/scriptEval.h"
#include "console/language/stringStack.h"
#include "console/language/viewCalls.h"
#include "console/remote/telnetDebugger.h"
#include "core/shortTextKeys.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "platform/scriptStop.h"

#include <cmath>
#include <limits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace
{
   using Interp::InlineFrame;
   using Interp::ObjectCreation;
   using Interp::RunRegisters;
   using Interp::RunState;

   InterpreterState& interpreter() { return Script::runtime()->interpreter; }


   // The current text becomes the variable's value (null: ""); numbers print
   // as their console types would, "%d" and "%g".
   inline void setTextFromVariable(Dictionary::Entry* e)
   {
      if (!e)
         Script::runtime()->strings.setText("");
      else if (e->type == Dictionary::Entry::TypeInternalInt)
         Script::runtime()->strings.setIntText(e->ival);
      else if (e->type == Dictionary::Entry::TypeInternalFloat)
         Script::runtime()->strings.setFloatText(e->fval);
      else if (e->type == Dictionary::Entry::TypeInternalFloatText)
         Script::runtime()->strings.setFloatText(e->textSource);
      else if (e->type == Dictionary::Entry::TypeInternalString)
      {
         // A text that is the "%d" of a number goes as that number: a store
         // then takes its numbers without reading the text again.
         S32 whole;
         if (scriptReadsAsWhole(e->sval, whole))
            Script::runtime()->strings.setIntText(whole);
         else
            Script::runtime()->strings.setText(e->sval, e->textLength);
      }
      else
         Script::runtime()->strings.setText(e->getStringValue());
   }

   // A local's long text goes to a call as it lies, on loan (textLoans.h);
   // false when it is to be copied.
   inline bool lendLocalText(Dictionary::Entry* e)
   {
      if (!e || e->type != Dictionary::Entry::TypeInternalString || e->textLength < TextLoans::MinLength)
         return false;
      if (!e->textStamp)
         e->textStamp = Script::runtime()->strings.loans().newStamp();
      return Script::runtime()->strings.pushLentArgument(e->sval, e->textLength, e->textStamp);
   }

   // Out of line at the steps that use them: where this file's inlining
   // stopped when it had a budget for the whole file (see CMakeLists.txt),
   // kept so by name so that code added elsewhere in it does not move them.
   __attribute__((noinline)) void setTextFromVariableApart(Dictionary::Entry* e) { setTextFromVariable(e); }
   __attribute__((noinline)) void pushFrameApart(StringStack& strings) { strings.pushFrame(); }

   // A variable's value as a call's argument, as setTextFromVariable and
   // StringStack::pushCurrentArgument would push it: a number that prints
   // as a whole number goes with its digits unwritten, a long text on loan.
   template <bool TextApart = false>
   __attribute__((always_inline)) inline void pushVariableArgument(Dictionary::Entry* e)
   {
      // (One push for both kinds of number, each below a million: one
      // place to inline it, for numbers of at most six digits.  A larger
      // int goes through its text, which pushes the same number.)
      S32 whole = 0;
      const bool number =
         e && ((e->type == Dictionary::Entry::TypeInternalFloat && scriptPrintsAsWhole(F64(e->fval), whole)) ||
               (e->type == Dictionary::Entry::TypeInternalInt && e->ival > -1000000 && e->ival < 1000000 &&
                (whole = e->ival, true)));
      if (number)
         Script::runtime()->strings.pushNumberArgument(whole);
      else if (!lendLocalText(e))
      {
         if constexpr (TextApart)
            setTextFromVariableApart(e);
         else
            setTextFromVariable(e);
         Script::runtime()->strings.pushCurrentArgument();
      }
   }

   // The current text becomes the variable's value, with the numbers it
   // reads as when they are known without reading it (a number's text; a
   // fraction's text, and a whole number's below a million, whose "%d" is
   // its "%g", are not even written).
   inline void storeCurrentText(Dictionary::Entry* e)
   {
      F64 source;
      if (Script::runtime()->strings.currentFloatSource(source))
      {
         e->setFloatText(source);
         return;
      }
      S64 number = Script::runtime()->strings.getNumber();   // NoNumber is out of the range
      if (number > -1000000 && number < 1000000)
      {
         // (setFloatText of a whole number below a million, its test known.)
         if (__builtin_expect(e->type < 0, 1))
            e->keepFloatText(F64(number), S32(number), F32(number));
         else
            e->setFloatText(F64(number));
      }
      else
         e->setStringValue(Script::runtime()->strings.getStringValue(), number);
   }

   // The entry in slot number `slot` (counted from 1) of a frame's slots.
   // (Widened before the 1 is taken off, the slot's address is one
   // addressing mode, with no subtraction of its own.)
   __attribute__((always_inline)) inline Dictionary::Entry* slotEntry(Dictionary::Entry* const* slots, U32 slot)
   {
      return slots[std::size_t(slot) - 1];
   }

   // A variable's float, as LoadVariableFloat reads it: the number kinds
   // hold theirs ready.
   __attribute__((always_inline)) inline F64 localFloat(Dictionary::Entry* e)
   {
      static_assert(Dictionary::Entry::TypeInternalInt < Dictionary::Entry::TypeInternalFloat &&
                       Dictionary::Entry::TypeInternalFloatText < Dictionary::Entry::TypeInternalFloat &&
                       Dictionary::Entry::TypeInternalString > Dictionary::Entry::TypeInternalFloat,
                    "the number kinds come below the text kind");
      return e->type <= Dictionary::Entry::TypeInternalFloat ? F64(e->fval) : F64(e->getFloatValue());
   }

   // copyVariableValue of a text, a bound variable, a missing one or an
   // int of a million or more: a text that is no count's "%d" is copied
   // once, the rest goes the plain way.  (Out of the interpreter's loop:
   // its locals would weigh on every run's stack.)
   __attribute__((noinline)) void copyVariableValueOtherwise(Dictionary::Entry* to, Dictionary::Entry* from)
   {
      S32 whole;
      if (to && from && to != from && to->type < 0 && from->type == Dictionary::Entry::TypeInternalString &&
          !scriptReadsAsWhole(from->sval, whole) && Script::runtime()->strings.roomFor(from->textLength))
      {
         // (A text past the stack's limit stops the scripts the plain way.)
         to->setText(from->sval, from->textLength);
         return;
      }
      setTextFromVariable(from);
      if (to)
         storeCurrentText(to);
   }

   // `to = from;` as setTextFromVariable(from) then storeCurrentText(to)
   // leave to, where the code after never reads the text between: a number
   // goes over as the number whose text it is (kind FloatText: its text
   // written when first read, its numbers those of that text, and still a
   // text, which export writes quoted).
   __attribute__((always_inline)) inline void copyVariableValue(Dictionary::Entry* to, Dictionary::Entry* from)
   {
      using Entry = Dictionary::Entry;
      if (__builtin_expect(to != nullptr && from != nullptr && to->type < 0, 1))
      {
         F64 value;
         S32 whole;
         if (from->type == Entry::TypeInternalFloat)
         {
            // (A float whole below a million is that whole number exactly.)
            if (__builtin_expect(scriptPrintsAsWhole(from->fval, whole), 1))
               to->keepFloatText(F64(whole), whole, from->fval);
            else
               to->setFloatTextOtherwise(F64(from->fval));
            return;
         }
         if (from->type == Entry::TypeInternalFloatText)
            value = from->textSource;
         else if (from->type == Entry::TypeInternalInt && from->ival > -1000000 && from->ival < 1000000)
         {
            // "%d" of a number below a million: storeCurrentText keeps it as that number.
            to->keepFloatText(F64(from->ival), from->ival, F32(from->ival));
            return;
         }
         else
         {
            copyVariableValueOtherwise(to, from);
            return;
         }
         if (scriptPrintsAsWhole(value, whole))
            to->keepFloatText(F64(whole), whole, F32(whole));
         else
            to->setFloatTextOtherwise(value);
         return;
      }
      copyVariableValueOtherwise(to, from);
   }

   // copyVariableValue out of the interpreter's loop, for the rare cases
   // of a step that keeps the common one in line.
   __attribute__((noinline)) void copyVariableValueApart(Dictionary::Entry* to, Dictionary::Entry* from)
   {
      copyVariableValue(to, from);
   }

   // copyVariableValue between two locals that are there: a local is never
   // bound (only globals are), so to's kind needs no test, and a float
   // whole below a million (a loop's count) goes over in line.
   __attribute__((always_inline)) inline void copyLocalValue(Dictionary::Entry* to, Dictionary::Entry* from)
   {
      using Entry = Dictionary::Entry;
      S32 whole;
      if (__builtin_expect(from->type == Entry::TypeInternalFloat && scriptPrintsAsWhole(from->fval, whole), 1))
         to->keepFloatText(F64(whole), whole, from->fval);
      else
         copyVariableValueApart(to, from);
   }

   // The end of `v = v @ ...;` whose begin left v's text out: the current
   // text, what the statement adds, goes onto the end of v's own.  With
   // leaveWhole the current text becomes v's whole text, as the plain store
   // leaves it, for code after that reads it.  A number, a bound variable
   // or a text the plain run could not have built within the stack's limit
   // goes the plain run's way, from v's text on.
   inline void appendCurrentText(Dictionary::Entry* e, bool leaveWhole)
   {
      StringStack& strings = Script::runtime()->strings;
      if (e->type == Dictionary::Entry::TypeInternalString && strings.roomBefore(e->textLength))
      {
         e->appendText(strings.getStringValue(), strings.getLength());
         if (leaveWhole)
            strings.setText(e->sval, e->textLength);
         return;
      }
      std::string added(strings.getStringValue(), strings.getLength());
      setTextFromVariable(e);
      strings.advance();
      strings.setText(added.c_str(), U32(added.size()));
      strings.rewind();
      storeCurrentText(e);
   }

   // A float whose text is a count: a whole number from 0 below a million
   // prints as its digits (-0 as "-0").
   inline bool countOfFloat(F64 f, S64& index)
   {
      S32 whole;
      if (!scriptPrintsAsWhole(f, whole) || whole < 0)
         return false;
      index = whole;
      return true;
   }

   // Whole numbers of at most 2^24 in size: a float holds each of them, and
   // their sums, differences and products, exactly, so arithmetic on them
   // in ints gives what the float arithmetic gives, truncated.
   // (No out-parameters here: in a sanitized build each local whose address
   // is taken in the interpreter loop keeps a slot of its own in its frame.)
   constexpr S64 kExactWhole = S64(1) << 24;
   inline bool exactWhole(S64 value) { return value >= -kExactWhole && value <= kExactWhole; }
   inline bool exactWhole(F64 value)
   {
      return value >= -F64(kExactWhole) && value <= F64(kExactWhole) && F64(S64(value)) == value;
   }
   // The left side of a counted loop's comparison, the compared local
   // (after the step): the value just stored when it is the stepped local
   // holding a number, as reading it back would give.
   inline F32 steppedCompareLeft(Dictionary::Entry* left, const Dictionary::Entry* stepped, F32 value)
   {
      return left == stepped && stepped->type < 0 ? value : left->getFloatValue();
   }
   // A variable holding such a number as an int (its float is the same).
   inline bool exactWholeInt(const Dictionary::Entry* e)
   {
      return e && e->type == Dictionary::Entry::TypeInternalInt && exactWhole(S64(e->ival));
   }

   // The value of a variable whose text is a count ("0", "17"; at most nine
   // digits, no leading zero), as it writes it: an array element's index
   // that globalArrayCache may hold.
   inline bool countIndex(const Dictionary::Entry* e, S64& index)
   {
      if (!e)
         return false;
      // A whole number stored as text (an engine function's result) first.
      if (e->type == Dictionary::Entry::TypeInternalFloatText)
         return countOfFloat(e->textSource, index);
      if (e->type == Dictionary::Entry::TypeInternalInt)
      {
         index = e->ival;
         return e->ival >= 0;
      }
      if (e->type == Dictionary::Entry::TypeInternalFloat)
         return countOfFloat(F64(e->fval), index);
      if (e->type != Dictionary::Entry::TypeInternalString)
         return false;
      // A text already read as a count (a word compared before it indexes).
      if (e->numbers == Dictionary::Entry::CountKnown)
      {
         index = e->ival;
         return true;
      }
      return scriptCountText(e->sval, index);
   }

   // (As its value, -1 for none: a caller that keeps the count across calls
   // holds it in a register, not in the out-parameter's memory.)
   inline S64 countOf(const Dictionary::Entry* e)
   {
      S64 index;
      return countIndex(e, index) ? index : -1;
   }

   // A call takes at most StringStack::MaxArgs arguments: says so when the
   // top frame holds more.
   __attribute__((cold, noinline)) void warnDroppedArguments(const char* position, StringTableEntry fnName)
   {
      U32 passed = Script::runtime()->strings.topFrameArgCount();
      if (passed > StringStack::MaxArgs)
         Con::warnf("%s: Call to %s passes %u arguments; only the first %u are taken.", position, fnName, passed,
                    StringStack::MaxArgs);
   }

   // A quit signal asked the runs in progress to stop: each returns at once;
   // the first to notice says so.
   __attribute__((cold, noinline)) bool stopForQuit()
   {
      if (!interpreter().unwinding())
         Con::warnf("Script stopped: quit signal received.");
      interpreter().setWatching(InterpreterState::WatchUnwinding, true);
      return true;
   }

   // True when scripts must stop at a jump: a backward one after a quit
   // signal, or one that spends the last of the loop budget.  A backward
   // jump also gives back the result buffers of the turn it ends.
   inline bool jumpStops(U32 target, U32 ip)
   {
      if (target >= ip)
         return false;
      // A loop's turn ends its statements: the result buffers they read
      // (bound globals, typed fields) are done with, as an engine call's
      // are when its frame pops.
      Script::runtime()->strings.clearFunctionOffset();
      if (__builtin_expect(Platform::isScriptStopRequested(), 0))
         return stopForQuit();
      if (!interpreter().loopBudget)
         return false;
      if (--interpreter().loopBudget)
         return false;
      if (!interpreter().budgetCut)
         Con::errorf("Script stopped: loop budget exhausted.");
      interpreter().setWatching(InterpreterState::WatchUnwinding, true);
      return true;
   }


   inline InlineFrame& pushInlineFrame()
   {
      if (__builtin_expect(interpreter().inlineCount == interpreter().inlineFramesMade, 0))
      {
         interpreter().inlineFrames.push_back(std::make_unique<InlineFrame>());
         interpreter().inlineFrames.back()->state.regs = &interpreter().inlineFrames.back()->registers;
         interpreter().inlineFrames.back()->frame = Script::runtime()->eval.callFrame(U32(interpreter().inlineFramesMade));
         interpreter().inlineFramesMade++;
      }
      return *interpreter().inlineFrames[interpreter().inlineCount++];
   }
   // The C++ stack an in-loop call stands for: they count against the stack
   // budget as the nested runs they replace would.
   constexpr std::uintptr_t kInlineFrameStack = 1024;

   __attribute__((noinline)) RunRegisters& newRegistersForDepth(U32 depth)
   {
      while (interpreter().runRegisters.size() <= depth)
         interpreter().runRegisters.push_back(std::make_unique<RunRegisters>());
      interpreter().registersMade = U32(interpreter().runRegisters.size());
      return *interpreter().runRegisters[depth];
   }

   // Empties registers a run used, for the next run to take.
   void clearRegisters(RunRegisters& r)
   {
      r.used = false;
      r.creations.clear();
      r.curFieldIndex.clear();
      r.prevFieldIndex.clear();
      r.pendingFunctionDoc.clear();
      r.pendingNamespaceClass.clear();
      r.pendingNamespaceDoc.clear();
   }

   inline RunRegisters& registersForDepth(U32 depth)
   {
      RunRegisters& r = depth < interpreter().registersMade ? *interpreter().runRegisters[depth] : newRegistersForDepth(depth);
      if (__builtin_expect(r.used, 0))
         clearRegisters(r);
      return r;
   }

   // C++ stack the interpreter may use below its outermost run, whatever the
   // call depth setting.  Deep script recursion stops with the depth error
   // long before, but engine callbacks between script calls use stack too.
   // AddressSanitizer's red zones widen every frame, the interpreter's loop
   // most: its build is given the room that keeps the depth limit first.
#if defined(__SANITIZE_ADDRESS__)
   constexpr std::uintptr_t kStackBudget = 7 * 1024 * 1024;
#else
   constexpr std::uintptr_t kStackBudget = 6 * 1024 * 1024;
#endif

   U32 numberTaggedString(const char* text)
   {
      static std::unordered_map<std::string, U32> ids;
      return ids.emplace(text, U32(ids.size() + 1)).first->second;
   }
   // The C++ stack in use below the outermost run, in-loop calls included.
   std::uintptr_t stackUsed()
   {
      char marker;
      std::uintptr_t here = reinterpret_cast<std::uintptr_t>(&marker);
      return (interpreter().stackBase > here ? interpreter().stackBase - here : 0) + interpreter().inlineCount * kInlineFrameStack;
   }

   bool stackExhausted() { return stackUsed() > kStackBudget; }

   // Makes the tagged constant whose PushTaggedText operand is at ip the
   // current text: its tag ("\x01" and the id) written over the constant in
   // the pool the first time, when it fits, and the opcode made a plain
   // PushText.  A tag too long for the constant's room is made again on
   // each run.
   __attribute__((noinline)) void pushTaggedText(CodeWord* words, U32 ip, const char* strings)
   {
      StringStack& STR = Script::runtime()->strings;
      char* text = const_cast<char*>(strings) + words[ip];
      if (text[0] != 1)
      {
         char tag[16];
         tag[0] = 1;
         scriptFormatInt(tag + 1, sizeof(tag) - 1, S64(Con::tagString(text)));
         dsize_t need = std::strlen(tag) + 1;
         // The pool keeps 7 bytes for every tagged text.
         if (need > 7 && need > std::strlen(text) + 1)
         {
            STR.setText(tag);
            return;
         }
         std::memcpy(text, tag, need);
      }
      rewriteOpcode(words[ip - 1], OP_PushText);
      STR.setText(text);
   }

   // A documentation comment before a declaration: "@class name" (or
   // "\class") documents the namespace the next function of that class
   // declares, any other text that function.
   __attribute__((noinline)) void keepDocText(RunRegisters& regs, const char* text)
   {
      regs.used = true;
      const char* cls = std::strstr(text, "@class");
      if (!cls)
         cls = std::strstr(text, "\\class");
      if (!cls)
      {
         regs.pendingFunctionDoc = text;
         return;
      }
      const char* word = cls + 7;
      if (word > text + std::strlen(text))
         word = text + std::strlen(text);
      const char* end = word;
      while (*end && *end != '\n' && *end != ' ' && end - word < 127)
         end++;
      regs.pendingNamespaceClass.assign(word, end - word);
      regs.pendingNamespaceDoc = end;
   }

   // ---- Declarations: functions and objects --------------------------------------------

   // Declares the function whose declaration opcode is at ip - 1 (unless the
   // run makes no calls), with the documentation pending in the registers.
   __attribute__((noinline)) void declareFunction(CodeBlock& block, U32 ip, RunRegisters& regs, bool noCalls)
   {
      const CodeWord* words = block.code;
      StringTableEntry fnName = reinterpret_cast<StringTableEntry>(words[ip]);
      StringTableEntry fnNamespace = reinterpret_cast<StringTableEntry>(words[ip + 1]);
      StringTableEntry fnPackage = reinterpret_cast<StringTableEntry>(words[ip + 2]);
      bool hasBody = words[ip + 3] != 0;
      if (!noCalls)
      {
         Namespace* ns = Namespace::find(fnNamespace, fnPackage);
         const std::string& doc = regs.pendingFunctionDoc;
         const char* usage = doc.empty() ? nullptr : doc.c_str();
         if (!fnPackage)
            Namespace::unlinkPackages();
         ns->addFunction(fnName, &block, hasBody ? ip : 0, usage);
         if (!regs.pendingNamespaceClass.empty() && fnNamespace &&
             !Platform::stricmp(regs.pendingNamespaceClass.c_str(), fnNamespace))
         {
            const std::string& doc = regs.pendingNamespaceDoc;
            ns->mUsage = Platform::strcpy(new char[doc.size() + 1], doc.c_str());
            ns->mCleanUpUsage = true;
         }
         if (!fnPackage)
            Namespace::relinkPackages();
      }
      regs.pendingFunctionDoc.clear();
      regs.pendingNamespaceClass.clear();
      regs.pendingNamespaceDoc.clear();
   }

   // Makes the object of the CreateObject opcode at `at` from the text
   // frame on top (its arguments); null when it cannot be made.
   __attribute__((noinline)) SimObject* createObjectAt(CodeBlock& block, U32 at)
   {
      const CodeWord* words = block.code;
      StringTableEntry parentName = reinterpret_cast<StringTableEntry>(words[at + 1]);
      bool isDatablock = words[at + 2] != 0;
      bool isInternalName = words[at + 3] != 0;
      bool isMessage = words[at + 4] != 0;
      const char* args[StringStack::MaxArgs + 1];
      U32 n = Script::runtime()->strings.getArgs(nullptr, args);
      return ScriptEval::createObject(block, at, n > 0 ? n - 1 : 0, args + 1, parentName, isDatablock, isInternalName,
                                      isMessage);
   }

   // The same for a CreateObject whose class and name are written in the
   // code and that takes no other argument (no text frame was pushed).
   __attribute__((noinline)) SimObject* createObjectOfConstants(CodeBlock& block, U32 at, const char* className,
                                                                const char* objectName)
   {
      const CodeWord* words = block.code;
      const char* args[2] = { className, objectName };
      return ScriptEval::createObject(block, at, 2, args, reinterpret_cast<StringTableEntry>(words[at + 1]),
                                      words[at + 2] != 0, words[at + 3] != 0, words[at + 4] != 0);
   }

   constexpr U32 NoFailTarget = ~0u;
   struct ObjectAdded
   {
      SimObjectId id;      // 0: not added
      U32 failTarget;      // where a failed add goes on (NoFailTarget: nothing was being made)
   };

   // Adds the innermost object being made (AddObject at `at`): to the root
   // group or into container.
   __attribute__((noinline)) ObjectAdded addCreatedObject(CodeBlock& block, U32 at, RunRegisters& regs, bool atRoot,
                                                          S64 container)
   {
      regs.pendingFunctionDoc.clear();
      regs.pendingNamespaceClass.clear();
      regs.pendingNamespaceDoc.clear();
      if (regs.creations.empty())
         return { 0, NoFailTarget };
      ObjectCreation& creation = regs.creations.back();
      SimObject* object = creation.object;
      creation.object = nullptr;
      SimObjectId id = ScriptEval::addObject(block, at, object, atRoot, container, creation.isMessage);
      if (id)
         return { id, 0 };
      U32 failTarget = creation.failTarget;
      regs.creations.pop_back();
      return { 0, failTarget };
   }

   // A declaration's object is made: its body's fields go to it until
   // the declaration is done.
   __attribute__((noinline)) void beginCreation(RunState& run, SimObject* created, U32 failTarget, bool isMessage)
   {
      run.newObject = created;
      run.regs->used = true;
      run.regs->creations.push_back({created, failTarget, isMessage});
   }

   // Once a declaration is done or has failed, the one around it (if any)
   // is again the object its body's fields go to: a `new` in a field's
   // value leaves the fields after it to the outer object, and a failed
   // one leaves no pointer to the object it dropped.
   inline void resumeEnclosingCreation(RunState& run)
   {
      const std::vector<ObjectCreation>& creations = run.regs->creations;
      run.newObject = creations.empty() ? nullptr : creations.back().object;
   }

   // Objects a run left half made are dropped when it ends.
   void abandonCreations(RunRegisters& registers)
   {
      for (ObjectCreation& creation : registers.creations)
         ScriptEval::abandonObject(creation.object);
      registers.creations.clear();
   }

   // The run that would nest too deep fails alone: it returns "" and its
   // caller goes on, as after any other script error.
   __attribute__((cold, noinline)) void reportRunRefused(const CodeBlock* block, StringTableEntry functionName,
                                                         bool isFunction, bool depthReached)
   {
      Dictionary* caller = Script::runtime()->eval.getCurrentFrame();
      const char* position = caller && caller->code ? caller->code->positionText(caller->ip) : "<input> (0)";
      std::string target = isFunction ? std::string("calling ") + (functionName ? functionName : "") + "()"
                                      : std::string("running ") + (block->name ? block->name : "script text");
      if (depthReached)
         Con::errorf("%s: Script call depth limit of %d reached %s.", position, interpreter().maxCallDepth, target.c_str());
      else
         Con::errorf("%s: Script stack limit reached %s.", position, target.c_str());
   }

   inline const char* identText(CodeWord w)
   {
      const char* s = reinterpret_cast<const char*>(w);
      return s ? s : "";
   }

   // ---- Components: "x", "y", "z" select a word of a blank-separated value ----

   S32 componentIndex(StringTableEntry field)
   {
      if (!field || !field[0] || field[1])
         return -1;
      char c = char(field[0] | 0x20);
      return c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : -1;
   }

   // Word `index` of value (words separated by single blanks); false when absent.
   bool componentWord(const char* value, S32 index, std::string& out)
   {
      const char* p = value;
      for (S32 i = 0; i < index; i++)
      {
         p = std::strchr(p, ' ');
         if (!p)
            return false;
         p++;
      }
      const char* end = std::strchr(p, ' ');
      out.assign(p, end ? dsize_t(end - p) : std::strlen(p));
      return true;
   }

   std::string replaceComponent(const char* value, S32 index, const char* word)
   {
      std::string result;
      const char* p = value;
      S32 i = 0;
      for (; i < index; i++)
      {
         const char* sp = std::strchr(p, ' ');
         if (!sp)
            break;
         result.append(p, sp - p + 1);
         p = sp + 1;
      }
      if (i < index)
      {
         // Fewer words than needed: add blanks.
         result.append(p);
         for (; i < index; i++)
            result += ' ';
         result += word;
         return result;
      }
      result += word;
      const char* sp = std::strchr(p, ' ');
      if (sp)
         result.append(sp);
      return result;
   }

   // The dynamic field that the access whose field name operand is at `at`
   // (in prepared code) reaches on object, through that site's cache; null
   // when the access must go the long way (a static field, no such field).
   __attribute__((always_inline)) inline DynamicFieldTable::Entry* dynamicFieldAtSite(CodeBlock& block, U32 at, SimObject* object,
                                                       StringTableEntry field)
   {
      const U32 index = block.fieldSiteIndex(at);
      CodeBlock::FieldSite& site = block.fieldSites[index - 1];
      U32 stamp = object->fieldStamp();
      if (__builtin_expect(site.object != object || site.stamp != stamp, 0))
      {
         // (The site written after the look-up: its writes would make the
         // look-up read the object's table again.)
         site.entry = object->findDynamicField(field, block.fieldSiteHints[index - 1], site.position);
         site.object = object;
         site.stamp = stamp;
      }
      return static_cast<DynamicFieldTable::Entry*>(site.entry);
   }

   // A dynamic field's value as the current text, as LoadFieldText sets
   // it: a value kept as a number stays a number's text, its digits (the
   // same the field would write) unwritten.  A text that is a whole
   // number's "%d" (a count stored as text) is kept as that number from
   // here on, as storing the number would keep it: its text reads the same.
   __attribute__((noinline)) void setTextFromFieldText(StringStack& STR, DynamicFieldTable::Entry* field);
   __attribute__((always_inline)) inline void setTextFromField(StringStack& STR, DynamicFieldTable::Entry* field)
   {
      if (__builtin_expect(field->pending == DynamicFieldTable::Entry::Whole, 1))
         STR.setIntText(S32(field->number));
      else
         setTextFromFieldText(STR, field);
   }
   void setTextFromFieldText(StringStack& STR, DynamicFieldTable::Entry* field)
   {
      if (field->pending == DynamicFieldTable::Entry::Fraction)
      {
         F64 source;
         std::memcpy(&source, field->inlineText, sizeof(source));
         STR.setFloatText(source);
      }
      else if (S32 whole; scriptReadsAsWhole(field->text, whole))
      {
         field->writeNumber(whole);
         STR.setIntText(whole);
      }
      else
         STR.setText(field->text);
   }

   // copyFieldValue of a field that is no small whole number, or into a
   // bound variable: the plain run's way.
   __attribute__((noinline)) void copyFieldValueOtherwise(Dictionary::Entry* to, DynamicFieldTable::Entry* field)
   {
      setTextFromField(Script::runtime()->strings, field);
      storeCurrentText(to);
   }

   // `to = <the field>;` as setTextFromField then storeCurrentText leave
   // to, where the code after never reads the text between: a whole
   // number goes over as copyVariableValue moves one, its digits unwritten.
   __attribute__((always_inline)) inline void copyFieldValue(Dictionary::Entry* to, DynamicFieldTable::Entry* field)
   {
      if (__builtin_expect(field->pending == DynamicFieldTable::Entry::Whole && to->type < 0, 1))
      {
         // (setIntText, then storeCurrentText of a number below a million.)
         const S32 number = S32(field->number);
         if (__builtin_expect(number > -1000000 && number < 1000000, 1))
         {
            to->keepFloatText(F64(number), number, F32(number));
            return;
         }
      }
      copyFieldValueOtherwise(to, field);
   }

   // Whether an object site takes an object just found by another text in
   // place of the one it keeps: a site whose texts take turns (units of two
   // teams) keeps the one it has, taking another on every 16th miss only,
   // or when what it keeps is no longer valid.
   inline bool objectSiteTakesAnother(CodeBlock::ObjectSite& site)
   {
      return !site.object || (++site.misses & 15) == 0 || !ScriptEval::keptObjectValid(site.object, site.generation);
   }

   // Keeps object at its site with the text that found it (length bytes,
   // fewer than the site holds) and that text's mark (StringStack::getNumber).
   inline void keepObjectAtSite(CodeBlock::ObjectSite& site, SimObject* object, U32 generation, const char* text,
                                U32 length, S64 number)
   {
      std::memcpy(site.text, text, length);
      site.length = length;
      site.number = number;
      site.object = object;
      site.generation = generation;
   }

   // The object that text (length bytes) names, as ScriptEval::findObject
   // finds it, through the object site whose opcode is at `at` (in prepared
   // code): the object that site's last text named while the same text
   // comes again and no delete, rename or new name or id has touched the
   // dictionary that found it.
   // (number: the mark of the text, StringStack::getNumber.)
   inline SimObject* objectNamedAtSite(CodeBlock& block, U32 at, const char* text, U32 length, S64 number)
   {
      const U32 index = block.objectSiteIndex(at);
      CodeBlock::ObjectSite& site = block.objectSites[index - 1];
      if (site.object && site.length == length && !std::memcmp(site.text, text, length) &&
          ScriptEval::keptObjectValid(site.object, site.generation))
         return site.object;
      bool keepable = false;
      U32 generation = 0;
      SimObject* object = ScriptEval::findObject(text, &keepable, &generation);
      // (The look-up runs no script: the site has not moved.  The text is
      // kept whole, so a text with a nul in it finds what it found here.)
      if (object && keepable && length && length < sizeof(site.text) && objectSiteTakesAnother(site))
         keepObjectAtSite(site, object, generation, text, length, number);
      return object;
   }

   // objectNamedAtSite of the current text when it is a number whose
   // digits are not written yet (an id held in a variable or an element):
   // compared with the number the site's text is the "%d" of, and a
   // positive one looked up as the id its digits would read as, it stays
   // unwritten.
   __attribute__((noinline)) SimObject* objectNamedByUnwrittenNumber(CodeBlock& block, U32 at, StringStack& STR)
   {
      CodeBlock::ObjectSite& site = block.objectSites[block.objectSiteIndex(at) - 1];
      const S64 number = STR.getNumber();
      if (site.object && site.number == number && ScriptEval::keptObjectValid(site.object, site.generation))
         return site.object;
      if (number <= 0)
      {
         const char* text = STR.getStringValue();
         return objectNamedAtSite(block, at, text, STR.getLength(), number);
      }
      bool keepable = false;
      U32 generation = 0;
      SimObject* object = ScriptEval::findObjectById(U32(number), &keepable, &generation);
      if (object && keepable && objectSiteTakesAnother(site))
      {
         char digits[16];
         const U32 length = U32(scriptFormatInt(digits, sizeof(digits), number));
         keepObjectAtSite(site, object, generation, digits, length, number);
      }
      return object;
   }

   // The object the site at `at` found last when text (nul-terminated) is
   // the text it found it by and the object is still valid; null otherwise
   // (nothing looked up).
   inline SimObject* objectKeptAtSite(CodeBlock& block, U32 at, const char* text)
   {
      const U32 index = block.slotInfo[at];
      if (!index)
         return nullptr;
      const CodeBlock::ObjectSite& site = block.objectSites[index - 1];
      if (!site.object)
         return nullptr;
      for (U32 i = 0; i < site.length; i++)
         if (text[i] != site.text[i])
            return nullptr;
      if (text[site.length] || !ScriptEval::keptObjectValid(site.object, site.generation))
         return nullptr;
      return site.object;
   }

   // `%o.a.b`'s middle: the object that field, just read at the
   // LoadFieldText at `load`, names for the SelectObjectByText after it,
   // when the read of b that follows loads a text of its own (so the name's
   // text, which the plain run leaves current, is never read) and the
   // object site there found that object by that text last; null, nothing
   // done, otherwise.
   inline SimObject* objectNamedByFieldRead(CodeBlock& block, U32 load, const DynamicFieldTable::Entry* field)
   {
      const CodeWord* code = block.code;
      if (__builtin_expect(field->pending != DynamicFieldTable::Entry::Written, 1) ||
          code[load + 1] != OP_SelectObjectByText || code[load + 2] != OP_SelectField ||
          code[load + 4] != OP_LoadFieldText)
         return nullptr;
      return objectKeptAtSite(block, load + 1, field->text);
   }

   // The first of the pair of places of a site's index keys that a text
   // (length bytes, its nul after them) may take.  (Two places a text: two
   // texts of one hash both stay.)
   inline U32 indexKeyPair(const char* text, U32 length)
   {
      using IndexKeys = CodeBlock::FieldSite::IndexKeys;
      return shortTextHash(text, length + 1) % IndexKeys::Count & ~1u;
   }

   // The key kept for a text (length bytes, fewer than a key holds, its nul
   // after them) among a site's, null when none is.
   inline CodeBlock::FieldSite::IndexKey* keptIndexKey(CodeBlock::FieldSite::IndexKeys& keys, const char* text,
                                                       U32 length)
   {
      const U32 at = indexKeyPair(text, length);
      for (U32 way = 0; way < 2; way++)
      {
         CodeBlock::FieldSite::IndexKey& kept = keys.keys[at + way];
         if (kept.length == length && shortTextsEqual(kept.text, text, length + 1))
            return &kept;
      }
      return nullptr;
   }

   // textIndexKeyAtSite of a text that is not the site's last: taken from
   // the texts met before, or joined and interned (and kept there in place
   // of an older one of its hash).
   __attribute__((noinline)) DynamicFieldKey textIndexKeyMissed(CodeBlock::FieldSite& site, StringTableEntry stem,
                                                                const char* text, U32 length)
   {
      using IndexKey = CodeBlock::FieldSite::IndexKey;
      using IndexKeys = CodeBlock::FieldSite::IndexKeys;
      if (length >= sizeof(IndexKey::text))
         return indexedFieldKey(stem, text);
      if (!site.indexKeys || site.indexKeys->stem != stem)
      {
         site.indexKeys = std::make_unique<IndexKeys>();
         site.indexKeys->stem = stem;
      }
      if (IndexKey* kept = keptIndexKey(*site.indexKeys, text, length))
      {
         site.index = kept;
         return kept->key;
      }
      IndexKeys& keys = *site.indexKeys;
      IndexKey& kept = keys.keys[indexKeyPair(text, length) + (keys.next ^= 1)];
      kept.key = indexedFieldKey(stem, text);
      std::memcpy(kept.text, text, length + 1);
      kept.length = length;
      kept.entry = nullptr;
      kept.object = nullptr;
      site.index = &kept;
      return kept.key;
   }

   // The key of the dynamic field stem[text] (text of length bytes, not
   // empty, its nul after them), as a field access with that index text
   // finds it: kept at the site `at` names while the same text comes again
   // (an interned name never changes), so the joined name is not written
   // and interned on every access.
   inline DynamicFieldKey textIndexKeyAtSite(CodeBlock& block, U32 at, StringTableEntry stem, const char* text,
                                             U32 length)
   {
      CodeBlock::FieldSite& site = block.fieldSites[block.fieldSiteIndex(at) - 1];
      const CodeBlock::FieldSite::IndexKey* last = site.index;
      if (last && last->length == length && shortTextsEqual(last->text, text, length + 1) && site.indexKeys->stem == stem)
         return last->key;
      return textIndexKeyMissed(site, stem, text, length);
   }

   // The dynamic field the last fused read of a field found: a compound
   // assignment (`%obj.f += v`) stores into the field it has just read, and
   // its StoreField{Float,Int} takes it from here while the object, the
   // name and the table's stamp are still the same.
   struct LastFieldRead
   {
      SimObject* object = nullptr;
      StringTableEntry field = nullptr;
      U32 stamp = 0;
      DynamicFieldTable::Entry* entry = nullptr;
      /// The index register's text at the read (indexLength bytes and a
      /// nul; indexed: an indexed field).
      bool indexed = false;
      /// Found by SelectFieldIndex for the LoadFieldFloat right after it
      /// (readFieldNumber), which reads it and clears this.
      bool selected = false;
      U32 indexLength = 0;
      char index[24] = {};
   };
   LastFieldRead gLastFieldRead;

   // Keeps a fused read of a plain field for the store that follows it.
   inline void keepFieldRead(SimObject* object, StringTableEntry field, DynamicFieldTable::Entry* entry)
   {
      gLastFieldRead.object = object;
      gLastFieldRead.field = field;
      gLastFieldRead.stamp = object->fieldStamp();
      gLastFieldRead.entry = entry;
      gLastFieldRead.indexed = false;
   }

   // Keeps a read of a field with the index register's text (length
   // bytes, fewer than a kept index; a longer one keeps nothing).
   inline void keepFieldReadWithIndex(SimObject* object, StringTableEntry field, DynamicFieldTable::Entry* entry,
                                      const char* index, std::size_t length)
   {
      if (length >= sizeof(gLastFieldRead.index))
      {
         gLastFieldRead.object = nullptr;
         return;
      }
      keepFieldRead(object, field, entry);
      gLastFieldRead.indexed = length != 0;
      gLastFieldRead.indexLength = U32(length);
      std::memcpy(gLastFieldRead.index, index, length + 1);
   }

   // Stores value into field as a fraction whose text rounds it; false
   // (nothing stored) when only its text tells what it reads as.  (Out of
   // line: the store below keeps no registers for it.)
   __attribute__((noinline)) bool storeRoundedFraction(DynamicFieldTable::Entry* field, F64 value)
   {
      F64 read;
      if (!scriptFloatTextValue(value, read))
         return false;
      field->writeFraction(value, read);
      return true;
   }

   // Stores value, the current text's float (setFloatText wrote the text
   // from it), into a dynamic field as that number (its text written when
   // read), without asking the text for the float it holds; false, nothing
   // stored, when only its text tells what it reads as.
   // (A value that does not print as a whole number.)
   inline bool storeFractionIntoField(DynamicFieldTable::Entry* field, F64 value)
   {
      if (!scriptFractionReadsAsItself(value))
         return storeRoundedFraction(field, value);
      field->writeFraction(value, value);
      return true;
   }
   inline bool storeFloatTextIntoField(DynamicFieldTable::Entry* field, const StringStack& STR, F64 value)
   {
      if (STR.getNumber() == StringStack::NoNumber)
         return storeFractionIntoField(field, value);
      field->writeNumber(S32(STR.getNumber()));
      return true;
   }

   // The same for value whose text setFloatText would write, the text not
   // written at all.
   inline bool storeNumberIntoField(DynamicFieldTable::Entry* field, F64 value)
   {
      S32 whole;
      if (!scriptPrintsAsWhole(value, whole))
         return storeFractionIntoField(field, value);
      field->writeNumber(whole);
      return true;
   }

   // The number a variable of a number kind holds, as the text of it reads:
   // the float setFloatText writes for a float or a float's text (an int's
   // own "%d" is its value); false for a text or a bound variable.
   inline bool localNumber(const Dictionary::Entry* e, F64& value)
   {
      if (e->type == Dictionary::Entry::TypeInternalFloat)
         value = F64(e->fval);
      else if (e->type == Dictionary::Entry::TypeInternalFloatText)
         value = e->textSource;
      else if (e->type == Dictionary::Entry::TypeInternalInt)
         value = F64(e->ival);
      else
         return false;
      return true;
   }

   // Whether Float{Equal,...} `comparison` of t (the top) against b gives
   // 1, as FLOAT_COMPARE in CodeBlock::exec works it: the bits t < b, t > b,
   // t == b and unordered (NaN), each comparison true for some of them.
   inline bool floatComparisonHolds(U32 comparison, F64 t, F64 b)
   {
      static_assert(OP_FloatGreater == OP_FloatEqual + 1 && OP_FloatGreaterEqual == OP_FloatEqual + 2 &&
                       OP_FloatLess == OP_FloatEqual + 3 && OP_FloatLessEqual == OP_FloatEqual + 4 &&
                       OP_FloatNotEqual == OP_FloatEqual + 5,
                    "the comparisons in this order");
      enum : U8 { Less = 1, Greater = 2, Equal = 4, Unordered = 8 };
      static constexpr U8 kHolds[] = { Equal, Greater, Greater | Equal, Less, Less | Equal, Less | Greater | Unordered };
      U32 found = t < b ? Less : t > b ? Greater : t == b ? Equal : Unordered;
      return (kHolds[comparison - OP_FloatEqual] & found) != 0;
   }

   // The store of a compound assignment into the field its read has just
   // found (gLastFieldRead), when that still holds: the current text,
   // written by setFloatText from value, stored as that number (its text
   // written when read), without asking the text for the float it holds.
   // False leaves the store to go the long way.
   __attribute__((noinline)) bool storeIntoFieldJustRead(const RunState* run, const StringStack& STR, F64 value)
   {
      SimObject* object = run->curObject;
      if (!object || object != gLastFieldRead.object || run->curField != gLastFieldRead.field ||
          run->regs->curFieldIndex.empty() == gLastFieldRead.indexed || object->fieldStamp() != gLastFieldRead.stamp)
         return false;
      if (gLastFieldRead.indexed)
      {
         const FieldIndexText& index = run->regs->curFieldIndex;
         if (index.size() != gLastFieldRead.indexLength ||
             !shortTextsEqual(index.c_str(), gLastFieldRead.index, gLastFieldRead.indexLength + 1))
            return false;
      }
      return storeFloatTextIntoField(gLastFieldRead.entry, STR, value);
   }

   // LoadFieldFloat of an object's field (index: its text, "" for none), as
   // ScriptEval::getObjectFieldNumber reads it: a dynamic field is kept
   // for the store of a compound assignment (`%o.f[<index>] -= v`), as the
   // fused reads keep theirs, so the store finds it without its key.
   __attribute__((noinline)) F64 readFieldNumberByName(SimObject* object, StringTableEntry field, const char* index)
   {
      DynamicFieldTable* table = object->getFieldDictionary();
      if (!field || !table || !object->reachesDynamicFields(field))
         return ScriptEval::getObjectFieldNumber(object, field, index);
      DynamicFieldTable::Entry* entry = table->find(indexedFieldKey(field, index));
      if (!entry)
         return 0;
      keepFieldReadWithIndex(object, field, entry, index, std::strlen(index));
      return entry->readNumber();
   }
   // The same, the field SelectFieldIndex found read at once.  (Small, so
   // that reading it costs no set-up.)
   __attribute__((noinline)) F64 readFieldNumber(SimObject* object, StringTableEntry field, const char* index)
   {
      if (gLastFieldRead.selected)
      {
         gLastFieldRead.selected = false;
         if (object == gLastFieldRead.object && field == gLastFieldRead.field &&
             object->fieldStamp() == gLastFieldRead.stamp)
            return gLastFieldRead.entry->readNumber();
      }
      return readFieldNumberByName(object, field, index);
   }

   // What accessIndexedField did: how many words it took (0: none, the run
   // goes as it stands) and, after a number load (push: its opcode, else
   // 0), the number its caller pushes on the value stack, which the step
   // itself never touches.
   struct IndexedFieldAccess
   {
      U32 taken;
      U32 push;
      F64 number;
   };

   // Whether the words from load on (a LoadFieldFloat's) are a compound
   // assignment's read, operator and store (`%o.f[<index>] += v`), whose
   // code has pushed the value below the read.  (The store first: a plain
   // read, `%s + %o.c[%i]`, fails there.)
   inline bool indexedCompoundAfter(const CodeWord* code, U32 load)
   {
      if (__builtin_expect(U32(code[load + 2]) != OP_StoreFieldFloat, 1))
         return false;
      const U32 arithmetic = U32(code[load + 1]);
      return arithmetic >= OP_FloatAdd && arithmetic <= OP_FloatDivide;
   }

   // That compound's three steps on field, out of the interpreter's loop
   // (a field step that finds the field does them): as LoadFieldFloat,
   // Float{Add,...} and StoreFieldFloat work them, *top, the value below
   // the read, becomes the result, which becomes the current text and goes
   // to the field as that number.  The words taken from the load on: 3, or
   // 2 when only the result's text tells what it reads as, the store then
   // left to StoreFieldFloat's step (which goes the long way).
   __attribute__((noinline)) U32 combineIntoField(const CodeWord* code, U32 load, DynamicFieldTable::Entry* field,
                                                  F64* top)
   {
      const F64 t = field->readNumber();
      F64& b = *top;
      const U32 arithmetic = U32(code[load + 1]);
      b = arithmetic == OP_FloatAdd ? t + b : arithmetic == OP_FloatSubtract ? t - b
                                            : arithmetic == OP_FloatMultiply ? t * b : t / b;
      StringStack& STR = Script::runtime()->strings;
      STR.setFloatText(b);
      return storeFloatTextIntoField(field, STR, b) ? 3 : 2;
   }

   // The key a site indexed by text keeps for a text (length bytes, its
   // nul after them) that is not its last, made its last; null when it
   // keeps none.
   __attribute__((noinline)) CodeBlock::FieldSite::IndexKey* otherIndexKey(CodeBlock::FieldSite& site, const char* text,
                                                                           U32 length)
   {
      CodeBlock::FieldSite::IndexKey* kept = nullptr;
      if (site.indexKeys && length && length < sizeof(kept->text) && (kept = keptIndexKey(*site.indexKeys, text, length)))
         site.index = kept;
      return kept;
   }

   // indexedFieldAtSite of a text whose kept field is of another object or
   // stamp: found by the text's key, and kept.
   __attribute__((always_inline)) inline DynamicFieldTable::Entry* findByKeptIndexKey(CodeBlock& block, U32 siteIndex,
                                                                                      CodeBlock::FieldSite::IndexKey& kept,
                                                                                      SimObject* object,
                                                                                      StringTableEntry stem)
   {
      DynamicFieldTable* table = object->getFieldDictionary();
      if (!table || block.fieldSites[siteIndex - 1].indexKeys->stem != stem ||
          !object->reachesDynamicFields(stem, block.fieldSiteHints[siteIndex - 1]))
         return nullptr;
      DynamicFieldTable::Entry* entry = table->findAt(kept.key, kept.position);
      kept.entry = entry;
      kept.object = object;
      kept.stamp = table->getStamp();
      return entry;
   }
   // (Out of line, for a caller that keeps its registers for its own work.)
   __attribute__((noinline)) DynamicFieldTable::Entry* findByKeptIndexKeyApart(CodeBlock& block, U32 siteIndex,
                                                                               CodeBlock::FieldSite::IndexKey& kept,
                                                                               SimObject* object, StringTableEntry stem)
   {
      return findByKeptIndexKey(block, siteIndex, kept, object, stem);
   }

   // The dynamic field stem[text] of object (text: length bytes, its nul
   // after them) that a site indexed by text (site, its index + 1
   // siteIndex) reaches by a text it keeps, which becomes its last: the
   // field it kept for that text while object shows the stamp it had then
   // (the object's field access flags, which decide whether the name
   // reaches a dynamic field, are in the stamp), else the field the text's
   // key finds, kept.  No field when the site keeps no key for the text, or
   // stem reaches no such field: the access goes the long way.  (A site's
   // stem is the one name its code selects: a field kept for the text is of
   // that stem.  Apart: the look-up by the key out of line.)
   template <bool Apart>
   __attribute__((always_inline)) inline DynamicFieldTable::Entry* indexedFieldAtSite(CodeBlock& block, CodeBlock::FieldSite& site,
                                                                                      U32 siteIndex, SimObject* object,
                                                                                      StringTableEntry stem, const char* text,
                                                                                      U32 length)
   {
      CodeBlock::FieldSite::IndexKey* kept = site.index;
      if (__builtin_expect(!kept || kept->length != length || !shortTextsEqual(kept->text, text, length + 1), 0))
         if (!(kept = otherIndexKey(site, text, length)))
            return nullptr;
      if (__builtin_expect(kept->entry && kept->object == object && kept->stamp == object->fieldStamp(), 1))
         return static_cast<DynamicFieldTable::Entry*>(kept->entry);
      if constexpr (Apart)
         return findByKeptIndexKeyApart(block, siteIndex, *kept, object, stem);
      else
         return findByKeptIndexKey(block, siteIndex, *kept, object, stem);
   }

   // Whether the site's last text is text (length bytes, its nul after
   // them) and its key found no field on object, which still shows the
   // stamp it had then (the name reaching dynamic fields there).
   inline bool indexedFieldMissingAtSite(const CodeBlock::FieldSite& site, const SimObject* object, const char* text,
                                         U32 length)
   {
      const CodeBlock::FieldSite::IndexKey* kept = site.index;
      return kept && !kept->entry && kept->object == object && kept->stamp == object->fieldStamp() &&
             kept->length == length && shortTextsEqual(kept->text, text, length + 1);
   }

   // The load after a SelectFieldIndex at ip - 1 (a LoadFieldFloat's or a
   // LoadFieldText's) of the dynamic field entry it found: a text load done
   // here (1: the words taken after ip), a compound assignment's read,
   // operator and store too (combineIntoField, with top the value below the
   // read), and any other float load's field kept (gLastFieldRead) for that
   // load (index: the index text, length bytes).
   inline U32 loadSelectedIndexedField(CodeBlock& block, U32 ip, SimObject* object, StringTableEntry field,
                                       DynamicFieldTable::Entry* entry, F64* top, const char* index, U32 length)
   {
      if (U32(block.code[ip]) == OP_LoadFieldText)
      {
         setTextFromField(Script::runtime()->strings, entry);
         return 1;
      }
      if (indexedCompoundAfter(block.code, ip))
         return combineIntoField(block.code, ip, entry, top);
      keepFieldReadWithIndex(object, field, entry, index, length);
      gLastFieldRead.selected = true;
      return 0;
   }

   // SelectFieldIndex at ip - 1: the index register set to the current
   // text.  Before a LoadFieldFloat or LoadFieldText of a dynamic field by
   // a short index text (`%o.f[<any text>]` read, the read of `+=`), the
   // field is found through the site at the SelectFieldIndex's word, which
   // keeps the keys of the texts met there, each with the field it found
   // last (indexedFieldAtSite): a text load is done here (1: the words
   // taken after ip), a compound assignment's read, operator and store too
   // (combineIntoField, with top the value below the read), and any other
   // float load's field kept (gLastFieldRead) for that load.  (text: the
   // index text, length bytes and a nul, the current text's or a constant's
   // of the code.)
   __attribute__((always_inline)) inline U32 selectFieldIndexBy(CodeBlock& block, RunState* run, U32 ip, F64* top,
                                                                const char* text, U32 length)
   {
      RunRegisters& regs = *run->regs;
      regs.used = true;
      SimObject* object = run->curObject;
      StringTableEntry field = run->curField;
      const U32 load = U32(block.code[ip]);
      if ((load != OP_LoadFieldFloat && load != OP_LoadFieldText) || !object || block.slotInfo.size() != block.codeSize)
      {
         regs.curFieldIndex.assign(text, length);
         return 0;
      }
      const U32 at = ip - 1;
      const U32 index = block.fieldSiteIndex(at);
      CodeBlock::FieldSite& site = block.fieldSites[index - 1];
      if (DynamicFieldTable::Entry* entry = indexedFieldAtSite<false>(block, site, index, object, field, text, length))
      {
         // (A text the site knows is copied from the site's whole buffer.)
         regs.curFieldIndex.assignShort(site.index->text, length);
         return loadSelectedIndexedField(block, ip, object, field, entry, top, text, length);
      }
      regs.curFieldIndex.assign(text, length);
      DynamicFieldTable* table = object->getFieldDictionary();
      // (A missing field is left to the load, which finds none.)
      if (indexedFieldMissingAtSite(site, object, text, length) || !length ||
          length >= sizeof(CodeBlock::FieldSite::IndexKey::text) || !field || !table)
         return 0;
      if (!object->reachesDynamicFields(field, block.fieldSiteHints[index - 1]))
         return 0;
      const DynamicFieldKey key = textIndexKeyAtSite(block, at, field, text, length);
      // (The text is the site's last now.)
      CodeBlock::FieldSite::IndexKey& kept = *site.index;
      DynamicFieldTable::Entry* entry = table->findAt(key, kept.position);
      kept.entry = entry;
      kept.object = object;
      kept.stamp = table->getStamp();
      // (A missing field is left to the load, which finds none.)
      if (!entry)
         return 0;
      return loadSelectedIndexedField(block, ip, object, field, entry, top, text, length);
   }
   __attribute__((noinline)) U32 selectFieldIndex(CodeBlock& block, RunState* run, U32 ip, F64* top)
   {
      StringStack& STR = Script::runtime()->strings;
      return selectFieldIndexBy(block, run, ip, top, STR.getStringValue(), STR.getLength());
   }

   // A constant index's PushText at ip, when SelectFieldIndex follows it
   // (`%o.f["wood"]`, the object and the field selected): both done, the
   // text selecting the field straight from the code's texts, written as
   // the current text only when the load after it leaves it there (a
   // compound assignment's result and a text load set their own).  The
   // words taken from ip on: the push's at least.
   __attribute__((noinline)) U32 selectFieldByConstantIndex(CodeBlock& block, RunState* run, U32 ip, F64* top)
   {
      StringStack& STR = Script::runtime()->strings;
      const char* text = run->curStrings + block.code[ip + 1];
      if (U32(block.code[ip + 2]) != OP_SelectFieldIndex)
      {
         STR.setText(text);
         return 2;
      }
      const U32 length = U32(std::strlen(text));
      const U32 taken = selectFieldIndexBy(block, run, ip + 3, top, text, length);
      if (!taken)
         STR.setText(text, length);
      return 3 + taken;
   }

   // The dynamic field a store of a text into a field by name without an
   // index reached last on an object, by the object and the name: a field
   // written again and again (`%this.list = setWord(...)`, a log) takes its
   // next text without the object's look-up of the name, while the
   // object's field stamp stays (no field added or removed, the access
   // flags unchanged: the entry is still the name's).
   struct KeptFieldStore
   {
      const SimObject* object = nullptr;
      StringTableEntry field = nullptr;
      U32 stamp = 0;
      DynamicFieldTable::Entry* entry = nullptr;

      bool holds(const SimObject* o, StringTableEntry f) const
      {
         return object == o && field == f && stamp == o->fieldStamp();
      }
   };
   // In pairs of places, a key taking either place of the pair its hash picks.
   KeptFieldStore gKeptFieldStores[128];

   // Stores a text into the field of an object as setObjectField does.
   // (Out of line: the number stores beside it stay short.)
   __attribute__((noinline)) void storeFieldText(SimObject* object, StringTableEntry field, const char* value)
   {
      // (Objects lie a few hundred bytes apart: the key's bits are mixed.)
      U64 key = U64(reinterpret_cast<std::uintptr_t>(object)) ^ (U64(reinterpret_cast<std::uintptr_t>(field)) << 7);
      key ^= key >> 33;
      key *= 0xFF51AFD7ED558CCDull;
      KeptFieldStore* const pair = &gKeptFieldStores[(key ^ (key >> 33)) % 64 * 2];
      // (An empty text removes the field: the general way.)
      if (*value)
         for (U32 way = 0; way < 2; way++)
            if (pair[way].holds(object, field))
            {
               pair[way].entry->writeText(value);
               return;
            }
      ScriptEval::setObjectField(object, field, "", value);
      DynamicFieldTable* table = object->getFieldDictionary();
      if (*value && table && object->reachesDynamicFields(field))
         if (DynamicFieldTable::Entry* entry = table->find(field))
         {
            // The newest first: the other of the pair goes.
            pair[1] = pair[0];
            pair[0] = { object, field, table->getStamp(), entry };
         }
   }

   // Stores the current text into an object's field.
   inline void storeObjectField(SimObject* object, StringTableEntry field, const FieldIndexText& index)
   {
      StringStack& STR = Script::runtime()->strings;
      // A text written from a number hands the number along; a fraction
      // hands its float and the number reading its text gives (the field
      // writes the text when it is read, and its next read as a number
      // parses nothing).
      F64 source, read;
      if (STR.getNumber() != StringStack::NoNumber)
         ScriptEval::setObjectFieldNumber(object, field, index.c_str(), S32(STR.getNumber()));
      else if (STR.currentFloatSource(source) && scriptFloatTextValue(source, read))
         ScriptEval::setObjectFieldFraction(object, field, index.c_str(), source, read);
      else if (index.empty())
         storeFieldText(object, field, STR.getStringValue());
      else
         ScriptEval::setObjectField(object, field, index.c_str(), STR.getStringValue());
   }

   // Stores a text of the code into an object's field, as storeObjectField
   // does with that text current.
   __attribute__((noinline)) void storeConstField(SimObject* object, StringTableEntry field,
                                                  const FieldIndexText& index, const char* value)
   {
      ScriptEval::setObjectField(object, field, index.c_str(), value);
   }

   // Stores the current text into the current field, or into a component
   // ("x", "y", "z") of the previous object's field or the current variable.
   // Returns the previous object as the store leaves it.  (A function of its
   // own taking the registers by value: a closure over them would keep them
   // out of machine registers for the whole run.)
   __attribute__((noinline)) SimObject* storeField(SimObject* curObject, StringTableEntry curField,
                                                   const FieldIndexText& curFieldIndex, SimObject* prevObject,
                                                   StringTableEntry prevField, const FieldIndexText& prevFieldIndex)
   {
      StringStack& STR = Script::runtime()->strings;
      if (curObject)
      {
         storeObjectField(curObject, curField, curFieldIndex);
         return prevObject;
      }
      S32 index = componentIndex(curField);
      if (index < 0)
         return prevObject;
      std::string old;
      if (prevObject && prevField)
         old = ScriptEval::getObjectField(prevObject, prevField, prevFieldIndex.c_str());
      else if (Script::runtime()->eval.currentVariable)
         old = Script::runtime()->eval.currentVariable->getStringValue();
      else
         return prevObject;
      const char* word = STR.getStringValue();
      if (old.size() + std::strlen(word) > 1023)
         return prevObject;
      std::string updated = replaceComponent(old.c_str(), index, word);
      if (prevObject && prevField)
         ScriptEval::setObjectField(prevObject, prevField, prevFieldIndex.c_str(), updated.c_str());
      else
         Script::runtime()->eval.currentVariable->setStringValue(updated.c_str());
      return nullptr;
   }

   // The global each name found last, by the name's address: a global read
   // in a loop (`$targetX`) finds its entry without the table's walk.  An
   // entry found stays the name's until a global is removed
   // (Dictionary::globalRemovals()).
   struct KeptGlobal
   {
      StringTableEntry name = nullptr;
      Dictionary::Entry* entry = nullptr;
      U32 removals = 0;
   };
   KeptGlobal gKeptGlobals[64];

   inline KeptGlobal& keptGlobal(StringTableEntry name)
   {
      return gKeptGlobals[(reinterpret_cast<std::uintptr_t>(name) >> 3) % 64];
   }

   // Selects a variable by name: "$" names in the global dictionary, others
   // in the current frame (none at top level without a frame).
   inline Dictionary::Entry* selectByName(StringTableEntry var, bool write)
   {
      Dictionary* dict = var[0] == '$' ? &Script::runtime()->eval.globalVars : Script::runtime()->eval.getCurrentFrame();
      Dictionary::Entry* entry = nullptr;
      if (write)
      {
         entry = dict ? dict->add(var) : nullptr;
         if (!dict)
            Con::warnf("Accessing local variable in global scope... failed: %s", var);
      }
      else
      {
         entry = dict ? dict->lookup(var) : nullptr;
         if (!entry && gWarnUndefinedVariables)
            Con::warnf("Variable referenced before assignment: %s", var);
      }
      Script::runtime()->eval.currentVariable = entry;
      return entry;
   }

   // selectByName of a name written in the code: a global is taken from
   // the entries kept by name.  (A name joined at run time, an element's,
   // is seldom asked for twice running: it goes straight to the table.)
   Dictionary::Entry* selectNamedVariable(StringTableEntry var, bool write)
   {
      if (var[0] != '$')
         return selectByName(var, write);
      KeptGlobal& kept = keptGlobal(var);
      if (kept.name == var && kept.removals == Dictionary::globalRemovals())
      {
         Script::runtime()->eval.currentVariable = kept.entry;
         return kept.entry;
      }
      Dictionary::Entry* entry = selectByName(var, write);
      if (entry)
         kept = { var, entry, Dictionary::globalRemovals() };
      return entry;
   }

   // The name of element base[count] (base: baseLength bytes, below 160),
   // interned as SelectVariableByText interns the text it selects by.
   StringTableEntry elementName(const char* base, U32 baseLength, S64 count)
   {
      char joined[192];
      std::memcpy(joined, base, baseLength);
      U32 length = baseLength + U32(scriptFormatInt(joined + baseLength, 24, count));
      return StringTable::insertLength(joined, length);
   }

   // The elements of local arrays found by count, by the array's name (a
   // table by the name's address): each kept for the frame it was found in,
   // while no frame gave a variable up (Dictionary::frameRemovals()).
   struct KeptLocalArray
   {
      StringTableEntry base = nullptr;
      const Dictionary* frame = nullptr;
      U32 removals = 0;
      std::vector<Dictionary::Entry*> byCount;
   };
   KeptLocalArray gKeptLocalArrays[64];
   // Counts below this are kept.
   constexpr S64 kLocalElementsKept = 4096;

   inline KeptLocalArray& keptLocalArray(const char* base)
   {
      return gKeptLocalArrays[(reinterpret_cast<std::uintptr_t>(base) >> 3) % 64];
   }

   // findLocalElement's look-up when the element is not kept: the kept
   // ones dropped when they belong to another frame or a variable was
   // given up since.
   __attribute__((noinline)) Dictionary::Entry* lookUpLocalElement(const char* base, U32 baseLength, S64 count)
   {
      Dictionary* frame = Script::runtime()->eval.getCurrentFrame();
      KeptLocalArray& kept = keptLocalArray(base);
      const U32 removals = Dictionary::frameRemovals();
      if (kept.base != base || kept.frame != frame || kept.removals != removals)
      {
         kept.base = base;
         kept.frame = frame;
         kept.removals = removals;
         kept.byCount.clear();
      }
      Dictionary::Entry* found = frame ? frame->lookup(elementName(base, baseLength, count)) : nullptr;
      if (found && count < kLocalElementsKept)
      {
         if (U64(count) >= kept.byCount.size())
            kept.byCount.resize(std::size_t(count) + 1, nullptr);
         kept.byCount[std::size_t(count)] = found;
      }
      return found;
   }

   // The element base[count] of a local array kept for the running frame,
   // or null.
   inline Dictionary::Entry* keptLocalElement(const char* base, S64 count)
   {
      const KeptLocalArray& kept = keptLocalArray(base);
      if (kept.base == base && kept.frame == Script::runtime()->eval.getCurrentFrame() &&
          kept.removals == Dictionary::frameRemovals() && U64(count) < kept.byCount.size())
         return kept.byCount[std::size_t(count)];
      return nullptr;
   }

   // The element base[count] of a local array (base "%a", an interned name
   // of baseLength bytes, below 160) in the running frame: the one kept for
   // it, else the one its joined name finds there, kept from then on.  Null,
   // nothing said and nothing selected, when the frame has no such variable
   // or there is no frame.
   inline Dictionary::Entry* findLocalElement(const char* base, U32 baseLength, S64 count)
   {
      if (Dictionary::Entry* found = keptLocalElement(base, count))
         return found;
      return lookUpLocalElement(base, baseLength, count);
   }

   // selectLocalElement's select of an element not kept.
   __attribute__((noinline)) Dictionary::Entry* selectMissingLocalElement(const char* base, U32 baseLength, S64 count,
                                                                         bool write)
   {
      Dictionary::Entry* found = lookUpLocalElement(base, baseLength, count);
      if (!found)
         return selectByName(elementName(base, baseLength, count), write);
      Script::runtime()->eval.currentVariable = found;
      return found;
   }

   // Selects the element base[count] of a local array ("%a") as the plain
   // select by its joined name does: findLocalElement's, else one looked up
   // or added by name, and said missing, as that select does.
   // (Its look-up and its select by name out of line: a kept element costs
   // a few loads.)
   __attribute__((noinline)) Dictionary::Entry* selectLocalElement(const char* base, U32 baseLength, S64 count,
                                                                  bool write)
   {
      Dictionary::Entry* found = keptLocalElement(base, count);
      if (__builtin_expect(!found, 0))
         return selectMissingLocalElement(base, baseLength, count, write);
      Script::runtime()->eval.currentVariable = found;
      return found;
   }

   // Selects the element base[count] of a global array that the cache does
   // not hold, by its joined name (interned as it is written), kept by the
   // cache from then on; a local array's goes to selectLocalElement.
   __attribute__((noinline)) Dictionary::Entry* selectGlobalElementByName(const char* base, U32 baseLength, U32 row,
                                                                         S64 count, bool write)
   {
      if (base[0] == '%')
         return selectLocalElement(base, baseLength, count, write);
      Dictionary::Entry* found = selectByName(elementName(base, baseLength, count), write);
      if (found)
         globalArrayCache().keep(row, count, found);
      return found;
   }

   // Selects the element base[count] of a global array (base: baseLength
   // bytes, below 160; row: its row in globalArrayCache) as
   // SelectVariableByText selects it by its joined name: the cache's kept
   // entry, else the one the name finds (kept from then on).  The text
   // stack is not touched.  (A local array's row keeps none: its elements
   // are kept by frame, selectGlobalElementByName.)
   inline Dictionary::Entry* selectGlobalElement(const char* base, U32 baseLength, U32 row, S64 count, bool write)
   {
      if (Dictionary::Entry* kept = globalArrayCache().find(row, count))
      {
         Script::runtime()->eval.currentVariable = kept;
         return kept;
      }
      return selectGlobalElementByName(base, baseLength, row, count, write);
   }

   // selectKeptPairElement where the cache keeps no element for i and j:
   // the row of i found or made, and the element selected by it.  (Out of
   // line: the joined name's buffer would weigh on every kept select.)
   __attribute__((noinline, cold)) bool selectUnkeptPairElement(const char* base, U32 baseLength, U32 pairs, S64 i, S64 j,
                                                          bool write)
   {
      GlobalArrayCache& cache = globalArrayCache();
      U32 row = cache.pairRow(pairs, base, baseLength, i);
      if (row == GlobalArrayCache::NoRow)
         return false;
      StringTableEntry pairBase = cache.baseOf(row);
      selectGlobalElement(pairBase, baseLength + U32(std::strlen(pairBase + baseLength)), row, j, write);
      return true;
   }

   // Selects the element of two counts i and j through the pair row pairs
   // of the array base ("$a", of baseLength bytes, below 160); false, with
   // nothing selected, for an i too far to keep.
   __attribute__((always_inline)) inline bool selectKeptPairElement(const char* base, U32 baseLength, U32 pairs, S64 i,
                                                                    S64 j, bool write)
   {
      if (Dictionary::Entry* kept = globalArrayCache().findPair(pairs, i, j))
      {
         Script::runtime()->eval.currentVariable = kept;
         return true;
      }
      return selectUnkeptPairElement(base, baseLength, pairs, i, j, write);
   }

   // SelectGlobalElementByNumberAndLocal's selection, when the current text
   // is a count's and second (the local j's entry, or null) holds one: the
   // element "$a" i "_" j, "$a" the text below; the text stack is left
   // where the run's rewinds leave it (the code after the selection never
   // reads that text).  False, with nothing done, otherwise.
   __attribute__((noinline)) bool selectElementByNumberAndLocal(Dictionary::Entry* second, bool write)
   {
      StringStack& STR = Script::runtime()->strings;
      const S64 i = STR.getNumber();
      const char* base;
      U32 baseLength, pairs;
      S64 j;
      if (i < 0 || !countIndex(second, j) || !STR.textBelow(base, baseLength) ||
          (pairs = globalArrayCache().pairRowOfText(base, baseLength)) == GlobalArrayCache::NoRow ||
          !selectKeptPairElement(base, baseLength, pairs, i, j, write))
         return false;
      STR.rewindTerminate();
      return true;
   }

   // selectGlobalElementPair of indices that are not two kept counts: the
   // joined name written and interned, as the plain run has it.  (Out of
   // line: the text stack's work would weigh on every kept select.)
   __attribute__((noinline, cold)) void selectGlobalElementPairByName(const char* base, Dictionary::Entry* first,
                                                                Dictionary::Entry* second, bool write)
   {
      StringStack& STR = Script::runtime()->strings;
      STR.setText(base);
      STR.advance();
      setTextFromVariable(first);
      STR.advanceChar('_');
      setTextFromVariable(second);
      STR.rewind();
      STR.rewind();
      selectByName(STR.internCurrent(), write);
   }

   // Selects the element $a[i, j] of a global array (base: "$a", of
   // baseLength bytes; pairs: its pair row in globalArrayCache) whose
   // indices are the values of first and second, as the run of
   // SelectVariableByText after the joined name "$a" i "_" j selects it: two
   // counts through the cache, any other indices by the name, written and
   // interned.
   __attribute__((noinline)) void selectGlobalElementPair(const char* base, U32 baseLength, U32 pairs,
                                                          Dictionary::Entry* first, Dictionary::Entry* second, bool write)
   {
      S64 i, j;
      if (baseLength < 160 && countIndex(first, i) && countIndex(second, j) &&
          selectKeptPairElement(base, baseLength, pairs, i, j, write))
         return;
      selectGlobalElementPairByName(base, first, second, write);
   }

   // The first index of $a[%i, number expression] (slot: %i's slot + 1, 0
   // for none) onto the float stack: the count %i holds, as a float whose
   // text is its text (true); otherwise a NaN, with the name "$a" written
   // and advanced past as the plain run has it before %i's text (false).
   __attribute__((noinline)) bool pushFirstIndexOfLocal(Dictionary::Entry* const* slots, U32 slot, const char* base)
   {
      ValueStacks& VS = Script::runtime()->values;
      S64 count;
      S32 whole;
      if (slot && countIndex(slots[slot - 1], count) && scriptPrintsAsWhole(F64(count), whole))
      {
         VS.pushFloat(F64(count));
         return true;
      }
      StringStack& STR = Script::runtime()->strings;
      STR.setText(base);
      STR.advance();
      VS.pushFloat(std::numeric_limits<F64>::quiet_NaN());
      return false;
   }

   // $a[i, j] of two number expressions (base "$a" of baseLength bytes,
   // pairs its pair row in globalArrayCache; i and j the float stack's top
   // two): two counts select the element through the pair rows, both
   // taken off the stack.  Otherwise i is taken from under j, the text the
   // plain run holds before j's ToText is written (the name, i's text and
   // the underscore; with localFirst a NaN i says they are written
   // already), and false is given back, nothing selected.
   __attribute__((noinline)) bool selectElementByFloats(const char* base, U32 baseLength, U32 pairs, bool localFirst,
                                                       bool write)
   {
      ValueStacks& VS = Script::runtime()->values;
      const F64 first = VS.mFloats[VS.mFloatTop - 1];
      const F64 second = VS.mFloats[VS.mFloatTop];
      S64 i, j;
      if (baseLength < 160 && countOfFloat(first, i) && countOfFloat(second, j) &&
          selectKeptPairElement(base, baseLength, pairs, i, j, write))
      {
         VS.mFloatTop -= 2;
         return true;
      }
      VS.mFloats[--VS.mFloatTop] = second;
      if (localFirst && std::isnan(first))
         return false;
      StringStack& STR = Script::runtime()->strings;
      STR.setText(base);
      STR.advance();
      STR.setFloatText(first);
      STR.advanceChar('_');
      return false;
   }

   // `$a[i] = w;` (base "$a" of baseLength bytes, row its row in
   // globalArrayCache): a count i finds the element, and w's value goes to
   // it as copyVariableValue copies; false, with nothing done, for any
   // other index or a missing w.
   __attribute__((noinline)) bool storeToGlobalElementByCount(Dictionary::Entry* from, Dictionary::Entry* index,
                                                             const char* base, U32 baseLength, U32 row)
   {
      S64 count;
      if (!from || baseLength >= 160 || !countIndex(index, count))
         return false;
      copyVariableValue(selectGlobalElement(base, baseLength, row, count, true), from);
      return true;
   }

   // The value of `$a[number expression] = w;` whose load
   // StoreLocalToGlobalElementByNumber left to the select that ends the
   // index (storeAt: the store's TextTerminateRewind, whose side table says
   // how far back w's name is): w's entry, or null where the begin found
   // its slot empty and ran its run as it stands (nothing else between
   // fills a slot).
   inline Dictionary::Entry* deferredStoreValue(const RunState& run, const CodeWord* code, const U32* slotWords,
                                                U32 storeAt)
   {
      const U32 back = slotWords[storeAt];
      if (!back || back >= storeAt || U32(code[storeAt]) != OP_TextTerminateRewind ||
          U32(code[storeAt - back - 1]) != OP_StoreLocalToGlobalElementByNumber || !run.slots)
         return nullptr;
      const U32 valueAt = storeAt - back;
      return run.slots[slotWords[valueAt] - 1];
   }

   // The selected element of a count takes the deferred value as
   // copyVariableValue moves it; the words of the store passed over
   // (TextTerminateRewind, StoreVariableText, TextToNothing), else 0.
   __attribute__((noinline)) U32 storeDeferredValue(const RunState& run, const CodeWord* code, const U32* slotWords,
                                                    U32 storeAt, Dictionary::Entry* element)
   {
      Dictionary::Entry* from = deferredStoreValue(run, code, slotWords, storeAt);
      if (!from)
         return 0;
      copyVariableValue(element, from);
      return 3;
   }

   // Any other index: the deferred value's text is written and advanced
   // past, as its load and advance would have left it, before the name.
   __attribute__((noinline)) void writeDeferredValue(const RunState& run, const CodeWord* code, const U32* slotWords,
                                                     U32 storeAt)
   {
      if (Dictionary::Entry* from = deferredStoreValue(run, code, slotWords, storeAt))
      {
         setTextFromVariable(from);
         Script::runtime()->strings.advance();
      }
   }

   // Selects $a[i, j], j a count written in the code, as
   // SelectGlobalElementByLocalPair selects two counts; false, with nothing
   // selected, when first holds no count (or is missing).
   __attribute__((noinline)) bool selectGlobalElementByCountAndConstant(Dictionary::Entry* first, const char* base,
                                                                       U32 baseLength, U32 pairs, S64 j, bool write)
   {
      S64 i;
      return first && baseLength < 160 && countIndex(first, i) &&
             selectKeptPairElement(base, baseLength, pairs, i, j, write);
   }

   // selectEmptySlot's ways off its common case: the local may exist by
   // name (an eval in this frame, a computed name), else a write makes it
   // in the slot.  A reference frame (text run in another frame's
   // variables) finds or makes the variable in that frame's table and
   // keeps it in the slot.
   __attribute__((noinline)) Dictionary::Entry* selectEmptySlotOtherwise(Dictionary* frame, U32 slot,
                                                                         StringTableEntry var, bool write)
   {
      bool reference = !frame->ownsTable();
      // (A frame whose table is empty, a call that has used only its slots,
      // finds nothing there.)
      Dictionary::Entry* entry = reference                ? frame->lookup(var)
                                 : frame->hashTable->count ? frame->lookupInTable(var)
                                                           : nullptr;
      if (!entry && write && reference)
         entry = frame->add(var);
      if (entry)
         frame->slots[slot] = entry;
      else if (write)
         entry = frame->createInSlot(slot);
      else if (gWarnUndefinedVariables)
         Con::warnf("Variable referenced before assignment: %s", var);
      Script::runtime()->eval.currentVariable = entry;
      return entry;
   }

   // Selects the local of an empty slot of the running function's frame.
   // A local's first store in a call whose frame has used only its slots
   // (its table empty, no text of the entry's on loan) makes it in the slot
   // here, with no registers of its own to save; the rest goes
   // selectEmptySlotOtherwise's way.
   __attribute__((noinline)) Dictionary::Entry* selectEmptySlot(Dictionary* frame, U32 slot, StringTableEntry var,
                                                                bool write)
   {
      if (__builtin_expect(write && frame->ownsTable() && !frame->hashTable->count, 1))
      {
         if (Dictionary::Entry* entry = frame->createUnlentInSlot(slot))
         {
            Script::runtime()->eval.currentVariable = entry;
            return entry;
         }
      }
      return selectEmptySlotOtherwise(frame, slot, var, write);
   }

   // ---- The call opcode's paths off the common case ---------------------------------------
   //
   // A call's opcode sits at `at`: the function's name at at + 1, the
   // namespace (a resolved function call: its site) at at + 2, the call kind
   // at at + 3; the next opcode at at + 4.

   inline StringTableEntry calledName(const CodeBlock& block, U32 at)
   {
      return reinterpret_cast<StringTableEntry>(block.code[at + 1]);
   }

   // Resolves a site again after namespaces changed (or for the first time).
   __attribute__((noinline)) void lookUpCallSite(CodeBlock::CallSite& site, StringTableEntry fnName)
   {
      Namespace* ns = site.nameSpace ? Namespace::find(site.nameSpace) : Namespace::global();
      site.entry = ns->lookup(fnName);
      site.generation = Namespace::getGeneration();
   }

   // A call's first run gives it a site: the opcode becomes Call and its
   // namespace word the site.
   __attribute__((noinline)) CodeBlock::CallSite* newCallSiteAt(CodeBlock& block, U32 at)
   {
      CodeBlock::CallSite* site = block.newCallSite(reinterpret_cast<StringTableEntry>(block.code[at + 2]));
      site->generation = Namespace::getGeneration() - 1;
      if (rewriteOpcode(block.code[at], OP_Call))
         block.code[at + 2] = reinterpret_cast<CodeWord>(site);
      return site;
   }

   // The function a function call names; null when there is none.
   inline Namespace::Entry* functionAtCallSite(CodeBlock& block, U32 at, bool unresolved)
   {
      CodeBlock::CallSite* site =
         unresolved ? newCallSiteAt(block, at) : reinterpret_cast<CodeBlock::CallSite*>(block.code[at + 2]);
      if (site->generation != Namespace::getGeneration())
         lookUpCallSite(*site, calledName(block, at));
      return static_cast<Namespace::Entry*>(site->entry);
   }

   __attribute__((cold, noinline)) void warnUnknownFunction(const CodeBlock& block, U32 at)
   {
      const CodeBlock::CallSite* site = reinterpret_cast<const CodeBlock::CallSite*>(block.code[at + 2]);
      Con::warnf("%s: Unable to find function %s%s%s", block.positionText(at),
                 identText(reinterpret_cast<CodeWord>(site->nameSpace)), site->nameSpace ? "::" : "",
                 calledName(block, at));
   }

   // The object a method call is made on, and whether the method's "this"
   // may keep it (ScriptEval::findObject).
   struct MethodTarget
   {
      SimObject* object = nullptr;       // null when no object has the name
      SimObject* keptHint = nullptr;     // the object, when it may be kept
      U32 keptGeneration = 0;
      CodeBlock::MethodSite* site = nullptr;
   };

   // Finds the object of a method call by its first argument's text.  An
   // object named in the code (namedArg: that name, when the text is it) is
   // kept at the call site while it stays valid.
   // (site: the call's, when known.)
   inline MethodTarget findMethodTarget(CodeBlock& block, U32 at, const char* objectText, StringTableEntry namedArg,
                                        CodeBlock::MethodSite* site)
   {
      MethodTarget target;
      bool keepable = false;
      U32 generation = 0;
      target.site = site;
      bool fromName = objectText && namedArg && site;
      if (fromName && site->object && site->objectName == namedArg &&
          ScriptEval::keptObjectValid(site->object, site->objectGeneration))
      {
         target.object = site->object;
         keepable = true;
         generation = site->objectGeneration;
      }
      else
      {
         target.object = objectText ? ScriptEval::findObject(objectText, &keepable, &generation) : nullptr;
         if (fromName && keepable)
         {
            site->objectName = namedArg;
            site->object = target.object;
            site->objectGeneration = generation;
            site->objectId = 0;
         }
      }
      target.keptHint = keepable ? target.object : nullptr;
      target.keptGeneration = generation;
      return target;
   }

   // The variable keeps the object its value names (see Entry::namedObject).
   inline void keepNamedObject(Dictionary::Entry* e, SimObject* object, U32 generation)
   {
      e->namedObject = object;
      e->namedObjectGeneration = generation;
   }

   // A local's value as a number argument of a call kept as numbers: a
   // whole number of fewer than seven digits, a float, or the number a
   // FloatText is the text of (every taker of a kept number writes it as
   // that text); false: it goes as text.
   inline bool localNumberArgument(const Dictionary::Entry* e, F64& value)
   {
      if (e->type != Dictionary::Entry::TypeInternalInt)
         return localNumber(e, value);
      value = F64(e->ival);
      return e->ival > -1000000 && e->ival < 1000000;
   }

   // Whether the variable's value is what an argument pushes as the number
   // of an id above 0 (pushVariableArgument, then the text a float's value
   // prints as), and that id.
   inline bool variableHoldsId(const Dictionary::Entry* e, S32& id)
   {
      if (e->type == Dictionary::Entry::TypeInternalInt)
         id = S32(e->ival);
      else if (e->type == Dictionary::Entry::TypeInternalFloatText && e->textSource > 0 && e->textSource < 1000000 &&
               F64(S32(e->textSource)) == e->textSource)
         id = S32(e->textSource);
      else
         return false;
      return id > 0;
   }

   // The object of a method call whose first argument is the "%d" text of a
   // number above 0: found by the number, as findObject finds that text (an
   // id), so its digits need not be written.  Two places keep the object an
   // id found: the local the id came from, in a call on a local (`%e.m()`:
   // the variable selected last, a local of frame, the run's own), while it
   // holds the id, as a field access through it would (the next call or
   // field access on it needs no look-up); and the call site (a loop calls
   // the same set's methods again and again).
   __attribute__((noinline)) MethodTarget findMethodTargetById(CodeBlock& block, U32 at, U32 id, const Dictionary* frame)
   {
      MethodTarget target;
      CodeBlock::MethodSite* site = target.site = block.methodSiteAt(at);
      Dictionary::Entry* holder = Script::runtime()->eval.currentVariable;
      if (!frame || !frame->isInSlotStore(holder))
         holder = nullptr;
      // (The value as findObjectOfVariable reads it: a whole number, or one
      // kept as a float that prints as its digits, as every whole number
      // below a million does.)
      bool holds = holder && ((holder->type == Dictionary::Entry::TypeInternalInt && S64(holder->ival) == S64(id)) ||
                              (holder->type == Dictionary::Entry::TypeInternalFloatText &&
                               holder->textSource == F64(id) && id < 1000000));
      if (holds && holder->namedObject &&
          ScriptEval::keptObjectValid(holder->namedObject, holder->namedObjectGeneration))
      {
         target.object = target.keptHint = holder->namedObject;
         target.keptGeneration = holder->namedObjectGeneration;
         return target;
      }
      if (site && site->objectId == id && ScriptEval::keptObjectValid(site->object, site->objectGeneration))
      {
         target.object = target.keptHint = site->object;
         target.keptGeneration = site->objectGeneration;
      }
      else
      {
         bool keepable = false;
         target.object = ScriptEval::findObjectById(id, &keepable, &target.keptGeneration);
         target.keptHint = keepable ? target.object : nullptr;
         if (site && keepable)
         {
            site->objectName = nullptr;
            site->object = target.object;
            site->objectGeneration = target.keptGeneration;
            site->objectId = id;
         }
      }
      if (holds && target.keptHint)
         keepNamedObject(holder, target.object, target.keptGeneration);
      return target;
   }

   __attribute__((cold, noinline)) void warnUnknownObject(const CodeBlock& block, U32 at, const char* objectText)
   {
      Con::warnf("%s: Unable to find object: '%s' attempting to call function '%s'", block.positionText(at),
                 objectText ? objectText : "", calledName(block, at));
   }

   // An object whose components route the method gets the call passed to
   // them first (they need every argument's text).  True when it had
   // components to take it.
   __attribute__((noinline)) bool passToComponents(SimObject* object, U32 argc, const char** argv, U32& keptUnwritten)
   {
      if (keptUnwritten)
      {
         Script::runtime()->strings.writeUnwrittenArgs();
         keptUnwritten = 0;
      }
      return ScriptEval::callComponents(object, argc, argv);
   }

   // object: the method call's object (null for other calls).
   __attribute__((cold, noinline)) void warnUnknownCommand(const CodeBlock& block, U32 at, SimObject* object)
   {
      Con::warnf("%s: Unknown command %s.", block.positionText(at), calledName(block, at));
      ScriptEval::printObjectChain(object);
   }

   __attribute__((cold, noinline)) void warnToolsOnly(const CodeBlock& block, U32 at, const Namespace::Entry* entry)
   {
      Con::errorf("%s: %s::%s - attempting to call tools only function from outside of tools.", block.positionText(at),
                  entry->mNamespace ? entry->mNamespace->getName() : "", calledName(block, at));
   }

   __attribute__((cold, noinline)) void warnWrongArgumentCount(const CodeBlock& block, U32 at,
                                                               const Namespace::Entry* entry)
   {
      Con::warnf("%s: %s::%s - wrong number of arguments.", block.positionText(at),
                 entry->mNamespace ? entry->mNamespace->getName() : "", calledName(block, at));
      Con::warnf("%s: usage: %s", block.positionText(at), entry->mUsage ? entry->mUsage : "");
   }

   __attribute__((cold, noinline)) void warnVoidResultUsed(const CodeBlock& block, U32 at, StringTableEntry callerName)
   {
      Con::warnf("%s: Call to %s in %s uses result of void function call.", block.positionText(at),
                 calledName(block, at), callerName ? callerName : "");
   }

   // A number result goes where the next opcode wants it: straight to a
   // value stack or dropped (taking that opcode: 1 returned), else printed.
   inline U32 deliverIntResult(S64 result, U32 nextOp)
   {
      if (nextOp == OP_TextToInt)
         Script::runtime()->values.pushInt(result);
      else if (nextOp == OP_TextToFloat)
         Script::runtime()->values.pushFloat(F64(result));
      else if (nextOp == OP_TextToNothing)
         Script::runtime()->strings.setText("");
      else
      {
         Script::runtime()->strings.setIntText(result);
         return 0;
      }
      return 1;
   }

   inline U32 deliverFloatResult(F64 result, U32 nextOp)
   {
      if (nextOp == OP_TextToInt)
         Script::runtime()->values.pushInt(scriptFloatToInt(result));
      else if (nextOp == OP_TextToFloat)
         Script::runtime()->values.pushFloat(result);
      else if (nextOp == OP_TextToNothing)
         Script::runtime()->strings.setText("");
      else
      {
         Script::runtime()->strings.setFloatText(result);
         return 0;
      }
      return 1;
   }

   // Calls an engine function (any entry but a script function) with the
   // arguments of the top frame, which it pops; the result becomes the
   // current text or goes where the next opcode wants it.  Returns the words
   // taken after the call's own (1 when it did the next opcode's work).
   // The value stacks must be synced before and reloaded after.
   __attribute__((noinline)) U32 callEngineFunction(const CodeBlock& block, U32 at, StringTableEntry callerName,
                                                    Namespace::Entry* entry, SimObject* preferredThis, U32 argc,
                                                    const char** argv)
   {
      StringStack& STR = Script::runtime()->strings;
      SimObject* callThis = nullptr;
      U32 taken = 0;
      if (!ScriptEval::objectForCallback(block, at, entry, preferredThis, argc, argv, callThis))
      {
         STR.popFrame();
         STR.setText("");
         return 0;
      }
      if (entry->mToolOnly)
      {
         warnToolsOnly(block, at, entry);
         STR.popFrame();
         STR.setText("");
         return 0;
      }
      if ((entry->mMinArgs && S32(argc) < entry->mMinArgs) || (entry->mMaxArgs && S32(argc) > entry->mMaxArgs))
      {
         warnWrongArgumentCount(block, at, entry);
         STR.popFrame();
         STR.setText("");
         return 0;
      }
      U32 nextOp = U32(block.code[at + 4]);   // at worst the Return past the end
      switch (entry->mType)
      {
         case Namespace::Entry::StringCallbackType:
         {
            const char* result = entry->mStringCallbackFunc(callThis, S32(argc), argv);
            STR.popFrame();
            STR.setText(result);
            break;
         }
         case Namespace::Entry::IntCallbackType:
         {
            S64 result = entry->mIntCallbackFunc(callThis, S32(argc), argv);
            STR.popFrame();
            taken = deliverIntResult(result, nextOp);
            break;
         }
         case Namespace::Entry::BoolCallbackType:
         {
            S64 result = entry->mBoolCallbackFunc(callThis, S32(argc), argv) ? 1 : 0;
            STR.popFrame();
            taken = deliverIntResult(result, nextOp);
            break;
         }
         case Namespace::Entry::FloatCallbackType:
         {
            F64 result = entry->mFloatCallbackFunc(callThis, S32(argc), argv);
            STR.popFrame();
            taken = deliverFloatResult(result, nextOp);
            break;
         }
         case Namespace::Entry::VoidCallbackType:
         {
            entry->mVoidCallbackFunc(callThis, S32(argc), argv);
            // Popping the arguments' frame leaves "" as the current text.
            bool framed = STR.frameDepth() != 0;
            STR.popFrame();
            if (nextOp != OP_TextToNothing)
               warnVoidResultUsed(block, at, callerName);
            if (nextOp != OP_TextToNothing || !framed)
               STR.setText("");
            break;
         }
         default:
            STR.popFrame();
            STR.setText("");
            break;
      }
      return taken;
   }
   // "Entering [package]Namespace::name(arguments)" of trace output.
   __attribute__((cold, noinline)) void traceEntering(StringTableEntry packageName, const Namespace* nameSpace,
                                                      StringTableEntry functionName, U32 argc, const char** argv)
   {
      std::string line = "Entering ";
      if (packageName)
         line += std::string("[") + packageName + "]";
      if (nameSpace && nameSpace->mName)
         line += std::string(nameSpace->mName) + "::" + identText(reinterpret_cast<CodeWord>(functionName)) + "(";
      else
         line += std::string(identText(reinterpret_cast<CodeWord>(functionName))) + "(";
      for (U32 i = 1; i < argc; i++)
      {
         if (i > 1)
            line += ", ";
         line += argv[i];
      }
      line += ")";
      if (line.size() > 1023)
         line.resize(1023);
      Con::printf("%s", line.c_str());
   }

   // "Leaving [package]Namespace::name() - return result" (the current text).
   __attribute__((cold, noinline)) void traceLeaving(StringTableEntry packageName, const Namespace* nameSpace,
                                                     StringTableEntry functionName)
   {
      std::string line = "Leaving ";
      if (packageName)
         line += std::string("[") + packageName + "]";
      if (nameSpace && nameSpace->mName)
         line += std::string(nameSpace->mName) + "::" + identText(reinterpret_cast<CodeWord>(functionName)) +
                 "() - return ";
      else
         line += std::string(identText(reinterpret_cast<CodeWord>(functionName))) + "() - return ";
      line += Script::runtime()->strings.getStringValue();
      Con::printf("%s", line.c_str());
   }

   // Whether a call of entry can never run in the loop of block's runs: it
   // is no script function of block's, or its body, once prepared, does not
   // run through slots (slotWords: block's side table, null when it has none).
   inline bool neverRunsHere(const Namespace::Entry* entry, const CodeBlock& block, const U32* slotWords)
   {
      U32 fnIp = entry->mFunctionOffset;
      return entry->mType != Namespace::Entry::ScriptFunctionType || entry->mCode != &block || !fnIp || !slotWords ||
             (block.bodyPrepared(fnIp) && !slotWords[fnIp] && block.code[fnIp + 5]);
   }

   // True when entry is a script function of block whose body is prepared
   // (slotWords: the block's side table) with slots for its parameters
   // (a body the preparation could not walk, one holding a breakpoint,
   // keeps its locals by name); then remembered in found and
   // foundGeneration.
   inline bool preparedHere(const Namespace::Entry* entry, const CodeBlock* block, const U32* slotWords,
                            const Namespace::Entry*& found, U32& foundGeneration)
   {
      U32 fnIp = entry->mFunctionOffset;
      if (neverRunsHere(entry, *block, slotWords) || !block->bodyPrepared(fnIp))
         return false;
      found = entry;
      foundGeneration = Namespace::getGeneration();
      return true;
   }

   // ---- Calls whose arguments are all numbers ----------------------------------
   //
   // A call in a prepared run whose arguments are all float results
   // (FloatArgument) or whole constants below a million (NumberTextArgument)
   // may leave them on the float stack instead of pushing a text frame: a
   // script function run in this loop binds them from there, and any other
   // callee gets the text frame made at the call, exactly as the arguments
   // would have made it.  The first run of the frame's opcode looks at the
   // code up to its call and marks the three kinds of positions in the side
   // table (slotInfo is 0 at each of them otherwise), so that a breakpoint
   // over one of them still finds its mark.  The frame's opcode and the kept
   // arguments' are also rewritten into opcodes that go on without reading
   // their marks (fusedOps.h); a position the debugger holds keeps its
   // opcode, and the one it puts back there reads its mark as before.
   //
   // A function call may also pass plain locals (LoadLocalText) and the
   // results of calls: a checked number call.  Whether such an argument is a
   // number is known only when it runs, so each run of the call begins as a
   // number call and turns into a text frame call at the first of them that
   // is not a number whose text is exactly what the number prints: the
   // arguments kept so far become the frame's texts, as they would have
   // been pushed, and the rest push texts as their opcodes do.  Which of
   // the two a run of the call is, is a bit of the run's callModes (one bit
   // a checked call under way, the innermost lowest), pushed by the frame's
   // opcode and taken by the call.
   enum NumberCallMark : U32
   {
      ArgumentsUnexamined = 0,   // at ArgumentFramePush: not looked at yet
      ArgumentsAsText = 1,       //   a text frame as usual
      ArgumentsAsNumbers = 2,    //   the numbers stay on the float stack
      ObjectAndNumbers = 3,      //   so do a method's, its object's name in the code
      ArgumentsChecked = 4,      //   a checked number call
      ArgumentsCheckedText = 5,  //   one whose callee never runs in this loop: begins as text
      // at a LocalMethodCall's frame: one of its arguments is an int worked
      // out from numbers (takesComputedArgument)
      ComputedIntArgument = 7,
      // or from numbers and function calls: ComputedCallArgument + how far
      // on its IntArgument is (shifted by 8; computedCalls.h)
      ComputedCallArgument = 15,
      NumberArgumentKept = 1,    // at FloatArgument / NumberTextArgument of such a call
      // at every argument of a checked call: KeptUnlessText + the
      // argument's index (how many are kept before it)
      KeptUnlessText = 2,
      // at the Call of such a call: NumberCallBase + the argument count,
      // for a checked call with CheckedCall and how far back its frame's
      // opcode is (shifted by 8)
      NumberCallBase = 1,
      CheckedCall = 1u << 30,
      // in a pending call's mark only: its arguments' values are in the
      // call (LocalArgumentsCall), not on the float stack
      ArgumentsInCall = 1u << 31,
   };
   static_assert(ViewCalls::FrameMark > ArgumentsCheckedText && (ViewCalls::FrameMark & 7) != ComputedIntArgument &&
                    (ComputedCallArgument & 7) == ComputedIntArgument,
                 "a views call's frame mark is none of the above");
   inline bool computedCallMark(U32 mark) { return (mark & 0xff) == ComputedCallArgument; }


   // The most arguments a LocalArgumentsCall takes (PendingCall::arguments).
   constexpr U32 kLocalCallArguments = 4;

   // A checked call nests at most this deep inside another one's arguments
   // (callModes holds a bit for each one under way).
   constexpr U32 kCheckedCallNesting = 48;

   // A method call on an object named in the code whose other arguments
   // are all numbers keeps them as a number call does, and its object's
   // name stays in the code: its IdentifierArgument is marked as a kept
   // argument, and the call's mark also holds how far back that is.
   inline U32 numberCallCount(U32 mark) { return (mark & 0xff) - NumberCallBase; }
   inline U32 numberCallObjectAt(U32 callAt, U32 mark) { return callAt - (mark >> 8); }

   // Whether a number call (mark: its mark at the Call, NumberCallBase +
   // the count) of entry goes to the entry's floats form
   // (NamespaceEntry::mFloatsCallback): one that takes exactly that many
   // arguments, all on the float stack (ftop: its top).
   inline bool takesFloats(const Namespace::Entry* entry, U32 mark, U32 ftop)
   {
      U32 count = numberCallCount(mark);
      return entry && entry->mFloatsCallback && S32(count) + 1 == entry->mMaxArgs && ftop >= count;
   }

   // A checked call whose callee does not run in this loop (an engine
   // function, a function of another file) gains nothing from keeping
   // numbers: its later runs begin as text frame calls, pushing the frame
   // and their mode bit at once (runs under way go on as they began).
   inline void checkedCallBeginsAsText(CodeWord* code, U32* slotWords, U32 callAt, U32 mark)
   {
      U32 frameAt = callAt - ((mark & ~CheckedCall) >> 8);
      slotWords[frameAt] = ArgumentsCheckedText;
      if (code[frameAt] == OP_CheckedCallFramePush || code[frameAt] == OP_LocalArgumentsCall)
         rewriteOpcode(code[frameAt], OP_ArgumentFramePush);
   }

   // Whether an argument opcode with mark at its position keeps its value
   // on the float stack, in a run whose checked calls are in modes.
   inline bool keptArgument(U32 mark, U64 modes)
   {
      return mark == NumberArgumentKept || (mark >= KeptUnlessText && !(modes & 1));
   }
   // Whether the argument opcode at `at` is one a number call keeps (on the
   // float stack, or in the code for a method's object): only in a run
   // through its slots, where the marks were made.
   inline bool keptArgumentAt(const RunState* run, const U32* slotWords, U32 at)
   {
      return run->slots && slotWords[at] && keptArgument(slotWords[at], run->callModes);
   }

   // The words an argument of a LocalArgumentsCall takes, from its opcode
   // at p on (the ArgumentPush included), 0 for any other argument: a
   // local (KeptLocalArgument), a local plus or minus a constant
   // (LocalFloat{Add,Subtract}Const, then its {Kept}FloatArgument), a whole
   // constant ({Kept}NumberTextArgument).
   inline U32 localCallArgumentWords(const CodeWord* code, U32 p)
   {
      U32 op = U32(code[p]);
      if (op == OP_KeptLocalArgument)
         return kFusedRunWords<OP_KeptLocalArgument>;
      constexpr U32 sum = kFusedRunWords<OP_LocalFloatAddConst>;
      static_assert(fusedRunsAlike(OP_LocalFloatAddConst, 2) &&
                       fusedRunWords(OP_KeptFloatArgument) == fusedRunWords(OP_FloatArgument),
                    "a sum or a difference, then its argument, kept or not");
      if ((op == OP_LocalFloatAddConst || op == OP_LocalFloatSubtractConst) &&
          (code[p + sum] == OP_FloatArgument || code[p + sum] == OP_KeptFloatArgument))
         return sum + kFusedRunWords<OP_FloatArgument>;
      if (op == OP_NumberTextArgument || op == OP_KeptNumberTextArgument)
         return kFusedRunWords<OP_NumberTextArgument>;
      return 0;
   }

   // Whether the call at callAt, whose frame is pushed at `at` and whose
   // count arguments are all kept, takes them all from locals and
   // constants, at no line position (where a breakpoint would stop inside
   // the call's run): a LocalArgumentsCall.
   bool takesLocalArguments(const CodeBlock& block, const CodeWord* code, U32 at, U32 callAt, U32 count)
   {
      if (count > kLocalCallArguments)
         return false;
      U32 p = at + 1;
      for (U32 i = 0; i < count; i++)
      {
         U32 words = localCallArgumentWords(code, p);
         if (!words)
            return false;
         p += words;
      }
      if (p != callAt)
         return false;
      for (U32 q = at + 1; q <= callAt; q++)
         if (block.isLinePosition(q))
            return false;
      return true;
   }

   // Whether the code at p reads a field of the object a local keeps as an
   // argument (SelectLocalObjectField, LoadFieldText, ArgumentPush).
   __attribute__((always_inline)) inline bool localFieldArgument(const CodeWord* code, const U32* slotWords, U32 p)
   {
      constexpr U32 words = kFusedRunWords<OP_SelectLocalObjectField>;
      return code[p] == OP_SelectLocalObjectField && code[p + words] == OP_LoadFieldText &&
             code[p + words + 1] == OP_ArgumentPush &&
             slotWords[p + 1 + kFusedOperandOf<OP_SelectLocalObjectField, FusedRuns::SelectVariable>];
   }

   // The words of a method call's object read from a local array's element
   // (`%a[%i].m()`): the element's select, its LoadVariableText and its
   // ArgumentPush.
   constexpr U32 kElementObjectWords = kFusedRunWords<OP_SelectGlobalElementByLocal> + 2;

   // Whether the frame pushed at `at` begins with such an object, its index
   // a local, the array a local one.
   bool beginsWithElementObject(const CodeWord* code, U32 at)
   {
      constexpr U32 Op = OP_SelectGlobalElementByLocal;
      return code[at + 1] == Op && identText(code[at + 2])[0] == '%' &&
             code[at + 1 + kFusedRunWords<Op>] == OP_LoadVariableText &&
             code[at + kElementObjectWords] == OP_ArgumentPush;
   }

   // The words of a method call's object read from a field of the object a
   // local keeps (`%o.f.m()`): the field's SelectLocalObjectField run, its
   // LoadFieldText and its ArgumentPush.
   constexpr U32 kFieldObjectWords = kFusedRunWords<OP_SelectLocalObjectField> + 2;

   // Whether the call at callAt, whose frame is pushed at `at` and whose
   // count arguments (kept: where each was seen) are locals'
   // LocalTextArgument runs, is a method call at no line position on the
   // first of them (at most one more than a LocalArgumentsCall takes) or,
   // objectAt not 0, on the name written there before them (at least one,
   // at most as many as a LocalArgumentsCall takes, whole constants below a
   // million and fields of objects locals keep among them too), or,
   // elementAt not 0, on the local array's element read there before them
   // (as many as a LocalArgumentsCall takes at most), or, fieldObjectAt
   // not 0, on the field of an object a local keeps read there before them
   // (at least one local, as many as a LocalArgumentsCall takes at most):
   // a LocalMethodCall.  Its frame stays a text frame for the runs that do
   // not take the fast way.
   bool takesLocalObject(const CodeBlock& block, const CodeWord* code, const U32* slotWords, U32 at, U32 callAt,
                         U32 count, const U32* kept, U32 objectAt, U32 elementAt, U32 fieldObjectAt)
   {
      constexpr U32 localOperand = 1 + kFusedOperandOf<OP_LocalTextArgument, FusedRuns::SelectVariable>;
      constexpr U32 constantText = 1 + kFusedOperandOf<OP_NumberTextArgument, FusedRuns::PushText>;
      const U32 most = objectAt || elementAt || fieldObjectAt ? kLocalCallArguments : 1 + kLocalCallArguments;
      if ((!count && !elementAt) || count > most || (objectAt && objectAt != at + 1) ||
          (elementAt && elementAt != at + 1) || (fieldObjectAt && fieldObjectAt != at + 1) ||
          code[at] != OP_ArgumentFramePush || code[callAt + 3] != CallMethod || slotWords[callAt])
         return false;
      U32 p = objectAt        ? at + 1 + kFusedRunWords<OP_IdentifierArgument>
              : elementAt     ? at + 1 + kElementObjectWords
              : fieldObjectAt ? at + 1 + kFieldObjectWords
                              : at + 1;
      for (U32 i = 0; i < count; i++)
      {
         if (kept[i] != p)
            return false;
         if (code[p] == OP_LocalTextArgument && slotWords[p + localOperand])
            p += kFusedRunWords<OP_LocalTextArgument>;
         else if (objectAt && code[p] == OP_NumberTextArgument && slotWords[p + constantText] + 999999u <= 1999998u)
            p += kFusedRunWords<OP_NumberTextArgument>;
         else if (objectAt && localFieldArgument(code, slotWords, p))
            p += kFusedRunWords<OP_SelectLocalObjectField> + 2;
         else
            return false;
      }
      if (p != callAt)
         return false;
      for (U32 q = at + 1; q <= callAt; q++)
         if (block.isLinePosition(q))
            return false;
      return true;
   }

   // Whether the opcode op (a run's first, walked as takesComputedArgument
   // walks) may stand in the arguments of a function call inside a computed
   // int: numbers, a variable's text, a constant text, their pushes.  (A
   // call's result read as a number is taken at any depth.)
   inline bool innerArgumentOp(U32 op)
   {
      return scriptOpOnlyNumbers(op) || op == OP_IntToText || op == OP_FloatToText || op == OP_LoadVariableText ||
             op == OP_PushText || op == OP_ArgumentPush;
   }

   // Whether the frame pushed at `at` is a method call on a local whose
   // other arguments are locals but one, an int worked out from numbers
   // alone (`%o.m(%a, %b % 8, %c)`: locals and constants, arithmetic and
   // conversions, no text, call, store or jump), at no line position and
   // taking as many arguments as a LocalMethodCall at most: then the
   // expression cannot change the locals, so they are read as the call is
   // made.  Marks the frame (ComputedIntArgument) and makes it a
   // LocalMethodCall.  An int whose numbers include function calls' results
   // (`%o.m(%a, f(%b) % 8, %c)`, the calls' arguments numbers and texts
   // read) is marked ComputedCallArgument: its call waits for the int as
   // computedCalls.h tells.
   bool takesComputedArgument(const CodeBlock& block, CodeWord* code, U32* slotWords, U32 wordCount, U32 at)
   {
      constexpr U32 localOperand = 1 + kFusedOperandOf<OP_LocalTextArgument, FusedRuns::SelectVariable>;
      constexpr U32 localWords = kFusedRunWords<OP_LocalTextArgument>;
      auto localsFrom = [&](U32& p) {
         U32 n = 0;
         while (p + localWords < wordCount && code[p] == OP_LocalTextArgument && slotWords[p + localOperand])
         {
            p += localWords;
            n++;
         }
         return n;
      };
      U32 p = at + 1;
      const U32 before = localsFrom(p);
      if (!before)
         return false;
      U32 q = p;
      U32 depth = 0;   // inside that many calls' frames
      bool calls = false;
      while (q < wordCount && (depth || code[q] != OP_IntArgument))
      {
         const U32 start = scriptOpRunStart(U32(code[q]));
         const S32 operands = scriptOpOperandCount(start);
         if (operands < 0)
            return false;
         if (start == OP_ArgumentFramePush)
         {
            depth++;
            calls = true;
         }
         else if (start == OP_Call || start == OP_CallResolve)
         {
            if (!depth || q + 3 >= wordCount || code[q + 3] != CallFunction)
               return false;
            depth--;
         }
         else if (start != OP_TextToInt && start != OP_TextToFloat &&
                  !(depth ? innerArgumentOp(start) : scriptOpOnlyNumbers(start) && !slotWords[q]))
            return false;
         for (S32 i = 0; i < operands; i++)
            if (scriptOpOperandKind(start, U32(i)) == OperandTarget)
               return false;
         q += 1 + U32(operands);
      }
      if (q == p || q + kFusedRunWords<OP_IntArgument> >= wordCount || slotWords[q])
         return false;
      const U32 intAt = q;
      p = q + kFusedRunWords<OP_IntArgument>;
      const U32 after = localsFrom(p);
      if (before + 1 + after > 1 + kLocalCallArguments || p + 3 >= wordCount ||
          (code[p] != OP_Call && code[p] != OP_CallResolve) || code[p + 3] != CallMethod || slotWords[p])
         return false;
      for (U32 r = at + 1; r <= p; r++)
         if (block.isLinePosition(r))
            return false;
      slotWords[at] = calls ? ComputedCallArgument + ((intAt - at) << 8) : ComputedIntArgument;
      rewriteOpcode(code[at], OP_LocalMethodCall);
      return true;
   }

   // Looks at the arguments of the frame pushed at `at` (in code of a
   // prepared run) and marks the call when they are all numbers (a method
   // call's first, its object, a name written in the code), or, for a
   // function call, numbers, plain locals and call results.  Any opcode it
   // cannot walk, a jump, a breakpoint, text arguments or an object
   // creation leave the frame a text frame.  Returns the frame's mark.
   __attribute__((noinline)) U32 markNumberCall(const CodeBlock& block, CodeWord* code, U32* slotWords,
                                                U32 wordCount, U32 at)
   {
      enum ArgumentKind : U8
      {
         FloatResult,
         WholeConstant,
         PlainLocal,   // at its LoadLocalText or LocalTextArgument
         CallResult,   // at its ArgumentPush
         LocalField,   // at its SelectLocalObjectField: a LocalMethodCall's only
      };
      slotWords[at] = ArgumentsAsText;
      if (!scriptFusionEnabled())
         return ArgumentsAsText;
      if (U32 viewMark = ViewCalls::mark(block, code, slotWords, wordCount, at))
         return viewMark;
      if (takesComputedArgument(block, code, slotWords, wordCount, at))
         return ArgumentsAsText;
      U32 kept[StringStack::MaxArgs];
      ArgumentKind kinds[StringStack::MaxArgs];
      U32 count = 0;
      U32 depth = 0;
      U32 deepest = 0;
      bool checked = false;   // a local or a result among the arguments
      U32 prevOp = 0;
      U32 prevAt = at;
      U32 localAt = 0;    // the last LoadLocalText or LocalTextArgument
      U32 fieldAt = 0;    // the last SelectLocalObjectField
      bool fields = false;
      U32 objectAt = 0;   // the object's IdentifierArgument, when the first argument is one
      U32 elementAt = 0;  // the object's local array element, when the first argument is one
      U32 fieldObjectAt = 0;   // the object's field of an object a local keeps, when the first argument is one
      for (U32 q = at + 1; q < wordCount;)
      {
         U32 op = U32(code[q]);
         if (op == OP_Breakpoint || op == OP_DeclareFunction || op == OP_Return)
            return ArgumentsAsText;
         if (op == OP_LoadLocalText || op == OP_LocalTextArgument)
            localAt = q;
         if (op == OP_SelectLocalObjectField)
            fieldAt = q;
         if (scriptOpRunStart(op) == OP_ArgumentFramePush)
         {
            depth++;
            if (depth > deepest)
               deepest = depth;
         }
         else if (op == OP_CreateObject)
         {
            if (!depth)
               return ArgumentsAsText;
            depth--;
         }
         else if (op == OP_Call || op == OP_CallResolve)
         {
            if (!depth)
            {
               if (takesLocalObject(block, code, slotWords, at, q, count, kept, objectAt, elementAt, fieldObjectAt))
               {
                  rewriteOpcode(code[at], OP_LocalMethodCall);
                  return ArgumentsAsText;
               }
               if (elementAt || fieldObjectAt)
                  return ArgumentsAsText;
               CodeWord kind = objectAt ? CallMethod : CallFunction;
               if (fields || q + 3 >= wordCount || code[q + 3] != kind || slotWords[q] ||
                   (objectAt && q - objectAt >= (1u << 22)) ||
                   (checked && (objectAt || deepest >= kCheckedCallNesting || q - at >= (1u << 22))))
                  return ArgumentsAsText;
               for (U32 i = 0; i < count; i++)
               {
                  U32 k = kept[i];
                  if (checked)
                  {
                     // Kept only while the call stays a number call (every
                     // argument of it: a run that begins as text pushes the
                     // leading numbers as texts too): the floats and
                     // constants keep their file opcodes, which read the
                     // mark.
                     slotWords[k] = KeptUnlessText + i;
                     if (kinds[i] == PlainLocal)
                        rewriteOpcode(code[k], OP_KeptLocalArgument);
                     else if (kinds[i] == CallResult)
                        rewriteOpcode(code[k], OP_KeptResultArgument);
                     continue;
                  }
                  slotWords[k] = NumberArgumentKept;
                  if (code[k] == OP_FloatArgument)
                     rewriteOpcode(code[k], OP_KeptFloatArgument);
                  else if (code[k] == OP_NumberTextArgument)
                     rewriteOpcode(code[k], OP_KeptNumberTextArgument);
               }
               if (objectAt)
                  slotWords[objectAt] = NumberArgumentKept;
               slotWords[q] = NumberCallBase + count + (objectAt ? (q - objectAt) << 8 : 0) +
                              (checked ? U32(CheckedCall) + ((q - at) << 8) : 0);
               slotWords[at] = objectAt ? ObjectAndNumbers : checked ? ArgumentsChecked : ArgumentsAsNumbers;
               if (code[at] == OP_ArgumentFramePush)
                  rewriteOpcode(code[at], objectAt                                        ? OP_NamedMethodNumberFramePush
                                          : takesLocalArguments(block, code, at, q, count) ? OP_LocalArgumentsCall
                                          : checked                                        ? OP_CheckedCallFramePush
                                                                                           : OP_NumberCallFramePush);
               return slotWords[at];
            }
            depth--;
         }
         else if (op == OP_ArgumentPush && !depth && prevOp == OP_IdentifierArgument && prevAt == at + 1 &&
                  q == prevAt + fusedRunWords(OP_IdentifierArgument, 1) && !slotWords[prevAt])
            objectAt = prevAt;
         else if (op == OP_ArgumentPush && !depth && q == at + kElementObjectWords &&
                  beginsWithElementObject(code, at))
            elementAt = at + 1;
         else if (op == OP_ArgumentPush && !depth && q == at + kFieldObjectWords && localFieldArgument(code, slotWords, at + 1))
            fieldObjectAt = at + 1;
         else if (op == OP_ArgumentPush && !depth)
         {
            // The word before is the rest of the argument's fused run.
            // A constant binds as the float stack would give it only when
            // "%g" prints it whole: below a million either way.  A local's
            // run and a result's push must not be where a breakpoint may
            // stop (its file opcodes would run without the frame).
            // (Where each run's ArgumentPush stands from its first word, and
            // the constant's text operand.)
            constexpr U32 floatPush = fusedRunWords(OP_FloatArgument, 1);
            constexpr U32 constantPush = fusedRunWords(OP_NumberTextArgument, 1);
            constexpr U32 constantText = 1 + kFusedOperandOf<OP_NumberTextArgument, FusedRuns::PushText>;
            constexpr U32 localPush = fusedRunWords(OP_LocalTextArgument, 2);
            static_assert(fusedRunWords(OP_LoadLocalText) == localPush, "a local's load, then its ArgumentPush");
            U32 markAt = prevAt;
            ArgumentKind kind;
            if (prevOp == OP_FloatArgument && prevAt + floatPush == q)
               kind = FloatResult;
            else if (prevOp == OP_NumberTextArgument && prevAt + constantPush == q &&
                     slotWords[prevAt + constantText] + 999999u <= 1999998u)
               kind = WholeConstant;
            else if (prevOp == OP_LoadVariableText && prevAt == q - 1 && localAt + localPush == q &&
                     !block.isLinePosition(localAt) && !block.isLinePosition(q))
               kind = PlainLocal, markAt = localAt;
            else if ((prevOp == OP_Call || prevOp == OP_CallResolve) && prevAt == q - 4 && !block.isLinePosition(q))
               kind = CallResult, markAt = q;
            else if (prevOp == OP_LoadFieldText && prevAt == q - 1 && objectAt && fieldAt &&
                     fieldAt + kFusedRunWords<OP_SelectLocalObjectField> == prevAt)
               kind = LocalField, markAt = fieldAt, fields = true;
            else
               return ArgumentsAsText;
            if (count + (objectAt ? 1 : 0) == StringStack::MaxArgs || slotWords[markAt])
               return ArgumentsAsText;
            checked = checked || kind == PlainLocal || kind == CallResult;
            kinds[count] = kind;
            kept[count++] = markAt;
         }
         // A jump may land on an argument's last word past its fused run
         // (a conditional argument): such arguments stay texts.
         U32 start = scriptOpRunStart(op);
         S32 operands = scriptOpOperandCount(start);
         if (operands < 0)
            return ArgumentsAsText;
         for (S32 i = 0; i < operands; i++)
            if (scriptOpOperandKind(start, U32(i)) == OperandTarget)
               return ArgumentsAsText;
         prevOp = op;
         prevAt = q;
         q += 1 + U32(operands);
      }
      return ArgumentsAsText;
   }

   // Where a checked call's text result waits while the call turns text.
   std::string& checkedResultScratch()
   {
      static std::string scratch;
      return scratch;
   }

   // Whether the opcode after a call takes its result as a number (its
   // digits are not written for it): a Return hands it on to its own
   // caller, which writes them if it wants the text.
   struct ResultTakers
   {
      bool takesNumber[OP_FusedEnd] = {};
      constexpr ResultTakers()
      {
         for (U32 op : { U32(OP_TextToFloat), U32(OP_TextToInt), U32(OP_TextToNothing), U32(OP_KeptResultArgument),
                         U32(OP_Return) })
            takesNumber[op] = true;
      }
   };
   constexpr ResultTakers kResultTakers;
   inline bool resultTakesNumber(U32 nextOp) { return nextOp < OP_FusedEnd && kResultTakers.takesNumber[nextOp]; }

   // An argument from a float result, as FloatArgument pushes it: a whole
   // number as its mark, any other as its "%g" text.
   inline void pushFloatArgument(F64 value)
   {
      S32 whole;
      if (scriptPrintsAsWhole(value, whole))
         Script::runtime()->strings.pushNumberArgument(whole);
      else
      {
         Script::runtime()->strings.setFloatText(value);
         Script::runtime()->strings.advanceChar(0);
      }
   }

   // (Out of line at one step: see setTextFromVariableApart.)
   __attribute__((noinline)) void pushFloatArgumentApart(F64 value) { pushFloatArgument(value); }
   __attribute__((noinline)) void storeCurrentTextApart(Dictionary::Entry* e) { storeCurrentText(e); }

   // One number argument bound to the parameter in slot, as it would bind
   // from the text frame pushFloatArgument makes of it (inline: the binders
   // of mixed texts and numbers call it once an argument).
   __attribute__((always_inline)) inline void bindNumberArgument(Dictionary* frame, U32 slot, F64 value)
   {
      S32 whole;
      if (__builtin_expect(scriptPrintsAsWhole(value, whole), 1))
         frame->createIntInSlot(slot, whole);
      else
         frame->createInSlot(slot)->setFloatText(value);
   }

   // Binds count number arguments (the float stack's top count values,
   // the first lowest) to the parameters of the function whose entry point
   // is entry, from parameter first on (1 past a method's object), as they
   // would bind from the text frame pushFloatArgument makes of them.
   // bindNumberArguments from the parameter at, the first one that is no
   // whole number, on (out of line: the whole numbers' loop then makes no
   // call and keeps its values in registers).
   __attribute__((noinline)) void bindNumberArgumentsFrom(const U32* paramSlots, Dictionary* frame,
                                                          const F64* values, U32 at, U32 bind)
   {
      for (U32 i = at; i < bind; i++)
         bindNumberArgument(frame, paramSlots[i] - 1, values[i]);
   }

   __attribute__((always_inline)) inline void bindNumberArguments(const U32* slotWords, U32 entry, U32 params,
                                                                  Dictionary* frame, const F64* values, U32 count,
                                                                  U32 first = 0)
   {
      U32 bind = count + first < params ? count + first : params;
      if (bind <= first)
         return;
      // (Indexed from the first parameter bound: values[i] binds to paramSlots[i].)
      const U32* paramSlots = slotWords + entry + 6 + first;
      bind -= first;
      const Dictionary::SlotFill fill = frame->slotFill();
      for (U32 i = 0; i < bind; i++)
      {
         S32 whole;
         if (__builtin_expect(!scriptPrintsAsWhole(values[i], whole), 0))
         {
            bindNumberArgumentsFrom(paramSlots, frame, values, i, bind);
            return;
         }
         fill.intInSlot(paramSlots[i] - 1, whole);
      }
   }

   // Whether a local's value goes to a script method's parameter as its
   // text alone: a short unbound text (a long one goes on loan, see
   // lendLocalText).
   inline bool localTextArgument(const Dictionary::Entry* e)
   {
      return e->type == Dictionary::Entry::TypeInternalString && e->textLength < TextLoans::MinLength;
   }

   // A local's text bound to the parameter in slot, as pushVariableArgument
   // would push it from a text frame (a count's "%d" as its number),
   // keeping the object it names.
   __attribute__((always_inline)) inline void bindLocalText(Dictionary* frame, U32 slot,
                                                            const Dictionary::Entry* local)
   {
      S32 whole;
      if (scriptReadsAsWhole(local->sval, whole))
         frame->createIntInSlot(slot, whole);
      else
      {
         Dictionary::Entry* e = frame->createTextInSlot(slot, local->sval, local->textLength);
         e->namedObject = local->namedObject;
         e->namedObjectGeneration = local->namedObjectGeneration;
      }
   }

   // bindLocalArguments' loop for arguments among which are fields' texts
   // (textArguments.fields, let go of here): each binds as its load would
   // push it (never a whole number's text: takeFieldArgument took that as
   // its number).
   __attribute__((noinline)) void bindFieldTexts(Dictionary* frame, const U32* paramSlots, const F64* values,
                                                 U32 bind, U32 texts)
   {
      Interp::TextArguments& arguments = interpreter().textArguments;
      const U32 fields = arguments.fields;
      arguments.fields = 0;
      for (U32 i = 0; i < bind; i++)
      {
         if (!((texts >> i) & 1))
            bindNumberArgument(frame, paramSlots[i] - 1, values[i]);
         else if ((fields >> i) & 1)
            frame->createTextInSlot(paramSlots[i] - 1, arguments.fieldTexts[i],
                                    U32(std::strlen(arguments.fieldTexts[i])));
         else
            bindLocalText(frame, paramSlots[i] - 1, arguments.locals[i]);
      }
   }

   // bindNumberArguments of a LocalMethodCall's arguments, some of which
   // may be texts where they lie (interpreter().textArguments): a local's
   // as bindLocalText binds it, a field's as bindFieldTexts does.
   __attribute__((noinline)) void bindLocalArguments(const CodeWord* code, const U32* slotWords, U32 entry,
                                                     Dictionary* frame, const F64* values, U32 count, U32 first)
   {
      const U32 params = U32(code[entry + 5]);
      const U32 texts = interpreter().textArguments.which;
      const Dictionary::Entry* const* locals = interpreter().textArguments.locals;
      interpreter().textArguments.which = 0;
      if (!texts)
      {
         bindNumberArguments(slotWords, entry, params, frame, values, count, first);
         return;
      }
      U32 bind = count + first < params ? count + first : params;
      if (__builtin_expect(interpreter().textArguments.fields != 0, 0))
      {
         bindFieldTexts(frame, slotWords + entry + 6 + first, values, bind > first ? bind - first : 0, texts);
         return;
      }
      if (bind <= first)
         return;
      const U32* paramSlots = slotWords + entry + 6 + first;
      bind -= first;
      for (U32 i = 0; i < bind; i++)
      {
         if (!((texts >> i) & 1))
         {
            bindNumberArgument(frame, paramSlots[i] - 1, values[i]);
            continue;
         }
         bindLocalText(frame, paramSlots[i] - 1, locals[i]);
      }
   }

   // Makes name the run's current field; the field before it becomes the
   // previous one (a component store writes into it).
   __attribute__((always_inline)) inline void selectRunField(RunState* run, StringTableEntry name)
   {
      run->prevField = run->curField;
      // The index registers can be non-empty only while the registers are in use.
      if (run->regs->used)
      {
         if (!run->regs->curFieldIndex.empty() || !run->regs->prevFieldIndex.empty())
            run->regs->prevFieldIndex = run->regs->curFieldIndex;
         run->regs->curFieldIndex.clear();
      }
      run->curField = name;
   }

   // What selecting a field and then a local do to registers in use (the
   // index registers, a function's pending documentation), out of the
   // interpreter's loop: with the registers unused they do nothing.
   __attribute__((noinline)) void selectFieldOfSelectedLocal(RunState* run, StringTableEntry name)
   {
      selectRunField(run, name);
      run->regs->pendingFunctionDoc.clear();
   }

   // The dynamic field the fused step Op at ip names (its SelectField's
   // operand) on the object its local (its SelectVariable's) keeps, with
   // the registers as the run SelectVariable, LoadVariableText,
   // SelectObjectByText, SelectField leaves them after a found object (its
   // name never written: the code after never reads that text).  Null, and
   // nothing selected, without a kept object or a dynamic field the site
   // reaches.
   // (The object's local is the run's SelectVariable number nth.)
   template <U32 Op, U32 nth = 0>
   __attribute__((always_inline)) inline DynamicFieldTable::Entry* keptLocalObjectField(CodeBlock& block, RunState* run,
                                                                                       const U32* slotWords, U32 ip)
   {
      const U32 fieldAt = ip + kFusedOperandOf<Op, FusedRuns::SelectField>;
      const U32 slot = __builtin_expect(run->slots != nullptr, 1) ? slotWords[ip + kFusedOperandOf<Op, FusedRuns::SelectVariable, nth>] : 0;
      Dictionary::Entry* e = __builtin_expect(slot != 0, 1) ? slotEntry(run->slots, slot) : nullptr;
      if (__builtin_expect(!e || !e->namedObject, 0) ||
          !ScriptEval::keptObjectValid(e->namedObject, e->namedObjectGeneration))
         return nullptr;
      StringTableEntry name = reinterpret_cast<StringTableEntry>(block.code[fieldAt]);
      DynamicFieldTable::Entry* field = dynamicFieldAtSite(block, fieldAt, e->namedObject, name);
      if (__builtin_expect(!field, 0))
         return nullptr;
      Script::runtime()->eval.currentVariable = e;
      if (__builtin_expect(run->regs->used, 0))
         run->regs->pendingFunctionDoc.clear();
      run->prevObject = nullptr;
      run->curObject = e->namedObject;
      selectRunField(run, name);
      return field;
   }

   // The object the variable's value names (null: none), kept with the
   // variable when it may be; without one the value's text becomes the
   // current text.  A whole number names the object of that id, as its
   // "%d" text would.
   __attribute__((noinline)) SimObject* findObjectOfVariable(Dictionary::Entry* e)
   {
      bool keepable = false;
      U32 generation = 0;
      SimObject* object;
      if (e && e->type == Dictionary::Entry::TypeInternalInt && e->ival >= 0)
      {
         object = ScriptEval::findObjectById(U32(e->ival), &keepable, &generation);
         if (!object)
            Script::runtime()->strings.setIntText(e->ival);
      }
      else if (S32 whole; e && e->type == Dictionary::Entry::TypeInternalFloatText &&
                          scriptPrintsAsWhole(e->textSource, whole) && whole > 0)
      {
         // A whole number kept as a float: its text would be its "%d" digits.
         object = ScriptEval::findObjectById(U32(whole), &keepable, &generation);
         if (!object)
            Script::runtime()->strings.setText(e->getStringValue());
      }
      else if (e && e->type == Dictionary::Entry::TypeInternalString)
      {
         object = ScriptEval::findObject(e->sval, e->textLength, &keepable, &generation);
         if (!object)
            Script::runtime()->strings.setText(e->sval);
      }
      else
      {
         const char* name = e ? e->getStringValue() : "";
         object = ScriptEval::findObject(name, &keepable, &generation);
         if (!object)
            Script::runtime()->strings.setText(name);
      }
      if (object && e && keepable)
         keepNamedObject(e, object, generation);
      return object;
   }


   // An object kept by a variable whose class has no field of the name
   // (the class field check answered no while static fields were on): while
   // a variable keeps the object with the same generation, no object has
   // left the dictionary that found it, so it is the same object, of the
   // same class.
   struct NoClassFieldAnswer
   {
      SimObject* object;
      U32 generation;
      StringTableEntry name;
   };
   NoClassFieldAnswer gNoClassField = {};

   // The longest index text (less one) a field site keeps the key of.
   constexpr U32 kTextIndexLength = sizeof(CodeBlock::FieldSite::IndexKey::text);

   // The run of a SelectLocalObjectIndexedField at ip (its index local's
   // name): the field f[%i] of the object %v names, with the load or store
   // that follows it, when both locals have values, the index is a count
   // and the field is dynamic.  The registers and the
   // text stack end as the run leaves them (the index register holding the
   // index's digits).  Takes the words from ip on, the load or store
   // included.  valueAdvanced: a store's value is
   // the text saved below the current one (as the file's opcodes leave it);
   // otherwise it is the current text itself, not yet advanced past
   // (StoreLocalToIndexedField), and stays so.  (A compound assignment's
   // read is kept for its store, not done here with it as SelectFieldIndex
   // does: that check cost every plain read of this step.)
   // (ByText: the index is a short text; accessIndexedField picks the form,
   // so a count's access is not slowed by a text's.)
   template <bool ByText>
   __attribute__((noinline)) IndexedFieldAccess accessIndexedFieldBy(CodeBlock& block, RunState* run, U32 ip,
                                                                     bool valueAdvanced, Dictionary::Entry* index)
   {
      // The object local's name is the row's second SelectVariable operand,
      // then the field's; the opcode that loads or stores the field follows
      // the run; the field's DynamicFieldKey::stemInfo is in slotInfo at the
      // TextAdvance.
      constexpr U32 Op = OP_SelectLocalObjectIndexedField;
      const CodeWord* codeWords = block.code;
      const U32* slotWords = &block.slotInfo[0];
      // (index: the index local's entry, null without one.)
      if (!index)
         return {};
      // (The fuser takes locals with slots only: the slot word is not 0.)
      Dictionary::Entry* holder = run->slots[slotWords[ip + kFusedOperandOf<Op, FusedRuns::SelectVariable, 1>] - 1];
      S64 count = 0;
      // An index that is no count is taken when it is a short text (a
      // name: `%inv.have[%item]`).
      const char* indexText = nullptr;
      U32 indexLength = 0;
      if (!index || !holder)
         return {};
      if constexpr (!ByText)
      {
         count = countOf(index);
         if (count < 0)
            return accessIndexedFieldBy<true>(block, run, ip, valueAdvanced, index);
      }
      else
      {
         if (index->type != Dictionary::Entry::TypeInternalString || !index->textLength ||
             index->textLength >= kTextIndexLength)
            return {};
         indexText = index->sval;   // (a text's own: getStringValue's answer)
         indexLength = index->textLength;
      }
      SimObject* object = holder->namedObject;
      const U32 generation = holder->namedObjectGeneration;
      bool kept = object && ScriptEval::keptObjectValid(object, generation);
      if (!kept)
         object = findObjectOfVariable(holder);
      StringTableEntry field = reinterpret_cast<StringTableEntry>(codeWords[ip + kFusedOperandOf<Op, FusedRuns::SelectField>]);
      if (!object)
         return {};
      const U32 fieldAt = ip + kFusedOperandOf<Op, FusedRuns::SelectField>;
      // The field a text index found last at the site, while the object
      // shows the same stamp (its fields and access flags unchanged).
      const U32 textSiteIndex = ByText ? block.fieldSiteIndex(fieldAt) : 0;
      CodeBlock::FieldSite* textSite = ByText ? &block.fieldSites[textSiteIndex - 1] : nullptr;
      DynamicFieldTable::Entry* known =
         ByText ? indexedFieldAtSite<true>(block, *textSite, textSiteIndex, object, field, indexText, indexLength) : nullptr;
      // (A field the site knows has passed these checks on this object.)
      if (!known)
      {
         if (kept && object == gNoClassField.object && generation == gNoClassField.generation &&
             field == gNoClassField.name)
         {
            if (!(object->getFlags() & SimObject::ModDynamicFields))
               return {};
         }
         else
         {
            if (!object->reachesDynamicFields(field, block.fieldSiteHints[block.fieldSiteIndex(fieldAt) - 1]))
               return {};
            if (kept && (object->getFlags() & SimObject::ModStaticFields))
               gNoClassField = { object, generation, field };
         }
      }
      DynamicFieldKey key =
         known ? textSite->index->key
         : ByText ? textIndexKeyAtSite(block, fieldAt, field, indexText, indexLength)
                   : DynamicFieldKey::ofIndexedStem(field, slotWords[ip + kFusedOpAt<Op, FusedRuns::find(Op, FusedRuns::TextAdvance, 0)>], U64(count));
      Script::runtime()->eval.currentVariable = holder;
      // The registers as selecting the object, the field and the index
      // leave them (selectRunField, then the index register set: the
      // previous index register takes the current one's text, which is
      // empty while the registers are not in use).
      RunRegisters& regs = *run->regs;
      if constexpr (ByText)
      {
         if (regs.used)
         {
            regs.pendingFunctionDoc.clear();
            if (!regs.curFieldIndex.empty() || !regs.prevFieldIndex.empty())
               regs.prevFieldIndex = regs.curFieldIndex;
         }
         // (A text the site knows is copied from the site's whole buffer.)
         if (known)
            regs.curFieldIndex.assignShort(textSite->index->text, indexLength);
         else
            regs.curFieldIndex.assign(indexText, indexLength);
      }
      else if (regs.used)
      {
         regs.pendingFunctionDoc.clear();
         regs.curFieldIndex.shiftInto(regs.prevFieldIndex, U64(count));
      }
      else
         regs.curFieldIndex.setCount(U64(count));
      run->prevObject = nullptr;
      run->curObject = object;
      run->prevField = run->curField;
      run->curField = field;
      regs.used = true;
      U32 after = U32(codeWords[ip + kFusedRunRest<Op>]);
      if (after == OP_StoreFieldTextDone)
      {
         StringStack& STR = Script::runtime()->strings;
         if (valueAdvanced)
            STR.rewindTerminate();
         // A text written from a number hands the number along.
         DynamicFieldTable* table = object->getFieldDictionary();
         if (!table)
            table = &object->makeFieldDictionary();
         F64 source, read;
         if (STR.getNumber() != StringStack::NoNumber)
            table->setIndexedNumber(key, S32(STR.getNumber()));
         else if (STR.currentFloatSource(source) && scriptFloatTextValue(source, read))
            table->setFieldFraction(key, source, read);
         else
            table->setFieldValue(key, STR.getStringValue());
         return { kFusedRunRest<Op> + kFusedRunWords<OP_StoreFieldTextDone>, 0, 0 };
      }
      DynamicFieldTable::Entry* entry = known;
      if (!entry)
      {
         DynamicFieldTable* table = object->getFieldDictionary();
         // (textIndexKeyAtSite kept the text and the key: the text fits.)
         entry = !table ? nullptr : ByText ? table->findAt(key, textSite->index->position) : table->find(key);
         if (ByText && entry && textSite->index->length == indexLength && textSite->index->key == key)
         {
            textSite->index->object = object;
            textSite->index->stamp = object->fieldStamp();
            textSite->index->entry = entry;
         }
      }
      if (after == OP_LoadFieldFloat)
      {
         // (Kept for a compound assignment, as SelectLocalObjectField keeps
         // its read: the read, one operator, the store.)
         if (ByText && entry && U32(codeWords[ip + kFusedRunRest<Op> + 2]) == OP_StoreFieldFloat)
         {
            keepFieldReadWithIndex(object, field, entry, indexText, indexLength);
         }
         return { kFusedRunRest<Op> + 1, OP_LoadFieldFloat, entry ? entry->readNumber() : 0 };
      }
      if (after == OP_LoadFieldText)
      {
         if (ByText && entry)
            setTextFromField(Script::runtime()->strings, entry);
         else
            Script::runtime()->strings.setText(entry ? entry->getValue() : "");
         return { kFusedRunRest<Op> + 1, 0, 0 };
      }
      const char* value = entry ? entry->getValue() : "";
      // (Exact as a float: below 2^32.)
      return { kFusedRunRest<Op> + 1, OP_LoadFieldInt, F64(U32(Platform::atoi(value))) };
   }

   // The run of a SelectLocalObjectIndexedField at ip, by its index local's
   // form: a text that begins with no digit is no count and goes to the
   // text form at once, without the count form's saved registers.
   // (slotWords: the block's slotInfo, as the loop holds it.)
   __attribute__((always_inline)) inline IndexedFieldAccess accessIndexedField(CodeBlock& block, RunState* run,
                                                                              const U32* slotWords, U32 ip,
                                                                              bool valueAdvanced)
   {
      Dictionary::Entry* const index = run->slots ? run->slots[slotWords[ip] - 1] : nullptr;
      if (index && index->type == Dictionary::Entry::TypeInternalString && U8(index->sval[0] - '0') > 9)
         return accessIndexedFieldBy<true>(block, run, ip, valueAdvanced, index);
      return accessIndexedFieldBy<false>(block, run, ip, valueAdvanced, index);
   }


   // Binds a method's object argument, a name written in the code (of
   // length bytes), to its first parameter: as its text would bind, with
   // the object it names kept when it may be.
   inline void bindNamedObjectArgument(const U32* slotWords, U32 entry, U32 params, Dictionary* frame,
                                       StringTableEntry name, U32 length, SimObject* hint, U32 hintGeneration)
   {
      if (!params)
         return;
      Dictionary::Entry* e = frame->createTextInSlot(slotWords[entry + 6] - 1, name, length);
      if (hint)
      {
         e->namedObject = hint;
         e->namedObjectGeneration = hintGeneration;
      }
   }

   // Binds a method's object argument, an id above 0 read from a local, to
   // its first parameter: as the id's number would bind from a text frame,
   // with the object it names kept when it may be.
   inline void bindObjectIdArgument(const U32* slotWords, U32 entry, U32 params, Dictionary* frame, S32 id,
                                    SimObject* hint, U32 hintGeneration)
   {
      if (!params)
         return;
      const U32 slot = slotWords[entry + 6] - 1;
      frame->createIntInSlot(slot, id);
      keepNamedObject(frame->slots[slot], hint, hintGeneration);
   }

   // Binds the arguments of the text stack's top frame (argCount of them) to
   // the parameters of the function whose entry point is entry, in the frame
   // just pushed for it, through the body's slots: as bindArguments does,
   // without a list.
   inline void bindStackArguments(const U32* slotWords, U32 entry, U32 params, Dictionary* frame, U32 argCount,
                                  SimObject* thisHint, U32 thisHintGeneration)
   {
      StringStack& STR = Script::runtime()->strings;
      U32 first = STR.topFrameFirstArg();
      U32 bind = argCount;
      if (bind > StringStack::MaxArgs)
         bind = StringStack::MaxArgs;
      if (bind > params)
         bind = params;
      const U32* paramSlots = slotWords + entry + 6;
      for (U32 i = 0; i < bind; i++)
      {
         S64 number = STR.savedNumber(first + i);
         if (number != StringStack::NoNumber)
         {
            frame->createIntInSlot(paramSlots[i] - 1, S32(number));
            // An id above 0 found the object by that number, as the variable would.
            if (i == 0 && thisHint && number > 0)
            {
               Dictionary::Entry* e = frame->slots[paramSlots[i] - 1];
               e->namedObject = thisHint;
               e->namedObjectGeneration = thisHintGeneration;
            }
            continue;
         }
         // An argument's text ends one byte before the next text starts.
         Dictionary::Entry* e =
            frame->createTextInSlot(paramSlots[i] - 1, STR.savedText(first + i), STR.savedSpan(first + i) - 1);
         if (i == 0 && thisHint)
         {
            e->namedObject = thisHint;
            e->namedObjectGeneration = thisHintGeneration;
         }
      }
   }

   // Binds a call's arguments to the parameters of the function whose entry
   // point is entry, in the frame just pushed for it; slotWords is null when
   // the body does not run through its slots.  thisHint: the object the
   // first argument names, when the frame may keep it.
   inline void bindArguments(const CodeWord* code, const U32* slotWords, U32 entry, U32 params, Dictionary* frame,
                             U32 argc, const char** argv, const S64* argNumbers, SimObject* thisHint,
                             U32 thisHintGeneration)
   {
      U32 ip = entry;
      U32 bind = argc > 0 ? argc - 1 : 0;
      if (bind > params)
         bind = params;
      for (U32 i = 0; i < bind; i++)
      {
         StringTableEntry var = reinterpret_cast<StringTableEntry>(code[ip + 6 + i]);
         U32 slot = slotWords ? slotWords[ip + 6 + i] : 0;
         // An argument printed from a whole number, or whose text is what
         // one prints, binds as that number: it reads, prints and converts
         // exactly as its text would, and is never parsed back.
         S32 whole = 0;
         bool number = argNumbers && argNumbers[i + 1] != StringStack::NoNumber;
         if (number)
            whole = S32(argNumbers[i + 1]);
         else if (!(i == 0 && thisHint))
            number = scriptReadsAsWhole(argv[i + 1], whole);
         if (number && slot)
         {
            frame->createIntInSlot(slot - 1, whole);
            continue;
         }
         Dictionary::Entry* e = slot ? frame->createInSlot(slot - 1) : frame->add(var);
         if (number)
            e->setIntValue(whole);
         else
         {
            e->setStringValue(argv[i + 1]);
            if (i == 0 && thisHint)
            {
               e->namedObject = thisHint;
               e->namedObjectGeneration = thisHintGeneration;
            }
         }
      }
   }
}

// ---- Settings and state ---------------------------------------------------------

GlobalArrayCache& globalArrayCache()
{
   return interpreter().arrays;
}

void Con::setTaggedStringHook(TaggedStringHook hook)
{
   interpreter().taggedStringHook = hook;
}

void Con::setRunsStoppedHook(RunsStoppedHook hook)
{
   interpreter().runsStoppedHook = hook;
}

U32 Con::tagString(const char* text)
{
   Con::TaggedStringHook hook = interpreter().taggedStringHook;
   return hook ? hook(text) : numberTaggedString(text);
}

S32 ScriptEval::getMaxCallDepth()
{
   return interpreter().maxCallDepth;
}

void ScriptEval::setMaxCallDepth(S32 depth)
{
   interpreter().maxCallDepth = depth < 1 ? 1 : depth;
}

S32* ScriptEval::maxCallDepthSetting()
{
   return &interpreter().maxCallDepth;
}

U32 ScriptEval::getCallDepth()
{
   return interpreter().callDepth;
}

bool ScriptEval::isUnwinding()
{
   return interpreter().unwinding();
}

void ScriptEval::setLoopBudget(U64 jumps)
{
   interpreter().loopBudget = jumps;
}

namespace
{
   // A script call on its way through the loop.
   struct PendingCall
   {
      // A finished script call: its result, its number mark when the result
      // is the current text, the opcode that takes it, and for a method
      // call the object to let go of.
      const char* result = "";
      U32 resultLength = 0;   // a text result of a call run in this loop: its length
      S64 number = StringStack::NoNumber;
      U32 nextOp = 0;
      bool isMethod = false;
      bool argFrame = true;
      SimObject* savedThis = nullptr;
      SimObject* object = nullptr;
      // A script call about to run in this loop (inLoopCall): the function,
      // its name, and where its arguments are: for a number call its mark
      // (see numberCallCount; a method's object named in the code, with its
      // length), else 0 and frameArgs texts in the top text frame; the
      // object the first argument names, when the callee may keep it.
      Namespace::Entry* entry = nullptr;
      StringTableEntry name = nullptr;
      U32 numberMark = 0;
      U32 frameArgs = 0;
      // A LocalArgumentsCall's values (numberMark has ArgumentsInCall).
      F64 arguments[kLocalCallArguments];
      // A checked call's mode, taken from callModes by the call's fast path
      // (OP_Call of a function) when it goes on to the general one.
      bool modeText = false;
      SimObject* keptHint = nullptr;
      U32 keptGeneration = 0;
      StringTableEntry objectName = nullptr;
      U32 objectNameLength = 0;
      // A LocalMethodCall's object id (numberMark has ArgumentsInCall);
      // 0: its object is the text of its local, objectName.
      S32 objectId = 0;
   };

   // A LocalMethodCall's arguments after its object (count locals), taken
   // into values: numbers as LocalArgumentsCall takes them, a float text
   // as the number it was kept from (the text pushed from it is that
   // number's), short texts bound from their locals later
   // (interpreter().textArguments), while the text stack has room for the
   // frame they would make.  False when one is none of these: the call
   // makes its text frame.  With Computed, a null local (a computed
   // LocalMethodCall's int) takes computed's value at its place.  (Out of
   // the loop: its locals would weigh on every run.)
   template <bool Computed = false>
   __attribute__((noinline)) bool takeLocalArguments(F64* values, Dictionary::Entry* const* locals, U32 count,
                                                     const F64* computed = nullptr)
   {
      static_assert(sizeof(Interp::TextArguments::locals) / sizeof(Interp::TextArguments::locals[0]) ==
                       kLocalCallArguments,
                    "a text for each argument a LocalMethodCall takes");
      Interp::TextArguments& texts = interpreter().textArguments;
      U32 which = 0;
      U32 textBytes = 0;
      for (U32 i = 0; i < count; i++)
      {
         if (Computed && !locals[i])
         {
            values[i] = computed[i];
            continue;
         }
         if (localNumberArgument(locals[i], values[i]))
            continue;
         if (!localTextArgument(locals[i]))
            return false;
         which |= 1u << i;
         texts.locals[i] = locals[i];
         textBytes += locals[i]->textLength + 1;
      }
      if (!Script::runtime()->strings.roomFor(U64(textBytes) + StringStack::ReturnReserve + 16 * count))
         return false;
      // (Bound, and let go of, by bindLocalArguments as the callee starts.)
      texts.which = which;
      return true;
   }

   // The arguments of a LocalMethodCall after its object (count locals)
   // into values, as takeLocalArguments takes them: numbers straight from
   // the locals, the rest through it.  False: the call makes its text frame.
   __attribute__((always_inline)) inline bool takeMethodArguments(F64* values, Dictionary::Entry* const* locals,
                                                                 U32 count)
   {
      for (U32 i = 0; i < count; i++)
         if (!localNumberArgument(locals[i], values[i]))
            return takeLocalArguments(values, locals, count);
      return true;
   }

   // A LocalMethodCall of a script method run in this loop, its object
   // found (target) and held as the call's "this": the call's fields but
   // where its object goes (objectId or objectName, set by the step).
   __attribute__((always_inline)) inline void beginLocalMethodCall(PendingCall& call, const MethodTarget& target,
                                                                  Namespace::Entry* entry, StringTableEntry fnName,
                                                                  U32 argumentCount)
   {
      call.isMethod = true;
      call.savedThis = Script::runtime()->eval.thisObject;
      call.object = target.object;
      // Held for the call: the method may delete its own object.
      Script::runtime()->eval.thisObject = target.object;
      ScriptEval::holdObject(target.object);
      call.entry = entry;
      call.name = fnName;
      call.numberMark = (NumberCallBase + argumentCount) | ArgumentsInCall;
      call.keptHint = target.keptHint;
      call.keptGeneration = target.keptGeneration;
   }

   // A LocalMethodCall whose object a variable holds (locals[0]: a local, or
   // a local array's element), the others its arguments: binds them and
   // begins the call (the object by its id, else by the variable's text), or
   // false for the text frame.  The caller goes on at callAt + 4.
   __attribute__((always_inline)) inline bool beginCallOnVariable(CodeBlock& block, RunState* run, U32 callAt,
                                                                 PendingCall& call, const MethodTarget& target,
                                                                 Namespace::Entry* entry, StringTableEntry fnName,
                                                                 Dictionary::Entry* const* locals, U32 count, S32 id)
   {
      if (!takeMethodArguments(call.arguments, locals + 1, count - 1))
         return false;
      run->ownFrame->code = &block;
      run->ownFrame->ip = callAt;
      beginLocalMethodCall(call, target, entry, fnName, count - 1);
      call.objectId = id;
      if (!id)
      {
         call.objectName = locals[0]->getStringValue();
         call.objectNameLength = locals[0]->textLength;
      }
      return true;
   }

   // A LocalMethodCall of an engine method: the text frame its arguments'
   // runs would push (the object's name written in the code, when there is
   // one, then the count locals, a null one the whole constant of values)
   // goes to it, with the object as "this".
   // Returns the words taken after the call's own.  (The value stacks must
   // be synced before and reloaded after; out of the loop, where its frame
   // would weigh on every step.)
   __attribute__((noinline)) U32 callEngineMethod(CodeBlock& block, RunState* run, U32 callAt, Namespace::Entry* entry,
                                                  SimObject* object, StringTableEntry name, U32 nameLength,
                                                  Dictionary::Entry* const* locals, const F64* values, U32 count)
   {
      StringStack& STR = Script::runtime()->strings;
      STR.pushFrame();
      if (name)
         STR.pushTextArgument(name, nameLength);
      for (U32 i = 0; i < count; i++)
      {
         if (locals[i])
            pushVariableArgument(locals[i]);
         else
            STR.pushNumberArgument(S32(values[i]));
      }
      run->ownFrame->code = &block;
      run->ownFrame->ip = callAt;
      const char* argv[2 + kLocalCallArguments];
      StringTableEntry fnName = calledName(block, callAt);
      U32 argc = STR.getArgs(fnName, argv, nullptr, entry->mNumberArguments);
      SimObject* savedThis = Script::runtime()->eval.thisObject;
      Script::runtime()->eval.thisObject = object;
      ScriptEval::holdObject(object);
      U32 taken = callEngineFunction(block, callAt, run->functionName, entry, object, argc, argv);
      Script::runtime()->eval.thisObject = savedThis;
      ScriptEval::releaseObject(object);
      return taken;
   }

   // Which script calls a run may make in its own loop.
   struct InLoopCalls
   {
      const U32* slotWords = nullptr;   // the run's block's side table (null: none)
      std::size_t limit = 0;            // in-loop calls may go on while fewer are under way
      // The entry last found to run in the loop, while no namespace changes
      // (a prepared body stays prepared).
      const Namespace::Entry* preparedEntry = nullptr;
      U32 preparedGeneration = 0;
   };

   // True when a call of the script function entry may run in this loop:
   // its body is of this block and prepared, nothing watches (trace, a
   // debugger's peer, unwinding), no quit signal asks the scripts to stop
   // (the run's start stops them), and the depth limit and the stack budget
   // allow one more run.
   __attribute__((always_inline)) inline bool runsInLoop(const Namespace::Entry* entry, const CodeBlock& block,
                                                         InLoopCalls& inLoop)
   {
      return ((entry == inLoop.preparedEntry && inLoop.preparedGeneration == Namespace::getGeneration()) ||
              preparedHere(entry, &block, inLoop.slotWords, inLoop.preparedEntry, inLoop.preparedGeneration)) &&
             !interpreter().watching && !Platform::isScriptStopRequested() &&
             S32(interpreter().execDepth) <= interpreter().maxCallDepth && interpreter().inlineCount < inLoop.limit;
   }

   // The run's registers as selecting a local leaves them (SelectVariable).
   // Pending documentation (top-level code only) can be there only while
   // the run's registers are in use.
   __attribute__((always_inline)) inline void leaveLocalSelected(RunState* run)
   {
      run->curObject = run->prevObject = nullptr;
      run->prevField = nullptr;
      if (__builtin_expect(run->regs->used, 0))
         run->regs->pendingFunctionDoc.clear();
   }

   // `... $= %v` (and `!$=`), at its TextAdvanceWithNul (ip, the word
   // after it), v a local holding a text: the current text compared with
   // v's where it lies, as the plain run compares them once v's is copied
   // beside it; the outcome pushed, the current text left empty and v
   // selected as the plain run leaves them.  Returns the words past ip
   // the comparison took; 0 (the current text pushed as the plain step
   // pushes it) for any other right side.
   __attribute__((noinline)) U32 compareWithLocalAhead(RunState* run, const CodeWord* code, const U32* slotWords, U32 ip)
   {
      StringStack& STR = Script::runtime()->strings;
      if (slotWords && U32(code[ip]) == OP_LoadLocalText &&
          U32(code[ip + 1 + kFusedRunRest<OP_LoadLocalText>]) == OP_TextCompare &&
          run->slots)
      {
         const U32 slot = slotWords[ip + 1];
         Dictionary::Entry* e = slot ? slotEntry(run->slots, slot) : nullptr;
         if (e && e->type == Dictionary::Entry::TypeInternalString)
         {
            Script::runtime()->eval.currentVariable = e;
            leaveLocalSelected(run);
            Script::runtime()->values.pushInt(STR.compareCurrentWith(e->sval, e->textLength) ? 1 : 0);
            return 2 + kFusedRunRest<OP_LoadLocalText>;
         }
      }
      STR.advanceChar(0);
      return 0;
   }

   // The method a LocalMethodCall calls on target's object, or null where
   // the call makes its text frame (no object, one routed to components,
   // no such method, an engine method under trace, a script method that
   // runs apart: a site whose method never runs here, a body of another
   // file, calls as its frame's opcode from now on).  engine: the method
   // is an engine method.  frameAt: the call's frame opcode.
   __attribute__((always_inline)) inline Namespace::Entry* localMethodEntry(CodeBlock& block, const U32* slotWords,
                                                                           U32 frameAt, const MethodTarget& target,
                                                                           StringTableEntry fnName,
                                                                           InLoopCalls& inLoop, bool& engine)
   {
      if (!target.object || ScriptEval::routesToComponents(target.object, fnName))
         return nullptr;
      Namespace::Entry* entry =
         static_cast<Namespace::Entry*>(ScriptEval::lookupMethodEntry(target.object, fnName, target.site));
      if (!entry)
         return nullptr;
      engine = entry->mType != Namespace::Entry::ScriptFunctionType;
      if (engine)
         return Script::runtime()->eval.traceOn ? nullptr : entry;
      if (!runsInLoop(entry, block, inLoop))
      {
         if (neverRunsHere(entry, block, slotWords))
            rewriteOpcode(block.code[frameAt], OP_ArgumentFramePush);
         return nullptr;
      }
      return entry;
   }

   // The variable a LocalMethodCall's object is read from when it is a
   // local array's element (the select at `at`, its index a local): the
   // one findLocalElement keeps or finds for a count index; null,
   // nothing said, for another index or a missing element (the call then
   // runs as its frame opcode).
   __attribute__((noinline)) Dictionary::Entry* elementObject(CodeBlock& block, Dictionary::Entry* const* slots,
                                                              const U32* slotWords, U32 at)
   {
      constexpr U32 Op = OP_SelectGlobalElementByLocal;
      const U32 ip = at + 1;
      const U32 baseLength = slotWords[ip];
      S64 count;
      if (baseLength >= 160 || !countIndex(slots[slotWords[ip + kFusedOperandAt<Op, 2>] - 1], count))
         return nullptr;
      return findLocalElement(identText(block.code[ip]), baseLength, count);
   }

   // The object of a method call whose object is read from the variable e,
   // which holds an id above 0 (id) or (id 0) a text (kind text), the object's name or
   // any text findObject reads as it reads the pushed argument: the object
   // e keeps, else the one its value names (then kept by e, as
   // findMethodTargetById keeps it).
   __attribute__((always_inline)) inline MethodTarget targetOfVariable(Dictionary::Entry* e, S32 id,
                                                                      CodeBlock::MethodSite* site)
   {
      MethodTarget target;
      target.site = site;
      if (e->namedObject && ScriptEval::keptObjectValid(e->namedObject, e->namedObjectGeneration))
      {
         target.object = target.keptHint = e->namedObject;
         target.keptGeneration = e->namedObjectGeneration;
      }
      else
      {
         bool keepable = false;
         // (A text's length is known: a name the name cache holds is found
         // without measuring it.)
         target.object = id ? ScriptEval::findObjectById(U32(id), &keepable, &target.keptGeneration)
                            : ScriptEval::findObject(e->sval, e->textLength, &keepable, &target.keptGeneration);
         if (keepable)
         {
            target.keptHint = target.object;
            keepNamedObject(e, target.object, target.keptGeneration);
         }
      }
      return target;
   }

   // What a LocalMethodCall on a name written in the code or on a local
   // array's element did.
   enum class NamedMethodCall
   {
      AsFrame,   // nothing: the run goes on as its ArgumentFramePush
      InLoop,    // a script method runs in the loop (call holds it)
      Engine,    // an engine method was called (the value stacks need reloading)
   };

   // A LocalMethodCall's argument that is a field of the object a local
   // keeps (`%o.f`, SelectLocalObjectField, LoadFieldText, ArgumentPush):
   // the field's number when it is a whole one of fewer than seven digits
   // (a text that is one's "%d" kept as that number, as the read keeps
   // it), else (text) its text where it lies when that is short.  False:
   // the argument goes as its runs push it.
   __attribute__((noinline)) bool takeFieldArgument(DynamicFieldTable::Entry* field, F64& value, const char*& text,
                                                    U32& length)
   {
      S32 whole;
      text = nullptr;
      if (!field->readsAsWhole(whole))
      {
         if (field->pending != DynamicFieldTable::Entry::Written)
            return false;
         length = U32(std::strlen(field->text));
         text = field->text;
         return length < TextLoans::MinLength;
      }
      value = F64(whole);
      return whole > -1000000 && whole < 1000000;
   }

   // The arguments of a LocalMethodCall on a name written in the code,
   // into values: a local (fields[i] null) as takeLocalArguments takes it,
   // a whole constant (locals[i] null) as it is there, a field as
   // takeFieldArgument takes it; texts bound later where they lie, while
   // the text stack has room for the frame they would make.  False: the
   // call makes its text frame.
   __attribute__((always_inline)) inline bool takeMixedArguments(Dictionary::Entry* const* locals,
                                                                DynamicFieldTable::Entry* const* fields,
                                                                F64* values, U32 count)
   {
      Interp::TextArguments& texts = interpreter().textArguments;
      U32 which = 0;
      U32 fieldTexts = 0;
      U32 textBytes = 0;
      for (U32 i = 0; i < count; i++)
      {
         if (fields[i])
         {
            const char* text;
            U32 length = 0;
            if (!takeFieldArgument(fields[i], values[i], text, length))
               return false;
            if (!text)
               continue;
            texts.fieldTexts[i] = text;
            fieldTexts |= 1u << i;
            textBytes += length + 1;
         }
         else if (!locals[i] || localNumberArgument(locals[i], values[i]))
            continue;
         else if (localTextArgument(locals[i]))
         {
            texts.locals[i] = locals[i];
            textBytes += locals[i]->textLength + 1;
         }
         else
            return false;
         values[i] = 0;
         which |= 1u << i;
      }
      if (which && !Script::runtime()->strings.roomFor(U64(textBytes) + StringStack::ReturnReserve + 16 * count))
         return false;
      // (Bound, and let go of, by bindLocalArguments as the callee starts.)
      texts.which = which;
      texts.fields = fieldTexts;
      return true;
   }

   // The registers as the runs of a LocalMethodCall's arguments leave them,
   // in their order: a local's run selects it, a field's its object's
   // local, then the object and the field (fieldAt[i]: the field's run);
   // a constant selects nothing.
   __attribute__((always_inline)) inline void selectLikeArguments(RunState* run, const CodeWord* code,
                                                      Dictionary::Entry* const* locals,
                                                      DynamicFieldTable::Entry* const* fields, const U32* fieldAt,
                                                      U32 count)
   {
      constexpr U32 fieldName = 1 + kFusedOperandAt<OP_SelectLocalObjectField, 3>;
      for (U32 i = 0; i < count; i++)
      {
         if (!locals[i])
            continue;
         Script::runtime()->eval.currentVariable = locals[i];
         leaveLocalSelected(run);
         if (fields[i])
         {
            run->curObject = locals[i]->namedObject;
            selectRunField(run, reinterpret_cast<StringTableEntry>(code[fieldAt[i] + fieldName]));
         }
      }
   }

   // A LocalMethodCall on a name written in the code (ip at its
   // IdentifierArgument), its other arguments one to four locals, whole
   // constants or fields of objects locals keep: the object is the one the
   // call site keeps for the name, else found by it (and kept); a script
   // method run in this loop whose arguments are numbers or short texts
   // gets the name and them where they lie, an engine method whose
   // arguments are locals and constants the text frame their runs would
   // push.  next: where the run goes on after the call.  (Out of the loop,
   // whose steps it would cost registers; the value stacks are synced
   // before.  Fields: the form that takes fields, takeFieldMethodCall, to
   // which takeNamedMethodCall hands a call with one only where its own
   // walk stops, so that calls without keep their short way.)
   __attribute__((noinline)) NamedMethodCall takeFieldMethodCall(CodeBlock& block, RunState* run, U32 ip,
                                                                       PendingCall& call, InLoopCalls& inLoop,
                                                                       U32& next);

   template <bool Fields>
   __attribute__((always_inline)) inline NamedMethodCall namedMethodCallOf(CodeBlock& block, RunState* run, U32 ip,
                                                                          PendingCall& call, InLoopCalls& inLoop,
                                                                          U32& next)
   {
      constexpr U32 localOperand = 1 + kFusedOperandOf<OP_LocalTextArgument, FusedRuns::SelectVariable>;
      constexpr U32 localWords = kFusedRunWords<OP_LocalTextArgument>;
      constexpr U32 nameOperand = 1 + kFusedOperandOf<OP_IdentifierArgument, FusedRuns::PushIdentifier>;
      constexpr U32 fieldLocal = 1 + kFusedOperandOf<OP_SelectLocalObjectField, FusedRuns::SelectVariable>;
      constexpr U32 fieldName = 1 + kFusedOperandAt<OP_SelectLocalObjectField, 3>;
      constexpr U32 fieldWords = kFusedRunWords<OP_SelectLocalObjectField>;
      CodeWord* const codeWords = block.code;
      const U32* const slotWords = inLoop.slotWords;
      constexpr U32 constantText = 1 + kFusedOperandOf<OP_NumberTextArgument, FusedRuns::PushText>;
      const StringTableEntry name = reinterpret_cast<StringTableEntry>(codeWords[ip + nameOperand]);
      // The arguments: a local each (the field's object's for a field),
      // or (null) a whole constant, its value in values.
      Dictionary::Entry* locals[kLocalCallArguments];
      DynamicFieldTable::Entry* fields[kLocalCallArguments];
      U32 fieldAt[kLocalCallArguments];
      // (Taken where the call keeps them: a call that makes its frame
      // never reads them.)
      F64* const values = call.arguments;
      Dictionary::Entry* lastLocal = nullptr;
      U32 count = 0;
      U32 callAt = ip + kFusedRunWords<OP_IdentifierArgument>;
      for (; count < kLocalCallArguments; count++)
      {
         const U32 op = U32(codeWords[callAt]);
         if constexpr (Fields)
            fields[count] = nullptr;
         if (op == OP_LocalTextArgument)
         {
            lastLocal = locals[count] = run->slots[slotWords[callAt + localOperand] - 1];
            if (!lastLocal)
               return NamedMethodCall::AsFrame;
            callAt += localWords;
         }
         else if (op == OP_NumberTextArgument)
         {
            locals[count] = nullptr;
            values[count] = F64(S32(slotWords[callAt + constantText]));
            callAt += kFusedRunWords<OP_NumberTextArgument>;
         }
         else if (Fields && localFieldArgument(codeWords, slotWords, callAt))
         {
            // (The object the local keeps, as the field's select takes it.)
            Dictionary::Entry* e = run->slots[slotWords[callAt + fieldLocal] - 1];
            if (!e || !e->namedObject || !ScriptEval::keptObjectValid(e->namedObject, e->namedObjectGeneration))
               return NamedMethodCall::AsFrame;
            fields[count] = dynamicFieldAtSite(block, callAt + fieldName, e->namedObject,
                                               reinterpret_cast<StringTableEntry>(codeWords[callAt + fieldName]));
            if (!fields[count])
               return NamedMethodCall::AsFrame;
            locals[count] = e;
            fieldAt[count] = callAt;
            callAt += fieldWords + 2;
         }
         else
            break;
      }
      // (As marked: the call follows the arguments' runs.)
      if (!count || !name || (U32(codeWords[callAt]) != OP_Call && U32(codeWords[callAt]) != OP_CallResolve))
      {
         // (A field stops the short form's walk: the other form begins again.)
         if constexpr (!Fields)
            if (__builtin_expect(count < kLocalCallArguments && localFieldArgument(codeWords, slotWords, callAt), 0))
               return takeFieldMethodCall(block, run, ip, call, inLoop, next);
         return NamedMethodCall::AsFrame;
      }
      MethodTarget target = findMethodTarget(block, callAt, name, name, block.methodSiteOf(slotWords, callAt));
      // What the arguments' runs leave selected (a constant selects nothing).
      if (Fields)
         selectLikeArguments(run, codeWords, locals, fields, fieldAt, count);
      else if (lastLocal)
      {
         Script::runtime()->eval.currentVariable = lastLocal;
         leaveLocalSelected(run);
      }
      StringTableEntry fnName = calledName(block, callAt);
      bool engine = false;
      Namespace::Entry* entry = localMethodEntry(block, slotWords, ip - 1, target, fnName, inLoop, engine);
      if (!entry)
         return NamedMethodCall::AsFrame;
      if (engine)
      {
         if (Fields)
            return NamedMethodCall::AsFrame;
         next = callAt + 4 +
                callEngineMethod(block, run, callAt, entry, target.object, name, slotWords[ip + nameOperand], locals,
                                 values, count);
         return NamedMethodCall::Engine;
      }
      // Locals alone as LocalArgumentsCall takes them; with constants
      // beside them, numbers only; with fields, as takeMixedArguments takes
      // them.
      if constexpr (Fields)
      {
         if (!takeMixedArguments(locals, fields, values, count))
            return NamedMethodCall::AsFrame;
      }
      else
      {
         bool constants = false;
         for (U32 i = 0; i < count; i++)
            constants = constants || !locals[i];
         if (!constants)
         {
            if (!takeMethodArguments(call.arguments, locals, count))
               return NamedMethodCall::AsFrame;
         }
         else
         {
            for (U32 i = 0; i < count; i++)
               if (locals[i] && !localNumberArgument(locals[i], values[i]))
                  return NamedMethodCall::AsFrame;
         }
      }
      run->ownFrame->code = &block;
      run->ownFrame->ip = callAt;
      beginLocalMethodCall(call, target, entry, fnName, count);
      call.objectId = 0;
      call.objectName = name;
      call.objectNameLength = slotWords[ip + nameOperand];
      next = callAt + 4;
      return NamedMethodCall::InLoop;
   }


   __attribute__((noinline)) NamedMethodCall takeNamedMethodCall(CodeBlock& block, RunState* run, U32 ip,
                                                                PendingCall& call, InLoopCalls& inLoop, U32& next)
   {
      return namedMethodCallOf<false>(block, run, ip, call, inLoop, next);
   }

   // The form with a field among the arguments: rare beside the others,
   // whose way it keeps short.
   NamedMethodCall takeFieldMethodCall(CodeBlock& block, RunState* run, U32 ip, PendingCall& call,
                                       InLoopCalls& inLoop, U32& next)
   {
      return namedMethodCallOf<true>(block, run, ip, call, inLoop, next);
   }

   // The locals of the LocalTextArgument runs from callAt, after the count
   // in locals already (up to 1 + kLocalCallArguments in all), callAt left
   // at the run after them; false when a run's slot holds no local.
   // (In line: each call form keeps its own registers.)
   __attribute__((always_inline)) inline bool takeArgumentLocals(const RunState* run, const CodeWord* code,
                                                                 const U32* slotWords, U32& callAt,
                                                                 Dictionary::Entry** locals, U32& count)
   {
      constexpr U32 localOperand = 1 + kFusedOperandOf<OP_LocalTextArgument, FusedRuns::SelectVariable>;
      for (; count <= kLocalCallArguments && U32(code[callAt]) == OP_LocalTextArgument;
           callAt += kFusedRunWords<OP_LocalTextArgument>)
      {
         locals[count] = run->slots[slotWords[callAt + localOperand] - 1];
         if (!locals[count++])
            return false;
      }
      return true;
   }

   // A LocalMethodCall on the field of an object a local keeps (ip at the
   // field's SelectLocalObjectField: `%this.bag.add(%item, %n)`), its other
   // arguments one to four locals: while the field holds an id above 0, the
   // object of that id (kept at the call's site) is called as a call on a
   // local holding the id is, the registers left as the runs leave them.
   // Anything else (no object kept, no such dynamic field, a field holding
   // a name) makes the text frame.
   __attribute__((noinline)) NamedMethodCall takeFieldObjectMethodCall(CodeBlock& block, RunState* run, U32 ip,
                                                                      PendingCall& call, InLoopCalls& inLoop,
                                                                      U32& next)
   {
      constexpr U32 fieldLocal = 1 + kFusedOperandOf<OP_SelectLocalObjectField, FusedRuns::SelectVariable>;
      constexpr U32 fieldName = 1 + kFusedOperandAt<OP_SelectLocalObjectField, 3>;
      const U32* const slotWords = inLoop.slotWords;
      // The holder of the field's object, then the arguments' locals.
      Dictionary::Entry* locals[1 + kLocalCallArguments];
      Dictionary::Entry* const holder = run->slots[slotWords[ip + fieldLocal] - 1];
      if (!holder)
         return NamedMethodCall::AsFrame;
      // The object the local keeps, else the one its id or name finds (then
      // kept by it, as the field's select keeps it).
      S32 holderId = 0;
      if (!variableHoldsId(holder, holderId) && holder->type != Dictionary::Entry::TypeInternalString)
         return NamedMethodCall::AsFrame;
      SimObject* const owner = targetOfVariable(holder, holderId, nullptr).object;
      if (!owner)
         return NamedMethodCall::AsFrame;
      const StringTableEntry name = reinterpret_cast<StringTableEntry>(block.code[ip + fieldName]);
      DynamicFieldTable::Entry* const field = dynamicFieldAtSite(block, ip + fieldName, owner, name);
      S32 id = 0;
      if (!field || !field->readsAsWhole(id) || id <= 0)
         return NamedMethodCall::AsFrame;
      locals[0] = holder;
      U32 count = 1;
      U32 callAt = ip + kFieldObjectWords;
      if (!takeArgumentLocals(run, block.code, slotWords, callAt, locals, count))
         return NamedMethodCall::AsFrame;
      // (As marked: the call follows the arguments' runs.)
      if (count < 2 || (U32(block.code[callAt]) != OP_Call && U32(block.code[callAt]) != OP_CallResolve))
         return NamedMethodCall::AsFrame;
      MethodTarget target = findMethodTargetById(block, callAt, U32(id), nullptr);
      // What the runs leave selected: the field's object and name, then
      // each argument's local.
      Script::runtime()->eval.currentVariable = holder;
      leaveLocalSelected(run);
      run->curObject = owner;
      selectRunField(run, name);
      Script::runtime()->eval.currentVariable = locals[count - 1];
      leaveLocalSelected(run);
      StringTableEntry fnName = calledName(block, callAt);
      bool engine = false;
      Namespace::Entry* entry = localMethodEntry(block, slotWords, ip - 1, target, fnName, inLoop, engine);
      if (!entry)
         return NamedMethodCall::AsFrame;
      if (engine)
      {
         // The object's text as the field's read pushes it: its id's digits.
         char digits[16];
         const U32 length = U32(scriptFormatInt(digits, sizeof(digits), id));
         next = callAt + 4 + callEngineMethod(block, run, callAt, entry, target.object, digits, length, locals + 1,
                                              nullptr, count - 1);
         return NamedMethodCall::Engine;
      }
      if (!beginCallOnVariable(block, run, callAt, call, target, entry, fnName, locals, count, id))
         return NamedMethodCall::AsFrame;
      next = callAt + 4;
      return NamedMethodCall::InLoop;
   }

   // A LocalMethodCall on a local array's element (ip at its select), its
   // other arguments up to four locals: the element's variable stands for
   // the object's local of a call on a local (targetOfVariable), and the
   // call goes as takeNamedMethodCall's does.  (A field's object goes to
   // takeFieldObjectMethodCall.)
   __attribute__((noinline)) NamedMethodCall takeElementMethodCall(CodeBlock& block, RunState* run, U32 ip,
                                                                  PendingCall& call, InLoopCalls& inLoop, U32& next)
   {
      const U32* const slotWords = inLoop.slotWords;
      if (U32(block.code[ip]) == OP_SelectLocalObjectField)
         return takeFieldObjectMethodCall(block, run, ip, call, inLoop, next);
      // The element's variable, then the arguments' locals.
      Dictionary::Entry* locals[1 + kLocalCallArguments];
      locals[0] = U32(block.code[ip]) == OP_SelectGlobalElementByLocal ? elementObject(block, run->slots, slotWords, ip)
                                                                       : nullptr;
      if (!locals[0])
         return NamedMethodCall::AsFrame;
      U32 count = 1;
      U32 callAt = ip + kElementObjectWords;
      if (!takeArgumentLocals(run, block.code, slotWords, callAt, locals, count))
         return NamedMethodCall::AsFrame;
      // (As marked: the call follows the arguments' runs.)
      Dictionary::Entry* const e = locals[0];
      S32 id = 0;
      if ((U32(block.code[callAt]) != OP_Call && U32(block.code[callAt]) != OP_CallResolve) ||
          (!variableHoldsId(e, id) && e->type != Dictionary::Entry::TypeInternalString))
         return NamedMethodCall::AsFrame;
      MethodTarget target = targetOfVariable(e, id, block.methodSiteOf(slotWords, callAt));
      // What the arguments' runs leave selected.
      Script::runtime()->eval.currentVariable = locals[count - 1];
      leaveLocalSelected(run);
      StringTableEntry fnName = calledName(block, callAt);
      bool engine = false;
      Namespace::Entry* entry = localMethodEntry(block, slotWords, ip - 1, target, fnName, inLoop, engine);
      if (!entry)
         return NamedMethodCall::AsFrame;
      if (engine)
      {
         next = callAt + 4 + callEngineMethod(block, run, callAt, entry, target.object, nullptr, 0, locals, nullptr, count);
         return NamedMethodCall::Engine;
      }
      if (!beginCallOnVariable(block, run, callAt, call, target, entry, fnName, locals, count, id))
         return NamedMethodCall::AsFrame;
      next = callAt + 4;
      return NamedMethodCall::InLoop;
   }

   // The step of a LocalMethodCall whose frame's opcode at frameAt has the
   // mark `mark` has passed over the count locals before its computed int:
   // marked ComputedCallArgument, the call waits for it (computedCalls.h);
   // false for any other mark (the step pushes the frame).
   __attribute__((noinline)) bool waitForComputedInt(const RunState* run, U32 frameAt, U32 mark,
                                                     Dictionary::Entry* const* locals, U32 count)
   {
      if (!computedCallMark(mark))
         return false;
      ComputedCalls::wait(run, frameAt, frameAt + (mark >> 8), locals, count);
      return true;
   }

   // A LocalMethodCall whose frame is marked ComputedIntArgument, at the
   // IntArgument at intAt (value: its int): the frame's step passed over
   // the locals before it, so the object and the other arguments are read
   // from their locals now, as the call's runs would push them (the
   // expression between reads numbers only).  A script method run in this
   // loop gets the int bound as a whole number is (below a million: larger
   // ones go as text, see bindNumberArgument) beside the locals, an engine
   // method the text frame the runs would push.  Otherwise (AsFrame) the
   // text frame of the arguments before the int and the int itself is
   // pushed, and the run goes on with the runs after it (next).
   // frameAt ComputedCalls::FrameWaiting: calls marked ComputedCallArgument
   // wait for their ints, and this IntArgument is the one of the call of
   // this run that waits for it, whose locals before the int are read from
   // the copies it kept, if it did; or it is another one (a call's inside
   // the int), which pushes its int as IntArgument does.  (The loop's
   // computedCallFrame is ComputedCalls::gLoopFrame after it.)
   __attribute__((noinline)) NamedMethodCall takeComputedMethodCall(CodeBlock& block, RunState* run, U32 frameAt,
                                                                   U32 intAt, S32 value, PendingCall& call,
                                                                   InLoopCalls& inLoop, U32& next)
   {
      constexpr U32 localOperand = 1 + kFusedOperandOf<OP_LocalTextArgument, FusedRuns::SelectVariable>;
      constexpr U32 localWords = kFusedRunWords<OP_LocalTextArgument>;
      const U32* const slotWords = inLoop.slotWords;
      const CodeWord* const code = block.code;
      Dictionary::Entry* locals[1 + kLocalCallArguments];
      F64 values[1 + kLocalCallArguments];
      U32 count = 0;
      ComputedCalls::Waiting* kept = nullptr;
      if (frameAt == ComputedCalls::FrameWaiting)
      {
         ComputedCalls::Waiting* const awaited = ComputedCalls::take(run, intAt);
         if (!awaited)
         {
            Script::runtime()->strings.pushNumberArgument(value);
            next = intAt + kFusedRunWords<OP_IntArgument>;
            return NamedMethodCall::AsFrame;
         }
         frameAt = awaited->frameAt;
         if (awaited->kept)
            kept = awaited;
      }
      // (As marked: the locals' runs, then the expression.)
      for (U32 p = frameAt + 1; U32(code[p]) == OP_LocalTextArgument; p += localWords)
         locals[count++] = run->slots[slotWords[p + localOperand] - 1];
      const U32 computed = count;
      if (__builtin_expect(kept != nullptr, 0))
         for (U32 i = 0; i < computed; i++)
            locals[i] = &kept->copies[i];
      locals[count] = nullptr;
      values[count++] = F64(value);
      next = intAt + kFusedRunWords<OP_IntArgument>;
      U32 callAt = next;
      bool complete = true;
      for (; U32(code[callAt]) == OP_LocalTextArgument; callAt += localWords)
      {
         locals[count] = run->slots[slotWords[callAt + localOperand] - 1];
         complete = complete && locals[count++];
      }
      Dictionary::Entry* const e = locals[0];
      S32 id = 0;
      if (complete && (variableHoldsId(e, id) || e->type == Dictionary::Entry::TypeInternalString))
      {
         MethodTarget target = targetOfVariable(e, id, block.methodSiteOf(slotWords, callAt));
         // What the arguments' runs leave selected: the expression's last
         // select, or the last local after it.
         if (count > computed + 1)
         {
            Script::runtime()->eval.currentVariable = locals[count - 1];
            leaveLocalSelected(run);
         }
         StringTableEntry fnName = calledName(block, callAt);
         bool engine = false;
         Namespace::Entry* entry = localMethodEntry(block, slotWords, frameAt, target, fnName, inLoop, engine);
         if (entry && engine)
         {
            next = callAt + 4 +
                   callEngineMethod(block, run, callAt, entry, target.object, nullptr, 0, locals, values, count);
            return NamedMethodCall::Engine;
         }
         if (entry && value > -1000000 && value < 1000000 &&
             takeLocalArguments<true>(call.arguments, locals + 1, count - 1, values + 1))
         {
            run->ownFrame->code = &block;
            run->ownFrame->ip = callAt;
            beginLocalMethodCall(call, target, entry, fnName, count - 1);
            call.objectId = id;
            if (!id)
            {
               call.objectName = e->getStringValue();
               call.objectNameLength = e->textLength;
            }
            next = callAt + 4;
            return NamedMethodCall::InLoop;
         }
      }
      StringStack& STR = Script::runtime()->strings;
      STR.pushFrame();
      for (U32 i = 0; i < computed; i++)
         pushVariableArgument(locals[i]);
      STR.pushNumberArgument(value);
      return NamedMethodCall::AsFrame;
   }

   // The text frame a number call's arguments would have made, for a callee
   // that does not run in the loop: a method's object named in the code
   // (objectText of length bytes, or null), then the count numbers on top of
   // the float stack.  (floats and ftop are the loop's copies of the float
   // stack: the new top is written back to the stack as well.)
   __attribute__((always_inline)) inline void floatsToTextFrame(U32 count, const char* objectText, U32 objectLength,
                                                                const F64* floats, U32& ftop)
   {
      StringStack& STR = Script::runtime()->strings;
      U32 base = ftop >= count ? ftop - count : 0;
      STR.pushFrame();
      if (objectText)
         STR.pushTextArgument(objectText, objectLength);
      for (U32 i = 1; i <= count; i++)
         pushFloatArgument(base + i <= ftop ? floats[base + i] : 0);
      ftop = base;
      Script::runtime()->values.mFloatTop = ftop;
   }

   // A checked call turns text at its argument of index `kept`: the
   // arguments kept before it become its text frame.  (floats, ftop and
   // itop are the loop's copies: both tops are written back.)
   __attribute__((always_inline)) inline void checkedCallToText(RunState* run, U32 kept, const F64* floats, U32& ftop,
                                                                U32 itop)
   {
      floatsToTextFrame(kept, nullptr, 0, floats, ftop);
      Script::runtime()->values.mIntTop = itop;
      run->callModes |= 1;
   }

   // The current text into the run's selected field, as StoreFieldText
   // stores it (the loop's value stack tops written back around it).
   __attribute__((always_inline)) inline void storeSelectedField(RunState* run)
   {
      run->prevObject = storeField(run->curObject, run->curField, run->regs->curFieldIndex, run->prevObject,
                                   run->prevField, run->regs->prevFieldIndex);
   }

   // What the general call path leaves the loop to do.
   enum class CallStep
   {
      Next,       // the call is done: go on
      Done,       // no call was made (an unknown function, object or method): go on from the next opcode
      InLoop,     // a script call runs in the loop (call holds it)
      Returned,   // a script call ran in a run of its own: its result is in call
      Finished,   // the loop budget ran out: the run ends
      FloatsForm, // an engine function's floats form takes the numbers (call holds it; ip at the call's operands)
   };

   // The general way of a call (OP_CallResolve, and OP_Call off its fast
   // path), with the value stacks written back (floats and ftop, the loop's
   // copies, stay right): finds the function or the
   // method's object and entry, makes the text frame a number call needs,
   // and calls an engine function or a script function that does not run in
   // the loop.  A script call that does is left in call for the loop.
   __attribute__((always_inline)) inline CallStep resolveCall(CodeBlock& block, U32 op, U32& ip, RunState* run, bool noCalls,
                                                  const char* namedArgText, StringTableEntry namedArgName,
                                                  PendingCall& call, InLoopCalls& inLoop, const F64* floats, U32& ftop)
   {
      StringStack& STR = Script::runtime()->strings;
      CodeWord* const words = block.code;
      const U32* const slotWords = inLoop.slotWords;
      const char* callArgv[StringStack::MaxArgs + 1];
      S64 callNumbers[StringStack::MaxArgs + 1];
      U32 at = ip - 1;
      StringTableEntry fnName = reinterpret_cast<StringTableEntry>(words[ip]);
      U32 callKind = U32(words[ip + 2]);
      ip += 3;
      Namespace::Entry* entry = nullptr;
      // A number call (markNumberCall) has its arguments on the float
      // stack: a script function run in this loop binds them from
      // there, any other callee gets them as a text frame now.
      // Marks hold only for a run through its slots, which made them:
      // a body run as it is (even one prepared meanwhile by its own
      // inner calls) pushes its arguments as texts, and reads no page
      // of the side table here.
      U32 numberCallMark = run->slots ? slotWords[at] : 0;
      const U32 checkedMark = numberCallMark & CheckedCall ? numberCallMark : 0;
      if (checkedMark)
      {
         // A checked call turned text has its text frame.
         bool taken = op == OP_Call && callKind == CallFunction;
         bool asText = taken ? call.modeText : (run->callModes & 1) != 0;
         if (!taken)
            run->callModes >>= 1;
         if (asText)
            numberCallMark = 0;
      }
      bool numberCall = false;
      if (op == OP_CallResolve || callKind == CallFunction)
      {
         entry = functionAtCallSite(block, at, op == OP_CallResolve);
         if (numberCallMark && !noCalls && takesFloats(entry, numberCallMark, ftop))
         {
            ip = at + 1;
            call.entry = entry;
            call.numberMark = numberCallMark;
            return CallStep::FloatsForm;
         }
         if (checkedMark &&
             (!entry || entry->mType != Namespace::Entry::ScriptFunctionType || entry->mCode != &block))
            checkedCallBeginsAsText(words, block.slotInfo.data(), at, checkedMark);
         if (numberCallMark)
         {
            numberCall = entry && runsInLoop(entry, block, inLoop);
            if (!numberCall)
               floatsToTextFrame(numberCallCount(numberCallMark), nullptr, 0, floats, ftop);
         }
         if (!entry)
         {
            warnUnknownFunction(block, at);
            STR.popFrame();
            STR.setText("");
            return CallStep::Done;
         }
      }

      // The arguments are listed (callArgv) only when something needs
      // the list: a script function run in this loop binds them
      // straight from the text stack.  A script function binds
      // numbered arguments without their text; a method call needs the
      // text of its object argument, and every text only when
      // something other than a script function takes it (an engine
      // function that reads some as numbers only gets those as marks).
      // keptUnwritten: the argv positions whose digits stay unwritten.
      U32 keptUnwritten = 0;
      if (!Script::runtime()->eval.traceOn)
      {
         if (callKind == CallMethod ||
             (callKind == CallFunction && entry->mType == Namespace::Entry::ScriptFunctionType))
            keptUnwritten = StringStack::AllUnwritten;
         else if (callKind == CallFunction)
            keptUnwritten = entry->mNumberArguments;
      }
      U32 callArgc = 0;
   #define LIST_ARGUMENTS()                                                         \
      if (!callArgc)                                                                \
         callArgc = STR.getArgs(fnName, callArgv, callNumbers, keptUnwritten)
      // A method number call has no text frame (yet) either.
      U32 frameArgs = numberCall || (numberCallMark && callKind == CallMethod) ? 0 : STR.topFrameArgCount();
      if (__builtin_expect(frameArgs > StringStack::MaxArgs, 0))
         warnDroppedArguments(block.positionText(at), fnName);
      if (Dictionary* callerFrame = Script::runtime()->eval.getCurrentFrame())
      {
         callerFrame->code = &block;
         callerFrame->ip = at;
      }
      SimObject* savedThis = Script::runtime()->eval.thisObject;
      bool isMethod = callKind == CallMethod;
      MethodTarget target;
      StringTableEntry objectName = nullptr;   // a method number call's object, as named in the code
      U32 objectNameLength = 0;
      bool methodLookedUp = false;
      bool componentsTookCall = false;
      if (isMethod && numberCallMark)
      {
         // The object is named in the code and the other arguments
         // are on the float stack: a script method run in this loop
         // binds them from there, any other callee gets the text frame
         // they would have made.
         U32 objectAt = numberCallObjectAt(at, numberCallMark);
         objectName = reinterpret_cast<StringTableEntry>(words[objectAt + 1]);
         objectNameLength = slotWords[objectAt + 1];
         target = findMethodTarget(block, at, identText(words[objectAt + 1]), objectName,
                                   block.methodSiteOf(slotWords, at));
         if (target.object && !noCalls && !ScriptEval::routesToComponents(target.object, fnName))
         {
            entry = static_cast<Namespace::Entry*>(
               ScriptEval::lookupMethodEntry(target.object, fnName, target.site));
            numberCall = entry && runsInLoop(entry, block, inLoop);
         }
         if (numberCall)
         {
            Script::runtime()->eval.thisObject = target.object;
            ScriptEval::holdObject(target.object);
         }
         else
         {
            // (An entry found above is the object's method: no component routes it.)
            methodLookedUp = entry != nullptr;
            floatsToTextFrame(numberCallCount(numberCallMark), identText(words[objectAt + 1]), objectNameLength, floats,
                              ftop);
            frameArgs = STR.topFrameArgCount();
         }
      }
      if (isMethod && !numberCall)
      {
         const char* objectText = nullptr;
         if (numberCallMark)
            objectText = identText(reinterpret_cast<CodeWord>(objectName));   // its object found above
         else
         {
            U32 first = frameArgs ? STR.topFrameFirstArg() : 0;
            S64 number = frameArgs ? STR.savedNumber(first) : StringStack::NoNumber;
            if (number > 0)
               target = findMethodTargetById(block, at, U32(number), run->ownFrame);
            else
            {
               if (frameArgs)
               {
                  if (number != StringStack::NoNumber)
                     STR.writeUnwrittenArgs();
                  objectText = STR.savedText(first);
               }
               target = findMethodTarget(block, at, objectText,
                                        objectText && objectText == namedArgText ? namedArgName : nullptr,
                                        block.methodSiteAt(at));
            }
         }
         if (!target.object)
         {
            if (!objectText && frameArgs)
            {
               // An id that names no object: the warning shows its digits.
               STR.writeUnwrittenArgs();
               objectText = STR.savedText(STR.topFrameFirstArg());
            }
            warnUnknownObject(block, at, objectText);
            STR.popFrame();
            STR.setText("");
            return CallStep::Done;
         }
         Script::runtime()->eval.thisObject = target.object;
         // Held for the call: the method may delete its own object.
         ScriptEval::holdObject(target.object);
         if (!methodLookedUp)
         {
            if (!noCalls && ScriptEval::routesToComponents(target.object, fnName))
            {
               LIST_ARGUMENTS();
               componentsTookCall = passToComponents(target.object, callArgc, callArgv, keptUnwritten);
            }
            entry = static_cast<Namespace::Entry*>(
               ScriptEval::lookupMethodEntry(target.object, fnName, target.site));
         }
      }
      else if (callKind == CallParent)
      {
         Namespace* parent = run->thisNamespace ? run->thisNamespace->mParent : nullptr;
         entry = parent ? parent->lookup(fnName) : nullptr;
      }

      if (!entry || noCalls)
      {
         if (!noCalls && !componentsTookCall)
            warnUnknownCommand(block, at, target.object);
         STR.popFrame();
         STR.setText("");
         Script::runtime()->eval.thisObject = savedThis;
         if (isMethod)
            ScriptEval::releaseObject(target.object);
         return CallStep::Done;
      }

      if (entry->mType == Namespace::Entry::ScriptFunctionType)
      {
         call.nextOp = U32(words[ip]);   // at worst the Return past the end
         call.isMethod = isMethod;
         call.savedThis = savedThis;
         call.object = target.object;
         bool takesNumber = resultTakesNumber(call.nextOp);
         U32 fnIp = entry->mFunctionOffset;
         if (numberCall || runsInLoop(entry, block, inLoop))
         {
            call.entry = entry;
            call.name = fnName;
            call.numberMark = numberCall ? numberCallMark : 0;
            call.frameArgs = frameArgs;
            call.keptHint = target.keptHint;
            call.keptGeneration = target.keptGeneration;
            call.objectName = objectName;
            call.objectNameLength = objectNameLength;
            return CallStep::InLoop;
         }
         call.result = "";
         interpreter().callerTakesNumber = takesNumber;
         interpreter().thisObjectHint = target.keptHint;
         interpreter().thisObjectGeneration = target.keptGeneration;
         // (A function declared with an empty body runs nothing: its
         // arguments are not even listed.)
         if (fnIp && entry->mCode)
         {
            LIST_ARGUMENTS();
            call.result = entry->mCode->exec(fnIp, fnName, entry->mNamespace, callArgc, callArgv, false,
                                            entry->mPackage, -1, callNumbers);
         }
         call.argFrame = true;
         return CallStep::Returned;
      }
   #undef LIST_ARGUMENTS
      // The engine function gets the digits of all but the arguments it
      // reads as numbers only, written as they are listed.
      if (keptUnwritten == StringStack::AllUnwritten)
      {
         keptUnwritten = entry->mNumberArguments;
         if (callArgc)
            STR.writeUnwrittenArgs(keptUnwritten);
      }
      if (!callArgc)
         callArgc = STR.getArgs(fnName, callArgv, nullptr, keptUnwritten);
      ip += callEngineFunction(block, at, run->functionName, entry,
                               isMethod ? target.object : Script::runtime()->eval.thisObject, callArgc, callArgv);
      if (isMethod)
      {
         Script::runtime()->eval.thisObject = savedThis;
         ScriptEval::releaseObject(target.object);
      }
      return interpreter().unwinding() ? CallStep::Finished : CallStep::Next;
   }

}

// ---- The interpreter -----------------------------------------------------------------

// A run starts: the depth and stack checks, the frame (a function's with
// its arguments bound, a new one, or a reference to a caller's), the current
// block.  False when the run is refused (the current text is then "").
__attribute__((always_inline)) inline bool CodeBlock::enterRun(Interp::RunEntry& e, U32& ip, StringTableEntry functionName, Namespace* thisNamespace,
                         U32 argc, const char** argv, StringTableEntry packageName, S32 frameSelector,
                         const S64* argNumbers)
{
   StringStack& STR = Script::runtime()->strings;
   e.callerTakesNumber = interpreter().callerTakesNumber;
   interpreter().callerTakesNumber = false;
   SimObject* const thisObjectHint = interpreter().thisObjectHint;
   interpreter().thisObjectHint = nullptr;

   if (interpreter().execDepth == 0)
   {
      char marker;
      interpreter().stackBase = reinterpret_cast<std::uintptr_t>(&marker);
   }

   // Every run counts against the depth and the stack, a file's or an eval
   // text's top-level code as much as a function: exec and eval nest too.
   if (interpreter().unwinding() || Platform::isScriptStopRequested() ||
       S32(interpreter().execDepth) > interpreter().maxCallDepth || stackExhausted())
   {
      // After a quit signal no run starts; one called by a run in progress
      // stops that run too.
      if (Platform::isScriptStopRequested())
      {
         if (interpreter().execDepth > 0)
            stopForQuit();
      }
      else if (!interpreter().unwinding())
         reportRunRefused(this, functionName, argv != nullptr, S32(interpreter().execDepth) > interpreter().maxCallDepth);
      // A block made for this run alone (eval text, a file's code) goes now.
      retain();
      release();
      STR.setText("");
      return false;
   }

   retain();
   interpreter().execDepth++;
   STR.clearFunctionOffset();
   e.startDepth = STR.startDepth();
   e.frameDepth = STR.frameDepth();
   e.isFunction = argv != nullptr;
   // A function run numbers its locals (slots) in its own frame.
   const U32* const slotWords = slotInfo.size() == codeSize ? slotInfo.data() : nullptr;

   if (e.isFunction)
   {
      if (slotWords && !bodyPrepared(ip))
         prepareFunctionOnce(ip);
      interpreter().callDepth++;
      U32 params = U32(code[ip + 5]);
      if (Script::runtime()->eval.traceOn)
         traceEntering(packageName, thisNamespace, functionName, argc, argv);
      Script::runtime()->eval.pushFrame(functionName, thisNamespace);
      e.pushedFrame = true;
      Dictionary* frame = Script::runtime()->eval.getCurrentFrame();
      // A body runs through its slots once prepared (a first call may run
      // it as it is, see prepareFunctionOnce).
      if (slotWords && bodyPrepared(ip))
      {
         e.ownFrame = frame;
         frame->beginSlots(slotWords[ip], slotNames.data() + slotWords[ip + 1]);
         e.slots = frame->slots;
      }
      bindArguments(code, e.slots ? slotWords : nullptr, ip, params, frame, argc, argv, argNumbers, thisObjectHint,
                    interpreter().thisObjectGeneration);
      ip = ip + 6 + params;
      e.curStrings = functionStrings;
      e.curFloats = functionFloats;
   }
   else
   {
      e.curStrings = globalStrings;
      e.curFloats = globalFloats;
      if (frameSelector < 0)
      {
         Script::runtime()->eval.pushFrame(nullptr, nullptr);
         e.pushedFrame = true;
         // A frame of its own numbers the top-level locals as a function's.
         if (slotWords && topLevelSlots)
         {
            e.ownFrame = Script::runtime()->eval.getCurrentFrame();
            e.ownFrame->beginSlots(topLevelSlotCount, slotNames.data() + topLevelSlotNames);
            e.slots = e.ownFrame->slots;
         }
      }
      else
      {
         S32 index = S32(Script::runtime()->eval.getStackDepth()) - 1 - frameSelector;
         if (index >= 0)
         {
            // (It may set a local a waiting views frame shows, or one a
            // call waiting for its int reads.)
            ViewCalls::keepWaitingTexts();
            ComputedCalls::keepWaitingLocals();
            Script::runtime()->eval.pushFrameRef(index);
            e.pushedFrame = true;
            // The text's locals are the frame's: numbered here, each slot
            // holds the entry of that frame the name finds.
            if (slotWords && topLevelSlots)
            {
               e.ownFrame = Script::runtime()->eval.getCurrentFrame();
               e.ownFrame->beginSlots(topLevelSlotCount, slotNames.data() + topLevelSlotNames);
               e.slots = e.ownFrame->slots;
            }
         }
      }
   }

   // The debugger follows new frames (not references to existing ones) for stepping.
   // (Without a debugger each test ends at its first word.)
   e.followedFrame = e.pushedFrame && (e.isFunction || frameSelector < 0);
   if (TelDebugger && e.followedFrame)
      TelDebugger->noteFrameEntered();

   e.savedBlock = CodeBlock::getCurrentBlock();
   CodeBlock::setCurrentBlock(this);
   if (e.savedBlock != this && name)
   {
      Con::setVariable("$Con::File", name);
      Con::setVariable("$Con::Root", firstFolder ? firstFolder : "");
   }
   return true;
}

// A run ends as it began (the value stacks are back already): the half made
// objects, the frame, the current block, the depth; the result text.
__attribute__((always_inline)) inline const char* CodeBlock::leaveRun(const Interp::RunEntry& e, const Interp::RunState& run)
{
   StringStack& STR = Script::runtime()->strings;
   // Only a run that used its registers can leave an object half made.
   if (run.regs->used)
      abandonCreations(*run.regs);
   if (TelDebugger && e.followedFrame)
      TelDebugger->noteFrameLeft();
   if (e.pushedFrame)
      Script::runtime()->eval.popFrame();
   if (!e.isFunction)
      releaseGlobalPools();
   if (e.isFunction && Script::runtime()->eval.traceOn)
      traceLeaving(run.packageName, run.thisNamespace, run.functionName);
   CodeBlock::setCurrentBlock(e.savedBlock);
   if (e.savedBlock && e.savedBlock != this && e.savedBlock->name)
   {
      Con::setVariable("$Con::File", e.savedBlock->name);
      Con::setVariable("$Con::Root", e.savedBlock->firstFolder ? e.savedBlock->firstFolder : "");
   }
   STR.cutBack(run.entryStartDepth, run.entryFrameDepth);
   if (e.isFunction)
      interpreter().callDepth--;
   interpreter().execDepth--;
   const char* result = run.callerTakesNumber ? STR.currentAddress() : STR.getStringValue();
   if (interpreter().execDepth == 0)
   {
      const bool stopped = interpreter().unwinding();
      // A stopped run's result is the empty text (what it left is no result).
      if (stopped)
         STR.setText("");
      interpreter().setWatching(InterpreterState::WatchUnwinding, false);
      ViewCalls::dropWaiting();
      ComputedCalls::dropWaiting();
      if (interpreter().budgetCut)
      {
         interpreter().loopBudget = interpreter().budgetBeforeStop;
         interpreter().budgetCut = false;
      }
      STR.releaseRetired();
      result = STR.getStringValue();
      if (stopped && interpreter().runsStoppedHook)
         interpreter().runsStoppedHook();
   }
   release();
   return result;
}


const char* CodeBlock::exec(U32 ip, StringTableEntry functionName, Namespace* thisNamespace, U32 argc,
                            const char** argv, bool noCalls, StringTableEntry packageName, S32 frameSelector,
                            const S64* argNumbers)
{
   StringStack& STR = Script::runtime()->strings;
   ValueStacks& VS = Script::runtime()->values;
   Interp::RunEntry e;
   if (!enterRun(e, ip, functionName, thisNamespace, argc, argv, packageName, frameSelector, argNumbers))
      return STR.getStringValue();
   const U32* const slotWords = slotInfo.size() == codeSize ? slotInfo.data() : nullptr;

   // The value stack tops live in locals while this run works; SYNC writes
   // them back before anything that may run script, RELOAD takes them again.
   S64* ints = VS.mInts;
   F64* floats = VS.mFloats;
   U32 itop = VS.mIntTop;
   U32 ftop = VS.mFloatTop;
#define SYNC() (VS.mIntTop = itop, VS.mFloatTop = ftop)
#define RELOAD() (ints = VS.mInts, floats = VS.mFloats, itop = VS.mIntTop, ftop = VS.mFloatTop)
#define PUSH_INT(v)                     \
   do                                   \
   {                                    \
      S64 pushed_ = (v);                \
      if (++itop >= VS.mIntCap)         \
      {                                 \
         VS.growInt();                  \
         ints = VS.mInts;               \
      }                                 \
      ints[itop] = pushed_;             \
   } while (0)
#define PUSH_FLOAT(v)                   \
   do                                   \
   {                                    \
      F64 pushed_ = (v);                \
      if (++ftop >= VS.mFloatCap)       \
      {                                 \
         VS.growFloat();                \
         floats = VS.mFloats;           \
      }                                 \
      floats[ftop] = pushed_;           \
   } while (0)
#define POP_INT() (itop ? ints[itop--] : S64(0))
#define POP_FLOAT() (ftop ? floats[ftop--] : F64(0))
#define TOP_INT() (*(itop ? &ints[itop] : (ints[0] = 0, &ints[0])))
#define TOP_FLOAT() (*(ftop ? &floats[ftop] : (floats[0] = 0, &floats[0])))

   // The running function's state (an in-loop call points run at the
   // callee's, in its in-loop frame); the registers start empty.
   RunState outerRun;
   RunState* run = &outerRun;
   run->curStrings = e.curStrings;
   run->curFloats = e.curFloats;
   run->ownFrame = e.ownFrame;
   run->slots = e.slots;
   run->regs = &registersForDepth(interpreter().execDepth);
   run->curObject = run->prevObject = run->newObject = nullptr;
   run->curField = run->prevField = nullptr;
   run->functionName = functionName;
   run->thisNamespace = thisNamespace;
   run->packageName = packageName;
   run->entryIntTop = itop;
   run->entryFloatTop = ftop;
   run->entryStartDepth = e.startDepth;
   run->entryFrameDepth = e.frameDepth;
   run->callerTakesNumber = e.callerTakesNumber;
   run->callModes = 0;
   // Where the last identifier argument's text went, until a call or an
   // object creation takes its argument frame: lets a method call on a
   // name written in the code find its object through the call site.
   const char* identifierArgText = nullptr;
   StringTableEntry identifierArgName = nullptr;
   // The position of the EndTextAppend whose begin ran last and left the
   // variable's text out; 0 when none is pending.
   U32 appendEnd = 0;
   // The frame's position of a LocalMethodCall with a computed int argument
   // whose step passed over its first arguments (ComputedIntArgument), until
   // that argument's IntArgument makes the call; ComputedCalls::FrameWaiting
   // while calls whose ints hold calls wait (ComputedCallArgument); 0 when
   // none is pending.
   U32 computedCallFrame = 0;
   // In-loop calls of this run are those of interpreter().inlineFrames past inlineBase.
   const std::size_t inlineBase = interpreter().inlineCount;
   // The in-loop calls may go on while the count stays below the limit:
   // each stands for the stack a nested run would take (this run's own is
   // in use).  A run that makes no calls (noCalls) runs none here either.
   InLoopCalls inLoop;
   inLoop.slotWords = slotWords;
   const std::uintptr_t stackInUse = stackUsed();
   inLoop.limit =
      noCalls ? 0 : inlineBase + (stackInUse < kStackBudget ? (kStackBudget - stackInUse) / kInlineFrameStack : 0);
   PendingCall call;

   auto selectField = [&](StringTableEntry name) __attribute__((always_inline)) { selectRunField(run, name); };

   // Selects the local whose name operand is at site: through its slot in
   // this run's frame when it has one, else by name; the entry goes to out.
#define SELECT_LOCAL(site, write, out)                                                                 \
   do                                                                                                  \
   {                                                                                                   \
      U32 slot_ = __builtin_expect(run->slots != nullptr, 1) ? slotWords[site] : 0;                         \
      Dictionary::Entry* entry_ = __builtin_expect(slot_ != 0, 1) ? slotEntry(run->slots, slot_) : nullptr;    \
      if (__builtin_expect(entry_ != nullptr, 1))                                                      \
         Script::runtime()->eval.currentVariable = entry_;                                                          \
      else if (slot_)                                                                                  \
         entry_ = selectEmptySlot(run->ownFrame, slot_ - 1,                                            \
                                  reinterpret_cast<StringTableEntry>(codeWords[site]), write);         \
      else                                                                                             \
         entry_ = selectNamedVariable(reinterpret_cast<StringTableEntry>(codeWords[site]), write);     \
      out = entry_;                                                                                    \
   } while (0)


   // The code array never moves while it runs (opcodes are patched in place).
   CodeWord* const codeWords = code;
   const U32 wordCount = codeSize;

   // Threaded dispatch: each opcode's code ends by fetching the next word and
   // jumping straight to that opcode's code (NEXT); words past the last
   // opcode end the run like Return.
   static void* const knownOps[OP_FusedEnd] = {
#define SCRIPT_OP_LABEL_ROW(name, ...) &&L_OP_##name,
      SCRIPT_OPS(SCRIPT_OP_LABEL_ROW, SCRIPT_OP_LABEL_ROW)
#undef SCRIPT_OP_LABEL_ROW
   };
   static_assert(sizeof(knownOps) / sizeof(knownOps[0]) == OP_FusedEnd, "one label per opcode");
   // Indexed by opcode words below 256 (larger ones go to NoConversion):
   // every value that is no opcode ends the run like Return.
   static_assert(OP_FusedEnd <= 256, "opcodes fit a byte");
   static void* opLabels[256];
   static bool opLabelsReady = false;
   if (!opLabelsReady)
   {
      for (U32 i = 0; i < 256; i++)
         opLabels[i] = i < OP_FusedEnd ? knownOps[i] : &&L_invalidOp;
      opLabelsReady = true;
   }
   // Every opcode ends inside the code, and the word past the last one is a
   // Return (see CodeBlock), so fetching needs no bounds check.  An opcode
   // word is always below 256 there (the loader refuses any other, and only
   // the fuser and the debugger write opcodes), so the next one is looked up
   // by its low byte alone; the first of a run (and a breakpoint's opcode)
   // is still checked whole.
#define NEXT()                                                               \
   do                                                                        \
   {                                                                         \
      op = U32(codeWords[ip++]);                                             \
      goto* opLabels[U8(op)];                                                \
   } while (0)

   // Jumps to the target in the word at `at`; a backward jump may stop the
   // scripts (jumpStops).
#define JUMP_TO(at) JUMP_FROM(U32(codeWords[at]), at)
   // Every other jump, from the position `from`: the end of a declaration,
   // the failure exit of an object's body.  A loaded file may point any of
   // them backwards, so they count too.
#define JUMP_FROM(target, from)                                              \
   do                                                                        \
   {                                                                         \
      U32 target_ = (target);                                                \
      if (jumpStops(target_, from))                                          \
         goto execFinished;                                                  \
      ip = target_;                                                          \
   } while (0)

   U32 op;
   for (;;)
   {
      if (ip >= wordCount)
         break;
      op = U32(codeWords[ip++]);
   dispatch:
      goto* opLabels[op < 256 ? op : U32(OP_NoConversion)];
      switch (op)
      {
         case OP_DeclareFunction: L_OP_DeclareFunction:
            declareFunction(*this, ip, *run->regs, noCalls);
            JUMP_FROM(U32(codeWords[ip + 4]), ip);
            NEXT();

         case OP_CreateObject: L_OP_CreateObject:
         {
            identifierArgText = nullptr;
            SYNC();
            SimObject* created = noCalls ? nullptr : createObjectAt(*this, ip - 1);
            RELOAD();
            STR.popFrame();
            bool isMessage = codeWords[ip + 3] != 0;
            U32 failTarget = U32(codeWords[ip + 4]);
            ip += 5;
            if (!created)
            {
               JUMP_FROM(failTarget, ip);
               break;
            }
            beginCreation(*run, created, failTarget, isMessage);
            NEXT();
         }

         case OP_CreateObjectOfConstants: L_OP_CreateObjectOfConstants:
         {
            // ArgumentFramePush, PushIdentifier class, ArgumentPush,
            // Push{Text,Identifier} name, ArgumentPush, CreateObject: the
            // arguments come from the code, no frame is pushed.
            identifierArgText = nullptr;
            constexpr U32 Op = OP_CreateObjectOfConstants;
            constexpr U32 nameAt = kFusedOperandOf<Op, FusedRuns::AnyPushName>;
            // (The name's push may have been fused with its ArgumentPush.)
            const char* name = scriptOpRunStart(U32(codeWords[ip + nameAt - 1])) == OP_PushText
                                  ? run->curStrings + codeWords[ip + nameAt]
                                  : identText(codeWords[ip + nameAt]);
            SYNC();
            SimObject* created = noCalls ? nullptr
                                         : createObjectOfConstants(*this, ip + kFusedOpAt<Op, 5>,
                                                                   identText(codeWords[ip + kFusedOperandOf<Op, FusedRuns::PushIdentifier>]),
                                                                   name);
            RELOAD();
            // CreateObject's operands: parent, datablock, internal name, message, failure exit.
            bool isMessage = codeWords[ip + kFusedOperandOf<Op, FusedRuns::CreateObject, 0, 3>] != 0;
            U32 failTarget = U32(codeWords[ip + kFusedOperandOf<Op, FusedRuns::CreateObject, 0, 4>]);
            ip += kFusedRunRest<Op>;
            if (!created)
            {
               JUMP_FROM(failTarget, ip);
               break;
            }
            beginCreation(*run, created, failTarget, isMessage);
            NEXT();
         }

         case OP_AddObject: L_OP_AddObject:
         {
            bool atRoot = codeWords[ip++] != 0;
            S64 container = atRoot ? 0 : TOP_INT();
            SYNC();
            ObjectAdded added = addCreatedObject(*this, ip - 2, *run->regs, atRoot, container);
            RELOAD();
            if (!added.id)
            {
               resumeEnclosingCreation(*run);
               if (added.failTarget != NoFailTarget)
                  JUMP_FROM(added.failTarget, ip);
               break;
            }
            if (atRoot)
               TOP_INT() = S64(added.id);
            else
               PUSH_INT(S64(added.id));
            NEXT();
         }

         case OP_EndObject: L_OP_EndObject:
            if (!run->regs->creations.empty())
               run->regs->creations.pop_back();
            resumeEnclosingCreation(*run);
            if (!codeWords[ip])
               POP_INT();
            ip += 1;
            NEXT();

         case OP_JumpIfFloatZero: L_OP_JumpIfFloatZero:
            if (POP_FLOAT() == 0)
               JUMP_TO(ip);
            else
               ip++;
            NEXT();
         case OP_JumpIfIntZero: L_OP_JumpIfIntZero:
            if (POP_INT() == 0)
               JUMP_TO(ip);
            else
               ip++;
            NEXT();
         case OP_JumpIfFloatNonZero: L_OP_JumpIfFloatNonZero:
            if (POP_FLOAT() != 0)
               JUMP_TO(ip);
            else
               ip++;
            NEXT();
         case OP_JumpIfIntNonZero: L_OP_JumpIfIntNonZero:
            if (POP_INT() != 0)
               JUMP_TO(ip);
            else
               ip++;
            NEXT();
         case OP_JumpIfIntZeroKeep: L_OP_JumpIfIntZeroKeep:
            if (TOP_INT() == 0)
               JUMP_TO(ip);
            else
            {
               POP_INT();
               ip++;
            }
            NEXT();
         case OP_JumpIfIntNonZeroKeep: L_OP_JumpIfIntNonZeroKeep:
            if (TOP_INT() != 0)
               JUMP_TO(ip);
            else
            {
               POP_INT();
               ip++;
            }
            NEXT();
         case OP_Jump: L_OP_Jump:
            JUMP_TO(ip);
            NEXT();

         case OP_Return: L_OP_Return:
            goto execFinished;

         // Each comparison and integer operation has a handler of its own.
#define FLOAT_COMPARE(opcode, test)                                                        \
         case opcode: L_##opcode:                                                        \
         {                                                                               \
            F64 t = POP_FLOAT();                                                         \
            F64 b = POP_FLOAT();                                                         \
            PUSH_INT((test) ? 1 : 0);                                                    \
            NEXT();                                                                      \
         }
         FLOAT_COMPARE(OP_FloatEqual, t == b)
         FLOAT_COMPARE(OP_FloatGreater, t > b)
         FLOAT_COMPARE(OP_FloatGreaterEqual, t >= b)
         FLOAT_COMPARE(OP_FloatLess, t < b)
         FLOAT_COMPARE(OP_FloatLessEqual, t <= b)
         FLOAT_COMPARE(OP_FloatNotEqual, t != b)
#undef FLOAT_COMPARE

#define INT_BINARY(opcode, result)                                                         \
         case opcode: L_##opcode:                                                        \
         {                                                                               \
            S64 t = POP_INT();                                                           \
            S64& b = TOP_INT();                                                          \
            b = (result);                                                                \
            NEXT();                                                                      \
         }
         INT_BINARY(OP_IntXor, t ^ b)
         INT_BINARY(OP_IntRemainder, scriptIntRemainder(t, b))
         INT_BINARY(OP_IntBitAnd, t & b)
         INT_BINARY(OP_IntBitOr, t | b)
         INT_BINARY(OP_IntShiftRight, scriptShiftRight(t, b))
         INT_BINARY(OP_IntShiftLeft, scriptShiftLeft(t, b))
         INT_BINARY(OP_IntLogicalAnd, (t && b) ? 1 : 0)
         INT_BINARY(OP_IntLogicalOr, (t || b) ? 1 : 0)
#undef INT_BINARY

         case OP_IntLogicalNot: L_OP_IntLogicalNot:
         {
            S64& t = TOP_INT();
            t = t ? 0 : 1;
            NEXT();
         }
         case OP_FloatLogicalNot: L_OP_FloatLogicalNot:
            PUSH_INT(POP_FLOAT() == 0 ? 1 : 0);
            NEXT();
         case OP_IntComplement: L_OP_IntComplement:
         {
            S64& t = TOP_INT();
            t = ~t;
            NEXT();
         }

   // Each of the four arithmetic opcodes of a family gets a handler of its
   // own: HANDLER(opcode of the family's kind, the operator).
#define FLOAT_ARITHMETIC_FAMILY(HANDLER, prefix, suffix) \
         HANDLER(OP_##prefix##Add##suffix, +)                       \
         HANDLER(OP_##prefix##Subtract##suffix, -)                  \
         HANDLER(OP_##prefix##Multiply##suffix, *)                  \
         HANDLER(OP_##prefix##Divide##suffix, /)

#define FLOAT_ARITHMETIC(opcode, oper)                                                     \
         case opcode: L_##opcode:                                                        \
         {                                                                               \
            F64 t = POP_FLOAT();                                                         \
            F64& b = TOP_FLOAT();                                                        \
            b = t oper b;                                                                \
            NEXT();                                                                      \
         }
         FLOAT_ARITHMETIC_FAMILY(FLOAT_ARITHMETIC, Float, )
#undef FLOAT_ARITHMETIC
         case OP_FloatNegate: L_OP_FloatNegate:
         {
            F64& t = TOP_FLOAT();
            t = -t;
            NEXT();
         }

         case OP_SelectVariable: L_OP_SelectVariable:
         case OP_SelectVariableForWrite: L_OP_SelectVariableForWrite:
         {
            Dictionary::Entry* selected;
            SELECT_LOCAL(ip, op == OP_SelectVariableForWrite, selected);
            (void)selected;
            ip++;
            run->curObject = run->prevObject = nullptr;
            run->prevField = nullptr;
            run->regs->pendingFunctionDoc.clear();
            NEXT();
         }
         case OP_SelectVariableByText: L_OP_SelectVariableByText:
         case OP_SelectVariableByTextForWrite: L_OP_SelectVariableByTextForWrite:
            selectByName(STR.internCurrent(), op == OP_SelectVariableByTextForWrite);
            run->curObject = run->prevObject = nullptr;
            run->prevField = nullptr;
            run->regs->pendingFunctionDoc.clear();
            NEXT();

         case OP_LoadVariableInt: L_OP_LoadVariableInt:
         {
            Dictionary::Entry* e = Script::runtime()->eval.currentVariable;
            PUSH_INT(e ? S64(e->getIntValue()) : 0);
            NEXT();
         }
         case OP_LoadVariableFloat: L_OP_LoadVariableFloat:
         {
            Dictionary::Entry* e = Script::runtime()->eval.currentVariable;
            PUSH_FLOAT(e ? F64(e->getFloatValue()) : 0);
            NEXT();
         }
         case OP_LoadVariableText: L_OP_LoadVariableText:
         {
            setTextFromVariable(Script::runtime()->eval.currentVariable);
            NEXT();
         }
         case OP_StoreVariableInt: L_OP_StoreVariableInt:
            if (Script::runtime()->eval.currentVariable)
               Script::runtime()->eval.currentVariable->setIntValue(S32(TOP_INT()));
            NEXT();
         case OP_StoreVariableFloat: L_OP_StoreVariableFloat:
            if (Script::runtime()->eval.currentVariable)
               Script::runtime()->eval.currentVariable->setFloatValue(scriptFloatToF32(TOP_FLOAT()));
            NEXT();
         case OP_StoreVariableText: L_OP_StoreVariableText:
            if (Script::runtime()->eval.currentVariable)
               storeCurrentText(Script::runtime()->eval.currentVariable);
            NEXT();

         case OP_SelectObjectByText: L_OP_SelectObjectByText:
            run->prevObject = run->curObject;
            SYNC();
            if (__builtin_expect(slotInfo.size() == codeSize, 1))
            {
               if (STR.numberUnwritten())
                  run->curObject = objectNamedByUnwrittenNumber(*this, ip - 1, STR);
               else
               {
                  const char* text = STR.getStringValue();
                  run->curObject = objectNamedAtSite(*this, ip - 1, text, STR.getLength(), STR.getNumber());
               }
            }
            else
               run->curObject = ScriptEval::findObject(STR.getStringValue());
            RELOAD();
            NEXT();
         case OP_SelectNewObject: L_OP_SelectNewObject:
            run->curObject = run->newObject;
            NEXT();
         case OP_StoreTextToNewObjectField: L_OP_StoreTextToNewObjectField:
            // A field of the body stored from the current text: the run's
            // advance and rewind would give back the same text.
            run->curObject = run->newObject;
            selectField(reinterpret_cast<StringTableEntry>(
               codeWords[ip + kFusedOperandOf<OP_StoreTextToNewObjectField, FusedRuns::SelectField>]));
            // A text that is a whole number's "%d" ("b = 2;") is stored as
            // that number, as the number's own text would be.
            if (S32 whole; STR.getNumber() == StringStack::NoNumber && scriptReadsAsWhole(STR.getStringValue(), whole))
               STR.setIntText(whole);
            SYNC();
            storeSelectedField(run);
            RELOAD();
            ip += kFusedRunRest<OP_StoreTextToNewObjectField>;
            NEXT();
         // PushText of a whole number's "%d" (its value in slotInfo), then
         // the run of StoreTextToNewObjectField: the number goes to the
         // field as that text would, never written.
         case OP_StoreNumberTextToNewObjectField: L_OP_StoreNumberTextToNewObjectField:
            if (__builtin_expect(!run->newObject, 0))
               goto L_OP_PushText;
            STR.setIntText(S32(slotWords[ip + kFusedOperandOf<OP_StoreNumberTextToNewObjectField, FusedRuns::PushText>]));
            run->curObject = run->newObject;
            selectField(reinterpret_cast<StringTableEntry>(
               codeWords[ip + kFusedOperandOf<OP_StoreNumberTextToNewObjectField, FusedRuns::SelectField>]));
            SYNC();
            storeSelectedField(run);
            RELOAD();
            ip += kFusedRunRest<OP_StoreNumberTextToNewObjectField>;
            NEXT();
         // Push{Text,Identifier} of any other text, then that run: the text
         // goes to the field straight from the code (the run drops it after).
         case OP_StoreConstTextToNewObjectField: L_OP_StoreConstTextToNewObjectField:
         case OP_StoreIdentifierToNewObjectField: L_OP_StoreIdentifierToNewObjectField:
         {
            if (__builtin_expect(!run->newObject, 0))
            {
               if (op == OP_StoreConstTextToNewObjectField)
                  goto L_OP_PushText;
               goto L_OP_PushIdentifier;
            }
            static_assert(fusedRunsAlike(OP_StoreConstTextToNewObjectField, 1) &&
                             fusedRunWords(OP_StoreIdentifierToNewObjectField) ==
                                fusedRunWords(OP_StoreConstTextToNewObjectField),
                          "a text and a name are stored alike");
            constexpr U32 Op = OP_StoreConstTextToNewObjectField;
            const char* value = op == Op ? run->curStrings + codeWords[ip + kFusedOperandOf<Op, FusedRuns::PushText>]
                                         : identText(codeWords[ip + kFusedOperandOf<Op, FusedRuns::PushText>]);
            run->curObject = run->newObject;
            selectField(reinterpret_cast<StringTableEntry>(codeWords[ip + kFusedOperandOf<Op, FusedRuns::SelectField>]));
            SYNC();
            storeConstField(run->curObject, run->curField, run->regs->curFieldIndex, value);
            RELOAD();
            ip += kFusedRunRest<Op>;
            NEXT();
         }
         case OP_FindChildByInternalName: L_OP_FindChildByInternalName:
         {
            bool recursive = codeWords[ip++] != 0;
            SYNC();
            S64 child = ScriptEval::findChildByInternalName(run->curObject, STR.internCurrent(), recursive,
                                                            positionText(ip - 2));
            RELOAD();
            PUSH_INT(child);
            NEXT();
         }
         case OP_SelectField: L_OP_SelectField:
         {
            StringTableEntry field = reinterpret_cast<StringTableEntry>(codeWords[ip]);
            selectField(field);
            // A read of a dynamic field the site knows (`%o.data.atk`'s
            // second field): the load that follows, done here.
            const U32 next = U32(codeWords[ip + 1]);
            if (run->curObject && (next == OP_LoadFieldText || next == OP_LoadFieldFloat) && slotInfo.size() == codeSize)
               if (DynamicFieldTable::Entry* entry = dynamicFieldAtSite(*this, ip, run->curObject, field))
               {
                  if (next == OP_LoadFieldText)
                  {
                     if (SimObject* named = objectNamedByFieldRead(*this, ip + 1, entry))
                     {
                        run->prevObject = run->curObject;
                        run->curObject = named;
                        ip += 3;
                        NEXT();
                     }
                     setTextFromField(STR, entry);
                  }
                  else
                     PUSH_FLOAT(entry->readNumber());
                  ip += 2;
                  NEXT();
               }
            ip++;
            NEXT();
         }
         case OP_SelectFieldIndex: L_OP_SelectFieldIndex:
            ip += selectFieldIndex(*this, run, ip, floats + ftop);
            NEXT();

         case OP_LoadFieldInt: L_OP_LoadFieldInt:
         case OP_LoadFieldFloat: L_OP_LoadFieldFloat:
         case OP_LoadFieldText: L_OP_LoadFieldText:
         {
            if (run->curObject && op == OP_LoadFieldFloat)
            {
               SYNC();
               const char* index = run->regs->curFieldIndex.c_str();
               F64 number = readFieldNumber(run->curObject, run->curField, index);
               RELOAD();
               PUSH_FLOAT(number);
               NEXT();
            }
            bool isComponent = !run->curObject;
            {
               // Texts with destructors end before NEXT's computed goto.
               const char* value = "";
               std::string word;
               SYNC();
               if (run->curObject)
                  value = ScriptEval::getObjectField(run->curObject, run->curField, run->regs->curFieldIndex.c_str());
               else
               {
                  S32 index = componentIndex(run->curField);
                  std::string whole = (run->prevObject && run->prevField)
                                         ? ScriptEval::getObjectField(run->prevObject, run->prevField,
                                                                       run->regs->prevFieldIndex.c_str())
                                         : std::string(STR.getStringValue());
                  if (index >= 0 && componentWord(whole.c_str(), index, word) && word.size() < 1024)
                     value = word.c_str();
               }
               RELOAD();
               if (op == OP_LoadFieldText)
                  STR.setText(value);
               else if (op == OP_LoadFieldFloat)
                  PUSH_FLOAT(Platform::atod(value));
               else
               {
                  S32 v = Platform::atoi(value);
                  PUSH_INT(isComponent ? S64(v) : S64(U32(v)));
               }
            }
            NEXT();
         }

         case OP_StoreFieldInt: L_OP_StoreFieldInt:
         case OP_StoreFieldFloat: L_OP_StoreFieldFloat:
         case OP_StoreFieldText: L_OP_StoreFieldText:
         {
            if (op == OP_StoreFieldInt)
               STR.setIntText(TOP_INT());
            else if (op == OP_StoreFieldFloat)
               STR.setFloatText(TOP_FLOAT());
            if (op == OP_StoreFieldFloat && storeIntoFieldJustRead(run, STR, TOP_FLOAT()))
               NEXT();
            SYNC();
            storeSelectedField(run);
            RELOAD();
            NEXT();
         }
         case OP_TextToInt: L_OP_TextToInt:
            if (STR.getNumber() != StringStack::NoNumber)
               PUSH_INT(S64(U32(S32(STR.getNumber()))));
            else
               PUSH_INT(S64(U32(Platform::atoi(STR.getStringValue()))));
            NEXT();
         case OP_TextToFloat: L_OP_TextToFloat:
            if (STR.getNumber() != StringStack::NoNumber)
               PUSH_FLOAT(F64(STR.getNumber()));
            else
               PUSH_FLOAT(Platform::atod(STR.getStringValue()));
            NEXT();
         case OP_TextToNothing: L_OP_TextToNothing:
            NEXT();
         case OP_FloatToInt: L_OP_FloatToInt:
            PUSH_INT(scriptFloatToInt(POP_FLOAT()));
            NEXT();
         case OP_FloatToText: L_OP_FloatToText:
            STR.setFloatText(POP_FLOAT());
            NEXT();
         case OP_FloatToNothing: L_OP_FloatToNothing:
            POP_FLOAT();
            NEXT();
         case OP_IntToFloat: L_OP_IntToFloat:
            PUSH_FLOAT(F64(POP_INT()));
            NEXT();
         case OP_IntToText: L_OP_IntToText:
            STR.setIntText(POP_INT());
            NEXT();
         case OP_IntToNothing: L_OP_IntToNothing:
            POP_INT();
            NEXT();

         case OP_PushInt: L_OP_PushInt:
            PUSH_INT(S64(U32(codeWords[ip++])));
            NEXT();
         case OP_PushFloat: L_OP_PushFloat:
            PUSH_FLOAT(run->curFloats[codeWords[ip++]]);
            NEXT();
         case OP_PushTaggedText: L_OP_PushTaggedText:
            pushTaggedText(codeWords, ip, run->curStrings);
            ip++;
            NEXT();
         case OP_PushText: L_OP_PushText:
            STR.setText(run->curStrings + codeWords[ip++]);
            NEXT();
         case OP_PushDocText: L_OP_PushDocText:
            keepDocText(*run->regs, run->curStrings + codeWords[ip++]);
            NEXT();
         case OP_PushIdentifier: L_OP_PushIdentifier:
            STR.setText(identText(codeWords[ip++]));
            NEXT();

         case OP_Call: L_OP_Call:
            // The common case first: a number call (its arguments on the
            // float stack) of a resolved function whose prepared body runs
            // in this loop.
            if (run->slots && U32(codeWords[ip + 2]) == CallFunction)
            {
               U32 mark = slotWords[ip - 1];
               if (mark & CheckedCall)
               {
                  call.modeText = run->callModes & 1;
                  run->callModes >>= 1;
                  if (call.modeText)
                     mark = 0;
               }
               const CodeBlock::CallSite* site = reinterpret_cast<const CodeBlock::CallSite*>(codeWords[ip + 1]);
               Namespace::Entry* entry = static_cast<Namespace::Entry*>(site->entry);
               if (mark && site->generation == Namespace::getGeneration() && entry && !entry->mFloatsCallback &&
                   runsInLoop(entry, *this, inLoop))
               {
                  // A run with slots runs in its own frame, the current one.
                  run->ownFrame->code = this;
                  run->ownFrame->ip = ip - 1;
                  identifierArgText = nullptr;
                  call.entry = entry;
                  call.name = reinterpret_cast<StringTableEntry>(codeWords[ip]);
                  call.numberMark = mark;
                  call.isMethod = false;
                  ip += 3;
                  goto inLoopCall;
               }
               // An engine function's floats form takes the numbers as they are.
               if (mark && site->generation == Namespace::getGeneration() && !noCalls && takesFloats(entry, mark, ftop))
               {
                  call.entry = entry;
                  call.numberMark = mark;
                  goto floatsFormCall;
               }
            }
            [[fallthrough]];
         case OP_CallResolve: L_OP_CallResolve:
         {
            SYNC();
            const char* namedArgText = identifierArgText;
            identifierArgText = nullptr;
            CallStep step =
               resolveCall(*this, op, ip, run, noCalls, namedArgText, identifierArgName, call, inLoop, floats, ftop);
            if (step == CallStep::InLoop)
               goto inLoopCall;
            if (step == CallStep::Returned)
               goto scriptCallReturned;   // (which takes the value stacks again)
            if (step == CallStep::Done)
               break;
            if (step == CallStep::FloatsForm)
               goto floatsFormCall;
            RELOAD();   // an engine function ran
            if (step == CallStep::Finished)
               goto execFinished;
            NEXT();
         }

         // A number call of an engine function's floats form (call holds
         // the entry and the call's mark; ip is at the call's operands).
         floatsFormCall:
         {
            // The numbers, each as the float its text reads as; a whole
            // result going into a local (`%tx = mFloor(%x / 16);`) goes
            // straight on to the store.
            const U32 count = numberCallCount(call.numberMark);
            F32 arguments[StringStack::MaxArgs];
            ftop -= count;
            for (U32 i = 0; i < count; i++)
               arguments[i] = scriptFloatArgument(floats[ftop + 1 + i]);
            SYNC();
            const F64 result = call.entry->mFloatsCallback(arguments);
            const U32 nextOp = U32(codeWords[ip + 3]);
            if (call.entry->mType != Namespace::Entry::IntCallbackType)
               ip += 3 + deliverFloatResult(result, nextOp);
            else if (nextOp == OP_StoreLocalTextPop && run->slots)
            {
               STR.setIntText(S64(result));
               ip += 4;
               op = OP_StoreLocalTextPop;
               RELOAD();
               goto L_OP_StoreLocalTextPop;
            }
            else
               ip += 3 + deliverIntResult(S64(result), nextOp);
            RELOAD();
            NEXT();
         }

         // A script call runs in this loop: its state lives in an in-loop
         // frame (the caller's waits where it is), and its run starts as
         // exec starts a function's.  ip is the caller's word after the call.
         // (Marked hot: reached by jumps alone, it would otherwise count as
         // rarely run, and its helpers be left out of line.)
         inLoopCall: __attribute__((hot));
         {
            // (Where the result goes is read from the caller's code at the
            // return; only a method call has an object and a "this" to put back.)
            InlineFrame& callee = pushInlineFrame();
            callee.returnIp = ip;
            callee.caller = run;
            callee.isMethod = call.isMethod;
            callee.argFrame = !call.numberMark;
            if (call.isMethod)
            {
               callee.savedThis = call.savedThis;
               callee.object = call.object;
            }
            run = &callee.state;
            interpreter().execDepth++;
            interpreter().callDepth++;
            STR.clearFunctionOffset();
            run->entryStartDepth = STR.startDepth();
            run->entryFrameDepth = STR.frameDepth();
            U32 fnIp = call.entry->mFunctionOffset;
            U32 params = U32(codeWords[fnIp + 5]);
            Dictionary* frame = callee.frame;
            Script::runtime()->eval.pushCallFrame(frame, call.name, call.entry->mNamespace);
            run->ownFrame = frame;
            frame->beginSlots(slotWords[fnIp], slotNames.data() + slotWords[fnIp + 1]);
            run->slots = frame->slots;
            if (call.numberMark & ArgumentsInCall)   // (a method's object first)
            {
               if (__builtin_expect(call.isMethod, 0))
               {
                  if (call.objectId)
                     bindObjectIdArgument(slotWords, fnIp, params, frame, call.objectId, call.keptHint,
                                          call.keptGeneration);
                  else
                     bindNamedObjectArgument(slotWords, fnIp, params, frame, call.objectName,
                                             call.objectNameLength, call.keptHint, call.keptGeneration);
                  if (__builtin_expect(interpreter().textArguments.which != 0, 0))
                     bindLocalArguments(codeWords, slotWords, fnIp, frame, call.arguments,
                                        numberCallCount(call.numberMark), 1);
                  else
                     bindNumberArguments(slotWords, fnIp, params, frame, call.arguments,
                                         numberCallCount(call.numberMark), 1);
               }
               else
                  bindNumberArguments(slotWords, fnIp, params, frame, call.arguments,
                                      numberCallCount(call.numberMark));
            }
            else if (call.numberMark)
            {
               U32 count = numberCallCount(call.numberMark);
               U32 base = ftop >= count ? ftop - count : 0;
               if (call.isMethod)
                  bindNamedObjectArgument(slotWords, fnIp, params, frame, call.objectName, call.objectNameLength,
                                          call.keptHint, call.keptGeneration);
               bindNumberArguments(slotWords, fnIp, params, frame, floats + base + 1, count, call.isMethod ? 1 : 0);
               ftop = base;
            }
            else
               bindStackArguments(slotWords, fnIp, params, frame, call.frameArgs, call.keptHint, call.keptGeneration);
            run->entryIntTop = itop;
            run->entryFloatTop = ftop;
            // (callModes goes on from what the frame's last run left: a
            // run reads only the bits its own checked calls pushed.  The
            // frame's registers, and the object under construction, are
            // empty: its last run emptied what it used.)
            run->curObject = run->prevObject = nullptr;
            run->curField = run->prevField = nullptr;
            // (Whether the caller takes the result as a number is read from
            // its code at the return: callerTakesNumber is for nested runs.)
            run->functionName = call.name;
            run->thisNamespace = call.entry->mNamespace;
            run->packageName = call.entry->mPackage;
            run->curStrings = functionStrings;
            run->curFloats = functionFloats;
            ip = fnIp + 6 + params;
            NEXT();
         }

         // A script call has returned (from exec or from this loop): its
         // result goes where the caller wants it.
         scriptCallReturned:
            RELOAD();
            interpreter().callerTakesNumber = false;
            interpreter().thisObjectHint = nullptr;
            call.number = call.result == STR.currentAddress() ? STR.getNumber() : StringStack::NoNumber;
            if (call.number == StringStack::NoNumber)
               call.resultLength = U32(std::strlen(call.result));
         // (A call run in this loop has the value stacks in place already,
         // took no hints, and its result is the current text.)
         inLoopCallReturned:
         {
            // A result printed from a number keeps its mark down here, and
            // goes straight to the value stack when that is where it is
            // wanted next (as a callback's number result would).
            S64 number = call.number;
            if (call.argFrame)
               STR.popFrame();
            if (number == StringStack::NoNumber)
               STR.setText(call.result, call.resultLength);
            else if (call.nextOp == OP_TextToFloat)
            {
               PUSH_FLOAT(F64(number));
               ip++;
            }
            else if (call.nextOp == OP_TextToInt)
            {
               PUSH_INT(S64(U32(S32(number))));
               ip++;
            }
            else if (call.nextOp == OP_KeptResultArgument && run->slots && !(run->callModes & 1) &&
                     number > -1000000 && number < 1000000)
            {
               PUSH_FLOAT(F64(number));
               ip++;
            }
            else if (call.nextOp == OP_Return && interpreter().inlineCount > inlineBase && !call.isMethod &&
                     !interpreter().watching && !run->regs->used)
               goto inLoopReturn;   // an in-loop run returns the number as it is (call.number)
            else
               STR.setIntText(number);
            if (call.isMethod)
            {
               Script::runtime()->eval.thisObject = call.savedThis;
               ScriptEval::releaseObject(call.object);
            }
            if (interpreter().unwinding())
               goto execFinished;
            NEXT();
         }

         case OP_TextAdvance: L_OP_TextAdvance:
            STR.advance();
            NEXT();
         case OP_TextAdvanceWithChar: L_OP_TextAdvanceWithChar:
            STR.advanceChar(char(codeWords[ip++]));
            NEXT();
         case OP_TextAdvanceWithUnderscore: L_OP_TextAdvanceWithUnderscore:
            STR.advanceChar('_');
            NEXT();
         case OP_TextAdvanceWithNul: L_OP_TextAdvanceWithNul:
            SYNC();
            ip += compareWithLocalAhead(run, codeWords, slotWords, ip);
            RELOAD();
            NEXT();
         case OP_TextRewind: L_OP_TextRewind:
            STR.rewind();
            NEXT();
         case OP_TextTerminateRewind: L_OP_TextTerminateRewind:
            STR.rewindTerminate();
            NEXT();
         case OP_TextCompare: L_OP_TextCompare:
            PUSH_INT(STR.compare() ? 1 : 0);
            NEXT();
         case OP_CompareTextToConst: L_OP_CompareTextToConst:
            // ip is at the PushText: its text's offset follows it.
            PUSH_INT(STR.compareCurrentWith(run->curStrings +
                                            codeWords[ip + (kFusedOperandAt<OP_CompareTextToConst, 1>)])
                        ? 1
                        : 0);
            ip += kFusedRunRest<OP_CompareTextToConst>;
            NEXT();
         case OP_ArgumentPush: L_OP_ArgumentPush:
            if (__builtin_expect(ViewCalls::gFrame.entry != nullptr, 0))
               goto viewTextOnStack;
            STR.pushCurrentArgument();
            NEXT();
         case OP_ArgumentFramePush: L_OP_ArgumentFramePush:
            // A number call of a prepared run pushes no text frame.
            if (run->slots)
            {
               U32 mark = slotWords[ip - 1];
               if (mark == ArgumentsUnexamined)
                  mark = markNumberCall(*this, codeWords, slotInfo.data(), wordCount, ip - 1);
               if (mark == ArgumentsAsNumbers)
                  NEXT();
               if (mark == ArgumentsChecked)
               {
                  run->callModes <<= 1;
                  NEXT();
               }
               if (mark == ArgumentsCheckedText)
               {
                  STR.pushFrame();
                  run->callModes = (run->callModes << 1) | 1;
                  NEXT();
               }
               if (mark == ObjectAndNumbers)
               {
                  // The object's name and its ArgumentPush are passed over
                  // (a breakpoint there runs the kept argument as it is).
                  if (U32(codeWords[ip]) == OP_IdentifierArgument)
                     ip += kFusedRunWords<OP_IdentifierArgument>;
                  NEXT();
               }
            }
            STR.pushFrame();
            NEXT();
         // ArgumentFramePush of a marked number call (a run without slots
         // pushes the frame as that opcode does).
         case OP_NumberCallFramePush: L_OP_NumberCallFramePush:
            if (__builtin_expect(!run->slots, 0))
               pushFrameApart(STR);
            NEXT();
         case OP_CheckedCallFramePush: L_OP_CheckedCallFramePush:
            if (__builtin_expect(!run->slots, 0))
               pushFrameApart(STR);
            else
               run->callModes <<= 1;
            NEXT();
         case OP_NamedMethodNumberFramePush: L_OP_NamedMethodNumberFramePush:
            if (__builtin_expect(!run->slots, 0))
               pushFrameApart(STR);
            else if (U32(codeWords[ip]) == OP_IdentifierArgument)
               ip += kFusedRunWords<OP_IdentifierArgument>;
            NEXT();

         case OP_Breakpoint: L_OP_Breakpoint:
         {
            if (Script::runtime()->eval.getCurrentFrame())
            {
               Script::runtime()->eval.getCurrentFrame()->code = this;
               Script::runtime()->eval.getCurrentFrame()->ip = ip - 1;
            }
            U32 line, instruction;
            lineOfPosition(ip - 1, line, instruction);
            if (TelDebugger)
               TelDebugger->onBreakInstruction(this, line);
            if (instruction == OP_Breakpoint || instruction == OP_NoConversion || instruction >= OP_FusedEnd)
               goto execFinished;
            op = instruction;
            goto dispatch;
         }

         // ---- Fused runs (fusedOps.h): each does exactly what its run does ----

   // As SelectVariable does.  Pending documentation (top-level code only)
   // can be there only while the run's registers are in use.
#define SELECTED_LOCAL() leaveLocalSelected(run)
   // Declares e as the local whose name operand is at site, selected as
   // SelectVariable selects it.
#define LOCAL_OPERAND(e, site, write)   \
   Dictionary::Entry* e;                \
   SELECT_LOCAL(site, write, e);        \
   SELECTED_LOCAL()
   // Declares left and right as the floats of the locals of row's run (its
   // second and first SelectVariable), the right one selected first as the
   // runs of two locals select them.
   // When both have entries in their slots (the common case) the slots
   // are read once and only the left one is made the current variable,
   // which is what the two selects leave.  (LOCAL_NUMBER_PAIR declares
   // them of type T: a comparison reads the locals' floats as they are,
   // since widening them keeps their order, NaN included.)
#define LOCAL_NUMBER_PAIR(T, left, right, row)                                       \
   T left, right;                                                                   \
   {                                                                                \
      constexpr U32 rightAt_ = kFusedOperandOf<row, FusedRuns::SelectVariable, 0>;  \
      constexpr U32 leftAt_ = kFusedOperandOf<row, FusedRuns::SelectVariable, 1>;   \
      Dictionary::Entry** const pairSlots_ = run->slots;                            \
      const U32 rightSlot_ = __builtin_expect(pairSlots_ != nullptr, 1) ? slotWords[ip + rightAt_] : 0;  \
      const U32 leftSlot_ = pairSlots_ ? slotWords[ip + leftAt_] : 0;               \
      Dictionary::Entry* rightEntry_ = rightSlot_ ? slotEntry(pairSlots_, rightSlot_) : nullptr; \
      Dictionary::Entry* leftEntry_ = leftSlot_ ? slotEntry(pairSlots_, leftSlot_) : nullptr;    \
      if (__builtin_expect(rightEntry_ && leftEntry_, 1))                           \
      {                                                                             \
         Script::runtime()->eval.currentVariable = leftEntry_;                      \
         right = T(rightEntry_->getFloatValue());                                   \
         left = T(leftEntry_->getFloatValue());                                     \
      }                                                                             \
      else                                                                          \
      {                                                                             \
         SELECT_LOCAL(ip + rightAt_, false, rightEntry_);                           \
         right = rightEntry_ ? T(rightEntry_->getFloatValue()) : 0;                 \
         SELECT_LOCAL(ip + leftAt_, false, leftEntry_);                             \
         left = leftEntry_ ? T(leftEntry_->getFloatValue()) : 0;                    \
      }                                                                             \
      SELECTED_LOCAL();                                                             \
   }

   // `v = $a[...];` mostly follows an element's select, with ip at the
   // word after it: the store's step (StoreVariableToLocal) goes on from
   // there without the dispatch, the selects' common part (SELECTED_LOCAL)
   // done.
#define TAKE_STORE_TO_LOCAL()                                                                     \
   do                                                                                           \
   {                                                                                            \
      if (U32(codeWords[ip]) == OP_StoreVariableToLocal)                                        \
      {                                                                                         \
         ip++;                                                                                  \
         goto storeVariableToLocalSelected;                                                     \
      }                                                                                         \
   } while (0)
         case OP_SelectGlobalElementByLocal: L_OP_SelectGlobalElementByLocal:
         case OP_SelectGlobalElementByLocalForWrite: L_OP_SelectGlobalElementByLocalForWrite:
         case OP_LoadGlobalElementFloatByLocal: L_OP_LoadGlobalElementFloatByLocal:
         {
            // The joined name "$a" + index is written as the current text
            // only when the element is looked up by it: after a select the
            // compiled code never reads that text (a load or store of the
            // variable follows, and a text is set before it is read).  A
            // local array's element ("%a" + index) is kept by its frame
            // (findLocalElement), which the cache's row, keeping none of
            // them, leads to.
            bool write = op == OP_SelectGlobalElementByLocalForWrite;
            // (The two selects' common part, SELECTED_LOCAL, is done once.)
            Dictionary::Entry* index;
            SELECT_LOCAL(ip + (kFusedOperandAt<OP_SelectGlobalElementByLocal, 2>), false, index);
            const char* base = identText(codeWords[ip]);
            U32 baseLength = slotWords[ip];
            S64 count;
            if (baseLength < 160 && countIndex(index, count))
               selectGlobalElement(base, baseLength, slotWords[ip + (kFusedOpAt<OP_SelectGlobalElementByLocal, 1>)], count, write);
            else
            {
               STR.setText(base);
               STR.advance();
               setTextFromVariable(index);
               STR.rewind();
               selectByName(STR.internCurrent(), write);
            }
            SELECTED_LOCAL();
            static_assert(fusedRunsAlike(OP_SelectGlobalElementByLocal, 2) &&
                             fusedRunWords(OP_LoadGlobalElementFloatByLocal) == fusedRunWords(OP_SelectGlobalElementByLocal) + 1,
                          "the three runs share their operands; the load adds one opcode");
            ip += kFusedRunRest<OP_SelectGlobalElementByLocal>;
            if (op == OP_LoadGlobalElementFloatByLocal)
            {
               Dictionary::Entry* e = Script::runtime()->eval.currentVariable;
               PUSH_FLOAT(e ? F64(e->getFloatValue()) : 0);
               ip++;
            }
            else
               TAKE_STORE_TO_LOCAL();
            NEXT();
         }
         case OP_SelectGlobalElementByLocalPair: L_OP_SelectGlobalElementByLocalPair:
         {
            // $a[%i, %j], the global "$a" i "_" j: as for one index, the
            // joined name is written only when the element is looked up by it.
            bool write = U32(codeWords[ip + (kFusedOpAt<OP_SelectGlobalElementByLocalPair, 9>)]) ==
                         OP_SelectVariableByTextForWrite;
            // (The selects' common part, SELECTED_LOCAL, is done once for the three.)
            Dictionary::Entry* first;
            Dictionary::Entry* second;
            SELECT_LOCAL(ip + (kFusedOperandAt<OP_SelectGlobalElementByLocalPair, 2>), false, first);
            SELECT_LOCAL(ip + (kFusedOperandAt<OP_SelectGlobalElementByLocalPair, 5>), false, second);
            selectGlobalElementPair(identText(codeWords[ip]), slotWords[ip],
                                    slotWords[ip + (kFusedOpAt<OP_SelectGlobalElementByLocalPair, 1>)], first, second,
                                    write);
            SELECTED_LOCAL();
            ip += kFusedRunRest<OP_SelectGlobalElementByLocalPair>;
            TAKE_STORE_TO_LOCAL();
            NEXT();
         }
         case OP_SelectGlobalElementByLocalAndConstant: L_OP_SelectGlobalElementByLocalAndConstant:
         {
            // $a[%i, c], c a count written in the code (slotInfo at its
            // text holds it): a count i finds the element in
            // globalArrayCache's pair rows, the joined name never written.
            // Otherwise the run goes on as it stands.
            constexpr U32 Op = OP_SelectGlobalElementByLocalAndConstant;
            const U32 slot = run->slots ? slotWords[ip + (kFusedOperandOf<Op, FusedRuns::SelectVariable>)] : 0;
            Dictionary::Entry* first = slot ? run->slots[slot - 1] : nullptr;
            constexpr U32 nameAt = kFusedOperandOf<Op, FusedRuns::PushIdentifier>;
            if (selectGlobalElementByCountAndConstant(
                   first, identText(codeWords[ip + nameAt]), slotWords[ip + nameAt], slotWords[ip + (kFusedOpAt<Op, 1>)],
                   S64(slotWords[ip + (kFusedOperandOf<Op, FusedRuns::PushText>)]),
                   U32(codeWords[ip + (kFusedOpAt<Op, 8>)]) == OP_SelectVariableByTextForWrite))
            {
               SELECTED_LOCAL();
               ip += kFusedRunRest<Op>;
               TAKE_STORE_TO_LOCAL();
               NEXT();
            }
            goto L_OP_PushIdentifier;   // the run as it stands
         }
         case OP_SelectGlobalElementByNumberAndLocal: L_OP_SelectGlobalElementByNumberAndLocal:
         {
            // $a[index, %j] where the index left a number's text (a call's
            // result): the name "$a" is the text below it, and the element
            // is found as SelectGlobalElementByLocalPair finds it, the index
            // never written.  Only the local's entry is read before that is
            // sure: otherwise the run goes on as it is.
            constexpr U32 Row = OP_SelectGlobalElementByNumberAndLocal;
            const U32 secondSlot = run->slots ? slotWords[ip + (kFusedOperandAt<Row, 1>)] : 0;
            if (selectElementByNumberAndLocal(secondSlot ? run->slots[secondSlot - 1] : nullptr,
                                              U32(codeWords[ip + (kFusedOpAt<Row, 5>)]) ==
                                                 OP_SelectVariableByTextForWrite))
            {
               SELECTED_LOCAL();
               ip += kFusedRunRest<Row>;
               NEXT();
            }
            STR.advanceChar('_');
            NEXT();
         }
         case OP_StoreTextToGlobalElementByLocal: L_OP_StoreTextToGlobalElementByLocal:
         {
            // ip is at the PushIdentifier: the array's name at ip + 1 (its
            // length and row in slotInfo there and at ip + 2), the index
            // local's at ip + 4.  A number's text (written or not) is the
            // same text after the run's advance and rewind.
            U32 slot = run->slots ? slotWords[ip + (kFusedOperandAt<OP_StoreTextToGlobalElementByLocal, 3>)] : 0;
            Dictionary::Entry* index = slot ? run->slots[slot - 1] : nullptr;
            U32 baseLength = slotWords[ip + (kFusedOperandAt<OP_StoreTextToGlobalElementByLocal, 1>)];
            S64 count;
            F64 source;
            if (!index || baseLength >= 160 || !countIndex(index, count) ||
                (STR.getNumber() == StringStack::NoNumber && !STR.currentFloatSource(source)))
               goto L_OP_TextAdvance;   // the run as it stands
            Dictionary::Entry* element =
               selectGlobalElement(identText(codeWords[ip + (kFusedOperandAt<OP_StoreTextToGlobalElementByLocal, 1>)]), baseLength,
                                   slotWords[ip + (kFusedOpAt<OP_StoreTextToGlobalElementByLocal, 2>)], count, true);
            SELECTED_LOCAL();
            if (element)
               storeCurrentTextApart(element);
            ip += kFusedRunRest<OP_StoreTextToGlobalElementByLocal>;
            NEXT();
         }
         case OP_BeginGlobalElementByNumber: L_OP_BeginGlobalElementByNumber:
         {
            // The array's name and the advance after it are left to the
            // select that ends the run, which writes them only when it
            // needs the joined name.  A first index that is a local (slotInfo
            // here: the words of its load and the underscore after it) goes
            // onto the float stack as the count it holds, its words passed
            // over; any other value writes the name and marks the stack
            // with a NaN, and the opcodes run as they are.
            const U32 localFirst = slotWords[ip - 1];
            ip += kFusedRunRest<OP_BeginGlobalElementByNumber>;
            if (localFirst)
            {
               SYNC();
               const bool taken =
                  pushFirstIndexOfLocal(run->slots, run->slots ? slotWords[ip + 1] : 0, identText(codeWords[ip - 2]));
               RELOAD();
               // (The select that ends the run clears what the passed-over
               // SelectVariable would, before anything reads it.)
               if (taken)
                  ip += localFirst;
            }
            NEXT();
         }
         case OP_StoreLocalToGlobalElementByNumber: L_OP_StoreLocalToGlobalElementByNumber:
         {
            // `$a[number expression] = %w;`: w's load, the name and the
            // advances are left to the select that ends the index (w holds
            // the same value there: the index changes no variable), which
            // finds w by the same slot.  An empty slot runs the run as it
            // stands, and the select then finds the texts written.
            const U32 valueSlot = run->slots ? slotWords[ip] : 0;
            if (!valueSlot || !run->slots[valueSlot - 1])
               goto L_OP_LoadLocalText;
            ip += kFusedRunRest<OP_StoreLocalToGlobalElementByNumber>;
            NEXT();
         }
         case OP_SelectGlobalElementByFloat: L_OP_SelectGlobalElementByFloat:
         case OP_SelectGlobalElementByInt: L_OP_SelectGlobalElementByInt:
         {
            // $a[number expression]: ip is at the TextRewind, the select by
            // text after it; slotInfo there says how far back the array's
            // name is (its length and row in slotInfo there and after).  A
            // count is the text {Float,Int}ToText would write; the element
            // is selected without writing it (the joined name is never read
            // after a select).  Any other index runs the opcodes as they
            // are, after the name and advance BeginGlobalElementByNumber
            // left out.
            U32 nameAt = ip - 1 - slotWords[ip + (kFusedOpAt<OP_SelectGlobalElementByFloat, 1>)];
            U32 baseLength = slotWords[nameAt];
            bool begun = codeWords[nameAt - 1] != OP_BeginGlobalElementByNumber;
            S64 count;
            bool counted;
            if (op == OP_SelectGlobalElementByFloat)
               counted = countOfFloat(TOP_FLOAT(), count);
            else
            {
               count = TOP_INT();
               counted = count >= 0 && count <= S64(INT32_MAX);
            }
            if (baseLength >= 160 || !counted)
            {
               if (!begun)
               {
                  // (A store's value left unloaded goes first: its begin is there.)
                  writeDeferredValue(*run, codeWords, slotWords, ip + kFusedRunRest<OP_SelectGlobalElementByFloat>);
                  STR.setText(identText(codeWords[nameAt]));
                  STR.advance();
               }
               if (op == OP_SelectGlobalElementByFloat)
                  goto L_OP_FloatToText;
               goto L_OP_IntToText;
            }
            if (op == OP_SelectGlobalElementByFloat)
               POP_FLOAT();
            else
               POP_INT();
            if (begun)
               STR.rewind();
            const bool write =
               codeWords[ip + (kFusedOpAt<OP_SelectGlobalElementByFloat, 2>)] == OP_SelectVariableByTextForWrite;
            Dictionary::Entry* element =
               selectGlobalElement(identText(codeWords[nameAt]), baseLength, slotWords[nameAt + 1], count, write);
            SELECTED_LOCAL();
            static_assert(fusedRunsAlike(OP_SelectGlobalElementByFloat, 2), "float and int indices end alike");
            ip += kFusedRunRest<OP_SelectGlobalElementByFloat>;
            // A store whose value's load was left here: marked at the store.
            if (write && __builtin_expect(slotWords[ip] != 0, 0))
               ip += storeDeferredValue(*run, codeWords, slotWords, ip, element);
            NEXT();
         }
         case OP_GlobalElementFirstIndexByFloat: L_OP_GlobalElementFirstIndexByFloat:
            // $a[first, second] of two number expressions: the first stays
            // on the float stack for the select that ends the run, unless
            // the name was written (its begin not fused), when this is the
            // plain run.
            if (codeWords[ip - 2 - slotWords[ip + (kFusedOpAt<OP_GlobalElementFirstIndexByFloat, 1>)]] !=
                OP_BeginGlobalElementByNumber)
               goto L_OP_FloatToText;
            ip += kFusedRunRest<OP_GlobalElementFirstIndexByFloat>;
            NEXT();
         case OP_SelectGlobalElementPairByFloats: L_OP_SelectGlobalElementPairByFloats:
         {
            // The end of $a[first, second]: two counts find the element in
            // globalArrayCache's pair rows, no name written.  Any other
            // indices write what the plain run would have written by now
            // (the name, the first index and the underscore) and run the
            // opcodes as they are.
            constexpr U32 Op = OP_SelectGlobalElementPairByFloats;
            U32 nameAt = ip - 1 - slotWords[ip + (kFusedOpAt<Op, 1>)];
            if (codeWords[nameAt - 1] != OP_BeginGlobalElementByNumber)
               goto L_OP_FloatToText;
            SYNC();
            const bool selected = selectElementByFloats(
               identText(codeWords[nameAt]), slotWords[nameAt], slotWords[nameAt + 1], slotWords[nameAt - 1] != 0,
               U32(codeWords[ip + (kFusedOpAt<Op, 3>)]) == OP_SelectVariableByTextForWrite);
            RELOAD();
            if (!selected)
               goto L_OP_FloatToText;
            SELECTED_LOCAL();
            ip += kFusedRunRest<Op>;
            NEXT();
         }
         case OP_LoadLocalInt: L_OP_LoadLocalInt:
         {
            LOCAL_OPERAND(e, ip, false);
            const S64 value = e ? S64(e->getIntValue()) : 0;
            ip += kFusedRunRest<OP_LoadLocalInt>;
            // `%j % 8`: the remainder after it is taken with the value
            // where the push and the pop would leave it.
            if (U32(codeWords[ip]) == OP_IntRemainder && itop)
            {
               ints[itop] = scriptIntRemainder(value, ints[itop]);
               ip++;
               NEXT();
            }
            PUSH_INT(value);
            NEXT();
         }
         case OP_LoadLocalFloat: L_OP_LoadLocalFloat:
         {
            LOCAL_OPERAND(e, ip, false);
            PUSH_FLOAT(e ? F64(e->getFloatValue()) : 0);
            ip += kFusedRunRest<OP_LoadLocalFloat>;
            NEXT();
         }
         case OP_ReturnNumberText: L_OP_ReturnNumberText:
            STR.setIntText(S32(slotWords[ip]));
            goto execFinished;
         case OP_ReturnFloat: L_OP_ReturnFloat:
            STR.setFloatText(POP_FLOAT());
            goto execFinished;
         case OP_GlobalTextArgument: L_OP_GlobalTextArgument:
            if (__builtin_expect(ViewCalls::gFrame.entry != nullptr, 0))
               goto viewGlobalArgument;
            [[fallthrough]];
         case OP_LocalTextArgument: L_OP_LocalTextArgument:
         {
            LOCAL_OPERAND(e, ip, false);
            pushVariableArgument(e);
            static_assert(fusedRunsAlike(OP_LocalTextArgument, 1) &&
                             fusedRunWords(OP_GlobalTextArgument) == fusedRunWords(OP_LocalTextArgument),
                          "locals and globals are handed alike");
            ip += kFusedRunRest<OP_LocalTextArgument>;
            NEXT();
         }
         case OP_BeginTextAppend: L_OP_BeginTextAppend:
         case OP_BeginTextAppendWithChar: L_OP_BeginTextAppendWithChar:
         {
            // `v = v @ ...;`: the text to add is built from nothing, above
            // where v's would be; its end puts it onto v's own.
            LOCAL_OPERAND(e, ip, false);
            (void)e;
            appendEnd = slotWords[ip - 1];
            STR.setText("", 0);
            if (op == OP_BeginTextAppend)
            {
               STR.advance();
               ip += kFusedRunRest<OP_BeginTextAppend>;
            }
            else
            {
               STR.advanceChar(char(codeWords[ip + (kFusedOperandAt<OP_BeginTextAppendWithChar, 2>)]));
               ip += kFusedRunRest<OP_BeginTextAppendWithChar>;
            }
            NEXT();
         }
         case OP_EndTextAppend: L_OP_EndTextAppend:
         {
            LOCAL_OPERAND(e, ip, true);
            const bool begun = appendEnd == ip - 1;
            appendEnd = 0;
            if (e && begun)
               appendCurrentText(e, slotWords[ip - 1] > 1);
            else if (e)
               storeCurrentText(e);
            ip += kFusedRunRest<OP_EndTextAppend>;
            NEXT();
         }
         case OP_ReturnLocal: L_OP_ReturnLocal:
            // An in-loop call returning a local that holds an int hands its
            // number straight back: the text the return would set is read
            // only as that number (a caller that wants the text sets it).
            // The local is selected as the return selects it; the rest of
            // the callee's registers end with its run.
            if (interpreter().inlineCount > inlineBase && run->slots && !interpreter().watching &&
                !run->regs->used)
            {
               const U32 slot = slotWords[ip];
               Dictionary::Entry* e = slot ? run->slots[slot - 1] : nullptr;
               if (e && e->type == Dictionary::Entry::TypeInternalInt)
               {
                  Script::runtime()->eval.currentVariable = e;
                  call.number = S32(e->ival);
                  goto inLoopReturn;
               }
            }
            [[fallthrough]];
         case OP_LoadLocalText: L_OP_LoadLocalText:
         {
            LOCAL_OPERAND(e, ip, false);
            setTextFromVariable(e);
            if (op == OP_ReturnLocal)
               goto execFinished;
            ip += kFusedRunRest<OP_LoadLocalText>;
            NEXT();
         }
#define FUSED_STORE_LOCAL(storeOp, popOp, setter, top, pop)                               \
         case storeOp: L_##storeOp:                                                       \
         case popOp: L_##popOp:                                                           \
         {                                                                                \
            LOCAL_OPERAND(e, ip, true);                                                   \
            if (e)                                                                        \
               e->setter(top);                                                            \
            ip += kFusedRunRest<storeOp>;                                                 \
            if (op == popOp)                                                              \
            {                                                                             \
               (void)pop;                                                                 \
               ip += kFusedRunRest<popOp> - kFusedRunRest<storeOp>;                       \
            }                                                                             \
            NEXT();                                                                       \
         }
         FUSED_STORE_LOCAL(OP_StoreLocalInt, OP_StoreLocalIntPop, setIntValue, S32(TOP_INT()), POP_INT())
         FUSED_STORE_LOCAL(OP_StoreLocalFloat, OP_StoreLocalFloatPop, setFloatValue, scriptFloatToF32(TOP_FLOAT()),
                           POP_FLOAT())
#undef FUSED_STORE_LOCAL
         case OP_StoreLocalText: L_OP_StoreLocalText:
         case OP_StoreLocalTextPop: L_OP_StoreLocalTextPop:
         {
            LOCAL_OPERAND(e, ip, true);
            if (e)
               storeCurrentText(e);
            ip += op == OP_StoreLocalTextPop ? kFusedRunRest<OP_StoreLocalTextPop> : kFusedRunRest<OP_StoreLocalText>;
            NEXT();
         }
         // `v = w;` and `v = <a variable selected>;`, the text between never
         // read (the fuser saw to that): w's value goes to v as it is.
         case OP_CopyLocal: L_OP_CopyLocal:
         {
            constexpr U32 toAt = kFusedOperandOf<OP_CopyLocal, FusedRuns::SelectVariableForWrite>;
            Dictionary::Entry* from;
            Dictionary::Entry* to;
            // Both in their slots (the common case): the two selects leave the
            // second selected.
            // (The fuser took the run for two locals with slots.)
            // (The run's side table words through one address: no sum of
            // ip and an offset each.)
            const U32* const site = slotWords + ip;
            Dictionary::Entry** const slots = run->slots;
            from = __builtin_expect(slots != nullptr, 1) ? slotEntry(slots, site[0]) : nullptr;
            to = slots ? slotEntry(slots, site[toAt]) : nullptr;
            // The registers the selects clear are left alone where the code
            // after selects anew before it reads them (the fuser marked it).
            if (__builtin_expect(from && to, 1))
            {
               Script::runtime()->eval.currentVariable = to;
               if (!site[kFusedOpAt<OP_CopyLocal, kCopyLocalSelectsAnewAt>])
                  SELECTED_LOCAL();
               copyLocalValue(to, from);
            }
            else
            {
               SELECT_LOCAL(ip, false, from);
               SELECT_LOCAL(ip + toAt, true, to);
               if (!site[kFusedOpAt<OP_CopyLocal, kCopyLocalSelectsAnewAt>])
                  SELECTED_LOCAL();
               copyVariableValueApart(to, from);
            }
            ip += kFusedRunRest<OP_CopyLocal>;
            NEXT();
         }
         case OP_LocalsArithmeticToLocal: L_OP_LocalsArithmeticToLocal:
         {
            // `u = v op w;` of three locals with slots (the fuser saw to
            // that): w is read first, as the run reads it, and u is left
            // selected.  An empty slot runs the run as it stands.
            constexpr U32 Op = OP_LocalsArithmeticToLocal;
            Dictionary::Entry** const slots = run->slots;
            if (__builtin_expect(slots == nullptr, 0))
               goto L_OP_LoadLocalFloat;
            Dictionary::Entry* const right = slotEntry(slots, slotWords[ip + (kFusedOperandOf<Op, FusedRuns::SelectVariable, 0>)]);
            Dictionary::Entry* const left = slotEntry(slots, slotWords[ip + (kFusedOperandOf<Op, FusedRuns::SelectVariable, 1>)]);
            Dictionary::Entry* const to = slotEntry(slots, slotWords[ip + (kFusedOperandOf<Op, FusedRuns::SelectVariable, 2>)]);
            if (__builtin_expect(!right || !left || !to, 0))
               goto L_OP_LoadLocalFloat;
            const F64 r = localFloat(right), l = localFloat(left);
            F64 result;
            // The arithmetic's word mostly stands fused with the store that
            // follows (Float{Add,...}ToLocal); otherwise its run tells which.
            const U32 arithmeticWord = U32(codeWords[ip + (kFusedOpAt<Op, 4>)]);
            U32 arithmetic = arithmeticWord - U32(OP_FloatAddToLocal);
            if (__builtin_expect(arithmetic >= 4, 0))
               arithmetic = scriptOpRunStart(arithmeticWord) - U32(OP_FloatAdd);
            // (Both families keep one order: fusedOps.h.)
            if (arithmetic == 0)
               result = l + r;
            else if (arithmetic == 1)
               result = l - r;
            else if (arithmetic == 2)
               result = l * r;
            else
               result = l / r;
            Script::runtime()->eval.currentVariable = to;
            SELECTED_LOCAL();
            to->setFloatValue(scriptFloatToF32(result));
            ip += kFusedRunRest<Op>;
            NEXT();
         }
         case OP_StoreVariableToLocal: L_OP_StoreVariableToLocal:
            // (The select's common part first: the select itself reads none
            // of what it clears.)
            SELECTED_LOCAL();
         storeVariableToLocalSelected:
         {
            Dictionary::Entry* from = Script::runtime()->eval.currentVariable;
            Dictionary::Entry* to;
            SELECT_LOCAL(ip + (kFusedOperandOf<OP_StoreVariableToLocal, FusedRuns::SelectVariableForWrite>), true, to);
            copyVariableValue(to, from);
            ip += kFusedRunRest<OP_StoreVariableToLocal>;
            NEXT();
         }
         case OP_StoreLocalToGlobalElementByLocal: L_OP_StoreLocalToGlobalElementByLocal:
         {
            // `$a[i] = w;`, i and w locals, the text between never read: a
            // count i finds the element in globalArrayCache and w's value
            // goes to it as it is.  Otherwise the run goes on as it stands.
            constexpr U32 Op = OP_StoreLocalToGlobalElementByLocal;
            constexpr U32 nameAt = kFusedOperandOf<Op, FusedRuns::PushIdentifier>;
            const U32 indexSlot = run->slots ? slotWords[ip + (kFusedOperandOf<Op, FusedRuns::SelectVariable, 1>)] : 0;
            const U32 valueSlot = run->slots ? slotWords[ip] : 0;
            Dictionary::Entry* index = indexSlot ? run->slots[indexSlot - 1] : nullptr;
            Dictionary::Entry* from = valueSlot ? run->slots[valueSlot - 1] : nullptr;
            if (!storeToGlobalElementByCount(from, index, identText(codeWords[ip + nameAt]), slotWords[ip + nameAt],
                                             slotWords[ip + nameAt + 1]))
               goto L_OP_LoadLocalText;   // the run as it stands
            SELECTED_LOCAL();
            ip += kFusedRunRest<Op>;
            NEXT();
         }
         case OP_AddToLocalFloat: L_OP_AddToLocalFloat:
         case OP_SubtractFromLocalFloat: L_OP_SubtractFromLocalFloat:
         {
            F64 amount = run->curFloats[codeWords[ip]];
            LOCAL_OPERAND(e, ip + (kFusedOperandAt<OP_AddToLocalFloat, 1>), true);
            if (e)
            {
               F64 value = F64(e->getFloatValue());
               value = op == OP_AddToLocalFloat ? value + amount : value - amount;
               e->setFloatValue(scriptFloatToF32(value));
            }
            static_assert(fusedRunsAlike(OP_AddToLocalFloat, 2), "adding and taking away share their operands");
            ip += kFusedRunRest<OP_AddToLocalFloat>;
            NEXT();
         }
         // A float result pushed, or stored by the local store that mostly
         // follows (`%nx = %x + %vx;`), whose step is taken here: the same
         // selection and store, without the push and pop between.
#define PUSH_OR_STORE_FLOAT(value)                                                         \
         do                                                                              \
         {                                                                               \
            const F64 result_ = (value);                                                 \
            if (U32(codeWords[ip]) == OP_StoreLocalFloatPop)                             \
            {                                                                            \
               /* (The selections' common part, SELECTED_LOCAL, is done.) */             \
               constexpr U32 storeAt_ = 1 + kFusedOperandOf<OP_StoreLocalFloatPop, FusedRuns::SelectVariable>; \
               Dictionary::Entry* target_;                                               \
               SELECT_LOCAL(ip + storeAt_, true, target_);                               \
               if (target_)                                                              \
                  target_->setFloatValue(scriptFloatToF32(result_));                     \
               ip += kFusedRunWords<OP_StoreLocalFloatPop>;                              \
            }                                                                            \
            else                                                                         \
               PUSH_FLOAT(result_);                                                      \
            NEXT();                                                                      \
         } while (0)
         // A local combined with a right operand read first, a constant or
         // the int top (whichever its row begins with).
#define LOCAL_FLOAT_WITH(opcode, oper)                                                     \
         case opcode: L_##opcode:                                                        \
         {                                                                               \
            constexpr bool fromConstant_ = fusedRunOp(opcode, 0) == FusedRuns::PushFloat; \
            const F64 right = fromConstant_ ? run->curFloats[codeWords[ip + (kFusedOperandAt<opcode, 0>)]] \
                                            : F64(POP_INT());                            \
            LOCAL_OPERAND(e, ip + (kFusedOperandOf<opcode, FusedRuns::SelectVariable>), false); \
            F64 left = e ? F64(e->getFloatValue()) : 0;                                  \
            ip += kFusedRunRest<opcode>;                                                 \
            PUSH_OR_STORE_FLOAT(left oper right);                                        \
         }
         FLOAT_ARITHMETIC_FAMILY(LOCAL_FLOAT_WITH, LocalFloat, Const)
         FLOAT_ARITHMETIC_FAMILY(LOCAL_FLOAT_WITH, LocalFloat, IntTop)
#undef LOCAL_FLOAT_WITH
         // The same followed by an int remainder: (the local op the right
         // operand) truncated, % the int below it.  An int local and a whole
         // right operand, both exact as floats, are combined as ints (not
         // for a quotient): the same result, without the conversions on the
         // path from the local's last store to its next read.  The store of
         // the result into a local that mostly follows (`%sum = (%sum + %x)
         // % %k;`) is taken here too.
#define LOCAL_REMAINDER_WITH(opcode, oper)                                                 \
         case opcode: L_##opcode:                                                        \
         {                                                                               \
            /* The right operand, the float top or the int top (IntToFloat's): */       \
            /* an int stays one. */                                                      \
            constexpr bool fromInt_ = fusedRunOp(opcode, 0) == FusedRuns::IntToFloat;   \
            using Right_ = std::conditional_t<fromInt_, S64, F64>;                       \
            const Right_ right = fromInt_ ? Right_(POP_INT()) : Right_(POP_FLOAT());     \
            constexpr U32 localAt_ = kFusedOperandOf<opcode, FusedRuns::SelectVariable>; \
            LOCAL_OPERAND(e, ip + localAt_, false);                                      \
            constexpr bool inInts = (opcode) != OP_LocalFloatDivideTopRemainder &&       \
                                    (opcode) != OP_LocalFloatDivideIntTopRemainder;      \
            S64 value;                                                                   \
            if (inInts && exactWholeInt(e) && exactWhole(right))                         \
               value = S64(e->ival) oper S64(right);                                     \
            else                                                                         \
               value = scriptFloatToInt((e ? F64(e->getFloatValue()) : 0) oper F64(right)); \
            S64& divisor = TOP_INT();                                                    \
            divisor = scriptIntRemainder(value, divisor);                                \
            const U32 localSlot = slotWords[ip + localAt_];                              \
            ip += kFusedRunRest<opcode>;                                                 \
            if (codeWords[ip] == OP_StoreLocalIntPop)                                    \
            {                                                                            \
               /* Into the same local (`%sum = (%sum + x) % k`): selected already. */    \
               Dictionary::Entry* target = e;                                            \
               constexpr U32 storeAt_ = 1 + kFusedOperandOf<OP_StoreLocalIntPop, FusedRuns::SelectVariable>; \
               if (!e || !run->slots || slotWords[ip + storeAt_] != localSlot)           \
               {                                                                         \
                  SELECT_LOCAL(ip + storeAt_, true, target);                             \
                  SELECTED_LOCAL();                                                      \
               }                                                                         \
               if (target)                                                               \
                  target->setIntValue(S32(POP_INT()));                                   \
               else                                                                      \
                  (void)POP_INT();                                                       \
               ip += kFusedRunWords<OP_StoreLocalIntPop>;                                \
            }                                                                            \
            NEXT();                                                                      \
         }
         FLOAT_ARITHMETIC_FAMILY(LOCAL_REMAINDER_WITH, LocalFloat, TopRemainder)
         FLOAT_ARITHMETIC_FAMILY(LOCAL_REMAINDER_WITH, LocalFloat, IntTopRemainder)
#undef LOCAL_REMAINDER_WITH
#define LOCAL_FLOAT_TOP(opcode, oper)                                                      \
         case opcode: L_##opcode:                                                        \
         {                                                                               \
            LOCAL_OPERAND(e, ip, false);                                                 \
            F64 value = e ? F64(e->getFloatValue()) : 0;                                 \
            F64& top = TOP_FLOAT();                                                      \
            top = value oper top;                                                        \
            ip += kFusedRunRest<opcode>;                                                 \
            NEXT();                                                                      \
         }
         FLOAT_ARITHMETIC_FAMILY(LOCAL_FLOAT_TOP, LocalFloat, Top)
#undef LOCAL_FLOAT_TOP
#define LOCAL_FLOAT_LOCAL(opcode, oper)                                                    \
         case opcode: L_##opcode:                                                        \
         {                                                                               \
            LOCAL_NUMBER_PAIR(F64, left, right, opcode);                                 \
            ip += kFusedRunRest<opcode>;                                                 \
            PUSH_OR_STORE_FLOAT(left oper right);                                        \
         }
         FLOAT_ARITHMETIC_FAMILY(LOCAL_FLOAT_LOCAL, LocalFloat, Local)
#undef LOCAL_FLOAT_LOCAL
#undef PUSH_OR_STORE_FLOAT
         // A constant on the left of the top (`2 * ...`).
#define CONST_FLOAT_TOP(opcode, oper)                                                      \
         case opcode: L_##opcode:                                                        \
         {                                                                               \
            F64 t = run->curFloats[codeWords[ip]];                                       \
            F64& b = TOP_FLOAT();                                                        \
            b = t oper b;                                                                \
            ip += kFusedRunRest<opcode>;                                                 \
            NEXT();                                                                      \
         }
         FLOAT_ARITHMETIC_FAMILY(CONST_FLOAT_TOP, ConstFloat, Top)
#undef CONST_FLOAT_TOP
         // The product of two locals combined with the top (`%x * %x + ...`).
#define LOCALS_PRODUCT(opcode, oper)                                                       \
         case opcode: L_##opcode:                                                        \
         {                                                                               \
            LOCAL_NUMBER_PAIR(F64, left, right, opcode);                                 \
            F64 t = left * right;                                                        \
            F64& b = TOP_FLOAT();                                                        \
            b = t oper b;                                                                \
            ip += kFusedRunRest<opcode>;                                                 \
            NEXT();                                                                      \
         }
         FLOAT_ARITHMETIC_FAMILY(LOCALS_PRODUCT, LocalsProductFloat, )
#undef LOCALS_PRODUCT
         // The last step of `%v = expression;`: the result stored and dropped.
#define FLOAT_TO_LOCAL(opcode, oper)                                                       \
         case opcode: L_##opcode:                                                        \
         {                                                                               \
            F64 t = POP_FLOAT();                                                         \
            F64& b = TOP_FLOAT();                                                        \
            F64 result = t oper b;                                                       \
            b = result;                                                                  \
            LOCAL_OPERAND(e, ip + (kFusedOperandAt<opcode, 1>), true);                     \
            if (e)                                                                       \
               e->setFloatValue(scriptFloatToF32(result));                               \
            (void)POP_FLOAT();                                                           \
            ip += kFusedRunRest<opcode>;                                                 \
            NEXT();                                                                      \
         }
         FLOAT_ARITHMETIC_FAMILY(FLOAT_TO_LOCAL, Float, ToLocal)
#undef FLOAT_TO_LOCAL
#undef FLOAT_ARITHMETIC_FAMILY
         case OP_FloatToIntRemainder: L_OP_FloatToIntRemainder:
         {
            S64 t = scriptFloatToInt(POP_FLOAT());
            S64& b = TOP_INT();
            b = scriptIntRemainder(t, b);
            ip += kFusedRunRest<OP_FloatToIntRemainder>;
            NEXT();
         }
         case OP_SelectLocalObjectField: L_OP_SelectLocalObjectField:
         {
            LOCAL_OPERAND(e, ip, false);
            run->prevObject = run->curObject;
            if (e && e->namedObject && ScriptEval::keptObjectValid(e->namedObject, e->namedObjectGeneration))
               run->curObject = e->namedObject;
            else
            {
               SYNC();
               run->curObject = findObjectOfVariable(e);
               RELOAD();
            }
            selectField(reinterpret_cast<StringTableEntry>(codeWords[ip + (kFusedOperandAt<OP_SelectLocalObjectField, 3>)]));
            // Reading a dynamic field the site knows: the LoadFieldFloat or
            // LoadFieldText that follows, done here.
            if (run->curObject && codeWords[ip + kFusedRunRest<OP_SelectLocalObjectField>] == OP_LoadFieldFloat)
               if (DynamicFieldTable::Entry* field = dynamicFieldAtSite(*this, ip + (kFusedOperandAt<OP_SelectLocalObjectField, 3>), run->curObject,
                                                                         run->curField))
               {
                  PUSH_FLOAT(field->readNumber());
                  // (Kept only for a compound assignment: the read, one
                  // operator, the store.)
                  if (codeWords[ip + kFusedRunRest<OP_SelectLocalObjectField> + 2] == OP_StoreFieldFloat)
                     keepFieldRead(run->curObject, run->curField, field);
                  ip += kFusedRunRest<OP_SelectLocalObjectField> + 1;
                  NEXT();
               }
            if (run->curObject && codeWords[ip + kFusedRunRest<OP_SelectLocalObjectField>] == OP_LoadFieldText)
               if (DynamicFieldTable::Entry* field = dynamicFieldAtSite(*this, ip + (kFusedOperandAt<OP_SelectLocalObjectField, 3>), run->curObject,
                                                                         run->curField))
               {
                  if (SimObject* named = objectNamedByFieldRead(*this, ip + kFusedRunRest<OP_SelectLocalObjectField>, field))
                  {
                     run->prevObject = run->curObject;
                     run->curObject = named;
                     ip += kFusedRunRest<OP_SelectLocalObjectField> + 2;
                     NEXT();
                  }
                  // An argument of a views call: the field's text as it lies.
                  if (__builtin_expect(ViewCalls::gFrame.entry != nullptr, 0) &&
                      codeWords[ip + kFusedRunRest<OP_SelectLocalObjectField> + 1] == OP_ArgumentPush)
                  {
                     ViewCalls::gFrame.addField(field);
                     ip += kFusedRunRest<OP_SelectLocalObjectField> + 2;
                     if (slotWords[ip - 1] != ViewCalls::ArgumentMark)
                        goto viewCall;
                     NEXT();
                  }
                  setTextFromField(STR, field);
                  ip += kFusedRunRest<OP_SelectLocalObjectField> + 1;
                  NEXT();
               }
            ip += kFusedRunRest<OP_SelectLocalObjectField>;
            // A constant index after it (`%o.f["wood"]`): out of the loop.
            if (U32(codeWords[ip]) == OP_PushText)
               ip += selectFieldByConstantIndex(*this, run, ip, floats + ftop);
            NEXT();
         }
         // `%o.f op= v;` on the object a local keeps: the field found once
         // for its read and its store.  Otherwise (no kept object, no
         // dynamic field the site reaches) the run goes on as its first step.
         case OP_ArithmeticToLocalObjectField: L_OP_ArithmeticToLocalObjectField:
         {
            constexpr U32 Op = OP_ArithmeticToLocalObjectField;
            DynamicFieldTable::Entry* const field = keptLocalObjectField<Op>(*this, run, slotWords, ip);
            if (__builtin_expect(!field, 0))
               goto L_OP_SelectLocalObjectField;
            // As Float{Add,...} work the read (t) and the value below it (b).
            const F64 t = field->readNumber();
            F64& b = TOP_FLOAT();
            const U32 arithmetic = U32(codeWords[ip + kFusedOpAt<Op, FusedRuns::find(Op, FusedRuns::AnyFloatArithmetic, 0)>]);
            b = arithmetic == OP_FloatAdd ? t + b : arithmetic == OP_FloatSubtract ? t - b
                                                  : arithmetic == OP_FloatMultiply ? t * b : t / b;
            STR.setFloatText(b);
            if (__builtin_expect(!storeFloatTextIntoField(field, STR, b), 0))
            {
               SYNC();
               storeSelectedField(run);
               RELOAD();
            }
            (void)POP_FLOAT();
            ip += kFusedRunRest<Op>;
            NEXT();
         }
         // `if (%o.f < c)` and the like on the object a local keeps: the
         // field read and compared with the constant, then the jump.
         // Otherwise the run goes on as its first step, PushFloat.
         case OP_JumpOnLocalObjectFieldFloat: L_OP_JumpOnLocalObjectFieldFloat:
         {
            constexpr U32 Op = OP_JumpOnLocalObjectFieldFloat;
            DynamicFieldTable::Entry* const field = keptLocalObjectField<Op>(*this, run, slotWords, ip);
            if (__builtin_expect(!field, 0))
               goto L_OP_PushFloat;
            // The comparison's opcode may be fused with the jump: its run's
            // first opcode tells which it is.
            const U32 comparison =
               scriptOpRunStart(U32(codeWords[ip + kFusedOpAt<Op, FusedRuns::find(Op, FusedRuns::AnyFloatComparison, 0)>]));
            const U32 jump = U32(codeWords[ip + kFusedOpAt<Op, FusedRuns::find(Op, FusedRuns::AnyIntJump, 0)>]);
            if (__builtin_expect(comparison < OP_FloatEqual || comparison > OP_FloatNotEqual, 0))
               goto L_OP_PushFloat;
            if (floatComparisonHolds(comparison, field->readNumber(),
                                     run->curFloats[codeWords[ip + kFusedOperandOf<Op, FusedRuns::PushFloat>]]) ==
                (jump == OP_JumpIfIntNonZero || jump == OP_JumpIfIntNonZeroKeep))
            {
               // (A Keep jump ends the left side of || or &&: the value goes with it.)
               if (jump == OP_JumpIfIntNonZeroKeep || jump == OP_JumpIfIntZeroKeep)
                  PUSH_INT(jump == OP_JumpIfIntNonZeroKeep ? 1 : 0);
               JUMP_TO(ip + kFusedTargetOf<Op>);
            }
            else
               ip += kFusedRunRest<Op>;
            NEXT();
         }
         case OP_SelectLocalObjectIndexedField: L_OP_SelectLocalObjectIndexedField:
         {
            // (The step leaves the value stack alone.)
            const IndexedFieldAccess access = accessIndexedField(*this, run, slotWords, ip, true);
            if (!access.taken)
               goto L_OP_SelectVariable;   // the run as it stands
            if (access.push == OP_LoadFieldFloat)
               PUSH_FLOAT(access.number);
            else if (access.push == OP_LoadFieldInt)
               PUSH_INT(S64(access.number));
            ip += access.taken;
            NEXT();
         }
         case OP_StoreLocalToIndexedField: L_OP_StoreLocalToIndexedField:
         {
            // ip is at the value local's name; the SelectLocalObjectIndexedField
            // that stores it at ip + 3.  The value becomes the current text
            // (a number's digits unwritten) and goes to the field from there.
            // The field step sets every register the value's selection sets,
            // so the value is only read here; an empty slot, or a run the step
            // does not take, goes as it stands, the selection included.  (The
            // fuser takes a local with a slot only: its slot word is not 0.)
            Dictionary::Entry* const e = run->slots ? run->slots[slotWords[ip] - 1] : nullptr;
            if (__builtin_expect(e != nullptr, 1))
            {
               setTextFromVariable(e);
               // (A store leaves the value stack alone.)
               constexpr U32 fieldRun = kFusedOpAt<OP_StoreLocalToIndexedField, 3> + 1;
               static_assert(FusedRuns::spells(OP_StoreLocalToIndexedField, { OP_LoadLocalText, OP_TextAdvance,
                                                                              OP_SelectLocalObjectIndexedField,
                                                                              OP_StoreFieldTextDone }),
                             "the value's load and advance, then the indexed field's run, storing");
               U32 taken = accessIndexedField(*this, run, slotWords, ip + fieldRun, false).taken;
               if (__builtin_expect(taken != 0, 1))
               {
                  ip += fieldRun + taken;
                  NEXT();
               }
            }
            goto L_OP_LoadLocalText;   // the run as it stands
         }
         case OP_TextArgument: L_OP_TextArgument:
            STR.pushTextArgument(run->curStrings + codeWords[ip], slotWords[ip]);
            ip += kFusedRunRest<OP_TextArgument>;
            NEXT();
         case OP_StoreFloatToLocalObjectField: L_OP_StoreFloatToLocalObjectField:
         {
            // ip is at TextAdvance.
            U32 slot = run->slots ? slotWords[ip + (kFusedOperandAt<OP_StoreFloatToLocalObjectField, 2>)] : 0;
            Dictionary::Entry* e = slot ? run->slots[slot - 1] : nullptr;
            STR.setFloatText(POP_FLOAT());
            // Without the kept object: the rest of the run as it stands.
            if (!e || !e->namedObject || !ScriptEval::keptObjectValid(e->namedObject, e->namedObjectGeneration))
               NEXT();
            // The registers as the run leaves them (the field's select sets
            // the previous field).
            Script::runtime()->eval.currentVariable = e;
            if (__builtin_expect(run->regs->used, 0))
               run->regs->pendingFunctionDoc.clear();
            run->prevObject = nullptr;
            run->curObject = e->namedObject;
            selectField(reinterpret_cast<StringTableEntry>(codeWords[ip + (kFusedOperandAt<OP_StoreFloatToLocalObjectField, 5>)]));
            if (STR.getNumber() != StringStack::NoNumber)
               if (DynamicFieldTable::Entry* field = dynamicFieldAtSite(*this, ip + (kFusedOperandAt<OP_StoreFloatToLocalObjectField, 5>), run->curObject,
                                                                         run->curField))
               {
                  field->writeNumber(S32(STR.getNumber()));
                  ip += kFusedRunRest<OP_StoreFloatToLocalObjectField>;
                  NEXT();
               }
            SYNC();
            storeObjectField(run->curObject, run->curField, run->regs->curFieldIndex);
            RELOAD();
            ip += kFusedRunRest<OP_StoreFloatToLocalObjectField>;
            NEXT();
         }
         case OP_NumberTextArgument: L_OP_NumberTextArgument:
            if (keptArgumentAt(run, slotWords, ip - 1))
               PUSH_FLOAT(F64(S32(slotWords[ip])));
            else
               STR.pushNumberArgument(S32(slotWords[ip]));
            ip += kFusedRunRest<OP_NumberTextArgument>;
            NEXT();
         case OP_IdentifierArgument: L_OP_IdentifierArgument:
            // A method number call's object stays in the code.
            if (keptArgumentAt(run, slotWords, ip - 1))
            {
               ip += kFusedRunRest<OP_IdentifierArgument>;
               NEXT();
            }
            identifierArgText = STR.currentAddress();
            identifierArgName = reinterpret_cast<StringTableEntry>(codeWords[ip]);
            STR.pushTextArgument(identText(codeWords[ip]), slotWords[ip]);
            ip += kFusedRunRest<OP_IdentifierArgument>;
            NEXT();
         case OP_StoreLocalToLocalObjectField: L_OP_StoreLocalToLocalObjectField:
         {
            // `%o.f = %w;`, the text the store leaves never read (the fuser
            // saw to that): a number in w goes to the dynamic field of the
            // object o keeps as that number, its text written when read.
            // Otherwise the run goes on as it stands.
            constexpr U32 Op = OP_StoreLocalToLocalObjectField;
            Dictionary::Entry* const from = run->slots ? run->slots[slotWords[ip] - 1] : nullptr;
            F64 value;
            if (!from || !localNumber(from, value))
               goto L_OP_LoadLocalText;
            DynamicFieldTable::Entry* const field = keptLocalObjectField<Op, 1>(*this, run, slotWords, ip);
            if (!field)
               goto L_OP_LoadLocalText;
            if (from->type == Dictionary::Entry::TypeInternalInt)
               field->writeNumber(from->ival);
            else if (__builtin_expect(!storeNumberIntoField(field, value), 0))
            {
               // Only the text tells what it reads as: stored as the run stores it.
               STR.setFloatText(value);
               SYNC();
               storeSelectedField(run);
               RELOAD();
            }
            ip += kFusedRunRest<Op>;
            NEXT();
         }
         case OP_LocalObjectFieldToLocal: L_OP_LocalObjectFieldToLocal:
         {
            // `v = %w.f;`, the text the store leaves never read (the fuser
            // saw to that): the field the site reaches on the object w
            // keeps goes to v as the value it is.  Otherwise the run goes
            // on as SelectLocalObjectField.
            constexpr U32 Op = OP_LocalObjectFieldToLocal;
            Dictionary::Entry** const slots = run->slots;
            if (__builtin_expect(slots == nullptr, 0))
               goto L_OP_SelectLocalObjectField;
            // (The fuser took the run for locals with slots.)
            Dictionary::Entry* const from = slotEntry(slots, slotWords[ip]);
            Dictionary::Entry* const to = slotEntry(slots, slotWords[ip + (kFusedOperandOf<Op, FusedRuns::SelectVariableForWrite>)]);
            if (__builtin_expect(!from || !to || !from->namedObject, 0) ||
                !ScriptEval::keptObjectValid(from->namedObject, from->namedObjectGeneration))
               goto L_OP_SelectLocalObjectField;
            constexpr U32 fieldAt = kFusedOperandOf<Op, FusedRuns::SelectField>;
            const StringTableEntry name = reinterpret_cast<StringTableEntry>(codeWords[ip + fieldAt]);
            DynamicFieldTable::Entry* const field = dynamicFieldAtSite(*this, ip + fieldAt, from->namedObject, name);
            if (__builtin_expect(!field, 0))
               goto L_OP_SelectLocalObjectField;
            // The registers as the run leaves them: the store's select
            // clears the object ones, the field's name stays current.
            Script::runtime()->eval.currentVariable = to;
            if (__builtin_expect(run->regs->used, 0))
               selectFieldOfSelectedLocal(run, name);
            run->curObject = run->prevObject = nullptr;
            run->prevField = nullptr;
            run->curField = name;
            copyFieldValue(to, field);
            ip += kFusedRunRest<Op>;
            NEXT();
         }
         case OP_StoreFieldTextDone: L_OP_StoreFieldTextDone:
            STR.rewindTerminate();
            SYNC();
            storeSelectedField(run);
            RELOAD();
            ip += kFusedRunRest<OP_StoreFieldTextDone>;
            NEXT();
         case OP_FloatArgument: L_OP_FloatArgument:
            // An argument of a number call stays on the float stack.
            if (!keptArgumentAt(run, slotWords, ip - 1))
               pushFloatArgument(POP_FLOAT());
            ip += kFusedRunRest<OP_FloatArgument>;
            NEXT();
         // (A run without slots pushes them as texts, as the opcodes they
         // were rewritten from do.)
         case OP_KeptFloatArgument: L_OP_KeptFloatArgument:
            if (__builtin_expect(!run->slots, 0))
               goto L_OP_FloatArgument;
            ip += kFusedRunRest<OP_KeptFloatArgument>;
            NEXT();
         case OP_KeptNumberTextArgument: L_OP_KeptNumberTextArgument:
            if (__builtin_expect(!run->slots, 0))
               goto L_OP_NumberTextArgument;
            PUSH_FLOAT(F64(S32(slotWords[ip])));
            ip += kFusedRunRest<OP_KeptNumberTextArgument>;
            NEXT();
         // A checked call's local or result argument (a run without slots
         // pushes its text, as the opcodes it was rewritten from do): a
         // number goes on as a float while the call is a number call, and
         // anything else turns it text.  A local's text goes as a plain
         // local text argument does (a long one on loan).
         case OP_KeptLocalArgument: L_OP_KeptLocalArgument:
            if (__builtin_expect(!run->slots, 0))
               goto L_OP_LocalTextArgument;
            if (!(run->callModes & 1))
            {
               if (Dictionary::Entry* e = run->slots[slotWords[ip] - 1])
               {
                  F64 value;
                  if (localNumberArgument(e, value))
                  {
                     Script::runtime()->eval.currentVariable = e;
                     SELECTED_LOCAL();
                     PUSH_FLOAT(value);
                     ip += kFusedRunRest<OP_KeptLocalArgument>;
                     NEXT();
                  }
               }
               checkedCallToText(run, slotWords[ip - 1] - KeptUnlessText, floats, ftop, itop);
            }
            goto L_OP_LocalTextArgument;
         case OP_KeptResultArgument: L_OP_KeptResultArgument:
            if (run->slots && !(run->callModes & 1))
            {
               S64 number = STR.getNumber();
               if (number > -1000000 && number < 1000000)
               {
                  PUSH_FLOAT(F64(number));
                  NEXT();
               }
               // A fraction's float goes on too: every taker of a kept
               // argument writes it as the text it came from.
               F64 source;
               if (number == StringStack::NoNumber && STR.currentFloatSource(source))
               {
                  PUSH_FLOAT(source);
                  NEXT();
               }
               // The frame begins where the result is: it is set again above it.
               std::string& result = checkedResultScratch();
               if (number == StringStack::NoNumber)
                  result.assign(STR.getStringValue(), STR.getLength());
               checkedCallToText(run, slotWords[ip - 1] - KeptUnlessText, floats, ftop, itop);
               if (number == StringStack::NoNumber)
                  STR.setText(result.data(), U32(result.size()));
               else
                  STR.setIntText(number);
            }
            goto L_OP_ArgumentPush;
         // A number call whose arguments are locals and constants: when its
         // callee runs in this loop and every argument is a number (as the
         // argument opcodes would keep it: a local's float, a whole int
         // below a million), the values go into the call and the callee's
         // parameters are bound from there.  Otherwise (a text or a missing
         // local, a callee that runs apart) nothing has been done and the
         // run goes on as its ArgumentFramePush.
         case OP_LocalArgumentsCall: L_OP_LocalArgumentsCall:
         {
            if (__builtin_expect(!run->slots, 0))
               goto L_OP_ArgumentFramePush;
            U32 p = ip;
            U32 count = 0;
            Dictionary::Entry* lastLocal = nullptr;
            for (;; count++)
            {
               const U32 argOp = U32(codeWords[p]);
               F64 value;
               if (argOp == OP_KeptLocalArgument)
               {
                  Dictionary::Entry* e =
                     run->slots[slotWords[p + 1 + kFusedOperandOf<OP_KeptLocalArgument, FusedRuns::SelectVariable>] - 1];
                  if (!e || !localNumberArgument(e, value))
                     goto L_OP_ArgumentFramePush;
                  lastLocal = e;
                  p += kFusedRunWords<OP_KeptLocalArgument>;
               }
               else if (argOp == OP_LocalFloatAddConst || argOp == OP_LocalFloatSubtractConst)
               {
                  constexpr U32 Add = OP_LocalFloatAddConst;
                  static_assert(fusedRunsAlike(Add, 2), "adding and taking away share their operands");
                  const U32 slot = slotWords[p + 1 + kFusedOperandOf<Add, FusedRuns::SelectVariable>];
                  Dictionary::Entry* e = slot ? run->slots[slot - 1] : nullptr;
                  if (!e)
                     goto L_OP_ArgumentFramePush;
                  const F64 constant = run->curFloats[codeWords[p + 1 + kFusedOperandOf<Add, FusedRuns::PushFloat>]];
                  value = F64(e->getFloatValue());
                  value = argOp == OP_LocalFloatAddConst ? value + constant : value - constant;
                  lastLocal = e;
                  p += kFusedRunWords<Add> + kFusedRunWords<OP_FloatArgument>;
               }
               else if (argOp == OP_NumberTextArgument || argOp == OP_KeptNumberTextArgument)
               {
                  static_assert(fusedRunWords(OP_KeptNumberTextArgument) == fusedRunWords(OP_NumberTextArgument),
                                "a kept constant stands where its argument did");
                  value = F64(S32(slotWords[p + 1 + kFusedOperandOf<OP_NumberTextArgument, FusedRuns::PushText>]));
                  p += kFusedRunWords<OP_NumberTextArgument>;
               }
               else
                  break;   // the call
               call.arguments[count] = value;
            }
            const CodeBlock::CallSite* site = reinterpret_cast<const CodeBlock::CallSite*>(codeWords[p + 2]);
            Namespace::Entry* entry = static_cast<Namespace::Entry*>(site->entry);
            if (!(site->generation == Namespace::getGeneration() && entry && runsInLoop(entry, *this, inLoop)))
               goto L_OP_ArgumentFramePush;
            // What the arguments' runs leave selected, and the call's own steps.
            if (lastLocal)
            {
               Script::runtime()->eval.currentVariable = lastLocal;
               SELECTED_LOCAL();
            }
            run->ownFrame->code = this;
            run->ownFrame->ip = p;
            identifierArgText = nullptr;
            call.entry = entry;
            call.name = reinterpret_cast<StringTableEntry>(codeWords[p + 1]);
            call.numberMark = slotWords[p] | ArgumentsInCall;
            call.isMethod = false;
            ip = p + 4;
            goto inLoopCall;
         }
         // A method call on a local whose other arguments are locals too
         // (ip at the first LocalTextArgument): when the object's local
         // holds an id above 0, the object is found by it (and kept with
         // it).  A script method run in this loop whose other arguments are
         // numbers gets the id and the numbers straight from the locals; an
         // engine method gets the text frame the arguments' runs would push.
         // Otherwise nothing has been done and the run goes on as its
         // ArgumentFramePush.  A call on a name written in the code goes
         // the same way, its object kept by the call site, and one on a
         // local array's element, the element's variable keeping its
         // object as the local would (namedMethodCall).
         case OP_LocalMethodCall: L_OP_LocalMethodCall:
         {
            constexpr U32 localOperand = 1 + kFusedOperandOf<OP_LocalTextArgument, FusedRuns::SelectVariable>;
            constexpr U32 localWords = kFusedRunWords<OP_LocalTextArgument>;
            if (__builtin_expect(!run->slots || noCalls, 0))
               goto L_OP_ArgumentFramePush;
            Dictionary::Entry* locals[1 + kLocalCallArguments];
            U32 count = 0;
            U32 callAt = ip;
            for (; count <= kLocalCallArguments && U32(codeWords[callAt]) == OP_LocalTextArgument;
                 callAt += localWords)
            {
               Dictionary::Entry* local = run->slots[slotWords[callAt + localOperand] - 1];
               if (!local)
                  goto L_OP_ArgumentFramePush;
               locals[count++] = local;
            }
            // (As marked: the call follows the locals' runs, or the object's
            // name or element.)
            if (!count || (U32(codeWords[callAt]) != OP_Call && U32(codeWords[callAt]) != OP_CallResolve))
            {
               if (!count)
                  goto namedMethodCall;
               // The int's expression runs next; its IntArgument makes the
               // call (takeComputedMethodCall), reading these locals then.
               if (slotWords[ip - 1] != ComputedIntArgument)
               {
                  // (Its int holds calls: the call waits for it.)
                  if (!waitForComputedInt(run, ip - 1, slotWords[ip - 1], locals, count))
                     goto L_OP_ArgumentFramePush;
                  Script::runtime()->eval.currentVariable = locals[count - 1];
                  SELECTED_LOCAL();
                  computedCallFrame = ComputedCalls::FrameWaiting;
                  ip = callAt;
                  NEXT();
               }
               Script::runtime()->eval.currentVariable = locals[count - 1];
               SELECTED_LOCAL();
               computedCallFrame = ip - 1;
               ip = callAt;
               NEXT();
            }
            Dictionary::Entry* e = locals[0];
            // An id above 0, else (0) a text: the object's name, or any
            // text findObject reads as it reads the pushed argument.
            S32 id = 0;
            if (!variableHoldsId(e, id) && e->type != Dictionary::Entry::TypeInternalString)
               goto L_OP_ArgumentFramePush;
            MethodTarget target = targetOfVariable(e, id, methodSiteOf(slotWords, callAt));
            // What the arguments' runs leave selected.
            Script::runtime()->eval.currentVariable = locals[count - 1];
            SELECTED_LOCAL();
            StringTableEntry fnName = reinterpret_cast<StringTableEntry>(codeWords[callAt + 1]);
            bool engine = false;
            Namespace::Entry* entry = localMethodEntry(*this, slotWords, ip - 1, target, fnName, inLoop, engine);
            if (!entry)
               goto L_OP_ArgumentFramePush;
            if (engine)
            {
               SYNC();
               identifierArgText = nullptr;
               ip = callAt + 4 +
                    callEngineMethod(*this, run, callAt, entry, target.object, nullptr, 0, locals, nullptr, count);
               RELOAD();
               if (interpreter().unwinding())
                  goto execFinished;
               NEXT();
            }
            // The other arguments as LocalArgumentsCall takes them, else
            // with texts among them.
            if (!beginCallOnVariable(*this, run, callAt, call, target, entry, fnName, locals, count, id))
               goto L_OP_ArgumentFramePush;
            identifierArgText = nullptr;
            ip = callAt + 4;
            goto inLoopCall;
         }
         // A LocalMethodCall on a name written in the code (ip at its
         // IdentifierArgument) or on a local array's element (ip at its
         // select), its other arguments all locals.
         namedMethodCall:
         {
            SYNC();
            U32 next = 0;
            const NamedMethodCall taken = U32(codeWords[ip]) == OP_IdentifierArgument
                                             ? takeNamedMethodCall(*this, run, ip, call, inLoop, next)
                                             : takeElementMethodCall(*this, run, ip, call, inLoop, next);
            if (taken == NamedMethodCall::AsFrame)
               goto L_OP_ArgumentFramePush;
            identifierArgText = nullptr;
            ip = next;
            if (taken == NamedMethodCall::InLoop)
               goto inLoopCall;
         }
         // The method taken by a call step was an engine method, which ran.
         engineMethodRan:
            RELOAD();
            if (interpreter().unwinding())
               goto execFinished;
            NEXT();
         case OP_IntArgument: L_OP_IntArgument:
            if (__builtin_expect(computedCallFrame != 0, 0))
               goto computedIntArgument;
            STR.pushNumberArgument(S32(POP_INT()));
            ip += kFusedRunRest<OP_IntArgument>;
            NEXT();
         // The computed int of a LocalMethodCall whose step passed over its
         // first arguments: the call is made here, or (AsFrame) its text
         // frame pushed so far and the run goes on with the arguments after.
         // (While calls wait, any other IntArgument pushes its int here.)
         computedIntArgument:
         {
            const U32 frameAt = computedCallFrame;
            const S32 value = S32(POP_INT());
            SYNC();
            U32 next = 0;
            const NamedMethodCall taken =
               takeComputedMethodCall(*this, run, frameAt, ip - 1, value, call, inLoop, next);
            computedCallFrame = ComputedCalls::gLoopFrame;
            ip = next;
            if (taken == NamedMethodCall::AsFrame)
               NEXT();
            identifierArgText = nullptr;
            if (taken == NamedMethodCall::InLoop)
               goto inLoopCall;
            goto engineMethodRan;
         }

         // ---- Calls of an engine function's views form (viewCalls.h) ----
         case OP_ViewCallFramePush: L_OP_ViewCallFramePush:
         {
            // Views when the call's site holds, as it stands, a function
            // with a views form taking the call's arguments.
            // (ViewCalls::siteEntry's test, written out: through the call the
            // compiler lays the loop out otherwise, and unrelated programs
            // count 0.3% more.)
            ViewCalls::Frame& frame = ViewCalls::gFrame;
            frame.entry = nullptr;
            frame.count = 0;
            if (__builtin_expect(run->slots != nullptr, 1) && !noCalls)
            {
               const U32 mark = slotWords[ip - 1];
               const U32 callAt = ip - 1 + ViewCalls::callDistance(mark);
               if (U32(codeWords[callAt]) == OP_Call)
               {
                  const CodeBlock::CallSite* site = reinterpret_cast<const CodeBlock::CallSite*>(codeWords[callAt + 2]);
                  Namespace::Entry* entry = static_cast<Namespace::Entry*>(site->entry);
                  if (site->generation == Namespace::getGeneration() && ViewCalls::takes(entry, ViewCalls::argumentCount(mark)))
                  {
                     frame.entry = entry;
                     frame.call = entry->mViewsForm->callback;
                  }
               }
            }
            if (!frame.entry)
               STR.pushFrame();
            NEXT();
         }
         // Each argument goes into the frame as it lies, or, when the frame
         // is a text frame, is pushed as the opcode it was made from pushes
         // it; the last one makes the call (its run ends at the call).
#define VIEW_ARGUMENT_TAKEN(row)                                  \
   {                                                              \
      const bool last_ = slotWords[ip - 1] != ViewCalls::ArgumentMark; \
      ip += kFusedRunRest<row>;                                   \
      if (last_)                                                  \
         goto viewCall;                                           \
      NEXT();                                                     \
   }
         case OP_ViewLocalArgument: L_OP_ViewLocalArgument:
         {
            LOCAL_OPERAND(e, ip, false);
            if (ViewCalls::gFrame.entry)
            {
               if (__builtin_expect(ViewCalls::gFrame.addLocal(e), 1))
                  VIEW_ARGUMENT_TAKEN(OP_ViewLocalArgument);
               ViewCalls::gFrame.toText();
            }
            pushVariableArgument<true>(e);
            ip += kFusedRunRest<OP_ViewLocalArgument>;
            NEXT();
         }
         case OP_ViewIntArgument: L_OP_ViewIntArgument:
            if (ViewCalls::gFrame.entry)
            {
               ViewCalls::gFrame.addNumber(S32(POP_INT()));
               VIEW_ARGUMENT_TAKEN(OP_ViewIntArgument);
            }
            if (__builtin_expect(slotWords[ip - 1] & ViewCalls::ResumeBit, 0) &&
                ViewCalls::resume(run, ip - 1, slotWords[ip - 1]))
               goto L_OP_ViewIntArgument;
            STR.pushNumberArgument(S32(POP_INT()));
            ip += kFusedRunRest<OP_ViewIntArgument>;
            NEXT();
         case OP_ViewFloatArgument: L_OP_ViewFloatArgument:
            if (ViewCalls::gFrame.entry)
            {
               ViewCalls::gFrame.addFloat(POP_FLOAT());
               VIEW_ARGUMENT_TAKEN(OP_ViewFloatArgument);
            }
            if (__builtin_expect(slotWords[ip - 1] & ViewCalls::ResumeBit, 0) &&
                ViewCalls::resume(run, ip - 1, slotWords[ip - 1]))
               goto L_OP_ViewFloatArgument;
            pushFloatArgumentApart(POP_FLOAT());
            ip += kFusedRunRest<OP_ViewFloatArgument>;
            NEXT();
         case OP_ViewNumberTextArgument: L_OP_ViewNumberTextArgument:
            if (ViewCalls::gFrame.entry)
            {
               ViewCalls::gFrame.addNumber(S32(slotWords[ip]));
               VIEW_ARGUMENT_TAKEN(OP_ViewNumberTextArgument);
            }
            STR.pushNumberArgument(S32(slotWords[ip]));
            ip += kFusedRunRest<OP_ViewNumberTextArgument>;
            NEXT();
         case OP_ViewTextArgument: L_OP_ViewTextArgument:
            if (ViewCalls::gFrame.entry)
            {
               ViewCalls::gFrame.addText(run->curStrings + codeWords[ip], slotWords[ip], 0);
               VIEW_ARGUMENT_TAKEN(OP_ViewTextArgument);
            }
            STR.pushTextArgument(run->curStrings + codeWords[ip], slotWords[ip]);
            ip += kFusedRunRest<OP_ViewTextArgument>;
            NEXT();
         // A global argument of a views call: its text as it lies.
         viewGlobalArgument:
         {
            LOCAL_OPERAND(e, ip, false);
            if (__builtin_expect(ViewCalls::gFrame.addLocal(e), 1))
               VIEW_ARGUMENT_TAKEN(OP_GlobalTextArgument);
            ViewCalls::gFrame.toText();
            pushVariableArgument(e);
            ip += kFusedRunRest<OP_GlobalTextArgument>;
            NEXT();
         }
#undef VIEW_ARGUMENT_TAKEN
         // A text an argument's reads left on the text stack, at its plain
         // ArgumentPush (ip past it): it stays there for the call.
         viewTextOnStack:
            ViewCalls::gFrame.addCurrentText();
            if (slotWords[ip - 1] != ViewCalls::ArgumentMark)
               goto viewCall;
            NEXT();
         // The call (ip at it): its result goes where the call's own would,
         // copied once; `%v = f(...);` stores it straight into v.
         viewCall:
         {
            ViewCalls::Frame& frame = ViewCalls::gFrame;
            ViewCall::Result result;
            frame.call(frame.args, frame.count, result);
            frame.entry = nullptr;
            const U32 nextOp = U32(codeWords[ip + 4]);   // at worst the Return past the end
            // (A text stored into a local, the common way, tested first.)
            if (result.kind == ViewCall::Result::Text && nextOp == OP_StoreLocalTextPop)
            {
               ip += 5;
               LOCAL_OPERAND(e, ip, true);
               if (e)
                  e->setText(result.text, result.length);
               ip += kFusedRunRest<OP_StoreLocalTextPop>;
               NEXT();
            }
            if (result.kind == ViewCall::Result::Number)
            {
               if (nextOp == OP_StoreLocalTextPop)
               {
                  STR.setIntText(result.number);
                  ip += 5;
                  op = OP_StoreLocalTextPop;
                  goto L_OP_StoreLocalTextPop;
               }
               SYNC();
               ip += 4 + deliverIntResult(result.number, nextOp);
               RELOAD();
               NEXT();
            }
            if (__builtin_expect(result.kind != ViewCall::Result::Text, 0))
               goto viewCallTextForm;
            STR.setText(result.text, result.length);
            ip += 4;
            NEXT();
         }
         // A form that left the call to its text form: the call opcode at ip
         // runs it on the frame pushed now.
         viewCallTextForm: __attribute__((cold));
         // (Or the frame now waits for the call inside its last argument,
         // ip past the argument before.)
         ViewCalls::gFrame.toText();
         NEXT();
         // As ViewCallFramePush, its views frame waiting for the call inside
         // its last argument (ViewCalls::openWaiting).
         case OP_ViewWaitingFramePush: L_OP_ViewWaitingFramePush: __attribute__((cold));
            ViewCalls::openWaiting(codeWords, ip - 1, slotWords[ip - 1], run->slots && !noCalls ? run : nullptr);
            NEXT();

   // One handler per comparison and jump sense of a compare-and-jump family:
   // HANDLER(opcode, test of t against b, whether the test true jumps); the
   // family's opcodes are Jump{,Keep}{If,Unless}<kind>{Equal,...}<suffix>
   // (keep: Keep for the families that end a || or && operand).
#define COMPARE_JUMP_FAMILY(HANDLER, keep, kind, suffix)                                    \
         HANDLER(OP_Jump##keep##If##kind##Equal##suffix, t == b, true)                      \
         HANDLER(OP_Jump##keep##If##kind##Greater##suffix, t > b, true)                     \
         HANDLER(OP_Jump##keep##If##kind##GreaterEqual##suffix, t >= b, true)               \
         HANDLER(OP_Jump##keep##If##kind##Less##suffix, t < b, true)                        \
         HANDLER(OP_Jump##keep##If##kind##LessEqual##suffix, t <= b, true)                  \
         HANDLER(OP_Jump##keep##If##kind##NotEqual##suffix, t != b, true)                   \
         HANDLER(OP_Jump##keep##Unless##kind##Equal##suffix, t == b, false)                 \
         HANDLER(OP_Jump##keep##Unless##kind##Greater##suffix, t > b, false)                \
         HANDLER(OP_Jump##keep##Unless##kind##GreaterEqual##suffix, t >= b, false)          \
         HANDLER(OP_Jump##keep##Unless##kind##Less##suffix, t < b, false)                   \
         HANDLER(OP_Jump##keep##Unless##kind##LessEqual##suffix, t <= b, false)             \
         HANDLER(OP_Jump##keep##Unless##kind##NotEqual##suffix, t != b, false)

   // The jump of a compare-and-jump step.  The Keep families end the left
   // side of || (If) or && (Unless): the comparison's value is the
   // expression's when the jump is taken, and is pushed then; otherwise
   // the right side follows with nothing pushed.
#define COMPARE_JUMP_TO(fusedOp, test, jumpWhen)                                           \
            if (bool(test) == (jumpWhen))                                                \
            {                                                                            \
               constexpr U32 jump_ = fusedRunOp(fusedOp, fusedRunLength(fusedOp) - 1);   \
               if (jump_ == OP_JumpIfIntNonZeroKeep || jump_ == OP_JumpIfIntZeroKeep)    \
                  PUSH_INT((jumpWhen) ? 1 : 0);                                          \
               JUMP_TO(ip + kFusedTargetOf<fusedOp>);                                    \
            }                                                                            \
            else                                                                         \
               ip += kFusedRunRest<fusedOp>;                                             \
            NEXT()
#define FUSED_COMPARE_JUMP(fusedOp, test, jumpWhen)                                        \
         case fusedOp: L_##fusedOp:                                                      \
         {                                                                               \
            F64 t = POP_FLOAT();                                                         \
            F64 b = POP_FLOAT();                                                         \
            COMPARE_JUMP_TO(fusedOp, test, jumpWhen);                                    \
         }
         COMPARE_JUMP_FAMILY(FUSED_COMPARE_JUMP, , Float, )
         COMPARE_JUMP_FAMILY(FUSED_COMPARE_JUMP, Keep, Float, )
#undef FUSED_COMPARE_JUMP

#define FUSED_LOCAL_COMPARE_JUMP(fusedOp, test, jumpWhen)                                  \
         case fusedOp: L_##fusedOp:                                                      \
         {                                                                               \
            F64 b = run->curFloats[codeWords[ip + kFusedOperandOf<fusedOp, FusedRuns::PushFloat>]]; \
            LOCAL_OPERAND(e, ip + (kFusedOperandOf<fusedOp, FusedRuns::SelectVariable>), false); \
            F64 t = e ? F64(e->getFloatValue()) : 0;                                     \
            COMPARE_JUMP_TO(fusedOp, test, jumpWhen);                                    \
         }
         COMPARE_JUMP_FAMILY(FUSED_LOCAL_COMPARE_JUMP, , LocalFloat, )
         COMPARE_JUMP_FAMILY(FUSED_LOCAL_COMPARE_JUMP, Keep, LocalFloat, )
#undef FUSED_LOCAL_COMPARE_JUMP

         // Two locals compared: v (the second) is the current variable after.
#define FUSED_LOCALS_COMPARE_JUMP(fusedOp, test, jumpWhen)                                 \
         case fusedOp: L_##fusedOp:                                                      \
         {                                                                               \
            LOCAL_NUMBER_PAIR(F32, t, b, fusedOp);                                       \
            COMPARE_JUMP_TO(fusedOp, test, jumpWhen);                                    \
         }
         COMPARE_JUMP_FAMILY(FUSED_LOCALS_COMPARE_JUMP, , LocalFloat, Local)
#undef FUSED_LOCALS_COMPARE_JUMP
#undef COMPARE_JUMP_TO

         // A counted loop's step and back jump in one: AddToLocalFloat's run,
         // then JumpIfLocalFloatLessLocal's (`%i < %n`) or
         // JumpIfLocalFloatLess's (`%i < c`), each as its own step does it.
         // With every local in its slot the selections leave what the last
         // one leaves (the compared local current), and a stepped local
         // that is compared is read as the value just stored.  Otherwise (a
         // run without slots, a local whose slot is empty yet) the run goes
         // on as its first step, AddToLocalFloat, and the opcodes after it.
         static_assert(FusedRuns::spells(OP_StepLocalJumpIfLessLocal, { OP_AddToLocalFloat, OP_JumpIfLocalFloatLessLocal }) &&
                          FusedRuns::spells(OP_StepLocalJumpIfLessConst, { OP_AddToLocalFloat, OP_JumpIfLocalFloatLess }),
                       "a counted loop's step is the step, then the comparison");
         case OP_StepLocalJumpIfLessLocal: L_OP_StepLocalJumpIfLessLocal:
         {
            // (The fuser takes locals with slots only: their slot words are not 0.)
            constexpr U32 Op = OP_StepLocalJumpIfLessLocal;
            Dictionary::Entry** const slots = run->slots;
            Dictionary::Entry *stepped = nullptr, *right = nullptr, *left = nullptr;
            if (__builtin_expect(slots != nullptr, 1))
            {
               stepped = slots[slotWords[ip + kFusedOperandOf<Op, FusedRuns::SelectVariable, 0>] - 1];
               right = slots[slotWords[ip + kFusedOperandOf<Op, FusedRuns::SelectVariable, 1>] - 1];
               left = slots[slotWords[ip + kFusedOperandOf<Op, FusedRuns::SelectVariable, 2>] - 1];
            }
            if (__builtin_expect(stepped && right && left, 1))
            {
               const F32 value = scriptFloatToF32(F64(stepped->getFloatValue()) +
                                                  run->curFloats[codeWords[ip + kFusedOperandOf<Op, FusedRuns::PushFloat>]]);
               stepped->setFloatValue(value);
               Script::runtime()->eval.currentVariable = left;
               SELECTED_LOCAL();
               const F32 b = right->getFloatValue();
               const F32 t = steppedCompareLeft(left, stepped, value);
               if (t < b)
                  JUMP_TO(ip + kFusedTargetOf<Op>);
               else
                  ip += kFusedRunRest<Op>;
               NEXT();
            }
            op = OP_AddToLocalFloat;
            goto L_OP_AddToLocalFloat;
         }
         case OP_StepLocalJumpIfLessConst: L_OP_StepLocalJumpIfLessConst:
         {
            constexpr U32 Op = OP_StepLocalJumpIfLessConst;
            Dictionary::Entry** const slots = run->slots;
            Dictionary::Entry *stepped = nullptr, *left = nullptr;
            if (__builtin_expect(slots != nullptr, 1))
            {
               stepped = slots[slotWords[ip + kFusedOperandOf<Op, FusedRuns::SelectVariable, 0>] - 1];
               left = slots[slotWords[ip + kFusedOperandOf<Op, FusedRuns::SelectVariable, 1>] - 1];
            }
            if (__builtin_expect(stepped && left, 1))
            {
               const F32 value = scriptFloatToF32(F64(stepped->getFloatValue()) +
                                                  run->curFloats[codeWords[ip + kFusedOperandOf<Op, FusedRuns::PushFloat, 0>]]);
               stepped->setFloatValue(value);
               Script::runtime()->eval.currentVariable = left;
               SELECTED_LOCAL();
               const F64 b = run->curFloats[codeWords[ip + kFusedOperandOf<Op, FusedRuns::PushFloat, 1>]];
               const F32 t = steppedCompareLeft(left, stepped, value);
               if (F64(t) < b)
                  JUMP_TO(ip + kFusedTargetOf<Op>);
               else
                  ip += kFusedRunRest<Op>;
               NEXT();
            }
            op = OP_AddToLocalFloat;
            goto L_OP_AddToLocalFloat;
         }
#undef COMPARE_JUMP_FAMILY
#undef LOCAL_NUMBER_PAIR
#undef LOCAL_OPERAND
#undef SELECTED_LOCAL

         default:
         L_OP_NoConversion:
         L_invalidOp:
            goto execFinished;
      }
   }
#undef NEXT
#undef JUMP_TO
#undef JUMP_FROM

execFinished:
   // (A run stopped between an append's begin and end leaves no begin behind.)
   appendEnd = 0;
   if (interpreter().inlineCount > inlineBase)
   {
      // An in-loop call returns: its run ends as exec ends a function's, and
      // the caller's run goes on.
      // (The value stacks go back to the globals only before what may run
      // script, and are taken again after it, which may have moved them;
      // the caller's run goes on with them in locals.)
      if (run->regs->used)
      {
         itop = run->entryIntTop;
         ftop = run->entryFloatTop;
         SYNC();
         abandonCreations(*run->regs);
         RELOAD();
         // The in-loop frame keeps its registers empty for its next run.
         clearRegisters(*run->regs);
         run->newObject = nullptr;
      }
      // A number result goes on as its number: its text is not needed.
      call.number = STR.getNumber();
   inLoopReturn:   // (a return with nothing watching and no registers in use may come with its number)
      itop = run->entryIntTop;
      ftop = run->entryFloatTop;
      // (A peer or trace may have arrived while this call ran; only a
      // connected peer follows frames.)
      if (__builtin_expect(interpreter().watching, 0))
      {
         SYNC();
         if (TelDebugger && TelDebugger->isConnected())
            TelDebugger->noteFrameLeft();
         Script::runtime()->eval.popCallFrame();
         if (Script::runtime()->eval.traceOn)
            traceLeaving(run->packageName, run->thisNamespace, run->functionName);
         RELOAD();
         call.number = STR.getNumber();   // (as they leave it)
      }
      else
         Script::runtime()->eval.popCallFrame();
      STR.cutBack(run->entryStartDepth, run->entryFrameDepth);
      interpreter().callDepth--;
      interpreter().execDepth--;
      // The run's state is the first member of its in-loop frame.
      const InlineFrame& callee = *reinterpret_cast<const InlineFrame*>(run);
      ip = callee.returnIp;
      call.nextOp = U32(codeWords[ip]);   // where the result goes (the caller's code)
      if (call.number == StringStack::NoNumber)
      {
         call.result = resultTakesNumber(call.nextOp) ? STR.currentAddress() : STR.getStringValue();
         call.resultLength = STR.getLength();
      }
      --interpreter().inlineCount;
      run = callee.caller;
      call.isMethod = callee.isMethod;
      call.argFrame = callee.argFrame;
      if (callee.isMethod)
      {
         call.savedThis = callee.savedThis;
         call.object = callee.object;
      }
      goto inLoopCallReturned;
   }
   // A run leaves the value stacks as it found them (compiled code is
   // balanced; a run stopped early is not).
   itop = run->entryIntTop;
   ftop = run->entryFloatTop;
   SYNC();
   return leaveRun(e, *run);
}
