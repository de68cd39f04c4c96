// consoleRegistration.cpp -- the list of script function records and its walk at console start.
#include "console/consoleRegistration.h"

#include "console/language/consoleNamespace.h"
#include "console/console.h"
#include "console/scriptRuntime.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformString.h"

#include <new>

// Constant-initialised, so records constructed during static initialisation
// of any translation unit find it ready.
ConsoleRegistration* ConsoleRegistration::smFirst = nullptr;

// Shared last step of the five constructors. The texts are kept as pointers, not copied, so they
// must outlive the record, as the literals the macros pass do.
void ConsoleRegistration::link(const char* className, const char* functionName, const char* usage, S32 minArgs, S32 maxArgs, bool toolsOnly,
                               U32 numberArguments)
{
   mClassName = className;
   mFunctionName = functionName;
   mUsage = usage ? usage : "";
   mMinArgs = minArgs;
   mMaxArgs = maxArgs;
   mToolsOnly = toolsOnly;
   mNumberArguments = numberArguments;
   // The old head goes into mNext before smFirst is overwritten; the other order would make the
   // record point at itself and lose the rest of the list.
   mNext = smFirst;
   smFirst = this;
}

// Each constructor sets the callback member of its own type and leaves the other four null, which
// is how `registerAll` later tells the kind of function.
ConsoleRegistration::ConsoleRegistration(const char* className, const char* functionName, StringCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolsOnly,
                                         U32 numberArguments)
{
   mStringCallback = cb;
   link(className, functionName, usage, minArgs, maxArgs, toolsOnly, numberArguments);
}

ConsoleRegistration::ConsoleRegistration(const char* className, const char* functionName, IntCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolsOnly,
                                         U32 numberArguments, FloatsCallback floats)
{
   mIntCallback = cb;
   mFloatsCallback = floats;
   link(className, functionName, usage, minArgs, maxArgs, toolsOnly, numberArguments);
}

ConsoleRegistration::ConsoleRegistration(const char* className, const char* functionName, FloatCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolsOnly,
                                         U32 numberArguments, FloatsCallback floats)
{
   mFloatCallback = cb;
   mFloatsCallback = floats;
   link(className, functionName, usage, minArgs, maxArgs, toolsOnly, numberArguments);
}

ConsoleRegistration::ConsoleRegistration(const char* className, const char* functionName, VoidCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolsOnly,
                                         U32 numberArguments)
{
   mVoidCallback = cb;
   link(className, functionName, usage, minArgs, maxArgs, toolsOnly, numberArguments);
}

ConsoleRegistration::ConsoleRegistration(const char* className, const char* functionName, BoolCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolsOnly,
                                         U32 numberArguments)
{
   mBoolCallback = cb;
   link(className, functionName, usage, minArgs, maxArgs, toolsOnly, numberArguments);
}

namespace
{
   /// True when both name the same namespace text exactly (null: the global one).
   bool sameClassName(const char* a, const char* b)
   {
      // Settles null against null, and the common case of one shared literal, without reading any
      // text.
      if (a == b)
         return true;
      // One null and one name are different namespaces; the two tests also keep null away from the
      // comparison.
      return a && b && Platform::strcmp(a, b) == 0;
   }
}

void ConsoleRegistration::registerAll()
{
   // The records of one class mostly sit together: look its namespace up once
   // per run of records naming it.
   const char* lastClassName = nullptr;
   Namespace* ns = nullptr;
   for (ConsoleRegistration* walk = smFirst; walk; walk = walk->mNext)
   {
      // The `!ns` test forces a lookup for the first record: if that is a global function, its
      // null class name equals the initial lastClassName and ns would stay null.
      if (!ns || !sameClassName(walk->mClassName, lastClassName))
      {
         ns = Con::lookupNamespace(walk->mClassName);
         lastClassName = walk->mClassName;
      }
      StringTableEntry name = StringTable::insert(walk->mFunctionName);
      Namespace::Entry* entry = nullptr;
      // At most one callback is set, so the order of the tests does not matter; its type picks the
      // `addCommand` overload.
      if (walk->mStringCallback)
         entry = ns->addCommand(name, walk->mStringCallback, walk->mUsage, walk->mMinArgs, walk->mMaxArgs, walk->mToolsOnly);
      else if (walk->mIntCallback)
         entry = ns->addCommand(name, walk->mIntCallback, walk->mUsage, walk->mMinArgs, walk->mMaxArgs, walk->mToolsOnly);
      else if (walk->mFloatCallback)
         entry = ns->addCommand(name, walk->mFloatCallback, walk->mUsage, walk->mMinArgs, walk->mMaxArgs, walk->mToolsOnly);
      else if (walk->mVoidCallback)
         entry = ns->addCommand(name, walk->mVoidCallback, walk->mUsage, walk->mMinArgs, walk->mMaxArgs, walk->mToolsOnly);
      else if (walk->mBoolCallback)
         entry = ns->addCommand(name, walk->mBoolCallback, walk->mUsage, walk->mMinArgs, walk->mMaxArgs, walk->mToolsOnly);
      // `addCommand` takes no number arguments, floats form or views form, so these are copied
      // onto the entry afterwards, when there is one.
      if (entry)
      {
         entry->mNumberArguments = walk->mNumberArguments;
         entry->mFloatsCallback = walk->mFloatsCallback;
         entry->mViewsForm = walk->mViewsForm;
      }
   }
}

