// glWindowSystem.h -- the window-system side of GL: drawable, rendering context and pixel-format descriptor.
#pragma once

#include "platform/types.h"

/// The window-system side: a drawable (the game window), a rendering context
/// and a looked-up address.  On this platform they are opaque handles of the
/// platform layer's own WGL functions over SDL2.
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
