// scriptHost_script.cpp -- installs the console as the script system the platform backends reach.
#include "platform/scriptHost.h"

#include "console/console.h"
#include "console/consoleNamespace.h"
#include "console/consoleTypes.h"

namespace
{
   void bindBoolVariable(const char* name, bool* value)
   {
      Con::addVariable(name, TypeBool, value);
   }

   const char* evaluate(const char* text)
   {
      return Con::evaluate(text);
   }

   // Entries fill the Hooks members by position, so their order must follow that struct. The
   // captureless lambdas convert to plain function pointers.
   const ScriptHost::Hooks kConsoleHooks = {
      &Con::getVariable,
      [](const char* name, bool def) { return Con::getBoolVariable(name, def); },
      &Con::setVariable,
      &Con::setBoolVariable,
      &bindBoolVariable,
      [](const char* name) { return Con::isFunction(name); },
      [](S32 argc, const char** argv) { return Con::executeFunction(argc, argv); },
      &evaluate,
      &Con::allocReturnBuffer,
   };

   // The constructor of the global object below runs during static initialization, so no explicit
   // call is needed. The table has static storage, which keeps the installed pointer valid.
   struct InstallConsoleHooks
   {
      InstallConsoleHooks() { ScriptHost::install(&kConsoleHooks); }
   } gInstallConsoleHooks;
}
