// consoleEvaluate.cpp -- evaluation entry points of the console: running script text, script function entries, return buffers, script paths.
#include "console/language/codeBlock.h"
#include "console/language/numberText.h"
#include "console/scriptRuntime.h"
#include "console/console.h"
#include "console/language/consoleDictionary.h"
#include "console/language/consoleNamespace.h"
#include "console/language/scriptScanner.h"
#include "console/language/stringStack.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

#include <cstring>
#include <string>

namespace Con
{
   const char* evaluate(const char* text, bool echo, const char* fileName)
   {
      if (echo)
         Con::printf("%s%s", getVariable("$Con::Prompt"), text);
      // The file name also picks the frame below: -1 with a name opens a new one, 0 without a name
      // shares the innermost.
      StringTableEntry file = fileName ? StringTable::insert(fileName) : nullptr;
      // Shields the texts the caller still has on the string stack while the nested run uses it.
      // Each mark must be given back with restoreEntry once the run is over.
      StringStack::EntryMark mark = Script::runtime()->strings.protectForEntry();
      CodeBlock* block = new CodeBlock();
      const char* result = block->compileAndRun(text ? text : "", file, false, file ? -1 : 0);
      Script::runtime()->strings.restoreEntry(mark);
      return result ? result : "";
   }

   bool evaluateFile(const char* text, const char* fileName)
   {
      CodeBlock* block = new CodeBlock();
      bool parsed = block->compileInMemory(text ? text : "", fileName);
      // scriptHadSyntaxError takes no block, so it is asked right after this compile, before other
      // script text can be compiled. Either sign keeps the block from running, and only this path
      // deletes it here.
      if (!parsed || scriptHadSyntaxError())
      {
         // A text of comments alone parses to nothing and is no error.
         delete block;
         return !scriptHadSyntaxError();
      }
      StringStack::EntryMark mark = Script::runtime()->strings.protectForEntry();
      // Offset 0 starts at the script's top-level code, and -1 gives it a new frame.
      block->exec(0, block->name, nullptr, 0, nullptr, false, nullptr, -1);
      Script::runtime()->strings.restoreEntry(mark);
      return true;
   }

   const char* evaluatef(const char* fmt, ...)
   {
      char buffer[4096];
      va_list args;
      va_start(args, fmt);
      Platform::vsprintf(buffer, sizeof(buffer), fmt, args);
      va_end(args);
      // Without a file name the text shares the innermost active frame, so it can read and change
      // the running script's locals.
      return evaluate(buffer, false, nullptr);
   }

   char* allocReturnBuffer(U32 n)
   {
      return Script::runtime()->strings.allocReturnBuffer(n);
   }

   const char* floatsResult(std::initializer_list<F64> values)
   {
      // At most 13 characters a number and a blank.
      const U32 size = U32(values.size()) * 14 + 1;
      // Three values take 3 * 14 + 1 = 43 bytes; an empty list takes 1, for the terminator.
      char* buffer = allocReturnBuffer(size);
      scriptFormatFloats(buffer, size, values.begin(), U32(values.size()));
      return buffer;
   }

   char* copyToReturnBuffer(const char* text)
   {
      // text must not be null, since its length is measured here.
      return copyToReturnBuffer(text, std::strlen(text));
   }

   char* copyToReturnBuffer(const char* text, std::size_t length)
   {
      char* buffer = allocTextResult(length);
      if (!buffer)
      {
         // Callers may change their copy in place: an empty one of their own.
         static char refused[1];
         // Cleared on each refusal because an earlier caller may have written to this byte, which
         // all refusals share.
         refused[0] = 0;
         return refused;
      }
      std::memcpy(buffer, text, length);
      buffer[length] = 0;
      return buffer;
   }

   char* allocTextResult(std::size_t length)
   {
      return Script::runtime()->strings.allocTextResult(length);
   }

   bool refusesTextResult(std::size_t length)
   {
      return Script::runtime()->strings.refusesTextResult(length);
   }

   char* getArgBuffer(U32 n)
   {
      return Script::runtime()->strings.getArgBuffer(n);
   }

   char* getIntArg(S32 value)
   {
      // The longest S32 text, "-2147483648", needs 12 bytes with its terminator. Being an argument
      // buffer, it stays valid while further arguments of the same call are built.
      char* buffer = getArgBuffer(32);
      Platform::sprintf(buffer, 32, "%d", value);
      return buffer;
   }

   char* getFloatArg(F64 value)
   {
      char* buffer = getArgBuffer(32);
      scriptFormatFloat(buffer, 32, value);
      return buffer;
   }

   bool resolveScriptPath(char* buffer, U32 bufferSize, const char* name)
   {
      // With no room even for a terminator, the buffer is left untouched.
      if (!bufferSize)
         return false;
      StringTableEntry running = CodeBlock::getCurrentBlockName();
      std::string result;
      if (!running)
         result = name;
      else if ((name[0] == '~' || name[0] == '.') && name[1] == '/')
      {
         // '~' cuts at the first slash and '.' at the last. With "game/ui/main.cs" running,
         // "~/a.cs" becomes "game/a.cs" and "./a.cs" becomes "game/ui/a.cs". A name starting with
         // "../" is not expanded, as its second character is no slash.
         const char* cut = name[0] == '~' ? std::strchr(running, '/') : std::strrchr(running, '/');
         if (!cut)
         {
            Con::errorf("Illegal CodeBlock path detected (no mod directory): %s", running);
            buffer[0] = 0;
            return false;
         }
         result.assign(running, std::size_t(cut - running));
         // The cut left out the slash, and name + 1 brings its own.
         result += name + 1;
      }
      else
         result = name;
      if (!running)
      {
         Platform::sprintf(buffer, bufferSize, "%s", result.c_str());
         return true;
      }
      // The terminator counts too: the 9 characters of "game/a.cs" need a buffer of 10.
      if (result.size() + 1 > bufferSize)
      {
         Con::errorf("Buffer overflow attempting to expand filename: %s", name);
         buffer[0] = 0;
         return false;
      }
      std::memcpy(buffer, result.c_str(), result.size() + 1);
      return true;
   }

   // Each retain needs a matching releaseCodeBlock; null is ignored in both.
   void retainCodeBlock(CodeBlock* code)
   {
      if (code)
         code->retain();
   }

   void releaseCodeBlock(CodeBlock* code)
   {
      if (code)
         code->release();
   }

   const char* runScriptFunction(Namespace::Entry* entry, S32 argc, const char** argv)
   {
      // Offset 0 marks an entry with no body to run, which gives the empty text. Leaving before
      // protectForEntry keeps marks and restores paired.
      if (!entry->mCode || !entry->mFunctionOffset)
         return "";
      StringStack::EntryMark mark = Script::runtime()->strings.protectForEntry();
      // argv[0] is read as the function name, so argc must be at least 1. The -1 gives the
      // function its own locals.
      const char* result = entry->mCode->exec(entry->mFunctionOffset, StringTable::insert(argv[0]), entry->mNamespace,
                                              U32(argc), argv, false, entry->mPackage, -1);
      Script::runtime()->strings.restoreEntry(mark);
      return result ? result : "";
   }

   void clearStringStackFunctionOffset()
   {
      Script::runtime()->strings.clearFunctionOffset();
   }
}
