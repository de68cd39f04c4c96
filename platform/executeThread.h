// executeThread.h -- runs a program or opens a document, and waits for it on a worker thread.
#pragma once

#include "platform/thread.h"
#include "platform/platformProcess.h"

/// One shell execution.  start() makes the file absolute against the
/// working directory, finds it whatever the letter case, and starts it:
///   - an executable file runs with the parameters split like a command line;
///   - any other existing file or folder is opened with "xdg-open" (the
///     parameters are not used);
///   - a path that does not exist starts nothing.
/// When something started, the worker thread waits for it, polling the stop
/// flag every 200 ms, and then calls the done callback on the worker thread
/// with success = the process was seen to end.  The callback hands the end
/// over to the main thread (and must not destroy the ExecuteThread itself).
class ExecuteThread : public Thread
{
public:
   typedef void (*DoneCallback)(ExecuteThread* thread, bool success, void* data);

   static constexpr U32 StopPollMs = 200;

   /// parameters and directory may be null or empty.
   ExecuteThread(const char* file, const char* parameters, const char* directory, DoneCallback done, void* data);
   ~ExecuteThread() override;

   /// Starts the program and launches the waiting thread.  False, with
   /// nothing started and no thread, when the file is missing or the program
   /// could not be started.
   bool start();

   Platform::ProcessId processId() const { return mPid; }

protected:
   void body(void* argument) override;

private:
   std::string mFile;
   std::string mParameters;
   std::string mDirectory;
   DoneCallback mDone;
   void* mData;
   Platform::ProcessId mPid = -1;       ///< -1 when nothing was started; set before launch
   std::atomic<bool> mCollected{false}; ///< the worker saw the process end and collected it
};
