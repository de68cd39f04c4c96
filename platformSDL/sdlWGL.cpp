// sdlWGL.cpp -- the window-system GL functions (contexts, pixel formats, swaps) as our own functions over SDL2.
#include "platformSDL/sdlPlatformState.h"

#include "platform/glWindowSystem.h"
#include "platform/platformWindow.h"
#include "platformSDL/loadedLibraries.h"

#include <cstring>

// The GL library of this platform exports no window-system functions: the WGL
// entries of the table bind to these, which do the same work through SDL's
// GL calls.  A "device context" is the game window's drawable; a rendering
// context is an SDL GL context.
//
// Pixel formats: SDL picks the visual when it creates a window, from GL
// attributes set beforehand, so the formats offered here are the attribute
// sets this layer can ask for.  Setting a format on the drawable sets those
// attributes for the window created next.  Software renderers (llvmpipe) are
// accepted: no format is marked generic.

namespace
{
   // Gives the engine a WGL-shaped interface over SDL's GL calls. lookUpWGLFunction maps names to
   // the functions here, and their device context is a GLDrawable, in practice winState.drawable.
   // A format must be set on the drawable before its window is created, because ownSetPixelFormat
   // passes it to SDL as attributes that are read at window creation. After that come context
   // creation, making it current and swapping. Functions that take no drawable check
   // winState.videoInitialized first, so they answer with a plain failure while SDL video is down.
   struct FormatBits
   {
      U8 color, depth, stencil;
   };
   // Position decides the format's number: entry 0 is pixel format 1, since 0 means no format.
   // Reordering the rows renumbers the formats that callers hold.
   const FormatBits kFormats[] = {
      {32, 24, 8}, {32, 24, 0}, {32, 16, 8}, {32, 16, 0},
      {16, 24, 8}, {16, 24, 0}, {16, 16, 8}, {16, 16, 0},
   };
   const S32 kFormatCount = S32(sizeof(kFormats) / sizeof(kFormats[0]));

   // Precondition: index lies in 1..kFormatCount; both callers check it. Index 5, for example,
   // reads kFormats[4], which is 16-bit colour with 24-bit depth and 8-bit stencil.
   void describe(S32 index, PixelFormatDescriptor& out)
   {
      const FormatBits& bits = kFormats[index - 1];
      // Fields not set below stay 0. That includes blueShift, which is right for both layouts
      // because blue occupies the lowest bits.
      std::memset(&out, 0, sizeof(out));
      out.size = sizeof(PixelFormatDescriptor);
      out.version = 1;
      out.flags = PixelFormatDescriptor::DrawToWindow | PixelFormatDescriptor::SupportOpenGL |
                  PixelFormatDescriptor::DoubleBuffer;
      out.pixelType = PixelFormatDescriptor::TypeRGBA;
      out.colorBits = bits.color;
      if (bits.color == 32)
      {
         out.redBits = out.greenBits = out.blueBits = out.alphaBits = 8;
         out.redShift = 16;
         out.greenShift = 8;
         out.alphaShift = 24;
      }
      else
      {
         // The 5-6-5 layout: blue in bits 0-4, green from bit 5, red from bit 11, and no alpha
         // bits.
         out.redBits = 5;
         out.greenBits = 6;
         out.blueBits = 5;
         out.redShift = 11;
         out.greenShift = 5;
      }
      out.depthBits = bits.depth;
      out.stencilBits = bits.stencil;
   }

   WGLBool ownCopyContext(GLRenderContext, GLRenderContext, U32) { return 0; }

   // Needs a drawable whose window already exists; a drawable that has only a pixel format gives
   // null.
   GLRenderContext ownCreateContext(GLDeviceContext dc)
   {
      if (!dc || !dc->window)
         return nullptr;
      GLRenderContext context = SDL_GL_CreateContext(dc->window);
      if (context)
         keepLoadedLibrariesMapped();   // the GL driver has been loaded by now
      return context;
   }

   WGLBool ownDeleteContext(GLRenderContext context)
   {
      if (!context)
         return 0;
      SDL_GL_DeleteContext(context);
      return 1;
   }

   GLRenderContext ownGetCurrentContext()
   {
      return winState.videoInitialized ? SDL_GL_GetCurrentContext() : nullptr;
   }

   // Answers with the address of the shared drawable, and only when the current GL window is the
   // game's; a context current on some other window counts as none.
   GLDeviceContext ownGetCurrentDC()
   {
      if (!winState.videoInitialized)
         return nullptr;
      SDL_Window* window = SDL_GL_GetCurrentWindow();
      return window && window == winState.drawable.window ? &winState.drawable : nullptr;
   }

   // Our own table is asked first, so the window-system names resolve even before SDL video is up.
   // Core GL names need SDL.
   GLProc ownGetProcAddress(const char* name)
   {
      if (!name)
         return nullptr;
      if (void* own = Platform::lookUpWGLFunction(name))
         return own;
      // An unknown wgl name ends here as null. Passed on, it could come back as a non-null
      // pointer, since some GL loaders return a stub for any name, and callers would take the
      // function as present.
      if (std::strncmp(name, "wgl", 3) == 0 || !winState.videoInitialized)
         return nullptr;
      return SDL_GL_GetProcAddress(name);
   }

   WGLBool ownMakeCurrent(GLDeviceContext dc, GLRenderContext context)
   {
      if (!winState.videoInitialized)
         return 0;
      // Releasing a context may come with a null drawable, so the window that is current now is
      // used. Binding a real context without a window is refused below.
      SDL_Window* window = dc ? dc->window : SDL_GL_GetCurrentWindow();
      if (context && !window)
         return 0;
      // SDL reports success as 0 and WGL as non-zero, hence the comparison.
      return SDL_GL_MakeCurrent(window, context) == 0;
   }

