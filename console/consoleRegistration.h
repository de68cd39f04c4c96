// consoleRegistration.h -- static records that register script functions and methods, and the macros that declare them.
#pragma once

#include "console/viewArguments.h"
#include "platform/types.h"

class SimObject;

/// Callback kinds of registered functions.  Each is called with the object
/// (null for global functions), argc and argv.  argv[0] is the function name;
/// for methods argv[1] is the object's id.  A string result is borrowed: the
/// callback returns an argument, a literal, or a buffer from
/// `Con::allocReturnBuffer`.
typedef const char* (*StringCallback)(SimObject* object, S32 argc, const char** argv);
typedef S32 (*IntCallback)(SimObject* object, S32 argc, const char** argv);
typedef F32 (*FloatCallback)(SimObject* object, S32 argc, const char** argv);
typedef void (*VoidCallback)(SimObject* object, S32 argc, const char** argv);
typedef bool (*BoolCallback)(SimObject* object, S32 argc, const char** argv);
/// The number form of a function whose arguments are all read as floats and
/// whose result is a number (ConsoleFloatsFunction): args[i] is argv[i + 1]
/// as Platform::atof reads it; the result is the S32 or F32 of the text form.
typedef F64 (*FloatsCallback)(const F32* args);

/// One static record per script function or method.  Records link themselves
/// at the head of one list during static initialisation; `Con::init` walks the
/// list once (`registerAll`) and enters each into its namespace.
///
/// Argument limits count argv[0] (the function name) and, for methods,
/// argv[1] (the object): a global function without arguments has 1 and 1, a
/// method without arguments 2 and 2.  A maximum of 0 means no upper limit.
class ConsoleRegistration
{
public:
   /// className null: a global function; else the namespace that receives it.
   ConsoleRegistration(const char* className, const char* functionName, StringCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolsOnly = false,
                       U32 numberArguments = 0);
   ConsoleRegistration(const char* className, const char* functionName, IntCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolsOnly = false,
                       U32 numberArguments = 0, FloatsCallback floats = nullptr);
   ConsoleRegistration(const char* className, const char* functionName, FloatCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolsOnly = false,
                       U32 numberArguments = 0, FloatsCallback floats = nullptr);
   ConsoleRegistration(const char* className, const char* functionName, VoidCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolsOnly = false,
                       U32 numberArguments = 0);
   ConsoleRegistration(const char* className, const char* functionName, BoolCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolsOnly = false,
                       U32 numberArguments = 0);

   /// Enters every record, newest first, into its namespace; a later add of
   /// the same name in the same namespace replaces the earlier entry.
   static void registerAll();
   static ConsoleRegistration* getList() { return smFirst; }
   /// args[i] = Platform::atof(argv[i + 1]) for the count arguments of a
   /// ConsoleFloatsFunction's text form.
   static void readFloatArguments(const char** argv, F32* args, U32 count);
   ConsoleRegistration* getNext() const { return mNext; }

   StringCallback mStringCallback = nullptr;
   IntCallback mIntCallback = nullptr;
   FloatCallback mFloatCallback = nullptr;
   VoidCallback mVoidCallback = nullptr;
   BoolCallback mBoolCallback = nullptr;
   FloatsCallback mFloatsCallback = nullptr;
   /// The views form (ConsoleViewsForm), or null.
   const ViewCall::Form* mViewsForm = nullptr;
   /// Gives the function its views form, the form's counts worked out
   /// from the function's limits; a tool function keeps to its text form.
   void setViewsForm(ViewCall::Form& form);
   S32 mMinArgs;
   S32 mMaxArgs;
   const char* mUsage;
   const char* mFunctionName;
   const char* mClassName;
   bool mToolsOnly;
   /// The argv positions the callback reads as numbers only (bit i for
   /// argv[i], see NamespaceEntry::mNumberArguments).
   U32 mNumberArguments;

private:
   void link(const char* className, const char* functionName, const char* usage, S32 minArgs, S32 maxArgs, bool toolsOnly,
             U32 numberArguments);

   ConsoleRegistration* mNext = nullptr;
   static ConsoleRegistration* smFirst;
};

/// A function `Con::init` runs once the console's own globals are bound: the
/// script layer binds the globals of the layers below the console to their
/// storage this way.  Records link themselves during static initialisation;
/// `runAll` calls them newest first.
class ConsoleInitHook
{
public:
   typedef void (*Function)();
   explicit ConsoleInitHook(Function function);
   static void runAll();

private:
   Function mFunction;
   ConsoleInitHook* mNext;
   static ConsoleInitHook* smFirst;
};

