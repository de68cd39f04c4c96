// openGLDevice.cpp -- the OpenGL display device: probe, activation, screen modes, gamma, card profiling.
#include "dgl/gl/openGLDevice.h"
#include "platform/log.h"

#include "dgl/gl/glEntryPoints.h"
#include "platform/gameInterface.h"
#include "platform/platformMessageBox.h"
#include "platform/platformProcessor.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"
#include "platform/videoPrefs.h"
#include "platform/windowEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   // Passed to loadLibraries by create and activate. Changing them does not touch libraries that
   // are already loaded; the new names count from the next load. A GL name containing "d3d" also
   // makes loadLibraries hand "wd3d" instead of "wgl" to bindWGL.
   std::string gGLLibrary = "libGL.so.1";
   std::string gGLULibrary = "libGLU.so.1";
   // Set by activate before its automatic profiling and never cleared, so that happens at most
   // once per process.
   bool gProfiledThisRun = false;

   /// Card profile tables, filled by the profile scripts and emptied after each profiling.
   struct CardProfile
   {
      std::string vendor;
      std::string renderer;
      // Read by position in profileSystem. Entries 1, 2 and 7 grant a feature, so they are stored
      // negated in the "disable" preferences.
      bool flags[12];
      std::string script;   ///< empty: none
   };
   // Looked up separately from CardProfile: it supplies only the three display API preferences,
   // which all become true when no row matches.
   struct OSCardProfile
   {
      std::string vendor;
      std::string renderer;
      bool allowOpenGL, allowD3D, preferOpenGL;
   };
   // Row order matters in both tables, since the first matching row wins: specific rows must be
   // added before broader ones.
   std::vector<CardProfile> gCardProfiles;
   std::vector<OSCardProfile> gOSCardProfiles;

   // The table row comes first, the card's own strings last. Both tests are case-sensitive
   // substring searches, so a row renderer "200" also matches a card called "Model 2000". The "*"
   // wildcard works for the renderer only; in the vendor it is a literal character.
   bool matches(const std::string& vendor, const std::string& renderer, const char* cardVendor, const char* cardRenderer)
   {
      return std::strstr(cardVendor, vendor.c_str()) != nullptr &&
             (renderer == "*" || std::strstr(cardRenderer, renderer.c_str()) != nullptr);
   }

   /// Runs a script file's whole text through eval; a missing file does nothing.
   void execProfileScript(const char* fileName)
   {
      FILE* file = std::fopen(fileName, "rb");
      if (!file)
         return;
      std::string text;
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
         text.append(buffer, n);
      std::fclose(file);
      // profileSystem reads the tables right after this returns, so the script must have run to
      // its end by then. The text goes over as a C string and therefore stops at the first zero
      // byte.
      Platform::windowEvents().runProfileScript(text.c_str());
   }

}

// The ramp must have room for 768 entries: three channels of 256, one after the other, all given
// the same curve. Gamma must not be negative. The index is divided by 256, not 255, so with gamma
// 1 entry 128 becomes 32767 and the last entry 65279, not 65535.
void buildGammaRamp(F32 gamma, U16* ramp)
{
   for (U32 i = 0; i < 256; i++)
   {
      F64 value = 65535.0 * std::pow(F64(i) / 256.0, F64(gamma));
      U16 entry = U16(U32(value) & 0xFFFF);
      ramp[i] = ramp[256 + i] = ramp[512 + i] = entry;
   }
}

// Inverts buildGammaRamp: from v / 65535 = (i / 256)^g follows g = log(v / 65535) / log(i / 256).
// With gamma 2, entry 128 holds 16383 and gives back about 2.0. Only the first 256 entries are
// read, so differing curves in the other two channels go unnoticed.
F32 gammaFromRamp(const U16* ramp)
{
   F64 sum = 0;
   U32 count = 0;
   // Entry 0 is left out because its logarithm does not exist.
   for (U32 i = 1; i < 256; i++)
   {
      U16 v = ramp[i];
      // A value of 0 has no logarithm, and 65535 would count as exponent 0 and pull the average
      // down.
      if (v == 0 || v == 65535)
         continue;
      sum += std::log(F64(v) / 65535.0) / std::log(F64(i) / 256.0);
      count++;
   }
   return count ? F32(sum / count) : 1.0f;
}

S32 queryMaxTextureSize()
{
   GLint size = 0;
   glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
   return size;
}

