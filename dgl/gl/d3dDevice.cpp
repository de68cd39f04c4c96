// d3dDevice.cpp -- the Direct3D wrapper display device: probe, activation, screen modes, lost-device handling at swaps.
#include "dgl/gl/d3dDevice.h"
#include "platform/log.h"

#include "dgl/gl/glEntryPoints.h"
#include "platform/gameInterface.h"
#include "platform/platformWindow.h"
#include "platform/sharedLibrary.h"
#include "platform/videoPrefs.h"
#include "platform/windowEvents.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
   // These names are read at each load, so a change through setLibraryNames takes effect at the
   // next create or activate and does not disturb libraries already bound.
   std::string gD3DGLLibrary = "libopengl2d3d.so";
   std::string gD3DGLULibrary = "libglu2d3d.so";
   bool gDeviceLost = false;

   /// The OpenGL probe of this platform never finds a desktop on which only
   /// 16-bit colour works (24-bit desktops count as 32).
   constexpr bool kOnly16Bit = false;

   /// True when the library opens: a missing wrapper is the normal case and
   /// needs no error message from the binding.
   bool libraryPresent(const char* name)
   {
      void* handle = Platform::openSharedLibrary(name);
      if (!handle)
         return false;
      Platform::closeSharedLibrary(handle);
      return true;
   }
}

D3DDevice::D3DDevice(bool fullScreenOnly)
{
   mFullScreenOnly = fullScreenOnly;
   initDevice();
}

void D3DDevice::setLibraryNames(const char* glLibrary, const char* gluLibrary)
{
   gD3DGLLibrary = glLibrary ? glLibrary : "";
   gD3DGLULibrary = gluLibrary ? gluLibrary : "";
}

const char* D3DDevice::glLibraryName() { return gD3DGLLibrary.c_str(); }
const char* D3DDevice::gluLibraryName() { return gD3DGLULibrary.c_str(); }
bool D3DDevice::isDeviceLost() { return gDeviceLost; }
void D3DDevice::setDeviceLost(bool lost) { gDeviceLost = lost; }

void D3DDevice::initDevice()
{
   mDeviceName = "D3D";
   WinDisplayDevice::initDevice();
}

bool D3DDevice::loadWrapper()
{
   OpenGLBinding::unloadLibraries();
   return OpenGLBinding::loadLibraries(gD3DGLLibrary.c_str(), gD3DGLULibrary.c_str());
}

DisplayDevice* D3DDevice::create()
{
   if (!Platform::isWindowSystemVideoUp())
      return nullptr;
   if (!libraryPresent(gD3DGLLibrary.c_str()) || !libraryPresent(gD3DGLULibrary.c_str()))
      return nullptr;

   // The probe replaces whatever libraries were bound, and every path from here on ends with them
   // unloaded. The caller is left without bound libraries, and activate loads the wrapper again.
   OpenGLBinding::unloadLibraries();
   if (!OpenGLBinding::loadLibraries(gD3DGLLibrary.c_str(), gD3DGLULibrary.c_str()))
   {
      OpenGLBinding::unloadLibraries();
      return nullptr;
   }

   bool usable = false;
   if (GLDeviceContext test = Platform::createProbeDrawable("D3DTest", true))
   {
      PixelFormatDescriptor format;
      usable = wglDescribePixelFormat(test, 1, sizeof(PixelFormatDescriptor), &format) > 0;
      Platform::destroyProbeDrawable(test);
   }
   OpenGLBinding::unloadLibraries();
   if (!usable)
      return nullptr;

   // The OpenGL device has to be installed before this probe for its full-screen-only setting to
   // be copied; when it is not found, the new device allows windows.
   DisplayDevice* openGL = Video::findDevice("OpenGL");
   return new D3DDevice(openGL ? openGL->isFullScreenOnly() : false);
}

bool D3DDevice::activate(U32 width, U32 height, U32 bpp, bool fullScreen)
{
   bool killed = false;
   if (Platform::gameContext())
   {
      // The textures belong to the old context, so they are released while it still exists. Only
      // then is the context detached and deleted, and its handle cleared.
      Log::printf("Killing the texture manager...");
      if (Game)
         Game->releaseTextures();
      killed = true;
      Log::printf("Making the rendering context not current...");
      if (!wglMakeCurrent(nullptr, nullptr))
         return false;
      Log::printf("Deleting the rendering context ...");
      if (!wglDeleteContext(Platform::gameContext()))
         return false;
      Platform::setGameContext(nullptr);
   }
   destroyWindow();

   if (!loadWrapper())
      return false;
   // The first true is forceIt: an unchanged size must not end the call early, because the old
   // context is gone and has to be rebuilt even for the same mode.
   if (!setScreenMode(width, height, bpp, fullScreen || mFullScreenOnly, true, false))
      return false;

   // Records whether the ramp was read, so that shutdown puts mOriginalRamp back only when it was
   // filled.
   mRestoreGamma = Platform::getGammaRamp(mOriginalRamp);
   const std::string vendor = glString(GL_VENDOR);
   const std::string renderer = glString(GL_RENDERER);
   const std::string version = glString(GL_VERSION);
   reportDriverInfo(vendor.c_str(), renderer.c_str(), version.c_str());
   // Set only when a context existed on entry, so a first activation does not restore textures
   // that were never released.
   if (killed)
   {
      Log::printf("Resurrecting the texture manager...");
      if (Game)
         Game->restoreTextures();
   }

   OpenGLBinding::initExtensions();
   Video::setPrefText(Video::prefs().displayDevice, mDeviceName);
   Video::setPrefFlag(Video::renderPrefs().swapIntervalSupported, false);
   Video::setPrefFlag(Video::renderPrefs().allowTexGen, false);
   Video::setPrefFlag(Video::renderPrefs().environmentMaps, false);
   applyProfileDefaults(vendor.c_str(), renderer.c_str());
   return true;
}

