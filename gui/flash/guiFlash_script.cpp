// guiFlash_script.cpp -- GuiFlash's script methods.
#include "gui/flash/guiFlash.h"

#include "bindings/core/streamObject.h"
#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "gui/flash/renderHandlerOgl.h"
#include "platform/platformString.h"

#include <cstdio>

namespace
{
   /// The optional loop and alpha arguments of the two load methods.
   void applyLoadOptions(GuiFlash* object, S32 argc, const char** argv)
   {
      // Script arguments start at argv[2], so the loop flag is argv[3] and the alpha argv[4]. An
      // argument that was left out skips its setter, and the control keeps the value it had.
      if (argc > 3)
         object->setLooping(Platform::atob(argv[3]));
      if (argc > 4)
      {
         // sscanf leaves alpha alone when the text does not start with a number, so "abc" gives 0,
         // while "0.5x" gives 0.5.
         F32 alpha = 0;
         std::sscanf(argv[4], "%f", &alpha);
         object->setBackgroundAlpha(alpha);
      }
   }
}

ConsoleMethod(GuiFlash, loadMovie, void, 3, 5, "(path [, loop [, alpha]])")
{
   object->loadMovie(argv[2]);
   applyLoadOptions(object, argc, argv);
}

ConsoleMethod(GuiFlash, loadMovieFromStream, void, 3, 5, "(stream [, loop [, alpha]])")
{
   StreamObject* stream = nullptr;
   // The order of the tests matters: stream may be dereferenced once findObject has succeeded. A
   // stream object with no stream behind it ends in this branch too, and the options are then not
   // applied.
   if (!Sim::findObject(argv[2], stream) || !stream->getStream())
   {
      Con::errorf("GuiFlash::loadMovieFromStream() - '%s' is no stream object", argv[2]);
      return;
   }
   object->loadMovieFromStream(stream->getStream());
   applyLoadOptions(object, argc, argv);
}

ConsoleMethod(GuiFlash, playMovie, void, 2, 2, "()")
{
   object->playMovie();
}

ConsoleMethod(GuiFlash, stopMovie, void, 2, 2, "()")
{
   object->stopMovie();
}

ConsoleMethod(GuiFlash, restartMovie, void, 2, 2, "()")
{
   object->restartMovie();
}

ConsoleMethod(GuiFlash, gotoFrame, void, 3, 3, "(frame)")
{
   object->gotoFrame(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiFlash, gotoLabeledFrame, void, 3, 3, "(label)")
{
   object->gotoLabeledFrame(argv[2]);
}

ConsoleMethod(GuiFlash, setBackgroundAlpha, void, 3, 3, "(alpha)")
{
   F32 alpha = 0;
   std::sscanf(argv[2], "%f", &alpha);
   object->setBackgroundAlpha(alpha);
}

ConsoleMethod(GuiFlash, setLooping, void, 3, 3, "(flag)")
{
   object->setLooping(Platform::atob(argv[2]));
}

ConsoleMethod(GuiFlash, setFlashVariable, void, 4, 4, "(path, value)")
{
   object->setFlashVariable(argv[2], argv[3]);
}

ConsoleMethod(GuiFlash, getFlashVariable, const char*, 3, 3, "(path)")
{
   return Con::copyToReturnBuffer(object->getFlashVariable(argv[2]));
}

ConsoleMethod(GuiFlash, callMethod, const char*, 4, 14, "(method, format, ...)")
{
   // The first four entries of argv are taken, so argc - 4 values are left: none for a bare method
   // and format, ten at the limit of 14. The string is a temporary that dies at the end of this
   // statement, so it must be copied within it.
   return Con::copyToReturnBuffer(object->callMethod(argv[2], argv[3], argc - 4, argv + 4).c_str());
}

ConsoleMethod(GuiFlash, setAntialiased, void, 3, 3, "(flag)")
{
   object->setAntialiased(Platform::atob(argv[2]));
}

ConsoleMethod(GuiFlash, isLoaded, bool, 2, 2, "()")
{
   return object->isLoaded();
}

ConsoleMethod(GuiFlash, donePlaying, bool, 2, 2, "()")
{
   return object->isDone();
}

ConsoleMethod(GuiFlash, onRender, void, 2, 2, "()")
{
   object->onRender(Point2I(20, 20), RectI(20, 20, 100, 200));
}
