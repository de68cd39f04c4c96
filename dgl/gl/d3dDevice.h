// d3dDevice.h -- the display device that draws through the Direct3D wrapper libraries (OpenGL entry points over Direct3D).
#pragma once

#include "math/point.h"
#include "dgl/gl/openGLDevice.h"

/// The device named "D3D".  It fills the same GL table as the OpenGL device,
/// from two wrapper libraries that offer OpenGL 1.1 over Direct3D.  Those
/// libraries do not exist on this platform, so its probe reports "not
/// detected" everywhere the engine runs today; the device is kept complete so
/// that a wrapper library with the same exports would work.
///
/// The wrapper's answers the device relies on: pixel-format description of
/// format 1 at creation; its context-copy entry, called with three nulls,
/// returns non-zero while the Direct3D device is lost; its buffer swap
/// returns non-zero when the device has just been lost.
class D3DDevice : public WinDisplayDevice
{
public:
   /// fullScreenOnly is copied from the installed OpenGL device.
   explicit D3DDevice(bool fullScreenOnly);

   /// Loads the wrapper libraries and asks them to describe pixel format 1
   /// on a hidden 640 x 480 test window; a new device when that works
   /// (full-screen-only when the installed OpenGL device is), else null.
   /// Libraries that are missing give null without a message.
   static DisplayDevice* create();

   void initDevice() override;
   bool activate(U32 width, U32 height, U32 bpp, bool fullScreen) override;
   void shutdown() override;
   bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt = false,
                      bool repaint = true) override;
   /// While the device is lost: asks the wrapper whether it is back; when it
   /// is, rebuilds the display ("detachMenuBars" and "attachMenuBars" run
   /// around it when scripts define them).  Otherwise swaps; a non-zero
   /// answer marks the device lost.
   void swapBuffers() override;
   const char* getDriverInfo() override;
   bool getGammaCorrection(F32& gamma) override;
   /// The wrapper has no gamma ramp: does nothing, true.
   bool setGammaCorrection(F32 gamma) override;
   /// No swap control: false.
   bool setVerticalSync(bool on) override;

   /// The wrapper libraries' names ("libopengl2d3d.so" and "libglu2d3d.so").
   static void setLibraryNames(const char* glLibrary, const char* gluLibrary);
   static const char* glLibraryName();
   static const char* gluLibraryName();

   /// The mode a screen-mode request ends in, from the device's mode list (messages printed as it
   /// decides): false for a size below 640 x 480.  fullScreen may be turned
   /// on (a full-screen-only device).  Windows larger than the desktop fall
   /// back to the largest listed mode below it; full screen takes the listed
   /// mode equal to the request, else the nearest (depth counting 1) when the
   /// request fits the work area, else the first listed mode; a window uses
   /// 16 bits when sixteenBit is set, else the desktop depth.
   bool chooseMode(bool sixteenBit, const Resolution& desktop, const Point2I& workArea, U32 width, U32 height,
                   U32 bpp, bool& fullScreen, Resolution& mode) const;
   /// The Direct3D defaults of the preferences, applied when the vendor or
   /// renderer differs from the profiled ones (unless `$DisableSystemProfiling`);
   /// the texts are then stored as the profiled ones.  True when applied.
   static bool applyProfileDefaults(const char* vendor, const char* renderer);

   static bool isDeviceLost();
   static void setDeviceLost(bool lost);

private:
   bool loadWrapper();

   bool mRestoreGamma = false;
};
