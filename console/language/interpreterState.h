// interpreterState.h -- what the interpreter keeps between runs: depths, the loop budget, per-depth registers, in-loop call frames.
#pragma once

#include "console/console.h"
#include "console/language/consoleDictionary.h"
#include "console/language/fieldIndexText.h"
#include "console/language/globalArrayCache.h"
#include "platform/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CodeBlock;
class Namespace;
class SimObject;

namespace ScriptEval
{
   constexpr S32 DefaultMaxCallDepth = 1000;
}

namespace Interp
{
   /// A declaration being built: the object until it is added, and where a
   /// failed add jumps.
   struct ObjectCreation
   {
      SimObject* object;
      U32 failTarget;
      bool isMessage;
   };

   /// The object and documentation registers of one run.  Kept per run
   /// depth (an in-loop call's in its in-loop frame) so that a call reuses
   /// the storage of the last run at its depth instead of building and
   /// freeing it every time.
   struct RunRegisters
   {
      std::vector<ObjectCreation> creations;   ///< innermost last
      FieldIndexText curFieldIndex, prevFieldIndex;
      std::string pendingFunctionDoc, pendingNamespaceClass, pendingNamespaceDoc;
      /// Set by every opcode that can make a register non-empty: SelectFieldIndex
      /// (prevFieldIndex only ever copies curFieldIndex), PushDocText and
      /// CreateObject.  A run that used none leaves nothing to clear.
      bool used = false;
   };

   /// What a run keeps apart from the code and ip: an in-loop call saves the
   /// caller's in one copy and starts the callee's.
   struct RunState
   {
      const char* curStrings;
      const F64* curFloats;
      Dictionary* ownFrame;           ///< the frame whose slots the run uses (null: none)
      Dictionary::Entry** slots;
      RunRegisters* regs;             ///< object and documentation registers
      SimObject* curObject;
      SimObject* prevObject;
      SimObject* newObject;
      StringTableEntry curField;
      StringTableEntry prevField;
      StringTableEntry functionName;
      Namespace* thisNamespace;
      StringTableEntry packageName;
      U32 entryIntTop;                ///< the value stacks, text stack and frames as the run found them
      U32 entryFloatTop;
      std::size_t entryStartDepth;
      std::size_t entryFrameDepth;
      bool callerTakesNumber;
      U64 callModes;                  ///< checked number calls under way: 1 for one turned text
   };

   /// A script call the interpreter runs in its own loop (the callee's code
   /// is in the same block and prepared, and neither trace nor a debugger
   /// watches): the callee's state, and what the caller's run gets back when
   /// the callee returns.  The caller's state stays where it is.
   struct InlineFrame
   {
      RunState state;               ///< the callee's (its regs: registers below)
      RunState* caller;
      U32 returnIp;                 ///< the caller's next word after the call
      bool isMethod;                ///< a method call: thisObject and the held object go back
      bool argFrame;                ///< the caller pushed a text frame for the arguments
      SimObject* savedThis;
      SimObject* object;
      Dictionary* frame;            ///< the variables of the calls at this frame's depth
      /// The registers of the calls at this frame's depth: empty between
      /// runs (a run that used them empties them as it returns).
      RunRegisters registers;
   };
   static_assert(offsetof(InlineFrame, state) == 0, "an in-loop run's state is where its frame starts");

   /// The arguments of a method call that bind from texts where they lie:
   /// set as the call takes its arguments, read as its callee binds them
   /// (bit i of which: the argument after the object numbered i, the text
   /// of locals[i], or of fieldTexts[i] where bit i of fields is set too:
   /// an object's field, on a call on a name written in the code).
   struct TextArguments
   {
      U32 which = 0;
      U32 fields = 0;
      union
      {
         const Dictionary::Entry* locals[4] = {};
         const char* fieldTexts[4];
      };
   };

   /// What a run's start set up and its end undoes (CodeBlock::enterRun and
   /// leaveRun): the constants and frame it runs with, where the text stack
   /// stood, the block that ran before it.
   struct RunEntry
   {
      const char* curStrings = nullptr;
      const F64* curFloats = nullptr;
      Dictionary* ownFrame = nullptr;          ///< the frame whose slots the run uses (null: none)
      Dictionary::Entry** slots = nullptr;
      std::size_t startDepth = 0;
      std::size_t frameDepth = 0;
      CodeBlock* savedBlock = nullptr;
      bool isFunction = false;
      bool pushedFrame = false;
      bool followedFrame = false;              ///< a new frame (not a reference) the debugger follows
      bool callerTakesNumber = false;
   };
}

struct InterpreterState
{
   S32 maxCallDepth = ScriptEval::DefaultMaxCallDepth;
   U32 callDepth = 0;          ///< script function calls running now
   U32 execDepth = 0;          ///< CodeBlock::exec runs of any kind running now
   /// What takes script calls off the interpreter's plain path while it
   /// holds, one bit each: trace, a debugger's peer (logged in or not), and
   /// unwinding (the loop budget is spent: every run returns at once).  An
   /// in-loop call tests the whole byte once as it starts and once as it
   /// returns; only a set bit costs the separate checks.
   enum Watch : U8
   {
      WatchTrace     = 1,
      WatchPeer      = 2,
      WatchUnwinding = 4,
   };
   U8 watching = 0;
   void setWatching(Watch what, bool on) { watching = U8(on ? watching | what : watching & ~what); }
   bool unwinding() const { return watching & WatchUnwinding; }
   U64 loopBudget = 0;         ///< backward jumps left before scripts stop; 0 = no limit
   /// Stops the runs in progress where they next call, return or turn a
   /// loop (a loop without calls would run on): the loop budget is cut to
   /// its last jump, and given back when the outermost run returns.
   void stopRuns()
   {
      setWatching(WatchUnwinding, true);
      if (!budgetCut)
         budgetBeforeStop = loopBudget;
      budgetCut = true;
      loopBudget = 1;
   }
   bool budgetCut = false;
   U64 budgetBeforeStop = 0;
   /// Set by a call whose result goes straight to a value stack or is
   /// dropped: the run it starts may return a number text without writing
   /// its digits.
   bool callerTakesNumber = false;
   /// Set by a method call: the object its first argument names, when that
   /// may be kept with the "this" variable (ScriptEval::findObject).
   SimObject* thisObjectHint = nullptr;
   U32 thisObjectGeneration = 0;
   /// Where the outermost run's C++ stack began.
   std::uintptr_t stackBase = 0;

   /// The registers of each run depth, for the runs that are no in-loop
   /// calls (registersMade = runRegisters.size()).
   std::vector<std::unique_ptr<Interp::RunRegisters>> runRegisters;
   U32 registersMade = 0;

   /// Every run's in-loop calls, innermost last, the first inlineCount of
   /// inlineFrames (a run owns those above the count it found on entry).
   /// Entries past the count are kept for the next calls; each stays at its
   /// address (a run points at its own state while nested runs add frames).
   std::vector<std::unique_ptr<Interp::InlineFrame>> inlineFrames;
   std::size_t inlineCount = 0;
   std::size_t inlineFramesMade = 0;   ///< inlineFrames.size()

   /// Numbers for tagged texts; the net strings install theirs.
   Con::TaggedStringHook taggedStringHook = nullptr;   ///< null: numbered here
   /// Told when a stop has unwound the outermost run (null: nobody).
   Con::RunsStoppedHook runsStoppedHook = nullptr;

   /// A method call's arguments on their way to its callee.
   Interp::TextArguments textArguments;

   /// Global array elements selected by a number index.
   GlobalArrayCache arrays;
};
