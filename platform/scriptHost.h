// scriptHost.h -- what code below the console asks of the script system above it: globals, functions, return text.
#pragma once

#include "platform/types.h"

/// The platform backends keep some of their state in script globals that
/// game scripts own and save (the video and device preferences, the bind
/// address), and raise script callbacks (window focus, close).  They reach
/// the script system only through these calls; the script system installs
/// its side when it is linked in.  Until then every call is safe and does
/// nothing: reads answer "" (or the given default), functions do not exist.
namespace ScriptHost
{
   struct Hooks
   {
      const char* (*getVariable)(const char* name);
      bool (*getBoolVariable)(const char* name, bool def);
      void (*setVariable)(const char* name, const char* value);
      void (*setBoolVariable)(const char* name, bool value);
      /// Binds the global to *value (reads and writes go through it).
      void (*bindBoolVariable)(const char* name, bool* value);
      bool (*isFunction)(const char* name);
      /// Calls a global function with argc - 1 arguments (argv[0] is its name).
      const char* (*call)(S32 argc, const char** argv);
      const char* (*evaluate)(const char* text);
      /// Text a script function may return, valid until the caller's frame ends.
      char* (*allocReturnBuffer)(U32 size);
   };

   /// Installs the script system's side (null: back to the do-nothing default).
   void install(const Hooks* hooks);
   /// What is installed (null: nothing).
   const Hooks* installed();

   /// Names take an optional leading '$', as the script system's own calls do.
   const char* getVariable(const char* name);
   bool getBoolVariable(const char* name, bool def = false);
   void setVariable(const char* name, const char* value);
   void setBoolVariable(const char* name, bool value);
   void bindBoolVariable(const char* name, bool* value);

   bool isFunction(const char* name);
   /// Calls name(arg) (or name() without arg); "" when nothing is installed.
   const char* call(const char* name, const char* arg = nullptr);
   const char* evaluate(const char* text);

   char* allocReturnBuffer(U32 size);
   /// A copy of text in a return buffer.
   char* copyToReturnBuffer(const char* text);
}