// ---- WinDisplayDevice -----------------------------------------------------------------------

S32 WinDisplayDevice::maxTextureSize() { return queryMaxTextureSize(); }

void WinDisplayDevice::initDevice()
{
   // Cleared first so that a repeated call rebuilds the list instead of adding to it.
   mResolutionList.clear();
   for (const Resolution& entry : Platform::displayModes())
      if (entry.w >= 640 && entry.h >= 480 && (entry.bpp == 16 || entry.bpp == 32) &&
          std::find(mResolutionList.begin(), mResolutionList.end(), entry) == mResolutionList.end())
         mResolutionList.push_back(entry);
}

// The order is fixed: textures go while their context is still current, then the context is
// detached, then deleted, and its handle is forgotten last. The flag is only ever raised here, so
// the caller must start it at false.
void WinDisplayDevice::releaseRenderingContext(bool& texturesReleased, bool deleteIt)
{
   if (!Platform::gameContext())
      return;
   // If the video layer released the textures earlier, the flag stays as it was and this change
   // will not restore them.
   if (!Video::texturesReleased())
   {
      Log::printf("Killing the texture manager...");
      if (Game)
         Game->releaseTextures();
      texturesReleased = true;
   }
   Log::printf("Making the rendering context not current...");
   wglMakeCurrent(nullptr, nullptr);
   if (deleteIt)
   {
      Log::printf("Deleting the rendering context...");
      wglDeleteContext(Platform::gameContext());
   }
   Platform::setGameContext(nullptr);
}

// Callers release the rendering context first, because it was made on this window's drawable.
void WinDisplayDevice::destroyWindow()
{
   if (!Platform::hasGameWindow())
      return;
   Log::printf("Releasing the device context...");
   Log::printf("Destroying the window...");
   Platform::destroyGameWindow();
}

// The strings must not be null, as their first character is read without a test.
void WinDisplayDevice::reportDriverInfo(const char* vendor, const char* renderer, const char* version)
{
   Log::printf("OpenGL driver information:");
   if (vendor[0])
      Log::printf("  Vendor: %s", vendor);
   if (renderer[0])
      Log::printf("  Renderer: %s", renderer);
   if (version[0])
      Log::printf("  Version: %s", version);
}

void WinDisplayDevice::reportNewWindowFormat()
{
   Log::printf("Acquiring a new device context...");
   const PixelFormatDescriptor& format = Platform::drawableFormat(Platform::gameDrawable());
   Log::printf("Pixel format set:");
   Log::printf("  %d color bits, %d depth bits, %d stencil bits", format.colorBits, format.depthBits,
               format.stencilBits);
}

// The early return cannot skip a needed texture restore in setScreenMode: its flag is raised only
// by releaseRenderingContext, which also clears the stored context.
bool WinDisplayDevice::makeRenderingContext(const char* owner, bool texturesReleased)
{
   if (Platform::gameContext())
      return true;
   Log::printf("Creating a new rendering context...");
   Platform::setGameContext(wglCreateContext(Platform::gameDrawable()));
   if (!Platform::gameContext())
   {
      Log::errorf("%s::setScreenMode - %s", owner, Platform::windowSystemError());
      return false;
   }
   Log::printf("Making the new rendering context current...");
   if (!wglMakeCurrent(Platform::gameDrawable(), Platform::gameContext()))
      return false;
   // Textures can be rebuilt only now that a context is current.
   if (texturesReleased)
   {
      Log::printf("Resurrecting the texture manager...");
      if (Game)
         Game->restoreTextures();
   }
   return true;
}

bool WinDisplayDevice::switchToFullScreen(const char* owner, const Resolution& mode)
{
   Log::printf("Changing the display settings to %dx%dx%d...", mode.w, mode.h, mode.bpp);
   if (Platform::changeDisplayMode(mode.w, mode.h, mode.bpp, true))
      return true;
   // The requested mode has not been published yet, so getResolution still gives the earlier size,
   // which is recorded again as windowed.
   Video::setCurrentMode(Video::getResolution(), false);
   Video::setPrefFlag(Video::prefs().fullScreen, false);
   Platform::restoreDesktopMode();
   Log::errorf("%s::setScreenMode - ChangeDisplaySettings failed.", owner);
   Platform::showInfoBox("Display Change Failed", "The specified mode is not supported by this device.");
   return false;
}

