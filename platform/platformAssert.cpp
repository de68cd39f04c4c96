// platformAssert.cpp -- the default assertion handler: log, box, exit code 1.
#include "platform/platformAssert.h"
#include "platform/log.h"

#include "platform/platformMessageBox.h"
#include "platform/platformProcess.h"
#include "platform/platformString.h"

#include <atomic>

namespace
{
// Owned here. Null means no handler is installed, and raise then writes to standard output.
std::atomic<PlatformAssert*> gHandler{nullptr};

// The "Use debugger?" answer, asked at most once per run.
bool gDebuggerAsked = false;
// Meaningful only once gDebuggerAsked is true.
bool gDebuggerAnswer = false;

constexpr dsize_t AssertTitleSize = 2048;
constexpr dsize_t DebuggerQuestionSize = 1024;

/// The escape hatch for unattended runs: end at once, without a box.
bool assertsDisabled()
{
   return Platform::atob(PlatformAssert::smDisableAsserts);
}
} // namespace

StringTableEntry PlatformAssert::smDisableAsserts = "";

const char* PlatformAssert::kindName(U32 kind)
{
   switch (kind)
   {
      case FatalISV: return "Fatal-ISV";
      case Fatal:    return "Fatal";
      case Warning:  return "Warning";
      default:       return "Unknown";
   }
}

PlatformAssert::PlatformAssert() : mProcessing(false)
{
}

PlatformAssert::~PlatformAssert() = default;

bool PlatformAssert::showAssertBox(const char* title, const char* message, bool retryCancel)
{
   // handleAssert passes true only for Fatal, so a Fatal-ISV assertion takes the information box
   // and gets false back.
   if (retryCancel)
      return Platform::askRetryCancel(title, message);
   Platform::showInfoBox(title, message);
   return false;
}

bool PlatformAssert::handleAssert(U32 kind, const char* file, S32 line, const char* message)
{
   // The flag is still set if logging or showing the box raises an assertion itself; that one
   // breaks here first.
   if (mProcessing.load())
      Platform::debugBreak();   // raised while another one is handled
   mProcessing.store(true);

   const char* name = kindName(kind);
   // An assertion can come before the log is ready; it then skips this step and goes on to the
   // box.
   if (Log::isReady())
   {
      if (kind == Warning)
         Log::warnfType(Log::Assert, "%s: (%s @ %ld) %s", name, file, long(line), message);
      else
         Log::errorfType(Log::Assert, "%s: (%s @ %ld) %s", name, file, long(line), message);
   }

   // A warning ends here, before any box or exit, and clears the flag so that the next assertion
   // is not taken for a nested one.
   if (kind == Warning)
   {
      mProcessing.store(false);
      return false;
   }
   // Tested after logging, so an unattended run still leaves the message in the log.
   if (assertsDisabled())
      Platform::exitProcess(1);

   char title[AssertTitleSize];
   Platform::sprintf(title, sizeof(title), "%s: (%s @ %ld)", name, file, long(line));
   // With the default box only Fatal answered with Retry gets past this line; Fatal-ISV always
   // exits with code 1.
   if (!showAssertBox(title, message, kind == Fatal))
      Platform::exitProcess(1);

   bool result = askUseDebugger(message);
   mProcessing.store(false);
   return result;
}

void PlatformAssert::install(PlatformAssert* handler)
{
   // A handler passed while another is installed is not adopted, so it stays with the caller.
   if (gHandler.load())
      return;
   gHandler.store(handler ? handler : new PlatformAssert());
}

void PlatformAssert::uninstall()
{
   // The pointer is cleared before the delete runs, so an assertion raised from the destructor
   // finds no handler. Calling this with none installed is harmless.
   delete gHandler.exchange(nullptr);
}

bool PlatformAssert::raise(U32 kind, const char* file, S32 line, const char* message)
{
   if (PlatformAssert* handler = gHandler.load())
      return handler->handleAssert(kind, file, line, message);
   Platform::printfStdout("\n%s: (%s @ %ld) %s\n", kindName(kind), file, long(line), message);
   // True makes AssertISV break into the debugger, since no handler ended the process.
   return true;
}

bool PlatformAssert::isHandling()
{
   PlatformAssert* handler = gHandler.load();
   return handler && handler->mProcessing.load();
}

bool PlatformAssert::askUseDebugger(const char* message)
{
   // Later calls return the first answer, whatever their message.
   if (gDebuggerAsked)
      return gDebuggerAnswer;
   char question[DebuggerQuestionSize];
   Platform::sprintf(question, sizeof(question),
                     "Corvex has encountered an assertion with message\n\n%s\n\n"
                     "Would you like to use the debugger? If you cancel, you won't be asked again until you restart Corvex.",
                     message);
   gDebuggerAnswer = Platform::askOkCancel("Use debugger?", question);
   gDebuggerAsked = true;
   return gDebuggerAnswer;
}
