// quitSignalTest.cpp -- SIGINT and SIGTERM sent to the real executable: a running script stops and its open saves are dropped, the orderly quit runs "onExit" once, a second signal ends the process at once.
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
#include <vector>

extern char** environ;

namespace
{
   /// The engine on a game folder of its own whose main.cs is the given
   /// text, with standard input a pipe the test keeps open (so a terminal
   /// console reading it never sees its end) and the preferences folder
   /// inside the game folder ("data").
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
         const std::string dataHome = "XDG_DATA_HOME=" + mFolder + "/data";
         std::vector<char*> environment;
         for (char** variable = environ; *variable; variable++)
            if (std::strncmp(*variable, "XDG_DATA_HOME=", 14) != 0)
               environment.push_back(*variable);
         environment.push_back(const_cast<char*>(dataHome.c_str()));
         environment.push_back(nullptr);
         if (posix_spawn(&mPid, engine.c_str(), &files, &attributes, const_cast<char**>(argv), environment.data()) != 0)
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
      const std::string& folder() const { return mFolder; }
      /// Signals the engine while it runs; nothing once it has ended (its
      /// id is then -1, and kill(-1, ...) would signal every process).
      void signal(int number) const
      {
         if (mPid > 0)
            kill(mPid, number);
      }

      std::string file(const char* name) const
      {
         std::ifstream in(mFolder + "/" + name, std::ios::binary);
         std::stringstream text;
         text << in.rdbuf();
         return text.str();
      }

      /// The files of the preferences folder whose names end with the text.
      std::vector<std::string> savedFiles(const std::string& ending) const
      {
         std::vector<std::string> found;
         std::error_code ignored;
         for (const auto& item : std::filesystem::recursive_directory_iterator(mFolder + "/data", ignored))
         {
            const std::string name = item.path().filename().string();
            if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
               found.push_back(item.path().string());
         }
         return found;
      }

