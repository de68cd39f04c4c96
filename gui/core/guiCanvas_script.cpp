// guiCanvas_script.cpp -- createCanvas, setCanvasTitle and the script methods of GuiCanvas.
#include "gui/core/guiCanvas.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "dgl/gl/displayStartup.h"
#include "platform/platformString.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"

#include <cstdio>

namespace
{
   /// The control a script argument names; prints the method's message when none.
   GuiControl* findControlArg(const char* method, const char* text)
   {
      GuiControl* control = nullptr;
      // The lookup is typed by its second argument, so an object of another kind under this name
      // is reported like a missing one.
      if (!Sim::findObject(text, control))
         Con::printf("%s(): Invalid control: %s", method, text);
      return control;
   }
}

// Opens the display, then creates and registers the one canvas. Returns false if a canvas exists,
// if no display could be opened or if registration failed.
ConsoleFunction(createCanvas, bool, 2, 2, "(title)")
{
   if (Canvas)
   {
      // There is never a second canvas.
      Con::errorf("CreateCanvas: canvas has already been instantiated");
      return false;
   }
   // Both tests are needed: startup may report success while no video device is present, and a
   // canvas has nothing to draw on without one.
   if (!DisplayStartup::startVideo(800, 600, argv[1]) || !Video::getDevice())
   {
      Con::warnf("createCanvas: no display could be opened; the game goes on without a window.");
      return false;
   }
   GuiCanvas* canvas = new GuiCanvas;
   // An object that failed to register is not owned by the object system, so it has to be deleted
   // by hand.
   if (!canvas->registerObjectWithName("Canvas"))
   {
      delete canvas;
      return false;
   }
   // The global is set after registration has succeeded, so a failed attempt does not leave it
   // pointing at the deleted canvas and the script may try again.
   Canvas = canvas;
   // The window is open: the canvas takes its size now, so that a script
   // laying out its first screen reads the real extent before any frame.
   canvas->maintainSizing();
   return true;
}

ConsoleFunction(setCanvasTitle, void, 2, 2, "(title)")
{
   Platform::retitleWindow(argv[1]);
}

ConsoleMethod(GuiCanvas, getContent, S32, 2, 2, "()")
{
   GuiControl* content = object->getContent();
   // No content is reported as -1, whereas getMouseControl reports nothing as 0. Scripts must test
   // for the right one.
   return content ? S32(content->getId()) : -1;
}

ConsoleMethod(GuiCanvas, setContent, void, 3, 3, "(control)")
{
   // An empty name is ignored without a message and leaves the present content alone; it does not
   // clear it.
   if (!argv[2][0])
      return;
   if (GuiControl* control = findControlArg(argv[0], argv[2]))
      object->setContent(control);
}

ConsoleMethod(GuiCanvas, pushDialog, void, 3, 4, "(control, [layer])")
{
   GuiControl* control = findControlArg(argv[0], argv[2]);
   if (!control)
      return;
   // argc includes two entries ahead of the first script argument, so a count of 4 means that the
   // layer was given. Without it the dialog goes to layer 0.
   object->pushDialog(control, argc == 4 ? Platform::atoi(argv[3]) : 0);
}

ConsoleMethod(GuiCanvas, popDialog, void, 2, 3, "([control])")
{
   // Naming a control that cannot be found prints the message and pops nothing; it does not fall
   // back to popping layer 0 as the form without an argument does.
   if (argc == 3)
   {
      if (GuiControl* control = findControlArg(argv[0], argv[2]))
         object->popDialog(control);
      return;
   }
   object->popLayer(0);
}

ConsoleMethod(GuiCanvas, popLayer, void, 2, 3, "([layer])")
{
   object->popLayer(argc == 3 ? Platform::atoi(argv[2]) : 0);
}

ConsoleMethod(GuiCanvas, cursorOn, void, 2, 2, "()")
{
   object->setCursorOn(true);
}

ConsoleMethod(GuiCanvas, cursorOff, void, 2, 2, "()")
{
   object->setCursorOn(false);
}

ConsoleMethod(GuiCanvas, setCursor, void, 3, 3, "(cursor)")
{
   // An empty name removes the cursor, while an unknown name prints a message and keeps the one in
   // use.
   if (!argv[2][0])
   {
      object->setCursor(nullptr);
      return;
   }
   GuiCursor* cursor = nullptr;
   if (!Sim::findGuiCursor(argv[2], cursor))
   {
      Con::printf("%s is not a valid cursor.", argv[2]);
      return;
   }
   object->setCursor(cursor);
}

ConsoleMethod(GuiCanvas, renderFront, void, 3, 3, "(bool)")
{
   object->setRenderFront(Platform::atob(argv[2]));
}

ConsoleMethod(GuiCanvas, showCursor, void, 2, 2, "()")
{
   object->showCursor(true);
}

ConsoleMethod(GuiCanvas, hideCursor, void, 2, 2, "()")
{
   object->showCursor(false);
}

ConsoleMethod(GuiCanvas, isCursorOn, bool, 2, 2, "()")
{
   return object->isCursorOn();
}

ConsoleMethod(GuiCanvas, setDoubleClickDelay, void, 3, 3, "(ms)")
{
   // countClick continues a run while the gap is not greater than this value, so 0 leaves just
   // presses that read the same clock value as a double click.
   object->mDoubleClickTime = U32(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiCanvas, setDoubleClickMoveBuffer, void, 4, 4, "(width, height)")
{
   // These are the distances processMouseMove compares with on each axis. Travel beyond either of
   // them ends the run of clicks, while travel equal to them does not.
   object->mDoubleClickWidth = Platform::atofToS32(argv[2]);
   object->mDoubleClickHeight = Platform::atofToS32(argv[3]);
}

ConsoleMethod(GuiCanvas, repaint, void, 2, 2, "()")
{
   object->paint();
}

ConsoleMethod(GuiCanvas, reset, void, 2, 2, "()")
{
   object->resetUpdateRegions();
}

ConsoleMethod(GuiCanvas, getCursorPos, const char*, 2, 2, "()")
{
   Point2I pos = object->getCursorPos();
   // Two 32-bit numbers take at most 11 characters each; with the space and the terminator that is
   // 24, so 32 is enough. The result has the form that setCursorPos accepts as its single
   // argument.
   char* buffer = Con::allocReturnBuffer(32);
   std::snprintf(buffer, 32, "%d %d", pos.x, pos.y);
   return buffer;
}

ConsoleMethod(GuiCanvas, setCursorPos, void, 3, 4, "(x, y) or (\"x y\")")
{
   Point2I pos(0, 0);
   if (argc == 4)
      pos.set(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
   else
   {
      // Both values start at zero, so an axis that scanInts does not fill in becomes 0 rather than
      // an undefined number.
      S32 values[2] = {0, 0};
      Platform::scanInts(argv[2], values, 2);
      pos.set(values[0], values[1]);
   }
   object->setCursorPos(pos);
}

ConsoleMethod(GuiCanvas, getMouseControl, S32, 2, 2, "()")
{
   GuiControl* control = object->getMouseControl();
   return control ? S32(control->getId()) : 0;
}