void WinDisplayDevice::publishMode(const Resolution& mode, bool fullScreen, bool repaint)
{
   Video::setCurrentMode(mode, fullScreen);
   Platform::storeWindowExtent(mode.w, mode.h);
   // Writes text such as "800 600 32", the form activate later reads back through parseModeText.
   // Three ints of at most 11 characters, two spaces and the terminator need 36 bytes.
   char text[64];
   std::snprintf(text, sizeof(text), "%d %d %d", mode.w, mode.h, mode.bpp);
   Video::setPrefText(fullScreen ? Video::prefs().resolution : Video::prefs().windowedRes, text);
   Platform::showGameWindow();
   // Activation passes false, because the textures it released come back only after setScreenMode
   // has returned.
   if (repaint)
      Platform::windowEvents().canvasReset();
}

// ---- OpenGLDevice ---------------------------------------------------------------------------

OpenGLDevice::OpenGLDevice() { initDevice(); }
// Frees no context and restores no display mode; shutdown has to be called for that.
OpenGLDevice::~OpenGLDevice() {}

// A null name is stored as an empty string.
void OpenGLDevice::setLibraryNames(const char* glLibrary, const char* gluLibrary)
{
   gGLLibrary = glLibrary ? glLibrary : "";
   gGLULibrary = gluLibrary ? gluLibrary : "";
}

// The pointer holds until the next setLibraryNames.
const char* OpenGLDevice::glLibraryName() { return gGLLibrary.c_str(); }
const char* OpenGLDevice::gluLibraryName() { return gGLULibrary.c_str(); }

// Also run by the constructor. The name set here is what activate saves as the display device
// preference.
void OpenGLDevice::initDevice()
{
   mDeviceName = "OpenGL";
   WinDisplayDevice::initDevice();
}

// Purely a probe: whichever way it ends after loading, the libraries are unloaded again and the
// entry points are back to stubs, so a new device can draw only after activate. The caller owns
// the returned device.
DisplayDevice* OpenGLDevice::create()
{
   if (!Platform::isWindowSystemVideoUp())
      return nullptr;

   // loadLibraries returns at once when both libraries are open, so without this unload a changed
   // library name would have no effect.
   if (OpenGLBinding::isLoaded())
      OpenGLBinding::unloadLibraries();
   if (!OpenGLBinding::loadLibraries(gGLLibrary.c_str(), gGLULibrary.c_str()))
   {
      Log::errorf("OpenGLDevice::create - no OpenGL library (%s); the OpenGL display device is not available.",
                  gGLLibrary.c_str());
      // A failed load may have left one of the two libraries open.
      OpenGLBinding::unloadLibraries();
      return nullptr;
   }

   // A hidden test window with the smallest format the engine accepts, and a
   // context on it: a display that cannot give one has no OpenGL device.
   PixelFormatDescriptor request;
   Platform::initPixelFormat(request, 16, 16, 8, false);
   bool accepted = false;
   if (Platform::chooseBestPixelFormat(nullptr, request, wglDescribePixelFormat) > 0)
   {
      // Must precede the test window, which takes its format when it is created.
      Platform::applyPixelFormatAttributes(request);
      if (GLDeviceContext test = Platform::createProbeDrawable("OGLTest", false))
      {
         accepted = Platform::probeGLContext(test);
         if (!accepted)
            Log::errorf("OpenGLDevice::create - no GL context: %s", Platform::windowSystemError());
         Platform::destroyProbeDrawable(test);
      }
      else
         Log::errorf("OpenGLDevice::create - no test window: %s", Platform::windowSystemError());
   }
   // The test drawable is destroyed before this point, while the window-system entries are still
   // bound.
   OpenGLBinding::unloadLibraries();
   if (!accepted)
      return nullptr;
   return new OpenGLDevice;
}

