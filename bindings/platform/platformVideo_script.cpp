// platformVideo_script.cpp -- script functions of the video layer and the window.
#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/consoleVariables.h"
#include "platform/platformString.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
   // Gives scripts control of the display, the window, the cursor and the clipboard. The functions
   // convert their text arguments and pass them to Video or Platform; no state is kept here
   // between calls. Texts built here are returned in console return buffers, since a local string
   // would be gone by the time the script reads it. The previous and next resolution functions
   // share one search over the current device's mode list, which differs by direction in scan
   // order and fallback.
   const char* formatMode(const Resolution& mode)
   {
      char* text = Con::allocReturnBuffer(48);
      std::snprintf(text, 48, "%d %d %d", mode.w, mode.h, mode.bpp);
      return text;
   }

   /// Steps through the current device's list (prevResolution / nextResolution).
   bool stepResolution(bool next)
   {
      DisplayDevice* device = Video::getDevice();
      if (!device)
         return false;
      const std::vector<Resolution>& modes = device->getResolutions();
      // Needed before back() and front(), and before size() - 1, which would wrap round on an
      // empty list.
      if (modes.empty())
         return false;
      Resolution current = Video::getResolution();
      const Resolution* chosen = nullptr;
      if (next)
      {
         // The last mode is left out because it is the fallback. With 640x480, 800x600 and
         // 1024x768 at one depth and 800x600 current, the first is too narrow and the second has
         // the same height, so the fallback gives 1024x768.
         for (U32 i = 0; i + 1 < modes.size() && !chosen; i++)
            if (modes[i].bpp == current.bpp && modes[i].w >= current.w && modes[i].h != current.h)
               chosen = &modes[i];
         if (!chosen)
            chosen = &modes.back();
      }
      else
      {
         // Mirror of the scan above: runs from the end down to index 1, with index 0 as the
         // fallback. A single-entry list skips the loop.
         for (U32 i = U32(modes.size()) - 1; i >= 1 && !chosen; i--)
            if (modes[i].bpp == current.bpp && modes[i].w <= current.w && modes[i].h != current.h)
               chosen = &modes[i];
         if (!chosen)
            chosen = &modes.front();
      }
      // The scans compare depths but the fallbacks do not, so a 16-bit end entry can be chosen
      // while 32 bits are current; that step is refused.
      if (chosen->bpp != current.bpp)
         return false;
      return Video::setResolution(U32(chosen->w), U32(chosen->h), U32(chosen->bpp));
   }
}

ConsoleFunction(setDisplayDevice, bool, 2, 6, "(deviceName, [width], [height], [bpp], [fullScreen])")
{
   Resolution mode = Video::getResolution();
   // Omitted arguments keep the current setting: with a name and a width argc is 3, so height,
   // depth and full-screen state come from Video.
   U32 width = argc > 2 ? U32(Platform::atoi(argv[2])) : U32(mode.w);
   U32 height = argc > 3 ? U32(Platform::atoi(argv[3])) : U32(mode.h);
   U32 bpp = argc > 4 ? U32(Platform::atoi(argv[4])) : U32(mode.bpp);
   bool fullScreen = argc > 5 ? Platform::atob(argv[5]) : Video::isFullScreen();
   return Video::setDevice(argv[1], width, height, bpp, fullScreen);
}

ConsoleFunction(setScreenMode, bool, 5, 5, "(width, height, bpp, fullScreen)")
{
   return Video::setScreenMode(U32(Platform::atoi(argv[1])), U32(Platform::atoi(argv[2])), U32(Platform::atoi(argv[3])),
                               Platform::atob(argv[4]));
}

ConsoleFunction(toggleFullScreen, bool, 1, 1, "()")
{
   return Video::toggleFullScreen();
}

ConsoleFunction(isFullScreen, bool, 1, 1, "()")
{
   return Video::isFullScreen();
}

ConsoleFunction(switchBitDepth, bool, 1, 1, "()")
{
   if (!Video::isFullScreen())
   {
      Con::warnf("Can only switch bit depth in full-screen mode!");
      return false;
   }
   Resolution mode = Video::getResolution();
   // A depth of 16 becomes 32, and every other depth becomes 16.
   return Video::setResolution(U32(mode.w), U32(mode.h), mode.bpp == 16 ? 32 : 16);
}

ConsoleFunction(prevResolution, bool, 1, 1, "()")
{
   return stepResolution(false);
}

ConsoleFunction(nextResolution, bool, 1, 1, "()")
{
   return stepResolution(true);
}

