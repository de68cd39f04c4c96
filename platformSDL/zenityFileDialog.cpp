// zenityFileDialog.cpp -- file dialogs through the zenity program when it is installed.
//
// zenity is started directly with an argument vector (never through a
// shell) and every value travels inside one "--option=value" argument, so no
// title, folder or filter text can become an option or shell syntax.
//
//    zenity --file-selection [--title=T] [--save [--confirm-overwrite]]
//           [--directory] [--multiple --separator=<LF>] --filename=F
//           [--file-filter=Description | *.a *.b]...
//
// Exit status 0 with the chosen path(s) on standard output means chosen;
// any other status means cancelled (zenity also ends that way when it
// cannot open a display).
#include "platform/platformFileDialog.h"
#include "platform/log.h"

#include "platform/platformProcess.h"
#include "platformSDL/sdlPlatformState.h"

namespace
{
   /// ';'-separated patterns become blank-separated ones; "*.*" (every file
   /// where the patterns come from) is "*" here.
   std::string zenityPatterns(const std::string& patterns)
   {
      std::string result;
      size_t start = 0;
      while (start <= patterns.size())
      {
         size_t end = patterns.find(';', start);
         if (end == std::string::npos)
            end = patterns.size();
         std::string one = patterns.substr(start, end - start);
         while (!one.empty() && one.front() == ' ')
            one.erase(0, 1);
         while (!one.empty() && one.back() == ' ')
            one.pop_back();
         if (one == "*.*")
            one = "*";
         if (!one.empty())
            result += (result.empty() ? "" : " ") + one;
         start = end + 1;
      }
      return result;
   }

   std::vector<std::string> zenityArguments(const FileDialogRequest& request)
   {
      std::vector<std::string> argv = {"zenity", "--file-selection"};
      if (!request.title.empty())
         argv.push_back("--title=" + request.title);
      if (request.flags & FileDialogOptions::FolderPicker)
         argv.push_back("--directory");
      else if (!(request.flags & FileDialogOptions::OpenDialog))
      {
         argv.push_back("--save");
         if (request.flags & FileDialogOptions::OverwritePrompt)
            argv.push_back("--confirm-overwrite");
      }
      else if (request.flags & FileDialogOptions::MultipleFiles)
      {
         argv.push_back("--multiple");
         argv.push_back("--separator=\n");
      }
      // A folder given with a trailing '/' opens in it; a file preselects it.
      if (!request.defaultFile.empty())
         argv.push_back("--filename=" + request.defaultFile);
      else if (!request.startFolder.empty())
         argv.push_back("--filename=" + request.startFolder + (request.startFolder == "/" ? "" : "/"));
      if (!(request.flags & FileDialogOptions::FolderPicker))
         for (const auto& filter : request.filters)
         {
            std::string patterns = zenityPatterns(filter.second);
            if (!patterns.empty())
               argv.push_back("--file-filter=" + filter.first + " | " + patterns);
         }
      return argv;
   }
}

namespace Platform
{
   FileDialogOutcome showFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen)
   {
      chosen.clear();
      std::string output;
      S32 status = -1;
      winState.focusAway = true;
      bool ran = runProcessForOutput(zenityArguments(request), true, output, &status);
      winState.focusAway = false;
      if (!ran)
      {
         Log::warnf("FileDialog - no file dialog can be shown: the zenity program could not be run (is it installed?).");
         return FileDialogUnavailable;
      }
      if (status != 0)
         return FileDialogCancelled;

      size_t start = 0;
      while (start < output.size())
      {
         size_t end = output.find('\n', start);
         if (end == std::string::npos)
            end = output.size();
         std::string path = output.substr(start, end - start);
         if (!path.empty() && path.back() == '\r')
            path.pop_back();
         if (!path.empty() && path.front() == '/')
            chosen.push_back(path);
         else if (!path.empty())
            Log::warnf("FileDialog - ignored the answer '%s', which is no absolute path.", path.c_str());
         start = end + 1;
      }
      if (!(request.flags & FileDialogOptions::MultipleFiles) && chosen.size() > 1)
         chosen.resize(1);
      return chosen.empty() ? FileDialogCancelled : FileDialogChosen;
   }
}
