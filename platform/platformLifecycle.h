// platformLifecycle.h -- start and end of the platform layer, the process's own per-frame messages and the exit code.
#pragma once

#include "platform/types.h"

namespace Platform
{
   /// The platform's name as scripts see it (`$platform`): "" until
   /// `initialize`, then the name scripts written for the engine test for.
   StringTableEntry& scriptPlatformName();

   /// The last start-up step of the engine services: sets `$platform`,
   /// creates the terminal console window (disabled), the input devices and
   /// the window layer's key state, defines the message-box result globals,
   /// lists the CD audio drives, and marks the platform initialised.  Touches
   /// no display: the window, GL and SDL video start only when a script
   /// creates the canvas.
   void initialize();
   /// Runs in `initialize` where the script layer defines the globals the
   /// platform offers scripts (the message-box results); null: nothing.
   typedef void (*InitializeHook)();
   void setInitializeHook(InitializeHook hook);
   /// Ends the platform: single-instance claims, CD audio devices, mouse
   /// confinement, video and input devices (the window layer), console window.
   void terminate();

   /// Runs the global game interface (`GameInterface::run`) and returns the
   /// process exit code: the code set by `setExitCode` (0 unless a failed
   /// start or a quit request with a code set one).  From here on SIGINT
   /// and SIGTERM request the orderly quit once; a second one ends the
   /// process at once.
   S32 runApplication(S32 argc, const char** argv);

   /// The process's own messages, once per frame before the window pump: the
   /// terminal console's typed lines, a pending quit request
   /// (`Platform::requestQuit`), queued as a `QuitRequestEvent` whose code
   /// becomes the exit code, and a quit signal, queued as the same event
   /// closing the window queues.
   void processTerminalAndQuit();

   void setExitCode(S32 code);
   S32 getExitCode();
}