ConsoleFunction(getRes, const char*, 1, 1, "()")
{
   return formatMode(Video::getResolution());
}

ConsoleFunction(setRes, bool, 3, 4, "(width, height, [bpp])")
{
   // Stays 0 when the depth is omitted or is neither 16 nor 32, so a request for 24 also passes 0.
   U32 bpp = 0;
   if (argc == 4)
   {
      S32 requested = Platform::atoi(argv[3]);
      if (requested == 16 || requested == 32)
         bpp = U32(requested);
   }
   return Video::setResolution(U32(Platform::atoi(argv[1])), U32(Platform::atoi(argv[2])), bpp);
}

ConsoleFunction(getDesktopResolution, const char*, 1, 1, "()")
{
   return formatMode(Platform::desktopResolution());
}

ConsoleFunction(getDisplayDeviceList, const char*, 1, 1, "()")
{
   // One byte for the terminator, then each name plus a tab. "A" and "BC" give 1 + 2 + 3 = 6, one
   // more than needed, as the first name has no tab before it.
   U32 size = 1;
   for (U32 i = 0; i < Video::getDeviceCount(); i++)
      size += U32(std::strlen(Video::getDeviceAt(i)->getName())) + 1;
   char* text = Con::allocReturnBuffer(size);
   // strcat needs a terminated text to append to, and with no devices this is the empty result.
   text[0] = 0;
   for (U32 i = 0; i < Video::getDeviceCount(); i++)
   {
      if (i)
         std::strcat(text, "\t");
      std::strcat(text, Video::getDeviceAt(i)->getName());
   }
   return text;
}

ConsoleFunction(getResolutionList, const char*, 2, 2, "(deviceName)")
{
   DisplayDevice* device = Video::findDevice(argv[1]);
   if (!device)
   {
      Con::warnf("\"%s\" display device not found!", argv[1]);
      return "";
   }
   std::string text = Video::resolutionListText(device);
   char* buffer = Con::allocReturnBuffer(U32(text.size()) + 1);
   std::memcpy(buffer, text.c_str(), text.size() + 1);
   return buffer;
}

ConsoleFunction(getVideoDriverInfo, const char*, 1, 1, "()")
{
   return Con::copyToReturnBuffer(Video::getDriverInfo());
}

ConsoleFunction(isDeviceFullScreenOnly, bool, 2, 2, "(deviceName)")
{
   DisplayDevice* device = Video::findDevice(argv[1]);
   if (!device)
   {
      Con::warnf("\"%s\" display device not found!", argv[1]);
      return false;
   }
   return device->isFullScreenOnly();
}

ConsoleFunction(videoSetGammaCorrection, void, 2, 2, "(gamma)")
{
   F32 value = Platform::atof(argv[1]);
   if (value < 0.0f)
      value = 0.0f;
   if (value > 1.0f)
      value = 1.0f;
   // Turns the clamped 0 to 1 into 0.5 to -0.5: 0.5 gives no adjustment, 0.8 gives -0.3.
   Video::setGammaAdjustment(0.5f - value);
}

ConsoleFunction(setVerticalSync, bool, 2, 2, "(on)")
{
   return Video::setVerticalSync(Platform::atob(argv[1]));
}

ConsoleFunction(minimizeWindow, void, 1, 1, "()")
{
   Platform::showWindowMinimized();
}

ConsoleFunction(restoreWindow, void, 1, 1, "()")
{
   Platform::showWindowRestored();
}

ConsoleFunction(initDisplayDeviceInfo, void, 1, 1, "()")
{
   // The adapter's PCI ids are not read on this platform: the vendor and
   // device read as unknown.
   Con::printf("Reading Display Device information...");
   Con::printf("   Primary Display Device Found:");
   Con::printf("      Vendor Id: %s", "VEN_0000");
   Con::printf("      Device Id: %s", "DEV_0000");
   Con::setVariable("$PCI_VEN", "VEN_0000");
   Con::setVariable("$PCI_DEV", "DEV_0000");
}

ConsoleFunction(inputPushCursor, void, 2, 2, "(cursorName)")
{
   Platform::pushCursorShape(Platform::cursorShapeId(argv[1]));
}

ConsoleFunction(inputPopCursor, void, 1, 1, "()")
{
   Platform::popCursorShape();
}

ConsoleFunction(getClipboard, const char*, 1, 1, "()")
{
   return Con::copyToReturnBuffer(Platform::readClipboardText());
}

ConsoleFunction(setClipboard, bool, 2, 2, "(text)")
{
   return Platform::writeClipboardText(argv[1]);
}
