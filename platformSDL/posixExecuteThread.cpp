// posixExecuteThread.cpp -- starting a program or document and waiting for its end on a worker thread.
#include "platform/executeThread.h"

#include "platform/platformPaths.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Prefixes a relative path with this process's current directory: tools/a under /opt/game becomes
// /opt/game/tools/a. If getcwd fails, the path comes back unchanged.
std::string absoluteFrom(const std::string& path)
{
   if (!path.empty() && path[0] == '/')
      return path;
   char cwd[PATH_MAX];
   if (!getcwd(cwd, sizeof(cwd)))
      return path;
   return std::string(cwd) + "/" + path;
}
} // namespace

ExecuteThread::ExecuteThread(const char* file, const char* parameters, const char* directory, DoneCallback done,
                             void* data)
   : Thread(), mFile(file ? file : ""), mParameters(parameters ? parameters : ""),
     mDirectory(directory ? directory : ""), mDone(done), mData(data)
{
}

ExecuteThread::~ExecuteThread()
{
   // The worker must end first: only then is mCollected final and body() done with this object.
   requestStop();
   waitForEnd();
   if (mPid > 0 && !mCollected.load())
      Platform::reapProcessLater(mPid);   // left running: collect it whenever it ends
}

bool ExecuteThread::start()
{
   // mPid keeps its value after the process ends, so an object that launched once refuses another
   // start; a failed spawn or launch leaves it negative and allows a retry.
   if (mFile.empty() || mPid > 0)
      return false;
   // Scripts name files in any letter case, as on the engine's other paths.
   char onDisk[PATH_MAX];
   std::string path = absoluteFrom(mFile);
   if (Platform::resolveOnDiskPath(path.c_str(), onDisk, sizeof(onDisk)))
      path = onDisk;
   struct stat info;
   if (stat(path.c_str(), &info) != 0)
      return false;

   std::vector<std::string> argv;
   bool program = S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
   if (program)
   {
      argv.push_back(path);
      for (std::string& arg : Platform::splitCommandLine(mParameters.c_str()))
         argv.push_back(arg);
   }
   else
   {
      // A file without execute permission, or a directory, is opened as a document, and
      // mParameters is not used.
      argv.push_back("xdg-open");
      argv.push_back(path);
   }
   mPid = Platform::spawnProcess(argv, mDirectory.empty() ? nullptr : mDirectory.c_str(), !program);
   if (mPid < 0)
      return false;
   if (!launch())
   {
      // The process already runs but has no worker to wait for it; the -1 below keeps the
      // destructor from handing it over again.
      Platform::reapProcessLater(mPid);
      mPid = -1;
      return false;
   }
   return true;
}

void ExecuteThread::body(void*)
{
   bool ended = false;
   while (!shouldStop())
   {
      Platform::ProcessState state = Platform::waitForProcess(mPid, StopPollMs);
      if (state != Platform::ProcessRunning)
      {
         ended = state == Platform::ProcessEnded;
         break;
      }
   }
   // Stays false after a stop request or a failed wait, which leaves the collecting to the
   // destructor.
   mCollected.store(ended);
   if (mDone)
      mDone(this, ended, mData);
}