namespace Con
{
   /// Bits of a registration's number arguments (bit i for argv[i]).
   constexpr U32 NumberAt1 = 1u << 1;
   constexpr U32 NumberAt2 = 1u << 2;
   constexpr U32 NumberAt3 = 1u << 3;
   /// A method's object (argv[1]) as a number argument: its body reads
   /// `object`, never argv[1].
   constexpr U32 ObjectArgument = 1u << 1;
   /// argv[i] of the running callback read as a whole number, exactly as
   /// Platform::atoi reads its text: the only way a callback registered
   /// with bit i among its number arguments reads it (its digits may be
   /// unwritten, see StringStack::argumentNumber).
   S32 numberArgument(const char** argv, U32 i);
}

// ---- Declaring script functions -----------------------------------------------
//
//    ConsoleFunction(strlen, S32, 2, 2, "(text)")
//    {
//       return Platform::strlen(argv[1]);
//    }
//
// returnType is one of const char*, S32, F32, void, bool.  The body sees
// `argc` and `argv`.

#define ConsoleFunction(name, returnType, minArgs, maxArgs, usage)                                                    \
   static returnType cf_##name(SimObject*, S32 argc, const char** argv);                                              \
   static ConsoleRegistration gConsoleFunctionReg_##name(nullptr, #name, &cf_##name, usage, minArgs, maxArgs);       \
   static returnType cf_##name(SimObject*, S32 argc, const char** argv)

/// A global function that reads the arguments named by the bits of
/// numberArguments (bit i for argv[i], Con::NumberAt1...) as numbers only,
/// through `Con::numberArgument`: a number passed there is handed over
/// without its digits being written.
#define ConsoleNumberArgumentsFunction(name, returnType, minArgs, maxArgs, numberArguments, usage)                  \
   static returnType cf_##name(SimObject*, S32 argc, const char** argv);                                              \
   static ConsoleRegistration gConsoleFunctionReg_##name(nullptr, #name, &cf_##name, usage, minArgs, maxArgs, false, \
                                                         numberArguments);                                            \
   static returnType cf_##name(SimObject*, S32 argc, const char** argv)

/// A global function of argCount arguments, each read as a float
/// (Platform::atof), whose result is a number (returnType S32 or F32).  The
/// body sees `args` (args[0] the first argument).  A call whose arguments
/// are numbers hands them over as the floats their texts would read as,
/// without writing the texts (NamespaceEntry::mFloatsCallback).
#define ConsoleFloatsFunction(name, returnType, argCount, usage)                                                      \
   static returnType cfb_##name(const F32* args);                                                                     \
   static F64 cff_##name(const F32* args) { return F64(cfb_##name(args)); }                                          \
   static returnType cf_##name(SimObject*, S32, const char** argv)                                                    \
   {                                                                                                                  \
      F32 args[argCount];                                                                                             \
      ConsoleRegistration::readFloatArguments(argv, args, argCount);                                                 \
      return cfb_##name(args);                                                                                        \
   }                                                                                                                  \
   static ConsoleRegistration gConsoleFunctionReg_##name(nullptr, #name, &cf_##name, usage, (argCount) + 1,          \
                                                         (argCount) + 1, false, 0, &cff_##name);                      \
   static returnType cfb_##name(const F32* args)

/// The views form of the global function name declared above it in the
/// same file (viewArguments.h): it takes the arguments the function takes
/// (at most ViewCall::MaxArgs), reads those the function reads as numbers
/// only through ViewCall::numberOf, and does what the function does.  The
/// body sees `args` (args[0] the first argument), `count` (how many there
/// are, as argc - 1 of the text form) and `result`.
#define ConsoleViewsForm(name)                                                                                        \
   static void cfv_##name(const ViewCall::Arg* args, U32 count, ViewCall::Result& result);                            \
   static ViewCall::Form gConsoleViewsFormOf_##name = { &cfv_##name, 0 };                                             \
   static const bool gConsoleViewsForm_##name =                                                                       \
      (gConsoleFunctionReg_##name.setViewsForm(gConsoleViewsFormOf_##name), true);                                    \
   static void cfv_##name(const ViewCall::Arg* args, [[maybe_unused]] U32 count, ViewCall::Result& result)

/// A global function that only tools builds may call (this program refuses it).
#define ConsoleToolFunction(name, returnType, minArgs, maxArgs, usage)                                                \
   static returnType cf_##name(SimObject*, S32 argc, const char** argv);                                              \
   static ConsoleRegistration gConsoleFunctionReg_##name(nullptr, #name, &cf_##name, usage, minArgs, maxArgs, true); \
   static returnType cf_##name(SimObject*, S32 argc, const char** argv)

/// A function in a named namespace that is not a class, called as ns::name(...).
#define ConsoleNamespaceFunction(ns, name, returnType, minArgs, maxArgs, usage)                                       \
   static returnType cnf_##ns##_##name(SimObject*, S32 argc, const char** argv);                                      \
   static ConsoleRegistration gConsoleNsFunctionReg_##ns##_##name(#ns, #name, &cnf_##ns##_##name, usage, minArgs,    \
                                                                  maxArgs);                                           \
   static returnType cnf_##ns##_##name(SimObject*, S32 argc, const char** argv)

