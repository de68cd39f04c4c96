// quitSignals.cpp -- SIGINT and SIGTERM handlers that post an orderly quit through a flag and a self-pipe.
#include "platformSDL/quitSignals.h"

#include "platform/scriptStop.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace
{
   /// Written only by the handler (set) and takePending (cleared).
   volatile sig_atomic_t gPending = 0;
   /// Signals seen in the process's life: from the second on the handler
   /// no longer asks, it ends the process.
   volatile sig_atomic_t gSeen = 0;
   /// The first signal and when it came (monotonic clock).  Both handlers
   /// block both signals, so no handler reads them half written.
   volatile sig_atomic_t gFirstNumber = 0;
   timespec gFirstTime = {};
   int gWakePipe[2] = { -1, -1 };

   /// The same signal again this soon is the same request: GNU timeout
   /// signals the child and then its whole process group.
   constexpr long RepeatWindowNs = 500L * 1000 * 1000;

   bool repeatsFirst(int number)
   {
      timespec now = {};
      if (number != gFirstNumber || clock_gettime(CLOCK_MONOTONIC, &now) != 0)
         return false;
      const long long elapsed = static_cast<long long>(now.tv_sec - gFirstTime.tv_sec) * 1000000000LL +
                                (now.tv_nsec - gFirstTime.tv_nsec);
      return elapsed >= 0 && elapsed < RepeatWindowNs;
   }

   void onQuitSignal(int number)
   {
      if (gSeen && repeatsFirst(number))
         return;
      if (gSeen)
      {
         // Back to the default action; the signal is blocked while this
         // handler runs, so the raised one ends the process on return.
         struct sigaction fallback = {};
         fallback.sa_handler = SIG_DFL;
         sigemptyset(&fallback.sa_mask);
         sigaction(number, &fallback, nullptr);
         raise(number);
         return;
      }
      gSeen = 1;
      gFirstNumber = number;
      clock_gettime(CLOCK_MONOTONIC, &gFirstTime);
      gPending = 1;
      // A script busy in a loop would keep the frame, and so the quit,
      // from ever coming: it is asked to stop first -- unless the quit is
      // under way already, whose "onExit" is left to finish.
      if (!Platform::hasOrderlyQuitBegun())
         Platform::requestScriptStop();
      const int savedErrno = errno;
      const char byte = 1;
      // One byte is enough to keep every later wait short; a failed write
      // changes nothing.
      if (write(gWakePipe[1], &byte, 1) < 0)
      {
      }
      errno = savedErrno;
   }

   bool installHandler(int number)
   {
      struct sigaction previous = {};
      if (sigaction(number, nullptr, &previous) != 0)
         return false;
      if (previous.sa_handler == SIG_IGN)
         return true;
      struct sigaction action = {};
      action.sa_handler = onQuitSignal;
      sigemptyset(&action.sa_mask);
      // Both quit signals are blocked while either runs, so a second one
      // always sees the first's mark.
      sigaddset(&action.sa_mask, SIGINT);
      sigaddset(&action.sa_mask, SIGTERM);
      action.sa_flags = SA_RESTART;
      return sigaction(number, &action, nullptr) == 0;
   }
}

namespace QuitSignals
{
   bool install()
   {
      if (gWakePipe[0] < 0 && pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
      {
         gWakePipe[0] = gWakePipe[1] = -1;
         return false;
      }
      const bool interrupt = installHandler(SIGINT);
      const bool terminate = installHandler(SIGTERM);
      return interrupt && terminate;
   }

   bool takePending()
   {
      if (!gPending)
         return false;
      gPending = 0;
      return true;
   }

   bool hasArrived()
   {
      return gSeen != 0;
   }

   int wakeDescriptor()
   {
      return gWakePipe[0];
   }
}
