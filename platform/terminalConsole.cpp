// terminalConsole.cpp -- forwards to the installed terminal console, or does nothing.
#include "platform/terminalConsole.h"

namespace
{
   // Points at the installer's own table, which must stay alive while installed; null, or a null
   // hook inside it, turns the matching call into a no-op.
   const TerminalConsole::Hooks* gHooks = nullptr;
}

namespace TerminalConsole
{
   void install(const Hooks* hooks)
   {
      gHooks = hooks;
   }

   const Hooks* installed()
   {
      return gHooks;
   }

   void create()
   {
      if (gHooks && gHooks->create)
         gHooks->create();
   }

   void destroy()
   {
      if (gHooks && gHooks->destroy)
         gHooks->destroy();
   }

   bool isOpen()
   {
      // Without a table or this hook the console counts as closed.
      return gHooks && gHooks->isOpen && gHooks->isOpen();
   }

   void poll()
   {
      if (gHooks && gHooks->poll)
         gHooks->poll();
   }
}
