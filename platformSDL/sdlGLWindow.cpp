// sdlGLWindow.cpp -- what the display devices ask of the window over SDL2: the drawable, the context, probe windows, modes.
#include "platform/glWindowSystem.h"

#include "platform/platformVideo.h"
#include "platformSDL/loadedLibraries.h"
#include "platformSDL/sdlPlatformState.h"

namespace Platform
{
   bool initWindowSystemVideo() { return initSDLVideo(); }
   bool isWindowSystemVideoUp() { return winState.videoInitialized; }

   GLDeviceContext gameDrawable() { return &winState.drawable; }
   const PixelFormatDescriptor& drawableFormat(GLDeviceContext dc) { return dc->format; }
   // Only the pixelFormat number is reset here; the descriptor that drawableFormat returns keeps
   // its contents.
   void clearDrawableFormat(GLDeviceContext dc) { dc->pixelFormat = 0; }
   GLRenderContext gameContext() { return winState.context; }
   void setGameContext(GLRenderContext context) { winState.context = context; }

   GLDeviceContext createProbeDrawable(const char* title, bool borderless)
   {
      // The window is hidden because it exists only to be probed, and SDL_WINDOW_OPENGL is
      // required before a context can be created on it.
      U32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (borderless ? SDL_WINDOW_BORDERLESS : 0);
      SDL_Window* window = SDL_CreateWindow(title, 0, 0, 640, 480, flags);
      if (!window)
         return nullptr;
      GLDrawable* drawable = new GLDrawable;
      drawable->window = window;
      return drawable;
   }

   void destroyProbeDrawable(GLDeviceContext dc)
   {
      if (!dc)
         return;
      SDL_DestroyWindow(dc->window);
      delete dc;
   }

   // Answers only whether a context can be created. SDL makes the new context current, so on
   // success the calling thread ends up with no current context; a caller that had one must bind
   // it again.
   bool probeGLContext(GLDeviceContext dc)
   {
      SDL_GLContext context = SDL_GL_CreateContext(dc->window);
      if (!context)
         return false;
      keepLoadedLibrariesMapped();   // the GL driver has been loaded by now
      // The context is unbound first so that it is not deleted while still current.
      SDL_GL_MakeCurrent(dc->window, nullptr);
      SDL_GL_DeleteContext(context);
      return true;
   }

   const char* windowSystemError() { return SDL_GetError(); }

   Resolution desktopResolution()
   {
      return Resolution(winState.desktopWidth, winState.desktopHeight, winState.desktopBpp);
   }

   void desktopWorkArea(S32& right, S32& bottom)
   {
      right = winState.workAreaRight;
      bottom = winState.workAreaBottom;
   }

   std::vector<Resolution> displayModes()
   {
      std::vector<Resolution> modes;
      if (!winState.videoInitialized)
         return modes;
      S32 count = SDL_GetNumDisplayModes(0);
      for (S32 i = 0; i < count; i++)
      {
         SDL_DisplayMode mode;
         // A failed query ends the loop, and the modes gathered so far are still returned.
         if (SDL_GetDisplayMode(0, i, &mode) != 0)
            break;
         // SDL counts only the colour bits, so a format with 8 bits per channel and an unused byte
         // gives 24 and is listed as 32, while a 16-bit format stays 16. Refresh rates are
         // dropped, so modes that differ only in rate become equal entries.
         S32 bits = S32(SDL_BITSPERPIXEL(mode.format));
         modes.push_back(Resolution(mode.w, mode.h, bits == 24 ? 32 : bits));
      }
      return modes;
   }

   bool isDisplayModeChanged() { return winState.fullScreenMode; }

   void showGameWindow()
   {
      SDL_ShowWindow(winState.window);
      SDL_RaiseWindow(winState.window);
   }

   void resizeGameWindow(S32 width, S32 height) { SDL_SetWindowSize(winState.window, width, height); }
   void moveGameWindow(S32 x, S32 y) { SDL_SetWindowPosition(winState.window, x, y); }
}
