// screenShot_script.cpp -- the script function screenShot: the GL back buffer saved as a PNG or JPEG file.
#include "dgl/screenShot.h"

#include "dgl/dgl.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "core/frameAllocator.h"
#include "dgl/gl/glEntryPoints.h"
#include "platform/platformWindow.h"

ConsoleFunction(screenShot, void, 3, 3, "(fileName, format) Saves the picture in the back buffer; format \"JPEG\" "
                                        "writes a JPEG, anything else a PNG.")
{
   // The canvas always covers the whole window: its size is the window's.
   S32 width = 0, height = 0;
   Platform::windowExtent(width, height);
   if (!Platform::hasGameWindow() || width <= 0 || height <= 0)
   {
      Con::errorf("screenShot - there is no window to read.");
      return;
   }
   // Rows of width x 3 bytes, bottom row first, in a block of width x height x 4.
   FrameScratch<U8> pixels(U32(width) * U32(height) * 4);
   if (!pixels.get())
      return;
   dglFlush();
   glReadBuffer(GL_BACK);
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.get());
   writeScreenShot(argv[1], argv[2], U32(width), U32(height), pixels.get());
}