      /// The number after the last whole log line that starts with prefix;
      /// -1 when none.
      long lastLogNumber(const std::string& prefix) const
      {
         const std::string log = file("console.log");
         for (size_t at = log.rfind("\n" + prefix); at != std::string::npos && at > 0; at = log.rfind("\n" + prefix, at - 1))
         {
            char* end = nullptr;
            const long number = std::strtol(log.c_str() + at + 1 + prefix.size(), &end, 10);
            if (std::strncmp(end, "\r\n", 2) == 0)
               return number;
         }
         return -1;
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

      /// Success when the engine ended within ms by exiting with code 0, as
      /// the orderly quit does, and not by a signal.
      ::testing::AssertionResult quitsOrderly(int ms, const char* otherwise = "the engine did not end")
      {
         int status = 0;
         if (!waitForEnd(ms, &status))
            return ::testing::AssertionFailure() << otherwise;
         if (!WIFEXITED(status))
            return ::testing::AssertionFailure() << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
         if (WEXITSTATUS(status) != 0)
            return ::testing::AssertionFailure() << "exit code " << WEXITSTATUS(status) << "\n" << file("output.txt");
         return ::testing::AssertionSuccess();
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
      ASSERT_TRUE(run.quitsOrderly(30000));
      EXPECT_EQ(run.logCount("onExit ran"), 1u) << run.file("console.log");
   }
}

TEST(QuitSignal, FirstSignalStopsARunningScriptThenQuits)
{
   struct Case
   {
      const char* what;
      int signal;
      const char* game;
   } cases[] = {
      { "SIGTERM in a loop of a scheduled function", SIGTERM,
        "function spin() { echo(\"ready\"); while (true) {} echo(\"after the loop\"); }\n"
        "schedule(10, 0, \"spin\");\n" },
      // Before the first frame, the loop under an engine function that runs
      // script: every run unwinds, and the quit comes without more start-up.
      { "SIGINT in a loop of the entry script", SIGINT,
        "function spin() { while (true) {} }\n"
        "echo(\"ready\");\n"
        "eval(\"spin(); echo(\\\"after the loop\\\");\");\n"
        "echo(\"after the loop\");\n" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      EngineRun run(std::string(GameStart) + c.game);
      ASSERT_TRUE(run.started());
      ASSERT_TRUE(run.waitForLogLine("ready", StartMs)) << run.file("output.txt");
      run.signal(c.signal);
      ASSERT_TRUE(run.quitsOrderly(30000, "the script was not stopped"));
      EXPECT_EQ(run.logCount("Script stopped: quit signal received."), 1u) << run.file("console.log");
      EXPECT_EQ(run.logCount("after the loop"), 0u) << run.file("console.log");
      EXPECT_EQ(run.logCount("onExit ran"), 1u) << run.file("console.log");
   }
}

TEST(QuitSignal, FirstSignalEndsAGameThatSavesEveryMillisecond)
{
   // Every frame advances by a full second, so each runs a thousand saves.
   EngineRun run(std::string(GameStart) +
                 "$timeAdvance = 1000;\n"
                 "function save()\n"
                 "{\n"
                 "   $Save::count++;\n"
                 "   export(\"$Save::*\", \"save.cs\");\n"
                 "   echo(\"saved \" @ $Save::count);\n"
                 "   schedule(1, 0, \"save\");\n"
                 "}\n"
                 "save();\n");
   ASSERT_TRUE(run.started());
   ASSERT_TRUE(run.waitForLogLine("saved 3", StartMs)) << run.file("output.txt");
   const long before = run.lastLogNumber("saved ");
   run.signal(SIGTERM);
   ASSERT_TRUE(run.quitsOrderly(60000));
   EXPECT_EQ(run.logCount("onExit ran"), 1u) << run.file("console.log");
   // The save under way ends whole; no later one starts (the rest of the
   // frame's thousand would hold the quit back for seconds).
   const long last = run.lastLogNumber("saved ");
   EXPECT_LE(last, before + 2);
   const std::vector<std::string> saves = run.savedFiles("save.cs");
   ASSERT_EQ(saves.size(), 1u);
   std::ifstream in(saves[0]);
   std::stringstream text;
   text << in.rdbuf();
   EXPECT_NE(text.str().find("$Save::count = " + std::to_string(last) + ";"), std::string::npos) << text.str();
   EXPECT_TRUE(run.savedFiles(".tmp").empty());
}

TEST(QuitSignal, SecondSignalEndsAHangingShutdownAtOnce)
{
   struct Case
   {
      const char* what;
      const char* game;
   } cases[] = {
      { "first signal in the frame wait", "echo(\"ready\");\n" },
      // The first signal stops the loop; "onExit" still runs, and hangs.
      { "first signal in a script loop", "function spin() { echo(\"ready\"); while (true) {} }\n"
                                         "schedule(10, 0, \"spin\");\n" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      EngineRun run(std::string("setLogMode(2);\n"
                                "function onExit() { echo(\"onExit ran\"); while (1) {} }\n") +
                    c.game);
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
}

namespace
{
   /// A save written line by line, for the tests of saves a signal cuts:
   /// saveOpen opens it (in the preferences folder or the game folder),
   /// saveLine writes %l.
   struct Saver
   {
      const char* name;
      const char* functions;   ///< defines saveOpen(), saveLine(%l) and saveClose()
      const char* file;        ///< below the game folder
   };

   const Saver Savers[] = {
      {"FileObject",
       "function saveOpen() { $w = new FileObject(); $w.openForWrite(\"save.txt\"); }\n"
       "function saveLine(%l) { $w.writeLine(%l); }\n"
       "function saveClose() { $w.close(); $w.delete(); }\n",
       "data/Pinewick/Ombrastel/save.txt"},
      {"FileStreamObject",
       "function saveOpen() { $w = new FileStreamObject(); $w.open(\"save.txt\", \"write\"); }\n"
       "function saveLine(%l) { $w.writeLine(%l); }\n"
       "function saveClose() { $w.close(); $w.delete(); }\n",
       "save.txt"},
      {"ZipObject",
       "function saveOpen() { $w = new ZipObject(); $w.openArchive(\"save.zip\", \"write\"); $e = $w.openFileForWrite(\"save.txt\"); }\n"
       "function saveLine(%l) { $e.writeLine(%l); }\n"
       "function saveClose() { $w.closeFile($e); $w.closeArchive(); $w.delete(); }\n",
       "save.zip"},
   };

   bool anyTemporaryFile(const std::string& folder)
   {
      std::error_code ignored;
      for (const auto& item : std::filesystem::recursive_directory_iterator(folder, ignored))
         if (item.path().extension() == ".tmp")
            return true;
      return false;
   }
}

TEST(QuitSignal, ASaveTheSignalCutsIsAbandonedAndTheLastWholeOneStays)
{
   // Save 1 is whole; save 2 is under way when SIGTERM comes: in one long
   // loop, or a line a frame (the signal then finds no script running).
   const char* const writers[] = {
      "function writeSave2() { saveOpen(); echo(\"writing\"); for (%i = 0; %i < 100000000; %i++) saveLine(\"save 2 line \" @ %i); "
      "saveLine(\"END 2\"); saveClose(); }\n",
      "function writeSave2() { saveOpen(); echo(\"writing\"); writeLater(0); }\n"
      "function writeLater(%i) { saveLine(\"save 2 line \" @ %i); schedule(1, 0, \"writeLater\", %i + 1); }\n",
   };
   for (const char* writer : writers)
      for (const Saver& saver : Savers)
      {
         SCOPED_TRACE(std::string(saver.name) + ", " + writer);
         EngineRun run(std::string(GameStart) + saver.functions + writer +
                       "saveOpen(); for (%i = 0; %i < 100; %i++) saveLine(\"save 1 line \" @ %i); saveLine(\"END 1\"); saveClose();\n"
                       "schedule(10, 0, \"writeSave2\");\n");
         ASSERT_TRUE(run.started());
         ASSERT_TRUE(run.waitForLogLine("writing", StartMs)) << run.file("output.txt");
         const std::string whole = run.file(saver.file);
         ASSERT_FALSE(whole.empty());
         std::this_thread::sleep_for(std::chrono::milliseconds(300));
         run.signal(SIGTERM);
         ASSERT_TRUE(run.quitsOrderly(30000));
         EXPECT_EQ(run.logCount("onExit ran"), 1u) << run.file("console.log");
         EXPECT_EQ(run.file(saver.file), whole);
         const std::string log = run.file("console.log");
         size_t told = 0;
         for (size_t at = log.find("was not saved"); at != std::string::npos; at = log.find("was not saved", at + 1))
            told++;
         EXPECT_EQ(told, 1u) << log;
         EXPECT_FALSE(anyTemporaryFile(run.folder()));
      }
}

TEST(QuitSignal, TheSameSignalTwiceAtOnceIsOneRequest)
{
   // GNU timeout signals the engine, then its process group.
   EngineRun run("setLogMode(2);\n"
                 "function onExit() { echo(\"onExit began\"); %end = getRealTime() + 1000; while (getRealTime() < %end) {} "
                 "echo(\"onExit done\"); }\n"
                 "echo(\"ready\");\n");
   ASSERT_TRUE(run.started());
   ASSERT_TRUE(run.waitForLogLine("ready", StartMs)) << run.file("output.txt");
   run.signal(SIGTERM);
   std::this_thread::sleep_for(std::chrono::milliseconds(50));
   run.signal(SIGTERM);
   ASSERT_TRUE(run.quitsOrderly(30000));
   EXPECT_EQ(run.logCount("onExit done"), 1u) << run.file("console.log");
}

TEST(QuitSignal, ASignalWhileOnExitRunsAfterQuitLetsItFinish)
{
   // onExit saves for a second and a half after quit(); SIGTERM comes half
   // way through.
   EngineRun run("setLogMode(2);\n"
                 "function onExit()\n"
                 "{\n"
                 "   echo(\"onExit began\");\n"
                 "   %f = new FileObject(); %f.openForWrite(\"exit.txt\");\n"
                 "   %end = getRealTime() + 1500;\n"
                 "   while (getRealTime() < %end) %f.writeLine(\"line\");\n"
                 "   %f.writeLine(\"END\"); %f.close(); %f.delete();\n"
                 "   echo(\"onExit done\");\n"
                 "}\n"
                 "schedule(10, 0, quit);\n");
   ASSERT_TRUE(run.started());
   ASSERT_TRUE(run.waitForLogLine("onExit began", StartMs)) << run.file("output.txt");
   std::this_thread::sleep_for(std::chrono::milliseconds(500));
   run.signal(SIGTERM);
   ASSERT_TRUE(run.quitsOrderly(30000));
   EXPECT_EQ(run.logCount("onExit done"), 1u) << run.file("console.log");
   EXPECT_EQ(run.logCount("Script stopped: quit signal received."), 0u);
   const std::string saved = run.file("data/Pinewick/Ombrastel/exit.txt");
   EXPECT_EQ(saved.substr(saved.size() >= 5 ? saved.size() - 5 : 0), "END\r\n");
}

TEST(QuitSignal, AfterQuitASecondSignalStillEndsAHangingOnExit)
{
   EngineRun run("setLogMode(2);\n"
                 "function onExit() { echo(\"onExit ran\"); while (1) {} }\n"
                 "schedule(10, 0, quit);\n");
   ASSERT_TRUE(run.started());
   ASSERT_TRUE(run.waitForLogLine("onExit ran", StartMs)) << run.file("output.txt");
   run.signal(SIGTERM);
   int status = 0;
   // Past the window in which the same signal is the same request.
   ASSERT_FALSE(run.waitForEnd(700, &status)) << "the first signal cut onExit short";
   run.signal(SIGTERM);
   ASSERT_TRUE(run.waitForEnd(5000, &status)) << "the second signal did not end the engine";
   ASSERT_TRUE(WIFSIGNALED(status));
   EXPECT_EQ(WTERMSIG(status), SIGTERM);
}
