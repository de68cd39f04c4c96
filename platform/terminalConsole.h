// terminalConsole.h -- the terminal console's start, per-frame poll and end, as the platform layer drives them.
#pragma once

/// The terminal console (the console's front end on standard input and
/// output) lives above the platform layer; it installs these hooks when it
/// is linked in.  Without them the platform runs with no terminal console.
namespace TerminalConsole
{
   struct Hooks
   {
      void (*create)();    ///< makes it, disabled
      void (*destroy)();
      bool (*isOpen)();    ///< made and enabled
      void (*poll)();      ///< reads what was typed
   };

   /// Installs the terminal console's side (null: none).
   void install(const Hooks* hooks);
   /// What is installed (null: nothing).
   const Hooks* installed();

   void create();
   void destroy();
   bool isOpen();
   void poll();
}
