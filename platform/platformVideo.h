// platformVideo.h -- display devices, video modes and the display start-up the canvas calls.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

/// One display mode: width, height, bits per pixel; text form "%d %d %d".
struct Resolution
{
   S32 w = 0;
   S32 h = 0;
   S32 bpp = 0;

   Resolution() {}
   Resolution(S32 width, S32 height, S32 bits) : w(width), h(height), bpp(bits) {}
   bool operator==(const Resolution& o) const { return w == o.w && h == o.h && bpp == o.bpp; }
   bool operator!=(const Resolution& o) const { return !(*this == o); }
};

/// A way of drawing on the game window: the OpenGL device (and, on systems
/// that have one, the 3dfx device).  `Video` owns the installed devices.
class DisplayDevice
{
public:
   DisplayDevice() {}
   virtual ~DisplayDevice() {}

   /// Sets the name and builds the resolution list.
   virtual void initDevice() = 0;
   virtual bool activate(U32 width, U32 height, U32 bpp, bool fullScreen) = 0;
   virtual void shutdown() = 0;
   virtual bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt = false,
                              bool repaint = true) = 0;
   /// setScreenMode with the current full-screen flag, not forced, repaint.
   virtual bool setResolution(U32 width, U32 height, U32 bpp);
   /// setScreenMode with the current mode and the full-screen flag inverted.
   virtual bool toggleFullScreen();
   virtual void swapBuffers() = 0;
   /// Vendor, renderer, version and extensions joined by tabs, valid until
   /// the next call on this thread.
   virtual const char* getDriverInfo() = 0;
   virtual bool getGammaCorrection(F32& gamma) = 0;
   virtual bool setGammaCorrection(F32 gamma) = 0;
   virtual bool setVerticalSync(bool on) = 0;
   /// The largest texture the device's current context takes, reported after
   /// each device change (0 when it cannot tell).
   virtual S32 maxTextureSize() { return 0; }

   const char* getName() const { return mDeviceName; }
   bool isFullScreenOnly() const { return mFullScreenOnly; }
   std::vector<Resolution>& getResolutions() { return mResolutionList; }

   /// Removes modes wider than 1152 or taller than 864 (`$pref::Video::clipHigh`)
   /// and 32-bit modes (`$pref::Video::only16`); the removals are permanent.
   void applyModeLimits(bool clipHigh, bool only16);
   /// The list entry equal to the request, else the one with the smallest
   /// |dh| + |dw| (+ 1 when `depthCounts` and the depth differs), the first
   /// on ties; the request itself when the list is empty.
   Resolution nearestMode(const Resolution& request, bool depthCounts) const;

protected:
   const char* mDeviceName = "";
   std::vector<Resolution> mResolutionList;
   bool mFullScreenOnly = false;
};

/// The video layer: the installed devices, the current device and mode, the
/// switches between them, and the gamma adjustment carried across switches.
/// Main thread only.
namespace Video
{
   /// Appends the device (owned from then on); false for none.
   bool installDevice(DisplayDevice* device);
   /// Chooses and activates the named device (see the rules in the source).
   bool setDevice(const char* name, U32 width, U32 height, U32 bpp, bool fullScreen);
   /// 800, 600 and 32 stand for zero width, height and depth.
   bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen);
   /// The current depth stands for a zero depth.
   bool setResolution(U32 width, U32 height, U32 bpp);
   bool toggleFullScreen();
   Resolution getResolution();
   bool isFullScreen();
   /// The device's driver text, "" without a device.
   const char* getDriverInfo();
   void swapBuffers();
   bool getGammaCorrection(F32& gamma);
   bool setGammaCorrection(F32 gamma);
   bool setVerticalSync(bool on);

   /// Losing the focus: with force or in full screen the device shuts down
   /// and the window is minimised.  Ignored while a device call runs.
   void deactivate(bool force);
   /// Regaining it: the device is activated again with the remembered mode.
   void reactivate(bool force);

   /// Shuts the current device down, forgets it and deletes every installed one.
   void destroy();
   void shutdown();
   void resetMode();

   /// The current device's modes as "%d %d %d" joined by tabs; "" without one.
   std::string getResolutionList();

   /// The device's modes after the `$pref::Video::clipHigh` and `only16`
   /// removals, as "%d %d %d" joined by tabs.
   std::string resolutionListText(DisplayDevice* device);
   /// Stores the script's gamma adjustment; applies base + adjustment when it
   /// changed and the base gamma is (or now becomes) known.
   void setGammaAdjustment(F32 adjust);

   DisplayDevice* getDevice();
   DisplayDevice* findDevice(const char* name);
   U32 getDeviceCount();
   DisplayDevice* getDeviceAt(U32 index);
   bool isDeviceReady();
   bool texturesReleased();

   /// The mode the device reports as current; devices call it when a mode is set.
   void setCurrentMode(const Resolution& mode, bool fullScreen);
   /// The gamma adjustment set by `videoSetGammaCorrection` (0 at first).
   F32 gammaAdjustment();

   /// Hooks of the application frame: `deactivateGame` (mark inactive) and
   /// `reactivateGame`.  Without them the video layer does the input steps
   /// itself (see the source).
   typedef void (*DeactivateGameHook)(bool markInactive);
   typedef void (*ReactivateGameHook)();
   void setGameActivationHooks(DeactivateGameHook deactivate, ReactivateGameHook reactivate);
   /// Calls the installed hooks; without them: the input devices' part of
   /// `deactivateGame` / `reactivateGame` (input manager and activation).
   void deactivateGame(bool markInactive);
   void reactivateGame();

   /// Runs after setDevice activated a device successfully (the script
   /// layer evaluates "resetCanvas();"); null for none.
   typedef void (*ActivatedHook)();
   void setActivatedHook(ActivatedHook hook);
}

namespace Platform
{
   /// The desktop mode (24-bit desktops count as 32-bit).  Zero before video
   /// has started: without a canvas the engine never touches the display.
   Resolution desktopResolution();
   /// The desktop's work area (0 for an extent the display does not give).
   void desktopWorkArea(S32& right, S32& bottom);
   /// The display's modes in enumeration order (24-bit modes count as
   /// 32-bit), as many as it lists; empty before video has started.
   std::vector<Resolution> displayModes();
   /// True while a display mode change (full screen) is in force.
   bool isDisplayModeChanged();

   /// The game window, when there is one: shows and raises it, resizes it,
   /// moves its top left corner.
   void showGameWindow();
   void resizeGameWindow(S32 width, S32 height);
   void moveGameWindow(S32 x, S32 y);

   /// True once the display start-up ran (`DisplayStartup::startVideo`).
   bool isVideoStarted();

   /// "1024x768 32" or "1024 768 32": width (default 800), height (default
   /// 600), bits (default 16); blanks and 'x' separate.
   Resolution parseModeText(const char* text);
}
