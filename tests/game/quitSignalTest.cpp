// quitSignalTest.cpp -- SIGINT and SIGTERM sent to the real executable: the orderly quit runs "onExit" once, a second signal ends the process at once.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
   /// The engine on a game folder of its own whose main.cs is the given
   /// text, with standard input a pipe the test keeps open (so a terminal
   /// console reading it never sees its end).
   class EngineRun
   {
   public:
      explicit EngineRun(const std::string& script)
      {
         char folder[] = "quitSignal.XXXXXX";
         if (!mkdtemp(folder))
            return;
         mFolder = std::filesystem::absolute(folder).string();
         std::ofstream(mFolder + "/main.cs") << script;

         int input[2];
         if (pipe(input) != 0)
            return;
         mInput = input[1];
         posix_spawn_file_actions_t files;
         posix_spawn_file_actions_init(&files);
         posix_spawn_file_actions_adddup2(&files, input[0], STDIN_FILENO);
         posix_spawn_file_actions_addclose(&files, input[1]);
         posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (mFolder + "/output.txt").c_str(),
                                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
         posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
         // Whatever the test runner ignores or blocks, the engine starts
         // with the quit signals as a shell would give them.
         posix_spawnattr_t attributes;
         posix_spawnattr_init(&attributes);
         sigset_t signals;
         sigemptyset(&signals);
         posix_spawnattr_setsigmask(&attributes, &signals);
         sigaddset(&signals, SIGINT);
         sigaddset(&signals, SIGTERM);
         posix_spawnattr_setsigdefault(&attributes, &signals);
         posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
         const std::string engine = OMBRASTEL_ENGINE;
         const char* argv[] = { engine.c_str(), "-project", mFolder.c_str(), "main.cs", nullptr };
         if (posix_spawn(&mPid, engine.c_str(), &files, &attributes, const_cast<char**>(argv), environ) != 0)
            mPid = -1;
         posix_spawn_file_actions_destroy(&files);
         posix_spawnattr_destroy(&attributes);
         close(input[0]);
      }

      ~EngineRun()
      {
         if (mPid > 0)
         {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
         }
         if (mInput >= 0)
            close(mInput);
         std::error_code ignored;
         if (!mFolder.empty())
            std::filesystem::remove_all(mFolder, ignored);
      }

      bool started() const { return mPid > 0; }
      void signal(int number) const { kill(mPid, number); }

      std::string file(const char* name) const
      {
         std::ifstream in(mFolder + "/" + name, std::ios::binary);
         std::stringstream text;
         text << in.rdbuf();
         return text.str();
      }

      size_t logCount(const std::string& line) const
      {
         const std::string log = file("console.log");
         size_t count = 0;
         for (size_t at = log.find(line + "\r\n"); at != std::string::npos; at = log.find(line + "\r\n", at + 1))
            count++;
         return count;
      }

      bool waitForLogLine(const std::string& line, int ms) const
      {
         for (int waited = 0; waited < ms; waited += 20)
         {
            if (logCount(line) > 0)
               return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
         }
         return false;
      }

      /// The wait status once the process ended within ms; false when it
      /// still runs.
      bool waitForEnd(int ms, int* status)
      {
         for (int waited = 0; waited < ms; waited += 10)
         {
            if (waitpid(mPid, status, WNOHANG) == mPid)
            {
               mPid = -1;
               return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
         }
         return false;
      }

   private:
      std::string mFolder;
      pid_t mPid = -1;
      int mInput = -1;
   };

   // console.log stays open (mode 2): only an orderly end closes it.
   const char* const GameStart = "setLogMode(2);\n"
                                 "function onExit() { echo(\"onExit ran\"); }\n";
   // Start-up under the sanitizers takes a while.
   constexpr int StartMs = 60000;
}

TEST(QuitSignal, FirstSignalTakesTheOrderlyQuitOnce)
{
   struct Case
   {
      const char* what;
      int signal;
      const char* game;
   } cases[] = {
      // Headless and asleep between frames for ten minutes: the signal must
      // end the wait.
      { "SIGINT in the frame wait", SIGINT, "$Pref::timeManagerProcessInterval = 600000;\n" },
      // A window (never focused off-screen, so in the background) and its
      // background sleep, as long.
      { "SIGINT in the background sleep", SIGINT,
        "$Pref::backgroundSleepTime = 600000;\n"
        "if (!createCanvas(\"Quit\")) echo(\"no window\");\n" },
      // Busy every frame, the terminal console reading standard input.
      { "SIGTERM while running", SIGTERM,
        "enableWinConsole(true);\n"
        "function tick() { schedule(5, 0, \"tick\"); }\n"
        "tick();\n" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      EngineRun run(std::string(GameStart) + c.game + "echo(\"ready\");\n");
      ASSERT_TRUE(run.started());
      ASSERT_TRUE(run.waitForLogLine("ready", StartMs)) << run.file("output.txt");
      // Let the frame loop reach its wait.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      run.signal(c.signal);
      int status = 0;
      ASSERT_TRUE(run.waitForEnd(30000, &status)) << "the engine did not end";
      ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      EXPECT_EQ(WEXITSTATUS(status), 0) << run.file("output.txt");
      EXPECT_EQ(run.logCount("onExit ran"), 1u) << run.file("console.log");
   }
}

TEST(QuitSignal, SecondSignalEndsAHangingShutdownAtOnce)
{
   EngineRun run("setLogMode(2);\n"
                 "function onExit() { echo(\"onExit ran\"); while (1) {} }\n"
                 "echo(\"ready\");\n");
   ASSERT_TRUE(run.started());
   ASSERT_TRUE(run.waitForLogLine("ready", StartMs)) << run.file("output.txt");
   run.signal(SIGINT);
   ASSERT_TRUE(run.waitForLogLine("onExit ran", 30000)) << run.file("output.txt");
   int status = 0;
   EXPECT_FALSE(run.waitForEnd(200, &status)) << "onExit should still be looping";
   run.signal(SIGTERM);
   ASSERT_TRUE(run.waitForEnd(5000, &status)) << "the second signal did not end the engine";
   ASSERT_TRUE(WIFSIGNALED(status));
   EXPECT_EQ(WTERMSIG(status), SIGTERM);
   EXPECT_EQ(run.logCount("onExit ran"), 1u);
}
