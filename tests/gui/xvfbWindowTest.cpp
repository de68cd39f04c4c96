// xvfbWindowTest.cpp -- the engine in a real X window (Xvfb) driven by xdotool; the picture is compared with a golden image.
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

namespace
{
   namespace fs = std::filesystem;

   bool haveTool(const char* name)
   {
      return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
   }

   std::string readText(const fs::path& path)
   {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      return s.str();
   }

   /// Runs a shell command line of fixed tools with our own arguments; its
   /// standard output, trimmed.
   std::string capture(const std::string& command)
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

   pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& output)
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
      pid_t pid = -1;
      if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
         pid = -1;
      posix_spawn_file_actions_destroy(&actions);
      return pid;
   }

   template <class Predicate>
   bool waitFor(Predicate done, double seconds)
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
   int reap(pid_t pid, double seconds)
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

   class XvfbWindowTest : public ::testing::Test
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
         fs::copy(fs::path(OMBRASTEL_TEST_DATA) / "xvfbWindow" / "main.cs", folder / "game" / "main.cs");

         // A free display number near our process id.
         for (int n = 70 + ::getpid() % 100; n < 400; n++)
            if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            {
               display = ":" + std::to_string(n);
               break;
            }
         xvfb = spawn({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, folder / "xvfb.log");
         ASSERT_GT(xvfb, 0);
         std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
         ASSERT_TRUE(waitFor([&] { return fs::exists(socket); }, 10.0)) << "Xvfb did not start";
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

      fs::path folder;
      std::string display;
      pid_t xvfb = -1;
      pid_t engine = -1;
   };
}

TEST_F(XvfbWindowTest, ClicksTypingTabAndTheFramesPicture)
{
   fs::path exe = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "ombrastel";
   ASSERT_TRUE(fs::exists(exe)) << exe;
   fs::path output = folder / "engine.out";
   engine = spawn({exe.string(), "-project", (folder / "game").string(), "main.cs"},
                  {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"}, output);
   ASSERT_GT(engine, 0);
   ASSERT_TRUE(waitFor([&] { return readText(output).find("ready\n") != std::string::npos; }, 60.0))
      << readText(output);
   std::string window;
   ASSERT_TRUE(waitFor([&] { return !(window = x("xdotool search --name 'Ombrastel GUI window test' | head -1")).empty(); }, 10.0));

   x("xdotool windowfocus --sync " + window);
   x("xdotool mousemove --window " + window + " --sync 60 160");
   std::this_thread::sleep_for(std::chrono::milliseconds(300));
   x("xdotool click 1");                      // taken by the GUI
   x("xdotool key --clearmodifiers h");       // not taken: reaches the action map
   x("xdotool key --clearmodifiers Tab");     // moves the focus: taken
   x("xdotool key --clearmodifiers ctrl+g");  // the accelerator
   std::this_thread::sleep_for(std::chrono::milliseconds(800));

   fs::path shot = folder / "shot.png";
   x("import -window " + window + " " + shot.string());
   ASSERT_TRUE(fs::exists(shot));
   x("xdotool key --clearmodifiers q");
   int status = reap(engine, 60.0);
   engine = -1;
   std::string out = readText(output);
   EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

   EXPECT_NE(out.find("typed a key the GUI did not take\n"), std::string::npos) << out;
   EXPECT_NE(out.find("accelerator ran for Go\n"), std::string::npos) << out;
   EXPECT_NE(out.find("mouse over FieldB\n"), std::string::npos) << out;
   EXPECT_NE(out.find("cursor at 60 160\n"), std::string::npos) << out;
   EXPECT_EQ(out.find("tab reached the action map"), std::string::npos) << out;
   EXPECT_EQ(out.find("a click reached the action map"), std::string::npos) << out;

   // llvmpipe draws the same picture run to run; a little tolerance covers font
   // rasteriser differences between machines.
   fs::path golden = fs::path(OMBRASTEL_TEST_DATA) / "xvfbWindow" / "golden.png";
   if (std::getenv("OMBRASTEL_UPDATE_GOLDEN"))
      fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
   fs::path kept = fs::current_path() / "xvfbWindow-shot.png";
   fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
   std::string differing =
      capture("compare -metric AE -fuzz 8% '" + golden.string() + "' '" + shot.string() + "' null: 2>&1");
   EXPECT_LE(std::atof(differing.c_str()), 200.0) << "pixels differing from the golden image: " << differing
                                                   << " (picture kept at " << kept << ")";
}
