// xvfbSupport.h -- test helper: the engine in a real X window (Xvfb) driven by xdotool, its output and screenshots compared with golden images.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace xvfb
{
   namespace fs = std::filesystem;

   inline bool haveTool(const char* name)
   {
      return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
   }

   inline std::string readText(const fs::path& path)
   {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      return s.str();
   }

   /// Runs a shell command line of fixed tools with our own arguments; its
   /// standard output, trimmed.
   inline std::string capture(const std::string& command)
   {
      std::string out;
      if (FILE* pipe = popen(command.c_str(), "r"))
      {
         char buffer[256];
         while (std::fgets(buffer, sizeof(buffer), pipe))
            out += buffer;
         pclose(pipe);
      }
      while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
         out.pop_back();
      return out;
   }

   /// Starts a program with its output (and errors) going to a file; with
   /// a file for fd 3, the child also writes there on descriptor 3.
   inline pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& output,
                      const fs::path& fd3 = {})
   {
      std::vector<std::string> env;
      for (char** e = environ; *e; e++)
      {
         std::string entry(*e);
         bool replaced = false;
         for (const std::string& extra : extraEnv)
            if (entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0)
               replaced = true;
         if (!replaced)
            env.push_back(entry);
      }
      env.insert(env.end(), extraEnv.begin(), extraEnv.end());
      std::vector<char*> argv, envp;
      for (const std::string& a : args)
         argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      for (const std::string& e : env)
         envp.push_back(const_cast<char*>(e.c_str()));
      envp.push_back(nullptr);

      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
      if (!fd3.empty())
         posix_spawn_file_actions_addopen(&actions, 3, fd3.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      pid_t pid = -1;
      if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
         pid = -1;
      posix_spawn_file_actions_destroy(&actions);
      return pid;
   }

   template <class Predicate>
   inline bool waitFor(Predicate done, double seconds)
   {
      auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
      while (std::chrono::steady_clock::now() < end)
      {
         if (done())
            return true;
         std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      return done();
   }

   /// Waits for the process up to the time given; kills it when it is still running.
   inline int reap(pid_t pid, double seconds)
   {
      int status = -1;
      if (pid <= 0)
         return status;
      if (!waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds))
      {
         kill(pid, SIGKILL);
         waitpid(pid, &status, 0);
         return -1;
      }
      return status;
   }

   /// One Xvfb display per test and the engine run in it on a game folder
   /// copied from the test data.
   class XvfbTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         for (const char* tool : {"Xvfb", "xdotool", "import", "compare"})
            if (!haveTool(tool))
               GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";
         folder = fs::temp_directory_path() / ("ombrastel-xvfb-" + std::to_string(::getpid()));
         fs::remove_all(folder);
         fs::create_directories(folder / "game");

         // The server takes the first free display itself and writes its
         // number once it listens: tests starting together never share one.
         fs::path displayFile = folder / "display";
         xvfb = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {},
                      folder / "xvfb.log", displayFile);
         ASSERT_GT(xvfb, 0);
         ASSERT_TRUE(waitFor(
            [&] {
               std::string text = readText(displayFile);
               std::size_t end = text.find('\n');
               if (end == std::string::npos || end == 0)
                  return false;
               display = ":" + text.substr(0, end);
               return true;
            },
            10.0))
            << "Xvfb did not start: " << readText(folder / "xvfb.log");
      }

      void TearDown() override
      {
         if (engine > 0)
            reap(engine, 0.0);
         if (xvfb > 0)
         {
            kill(xvfb, SIGTERM);
            reap(xvfb, 5.0);
         }
         std::error_code ignored;
         fs::remove_all(folder, ignored);
      }

      std::string x(const std::string& command) { return capture("DISPLAY=" + display + " " + command); }

      /// Copies the game of the test data folder given (and the extra files of
      /// the test data, beside its scripts), starts the engine on it and waits
      /// for its "ready" line and its window (the id, empty on failure, which
      /// the caller asserts).
      std::string launch(const char* game, const std::string& title, const std::vector<std::string>& extraFiles = {})
      {
         fs::copy(fs::path(OMBRASTEL_TEST_DATA) / game, folder / "game", fs::copy_options::recursive);
         for (const std::string& file : extraFiles)
            fs::copy_file(fs::path(OMBRASTEL_TEST_DATA) / file, folder / "game" / fs::path(file).filename());
         fs::path exe = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "ombrastel";
         if (!fs::exists(exe))
            return "";
         output = folder / "engine.out";
         engine = spawn({exe.string(), "-project", (folder / "game").string(), "main.cs"},
                        {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"}, output);
         if (engine <= 0 || !waitFor([&] { return readText(output).find("ready\n") != std::string::npos; }, 60.0))
            return "";
         std::string window;
         waitFor([&] { return !(window = x("xdotool search --name '" + title + "' | head -1")).empty(); }, 10.0);
         if (!window.empty())
            x("xdotool windowfocus --sync " + window);
         windowId = window;
         return window;
      }

      /// An xdotool command, then a moment for the engine to take it.
      void step(const std::string& command)
      {
         x(command);
         std::this_thread::sleep_for(std::chrono::milliseconds(150));
      }

      /// The pointer to a point of the engine's window, then a moment.
      void moveTo(int windowX, int windowY)
      {
         step("xdotool mousemove --window " + windowId + " --sync " + std::to_string(windowX) + " " +
              std::to_string(windowY));
      }

      /// Presses "q" (the games quit on it) and waits for the engine; its
      /// output, with a failure when it did not end cleanly.
      std::string finish()
      {
         x("xdotool key --clearmodifiers q");
         int status = reap(engine, 60.0);
         engine = -1;
         std::string out = readText(output);
         EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
         return out;
      }

      /// Compares a screenshot with the golden image of that name beside the
      /// game (OMBRASTEL_UPDATE_GOLDEN rewrites it); llvmpipe draws the same
      /// picture run to run, and a little tolerance covers font rasteriser
      /// differences between machines.
      void expectLikeGolden(const fs::path& shot, const char* game)
      {
         fs::path golden = fs::path(OMBRASTEL_TEST_DATA) / game / "golden.png";
         if (std::getenv("OMBRASTEL_UPDATE_GOLDEN"))
            fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
         fs::path kept = fs::current_path() / (std::string(game) + "-shot.png");
         fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
         std::string differing =
            capture("compare -metric AE -fuzz 8% '" + golden.string() + "' '" + shot.string() + "' null: 2>&1");
         EXPECT_LE(std::atof(differing.c_str()), 200.0) << "pixels differing from the golden image: " << differing
                                                         << " (picture kept at " << kept << ")";
      }

      fs::path folder;
      fs::path output;
      std::string display;
      std::string windowId;   ///< the engine's window, once launched
      pid_t xvfb = -1;
      pid_t engine = -1;
   };
}

