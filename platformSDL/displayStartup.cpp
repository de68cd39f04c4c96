// displayStartup.cpp -- display start-up when the canvas is made: device probes, preferred mode, pixel-format choice.
#include "platformSDL/sdlPlatformState.h"
#include "platform/log.h"

#include "platform/glEntryPoints.h"
#include "platform/platformString.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"
#include "platform/videoPrefs.h"
#include "platformSDL/d3dDevice.h"
#include "platformSDL/openGLDevice.h"

#include <cstdlib>
#include <cstring>

namespace Platform
{
   Resolution desktopResolution()
   {
      return Resolution(winState.desktopWidth, winState.desktopHeight, winState.desktopBpp);
   }

   // Reads up to three numbers as width, height and bits per pixel. Fields the text does not reach
   // keep the 800x600x16 defaults, so "1024x768" gives 1024, 768 and 16, and null or empty text
   // gives all three defaults. A token that does not start with a number becomes 0, because atoi
   // answers 0 for it.
   Resolution parseModeText(const char* text)
   {
      Resolution mode(800, 600, 16);
      char copy[256];
      strcpyCut(copy, sizeof(copy), text ? text : "");
      S32* fields[3] = {&mode.w, &mode.h, &mode.bpp};
      U32 field = 0;
      char* cursor = copy;
      while (field < 3)
      {
         // Skips a whole run of separators, so "1024 x 768" reads the same as "1024x768".
         while (*cursor == ' ' || *cursor == 'x' || *cursor == 'X' || *cursor == '\t')
            cursor++;
         if (!*cursor)
            break;
         char* end = cursor;
         while (*end && *end != ' ' && *end != 'x' && *end != 'X' && *end != '\t')
            end++;
         // The token is ended in place for atoi and the separator is then put back. Without that,
         // the cursor would stand on the 0 and the loop would stop after the first field.
         char saved = *end;
         *end = 0;
         *fields[field++] = std::atoi(cursor);
         *end = saved;
         cursor = end;
      }
      return mode;
   }

   bool startVideo(S32 width, S32 height, const char* title)
   {
      Log::printf("Video Init:");
      Video::shutdown();

      // Without SDL video no probe can run, so each device is logged as missing and the caller
      // gets false before any window state is touched.
      if (!initSDLVideo())
      {
         Log::printf("   Accelerated OpenGL display device not detected.");
         Log::printf("   Accelerated D3D device not detected.");
         Log::printf("   Voodoo 2 display device not detected.");
         Log::printf("%s", "");
         return false;
      }

      // The probes are independent: one that fails is only logged and the next still runs. Which
      // installed device gets used is decided later, in openDisplayFromPrefs.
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

      markVideoStarted();
      retitleWindow(title);
      storeWindowExtent(width, height);
      return openDisplayFromPrefs();
   }

   // Tries the devices in order until one accepts the mode from the preferences; false when none
   // does. Full-screen and windowed modes are read from separate preference texts.
   bool openDisplayFromPrefs()
   {
      Video::resetMode();
      bool fullScreen = Video::prefFlag(Video::prefs().fullScreen);
      Resolution mode =
         parseModeText((fullScreen ? Video::prefs().resolution : Video::prefs().windowedRes));

      const char* preferred = Video::prefs().displayDevice;
      // The preferred device goes first and the fixed order follows. A preference of "D3D" gives
      // D3D, OpenGL, D3D, Voodoo2, so a preferred device that fails is tried a second time in its
      // usual place.
      const char* devices[4] = {preferred, "OpenGL", "D3D", "Voodoo2"};
      for (const char* name : devices)
      {
         // Only installed devices are tried: the others would only warn.
         if (!name[0] || !Video::findDevice(name))
            continue;
         if (Video::setDevice(name, U32(mode.w), U32(mode.h), U32(mode.bpp), fullScreen))
         {
            centreWindowOnDesktop(hasMenuBar());
            return true;
         }
      }
      return false;
   }

   // Fields not set below stay zero from the memset. The flags are more than a wish:
   // chooseBestPixelFormat rejects a format lacking any of them, so asking for stereo rules out
   // every format without it.
   void initPixelFormat(PixelFormatDescriptor& request, U8 colorBits, U8 depthBits, U8 stencilBits, bool stereo)
   {
      std::memset(&request, 0, sizeof(request));
      request.size = sizeof(PixelFormatDescriptor);
      request.version = 1;
      request.flags = PixelFormatDescriptor::DrawToWindow | PixelFormatDescriptor::SupportOpenGL |
                      PixelFormatDescriptor::DoubleBuffer;
      if (stereo)
         request.flags |= PixelFormatDescriptor::Stereo;
      request.pixelType = PixelFormatDescriptor::TypeRGBA;
      request.colorBits = colorBits;
      request.depthBits = depthBits;
      request.stencilBits = stencilBits;
   }

   // Returns the 1-based index of the chosen format and overwrites request with that format's
   // description. When nothing qualifies it returns 0 and leaves request as it was.
   S32 chooseBestPixelFormat(GLDeviceContext dc, PixelFormatDescriptor& request)
   {
      S32 count = wglDescribePixelFormat(dc, 1, sizeof(PixelFormatDescriptor), nullptr);
      // At most the first 256 formats are examined.
      if (count > 256)
         count = 256;
      S32 best = 0;
      PixelFormatDescriptor bestFormat = {};
      for (S32 i = 1; i <= count; i++)
      {
         PixelFormatDescriptor candidate;
         if (!wglDescribePixelFormat(dc, i, sizeof(candidate), &candidate))
            continue;
         // Software formats are accepted here (the platform's renderer may be one).
         if (candidate.pixelType != PixelFormatDescriptor::TypeRGBA ||
             (candidate.flags & request.flags) != request.flags)
            continue;
         // The first acceptable format becomes the best whatever its depths; later ones have to
         // beat it.
         if (best == 0)
         {
            best = i;
            bestFormat = candidate;
            continue;
         }
         bool wins = false;
         // Colour, depth and stencil are ranked in that order, and only the first one where the
         // current best misses the request is judged. For a request of 32 colour and 24 depth
         // bits, formats 16/24, 32/16 and 32/24 win in turn: the second on colour, the third on
         // depth. Once the best matches on all three, no branch is entered and it stays.
         if (bestFormat.colorBits != request.colorBits)
         {
            if (candidate.colorBits == request.colorBits || candidate.colorBits > bestFormat.colorBits)
               wins = true;
         }
         else if (bestFormat.depthBits != request.depthBits)
         {
            if (candidate.depthBits == request.depthBits || candidate.depthBits > bestFormat.depthBits)
               wins = true;
         }
         else if (bestFormat.stencilBits != request.stencilBits)
         {
            // More stencil bits count as better only if some were asked for; with a request of 0,
            // only a candidate with exactly 0 wins here.
            if (candidate.stencilBits == request.stencilBits ||
                (candidate.stencilBits > bestFormat.stencilBits && request.stencilBits > 0))
               wins = true;
         }
         if (wins)
         {
            best = i;
            bestFormat = candidate;
         }
      }
      if (best)
         request = bestFormat;
      return best;
   }
}
