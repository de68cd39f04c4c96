// windowEvents.cpp -- the installed window and device event handlers, or do-nothing defaults.
#include "platform/windowEvents.h"

namespace
{
   void ignoreFlag(bool) {}
   void ignore() {}
   // The answer while no closePressed handler is set.
   bool notHandled() { return false; }
   void ignoreText(const char*) {}

   // The values are matched to the fields by position, so the order must follow WindowEvents;
   // swapping two handlers of the same signature would still compile.
   const Platform::WindowEvents kDefaults = {&ignoreFlag, &ignore, &notHandled, &ignore, &ignore, &ignore, &ignoreText};

   Platform::WindowEvents& installed()
   {
      // Starts as a copy of the defaults, and take never stores null over them, so callers may
      // call a handler without testing it.
      static Platform::WindowEvents events = kDefaults;
      return events;
   }

   template <class Handler>
   void take(Handler& slot, Handler given, Handler fallback)
   {
      // A null member selects the default, not the handler installed before, so each
      // setWindowEvents call replaces the whole set.
      slot = given ? given : fallback;
   }
}

namespace Platform
{
   void setWindowEvents(const WindowEvents& events)
   {
      WindowEvents& e = installed();
      take(e.focusChanged, events.focusChanged, kDefaults.focusChanged);
      take(e.focusGained, events.focusGained, kDefaults.focusGained);
      take(e.closePressed, events.closePressed, kDefaults.closePressed);
      take(e.deviceRestoring, events.deviceRestoring, kDefaults.deviceRestoring);
      take(e.deviceRestored, events.deviceRestored, kDefaults.deviceRestored);
      take(e.canvasReset, events.canvasReset, kDefaults.canvasReset);
      take(e.runProfileScript, events.runProfileScript, kDefaults.runProfileScript);
   }

   const WindowEvents& windowEvents()
   {
      return installed();
   }
}
