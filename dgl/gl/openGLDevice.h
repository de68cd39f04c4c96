// openGLDevice.h -- the GL display devices: the desktop base, the OpenGL device and the 3dfx Voodoo2 device.
#pragma once

#include "platform/platformVideo.h"

/// The desktop base of the GL devices: the mode list from the display's mode
/// enumeration and the gamma ramp saved at activation.
class WinDisplayDevice : public DisplayDevice
{
public:
   WinDisplayDevice() {}
   /// Rebuilds the mode list: every distinct mode of at least 640 x 480 with
   /// 16 or 32 bits (24-bit modes count as 32), in enumeration order.
   void initDevice() override;
   S32 maxTextureSize() override;

protected:
   /// Steps shared by the GL devices' activations and screen-mode changes.
   ///
   /// With a rendering context: releases the textures unless the video layer
   /// already did (texturesReleased then becomes true), makes the context not
   /// current and, with deleteIt, deletes it.  The context is gone afterwards.
   static void releaseRenderingContext(bool& texturesReleased, bool deleteIt);
   /// Destroys the game window, when there is one, with the messages of a device change.
   static void destroyWindow();
   /// "OpenGL driver information:" and the vendor, renderer and version lines
   /// of the current context (those that are not empty).
   static void reportDriverInfo(const char* vendor, const char* renderer, const char* version);

   /// Reports the pixel format of a newly made window.
   static void reportNewWindowFormat();
   /// Without a rendering context: makes one on the game window and makes it
   /// current, then restores the textures when this change released them.
   /// False (with owner's message) when either step fails.
   static bool makeRenderingContext(const char* owner, bool texturesReleased);
   /// Switches the display to the mode in full screen (the game window must
   /// exist).  On failure: back to a window and the desktop settings, the
   /// failure reported as owner's ("Display Change Failed"), false.
   static bool switchToFullScreen(const char* owner, const Resolution& mode);
   /// Records the mode (video layer, window extent, "$pref::Video::resolution"
   /// or "windowedRes"), shows and raises the window, and with repaint runs
   /// "resetCanvas();".
   static void publishMode(const Resolution& mode, bool fullScreen, bool repaint);

   bool mRestoreGamma = false;
   U16 mOriginalRamp[256 * 3] = {};
};

/// The device that draws through the system OpenGL library ("libGL.so.1" and
/// "libGLU.so.1"; a software renderer such as Mesa llvmpipe is accepted).
class OpenGLDevice : public WinDisplayDevice
{
public:
   OpenGLDevice();
   ~OpenGLDevice() override;

   /// Probes the libraries and a hidden test window with a GL context; a new
   /// device, or null (with the reason on the console).
   static DisplayDevice* create();

   void initDevice() override;
   bool activate(U32 width, U32 height, U32 bpp, bool fullScreen) override;
   void shutdown() override;
   bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt = false,
                      bool repaint = true) override;
   void swapBuffers() override;
   const char* getDriverInfo() override;
   bool getGammaCorrection(F32& gamma) override;
   bool setGammaCorrection(F32 gamma) override;
   bool setVerticalSync(bool on) override;

   /// The libraries the device loads; tests point them elsewhere to run
   /// without a GL library.
   static void setLibraryNames(const char* glLibrary, const char* gluLibrary);
   static const char* glLibraryName();
   static const char* gluLibraryName();

   /// The card profiling (profile scripts and preferences) for a vendor and renderer.
   static void profileSystem(const char* vendor, const char* renderer);
   /// Rows of the profile tables the profile scripts fill (kept until the
   /// next profiling).  `flags` are the twelve card settings in script order;
   /// `script` "" names no profile script.
   static void addCardProfile(const char* vendor, const char* renderer, const bool flags[12], const char* script);
   static void addOSCardProfile(const char* vendor, const char* renderer, bool allowOpenGL, bool allowD3D,
                                bool preferOpenGL);
};

/// The full-screen-only 3dfx device; its probe needs the Glide libraries,
/// which this platform does not have, so it reports "not detected".
class Voodoo2Device : public DisplayDevice
{
public:
   /// Mode flags: bit 0 allows 800 x 600, bit 1 (SLI) 960 x 720 and 1024 x 768.
   explicit Voodoo2Device(U32 modeFlags);
   static DisplayDevice* create();

   void initDevice() override;
   bool activate(U32 width, U32 height, U32 bpp, bool fullScreen) override;
   void shutdown() override;
   bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt = false,
                      bool repaint = true) override;
   void swapBuffers() override;
   const char* getDriverInfo() override;
   bool getGammaCorrection(F32& gamma) override;
   bool setGammaCorrection(F32 gamma) override;
   bool setVerticalSync(bool on) override;
   S32 maxTextureSize() override;

private:
   U32 mModeFlags;
};

/// Gamma helpers shared by the devices: the ramp 65535 x (i/256)^g per entry,
/// and the exponent averaged over the entries 1..255 that are neither 0 nor
/// 65535 (1 when none qualifies).
void buildGammaRamp(F32 gamma, U16* ramp);
F32 gammaFromRamp(const U16* ramp);
/// The current context's GL_MAX_TEXTURE_SIZE (0 without a context).
S32 queryMaxTextureSize();
