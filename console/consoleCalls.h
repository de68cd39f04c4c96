// consoleCalls.h -- evaluating script text, calling script functions and methods, the return buffers.
#pragma once

#include "console/consoleOutput.h"
#include "platform/types.h"

#include <cstddef>
#include <initializer_list>

class SimObject;

namespace Con
{
   // ---- Evaluation and script calls -------------------------------------------
   //
   // Result texts are borrowed: they live in the interpreter's return buffers
   // and stay valid only until the next script call.  The empty result is one
   // shared empty text, never null (except `executeFunction` from another
   // thread when the hand-over fails, see below).

   /// Compiles and runs script text.  With `echo`, first prints the prompt and
   /// the text.  With a file name the text runs in a new local-variable frame,
   /// without one it shares the innermost active frame (so `eval` sees the
   /// caller's locals).
   const char* evaluate(const char* text, bool echo = false, const char* fileName = nullptr);
   /// Runs the whole text of the script file `fileName` in a new
   /// local-variable frame, but only when all of it compiles: on a syntax
   /// error nothing runs and the result is false (the parse report is
   /// printed).  The script's own result plays no part.
   bool evaluateFile(const char* text, const char* fileName);
   /// Formats into 4096 bytes and evaluates without echo and file name.
   const char* evaluatef(const char* fmt, ...) CON_PRINTF_FORMAT(1, 2);

   /// Calls the global function argv[0] with argc texts (argv[0] included).
   /// From a thread other than the main thread the call is handed to the main
   /// thread and waited for; the result is then a copy that stays valid on the
   /// calling thread until its next `executeFunction` call (null when the
   /// hand-over failed).
   const char* executeFunction(S32 argc, const char* argv[]);
   /// `executeFunction` with the function name and the arguments given
   /// directly; `count` includes the name and is at most 128.
   const char* executef(S32 count, ...);

   /// Calls the method argv[0] on `object`; argv[1] is a slot that receives the
   /// object's id for the call and is restored afterwards.  argc below 2 gives
   /// the empty text.
   const char* execute(SimObject* object, S32 argc, const char* argv[], bool ignoreComponents = false);
   /// `execute` with the method name and the arguments given directly;
   /// `count` counts the method name and the arguments (at most 127).
   const char* executefOnObject(SimObject* object, S32 count, ...);

   /// Called each time the scripts were stopped (a quit signal, the loop
   /// budget, the string stack's limit), once the outermost run has returned:
   /// no script runs then, and what the stopped runs left half done may be
   /// dropped.  The script objects that hold saves open install it; null
   /// (the default) does nothing.
   typedef void (*RunsStoppedHook)();
   void setRunsStoppedHook(RunsStoppedHook hook);

   // ---- Return and argument buffers (the interpreter's string stack) ----------

   /// n bytes for a callback's text result, valid until the next script call.
   char* allocReturnBuffer(U32 n);
   /// The "%g" texts of values joined by single spaces ("x y z"), in a
   /// return buffer.
   const char* floatsResult(std::initializer_list<F64> values);
   /// A copy of text in a return buffer.
   char* copyToReturnBuffer(const char* text);
   /// A copy of length bytes of text and a terminator in a return buffer;
   /// the empty text when that is more than the string stack may hold
   /// (nothing is allocated; the limit is reported and the scripts stop).
   char* copyToReturnBuffer(const char* text, std::size_t length);
   /// length bytes and a terminator for a text result the caller writes;
   /// null, as copyToReturnBuffer refuses, past the string stack's limit.
   char* allocTextResult(std::size_t length);
   /// Whether allocTextResult refuses length bytes (a views form leaves
   /// such a result to its text form, whose frame the report counts).
   bool refusesTextResult(std::size_t length);
   /// n bytes for building call arguments, kept until the call frame is popped.
   char* getArgBuffer(U32 n);
   /// value printed "%d" / "%g" into a 32-byte argument buffer.
   char* getIntArg(S32 value);
   char* getFloatArg(F64 value);

   /// Expands "~/" (the running script's top folder) and "./" (its folder) in
   /// name into buffer.  False, with an error and an empty buffer, when the
   /// running script has no folder or the result does not fit.  Without a
   /// running script the name is copied unchanged (cut to the buffer).
   bool resolveScriptPath(char* buffer, U32 bufferSize, const char* name);
}
