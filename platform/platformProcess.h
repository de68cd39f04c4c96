// platformProcess.h -- process services: quit requests, exit, debugger break, single instance, starting programs.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

namespace Platform
{
   // ---- Ending the run ---------------------------------------------------------

   /// Asks the message loop to end the run (script "quit").  Any thread.
   void requestQuit(S32 exitCode);
   /// For the message loop: true once per request, with its exit code; the
   /// loop then queues a quit-request event.
   bool takeQuitRequest(S32* exitCode);

   /// Ends the process at once, without shutdown (standard streams are flushed).
   [[noreturn]] void exitProcess(S32 exitCode);

   /// Stops in a debugger when one is attached (SIGTRAP); does nothing otherwise.
   void debugBreak();

   // ---- Single instance ----------------------------------------------------------

   /// Claims the name for this process: true when no other process (and no
   /// earlier claim in this one) holds it.  The claim is an exclusive lock on
   /// the file "<name>.<uid>.lock" in $XDG_RUNTIME_DIR (else $TMPDIR, else
   /// /tmp); characters other than letters, digits, '.', '_' and '-' in the
   /// name become '_'.  The lock ends with releaseSingleInstance or with the
   /// process, and programs this process starts do not inherit it.
   bool claimSingleInstance(const char* name);
   /// Releases every claim of this process (platform shutdown).
   void releaseSingleInstance();

   // ---- Starting programs ----------------------------------------------------------
   // Programs are started directly with an argument vector, never through a
   // shell, so no text given here is ever read as shell syntax.

   /// Splits a command line the way the engine splits its own: blanks separate
   /// arguments, a double quote toggles quoting; a leading and a trailing
   /// quote of an argument are dropped, inner quotes kept; a lone quote at
   /// the end gives no argument, "" gives an empty one.
   std::vector<std::string> splitCommandLine(const char* text);

   typedef S32 ProcessId;

   /// Starts argv[0] with the arguments in its own process group, with the
   /// process's environment, in directory (null: the current one), with no
   /// open files inherited and default signal handling.  searchPath looks
   /// argv[0] up in $PATH.  Returns the process id, or -1 when it could not
   /// be started (the program does not exist, is not executable, the
   /// directory is missing).  The caller must collect the ended process with
   /// waitForProcess or reapProcessLater.
   ProcessId spawnProcess(const std::vector<std::string>& argv, const char* directory, bool searchPath);

   /// Runs argv (looked up as spawnProcess does) to its end, collecting what
   /// it writes to standard output: at most maxBytes, the rest is read and
   /// dropped.  Blocks the calling thread until the program ends.  True when
   /// it started and ended by exiting; exitCode (optional) receives its exit
   /// status.  False when it could not be started or was killed by a signal.
   bool runProcessForOutput(const std::vector<std::string>& argv, bool searchPath, std::string& output,
                            S32* exitCode = nullptr, U32 maxBytes = 65536);

   enum ProcessState
   {
      ProcessRunning,   ///< still running when the time ran out
      ProcessEnded,     ///< ended and collected; the id is no longer valid
      ProcessUnknown,   ///< no such child (or already collected)
   };
   /// Waits up to timeoutMs for the process to end.
   ProcessState waitForProcess(ProcessId pid, U32 timeoutMs);
   /// Collects the process in the background whenever it ends.
   void reapProcessLater(ProcessId pid);

   /// Opens the URL in the user's web browser: the command of the setting
   /// "http/shell/open/command" when one is set (cut before its "%1", the URL
   /// then added as one argument), else "xdg-open".  A URL that begins with
   /// '-' or holds control characters is refused.  False with a console
   /// error when refused or when the browser could not be started.
   bool openWebBrowser(const char* url);
} // namespace Platform
