// consoleCapture.h -- collects console output lines while a test runs.
#pragma once

#include "console/console.h"

#include <string>
#include <vector>

/// Records every printed text (one entry per print call) from construction
/// to destruction.  One capture at a time.
class ConsoleCapture
{
public:
   ConsoleCapture()
   {
      lines().clear();
      Con::addConsumer(&record);
   }
   ~ConsoleCapture() { Con::removeConsumer(&record); }

   const std::vector<std::string>& get() const { return lines(); }
   void clear() { lines().clear(); }

private:
   static std::vector<std::string>& lines()
   {
      static std::vector<std::string> all;
      return all;
   }
   static void record(S32, const char* text) { lines().push_back(text); }
};