// Call this after the record is constructed, since it reads the limits, and before `registerAll`,
// which copies mViewsForm into the entry. The form is kept by address and must stay alive.
void ConsoleRegistration::setViewsForm(ViewCall::Form& form)
{
   if (mToolsOnly)
      return;
   form.counts = 0;
   for (U32 count = 0; count <= ViewCall::MaxArgs; count++)
   {
      // The limits count argv[0], a views count does not, hence the + 1. Limits 2 and 3 admit
      // counts 1 and 2, so counts becomes binary 110; a limit of 0 leaves that side open.
      const S32 argc = S32(count) + 1;
      if ((!mMinArgs || argc >= mMinArgs) && (!mMaxArgs || argc <= mMaxArgs))
         form.counts |= 1u << count;
   }
   mViewsForm = &form;
}

S32 Con::numberArgument(const char** argv, U32 i)
{
   return Script::runtime()->strings.argumentNumber(i, argv[i]);
}

// Nothing checks argc here: the caller's registered limits must guarantee count + 1 entries in
// argv. A count of 2 reads argv[1] and argv[2], skipping the function name.
void ConsoleRegistration::readFloatArguments(const char** argv, F32* args, U32 count)
{
   for (U32 i = 0; i < count; i++)
      args[i] = Platform::atof(argv[i + 1]);
}

ConsoleInitHook* ConsoleInitHook::smFirst = nullptr;

ConsoleInitHook::ConsoleInitHook(Function function) : mFunction(function), mNext(smFirst)
{
   smFirst = this;
}

// Hooks from different source files have no dependable order among themselves, so none should rely
// on another having run.
void ConsoleInitHook::runAll()
{
   for (ConsoleInitHook* walk = smFirst; walk; walk = walk->mNext)
      walk->mFunction();
}

// ---- Script parsers -------------------------------------------------------------

namespace
{
   ConsoleParser* gParserList = nullptr;
   ConsoleParser* gDefaultParser = nullptr;
}

namespace Con
{
   // ext is stored as a pointer and must stay valid as long as the parser is listed. It is given
   // without the dot, because `findScriptParser` compares it with the text after the dot.
   bool addScriptParser(const char* ext, ConsoleParser::GetCurrentFileFn getCurrentFile,
                        ConsoleParser::GetCurrentLineFn getCurrentLine, ConsoleParser::ParseFn parse,
                        ConsoleParser::RestartFn restart, ConsoleParser::SetScanBufferFn setScanBuffer, bool isDefault)
   {
      // The nothrow form turns a failed allocation into a false result, with the list and the
      // default left as they were.
      ConsoleParser* parser = new (std::nothrow) ConsoleParser;
      if (!parser)
         return false;
      parser->ext = ext;
      parser->getCurrentFile = getCurrentFile;
      parser->getCurrentLine = getCurrentLine;
      parser->parse = parse;
      parser->restart = restart;
      parser->setScanBuffer = setScanBuffer;
      parser->next = gParserList;
      gParserList = parser;
      // A later default replaces an earlier one, which stays in the list and is still found by its
      // extension.
      if (isDefault)
         gDefaultParser = parser;
      return true;
   }

   // The newest parser is tried first, so of two parsers with the same extension the one added
   // last is used.
   ConsoleParser* findScriptParser(const char* fileName)
   {
      const char* dot = fileName ? Platform::strrchr(fileName, '.') : nullptr;
      if (dot)
         for (ConsoleParser* walk = gParserList; walk; walk = walk->next)
            if (Platform::stricmp(walk->ext, dot + 1) == 0)
               return walk;
      // This is null until some parser has been added with isDefault, even if others are listed.
      return gDefaultParser;
   }
}
