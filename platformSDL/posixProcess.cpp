// posixProcess.cpp -- quit requests, exit, debugger break, single-instance locks and starting programs.
#include "platform/platformProcess.h"
#include "platform/log.h"

#include "platform/platformSettings.h"
#include "platform/platformString.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passes a quit request between threads, holds single-instance locks and starts child programs.
// Both ways of starting a program end in spawnWith, which gives the child a clean signal state and
// no inherited files. A returned pid must be collected once, by waitForProcess or
// reapProcessLater, or it stays a zombie; runProcessForOutput collects its own. Claims share a
// mutex-guarded list of descriptors, and a lock lasts as long as its descriptor stays open.
extern char** environ;

namespace
{
std::atomic<bool> gQuitRequested{false};
std::atomic<S32> gQuitCode{0};

std::mutex gInstanceLock;
std::vector<int> gInstanceFiles;   ///< open lock files of this process's claims

constexpr dsize_t InstanceNameSize = 1024;
constexpr dsize_t BrowserCommandSize = 512;

bool debuggerAttached()
{
   // The kernel reports the tracing process here, with 0 for none; if the file cannot be read, the
   // answer is false.
   std::ifstream status("/proc/self/status");
   std::string line;
   while (std::getline(status, line))
      if (line.compare(0, 10, "TracerPid:") == 0)
         return Platform::atoi(line.c_str() + 10) != 0;
   return false;
}

// Builds a per-user path in the first usable folder. Characters outside the kept set become '_',
// so a '/' in the name cannot lead to another folder: "My Game!" for user 1000 gives
// "My_Game_.1000.lock".
std::string instanceLockPath(const char* name)
{
   const char* folder = std::getenv("XDG_RUNTIME_DIR");
   struct stat info;
   if (!folder || folder[0] != '/' || stat(folder, &info) != 0 || !S_ISDIR(info.st_mode))
   {
      folder = std::getenv("TMPDIR");
      if (!folder || folder[0] != '/' || stat(folder, &info) != 0 || !S_ISDIR(info.st_mode))
         folder = "/tmp";
   }
   char cut[InstanceNameSize];
   Platform::strcpyCut(cut, sizeof(cut), name);
   std::string safe;
   for (const char* p = cut; *p; ++p)
      safe += (Platform::isalnum(*p) || *p == '.' || *p == '_' || *p == '-') ? *p : '_';
   return std::string(folder) + "/" + safe + "." + std::to_string(getuid()) + ".lock";
}

bool holdsControlCharacters(const char* text)
{
   // The U8 casts keep UTF-8 bytes from 0x80 up from comparing as negative and being refused.
   for (const char* p = text; *p; ++p)
      if (U8(*p) < 0x20 || U8(*p) == 0x7F)
         return true;
   return false;
}
} // namespace

namespace Platform
{

void requestQuit(S32 exitCode)
{
   // The code goes in before the flag, so a taker that sees the flag also finds its code.
   gQuitCode.store(exitCode);
   gQuitRequested.store(true);
}

bool takeQuitRequest(S32* exitCode)
{
   // The exchange hands a request to one taker only. Two requests before a take count as one, with
   // the later code.
   if (!gQuitRequested.exchange(false))
      return false;
   if (exitCode)
      *exitCode = gQuitCode.load();
   return true;
}

void exitProcess(S32 exitCode)
{
   // _exit skips exit handlers, static destructors and stdio flushing, so buffered output must be
   // written first.
   std::fflush(nullptr);
   _exit(exitCode);
}

void debugBreak()
{
   // Without a debugger, SIGTRAP's default action would end the process.
   if (debuggerAttached())
      std::raise(SIGTRAP);
}

bool claimSingleInstance(const char* name)
{
   std::string path = instanceLockPath(name);
   // flock belongs to this one opening of the file, so a second claim of the same name fails even
   // within this process. O_NOFOLLOW refuses a symbolic link planted under the lock's name.
   int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
   if (fd < 0)
      return false;
   struct stat info;
   // Only a plain file of our own can stand for our claim.
   if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid() ||
       flock(fd, LOCK_EX | LOCK_NB) != 0)
   {
      close(fd);
      return false;
   }
   std::lock_guard<std::mutex> guard(gInstanceLock);
   gInstanceFiles.push_back(fd);
   return true;
}

void releaseSingleInstance()
{
   std::lock_guard<std::mutex> guard(gInstanceLock);
   for (int fd : gInstanceFiles)
      close(fd);   // closing drops the lock; the file stays for the next claim
   // Without this, a second release would close numbers that may by then belong to other files.
   gInstanceFiles.clear();
}

// Splits at white space outside quotes, then strips one quote from each end of an argument: "my
// viewer" -n, with the quotes, gives my viewer and -n, while a bare pair of quotes gives an empty
// argument.
std::vector<std::string> splitCommandLine(const char* text)
{
   std::vector<std::string> args;
   const char* p = text;
   for (;;)
   {
      while (isspace(*p))
         ++p;
      if (!*p)
         break;
      const char* start = p;
      bool quoted = false;
      for (; *p && (quoted || !isspace(*p)); ++p)
         if (*p == '"')
            quoted = !quoted;
      std::string arg(start, p);
      if (arg == "\"")
         continue;   // a lone quote at the end
      if (arg.front() == '"')
         arg.erase(0, 1);
      if (!arg.empty() && arg.back() == '"')
         arg.pop_back();
      args.push_back(arg);
   }
   return args;
}

