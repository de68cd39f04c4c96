// gameFolder.h -- test helper: a temporary game folder as working folder, script root and write path, with its own preferences folder and resource manager.
#pragma once

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resourceManager.h"
#include "platform/platform.h"
#include "support/fileBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

/// While alive: the working folder and script root are a fresh folder,
/// $XDG_DATA_HOME points into it (so the preferences folder is
/// "<root>/xdg/Pinewick/Ombrastel"), the resource manager knows the folder's
/// files and allows writes below it, the Sim manager runs, and every printed
/// text is recorded.
class GameFolder
{
public:
   GameFolder()
   {
      std::string pattern = (std::filesystem::temp_directory_path() / "ombrastel-game-XXXXXX").string();
      std::vector<char> buffer(pattern.begin(), pattern.end());
      buffer.push_back(0);
      const char* made = ::mkdtemp(buffer.data());
      mRoot = made ? made : "";
      mOldWorking = Platform::workingDirectory();
      mOldScriptRoot = Platform::scriptRootDirectory();
      const char* oldData = std::getenv("XDG_DATA_HOME");
      mHadData = oldData != nullptr;
      if (oldData)
         mOldData = oldData;
      ::setenv("XDG_DATA_HOME", (mRoot + "/xdg").c_str(), 1);

      Con::init();
      Con::setVariable("$Game::CompanyName", "");
      Con::setVariable("$Game::ProductName", "");
      Platform::changeWorkingDirectory(mRoot.c_str());
      Platform::setScriptRootDirectory(mRoot.c_str());
      lines().clear();
      Con::addConsumer(&record);
      ResourceManager::create();
      ResourceManager::get()->setWriteablePath(mRoot.c_str());
      rescan();
      mStartedSim = !Sim::isInitialized();
      if (mStartedSim)
         Sim::init();
   }

   ~GameFolder()
   {
      if (mStartedSim)
         Sim::shutdown();
      Con::removeConsumer(&record);
      ResourceManager::destroy();
      Platform::changeWorkingDirectory(mOldWorking.c_str());
      Platform::setScriptRootDirectory(mOldScriptRoot.c_str());
      if (mHadData)
         ::setenv("XDG_DATA_HOME", mOldData.c_str(), 1);
      else
         ::unsetenv("XDG_DATA_HOME");
      std::error_code ignored;
      std::filesystem::permissions(mRoot, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
      std::filesystem::remove_all(mRoot, ignored);
   }

   GameFolder(const GameFolder&) = delete;
   GameFolder& operator=(const GameFolder&) = delete;

   const std::string& root() const { return mRoot; }
   std::string path(const std::string& name) const { return mRoot + "/" + name; }
   std::string prefsFolder() const { return mRoot + "/xdg/Pinewick/Ombrastel"; }

   /// Writes a file below the root (folders made) and enters it in the
   /// resource manager.
   void write(const std::string& name, const std::string& bytes) const { writeAbsolute(path(name), bytes); }
   void writeAbsolute(const std::string& file, const std::string& bytes) const
   {
      std::filesystem::create_directories(std::filesystem::path(file).parent_path());
      std::ofstream(file, std::ios::binary) << bytes;
      rescan();
   }
   /// Makes the resource manager see files made behind its back.
   void rescan() const
   {
      ResourceManager::get()->addPath(mRoot.c_str(), false, false);
   }

   bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
   std::string read(const std::string& name) const { return readAbsolute(path(name)); }
   static std::string readAbsolute(const std::string& file) { return readFileBytes(file); }
   /// Moves a file's modification time by seconds.
   void age(const std::string& name, int seconds) const
   {
      auto file = path(name);
      std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(seconds));
   }

   /// Everything printed since the last clear, one text per line.
   static std::vector<std::string>& lines()
   {
      static std::vector<std::string> recorded;
      return recorded;
   }
   bool saw(const std::string& text) const
   {
      for (const std::string& line : lines())
         if (line == text)
            return true;
      return false;
   }
   void clear() const { lines().clear(); }

   /// Evaluates script text (no file name) and returns its result copied.
   std::string eval(const std::string& script) const { return Con::evaluate(script.c_str(), false, nullptr); }

private:
   static void record(S32, const char* text) { lines().push_back(text); }

   std::string mRoot;
   std::string mOldWorking;
   std::string mOldScriptRoot;
   std::string mOldData;
   bool mHadData = false;
   bool mStartedSim = false;
};

/// Runs script text as the file game/test.cs (so "~/" is "game/" and locals
/// have a frame); returns its result copied.
inline std::string runGameScript(const std::string& script)
{
   return Con::evaluate(script.c_str(), false, "game/test.cs");
}
