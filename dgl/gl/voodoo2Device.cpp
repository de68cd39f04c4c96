// voodoo2Device.cpp -- the 3dfx Voodoo2 display device: its Glide probe, full-screen 16-bit modes and gamma.
#include "dgl/gl/openGLDevice.h"
#include "platform/log.h"

#include "dgl/gl/glEntryPoints.h"
#include "platform/sharedLibrary.h"
#include "platform/videoPrefs.h"

#include <cstring>

// The board answers through its Glide libraries; where they are missing (as
// on every current system) the probe fails and the device is "not detected".
// The device itself draws like the OpenGL device, through the GL table bound
// to the 3dfx GL library, always full screen at 16 bits.

namespace
{
   const char* const kGlide2 = "libglide2x.so";
   const char* const kGlide3 = "libglide3x.so";
   const char* const kGL = "lib3dfxgl.so";

   struct HardwareInfo
   {
      S32 boardCount;
      struct
      {
         S32 type;
         S32 frameBufferMB;
         S32 sliDetected;
      } boards[4];
   };
}

// mModeFlags must be set before initDevice runs, because the resolution list is built from its
// bits.
Voodoo2Device::Voodoo2Device(U32 modeFlags) : mModeFlags(modeFlags) { initDevice(); }

// Probes in two stages: the Glide 2 library gives the board count and the mode flags, then the
// Glide 3 library gives the hardware name. A missing library, no board or another name yields
// null. Each library is closed again on the way out, so the device keeps no pointer into either.
DisplayDevice* Voodoo2Device::create()
{
   U32 flags = 0;
   void* glide2 = Platform::openSharedLibrary(kGlide2);
   if (!glide2)
      return nullptr;
   typedef S32 (*QueryBoards)(void*);
   typedef void (*Call)();
   typedef S32 (*QueryHardware)(HardwareInfo*);
   auto queryBoards = reinterpret_cast<QueryBoards>(Platform::sharedLibrarySymbol(glide2, "grSstQueryBoards"));
   S32 boards[4] = {};
   if (!queryBoards || !queryBoards(boards) || boards[0] == 0)
   {
      Platform::closeSharedLibrary(glide2);
      return nullptr;
   }
   auto init = reinterpret_cast<Call>(Platform::sharedLibrarySymbol(glide2, "grGlideInit"));
   auto query = reinterpret_cast<QueryHardware>(Platform::sharedLibrarySymbol(glide2, "grSstQueryHardware"));
   auto done = reinterpret_cast<Call>(Platform::sharedLibrarySymbol(glide2, "grGlideShutdown"));
   // If one of the three functions is missing, flags stays 0 and the probe goes on; the device
   // then offers 640x480 only.
   if (init && query && done)
   {
      HardwareInfo info = {};
      init();
      query(&info);
      // Only the first board is looked at. With SLI, 4 MB gives 3 (both mode bits) and 2 MB gives
      // 1; without SLI, 4 MB gives 1 and 2 MB leaves 0.
      if (info.boards[0].sliDetected)
         flags = info.boards[0].frameBufferMB > 3 ? 3 : 1;
      else if (info.boards[0].frameBufferMB > 3)
         flags = 1;
      done();
   }
   Platform::closeSharedLibrary(glide2);

   void* glide3 = Platform::openSharedLibrary(kGlide3);
   if (!glide3)
      return nullptr;
   typedef const char* (*GetString)(U32);
   // init and done still point into the closed Glide 2 library, so both are looked up again here
   // before they are called.
   init = reinterpret_cast<Call>(Platform::sharedLibrarySymbol(glide3, "grGlideInit"));
   auto getString = reinterpret_cast<GetString>(Platform::sharedLibrarySymbol(glide3, "grGetString"));
   done = reinterpret_cast<Call>(Platform::sharedLibrarySymbol(glide3, "grGlideShutdown"));
   bool isVoodoo2 = false;
   if (init && getString && done)
   {
      init();
      const char* hardware = getString(161);
      // The text belongs to the library, so it is compared before the shutdown and close below.
      // The match is exact, including case.
      isVoodoo2 = hardware && std::strcmp(hardware, "Voodoo2") == 0;
      done();
   }
   Platform::closeSharedLibrary(glide3);
   return isVoodoo2 ? new Voodoo2Device(flags) : nullptr;
}

