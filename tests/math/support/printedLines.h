// printedLines.h -- the texts the console printed during a test, for comparing whole logs.
#pragma once

#include "console/consoleCapture.h"

#include <string>
#include <vector>

/// The texts recorded by the live ConsoleCapture, in print order.
inline std::vector<std::string> printedTexts()
{
   std::vector<std::string> texts;
   for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
      texts.push_back(line.text);
   return texts;
}
