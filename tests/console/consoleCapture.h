// consoleCapture.h -- test helper: starts the console once and records what it prints.
#pragma once

#include "console/console.h"

#include <string>
#include <vector>

/// Records every printed text while alive (level and text).
class ConsoleCapture
{
public:
   struct Line
   {
      S32 level;
      std::string text;
   };

   ConsoleCapture()
   {
      Con::init();
      lines().clear();
      Con::addConsumer(&record);
   }
   ~ConsoleCapture() { Con::removeConsumer(&record); }

   static std::vector<Line>& lines()
   {
      static std::vector<Line> recorded;
      return recorded;
   }

   /// True when some printed text equals `text`.
   bool saw(const std::string& text) const
   {
      for (const Line& line : lines())
         if (line.text == text)
            return true;
      return false;
   }
   size_t count() const { return lines().size(); }
   void clear() { lines().clear(); }

private:
   static void record(S32 level, const char* text) { lines().push_back({level, text}); }
};
