// scriptRuntime.h -- the state of the running script engine, in one structure.
//
// Everything the script runtime keeps from one call to the next lives in one
// ScriptRuntime: console output and the log, global variables and call
// frames, the text and value stacks (with the texts lent to calls), the
// interpreter's run state, the scanner's place, the loaded code blocks, the
// namespaces and packages, and the object model's manager (objects by id and
// name, the root group, the event queue and the clock).  Code reaches it
// through Script::runtime(); no other mutable global holds script state.
//
// What stays outside: registration lists built while the program loads
// (console functions, classes, console types: fixed once main runs),
// settings bound to script variables by address, and the result buffers and
// look-up caches private to single functions.
//
// There is one runtime.  It is made before any other static object and goes
// after all of them, so console output works from the first constructor to
// the last destructor.  Main thread only, except console output, which
// guards itself with its own lock.
#pragma once

#include "console/consoleOutputState.h"
#include "console/language/consoleDictionary.h"
#include "console/language/interpreterState.h"
#include "console/language/namespaceState.h"
#include "console/language/scriptScanner.h"
#include "console/language/stringStack.h"
#include "console/objects/simState.h"

class CodeBlock;

struct ScriptRuntime
{
   /// The loaded code blocks, newest first, and the one running now.
   struct CodeBlocks
   {
      CodeBlock* first = nullptr;
      CodeBlock* current = nullptr;
   };
   /// Nesting of exec calls, and the depth from which calls are journaled
   /// (an exec journals when an enclosing one did or when asked to).
   struct Execs
   {
      S32 depth = 0;
      S32 journalDepth = 1;
   };

   ConsoleOutputState output;
   DictionarySpares spareEntries;   ///< before eval: outlives the frames that feed it
   ScriptEvalState eval;        ///< global variables and call frames
   StringStack strings;         ///< the text stack and its argument frames
   ValueStacks values;          ///< the int and float stacks
   InterpreterState interpreter;
   ScannerState scanner;
   Compiler::State compiler;    ///< the compile under way
   CodeBlocks blocks;
   Execs execs;
   NamespaceState namespaces;
   SimState sim;                ///< objects by id and name, the root group, the event queue

   /// Switches tracing: the flag the trace output reads and the interpreter's
   /// watch bit that sends calls down the traced path change together.
   void setTrace(bool on)
   {
      eval.traceOn = on;
      interpreter.setWatching(InterpreterState::WatchTrace, on);
   }
};

namespace Script
{
   namespace detail
   {
      extern ScriptRuntime runtime;
   }
   /// The running engine's state.
   inline ScriptRuntime* runtime() { return &detail::runtime; }
}
