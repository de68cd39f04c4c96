// glWindowSystem.h -- the window-system side of GL the drawing layer asks of the platform: libraries, drawable, context, pixel formats.
#pragma once

#include "platform/types.h"

/// The window-system side: a drawable (the game window), a rendering context
/// and a looked-up address.  On this platform they are opaque handles of the
/// platform layer's own WGL functions over SDL2.  The platform knows nothing
/// of the GL entry table: it opens the GL libraries, answers the address of
/// an entry point by name and makes windows and contexts; the drawing layer
/// (dgl/gl/) binds the table and runs the display devices.
struct GLDrawable;
typedef GLDrawable* GLDeviceContext;
typedef void*       GLRenderContext;
typedef void*       GLProc;
typedef S32         WGLBool;

/// A pixel-format descriptor: what a drawable offers or what is asked of it.
///
/// | offset | field            | size | offset | field              | size |
/// |--------|------------------|------|--------|--------------------|------|
/// | 0      | size (40)        | U16  | 18     | accumulation bits  | 5 x U8 |
/// | 2      | version (1)      | U16  | 23     | depth bits         | U8   |
/// | 4      | flags            | U32  | 24     | stencil bits       | U8   |
/// | 8      | pixel type       | U8   | 25     | auxiliary buffers  | U8   |
/// | 9      | colour bits      | U8   | 26     | layer type         | U8   |
/// | 10     | r,g,b,a bits and shifts | 8 x U8 | 27 | reserved       | U8   |
/// |        |                  |      | 28     | layer, visible, damage masks | 3 x U32 |
struct PixelFormatDescriptor
{
   enum Flags
   {
      DoubleBuffer    = 0x00000001,
      Stereo          = 0x00000002,
      DrawToWindow    = 0x00000004,
      GenericFormat   = 0x00000040,   ///< software format (accepted on this platform)
      SupportOpenGL   = 0x00000020,
   };
   enum PixelType
   {
      TypeRGBA       = 0,
      TypeColorIndex = 1,
   };

   U16 size;
   U16 version;
   U32 flags;
   U8  pixelType;
   U8  colorBits;
   U8  redBits, redShift, greenBits, greenShift, blueBits, blueShift, alphaBits, alphaShift;
   U8  accumBits, accumRedBits, accumGreenBits, accumBlueBits, accumAlphaBits;
   U8  depthBits;
   U8  stencilBits;
   U8  auxBuffers;
   U8  layerType;
   U8  reserved;
   U32 layerMask;
   U32 visibleMask;
   U32 damageMask;
};
static_assert(sizeof(PixelFormatDescriptor) == 40, "pixel-format descriptor layout");

/// Asks a drawable to describe one of its pixel formats (the shape of the
/// window-system function): the number of formats it offers, 0 on failure.
typedef S32 (*DescribePixelFormatFn)(GLDeviceContext dc, S32 pixelFormat, U32 bytes, PixelFormatDescriptor* descriptor);

namespace Platform
{
   // ---- The GL and GLU libraries --------------------------------------------------------

   /// Opens whichever of the two libraries is not open yet (a failure is
   /// reported by name at the error level; a library opened before it stays
   /// open).  False for a null name or a library that does not open.
   bool openGLLibraries(const char* glLibrary, const char* gluLibrary);
   /// Closes both libraries (those open).
   void closeGLLibraries();
   /// True while the GL library is open; `areGLLibrariesOpen` wants both.
   bool isGLLibraryOpen();
   bool areGLLibrariesOpen();
   /// The address of an entry point of the GL (GLU) library, null when missing or closed.
   void* glLibrarySymbol(const char* name);
   void* gluLibrarySymbol(const char* name);
   /// A window-system function: the GL library's own export of that name,
   /// else this platform's function over its windows; null for unknown names.
   void* windowSystemSymbol(const char* name);
   /// This platform's own window-system functions ("wgl..."), null for unknown names.
   void* lookUpWGLFunction(const char* name);

   // ---- Video, the game drawable and its rendering context -----------------------------

   /// Brings the window system up once (the first window needs it); false,
   /// with a message, when there is no display.
   bool initWindowSystemVideo();
   /// True once the window system's video is up.
   bool isWindowSystemVideoUp();
   /// Video started (background detection on).
   void markVideoStarted();

   /// The game window's drawable (it exists before the window: its pixel
   /// format is chosen first).
   GLDeviceContext gameDrawable();
   /// The pixel format set on a drawable (zeroed when none is).
   const PixelFormatDescriptor& drawableFormat(GLDeviceContext dc);
   /// Forgets the drawable's pixel format, so that the next window takes a new one.
   void clearDrawableFormat(GLDeviceContext dc);
   /// The game's rendering context, null for none; the devices own it.
   GLRenderContext gameContext();
   void setGameContext(GLRenderContext context);

   /// A hidden 640 x 480 GL window for a device probe, as a drawable of its
   /// own; null (see `windowSystemError`) when none can be made.
   GLDeviceContext createProbeDrawable(const char* title, bool borderless);
   void destroyProbeDrawable(GLDeviceContext dc);
   /// True when a GL context can be made on the probe drawable (it is
   /// deleted again at once); false with the reason in `windowSystemError`.
   bool probeGLContext(GLDeviceContext dc);
   /// The window system's text for its last failure.
   const char* windowSystemError();

   // ---- Pixel formats -----------------------------------------------------------------------

   /// Sets the GL attributes of a pixel format for the next window.
   void applyPixelFormatAttributes(const PixelFormatDescriptor& format);
   /// Fills a pixel-format request: window, OpenGL and double buffering (and
   /// stereo when asked), RGBA, the three depths, everything else 0.
   void initPixelFormat(PixelFormatDescriptor& request, U8 colorBits, U8 depthBits, U8 stencilBits, bool stereo);
   /// The best of the drawable's first 256 formats, as `describe` gives
   /// them, for the request (RGBA, all requested flags; then colour, depth
   /// and stencil closeness); on success the request becomes the chosen
   /// descriptor.  0 when none qualifies.
   S32 chooseBestPixelFormat(GLDeviceContext dc, PixelFormatDescriptor& request, DescribePixelFormatFn describe);
}
