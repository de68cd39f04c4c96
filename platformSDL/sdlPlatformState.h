// sdlPlatformState.h -- the window layer's one global record, shared by the SDL window, GL and input code only.
#pragma once

#include "platform/glWindowSystem.h"
#include "platform/types.h"
#include "platformSDL/sdlLibrary.h"

/// The drawable of the game window: what the window-system GL functions call
/// a device context.  It exists before the window so that its pixel format can
/// be chosen first: SDL reads the GL attributes when it creates a window.
struct GLDrawable
{
   SDL_Window* window = nullptr;
   S32 pixelFormat = 0;               ///< index of the set format, 0 for none
   PixelFormatDescriptor format = {};
};

/// The platform layer's state (built zeroed before the entry point runs).
/// Invariant: `window` is non-null only while SDL video is initialised.
struct WinPlatformState
{
   void* glLibrary = nullptr;          ///< dlopen handle of the GL library
   void* gluLibrary = nullptr;         ///< dlopen handle of the GLU library
   SDL_Window* window = nullptr;       ///< the game window
   GLDrawable drawable;                ///< its drawable ("device context")
   SDL_GLContext context = nullptr;    ///< the GL rendering context
   bool videoInitialized = false;      ///< SDL video is up (only after createCanvas)
   bool focusAway = false;
   S32 desktopBpp = 0;
   S32 desktopWidth = 0;
   S32 desktopHeight = 0;
   S32 workAreaRight = 0;
   S32 workAreaBottom = 0;
   bool fullScreenMode = false;        ///< a display mode change is in force
};

extern WinPlatformState winState;

namespace Platform
{
   /// Brings SDL video up once (the first window needs it); false, with a
   /// message, when there is no display.  Reads the desktop mode.  No
   /// display means neither DISPLAY nor WAYLAND_DISPLAY, or only an
   /// off-screen driver starting, unless SDL_VIDEODRIVER chose the driver.
   bool initSDLVideo();
   void shutdownSDLVideo();
   /// SDL's joystick and controller subsystems (no display needed).
   bool initSDLJoysticks();
   /// Translates one SDL event of the window or the devices into platform
   /// events (exposed for the tests, which inject SDL events).
   void translateSDLEvent(const SDL_Event& event);
   /// Release or confine the pointer by the mouse-lock and activation state.
   void applyMouseConfinementStep();
   /// Joystick and controller events; true when the event was one.
   bool translateDeviceEvent(const SDL_Event& event);
   bool isJoystickLayerUp();
}
