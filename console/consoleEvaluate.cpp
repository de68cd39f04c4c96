// consoleEvaluate.cpp -- stand-ins for the interpreter's side of the console; the interpreter takes this file over.
//
// Everything here runs compiled script code or lives in the interpreter's
// string stack.  Until the compiler and interpreter land, these stand-ins
// keep the engine linking: evaluation runs nothing, script function entries
// return "", and return buffers come from a small ring.  The interpreter
// replaces each definition with its own (and then deletes this file):
//   Con::evaluate, Con::evaluatef                     (console.h)
//   Con::allocReturnBuffer, copyToReturnBuffer,
//   getArgBuffer, getIntArg, getFloatArg              (console.h)
//   Con::resolveScriptPath                            (console.h; needs the running block's name)
//   Con::retainCodeBlock, releaseCodeBlock,
//   runScriptFunction,
//   clearStringStackFunctionOffset                    (consoleNamespace.h, the script code seam)
//   Con::expandEscape                                 (consoleInternal.h; the scanner's)
#include "console/console.h"
#include "console/consoleInternal.h"
#include "console/consoleNamespace.h"
#include "platform/platform.h"

#include <vector>

namespace
{
   /// Return buffers: a ring of heap buffers, each valid until the ring comes
   /// round again.
   char* ringBuffer(U32 n)
   {
      const U32 RingSize = 16;
      static std::vector<char> ring[RingSize];
      static U32 next = 0;
      std::vector<char>& buffer = ring[next];
      next = (next + 1) % RingSize;
      buffer.assign(n ? n : 1, 0);
      return buffer.data();
   }
}

namespace Con
{
   const char* evaluate(const char* text, bool echo, const char* fileName)
   {
      if (echo)
         Con::printf("%s%s", getVariable("$Con::Prompt"), text);
      return "";
   }

   const char* evaluatef(const char* fmt, ...)
   {
      char buffer[4096];
      va_list args;
      va_start(args, fmt);
      Platform::vsprintf(buffer, sizeof(buffer), fmt, args);
      va_end(args);
      return evaluate(buffer, false, nullptr);
   }

   char* allocReturnBuffer(U32 n)
   {
      return ringBuffer(n);
   }

   char* copyToReturnBuffer(const char* text)
   {
      U32 len = U32(Platform::strlen(text));
      char* buffer = ringBuffer(len + 1);
      Platform::strcpy(buffer, text);
      return buffer;
   }

   char* getArgBuffer(U32 n)
   {
      return ringBuffer(n);
   }

   char* getIntArg(S32 value)
   {
      char* buffer = ringBuffer(32);
      Platform::sprintf(buffer, 32, "%d", value);
      return buffer;
   }

   char* getFloatArg(F64 value)
   {
      char* buffer = ringBuffer(32);
      Platform::sprintf(buffer, 32, "%g", value);
      return buffer;
   }

   bool resolveScriptPath(char* buffer, U32 bufferSize, const char* name)
   {
      // No script ever runs here, so names are copied unchanged.
      Platform::sprintf(buffer, bufferSize, "%s", name);
      return true;
   }

   void retainCodeBlock(CodeBlock* code)
   {
   }

   void releaseCodeBlock(CodeBlock* code)
   {
   }

   const char* runScriptFunction(Namespace::Entry* entry, S32 argc, const char** argv)
   {
      return "";
   }

   void clearStringStackFunctionOffset()
   {
   }

   void expandEscape(char* out, const char* text)
   {
      static const U8 colorBytes[10] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 14};
      static const char hex[] = "0123456789ABCDEF";
      for (const U8* in = reinterpret_cast<const U8*>(text); *in; ++in)
      {
         U8 c = *in;
         S32 color = -1;
         for (S32 i = 0; i < 10; ++i)
            if (colorBytes[i] == c)
               color = i;
         if (color >= 0)
         {
            *out++ = '\\';
            *out++ = 'c';
            *out++ = char('0' + color);
         }
         else if (c == 15)
         {
            *out++ = '\\';
            *out++ = 'c';
            *out++ = 'r';
         }
         else if (c == '\t' || c == '\n' || c == '\r')
         {
            *out++ = '\\';
            *out++ = c == '\t' ? 't' : (c == '\n' ? 'n' : 'r');
         }
         else if (c == '"' || c == '\'' || c == '\\')
         {
            *out++ = '\\';
            *out++ = char(c);
         }
         else if (c == 8 || (c >= 16 && c <= 31))
         {
            *out++ = '\\';
            *out++ = 'x';
            *out++ = hex[c >> 4];
            *out++ = hex[c & 15];
         }
         else
            *out++ = char(c);
      }
      *out = 0;
   }
}
