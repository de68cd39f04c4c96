// platformAssert.h -- what happens when engine code finds a broken invariant.
#pragma once

#include "platform/types.h"
#include "platform/platformProcess.h"

#include <atomic>

/// The installed assertion handler.  Every assertion the engine raises is of
/// kind FatalISV: it is logged on the console, shown in an information box
/// (on standard error without a display) and the process ends with exit
/// code 1 (at once, without a box, when $FP::DisableAsserts is true).
class PlatformAssert
{
public:
   enum Kind
   {
      Unknown  = 0,
      FatalISV = 1,
      Fatal    = 2,   ///< the only kind that offers to retry
      Warning  = 3,   ///< logged only; never raised by the engine
   };

   /// "Unknown", "Fatal-ISV", "Fatal" or "Warning"; "Unknown" for other values.
   static const char* kindName(U32 kind);

   PlatformAssert();
   virtual ~PlatformAssert();

   /// With retryCancel asks Retry/Cancel and returns true for Retry;
   /// otherwise shows an information box and returns false.
   virtual bool showAssertBox(const char* title, const char* message, bool retryCancel);

   /// Logs, shows and (for fatal kinds not retried) ends the process.  Returns
   /// true when the caller should break into the debugger.
   virtual bool handleAssert(U32 kind, const char* file, S32 line, const char* message);

   /// Installs handler, or a new default handler when null; does nothing when
   /// one is installed already.  The installed handler is owned here.
   static void install(PlatformAssert* handler = nullptr);
   /// Deletes the installed handler; assertions then go to standard output.
   static void uninstall();

   /// The entry of every assertion.  With a handler returns its handleAssert
   /// result; without one writes "\n%s: (%s @ %ld) %s\n" to standard output
   /// and returns true.  True asks the caller to break into the debugger.
   static bool raise(U32 kind, const char* file, S32 line, const char* message);

   /// True while the installed handler is handling an assertion.
   static bool isHandling();

   /// Asks "Use debugger?" once per run and remembers the answer.
   static bool askUseDebugger(const char* message);

   /// The text of $FP::DisableAsserts, "" until a script sets it (the script
   /// layer binds the global to it); true by Platform::atob skips the box.
   static StringTableEntry smDisableAsserts;

   PlatformAssert(const PlatformAssert&) = delete;
   PlatformAssert& operator=(const PlatformAssert&) = delete;

protected:
   std::atomic<bool> mProcessing;   ///< true only while handleAssert runs (any thread may raise)
};

/// Raises a Fatal-ISV assertion when condition is false, and breaks into the
/// debugger when the handler asks for it.  The message is evaluated only
/// when the condition fails.
#define AssertISV(condition, message)                                                      \
   do                                                                                      \
   {                                                                                       \
      if (!(condition) && PlatformAssert::raise(PlatformAssert::FatalISV, __FILE__, __LINE__, message)) \
         Platform::debugBreak();                                                           \
   } while (0)