bool D3DDevice::applyProfileDefaults(const char* vendor, const char* renderer)
{
   if (Video::prefFlag(Video::renderPrefs().disableSystemProfiling))
      return false;
   // Both strings must match for the preferences to stay as they are. Changes made by the user
   // thus survive another activation with the same driver, while a new renderer string from the
   // same vendor brings the defaults back.
   if (std::strcmp(vendor, Video::prefs().profiledVendor) == 0 &&
       std::strcmp(renderer, Video::prefs().profiledRenderer) == 0)
      return false;
   Video::setPrefFlag(Video::prefs().safeModeOn, true);
   Video::setPrefFlag(Video::renderPrefs().disableEXTCompiledVertexArray, false);
   Video::renderPrefs().disableSubImage = false;
   Video::setPrefFlag(Video::renderPrefs().noEnvColor, true);
   Video::setPrefFlag(Video::renderPrefs().disableARBTextureCompression, false);
   Video::setPrefFlag(Video::renderPrefs().interiorLockArrays, true);
   Video::setPrefFlag(Video::renderPrefs().skipFirstFog, false);
   Video::setPrefFlag(Video::renderPrefs().disableEXTFogCoord, false);
   // The texts may be the variables' own buffers: copy before storing.
   const std::string vendorCopy = vendor, rendererCopy = renderer;
   Video::setPrefText(Video::prefs().profiledVendor, vendorCopy.c_str());
   Video::setPrefText(Video::prefs().profiledRenderer, rendererCopy.c_str());
   return true;
}

void D3DDevice::shutdown()
{
   if (Platform::gameContext())
   {
      if (mRestoreGamma)
         Platform::setGammaRamp(mOriginalRamp);
      // The context is detached before it is deleted, and the cleared handle keeps a second
      // shutdown from deleting it again.
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(Platform::gameContext());
      Platform::setGameContext(nullptr);
   }
   if (Platform::isDisplayModeChanged())
      Platform::restoreDesktopMode();
   // Last, because the wgl calls above go through the entry points these libraries provide.
   OpenGLBinding::unloadLibraries();
}

bool D3DDevice::chooseMode(bool sixteenBit, const Resolution& desktop, const Point2I& workArea, U32 width, U32 height,
                           U32 bpp, bool& fullScreen, Resolution& mode) const
{
   const std::vector<Resolution>& modes = mResolutionList;
   const bool fullScreenOnly = mFullScreenOnly;
   if (!fullScreen)
   {
      if (fullScreenOnly)
      {
         Log::warnf("D3DDevice::setScreenMode - device or desktop color depth does not allow windowed mode!");
         // fullScreen is a reference, so turning it on here also sends this call into the
         // full-screen branch further down and tells the caller.
         fullScreen = true;
      }
      else if (S32(width) >= desktop.w && S32(height) >= desktop.h)
      {
         Log::warnf("D3DDevice::setScreenMode -- can't switch to resolution larger than desktop in windowed mode!");
         if (!modes.empty())
         {
            const Resolution* pick = &modes[0];
            // With modes 640x480, 800x600 and 1024x768 on a 1024x768 desktop, a request for a
            // 1024x768 window skips the last mode and takes 800x600. Walking from the end finds
            // the largest fit only if the list ascends. Entry 0 is already the default pick, so
            // the loop stops at 1, which also keeps the unsigned index from going below zero.
            for (U32 i = modes.size() - 1; i >= 1; --i)
               if (modes[i].w < desktop.w && modes[i].h < desktop.h)
               {
                  pick = &modes[i];
                  break;
               }
            width = U32(pick->w);
            height = U32(pick->h);
         }
      }
   }

   // Checked after the fallback above, so a replacement mode that is too small is refused as well.
   if (width < 640 || height < 480)
   {
      Log::warnf("D3DDevice::setScreenMode -- can't go smaller than 640x480!");
      return false;
   }

   if (fullScreen)
   {
      // The depth is replaced before the request is built, so the list is searched for a 16-bit
      // mode.
      if (fullScreenOnly)
         bpp = 16;
      const Resolution request{S32(width), S32(height), S32(bpp)};
      bool listed = false;
      for (const Resolution& entry : modes)
         if (entry == request)
            listed = true;
      // An empty list goes to nearestMode, so modes[0] below is never read from an empty list.
      // With a work area of 1280x984, an unlisted 1200x900 request takes the nearest mode, while
      // an unlisted 1280x1024 takes the first one.
      if (listed || modes.empty() || (request.w <= workArea.x && request.h <= workArea.y))
         mode = nearestMode(request, true);
      else
         mode = modes[0];
   }
   else
      mode = Resolution(S32(width), S32(height), sixteenBit ? 16 : (desktop.bpp ? desktop.bpp : 32));
   return true;
}

