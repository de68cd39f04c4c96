// displayStartup.cpp -- display start-up when the canvas is made: device probes and the preferred device and mode.
#include "dgl/gl/displayStartup.h"
#include "platform/log.h"

#include "dgl/gl/d3dDevice.h"
#include "dgl/gl/openGLDevice.h"
#include "platform/glWindowSystem.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"
#include "platform/videoPrefs.h"

namespace DisplayStartup
{
   // The result is that of openDisplayFromPrefs, so false covers both a window system that would
   // not start and devices that were missing or refused the mode. Width and height are only stored
   // here; the mode that opens comes from the preferences.
   bool startVideo(S32 width, S32 height, const char* title)
   {
      Log::printf("Video Init:");
      Video::shutdown();

      // Leaving here means no device is created or installed. The not-detected lines are printed
      // by hand so the log reads like a probe that found nothing.
      if (!Platform::initWindowSystemVideo())
      {
         Log::printf("   Accelerated OpenGL display device not detected.");
         Log::printf("   Accelerated D3D device not detected.");
         Log::printf("   Voodoo 2 display device not detected.");
         Log::printf("%s", "");
         return false;
      }

      if (Video::installDevice(OpenGLDevice::create()))
         Log::printf("   Accelerated OpenGL display device detected.");
      else
         Log::printf("   Accelerated OpenGL display device not detected.");
      // Only where a Direct3D wrapper library is installed (none is on this platform).
      if (Video::installDevice(D3DDevice::create()))
         Log::printf("   Accelerated D3D device detected.");
      else
         Log::printf("   Accelerated D3D device not detected.");
      if (Video::installDevice(Voodoo2Device::create()))
         Log::printf("   Voodoo 2 display device detected.");
      else
         Log::printf("   Voodoo 2 display device not detected.");
      Log::printf("%s", "");

      // These steps run even when no device was installed, and before the attempt to open one.
      Platform::markVideoStarted();
      Platform::retitleWindow(title);
      Platform::storeWindowExtent(width, height);
      return openDisplayFromPrefs();
   }

   bool openDisplayFromPrefs()
   {
      Video::resetMode();
      bool fullScreen = Video::prefFlag(Video::prefs().fullScreen);
      Resolution mode =
         Platform::parseModeText((fullScreen ? Video::prefs().resolution : Video::prefs().windowedRes));

      // Must not be null, because its first character is read in the loop; an empty name is
      // skipped.
      const char* preferred = Video::prefs().displayDevice;
      // The preferred name may repeat a later entry: with "D3D" preferred the order is D3D,
      // OpenGL, D3D, Voodoo2, so a refused D3D gets a second try.
      const char* devices[4] = {preferred, "OpenGL", "D3D", "Voodoo2"};
      for (const char* name : devices)
      {
         // Only installed devices are tried: the others would only warn.
         if (!name[0] || !Video::findDevice(name))
            continue;
         if (Video::setDevice(name, U32(mode.w), U32(mode.h), U32(mode.bpp), fullScreen))
         {
            Platform::centreWindowOnDesktop(Platform::hasMenuBar());
            return true;
         }
      }
      return false;
   }
}
