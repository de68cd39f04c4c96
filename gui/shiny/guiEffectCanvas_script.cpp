// guiEffectCanvas_script.cpp -- createEffectCanvas and the effect canvas's script methods.
#include "gui/shiny/guiEffectCanvas.h"

#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "dgl/gl/displayStartup.h"
#include "platform/platformProcess.h"
#include "platform/platformString.h"
#include "platform/platformVideo.h"

// Lets scripts create the effect canvas and control it. Creation checks for an existing canvas,
// claims the single instance, opens the display, and sets Canvas only once the new object is
// registered; a failure at any step returns false. The two methods only forward to the object.
ConsoleFunction(createEffectCanvas, bool, 2, 2, "(title) the canvas with the screen effect; false in a second instance")
{
   if (Canvas)
   {
      // There is never a second canvas: the request is refused.
      Con::errorf("createEffectCanvas: canvas has already been instantiated");
      return false;
   }
   if (!Platform::claimSingleInstance("CorvexTest"))
   {
      Con::warnf("createEffectCanvas: another instance of the program is running.");
      return false;
   }
   if (!DisplayStartup::startVideo(800, 600, argv[1]) || !Video::getDevice())
   {
      Con::warnf("createEffectCanvas: no display could be opened; the game goes on without a window.");
      return false;
   }
   GuiEffectCanvas* canvas = new GuiEffectCanvas;
   if (!canvas->registerObjectWithName("Canvas"))
   {
      delete canvas;
      return false;
   }
   Canvas = canvas;
   return true;
}

ConsoleMethod(GuiEffectCanvas, startEffect, void, 2, 2, "() captures the next frame and runs the effect")
{
   // Called during a running effect, this takes a new first copy and restarts the tick count.
   object->requestCapture();
}

ConsoleMethod(GuiEffectCanvas, setVisualize, void, 2, 3, "([on]) draws the vector field's lines over the frame")
{
   // An omitted argument means on; testing argc first keeps argv[2] from being read then.
   object->setVisualize(argc < 3 || Platform::atob(argv[2]));
}