/// The registration of a method (see ConsoleMethod), its number arguments given.
#define CONSOLE_METHOD_REGISTRATION(className, name, returnType, minArgs, maxArgs, numberArguments, usage)             \
   static inline returnType cm_##className##_##name(className* object, S32 argc, const char** argv);                  \
   static returnType cm_##className##_##name##_caller(SimObject* object, S32 argc, const char** argv)                 \
   {                                                                                                                  \
      return cm_##className##_##name(static_cast<className*>(object), argc, argv);                                    \
   }                                                                                                                  \
   static ConsoleRegistration gConsoleMethodReg_##className##_##name(#className, #name,                               \
                                                                     &cm_##className##_##name##_caller, usage,        \
                                                                     minArgs, maxArgs, false, numberArguments)

/// A method of script class className; the body sees `object` (a className*),
/// `argc` and `argv` (argv[1] is the object's id).  className must derive from
/// SimObject and be complete here.
#define ConsoleMethod(className, name, returnType, minArgs, maxArgs, usage)                                           \
   CONSOLE_METHOD_REGISTRATION(className, name, returnType, minArgs, maxArgs, 0, usage);                            \
   static inline returnType cm_##className##_##name(className* object, S32 argc, const char** argv)

/// A method of script class className that takes no argument and whose body
/// reads `object` alone, never `argv`: its object argument counts as a
/// number argument (argv[1] may hold unwritten digits).
#define ConsoleObjectMethod(className, name, returnType, usage)                                                        \
   CONSOLE_METHOD_REGISTRATION(className, name, returnType, 2, 2, Con::ObjectArgument, usage);                       \
   static inline returnType cm_##className##_##name(className* object, S32, const char**)

/// A method of script class className whose body reads `object`, never
/// argv[1], and the arguments named by the bits of numberArguments only
/// through `Con::numberArgument`, as ConsoleNumberArgumentsFunction's do.
#define ConsoleNumberArgumentsMethod(className, name, returnType, minArgs, maxArgs, numberArguments, usage)          \
   CONSOLE_METHOD_REGISTRATION(className, name, returnType, minArgs, maxArgs,                                      \
                               Con::ObjectArgument | (numberArguments), usage);                                    \
   static inline returnType cm_##className##_##name(className* object, S32 argc, const char** argv)

// ---- Script parsers -------------------------------------------------------------
//
// The compiler asks for the parser of a file by its extension.  `Con::init`
// registers the script language's parser for "cs" as the default.

/// One registered parser: its file extension and the five scanner and parser hooks.
struct ConsoleParser
{
   typedef const char* (*GetCurrentFileFn)();
   typedef S32 (*GetCurrentLineFn)();
   typedef S32 (*ParseFn)();
   typedef void (*RestartFn)();
   typedef void (*SetScanBufferFn)(const char* text, const char* fileName);

   ConsoleParser* next;
   const char* ext;
   GetCurrentFileFn getCurrentFile;
   GetCurrentLineFn getCurrentLine;
   ParseFn parse;
   RestartFn restart;
   SetScanBufferFn setScanBuffer;
};

namespace Con
{
   /// Links a parser record at the head of the list; `isDefault` makes it the
   /// default parser.  False only when the record cannot be made.
   bool addScriptParser(const char* ext, ConsoleParser::GetCurrentFileFn getCurrentFile,
                        ConsoleParser::GetCurrentLineFn getCurrentLine, ConsoleParser::ParseFn parse,
                        ConsoleParser::RestartFn restart, ConsoleParser::SetScanBufferFn setScanBuffer,
                        bool isDefault = false);
   /// The parser whose extension equals (ignoring case) the text after the
   /// name's last '.'; the default parser for a null name, a name without '.'
   /// or an extension no parser has.  Null only when no parser is registered.
   ConsoleParser* findScriptParser(const char* fileName);
}