namespace
{
/// posix_spawn(p) of argv in directory with the engine's rules (own process
/// group, default signals, no inherited files); outputFd, when not -1,
/// becomes the child's standard output.
ProcessId spawnWith(const std::vector<std::string>& argv, const char* directory, bool searchPath, int outputFd)
{
   if (argv.empty() || argv[0].empty())
      return -1;
   std::vector<char*> args;
   for (const std::string& arg : argv)
      args.push_back(const_cast<char*>(arg.c_str()));
   args.push_back(nullptr);

   posix_spawn_file_actions_t actions;
   posix_spawnattr_t attributes;
   posix_spawn_file_actions_init(&actions);
   posix_spawnattr_init(&attributes);

   bool ready = true;
   if (directory && directory[0])
      ready = posix_spawn_file_actions_addchdir_np(&actions, directory) == 0;
   // The copy onto standard output must come before the close of everything from 3 up, which takes
   // outputFd itself.
   if (outputFd >= 0)
      ready = ready && posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO) == 0;
   // Engine files, sockets and lock files stay with the engine.
   ready = ready && posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;

   // Blocked and ignored signals would otherwise carry over into the new program. Group 0 makes
   // the child the leader of its own group, so a Ctrl+C at the terminal does not reach it. Each
   // attribute counts only with its flag set.
   sigset_t noSignals, allSignals;
   sigemptyset(&noSignals);
   sigfillset(&allSignals);
   posix_spawnattr_setsigmask(&attributes, &noSignals);
   posix_spawnattr_setsigdefault(&attributes, &allSignals);
   posix_spawnattr_setpgroup(&attributes, 0);
   posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

   pid_t pid = -1;
   // Stands as the failure when a file action could not be added and no spawn is tried.
   int result = ENOMEM;
   if (ready)
      result = searchPath ? posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ)
                          : posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
   posix_spawnattr_destroy(&attributes);
   posix_spawn_file_actions_destroy(&actions);
   return result == 0 ? ProcessId(pid) : -1;
}
} // namespace

ProcessId spawnProcess(const std::vector<std::string>& argv, const char* directory, bool searchPath)
{
   return spawnWith(argv, directory, searchPath, -1);
}

bool runProcessForOutput(const std::vector<std::string>& argv, bool searchPath, std::string& output, S32* exitCode,
                         U32 maxBytes)
{
   output.clear();
   if (exitCode)
      *exitCode = -1;
   int pipeEnds[2];
   if (pipe2(pipeEnds, O_CLOEXEC) != 0)
      return false;
   ProcessId pid = spawnWith(argv, nullptr, searchPath, pipeEnds[1]);
   // The parent's write end has to go, or the read below would never see the end of the output.
   close(pipeEnds[1]);
   if (pid < 0)
   {
      close(pipeEnds[0]);
      return false;
   }
   char buffer[4096];
   for (;;)
   {
      ssize_t got = read(pipeEnds[0], buffer, sizeof(buffer));
      if (got < 0 && errno == EINTR)
         continue;
      if (got <= 0)
         break;
      // Past the limit the rest is read and dropped, so the program never
      // blocks on a full pipe.
      if (output.size() < maxBytes)
         output.append(buffer, std::min<size_t>(size_t(got), maxBytes - output.size()));
   }
   close(pipeEnds[0]);
   int status = 0;
   while (waitpid(pid, &status, 0) < 0)
      if (errno != EINTR)
         return false;
   // A program ended by a signal has no exit code: the result is false and exitCode stays -1,
   // though output keeps what was read.
   if (!WIFEXITED(status))
      return false;
   if (exitCode)
      *exitCode = WEXITSTATUS(status);
   return true;
}

ProcessState waitForProcess(ProcessId pid, U32 timeoutMs)
{
   if (pid <= 0)
      return ProcessUnknown;
   // The time is counted in slices, not measured: a timeout of 12 polls at 0, 5, 10 and 15 and
   // then reports running; 0 polls once. ProcessEnded also collects the child, so asking again
   // gives ProcessUnknown.
   const U32 sliceMs = 5;
   for (U32 waited = 0;; waited += sliceMs)
   {
      int status = 0;
      pid_t result = waitpid(pid, &status, WNOHANG);
      if (result == pid)
         return ProcessEnded;
      if (result < 0 && errno != EINTR)
         return ProcessUnknown;
      if (waited >= timeoutMs)
         return ProcessRunning;
      struct timespec pause = {0, long(sliceMs) * 1000000L};
      nanosleep(&pause, nullptr);
   }
}

void reapProcessLater(ProcessId pid)
{
   if (pid <= 0)
      return;
   // The detached thread blocks until the child ends and collects it, so nobody else should wait
   // for this pid.
   std::thread([pid] {
      int status;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
         ;
   }).detach();
}

bool openWebBrowser(const char* url)
{
   if (url[0] == '-' || holdsControlCharacters(url))
   {
      Log::errorf("Platform::openWebBrowser - Refused a URL that begins with '-' or holds control characters");
      return false;
   }

   std::vector<std::string> argv;
   std::string command;
   if (readSetting("http/shell/open/command", "", &command))
   {
      char cut[BrowserCommandSize];
      strcpyCut(cut, sizeof(cut), command.c_str());
      // The command ends at its placeholder and the address follows as an argument of its own,
      // with no shell to interpret it. From "viewer" -tab "%1" the cut leaves an open quote at the
      // end, which splitCommandLine drops.
      if (char* placeholder = strstr(cut, "%1"))
         *placeholder = '\0';
      argv = splitCommandLine(cut);
   }
   if (argv.empty())
      argv.push_back("xdg-open");
   argv.push_back(url);

   ProcessId pid = spawnProcess(argv, nullptr, true);
   if (pid < 0)
   {
      Log::errorf("Platform::openWebBrowser - Failed to start the browser \"%s\"", argv[0].c_str());
      return false;
   }
   reapProcessLater(pid);
   return true;
}

} // namespace Platform