bool D3DDevice::setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint)
{
   const Resolution desktop = Platform::desktopResolution();
   S32 workRight = 0, workBottom = 0;
   Platform::desktopWorkArea(workRight, workBottom);
   const Point2I workArea(workRight ? workRight : desktop.w, workBottom ? workBottom : desktop.h);
   Resolution mode;
   if (!chooseMode(kOnly16Bit, desktop, workArea, width, height, bpp, fullScreen, mode))
      return false;

   // The settled mode is compared, not the raw request, so a request that falls back to the
   // current mode rebuilds nothing.
   if (!forceIt && mode == Video::getResolution() && fullScreen == Video::isFullScreen())
      return true;

   Log::printf("Setting screen mode to %dx%dx%d (%s)...", mode.w, mode.h, mode.bpp, fullScreen ? "fs" : "w");
   const bool wasFullScreen = Platform::isDisplayModeChanged();
   bool killed = false;
   // killed is passed on to makeRenderingContext further down. The context goes before the window
   // whose drawable it uses.
   releaseRenderingContext(killed, true);
   destroyWindow();

   // The platform switches the display through a window, so the window comes first
   // (it stands in for the curtain window that covers the switch).
   bool newWindow = false;
   if (!Platform::hasGameWindow())
   {
      Log::printf("Creating a new %swindow...", fullScreen ? "full-screen " : "");
      // The window takes its pixel format when it is made: format 1 of the wrapper.
      PixelFormatDescriptor format;
      GLDeviceContext drawable = Platform::gameDrawable();
      Platform::clearDrawableFormat(drawable);
      if (wglDescribePixelFormat(drawable, 1, sizeof(PixelFormatDescriptor), &format) <= 0 ||
          !wglSetPixelFormat(drawable, 1, &format))
         return false;
      if (!Platform::createGameWindow(mode.w, mode.h, false))
         return false;
      newWindow = true;
   }

   if (fullScreen)
   {
      if (!switchToFullScreen("D3DDevice", mode))
         return false;
      Platform::moveGameWindow(0, 0);
   }
   else
   {
      // (The depth switch of a window on a desktop where only 16-bit colour
      // works does not arise: this platform's OpenGL probe never finds one.)
      if (wasFullScreen)
      {
         Log::printf("Changing to the desktop display settings (%dx%dx%d)...", desktop.w, desktop.h, desktop.bpp);
         Platform::restoreDesktopMode();
      }
      // Sized and centred after the desktop mode is back, so the position is worked out for the
      // desktop's size.
      Platform::resizeGameWindow(mode.w, mode.h);
      Platform::centreWindowOnDesktop(false);
   }
   Video::setPrefFlag(Video::prefs().fullScreen, fullScreen);

   if (newWindow)
      reportNewWindowFormat();
   if (!makeRenderingContext("D3DDevice", killed))
      return false;
   // Not reached when the context cannot be made, so a mode without a context is not published.
   publishMode(mode, fullScreen, repaint);
   return true;
}

void D3DDevice::swapBuffers()
{
   if (gDeviceLost)
   {
      if (wglCopyContext(nullptr, nullptr, 0))
         return;   // still lost
      // The two events bracket the reactivation, and this call then returns without swapping;
      // swapping resumes with the next call.
      gDeviceLost = false;
      Platform::windowEvents().deviceRestoring();
      Video::reactivate(true);
      Platform::windowEvents().deviceRestored();
      return;
   }
   // Non-zero means trouble here, the reverse of the usual Windows SwapBuffers result. The next
   // call then takes the branch above instead of swapping.
   if (wglSwapBuffers(Platform::gameDrawable()))
      gDeviceLost = true;
}

const char* D3DDevice::getDriverInfo() { return OpenGLDevice().getDriverInfo(); }
bool D3DDevice::getGammaCorrection(F32& gamma) { return OpenGLDevice().getGammaCorrection(gamma); }
bool D3DDevice::setGammaCorrection(F32) { return true; }
bool D3DDevice::setVerticalSync(bool) { return false; }