void Voodoo2Device::initDevice()
{
   mDeviceName = "Voodoo2";
   mFullScreenOnly = true;
   mResolutionList.clear();
   // This mode is added whatever the flags say, so the list is never empty; the clear above keeps
   // a repeated call from adding duplicates.
   mResolutionList.push_back(Resolution(640, 480, 16));
   // The bits are tested separately: flags 0 gives one mode, 1 gives two, and 3 gives all four up
   // to 1024x768.
   if (mModeFlags & 1)
      mResolutionList.push_back(Resolution(800, 600, 16));
   if (mModeFlags & 2)
   {
      Log::printf("SLI detected.");
      mResolutionList.push_back(Resolution(960, 720, 16));
      mResolutionList.push_back(Resolution(1024, 768, 16));
   }
}

// The depth and full-screen arguments are ignored, since the mode is fixed at 16 bits and full
// screen.
bool Voodoo2Device::activate(U32 width, U32 height, U32, bool)
{
   // Order matters: the bound libraries are released first, then the GL name is switched while the
   // current GLU name is kept, and only then is a mode set.
   OpenGLBinding::unloadLibraries();
   OpenGLDevice::setLibraryNames(kGL, OpenGLDevice::gluLibraryName());
   // Draws exactly like the OpenGL device once the 3dfx library is bound.
   OpenGLDevice device;
   bool result = device.setScreenMode(width, height, 16, true, true, false);
   if (result)
   {
      // Extensions can be queried only with a current GL context, so this waits for the mode to be
      // set. After a failure the preferences below stay untouched.
      OpenGLBinding::initExtensions();
      Video::setPrefFlag(Video::renderPrefs().swapIntervalSupported, false);
      Video::setPrefText(Video::prefs().displayDevice, "Voodoo2");
      Video::setPrefFlag(Video::renderPrefs().allowTexGen, true);
   }
   return result;
}

void Voodoo2Device::shutdown()
{
   OpenGLDevice device;
   device.shutdown();
}

bool Voodoo2Device::setScreenMode(U32 width, U32 height, U32, bool fullScreen, bool forceIt, bool repaint)
{
   // A windowed request is only warned about; the call goes on and sets a full-screen mode.
   if (!fullScreen)
      Log::warnf("Sorry, the Voodoo 2 display device only supports full-screen!");
   // The request is first mapped to a listed mode, and the test below compares that result, so a
   // size not in the list can still count as already set.
   Resolution mode = nearestMode(Resolution(S32(width), S32(height), 16), false);
   if (!forceIt && mode == Video::getResolution())
      return true;
   Log::printf("Setting screen mode to %dx%dx16 (fs)...", mode.w, mode.h);
   OpenGLDevice device;
   // The force argument is true because the test for an unchanged mode has already been made
   // above.
   return device.setScreenMode(U32(mode.w), U32(mode.h), 16, true, true, repaint);
}

void Voodoo2Device::swapBuffers() { OpenGLDevice().swapBuffers(); }
const char* Voodoo2Device::getDriverInfo() { return OpenGLDevice().getDriverInfo(); }
S32 Voodoo2Device::maxTextureSize() { return queryMaxTextureSize(); }

bool Voodoo2Device::getGammaCorrection(F32& gamma)
{
   // Hands out a constant with success; nothing is read from the driver or remembered from
   // setGammaCorrection.
   gamma = 0.8f;
   return true;
}

bool Voodoo2Device::setGammaCorrection(F32 gamma)
{
   // Holds 256 entries of 16 bits for each of the three colour channels, passed to the driver as
   // one block.
   U16 ramp[256 * 3];
   buildGammaRamp(gamma, ramp);
   return wglSetDeviceGammaRamp3DFX(nullptr, ramp) != 0;
}

// Refuses every request, in line with activate, which sets the swapIntervalSupported preference to
// false.
bool Voodoo2Device::setVerticalSync(bool) { return false; }