   WGLBool ownShareLists(GLRenderContext, GLRenderContext) { return 0; }
   WGLBool ownDescribeLayerPlane(GLDeviceContext, S32, S32, U32, void*) { return 0; }

   // Returns the number of formats whatever the other arguments are, so a caller can pass a null
   // descriptor just to learn the count, then walk the indices from 1. An index out of range or a
   // short buffer leaves the descriptor untouched.
   S32 ownDescribePixelFormat(GLDeviceContext, S32 index, U32 bytes, PixelFormatDescriptor* out)
   {
      if (out && index >= 1 && index <= kFormatCount && bytes >= sizeof(PixelFormatDescriptor))
         describe(index, *out);
      return kFormatCount;
   }

   S32 ownChoosePixelFormat(GLDeviceContext dc, const PixelFormatDescriptor* request)
   {
      if (!request)
         return 0;
      // The request is const, so the chooser works on a local copy and the caller's descriptor
      // stays as it was.
      PixelFormatDescriptor copy = *request;
      return Platform::chooseBestPixelFormat(dc, copy, &ownDescribePixelFormat);
   }

   S32 ownGetPixelFormat(GLDeviceContext dc) { return dc ? dc->pixelFormat : 0; }

   // Fails for a different format once the window exists with one set; repeating the same index
   // succeeds. destroyGameWindow resets the index to 0, which opens the choice again for the next
   // window.
   WGLBool ownSetPixelFormat(GLDeviceContext dc, S32 index, const PixelFormatDescriptor*)
   {
      if (!dc || index < 1 || index > kFormatCount)
         return 0;
      // A window takes its visual once, when it is made.
      if (dc->window && dc->pixelFormat != 0 && dc->pixelFormat != index)
         return 0;
      dc->pixelFormat = index;
      describe(index, dc->format);
      Platform::applyPixelFormatAttributes(dc->format);
      return 1;
   }

   WGLBool ownSwapBuffers(GLDeviceContext dc)
   {
      if (!dc || !dc->window)
         return 0;
      SDL_GL_SwapWindow(dc->window);
      return 1;
   }

   // Callers look for this name before they use the swap-interval entries of the table, so the two
   // have to stay in step.
   const char* ownGetExtensionsString(GLDeviceContext) { return "WGL_EXT_swap_control"; }

   WGLBool ownSwapInterval(S32 interval)
   {
      return winState.videoInitialized && SDL_GL_SetSwapInterval(interval) == 0;
   }

   S32 ownGetSwapInterval() { return winState.videoInitialized ? SDL_GL_GetSwapInterval() : 0; }

   WGLBool ownGetGammaRamp(GLDeviceContext, void* ramp) { return Platform::getGammaRamp(static_cast<U16*>(ramp)); }
   WGLBool ownSetGammaRamp(GLDeviceContext, void* ramp) { return Platform::setGammaRamp(static_cast<const U16*>(ramp)); }

   struct OwnFunction
   {
      const char* name;
      void* address;
   };

   template <class F>
   void* address(F function)
   {
      // Converting a function pointer to void* is not guaranteed by C++ itself, but platforms with
      // dlsym rely on it.
      return reinterpret_cast<void*>(function);
   }
}

namespace Platform
{
   // Changes nothing in a window that already exists. SDL keeps the values and applies them to
   // windows created later.
   void applyPixelFormatAttributes(const PixelFormatDescriptor& format)
   {
      SDL_GL_SetAttribute(SDL_GL_RED_SIZE, format.redBits);
      SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.greenBits);
      SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, format.blueBits);
      SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alphaBits);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
      SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (format.flags & PixelFormatDescriptor::DoubleBuffer) ? 1 : 0);
      SDL_GL_SetAttribute(SDL_GL_STEREO, (format.flags & PixelFormatDescriptor::Stereo) ? 1 : 0);
   }

   // The match is exact and case-sensitive, and name must not be null; ownGetProcAddress checks
   // that before it calls. The address comes back untyped, so the signature the caller casts to
   // has to agree with the function listed.
   void* lookUpWGLFunction(const char* name)
   {
      static const OwnFunction functions[] = {
         {"wglCopyContext", address(&ownCopyContext)},
         {"wglCreateContext", address(&ownCreateContext)},
         {"wglDeleteContext", address(&ownDeleteContext)},
         {"wglGetCurrentContext", address(&ownGetCurrentContext)},
         {"wglGetCurrentDC", address(&ownGetCurrentDC)},
         {"wglGetProcAddress", address(&ownGetProcAddress)},
         {"wglMakeCurrent", address(&ownMakeCurrent)},
         {"wglShareLists", address(&ownShareLists)},
         {"wglDescribeLayerPlane", address(&ownDescribeLayerPlane)},
         {"wglChoosePixelFormat", address(&ownChoosePixelFormat)},
         {"wglDescribePixelFormat", address(&ownDescribePixelFormat)},
         {"wglGetPixelFormat", address(&ownGetPixelFormat)},
         {"wglSetPixelFormat", address(&ownSetPixelFormat)},
         {"wglSwapBuffers", address(&ownSwapBuffers)},
         {"wglGetExtensionsStringARB", address(&ownGetExtensionsString)},
         {"wglSwapIntervalEXT", address(&ownSwapInterval)},
         {"wglGetSwapIntervalEXT", address(&ownGetSwapInterval)},
         {"wglGetDeviceGammaRamp3DFX", address(&ownGetGammaRamp)},
         {"wglSetDeviceGammaRamp3DFX", address(&ownSetGammaRamp)},
      };
      for (const OwnFunction& function : functions)
         if (std::strcmp(function.name, name) == 0)
            return function.address;
      return nullptr;
   }
}
