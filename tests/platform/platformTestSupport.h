// platformTestSupport.h -- temporary folders, environment overrides and small files for the platform tests.
#pragma once

#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

/// A fresh folder under /tmp, removed with its files at the end of the scope.
class TempFolder
{
public:
   TempFolder()
   {
      char pattern[] = "/tmp/ombrastel-platform-XXXXXX";
      const char* made = mkdtemp(pattern);
      mPath = made ? made : "";
   }
   ~TempFolder()
   {
      if (!mPath.empty())
         std::system(("rm -rf '" + mPath + "'").c_str());
   }
   const std::string& path() const { return mPath; }
   std::string file(const std::string& name) const { return mPath + "/" + name; }

   /// Writes text to a file in the folder; executable makes it runnable.
   std::string write(const std::string& name, const std::string& text, bool executable = false) const
   {
      std::string path = file(name);
      std::ofstream(path) << text;
      if (executable)
         chmod(path.c_str(), 0755);
      return path;
   }

private:
   std::string mPath;
};

/// Sets (or with null unsets) an environment variable for the scope.
class ScopedEnv
{
public:
   ScopedEnv(const char* name, const char* value) : mName(name)
   {
      const char* old = std::getenv(name);
      mHad = old != nullptr;
      if (old)
         mOld = old;
      if (value)
         setenv(name, value, 1);
      else
         unsetenv(name);
   }
   ~ScopedEnv()
   {
      if (mHad)
         setenv(mName.c_str(), mOld.c_str(), 1);
      else
         unsetenv(mName.c_str());
   }

private:
   std::string mName, mOld;
   bool mHad;
};

inline std::string readWholeFile(const std::string& path)
{
   std::ifstream file(path);
   std::stringstream text;
   text << file.rdbuf();
   return text.str();
}

/// Waits (up to ten seconds) until a file holds a complete text ending in "END\n".
inline std::string waitForFileText(const std::string& path)
{
   for (int i = 0; i < 1000; ++i)
   {
      std::string text = readWholeFile(path);
      if (text.size() >= 4 && text.compare(text.size() - 4, 4, "END\n") == 0)
         return text.substr(0, text.size() - 4);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   }
   return "<no answer>";
}

/// A fake program that writes its working folder and each argument on a line
/// (then "END") to the file out.
inline std::string writeRecorder(const TempFolder& folder, const std::string& name, const std::string& out)
{
   return folder.write(name,
                       "#!/bin/sh\n"
                       "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo END; } > '" + out + ".part'\n"
                       "/bin/mv '" + out + ".part' '" + out + "'\n",
                       true);
}