// Rebuilds everything from the context up: old context and window, libraries, new mode,
// extensions, and then profiling for a card not seen before. The extension flags have to be set
// before profiling and vertical sync, which both read them.
bool OpenGLDevice::activate(U32 width, U32 height, U32 bpp, bool fullScreen)
{
   Log::printf("Activating the OpenGL display device...");
   bool killed = false;
   // Done before the unload below, since releasing the context still goes through bound entry
   // points.
   releaseRenderingContext(killed, Video::prefFlag(Video::prefs().deleteContext, true));
   destroyWindow();

   // Forces real loading and binding, because loadLibraries does nothing while both libraries are
   // open. It also clears suppSwapInterval, so the setScreenMode call below leaves vertical sync
   // alone and it is set near the end.
   OpenGLBinding::unloadLibraries();
   if (!OpenGLBinding::loadLibraries(gGLLibrary.c_str(), gGLULibrary.c_str()))
      return false;

   if (!setScreenMode(width, height, bpp, fullScreen || mFullScreenOnly, true, false))
      return false;

   // Kept for shutdown, which writes the ramp back only if this read succeeded.
   mRestoreGamma = Platform::getGammaRamp(mOriginalRamp);
   const char* vendor = glString(GL_VENDOR);
   const char* renderer = glString(GL_RENDERER);
   reportDriverInfo(vendor, renderer, glString(GL_VERSION));
   // setScreenMode found no context to release, so its own flag stayed false and it restored
   // nothing; the textures released above are restored here.
   if (killed)
   {
      Log::printf("Resurrecting the texture manager...");
      if (Game)
         Game->restoreTextures();
   }

   OpenGLBinding::initExtensions();
   Video::setPrefText(Video::prefs().displayDevice, mDeviceName);

   bool disableProfiling = Video::prefFlag(Video::renderPrefs().disableSystemProfiling);
   // Compares with the card recorded by the last profiling, so an unchanged card is not profiled
   // again on a later run.
   bool sameCard = std::strcmp(vendor, Video::prefs().profiledVendor) == 0 &&
                   std::strcmp(renderer, Video::prefs().profiledRenderer) == 0;
   if (!gProfiledThisRun && !disableProfiling && !sameCard)
   {
      gProfiledThisRun = true;
      // The profile scripts may read and set anything: keep the strings.
      std::string vendorCopy = vendor, rendererCopy = renderer;
      profileSystem(vendorCopy.c_str(), rendererCopy.c_str());

      // Profiling may just have changed both limits, so they are applied before a mode is chosen.
      applyModeLimits(Video::prefFlag(Video::prefs().clipHigh), Video::prefFlag(Video::prefs().only16));
      bool prefFullScreen = Video::prefFlag(Video::prefs().fullScreen, true) || fullScreen;
      Resolution mode = Platform::parseModeText(
         (prefFullScreen ? Video::prefs().resolution : Video::prefs().windowedRes));
      // Not forced: when the preferred mode equals the one just set, this returns without touching
      // the window.
      setScreenMode(mode.w, mode.h, mode.bpp, prefFullScreen, false, false);
   }

   if (gGLState.suppSwapInterval)
      setVerticalSync(!Video::prefFlag(Video::prefs().disableVerticalSync));
   Video::setPrefFlag(Video::renderPrefs().allowTexGen, true);
   return true;
}

// Leaves the game window in place; only the gamma ramp, the context and the display mode are
// undone.
void OpenGLDevice::shutdown()
{
   Log::printf("Shutting down the OpenGL display device...");
   if (Platform::gameContext())
   {
      if (mRestoreGamma)
         Platform::setGammaRamp(mOriginalRamp);
      Log::printf("Making the GL rendering context not current...");
      // The context is detached before it is deleted, and its handle is cleared even when the
      // preference keeps it from being deleted.
      wglMakeCurrent(nullptr, nullptr);
      if (Video::prefFlag(Video::prefs().deleteContext, true))
      {
         Log::printf("Deleting the GL rendering context...");
         wglDeleteContext(Platform::gameContext());
      }
      Platform::setGameContext(nullptr);
   }
   Log::printf("Releasing the device context...");
   if (Platform::isDisplayModeChanged())
   {
      const Resolution desktop = Platform::desktopResolution();
      Log::printf("Restoring the desktop display settings (%dx%dx%d)...", desktop.w, desktop.h, desktop.bpp);
      Platform::restoreDesktopMode();
   }
}

