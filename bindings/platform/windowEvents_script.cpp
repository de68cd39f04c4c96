// windowEvents_script.cpp -- the window's and the display devices' events as the game's script callbacks.
#include "console/consoleCalls.h"
#include "console/language/consoleNamespace.h"
#include "platform/platformVideo.h"
#include "platform/windowEvents.h"

namespace
{
   /// Calls the global script function when the game defines it; true then.
   bool callIfDefined(const char* name, const char* arg = nullptr)
   {
      if (!Con::isFunction(name))
         return false;
      const char* argv[2] = {name, arg};
      Con::executeFunction(arg ? 2 : 1, argv);
      return true;
   }

   /// The canvas lays itself out again (a new device, a repainted mode).
   void resetCanvas()
   {
      Con::evaluate("resetCanvas();");
   }

   void focusChanged(bool active) { callIfDefined("onWindowFocusChange", active ? "1" : "0"); }
   void focusGained() { callIfDefined("playBGM"); }
   bool closePressed() { return callIfDefined("onClosePressed"); }
   void deviceRestoring() { callIfDefined("detachMenuBars"); }
   void deviceRestored() { callIfDefined("attachMenuBars"); }
   void runProfileScript(const char* text) { Con::evaluate(text); }

   struct InstallWindowEvents
   {
      InstallWindowEvents()
      {
         Platform::WindowEvents events = {&focusChanged, &focusGained, &closePressed, &deviceRestoring,
                                          &deviceRestored, &resetCanvas, &runProfileScript};
         Platform::setWindowEvents(events);
         Video::setActivatedHook(&resetCanvas);
      }
   } gInstallWindowEvents;
}
