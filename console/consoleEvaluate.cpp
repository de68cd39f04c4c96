// consoleEvaluate.cpp -- stand-ins for the interpreter's side of evaluation; the interpreter takes this file over.
//
// Everything here runs compiled script code or lives in the interpreter's
// buffers.  Until the compiler and interpreter land these stand-ins keep the
// engine linking: evaluation runs nothing and script calls find no function.
#include "console/console.h"

#include <cstdio>

namespace
{
   const char* const EmptyResult = "";
   const S32 MaxExecArgs = 128;
}

namespace Con
{
   const char* evaluate(const char* text, bool echo, const char* fileName)
   {
      if (echo)
         Con::printf("%s", text);
      return EmptyResult;
   }

   const char* evaluatef(const char* fmt, ...)
   {
      char buffer[4096];
      va_list args;
      va_start(args, fmt);
      std::vsnprintf(buffer, sizeof(buffer), fmt, args);
      va_end(args);
      return evaluate(buffer, false, nullptr);
   }

   const char* executeFunction(S32 argc, const char* argv[])
   {
      if (argc < 1)
         return EmptyResult;
      Con::warnfType(LogTypeScriptError, "%s: Unknown command.", argv[0]);
      return EmptyResult;
   }

   const char* executef(S32 count, ...)
   {
      const char* argv[MaxExecArgs];
      if (count > MaxExecArgs)
         count = MaxExecArgs;
      va_list args;
      va_start(args, count);
      for (S32 i = 0; i < count; ++i)
         argv[i] = va_arg(args, const char*);
      va_end(args);
      return executeFunction(count, argv);
   }

   const char* execute(SimObject* object, S32 argc, const char* argv[], bool ignoreComponents)
   {
      return EmptyResult;
   }

   const char* executefOnObject(SimObject* object, S32 count, ...)
   {
      return EmptyResult;
   }
}