// Settles the mode first, then reuses or rebuilds window and context, and publishes the mode last.
// The window must exist before the display is switched or a context is made on it.
bool OpenGLDevice::setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint)
{
   if (!fullScreen && mFullScreenOnly)
   {
      Log::warnf("OpenGLDevice::setScreenMode - device or desktop color depth does not allow windowed mode!");
      fullScreen = true;
   }
   const Resolution desktop = Platform::desktopResolution();
   // This only warns; unlike the minimum size check below, it does not stop the change.
   if (!fullScreen && (S32(width) >= desktop.w || S32(height) >= desktop.h))
      Log::warnf("OpenGLDevice::setScreenMode -- can't switch to resolution larger than desktop in windowed mode!");
   if (width < 640 || height < 480)
   {
      Log::warnf("OpenGLDevice::setScreenMode -- can't go smaller than 640x480!");
      return false;
   }

   Resolution mode;
   // Full screen takes the nearest listed mode, at 16 bits on a full-screen-only device. A window
   // ignores the requested depth and uses the desktop's, or 32 if that is reported as 0.
   if (fullScreen)
   {
      if (mFullScreenOnly)
         bpp = 16;
      mode = nearestMode(Resolution(S32(width), S32(height), S32(bpp)), true);
   }
   else
      mode = Resolution(S32(width), S32(height), desktop.bpp ? desktop.bpp : 32);

   Resolution current = Video::getResolution();
   // The context test matters: after a release the recorded mode may still match although nothing
   // is left to draw with.
   if (!forceIt && mode == current && fullScreen == Video::isFullScreen() && Platform::gameContext())
      return true;

   Log::printf("Setting screen mode to %dx%dx%d (%s)...", mode.w, mode.h, mode.bpp, fullScreen ? "fs" : "w");

   bool killed = false;
   bool safeMode = Video::prefFlag(Video::prefs().safeModeOn);
   // A window's format is fixed at creation, so a new depth needs a new window. In safe mode only
   // a windowed to windowed change keeps it. Going from 800x600x32 to 1024x768x32 in full screen
   // thus rebuilds in safe mode and otherwise reuses the window; going from 32 to 16 bits rebuilds
   // in both cases.
   bool recreate = mode.bpp != current.bpp || (safeMode && (fullScreen != Video::isFullScreen() || fullScreen));
   if (recreate)
   {
      releaseRenderingContext(killed, Video::prefFlag(Video::prefs().deleteContext, true));
      destroyWindow();
   }
   else if (Platform::hasGameWindow() && fullScreen != Video::isFullScreen())
   {
      Log::printf("Changing the window style...");
      if (!fullScreen)
         Platform::restoreDesktopMode();
   }

   // Also covers the rebuild path, where the old window is gone but the display may still be in
   // its full-screen mode.
   if (!fullScreen && Platform::isDisplayModeChanged())
   {
      const Resolution settings = Platform::desktopResolution();
      Log::printf("Changing to the desktop display settings (%dx%dx%d)...", settings.w, settings.h, settings.bpp);
      Platform::restoreDesktopMode();
   }

   bool newWindow = false;
   if (!Platform::hasGameWindow())
   {
      Log::printf("Creating a new %swindow...", fullScreen ? "full-screen " : "");
      // The window takes its visual when it is made: the format comes first.
      PixelFormatDescriptor request;
      Platform::initPixelFormat(request, U8(mode.bpp), 24, 8, false);
      GLDeviceContext drawable = Platform::gameDrawable();
      S32 format = Platform::chooseBestPixelFormat(drawable, request, wglDescribePixelFormat);
      // Drops the format kept from an earlier window before the new one is set.
      Platform::clearDrawableFormat(drawable);
      if (format <= 0 || !wglSetPixelFormat(drawable, format, &request))
         return false;
      if (!Platform::createGameWindow(mode.w, mode.h, false))
         return false;
      newWindow = true;
   }

   if (fullScreen)
   {
      if (!switchToFullScreen("OpenGLDevice", mode))
         return false;
   }
   else
   {
      Platform::resizeGameWindow(mode.w, mode.h);
      Platform::centreWindowOnDesktop(false);
   }
   // Written only after the switch worked; on failure switchToFullScreen has already set the
   // preference to false.
   Video::setPrefFlag(Video::prefs().fullScreen, fullScreen);

   if (newWindow)
      reportNewWindowFormat();
   // Does nothing when the old context was kept.
   if (!makeRenderingContext("OpenGLDevice", killed))
      return false;
   // A new context starts with rows aligned to 4 bytes. With 1 they are read tightly packed: a 3
   // pixel RGB row takes 9 bytes, where the default would step 12.
   glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

   // A rebuilt window and context need the swap interval set again.
   if (newWindow && gGLState.suppSwapInterval)
      setVerticalSync(!Video::prefFlag(Video::prefs().disableVerticalSync));

   publishMode(mode, fullScreen, repaint);
   return true;
}

