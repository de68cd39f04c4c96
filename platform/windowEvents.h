// windowEvents.h -- what the window and the display devices tell the layers above: focus, close, device restores.
#pragma once

#include "platform/types.h"

namespace Platform
{
   /// Events the window layer and the display devices raise upwards.  The
   /// script layer installs handlers that call the game's script callbacks;
   /// until then (and for any field installed as null) each event does
   /// nothing, and closePressed answers "not handled".
   struct WindowEvents
   {
      /// The window gained (true) or lost focus while the game runs.
      void (*focusChanged)(bool active);
      /// The window gained focus: whatever paused in the background may resume.
      void (*focusGained)();
      /// The window's close button; false lets the game quit.
      bool (*closePressed)();
      /// A lost device is about to be restored, and has been.
      void (*deviceRestoring)();
      void (*deviceRestored)();
      /// A mode change that asks for a repaint: the canvas lays itself out again.
      void (*canvasReset)();
      /// Runs the text of a card profile script (the display devices read
      /// the files; the script layer runs them).
      void (*runProfileScript)(const char* text);
   };

   /// Installs the handlers (null fields: the do-nothing default).
   void setWindowEvents(const WindowEvents& events);
   /// The installed handlers, every field callable.
   const WindowEvents& windowEvents();
}
