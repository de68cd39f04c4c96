// guiGraphCtrl_script.cpp -- script methods of the filter curve and the graph.
#include "gui/editor/guiFilterCtrl.h"
#include "gui/editor/guiGraphCtrl.h"

#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

#include <cstdio>
#include <cstring>
#include <string>

// Lets scripts read and replace the points of a filter curve and feed, configure and read the
// plots of a graph. The graph's C++ methods index their arrays unchecked, so the plot numbers pass
// through plotArg here first, and a refused one ends the call with a console error before the
// graph is touched.
ConsoleMethod(GuiFilterCtrl, getValue, const char*, 2, 2, "(): every point as \"%1.5f \"")
{
   // Static because the returned pointer must outlive the call; the next call overwrites the text.
   static std::string text;
   text.clear();
   char value[32];
   for (F32 v : object->getPoints())
   {
      std::snprintf(value, sizeof(value), "%1.5f ", v);
      text += value;
   }
   return text.c_str();
}

ConsoleMethod(GuiFilterCtrl, setValue, void, 3, 20, "(values): one text of words, or one value per argument")
{
   Vector<F32> values;
   if (argc == 3)
   {
      // strtok writes into its input, so it works on a copy. The 1023 characters that fit hold at
      // most 512 numbers: 512 single digits and 511 spaces. Runs of spaces and the trailing one
      // that getValue writes yield no extra values.
      char copy[1024];
      std::snprintf(copy, sizeof(copy), "%s", argv[2]);
      for (char* word = std::strtok(copy, " "); word; word = std::strtok(nullptr, " "))
         values.pushBack(Platform::atof(word));
   }
   else
      for (S32 i = 2; i < argc; ++i)
         values.pushBack(Platform::atof(argv[i]));
   object->set(values);
}

ConsoleMethod(GuiFilterCtrl, identity, void, 2, 2, "()")
{
   object->identity();
}

namespace
{
   bool plotArg(const char* text, S32& plot)
   {
      plot = Platform::atoi(text);
      if (GuiGraphCtrl::isValidPlot(plot))
         return true;
      Con::errorf("Invalid plotID.");
      return false;
   }
}

ConsoleMethod(GuiGraphCtrl, addDatum, void, 4, 4, "(plot, value)")
{
   S32 plot;
   if (plotArg(argv[2], plot))
      object->addDatum(plot, Platform::atof(argv[3]));
}

ConsoleMethod(GuiGraphCtrl, getDatum, F32, 4, 4, "(plot, sample): index 0 the newest; -1 when invalid")
{
   S32 plot;
   if (!plotArg(argv[2], plot))
      return -1.0f;
   const S32 sample = Platform::atoi(argv[3]);
   // getDatum casts the index to unsigned and does not check it, so the range is enforced here.
   if (sample < 0 || sample >= GuiGraphCtrl::MaxSamples)
   {
      Con::errorf("Invalid sample.");
      return -1.0f;
   }
   return object->getDatum(plot, sample);
}

ConsoleMethod(GuiGraphCtrl, addAutoPlot, void, 5, 5, "(plot, variable, intervalMs)")
{
   S32 plot;
   if (plotArg(argv[2], plot))
      object->addAutoPlot(plot, argv[3], U32(Platform::atoi(argv[4])));
}

ConsoleMethod(GuiGraphCtrl, removeAutoPlot, void, 3, 3, "(plot)")
{
   S32 plot;
   if (plotArg(argv[2], plot))
      object->removeAutoPlot(plot);
}

ConsoleMethod(GuiGraphCtrl, setGraphType, void, 4, 4, "(plot, Point|Polyline|Filled|Bar)")
{
   S32 plot;
   if (plotArg(argv[2], plot))
      object->setGraphType(plot, argv[3]);
}

ConsoleMethod(GuiGraphCtrl, matchScale, void, 3, 8, "(plot, plot, ...): one common maximum")
{
   Vector<S32> plots;
   for (S32 i = 2; i < argc; ++i)
   {
      S32 plot;
      // One bad number abandons the call before matchScale runs, so no plot is rescaled by a
      // partly valid list.
      if (!plotArg(argv[i], plot))
         return;
      plots.pushBack(plot);
   }
   object->matchScale(plots);
}