void OpenGLDevice::swapBuffers() { wglSwapBuffers(Platform::gameDrawable()); }

// Returns vendor, renderer, version and extensions in that order, separated by tabs. The buffer
// belongs to the calling thread and is overwritten by its next call, so copy the text to keep it.
const char* OpenGLDevice::getDriverInfo()
{
   const char* vendor = glString(GL_VENDOR);
   const char* renderer = glString(GL_RENDERER);
   const char* version = glString(GL_VERSION);
   const char* extensions = glString(GL_EXTENSIONS);
   thread_local std::string text;
   text.assign(vendor).append("\t").append(renderer).append("\t").append(version).append("\t").append(extensions);
   return text.c_str();
}

// On failure gamma is left unchanged.
bool OpenGLDevice::getGammaCorrection(F32& gamma)
{
   U16 ramp[256 * 3];
   if (!Platform::getGammaRamp(ramp))
      return false;
   gamma = gammaFromRamp(ramp);
   return true;
}

// Replaces the whole ramp on all three channels; the ramp saved by activate is not affected.
bool OpenGLDevice::setGammaCorrection(F32 gamma)
{
   U16 ramp[256 * 3];
   buildGammaRamp(gamma, ramp);
   return Platform::setGammaRamp(ramp);
}

// False means either that the extension is absent or that the call failed.
bool OpenGLDevice::setVerticalSync(bool on)
{
   if (!gGLState.suppSwapInterval)
      return false;
   return wglSwapIntervalEXT(on ? 1 : 0) != 0;
}

// ---- Card profiling -------------------------------------------------------------------------

void OpenGLDevice::profileSystem(const char* vendor, const char* renderer)
{
   // The scripts fill both tables through addCardProfile and addOSCardProfile, so they run before
   // any lookup.
   execProfileScript("CardProfiles.cs");
   // Any processor whose name fails this test gets the second prefix, whatever its maker.
   const char* processorVendor = std::strstr(Platform::processor().name, "AMD") ? "AMD" : "Intel";
   char osFile[64];
   std::snprintf(osFile, sizeof(osFile), "%s%sCardProfiles.cs", processorVendor, "Linux");
   execProfileScript(osFile);

   // Points into the table, so it must not be used once rows are added or the table is cleared.
   const CardProfile* match = nullptr;
   for (const CardProfile& profile : gCardProfiles)
      if (matches(profile.vendor, profile.renderer, vendor, renderer))
      {
         match = &profile;
         break;
      }

   S32 score = 0;
   // A matching row without a script counts as no match: its flags are ignored and the card is
   // scored instead.
   if (match && !match->script.empty())
   {
      const bool* f = match->flags;
      Video::setPrefFlag(Video::prefs().safeModeOn, f[0]);
      Video::setPrefFlag(Video::renderPrefs().disableEXTCompiledVertexArray, !f[1]);
      Video::renderPrefs().disableSubImage = !f[2];
      Video::setPrefFlag(Video::renderPrefs().fogTexture, f[3]);
      Video::setPrefFlag(Video::renderPrefs().noEnvColor, f[4]);
      Video::setPrefFlag(Video::prefs().clipHigh, f[5]);
      // Set on both paths, whatever the row says.
      Video::setPrefFlag(Video::prefs().deleteContext, true);
      Video::setPrefFlag(Video::renderPrefs().disableARBTextureCompression, !f[7]);
      Video::setPrefFlag(Video::renderPrefs().interiorLockArrays, f[8]);
      Video::setPrefFlag(Video::renderPrefs().skipFirstFog, f[9]);
      Video::setPrefFlag(Video::prefs().only16, f[10]);
      Video::setPrefFlag(Video::renderPrefs().noDrawArraysAlpha, f[11]);
   }
   else
   {
      Video::setPrefFlag(Video::prefs().safeModeOn, true);
      Video::setPrefFlag(Video::renderPrefs().disableEXTCompiledVertexArray, false);
      Video::renderPrefs().disableSubImage = false;
      Video::setPrefFlag(Video::renderPrefs().fogTexture, false);
      Video::setPrefFlag(Video::renderPrefs().noEnvColor, false);
      Video::setPrefFlag(Video::prefs().clipHigh, false);
      Video::setPrefFlag(Video::prefs().deleteContext, true);
      Video::setPrefFlag(Video::renderPrefs().disableARBTextureCompression, false);
      Video::setPrefFlag(Video::renderPrefs().interiorLockArrays, true);
      Video::setPrefFlag(Video::renderPrefs().skipFirstFog, false);
      Video::setPrefFlag(Video::prefs().only16, false);
      Video::setPrefFlag(Video::renderPrefs().noDrawArraysAlpha, false);
      const GLState& s = gGLState;
      // Ranges from 25 with no listed feature, 5 * (5 * 1), to 100 with all of them, 5 * (10 + 2 +
      // 3 + 5). Multitexture weighs most, adding 25 by itself.
      score = 5 * (5 * (S32(s.suppARBMultitexture) + 1) + 2 * S32(s.suppVertexArrayRange) +
                   3 * S32(s.suppLockedArrays) + S32(s.suppFXT1) + S32(s.suppS3TC) + S32(s.suppTextureCompression) +
                   S32(s.suppPackedPixels) + S32(s.suppTextureEnvCombine));
   }
   // Recorded even when the default settings below are skipped; activate compares against this
   // pair.
   Video::setPrefText(Video::prefs().profiledVendor, vendor);
   Video::setPrefText(Video::prefs().profiledRenderer, renderer);

   // The defaults pair is separate from the profiled pair: profiling the same card again rewrites
   // the settings above but does not run a settings script over preferences changed since.
   if (!Video::prefFlag(Video::renderPrefs().disableSystemProfiling) &&
       !(std::strcmp(vendor, Video::prefs().defaultsVendor) == 0 &&
         std::strcmp(renderer, Video::prefs().defaultsRenderer) == 0))
   {
      if (match && !match->script.empty())
      {
         // The name is copied before the script runs, so rows added by the script cannot
         // invalidate it.
         std::string script = match->script + ".cs";
         execProfileScript(script.c_str());
      }
      else
      {
         U32 mhz = Platform::processor().mhz;
         // Lifts a card by up to 15 points. A score of 25 stays low at 500 MHz (30) and becomes
         // medium at 600 MHz (35). A score of 50 cannot pass medium (65 at most), while 55 reaches
         // high from 800 MHz (70).
         S32 bonus = mhz < 400 ? 0 : mhz < 600 ? 5 : mhz < 800 ? 10 : 15;
         S32 total = score + bonus;
         execProfileScript(total <= 33 ? "LowProfile.cs" : total <= 66 ? "MediumProfile.cs" : "HighProfile.cs");
      }
      const OSCardProfile* os = nullptr;
      for (const OSCardProfile& profile : gOSCardProfiles)
         if (matches(profile.vendor, profile.renderer, vendor, renderer))
         {
            os = &profile;
            break;
         }
      // Written after the settings script, so these values override whatever it set for the same
      // preferences.
      Video::setPrefFlag(Video::prefs().allowOpenGL, os ? os->allowOpenGL : true);
      Video::setPrefFlag(Video::prefs().allowD3D, os ? os->allowD3D : true);
      Video::setPrefFlag(Video::prefs().preferOpenGL, os ? os->preferOpenGL : true);
      Video::setPrefText(Video::prefs().defaultsVendor, vendor);
      Video::setPrefText(Video::prefs().defaultsRenderer, renderer);
   }
   // The scripts add their rows again at each profiling, so rows kept here would pile up as
   // duplicates. Nothing uses match or os past this point.
   gCardProfiles.clear();
   gOSCardProfiles.clear();
}

// The array size in the parameter is not checked by the compiler: the caller must supply twelve
// values. Strings are copied, so they need not outlive the call, but none may be null.
void OpenGLDevice::addCardProfile(const char* vendor, const char* renderer, const bool flags[12], const char* script)
{
   CardProfile profile;
   profile.vendor = vendor;
   profile.renderer = renderer;
   for (S32 i = 0; i < 12; i++)
      profile.flags[i] = flags[i];
   profile.script = script;
   gCardProfiles.push_back(profile);
}

void OpenGLDevice::addOSCardProfile(const char* vendor, const char* renderer, bool allowOpenGL, bool allowD3D,
                                    bool preferOpenGL)
{
   // The values follow the field order of OSCardProfile; swapping two of its bool fields would
   // still compile and mix up the preferences.
   gOSCardProfiles.push_back({vendor, renderer, allowOpenGL, allowD3D, preferOpenGL});
}
